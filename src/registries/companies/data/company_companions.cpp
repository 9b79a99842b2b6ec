#include "registries/companies/data/company_companions.h"

#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

namespace {

std::string Junta(const std::vector<std::string>& colunas) {
  std::string s;
  for (const auto& c : colunas) s += (s.empty() ? "" : ", ") + c;
  return s;
}

std::string Valor(const LinhaTexto& campos, const std::string& nome) {
  auto it = campos.find(nome);
  return it == campos.end() ? std::string() : it->second;
}

// A rate box: empty stores null; text that is not a number stops the store.
db::Value Taxa(const std::string& texto, const std::string& nome) {
  std::string t = text::Trim(texto);
  if (t.empty()) return {};
  return convert::ParseFloat(t, nome);
}

// A rate box where anything that is not a number counts as 0.
double TaxaOuZero(const std::string& texto) { return convert::TryParseFloat(text::Trim(texto)).value_or(0.0); }

bool ColunaTaxa(const std::string& c) { return c.rfind("Aliquota", 0) == 0; }

// Stores `c` into the row of `table` whose `chave` is `cod`, or a new row
// with it.
void GravaOuInsere(db::Connection& conn, const std::string& table, sql::Columns c, int cod) {
  if (sql::UpdateWhere(conn, table, c, "CodEmpresa", cod) == 0) {
    c.emplace_back("CodEmpresa", cod);
    sql::Insert(conn, table, c);
  }
}

}  // namespace

std::string Taxa2(double v) { return number::FixedDecimal(v, 2, ','); }

const std::vector<std::string>& ColunasNFSeNacional() {
  static const std::vector<std::string> c = {
      "AmbienteNFSe",       "VersaoNFSe",  "SerieDPS",      "NumeroDPS",   "ISSRetidoTomador",
      "CodServico",         "AliquotaCodServNFSe", "RegimeEspecialTributacao", "CodTributacaoMun",
      "CaminhoSchemas",     "ModoEmissao", "Provedor",      "CodServicoNacional", "CodTributacaoMunNacional",
      "CodigoNBS",          "CodigoNCM",   "CodigoIndOP",   "CSTIBSCBS",   "cClassTribIBSCBS",
      "AliquotaIBSUF",      "AliquotaIBSMun", "AliquotaCBS"};
  return c;
}

std::optional<LinhaTexto> LeNFSeNacional(db::Connection& conn, int cod_empresa) {
  const auto& colunas = ColunasNFSeNacional();
  auto r = sql::First(conn, "SELECT " + Junta(colunas) + " FROM CadEmpresasNFSeNacional WHERE CodEmpresa = ?",
                      {cod_empresa});
  if (!r) return std::nullopt;
  LinhaTexto linha;
  for (std::size_t i = 0; i < colunas.size(); ++i) {
    const db::Value& v = (*r)[i];
    if (ColunaTaxa(colunas[i])) linha[colunas[i]] = Taxa2(v.IsNull() ? 0.0 : v.ToDouble());
    else if (!v.IsNull()) linha[colunas[i]] = sql::Text(v);
  }
  return linha;
}

bool GravaNFSeNacional(db::Connection& conn, int cod_empresa, const LinhaTexto& campos) {
  if (cod_empresa < 1) return false;
  sql::Columns c;
  for (const auto& coluna : ColunasNFSeNacional()) {
    std::string texto = Valor(campos, coluna);
    if (ColunaTaxa(coluna)) c.emplace_back(coluna, Taxa(texto, coluna));
    else if (coluna == "VersaoNFSe") c.emplace_back(coluna, texto.substr(0, 4));
    else if (coluna == "NumeroDPS") {
      auto n = convert::TryParseInteger(text::Trim(texto));
      c.emplace_back(coluna, n && *n >= 0 && *n <= INT32_MAX ? db::Value(static_cast<int>(*n)) : db::Value());
    } else c.emplace_back(coluna, texto);
  }
  sql::Transaction tr(conn);
  GravaOuInsere(conn, "CadEmpresasNFSeNacional", std::move(c), cod_empresa);
  tr.Commit();
  return true;
}

std::optional<RegimeIBSCBSSN> LeRegimeIBSCBSSN(db::Connection& conn, int cod_empresa) {
  auto r = sql::First(conn,
                      "SELECT Modalidade, TipoRegime, AliqEfetivaIBS, AliqEfetivaCBS FROM CadEmpresasRegimeIBSCBSSN "
                      "WHERE CodEmpresa = ?",
                      {cod_empresa});
  if (!r) return std::nullopt;
  RegimeIBSCBSSN g;
  g.Modalidade = sql::Text((*r)[0]);
  g.TipoRegime = sql::Text((*r)[1]);
  g.AliqEfetivaIBS = (*r)[2].IsNull() ? 0.0 : (*r)[2].ToDouble();
  g.AliqEfetivaCBS = (*r)[3].IsNull() ? 0.0 : (*r)[3].ToDouble();
  return g;
}

