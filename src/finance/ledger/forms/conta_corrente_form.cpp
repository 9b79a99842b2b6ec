/*
 * Builds the current-account window in code and wires its controls to the form's handlers. The
 * constructor makes queries and data sources first, then the side panel, the listing page and the
 * entry page, because each stage takes pointers made by the one before. The side panel's buttons
 * hold the state: display mode, kind of ledger, date to filter by and plan filter are read back
 * from the controls when needed rather than copied into fields. One query, ZQuery1, feeds the
 * three listing grids. The short functions at the end turn control contents into typed values,
 * returning an empty optional or 0 when there is nothing usable to read.
 */
#include "finance/ledger/forms/conta_corrente_form.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include "core/data/md.h"
#include "core/forms/formatar_edit.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "finance/ledger/data/ledger_exports.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/forms/ledger_registries.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "finance/ledger/forms/conta_corrente_internal.h"

namespace quinvo::finance {

using namespace quinvo::ui;
namespace sql = registries::sql;

using namespace conta_corrente_internal;

namespace {

// Ties the class name to a factory during static initialisation, so code that knows only the text
// "TContaCorrenteForm1" can have the form made. The text has to follow the class if that is ever
// renamed, since the compiler does not compare the two.
const core::ModuleRegistration kRegistro{"TContaCorrenteForm1",
                                         [](TComponent* owner) { return new TContaCorrenteForm1(owner); }};

constexpr TColor kAzul = RGB(52, 135, 255);
// Caption text only: it binds no key. Keystrokes go through OnKeyDown to FormKeyDown, so a key
// changed there needs the same change here.
constexpr const char* kStatus =
    "  F2 = Atualizar Lançamentos  |  F3 = Observações  |  F4 = Lançamentos Futuros  |  F5 = Transferir Lançamentos  "
    "|  F6 = Manutenção |  F7 = Operação em Lote  |  F8 = Trocar Período  |  F9 = Exportar p/ Arquivo  |";

// The component name is left empty, so many of these labels can share one owner without names to
// keep apart. The label is returned for callers that recolour it later; others ignore the result.
TLabel* Rotulo(TComponent* dono, TWinControl* pai, const std::string& texto, int x, int y, int w = 120) {
  auto* l = new TLabel(dono, "", pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(texto);
  return l;
}

}  // namespace

TContaCorrenteForm1::TContaCorrenteForm1(TComponent* owner) : TForm(owner, "ContaCorrenteForm1", "Conta Corrente") {
  // Published before any child is built, so code reached during construction can already find the
  // form through the global pointer.
  ContaCorrenteForm1 = this;
  SetGlobal(ContaCorrenteForm1);
  SetBorderStyle(bsNone);
  SetClientSize(1180, 700);
  SetColor(clBlack);
  SetPadding(1);
  // Key preview lets the form see keystrokes before the focused control does, which the function
  // keys need while the user is in an edit box or grid.
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Conta Corrente", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  PanelToolBar = new TPanel(this, "PanelToolBar");
  PanelToolBar->SetAlign(alTop);
  PanelToolBar->SetHeight(24);
  PanelToolBar->SetBevelOuter(bvNone);
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  Manutencao1 = new TMenuItem(this, "Manutencao1", MainMenu1->Items(), "Manutenção");
  Customizacao1 = new TMenuItem(this, "Customizacao1", Manutencao1, "Customização");
  // The menu is embedded in the toolbar panel through a Qt layout, and this step is skipped when
  // the panel has no container widget. Turning the native menu bar off keeps it inside the window
  // on platforms that would move it to a system-wide bar.
  if (QWidget* host = PanelToolBar->Container()) {
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    QMenuBar* barra = MainMenu1->BuildMenuBar(host);
    barra->setNativeMenuBar(false);
    layout->addWidget(barra);
  }
  PanelBotton = new TPanel(this, "PanelBotton");
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetHeight(8);
  PanelBotton->SetBevelOuter(bvNone);
  PanelStatus = new TPanel(this, "PanelStatus");
  PanelStatus->SetAlign(alBottom);
  PanelStatus->SetHeight(22);
  PanelStatus->SetAlignment(taLeftJustify);
  PanelStatus->SetCaption(kStatus);
  PanelSpace = new TPanel(this, "PanelSpace");
  PanelSpace->SetAlign(alBottom);
  PanelSpace->SetHeight(2);
  PanelSpace->SetBevelOuter(bvNone);

  ZQuery1 = new db::Query(this, "ZQuery1");
  ZQyPlanoFiltro = new db::Query(this, "ZQyPlanoFiltro");
  ZQyPlano = new db::Query(this, "ZQyPlano");
  DataSource1 = new db::DataSource(this, "DataSource1");
  // The three listing grids all use this source, so opening or closing ZQuery1 affects whichever
  // grid is on display.
  DataSource1->SetDataSet(ZQuery1);
  // The sources for banks, clients and suppliers get no data set in this constructor, unlike the
  // two plan sources. They still have to exist now, because the lookups built below keep pointers
  // to them.
  DataSourceBancos = new db::DataSource(this, "DataSourceBancos");
  DataSourcePlanoFiltro = new db::DataSource(this, "DataSourcePlanoFiltro");
  DataSourcePlanoFiltro->SetDataSet(ZQyPlanoFiltro);
  DataSourcePlano = new db::DataSource(this, "DataSourcePlano");
  DataSourcePlano->SetDataSet(ZQyPlano);
  DataSourceClientes = new db::DataSource(this, "DataSourceClientes");
  DataSourceFornecedores = new db::DataSource(this, "DataSourceFornecedores");

  // Must follow the data sources, which its lookup boxes take as list sources. CriaListagem and
  // CriaNovos in turn wait for the tab sheets they use as parents.
  CriaLateral();
  PageControl1 = new TPageControl(this, "PageControl1", this);
  PageControl1->SetAlign(alClient);
  TabListagem = new TTabSheet(this, "TabListagem", PageControl1);
  TabListagem->SetCaption("Listagem Geral");
  TabNovos = new TTabSheet(this, "TabNovos", PageControl1);
  TabNovos->SetCaption("Novos Lançamentos");
  TabAnalise = new TTabSheet(this, "TabAnalise", PageControl1);
  TabAnalise->SetCaption("Análise Financeira");
  TabAnalise->SetTabVisible(false);
  DBGridAnalise = new TDBGrid(this, "DBGridAnalise", TabAnalise);
  DBGridAnalise->SetAlign(alClient);
  CriaListagem();
  CriaNovos();

  // Started only after CriaListagem, because the tick handler uses SpeedButtonRecolher without a
  // null test.
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(1000);
  // The collapse button blinks for as long as the form exists.
  Timer1->OnTimer = [this](TObject*) { SpeedButtonRecolher->SetFlat(!SpeedButtonRecolher->Flat()); };
  Timer1->SetEnabled(true);

  Customizacao1->OnClick = [this](TObject*) { Customizacao(); };
  OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
  // The accent colours go on after the form's theme, each passed through AjustaCorTema: red for
  // debit labels and green for credit ones. The labels come from all three building steps, so this
  // cannot run before those have finished.
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    for (TLabel* l : {LabelTitulo, LabelRotuloVencto}) l->Font().SetColor(core::AjustaCorTema(clBlue));
    LabelSaldo->Font().SetColor(core::AjustaCorTema(clNavy));
    LabelFuturos->Font().SetColor(core::AjustaCorTema(clRed));
    for (TLabel* l : {LabelRotuloDebito, LabelTituloDebPagos, LabelTituloDebNaoPagos, LabelDebPagos, LabelDebNaoPagos})
      l->Font().SetColor(core::AjustaCorTema(clRed));
    for (TLabel* l :
         {LabelRotuloCredito, LabelTituloCredPagos, LabelTituloCredNaoPagos, LabelCredPagos, LabelCredNaoPagos})
      l->Font().SetColor(core::AjustaCorTema(kVerdeEscuro));
    // Records the side panel's full width, set to 280 in CriaLateral, before AjustarForm and the
    // first listing run.
    largura_lateral_ = PanelMenu->Width();
    AjustarForm();
    MostraListagem();
  };
  // The wheel anywhere over the form moves the choice of the focused list as
  // the arrow keys do; with none of them focused the lists change nothing.
  for (TDBLookupComboBox* l : {DBLookupComboBoxBanco, DBLookupComboBoxFiltroPlano, DBLookupComboBoxPlano,
                               DBLookupComboBoxCliente, DBLookupComboBoxFornecedor})
    ui::WheelMovesFocusedChoice(l);
  OnShow = [this](TObject*) { AoMostrar(); };
  // The helper objects are deleted and their pointers set to null, because the destructor deletes
  // the same pointers again and deleting null does nothing. The options menu is not released here
  // but in the destructor.
  OnClose = [this](TObject*, TCloseAction&) {
    FecharTabelasConta();
    core::LiberaPeriodoForm1();
    delete futuros_;
    futuros_ = nullptr;
    delete repetir_;
    repetir_ = nullptr;
    delete lote_;
    lote_ = nullptr;
  };
  // The options menu left after choice 9 (or none) goes, and its choice with it.
  for (TControl* c : std::initializer_list<TControl*>{PanelMenu, SpeedButtonNovos})
    c->OnMouseMove = [this](TObject*, TShiftState, int, int) { LiberaMenuOpcoes(); };
  // Comes last so that the handlers assigned above, OnCreate among them, are in place by the time
  // the form is reported as created.
  Created();
}

// Covers a form destroyed without being closed, as well as one whose OnClose has already nulled
// three of these pointers. The global is cleared only if it still points here, so destroying an
// old instance does not wipe out the pointer of a newer one.
TContaCorrenteForm1::~TContaCorrenteForm1() {
  delete menu_opcoes_;
  delete futuros_;
  delete repetir_;
  delete lote_;
  if (ContaCorrenteForm1 == this) ContaCorrenteForm1 = nullptr;
}

// ---------------------------------------------------------------- layout

void TContaCorrenteForm1::CriaLateral() {
  // Everything here uses fixed coordinates. The usable column is 264 wide starting at 8, which
  // leaves 8 on the right of the 280 panel, so a change of width has to be carried through every
  // block below.
  PanelMenu = new TPanel(this, "PanelMenu", this);
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(280);
  PanelMenu->SetBevelOuter(bvNone);
  auto botao = [this](const char* nome, const char* texto, int y) {
    auto* b = new TSpeedButton(this, nome, PanelMenu);
    b->SetCaption(texto);
    b->SetBounds(8, y, 264, 30);
    return b;
  };
  SpeedButtonListagem = botao("SpeedButtonListagem", "Listagem Geral", 6);
  SpeedButtonNovos = botao("SpeedButtonNovos", "Novos Lançamentos", 40);
  SpeedButtonMenu = botao("SpeedButtonMenu", "Menu de Opções", 74);

  // Radio buttons exclude each other within their parent, so each group box makes an independent
  // choice. Neither this group nor the bank/free pair gets an initial tick here; Modo() reads no
  // tick as consolidated, and RazaoEscolhida() reads it as no ledger.
  GroupBoxExibicao = new TGroupBox(this, "GroupBoxExibicao", PanelMenu);
  GroupBoxExibicao->SetCaption("Modo de Exibição");
  GroupBoxExibicao->SetBounds(8, 112, 264, 90);
  RadioButtonConsolidados = new TRadioButton(this, "RadioButtonConsolidados", GroupBoxExibicao);
  RadioButtonConsolidados->SetCaption("Lançamentos Consolidados");
  RadioButtonConsolidados->SetBounds(10, 18, 240, 20);
  RadioButtonDespesas = new TRadioButton(this, "RadioButtonDespesas", GroupBoxExibicao);
  RadioButtonDespesas->SetCaption("Lançamentos de Despesas");
  RadioButtonDespesas->SetBounds(10, 40, 240, 20);
  RadioButtonReceitas = new TRadioButton(this, "RadioButtonReceitas", GroupBoxExibicao);
  RadioButtonReceitas->SetCaption("Lançamentos de Receitas");
  RadioButtonReceitas->SetBounds(10, 62, 240, 20);

  GroupBoxTipo = new TGroupBox(this, "GroupBoxTipo", PanelMenu);
  GroupBoxTipo->SetCaption("Tipo de Lançamento");
  GroupBoxTipo->SetBounds(8, 206, 264, 160);
  RadioButtonBanco = new TRadioButton(this, "RadioButtonBanco", GroupBoxTipo);
  RadioButtonBanco->SetCaption("Lançamento por Banco");
  RadioButtonBanco->SetBounds(10, 18, 240, 20);
  DBLookupComboBoxBanco = new TDBLookupComboBox(this, "DBLookupComboBoxBanco", GroupBoxTipo);
  DBLookupComboBoxBanco->SetBounds(10, 40, 244, 24);
  DBLookupComboBoxBanco->SetListSource(DataSourceBancos);
  // The key is the bank number that RazaoEscolhida() reads back; the list field is only what the
  // user sees.
  DBLookupComboBoxBanco->SetKeyField("NumBanco");
  DBLookupComboBoxBanco->SetListField("Banco");
  RadioButtonLivre = new TRadioButton(this, "RadioButtonLivre", GroupBoxTipo);
  RadioButtonLivre->SetCaption("Lançamento Livre");
  RadioButtonLivre->SetBounds(10, 68, 240, 20);
  // Nested in its own box so that picking a date criterion does not untick the bank or free choice
  // in the surrounding group.
  GroupBoxFiltra = new TGroupBox(this, "GroupBoxFiltra", GroupBoxTipo);
  GroupBoxFiltra->SetCaption("Filtra por");
  GroupBoxFiltra->SetBounds(10, 92, 244, 62);
  RadioButtonVencimento = new TRadioButton(this, "RadioButtonVencimento", GroupBoxFiltra);
  RadioButtonVencimento->SetCaption("Data de Vencimento");
  RadioButtonVencimento->SetBounds(10, 16, 220, 20);
  // Ticked before its OnClick is attached further down, so the default cannot start a listing
  // while the form is still being built.
  RadioButtonVencimento->SetChecked(true);
  RadioButtonPagamento = new TRadioButton(this, "RadioButtonPagamento", GroupBoxFiltra);
  RadioButtonPagamento->SetCaption("Data de Pagamento");
  RadioButtonPagamento->SetBounds(10, 36, 220, 20);

  GroupBoxPlano = new TGroupBox(this, "GroupBoxPlano", PanelMenu);
  GroupBoxPlano->SetCaption("Plano de Contas");
  GroupBoxPlano->SetBounds(8, 370, 264, 110);
  CheckBoxPlano = new TCheckBox(this, "CheckBoxPlano", GroupBoxPlano);
  CheckBoxPlano->SetCaption("Baseado no Plano de Contas");
  CheckBoxPlano->SetBounds(10, 18, 240, 20);
  DBLookupComboBoxFiltroPlano = new TDBLookupComboBox(this, "DBLookupComboBoxFiltroPlano", GroupBoxPlano);
  DBLookupComboBoxFiltroPlano->SetBounds(10, 42, 214, 24);
  DBLookupComboBoxFiltroPlano->SetListSource(DataSourcePlanoFiltro);
  DBLookupComboBoxFiltroPlano->SetKeyField("IdPC");
  DBLookupComboBoxFiltroPlano->SetListField("Descricao");
  SpeedButtonLimpaFiltroPlano = new TSpeedButton(this, "SpeedButtonLimpaFiltroPlano", GroupBoxPlano);
  SpeedButtonLimpaFiltroPlano->SetCaption("X");
  SpeedButtonLimpaFiltroPlano->SetBounds(228, 42, 26, 24);
  ButtonListar = new TButton(this, "ButtonListar", GroupBoxPlano);
  ButtonListar->SetCaption("Listar");
  ButtonListar->SetBounds(10, 72, 244, 28);

  SpeedButtonListagem->OnClick = [this](TObject*) { MostraListagem(); };
  SpeedButtonNovos->OnClick = [this](TObject*) { AbreNovos(); };
  SpeedButtonMenu->OnClick = [this](TObject*) { MenuOpcoes(); };
  // Moving the choice changes two buttons, the one losing the tick and the one gaining it. The
  // test lets only a ticked button change the mode, and r is captured by value because the loop
  // variable is gone by the time of the click.
  for (TRadioButton* r : {RadioButtonConsolidados, RadioButtonDespesas, RadioButtonReceitas})
    r->OnClick = [this, r](TObject*) {
      if (r->Checked()) MudaModo();
    };
  // Switching to bank entries drops the current listing, reopens the bank table to reread it, and
  // blanks both balance and bank. Nothing is listed until the user picks a bank, which goes
  // through AtualizaBanco().
  RadioButtonBanco->OnClick = [this](TObject*) {
    ZQuery1->Close();
    if (MD_Tb_Cad) {
      MD_Tb_Cad->ZTbCadBancos->Close();
      MD_Tb_Cad->ZTbCadBancos->Open();
    }
    LabelSaldo->SetCaption("");
    // A default-constructed value is null, the state RazaoEscolhida() treats as no bank chosen.
    DBLookupComboBoxBanco->SetKeyValue(db::Value());
    // Setting focus on a control that cannot take it is an error in this component model, hence
    // the test before the call here and in the other handlers.
    if (DBLookupComboBoxBanco->CanFocus()) DBLookupComboBoxBanco->SetFocus();
  };
  DBLookupComboBoxBanco->OnClick = [this](TObject*) { AtualizaBanco(); };
  RadioButtonLivre->OnClick = [this](TObject*) {
    // Without both period dates the bank table and choice stay as they are.
    if (!RadioButtonLivre->Checked() || !PeriodoAtual()) return;
    // The free ledger belongs to no bank, so the table is closed and the key cleared before the
    // refresh.
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Close();
    DBLookupComboBoxBanco->SetKeyValue(db::Value());
    AtualizaLivre();
  };
  for (TRadioButton* r : {RadioButtonVencimento, RadioButtonPagamento})
    r->OnClick = [this](TObject*) { Relista(); };
  CheckBoxPlano->OnClick = [this](TObject*) {
    // Reacts only when the user works the box, so code can change the tick without reloading or
    // relisting.
    if (!CheckBoxPlano->Focused()) return;
    // Unticking removes the filter list and relists at once. Ticking only loads the plans to
    // choose from; the listing is then requested with the Listar button.
    if (!CheckBoxPlano->Checked()) {
      ZQyPlanoFiltro->Close();
      Relista();
      return;
    }
    CarregaPlanoFiltro();
  };
  // Only empties the choice. The rows on screen stay as they are until something calls Relista().
  SpeedButtonLimpaFiltroPlano->OnClick = [this](TObject*) { DBLookupComboBoxFiltroPlano->SetKeyValue(db::Value()); };
  ButtonListar->OnClick = [this](TObject*) { Relista(); };
}

// Gives a grid the seven common columns, then those of its mode. Consolidated adds debit, credit,
// balance and paid for 11 in all; expenses adds debit and paid, revenue credit and paid, for 9
// each. The three grids get identical bounds, so they lie on top of one another and serve as
// alternatives.
void TContaCorrenteForm1::CriaGrade(TDBGrid* g, ModoExibicao modo) {
  g->SetBounds(30, 70, 860, 416);
  g->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  g->SetDataSource(DataSource1);
  struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
    bool centro;
    // Defaults to false so that most rows of the table below can leave the fifth value out.
    bool negrito = false;
  };
  // The order here is the order on screen, and each first value must match a field name in
  // ZQuery1's result.
  std::vector<Coluna> colunas = {{"NumLancamento", "Nº Lançam.", 70, false}, {"DataLanc", "Data Lanç.", 76, true},
                                 {"DataVencto", "Data Vencto", 76, true, true}, {"DataPagto", "Data Pagto", 76, true},
                                 {"NumDocumento", "N° Documento", 90, true}, {"Descricao", "Descrição", 200, false},
                                 {"Historico", "Histórico", 100, false}};
  // Each test names the mode that lacks the column, so consolidated passes both and shows debit
  // and credit side by side.
  if (modo != ModoExibicao::Receitas) colunas.push_back({"Debito", "Débito", 80, false});
  if (modo != ModoExibicao::Despesas) colunas.push_back({"Credito", "Crédito", 80, false});
  if (modo == ModoExibicao::Consolidados) {
    colunas.push_back({"Saldo", "Saldo", 80, false});
    colunas.push_back({"Pago", "Pg", 26, true, true});
  } else {
    colunas.push_back({"Pago", "Pago", 36, true});
  }
  for (const auto& c : colunas) {
    TColumn* col = g->Columns().Add();
    col->FieldName = c.campo;
    col->Title.Caption = c.titulo;
    col->Width = c.largura;
    if (c.centro) col->Alignment = taCenter;
    col->Title.Font.Bold = c.negrito;
    col->Font.Bold = c.negrito;
  }
}

