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

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;

using namespace nf_entrada_internal;

namespace {

const core::ModuleRegistration kRegistro{"TNFEntradaForm1", [](TComponent* o) { return new TNFEntradaForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
constexpr TColor kFundoGrade = RGB(238, 248, 249);
constexpr TColor kLaranja = RGB(255, 128, 64);
constexpr TColor kAqua = RGB(0, 255, 255);

constexpr const char* kTeclas =
    "   F2 = Localizar   |   F3 = Executa Correção   |   F4 = Relat. NF Entrada   |   F5 = Itens da NF   |   "
    "F6 = Exportar   |   F7 = Atualizar Formulário   |   F8 = Trocar Mês   |";
constexpr const char* kOrdens[] = {"FORNECEDOR/CLIENTE", "NÚMERO NF", "DATA ENTRADA", "DATA VENCIMENTO"};

struct ColunaGrade {
  const char* campo;
  const char* titulo;
  int largura;
};
constexpr ColunaGrade kColunas[] = {
    {"Fornecedor", "Fornecedor/Cliente", 220}, {"NumeroNF", "Número DFe", 70}, {"CodFiscalOP", "CFOP", 50},
    {"DataEntrada", "Data Entrada", 76},      {"ValorICMS", "Valor ICMS", 76}, {"ValorIPI", "Valor IPI", 76},
    {"DataVencto", "Data Vencto", 76},        {"ValorVencto", "R$ Vencto", 76}, {"ValorNF", "Valor DFe", 80},
};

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

TEdit* Campo(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& legenda, int x, int y,
             int w = 120) {
  Rotulo(dono, pai, "Label" + nome, legenda, x, y, w + 40);
  auto* e = new TEdit(dono, nome, pai);
  e->SetBounds(x, y + 18, w, 24);
  return e;
}

TComboBox* CaixaOrdem(TComponent* dono, TWinControl* pai, const std::string& nome, int x, int y) {
  Rotulo(dono, pai, "Label" + nome, "ORDENAR LISTA POR", x, y, 180);
  auto* c = new TComboBox(dono, nome, pai);
  c->SetBounds(x, y + 18, 180, 24);
  for (const char* o : kOrdens) c->Items().Add(o);
  return c;
}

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

TNFEntradaForm1::TNFEntradaForm1(TComponent* owner) : TForm(owner, "NFEntradaForm1", "Notas Fiscais de Entrada") {
  NFEntradaForm1 = this;
  SetBorderStyle(bsNone);
  SetClientSize(1220, 700);
  SetColor(clBlack);
  SetPadding(1);
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Notas Fiscais de Entrada", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  PanelStatus = new TPanel(this, "PanelStatus");
  PanelStatus->SetAlign(alBottom);
  PanelStatus->SetHeight(22);
  PanelStatus->SetAlignment(taLeftJustify);
  PanelStatus->SetCaption(kTeclas);

  ZQuery1 = new db::Query(this, "ZQuery1");
  ZQuery5 = new db::Query(this, "ZQuery5");
  QyConsolidada = new db::Query(this, "QyConsolidada");
  QyCFOP = new db::Query(this, "QyCFOP");
  QyBancos = new db::Query(this, "QyBancos");
  QyPlano = new db::Query(this, "QyPlano");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DataSource2 = new db::DataSource(this, "DataSource2");
  DataSource2->SetDataSet(QyConsolidada);
  DataSourceCFOP = new db::DataSource(this, "DataSourceCFOP");
  DataSourceCFOP->SetDataSet(QyCFOP);
  DataSourceBancos = new db::DataSource(this, "DataSourceBancos");
  DataSourceBancos->SetDataSet(QyBancos);
  DataSourcePlano = new db::DataSource(this, "DataSourcePlano");
  DataSourcePlano->SetDataSet(QyPlano);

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
  CriaRegistro();
  CriaConsolidada();
  CriaImportacao();
  CriaLancamento();

  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(1000);
  Timer1->OnTimer = [this](TObject*) {
    Timer1->SetEnabled(false);
    if (pisca_ == 1) {
      pisca_ = 0;
      LabelConsolidacao->Font().SetColor(clBlack);
    } else {
      pisca_ = 1;
      LabelConsolidacao->Font().SetColor(core::AjustaCorTema(clRed));
    }
    Timer1->SetEnabled(true);
  };

  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    altura_ = Height();
    largura_ = Width();
    AparenciaMenu(SpeedButton8);
    TabSheet1->SetTabVisible(true);
    TabSheet7->SetTabVisible(true);
    TabSheet2->SetTabVisible(false);
    TabSheet6->SetTabVisible(false);
    PageControl1->SetActivePage(TabSheet1);
    AjustaForm();
  };
  OnShow = [this](TObject*) {
    ResetaLancamento(true);
    RadioButton3->SetChecked(false);
    RadioButton4->SetChecked(false);
    AoMostrar();
  };
  // F7 refreshes the form as when it is shown.
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (manifestacao_) {
      TeclaManifestacao(key);
      return;
    }
    if (key == VK_F7) {
      // A refresh: the import page's supplier and client options go, a
      // manual entry being typed stays.
      RadioButton3->SetChecked(false);
      RadioButton4->SetChecked(false);
      AoMostrar();
    }
    if (key == VK_F4) Relatorio();
    if (key == VK_F3) Correcao();
    if (key == VK_F5) Itens();
    if (key == VK_F2) MenuLocalizar();
    if (key == VK_F6) Exportar();
    if (key == VK_F8) TrocarMes();
  };
  OnClose = [this](TObject*, TCloseAction&) { AoFechar(); };
  Created();
}

TNFEntradaForm1::~TNFEntradaForm1() {
  delete manifestacao_;
  manifestacao_ = nullptr;
  if (NFEntradaForm1 == this) NFEntradaForm1 = nullptr;
}

// ---------------------------------------------------------------- layout

void TNFEntradaForm1::CriaMenu() {
  PanelMenu = new TPanel(this, "PanelMenu", this);
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(200);
  PanelMenu->SetBevelOuter(bvNone);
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
  SpeedButton8->OnClick = [this](TObject*) { MostraRegistro(); };
  SpeedButton9->OnClick = [this](TObject*) { MostraImportacao(); };
  SpeedButton10->OnClick = [this](TObject*) { MostraLancamento(); };
  SpeedButton11->OnClick = [this](TObject*) { MostraManifestacao(); };
}

void TNFEntradaForm1::CriaRegistro() {
  LabelMes = Rotulo(this, TabSheet1, "LabelMes", "", 10, 6, 600);
  LabelMes->Font().SetStyle({fsBold});
  DBGrid1 = new TDBGrid(this, "DBGrid1", TabSheet1);
  DBGrid1->SetBounds(10, 28, 960, 470);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection,
                       dgMultiSelect});
  DBGrid1->SetDataSource(DataSource1);
  Colunas(DBGrid1, false);
  DBGrid1->DefaultDrawing = false;
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    Pinta(DBGrid1, r, col, c, st, false);
  };
  SpeedButton4 = Botao(this, TabSheet1, "SpeedButton4", "Visualizar DFe", 10, 506, 130);
  SpeedButton6 = Botao(this, TabSheet1, "SpeedButton6", "Consultar DFe na Sefaz", 146, 506, 170);
  SpeedButton2 = Botao(this, TabSheet1, "SpeedButton2", "Excluir DFe", 322, 506, 110);
  ComboBox1 = CaixaOrdem(this, TabSheet1, "ComboBox1", 780, 502);
  LabelTotal = Rotulo(this, TabSheet1, "LabelTotal", "", 10, 550);
  LabelICMS = Rotulo(this, TabSheet1, "LabelICMS", "", 10, 568);
  LabelIPI = Rotulo(this, TabSheet1, "LabelIPI", "", 420, 550);
  LabelQtde = Rotulo(this, TabSheet1, "LabelQtde", "", 420, 568);
  SpeedButton2->OnClick = [this](TObject*) { Excluir(); };
  SpeedButton4->OnClick = [this](TObject*) { Visualizar(ChaveDoRegistro()); };
  SpeedButton6->OnClick = [this](TObject*) { ConsultarPortal(ChaveDoRegistro()); };
  ComboBox1->OnClick = [this](TObject*) {
    if (ComboBox1->Focused()) AbreRegistro();
  };
}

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
  DBGrid2->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    Pinta(DBGrid2, r, col, c, st, true);
  };
  SpeedButton12 = Botao(this, TabSheet7, "SpeedButton12", "Visualizar DFe", 10, 506, 130);
  SpeedButton12->OnClick = [this](TObject*) { VisualizarConsolidada(); };
  ComboBox4 = CaixaOrdem(this, TabSheet7, "ComboBox4", 780, 502);
  ComboBox4->OnClick = [this](TObject*) { AbreConsolidada(); };
  LabelTotalC = Rotulo(this, TabSheet7, "LabelTotalC", "", 10, 550);
  LabelICMSC = Rotulo(this, TabSheet7, "LabelICMSC", "", 10, 568);
  LabelIPIC = Rotulo(this, TabSheet7, "LabelIPIC", "", 420, 550);
  LabelQtdeC = Rotulo(this, TabSheet7, "LabelQtdeC", "", 420, 568);
}

