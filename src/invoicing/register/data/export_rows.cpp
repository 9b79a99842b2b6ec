#include "invoicing/register/data/export_rows.h"

#include "platform/base/text.h"

namespace quinvo::invoicing::registro {

std::vector<ItemExportado> ItensDaVenda(db::Connection& fb, int numero_venda) {
  auto st = fb.Prepare(
      "SELECT CodGrupo, CodProduto, Descricao, CFOP, Quantidade, ValorUnitItem, ValorTotalItem FROM VendasItens "
      "WHERE NumeroVenda = ? ORDER BY NumeroLanc");
  st->Bind(0, numero_venda);
  st->Execute();
  std::vector<ItemExportado> out;
  std::vector<db::Value> l;
  auto texto = [](const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); };
  auto real = [](const db::Value& v) { return v.IsNull() ? 0.0 : v.ToDouble(); };
  while (st->Fetch(l))
    out.push_back({texto(l[0]), texto(l[1]), texto(l[2]), texto(l[3]), real(l[4]), real(l[5]), real(l[6])});
  return out;
}

std::vector<LinhaExportada> LinhasComItens(db::Connection& fb, const std::vector<LinhaNFSaida>& linhas) {
  std::vector<LinhaExportada> out;
  out.reserve(linhas.size());
  for (const LinhaNFSaida& l : linhas) out.push_back({l, ItensDaVenda(fb, l.NumeroVenda)});
  return out;
}

namespace {

std::string Texto(const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); }
std::optional<double> Real(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToDouble();
}

}  // namespace

std::vector<ItemCFOP> ItensCFOP(db::Connection& fb, int numero_venda, const std::string& grupo, const std::string& cfop) {
  std::string sql =
      "SELECT CFOP, CodGrupo, CodProduto, ValorPIS, ValorCOFINS, ValorPISST, ValorCOFINSST, ValorUnitItem, "
      "ValorTotalItem FROM VendasItens WHERE NumeroVenda = ?";
  if (!grupo.empty()) sql += " AND CodGrupo = ? AND CFOP = ?";
  auto st = fb.Prepare(sql + " ORDER BY NumeroLanc");
  st->Bind(0, numero_venda);
  if (!grupo.empty()) {
    st->Bind(1, grupo);
    st->Bind(2, cfop);
  }
  st->Execute();
  std::vector<ItemCFOP> out;
  std::vector<db::Value> l;
  while (st->Fetch(l))
    out.push_back({Texto(l[0]), Texto(l[1]), Texto(l[2]), Real(l[3]), Real(l[4]), Real(l[5]), Real(l[6]), Real(l[7]),
                   Real(l[8])});
  return out;
}

namespace {

constexpr const char* kColunasTexto =
    "I.CodGrupo, I.CodProduto, I.Descricao, I.SitTributaria, I.ClasFiscal, I.Unidade, I.CFOP, I.Quantidade, "
    "I.ValorUnitItem, I.ValorICMS, I.ValorIPI, I.ValorPIS, I.ValorCOFINS, I.ValorTotalItem";

std::vector<ItemTexto> LeItensTexto(db::Statement& st) {
  std::vector<ItemTexto> out;
  std::vector<db::Value> l;
  while (st.Fetch(l))
    out.push_back({Texto(l[0]), Texto(l[1]), Texto(l[2]), Texto(l[3]), Texto(l[4]), Texto(l[5]), Texto(l[6]),
                   Real(l[7]), Real(l[8]), Real(l[9]), Real(l[10]), Real(l[11]), Real(l[12]), Real(l[13]), {}, {}});
  return out;
}

}  // namespace

std::vector<ItemTexto> ItensDaNFe(db::Connection& fb, int cod_empresa, long long numero_nfe, const std::string& ncm,
                                  bool todas_as_vendas) {
  std::vector<int> vendas;
  {
    auto st = fb.Prepare("SELECT NumeroVenda FROM Vendas WHERE CodEmpresa = ? AND NumeroNFe = ? ORDER BY NumeroVenda");
    st->Bind(0, cod_empresa);
    st->Bind(1, numero_nfe);
    st->Execute();
    std::vector<db::Value> l;
    while (st->Fetch(l)) vendas.push_back(static_cast<int>(l[0].ToInt64()));
  }
  if (!todas_as_vendas && vendas.size() > 1) vendas.resize(1);
  std::vector<ItemTexto> out;
  for (int v : vendas) {
    auto st = fb.Prepare(std::string("SELECT ") + kColunasTexto + " FROM VendasItens I WHERE I.NumeroVenda = ?" +
                         (ncm.empty() ? "" : " AND I.ClasFiscal = ?") + " ORDER BY I.NumeroLanc");
    st->Bind(0, v);
    if (!ncm.empty()) st->Bind(1, ncm);
    st->Execute();
    for (ItemTexto& i : LeItensTexto(*st)) out.push_back(std::move(i));
  }
  return out;
}

std::vector<ItemTexto> ItensTextoDaVenda(db::Connection& fb, int numero_venda) {
  auto st = fb.Prepare(std::string("SELECT ") + kColunasTexto +
                       " FROM VendasItens I WHERE I.NumeroVenda = ? ORDER BY I.NumeroLanc");
  st->Bind(0, numero_venda);
  st->Execute();
  return LeItensTexto(*st);
}

void ProdutosDosItens(db::Connection& fb, std::vector<ItemTexto>& itens) {
  auto st = fb.Prepare("SELECT Unidade, CodGrupo FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?");
  for (ItemTexto& i : itens) {
    st->Bind(0, i.CodGrupo);
    st->Bind(1, i.CodProduto);
    st->Execute();
    std::vector<db::Value> l;
    if (st->Fetch(l)) {
      i.UnidadeProduto = Texto(l[0]);
      i.GrupoProduto = Texto(l[1]);
    }
    while (st->Fetch(l)) {
    }
  }
}

std::vector<std::string> CFOPsDeSaida(db::Connection& fb) {
  auto st = fb.Prepare("SELECT CodFiscalOP FROM NatOperacao WHERE TipoOperacao IN ('SDE', 'SFE')");
  st->Execute();
  std::vector<std::string> out;
  std::vector<db::Value> l;
  while (st->Fetch(l)) out.push_back(Texto(l[0]));
  return out;
}

std::vector<HistoricoVenda> HistoricoDaVenda(db::Connection& fb, int numero_venda) {
  auto st = fb.Prepare("SELECT Data, Situacao FROM VendasHistorico WHERE NumeroVenda = ? ORDER BY Data");
  st->Bind(0, numero_venda);
  st->Execute();
  std::vector<HistoricoVenda> out;
  std::vector<db::Value> l;
  while (st->Fetch(l)) out.push_back({l[0].IsNull() ? Date{1899, 12, 30} : l[0].ToDate(), Texto(l[1])});
  return out;
}

std::string LegendaEmpresa(db::Connection& fb, int cod_empresa) {
  auto st = fb.Prepare("SELECT RazaoSocial, NomeFantasia FROM CadEmpresas WHERE CodEmpresa = ?");
  st->Bind(0, cod_empresa);
  st->Execute();
  std::vector<db::Value> l;
  std::string out;
  if (st->Fetch(l)) out = Texto(l[0]) + " | " + Texto(l[1]);
  while (st->Fetch(l)) {
  }
  return out;
}

}  // namespace quinvo::invoicing::registro
