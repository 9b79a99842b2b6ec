#pragma once
// The gated items of the main menu: 55 items, each tied to one module name
// and addressed by its position in MainMenu1 (positions count from 1 at each
// level, separators included), so the menu's item order is binding.
#include <array>
#include <string_view>

#include "platform/ui/vcl.h"

namespace quinvo::shell {

struct ItemGated {
  std::string_view modulo;   // the right that enables it
  std::string_view posicao;  // "3.5.8.1"
  std::string_view nome;     // the item's component name
};
extern const std::array<ItemGated, 55> kItensGated;

// The item at `posicao` of MainMenu1 of the main form, or nullptr.
ui::TMenuItem* ItemNaPosicao(std::string_view posicao);

// Disables the 55 gated items (the caller is not read).
void BloqueiaMenus(TObject* Sender = nullptr);
// Enables the 55 gated items.
void LiberaTodosMenus();
// Enables exactly the gated items whose module names are among the rights
// MD_Tb.ZQyPermissoesMod holds; with no right at all nothing changes.
void AplicaPermissoesUsuario(TObject* Sender = nullptr);

}  // namespace quinvo::shell