void TContaCorrenteForm1::CriaListagem() {
  LabelTitulo = new TLabel(this, "LabelTitulo", TabListagem);
  LabelTitulo->SetBounds(40, 6, 700, 18);
  LabelTitulo->Font().SetStyle({fsBold});
  LabelSaldo = new TLabel(this, "LabelSaldo", TabListagem);
  LabelSaldo->SetBounds(40, 26, 500, 18);
  LabelFuturos = new TLabel(this, "LabelFuturos", TabListagem);
  LabelFuturos->SetBounds(40, 46, 600, 18);
  SpeedButtonRecolher = new TSpeedButton(this, "SpeedButtonRecolher", TabListagem);
  SetaRecolher(true);
  SpeedButtonRecolher->SetBounds(3, 3, 24, 24);
  SpeedButtonRecolher->OnClick = [this](TObject*) { Recolhe(); };
  DBGridConsolidado = new TDBGrid(this, "DBGridConsolidado", TabListagem);
  DBGridDespesas = new TDBGrid(this, "DBGridDespesas", TabListagem);
  DBGridReceitas = new TDBGrid(this, "DBGridReceitas", TabListagem);
  CriaGrade(DBGridConsolidado, ModoExibicao::Consolidados);
  CriaGrade(DBGridDespesas, ModoExibicao::Despesas);
  CriaGrade(DBGridReceitas, ModoExibicao::Receitas);
  // With default drawing off the grid leaves cell contents to the handler, so PintaCelula() has to
  // paint every column of this grid, plain text included. The other two grids keep the standard
  // drawing.
  DBGridConsolidado->DefaultDrawing = false;
  DBGridConsolidado->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    PintaCelula(r, col, c, st);
  };
  auto botao = [this](const char* nome, const char* texto, int x) {
    auto* b = new TButton(this, nome, TabListagem);
    b->SetCaption(texto);
    b->SetBounds(x, 494, 100, 28);
    return b;
  };
  ButtonExcluir = botao("ButtonExcluir", "Excluir", 30);
  ButtonAcumulado = botao("ButtonAcumulado", "Acumulado", 136);
  ButtonLocalizar = botao("ButtonLocalizar", "Localizar", 242);
  Rotulo(this, TabListagem, "Ordenar por", 360, 488);
  ComboBoxOrdem = new TComboBox(this, "ComboBoxOrdem", TabListagem);
  ComboBoxOrdem->SetBounds(360, 504, 170, 24);
  // A pure drop-down list accepts no typed text, so the caption is either empty or one of the
  // kItensOrdem entries.
  ComboBoxOrdem->SetStyle(csDropDownList);
  for (auto item : kItensOrdem) ComboBoxOrdem->Items().Add(std::string(item));
  // Builds one totals box and hands its two labels back through references to the member pointers,
  // which OnCreate later uses for colouring. Component names derive from the panel's:
  // "PanelCredPagos" yields "LabelTituloPanelCredPagos" and "LabelPanelCredPagos", which differ
  // from the member names.
  auto total = [this](const char* nome, const char* texto, int x, TLabel*& valor, TLabel*& titulo) {
    auto* p = new TPanel(this, nome, TabListagem);
    // The totals end above the page's lower edge (the page is 590 high).
    p->SetBounds(x, 532, 200, 48);
    p->SetCaption("");
    auto* t = new TLabel(this, std::string("LabelTitulo") + nome, p);
    t->SetBounds(6, 4, 188, 16);
    t->SetCaption(texto);
    titulo = t;
    valor = new TLabel(this, std::string("Label") + nome, p);
    valor->SetBounds(6, 24, 188, 18);
    valor->Font().SetStyle({fsBold});
    return p;
  };
  PanelCredNaoPagos = total("PanelCredNaoPagos", "Créditos não Pagos", 30, LabelCredNaoPagos, LabelTituloCredNaoPagos);
  PanelCredPagos = total("PanelCredPagos", "Créditos Pagos", 240, LabelCredPagos, LabelTituloCredPagos);
  PanelDebNaoPagos = total("PanelDebNaoPagos", "Débitos não Pagos", 450, LabelDebNaoPagos, LabelTituloDebNaoPagos);
  PanelDebPagos = total("PanelDebPagos", "Débitos Pagos", 660, LabelDebPagos, LabelTituloDebPagos);

  ButtonExcluir->OnClick = [this](TObject*) { Excluir(); };
  ButtonAcumulado->OnClick = [this](TObject*) { Acumulado(); };
  ButtonLocalizar->OnClick = [this](TObject*) { Localizar(); };
  // A new order takes the same path as a new display mode. An empty text means no order is chosen,
  // and the listing is left alone.
  ComboBoxOrdem->OnChange = [this](TObject*) {
    if (ComboBoxOrdem->Text().empty()) return;
    MudaModo();
  };
}

