#include "finance/ledger/forms/conta_corrente_form.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QMenuBar>
#include <cmath>

#include "core/data/md.h"
#include "core/forms/formatar_edit.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "finance/ledger/data/ledger_exports.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/forms/ledger_registries.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"

namespace quinvo::finance {

using namespace quinvo::ui;
namespace sql = registries::sql;

namespace {

const core::ModuleRegistration kRegistro{"TContaCorrenteForm1",
                                         [](TComponent* owner) { return new TContaCorrenteForm1(owner); }};

constexpr TColor kAzul = RGB(52, 135, 255);
constexpr TColor kVerdeEscuro = RGB(0, 128, 0);
constexpr TColor kVerdeDinheiro = RGB(192, 220, 192);
constexpr const char* kStatus =
    "  F2 = Atualizar Lançamentos  |  F3 = Observações  |  F4 = Lançamentos Futuros  |  F5 = Transferir Lançamentos  "
    "|  F6 = Manutenção |  F7 = Operação em Lote  |  F8 = Trocar Período  |  F9 = Exportar p/ Arquivo  |";
constexpr const char* kSelecioneTipo = "É necessário selecionar um tipo de lançamento!";

TLabel* Rotulo(TComponent* dono, TWinControl* pai, const std::string& texto, int x, int y, int w = 120) {
  auto* l = new TLabel(dono, "", pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(texto);
  return l;
}

std::string Hoje() { return convert::FormatDate(Date::Today()); }

// A picture of the program's image folder for a button; empty when the file
// is missing, oversized or not a picture.
QImage Glifo(const char* arquivo) {
  constexpr std::uintmax_t kLimiteBytes = 1 << 20;
  constexpr int kLimiteLado = 256;
  const std::filesystem::path p = paths::Resolve(std::string("C:\\Quinvo\\Imagens\\") + arquivo);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return {};
  const std::uintmax_t tamanho = std::filesystem::file_size(p, ec);
  if (ec || tamanho > kLimiteBytes) return {};
  QImageReader leitor(QString::fromStdString(p.string()));
  const QSize lado = leitor.size();
  if (!lado.isValid() || lado.width() > kLimiteLado || lado.height() > kLimiteLado) return {};
  QImage img;
  if (!leitor.read(&img)) return {};
  return img;
}

}  // namespace

TContaCorrenteForm1::TContaCorrenteForm1(TComponent* owner) : TForm(owner, "ContaCorrenteForm1", "Conta Corrente") {
  ContaCorrenteForm1 = this;
  SetGlobal(ContaCorrenteForm1);
  SetBorderStyle(bsNone);
  SetClientSize(1180, 700);
  SetColor(clBlack);
  SetPadding(1);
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
  DataSource1->SetDataSet(ZQuery1);
  DataSourceBancos = new db::DataSource(this, "DataSourceBancos");
  DataSourcePlanoFiltro = new db::DataSource(this, "DataSourcePlanoFiltro");
  DataSourcePlanoFiltro->SetDataSet(ZQyPlanoFiltro);
  DataSourcePlano = new db::DataSource(this, "DataSourcePlano");
  DataSourcePlano->SetDataSet(ZQyPlano);
  DataSourceClientes = new db::DataSource(this, "DataSourceClientes");
  DataSourceFornecedores = new db::DataSource(this, "DataSourceFornecedores");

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

  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(1000);
  Timer1->OnTimer = [this](TObject*) { SpeedButtonRecolher->SetFlat(!SpeedButtonRecolher->Flat()); };

  Customizacao1->OnClick = [this](TObject*) { Customizacao(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) { TeclaFuncao(key); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    LabelTitulo->Font().SetColor(core::AjustaCorTema(clBlue));
    LabelSaldo->Font().SetColor(core::AjustaCorTema(clNavy));
    LabelFuturos->Font().SetColor(core::AjustaCorTema(clRed));
    for (TLabel* l : {LabelDebPagos, LabelDebNaoPagos}) l->Font().SetColor(core::AjustaCorTema(clRed));
    for (TLabel* l : {LabelCredPagos, LabelCredNaoPagos}) l->Font().SetColor(core::AjustaCorTema(kVerdeEscuro));
    largura_lateral_ = PanelMenu->Width();
    AjustarForm();
    MostraListagem();
  };
  // The wheel over a focused list moves its choice as the arrow keys do;
  // over one without the focus it changes nothing.
  for (TDBLookupComboBox* l : {DBLookupComboBoxBanco, DBLookupComboBoxFiltroPlano, DBLookupComboBoxPlano,
                               DBLookupComboBoxCliente, DBLookupComboBoxFornecedor})
    ui::WheelMovesFocusedChoice(l);
  OnShow = [this](TObject*) { AoMostrar(); };
  OnClose = [this](TObject*, TCloseAction&) {
    FecharTabelasConta();
    core::LiberaPeriodoForm1();
    delete futuros_;
    futuros_ = nullptr;
    delete repetir_;
    repetir_ = nullptr;
  };
  Created();
}

TContaCorrenteForm1::~TContaCorrenteForm1() {
  delete futuros_;
  delete repetir_;
  if (ContaCorrenteForm1 == this) ContaCorrenteForm1 = nullptr;
}

// ---------------------------------------------------------------- layout

void TContaCorrenteForm1::CriaLateral() {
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
  DBLookupComboBoxBanco->SetKeyField("NumBanco");
  DBLookupComboBoxBanco->SetListField("Banco");
  RadioButtonLivre = new TRadioButton(this, "RadioButtonLivre", GroupBoxTipo);
  RadioButtonLivre->SetCaption("Lançamento Livre");
  RadioButtonLivre->SetBounds(10, 68, 240, 20);
  GroupBoxFiltra = new TGroupBox(this, "GroupBoxFiltra", GroupBoxTipo);
  GroupBoxFiltra->SetCaption("Filtra por");
  GroupBoxFiltra->SetBounds(10, 92, 244, 62);
  RadioButtonVencimento = new TRadioButton(this, "RadioButtonVencimento", GroupBoxFiltra);
  RadioButtonVencimento->SetCaption("Data de Vencimento");
  RadioButtonVencimento->SetBounds(10, 16, 220, 20);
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
  for (TRadioButton* r : {RadioButtonConsolidados, RadioButtonDespesas, RadioButtonReceitas})
    r->OnClick = [this, r](TObject*) {
      if (r->Checked()) MudaModo();
    };
  RadioButtonBanco->OnClick = [this](TObject*) {
    ZQuery1->Close();
    if (MD_Tb_Cad) {
      MD_Tb_Cad->ZTbCadBancos->Close();
      MD_Tb_Cad->ZTbCadBancos->Open();
    }
    LabelSaldo->SetCaption("");
    DBLookupComboBoxBanco->SetKeyValue(db::Value());
    if (DBLookupComboBoxBanco->CanFocus()) DBLookupComboBoxBanco->SetFocus();
  };
  DBLookupComboBoxBanco->OnClick = [this](TObject*) { AtualizaBanco(); };
  RadioButtonLivre->OnClick = [this](TObject*) {
    if (!RadioButtonLivre->Checked()) return;
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Close();
    DBLookupComboBoxBanco->SetKeyValue(db::Value());
    AtualizaLivre();
  };
  for (TRadioButton* r : {RadioButtonVencimento, RadioButtonPagamento})
    r->OnClick = [this](TObject*) { Relista(); };
  CheckBoxPlano->OnClick = [this](TObject*) {
    if (!CheckBoxPlano->Focused()) return;
    if (!CheckBoxPlano->Checked()) {
      ZQyPlanoFiltro->Close();
      Relista();
      return;
    }
    CarregaPlanoFiltro();
  };
  SpeedButtonLimpaFiltroPlano->OnClick = [this](TObject*) { DBLookupComboBoxFiltroPlano->SetKeyValue(db::Value()); };
  ButtonListar->OnClick = [this](TObject*) { Relista(); };
}

void TContaCorrenteForm1::CriaGrade(TDBGrid* g, ModoExibicao modo) {
  g->SetBounds(30, 70, 860, 450);
  g->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  g->SetDataSource(DataSource1);
  struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
    bool centro;
  };
  std::vector<Coluna> colunas = {{"NumLancamento", "Nº Lançam.", 70, false}, {"DataLanc", "Data Lanç.", 76, true},
                                 {"DataVencto", "Data Vencto", 76, true},    {"DataPagto", "Data Pagto", 76, true},
                                 {"NumDocumento", "N° Documento", 90, true}, {"Descricao", "Descrição", 200, false},
                                 {"Historico", "Histórico", 100, false}};
  if (modo != ModoExibicao::Receitas) colunas.push_back({"Debito", "Débito", 80, false});
  if (modo != ModoExibicao::Despesas) colunas.push_back({"Credito", "Crédito", 80, false});
  if (modo == ModoExibicao::Consolidados) {
    colunas.push_back({"Saldo", "Saldo", 80, false});
    colunas.push_back({"Pago", "Pg", 26, true});
  } else {
    colunas.push_back({"Pago", "Pago", 36, true});
  }
  for (const auto& c : colunas) {
    TColumn* col = g->Columns().Add();
    col->FieldName = c.campo;
    col->Title.Caption = c.titulo;
    col->Width = c.largura;
    if (c.centro) col->Alignment = taCenter;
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
  DBGridConsolidado->DefaultDrawing = false;
  DBGridConsolidado->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    PintaCelula(r, col, c, st);
  };
  auto botao = [this](const char* nome, const char* texto, int x) {
    auto* b = new TButton(this, nome, TabListagem);
    b->SetCaption(texto);
    b->SetBounds(x, 528, 100, 28);
    return b;
  };
  ButtonExcluir = botao("ButtonExcluir", "Excluir", 30);
  ButtonAcumulado = botao("ButtonAcumulado", "Acumulado", 136);
  ButtonLocalizar = botao("ButtonLocalizar", "Localizar", 242);
  Rotulo(this, TabListagem, "Ordenar por", 360, 522);
  ComboBoxOrdem = new TComboBox(this, "ComboBoxOrdem", TabListagem);
  ComboBoxOrdem->SetBounds(360, 538, 170, 24);
  ComboBoxOrdem->SetStyle(csDropDownList);
  for (auto item : kItensOrdem) ComboBoxOrdem->Items().Add(std::string(item));
  auto total = [this](const char* nome, const char* texto, int x, TLabel*& valor) {
    auto* p = new TPanel(this, nome, TabListagem);
    p->SetBounds(x, 576, 200, 48);
    p->SetCaption("");
    auto* t = new TLabel(this, "", p);
    t->SetBounds(6, 4, 188, 16);
    t->SetCaption(texto);
    valor = new TLabel(this, std::string("Label") + nome, p);
    valor->SetBounds(6, 24, 188, 18);
    valor->Font().SetStyle({fsBold});
    return p;
  };
  PanelCredNaoPagos = total("PanelCredNaoPagos", "Créditos não Pagos", 30, LabelCredNaoPagos);
  PanelCredPagos = total("PanelCredPagos", "Créditos Pagos", 240, LabelCredPagos);
  PanelDebNaoPagos = total("PanelDebNaoPagos", "Débitos não Pagos", 450, LabelDebNaoPagos);
  PanelDebPagos = total("PanelDebPagos", "Débitos Pagos", 660, LabelDebPagos);

  ButtonExcluir->OnClick = [this](TObject*) { Excluir(); };
  ButtonAcumulado->OnClick = [this](TObject*) { Acumulado(); };
  ButtonLocalizar->OnClick = [this](TObject*) { Localizar(); };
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
  Label11->SetCaption(Hoje());
  auto mascara = [this, p](const char* nome, const char* rotulo, int x, int y) {
    Rotulo(this, p, rotulo, x, y);
    auto* m = new TMaskEdit(this, nome, p);
    m->SetEditMask("!99/99/0000;1;_");
    m->SetBounds(x, y + 16, 100, 24);
    return m;
  };
  auto caixa = [this, p](const char* nome, const char* rotulo, int x, int y, int w) {
    if (*rotulo) Rotulo(this, p, rotulo, x, y, w);
    auto* e = new TEdit(this, nome, p);
    e->SetBounds(x, y + 16, w, 24);
    e->SetCharCase(ecUpperCase);
    return e;
  };
  MaskEditDataLanc = mascara("MaskEditDataLanc", "Data Lanç.", 40, 20);
  MaskEditDataVencto = mascara("MaskEditDataVencto", "Data Vencto", 150, 20);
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
  EditCredito = caixa("EditCredito", "Crédito", 190, 112, 140);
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

  EditDebito->OnChange = [this](TObject*) { PorDebitoOuCredito(EditDebito, EditCredito); };
  EditCredito->OnChange = [this](TObject*) { PorDebitoOuCredito(EditCredito, EditDebito); };
  ComboBoxHistorico->OnExit = [this](TObject*) {
    if (auto marca = HistoricoMarcaPago(ComboBoxHistorico->Text())) CheckBoxPago->SetChecked(*marca);
  };
  CheckBoxPago->OnClick = [this](TObject*) {
    if (!CheckBoxPago->Focused() || !text::Trim(ComboBoxHistorico->Text()).empty()) return;
    ShowMessage("É necessário justificar um histórico");
    if (ComboBoxHistorico->CanFocus()) ComboBoxHistorico->SetFocus();
  };
  DBLookupComboBoxCliente->OnClick = [this](TObject*) {
    if (!DBLookupComboBoxCliente->KeyValue().IsNull()) DBLookupComboBoxFornecedor->SetKeyValue(db::Value());
  };
  DBLookupComboBoxFornecedor->OnClick = [this](TObject*) {
    if (!DBLookupComboBoxFornecedor->KeyValue().IsNull()) DBLookupComboBoxCliente->SetKeyValue(db::Value());
  };
  SpeedButtonDespRec->OnClick = [this](TObject*) {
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

bool TContaCorrenteForm1::BotaoRazaoSelecionado() const {
  return RadioButtonBanco->Checked() || RadioButtonLivre->Checked();
}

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

std::optional<std::pair<Date, Date>> TContaCorrenteForm1::PeriodoAtual() const {
  if (!core::PeriodoForm1) return std::nullopt;
  auto de = DataDigitada(core::PeriodoForm1->MaskEdit1->Text());
  auto ate = DataDigitada(core::PeriodoForm1->MaskEdit2->Text());
  if (!de || !ate) return std::nullopt;
  return std::pair{*de, *ate};
}

int TContaCorrenteForm1::LancamentoSelecionado() const {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return 0;
  return static_cast<int>(ZQuery1->FieldByName("NumLancamento")->AsVariant().ToInt64());
}

void TContaCorrenteForm1::AlteraMesTrabalho(const std::string& data) {
  if (auto m = MesAnoDeTexto(data)) mes_ = *m;
}

void TContaCorrenteForm1::VoltaParaHoje() {
  Label11->SetCaption(Hoje());
  AlteraMesTrabalho(Label11->Caption());
}

void TContaCorrenteForm1::AjustarForm() {
  if (Embutido()) return;
  SetLeft((Screen->Width() - Width()) / 2);
  SetTop((Screen->Height() - Height()) / 2 - 14);
}

// ---------------------------------------------------------------- showing and closing

void TContaCorrenteForm1::AoMostrar() {
  if (MD_Tb_Cad) DataSourceBancos->SetDataSet(MD_Tb_Cad->ZTbCadBancos);
  if (MD) {
    DataSourceClientes->SetDataSet(MD->ZQuery6);
    DataSourceFornecedores->SetDataSet(MD->ZQuery7);
    for (db::Query* q : {ZQuery1, ZQyPlanoFiltro, ZQyPlano}) q->SetConnection(MD->ZConnection1);
  }
  AbrirTabelasConta();
  AlteraMesTrabalho(Label11->Caption());
  EditDocumento->Clear();
  EditDescricao->Clear();
  EditCodigo->Clear();
  EditDebito->SetText("0,00");
  EditCredito->SetText("0,00");
  MaskEditDataLanc->SetText(Hoje());
  MaskEditDataVencto->SetText(Hoje());
  MostraTitulo("RECEITAS E DESPESAS BASEADO NA VIGÊNCIA " + std::to_string(mes_.mes) + "/" + std::to_string(mes_.ano));
  LabelSaldo->SetCaption("");
  LabelFuturos->SetCaption("");
  for (TLabel* l : {LabelCredNaoPagos, LabelCredPagos, LabelDebNaoPagos, LabelDebPagos}) l->SetCaption("");
  ComboBoxHistorico->SetText("");
  for (TCheckBox* c : {CheckBoxFuturo, CheckBoxRepetir, CheckBoxPago}) c->SetChecked(false);
  RadioButtonBanco->SetChecked(false);
  RadioButtonLivre->SetChecked(false);
  DBLookupComboBoxBanco->SetKeyValue(db::Value());
  RadioButtonConsolidados->SetChecked(false);
  RadioButtonConsolidados->SetChecked(true);
  if (!futuros_) futuros_ = new TContaCorrenteFuturosForm1(nullptr);
  if (!repetir_) repetir_ = new TContaCorrenteQtdeMesesForm1(nullptr);
  LeCores();
  MostraListagem();
  Timer1->SetEnabled(true);
}

void TContaCorrenteForm1::AbrirTabelasConta() {
  if (!MD) return;
  // The key keeps two stations from each creating a month's row; a database
  // busy with other users gets it at a later opening.
  try {
    GaranteChaveSaldo(*MD->ZConnection1);
  } catch (const db::DbError&) {
  }
  ZQuery1->Close();
  MD->ZQuery6->Close();
  MD->ZQuery6->SQL = "SELECT CodCliente, Nome FROM CadClientes ORDER BY Nome";
  MD->ZQuery6->Open();
  MD->ZQuery7->Close();
  MD->ZQuery7->SQL = "SELECT CodFornecedor, Nome FROM CadFornecedores ORDER BY Nome";
  MD->ZQuery7->Open();
  // The financial analysis is never shown; its grid follows the permissions.
  bool admin = false;
  if (auto todos = sql::First(*MD->ZConnection1, "SELECT count(*) FROM Permissoes"); todos && sql::Int((*todos)[0]) == 0)
    admin = true;
  else if (auto r = sql::First(*MD->ZConnection1, "SELECT Administrador FROM Permissoes WHERE Usuario = ?",
                               {UsuarioLogado}))
    admin = !UsuarioLogado.empty() && sql::Text((*r)[0]) == "Sim";
  DBGridAnalise->SetVisible(admin);
}

void TContaCorrenteForm1::FecharTabelasConta() {
  Timer1->SetEnabled(false);
  for (db::Query* q : {ZQuery1, ZQyPlanoFiltro, ZQyPlano}) q->Close();
  if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Close();
  if (MD) {
    for (db::Query* q : {MD->ZQuery6, MD->ZQuery7}) {
      q->Close();
      q->SQL = "";
    }
  }
}

void TContaCorrenteForm1::LeCores() {
  alterar_cor_.clear();
  cor_fundo_.clear();
  if (!MD) return;
  if (auto r = sql::First(*MD->ZConnection1, "SELECT FIRST 1 AlterarCor, CorFundoGridCC FROM Customizacao")) {
    alterar_cor_ = sql::Text((*r)[0]);
    cor_fundo_ = sql::Text((*r)[1]);
  }
}

// ---------------------------------------------------------------- listing

void TContaCorrenteForm1::Lista(const Razao& r) {
  auto periodo = PeriodoAtual();
  if (!periodo || !MD) return;
  FiltroListagem f;
  f.empresa = EmpresaAtual();
  f.num_banco = r.NumBanco;
  f.de = periodo->first;
  f.ate = periodo->second;
  f.data = RadioButtonPagamento->Checked() ? FiltroData::Pagamento : FiltroData::Vencimento;
  f.modo = Modo();
  f.plano = CheckBoxPlano->Checked();
  if (f.plano && !DBLookupComboBoxFiltroPlano->KeyValue().IsNull())
    f.idpc = static_cast<int>(DBLookupComboBoxFiltroPlano->KeyValue().ToInt64());
  f.ordem = ComboBoxOrdem->ItemIndex();
  const ConsultaSql q = SqlListagem(f);
  ZQuery1->Close();
  ZQuery1->SQL = q.sql;
  for (size_t i = 0; i < q.valores.size(); ++i)
    ZQuery1->ParamByName("Par" + std::to_string(i))->SetValue(q.valores[i]);
  ZQuery1->Open();
  for (const char* campo : {"Debito", "Credito", "Saldo"})
    if (auto* c = ZQuery1->FindField(campo)) c->DisplayFormat = "###,##0.00";
  db::Connection& c = *MD->ZConnection1;
  LabelFuturos->SetCaption(AvisoFuturo(c, f.empresa, r.NumBanco));
  LabelSaldo->SetCaption(AvisoSaldo(c, f.empresa, r.NumBanco, mes_));
  for (TCheckBox* b : {CheckBoxFuturo, CheckBoxRepetir, CheckBoxPago}) b->SetChecked(false);
  totais_ = {};
  const std::string hoje = Hoje();
  int linha_hoje = -1;
  ZQuery1->DisableControls();
  ZQuery1->First();
  while (!ZQuery1->Eof()) {
    SomaTotais(totais_, ZQuery1->FieldByName("Pago")->AsString(), ZQuery1->FieldByName("Debito")->AsFloat(),
               ZQuery1->FieldByName("Credito")->AsFloat());
    if (linha_hoje < 0 && ZQuery1->FieldByName("DataVencto")->AsString() == hoje) linha_hoje = ZQuery1->RecNo();
    ZQuery1->Next();
  }
  if (!ZQuery1->IsEmpty()) {
    if (linha_hoje > 0)
      ZQuery1->SetRecNo(linha_hoje);
    else
      ZQuery1->Last();
  }
  ZQuery1->EnableControls();
  EscreveTotais();
}

void TContaCorrenteForm1::EscreveTotais() {
  LabelDebPagos->SetCaption(FormataValor(totais_.debitos_pagos));
  LabelDebNaoPagos->SetCaption(FormataValor(totais_.debitos_nao_pagos));
  LabelCredPagos->SetCaption(FormataValor(totais_.creditos_pagos));
  LabelCredNaoPagos->SetCaption(FormataValor(totais_.creditos_nao_pagos));
}

void TContaCorrenteForm1::AtualizaBanco() {
  if (!RadioButtonBanco->Checked()) return;
  if (auto r = RazaoEscolhida()) Lista(*r);
}

void TContaCorrenteForm1::AtualizaLivre() {
  if (!RadioButtonLivre->Checked()) return;
  LabelSaldo->SetCaption("");
  Lista(Razao::Livre());
}

void TContaCorrenteForm1::Relista() {
  AtualizaBanco();
  AtualizaLivre();
}

void TContaCorrenteForm1::Rele() {
  if (!ZQuery1->Active()) {
    Relista();
    return;
  }
  ZQuery1->Close();
  ZQuery1->Open();
  totais_ = {};
  for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next())
    SomaTotais(totais_, ZQuery1->FieldByName("Pago")->AsString(), ZQuery1->FieldByName("Debito")->AsFloat(),
               ZQuery1->FieldByName("Credito")->AsFloat());
  if (!ZQuery1->IsEmpty()) ZQuery1->Last();
  EscreveTotais();
}

void TContaCorrenteForm1::Reposiciona(int num_lancamento) {
  if (num_lancamento > 0 && ZQuery1->Active()) ZQuery1->Locate("NumLancamento", db::Value(num_lancamento));
}

void TContaCorrenteForm1::atualizasaldo() {
  auto r = RazaoEscolhida();
  if (!r || !MD) return;
  std::string data = Hoje();
  if (ZQuery1->Active() && !ZQuery1->IsEmpty() && !ZQuery1->FieldByName("DataVencto")->AsVariant().IsNull())
    data = ZQuery1->FieldByName("DataVencto")->AsString();
  Label11->SetCaption(data);
  AlteraMesTrabalho(data);
  core::TEsperaScope espera;
  CarregarLancamentosConta(*MD->ZConnection1, EmpresaAtual(), *r, mes_, ComboBoxOrdem->ItemIndex());
}

void TContaCorrenteForm1::MudaModo() {
  const ModoExibicao m = Modo();
  DBGridConsolidado->SetVisible(m == ModoExibicao::Consolidados);
  DBGridDespesas->SetVisible(m == ModoExibicao::Despesas);
  DBGridReceitas->SetVisible(m == ModoExibicao::Receitas);
  EditDebito->SetEnabled(m != ModoExibicao::Receitas);
  EditCredito->SetEnabled(m != ModoExibicao::Despesas);
  LabelSaldo->SetEnabled(m == ModoExibicao::Consolidados);
  for (TPanel* p : {PanelDebPagos, PanelDebNaoPagos}) {
    p->SetBevelOuter(m == ModoExibicao::Receitas ? bvNone : bvRaised);
    p->SetEnabled(m != ModoExibicao::Receitas);
  }
  for (TPanel* p : {PanelCredPagos, PanelCredNaoPagos}) {
    p->SetBevelOuter(m == ModoExibicao::Despesas ? bvNone : bvRaised);
    p->SetEnabled(m != ModoExibicao::Despesas);
  }
  AjustarForm();
  Relista();
  if (PageControl1->ActivePage() == TabNovos) CarregaPlanoNovos(true);
}

CoresCelula CorCelulaConta(const std::string& alterar_cor, const std::string& cor_fundo, double saldo,
                           bool selecionada) {
  CoresCelula out{core::AjustaCorTema(RGB(238, 248, 249)), std::nullopt, false, selecionada};
  const bool negativo = saldo < 0;
  const bool fonte = alterar_cor == "Da Fonte", fundo = alterar_cor == "Fundo da Grade";
  const bool escura = cor_fundo == "Cor Escura", clara = cor_fundo == "Cor Clara";
  if (!(fonte || fundo) || !(escura || clara)) return out;
  const TColor cor = escura ? (negativo ? clRed : kVerdeEscuro)
                            : core::AjustaCorTemaPastel(negativo ? clRed : kVerdeDinheiro);
  if (fonte) {
    out.fonte = cor;
    if (selecionada) out.fundo = cor;
  } else {
    out.fundo = cor;
  }
  out.negrito = selecionada;
  return out;
}

void TContaCorrenteForm1::PintaCelula(const TRect& r, int col, TColumn* c, TGridDrawState st) {
  TCanvas* cv = DBGridConsolidado->Canvas();
  const db::Value saldo = DBGridConsolidado->DrawingValue("Saldo");
  const CoresCelula cores = CorCelulaConta(alterar_cor_, cor_fundo_, saldo.IsNull() ? 0.0 : saldo.ToDouble(),
                                           st.count(TGridDrawFlag::gdSelected) > 0);
  cv->Brush.Color = cores.fundo;
  if (cores.fonte) cv->Font.SetColor(*cores.fonte);
  if (cores.negrito) {
    cv->Font.SetStyle({fsBold});
    cv->Font.SetSize(8);
  }
  if (cores.preenche) cv->FillRect(r);
  DBGridConsolidado->DefaultDrawColumnCell(r, col, c, st);
}

// ---------------------------------------------------------------- navigation

void TContaCorrenteForm1::MostraListagem() {
  SpeedButtonListagem->SetFlat(false);
  SpeedButtonListagem->Font().SetStyle({fsBold});
  for (TSpeedButton* b : {SpeedButtonNovos, SpeedButtonMenu}) {
    b->SetFlat(true);
    b->Font().SetStyle({});
  }
  ZQyPlano->Close();
  TabListagem->SetTabVisible(true);
  TabNovos->SetTabVisible(false);
  PageControl1->SetActivePage(TabListagem);
  SpeedButtonRecolher->SetParent(TabListagem);
  SpeedButtonRecolher->SetBounds(3, 3, 24, 24);
}

void TContaCorrenteForm1::AbreNovos() {
  if (!RazaoEscolhida()) {
    ShowMessage("É necessário selecionar o tipo de lançamento!");
    return;
  }
  SpeedButtonNovos->SetFlat(false);
  SpeedButtonNovos->Font().SetStyle({fsBold});
  for (TSpeedButton* b : {SpeedButtonListagem, SpeedButtonMenu}) {
    b->SetFlat(true);
    b->Font().SetStyle({});
  }
  CarregaPlanoNovos();
  for (TDBLookupComboBox* l : {DBLookupComboBoxPlano, DBLookupComboBoxCliente, DBLookupComboBoxFornecedor})
    l->SetKeyValue(db::Value());
  TabNovos->SetTabVisible(true);
  TabListagem->SetTabVisible(false);
  PageControl1->SetActivePage(TabNovos);
  SpeedButtonRecolher->SetParent(TabNovos);
  SpeedButtonRecolher->SetBounds(3, 3, 24, 24);
}

void TContaCorrenteForm1::CarregaPlanoNovos(bool mudou_modo) {
  if (!MD) return;
  int exibir = 0;
  if (auto r = sql::First(*MD->ZConnection1, "SELECT FIRST 1 ExibirPlanoContasPor FROM Customizacao"))
    exibir = (*r)[0].IsNull() ? 0 : sql::Int((*r)[0]);
  const ModoExibicao m = Modo();
  const bool consolidado = m == ModoExibicao::Consolidados;
  std::string s;
  if (!mudou_modo) {
    // As the tab opens: the full text with the reduced code, "N/I" for a
    // row with a part missing.
    const std::string tipo = m == ModoExibicao::Despesas   ? "Tipo = 'D'"
                             : m == ModoExibicao::Receitas ? "Tipo = 'C'"
                                                           : "Tipo IN ('D', 'C')";
    const std::string texto =
        "' Cód.: ' || TRIM(Codigo) || ' - Cód. Red.: ' || CodReduzido || ' - ' || TRIM(Descricao)" +
        std::string(consolidado
                        ? " || ' - ' || CASE Tipo WHEN 'D' THEN 'DÉBITO' WHEN 'C' THEN 'CRÉDITO' ELSE 'N/I' END"
                        : "");
    s = "SELECT IdPC, COALESCE(" + texto + ", 'N/I') AS Texto FROM CadCodPlanoContas WHERE CodReduzido IS "
        "NOT NULL AND TRIM(Codigo) <> '' AND TRIM(Descricao) <> '' AND " + tipo;
    if (exibir == 1)
      s += " AND CodReduzido <> 0 ORDER BY CodReduzido";
    else if (exibir == 0)
      s += " AND Codigo IS NOT NULL ORDER BY Codigo";
  } else {
    // Reloaded for a new view: code and description only, the side word in
    // the consolidated view.
    std::string texto = "TRIM(Codigo) || ' - ' || TRIM(Descricao)";
    if (consolidado)
      texto += " || CASE Tipo WHEN 'D' THEN ' - DÉBITO' WHEN 'C' THEN ' - CRÉDITO' ELSE '' END";
    std::vector<std::string> condicoes;
    if (m == ModoExibicao::Despesas) condicoes.push_back("Tipo = 'D'");
    if (m == ModoExibicao::Receitas) condicoes.push_back("Tipo = 'C'");
    std::string ordem;
    if (exibir == 1) {
      condicoes.push_back("CodReduzido IS NOT NULL AND CodReduzido <> 0");
      ordem = " ORDER BY CodReduzido";
    } else if (exibir == 0) {
      condicoes.push_back("Codigo IS NOT NULL AND TRIM(Codigo) <> ''");
      ordem = " ORDER BY Codigo";
    }
    s = "SELECT IdPC, COALESCE(" + texto + ", '') AS Texto FROM CadCodPlanoContas";
    for (size_t i = 0; i < condicoes.size(); ++i) s += (i ? " AND " : " WHERE ") + condicoes[i];
    s += ordem;
  }
  ZQyPlano->Close();
  ZQyPlano->SQL = s;
  ZQyPlano->Open();
}

void TContaCorrenteForm1::CarregaPlanoFiltro() {
  if (!MD) return;
  const ModoExibicao m = Modo();
  std::string s = "SELECT IdPC, Codigo, Descricao, Tipo FROM CadCodPlanoContas";
  if (m == ModoExibicao::Despesas) s += " WHERE Tipo = 'D' ORDER BY Codigo";
  if (m == ModoExibicao::Receitas) s += " WHERE Tipo = 'C' ORDER BY Codigo";
  ZQyPlanoFiltro->Close();
  ZQyPlanoFiltro->SQL = s;
  ZQyPlanoFiltro->Open();
}

void TContaCorrenteForm1::SetaRecolher(bool aberto) {
  // The arrow pictures of the image folder when they are there, else the
  // text arrows.
  const QImage img = Glifo(aberto ? "arrow_left.bmp" : "arrow_right.bmp");
  SpeedButtonRecolher->SetGlyph(img);
  SpeedButtonRecolher->SetCaption(img.isNull() ? (aberto ? "<<" : ">>") : "");
}

void TContaCorrenteForm1::Recolhe() {
  const int dx = largura_lateral_;
  if (!recolhido_) {
    PanelMenu->SetVisible(false);
    SetaRecolher(false);
    SetWidth(Width() - dx);
  } else {
    PanelMenu->SetVisible(true);
    PanelMenu->SetWidth(dx);
    SetaRecolher(true);
    SetWidth(Width() + dx);
  }
  recolhido_ = !recolhido_;
  AjustarForm();
  // Embedded in the invoicing hub: the hub follows the form's width and
  // centres itself on the work area again.
  if (auto* hub = Embutido() ? dynamic_cast<TForm*>(Owner()) : nullptr) {
    if (auto* menu = hub->Find<TPanel>("PanelMenu")) {
      hub->SetClientWidth(menu->Width() + Width() + 10);
      hub->SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - hub->Width()) / 2);
      hub->SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - hub->Height()) / 2 - 14);
    }
  }
}

