#include "reports/data/sold_products_data.h"

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace {

namespace sql = vendas::sql;

std::string Texto(const db::Dataset& q, std::string_view campo) {
  const db::Field* f = q.FindField(campo);
  return f && !f->IsNull() ? text::TrimRight(f->AsString()) : std::string();
}
int Inteiro(const db::Dataset& q, std::string_view campo) {
  const db::Field* f = q.FindField(campo);
  return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
}
double Real(const db::Dataset& q, std::string_view campo) {
  const db::Field* f = q.FindField(campo);
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}
std::string TextoValor(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

}  // namespace

void ProgramaVendasNF(db::Query& q, int cod_empresa, const Date& de, const Date& ate, int cliente) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT * FROM Vendas");
  q.SQL.Add("WHERE CodEmpresa = :Par0 and DataEmissao >= :Par1 and DataEmissao <= :Par2 and Situacao = 'NF'");
  if (cliente > 0) q.SQL.Add("and NumeroCli = :Par3");
  q.SQL.Add("Order By NumeroNFe");
  q.ParamByName("Par0")->SetAsInteger(cod_empresa);
  q.ParamByName("Par1")->SetAsDate(de);
  q.ParamByName("Par2")->SetAsDate(ate);
  if (cliente > 0) q.ParamByName("Par3")->SetAsInteger(cliente);
}

VendaVendida LeVenda(const db::Dataset& q) {
  VendaVendida v;
  v.NumeroVenda = Inteiro(q, "NumeroVenda");
  v.NumeroCli = Inteiro(q, "NumeroCli");
  v.Nome = Texto(q, "Nome");
  v.NumeroNFe = Texto(q, "NumeroNFe");
  v.TotalGeral = Real(q, "TotalGeral");
  if (const db::Field* f = q.FindField("DataEmissao"); f && !f->IsNull()) v.DataEmissao = f->AsDate();
  return v;
}

ItemVendido LeItem(const db::Dataset& q) {
  ItemVendido i;
  i.NumeroLanc = Inteiro(q, "NumeroLanc");
  i.CodGrupo = Texto(q, "CodGrupo");
  i.CodProduto = Texto(q, "CodProduto");
  i.Descricao = Texto(q, "Descricao");
  i.Unidade = Texto(q, "Unidade");
  i.SitTributaria = Texto(q, "SitTributaria");
  i.ClasFiscal = Texto(q, "ClasFiscal");
  i.CFOP = Texto(q, "CFOP");
  i.ValorICMSRet = Texto(q, "ValorICMSRet");
  i.ValorICMSRetValor = Real(q, "ValorICMSRet");
  i.AliquotaIPI = Real(q, "AliquotaIPI");
  i.AliquotaICMS = Real(q, "AliquotaICMS");
  i.ReducaoICMS = Real(q, "ReducaoICMS");
  i.Quantidade = Real(q, "Quantidade");
  i.ValorUnitItem = Real(q, "ValorUnitItem");
  i.ValorTotalItem = Real(q, "ValorTotalItem");
  i.ValorIPI = Real(q, "ValorIPI");
  i.ValorICMS = Real(q, "ValorICMS");
  i.Desconto = Real(q, "Desconto");
  return i;
}

void ProgramaItens(db::Query& q, int numero_venda) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT * FROM VendasItens WHERE NumeroVenda = :Par0 Order By Emissao");
  q.ParamByName("Par0")->SetAsInteger(numero_venda);
}

std::vector<ItemVendido> ItensDaVenda(db::Connection& c, int numero_venda, const std::string& ordem) {
  db::Query q;
  q.SetConnection(&c);
  // The order is one of the program's own column names.
  q.SQL.Add("SELECT * FROM VendasItens WHERE NumeroVenda = :Par0 Order By " +
            std::string(ordem == "CodGrupo" ? "CodGrupo" : "Emissao"));
  q.ParamByName("Par0")->SetAsInteger(numero_venda);
  q.Open();
  std::vector<ItemVendido> out;
  for (q.First(); !q.Eof(); q.Next()) out.push_back(LeItem(q));
  q.Close();
  return out;
}

