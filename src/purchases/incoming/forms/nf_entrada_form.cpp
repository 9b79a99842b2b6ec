// The fiscal models first: they name members "emit", a word Qt defines.
#include "cte/component/fisc_cte.h"
#include "nfe/component/fisc_nfe.h"

#include "purchases/incoming/forms/nf_entrada_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/technical_log.h"
#include "core/tabledata/table_modules.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/data/register_exports.h"
#include "purchases/incoming/forms/nf_entrada_dialogs.h"
#include <QClipboard>
#include <QGuiApplication>
#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/forms/manifestacao_form.h"
#include "purchases/incoming/forms/manifestacao_prod_form.h"
#include "purchases/incoming/forms/nf_entrada_importar_form.h"
#include "purchases/incoming/forms/nf_entrada_menus.h"
#include "fiscal_module/forms/md_comum.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "platform/os/atomic_file.h"
#include "support/forms/enviar_email_form.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "core/forms/overlay.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "purchases/incoming/forms/nf_entrada_form_internal.h"
#include "platform/ui/char_case.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;

using namespace nf_entrada_internal;

namespace {

// A namespace-scope object: its constructor runs during static initialisation and hands over the
// class name with a factory. The lambda captures nothing; the form it builds belongs to the owner
// passed in.
const core::ModuleRegistration kRegistro{"TNFEntradaForm1", [](TComponent* o) { return new TNFEntradaForm1(o); }};

// Base colours before theming. The painting and hover code passes them through core::AjustaCorTema
// at the point of use, so a changed theme shows at the next repaint.
constexpr TColor kAzul = RGB(52, 135, 255);
constexpr TColor kFundoGrade = RGB(238, 248, 249);
constexpr TColor kLaranja = RGB(255, 128, 64);
constexpr TColor kAqua = RGB(0, 255, 255);

// Text only: the keys act in the switch of FormKeyDown, so a key added or moved there must be
// changed here too. The embedded manifestation screen gives some of the same keys other meanings,
// for example F3 copies an access key.
constexpr const char* kTeclas =
    "   F2 = Localizar   |   F3 = Executa Correção   |   F4 = Relat. NF Entrada   |   F5 = Itens da NF   |   "
    "F6 = Exportar   |   F7 = Atualizar Formulário   |   F8 = Trocar Mês   |";
// These captions double as the sort choice: the combo boxes pass their text unchanged to
// LinhasSqlRegistro and OrdemConsolidada. Rewording one here means rewording it there.
constexpr const char* kOrdens[] = {"FORNECEDOR/CLIENTE", "NÚMERO NF", "DATA ENTRADA", "DATA VENCIMENTO"};

// One grid column: the dataset field it shows, its heading and its width in pixels.
struct ColunaGrade {
  const char* campo;
  const char* titulo;
  int largura;
};
// Shared by the register grid and the consolidated grid, so both result sets have to offer these
// fields. The widths add up to 800 pixels, or 840 with the extra "Tipo" column, which fits the
// 960-pixel grids.
constexpr ColunaGrade kColunas[] = {
    {"Fornecedor", "Fornecedor/Cliente", 220}, {"NumeroNF", "Número DFe", 70}, {"CodFiscalOP", "CFOP", 50},
    {"DataEntrada", "Data Entrada", 76},      {"ValorICMS", "Valor ICMS", 76}, {"ValorIPI", "Valor IPI", 76},
    {"DataVencto", "Data Vencto", 76},        {"ValorVencto", "R$ Vencto", 76}, {"ValorNF", "Valor DFe", 80},
};

// In this and the following helpers dono becomes the owner of the new control, while pai is the
// container it sits in and from which x and y are counted.
TLabel* Rotulo(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y,
               int w = 400) {
  auto* l = new TLabel(dono, nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(texto);
  return l;
}

TButton* Botao(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y,
               int w = 120) {
  auto* b = new TButton(dono, nome, pai);
  b->SetCaption(texto);
  b->SetBounds(x, y, w, 28);
  return b;
}

TRadioButton* Opcao(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& texto, int x,
                    int y, int w = 140) {
  auto* r = new TRadioButton(dono, nome, pai);
  r->SetCaption(texto);
  r->SetBounds(x, y, w, 20);
  return r;
}

// Builds the caption and the box together: the caption sits at y and the box 18 pixels lower.
// Edit1 at y = 44 therefore has its box at 62, the height at which MaskEdit1 beside it is placed
// by hand. The caption's component name is "Label" plus the box's name.
TEdit* Campo(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& legenda, int x, int y,
             int w = 120) {
  Rotulo(dono, pai, "Label" + nome, legenda, x, y, w + 40);
  auto* e = new TEdit(dono, nome, pai);
  e->SetBounds(x, y + 18, w, 24);
  return e;
}

// No item is selected here, so until the user picks one the list routines receive whatever text
// the empty box holds.
TComboBox* CaixaOrdem(TComponent* dono, TWinControl* pai, const std::string& nome, int x, int y) {
  Rotulo(dono, pai, "Label" + nome, "ORDENAR LISTA POR", x, y, 180);
  auto* c = new TComboBox(dono, nome, pai);
  c->SetBounds(x, y + 18, 180, 24);
  for (const char* o : kOrdens) c->Items().Add(o);
  return c;
}

// With tipo true a tenth column shows the "Tipo" field, the one Pinta reads to colour the
// consolidated rows.
void Colunas(TDBGrid* g, bool tipo) {
  for (const auto& c : kColunas) {
    TColumn* col = g->Columns().Add();
    col->FieldName = c.campo;
    col->Title.Caption = c.titulo;
    col->Width = c.largura;
  }
  if (tipo) {
    TColumn* col = g->Columns().Add();
    col->FieldName = "Tipo";
    col->Title.Caption = " Tipo ";
    col->Width = 40;
  }
}

}  // namespace

// Builds the whole screen in one pass, hidden sections included, because FormShow resets boxes of
// the manual entry and the import page whichever section is visible. Handlers are attached after
// the controls exist, and Created() comes last, when OnCreate is assigned and everything
// FormCreate touches is there.
TNFEntradaForm1::TNFEntradaForm1(TComponent* owner) : TForm(owner, "NFEntradaForm1", "Notas Fiscais de Entrada") {
  // Published before the controls are built, so code reached from here can already find the form.
  // The destructor withdraws it.
  NFEntradaForm1 = this;
  SetBorderStyle(bsNone);
  SetClientSize(1220, 700);
  SetColor(clBlack);
  SetPadding(1);
  // Lets the form see a key before the focused control does; without it FormKeyDown would miss the
  // function keys while a grid or an edit box has the focus.
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Notas Fiscais de Entrada", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  // The form has no system border, so dragging the window has to start from this panel.
  PanelBlue->OnMouseDown = [this](TObject* o, TMouseButton b, TShiftState st, int x, int y) {
    PanelBlueMouseDown(o, b, st, x, y);
  };
  PanelClose->OnClick = [this](TObject* o) { PanelCloseClick(o); };
  PanelClose->OnMouseMove = [this](TObject* o, TShiftState st, int x, int y) { PanelCloseMouseMove(o, st, x, y); };
  // Entering the panel reuses the move handler, which ignores its arguments, so the empty shift
  // state and the zeros carry no meaning.
  PanelClose->OnMouseEnter = [this](TObject* o) { PanelCloseMouseMove(o, {}, 0, 0); };
  PanelClose->OnMouseLeave = [this](TObject* o) { PanelCloseMouseLeave(o); };
  PanelMinimize->OnClick = [this](TObject* o) { PanelMinimizeClick(o); };
  PanelMinimize->OnMouseMove = [this](TObject* o, TShiftState st, int x, int y) {
    PanelMinimizeMouseMove(o, st, x, y);
  };
  PanelMinimize->OnMouseLeave = [this](TObject* o) { PanelMinimizeMouseLeave(o); };

  // The queries are created without a connection. ExcluirNFEntradasSemFornecedor assigns it on
  // showing, so none of them can be opened from this constructor.
  ZQuery1 = new db::Query(this, "ZQuery1");
  ZQuery2 = new db::Query(this, "ZQuery2");
  ZQuery3 = new db::Query(this, "ZQuery3");
  ZQuery4 = new db::Query(this, "ZQuery4");
  ZQuery5 = new db::Query(this, "ZQuery5");
  QyConsolidada = new db::Query(this, "QyConsolidada");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DataSource2 = new db::DataSource(this, "DataSource2");
  DataSource2->SetDataSet(QyConsolidada);
  // These three sources stay without a dataset until the form is shown, since their lists live in
  // the shared data modules.
  DataSourceCFOP = new db::DataSource(this, "DataSourceCFOP");
  DataSourceBancos = new db::DataSource(this, "DataSourceBancos");
  DataSourcePlano = new db::DataSource(this, "DataSourcePlano");

  CriaMenu();
  PanelCentral = new TPanel(this, "PanelCentral", this);
  PanelCentral->SetAlign(alClient);
  PanelCentral->SetBevelOuter(bvNone);
  PageControl1 = new TPageControl(this, "PageControl1", PanelCentral);
  PageControl1->SetAlign(alClient);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("Notas Escrituradas");
  TabSheet7 = new TTabSheet(this, "TabSheet7", PageControl1);
  TabSheet7->SetCaption("Notas Escrituradas Consolidadas");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("Importar XML");
  TabSheet6 = new TTabSheet(this, "TabSheet6", PageControl1);
  TabSheet6->SetCaption("Lançamento Manual");
  // Each builder uses one of the tab sheets above as parent, so the sheets must be created first.
  CriaRegistro();
  CriaConsolidada();
  CriaImportacao();
  CriaLancamento();

  Timer1 = new TTimer(this, "Timer1");
  // Milliseconds: the consolidation heading changes colour once a second, so a full red and black
  // cycle takes two.
  Timer1->SetInterval(1000);
  Timer1->OnTimer = [this](TObject* o) { Timer1Timer(o); };

  OnCreate = [this](TObject* o) { FormCreate(o); };
  OnShow = [this](TObject* o) { FormShow(o); };
  OnKeyDown = [this](TObject* o, WORD& key, TShiftState st) { FormKeyDown(o, key, st); };
  OnClose = [this](TObject* o, TCloseAction& a) { FormClose(o, a); };
  Created();
}

// Sets the starting state of the screen: the two register pages visible, the import and manual
// entry pages hidden. Data is loaded later, by FormShow.
void TNFEntradaForm1::FormCreate(TObject*) {
  core::AplicaTemaFormulario(this);
  // The full size is remembered before any section resizes the form; SpeedButton8Click needs it to
  // bring the register back to its dimensions.
  altura_ = Height();
  largura_ = Width();
  PageControl1->SetVisible(true);
  TabSheet1->SetTabVisible(true);
  TabSheet7->SetTabVisible(true);
  TabSheet2->SetTabVisible(false);
  TabSheet6->SetTabVisible(false);
  PageControl1->SetActivePage(TabSheet1);
  AparenciaMenu(SpeedButton8);
  AjustaForm();
}

// Doubles as the full reload: F7, ExcluirNFEntrada and Correcao call it directly. The order
// matters, because the first call connects the queries that CarregareCalcular then opens.
void TNFEntradaForm1::FormShow(TObject*) {
  ExcluirNFEntradasSemFornecedor();
  CarregareCalcular();
  // Kept for the period reports of the function keys.
  core::CriaPeriodoForm1();
}

// Takes the embedded screen down first, then closes the datasets. The consolidated query is closed
// before the work table it reads is emptied.
void TNFEntradaForm1::FormClose(TObject*, TCloseAction&) {
  SaiDaManifestacao();
  FecharTabelasNFEntrada();
  QyConsolidada->Close();
  EsvaziaTrabalho();
  core::LiberaPeriodoForm1();
}

// The register's keys while its page area is shown, else those of the
// embedded manifestation screen.
void TNFEntradaForm1::FormKeyDown(TObject*, WORD& key, TShiftState) {
  // SpeedButton11Click hides the page control while the manifestation screen is embedded, so its
  // visibility tells which set of keys applies. The return keeps the same key from also acting on
  // the register behind it.
  if (!PageControl1->Visible()) {
    // The screen may have released itself through its own close.
    if (manifestacao_ && manifestacao_ == ManifestacaoDFeForm1) TeclaManifestacao(key);
    return;
  }
  switch (key) {
    case VK_F2: MenuLocalizar(); break;
    case VK_F3: Correcao(); break;
    case VK_F4: Relatorio(); break;
    case VK_F5: Itens(); break;
    case VK_F6: Exportar(); break;
    // Clears two of the import choices and runs the whole show routine again, which also resets
    // the manual entry boxes and reloads the working month.
    case VK_F7:
      RadioButton3->SetChecked(false);
      RadioButton4->SetChecked(false);
      FormShow(this);
      break;
    case VK_F8: TrocarMes(); break;
    default: break;
  }
}

// The timer is stopped while the colour changes and started again at the end, so ticks cannot pile
// up. pisca_ holds the state: a tick that finds 1 paints black and stores 0, the next one paints
// red and stores 1.
void TNFEntradaForm1::Timer1Timer(TObject*) {
  Timer1->SetEnabled(false);
  if (pisca_ == 1) {
    pisca_ = 0;
    LabelConsolidacao->Font().SetColor(clBlack);
  } else {
    pisca_ = 1;
    LabelConsolidacao->Font().SetColor(core::AjustaCorTema(clRed));
  }
  Timer1->SetEnabled(true);
}

void TNFEntradaForm1::PanelBlueMouseDown(TObject*, TMouseButton b, TShiftState, int, int) {
  if (b == mbLeft) StartMove();
}
// Goes through Close, so the cleanup in FormClose runs as for any other way of closing the form.
void TNFEntradaForm1::PanelCloseClick(TObject*) { Close(); }
void TNFEntradaForm1::PanelCloseMouseMove(TObject*, TShiftState, int, int) {
  PanelClose->SetColor(core::AjustaCorTema(RGB(255, 0, 0)));
}
void TNFEntradaForm1::PanelCloseMouseLeave(TObject*) { PanelClose->SetColor(core::AjustaCorTema(kAzul)); }
void TNFEntradaForm1::PanelMinimizeClick(TObject*) { Application->Minimize(); }
void TNFEntradaForm1::PanelMinimizeMouseMove(TObject*, TShiftState, int, int) {
  PanelMinimize->SetColor(core::AjustaCorTema(RGB(169, 201, 231)));
}
void TNFEntradaForm1::PanelMinimizeMouseLeave(TObject*) { PanelMinimize->SetColor(core::AjustaCorTema(kAzul)); }

// Calls SaiDaManifestacao again because a form can be destroyed without having been closed; after
// a normal close manifestacao_ is already null and nothing is deleted twice. The global pointer is
// cleared only if it still names this form, so a newer instance keeps its own.
TNFEntradaForm1::~TNFEntradaForm1() {
  SaiDaManifestacao();
  if (NFEntradaForm1 == this) NFEntradaForm1 = nullptr;
}

// ---------------------------------------------------------------- layout

void TNFEntradaForm1::CriaMenu() {
  PanelMenu = new TPanel(this, "PanelMenu", this);
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(200);
  PanelMenu->SetBevelOuter(bvNone);
  // Shared shape of the section buttons: 34 pixels high and placed every 38 (10, 48, 86, 124),
  // which leaves gaps of 4. The 188 width leaves 6 on either side of the 200-pixel panel.
  auto botao = [this](const char* nome, const char* texto, int y) {
    auto* b = new TSpeedButton(this, nome, PanelMenu);
    b->SetCaption(texto);
    b->SetBounds(6, y, 188, 34);
    return b;
  };
  SpeedButton8 = botao("SpeedButton8", "Notas Escrituradas", 10);
  SpeedButton9 = botao("SpeedButton9", "Importação do XML", 48);
  SpeedButton10 = botao("SpeedButton10", "Lançamento Manual", 86);
  SpeedButton11 = botao("SpeedButton11", "Manifestação do Destinatário", 124);
  SpeedButton8->OnClick = [this](TObject* o) { SpeedButton8Click(o); };
  SpeedButton9->OnClick = [this](TObject* o) { SpeedButton9Click(o); };
  SpeedButton10->OnClick = [this](TObject* o) { SpeedButton10Click(o); };
  SpeedButton11->OnClick = [this](TObject* o) { SpeedButton11Click(o); };
}

void TNFEntradaForm1::CriaRegistro() {
  LabelMes = Rotulo(this, TabSheet1, "LabelMes", "", 10, 6, 600);
  LabelMes->Font().SetStyle({fsBold});
  DBGrid1 = new TDBGrid(this, "DBGrid1", TabSheet1);
  DBGrid1->SetBounds(10, 28, 960, 470);
  // Selection is by whole row, and it stays visible when the grid loses the focus. This grid also
  // allows several rows to be marked, which the consolidated one does not.
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection,
                       dgMultiSelect});
  DBGrid1->SetDataSource(DataSource1);
  Colunas(DBGrid1, false);
  // With default drawing off, the cells appear through the handler below. Pinta has to end with
  // DefaultDrawColumnCell, otherwise the text would not be drawn.
  DBGrid1->DefaultDrawing = false;
  DBGrid1->OnDrawColumnCell = [this](TObject* o, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    DBGrid1DrawColumnCell(o, r, col, c, st);
  };
  SpeedButton4 = Botao(this, TabSheet1, "SpeedButton4", "Visualizar DFe", 10, 506, 130);
  SpeedButton6 = Botao(this, TabSheet1, "SpeedButton6", "Consultar DFe na Sefaz", 146, 506, 170);
  SpeedButton2 = Botao(this, TabSheet1, "SpeedButton2", "Excluir DFe", 322, 506, 110);
  ComboBox1 = CaixaOrdem(this, TabSheet1, "ComboBox1", 780, 502);
  // The summary captions start empty; CarregarNFEntradas fills them after each load.
  LabelTotal = Rotulo(this, TabSheet1, "LabelTotal", "", 10, 550);
  LabelICMS = Rotulo(this, TabSheet1, "LabelICMS", "", 10, 568);
  LabelIPI = Rotulo(this, TabSheet1, "LabelIPI", "", 420, 550);
  LabelQtde = Rotulo(this, TabSheet1, "LabelQtde", "", 420, 568);
  // The key line of the register's function keys.
  PanelStatus = new TPanel(this, "PanelStatus", TabSheet1);
  PanelStatus->SetAlign(alBottom);
  PanelStatus->SetHeight(22);
  PanelStatus->SetAlignment(taLeftJustify);
  PanelStatus->SetCaption(kTeclas);
  SpeedButton2->OnClick = [this](TObject* o) { SpeedButton2Click(o); };
  SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
  SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
  ComboBox1->OnClick = [this](TObject* o) { ComboBox1Click(o); };
}