// ---------------------------------------------------------------- new entry

void TContaCorrenteForm1::PorDebitoOuCredito(TEdit* digitado, TEdit* outro) {
  if (!digitado->Focused()) return;
  core::FormatarEdit(digitado, core::tfDinheiro);
  if (digitado->Text().empty()) digitado->SetText("0,00");
  if (outro->Text() != "0,00") outro->SetText("0,00");
}

void TContaCorrenteForm1::Lancar() {
  auto r = RazaoEscolhida();
  if (!r) {
    if (!RadioButtonLivre->Checked() || DataEmBranco(MaskEditDataLanc->EditText()) ||
        DataEmBranco(MaskEditDataVencto->EditText()) || text::Trim(EditDescricao->Text()).empty()) {
      ShowMessage("É necessário selecionar um banco ou lançamento livre, preencher a data de lançamento e "
                  "vencimento e a descrição do lançamento!");
      return;
    }
  }
  if (r && r->EhLivre() && text::Trim(EditDescricao->Text()).empty()) {
    ShowMessage("É necessário selecionar um banco ou lançamento livre, preencher a data de lançamento e "
                "vencimento e a descrição do lançamento!");
    return;
  }
  const auto lanc = DataDigitada(MaskEditDataLanc->Text());
  if (!lanc) {
    ShowMessage("Data de lançamento inválida! Verifique e tente novamente.");
    if (MaskEditDataLanc->CanFocus()) MaskEditDataLanc->SetFocus();
    return;
  }
  const auto venc = DataDigitada(MaskEditDataVencto->Text());
  if (!venc) {
    ShowMessage("Data de vencimento inválida! Verifique e tente novamente.");
    if (MaskEditDataVencto->CanFocus()) MaskEditDataVencto->SetFocus();
    return;
  }
  auto valor = [](TEdit* e) { return convert::TryParseFloat(e->Text()).value_or(0.0); };
  const double debito = TextoParaDecimal(convert::FormatFloat(valor(EditDebito)), 2);
  const double credito = TextoParaDecimal(convert::FormatFloat(valor(EditCredito)), 2);
  if (!(debito > 0) && !(credito > 0)) {
    ShowMessage("É necessário ser um lançamento de débito ou crédito!");
    return;
  }
  AlteraMesTrabalho(MaskEditDataVencto->Text());
  NovoLancamento l;
  l.razao = *r;
  l.CodEmpresa = EmpresaAtual();
  l.DataLanc = *lanc;
  l.DataVencto = *venc;
  l.NumDocumento = text::Trim(EditDocumento->Text());
  l.Codigo = text::Trim(EditCodigo->Text());
  l.Descricao = text::Trim(EditDescricao->Text());
  l.Historico = text::Trim(ComboBoxHistorico->Text());
  l.Debito = debito;
  l.Credito = credito;
  l.Pago = CheckBoxPago->Checked();
  l.Futuro = CheckBoxFuturo->Checked();
  l.Repetir = CheckBoxRepetir->Checked();
  if (l.Repetir) {
    if (!repetir_) repetir_ = new TContaCorrenteQtdeMesesForm1(nullptr);
    repetir_->ShowModal();
    l.QtdeTexto = repetir_->Edit1->Text();
    l.IntervaloTexto = repetir_->Edit2->Text();
  }
  auto chave = [](TDBLookupComboBox* b) -> std::optional<int> {
    if (b->KeyValue().IsNull()) return std::nullopt;
    return static_cast<int>(b->KeyValue().ToInt64());
  };
  l.IdPC = chave(DBLookupComboBoxPlano);
  l.NumeroCli = chave(DBLookupComboBoxCliente);
  l.CodFornecedor = chave(DBLookupComboBoxFornecedor);
  const Gravacao g = GravarLancamentoConta(*MD->ZConnection1, l);
  MaskEditDataVencto->SetText(convert::FormatDate(g.proximo_vencimento));
  VoltaParaHoje();
  Relista();
  LimpaNovos();
}

