#include "nfse/providers/own_layout_items.h"

namespace quinvo::nfse {

dfe::TFiscXmlNodePtr ElementoDoItem(TNFSeWClass& w, const char* item, std::span<const dfe::grupo::TCampo> linhas,
                                    const TItemServicoCollectionItem& i) {
  auto s = w.CreateElement(item);
  const TItemLinhaCtx ic{i};
  for (const dfe::grupo::TCampo& f : linhas)
    if (auto e = w.AddNode(f.tipo, f.id, f.tag, f.min, f.max, f.ocorrencias, f.valor(&ic))) s->AppendChild(std::move(e));
  return s;
}

std::vector<dfe::TFiscXmlNodePtr> ListaDeItens(TNFSeWClass& w, const char* item,
                                               std::span<const dfe::grupo::TCampo> linhas) {
  std::vector<dfe::TFiscXmlNodePtr> lista;
  const auto& l = w.NFSe.Servico.ItemServico;
  for (int k = 0; k < l.Count(); ++k) lista.push_back(ElementoDoItem(w, item, linhas, l[k]));
  return lista;
}

dfe::TFiscXmlNodePtr GrupoDeItens(TNFSeWClass& w, const char* grupo, const char* item,
                                  std::span<const dfe::grupo::TCampo> linhas) {
  auto g = w.CreateElement(grupo);
  for (auto& s : ListaDeItens(w, item, linhas)) g->AppendChild(std::move(s));
  return g;
}

}  // namespace quinvo::nfse