void TNFEntradaForm1::CriaImportacao() {
  GroupBoxImportar = new TGroupBox(this, "GroupBoxImportar", TabSheet2);
  GroupBoxImportar->SetCaption("IMPORTAR XML");
  GroupBoxImportar->SetBounds(10, 10, 420, 110);
  RadioButton3 = Opcao(this, GroupBoxImportar, "RadioButton3", "Fornecedor", 12, 24, 110);
  RadioButton4 = Opcao(this, GroupBoxImportar, "RadioButton4", "Cliente", 130, 24, 100);
  RadioButton5 = Opcao(this, GroupBoxImportar, "RadioButton5", "Transportadora", 240, 24, 140);
  SpeedButton5 = Botao(this, GroupBoxImportar, "SpeedButton5", "X", 384, 22, 28);
  SpeedButton3 = Botao(this, GroupBoxImportar, "SpeedButton3", "Importar", 12, 64, 396);
  RadioButton3->OnClick = [](TObject*) { Origem = "FORNECEDOR"; };
  RadioButton4->OnClick = [](TObject*) { Origem = "CLIENTE"; };
  RadioButton5->OnClick = [](TObject*) { Origem = "TRANSPORTADORA"; };
  SpeedButton5->OnClick = [this](TObject*) {
    Origem.clear();
    for (TRadioButton* r : {RadioButton3, RadioButton4, RadioButton5}) r->SetChecked(false);
  };
  SpeedButton3->OnClick = [this](TObject*) { Importar(); };
}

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
  DBLookupComboBox2->SetListSource(DataSourceCFOP);
  DBLookupComboBox2->SetKeyField("CodFiscalOP");
  DBLookupComboBox2->SetListField("CodFiscalOP");
  Edit5 = Campo(this, TabDigitar, "Edit5", "Natureza da Operação", 140, 144, 380);
  Edit5->SetReadOnly(true);
  Edit1->OnKeyPress = [](TObject*, wchar_t& key) {
    if (!((key >= L'0' && key <= L'9') || key == L'\b')) key = 0;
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
    if (!((key >= L'0' && key <= L'9') || key == L'\b')) key = 0;
  };
  Edit7 = Campo(this, TabVencimentos, "Edit7", "Entrada em R$", 330, 10, 100);
  BitBtn2 = Botao(this, TabVencimentos, "BitBtn2", "Calcular", 440, 26, 100);
  SpeedButton1 = Botao(this, TabVencimentos, "SpeedButton1", "X", 546, 26, 28);
  Rotulo(this, TabVencimentos, "LabelVencimentos", "VENCIMENTOS", 10, 62, 200);
  StringGrid1 = new TStringGrid(this, "StringGrid1", TabVencimentos);
  StringGrid1->SetBounds(10, 80, 500, 280);
  StringGrid1->SetColCount(5);
  StringGrid1->SetFixedCols(1);
  StringGrid1->SetFixedRows(1);
  CabecalhoGrade();
  BitBtn2->OnClick = [this](TObject*) { Calcular(); };
  SpeedButton1->OnClick = [this](TObject*) { LimpaParcelas(); };

  // Page 3.
  auto* grupo1 = new TGroupBox(this, "GroupBoxFaturamento", TabFaturar);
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
  DBLookupComboBox3->SetKeyField("IdPC");
  DBLookupComboBox3->SetListField("descricao");
  BitBtn5 = Botao(this, grupo3, "BitBtn5", "X", 560, 20, 28);
  BitBtn1 = Botao(this, TabFaturar, "BitBtn1", "Gravar", 10, 260, 600);

  RadioButton10->OnClick = [](TObject*) { Origem = "FORNECEDOR"; };
  RadioButton11->OnClick = [](TObject*) { Origem = "CLIENTE"; };
  RadioButton12->OnClick = [](TObject*) { Origem = "TRANSPORTADORA"; };
  SpeedButton7->OnClick = [this](TObject*) { Localizar(); };
  DBLookupComboBox2->OnClick = [this](TObject*) {
    if (!DBLookupComboBox2->KeyValue().IsNull() && QyCFOP->Active() && !QyCFOP->IsEmpty())
      Edit5->SetText(QyCFOP->FieldByName("NatOperacao")->AsString());
    else
      Edit5->SetText("");
  };
  for (TEdit* e : {Edit2, Edit3, Edit4, Edit7})
    e->OnKeyPress = [this, e](TObject*, wchar_t& key) { TeclaValor(e, key); };
  SpeedButton_Seguinte->OnClick = [this](TObject*) { Seguinte(); };
  SpeedButton_Voltar->OnClick = [this](TObject*) { Voltar(); };
  BitBtn3->OnClick = [this](TObject*) {
    for (TRadioButton* r : {RadioButtonDuplicata, RadioButtonBoleto, RadioButtonVista, RadioButtonDeposito})
      r->SetChecked(false);
  };
  BitBtn4->OnClick = [this](TObject*) {
    RadioButtonBanco->SetChecked(false);
    RadioButtonLivre->SetChecked(false);
    DBLookupComboBox1->SetKeyValue(db::Value());
  };
  BitBtn5->OnClick = [this](TObject*) { DBLookupComboBox3->SetKeyValue(db::Value()); };
  BitBtn1->OnClick = [this](TObject*) { Gravar(); };
}

