#pragma once
// The forms the main menu opens, by class name. Each feature registers the
// factory of its module forms in the table of core/forms/module_registry.h; a
// module whose form is not registered opens the placeholder window, which
// names the module and says it is not available in this version.
#include <functional>
#include <string>
#include <string_view>

#include "core/forms/module_registry.h"
#include "platform/ui/vcl.h"

namespace quinvo::shell {

using core::FabricaModulo;
using core::ModuloRegistrado;
using core::RegistraModulo;
using core::RemoveRegistroModulo;

// The registered form of `classe`, or the placeholder captioned `legenda`.
ui::TForm* CriaModulo(std::string_view classe, const std::string& legenda, TComponent* owner);

// What CriaModulo made so far. The opening pattern compares the figures
// around a module's body: a body that only showed the placeholder used no
// module, and nothing is recorded for the shortcut buttons.
struct ModulosCriados {
  int formularios = 0;
  int avisos = 0;
  bool SoAvisoDesde(const ModulosCriados& antes) const {
    return avisos > antes.avisos && formularios == antes.formularios;
  }
};
ModulosCriados ContagemModulos();

inline constexpr const char* kMensagemModuloIndisponivel = "Módulo ainda não disponível nesta versão.";

// The one placeholder of every module not built yet; `mensagem` is its
// second line.
class TModuloIndisponivelForm1 : public ui::TForm {
 public:
  TModuloIndisponivelForm1(TComponent* owner, const std::string& legenda,
                           const std::string& mensagem = kMensagemModuloIndisponivel);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TLabel* Label1;
  ui::TLabel* Label2;
  ui::TBitBtn* BitBtn1;
  ui::TPanel* PanelBotton;
};
inline TModuloIndisponivelForm1* ModuloIndisponivelForm1 = nullptr;

}  // namespace quinvo::shell
