// The CT-e component's header goes before any Qt header (see md_comum.h).
#include "cte/component/fisc_cte.h"

#include "invoicing/operations/cte/forms/manifesto_desacordo_cte_form.h"

#include <QMenuBar>

#include <exception>

#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/cte/schemas_download.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/base/clock.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "support/downloads.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {
// Built during static initialization, this ties the name to a factory. The lambda creates a form
// only when it is called, and the caller passes the owner.
const core::ModuleRegistration kRegistro{"TManifestoDesacordoCTeForm1",
                                         [](TComponent* o) { return new TManifestoDesacordoCTeForm1(o); }};
// Both responses of a send go through this one path, so the second call is handed the same file
// name as the first.
constexpr const char* kTempCTe = "C:\\Quinvo\\TMP\\XMLCTeTemp.xml";

}  // namespace

TManifestoDesacordoCTeForm1::TManifestoDesacordoCTeForm1(TComponent* owner)
    : TForm(owner, "ManifestoDesacordoCTeForm1", "Manifesto de Desacordo de CTe") {
  // The global points to the instance built last; creating a second form makes it point there.
  ManifestoDesacordoCTeForm1 = this;
  SetGlobal(ManifestoDesacordoCTeForm1);
  // Without a system border there is no native caption or close button, so the title bar built
  // below supplies both and PanelClose must be wired to Close().
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(640, 560);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Manifesto de Desacordo de CTe", 25, TColor(16746292), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* ferramentas = new TPanel(this, "PanelFerramentas", this);
  ferramentas->SetBounds(0, 25, 640, 30);
  ferramentas->SetBevelOuter(bvNone);
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  Ferramentas1 = new TMenuItem(this, "Ferramentas1", MainMenu1->Items(), "Ferramentas");
  BaixarSchemas1 = new TMenuItem(this, "BaixarSchemas1", Ferramentas1, "Baixar Schemas");
  MainMenu1->BuildMenuBar(ferramentas->Handle())->setGeometry(0, 3, 200, 24);
  Edit1 = CaixaRotulada(this, this, "Edit1", "Chave de Acesso CTe", 16, 62, 400);
  Edit1->SetNumbersOnly(true);
  Edit2 = CaixaRotulada(this, this, "Edit2", "Motivo do Desacordo", 16, 112, 450);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetBounds(480, 126, 144, 32);
  SpeedButton1->SetCaption("Enviar p/ Sefaz");
  const AbasResposta abas = CriaAbasResposta(this, this, 16, 170, 608, 376);
  PageControl1 = abas.PageControl1;
  MemoResp = abas.MemoResp;
  WBResposta = abas.WBResposta;
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  BaixarSchemas1->OnClick = [this](TObject*) { BaixarSchemas1Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  // Assigned once all controls exist and before Created(), so the theme has the whole form to work
  // on.
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

// Configures the shared CT-e component, builds one event from the two boxes, sends it and then
// queries the same key. The settings stay on the component after the click.
void TManifestoDesacordoCTeForm1::SpeedButton1Click() {
  auto& comp = *MD_Comum->FiscCTe1;
  // The component outlives the click, so an event left from an earlier send would otherwise go out
  // again with the new one.
  comp.EventoCTe().Evento.Clear();
  auto& cfg = comp.Configuracoes();
  cfg.Arquivos().Salvar = true;
  cfg.WebServices().Salvar = true;
  cfg.Arquivos().SetPathSalvar(paths::Resolve("C:\\Quinvo\\TMP").string());
  cfg.Geral().SetSSLLib(dfe::libWinCrypt);
  cfg.WebServices().SetSSLType(TipoSSL(CampoEmpresa(86)));
  cfg.Geral().RetirarAcentos = true;
  cfg.Arquivos().SetPathSchemas(paths::Resolve("C:\\Quinvo\\Schemas\\CTe").string());
  const std::string ambiente = CampoEmpresa(33);
  // Only the first character of the setting counts. An empty value or another first character
  // leaves the component's current environment in place.
  if (!ambiente.empty() && ambiente[0] == '1') cfg.WebServices().Ambiente = dfe::taProducao;
  if (!ambiente.empty() && ambiente[0] == '2') cfg.WebServices().Ambiente = dfe::taHomologacao;
  const std::string chave = Edit1->Text();
  // The key starts with the issuer's state code: "35..." gives 35, which UFDoCodigo turns into
  // "SP". An empty box gives 0, which has no state, so the component's UF stays as it was.
  const int codigo = static_cast<int>(convert::TryParseInteger(chave.substr(0, 2)).value_or(0));
  if (const std::string uf = UFDoCodigo(codigo); !uf.empty()) cfg.WebServices().SetUF(uf);
  auto& ev = comp.EventoCTe().Evento.New().InfEvento;
  ev.chCTe = chave;
  ev.CNPJ = RemoveCaracteresEspeciais(CampoEmpresa(4));
  ev.SetcOrgao(codigo);
  ev.dhEvento = NowLocal();
  ev.tpEvento = dfe::tePrestDesacordo;
  ev.nSeqEvento = 1;
  ev.versaoEvento = "1.00";
  ev.detEvento.xOBS = Edit2->Text();
  // If sending throws, the query is skipped. If only the query throws, the memo still holds the
  // event's response; when both succeed, the query's response replaces it.
  try {
    ConfiguraCertificado(comp);
    comp.EnviarEvento(1);
    MemoResp->SetText(comp.WebServices().EnvEvento.RetWS);
    MostrarXMLResposta(MemoResp, WBResposta, kTempCTe);
    comp.Consultar(chave);
    MemoResp->SetText(comp.WebServices().Consulta.RetWS);
    MostrarXMLResposta(MemoResp, WBResposta, kTempCTe);
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

void TManifestoDesacordoCTeForm1::BaixarSchemas1Click() {
  std::unique_ptr<core::TMensagemEsperaForm1> espera(new core::TMensagemEsperaForm1(nullptr));
  espera->Show();
  try {
    // The target must be the folder SpeedButton1Click passes to SetPathSchemas, or sending will
    // not see the new schemas. Failures such as an unwritable file arrive as exceptions.
    BaixarSchemasCTe(support::UrlRepositorio("/Complementos/SchemasCTe/SchemasCTe.zip"),
                     paths::Resolve(kPastaSchemasCTe));
  } catch (const std::exception& e) {
    // Closes the wait window before the message; left to the unique_ptr, it would stay up until
    // the dialog was dismissed.
    espera.reset();
    ShowMessage(std::string("Não foi possível baixar os Schemas para Desacordo de CTe!\r\r") + e.what());
    return;
  }
  espera.reset();
  ShowMessage("Schemas para Desacordo de CTe baixados com sucesso!");
}

}  // namespace quinvo::invoicing::operations