void TNFEntradaForm1::CabecalhoGrade() {
  const char* titulos[] = {"Parcela", "Número", "Vencimento", "Valor"};
  const int larguras[] = {90, 90, 100, 90};
  for (int i = 0; i < 4; ++i) {
    StringGrid1->SetCells(i + 1, 0, titulos[i]);
    StringGrid1->SetColWidths(i + 1, larguras[i]);
  }
  StringGrid1->SetDefaultRowHeight(22);
}

void TNFEntradaForm1::AparenciaMenu(TSpeedButton* ativo) {
  for (TSpeedButton* b : {SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11}) {
    b->SetFlat(b != ativo);
    b->Font().SetStyle(b == ativo ? TFontStyles{fsBold} : TFontStyles{});
  }
}

// Centred on the screen's work area, 14 pixels above the middle.
void TNFEntradaForm1::AjustaForm() {
  if (!Screen) return;
  SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
  SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 14);
}

void TNFEntradaForm1::Pinta(TDBGrid* g, const TRect& r, int col, TColumn* c, TGridDrawState st, bool consolidada) {
  TCanvas* cv = g->Canvas();
  cv->Brush.Color = core::AjustaCorTema(kFundoGrade);
  if (consolidada && Trim(g->DrawingValue("Tipo").IsNull() ? "" : g->DrawingValue("Tipo").ToText()) == "P") cv->Brush.Color = core::AjustaCorTema(kAqua);
  const db::Value tipo_nf = g->DrawingValue("TipoNF");
  if (!tipo_nf.IsNull() && tipo_nf.ToInt64() == 1) cv->Brush.Color = core::AjustaCorTema(kLaranja);
  if (st.count(TGridDrawFlag::gdSelected) > 0) {
    cv->Font.SetStyle({fsBold});
    cv->Font.SetSize(8);
    cv->FillRect(r);
  }
  g->DefaultDrawColumnCell(r, col, c, st);
}

