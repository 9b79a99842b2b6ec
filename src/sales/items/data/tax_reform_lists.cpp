/*
 * Reads the tax-reform reference lists and the defaults of an NCM from the main database and
 * returns them as plain records. The list readers join code and descriptions into a display text,
 * and two of them fall back to a table compiled in here when the query gives no row. The NCM
 * readers work in two steps, from the cleaned code to its TabelaTIPI key and from that key to the
 * first linked row, and give nullopt when either step finds nothing. Nothing is cached here, so a
 * new call queries again.
 */
#include "sales/items/data/tax_reform_lists.h"

#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "sales/items/data/query_rows.h"

namespace quinvo::sales {
namespace {

// NULL becomes an empty text, so a joined display text keeps its " - " separators even when one of
// its parts is missing.
std::string T(const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); }
// NULL becomes 0, the same ID the fallback rows carry. A fraction is cut off, not rounded.
int I(const db::Value& v) { return v.IsNull() ? 0 : static_cast<int>(v.ToDouble()); }

// The published IBS/CBS situation codes, offered until the first download
// of TabelaCSTIBSCBS (a new installation without a connection yet).
struct CSTPublicado {
  const char* codigo;
  const char* descricao;
};
constexpr CSTPublicado kCSTPublicados[] = {
    {"000", "Tributação integral"},
    {"010", "Tributação com alíquotas uniformes"},
    {"011", "Tributação com alíquotas uniformes reduzidas"},
    {"200", "Alíquota reduzida"},
    {"210", "Redução de alíquota com redutor de base de cálculo"},
    {"220", "Alíquota fixa"},
    {"221", "Alíquota fixa proporcional"},
    {"222", "Redução de base de cálculo"},
    {"400", "Isenção"},
    {"410", "Imunidade e não incidência"},
    {"510", "Diferimento"},
    {"515", "Diferimento com redução de alíquota"},
    {"550", "Suspensão"},
    {"620", "Tributação monofásica"},
    {"800", "Transferência de crédito"},
    {"810", "Ajuste de IBS na ZFM"},
    {"811", "Ajustes"},
    {"820", "Tributação em declaração de regime específico"},
    {"830", "Exclusão de base de cálculo"},
};

// The general classification, offered until a classification table is in
// force: the operation taxed in full.
struct ClassTribPublicada {
  const char* codigo;
  // Goes into the display text only; the returned option has no field for it.
  const char* cst;
  const char* nome;
};
constexpr ClassTribPublicada kClassTribPublicadas[] = {
    {"000001", "Tributação integral", "Situações tributadas integralmente pelo IBS e CBS."},
};

}  // namespace

std::vector<OpcaoCSTIBSCBS> LeListaCSTIBSCBS(db::Connection& banco) {
  std::vector<OpcaoCSTIBSCBS> r;
  for (const auto& l : LinhasConsulta(banco, "SELECT ID, CSTIBSCBS, DescricaoCSTIBSCBS FROM TabelaCSTIBSCBS ORDER BY CSTIBSCBS")) {
    // A row with code 200 and description "Alíquota reduzida" is shown as "200 - Alíquota
    // reduzida".
    r.push_back({I(l[0]), T(l[1]), T(l[1]) + " - " + T(l[2])});
  }
  if (r.empty())
    for (const auto& c : kCSTPublicados) r.push_back({0, c.codigo, std::string(c.codigo) + " - " + c.descricao});
  return r;
}

