// The MDF-e component's header goes before any Qt header (see md_comum.h).
#include "mdfe/component/fisc_mdfe.h"

#include "invoicing/operations/mdfe/forms/menu_manifesto_carga_form.h"

#include <exception>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/cte/schemas_download.h"
#include "invoicing/operations/mdfe/forms/manifesto_carga_consultar_form.h"
#include "invoicing/operations/mdfe/forms/manifesto_carga_form.h"
#include "invoicing/operations/mdfe/forms/registros_mdfe_forms.h"
#include "invoicing/operations/mdfe/manifesto.h"
#include "platform/os/paths.h"
#include "support/downloads.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {
// A namespace-scope object, so the factory is handed over during static initialisation, before any
// menu exists. The string must stay equal to the class name it stands for.
const core::ModuleRegistration kRegistro{"TMenuManifestoCargaForm1",
                                         [](TComponent* o) { return new TMenuManifestoCargaForm1(o); }};
// The title strip's height. It is added to every client height computed below, so the
// constructor's size comes to 200 + 830 = 1030 wide and 25 + 610 = 635 high.
constexpr int kTitulo = 25;
constexpr int kLarguraMenu = 200;
}  // namespace

// Supplies only what is particular to the MDF-e package: its folder, its zip name and the texts
// for each failure. Nothing is caught here, so a failure reaches the caller as an exception. The
// callback may be empty, as the default argument in the header makes it.
void BaixarSchemasMDFe(const std::string& url, const std::function<void()>& descompactando) {
  BaixarPacoteSchemas(url, paths::Resolve(kPastaSchemasMDFe),
                      {kZipSchemasMDFe, "O arquivo baixado está vazio ou não existe.",
                       "O pacote ZIP não contém arquivos.", descompactando,
                       "Não foi possível remover o download temporário anterior.", false});
}

