/*
 * Builds a window with a menu on the left and room for one cancellation form beside it. Each menu
 * button marks itself, has hospede_ show its page and centres the window again; the first page
 * opens from OnCreate. On closing, the hosted page goes first and then the queries and tables on
 * the shared data modules are closed, so the next user of those modules does not find them open.
 */
#include "invoicing/operations/nfe/forms/menu_cancelar_nf_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/tabledata/table_modules.h"
#include "invoicing/operations/nfe/forms/cancelar_nf_form.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {
const core::ModuleRegistration kRegistro{"TMenuCancelarNFForm1",
                                         [](TComponent* o) { return new TMenuCancelarNFForm1(o); }};
constexpr int kTitulo = 25;
constexpr int kLarguraMenu = 190;
constexpr int kFaixa = 5;
}  // namespace

TMenuCancelarNFForm1::TMenuCancelarNFForm1(TComponent* owner) : TForm(owner, "MenuCancelarNFForm1", "Menu Cancelar NF") {
  MenuCancelarNFForm1 = this;
  SetGlobal(MenuCancelarNFForm1);
  SetBorderStyle(bsNone);
  // The menu and title are added to a page area of 650 by 570, which makes 840 by 595.
  SetClientSize(kLarguraMenu + 650, kTitulo + 570);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cancelar NF", kTitulo, TColor(16746292), true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  // The strip along the bottom, under the menu and the hosted form; thinner
  // than the hosting margin, so the hosted form keeps its whole height.
  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetHeight(kFaixa);
  PanelBotton->SetBevelOuter(bvNone);
  PanelBotton->SetColor(TColor(16746292));
  const core::MenuPanels paineis = core::CriaPaineisMenu(this, this, kLarguraMenu);
  PanelMenu = paineis.PanelMenu;
  Panel2 = paineis.Panel2;
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", PanelMenu);
  SpeedButton1->SetBounds(6, 8, kLarguraMenu - 12, 36);
  SpeedButton1->SetCaption("Nota Fiscal Sefaz");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", PanelMenu);
  SpeedButton2->SetBounds(6, 48, kLarguraMenu - 12, 36);
  SpeedButton2->SetCaption("Nota Fiscal da Prefeitura");
  // Needs both panels, so it comes after them, and must exist before OnCreate runs, whose handler
  // opens the first page through it.
  hospede_ = std::make_unique<HospedePaginas>(this, PanelMenu, Panel2, kTitulo);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SpeedButton1Click();
  };
  OnClose = [this](TObject*, TCloseAction&) {
    // The page goes before the shared queries, which it may still be using.
    hospede_->Fecha();
    FechaConsultasCompartilhadas();
  };
  Created();
}

// Covers a window destroyed without having been closed; after OnClose it is a second call.
TMenuCancelarNFForm1::~TMenuCancelarNFForm1() { hospede_->Fecha(); }

void TMenuCancelarNFForm1::SpeedButton1Click() {
  MarcaBotao({SpeedButton1, SpeedButton2}, SpeedButton1);
  hospede_->Mostra([](TComponent* o) { return new TCancelarNFForm1(o); });
  AjustaForm();
}

void TMenuCancelarNFForm1::SpeedButton2Click() {
  MarcaBotao({SpeedButton1, SpeedButton2}, SpeedButton2);
  // The page is asked for by its registered name, so this file needs no header of that form.
  hospede_->Mostra([](TComponent* o) { return PaginaDoModulo(o, "TCancelarNFServForm1", "Nota Fiscal da Prefeitura"); });
  AjustaForm();
}

// Each module is tested first, as the window may close when some of them do not exist.
void TMenuCancelarNFForm1::FechaConsultasCompartilhadas() {
  // What the cancellation forms may have left open on the shared modules.
  if (MD) {
    MD->ZQuery1->Close();
    MD->ZQuery1->SQL.Clear();
  }
  if (MD_Tb_Vend)
    for (db::Query* q : {MD_Tb_Vend->ZQyVendas, MD_Tb_Vend->ZQyVendasItens, MD_Tb_Vend->ZQyVendasChaveProtNFe})
      q->Close();
  if (MD_Tb)
    for (db::Table* t : {MD_Tb->ZTbCtrlPedidos, MD_Tb->ZTbCustomizacao}) t->Close();
  if (MD_Tb_Cad) MD_Tb_Cad->ZQyCadProdutosComp->Close();
}

// On a work area of 1920 by 1040 starting at 0, a window of 840 by 595 gets left 540 and top 222 -
// 14 = 208, slightly above the middle.
void TMenuCancelarNFForm1::AjustaForm() {
  // The work area, so the task bar never covers the window.
  SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
  SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 14);
}

}  // namespace quinvo::invoicing::operations