// Only the user's choice reorders: setting the box's text from code does not.
void TNFEntradaForm1::ComboBox1Click(TObject*) {
  // Reopening the grid query is enough here: the same rows come back in another order, so totals
  // and captions still hold.
  if (ComboBox1->Focused()) AbreRegistro();
}

// Re-sorts from the local work table, without reading the invoices from the main database again.
void TNFEntradaForm1::ComboBox4Click(TObject*) { AbreConsolidada(); }

void TNFEntradaForm1::CriaConsolidada() {
  LabelConsolidacao = Rotulo(this, TabSheet7, "LabelConsolidacao",
                             "Consolidação de Notas de Entradas de Fornecedores e Notas de Entrada por Emissão Própria",
                             10, 6, 800);
  LabelConsolidacao->Font().SetStyle({fsBold});
  LabelMesC = Rotulo(this, TabSheet7, "LabelMesC", "", 10, 26, 600);
  DBGrid2 = new TDBGrid(this, "DBGrid2", TabSheet7);
  DBGrid2->SetBounds(10, 46, 960, 452);
  DBGrid2->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid2->SetDataSource(DataSource2);
  Colunas(DBGrid2, true);
  DBGrid2->DefaultDrawing = false;
  DBGrid2->OnDrawColumnCell = [this](TObject* o, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    DBGrid2DrawColumnCell(o, r, col, c, st);
  };
  SpeedButton12 = Botao(this, TabSheet7, "SpeedButton12", "Visualizar DFe", 10, 506, 130);
  SpeedButton12->OnClick = [this](TObject* s) { SpeedButton12Click(s); };
  ComboBox4 = CaixaOrdem(this, TabSheet7, "ComboBox4", 780, 502);
  ComboBox4->OnClick = [this](TObject* o) { ComboBox4Click(o); };
  LabelTotalC = Rotulo(this, TabSheet7, "LabelTotalC", "", 10, 550);
  LabelICMSC = Rotulo(this, TabSheet7, "LabelICMSC", "", 10, 568);
  LabelIPIC = Rotulo(this, TabSheet7, "LabelIPIC", "", 420, 550);
  LabelQtdeC = Rotulo(this, TabSheet7, "LabelQtdeC", "", 420, 568);
}

