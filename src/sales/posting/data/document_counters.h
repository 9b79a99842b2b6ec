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

namespace quinvo::vendas {

// Runs a counter update (one statement that locks its row) inside the open
// transaction and returns its first row. The server lets the statement wait
// for the row another station holds; when that station commits, a read
// committed statement of this server version fails with an update conflict
// although the row is free now: the statement alone is run again (its own
// changes were undone), so the whole posting need not start over.
std::optional<std::vector<db::Value>> AtualizaComEspera(db::Connection& c, std::string_view sql,
                                                        const std::vector<db::Value>& valores = {});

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
// one the wizard previewed.
struct NumeroReservado {
  int numero = 0;
  std::string aviso;
};
NumeroReservado ReservarNumeroNFe(db::Connection& c, int cod_empresa, std::string_view previsto, int ja_reservado);

// The closing sentence of a posting whose document number differs from the
// one the wizard showed; empty when they agree (or no number was shown).
std::string AvisoNumeroTrocado(std::string_view documento, std::string_view previsto, int numero);

}  // namespace quinvo::vendas
