// The distribution's models first: they name a member "emit", a word the Qt
// headers (pulled in by the neighbours below) define away.
#include "nfe/distribution/ret_dist_dfe.h"

#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/data/named_sql.h"

#include <algorithm>
#include <filesystem>

#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "finance/ledger/data/ledger_store.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "purchases/incoming/data/folder_import.h"
#include "purchases/incoming/data/incoming_store.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/incoming_rules.h"
#include "purchases/incoming/nfe_entry.h"
#include "dfe/validators/formatters.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;
namespace fs = std::filesystem;

namespace {

// One row for each manifestation kind. ManifestacaoDaOrigem searches by the first text and hands
// out pointers into this table, PodeManifestar and FlagDoTipo decide by the event type, and
// MarcaFlags uses the third text as the column to set.
constexpr Manifestacao kManifestacoes[] = {
    {"Ciencia", dfe::teManifDestCiencia, "MDCiencia", ""},
    {"Confirmacao", dfe::teManifDestConfirmacao, "MDConfirma", ""},
    {"Desconhece", dfe::teManifDestDesconhecimento, "MDDesconhece", "Desconhecimento"},
    {"Op Nao Realizada", dfe::teManifDestOperNaoRealizada, "MDOpNaoRealizada", "Op Nao Realizada"},
};
// The flag columns of NFEntradasBaixadas. Each flag text in kManifestacoes must appear here with
// the same spelling, because MarcaFlags compares the texts; a name missing here would leave its
// SET list empty when the other flags are not being cleared.
constexpr const char* kFlags[] = {"MDCiencia", "MDConfirma", "MDDesconhece", "MDOpNaoRealizada"};

// The names of one family's tables and columns.
struct Familia {
  const char* contador;  // NSU row table
  const char* tabela;    // summary rows
  const char* chave;
  const char* numero;
  const char* situacao;
  const char* vazio;     // status 137 message
};
constexpr Familia kNFe{"NFEntradasidDFe", "NFEntradasBaixadas", "chNFe", "NumeroNFe", "cSitNFe",
                       "Nenhum XML de NFe encontrada!"};
constexpr Familia kCTe{"CTEntradasIDDFE", "CTEntradasBaixadas", "chCTe", "NumeroCTe", "cSitCTe",
                       "Nenhum XML de CTe encontrado!"};
// Picks the table and column names the shared routines splice into their SQL. Names cannot be
// bound as parameters, so they come from these constants, while the values still go through the
// "?" marks.
const Familia& F(bool cte) { return cte ? kCTe : kNFe; }

// Gives 0 for text that does not convert, for a negative number and for one above the int range.
// Callers therefore read 0 as "no number": "000000000012345" gives 12345, an empty NSU gives 0.
int Inteiro(std::string_view t) {
  auto v = convert::TryParseInteger(text::Trim(t));
  return v && *v >= 0 && *v <= 2147483647 ? static_cast<int>(*v) : 0;
}

std::string Digitos(std::string_view t) { return text::OnlyDigits(t); }

// Raises plain ASCII letters only. The bytes of accented UTF-8 letters fall outside a to z and
// pass unchanged, so "São" becomes "SãO" and no multi-byte character is broken.
std::string Maiusculas(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

std::string Mascara(const std::string& d) { return dfe::FiscValidador::FormatarCNPJouCPF(d); }

// Returns the company's last NSU, creating the counter row at 0 when it has none, so that a later
// UPDATE has a row to hit. It opens no transaction itself: the callers here wrap it in theirs,
// which keeps the check, the insert and their own update together.
int GaranteContador(db::Connection& c, int empresa, const Familia& f) {
  if (auto r = sql::First(c, std::string("SELECT ultNSU FROM ") + f.contador + " WHERE CodEmpresa = ?", {empresa}))
    return sql::Int((*r)[0]);
  sql::Run(c, std::string("INSERT INTO ") + f.contador + " (CodEmpresa, idDFe, ultNSU) VALUES (?, 0, 0)", {empresa});
  return 0;
}

int ProximoId(db::Connection& c, int empresa, bool cte) { return cte ? ProximoIdDFeCTe(c, empresa) : ProximoIdDFe(c, empresa); }

// Whether a full document of the answer is addressed to the company (a
// summary always is: the distribution lists it for the company). The
// recipient's CNPJ or CPF is read from the text of its "dest" group.
bool ParaEmpresa(const nfe::TdocZipCollectionItem& d, std::string_view cnpj, bool cte,
                 const DestinatarioLido& destinatario) {
  // A reader supplied by the caller replaces the text search below for every schema. When it
  // throws or returns nothing the document is accepted; only a number that was read and differs
  // from the company's turns it away. `cnpj` must hold bare digits, as it is compared with digits
  // only.
  if (destinatario) {
    std::optional<std::string> dest;
    try {
      dest = destinatario(d.XML);
    } catch (const std::exception&) {
      // What the list cannot read gives no document.
    }
    return !dest || Digitos(*dest) == cnpj;
  }
  if (d.schema != (cte ? dfe::schprocCTe : dfe::schprocNFe)) return true;
  const std::string& x = d.XML;
  // The search is limited to the "dest" group because the issuer's group carries the same CNPJ and
  // CPF tags. A full document without a complete group counts as not addressed to the company.
  const size_t b = x.find("<dest>"), e = x.find("</dest>");
  if (b == std::string::npos || e == std::string::npos || e < b) return false;
  const std::string dest = x.substr(b, e - b);
  for (const char* tag : {"<CNPJ>", "<CPF>"}) {
    const size_t p = dest.find(tag);
    if (p == std::string::npos) continue;
    // The slice runs from the tag itself to the next "<", as in "<CNPJ>12345678000195", and
    // Digitos drops the tag's letters. The first tag present decides, so the CPF is looked at only
    // when the group has no CNPJ.
    const size_t q = dest.find('<', p + 1);
    return Digitos(dest.substr(p, q - p)) == cnpj;
  }
  return false;
}

}  // namespace

// Reading may write: a company without a counter row gets one, which is why this read runs in a
// committed transaction. NSUGravado is the variant that leaves the table alone.
int UltimoNSU(db::Connection& c, int empresa, bool cte) {
  sql::Transaction t(c);
  const int n = GaranteContador(c, empresa, F(cte));
  t.Commit();
  return n;
}

// Starts the counter with idDFe 1, where GaranteContador starts it with 0. An existing row is left
// as it is, so a repeated call changes nothing.
void CriaNSUManifestacao(db::Connection& c, int empresa, bool cte) {
  sql::Transaction t(c);
  const Familia& f = F(cte);
  if (!sql::First(c, std::string("SELECT 1 FROM ") + f.contador + " WHERE CodEmpresa = ?", {empresa}))
    sql::Run(c, std::string("INSERT INTO ") + f.contador + " (CodEmpresa, idDFe, ultNSU) VALUES (?, 1, 0)", {empresa});
  t.Commit();
}

// Keeps two cases apart that UltimoNSU merges: nullopt when the company has no counter row, 0 when
// the row exists with a NULL ultNSU.
std::optional<int> NSUGravado(db::Connection& c, int empresa, bool cte) {
  auto r = sql::First(c, std::string("SELECT ultNSU FROM ") + F(cte).contador + " WHERE CodEmpresa = ?", {empresa});
  if (!r) return std::nullopt;
  return (*r)[0].IsNull() ? 0 : sql::Int((*r)[0]);
}

// Writes `nsu` without comparing it with the stored value, so it can also move the counter back.
// GuardaDistribuicao, by contrast, only raises it.
void GravaUltimoNSU(db::Connection& c, int empresa, int nsu, bool cte) {
  sql::Transaction t(c);
  GaranteContador(c, empresa, F(cte));
  sql::Run(c, std::string("UPDATE ") + F(cte).contador + " SET ultNSU = ? WHERE CodEmpresa = ?", {nsu, empresa});
  t.Commit();
}

// Stores the documents of one distribution answer. Status 138 carries documents, 137 means none
// were found, and other statuses become a rejection message. Each document has its own
// transaction, so those stored before a failure remain. A key the company already holds is
// skipped, which makes it harmless to receive the same answer twice.
ResultadoDistribuicao GuardaDistribuicao(db::Connection& c, int empresa, const nfe::TRetDistDFeInt& r,
                                         std::string_view cnpj, bool cte, const DestinatarioLido& destinatario) {
  const Familia& f = F(cte);
  ResultadoDistribuicao out;
  if (r.cStat == 137) out.mensagem = f.vazio;
  if (r.cStat != 137 && r.cStat != 138)
    out.mensagem = "Rejeição: " + std::to_string(r.cStat) + "\n\n" + r.xMotivo;
  out.tratados = r.cStat == 138 ? r.docZip.Count() : 0;
  if (r.cStat == 138) {
    for (int i = 0; i < r.docZip.Count(); ++i) {
      const auto& d = r.docZip.Items(i);
      const nfe::TresDFe& res = d.resDFe;
      const std::string chave = Digitos(res.chDFe);
      if (chave.size() != 44) continue;  // events come without a key
      try {
        if (!ParaEmpresa(d, cnpj, cte, destinatario)) continue;
        sql::Transaction t(c);
        if (sql::First(c, std::string("SELECT 1 FROM ") + f.tabela + " WHERE CodEmpresa = ? and " + f.chave + " = ?",
                       {empresa, chave})) {
          t.Commit();
          continue;
        }
        // The counter is read before ProximoId runs and is raised only by a higher NSU, so
        // documents arriving out of order never pull it back. The raise shares the transaction
        // with the insert below: if the insert fails, the NSU does not move past a document that
        // was not stored.
        const int nsu = Inteiro(d.NSU);
        const int ultimo = GaranteContador(c, empresa, f);
        const int id = ProximoId(c, empresa, cte);
        if (nsu > ultimo)
          sql::Run(c, std::string("UPDATE ") + f.contador + " SET ultNSU = ? WHERE CodEmpresa = ?", {nsu, empresa});
        // The document number is taken from the access key, nine digits from offset 25:
        // "000001234" is stored as 1234, and nine digits always fit an int. The four manifestation
        // flags start false and are changed later by MarcaFlags.
        sql::Insert(c, f.tabela,
                    {{"CodEmpresa", empresa},
                     {"idDFe", id},
                     {f.numero, Inteiro(chave.substr(25, 9))},
                     {"xSerie", chave.substr(20, 2)},
                     {f.chave, chave},
                     {"CNPJCPF", RemoveCaracteresEspeciais(res.CNPJCPF)},
                     {"xNome", utf8::Left(Maiusculas(res.xNome), 54)},
                     {"IE", RemoveCaracteresEspeciais(res.IE)},
                     {"dhEmi", MakeDateTime(DatePart(res.dhEmi))},
                     {"tpNF", cte ? 0 : static_cast<int>(res.tpNF)},
                     {"vNF", static_cast<double>(res.vNF)},
                     {"digVal", res.digVal},
                     {"dhRecbto", res.dhRecbto == dfe::TDateTime{} ? db::Value() : db::Value(res.dhRecbto)},
                     {"nProt", res.nProt},
                     {f.situacao, static_cast<int>(res.cSitDFe)},
                     {"NSU", nsu},
                     {"MDCiencia", false},
                     {"MDConfirma", false},
                     {"MDDesconhece", false},
                     {"MDOpNaoRealizada", false}});
        // Only a CT-e has its text stored here, under the same idDFe as its summary row. Both
        // inserts are in one transaction, so neither row exists without the other when the text is
        // present.
        if (cte && !d.XML.empty())
          sql::Insert(c, "CTEntradasBaixadasXML",
                      {{"CODEMPRESA", empresa}, {"IDDFE", id}, {"NUMEROCTE", Inteiro(chave.substr(25, 9))},
                       {"XML", d.XML}});
        t.Commit();
        ++out.guardados;
      } catch (const std::exception& e) {
        // The document that cannot be stored ends the answer there, with the
        // last NSU left before it: the next query fetches it again.
        out.falhas = 1;
        // The index equals the number of documents passed before the failing one: a failure on the
        // fifth (i = 4) gives 4. ImportaCTesDaResposta counts `documentos` over the same list, so
        // a limit of 4 stops just before that document.
        out.tratados = i;
        out.mensagem = "Rejeição: " + std::to_string(r.cStat) + "\n\n" + e.what();
        break;
      }
    }
  }
  // Past the answer's last NSU only when nothing was left behind.
  const int a = Inteiro(r.ultNSU);
  // Documents skipped as repeated or as addressed to someone else do not move the counter in the
  // loop, so this step carries it over them. With 120 stored and an answer ending at 150, the next
  // query starts from 150. The status is not tested, so an answer without documents moves it too,
  // while an ultNSU of 0 or unreadable leaves it alone.
  if (out.falhas == 0 && a > 0) {
    sql::Transaction t(c);
    // The forward move counts as a step of the document counter too.
    if (GaranteContador(c, empresa, f) < a)
      sql::Run(c,
               std::string("UPDATE ") + f.contador + " SET ultNSU = ?, idDFe = COALESCE(idDFe, 0) + 1 WHERE CodEmpresa = ?",
               {a, empresa});
    t.Commit();
  }
  return out;
}

// No result means that no payable is to be written. The free ledger wins when both choices are
// set, and it is also the fallback for a missing bank number or a bank that is not registered,
// through the defaults of ContaPagaveis.
std::optional<ContaPagaveis> ContaDoLancamento(db::Connection& c, bool por_banco, bool livre,
                                               std::optional<int> num_banco) {
  if (!por_banco && !livre) return std::nullopt;
  if (livre || !num_banco) return ContaPagaveis{};
  const auto b = finance::BancoCadastrado(c, *num_banco);
  if (!b) return ContaPagaveis{};
  ContaPagaveis conta;
  conta.NumBanco = b->NumBanco;
  conta.CodBanco = text::Trim(b->CodBanco);
  conta.Banco = text::Trim(b->Banco);
  return conta;
}

ModulosManifestacao LerModulosManifestacao(db::Connection& c) {
  ModulosManifestacao m;
  if (auto r = sql::First(c, "SELECT ccor, enfe FROM CadModulos", {})) {
    auto b = [](const db::Value& v) { return !v.IsNull() && v.ToBool(); };
    m = {b((*r)[0]), b((*r)[1])};
  }
  return m;
}

// Counts only the files really removed. The error_code form of remove keeps a locked or vanished
// file from throwing, so the sweep goes on to the next one.
int LimpaXMLAuxiliares(const std::vector<fs::path>& pastas) {
  int n = 0;
  for (const auto& pasta : pastas) {
    // A folder search of its own, leaving the program's list of XML files
    // to the imports.
    for (const std::string& nome : XmlFileNames(pasta)) {
      if (!EhXMLAuxiliar(nome)) continue;
      std::error_code ec;
      if (fs::remove(pasta / nome, ec)) ++n;
    }
  }
  return n;
}

// Imports the full CT-e texts of the answer; summaries, empty texts and other companies' documents
// are passed over without being counted. A negative `documentos` means all of them. The first
// import failure is thrown with its own message, so the counts gathered until then do not reach
// the caller.
ResultadoPasta ImportaCTesDaResposta(db::Connection& c, int empresa, const nfe::TRetDistDFeInt& r,
                                     std::string_view cnpj, const OpcoesPasta& o,
                                     const DestinatarioLido& destinatario, int documentos) {
  ResultadoPasta out;
  if (r.cStat != 138) return out;
  const int n = documentos < 0 ? r.docZip.Count() : std::min(documentos, r.docZip.Count());
  for (int i = 0; i < n; ++i) {
    const auto& d = r.docZip.Items(i);
    if (d.schema != dfe::schprocCTe || d.XML.empty() || !ParaEmpresa(d, cnpj, true, destinatario)) continue;
    const ResultadoPasta um = ImportarCTeBaixado(c, empresa, d.XML, o);
    if (!um.falhas.empty()) throw Exception(um.falhas.front());
    out.importados += um.importados;
    out.ignorados += um.ignorados;
  }
  return out;
}

// The match is exact, letter case included. The pointer refers to the constant table, so it stays
// valid for the whole run and must not be freed; an unknown origin gives nullptr, which the caller
// has to test.
const Manifestacao* ManifestacaoDaOrigem(std::string_view origem) {
  for (const auto& m : kManifestacoes)
    if (origem == m.origem) return &m;
  return nullptr;
}

// The column order of the SELECT must follow the member order of FlagsManifestacao, as the values
// are assigned by position. A NULL flag reads as false, and a document without a row gives the
// default flags.
FlagsManifestacao LeFlags(db::Connection& c, int empresa, const std::string& chave) {
  FlagsManifestacao f;
  if (auto r = sql::First(c,
                          "SELECT MDCiencia, MDConfirma, MDDesconhece, MDOpNaoRealizada FROM NFEntradasBaixadas WHERE "
                          "CodEmpresa = ? and chNFe = ?",
                          {empresa, chave})) {
    auto b = [](const db::Value& v) { return !v.IsNull() && v.ToBool(); };
    f = {b((*r)[0]), b((*r)[1]), b((*r)[2]), b((*r)[3])};
  }
  return f;
}

// Confirmation is the only kind with a condition: awareness must already be marked and none of the
// three final answers given. The other kinds are allowed whatever the flags say, repeats included.
bool PodeManifestar(const Manifestacao& m, const FlagsManifestacao& f) {
  if (m.tipo == dfe::teManifDestConfirmacao) return f.ciencia && !f.confirma && !f.desconhece && !f.nao_realizada;
  return true;
}

// The last kind is handled by the default branch, so a new kind added to kManifestacoes needs its
// own case here or it would report the flag of "Op Nao Realizada".
bool FlagDoTipo(const Manifestacao& m, const FlagsManifestacao& f) {
  switch (m.tipo) {
    case dfe::teManifDestCiencia:
      return f.ciencia;
    case dfe::teManifDestConfirmacao:
      return f.confirma;
    case dfe::teManifDestDesconhecimento:
      return f.desconhece;
    default:
      return f.nao_realizada;
  }
}

namespace {

// Sets the kind's flag of the row; with `exclusiva` clears the other three.
void MarcaFlags(db::Connection& c, int empresa, const std::string& chave, const Manifestacao& m, bool exclusiva) {
  sql::Transaction t(c);
  std::string set;
  // Builds the SET list from the fixed column names. For MDConfirma with `exclusiva` it sets that
  // column TRUE and the other three FALSE; without it the list is just "MDConfirma = TRUE" and the
  // others keep their values.
  for (const char* flag : kFlags) {
    if (std::string_view(flag) == m.flag)
      set += std::string(set.empty() ? "" : ", ") + flag + " = TRUE";
    else if (exclusiva)
      set += std::string(set.empty() ? "" : ", ") + flag + " = FALSE";
  }
  sql::Run(c, "UPDATE NFEntradasBaixadas SET " + set + " WHERE CodEmpresa = ? and chNFe = ?", {empresa, chave});
  t.Commit();
}

}  // namespace

void MarcaSomenteManifestacao(db::Connection& c, int empresa, const std::string& chave, const Manifestacao& m) {
  MarcaFlags(c, empresa, chave, m, true);
}

std::string RegistraRespostaEvento(db::Connection& c, int empresa, const std::string& chave, const Manifestacao& m,
                                   int cStat, const std::string& xMotivo) {
  // 135 is the registered event and 573 the duplicate one, which means the tax authority already
  // holds it; both count as done and return an empty text. Any other status returns a message and
  // leaves the flags untouched.
  if (cStat != 135 && cStat != 573) {
    // The reason's second and third ":" parts, its leading blanks removed
    // first.
    std::string motivo = xMotivo;
    motivo.erase(0, motivo.find_first_not_of(' ') == std::string::npos ? motivo.size() : motivo.find_first_not_of(' '));
    std::vector<std::string> partes;
    // Splits at every colon and keeps empty pieces, so there is always at least one part.
    // "Rejeicao: Chave: invalida" gives "Rejeicao", " Chave" and " invalida", of which the message
    // shows the last two; `parte` returns an empty text for a piece that is not there.
    for (size_t p = 0;;) {
      const size_t q = motivo.find(':', p);
      partes.push_back(motivo.substr(p, q == std::string::npos ? std::string::npos : q - p));
      if (q == std::string::npos) break;
      p = q + 1;
    }
    auto parte = [&](size_t i) { return i < partes.size() ? partes[i] : std::string(); };
    return "Rejeição: " + std::to_string(cStat) + "\n\nMotivo: \n" + parte(1) + "\n" + parte(2);
  }
  // A registered confirmation sets nothing: the import of the document does.
  if (cStat == 135 && m.tipo == dfe::teManifDestConfirmacao) return {};
  // Reached by the other kinds and by a duplicate confirmation (573), whose flag is set here. The
  // other flags stay, so awareness remains marked beside a later answer.
  MarcaFlags(c, empresa, chave, m, false);
  return {};
}


namespace {

// The partner of a document's issuer by its formatted CPF (11 digits) or
// CNPJ (14 digits); an issuer without a number (a foreign one) names none,
// for an empty number would match every partner registered without one.
std::optional<int> ParceiroDoEmissor(db::Connection& c, const std::string& digitos, bool cte) {
  if (digitos.size() != 11 && digitos.size() != 14) return std::nullopt;
  const std::string tabela = cte ? "CadTransportadora" : "CadFornecedores";
  const std::string codigo = cte ? "CodTransportadora" : "CodFornecedor";
  // The length picks the column, and the number is compared in its punctuated form,
  // "12.345.678/0001-95" for 12345678000195. Bare digits would not match a registry that keeps the
  // punctuation.
  const std::string coluna = digitos.size() == 11 ? "CPF" : "CNPJ";
  if (auto p = sql::First(c, "SELECT " + codigo + " FROM " + tabela + " WHERE " + coluna + " = ?", {Mascara(digitos)}))
    return sql::Int((*p)[0]);
  return std::nullopt;
}

// The incoming invoice entered from the document under its partner, found
// by company, partner and number, with its items.
void ExcluiNotaDoParceiro(db::Connection& c, int empresa, const std::string& cnpjcpf, int numero, bool cte) {
  const auto parceiro = ParceiroDoEmissor(c, Digitos(cnpjcpf), cte);
  if (!parceiro) return;
  // Declared outside the block so that the value outlives the query: the SELECT command is
  // destroyed at the closing brace, before the deletes run on the same table.
  db::Value sequencial;
  {
    Comando nota(c,
                 {"SELECT *", "FROM NFEntradas", "WHERE", "CodEmpresa    = :Par0 and", "CodFornecedor = :Par1 and",
                  "NumeroNF      = :Par2"},
                 {empresa, *parceiro, numero});
    if (!nota.Proxima()) return;
    sequencial = nota.Campo("Sequencial");
  }
  // The items go first, while the invoice they belong to still exists, and are tied to it by the
  // Sequencial just read. A CT-e is entered without item rows, so this step is left out for it.
  if (!cte)
    Comando(c,
            {"DELETE", "FROM NFEntradasItens", "WHERE", "(Sequencial) = :Par0 and", "(CodEmpresa) = :Par1 and",
             "(NumeroNF)   = :Par2"},
            {sequencial, empresa, numero});
  Comando(c,
          {"DELETE", "FROM NFEntradas", "WHERE", "CodEmpresa    = :Par0 and", "CodFornecedor = :Par1 and",
           "NumeroNF      = :Par2"},
          {empresa, *parceiro, numero});
}

// Moves the company's last NSU back to `nsu` less 5 (never below 0), when
// its NSU row exists.
void RecuaNSU(db::Connection& c, int empresa, int nsu, const Familia& f) {
  // An NSU of 120 puts the counter at 115, and one of 3 puts it at 0 rather than -2. The next
  // query then receives the deleted document again; its neighbours still stored are skipped by the
  // key check in GuardaDistribuicao.
  sql::Run(c, std::string("UPDATE ") + f.contador + " SET ultNSU = ? WHERE CodEmpresa = ?",
           {std::max(0, nsu - 5), empresa});
}

}  // namespace

// Opens no transaction, so a caller that needs this deletion tied to others must hold one, as
// ExcluirDocumentoBaixado does. The number may come punctuated, since it is reduced to digits
// before the lookup.
void ExcluirNFEntradaBaixada(db::Connection& c, int empresa, const std::string& cnpjcpf, int numero) {
  ExcluiNotaDoParceiro(c, empresa, cnpjcpf, numero, false);
}

// Finds the payables by rebuilding their keys from the XML file: company, due date, installment
// number and supplier. The installment position counts from 1, so the second one of invoice 1234
// is looked up as NumeroParcela("1234", 2), in the order the file lists them.
void ExcluirContasPagarNFe(db::Connection& c, int empresa, const fs::path& arquivo) {
  const NFeEntrada n = LeArquivoNFeEntrada(arquivo);
  const auto fornecedor = ParceiroDoEmissor(c, n.emitente, false);
  if (!fornecedor) return;
  for (size_t i = 0; i < n.duplicatas.size(); ++i) {
    const std::string documento = NumeroParcela(std::to_string(n.nNF), static_cast<int>(i) + 1);
    if (documento.empty()) break;  // past the installment letters the import numbers
    // The same four values feed the SELECT and the DELETE, so both statements must keep the
    // parameters in this order. The DELETE has no condition on Pago; the check between them is
    // what spares a paid row.
    const std::vector<db::Value> chave = {empresa, n.duplicatas[i].vencimento, documento, *fornecedor};
    {
      Comando pagavel(c,
                      {"SELECT *", "FROM ContaCorrente", "WHERE", "(CodEmpresa)    = :Par0 and",
                       "(DataVencto)    = :Par1 and", "(NumDocumento)  = :Par2 and", "(CodFornecedor) = :Par3"},
                      chave);
      if (!pagavel.Proxima() || pagavel.Texto("Pago") == "S") continue;  // a paid one stays
    }
    Comando(c,
            {"DELETE", "FROM ContaCorrente", "WHERE", "(CodEmpresa)    = :Par0 and", "(DataVencto)    = :Par1 and",
             "(NumDocumento)  = :Par2 and", "(CodFornecedor) = :Par3"},
            chave);
  }
}

void ExcluirCTEntradaBaixado(db::Connection& c, int empresa, const std::string& cnpjcpf, int numero) {
  ExcluiNotaDoParceiro(c, empresa, cnpjcpf, numero, true);
  // The unpaid payables the download wrote: the number and its letters,
  // described by the carrier's registry name, the key the download itself
  // knows them by.
  const auto transportadora = ParceiroDoEmissor(c, Digitos(cnpjcpf), true);
  if (!transportadora) return;
  const auto nome = sql::First(c, "SELECT Nome FROM CadTransportadora WHERE CodTransportadora = ?", {*transportadora});
  if (!nome || (*nome)[0].IsNull()) return;
  // The values are bound by position, so they must be added in the order of the marks in the
  // statement: company, code, the document numbers, then the carrier's name.
  std::vector<db::Value> args = {empresa, std::string(kCodigoCTeEntrada)};
  std::string marcas;
  // Position 0 is the bare number and the later ones its lettered installments, which makes
  // kMaxParcelas + 1 marks. The marks grow in the same loop as the values, so the two cannot
  // differ in number.
  for (int i = 0; i <= kMaxParcelas; ++i) {
    args.emplace_back(i == 0 ? std::to_string(numero) : NumeroParcela(std::to_string(numero), i));
    marcas += i ? ", ?" : "?";
  }
  args.emplace_back(text::Trim(sql::Text((*nome)[0])));
  // COALESCE makes a NULL Pago count as unpaid; without it the comparison with 'S' would be NULL
  // and the row would stay. Bind counts its positions from 0 here.
  auto st = c.Prepare("DELETE FROM ContaCorrente WHERE CodEmpresa = ? and Codigo = ? and NumDocumento IN (" + marcas +
                      ") and Descricao = ? and COALESCE(Pago, 'N') <> 'S'");
  for (size_t i = 0; i < args.size(); ++i) st->Bind(static_cast<int>(i), args[i]);
  st->Execute();
}

// Undoes a download: the entered invoice, its payables, the downloaded record and the NSU position
// change in one transaction. The record is read first because its number, issuer, id and NSU drive
// every later step, and it is deleted near the end. An unknown key returns false with nothing
// changed.
bool ExcluirDocumentoBaixado(db::Connection& c, int empresa, const std::string& chave, const std::string& pasta_xml,
                             bool cte) {
  const Familia& f = F(cte);
  sql::Transaction t(c);
  auto row = sql::First(c,
                        std::string("SELECT idDFe, NSU, CNPJCPF, ") + f.numero + " FROM " + f.tabela +
                            " WHERE CodEmpresa = ? and " + f.chave + " = ?",
                        {empresa, chave});
  if (!row) return false;
  const int id = sql::Int((*row)[0]);
  const int nsu = sql::Int((*row)[1]);
  const std::string cnpjcpf = sql::Text((*row)[2]);
  const int numero = sql::Int((*row)[3]);
  const fs::path arquivo = fs::path(pasta_xml) / (chave + (cte ? "-cte.xml" : "-nfe.xml"));
  std::error_code ec;
  if (cte) {
    ExcluirCTEntradaBaixado(c, empresa, cnpjcpf, numero);
  } else {
    ExcluirNFEntradaBaixada(c, empresa, cnpjcpf, numero);
    // The payables only while the full file is at hand.
    if (fs::exists(arquivo, ec)) ExcluirContasPagarNFe(c, empresa, arquivo);
    Comando(c, {"DELETE", "FROM ManifestacaoProd", "WHERE", "CodEmpresa = :Par0 and", "idDFe      = :Par1"},
            {empresa, id});
  }
  sql::Run(c, std::string("DELETE FROM ") + f.tabela + " WHERE CodEmpresa = ? and " + f.chave + " = ?", {empresa, chave});
  RecuaNSU(c, empresa, nsu, f);
  t.Commit();
  // The file goes only after the commit, so a failed deletion keeps it, and the payables step
  // above has already read it. A file that cannot be removed is ignored and the result is still
  // true.
  fs::remove(arquivo, ec);
  return true;
}

// Leaves out every row sharing the highest NSU, so 10, 15 and 15 give 10. The company is bound
// twice, once for each level of the query, so that the maximum left out is the company's own.
int SegundoMaiorNSU(db::Connection& c, int empresa, bool cte) {
  const std::string tabela = F(cte).tabela;
  auto r = sql::First(c,
                      "SELECT MAX (NSU) FROM " + tabela + " WHERE CodEmpresa = ? and NSU NOT IN (SELECT Max (NSU) FROM " +
                          tabela + " WHERE CodEmpresa = ?)",
                      {empresa, empresa});
  return r ? sql::Int((*r)[0]) : 0;
}

}  // namespace quinvo::purchases