// Builds in dependency order: the panels first, then the buttons placed on them, then the page
// host that needs both panels, then the handlers. Created() comes last, when every control and
// handler is in place.
TMenuManifestoCargaForm1::TMenuManifestoCargaForm1(TComponent* owner)
    : TForm(owner, "MenuManifestoCargaForm1", "Menu Manifesto de Carga") {
  MenuManifestoCargaForm1 = this;
  SetGlobal(MenuManifestoCargaForm1);
  SetBorderStyle(bsNone);
  SetClientSize(kLarguraMenu + 830, kTitulo + 610);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Manifesto de Carga", kTitulo, TColor(16746292), true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  const core::MenuPanels paineis = core::CriaPaineisMenu(this, this, kLarguraMenu);
  PanelMenu = paineis.PanelMenu;
  Panel2 = paineis.Panel2;
  // Captions and button pointers run in parallel: index i of one belongs to index i of the other,
  // and the loop's literal 8 must match both lengths. A caption moved here ends up on a button
  // whose click handler does something else.
  const char* legendas[] = {"Cadastro de Condutores", "Cadastro de Reboques", "Cadastro de Veículos",
                            "Baixar Schemas 3.0",     "Número MDFe",          "Emitir MDFe",
                            "Consultar MDFe",         "Importar XML para MDFe"};
  TSpeedButton** botoes[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4,
                             &SpeedButton5, &SpeedButton6, &SpeedButton7, &SpeedButton8};
  for (int i = 0; i < 8; ++i) {
    auto* b = new TSpeedButton(this, "SpeedButton" + std::to_string(i + 1), PanelMenu);
    // Each button is 36 high on a 40-pixel pitch. The seventh (i = 6) starts at 8 + 240 = 248 and
    // ends at 284; Embute and SpeedButton4Click derive the form's height from that position.
    b->SetBounds(6, 8 + 40 * i, kLarguraMenu - 12, 36);
    b->SetCaption(legendas[i]);
    *botoes[i] = b;
  }
  Timer1 = new TTimer(this, "Timer1");
  // Stays off until OnCreate has opened the tables, so no tick can build the issue form before its
  // data is there.
  Timer1->SetEnabled(false);
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  hospede_ = std::make_unique<HospedePaginas>(this, PanelMenu, Panel2, kTitulo);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  SpeedButton4->OnClick = [this](TObject*) { SpeedButton4Click(); };
  SpeedButton5->OnClick = [this](TObject*) { SpeedButton5Click(); };
  SpeedButton6->OnClick = [this](TObject*) { SpeedButton6Click(); };
  SpeedButton7->OnClick = [this](TObject*) { SpeedButton7Click(); };
  SpeedButton8->OnClick = [this](TObject*) { SpeedButton8Click(); };
  SpeedButton8->OnMouseEnter = [this](TObject*) { SpeedButton8->Font().SetStyle({fsBold}); };
  SpeedButton8->OnMouseLeave = [this](TObject*) { SpeedButton8->Font().SetStyle({}); };
  Timer1->OnTimer = [this](TObject*) { Timer1Timer(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  // Marks "Emitir MDFe" ahead of the tick that opens it. Tables already open are left as they are,
  // and a data module that does not exist is passed over. The timer starts as the last step.
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    MarcaBotao(Botoes(), SpeedButton6);
    if (MD_Tb_Cad)
      for (db::Table* t : {MD_Tb_Cad->ZTbCadCondutorMDFe, MD_Tb_Cad->ZTbCadReboquesMDFe, MD_Tb_Cad->ZTbCadVeiculosMDFe})
        if (!t->Active()) t->Open();
    if (MD_Tb && !MD_Tb->ZTbNumeroMDFe->Active()) MD_Tb->ZTbNumeroMDFe->Open();
    Timer1->SetEnabled(true);
  };
  // The wait window normally lives until the first timer tick; OnClose releases it as well, in
  // case the menu closes before that tick.
  OnShow = [this](TObject*) {
    espera_ = std::make_unique<core::TMensagemEsperaForm1>(nullptr);
    espera_->Show();
  };
  // The embedded page is closed first, while the tables are still open: the trailer and vehicle
  // pages refresh their table when they close, and do so only if it is active.
  OnClose = [this](TObject*, TCloseAction&) {
    FechaFormulariosMDFe();
    espera_.reset();
    if (MD_Tb_Cad)
      for (db::Table* t : {MD_Tb_Cad->ZTbCadCondutorMDFe, MD_Tb_Cad->ZTbCadReboquesMDFe, MD_Tb_Cad->ZTbCadVeiculosMDFe})
        t->Close();
    if (MD_Tb) MD_Tb->ZTbNumeroMDFe->Close();
  };
  Created();
}

// Covers destruction without a preceding OnClose. The page goes while the panels that host it
// still exist.
TMenuManifestoCargaForm1::~TMenuManifestoCargaForm1() { hospede_->Fecha(); }

std::vector<TSpeedButton*> TMenuManifestoCargaForm1::Botoes() const {
  return {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
          SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8};
}

void TMenuManifestoCargaForm1::FechaFormulariosMDFe() { hospede_->Fecha(); }

// Centres in the work area, which leaves out the taskbar, then lifts the form 14 pixels. In a 1920
// x 1040 area a form of 1030 x 635 gets left 445 and top 202 - 14 = 188.
void TMenuManifestoCargaForm1::CentralizaNaTela() {
  SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
  SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 14);
}

// The common path of all embedded pages. The page comes as a factory rather than as an object, so
// the new form is built only after the previous one has been closed.
void TMenuManifestoCargaForm1::Embute(TSpeedButton* botao, const std::function<TForm*(TComponent*)>& fabrica) {
  MarcaBotao(Botoes(), botao);
  FechaFormulariosMDFe();
  // The number form is short: the menu reaches at least 10 pixels below
  // "Consultar MDFe", and the form is centred in the panel of that height.
  const int minimo = botao == SpeedButton5 ? SpeedButton7->Top() + SpeedButton7->Height() + 10 + kTitulo : 0;
  // With the constructor's layout the minimum is 248 + 36 + 10 + 25 = 319 for the number form and
  // 0 for the others. Centring follows because it depends on the final size.
  hospede_->Mostra(fabrica, minimo);
  CentralizaNaTela();
}

