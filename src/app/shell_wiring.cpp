#include "app/shell_wiring.h"

#include "app/nfe_products.h"
#include "app/program_start.h"
#include "core/ktw/md_ktw.h"
#include "core/sqlite/md_sqlite.h"
#include "core/upgrades/upgrade_steps.h"
#include "shell/main/inicializa_sistema.h"
#include "shell/main/menu_principal_form.h"
#include "support/forms/backup_form.h"
#include "support/housekeeping.h"
#include "support/tax_tables.h"
#include "shell/splash/splash_form.h"

namespace quinvo::shell {

void RegistraInicioShell() {
  upgrades::RegistraEtapasAtualizacao();
  upgrades::SetNFeProductReader(app::ReadReceivedProducts);

  core::EtapasInicio& inicio = core::Inicio();
  inicio.cria_form_principal = [](TComponent* owner) -> ui::TForm* {
    auto* f = new TMenuPrincipalForm1(owner);
    support::TBackupForm1::DefineTemporizador(f->Timer1);
    return f;
  };
  EtapasInicializacao& e = Etapas();
  e.AtualizaTabelaIBPT = [](TObject*) { support::AtualizaTabelaIBPT(); };
  e.ExcluirArquivos = [](TObject*) { support::ExcluirArquivos(); };
  e.BaixaSchemasNFe = [](TObject*) { support::BaixaSchemasNFe(); };
  e.BaixaModelosFastReport = [](TObject*) { support::BaixaModelosFastReport(); };
  e.BaixaImagens = [](TObject*) {
    TTelaAberturaForm1* tela = MostraTelaAbertura(nullptr);
    support::BaixaImagens([tela](const std::filesystem::path& p) {
      tela->Image1->LoadFromFile(p.string());
      tela->Refresh();
    });
    LiberaTelaAbertura();
  };
  e.AtualizaTabelaClassTrib = [](TObject*) { support::AtualizaTabelaClassTrib(); };
  e.AtualizaTabelaCSTIBSCBS = [](TObject*) { support::AtualizaTabelaCSTIBSCBS(); };
  e.AtualizaTabelaCredPres = [](TObject*) { support::AtualizaTabelaCredPres(); };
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