void TContaCorrenteForm1::CriaNovos() {
  TWinControl* p = TabNovos;
  Label11 = new TLabel(this, "Label11", p);
  Label11->SetBounds(700, 6, 100, 16);
  Label11->SetVisible(false);
  // This hidden label stores the working date as text; VoltaParaHoje() rewrites it and derives the
  // working month from it.
  Label11->SetCaption(Hoje());
  // The two helpers below overwrite this with the label they have just made, so it must be read
  // straight after the call of interest. That is how the due-date, debit and credit labels reach
  // their members.
  TLabel* ultimo_rotulo = nullptr;
  auto mascara = [this, p, &ultimo_rotulo](const char* nome, const char* rotulo, int x, int y) {
    ultimo_rotulo = Rotulo(this, p, rotulo, x, y);
    auto* m = new TMaskEdit(this, nome, p);
    // The 1 in the mask keeps the slashes in the control's text, so a box nobody has filled in
    // still does not read as an empty string.
    m->SetEditMask("!99/99/0000;1;_");
    m->SetBounds(x, y + 16, 100, 24);
    return m;
  };
  auto caixa = [this, p, &ultimo_rotulo](const char* nome, const char* rotulo, int x, int y, int w) {
    // An empty caption means no label at all, and the pointer is then null. EditCodigo uses this
    // form, being hidden as well.
    ultimo_rotulo = *rotulo ? Rotulo(this, p, rotulo, x, y, w) : nullptr;
    auto* e = new TEdit(this, nome, p);
    e->SetBounds(x, y + 16, w, 24);
    e->SetCharCase(ecUpperCase);
    return e;
  };
  MaskEditDataLanc = mascara("MaskEditDataLanc", "Data Lanç.", 40, 20);
  MaskEditDataVencto = mascara("MaskEditDataVencto", "Data Vencto", 150, 20);
  LabelRotuloVencto = ultimo_rotulo;
  EditDocumento = caixa("EditDocumento", "Nro. Documento", 260, 20, 160);
  EditDocumento->SetMaxLength(54);
  SpeedButtonDespRec = new TSpeedButton(this, "SpeedButtonDespRec", p);
  SpeedButtonDespRec->SetCaption("...");
  SpeedButtonDespRec->SetHint("Selecionar uma Despesa");
  SpeedButtonDespRec->SetBounds(424, 36, 26, 24);
  EditCodigo = caixa("EditCodigo", "", 460, 20, 60);
  EditCodigo->SetVisible(false);
  EditDescricao = caixa("EditDescricao", "Descrição", 40, 66, 480);
  EditDescricao->SetMaxLength(120);
  Rotulo(this, p, "Histórico", 530, 66);
  ComboBoxHistorico = new TComboBox(this, "ComboBoxHistorico", p);
  ComboBoxHistorico->SetBounds(530, 82, 200, 24);
  ComboBoxHistorico->SetCharCase(ecUpperCase);
  for (auto h : kHistoricos) ComboBoxHistorico->Items().Add(std::string(h));
  EditDebito = caixa("EditDebito", "Débito", 40, 112, 140);
  LabelRotuloDebito = ultimo_rotulo;
  EditCredito = caixa("EditCredito", "Crédito", 190, 112, 140);
  LabelRotuloCredito = ultimo_rotulo;
  EditDebito->SetAlignment(taRightJustify);
  EditCredito->SetAlignment(taRightJustify);
  auto marca = [this, p](const char* nome, const char* texto, int y) {
    auto* c = new TCheckBox(this, nome, p);
    c->SetCaption(texto);
    c->SetBounds(360, y, 300, 20);
    return c;
  };
  CheckBoxPago = marca("CheckBoxPago", "Lançamento PAGO?", 118);
  CheckBoxRepetir = marca("CheckBoxRepetir", "Repetir o Lançamento", 140);
  CheckBoxFuturo = marca("CheckBoxFuturo", "Lançar para lançamentos futuros", 162);
  // Creates a lookup box with its X button and returns the box, while the button comes back
  // through the reference parameter. The click handler copies the pointer l, since the local
  // itself no longer exists when the user clicks.
  auto busca = [this, p](const char* nome, const char* rotulo, int y, db::DataSource* fonte, const char* chave,
                         const char* campo, TSpeedButton*& limpa) {
    Rotulo(this, p, rotulo, 40, y, 300);
    auto* l = new TDBLookupComboBox(this, nome, p);
    l->SetBounds(40, y + 16, 520, 24);
    l->SetListSource(fonte);
    l->SetKeyField(chave);
    l->SetListField(campo);
    limpa = new TSpeedButton(this, std::string("SpeedButtonLimpa") + nome, p);
    limpa->SetCaption("X");
    limpa->SetBounds(564, y + 16, 26, 24);
    limpa->OnClick = [l](TObject*) { l->SetKeyValue(db::Value()); };
    return l;
  };
  DBLookupComboBoxPlano = busca("DBLookupComboBoxPlano", "Associar um Plano de Contas", 196, DataSourcePlano, "IdPC",
                                "Texto", SpeedButtonLimpaPlano);
  DBLookupComboBoxCliente = busca("DBLookupComboBoxCliente", "Associar um Cliente", 242, DataSourceClientes,
                                  "CodCliente", "Nome", SpeedButtonLimpaCliente);
  DBLookupComboBoxFornecedor = busca("DBLookupComboBoxFornecedor", "Associar um Fornecedor", 288,
                                     DataSourceFornecedores, "CodFornecedor", "Nome", SpeedButtonLimpaFornecedor);
  ButtonLancar = new TButton(this, "ButtonLancar", p);
  ButtonLancar->SetCaption("Lançar");
  ButtonLancar->SetBounds(40, 340, 140, 32);

  // The box being edited is passed first and its counterpart second, so one routine serves both
  // directions.
  EditDebito->OnChange = [this](TObject*) { PorDebitoOuCredito(EditDebito, EditCredito); };
  EditCredito->OnChange = [this](TObject*) { PorDebitoOuCredito(EditCredito, EditDebito); };
  // The answer has three outcomes: tick, untick, or no value, in which case the box keeps what the
  // user set.
  ComboBoxHistorico->OnExit = [this](TObject*) {
    if (auto marca = HistoricoMarcaPago(text::Trim(ComboBoxHistorico->Text()))) CheckBoxPago->SetChecked(*marca);
  };
  // The focus test leaves out ticks set by code while another control has the focus. With a
  // history already filled in there is nothing to ask for, so the message is skipped.
  CheckBoxPago->OnClick = [this](TObject*) {
    if (!CheckBoxPago->Focused() || !text::Trim(ComboBoxHistorico->Text()).empty()) return;
    ShowMessage("É necessário justificar um histórico");
    if (ComboBoxHistorico->CanFocus()) ComboBoxHistorico->SetFocus();
  };
  // An entry is linked to a client or a supplier, not both, so choosing one blanks the other. The
  // null test means that a click leaving this box empty does not also erase the supplier.
  DBLookupComboBoxCliente->OnClick = [this](TObject*) {
    if (!DBLookupComboBoxCliente->KeyValue().IsNull()) DBLookupComboBoxFornecedor->SetKeyValue(db::Value());
  };
  DBLookupComboBoxFornecedor->OnClick = [this](TObject*) {
    if (!DBLookupComboBoxFornecedor->KeyValue().IsNull()) DBLookupComboBoxCliente->SetKeyValue(db::Value());
  };
  SpeedButtonDespRec->OnClick = [this](TObject*) {
    // Cancelling the selection gives no value and leaves both fields as typed. Focus still moves
    // on to the history whenever document and description are both filled, whichever way they got
    // their text.
    if (auto escolha = SelecionaDespesaReceita(this)) {
      EditDocumento->SetText(escolha->codigo);
      EditDescricao->SetText(escolha->nome);
    }
    if (!text::Trim(EditDocumento->Text()).empty() && !text::Trim(EditDescricao->Text()).empty() &&
        ComboBoxHistorico->CanFocus())
      ComboBoxHistorico->SetFocus();
  };
  ButtonLancar->OnClick = [this](TObject*) { Lancar(); };
}