// Builds the page that picks the kind of issuer and starts the import. SpeedButton9Click derives
// the form's size from this group box, so resizing it here also resizes the window of that
// section.
void TNFEntradaForm1::CriaImportacao() {
  GroupBoxImportar = new TGroupBox(this, "GroupBoxImportar", TabSheet2);
  GroupBoxImportar->SetCaption("IMPORTAR XML");
  GroupBoxImportar->SetBounds(10, 10, 420, 110);
  RadioButton3 = Opcao(this, GroupBoxImportar, "RadioButton3", "Fornecedor", 12, 24, 110);
  RadioButton4 = Opcao(this, GroupBoxImportar, "RadioButton4", "Cliente", 130, 24, 100);
  RadioButton5 = Opcao(this, GroupBoxImportar, "RadioButton5", "Transportadora", 240, 24, 140);
  SpeedButton5 = Botao(this, GroupBoxImportar, "SpeedButton5", "X", 384, 22, 28);
  SpeedButton3 = Botao(this, GroupBoxImportar, "SpeedButton3", "Importar", 12, 64, 396);
  RadioButton3->OnClick = [this](TObject* o) { RadioButton3Click(o); };
  RadioButton4->OnClick = [this](TObject* o) { RadioButton4Click(o); };
  RadioButton5->OnClick = [this](TObject* o) { RadioButton5Click(o); };
  SpeedButton5->OnClick = [this](TObject* o) { SpeedButton5Click(o); };
  SpeedButton3->OnClick = [this](TObject* o) { SpeedButton3Click(o); };
}

// The kind of issuer is one global text shared by the import page (buttons 3 to 5) and the manual
// entry (buttons 10 to 12). The last click on either page decides its value, so a handler changed
// here needs its counterpart changed as well.
void TNFEntradaForm1::RadioButton3Click(TObject*) { TipoEmitenteNFEntrada = "FORNECEDOR"; }
void TNFEntradaForm1::RadioButton4Click(TObject*) { TipoEmitenteNFEntrada = "CLIENTE"; }
void TNFEntradaForm1::RadioButton5Click(TObject*) { TipoEmitenteNFEntrada = "TRANSPORTADORA"; }
void TNFEntradaForm1::RadioButton10Click(TObject*) { TipoEmitenteNFEntrada = "FORNECEDOR"; }
void TNFEntradaForm1::RadioButton11Click(TObject*) { TipoEmitenteNFEntrada = "CLIENTE"; }
void TNFEntradaForm1::RadioButton12Click(TObject*) { TipoEmitenteNFEntrada = "TRANSPORTADORA"; }

