#include "app/shell_wiring.h"

#include "access/senhas_antigas.h"
#include "app/nfe_products.h"
#include "app/program_start.h"
#include "boleto/banks/banks.h"
#include "boleto/ws/dispatcher.h"
#include "core/data/md.h"
#include "core/ktw/md_ktw.h"
#include "core/session/idle_manager.h"
#include "core/session/resilience_manager.h"
#include "core/session/session_tracker.h"
#include "core/session/system_activity.h"
#include "core/sqlite/md_sqlite.h"
#include "core/upgrades/upgrade_steps.h"
#include "dfe/soap/dfe_web_service.h"
#include "dfe/ssl/dfe_ssl.h"
#include "editions/vq/md_vq.h"
#include "finance/billing/api_gateway.h"
#include "finance/billing/data/vq_edition.h"
#include "finance/billing/data/write_off.h"
#include "fiscal_module/forms/certificate_picker_form.h"
#include "fiscal_module/forms/md_comum.h"
#include "registries/carriers/forms/cad_transportadoras_form.h"
#include "registries/clients/forms/cad_clientes_form.h"
#include "registries/companies/forms/xml_archive_form.h"
#include "registries/consultation/forms/consulta_cpf_cnpj_form.h"
#include "platform/ui/dialogs.h"
#include "sales/posting/data/pending_postings.h"
#include "shell/login/login.h"
#include "shell/main/inicializa_sistema.h"
#include "shell/main/menu_principal_form.h"
#include "support/forms/backup_form.h"
#include "support/housekeeping.h"
#include "support/support_files.h"
#include "support/tax_tables.h"
#include "shell/splash/splash_form.h"

namespace quinvo::shell {

void RegistraInicioShell() {
  upgrades::RegistraEtapasAtualizacao();
  access::RegistraEtapaSenhas();
  RegistraLogin();
  // Once the main connection is up: the reconnection manager and the tracker
  // of the datasets' rows.
  TMD::IniciaGerenciadores = [](TMD& md) {
    core::TZeosResilienceManager::Init(md.ZConnection1)->SetMaxRetries(5)->SetBackoffMS(1000)->Start();
    core::TDBSessionTracker::Init(md.ZConnection1)->SetScanIntervalMS(12000)->Start();
  };
  // The idle and resume manager, when MonitorarInatividade is "Sim".
  IniciaGerenciadorInatividade = [](std::function<void()> logout, std::function<void()> reinicializa) {
    core::TAppIdleResetManager* m = core::ConfiguraGerenciadorInatividade(
        MD ? MD->ZConnection1 : nullptr, [logout](TObject*) { logout(); },
        [reinicializa](TObject*) { reinicializa(); });
    m->SystemIdleMS = core::TempoOciosoSistemaMS;
    static const bool energia = core::AssinaAvisosEnergia([](bool dormindo) {
      if (core::TAppIdleResetManager* i = core::TAppIdleResetManager::Instance())
        i->PowerBroadcast(dormindo ? core::TAppIdleResetManager::Power::Suspend
                                   : core::TAppIdleResetManager::Power::ResumeSuspend);
    });
    (void)energia;
    m->Start();
  };
  upgrades::SetNFeProductReader(app::ReadReceivedProducts);
  // "2-SELEÇÃO NÃO AUTOMÁTICA": every fiscal component asks the user for
  // its certificate through this dialog over the installation's store.
  dfe::DefinirEscolhaCertificado(invoicing::EscolheCertificado);
  // A web service's log line, with the web-service setting "Visualizar" on,
  // is shown to the user in a message box.
  dfe::DFeExibirMensagem() = [](const std::string& m) { ui::ShowMessage(m); };
  // The VQ edition's CRM: the slip issues ask its issuer, paid slips are
  // mirrored in it.
  billing::DefinirEmissorVQ([] { return EmissorNFeVQ(); });
  billing::DefinirEspelhoVQ([](int venda, double valor, DateTime data) {
    if (MD) EspelhaPagamentoVQ(*MD->ZConnection1, venda, valor, data);
  });
  billing::DefinirFechamentoVQ(FechaConsultasMDVQ);
  // The bank layouts of the slips and the banks' web services.
  boleto::InstalarBancos();
  boleto::InstalarBoletoWS();

  core::EtapasInicio& inicio = core::Inicio();
  inicio.cria_form_principal = [](TComponent* owner) -> ui::TForm* {
    auto* f = new TMenuPrincipalForm1(owner);
    support::TBackupForm1::DefineTemporizador(f->Timer1);
    return f;
  };
  EtapasInicializacao& e = Etapas();
  e.AtualizaTabelaIBPT = [](TObject*) { support::AtualizaTabelaIBPT(); };
  e.BaixaArquivosSuporte = [](TObject*) { support::BaixaArquivosSuporte(); };
  e.ExcluirArquivos = [](TObject*) { support::ExcluirArquivos(); };
  e.IniciaProgramaBackup = [] { support::IniciaProgramaBackup(); };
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
  support::DefineTelaOcupada({[] { MostraTelaAbertura(nullptr); }, [] { LiberaTelaAbertura(); }});
  e.AtualizaTabelaClassTrib = [](TObject*) { support::AtualizaTabelaClassTrib(); };
  e.AtualizaTabelaCSTIBSCBS = [](TObject*) { support::AtualizaTabelaCSTIBSCBS(); };
  e.AtualizaTabelaCredPres = [](TObject*) { support::AtualizaTabelaCredPres(); };
  // The registry forms reach the fiscal data module through these: the
  // connection check before a CEP or archive request, and the NF-e component
  // set up from the company settings for a taxpayer consultation.
  const auto internet = [] { return CriaMD_Comum(ui::Application)->verificarinternet(); };
  registries::TCadClientesForm1::VerificaInternet = internet;
  registries::TCadTransportadorasForm1::VerificaInternet = internet;
  registries::TDiretorioVirtualForm::VerificaInternet = internet;  // both FTP folder forms
  registries::TConsultaCPFCNPJForm::ComponenteNFe = [] {
    TMD_Comum* m = CriaMD_Comum(ui::Application);
    m->ConfiguraGeralFiscNFe();
    return m->FiscNFe1;
  };
  inicio.modulos_apos_form_principal = {
      [](TComponent* owner) {
        if (!MD_SQLite) new TMD_SQLite(owner);
        // A posting stopped between its two commits: the work lines of a
        // sale already stored go, so that it is not offered again.
        if (MD && MD->ZConnection1->Connected()) {
          try {
            vendas::ConcluirGravacoesPendentes(*MD->ZConnection1, *MD_SQLite->FDConnection1);
          } catch (const std::exception& e) {
            ui::ShowMessage("Não foi possível concluir a gravação interrompida de uma venda:\r\r" +
                            std::string(e.what()));
          }
        }
      },
      // A backup cut off midway (the program killed) left the database in
      // backup mode: it is ended before anyone works.
      [](TComponent*) { support::EncerraBackupInterrompidoNoInicio(); },
      // Last: the central customer database; unreachable or not configured
      // it stays disconnected without a word.
      [](TComponent* owner) { CriaMD_KTW(owner); },
  };
}

}  // namespace quinvo::shell