#include "platform/codec/codec.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/atomic_file.h"
#include "platform/report/text_grid.h"

namespace quinvo::purchases {

// Copies the rows of an open dataset into plain records, so that the export and the printing need
// no cursor. A closed dataset gives an empty list. The walk moves the dataset's own position and
// leaves it at the end. A NULL number becomes 0 and a NULL date an empty text.
std::vector<DocumentoLista> DocumentosDaLista(db::Dataset& q, const std::function<void()>& mensagens) {
  std::vector<DocumentoLista> out;
  if (!q.Active()) return out;
  for (q.First(); !q.Eof(); q.Next()) {
    if (mensagens) mensagens();
    DocumentoLista d;
    const db::Value n = q.FieldByName("NumeroNFe")->AsVariant();
    d.NumeroNFe = n.IsNull() ? 0 : static_cast<int>(n.ToInt64());
    const db::Value e = q.FieldByName("dhEmi")->AsVariant();
    d.dhEmi = e.IsNull() ? std::string() : convert::FormatDate(DatePart(e.ToDateTime()));
    d.xNome = text::Trim(q.FieldByName("xNome")->AsString());
    d.chNFe = text::Trim(q.FieldByName("chNFe")->AsString());
    d.CNPJCPF = text::Trim(q.FieldByName("CNPJCPF")->AsString());
    out.push_back(std::move(d));
  }
  return out;
}

// Always yields 44 positions in groups of four, 54 characters with the spaces. A short key is
// filled with underscores, "1234567" beginning "1234 567_ ____", and anything past 44 characters
// is dropped.
std::string ChaveFormatada(std::string_view chave) {
  std::string s;
  for (size_t i = 0; i < 44; ++i) {
    if (i && i % 4 == 0) s += ' ';
    s += i < chave.size() ? chave[i] : '_';
  }
  return s;
}

std::vector<std::vector<std::string>> LinhasExportacaoManifestacao(db::Connection& c,
                                                                   const std::vector<DocumentoLista>& docs,
                                                                   const std::function<void()>& mensagens) {
  std::vector<std::vector<std::string>> out = {{"NumeroNF", "Emissao", "Nome", "Chave Acesso", "Plano Contas"}};
  for (const auto& d : docs) {
    if (mensagens) mensagens();
    std::string plano;
    // The issuer by its CPF (11 characters) or CNPJ (14), as the registry
    // writes them; the account of its payable with the document's number.
    const bool cpf = d.CNPJCPF.size() == 11;
    // Each lookup needs the one before it: the supplier, then its payable with this number, then
    // the account named by that payable's IDPC. When a step finds nothing the account stays empty,
    // and the document still gets its row, so the list keeps one row per document after the
    // heading.
    if (cpf || d.CNPJCPF.size() == 14)
      if (Comando f(c, {"SELECT *", "FROM CadFornecedores", "WHERE", cpf ? "CPF = :Par0" : "CNPJ = :Par0"},
                    {Mascara(d.CNPJCPF)});
          f.Proxima())
        if (Comando p(c,
                      {"SELECT NumDocumento,CodFornecedor,IDPC", "FROM ContaCorrente", "WHERE",
                       "NumDocumento  = :Par0 and", "CodFornecedor = :Par1"},
                      {ApenasNumeros(std::to_string(d.NumeroNFe)), f.Campo("CodFornecedor")});
            p.Proxima() && !p.Campo("IDPC").IsNull())
          if (Comando pc(c, {"SELECT *", "FROM CadCodPlanoContas", "WHERE", "IDPC = :Par0"}, {p.Campo("IDPC")});
              pc.Proxima())
            plano = text::Trim(pc.Texto("Descricao"));
    out.push_back({std::to_string(d.NumeroNFe), d.dhEmi, d.xNome, ChaveFormatada(d.chNFe), plano});
  }
  return out;
}

// Writes the list as a workbook and as a text file. The rows are built separately for each, so
// `mensagens` runs twice per document, and `entre_passos` runs between the two even when the
// workbook failed. The month is not padded: March 2024 gives "ManifestacaoDFe_3_2024".
std::string ExportarManifestacao(db::Connection& c, const std::vector<DocumentoLista>& docs, int mes, int ano,
                                 const fs::path& pasta_txt, const fs::path& pasta_xls,
                                 const std::function<void()>& mensagens, const std::function<void()>& entre_passos) {
  const std::string base = "ManifestacaoDFe_" + std::to_string(mes) + "_" + std::to_string(ano);
  bool xls = false;
  std::error_code ec;
  // The workbook: any failure (no spreadsheet writer included) skips it.
  try {
    const auto linhas = LinhasExportacaoManifestacao(c, docs, mensagens);
    office::SpreadsheetWriter w;
    for (size_t r = 0; r < linhas.size(); ++r)
      for (size_t k = 0; k < linhas[r].size(); ++k) w.Text(r + 1, k + 1, linhas[r][k]);
    fs::create_directories(pasta_xls, ec);
    w.Save(pasta_xls / (base + ".xlsx"));
    // Set only after Save has returned, so the final message names the workbook only when it was
    // written.
    xls = true;
  } catch (const std::exception&) {
  }
  if (entre_passos) entre_passos();
  // The text file: its failure reaches the caller.
  std::string texto;
  // The rows are built again outside the try block, so a query error that merely skipped the
  // workbook now reaches the caller. Fields are joined with "|", and each line is turned from
  // UTF-8 into Windows-1252 and ended with CR LF.
  for (const auto& l : LinhasExportacaoManifestacao(c, docs, mensagens)) {
    std::string linha;
    for (size_t k = 0; k < l.size(); ++k) linha += (k ? "|" : "") + l[k];
    texto += codec::Encode(linha, codec::CodePage::Win1252) + "\r\n";
  }
  // A folder that cannot be created raises nothing here, since the error goes to `ec`; it shows up
  // as the failed write just below, which throws.
  fs::create_directories(pasta_txt, ec);
  if (!os::WriteFileAtomic(pasta_txt / (base + ".csv"), texto))
    throw Exception("Não foi possível gravar o arquivo " + base + ".csv!");
  const std::string m_csv = "Arquivo " + base + ".csv criado com sucesso na pasta C:\\Quinvo\\TXT";
  const std::string m_xls = "Arquivo " + base + ".xlsx criado com sucesso na pasta C:\\Quinvo\\XLS";
  return xls ? m_csv + "\n\n" + m_xls : m_csv;
}

void ImprimirListaManifestacao(report::TRDprint& rd, const std::string& empresa, const std::string& mes,
                               const std::vector<DocumentoLista>& docs) {
  rd.TamanhoQteLinhas = 50;
  rd.TamanhoQteColunas = 119;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.Abrir();
  // Draws the column titles with a rule under them and returns the first free line, two below the
  // titles: 6 on the first page, where they start at 4, and 3 on later pages.
  auto cabecalho = [&rd](int l) {
    rd.Imp(l, 1, "Número NFe");
    rd.Imp(l, 11, "|");
    rd.Imp(l, 12, "Emissão");
    rd.Imp(l, 19, "|");
    rd.Imp(l, 38, "Fornecedor");
    rd.Imp(l, 65, "|");
    rd.Imp(l, 88, "Chave NFe");
    rd.LinhaH(l + 1, 1, 119);
    return l + 2;
  };
  std::string nome = empresa;
  const std::string padrao = "Empresa padrão ";
  if (auto p = nome.find(padrao); p != std::string::npos) nome.erase(p, padrao.size());
  rd.Imp(1, 1, "Empresa: " + nome);
  rd.Imp(2, 1, "Manifestação do Destinatário - " + mes);
  rd.LinhaH(3, 1, 119);
  int l = cabecalho(4);
  for (const auto& d : docs) {
    // Tested before printing, so a new page opens only when another document needs it. Lines up to
    // 50 are used, which gives 45 documents on the first page (6 to 50) and 48 on each later one
    // (3 to 50).
    if (l >= 51) {
      rd.Novapagina();
      l = cabecalho(1);
    }
    rd.ImpD(l, 11, std::to_string(d.NumeroNFe));
    rd.Imp(l, 11, "|");
    // Shortens a ten-character date by dropping the century, "15/03/2024" to "15/03/24". Any other
    // length, such as the empty text of a NULL date, is printed as it is, which also keeps substr
    // within range.
    rd.Imp(l, 12, d.dhEmi.size() == 10 ? d.dhEmi.substr(0, 6) + d.dhEmi.substr(8) : d.dhEmi);
    rd.Imp(l, 19, "|");
    rd.Imp(l, 20, d.xNome);
    rd.Imp(l, 65, "|");
    rd.Imp(l, 66, d.chNFe);
    ++l;
  }
}

}  // namespace quinvo::purchases