// Clears the text together with the buttons. Unchecking alone would leave the previous kind in the
// global while the page shows none.
void TNFEntradaForm1::SpeedButton5Click(TObject*) {
  TipoEmitenteNFEntrada.clear();
  for (TRadioButton* r : {RadioButton3, RadioButton4, RadioButton5}) r->SetChecked(false);
}

// Builds the three pages of the manual entry inside one panel, with the back and next buttons
// below the pages so that they stay in view on each of them.
void TNFEntradaForm1::CriaLancamento() {
  PanelWizard = new TPanel(this, "PanelWizard", TabSheet6);
  PanelWizard->SetBounds(6, 6, 640, 470);
  PanelWizard->SetBevelOuter(bvNone);
  LabelEmitente = Rotulo(this, PanelWizard, "LabelEmitente", "", 10, 4, 600);
  LabelEmitente->Font().SetStyle({fsBold});
  PageControl2 = new TPageControl(this, "PageControl2", PanelWizard);
  PageControl2->SetBounds(4, 24, 630, 400);
  TabDigitar = new TTabSheet(this, "TabDigitar", PageControl2);
  TabDigitar->SetCaption("Digitar Nota Fiscal");
  TabVencimentos = new TTabSheet(this, "TabVencimentos", PageControl2);
  TabVencimentos->SetCaption("Vencimentos");
  TabFaturar = new TTabSheet(this, "TabFaturar", PageControl2);
  TabFaturar->SetCaption("Faturar Como");
  SpeedButton_Voltar = Botao(this, PanelWizard, "SpeedButton_Voltar", "Voltar", 380, 432, 120);
  SpeedButton_Seguinte = Botao(this, PanelWizard, "SpeedButton_Seguinte", "Avançar", 506, 432, 120);

  // Page 1.
  RadioButton10 = Opcao(this, TabDigitar, "RadioButton10", "Fornecedor", 10, 10, 110);
  RadioButton11 = Opcao(this, TabDigitar, "RadioButton11", "Cliente", 126, 10, 90);
  RadioButton12 = Opcao(this, TabDigitar, "RadioButton12", "Transportadora", 222, 10, 130);
  SpeedButton7 = Botao(this, TabDigitar, "SpeedButton7", "Localizar", 360, 6, 100);
  Edit1 = Campo(this, TabDigitar, "Edit1", "N° NF", 10, 44);
  Rotulo(this, TabDigitar, "LabelDataEntrada", "Data Entrada", 140, 44, 120);
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", TabDigitar);
  MaskEdit1->SetBounds(140, 62, 100, 24);
  // Day and month digits are optional and the four year digits required. The 1 keeps the slashes
  // in the box's text, so code that reads it gets them along with the digits.
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  Edit2 = Campo(this, TabDigitar, "Edit2", "Valor ICMS", 10, 94);
  Edit3 = Campo(this, TabDigitar, "Edit3", "Valor IPI", 140, 94);
  Rotulo(this, TabDigitar, "LabelVencto1", "1° Vencimento", 270, 94, 120);
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", TabDigitar);
  MaskEdit2->SetBounds(270, 112, 100, 24);
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  Edit4 = Campo(this, TabDigitar, "Edit4", "Valor NF", 400, 94);
  Rotulo(this, TabDigitar, "LabelCFOP", "Cód. Nat. da Operação", 10, 144, 200);
  DBLookupComboBox2 = new TDBLookupComboBox(this, "DBLookupComboBox2", TabDigitar);
  DBLookupComboBox2->SetBounds(10, 162, 120, 24);
  // The list comes from MD's ZQuery2, which SpeedButton10Click fills when the section opens. Key
  // and shown field are the same, so the user picks by the code itself.
  DBLookupComboBox2->SetListSource(DataSourceCFOP);
  DBLookupComboBox2->SetKeyField("CodFiscalOP");
  DBLookupComboBox2->SetListField("CodFiscalOP");
  Edit5 = Campo(this, TabDigitar, "Edit5", "Natureza da Operação", 140, 144, 380);
  Edit5->SetReadOnly(true);
  // Setting key to 0 swallows the keystroke. Digits, backspace and control characters pass: "5" is
  // typed, while a comma or a letter is dropped.
  Edit1->OnKeyPress = [](TObject*, wchar_t& key) {
    if (!((key >= L'0' && key <= L'9') || key == L'\b' || ui::CtrlChar(key))) key = 0;
  };

  // Page 2.
  Rotulo(this, TabVencimentos, "LabelSegundo", "2° Vencimento", 10, 10, 110);
  ComboBox2 = new TComboBox(this, "ComboBox2", TabVencimentos);
  ComboBox2->SetBounds(10, 28, 100, 24);
  for (const char* d : {"1", "15", "21", "28", "30", "35", "40", "45", "60"}) ComboBox2->Items().Add(d);
  Rotulo(this, TabVencimentos, "LabelIntervalo", "Intervalo de Dias", 120, 10, 120);
  ComboBox3 = new TComboBox(this, "ComboBox3", TabVencimentos);
  ComboBox3->SetBounds(120, 28, 100, 24);
  for (const char* d : {"0", "5", "7", "10", "15", "20", "30"}) ComboBox3->Items().Add(d);
  Edit6 = Campo(this, TabVencimentos, "Edit6", "Qtde. Parcelas", 230, 10, 90);
  Edit6->OnKeyPress = [](TObject*, wchar_t& key) {
    if (!((key >= L'0' && key <= L'9') || key == L'\b' || ui::CtrlChar(key))) key = 0;
  };
  Edit7 = Campo(this, TabVencimentos, "Edit7", "Entrada em R$", 330, 10, 100);
  BitBtn2 = Botao(this, TabVencimentos, "BitBtn2", "Calcular", 440, 26, 100);
  SpeedButton1 = Botao(this, TabVencimentos, "SpeedButton1", "X", 546, 26, 28);
  Rotulo(this, TabVencimentos, "LabelVencimentos", "VENCIMENTOS", 10, 62, 200);
  StringGrid1 = new TStringGrid(this, "StringGrid1", TabVencimentos);
  StringGrid1->SetBounds(10, 80, 500, 280);
  // Five columns for four titles: column 0 is the fixed one and gets no heading, so the
  // installment data starts at column 1.
  StringGrid1->SetColCount(5);
  StringGrid1->SetFixedCols(1);
  StringGrid1->SetFixedRows(1);
  CabecalhoGrade();
  BitBtn2->OnClick = [this](TObject* o) { BitBtn2Click(o); };
  SpeedButton1->OnClick = [this](TObject* o) { SpeedButton1Click(o); };

  // Page 3.
  auto* grupo1 = new TGroupBox(this, "GroupBoxFaturamento", TabFaturar);
  // Radio buttons exclude each other within their parent. Billing type and account type sit in
  // separate group boxes so that choosing one does not clear the other.
  grupo1->SetCaption("TIPO DE FATURAMENTO");
  grupo1->SetBounds(10, 10, 600, 60);
  RadioButtonDuplicata = Opcao(this, grupo1, "RadioButtonDuplicata", "Por Duplicata", 10, 24, 120);
  RadioButtonBoleto = Opcao(this, grupo1, "RadioButtonBoleto", "Por Boleto", 140, 24, 110);
  RadioButtonVista = Opcao(this, grupo1, "RadioButtonVista", "A Vista", 260, 24, 100);
  RadioButtonDeposito = Opcao(this, grupo1, "RadioButtonDeposito", "Depósito", 370, 24, 100);
  BitBtn3 = Botao(this, grupo1, "BitBtn3", "X", 560, 20, 28);
  auto* grupo2 = new TGroupBox(this, "GroupBoxConta", TabFaturar);
  grupo2->SetCaption("CONTA CORRENTE");
  grupo2->SetBounds(10, 80, 600, 90);
  RadioButtonBanco = Opcao(this, grupo2, "RadioButtonBanco", "Lançamento por Banco", 10, 24, 180);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", grupo2);
  DBLookupComboBox1->SetBounds(200, 22, 300, 24);
  DBLookupComboBox1->SetListSource(DataSourceBancos);
  // The bank's number is the value kept, its name is what the user sees.
  DBLookupComboBox1->SetKeyField("NumBanco");
  DBLookupComboBox1->SetListField("Banco");
  RadioButtonLivre = Opcao(this, grupo2, "RadioButtonLivre", "Lançamento Livre", 10, 54, 180);
  BitBtn4 = Botao(this, grupo2, "BitBtn4", "X", 560, 20, 28);
  auto* grupo3 = new TGroupBox(this, "GroupBoxPlano", TabFaturar);
  grupo3->SetCaption("PLANO DE CONTAS");
  grupo3->SetBounds(10, 180, 600, 60);
  DBLookupComboBox3 = new TDBLookupComboBox(this, "DBLookupComboBox3", grupo3);
  DBLookupComboBox3->SetBounds(10, 24, 500, 24);
  DBLookupComboBox3->SetListSource(DataSourcePlano);
  // The kept value is the account's IdPC; the list shows descricao from MD's ZQuery4, connected
  // when the form is shown.
  DBLookupComboBox3->SetKeyField("IdPC");
  DBLookupComboBox3->SetListField("descricao");
  BitBtn5 = Botao(this, grupo3, "BitBtn5", "X", 560, 20, 28);
  BitBtn1 = Botao(this, TabFaturar, "BitBtn1", "Gravar", 10, 260, 600);

  RadioButton10->OnClick = [this](TObject* o) { RadioButton10Click(o); };
  RadioButton11->OnClick = [this](TObject* o) { RadioButton11Click(o); };
  RadioButton12->OnClick = [this](TObject* o) { RadioButton12Click(o); };
  SpeedButton7->OnClick = [this](TObject* o) { SpeedButton7Click(o); };
  DBLookupComboBox2->OnClick = [this](TObject* o) { DBLookupComboBox2Click(o); };
  Edit2->OnKeyPress = [this](TObject* o, wchar_t& key) { Edit2KeyPress(o, key); };
  Edit3->OnKeyPress = [this](TObject* o, wchar_t& key) { Edit3KeyPress(o, key); };
  Edit4->OnKeyPress = [this](TObject* o, wchar_t& key) { Edit4KeyPress(o, key); };
  Edit7->OnKeyPress = [this](TObject* o, wchar_t& key) { Edit7KeyPress(o, key); };
  SpeedButton_Seguinte->OnClick = [this](TObject* o) { SpeedButton_SeguinteClick(o); };
  SpeedButton_Voltar->OnClick = [this](TObject* o) { SpeedButton_VoltarClick(o); };
  BitBtn3->OnClick = [this](TObject* o) { BitBtn3Click(o); };
  BitBtn4->OnClick = [this](TObject* o) { BitBtn4Click(o); };
  BitBtn5->OnClick = [this](TObject* o) { BitBtn5Click(o); };
  BitBtn1->OnClick = [this](TObject* o) { BitBtn1Click(o); };
}

