#pragma once
// The documents the national DF-e distribution holds for the company: one
// summary row per NF-e (or CT-e) of an answer, the last NSU the next query
// starts from, the recipient's events with their flags, and the removal of
// a downloaded document.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/codes/conversions.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "purchases/incoming/data/incoming_store.h"

namespace quinvo::nfe {
class TRetDistDFeInt;
}

namespace quinvo::purchases {

// The NSU row of the company's NF-e (or CT-e) distribution, created on first
// use; its last NSU.
int UltimoNSU(db::Connection& c, int empresa, bool cte = false);
void GravaUltimoNSU(db::Connection& c, int empresa, int nsu, bool cte = false);
// The screen's set-up: the company's NSU row made when missing, with
// document counter 1 and last NSU 0.
void CriaNSUManifestacao(db::Connection& c, int empresa, bool cte = false);
// The stored last NSU (0 when empty); nothing when the company has no row.
std::optional<int> NSUGravado(db::Connection& c, int empresa, bool cte = false);

struct ResultadoDistribuicao {
  int guardados = 0;     // summary rows written
  int falhas = 0;        // 1 when a document could not be stored
  int tratados = 0;      // the documents of the answer dealt with, from the first
  std::string mensagem;  // what the user is shown; empty: "Consulta terminada!"
};

// Stores the documents of one distribution answer: each summary or full
// document addressed to `cnpj` (digits) whose key is new gets a summary row
// numbered from the counter, in a transaction with the last NSU moved to its
// own NSU; events and documents of another recipient are passed over. A
// document that cannot be stored ends the answer there, as the query's
// rejection: "Rejeição: " with the status, two line breaks and the error.
// The last NSU then stays before it, so the next query fetches it again; it
// moves to the answer's only when every document was stored.
// Status 137 gives "Nenhum XML de NFe encontrada!" (CT-e: "Nenhum XML de CTe
// encontrado!"); another status "Rejeição: " with the status and the reason.
// `destinatario`, when given, reads each document's XML into the screen's
// own list: the recipient's CNPJ or CPF of the document that results, or
// nothing when none does (a summary, always kept). Without it the recipient
// is read from the text of the document's "dest" group.
using DestinatarioLido = std::function<std::optional<std::string>(const std::string& xml)>;
ResultadoDistribuicao GuardaDistribuicao(db::Connection& c, int empresa, const nfe::TRetDistDFeInt& r,
                                         std::string_view cnpj, bool cte = false,
                                         const DestinatarioLido& destinatario = {});

struct OpcoesPasta;
struct ResultadoPasta;

// The ledger of the payables the Confirmação page chose: none without a
// payment mode; the free ledger with "Lançamento Livre" (it wins over a
// bank) or without a bank; else the registered bank (the free ledger when
// the bank is no longer registered).
std::optional<ContaPagaveis> ContaDoLancamento(db::Connection& c, bool por_banco, bool livre,
                                               std::optional<int> num_banco);

// The module flags the manifestation screen reads from CadModulos: `ccor`
// enables the payment choices of the confirmation ("TIPO DE LANÇAMENTO"),
// `enfe` the switch "Não gerar crédito de ICMS para CST 010". Without a row
// (or a true value) a module stays off.
struct ModulosManifestacao {
  bool ccor = false;
  bool enfe = false;
};
ModulosManifestacao LerModulosManifestacao(db::Connection& c);

// Before a query: the auxiliary web-service files ("*.xml" whose name marks
// them so) of each folder are deleted; full documents stay. The count.
int LimpaXMLAuxiliares(const std::vector<std::filesystem::path>& pastas);

// Every full CT-e of a distribution answer addressed to `cnpj` (digits),
// new or stored before, entered through ImportarCTeBaixado; run after
// GuardaDistribuicao; when `documentos` is not negative, only among the
// answer's first `documentos` (those GuardaDistribuicao dealt with). The
// counts of all of them; the first CT-e that cannot be entered throws its
// reason and ends the loop (those before it stay).
ResultadoPasta ImportaCTesDaResposta(db::Connection& c, int empresa, const nfe::TRetDistDFeInt& r,
                                     std::string_view cnpj, const OpcoesPasta& o,
                                     const DestinatarioLido& destinatario = {}, int documentos = -1);

// The recipient's events: the origin tag that names the kind, the event,
// the flag it sets and the justification prompt.
struct Manifestacao {
  const char* origem;
  dfe::TFiscTipoEvento tipo;
  const char* flag;
  const char* titulo;  // the justification's caption; empty: none asked
};
const Manifestacao* ManifestacaoDaOrigem(std::string_view origem);

struct FlagsManifestacao {
  bool ciencia = false, confirma = false, desconhece = false, nao_realizada = false;
};
FlagsManifestacao LeFlags(db::Connection& c, int empresa, const std::string& chave);

// Whether the event may go to a row: a confirmation only after the
// acknowledgement and no other event; any other kind always (a kind
// registered before comes back as a duplicate and is marked).
bool PodeManifestar(const Manifestacao& m, const FlagsManifestacao& f);
// The row's flag of the event's kind.
bool FlagDoTipo(const Manifestacao& m, const FlagsManifestacao& f);

// The answer of one event on the row: 135 and 573 set the kind's flag (a
// registered confirmation sets none: the import does). Another status gives
// the rejection text "Rejeição: <status>" with the reason's "Motivo:" lines
// and sets nothing.
std::string RegistraRespostaEvento(db::Connection& c, int empresa, const std::string& chave, const Manifestacao& m,
                                   int cStat, const std::string& xMotivo);
// The row left with the kind's flag alone (a justified event run to its end).
void MarcaSomenteManifestacao(db::Connection& c, int empresa, const std::string& chave, const Manifestacao& m);

// Removes a downloaded document: the invoice (and items) entered from it
// under its supplier or carrier, its unpaid payables, its full XML file in
// `pasta_xml`, its product rows and its summary row; the last NSU moves back
// to the row's NSU less 5 (when the company has its NSU row) so that the
// next query fetches it again. Paid payables, the stored XML text and the
// partner stay; an NF-e's payables only go while its full file is there.
// One transaction; false when there was no row.
bool ExcluirDocumentoBaixado(db::Connection& c, int empresa, const std::string& chave,
                             const std::string& pasta_xml, bool cte = false);
// Its steps, in the caller's transaction. The invoice entered under the
// supplier of the row's `CNPJCPF` (its CPF or CNPJ formatted) with the row's
// number, and its items.
void ExcluirNFEntradaBaixada(db::Connection& c, int empresa, const std::string& cnpjcpf, int numero);
// The unpaid payables of each installment of the full file: the company's,
// of the installment's due date and number (the NF number and its letter),
// under the supplier of the file's issuer.
void ExcluirContasPagarNFe(db::Connection& c, int empresa, const std::filesystem::path& arquivo);
// The invoice entered under the carrier with the CT-e's number, and the
// unpaid payables the download wrote for it: those of the number described
// by the name of the carrier its CPF or CNPJ finds (another carrier's
// payables of the same number stay).
void ExcluirCTEntradaBaixado(db::Connection& c, int empresa, const std::string& cnpjcpf, int numero);

// "Atualizar NSU": the second-highest NSU of the company's rows (0 when
// fewer than two).
int SegundoMaiorNSU(db::Connection& c, int empresa, bool cte = false);

}  // namespace quinvo::purchases

