#pragma once
// The module shortcuts behind the main form's ten buttons: a use count per
// module and user in CadAtalhos, the ranking of the most used, and the table
// that turns a button's caption back into the menu handler it stands for.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo {

inline constexpr int kBotoesAtalho = 10;

// What the buttons show after a count.
struct AtalhosUsuario {
  // Captions of the buttons in ranking order (the most used first), at most
  // ten; buttons beyond them stay empty and disabled.
  std::vector<std::string> modulos;
  // The ranking had a row: the shortcut panel is enabled (otherwise it is
  // left as it was).
  bool com_linhas = false;
};

// Counts one use of ModuloAtual (when not empty) for UsuarioLogado (any
// user's row when nobody is logged in), renames the two legacy module names,
// drops the least used row when the ranking has more than 11, and gives the
// ranking for the buttons. Database errors propagate to the caller.
AtalhosUsuario AtualizaAtalhos();

// Called on every row of the legacy-name walk; the main form lets its
// window process pending messages there.
inline std::function<void()> ProcessaMensagensAtalhos;

// One shortcut name and the main-form click handler that opens its module.
struct AtalhoModulo {
  std::string_view nome;
  std::string_view handler;
};
const std::vector<AtalhoModulo>& TabelaAtalhos();

// Handler of the first row whose name equals `nome` exactly (case
// included); empty for a name the table does not know.
std::string_view HandlerDoAtalho(std::string_view nome);

// Opens the module named in ModuloAtual (a button's caption): calls `chama`
// once with the name of its main-form handler, which the main form maps to
// its own method. A name the table does not know does nothing. Returns
// whether a handler was called.
bool AbreAtalhoModulo(const std::function<void(std::string_view handler)>& chama);

}  // namespace quinvo
