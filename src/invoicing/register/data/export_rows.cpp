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

}  // namespace quinvo::invoicing::registro
