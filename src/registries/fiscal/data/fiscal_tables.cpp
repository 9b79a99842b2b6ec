/*
 * Turns typed or imported fiscal data into rows of the registry's tables and deletes them again,
 * using the connection it is given and keeping no state between calls. The Grava functions check
 * their input before they write and throw RegistroFiscalRecusado with the text to show. The two
 * importers commit row by row, so a failure halfway leaves the earlier rows stored. Rows hanging
 * from an NCM are linked in two ways: IVA and CEST by the NCM code, IBS/CBS and presumed credit by
 * the IDPK of TabelaTIPI.
 */
#include "registries/fiscal/data/fiscal_tables.h"

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/text.h"
#include "platform/office/spreadsheet.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

namespace {

// digito is compared with the first character of the CFOP. gravado is the kind for a nature typed
// in the form, importado the kind for one read from a spreadsheet; they differ just for 3 and 7.
struct TipoPorDigito {
  char digito;
  const char* gravado;
  const char* importado;
};

// The kind of a nature of operation by the CFOP's first digit.
constexpr TipoPorDigito kTiposCFOP[] = {
    {'1', "E", "E"}, {'2', "E", "E"}, {'3', "EX", ""}, {'7', "EX", ""}, {'5', "SDE", "SDE"}, {'6', "SFE", "SFE"},
};

// Both values must match, so one CFOP may be stored several times with different descriptions. The
// parameters follow the order of the question marks: description first, then CFOP.
bool NaturezaExiste(db::Connection& conn, const std::string& cfop, const std::string& descricao) {
  return sql::First(conn, "SELECT IDPK FROM NatOperacao WHERE NatOperacao = ? AND CodFiscalOP = ?",
                    {descricao, cfop})
      .has_value();
}

void InsereNatureza(db::Connection& conn, const std::string& cfop, const std::string& descricao, bool importado) {
  std::string tipo = TipoOperacaoCFOP(cfop, importado);
  sql::Insert(conn, "NatOperacao",
              {{"NatOperacao", descricao}, {"CodFiscalOP", cfop}, {"TipoOperacao", sql::OrNull(tipo)}});
}

// A regional number greater than zero, else null.
db::Value PositivoOuNulo(const std::string& texto) {
  auto v = convert::TryParseFloat(text::Trim(texto));
  // Text that is no number, zero and negative numbers all become null without an error. Writing
  // the test as !(*v > 0) sends NaN the same way, which *v <= 0 would let through.
  if (!v || !(*v > 0)) return {};
  return *v;
}

}  // namespace

// For example "5102" gives "SDE" either way, "3102" gives "EX" when typed and "" when imported,
// and "4102" matches no entry and gives "".
std::string TipoOperacaoCFOP(std::string_view cfop, bool importado) {
  if (cfop.empty()) return "";
  for (const auto& t : kTiposCFOP)
    if (t.digito == cfop[0]) return importado ? t.importado : t.gravado;
  return "";
}

void GravaNatOperacao(db::Connection& conn, const std::string& cfop, const std::string& descricao) {
  if (descricao.empty() || cfop.empty()) throw RegistroFiscalRecusado("É necessário preencher todos os campos!");
  sql::Transaction tr(conn);
  // The lookup shares the transaction of the insert. When it finds a match the exception leaves
  // before Commit, with nothing written.
  if (NaturezaExiste(conn, cfop, descricao))
    throw RegistroFiscalRecusado(
        "Já existe uma natureza da operação com este código cadastrada para o estado informado!");
  InsereNatureza(conn, cfop, descricao, false);
  tr.Commit();
}

int ImportaNatOperacao(db::Connection& conn, const std::filesystem::path& arquivo,
                       const std::function<void(int, int)>& progresso) {
  office::Sheet planilha = office::ReadSpreadsheet(arquivo);
  std::size_t ultima = planilha.CurrentRegionRows();
  int novas = 0;
  // Row 1 holds the headings. A sheet with one row or none skips the loop and the result is 0.
  for (std::size_t linha = 2; linha <= ultima; ++linha) {
    // With 11 rows in the sheet the calls run from (1, 11) to (10, 11): the heading row counts in
    // the total, so the first number stops one short of it.
    if (progresso) progresso(static_cast<int>(linha - 1), static_cast<int>(ultima));
    std::string cfop = planilha.Cell(linha, 1), descricao = planilha.Cell(linha, 2);
    // A transaction per row keeps the rows already added when a later one fails. It also lets the
    // lookup find a nature that an earlier row of the same sheet has just stored.
    sql::Transaction tr(conn);
    if (NaturezaExiste(conn, cfop, descricao)) continue;
    InsereNatureza(conn, cfop, descricao, true);
    tr.Commit();
    ++novas;
  }
  return novas;
}