bool GravaRegimeIBSCBSSN(db::Connection& conn, int cod_empresa, const std::string& modalidade,
                         const std::string& tipo_regime, const std::string& aliq_ibs, const std::string& aliq_cbs) {
  if (cod_empresa < 1) return false;
  sql::Transaction tr(conn);
  GravaOuInsere(conn, "CadEmpresasRegimeIBSCBSSN",
                {{"Modalidade", modalidade.substr(0, 1)},
                 {"TipoRegime", tipo_regime.substr(0, 1)},
                 {"AliqEfetivaIBS", TaxaOuZero(aliq_ibs)},
                 {"AliqEfetivaCBS", TaxaOuZero(aliq_cbs)}},
                cod_empresa);
  tr.Commit();
  return true;
}

std::vector<CNAESecundario> CNAEsSecundarios(db::Connection& conn, int cod_empresa) {
  std::vector<CNAESecundario> out;
  for (const auto& r : sql::All(conn,
                                "SELECT CNAE, ISSRetidoTomador, CalcularDeducao, CodigoServico, AliquotaCodServNFSe "
                                "FROM CadEmpresasCNAESecundario WHERE CodEmpresa = ?",
                                {cod_empresa})) {
    CNAESecundario c{sql::Text(r[0]), sql::Text(r[1]), sql::Text(r[2]), sql::Text(r[3]), std::nullopt};
    if (!r[4].IsNull()) c.AliquotaCodServNFSe = r[4].ToDouble();
    out.push_back(std::move(c));
  }
  return out;
}

bool AdicionaCNAESecundario(db::Connection& conn, int cod_empresa, const std::string& cnae,
                            const std::string& iss_retido, const std::string& calcular_deducao,
                            const std::string& cod_servico, const std::string& aliquota) {
  if (cod_empresa < 1 || cnae.empty() || iss_retido.empty() || calcular_deducao.empty() || cod_servico.empty())
    return false;
  db::Value taxa = Taxa(aliquota, "% Serviço");
  sql::Transaction tr(conn);
  sql::Insert(conn, "CadEmpresasCNAESecundario",
              {{"CodEmpresa", cod_empresa},
               {"CNAE", cnae},
               {"ISSRetidoTomador", iss_retido},
               {"CalcularDeducao", calcular_deducao},
               {"CodigoServico", cod_servico},
               {"AliquotaCodServNFSe", taxa}});
  tr.Commit();
  return true;
}

namespace {

// "... WHERE" the row equal to `l`, its values bound from `i` on.
const char* const kMesmaLinhaCNAE =
    "CodEmpresa = ? AND CNAE IS NOT DISTINCT FROM ? AND ISSRetidoTomador IS NOT DISTINCT FROM ? "
    "AND CalcularDeducao IS NOT DISTINCT FROM ? AND CodigoServico IS NOT DISTINCT FROM ? "
    "AND AliquotaCodServNFSe IS NOT DISTINCT FROM CAST(? AS FLOAT) ROWS 1";

void LigaLinhaCNAE(db::Statement& st, int& i, int cod_empresa, const CNAESecundario& l) {
  db::Value taxa = l.AliquotaCodServNFSe ? db::Value(*l.AliquotaCodServNFSe) : db::Value();
  for (const db::Value& v : {db::Value(cod_empresa), sql::OrNull(l.CNAE), sql::OrNull(l.ISSRetidoTomador),
                             sql::OrNull(l.CalcularDeducao), sql::OrNull(l.CodigoServico), taxa})
    st.Bind(i++, v);
}

}  // namespace

void AlteraCNAESecundario(db::Connection& conn, int cod_empresa, const CNAESecundario& antes,
                          const CNAESecundario& depois) {
  sql::Transaction tr(conn);
  auto st = conn.Prepare(std::string("UPDATE CadEmpresasCNAESecundario SET CNAE = ?, ISSRetidoTomador = ?, "
                                     "CalcularDeducao = ?, CodigoServico = ?, AliquotaCodServNFSe = ? WHERE ") +
                         kMesmaLinhaCNAE);
  int i = 0;
  for (const db::Value& v : {sql::OrNull(depois.CNAE), sql::OrNull(depois.ISSRetidoTomador),
                             sql::OrNull(depois.CalcularDeducao), sql::OrNull(depois.CodigoServico),
                             depois.AliquotaCodServNFSe ? db::Value(*depois.AliquotaCodServNFSe) : db::Value()})
    st->Bind(i++, v);
  LigaLinhaCNAE(*st, i, cod_empresa, antes);
  st->Execute();
  tr.Commit();
}

void ExcluiCNAESecundario(db::Connection& conn, int cod_empresa, const CNAESecundario& l) {
  sql::Transaction tr(conn);
  // Equal rows are interchangeable: one of them goes.
  auto st = conn.Prepare(std::string("DELETE FROM CadEmpresasCNAESecundario WHERE ") + kMesmaLinhaCNAE);
  int i = 0;
  LigaLinhaCNAE(*st, i, cod_empresa, l);
  st->Execute();
  tr.Commit();
}