// ---------------------------------------------------------------- show and close

void TNFEntradaForm1::AoMostrar() {
  if (MesReferencia == 0 || AnoReferencia == 0) {
    const Date hoje = Date::Today();
    MesReferencia = hoje.month;
    AnoReferencia = hoje.year;
  }
  if (MD) {
    for (db::Query* q : {ZQuery1, ZQuery5, QyCFOP, QyBancos, QyPlano}) q->SetConnection(MD->ZConnection1);
    MD->ZQuery1->Close();
    MD->ZQuery1->SQL.Clear();
    try {
      ExcluirNFEntradasSemFornecedor(*MD->ZConnection1, EmpresaAtual());
    } catch (const db::DbError& e) {
      ShowMessage(e.what());
    }
  }
  if (MD_SQLite) QyConsolidada->SetConnection(MD_SQLite->FDConnection1);
  CarregareCalcular();
}

void TNFEntradaForm1::AoFechar() {
  SaiDaManifestacao();
  core::LiberaPeriodoForm1();
  for (db::Query* q : {ZQuery1, ZQuery5, QyConsolidada, QyCFOP, QyBancos, QyPlano}) q->Close();
  if (MD) {
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery2}) {
      q->Close();
      q->SQL.Clear();
    }
  }
  if (MD_SQLite) {
    try {
      MD_SQLite->FDConnection1->Prepare("DELETE FROM NFEntradas")->Execute();
    } catch (const db::DbError&) {
    }
  }
}