// A radio button cannot be unchecked by clicking it again, so this button is the way back to no
// billing type.
void TNFEntradaForm1::BitBtn3Click(TObject*) {
  for (TRadioButton* r : {RadioButtonDuplicata, RadioButtonBoleto, RadioButtonVista, RadioButtonDeposito})
    r->SetChecked(false);
}

// Undoes the whole account choice: both buttons and the selected bank, so no bank remains behind
// an unchecked button.
void TNFEntradaForm1::BitBtn4Click(TObject*) {
  RadioButtonBanco->SetChecked(false);
  RadioButtonLivre->SetChecked(false);
  // A default-constructed Value stands for no key, which leaves the lookup without a selection.
  DBLookupComboBox1->SetKeyValue(db::Value());
}

void TNFEntradaForm1::BitBtn5Click(TObject*) { DBLookupComboBox3->SetKeyValue(db::Value()); }

// Writes the headings into row 0, shifted by one because column 0 is the fixed column: i = 0 puts
// "Parcela" in column 1, i = 3 puts "Valor" in column 4. The two arrays are read in parallel and
// must keep the same length and order.
void TNFEntradaForm1::CabecalhoGrade() {
  const char* titulos[] = {"Parcela", "Número", "Vencimento", "Valor"};
  const int larguras[] = {90, 90, 100, 90};
  for (int i = 0; i < 4; ++i) {
    StringGrid1->SetCells(i + 1, 0, titulos[i]);
    StringGrid1->SetColWidths(i + 1, larguras[i]);
  }
  StringGrid1->SetDefaultRowHeight(22);
}

// Marks the active section: its button is raised and bold, the others flat and plain. It changes
// looks only; showing and hiding pages is left to the click handlers.
void TNFEntradaForm1::AparenciaMenu(TSpeedButton* ativo) {
  for (TSpeedButton* b : {SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11}) {
    b->SetFlat(b != ativo);
    b->Font().SetStyle(b == ativo ? TFontStyles{fsBold} : TFontStyles{});
  }
}

// Centred on the screen's work area, 14 pixels above the middle.
void TNFEntradaForm1::AjustaForm() {
  // Uses the current size, so callers set width and height first. On a work area of 1920 by 1040
  // starting at 0, a form of 1220 by 700 gets left 350 and top 170 - 14 = 156.
  if (!Screen) return;
  SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
  SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 14);
}

// Chooses the background in rising priority: the grid colour, then aqua for a consolidated row
// whose Tipo is "P", then orange when TipoNF is 1. A row meeting both conditions therefore ends up
// orange. The brush has to be set before the final draw call, which paints the cell with it.
void TNFEntradaForm1::Pinta(TDBGrid* g, const TRect& r, int col, TColumn* c, TGridDrawState st, bool consolidada) {
  TCanvas* cv = g->Canvas();
  cv->Brush.Color = core::AjustaCorTema(kFundoGrade);
  // A null Tipo is read as empty text and keeps the grid colour. The test is skipped for the
  // register grid, which has no such column.
  if (consolidada && Trim(g->DrawingValue("Tipo").IsNull() ? "" : g->DrawingValue("Tipo").ToText()) == "P") cv->Brush.Color = core::AjustaCorTema(kAqua);
  const db::Value tipo_nf = g->DrawingValue("TipoNF");
  // The null check comes first, so a row without TipoNF keeps the colour chosen so far and is
  // never converted to a number.
  if (!tipo_nf.IsNull() && tipo_nf.ToInt64() == 1) cv->Brush.Color = core::AjustaCorTema(kLaranja);
  // The selected row keeps its own background colour and stands out by bold text of size 8; the
  // cell is filled before the text is drawn over it.
  if (st.count(TGridDrawFlag::gdSelected) > 0) {
    cv->Font.SetStyle({fsBold});
    cv->Font.SetSize(8);
    cv->FillRect(r);
  }
  g->DefaultDrawColumnCell(r, col, c, st);
}

void TNFEntradaForm1::DBGrid1DrawColumnCell(TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
  Pinta(DBGrid1, r, col, c, st, false);
}

void TNFEntradaForm1::DBGrid2DrawColumnCell(TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
  Pinta(DBGrid2, r, col, c, st, true);
}

// ---------------------------------------------------------------- the store's routines