const std::vector<std::string>& ColunasEnderecosExtras() {
  static const std::vector<std::string> c = {"UF_Cob",  "Cep_Cob",  "Endereco_Cob",    "Numero_Cob",
                                             "Complemento_Cob", "Bairro_Cob", "Cidade_Cob", "UF_Ent",
                                             "Cep_Ent", "Endereco_Ent", "Numero_Ent", "Complemento_Ent",
                                             "Bairro_Ent", "Cidade_Ent"};
  return c;
}

LinhaTexto LeEnderecosExtras(db::Connection& conn) {
  const auto& colunas = ColunasEnderecosExtras();
  LinhaTexto out;
  auto r = sql::First(conn, "SELECT FIRST 1 " + Junta(colunas) + " FROM CadEmpresasEndExt");
  if (!r) return out;
  for (std::size_t i = 0; i < colunas.size(); ++i) out[colunas[i]] = sql::Text((*r)[i]);
  return out;
}

void GravaEnderecosExtras(db::Connection& conn, const LinhaTexto& campos) {
  sql::Columns c;
  for (const auto& coluna : ColunasEnderecosExtras()) c.emplace_back(coluna, Valor(campos, coluna));
  sql::Transaction tr(conn);
  std::string sets;
  for (const auto& [nome, v] : c) sets += (sets.empty() ? "" : ", ") + nome + " = ?";
  // The first row in the table's order, as the readers take it.
  auto st = conn.Prepare("UPDATE CadEmpresasEndExt SET " + sets + " ROWS 1");
  int i = 0;
  for (const auto& [nome, v] : c) st->Bind(i++, v);
  st->Execute();
  if (st->RowsAffected() == 0) sql::Insert(conn, "CadEmpresasEndExt", c);
  tr.Commit();
}

std::vector<CredSNCFOP> CredSNPorCFOP(db::Connection& conn, int cod_empresa) {
  std::vector<CredSNCFOP> out;
  for (const auto& r : sql::All(conn,
                                "SELECT ID, CFOP, AliquotaCredSN FROM CadEmpresasCredSNCFOP WHERE CodEmpresa = ? "
                                "ORDER BY ID",
                                {cod_empresa}))
    out.push_back({sql::Int(r[0]), sql::Text(r[1]), r[2].IsNull() ? 0.0 : r[2].ToDouble()});
  return out;
}

bool AdicionaCredSNCFOP(db::Connection& conn, int cod_empresa, const std::string& cfop, const std::string& aliquota) {
  double taxa = TaxaOuZero(aliquota);
  if (cod_empresa < 1 || text::Trim(cfop).empty() || !(taxa > 0)) return false;
  sql::Transaction tr(conn);
  sql::Insert(conn, "CadEmpresasCredSNCFOP", {{"CodEmpresa", cod_empresa}, {"CFOP", cfop}, {"AliquotaCredSN", taxa}},
              "ID");
  tr.Commit();
  return true;
}

void AlteraCredSNCFOP(db::Connection& conn, int id, const std::string& coluna, const std::string& texto) {
  db::Value v;
  if (coluna == "CFOP") v = texto;
  else if (coluna == "AliquotaCredSN") v = Taxa(texto, "% Créd. SN");
  else throw Exception("Coluna desconhecida: " + coluna);
  sql::Transaction tr(conn);
  sql::UpdateWhere(conn, "CadEmpresasCredSNCFOP", {{coluna, v}}, "ID", id);
  tr.Commit();
}

void ExcluiCredSNCFOP(db::Connection& conn, int id) {
  sql::Transaction tr(conn);
  sql::Run(conn, "DELETE FROM CadEmpresasCredSNCFOP WHERE ID = ?", {id});
  tr.Commit();
}

double AliquotaCredSNFixa(db::Connection& conn, int cod_empresa) {
  auto r = sql::First(conn, "SELECT AliquotaCredSN FROM CadEmpresas WHERE CodEmpresa = ?", {cod_empresa});
  return r && !(*r)[0].IsNull() ? (*r)[0].ToDouble() : 0.0;
}

bool GravaAliquotaCredSNFixa(db::Connection& conn, int cod_empresa, const std::string& texto) {
  if (cod_empresa < 1) return false;
  double taxa = TaxaOuZero(texto);
  // The column is single precision: compare as it would be stored.
  if (static_cast<float>(taxa) == static_cast<float>(AliquotaCredSNFixa(conn, cod_empresa))) return false;
  sql::Transaction tr(conn);
  sql::UpdateWhere(conn, "CadEmpresas", {{"AliquotaCredSN", taxa}}, "CodEmpresa", cod_empresa);
  tr.Commit();
  return true;
}

}  // namespace quinvo::registries