// ---------------------------------------------------------------- register

void TNFEntradaForm1::AbreRegistro() {
  if (!MD) return;
  ZQuery1->Close();
  ZQuery1->SQL = SqlRegistro(ComboBox1->Text());
  ZQuery1->ParamByName("Par0")->SetValue(EmpresaAtual());
  ZQuery1->ParamByName("Par1")->SetValue(MesReferencia);
  ZQuery1->ParamByName("Par2")->SetValue(AnoReferencia);
  ZQuery1->Open();
  for (const char* campo : {"ValorICMS", "ValorIPI", "ValorVencto", "ValorNF"})
    if (auto* f = ZQuery1->FindField(campo)) f->DisplayFormat = "###,##0.00";
}

void TNFEntradaForm1::AbreConsolidada() {
  if (!MD_SQLite) return;
  QyConsolidada->Close();
  std::string texto = "SELECT * FROM NFEntradas";
  const std::string ordem = OrdemConsolidada(ComboBox4->Text());
  if (!ordem.empty()) texto += " ORDER BY " + ordem;
  QyConsolidada->SQL = texto;
  QyConsolidada->Open();
  for (const char* campo : {"ValorICMS", "ValorIPI", "ValorVencto", "ValorNF"})
    if (auto* f = QyConsolidada->FindField(campo)) f->DisplayFormat = "###,##0.00";
}

void TNFEntradaForm1::CarregareCalcular() {
  totais_ = {};
  QyConsolidada->Close();
  CarregarNFEntradas();
}

