#pragma once
// The service items of an own layout's document: a group holding an element
// per item, its rows read from the item.
#include <span>
#include <vector>

#include "dfe/xml/fisc_group_table.h"
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

// What an item row reads its value from.
struct TItemLinhaCtx {
  const TItemServicoCollectionItem& i;
};
#define QUINVO_ITEM_LINHA(campo)                                                                     \
  [](const void* g) -> ::quinvo::dfe::TFiscVariant {                                                 \
    return ::quinvo::dfe::TFiscVariant(static_cast<const ::quinvo::nfse::TItemLinhaCtx*>(g)->i.campo); \
  }

// The element `item` of one service item, holding `linhas`.
dfe::TFiscXmlNodePtr ElementoDoItem(TNFSeWClass& w, const char* item, std::span<const dfe::grupo::TCampo> linhas,
                                    const TItemServicoCollectionItem& i);
// An element `item` per service item of the note, in list order, each
// holding `linhas` through the writer's field operation.
std::vector<dfe::TFiscXmlNodePtr> ListaDeItens(TNFSeWClass& w, const char* item,
                                               std::span<const dfe::grupo::TCampo> linhas);
// `grupo` holding those elements.
dfe::TFiscXmlNodePtr GrupoDeItens(TNFSeWClass& w, const char* grupo, const char* item,
                                  std::span<const dfe::grupo::TCampo> linhas);

}  // namespace quinvo::nfse