namespace quinvo::report {
class TRDprint;
}

namespace quinvo::purchases {

// A document of the month's NF-e list as the exports and the print take it.
struct DocumentoLista {
  int NumeroNFe = 0;
  std::string dhEmi;  // "dd/mm/yyyy"
  std::string xNome, chNFe, CNPJCPF;
};
// The documents of the NF-e list as it stands, from its first row
// (`mensagens` runs before each); the cursor is left after the last.
std::vector<DocumentoLista> DocumentosDaLista(db::Dataset& lista, const std::function<void()>& mensagens = {});

// The access key in eleven groups of four digits.
std::string ChaveFormatada(std::string_view chave);

// "NumeroNF|Emissao|Nome|Chave Acesso|Plano Contas" and a line per document
// with the chart-of-accounts entry of its supplier's payable when found
// (`mensagens` runs before each document).
std::vector<std::vector<std::string>> LinhasExportacaoManifestacao(db::Connection& c,
                                                                   const std::vector<DocumentoLista>& docs,
                                                                   const std::function<void()>& mensagens = {});

// Writes the documents to ".xlsx" under `pasta_xls` (any failure skips it)
// and to "ManifestacaoDFe_<m>_<y>.csv" (Windows code page, CR LF) under
// `pasta_txt` (a failure raises); the message naming what exists.
// `entre_passos` runs between the two.
std::string ExportarManifestacao(db::Connection& c, const std::vector<DocumentoLista>& docs, int mes, int ano,
                                 const std::filesystem::path& pasta_txt, const std::filesystem::path& pasta_xls,
                                 const std::function<void()>& mensagens = {},
                                 const std::function<void()>& entre_passos = {});

// The list on the text report: 50 lines of 119 columns a page.
void ImprimirListaManifestacao(report::TRDprint& rd, const std::string& empresa, const std::string& mes,
                               const std::vector<DocumentoLista>& docs);

}  // namespace quinvo::purchases
