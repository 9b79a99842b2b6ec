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
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "invoicing/register/data/cancel_files.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/data/register_exports.h"
#include "purchases/incoming/forms/nf_entrada_dialogs.h"
#include <QClipboard>
#include <set>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "core/settings/installation_settings.h"

#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/forms/manifestacao_form.h"
#include "purchases/incoming/forms/manifestacao_prod_form.h"
#include "purchases/incoming/forms/nf_entrada_importar_form.h"
#include "purchases/incoming/forms/nf_entrada_menus.h"
#include "core/settings/ini_file.h"
#include "invoicing/comum/forms/md_comum.h"
#include "prints/cte/fisc_cte_dacte_rl.h"
#include "prints/danfe/fisc_nfe_danfe_fpdf.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "platform/os/atomic_file.h"
#include "support/forms/enviar_email_form.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::IsBlank;
using text::Trim;
using text::TrimView;

namespace {

const core::ModuleRegistration kRegistro{"TNFEntradaForm1", [](TComponent* o) { return new TNFEntradaForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
constexpr TColor kFundoGrade = RGB(238, 248, 249);
constexpr TColor kLaranja = RGB(255, 128, 64);
constexpr TColor kAqua = RGB(0, 255, 255);
constexpr const char* kSemEmitente = "É necessário selecionar se é fornecedor, cliente ou transportador!";
constexpr const char* kTeclas =
    "   F2 = Localizar   |   F3 = Executa Correção   |   F4 = Relat. NF Entrada   |   F5 = Itens da NF   |   "
    "F6 = Exportar   |   F7 = Atualizar Formulário   |   F8 = Trocar Mês   |";
constexpr const char* kOrdens[] = {"FORNECEDOR/CLIENTE", "NÚMERO NF", "DATA ENTRADA", "DATA VENCIMENTO"};
constexpr const char* kDataVazia = "__/__/____";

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

int EmpresaAtual() { return CodEmpresaAtual; }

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

void TNFEntradaForm1::AjustaForm() {
  // The form is centred by the window system when shown; nothing to move
  // offscreen.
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
  d.Preenche(*ZQuery1);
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

void TNFEntradaForm1::Relatorio() {
  if (!MD) return;
  bool completo = false, fornecedor = false;
  {
    TMenuRelatNFEntradasForm1 menu(this);
    menu.ShowModal();
    completo = menu.RadioButton1->Checked();
    fornecedor = menu.RadioButton2->Checked();
  }
  if (!completo && !fornecedor) return;
  std::optional<int> cod_fornecedor;
  std::string nome_fornecedor;
  if (fornecedor) {
    TNFEntradaLocFornecForm1 busca(this);
    busca.ShowModal();
    if (MD->ZQuery1->Active() && !MD->ZQuery1->IsEmpty()) {
      const db::Value v = MD->ZQuery1->FieldByName("CodFornecedor")->AsVariant();
      cod_fornecedor = v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
      nome_fornecedor = Trim(MD->ZQuery1->FieldByName("Nome")->AsString());
    }
  }
  core::TPeriodoForm1* p = core::CriaPeriodoForm1();
  p->ShowModal();
  if (fornecedor && !cod_fornecedor) return;
  const core::PeriodoLido lido = core::LePeriodo(*p);
  if (!lido.erro.empty()) {
    ShowMessage(lido.erro);
    return;
  }
  if (!lido.informado) return;
  const Date de{lido.inicio.year(), lido.inicio.month(), lido.inicio.day()};
  const Date ate{lido.fim.year(), lido.fim.month(), lido.fim.day()};
  try {
    RelatorioEntradas r =
        DadosRelatorio(*MD->ZConnection1, EmpresaAtual(), de, ate, cod_fornecedor, ComboBox1->Text());
    if (fornecedor) r.fornecedor = nome_fornecedor;
    r.empresa = ExtraiCampo(2, "|", TextoEmpresa);
    r.regime_tributario = ExtraiCampo(41, "|", TextoEmpresa);
    report::TRDprint rd(nullptr);
    if (SaidaRelatorio) rd.Saida = SaidaRelatorio;
    ImprimirRelatorioNFEntradas(rd, r);
    rd.Fechar();
  } catch (const Exception& e) {
    ShowMessage(e.what());
  }
}

// ---------------------------------------------------------------- F2, F6, F8

void TNFEntradaForm1::MenuLocalizar() {
  bool novo = false, lancada = false;
  {
    TMenuLocalizarNFEntradasForm1 menu(this);
    menu.Cliente = RadioButton4->Checked();
    menu.ShowModal();
    novo = menu.RadioButton1->Checked();
    lancada = menu.RadioButton2->Checked();
  }
  if (novo) {
    if (RadioButton3->Checked()) {
      TNFEntradaLocFornecForm1 busca(this);
      busca.ShowModal();
    } else if (RadioButton4->Checked()) {
      LocalizaParceiro("CLIENTE");
    }
  }
  if (!lancada) return;
  TLocalizarNFEntradasForm1 busca(this);
  busca.ShowModal();
  if (!busca.Escolhida) return;
  const auto e = *busca.Escolhida;
  if (!MD) return;
  // The found invoice's month (only its supplier's invoices when it was
  // found by the issuer), with the totals of its duplicates and ICMS credit,
  // each number counted once; the consolidated list stays empty.
  if (MD_SQLite) {
    QyConsolidada->Close();
    try {
      MD_SQLite->FDConnection1->Prepare("DELETE FROM NFEntradas")->Execute();
    } catch (const db::DbError&) {
    }
  }
  if (e.so_fornecedor) {
    ZQuery1->Close();
    ZQuery1->SQL =
        "SELECT * FROM NFEntradas WHERE CodEmpresa = :Par0 and EXTRACT(MONTH FROM DataEntrada) = :Par1 and "
        "EXTRACT(YEAR FROM DataEntrada) = :Par2 and CodFornecedor = :Par3 Order By NumeroNF";
    ZQuery1->ParamByName("Par0")->SetValue(EmpresaAtual());
    ZQuery1->ParamByName("Par1")->SetValue(MesReferencia);
    ZQuery1->ParamByName("Par2")->SetValue(AnoReferencia);
    ZQuery1->ParamByName("Par3")->SetValue(e.CodFornecedor);
    ZQuery1->Open();
    for (const char* campo : {"ValorICMS", "ValorIPI", "ValorVencto", "ValorNF"})
      if (auto* f = ZQuery1->FindField(campo)) f->DisplayFormat = "###,##0.00";
  } else {
    AbreRegistro();
  }
  if (!ZQuery1->Active()) return;
  std::set<int64_t> numeros;
  double duplicatas = 0, icms = 0;
  for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next()) {
    if (!numeros.insert(ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64()).second) continue;
    const db::Value v = ZQuery1->FieldByName("ValorVencto")->AsVariant();
    const db::Value i = ZQuery1->FieldByName("ValorICMS")->AsVariant();
    if (!v.IsNull()) duplicatas += v.ToDouble();
    if (!i.IsNull()) icms += i.ToDouble();
  }
  LabelTotal->SetCaption("Valor Total de Duplicatas à Pagar R$: " + convert::FormatMoney(duplicatas, 2));
  LabelMes->SetCaption("NF DE ENTRADA REFERENTE AO MÊS " + std::to_string(MesReferencia) + "/" +
                       std::to_string(AnoReferencia));
  LabelICMS->SetCaption("Crédito de ICMS R$: " + convert::FormatMoney(icms, 2));
  for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next()) {
    const db::Value cod = ZQuery1->FieldByName("CodFornecedor")->AsVariant();
    if ((cod.IsNull() ? 0 : cod.ToInt64()) == e.CodFornecedor &&
        ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64() == e.NumeroNF)
      return;
  }
  ZQuery1->First();
}

namespace {

// The DANFE PDF of an NF-e text through the fiscal components.
bool DANFEDoTexto(const std::string& xml, const std::filesystem::path& pdf) {
  try {
    TMD_Comum& m = *CriaMD_Comum(nullptr);
    nfe::TFiscNFe& comp = *m.FiscNFe1;
    comp.NotasFiscais().Clear();
    if (!comp.NotasFiscais().LoadFromString(xml) || comp.NotasFiscais().Count() == 0) return false;
    m.ConfiguraDanfe("");
    m.TipoReport(ExtraiCampo(113, "|", TextoEmpresa));
    std::string s;
    comp.DANFE()->ImprimirDANFEPDF(s, &comp.NotasFiscais().Items(0).NFe());
    return !s.empty() && os::WriteFileAtomic(pdf, s);
  } catch (const std::exception&) {
    return false;
  }
}

// The database folder named in "Ads.ini" ([Databases] QUINVO, before the
// first ";").
std::filesystem::path PastaAds() {
  TIniFile ini(paths::Resolve("C:\\Quinvo\\Ads.ini"));
  std::string v = ini.ReadString("Databases", "QUINVO");
  if (auto p = v.find(';'); p != std::string::npos) v.resize(p);
  v = Trim(v);
  return v.empty() ? paths::Root() : paths::Resolve(v);
}

}  // namespace

void TNFEntradaForm1::Exportar() {
  if (!MD) return;
  bool csv = false, contador = false, conta = false, todos = false;
  {
    TNFEntradaMenuExportarForm1 menu(this);
    menu.ShowModal();
    csv = menu.RadioButton1->Checked();
    contador = menu.RadioButton2->Checked();
    conta = menu.RadioButton3->Checked();
    todos = menu.CheckBox1->Checked();
  }
  if (!csv && !contador && !conta) return;
  db::Connection& c = *MD->ZConnection1;
  const int empresa = EmpresaAtual();
  try {
    const auto notas = NotasDoMes(c, empresa, MesReferencia, AnoReferencia, ComboBox1->Text());
    if (csv) {
      const auto pasta = paths::Resolve("C:\\Quinvo\\TXT");
      std::error_code ec;
      std::filesystem::create_directories(pasta, ec);
      const std::string texto = TextoCSVRegistro(c, notas, LabelMes->Caption(), LabelTotal->Caption(),
                                                 LabelICMS->Caption());
      if (!os::WriteFileAtomic(pasta / NomeCSVRegistro(MesReferencia, AnoReferencia), texto)) {
        ShowMessage("Não foi possível gravar o arquivo " + NomeCSVRegistro(MesReferencia, AnoReferencia) + "!");
        return;
      }
      ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\TXT");
    } else if (contador) {
      const std::string c_str = std::to_string(empresa);
      const auto r = ArquivoContabilidade(
          c, empresa, MesReferencia, AnoReferencia, notas,
          paths::Resolve(PastaXMLNFe + c_str + "_XML_Fornecedores"), PastaAds() / (c_str + "_XML_Fornecedores"),
          paths::Resolve("C:\\Quinvo\\TMP"), DANFEDoTexto);
      if (r.zip.empty()) {
        ShowMessage(
            "Não existem arquivos XML do período selecionado para enviar para a contabilidade!\n\nÉ necessário "
            "fazer a importação do XML, para depois enviar para a contabilidade.");
        return;
      }
      Origem = "XML";
      {
        std::unique_ptr<support::TEnviarEmailForm1> mail(new support::TEnviarEmailForm1(this));
        mail->Edit1->SetText("XML e PDF");
        mail->Edit2->SetText(r.zip.string());
        mail->Memo1->Clear();
        for (const std::string& l :
             {std::string("Sr(a). Contador(a),"), std::string(),
              "Em anexo está o arquivo em formato ZIP com todas as notas fiscais de entrada de fornecedores (XML e "
              "PDF) do mês " +
                  std::to_string(MesReferencia) + "/" + std::to_string(AnoReferencia),
              std::string(), std::string("Obrigado,"), std::string()})
          mail->Memo1->Lines().Add(l);
        mail->ShowModal();
      }
      std::error_code ec;
      std::filesystem::remove(r.zip, ec);
    } else {
      std::vector<NotaExportada> envio;
      if (todos) {
        envio = notas;
      } else if (ZQuery1->Active() && !ZQuery1->IsEmpty()) {
        const int seq = static_cast<int>(ZQuery1->FieldByName("Sequencial")->AsVariant().ToInt64());
        for (const auto& n : notas)
          if (n.Sequencial == seq) envio.push_back(n);
      }
      const int n = ExportarContaCorrente(c, empresa, Date::Today(), envio);
      ShowMessage(n > 0 ? "Lançamento(s) enviado(s) para o conta corrente com sucesso!"
                        : "Os lançamentos selecionados já foram enviados para o conta corrente!");
    }
  } catch (const Exception& e) {
    ShowMessage(e.what());
  }
}

// ---------------------------------------------------------------- viewing

std::string TNFEntradaForm1::ChaveDoRegistro() const {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return {};
  return Trim(ZQuery1->FieldByName("ChaveAcesso")->AsString());
}

void TNFEntradaForm1::Visualizar(const std::string& chave, bool consolidada) {
  if (chave.empty()) {
    ShowMessage("Não é possível exibir o Documento Auxiliar deste DFe!");
    return;
  }
  if (!MD) return;
  std::optional<DocumentoGuardado> doc;
  try {
    doc = XMLGuardado(*MD->ZConnection1, EmpresaAtual(), chave);
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
    return;
  }
  if (!doc) {
    ShowMessage("XML não encontrado!");
    return;
  }
  MostraDocumento(doc->xml, doc->cte, consolidada);
}

namespace {

std::string CampoEmpresa(int n) { return Trim(ExtraiCampo(n, "|", TextoEmpresa)); }

// Company setting 102 (or 103): the printers' own scale unless "Não".
bool EscalaPadrao(int campo) {
  const std::string v = CampoEmpresa(campo);
  return v == "Sim" || v.empty();
}

// The footer text the previews of received documents carry.
std::string RodapeRecebidos() {
  return core::LeConfiguracao("SistemaDFeRecebidos", "Quinvo - Sistema de Gestão Empresarial");
}

// A received document is the issuer's: it never shows the company's own
// logo, whatever an earlier print of the company's documents loaded.
void PreparaRecebido(prints::TFiscDFeReport& p) {
  p.Logo.clear();
  p.Sistema = RodapeRecebidos();
}

}  // namespace

void TNFEntradaForm1::MostraDocumento(const std::string& xml, bool cte, bool consolidada) {
  try {
    TMD_Comum& m = *CriaMD_Comum(nullptr);
    const std::string orientacao = CampoEmpresa(50);
    if (cte) {
      prints::TFiscCTeDACTeRL& d = *m.FiscCTeDACTeRL1;
      d.AlterarEscalaPadrao = EscalaPadrao(102);
      PreparaRecebido(d);
      d.SetPathPDF("");
      d.CasasDecimais().SetqCom(4);
      d.CasasDecimais().SetvUnCom(4);
      d.Cancelada = false;
      if (orientacao == "Retrato") d.TipoDACTE = dfe::tiRetrato;
      if (orientacao == "Paisagem") d.TipoDACTE = dfe::tiPaisagem;
      cte::TFiscCTe& c = *m.FiscCTe1;
      c.Conhecimentos().Clear();
      c.Configuracoes().WebServices().Ambiente = dfe::taProducao;
      c.Conhecimentos().LoadFromString(xml);
      d.ImprimirDACTe(nullptr);
      return;
    }
    nfe::TFiscNFe& n = *m.FiscNFe1;
    n.NotasFiscais().Clear();
    n.Configuracoes().WebServices().Ambiente = dfe::taProducao;
    n.NotasFiscais().LoadFromString(xml);
    if (!consolidada) {
      m.ConfiguraDanfe("");
      PreparaRecebido(*m.FiscNFeDANFeRL1);
      PreparaRecebido(*m.FiscNFeDANFeFPDF1);
    } else {
      prints::TFiscNFeDANFeRL& rl = *m.FiscNFeDANFeRL1;
      rl.AlterarEscalaPadrao = EscalaPadrao(102);
      PreparaRecebido(rl);
      PreparaRecebido(*m.FiscNFeDANFeFPDF1);
      rl.SetPathPDF("");
      rl.CasasDecimais().SetqCom(4);
      rl.CasasDecimais().SetvUnCom(4);
      rl.Cancelada = false;
      if (orientacao == "Retrato") rl.SetTipoDANFE(dfe::tiRetrato);
      if (orientacao == "Paisagem") rl.SetTipoDANFE(dfe::tiPaisagem);
      const std::string modelo = CampoEmpresa(114);
      if (modelo.empty() || modelo == "Fortes Report")
        rl.SetFiscNFe(&n);
      else
        m.FiscNFeDANFeFPDF1->SetFiscNFe(&n);
    }
    n.NotasFiscais().Imprimir();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

void TNFEntradaForm1::ConsultarPortal(const std::string& chave) {
  if (chave.empty()) {
    ShowMessage("Não é possível exibir o Documento Auxiliar deste DFe!");
    return;
  }
  if (!MD) return;
  std::optional<DocumentoGuardado> doc;
  try {
    doc = XMLGuardado(*MD->ZConnection1, EmpresaAtual(), chave);
  } catch (const db::DbError&) {
    return;
  }
  if (!doc) return;
  const std::string url = PaginaPortal(doc->cte);
  if (Navegador)
    Navegador(url);
  else
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

std::string TNFEntradaForm1::PaginaPortal(bool cte) {
  // The portals' hosts are settings; the pages are the public query's.
  const std::string host = cte ? core::LeConfiguracao("PortalCTe", "www.cte.fazenda.gov.br")
                               : core::LeConfiguracao("PortalNFe", "www.nfe.fazenda.gov.br");
  return "https://" + host + "/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=" +
         (cte ? "cktLvUUKqh0=" : "7PhJ+gAVw2g=");
}

void TNFEntradaForm1::VisualizarConsolidada() {
  if (!QyConsolidada->Active() || QyConsolidada->IsEmpty() || !MD) return;
  const std::string tipo = Trim(QyConsolidada->FieldByName("Tipo")->AsString());
  if (tipo == "P") {
    VisualizarNFePropria();
    return;
  }
  if (tipo != "F") {
    ShowMessage("Não é possível exibir o Documento Auxiliar deste DFe!");
    return;
  }
  const db::Value fornecedor = QyConsolidada->FieldByName("CodFornecedor")->AsVariant();
  const db::Value numero = QyConsolidada->FieldByName("NumeroNF")->AsVariant();
  if (ZQuery1->Active() && ZQuery1->Locate("CodEmpresa;CodFornecedor;NumeroNF", {db::Value(EmpresaAtual()), fornecedor, numero})) {
    const std::string chave = ChaveDoRegistro();
    if (!chave.empty()) {
      Visualizar(chave, true);
      return;
    }
  }
  ShowMessage("XML não encontrado!");
}

void TNFEntradaForm1::VisualizarNFePropria() {
  const db::Value venda = QyConsolidada->FieldByName("NumeroVenda")->AsVariant();
  const db::Value dia = QyConsolidada->FieldByName("DataEntrada")->AsVariant();
  if (venda.IsNull() || dia.IsNull()) {
    ShowMessage("XML não encontrado!");
    return;
  }
  const Date entrada = dia.ToDate();
  const std::string mensal = ExtraiCampo(91, "|", TextoEmpresa);
  const std::string tipo_nf = Trim(QyConsolidada->FieldByName("TipoNF")->AsString());
  const int numero_nf = static_cast<int>(QyConsolidada->FieldByName("NumeroNF")->AsVariant().ToInt64());
  std::optional<NFePropria> n;
  try {
    n = LocalizaNFePropria(*MD->ZConnection1, static_cast<int>(venda.ToInt64()), entrada, PastaXMLNFe, EmpresaAtual(),
                           mensal);
  } catch (const std::exception& e) {
    ShowMessage(e.what());
    return;
  }
  // Under monthly folders the register moves to the document's month.
  if (mensal == "SIM") {
    MesReferencia = static_cast<uint16_t>(entrada.month);
    AnoReferencia = static_cast<uint16_t>(entrada.year);
  }
  if (!n) {
    ShowMessage("XML não encontrado!");
    return;
  }
  namespace reg = invoicing::registro;
  reg::PastaXMLAtual = reg::PastaXMLEmpresa({PastaXMLNFe, EmpresaAtual(), mensal}, entrada);
  try {
    TMD_Comum& m = *CriaMD_Comum(nullptr);
    nfe::TFiscNFe& comp = *m.FiscNFe1;
    comp.NotasFiscais().Clear();
    comp.Configuracoes().Arquivos().Salvar = true;
    comp.Configuracoes().Arquivos().SetPathSalvar(n->pasta.string());
    comp.Configuracoes().Arquivos().PathEvento = n->pasta.string();
    if (!comp.NotasFiscais().LoadFromFile(n->arquivo.string()) || comp.NotasFiscais().Count() == 0) {
      ShowMessage("XML não encontrado!");
      return;
    }
    m.ConfiguraDanfe(tipo_nf);
    comp.NotasFiscais().Imprimir();
    const int nnf = comp.NotasFiscais().Items(0).NFe().Ide.nNF;
    reg::DANFEPDFPadrao(n->arquivo, tipo_nf, n->pasta / ("NFe" + std::to_string(nnf) + ".pdf"));
    if (n->cce) {
      comp.EventoNFe().Evento.Clear();
      if (comp.EventoNFe().LerXMLFromString(*n->cce)) comp.ImprimirEvento();
      reg::CCePDFPadrao(*n->cce, n->pasta, n->chave, std::to_string(n->seq_cce),
                        n->pasta / ("CCe" + std::to_string(numero_nf) + ".pdf"));
    }
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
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
    if (SaidaRelatorio) rd.Saida = SaidaRelatorio;
    ImprimirListaManifestacao(rd, ExtraiCampo(2, "|", TextoEmpresa), m->LabelMesNFe->Caption(),
                              DocumentosDoMes(*MD->ZConnection1, EmpresaAtual(), MesReferencia, AnoReferencia));
    rd.Fechar();
  } else if (key == VK_F9 && !m->PaginaCTe()) {
    try {
      TManifestacaoProdForm1 produtos(this);
      produtos.ShowModal();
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

void TNFEntradaForm1::Importar() {
  {
    TNFEntradaMenuImportarForm1 menu(this);
    menu.ShowModal();
    const bool um = menu.RadioButton1->Checked(), varios = menu.RadioButton2->Checked();
    const bool nfe = menu.RadioButton3->Checked(), cte = menu.RadioButton4->Checked();
    const std::string tipo = TipoEscolhido(RadioButton3, RadioButton4, RadioButton5);
    if ((um || varios) && !nfe && !cte) {
      ShowMessage("É necessário informar se deseja importar NFe ou CTe!");
    } else if (um && nfe && (tipo == "FORNECEDOR" || tipo == "CLIENTE")) {
      if (LocalizaParceiro(tipo)) ImportaNFe(tipo, menu.CheckBox1->Checked());
    } else if (um && cte && tipo == "TRANSPORTADORA") {
      if (LocalizaTransportadora()) ImportaCTe();
    } else if (varios && (nfe || cte)) {
      TNFEntradaImportarForm1 importar(this);
      importar.Menu = &menu;
      importar.ShowModal();
    }
  }
  CarregareCalcular();
  if (MD) {
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery4}) {
      q->Close();
      q->SQL.Clear();
    }
  }
  for (TRadioButton* r : {RadioButton3, RadioButton4, RadioButton5}) r->SetChecked(false);
}

bool TNFEntradaForm1::LocalizaParceiro(const std::string& tipo) {
  if (tipo == "FORNECEDOR") {
    TNFEntradaLocFornecForm1 busca(this);
    busca.ShowModal();
    return true;
  }
  core::FabricaModulo fabrica = core::FabricaDoModulo("TLocalizarClientesForm1");
  if (!fabrica) {
    ShowMessage("A localização deste parceiro não está disponível nesta versão!");
    return false;
  }
  std::unique_ptr<TForm> f(fabrica(this));
  f->ShowModal();
  return true;
}

void TNFEntradaForm1::ImportaNFe(const std::string& tipo, bool sem_credito_st) {
  if (!MD || !MD->ZQuery1->Active() || MD->ZQuery1->IsEmpty()) {
    ShowMessage(kSemEmitente);
    return;
  }
  ParceiroEntrada p;
  p.tipo = tipo;
  db::Query* q = MD->ZQuery1;
  const db::Value codigo = q->FieldByName(tipo == "FORNECEDOR" ? "CodFornecedor" : "CodCliente")->AsVariant();
  p.codigo = codigo.IsNull() ? 0 : static_cast<int>(codigo.ToInt64());
  p.nome = Trim(q->FieldByName("Nome")->AsString());
  if (tipo == "FORNECEDOR") {
    p.cnpj = q->FieldByName("CNPJ")->AsString();
    p.cpf = q->FieldByName("CPF")->AsString();
  } else {
    p.cnpj = q->FieldByName("CPF_CNPJ")->AsString();
  }
  TOpenDialog od(this, "OpenDialog1");
  od.FileName.clear();
  od.Title = "Selecione a NFE";
  od.DefaultExt = "*.*";
  od.Filter = "Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";
  od.InitialDir = paths::Resolve("C:\\Quinvo").string();
  if (!od.Execute()) return;
  try {
    const NFeEntrada n = LeArquivoNFeEntrada(od.FileName);
    OpcoesEntradaXML o;
    o.sem_credito_st = sem_credito_st;
    o.hoje = Date::Today();
    if (const std::string erro = ConfereNFEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, p); !erro.empty()) {
      ShowMessage(erro);
      return;
    }
    // The billing dialog: short with the invoice's own duplicates, whole to
    // calculate the installments of one without.
    TNFEntradaFaturamentoForm1 faturamento(this);
    faturamento.FormaCurta(!n.duplicatas.empty());
    if (n.duplicatas.empty()) {
      Edit1->SetText(std::to_string(n.nNF));
      MaskEdit2->SetText(convert::FormatDate(n.dEmi));
      faturamento.NumeroDocFaturamento = std::to_string(n.nNF);
      faturamento.DataBaseFaturamento = n.dEmi;
      faturamento.ValorTotalFaturamento = n.vNF;
    } else {
      MaskEdit2->SetText(convert::FormatDate(o.hoje));
    }
    faturamento.FaturamentoConfirmado = 0;
    faturamento.ShowModal();
    faturamento.Escolha(o);
    Edit1->SetText("");
    MaskEdit2->SetText("");
    o.pasta_xml = paths::Resolve(PastaXMLNFe + std::to_string(EmpresaAtual()) + "_XML_Fornecedores");
    const ResultadoEntradaXML r = GravarNFEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, p, o);
    if (!r.erro.empty())
      ShowMessage(r.erro);
    else
      MostraDocumento(n.xml, false);  // the DANFE of the entered document
  } catch (const Exception& e) {  // an unreadable file or a database error
    ShowMessage(e.what());
  }
}

bool TNFEntradaForm1::LocalizaTransportadora() {
  core::FabricaModulo fabrica = core::FabricaDoModulo("TLocalizarTransportadorasForm1");
  if (!fabrica) {
    ShowMessage("A localização deste parceiro não está disponível nesta versão!");
    return false;
  }
  std::unique_ptr<TForm> f(fabrica(this));
  f->ShowModal();
  return true;
}

void TNFEntradaForm1::ImportaCTe() {
  if (!MD || !MD->ZQuery1->Active() || MD->ZQuery1->IsEmpty()) {
    ShowMessage(kSemEmitente);
    return;
  }
  db::Query* q = MD->ZQuery1;
  TransportadoraEntrada t;
  const db::Value codigo = q->FieldByName("CodTransportadora")->AsVariant();
  t.codigo = codigo.IsNull() ? 0 : static_cast<int>(codigo.ToInt64());
  t.nome = Trim(q->FieldByName("Nome")->AsString());
  if (auto* f = q->FindField("CNPJ")) t.cnpj = f->AsString();
  if (auto* f = q->FindField("CPF")) t.cpf = f->AsString();
  TOpenDialog od(this, "OpenDialog1");
  od.FileName.clear();
  od.Title = "Selecione o CTe";
  od.DefaultExt = "*-cte.xml";
  od.Filter = "Arquivos CTe (*-cte.xml)|*-cte.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
  od.InitialDir = paths::Resolve("C:\\Quinvo").string();
  if (!od.Execute()) return;
  try {
    const CTeEntrada n = LeArquivoCTeEntrada(od.FileName);
    if (n.nCT < 1 || !n.producao) return;  // skipped without a message
    if (const std::string erro = ConfereCTeEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, t); !erro.empty()) {
      ShowMessage(erro);
      return;
    }
    OpcoesEntradaCTe o;
    o.hoje = Date::Today();
    if (!n.duplicatas.empty()) {
      MaskEdit2->SetText(convert::FormatDate(o.hoje));
      TNFEntradaFaturamentoForm1 faturamento(this);
      faturamento.FormaCurta(true);
      faturamento.ShowModal();
      OpcoesEntradaXML escolha;
      faturamento.Escolha(escolha);
      o.conta = escolha.conta;
      o.idpc = escolha.idpc;
      MaskEdit2->SetText("");
    }
    o.pasta_xml = paths::Resolve(PastaXMLNFe + std::to_string(EmpresaAtual()) + "_XML_CTe");
    const ResultadoEntradaCTe r = GravarCTeEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, t, o);
    if (!r.erro.empty())
      ShowMessage(r.erro);
    else
      MostraDocumento(n.xml, true);  // the DACTE of the entered document
  } catch (const Exception& e) {
    ShowMessage(e.what());
  }
}

// ---------------------------------------------------------------- manual entry

std::string TNFEntradaForm1::TipoEscolhido(TRadioButton* f, TRadioButton* c, TRadioButton* t) const {
  if (f->Checked()) return "FORNECEDOR";
  if (c->Checked()) return "CLIENTE";
  if (t->Checked()) return "TRANSPORTADORA";
  return {};
}

void TNFEntradaForm1::Localizar() {
  const std::string tipo = TipoEscolhido(RadioButton10, RadioButton11, RadioButton12);
  if (tipo.empty()) {
    ShowMessage(kSemEmitente);
    return;
  }
  Origem = tipo;
  struct Busca {
    const char* tipo;
    const char* classe;
    const char* campo;
  };
  static constexpr Busca kBuscas[] = {
      {"FORNECEDOR", "TNFEntradaLocFornecForm1", "CodFornecedor"},
      {"CLIENTE", "TLocalizarClientesForm1", "CodCliente"},
      {"TRANSPORTADORA", "TLocalizarTransportadorasForm1", "CodTransportadora"},
  };
  for (const auto& b : kBuscas) {
    if (tipo != b.tipo) continue;
    core::FabricaModulo fabrica = core::FabricaDoModulo(b.classe);
    if (!fabrica) {
      ShowMessage("A localização deste parceiro não está disponível nesta versão!");
      return;
    }
    {
      std::unique_ptr<TForm> f(fabrica(this));
      f->ShowModal();
    }
    if (MD && MD->ZQuery1->Active() && !MD->ZQuery1->IsEmpty()) {
      const db::Value v = MD->ZQuery1->FieldByName(b.campo)->AsVariant();
      CodEmitenteNFEntrada = v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
      LabelEmitente->SetCaption(Trim(MD->ZQuery1->FieldByName("Nome")->AsString()));
    } else {
      CodEmitenteNFEntrada = 0;
      LabelEmitente->SetCaption("");
    }
  }
}

void TNFEntradaForm1::TeclaValor(TEdit* e, wchar_t& key) {
  if (auto k = FiltraTeclaValor(key)) {
    key = *k;
    return;
  }
  key = 0;
  ShowMessage(kSomenteNumeros);
  e->SetText("");
}

void TNFEntradaForm1::Seguinte() {
  if (TipoEscolhido(RadioButton10, RadioButton11, RadioButton12).empty() || Trim(LabelEmitente->Caption()).empty()) {
    ShowMessage(kSemEmitente);
    return;
  }
  if (Trim(Edit1->Text()).empty() || MaskEdit1->EditText() == kDataVazia || Trim(Edit4->Text()).empty()) {
    ShowMessage("É necessário preencher o número, data da entrada e o valor da NF!");
    return;
  }
  if (PageControl2->ActivePage() == TabVencimentos) {
    if (MD) {
      QyBancos->Close();
      QyBancos->SQL = "SELECT * FROM CadBancos ORDER BY Banco";
      QyPlano->Close();
      QyPlano->SQL = "SELECT * FROM cadcodplanocontas WHERE (tipo) = :Par0 order by codigo";
      QyPlano->ParamByName("Par0")->SetValue("D");
      try {
        QyBancos->Open();
        QyPlano->Open();
      } catch (const db::DbError& e) {
        ShowMessage(e.what());
      }
    }
    TabFaturar->SetTabVisible(true);
    PageControl2->SetActivePage(TabFaturar);
    TabVencimentos->SetTabVisible(false);
    SpeedButton_Seguinte->SetEnabled(false);
  } else if (PageControl2->ActivePage() == TabDigitar) {
    TabVencimentos->SetTabVisible(true);
    PageControl2->SetActivePage(TabVencimentos);
    TabDigitar->SetTabVisible(false);
    SpeedButton_Voltar->SetEnabled(true);
  }
}

void TNFEntradaForm1::Voltar() {
  if (PageControl2->ActivePage() == TabVencimentos) {
    TabDigitar->SetTabVisible(true);
    PageControl2->SetActivePage(TabDigitar);
    TabVencimentos->SetTabVisible(false);
    SpeedButton_Voltar->SetEnabled(false);
  } else if (PageControl2->ActivePage() == TabFaturar) {
    TabVencimentos->SetTabVisible(true);
    PageControl2->SetActivePage(TabVencimentos);
    TabFaturar->SetTabVisible(false);
    SpeedButton_Seguinte->SetEnabled(true);
  }
}

void TNFEntradaForm1::Calcular() {
  EntradaParcelas e;
  e.numero_nf = Trim(Edit1->Text());
  e.valor_nf = Edit4->Text();
  e.entrada = Edit7->Text();
  e.qtde = Edit6->Text();
  e.segundo_dias = ComboBox2->Text();
  e.intervalo_dias = ComboBox3->Text();
  e.primeiro = MaskEdit2->EditText();
  const ResultadoParcelas r = CalculaParcelas(e);
  if (!r.erro.empty()) {
    ShowMessage(r.erro);
    return;
  }
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    for (int col = 0; col < StringGrid1->ColCount(); ++col) StringGrid1->SetCells(col, row, "");
  StringGrid1->SetRowCount(static_cast<int>(r.linhas.size()) + 1);
  CabecalhoGrade();
  for (size_t i = 0; i < r.linhas.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    StringGrid1->SetCells(1, row, r.linhas[i].parcela);
    StringGrid1->SetCells(2, row, r.linhas[i].numero);
    StringGrid1->SetCells(3, row, r.linhas[i].vencimento);
    StringGrid1->SetCells(4, row, r.linhas[i].valor);
  }
}

void TNFEntradaForm1::LimpaParcelas() {
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    for (int col = 0; col < StringGrid1->ColCount(); ++col) StringGrid1->SetCells(col, row, "");
  Edit6->SetText("");
  ComboBox2->SetText("");
  ComboBox3->SetText("");
  Edit7->SetText("0");
  StringGrid1->SetRowCount(2);
  CabecalhoGrade();
}

LancamentoManual TNFEntradaForm1::LancamentoDigitado() const {
  LancamentoManual l;
  l.empresa = EmpresaAtual();
  l.tipo_emitente = Origem;
  l.cod_emitente = CodEmitenteNFEntrada;
  l.nome = Trim(LabelEmitente->Caption());
  l.numero_nf = Trim(Edit1->Text());
  l.data_entrada = MaskEdit1->EditText();
  l.icms = Edit2->Text();
  l.ipi = Edit3->Text();
  l.valor_nf = Edit4->Text();
  l.vencimento1 = MaskEdit2->EditText();
  l.cfop = DBLookupComboBox2->KeyValue().IsNull() ? std::string() : Trim(DBLookupComboBox2->KeyValue().ToText());
  l.natureza = Edit5->Text();
  l.qtde_parcelas = Edit6->Text();
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    l.grade.push_back({StringGrid1->Cells(1, row), StringGrid1->Cells(2, row), StringGrid1->Cells(3, row),
                       StringGrid1->Cells(4, row)});
  if (RadioButtonLivre->Checked()) {
    l.conta = ContaPagaveis{};
  } else if (RadioButtonBanco->Checked() && !DBLookupComboBox1->KeyValue().IsNull() && QyBancos->Active()) {
    ContaPagaveis c;
    c.NumBanco = static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64());
    if (QyBancos->Locate("NumBanco", DBLookupComboBox1->KeyValue())) {
      c.CodBanco = Trim(QyBancos->FieldByName("CodBanco")->AsString());
      c.Banco = Trim(QyBancos->FieldByName("Banco")->AsString());
    }
    l.conta = c;
  }
  if (!DBLookupComboBox3->KeyValue().IsNull()) l.idpc = static_cast<int>(DBLookupComboBox3->KeyValue().ToInt64());
  l.hoje = Date::Today();
  return l;
}

void TNFEntradaForm1::Gravar() {
  if (!MD) return;
  try {
    const ResultadoManual r = GravarNFEntradaManual(*MD->ZConnection1, LancamentoDigitado());
    if (!r.erro.empty()) {
      ShowMessage(r.erro);
      return;
    }
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
    return;
  }
  ResetaLancamento(false);
  MD->ZQuery1->Close();
  MD->ZQuery1->SQL.Clear();
  AoMostrar();
}

void TNFEntradaForm1::ResetaLancamento(bool manter_plano) {
  TabDigitar->SetTabVisible(true);
  PageControl2->SetActivePage(TabDigitar);
  TabVencimentos->SetTabVisible(false);
  TabFaturar->SetTabVisible(false);
  SpeedButton_Voltar->SetEnabled(false);
  SpeedButton_Seguinte->SetEnabled(true);
  for (TEdit* e : {Edit1, Edit5, Edit6}) e->SetText("");
  for (TEdit* e : {Edit2, Edit3, Edit4}) e->SetText("0,00");
  Edit7->SetText("0");
  ComboBox2->SetText("");
  ComboBox3->SetText("");
  LabelEmitente->SetCaption("");
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  for (TRadioButton* r : {RadioButton10, RadioButton11, RadioButton12, RadioButtonDuplicata, RadioButtonBoleto,
                          RadioButtonVista, RadioButtonDeposito, RadioButtonBanco, RadioButtonLivre})
    r->SetChecked(false);
  DBLookupComboBox1->SetKeyValue(db::Value());
  DBLookupComboBox2->SetKeyValue(db::Value());
  if (!manter_plano) DBLookupComboBox3->SetKeyValue(db::Value());
  CodEmitenteNFEntrada = 0;
  LimpaParcelas();
}

}  // namespace quinvo::purchases
