#include "app/shell_wiring.h"

#include "app/nfe_products.h"
#include "app/program_start.h"
#include "core/ktw/md_ktw.h"
#include "core/sqlite/md_sqlite.h"
#include "core/upgrades/upgrade_steps.h"
#include "registries/company_use/company_use.h"
#include "shell/main/menu_principal_form.h"

namespace quinvo::shell {

void RegistraInicioShell() {
  upgrades::RegistraEtapasAtualizacao();
  upgrades::SetNFeProductReader(app::ReadReceivedProducts);

  // F6: the company menu; the bottom caption follows the company in use.
  TeclasFuncao()[3].acao = [](TObject*) {
    const std::string legenda = registries::TeclaEmitente();
    if (!legenda.empty() && MenuPrincipalForm1) MenuPrincipalForm1->Label2->SetCaption(legenda);
  };

  core::EtapasInicio& inicio = core::Inicio();
  inicio.cria_form_principal = [](TComponent* owner) -> ui::TForm* { return new TMenuPrincipalForm1(owner); };
  inicio.modulos_apos_form_principal = {
      [](TComponent* owner) {
        if (!MD_SQLite) new TMD_SQLite(owner);
      },
      // Last: the central customer database; unreachable or not configured
      // it stays disconnected without a word.
      [](TComponent* owner) { CriaMD_KTW(owner); },
  };
}

}  // namespace quinvo::shell
