/*
 * Sets up the product queries of the price list and reads products, their fiscal data and a few
 * settings. A Programa function puts its SQL in a query that the caller opens, LeProdutoTabela
 * turns the current record into a ProdutoTabela, and LeFiscalProduto can then complete it by its
 * codes. The last three functions are lookups that give an empty text or false when no row is
 * found.
 */
#include "reports/data/price_list_data.h"

#include "platform/base/text.h"
#include "platform/db/field.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace {

namespace sql = vendas::sql;

// The inner join leaves out products without a row in CadProdutosFiscal. The fiscal codes get
// other names because CP.* already brings CodGrupo and CodProduto.
constexpr const char* kColunas =
    "SELECT CP.*, CPF.CodGrupo AS CodGrupoFiscal, CPF.CodProduto AS CodProdutoFiscal, CPF.NCM "
    "FROM CadProdutos CP JOIN CadProdutosFiscal CPF ON CPF.CodGrupo = CP.CodGrupo AND CPF.CodProduto = CP.CodProduto";

std::string Texto(const db::Dataset& q, std::string_view campo) {
  const db::Field* f = q.FindField(campo);
  return f && !f->IsNull() ? text::TrimRight(f->AsString()) : std::string();
}
// An empty result keeps a missing or null price apart from a price of 0.
std::optional<double> Real(const db::Dataset& q, std::string_view campo) {
  const db::Field* f = q.FindField(campo);
  if (!f || f->IsNull()) return std::nullopt;
  return f->AsFloat();
}
std::string TextoValor(const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); }

}  // namespace

void ProgramaGrupoPrecos(db::Query& q, const std::string& grupo, bool por_descricao) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(kColunas);
  q.SQL.Add("WHERE CP.CodGrupo = :Par0");
  q.SQL.Add(por_descricao ? "Order By CP.Descricao" : "Order By CP.CodProduto");
  q.ParamByName("Par0")->SetAsString(grupo);
}

// Names its columns one by one, without CodBarras, ValorBrutoUnit or PrecoCompra, so
// LeProdutoTabela leaves those empty for these rows.
void ProgramaCodigoEspecial(db::Query& q, const std::string& especial) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT P.IDProduto, P.CodGrupo, P.CodProduto, P.Descricao, P.Unidade, P.QtdeAtual, P.PrecoAtacado, "
            "P.PrecoVarejo, P.CodEspecial, F.CodGrupo AS CodGrupoFiscal, F.CodProduto AS CodProdutoFiscal, F.NCM");
  q.SQL.Add("FROM CadProdutos P JOIN CadProdutosFiscal F ON F.CodGrupo = P.CodGrupo AND F.CodProduto = P.CodProduto");
  q.SQL.Add("WHERE P.CodEspecial = :Par0");
  q.SQL.Add("Order By P.CodProduto");
  q.ParamByName("Par0")->SetAsString(especial);
}

void ProgramaTodosGruposPrecos(db::Query& q) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(kColunas);
  // Sorted by group alone: a group's products come together, in no set order among themselves.
  q.SQL.Add("Order By CP.CodGrupo");
}

ProdutoTabela LeProdutoTabela(const db::Dataset& q) {
  ProdutoTabela p;
  p.CodGrupo = Texto(q, "CodGrupo");
  p.CodProduto = Texto(q, "CodProduto");
  p.Descricao = Texto(q, "Descricao");
  p.Unidade = Texto(q, "Unidade");
  p.CodBarras = Texto(q, "CodBarras");
  p.NCM = Texto(q, "NCM");
  p.QtdeAtual = Real(q, "QtdeAtual");
  p.PrecoAtacado = Real(q, "PrecoAtacado");
  p.PrecoVarejo = Real(q, "PrecoVarejo");
  p.ValorBrutoUnit = Real(q, "ValorBrutoUnit");
  p.PrecoCompra = Real(q, "PrecoCompra");
  return p;
}

// Needs CodGrupo and CodProduto filled, as LeProdutoTabela does. Without a fiscal row `p` is left
// untouched; with one, `fiscal` is set and null rates become 0.
void LeFiscalProduto(db::Connection& c, ProdutoTabela& p) {
  const auto l = sql::Primeira(c,
                               "SELECT CodSitTrib, NCM, AliquotaIPIVenda, AliquotaICMSVenda FROM CadProdutosFiscal "
                               "WHERE CodGrupo = ? AND CodProduto = ?",
                               {p.CodGrupo, p.CodProduto});
  if (!l) return;
  p.fiscal = true;
  p.CodSitTrib = TextoValor((*l)[0]);
  p.NCMFiscal = TextoValor((*l)[1]);
  p.AliquotaIPIVenda = (*l)[2].IsNull() ? 0 : (*l)[2].ToDouble();
  p.AliquotaICMSVenda = (*l)[3].IsNull() ? 0 : (*l)[3].ToDouble();
}

std::string NomeGrupo(db::Connection& c, const std::string& cod_grupo) {
  const auto l = sql::Primeira(c, "SELECT Grupo FROM CadGrupos WHERE CodGrupo = ?", {cod_grupo});
  return l ? TextoValor((*l)[0]) : std::string();
}

std::string Customizacao(db::Connection& c, const std::string& coluna) {
  // The column is one of the program's own setting names.
  if (!text::AllLettersAndDigits(coluna)) return {};
  // A column name cannot be a bound parameter, so it is joined to the text; this is why the name
  // is checked first.
  const auto l = sql::Primeira(c, "SELECT FIRST 1 " + coluna + " FROM Customizacao");
  return l ? TextoValor((*l)[0]) : std::string();
}

bool UsuarioAdministrador(db::Connection& c, const std::string& usuario) {
  if (usuario.empty()) return false;
  const auto l = sql::Primeira(c, "SELECT Administrador FROM Permissoes WHERE Usuario = ?", {usuario});
  // Only the exact word Sim counts, once blanks around it are trimmed; a null, another spelling or
  // an unknown user gives false.
  return l && TextoValor((*l)[0]) == "Sim";
}

}  // namespace quinvo::reports
