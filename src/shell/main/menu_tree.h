#pragma once
// The main menu as data: the tree in its binding order (the menu rights
// address items by position), and what each leaf opens and records.
#include <string_view>
#include <vector>

namespace quinvo::shell {

// How a leaf item opens.
enum class TipoItem {
  Padrao,           // overlay, form, record the module, count, release
  SemTransparencia, // the same without the overlay
  Especial,         // a handler of its own
  Separador,
};

struct ItemMenu {
  std::string_view nome;      // component name; the handler is nome + "Click"
  std::string_view legenda;   // caption
  std::vector<ItemMenu> filhos = {};
  TipoItem tipo = TipoItem::Padrao;
  std::string_view classe = {};      // form class the item opens
  std::string_view titulo = {};      // caption the form shows
  std::string_view modulo = {};      // text stored in ModuloAtual; empty: none
};

// The menu-bar entries with their sub-trees.
const std::vector<ItemMenu>& ArvoreMenuPrincipal();

// Every leaf (separators excluded) in tree order.
std::vector<const ItemMenu*> FolhasMenuPrincipal();

}  // namespace quinvo::shell