std::vector<ItemPeriodo> ItensDoPeriodo(db::Connection& c, int cod_empresa, const Date& de, const Date& ate,
                                        bool por_grupo, const std::string& codigo) {
  db::Query q;
  q.SetConnection(&c);
  q.SQL.Add(
      "SELECT V.NumeroVenda, V.CodEmpresa, V.Nome, V.NumeroNFe, V.DataEmissao, V.Situacao, VI.NumeroVenda AS "
      "NumeroVendaItem, VI.CodGrupo, VI.CodProduto, VI.Descricao, VI.Quantidade, VI.ValorUnitItem, "
      "VI.ValorTotalItem, VI.ValorIPI, VI.ValorICMS, VI.Desconto");
  q.SQL.Add("FROM Vendas V JOIN VendasItens VI ON VI.NumeroVenda = V.NumeroVenda");
  q.SQL.Add("WHERE V.CodEmpresa = :Par0 and V.DataEmissao >= :Par1 and V.DataEmissao <= :Par2 and V.Situacao = 'NF'");
  q.SQL.Add(por_grupo ? "and VI.CodGrupo = :Par3" : "and VI.CodProduto = :Par3");
  q.SQL.Add("Order By V.DataEmissao, V.NumeroNFe");
  q.ParamByName("Par0")->SetAsInteger(cod_empresa);
  q.ParamByName("Par1")->SetAsDate(de);
  q.ParamByName("Par2")->SetAsDate(ate);
  q.ParamByName("Par3")->SetAsString(text::UpperAscii(codigo));
  q.Open();
  std::vector<ItemPeriodo> out;
  for (q.First(); !q.Eof(); q.Next()) {
    ItemPeriodo p;
    if (const db::Field* f = q.FindField("DataEmissao"); f && !f->IsNull()) p.DataEmissao = f->AsDate();
    p.NumeroNFe = Texto(q, "NumeroNFe");
    p.item = LeItem(q);
    out.push_back(std::move(p));
  }
  q.Close();
  return out;
}

void CompletaExportacao(db::Connection& c, VendaVendida& v) {
  if (const auto l = sql::Primeira(c, "SELECT CPF_CNPJ FROM CadClientes WHERE CodCliente = ?", {v.NumeroCli}))
    v.CPF_CNPJ = TextoValor((*l)[0]);
  if (const auto l = sql::Primeira(c, "SELECT Transporte FROM VendasTransp WHERE NumeroVenda = ?", {v.NumeroVenda})) {
    const std::string t = text::Trim(TextoValor((*l)[0]));
    if (t == "RETIRA" || t == "O PRÓPRIO" || t == "NOSSO CARRO") {
      v.Transportadora = t;
    } else if (!t.empty()) {
      const int codigo = text::AllDigits(t) && t.size() < 10 ? std::stoi(t) : 0;
      if (const auto n =
              sql::Primeira(c, "SELECT Nome FROM CadTransportadora WHERE CodTransportadora = ?", {codigo}))
        v.Transportadora = TextoValor((*n)[0]);
    }
  }
  db::Query q;
  q.SetConnection(&c);
  q.SQL.Add("SELECT NumeroFat, VencimentoFat, ValorFat FROM VendasFatura WHERE NumeroVenda = :Par0 Order By NumeroFat");
  q.ParamByName("Par0")->SetAsInteger(v.NumeroVenda);
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    v.parcelas.push_back({Texto(q, "NumeroFat"), Texto(q, "VencimentoFat"), Texto(q, "ValorFat")});
  q.Close();
}

void GravaTotalProdutos(db::Connection& local, const std::vector<TotalProduto>& totais) {
  local.StartTransaction();
  try {
    sql::Executa(local, "DELETE FROM TotalProdutos");
    for (const TotalProduto& t : totais)
      sql::Executa(local,
                   "INSERT INTO TotalProdutos (Mes, NumeroNFe, CodGrupo, CodProduto, Descricao, quantidade, "
                   "valorunititem, valortotalitem, valoripi, valoricms, desconto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?)",
                   {t.Mes, t.NumeroNFe, t.CodGrupo, t.CodProduto, t.Descricao, t.quantidade, t.valorunititem,
                    t.valortotalitem, t.valoripi, t.valoricms, t.desconto});
    local.Commit();
  } catch (...) {
    local.Rollback();
    throw;
  }
}

void LimpaTotalProdutos(db::Connection& local) { sql::Executa(local, "DELETE FROM TotalProdutos"); }

}  // namespace quinvo::reports