void TContaCorrenteForm1::LimpaNovos() {
  EditDocumento->Clear();
  EditDescricao->Clear();
  EditCodigo->Clear();
  ComboBoxHistorico->SetText("");
  EditDebito->SetText("0,00");
  EditCredito->SetText("0,00");
  MaskEditDataLanc->SetText(Hoje());
  MaskEditDataVencto->SetText(Hoje());
  for (TCheckBox* c : {CheckBoxFuturo, CheckBoxRepetir, CheckBoxPago}) c->SetChecked(false);
  DBLookupComboBoxPlano->SetKeyValue(db::Value());
  if (MaskEditDataLanc->CanFocus()) MaskEditDataLanc->SetFocus();
}

// ---------------------------------------------------------------- listing buttons

void TContaCorrenteForm1::Excluir() {
  const int n = LancamentoSelecionado();
  if (n <= 0) return;
  if (!Confirmacao("Confirma a exclusão do lançamento selecionado?")) return;
  ExcluirLancamentoConta(*MD->ZConnection1, EmpresaAtual(), n);
  VoltaParaHoje();
  Relista();
}

void TContaCorrenteForm1::Acumulado() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  std::unique_ptr<TContaCorrenteBalancoForm1> f(new TContaCorrenteBalancoForm1(nullptr));
  f->ShowModal();
  f.reset();
  Relista();
}

