/*
 * Plugs the shell into the program start: the upgrade steps and the about form are registered at
 * once, while the main form and the data modules are handed over as functions for the start-up to
 * call.
 */
#include "shell/main/shell_wiring.h"

#include "core/forms/sobre_form.h"
#include "core/ktw/md_ktw.h"
#include "core/sqlite/md_sqlite.h"
#include "core/startup/program_start.h"
#include "core/upgrades/upgrade_steps.h"
#include "shell/main/menu_principal_form.h"
#include "shell/main/module_registry.h"

namespace quinvo::shell {

void RegistraInicioShell() {
  upgrades::RegistraEtapasAtualizacao();
  RegistraModulo("TSobreForm1", [](TComponent* owner) { return new core::TSobreForm1(owner); });

  core::EtapasInicio& inicio = core::Inicio();
  inicio.cria_form_principal = [](TComponent* owner) -> ui::TForm* { return new TMenuPrincipalForm1(owner); };
  // Assigned rather than appended, so a second call replaces the list.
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