void TNFEntradaForm1::ExcluirNFEntradasSemFornecedor() {
  // The manual entry's boxes as a new entry starts.
  Edit1->SetText("");
  // This method runs from FormShow, so a refresh, a deletion or a correction also resets these
  // boxes. Amounts restart at "0,00" rather than empty.
  Edit5->SetText("");
  for (TEdit* e : {Edit2, Edit3, Edit4}) e->SetText("0,00");
  MaskEdit1->Clear();
  MaskEdit2->Clear();
  RadioButton3->SetChecked(false);
  RadioButton4->SetChecked(false);
  DBLookupComboBox2->SetKeyValue(db::Value());
  // The lists: banks from their table, the register on ZQuery1, the CFOP on
  // MD's ZQuery2; the shared lookup result closed.
  DBGrid1->SetDataSource(DataSource1);
  // What is above needs just the form; everything below needs the data module, so without it the
  // lists stay unconnected and nothing is deleted.
  if (!MD) return;
  // This is where the form's queries receive their connection, ahead of the first load in
  // FormShow.
  for (db::Query* q : {ZQuery1, ZQuery2, ZQuery3, ZQuery4, ZQuery5}) q->SetConnection(MD->ZConnection1);
  if (MD_SQLite) QyConsolidada->SetConnection(MD_SQLite->FDConnection1);
  // The code list and the chart of accounts show queries that belong to MD. Whoever reopens or
  // clears ZQuery2 or ZQuery4 there changes what these lookups offer.
  DataSourceCFOP->SetDataSet(MD->ZQuery2);
  DataSourcePlano->SetDataSet(MD->ZQuery4);
  if (MD_Tb_Cad) DataSourceBancos->SetDataSet(MD_Tb_Cad->ZTbCadBancos);
  // The supplier dialog leaves its choice as the current row of this query. Closing it and
  // dropping its text keeps an earlier supplier from counting as the one chosen now.
  MD->ZQuery1->Close();
  MD->ZQuery1->SQL.Clear();
  // A missing data module puts null entries in the list, which the loop skips. Tables already open
  // are left as they are and not reopened.
  for (db::Table* t : {MD_Tb ? MD_Tb->ZTbNFEntradas : nullptr, MD_Tb ? MD_Tb->ZTbNFEntradasICMS : nullptr,
                       MD_Tb_Cad ? MD_Tb_Cad->ZTbCadBancos : nullptr,
                       MD_Tb_Cad ? MD_Tb_Cad->ZTbCadFornecedores : nullptr})
    if (t && !t->Active()) t->Open();
  // The namespace prefix is needed: inside the class the bare name finds this method, which takes
  // no arguments, instead of the store's function that deletes the rows of the current company.
  purchases::ExcluirNFEntradasSemFornecedor(*MD->ZConnection1, EmpresaAtual());
}

// Closes the form's own queries and the shared tables this screen works with. Each data module is
// checked separately, because any of them may be absent.
void TNFEntradaForm1::FecharTabelasNFEntrada() {
  for (db::Query* q : {ZQuery1, ZQuery2, ZQuery3, ZQuery4, ZQuery5}) q->Close();
  if (MD_Tb)
    for (db::Dataset* d : std::initializer_list<db::Dataset*>{MD_Tb->ZTbNFEntradas, MD_Tb->ZTbNFEntradasICMS,
                                                              MD_Tb->ZQyContaCorrente, MD_Tb->ZTbContaCorrenteDoc})
      d->Close();
  if (MD_Tb_Cad)
    for (db::Dataset* d : std::initializer_list<db::Dataset*>{MD_Tb_Cad->ZTbCadBancos, MD_Tb_Cad->ZQyCadClientes,
                                                              MD_Tb_Cad->ZTbCadFornecedores})
      d->Close();
  if (MD)
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery2}) {
      // The two shared queries also lose their text, so the next user of MD starts from an empty
      // statement rather than adding lines to this screen's.
      q->Close();
      q->SQL.Clear();
    }
}

// Empties the local table behind the consolidated page. A database error is logged and goes no
// further, so closing or reloading the screen continues. Callers close QyConsolidada first, since
// it reads this table.
void TNFEntradaForm1::EsvaziaTrabalho() {
  if (!MD_SQLite) return;
  try {
    MD_SQLite->FDConnection1->Prepare("DELETE FROM NFEntradas")->Execute();
  } catch (const db::DbError& e) {
    RegistraLogTecnico("NFEntradas", e.what());
  }
}

// ---------------------------------------------------------------- register

void TNFEntradaForm1::AbreRegistro() {
  if (!MD) return;
  // Close and clear come before the new lines: SQL.Add appends, so the previous statement would
  // otherwise stay in front.
  ZQuery1->Close();
  ZQuery1->SQL.Clear();
  for (const auto& l : LinhasSqlRegistro(ComboBox1->Text())) ZQuery1->SQL.Add(l);
  // Company, month and year, in this order. The statement from LinhasSqlRegistro has to contain
  // all three parameter names.
  ZQuery1->ParamByName("Par0")->SetValue(EmpresaAtual());
  ZQuery1->ParamByName("Par1")->SetValue(MesReferencia);
  ZQuery1->ParamByName("Par2")->SetValue(AnoReferencia);
  ZQuery1->Open();
  // Formats are set after each opening, when the result's fields exist. A field the result lacks
  // is skipped. The value 1234.5 is shown with a thousands separator and two decimals; the stored
  // number is untouched.
  for (const char* campo : {"ValorICMS", "ValorIPI", "ValorVencto", "ValorNF"})
    if (auto* f = ZQuery1->FindField(campo)) f->DisplayFormat = "###,##0.00";
}

void TNFEntradaForm1::AbreConsolidada() {
  if (!MD_SQLite) return;
  QyConsolidada->Close();
  // No filter by company or month is needed, because the work table is emptied and refilled for
  // each load. An unknown or empty choice for which OrdemConsolidada returns nothing leaves the
  // ORDER BY out.
  std::string texto = "SELECT * FROM NFEntradas";
  const std::string ordem = OrdemConsolidada(ComboBox4->Text());
  if (!ordem.empty()) texto += " ORDER BY " + ordem;
  QyConsolidada->SQL = texto;
  QyConsolidada->Open();
  for (const char* campo : {"ValorICMS", "ValorIPI", "ValorVencto", "ValorNF"})
    if (auto* f = QyConsolidada->FindField(campo)) f->DisplayFormat = "###,##0.00";
}

// Full rebuild of both pages. The query is closed before its table is emptied, and the table is
// emptied before new rows are written.
void TNFEntradaForm1::CarregareCalcular() {
  totais_ = {};
  QyConsolidada->Close();
  EsvaziaTrabalho();
  CarregarNFEntradas();
}

// Reads the working month and refreshes both pages and their captions. It does not empty the work
// table itself; CarregareCalcular and TrocarMes both do that just before calling it.
void TNFEntradaForm1::CarregarNFEntradas() {
  // Zeroed before the check on MD, so leaving early does not keep the totals of the previous
  // month.
  totais_ = {};
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  AbreRegistro();
  // The month is read a second time, into memory, for the calculation; ZQuery1 only feeds the
  // grid. Both reads get the same company, month, year and order and must stay in step, or the
  // captions would describe other rows than the grid shows.
  const auto registro = LerRegistro(c, EmpresaAtual(), MesReferencia, AnoReferencia, ComboBox1->Text());
  const auto proprias = LerNotasProprias(c, EmpresaAtual(), MesReferencia, AnoReferencia);
  consolidacao_ = Consolida(registro, proprias);
  totais_ = consolidacao_.totais;
  // The totals come from the in-memory result, so the captions are right even when the local
  // database is absent and the consolidated grid stays closed.
  if (MD_SQLite) {
    GravaConsolidada(*MD_SQLite->FDConnection1, consolidacao_);
    AbreConsolidada();
  }
  // Two counts go in: the rows of the open register query and the lines of the consolidation. In
  // the result the names ending in _c belong to the consolidated page, the others to the register.
  const Rotulos r = RotulosResumo(totais_, MesReferencia, AnoReferencia, ZQuery1->RecordCount(),
                                  static_cast<int>(consolidacao_.linhas.size()), ExtraiCampo(41, "|", TextoEmpresa),
                                  ExtraiCampo(42, "|", TextoEmpresa));
  LabelMes->SetCaption(r.mes);
  LabelTotal->SetCaption(r.total);
  LabelICMS->SetCaption(r.icms);
  LabelIPI->SetCaption(r.ipi);
  LabelQtde->SetCaption(r.qtde);
  LabelMesC->SetCaption(r.mes_c);
  LabelTotalC->SetCaption(r.total_c);
  LabelICMSC->SetCaption(r.icms_c);
  LabelIPIC->SetCaption(r.ipi_c);
  LabelQtdeC->SetCaption(r.qtde_c);
}

