#include "cte/component/fisc_cte.h"  // before any Qt header (see md_comum.h)
#include "mdfe/component/fisc_mdfe.h"
#include "fiscal_module/forms/md_comum.h"

#include "fiscal_module/connectivity.h"
#include "fiscal_module/nfse_report.h"
#include "nfse/component/fisc_nfsex.h"
#include "platform/ui/stdctrls.h"

#include "core/ktw/md_ktw.h"
#include "core/session/idle_manager.h"
#include "core/settings/installation_settings.h"
#include "nfe/codes/nfe_types.h"
#include "fiscal_module/data/central_reach.h"
#include "nfe/component/fisc_nfe.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "prints/cte/fisc_cte_dacte_rl.h"
#include "prints/mdfe/fisc_mdfe_damdfe_rl.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"
#include "prints/templates/fisc_nfsex_danfse_fr.h"
#include "prints/danfe/fisc_nfe_danfe_fpdf.h"
#include "prints/templates/fisc_nfe_danfe_fr.h"
#include "platform/report/label_printer.h"
#include "platform/report/text_grid.h"
#include "platform/ui/dialogs.h"
#include "boleto/core/boleto.h"
#include "dfe/services/vfpe.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/os/paths.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"

namespace quinvo {

namespace {

constexpr const char* kSemInternet = "Sem conexão com a Internet!";

std::chrono::steady_clock::time_point Agora() {
  return TMD_Comum::Relogio ? TMD_Comum::Relogio() : std::chrono::steady_clock::now();
}

// One for the program, not one per module: the start-up frees and creates
// the module again (the support-file step) and the rule holds across that.
invoicing::ConnectivityNotices& Avisos() {
  static invoicing::ConnectivityNotices avisos;
  return avisos;
}

}  // namespace

TMD_Comum::TMD_Comum(TComponent* owner)
    : db::TDataModule(owner, "MD_Comum"),
      FiscNFe1(new nfe::TFiscNFe(this)),
      FiscNFeDANFeRL1(new prints::TFiscNFeDANFeRL(this)),
      FiscNFeDANFeFPDF1(new prints::TFiscNFeDANFeFPDF(this)),
      FiscNFeDANFEFR1(new prints::TFiscNFeDANFEFR(this)),
      FiscCTeDACTeRL1(new prints::TFiscCTeDACTeRL(this)),
      FiscCTe1(new cte::TFiscCTe(this)),
      FiscNFSeXDANFSeRL1(new prints::TFiscNFSeXDANFSeRL(this)),
      FiscMDFeDAMDFeRL1(new prints::TFiscMDFeDAMDFeRL(this)),
      FiscMDFe1(new mdfe::TFiscMDFe(this)),
      FiscNFSeXDANFSeFR1(new prints::TFiscNFSeXDANFSeFR(this)),
      FiscBoleto1(std::make_unique<boleto::TFiscBoleto>()),
      FiscBoletoFCFR1(std::make_unique<prints::boleto::TFiscBoletoFCFR>()),
      XMLDocument1(std::make_unique<dfe::TFiscXmlDocument>()),
      OpenDialog1(new ui::TOpenDialog(this, "OpenDialog1")),
      PrintDialog1(new ui::TPrintDialog(this, "PrintDialog1")),
      DIZiRare1(new dfe::TDIZiRareSMTP(this, "DIZiRare1")),
      FiscValidador1(new dfe::TFiscValidador(this)),
      RDprint1(new report::TRDprint(this, "RDprint1")),
      RDprint2(new report::TRDprint(this, "RDprint2")),
      FiscETQ1(new report::TFiscETQ(this, "FiscETQ1")) {
  if (!MD_Comum) MD_Comum = this;
  // The NF-e component's own settings of the module: an authorised XML kept
  // up to date by a later cancellation, the retained-ST fields of CST 60 and
  // CSOSN 500 written always, files stored only for processed NF-e.
  FiscNFe1->Configuracoes().Geral().AtualizarXMLCancelado = true;
  FiscNFe1->Configuracoes().Geral().VersaoQRCode = nfe::TVersaoQrCode::veqr000;
  FiscNFe1->Configuracoes().Geral().ForcarGerarTagRejeicao938 = nfe::TForcarGeracaoTag::fgtSempre;
  FiscNFe1->Configuracoes().Arquivos().SalvarApenasNFeProcessadas = true;
  // What the module stores for the banded printer.
  FiscNFeDANFeRL1->ExibeCampoFatura = false;
  FiscNFeDANFeRL1->Fonte().TamanhoFonteInformacoesComplementares = 7;
  FiscNFeDANFEFR1->ExpandirDadosAdicionaisAuto = true;
  FiscNFe1->SetMAIL(DIZiRare1);
  // The PDF printer is the NF-e's DANFE from the start, until the print
  // settings of a document attach another.
  FiscNFeDANFeFPDF1->SetFiscNFe(FiscNFe1);
  FiscValidador1->SetName("FiscValidador1");
  // The text-mode list printers: the first portrait, the second landscape.
  RDprint2->Orientacao = report::TOrientacao::poLandscape;
  RDprint1->OnErro = [this](const std::string& m) { RDprint1Erro(this, m); };
  RDprint2->OnErro = [this](const std::string& m) { RDprint2Erro(this, m); };
  FiscNFSeX1 = std::make_unique<nfse::TFiscNFSeX>();
  // The installation's own services table, when it has one, replaces the program's.
  FiscNFSeX1->Configuracoes().Arquivos().SetIniServicos(paths::Resolve("C:\\Quinvo\\FiscNFSeXServicos.ini").string());
  FiscNFSeXDANFSeFR1->FastFile = paths::Resolve("C:\\Quinvo\\NFSe\\DANFSE.fr3").string();
  // Every print the NFS-e forms ask of the note list arrives at the template printer.
  FiscNFSeXDANFSeFR1->SetFiscNFSe(FiscNFSeX1.get());
  FiscBoleto1->RemoveAcentosArqRemessa = true;
  FiscBoleto1->Configuracoes.WebService.Ambiente = boleto::TTipoAmbienteWS::tawsHomologacao;
  FiscBoletoFCFR1->FastReportFile = paths::Resolve("C:\\Quinvo\\Boleto.fr3").string();
  FiscBoleto1->SetFiscBoletoFC(FiscBoletoFCFR1.get());
  FiscCTeDACTeRL1->SetFiscCTE(FiscCTe1);
  FiscMDFeDAMDFeRL1->SetFiscMDFe(FiscMDFe1);
  // The public MDF-e consultation page the DAMDFE names: its host is an
  // installation setting.
  FiscMDFeDAMDFeRL1->EnderecoConsulta =
      "https://" + core::LeConfiguracao("HostConsultaMDFe", "dfe-portal.svrs.rs.gov.br") + "/MDFe/consulta";
  FiscMDFe1->SetMAIL(DIZiRare1);
  // The card-payment validator whose sale total goes as comma text.
  dfe::DefinirChaveValidadorTotalComVirgula(core::LeConfiguracao("ChaveValidadorTotalComVirgula"));
}

TMD_Comum::~TMD_Comum() {
  FiscNFSeXDANFSeFR1->SetFiscNFSe(nullptr);
  if (MD_Comum == this) MD_Comum = nullptr;
}

TMD_Comum* CriaMD_Comum(TComponent* owner) {
  if (!MD_Comum) new TMD_Comum(owner);
  return MD_Comum;
}

// The outside is reachable when the target of the installation setting
// VerificarInternetEm answers: "BancoCentral" the central customer database,
// a URL that address, empty the NF-e status service of the configured state
// and environment (the central database when the state has none).
bool TMD_Comum::AlcancaInternet() {
  std::string alvo = core::LeConfiguracao("VerificarInternetEm");
  if (alvo == "BancoCentral") return invoicing::CentralDatabaseAnswers(MD_KTW);
  if (alvo.empty()) {
    try {
      double versao = 0;
      std::string servico, acao;
      FiscNFe1->LerServicoDeParams(nfe::TLayOut::LayNfeStatusServico, versao, alvo, servico, acao);
    } catch (...) {
      alvo.clear();
    }
    if (alvo.empty()) return invoicing::CentralDatabaseAnswers(MD_KTW);
  }
  return invoicing::UrlReachable(alvo, 3000);
}

bool TMD_Comum::verificarinternet() {
  // The idle manager mutes the warnings while it brings the program back.
  if (core::TAppIdleResetManager::ShouldMuteConnectivityWarnings()) return false;
  if (AlcancaInternet()) return true;
  if (!Avisos().ShowsNotice(Agora())) return false;
  ui::ShowMessage(kSemInternet);
  return false;
}

void TMD_Comum::RDprint1Erro(TComponent* /*sender*/, const std::string& /*mensagem*/) { RDprint1->Abortar(); }
void TMD_Comum::RDprint2Erro(TComponent* /*sender*/, const std::string& /*mensagem*/) { RDprint2->Abortar(); }

void TMD_Comum::ChecarRespostaNFSeXNacional(nfse::TMetodo aMetodo, ui::TMemo* AMemo, ui::TEdit* AEditCodigo) {
  const invoicing::RelatorioNFSe r = invoicing::MontarRelatorioNFSe(*FiscNFSeX1, aMetodo, NowLocal());
  if (r.resultado_dialogo) ResultadoDialogo = *r.resultado_dialogo;
  if (!r.cancelamento.empty() && MemoCancelamentoNFSe)
    if (ui::TMemo* m = MemoCancelamentoNFSe()) {
      // Added below what the screen's memo already shows.
      for (const std::string& l : r.cancelamento) m->Lines().Add(l);
    }
  if (AMemo) {
    AMemo->Clear();
    AMemo->Repaint();
    for (const std::string& l : r.linhas) AMemo->Lines().Add(l);
  }
  if (AEditCodigo && r.codigo_verificacao) AEditCodigo->SetText(*r.codigo_verificacao);
}

void TMD_Comum::ChecarRespostaNFSeX(nfse::TMetodo aMetodo) {
  const auto tela = TelaNFSe ? TelaNFSe() : std::pair<ui::TMemo*, ui::TEdit*>{nullptr, nullptr};
  ChecarRespostaNFSeXNacional(aMetodo, tela.first, tela.second);
}

}  // namespace quinvo