int GravaDecreto(db::Connection& conn, int idpk, const std::string& decreto, bool exibir_todas) {
  if (decreto.empty()) throw RegistroFiscalRecusado("É necessário digitar um decreto!");
  sql::Transaction tr(conn);
  sql::Columns c = {{"Decreto", decreto}, {"ExibirTodasNF", exibir_todas}};
  // The order of the two tests matters: with an idpk below 1 no update is tried. An update that
  // touches no row, say because the decree was deleted meanwhile, falls through to the insert, so
  // the IDPK returned can differ from the one passed in. Callers must go on with the returned one.
  if (idpk < 1 || sql::UpdateWhere(conn, "CadDecretos", c, "IDPK", idpk) == 0)
    idpk = sql::Insert(conn, "CadDecretos", c, "IDPK");
  tr.Commit();
  return idpk;
}

void ExcluiDecreto(db::Connection& conn, int idpk) {
  sql::Transaction tr(conn);
  // An idpk that matches no row deletes nothing and raises no error here.
  sql::Run(conn, "DELETE FROM CadDecretos WHERE IDPK = ?", {idpk});
  tr.Commit();
}

// The position is part of the file format: entry i receives field i + 2 of a line. Reordering the
// names would store rates under the wrong state. They serve both as column names and in the text
// of a conversion error.
const char* const kColunasICMSUF[27] = {"ACR", "ALA", "AMA", "APA", "BAH", "CEA", "DFE", "EPS", "GOI",
                                        "MAT", "MGE", "MSU", "MTO", "PAR", "PBI", "PER", "PIA", "PRA",
                                        "RJA", "RNO", "ROR", "RRA", "RSU", "SCA", "SER", "SPA", "TOC"};

namespace {

// A rate of the file: a number with the decimal comma only. A point is no
// separator of it ("7.500" from a file written with a decimal point stops
// the import instead of being read as 7500).
double TaxaDaLinha(const std::string& texto, const std::string& campo) {
  if (texto.find('.') != std::string::npos) convert::FailInvalid(texto, convert::Expected::Number, campo);
  return convert::ParseFloat(texto, campo);
}

}  // namespace

int ImportaICMSUF(db::Connection& conn, const std::filesystem::path& arquivo) {
  // Each line is split by ExtraiCampo: a field beginning with a double quote
  // is one quoted field, so "SP" is the state SP and "7,5" the rate 7,5.
  std::vector<std::string> linhas = office::ReadTextLines(arquivo);
  int gravadas = 0;
  for (const std::string& linha : linhas) {
    // Only a line whose first field is empty is skipped; a field of blanks
    // is stored as the state "".
    std::string campo = ExtraiCampo(1, ";", linha);
    if (campo.empty()) continue;
    std::string uf = text::UpperAscii(text::Trim(campo));
    sql::Columns c = {{"UF", uf}};
    // Field 1 is the state, so i = 0 reads field 2 into ACR and i = 26 reads field 28 into TOC.
    // The 27 rates are converted before the transaction opens; a bad one stops the import with
    // nothing of its line written.
    for (int i = 0; i < 27; ++i)
      c.emplace_back(kColunasICMSUF[i], TaxaDaLinha(text::Trim(ExtraiCampo(i + 2, ";", linha)),
                                                    std::string("o campo ") + kColunasICMSUF[i]));
    sql::Transaction tr(conn);
    // The lookup uses the trimmed upper-case form, so " sp" finds the row of "SP". When a state
    // comes twice in the file, the later line overwrites the earlier one and both are counted.
    auto achada = sql::First(conn, "SELECT IDPK FROM TabelaICMS WHERE UF = ?", {uf});
    if (achada) sql::UpdateWhere(conn, "TabelaICMS", c, "IDPK", (*achada)[0]);
    else sql::Insert(conn, "TabelaICMS", c);
    tr.Commit();
    ++gravadas;
  }
  return gravadas;
}

int GravaNCM(db::Connection& conn, NovaNCM n, const std::function<std::string(int)>& descricao_cest) {
  if (n.NCM.empty()) throw RegistroFiscalRecusado("É necessário preencher a NCM!");
  if (sql::First(conn, "SELECT IDPK FROM TabelaTIPI WHERE NCM = ?", {n.NCM}))
    throw RegistroFiscalRecusado("Já existe uma NCM com este código cadastrada!");
  // A blank rate stays null, while "0" is stored as 0. Text that is no number stops here, before
  // the first insert.
  db::Value ipi;
  if (!text::Trim(n.AliquotaIPI).empty()) ipi = convert::ParseFloat(text::Trim(n.AliquotaIPI), "Alíquota de IPI");
  int idpk = 0;
  {
    sql::Transaction tr(conn);
    idpk = sql::Insert(conn, "TabelaTIPI", {{"NCM", n.NCM}, {"AliquotaIPI", ipi}}, "IDPK");
    tr.Commit();
  }
  // The NCM is stored before its CEST's description is asked: no
  // transaction stays open while the user answers.
  if (n.CEST.empty()) return idpk;
  // The answer replaces any DescricaoCEST the caller filled in; n is taken by value, so the
  // caller's copy is untouched. If the callback throws, the NCM stays stored without its CEST.
  if (descricao_cest) n.DescricaoCEST = descricao_cest(idpk);
  sql::Transaction tr(conn);
  sql::Insert(conn, "TabelaCEST",
              {{"CEST", n.CEST},
               {"NCM", n.NCM},
               {"Descricao", text::UpperAscii(n.DescricaoCEST)},
               {"Relevante", n.Relevante.empty() ? std::string("N") : n.Relevante}});
  tr.Commit();
  return idpk;
}