// Deletes the invoice under the cursor, identified by company, supplier code and number, and then
// reloads the screen. With no open row nothing is deleted, yet the reload still happens.
void TNFEntradaForm1::ExcluirNFEntrada() {
  if (!MD) return;
  int fornecedor = 0, numero = 0;
  if (ZQuery1->Active() && !ZQuery1->IsEmpty()) {
    const db::Value f = ZQuery1->FieldByName("CodFornecedor")->AsVariant();
    const db::Value n = ZQuery1->FieldByName("NumeroNF")->AsVariant();
    // A null code or number is passed on as 0.
    fornecedor = f.IsNull() ? 0 : static_cast<int>(f.ToInt64());
    numero = n.IsNull() ? 0 : static_cast<int>(n.ToInt64());
    // The prefix selects the store's function instead of this method. The callback lets the window
    // process messages while the deletion runs, so it keeps repainting.
    purchases::ExcluirNFEntrada(*MD->ZConnection1, EmpresaAtual(), fornecedor, numero,
                                [] { Application->ProcessMessages(); });
  }
  ZQuery1->Close();
  FormShow(this);
}

void TNFEntradaForm1::SpeedButton2Click(TObject*) {
  // Asked before anything is touched; a refusal leaves data and cursor as they were.
  if (!Confirmacao("Confirma a Exclusão do Lançamento?")) return;
  ExcluirNFEntrada();
}

void TNFEntradaForm1::Correcao() {
  // Declared outside the block because they are needed after the dialog has been destroyed at its
  // end.
  std::string fornecedor, numero, entrada;
  {
    TNFEntradaCorrecaoForm1 d(this);
    // The dialog fills itself from the row under the cursor when shown.
    if (ZQuery1->Active() && !ZQuery1->IsEmpty()) d.Registro = ZQuery1;
    d.ShowModal();
    // Read however the dialog was closed. After a cancelled correction the texts are still those
    // of the original row, and the search below returns to it.
    fornecedor = Trim(d.Edit1->Text());
    numero = Trim(d.Edit2->Text());
    entrada = Trim(d.MaskEdit1->Text());
  }
  // The reload replaces the result set, so a position saved beforehand would be of no use; that is
  // why the row is looked up again by its contents.
  FormShow(this);
  // Back on the corrected invoice: the row whose supplier, number and entry
  // date are the dialog's texts; the cursor stays when none is.
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next()) {
    const db::Value dia = ZQuery1->FieldByName("DataEntrada")->AsVariant();
    // All three comparisons are between trimmed texts, so the date has to be formatted the way the
    // dialog shows it. A null date becomes an empty string. The return leaves the cursor on the
    // matching row.
    if (Trim(ZQuery1->FieldByName("Fornecedor")->AsString()) == fornecedor &&
        Trim(ZQuery1->FieldByName("NumeroNF")->AsString()) == numero &&
        (dia.IsNull() ? std::string() : convert::FormatDate(dia.ToDate())) == entrada)
      return;
  }
  // Reached when the loop has run past the end without a match: the cursor is placed on the first
  // row.
  ZQuery1->First();
}

// Opens the items of the invoice under the cursor. The register is not reloaded afterwards, so its
// grid and totals remain as they were before the dialog.
void TNFEntradaForm1::Itens() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  TNFEntradaItensForm1 d(this);
  d.Sequencial = static_cast<int>(ZQuery1->FieldByName("Sequencial")->AsVariant().ToInt64());
  d.NumeroNF = static_cast<int>(ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64());
  d.ShowModal();
}

// The shown list reloaded for the working month with its counts, legends
// and captions.
static void RecarregaComContagem(TManifestacaoDFeForm1& m) {
  ReabreListaManifestacao(m);
  db::Query* lista = m.ListaAtiva();
  // The positions follow the order of the flag names in the loop, and the captions below use the
  // same indices. Reordering the names would put counts under the wrong label.
  int contas[4] = {};
  for (lista->First(); !lista->Eof(); lista->Next()) {
    Mensagens();
    int i = 0;
    for (const char* flag : {"MDCiencia", "MDConfirma", "MDDesconhece", "MDOpNaoRealizada"}) {
      const db::Value v = lista->FieldByName(flag)->AsVariant();
      // Null counts as not set. Flags are counted independently, so a document with two of them
      // raises two counters.
      if (!v.IsNull() && v.ToBool()) ++contas[i];
      ++i;
    }
  }
  // The count has moved the cursor through the whole list; it ends on the last row, not where the
  // user had it.
  lista->Last();
  m.LabelCiencia->SetCaption("Ciência da Op.: " + std::to_string(contas[0]));
  m.LabelConfirma->SetCaption("Confirmação da Op.: " + std::to_string(contas[1]));
  m.LabelDesconhece->SetCaption("Desconhecimento da Op.: " + std::to_string(contas[2]));
  m.LabelNaoRealizada->SetCaption("Op. Não Realizada: " + std::to_string(contas[3]));
  // The month is not padded: month 3 of 2030 reads "REFERENTE AO MÊS 3/2030".
  const std::string mes = "REFERENTE AO MÊS " + std::to_string(MesReferencia) + "/" + std::to_string(AnoReferencia);
  if (m.PaginaCTe()) {
    m.LabelMesCTe->SetCaption(mes);
    m.LabelQtdeCTe->SetCaption(TManifestacaoDFeForm1::kRotuloCTeMes + std::to_string(lista->RecordCount()));
  } else {
    m.LabelMesNFe->SetCaption(mes);
    m.LabelQtdeNFe->SetCaption("Quantidade de Notas Consultadas: " + std::to_string(lista->RecordCount()));
  }
}