// ---------------------------------------------------------------- working values

int TContaCorrenteForm1::EmpresaAtual() const { return CodEmpresaAtual; }

bool TContaCorrenteForm1::Embutido() const { return Parent() != nullptr; }

// Says only that a kind of ledger is ticked. With the bank button ticked and no bank picked this
// is true while RazaoEscolhida() is still empty, so it does not replace that check.
bool TContaCorrenteForm1::BotaoRazaoSelecionado() const {
  return RadioButtonBanco->Checked() || RadioButtonLivre->Checked();
}

// The free ledger is answered without touching the database. For a bank, the button, a non-null
// key and the data module are all checked first, because the last line dereferences MD and
// converts the key to a number.
std::optional<Razao> TContaCorrenteForm1::RazaoEscolhida() const {
  if (RadioButtonLivre->Checked()) return Razao::Livre();
  if (!RadioButtonBanco->Checked() || DBLookupComboBoxBanco->KeyValue().IsNull() || !MD) return std::nullopt;
  return BancoCadastrado(*MD->ZConnection1, static_cast<int>(DBLookupComboBoxBanco->KeyValue().ToInt64()));
}

ModoExibicao TContaCorrenteForm1::Modo() const {
  if (RadioButtonDespesas->Checked()) return ModoExibicao::Despesas;
  if (RadioButtonReceitas->Checked()) return ModoExibicao::Receitas;
  return ModoExibicao::Consolidados;
}