void ExcluiNCM(db::Connection& conn, int idpk) {
  sql::Transaction tr(conn);
  // The code has to be read before the deletions, because the IVA and CEST rows are found by it
  // and not by the IDPK. The deletions share one transaction, so they take effect together.
  auto linha = sql::First(conn, "SELECT NCM FROM TabelaTIPI WHERE IDPK = ?", {idpk});
  // An unknown IDPK ends the call with nothing deleted and no error.
  if (!linha) return;
  db::Value ncm = (*linha)[0];
  sql::Run(conn, sql::Named("DELETE\nFROM TabelaIVAUF\nWHERE\nNCM = :Par0"), {ncm});
  sql::Run(conn, sql::Named("DELETE\nFROM TabelaCEST\nWHERE\nNCM = :Par0"), {ncm});
  sql::Run(conn, sql::Named("DELETE FROM TabelaTIPIIBSCBS\nWHERE\nIDTabTIPI = :Par0"), {idpk});
  sql::Run(conn, "DELETE FROM TabelaTIPI WHERE IDPK = ?", {idpk});
  tr.Commit();
}

void GravaCSTIBSCBS(db::Connection& conn, int idpk_ncm, const CSTIBSCBS& c) {
  // The rates are tested as text, not as numbers: "0" counts as filled in, passes this check and
  // is then stored as null by PositivoOuNulo.
  if (c.IDTabIBSCBS < 1 || c.IDTabcClassTrib < 1 || c.AliquotaIBSUF.empty() || c.AliquotaIBSMun.empty() ||
      c.AliquotaCBS.empty())
    throw RegistroFiscalRecusado("É necessário preencher todos os campos referente ao IBS e CBS!");
  sql::Columns colunas = {{"IDTabIBSCBS", c.IDTabIBSCBS},         {"CSTIBSCBS", c.CST},
                          {"IDTabcClassTrib", c.IDTabcClassTrib}, {"cClassTrib", c.cClassTrib},
                          {"AliquotaIBSUF", PositivoOuNulo(c.AliquotaIBSUF)},
                          {"AliquotaIBSMun", PositivoOuNulo(c.AliquotaIBSMun)},
                          {"AliquotaCBS", PositivoOuNulo(c.AliquotaCBS)}};
  sql::Transaction tr(conn);
  // Update first, insert when no row was touched: this keeps one row per NCM without a separate
  // lookup. IDTabTIPI joins the columns just for the insert, since the update uses it as its
  // condition.
  if (sql::UpdateWhere(conn, "TabelaTIPIIBSCBS", colunas, "IDTabTIPI", idpk_ncm) == 0) {
    colunas.emplace_back("IDTabTIPI", idpk_ncm);
    sql::Insert(conn, "TabelaTIPIIBSCBS", colunas);
  }
  tr.Commit();
}

void GravaCredPresNCM(db::Connection& conn, int idpk_ncm, const CredPresNCM& c) {
  // The choice of credit is the one required field. Blank percentages are accepted and stored as
  // null, unlike the rates of GravaCSTIBSCBS.
  if (c.IDTabCredPres < 1)
    throw RegistroFiscalRecusado("É necessário preencher todos os campos referente ao Crédito Presumido!");
  sql::Columns colunas = {{"IDTabCredPres", c.IDTabCredPres},
                          {"PerCredPresIBS", PositivoOuNulo(c.PerCredPresIBS)},
                          {"PerCredPresCBS", PositivoOuNulo(c.PerCredPresCBS)}};
  sql::Transaction tr(conn);
  if (sql::UpdateWhere(conn, "TabelaTIPICredPres", colunas, "IDTabTIPI", idpk_ncm) == 0) {
    colunas.emplace_back("IDTabTIPI", idpk_ncm);
    sql::Insert(conn, "TabelaTIPICredPres", colunas);
  }
  tr.Commit();
}

namespace {

// Runs a deletion whose single parameter :Par0 is the NCM's IDPK. The number of affected rows
// tells whether there was something to remove.
bool ExcluiDoNCM(db::Connection& conn, std::string_view texto, int idpk_ncm) {
  sql::Transaction tr(conn);
  auto st = sql::Run(conn, sql::Named(texto), {idpk_ncm});
  bool havia = st->RowsAffected() > 0;
  tr.Commit();
  return havia;
}

}  // namespace

bool ExcluiCSTIBSCBS(db::Connection& conn, int idpk_ncm) {
  return ExcluiDoNCM(conn, "DELETE FROM TabelaTIPIIBSCBS\nWHERE\nIDTabTIPI = :Par0", idpk_ncm);
}
bool ExcluiCredPresNCM(db::Connection& conn, int idpk_ncm) {
  return ExcluiDoNCM(conn, "DELETE FROM TabelaTIPICredPres\nWHERE\nIDTabTIPI = :Par0", idpk_ncm);
}

}  // namespace quinvo::registries