// Handles the keys while the manifestation screen is embedded. Searching, copying, printing and
// exporting need at least one row; changing the month and opening the product screen do not.
// Printing, export and the product screen are limited to the NF-e page.
void TNFEntradaForm1::TeclaManifestacao(WORD key) {
  // The pointers are compared before either is followed: if the screen has released itself, the
  // two differ and the key is ignored.
  auto* m = manifestacao_ == ManifestacaoDFeForm1 ? ManifestacaoDFeForm1 : nullptr;
  if (!m) return;
  db::Query* lista = m->ListaAtiva();
  const bool linhas = lista->Active() && !lista->IsEmpty();
  if (key == VK_F2 && linhas) {
    TManifestacaoLocalizarForm1 busca(this);
    busca.Manifestacao = m;
    busca.ShowModal();
  } else if (key == VK_F3 && linhas) {
    // The access key has a different field name on each page, so the page has to be asked before
    // the row is read.
    const std::string chave = Trim(lista->FieldByName(m->PaginaCTe() ? "chCTe" : "chNFe")->AsString());
    QGuiApplication::clipboard()->setText(QString::fromStdString(chave));
    ShowMessage("Chave de acesso\n\n" + chave + "\n\ncopiada para a área de transferência!");
  } else if (key == VK_F8) {
    std::string mes, ano;
    {
      TAlterarDataForm1 d(this);
      d.ShowModal();
      mes = Trim(d.Edit1->Text());
      ano = Trim(d.Edit2->Text());
    }
    // Both boxes filled: the working month as typed (a text that is no
    // number stops with the conversion error before the reload).
    if (!mes.empty() && !ano.empty()) {
      // Both texts are converted before either global is assigned. With month "5" and a year that
      // is no number, the error leaves the old month in place too, instead of a half-changed
      // period.
      const auto m_novo = static_cast<uint16_t>(convert::ParseInteger(mes));
      const auto a_novo = static_cast<uint16_t>(convert::ParseInteger(ano));
      MesReferencia = m_novo;
      AnoReferencia = a_novo;
    }
    // Runs even when the boxes were left empty; the list is then reloaded for the unchanged month.
    RecarregaComContagem(*m);
  } else if (key == VK_F4 && linhas && !m->PaginaCTe()) {
    // The rows are copied into a list first, and the report works from that copy and from the
    // caption of the page.
    const auto docs = DocumentosDaLista(*lista, Mensagens);
    TMD_Comum& comum = *CriaMD_Comum(nullptr);
    report::TRDprint& rd = *comum.RDprint2;
    rd.OpcoesPreview.Preview = true;
    rd.OpcoesPreview.PaginaZebrada = false;
    ImprimirListaManifestacao(rd, ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa),
                              m->LabelMesNFe->Caption(), docs);
    rd.Fechar();
  } else if (key == VK_F9 && !m->PaginaCTe()) {
    try {
      // The product screen opens over the second translucent overlay, laid
      // over this form.
      core::ComTransparencia1(this, [this] {
        TManifestacaoProdForm1 produtos(this);
        produtos.ShowModal();
      });
    } catch (const std::exception& e) {
      throw Exception(std::string("Falha no módulo Manifestação do Destinatário!\n\n") + e.what());
    }
  } else if (key == VK_F6 && linhas && !m->PaginaCTe() && MD) {
    // Declared outside the block so that the wait window is gone before the message with the
    // result appears.
    std::string msg;
    {
      core::TEsperaScope espera;
      const auto docs = DocumentosDaLista(*lista, Mensagens);
      // The workbook and the text file each under a wait window of its own.
      msg = ExportarManifestacao(*MD->ZConnection1, docs, MesReferencia, AnoReferencia,
                                 paths::Resolve("C:\\Quinvo\\TXT"), paths::Resolve("C:\\Quinvo\\XLS"), Mensagens,
                                 MostraEspera);
    }
    ShowMessage(msg);
  }
}

// Changes the working month of the register. The values are not read from the dialog here; the
// method relies on the month and year globals as they stand after it closes, so closing it without
// a change reloads the same month.
void TNFEntradaForm1::TrocarMes() {
  {
    TAlterarDataForm1 d(this);
    d.ShowModal();
  }
  // A month or year of zero means there is no period to load, and the screen keeps what it shows.
  if (MesReferencia == 0 || AnoReferencia == 0) return;
  Edit1->SetText("");
  MaskEdit1->Clear();
  for (TEdit* e : {Edit2, Edit3, Edit4}) e->SetText("0,00");
  // Same order as in CarregareCalcular: close the query, empty its table, then load. The queries
  // are already connected, so the full FormShow is not needed.
  QyConsolidada->Close();
  EsvaziaTrabalho();
  CarregarNFEntradas();
}

// ---------------------------------------------------------------- sections

void TNFEntradaForm1::SaiDaManifestacao() {
  // The screen releases itself when its own close is pressed.
  if (manifestacao_ && manifestacao_ == ManifestacaoDFeForm1) delete manifestacao_;
  // Cleared in either case. If the screen released itself, the pointer is stale; it was only
  // compared, never followed, and must not survive this call.
  manifestacao_ = nullptr;
  // The shared query is emptied on leaving, so the next section does not find rows left over from
  // the screen just closed.
  if (MD) {
    MD->ZQuery1->Close();
    MD->ZQuery1->SQL.Clear();
  }
}

// Returns to the register from any section. The embedded screen is removed first, then size, pages
// and position are restored, and finally the data is read again.
void TNFEntradaForm1::SpeedButton8Click(TObject*) {
  AparenciaMenu(SpeedButton8);
  SaiDaManifestacao();
  // The size is known once FormCreate has run. The other sections change the form's dimensions, so
  // without this the register would open in their window size.
  if (altura_ > 0) {
    SetWidth(largura_);
    SetHeight(altura_);
  }
  PageControl1->SetVisible(true);
  TabSheet1->SetTabVisible(true);
  TabSheet7->SetTabVisible(true);
  TabSheet2->SetTabVisible(false);
  TabSheet6->SetTabVisible(false);
  PageControl1->SetActivePage(TabSheet1);
  AjustaForm();
  CarregareCalcular();
}

void TNFEntradaForm1::SpeedButton9Click(TObject*) {
  AparenciaMenu(SpeedButton9);
  SaiDaManifestacao();
  // The form shrinks to the group box: with the sizes built here 110 + 100 = 210 high and 200 +
  // 420 + 60 = 680 wide.
  SetHeight(GroupBoxImportar->Height() + 100);
  SetWidth(PanelMenu->Width() + GroupBoxImportar->Width() + 60);
  PageControl1->SetVisible(true);
  // The new page is shown and activated before the others are hidden, so the page control always
  // has a visible page to display.
  TabSheet2->SetTabVisible(true);
  PageControl1->SetActivePage(TabSheet2);
  for (TTabSheet* t : {TabSheet1, TabSheet7, TabSheet6}) t->SetTabVisible(false);
  AjustaForm();
}

void TNFEntradaForm1::SpeedButton10Click(TObject*) {
  AparenciaMenu(SpeedButton10);
  SaiDaManifestacao();
  // The entry is reset before its page is shown, so the user does not see the values of the
  // previous one.
  ResetaLancamento(true);
  PageControl1->SetVisible(true);
  TabSheet6->SetTabVisible(true);
  PageControl1->SetActivePage(TabSheet6);
  for (TTabSheet* t : {TabSheet1, TabSheet7, TabSheet2}) t->SetTabVisible(false);
  // Sized to the wizard panel: the width is 200 + 640 + 35 = 875 with the sizes built here.
  SetHeight(PanelWizard->Height() + PanelBlue->Height() + 50);
  SetWidth(PanelMenu->Width() + PanelWizard->Width() + 35);
  if (MD) {
    // This query feeds the operation code list through DataSourceCFOP, so it must stay open while
    // the section is in use. It offers the codes whose TipoOperacao is "E", in code order.
    db::Query* q = MD->ZQuery2;
    q->Close();
    q->SQL.Clear();
    for (const char* l : {"SELECT *", "FROM NatOperacao", "WHERE", "TipoOperacao = :Par0", "Order By CodFiscalOP"})
      q->SQL.Add(l);
    q->ParamByName("Par0")->SetValue("E");
    q->Open();
  }
  AjustaForm();
}

void TNFEntradaForm1::SpeedButton11Click(TObject*) {
  AparenciaMenu(SpeedButton11);
  SaiDaManifestacao();
  // Besides making room, hiding the page control switches FormKeyDown over to the keys of the
  // manifestation screen.
  PageControl1->SetVisible(false);
  manifestacao_ = new TManifestacaoDFeForm1(this);
  // The form takes its size from the new screen before that screen is placed, because the centring
  // below uses the resulting size of PanelCentral.
  SetHeight(PanelBlue->Height() + manifestacao_->Height() + 10);
  SetWidth(PanelMenu->Width() + manifestacao_->Width() + 20);
  AjustaForm();
  manifestacao_->SetParent(PanelCentral);
  // Half the panel minus half the screen on each axis: a panel 1000 wide holding a screen of 980
  // gives a left of 500 - 490 = 10. Showing comes last, when parent and position are set, so the
  // screen does not appear elsewhere first.
  manifestacao_->SetBounds(PanelCentral->Width() / 2 - manifestacao_->Width() / 2,
                           PanelCentral->Height() / 2 - manifestacao_->Height() / 2, manifestacao_->Width(),
                           manifestacao_->Height());
  manifestacao_->Show();
}

// ---------------------------------------------------------------- import

}  // namespace quinvo::purchases
