#include "nfse/providers/own_layout_items.h"

namespace quinvo::nfse {

dfe::TFiscXmlNodePtr GrupoDeItens(TNFSeWClass& w, const char* grupo, const char* item,
                                  std::span<const dfe::grupo::TCampo> linhas) {
  auto g = w.CreateElement(grupo);
  const auto& l = w.NFSe.Servico.ItemServico;
  for (int k = 0; k < l.Count(); ++k) {
    auto s = w.CreateElement(item);
    const TItemLinhaCtx ic{l[k]};
    for (const dfe::grupo::TCampo& f : linhas)
      if (auto e = w.AddNode(f.tipo, f.id, f.tag, f.min, f.max, f.ocorrencias, f.valor(&ic)))
        s->AppendChild(std::move(e));
    g->AppendChild(std::move(s));
  }
  return g;
}

}  // namespace quinvo::nfse