void TContaCorrenteForm1::Localizar() {
  std::unique_ptr<TContaCorrenteLocalizarForm1> f(new TContaCorrenteLocalizarForm1(nullptr));
  f->ShowModal();
}

void TContaCorrenteForm1::Customizacao() {
  std::unique_ptr<TContaCorrenteCustomizacaoForm1> f(new TContaCorrenteCustomizacaoForm1(nullptr));
  f->ShowModal();
  f.reset();
  LeCores();
}

void TContaCorrenteForm1::MenuOpcoes() {
  SpeedButtonMenu->SetFlat(false);
  SpeedButtonMenu->Font().SetStyle({fsBold});
  OpcaoMenu = 0;
  {
    std::unique_ptr<TContaCorrenteMenuForm1> menu(new TContaCorrenteMenuForm1(nullptr));
    menu->SetLeft(Left() + largura_lateral_ + 10);
    menu->SetTop(Top() + static_cast<int>(std::nearbyint(Height() / 2.0)));
    menu->ShowModal();
    OpcaoMenu = menu->Escolha;
  }
  const int escolha = OpcaoMenu;
  OpcaoMenu = 0;
  switch (escolha) {
    case 1: {
      std::unique_ptr<TForm> f(new TCadBancosForm1(nullptr));
      f->ShowModal();
      break;
    }
    case 2: {
      std::unique_ptr<TForm> f(new TCadDepartamentosForm1(nullptr));
      f->ShowModal();
      break;
    }
    case 3: {
      std::unique_ptr<TForm> f(new TCadDespesasForm1(nullptr));
      f->ShowModal();
      break;
    }
    case 4: {
      std::unique_ptr<TForm> f(new TCadReceitasForm1(nullptr));
      f->ShowModal();
      break;
    }
    case 5:
    case 6:
    case 7: {
      static const char* kTipos[] = {"C", "D", "H"};
      static const char* kTitulos[] = {"   Cadastro de Crédito", "   Cadastro de Débito", "   Cadastro de Histórico"};
      static const char* kRotulos[] = {"Cód. Crédito", "Cód. Débito", "Cód. Histórico"};
      const int i = escolha - 5;
      std::unique_ptr<TCadCreditoDebitoHistoricoForm1> f(
          new TCadCreditoDebitoHistoricoForm1(nullptr, kTipos[i], kTitulos[i], kRotulos[i]));
      f->ShowModal();
      break;
    }
    case 8: {
      const db::Value banco = DBLookupComboBoxBanco->KeyValue();
      {
        std::unique_ptr<TForm> f(CriaMenuRelatorios(this));
        f->ShowModal();
      }
      if (!banco.IsNull() && banco.ToInt64() >= 1) {
        if (MD_Tb_Cad && !MD_Tb_Cad->ZTbCadBancos->Active()) MD_Tb_Cad->ZTbCadBancos->Open();
        DBLookupComboBoxBanco->SetKeyValue(banco);
      }
      break;
    }
    case 9: {
      std::unique_ptr<TForm> f(CriaMenuRelatoriosPlano(this));
      f->ShowModal();
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------- keys

void TContaCorrenteForm1::TeclaFuncao(WORD key) {
  if (key < VK_F2 || key > VK_F9) return;
  if (PageControl1->ActivePage() != TabListagem) return;
  switch (key) {
    case VK_F2: {
      if (!BotaoRazaoSelecionado()) return;
      lembrado_ = LancamentoSelecionado();
      atualizasaldo();
      VoltaParaHoje();
      Relista();
      Reposiciona(lembrado_);
      return;
    }
    case VK_F3: {
      if (!RazaoEscolhida()) {
        ShowMessage(kSelecioneTipo);
        return;
      }
      std::unique_ptr<TContaCorrenteObsForm1> f(new TContaCorrenteObsForm1(nullptr, LancamentoSelecionado()));
      f->ShowModal();
      return;
    }
    case VK_F4: {
      if (!RazaoEscolhida()) {
        ShowMessage(kSelecioneTipo);
        return;
      }
      if (!futuros_) futuros_ = new TContaCorrenteFuturosForm1(nullptr);
      futuros_->ShowModal();
      atualizasaldo();
      VoltaParaHoje();
      Rele();
      return;
    }
    case VK_F5: {
      const bool banco = RadioButtonBanco->Checked() && RazaoEscolhida().has_value();
      const bool livre = RadioButtonLivre->Checked() && ZQuery1->Active() && !ZQuery1->IsEmpty();
      if (!banco && !livre) {
        ShowMessage("Não existe lançamentos e nem saldo para transferência!");
        return;
      }
      {
        std::unique_ptr<TContaCorrenteTransfLancForm1> f(new TContaCorrenteTransfLancForm1(nullptr));
        f->ShowModal();
      }
      Relista();
      return;
    }
    case VK_F6: {
      if (!RazaoEscolhida()) {
        ShowMessage(kSelecioneTipo);
        return;
      }
      if (LancamentoSelecionado() > 0) {
        std::unique_ptr<TContaCorrenteManutForm1> f(new TContaCorrenteManutForm1(nullptr));
        f->ShowModal();
      }
      VoltaParaHoje();
      lembrado_ = LancamentoSelecionado();
      Rele();
      Reposiciona(lembrado_);
      return;
    }
    case VK_F7:
      LoteF7();
      return;
    case VK_F8:
      PeriodoF8();
      return;
    case VK_F9:
      ExportaF9();
      return;
    default:
      return;
  }
}

void TContaCorrenteForm1::LoteF7() {
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  std::unique_ptr<TContaCorrenteLoteForm1> lote(new TContaCorrenteLoteForm1(nullptr));
  lote->ShowModal();
  const bool pago = lote->RadioButton1->Checked(), nao_pago = lote->RadioButton2->Checked(),
             vencimento = lote->RadioButton3->Checked();
  if (pago || nao_pago || vencimento) {
    periodo->ShowModal();
    const core::PeriodoLido lido = core::LePeriodo(*periodo);
    if (!lido.erro.empty()) {
      ShowMessage(lido.erro);
      return;
    }
    if (lido.informado && (pago || nao_pago)) {
      if (auto r = RazaoEscolhida()) {
        OperacaoLote op;
        op.pago = pago;
        op.historico = text::Trim(lote->ComboBox1->Text());
        op.empresa = EmpresaAtual();
        op.num_banco = r->NumBanco;
        op.de = {lido.inicio.year(), lido.inicio.month(), lido.inicio.day()};
        op.ate = {lido.fim.year(), lido.fim.month(), lido.fim.day()};
        op.modo = Modo();
        op.ordem = ComboBoxOrdem->ItemIndex();
        op.usuario = UsuarioLogado;
        op.computador = NomeComputador();
        AlterarPagamentoLote(*MD->ZConnection1, op);
      }
    }
  }
  if (vencimento) {
    std::unique_ptr<TContaCorrenteAlterDataVencForm1> f(new TContaCorrenteAlterDataVencForm1(nullptr));
    f->ShowModal();
  }
  lote.reset();
  const auto de = periodo->MaskEdit1->Text(), ate = periodo->MaskEdit2->Text();
  const auto mes = convert::TryParseInteger(de.size() >= 5 ? de.substr(3, 2) : "");
  const auto ano = convert::TryParseInteger(ate.size() >= 10 ? ate.substr(6, 4) : "");
  if (!mes || !ano || *mes < 1 || *mes > 12) {
    ShowMessage("'" + (de.size() >= 5 ? de.substr(3, 2) : de) + "' não é um valor inteiro válido");
    return;
  }
  mes_ = {static_cast<int>(*mes), static_cast<int>(*ano)};
  const Periodo p = PeriodoDoMes(mes_);
  periodo->MaskEdit1->SetText(p.inicio);
  periodo->MaskEdit2->SetText(p.fim);
  MostraTitulo("RECEITAS E DESPESAS BASEADO NO PERÍODO DE " + p.inicio + " À " + p.fim);
  Relista();
}

void TContaCorrenteForm1::PeriodoF8() {
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  periodo->ShowModal();
  const core::PeriodoLido lido = core::LePeriodo(*periodo);
  if (!lido.informado && lido.erro.empty()) {
    ShowMessage("É necessário selecionar um MÊS e ANO para vigência e um PERÍODO para exibir os lançamentos!");
    return;
  }
  if (!lido.erro.empty()) {
    ShowMessage(lido.erro);
    return;
  }
  mes_ = {lido.inicio.month(), lido.fim.year()};
  MostraTitulo("RECEITAS E DESPESAS BASEADO NO PERÍODO DE " + periodo->MaskEdit1->Text() + " À " +
               periodo->MaskEdit2->Text());
  Relista();
}

void TContaCorrenteForm1::ExportaF9() {
  if (!BotaoRazaoSelecionado()) return;
  int escolha = 0;
  {
    std::unique_ptr<TContaCorrenteMenuExpForm1> menu(new TContaCorrenteMenuExpForm1(nullptr));
    menu->ShowModal();
    escolha = menu->Escolha();
  }
  if (escolha == 0 || !MD) return;
  const auto r = RazaoEscolhida();
  const bool livre = RadioButtonLivre->Checked();
  const std::string titulo = TituloRazao(livre, r ? r->Banco : std::string());
  const std::filesystem::path pasta = paths::Ensure(paths::Sub("Conta Corrente"));
  ResultadoExportacao res;
  {
    core::TEsperaScope espera;
    const std::vector<LinhaLista> linhas = LeListagem(*ZQuery1);
    switch (escolha) {
      case 1:
        res = ExportarExcel(linhas, titulo, pasta);
        break;
      case 2: {
        const auto p = PeriodoAtual();
        if (!p) {
          res.mensagem = "Não foi possível exportar para CSV Contimatic!";
          break;
        }
        res = ExportarContimatic(*MD->ZConnection1, EmpresaAtual(), p->first, p->second, mes_, pasta);
        break;
      }
      default: {
        const std::string de = core::PeriodoForm1 ? core::PeriodoForm1->MaskEdit1->Text() : std::string();
        const std::string ate = core::PeriodoForm1 ? core::PeriodoForm1->MaskEdit2->Text() : std::string();
        res = ExportarParceiros(*MD->ZConnection1, linhas, escolha == 3, titulo, livre || !r ? std::string() : r->Banco,
                                de, ate, pasta);
        break;
      }
    }
  }
  ShowMessage(res.mensagem);
}

}  // namespace quinvo::finance
