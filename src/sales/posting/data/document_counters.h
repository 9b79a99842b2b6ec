#pragma once
// The company's document counters (table NumeroNF) as the posting takes
// them: always inside the caller's transaction, by an update that locks the
// company's row and returns the new value, never by reading the counter and
// writing it back. Two stations posting at once wait for each other on that
// row (the transaction's lock wait) and so never get the same number. A
// number a stored document of the company already holds (a counter set back
// by hand) is passed over.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/error.h"

namespace quinvo::vendas {

// Seconds a business transaction of `c` waits for a row another station
// holds (the connection's lock wait, from the setting LockTimeout); 0 when
// the connection does not wait.
int EsperaDeBloqueio(const db::Connection& c);

// A counter other stations kept past the lock wait: the counter's name,
// the configured wait and whether one run waited about the whole wait (one
// station held it) rather than the stations taking it in turn until the
// wait was over. A lock conflict for the retry of the posting, its text in
// Portuguese for the user.
class EContadorOcupado : public db::DbError {
 public:
  EContadorOcupado(const db::DbError& causa, std::string contador, int segundos, bool preso);
  const std::string& Contador() const { return contador_; }
  int Segundos() const { return segundos_; }
  // One run waited about the whole wait.
  bool Preso() const { return preso_; }
  // The sentence for the user, without the server's own text.
  const std::string& Motivo() const { return motivo_; }
  // The server's text of the last conflict.
  const std::string& Detalhe() const { return detalhe_; }

 private:
  std::string motivo_, detalhe_;
  std::string contador_;
  int segundos_;
  bool preso_;
};

// Runs a counter update (one statement that locks its row) inside the open
// transaction and returns its first row. The server lets the statement wait
// for the row another station holds; when that station commits, a read
// committed statement of this server version fails with an update conflict
// although the row is free now: the statement alone is run again (its own
// changes were undone), so the whole posting need not start over. It is run
// again for as long as the lock wait lasts, counted from its first run; past
// it, or when one station held the row for the whole wait, it raises
// EContadorOcupado naming `contador` ("contador NumeroNF da empresa 1").
std::optional<std::vector<db::Value>> AtualizaComEspera(db::Connection& c, std::string_view sql,
                                                        const std::vector<db::Value>& valores = {},
                                                        std::string_view contador = "contador de documentos");

// "contador <coluna> da empresa <n>".
std::string NomeContador(std::string_view coluna, int cod_empresa);

enum class ContadorDocumento { NFe, NFSe, NFSeNacional, Recibo };

// The counter's column of NumeroNF ("NumeroNF", "NumeroNFSe", ...).
std::string_view ColunaContador(ContadorDocumento k);

// The next free number of the counter; the counter is left on it.
int TomarNumeroDocumento(db::Connection& c, ContadorDocumento k, int cod_empresa);

// A number fixed elsewhere (the NF-e or NFS-e already issued with it): the
// counter is raised to it under the same lock, never lowered. Returns the
// counter afterwards.
int AvancarContadorAte(db::Connection& c, ContadorDocumento k, int cod_empresa, int numero);

// The stored sale of the company (other than `exceto`) that already holds
// `numero` for this kind of document; nothing when the number is free.
std::optional<int> VendaComNumero(db::Connection& c, ContadorDocumento k, int cod_empresa, int numero, int exceto = 0);

// The NF-e number (nNF) an access key of 44 digits carries; nothing for
// anything else.
std::optional<int> NumeroDaChaveNFe(std::string_view chave);

// The NF-e number of the sale in progress taken when its XML is built, in
// a transaction of its own: the number kept by the sale when it already
// holds one (a document built again after a rejection keeps its number) and
// no other sale stored it since; otherwise the next free number of the
// counter. `aviso` gets the text to show when the number differs from the
// one the wizard previewed. A failure raises Exception naming the sale
// (`venda`, as DescricaoVenda gives it) and what went wrong.
struct NumeroReservado {
  int numero = 0;
  std::string aviso;
};
NumeroReservado ReservarNumeroNFe(db::Connection& c, int cod_empresa, std::string_view previsto, int ja_reservado,
                                  std::string_view venda);

// The number reserved for an XML that will not be issued, handed back in a
// transaction of its own: the counter goes back by one when it still stands
// on `numero` and no stored sale holds it (no later number was taken since),
// so no gap is left. False when it cannot go back: the number must then be
// voided at the authority.
bool DevolverNumeroNFe(db::Connection& c, int cod_empresa, int numero);

// The NF-e number of a sale given up before its NF-e was authorised
// (`status`: the last answer, `enviada`: a send was tried). A number never
// sent goes back to the counter when it can; a number the authority holds
// (authorised or denied) or none stays as it is. Empty then; otherwise the
// question that says the number must be voided and offers the voiding.
std::string AbandonarNumeroNFe(db::Connection& c, int cod_empresa, int numero, int status, bool enviada);

// The closing sentence of a posting whose document number differs from the
// one the wizard showed; empty when they agree (or no number was shown).
std::string AvisoNumeroTrocado(std::string_view documento, std::string_view previsto, int numero);

}  // namespace quinvo::vendas