void TNFEntradaForm1::CarregarNFEntradas() {
  totais_ = {};
  if (!MD) return;
  try {
    db::Connection& c = *MD->ZConnection1;
    const auto registro = LerRegistro(c, EmpresaAtual(), MesReferencia, AnoReferencia, ComboBox1->Text());
    const auto proprias = LerNotasProprias(c, EmpresaAtual(), MesReferencia, AnoReferencia);
    consolidacao_ = Consolida(registro, proprias);
    totais_ = consolidacao_.totais;
    AbreRegistro();
    if (MD_SQLite) {
      GravaConsolidada(*MD_SQLite->FDConnection1, consolidacao_);
      AbreConsolidada();
    }
    const Rotulos r = RotulosResumo(totais_, MesReferencia, AnoReferencia, static_cast<int>(registro.size()),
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
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
  }
}

void TNFEntradaForm1::Excluir() {
  if (!MD || !ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  if (!Confirmacao("Confirma a Exclusão do Lançamento?")) return;
  const int fornecedor = static_cast<int>(ZQuery1->FieldByName("CodFornecedor")->AsVariant().IsNull()
                                              ? 0
                                              : ZQuery1->FieldByName("CodFornecedor")->AsVariant().ToInt64());
  const int numero = static_cast<int>(ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64());
  try {
    ExcluirNFEntrada(*MD->ZConnection1, EmpresaAtual(), fornecedor, numero);
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
  }
  AoMostrar();
}

void TNFEntradaForm1::Correcao() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  TNFEntradaCorrecaoForm1 d(this);
  d.Registro = ZQuery1;
  d.ShowModal();
  if (!d.Corrigido) return;
  const std::string fornecedor = Trim(d.Edit1->Text()), numero = Trim(d.Edit2->Text());
  const auto entrada = convert::TryParseDate(Trim(d.MaskEdit1->Text()));
  CarregareCalcular();
  if (!entrada) return;
  for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next())
    if (Trim(ZQuery1->FieldByName("Fornecedor")->AsString()) == fornecedor &&
        Trim(ZQuery1->FieldByName("NumeroNF")->AsString()) == numero &&
        !ZQuery1->FieldByName("DataEntrada")->AsVariant().IsNull() &&
        ZQuery1->FieldByName("DataEntrada")->AsVariant().ToDate() == *entrada)
      return;
}

void TNFEntradaForm1::Itens() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  TNFEntradaItensForm1 d(this);
  d.Sequencial = static_cast<int>(ZQuery1->FieldByName("Sequencial")->AsVariant().ToInt64());
  d.NumeroNF = static_cast<int>(ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64());
  d.ShowModal();
}

void TNFEntradaForm1::TeclaManifestacao(WORD key) {
  auto* m = dynamic_cast<TManifestacaoDFeForm1*>(manifestacao_);
  if (!m) return;
  db::Query* lista = m->ListaAtiva();
  const bool linhas = lista->Active() && !lista->IsEmpty();
  if (key == VK_F2 && linhas) {
    TManifestacaoLocalizarForm1 busca(this);
    busca.Manifestacao = m;
    busca.ShowModal();
  } else if (key == VK_F3 && linhas) {
    const std::string chave = Trim(lista->FieldByName(m->PaginaCTe() ? "chCTe" : "chNFe")->AsString());
    QGuiApplication::clipboard()->setText(QString::fromStdString(chave));
    ShowMessage("Chave de acesso\n\n" + chave + "\n\ncopiada para a área de transferência!");
  } else if (key == VK_F8) {
    {
      TAlterarDataForm1 d(this);
      d.ShowModal();
    }
    m->CarregarManifestacao(TManifestacaoDFeForm1::kRotuloCTeMes);
  } else if (key == VK_F4 && linhas && !m->PaginaCTe() && MD) {
    report::TRDprint rd(nullptr);
    rd.OpcoesPreview.Preview = true;
    ImprimirListaManifestacao(rd, ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa),
                              m->LabelMesNFe->Caption(),
                              DocumentosDoMes(*MD->ZConnection1, EmpresaAtual(), MesReferencia, AnoReferencia));
    rd.Fechar();
  } else if (key == VK_F9 && !m->PaginaCTe()) {
    try {
      // The product screen opens over a translucent overlay of this form.
      core::ComTransparencia(this, [this] {
        TManifestacaoProdForm1 produtos(this);
        produtos.ShowModal();
      });
    } catch (const std::exception& e) {
      ShowMessage(std::string("Falha no módulo Manifestação do Destinatário!\n\n") + e.what());
    }
  } else if (key == VK_F6 && linhas && !m->PaginaCTe() && MD) {
    try {
      const std::string msg = ExportarManifestacao(*MD->ZConnection1, EmpresaAtual(), MesReferencia, AnoReferencia,
                                                   paths::Resolve("C:\\Quinvo\\TXT"),
                                                   paths::Resolve("C:\\Quinvo\\XLS"));
      if (!msg.empty()) ShowMessage(msg);
    } catch (const Exception& e) {
      ShowMessage(e.what());
    }
  }
}