std::vector<OpcaoClassTrib> LeListaClassTrib(db::Connection& banco) {
  std::vector<OpcaoClassTrib> r;
  for (const auto& l : LinhasConsulta(banco,
                              "SELECT C.ID, C.cClassTrib, C.indEstornoCred, C.DescricaoCSTIBSCBS, C.NomeClassTrib, C.pRedIBS, C.pRedCBS "
                              "FROM TabelaClassTrib C JOIN VersaoTabelaClassTrib V ON V.ID = C.IDVersaoTabClassTrib "
                              "WHERE V.TabVigente = 'S' AND C.indNFe = '1' ORDER BY C.cClassTrib")) {
    r.push_back({I(l[0]), T(l[1]), T(l[2]), T(l[1]) + " - " + T(l[3]) + " - " + T(l[4]), T(l[5]), T(l[6])});
  }
  // This also applies when the version in force has no row marked for the NF-e. The reductions and
  // indEstornoCred are then empty texts, not zeros.
  if (r.empty())
    for (const auto& c : kClassTribPublicadas)
      r.push_back({0, c.codigo, "", std::string(c.codigo) + " - " + c.cst + " - " + c.nome, "", ""});
  return r;
}

std::optional<PadraoIBSCBSNCM> LePadraoIBSCBSNCM(db::Connection& banco, const std::string& ncm) {
  // The query compares for equality, so the punctuation must go first: 8471.30.12 is looked up as
  // 84713012.
  const std::string numero = RemoveCaracteresEspeciais(ncm);
  auto tipi = LinhasConsulta(banco, "SELECT IDPK FROM TabelaTIPI WHERE NCM = ?", {db::Value(numero)});
  if (tipi.empty()) return std::nullopt;
  auto p = LinhasConsulta(banco,
                  "SELECT IDTabIBSCBS, IDTabcClassTrib, AliquotaIBSUF, AliquotaIBSMun, AliquotaCBS FROM "
                  "TabelaTIPIIBSCBS WHERE IDTabTIPI = ? ORDER BY ID",
                  {tipi[0][0]});
  if (p.empty()) return std::nullopt;
  // When several rows are linked to the NCM, the one with the lowest ID counts.
  const auto& v = p[0];
  // A NULL rate reads as 0.0, just like a stored zero; a missing row is told apart by nullopt.
  auto d = [](const db::Value& x) { return x.IsNull() ? 0.0 : x.ToDouble(); };
  return PadraoIBSCBSNCM{I(v[0]), I(v[1]), d(v[2]), d(v[3]), d(v[4])};
}

std::vector<OpcaoCredPres> LeListaCredPres(db::Connection& banco) {
  std::vector<OpcaoCredPres> r;
  for (const auto& l : LinhasConsulta(banco,
                                      "SELECT C.ID, C.cCredPres, C.Descricao, C.LC214_2025, C.AliquotaCBS, C.AliquotaIBS "
                                      "FROM TabelaCredPres C JOIN VersaoTabelaCredPres V ON V.ID = "
                                      "C.IDVersaoTabelaCredPres WHERE V.TabVigente = 'S' ORDER BY C.ID")) {
    // There is no built-in fallback for these codes, so the list is empty when no version is in
    // force.
    r.push_back({I(l[0]), T(l[1]), T(l[1]) + " - " + T(l[2]) + " - " + T(l[3]), T(l[4]), T(l[5])});
  }
  return r;
}

std::optional<PadraoCredPresNCM> LePadraoCredPresNCM(db::Connection& banco, const std::string& ncm) {
  const std::string numero = RemoveCaracteresEspeciais(ncm);
  auto tipi = LinhasConsulta(banco, "SELECT IDPK FROM TabelaTIPI WHERE NCM = ?", {db::Value(numero)});
  if (tipi.empty()) return std::nullopt;
  auto p = LinhasConsulta(banco,
                          "SELECT IDTabCredPres, PerCredPresIBS, PerCredPresCBS FROM TabelaTIPICredPres WHERE "
                          "IDTabTIPI = ? ORDER BY ID",
                          {tipi[0][0]});
  if (p.empty()) return std::nullopt;
  auto d = [](const db::Value& x) { return x.IsNull() ? 0.0 : x.ToDouble(); };
  return PadraoCredPresNCM{I(p[0][0]), d(p[0][1]), d(p[0][2])};
}

}  // namespace quinvo::sales