void TMenuManifestoCargaForm1::SpeedButton1Click() {
  Embute(SpeedButton1, [](TComponent* o) { return new TCadCondutorMDFeForm1(o); });
}
void TMenuManifestoCargaForm1::SpeedButton2Click() {
  Embute(SpeedButton2, [](TComponent* o) { return new TCadReboquesMDFeForm1(o); });
}
void TMenuManifestoCargaForm1::SpeedButton3Click() {
  Embute(SpeedButton3, [](TComponent* o) { return new TCadVeiculosMDFeForm1(o); });
}
void TMenuManifestoCargaForm1::SpeedButton5Click() {
  Embute(SpeedButton5, [](TComponent* o) { return new TNumeroMDFeForm1(o); });
}
void TMenuManifestoCargaForm1::SpeedButton6Click() {
  Embute(SpeedButton6, [](TComponent* o) { return new TManifestoCargaForm1(o); });
}
void TMenuManifestoCargaForm1::SpeedButton7Click() {
  Embute(SpeedButton7, [](TComponent* o) { return new TManifestoCargaConsultarForm1(o); });
}

// Works as a one-shot: the first tick opens the issue form, then switches the timer off. The wait
// window goes last, so it covers the time the form takes to build.
void TMenuManifestoCargaForm1::Timer1Timer() {
  SpeedButton6Click();
  Timer1->SetEnabled(false);
  espera_.reset();
}

void TMenuManifestoCargaForm1::SpeedButton4Click() {
  MarcaBotao(Botoes(), SpeedButton4);
  FechaFormulariosMDFe();
  // No page is embedded during the download, so the form shrinks to 25 + 248 + 40 = 313 pixels of
  // client height and must be centred again.
  SetClientHeight(kTitulo + SpeedButton7->Top() + 40);
  CentralizaNaTela();
  Panel2->SetCaption("Baixando pacote SchemasMDFev301.zip...");
  std::unique_ptr<core::TMensagemEsperaForm1> espera(new core::TMensagemEsperaForm1(nullptr));
  espera->Show();
  // The outcome is told while the wait window is up; it and the panel's
  // caption go afterwards, whatever the outcome.
  try {
    // The callback runs inside this call, while the message loop is held up; Repaint draws the new
    // caption at once instead of leaving it to a later paint message.
    BaixarSchemasMDFe(support::UrlRepositorio("/Complementos/SchemasMDFe/SchemasMDFev301.zip"), [this] {
      Panel2->SetCaption("Descompactando Schemas MDF-e...");
      Panel2->Repaint();
    });
    ShowMessage("Schemas para MDFe baixados com sucesso!");
  } catch (const std::exception& e) {
    ShowMessage(std::string("Não foi possível baixar os Schemas para MDFe!\r\r") + e.what());
  }
  espera.reset();
  Panel2->SetCaption("");
}

// Works beside the embedded page: neither the page nor the marked button changes. Clearing
// FileName keeps the previous choice out of the dialog. Exceptions from ImportaMDFe, such as an
// unreadable manifest, are not caught here.
void TMenuManifestoCargaForm1::SpeedButton8Click() {
  OpenDialog1->FileName.clear();
  OpenDialog1->Title = "Selecione o MDFe";
  OpenDialog1->DefaultExt = "*-mdfe.xml";
  OpenDialog1->Filter =
      "Arquivos MDFe (*-mdfe.xml)|*-mdfe.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
  if (!OpenDialog1->Execute()) return;
  switch (ImportaMDFe(*MD->ZConnection1, CodEmpresaAtual, *MD_Comum->FiscMDFe1, OpenDialog1->FileName)) {
    // The file held a manifest, but its number was zero or negative; nothing was stored and the
    // user gets no message.
    case ResultadoImportacao::SemNumero:
      return;
    case ResultadoImportacao::JaImportado:
      ShowMessage("Este MDFe já foi importado!");
      return;
    case ResultadoImportacao::Importado:
      ShowMessage("Importação realizada com sucesso!");
      return;
  }
}

}  // namespace quinvo::invoicing::operations