// Reads the dates afresh from the shared period form at each call and does not create that form.
// Both must parse: with only the start date typed, the result is empty rather than half a period.
std::optional<std::pair<Date, Date>> TContaCorrenteForm1::PeriodoAtual() const {
  if (!core::PeriodoForm1) return std::nullopt;
  auto de = DataDigitada(core::PeriodoForm1->MaskEdit1->Text());
  auto ate = DataDigitada(core::PeriodoForm1->MaskEdit2->Text());
  if (!de || !ate) return std::nullopt;
  return std::pair{*de, *ate};
}

// Returns 0 for no selection, whether the query is closed or has no rows. The open test comes
// first so that the field is read only from a current row.
int TContaCorrenteForm1::LancamentoSelecionado() const {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return 0;
  return static_cast<int>(ZQuery1->FieldByName("NumLancamento")->AsVariant().ToInt64());
}

// Text that does not give a month and year leaves the working month unchanged.
void TContaCorrenteForm1::AlteraMesTrabalho(const std::string& data) {
  if (auto m = MesAnoDeTexto(data)) mes_ = *m;
}

// Goes through the label's text instead of setting the month directly, which keeps the stored date
// and the working month in step.
void TContaCorrenteForm1::VoltaParaHoje() {
  Label11->SetCaption(Hoje());
  AlteraMesTrabalho(Label11->Caption());
}

}  // namespace quinvo::finance