void TNFEntradaForm1::TrocarMes() {
  {
    TAlterarDataForm1 d(this);
    d.ShowModal();
  }
  if (MesReferencia == 0 || AnoReferencia == 0) return;
  Edit1->SetText("");
  MaskEdit1->SetText("");
  for (TEdit* e : {Edit2, Edit3, Edit4}) e->SetText("0,00");
  CarregareCalcular();
}

// ---------------------------------------------------------------- sections

void TNFEntradaForm1::SaiDaManifestacao() {
  delete manifestacao_;
  manifestacao_ = nullptr;
  if (MD) {
    MD->ZQuery1->Close();
    MD->ZQuery1->SQL.Clear();
  }
}

void TNFEntradaForm1::MostraRegistro() {
  AparenciaMenu(SpeedButton8);
  SaiDaManifestacao();
  if (altura_ > 0) SetClientSize(largura_, altura_);
  PageControl1->SetVisible(true);
  TabSheet1->SetTabVisible(true);
  TabSheet7->SetTabVisible(true);
  TabSheet2->SetTabVisible(false);
  TabSheet6->SetTabVisible(false);
  PageControl1->SetActivePage(TabSheet1);
  AjustaForm();
  CarregareCalcular();
}

void TNFEntradaForm1::MostraImportacao() {
  AparenciaMenu(SpeedButton9);
  SaiDaManifestacao();
  PageControl1->SetVisible(true);
  TabSheet2->SetTabVisible(true);
  PageControl1->SetActivePage(TabSheet2);
  for (TTabSheet* t : {TabSheet1, TabSheet7, TabSheet6}) t->SetTabVisible(false);
  AjustaForm();
}

void TNFEntradaForm1::MostraLancamento() {
  AparenciaMenu(SpeedButton10);
  SaiDaManifestacao();
  ResetaLancamento(true);
  PageControl1->SetVisible(true);
  TabSheet6->SetTabVisible(true);
  PageControl1->SetActivePage(TabSheet6);
  for (TTabSheet* t : {TabSheet1, TabSheet7, TabSheet2}) t->SetTabVisible(false);
  if (MD) {
    QyCFOP->Close();
    QyCFOP->SQL = "SELECT * FROM NatOperacao WHERE TipoOperacao = :Par0 Order By CodFiscalOP";
    QyCFOP->ParamByName("Par0")->SetValue("E");
    try {
      QyCFOP->Open();
    } catch (const db::DbError& e) {
      ShowMessage(e.what());
    }
  }
  AjustaForm();
}

void TNFEntradaForm1::MostraManifestacao() {
  AparenciaMenu(SpeedButton11);
  SaiDaManifestacao();
  core::FabricaModulo fabrica = core::FabricaDoModulo("TManifestacaoDFeForm1");
  if (!fabrica) {
    ShowMessage("A Manifestação do Destinatário não está disponível nesta versão!");
    MostraRegistro();
    return;
  }
  PageControl1->SetVisible(false);
  manifestacao_ = fabrica(this);
  manifestacao_->SetParent(PanelCentral);
  manifestacao_->SetBounds(PanelCentral->Width() / 2 - manifestacao_->Width() / 2,
                           PanelCentral->Height() / 2 - manifestacao_->Height() / 2, manifestacao_->Width(),
                           manifestacao_->Height());
  manifestacao_->Show();
}

// ---------------------------------------------------------------- import

}  // namespace quinvo::purchases
