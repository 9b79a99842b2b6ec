/*
 * Builds and runs a five-tab entry screen from one table of descriptions, Abas(), that drives the
 * controls, the clearing of inputs and the required-field check. The index of a tab is also the
 * value of its Consumo kind and its place in ZQyLanc, so those orders must stay the same. Showing
 * the form creates missing tables, opens the lookup lists, settles the period and then loads the
 * entries. A new entry is checked, converted, written and cleared away before the lists are read
 * again. The data sets belong to the edition's module, and closing the form closes them.
 */
#include "editions/obrelta/forms/ctrl_consumo_form.h"

#include <QDate>
#include <QString>
#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "editions/obrelta/consumption_report.h"
#include "editions/obrelta/data/consumption_data.h"
#include "editions/obrelta/forms/cad_veiculos_form.h"
#include "editions/obrelta/forms/ctrl_consumo_menu_imp_form.h"
#include "editions/obrelta/forms/edition_boxes.h"
#include "platform/base/clock.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "registries/common/pick_list.h"
#include "system_tools/main_timers.h"

namespace quinvo::editions::obrelta {

using namespace quinvo::ui;

namespace {

// The factory passes no connection, so a form made through the registry works on the one of MD.
const core::ModuleRegistration kRegistro{"TCtrlConsumoForm1", [](TComponent* o) { return new TCtrlConsumoForm1(o); }};

// The inputs of a tab, left to right: a lookup, date, text box or combo by
// its number, with the caption above it.
struct Entrada {
  // The letter decides which control the constructor creates and which array holds it;
  // LimpaEntradas and Lanca branch on the same letter to find the control again.
  char tipo;  // 'L' lookup, 'M' date, 'E' text box, 'C' combo
  // Index into the array of that control type, counted across the tabs and not restarted on each:
  // the phone tab's lookup is 6. Lanca's switch names these numbers literally, so renumbering an
  // input means changing it there too.
  int numero;
  const char* rotulo;
  int largura;
};
// One tab: its caption, its inputs and the columns of its grid.
struct Aba {
  const char* legenda;
  std::vector<Entrada> entradas;
  // Grid columns: field, title, read-only.
  std::vector<std::tuple<const char*, const char*, bool>> colunas;
};

// The position of a tab here is cast to Consumo, so a tab moved in this list would write its
// entries as another kind. The list is built on the first call and lives until the program ends,
// which lets callers keep references into it.
const std::vector<Aba>& Abas() {
  static const std::vector<Aba> abas = {
      {"Lançamento de Refeições",
       {{'L', 1, "Funcionário", 200}, {'M', 1, "Data", 90}, {'L', 2, "Restaurante", 200}, {'C', 1, "Refeição", 150},
        {'E', 1, "Valor", 90}},
       {{"Funcionario", "Funcionário", true},
        {"DataRefeicao", "Data", false},
        {"Fornecedor", "Restaurante", true},
        {"Refeicao", "Refeição", false},
        {"Valor", "VALOR", false}}},
      {"Lançamento de Combustíveis",
       {{'L', 3, "Placa Veículo", 90}, {'L', 4, "Funcionário - Condutor", 160}, {'M', 2, "Data", 90},
        {'E', 2, "Km", 70}, {'E', 3, "Volume", 70}, {'C', 2, "Tipo Combustível", 110}, {'L', 5, "Posto", 140},
        {'E', 4, "Valor", 80}},
       {{"PlacaVeiculo", "Placa Veículo", true},
        {"Funcionario", "Funcionário - Condutor", true},
        {"DataCombustivel", "Data", false},
        {"Km", "KM", false},
        {"Volume", "VOLUME", false},
        {"TipoCombustivel", "Tipo Combustível", false},
        {"Fornecedor", "Posto", true},
        {"Valor", "VALOR", false}}},
      {"Lançamento de Telefones",
       {{'L', 6, "Coordenador", 220}, {'M', 3, "Data", 90}, {'E', 5, "Valor", 90}},
       {{"Funcionario", "Coordenador", true}, {"DataTelefone", "Data", false}, {"Valor", "VALOR", false}}},
      {"Lançamento de Manutenção Veicular",
       {{'L', 7, "Placa Veículo", 90}, {'L', 8, "Funcionário - Condutor", 160}, {'M', 4, "Data", 90},
        {'E', 6, "Km", 70}, {'E', 7, "Manutenção", 130}, {'L', 9, "Oficina", 150}, {'E', 8, "Valor", 80}},
       {{"PlacaVeiculo", "Placa Veículo", true},
        {"Funcionario", "Funcionário - Condutor", true},
        {"DataManutencao", "Data", false},
        {"Km", "KM", false},
        {"TipoManutencao", "Manutenção", false},
        {"Fornecedor", "Oficina", true},
        {"Valor", "VALOR", false}}},
      {"Lançamento de Despesas Gerias",
       {{'L', 10, "Funcionário - Coordenador", 220}, {'M', 5, "Data", 90}, {'E', 9, "Despesa", 180},
        {'E', 10, "Valor", 90}},
       {{"Funcionario", "Funcionário - Coordenador", true},
        {"DataDespesa", "Data", false},
        {"TipoDespesa", "Despesa", false},
        {"Valor", "VALOR", false}}},
  };
  return abas;
}

// What the meal and the fuel-type boxes offer; the lists' cells of those
// columns offer the same.
const std::vector<std::string> kRefeicoes = {"CAFÉ DA MANHÃ", "ALMOÇO", "CAFÉ DA TARDE", "JANTAR"};
// "OUTROS" is compared literally in Lanca and EditaOutros; changing its spelling here alone would
// stop both from asking for the free text.
const std::vector<std::string> kCombustiveis = {"ÁLCOOL", "GASOLINA", "DIESEL", "OUTROS"};

Date ParaDate(const QDate& d) { return Date{d.year(), d.month(), d.day()}; }

}  // namespace

// With neither an argument nor MD the connection stays null; FormShow and totalizar then return
// without touching the database.
TCtrlConsumoForm1::TCtrlConsumoForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "CtrlConsumoForm1", "Controle de Consumo"),
      conn_(conexao ? conexao : (MD ? MD->ZConnection1 : nullptr)) {
  // The newest form takes over the global pointer, and the destructor clears it only if it still
  // points to the form being destroyed.
  CtrlConsumoForm1 = this;
  SetGlobal(CtrlConsumoForm1);
  SetBorderStyle(bsNone);
  SetClientSize(980, 560);
  // The form must receive keys before the focused control does, or F2 and F8 pressed inside an
  // input would not reach OnKeyDown.
  SetKeyPreview(true);
  const core::TitleBar bar =
      core::CriaBarraTitulo(this, this, "   Controle de Consumo", 25, core::AjustaCorTema(RGB(52, 135, 255)));
  PanelBlue = bar.PanelBlue;
  if (bar.PanelClose) bar.PanelClose->SetVisible(false);  // the menu holding it closes it

  // The lists and entries are the edition module's, made by the edition's
  // entry before its menu opens; a form opened alone makes its own.
  md_ = system_tools::MD_Obrelta ? system_tools::MD_Obrelta : new system_tools::TMD_Obrelta(this, conn_);
  ZQuery1 = new db::Query(this, "ZQuery1");
  ZQuery1->SetConnection(conn_);
  // Same order as Consumo: totalizar, Lanca and Exclui pick the query by casting the kind to an
  // index. The data sources below follow the same order, so that each grid shows the query that
  // its tab's buttons act on.
  ZQyLanc = {md_->ZQyLancRefeicoes, md_->ZQyLancCombustiveis, md_->ZQyLancTelefones, md_->ZQyLancManutVeic,
             md_->ZQyLancDespesas};
  const std::array<db::DataSource*, 5> fontes_lanc = {md_->DS_TbLancRefeicoes, md_->DS_TbLancCombustiveis,
                                                       md_->DS_TbLancTelefones, md_->DS_TbLancManutVeic,
                                                       md_->DS_TbLancDespesas};
  // The list behind each lookup: its data source, key and shown field.
  struct Lista {
    TDataSource* fonte;
    const char* chave;
    const char* campo;
  };
  // Slot 0 is a blank filler so that the lookup's number is the index. Lookups 3 and 7, the plates
  // of the fuel and maintenance tabs, share one source, and their key is the plate text instead of
  // a numeric code.
  const Lista listas[11] = {{},
                            {md_->DS_TbCadFuncionarios_Ref, "CodFuncionario", "Nome"},
                            {md_->DS_TbCadFornecedores_Ref, "CodFornecedor", "Nome"},
                            {md_->DS_TbCadVeiculos, "Placa", "Placa"},
                            {md_->DS_TbCadFuncionarios_Comb, "CodFuncionario", "Nome"},
                            {md_->DS_TbCadFornecedores_Comb, "CodFornecedor", "Nome"},
                            {md_->DS_TbCadFuncionarios_Tel, "CodFuncionario", "Nome"},
                            {md_->DS_TbCadVeiculos, "Placa", "Placa"},
                            {md_->DS_QyCadFuncionarios_Manut, "CodFuncionario", "Nome"},
                            {md_->DS_QyCadFornecedores_Manut, "CodFornecedor", "Nome"},
                            {md_->DS_QyCadFuncionarios_Desp, "CodFuncionario", "Nome"}};

  MainMenu1 = new TMainMenu(this, "MainMenu1");
  auto* cadastros = new TMenuItem(this, "Cadastros1", MainMenu1->Items(), "Cadastros");
  using Clique = void (TCtrlConsumoForm1::*)();
  for (auto [nome, legenda, clique] :
       {std::tuple<const char*, const char*, Clique>{"Fornecedores1", "Fornecedores", &TCtrlConsumoForm1::Fornecedores1Click},
        {"Funcionrios1", "Funcionários", &TCtrlConsumoForm1::Funcionrios1Click},
        {"Veculos1", "Veículos", &TCtrlConsumoForm1::Veculos1Click}}) {
    auto* m = new TMenuItem(this, nome, cadastros, legenda);
    // The handler copies the member pointer, since the loop variable is gone by the time the item
    // is clicked.
    m->OnClick = [this, clique = clique](TObject*) { (this->*clique)(); };
  }

  PanelStatus = new TPanel(this, "PanelStatus", this);
  PanelStatus->SetAlign(alBottom);
  PanelStatus->SetHeight(22);
  PanelStatus->SetCaption("   F8 = Trocar Período   |");
  PageControl1 = new TPageControl(this, "PageControl1", this);
  PageControl1->SetAlign(alClient);

  // Runs on across the tabs: 5 + 8 + 3 + 7 + 4 inputs give Label1 to Label27, and the totals take
  // Label28 to Label32. One more input would make two labels named Label28 unless the totals' base
  // moves as well.
  int label = 1;
  for (size_t a = 0; a < Abas().size(); ++a) {
    const Aba& aba = Abas()[a];
    auto* tab = new TTabSheet(this, "TabSheet" + std::to_string(a + 1), PageControl1);
    tab->SetCaption(aba.legenda);
    TabSheet[a] = tab;
    // Each input advances this by its width plus 6, and "Lançar" lands after the last one. On the
    // meal tab it goes 8, 214, 310, 516, 672 and 768; on the fuel tab the button starts at 866 and
    // ends at 946, inside the 980 of the form.
    int left = 8;
    for (const Entrada& e : aba.entradas) {
      auto* l = new TLabel(this, "Label" + std::to_string(label++), tab);
      l->SetBounds(left, 8, e.largura, 16);
      l->SetCaption(e.rotulo);
      TWinControl* c = nullptr;
      const std::string n = std::to_string(e.numero);
      if (e.tipo == 'L') {
        auto* b = new TDBLookupComboBox(this, "DBLookupComboBox" + n, tab);
        const Lista& li = listas[e.numero];
        b->SetListSource(li.fonte);
        b->SetKeyField(li.chave);
        b->SetListField(li.campo);
        DBLookupComboBox[e.numero] = b;
        c = b;
      } else if (e.tipo == 'M') {
        auto* m = new TMaskEdit(this, "MaskEdit" + n, tab);
        // The 1 in the mask's second field keeps the slashes in the text, so an untouched date box
        // need not read as an empty string. That is why Lanca asks DataVazia instead of comparing
        // the text.
        m->SetEditMask("!99/99/0000;1;_");
        MaskEdit[e.numero] = m;
        c = m;
      } else if (e.tipo == 'E') {
        auto* t = new TEdit(this, "Edit" + n, tab);
        // The texts are typed in upper case; the amounts, Km and volume take
        // digits (their key filter below).
        if (e.numero == 7 || e.numero == 9) t->SetCharCase(ecUpperCase);
        Edit[e.numero] = t;
        c = t;
      } else {
        auto* cb = new TComboBox(this, "ComboBox" + n, tab);
        cb->SetCharCase(ecUpperCase);
        for (const std::string& item : e.numero == 1 ? kRefeicoes : kCombustiveis) cb->Items().Add(item);
        (e.numero == 1 ? ComboBox1 : ComboBox2) = cb;
        c = cb;
      }
      c->SetBounds(left, 24, e.largura, 22);
      left += e.largura + 6;
    }
    // The handlers below capture this copy by value, which ties each button to its own kind after
    // the loop has moved on.
    const Consumo tipo = static_cast<Consumo>(a);
    auto* lancar = new TBitBtn(this, "BitBtn" + std::to_string(a + 1), tab);
    lancar->SetBounds(left, 20, 80, 28);
    lancar->SetCaption("Lançar");
    lancar->OnClick = [this, tipo](TObject*) { Lanca(tipo); };
    BitBtn[a + 1] = lancar;

    auto* grade = new TDBGrid(this, "DBGrid" + std::to_string(a + 1), tab);
    grade->SetBounds(8, 56, 956, 360);
    // The cells not marked read-only are edited in place and posted to the entry table.
    grade->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
    grade->SetDataSource(fontes_lanc[a]);
    for (auto [campo, titulo, so_leitura] : aba.colunas) {
      TColumn* col = grade->Columns().Add();
      col->FieldName = campo;
      col->Title.Caption = titulo;
      col->ReadOnly = so_leitura;
      col->Width = 120;
      // The meal and the fuel type are picked from their lists (or typed).
      const int coluna = grade->Columns().Count() - 1;
      // The string_view compares the characters; comparing the two const char pointers would
      // compare addresses.
      if (std::string_view(campo) == "Refeicao") registries::PoeListaDeEscolha(grade->View(), coluna, kRefeicoes);
      if (std::string_view(campo) == "TipoCombustivel")
        registries::PoeListaDeEscolha(grade->View(), coluna, kCombustiveis);
    }
    DBGrid[a] = grade;
    auto* total = new TLabel(this, "Label" + std::to_string(28 + a), tab);
    total->SetBounds(8, 426, 400, 20);
    total->Font().SetStyle(TFontStyles{fsBold});
    total->Font().SetColor(clRed);
    LabelTotal[a] = total;
    auto* excluir = new TSpeedButton(this, "SpeedButton" + std::to_string(a + 1), tab);
    excluir->SetBounds(760, 422, 96, 28);
    excluir->SetCaption("Excluir");
    excluir->OnClick = [this, tipo](TObject*) { Exclui(tipo); };
    SpeedButton[a + 1] = excluir;
    auto* imprimir = new TSpeedButton(this, "SpeedButton" + std::to_string(a + 6), tab);
    imprimir->SetBounds(864, 422, 96, 28);
    imprimir->SetCaption("Imprimir");
    // The print menu is made by its registered name without an owner, so the unique_ptr frees it
    // on each way out. If the class is not registered or has another type, the click does nothing.
    // The kind is set both in TipoConsumo and on the menu before it is shown.
    imprimir->OnClick = [this, tipo](TObject*) {
      auto fabrica = core::FabricaDoModulo("TCtrlConsumoMenuImpForm1");
      if (!fabrica) return;
      std::unique_ptr<TForm> forma(fabrica(nullptr));
      auto* menu = dynamic_cast<TCtrlConsumoMenuImpForm1*>(forma.get());
      if (!menu) return;
      TipoConsumo = TipoConsumoTexto(tipo);
      menu->MostraTipo(tipo);
      menu->ShowModal();
    };
    SpeedButton[a + 6] = imprimir;
  }
  // Meals paint red while their duplicate warning is on screen.
  DBGrid[0]->OnDrawColumnCell = [this](TObject*, const TRect& r, int c, TColumn* col, TGridDrawState st) {
    // The colour depends on the flag alone and not on the row, so while the warning is up the
    // whole list turns red, not just the repeated meal. Lanca invalidates the grid after each
    // change of the flag, which is what triggers this repaint.
    TCanvas* cv = DBGrid[0]->Canvas();
    if (!cv) return;
    cv->Brush.Color = core::AjustaCorTema(RefeicaoDuplicada == "S" ? RGB(255, 0, 0) : RGB(0xEE, 0xF8, 0xF9));
    DBGrid[0]->DefaultDrawColumnCell(r, c, col, st);
  };
  // Amounts, Km and volume take digits and one decimal separator only.
  for (int n : {1, 2, 3, 4, 5, 6, 8, 10}) SoValores(Edit[n]);
  PageControl1->OnChange = [this](TObject*) {
    PanelStatus->SetCaption(PageControl1->ActivePageIndex() == 1 ? "   F2 = Editar OUTROS   |   F8 = Trocar Período   |"
                                                                  : "   F8 = Trocar Período   |");
  };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F8) TrocaPeriodo();
    if (key == VK_F2 && PageControl1->ActivePageIndex() == 1) EditaOutros();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  // The queries and lists are closed but not freed, since they are the module's; the next FormShow
  // opens them again.
  OnClose = [this](TObject*, TCloseAction&) {
    ZQuery1->Close();
    for (db::Query* q : ZQyLanc) q->Close();
    for (db::Dataset* q : Listas())
      q->Close();
  };
  Created();
}

TCtrlConsumoForm1::~TCtrlConsumoForm1() {
  if (CtrlConsumoForm1 == this) CtrlConsumoForm1 = nullptr;
}

// The registry form has no owner and is freed when the block ends. An unregistered class shows
// nothing, yet the refresh still runs. Since that is the full show step, it also empties
// half-typed inputs, settles the period anew and returns to the first tab.
void TCtrlConsumoForm1::AbreCadastro(const char* classe) {
  if (auto fabrica = core::FabricaDoModulo(classe)) {
    std::unique_ptr<TForm> f(fabrica(nullptr));
    f->ShowModal();
  }
  // The lists and totals read again.
  FormShow();
}

void TCtrlConsumoForm1::Fornecedores1Click() { AbreCadastro("TCadFornecedoresForm1"); }
void TCtrlConsumoForm1::Funcionrios1Click() { AbreCadastro("TCadFuncionarios1Form1"); }
void TCtrlConsumoForm1::Veculos1Click() { AbreCadastro("TCadVeiculosForm1"); }

// The nine data sets behind the ten lookups, the vehicles serving two of them. The entry queries
// are not among them and are closed through ZQyLanc.
std::vector<db::Dataset*> TCtrlConsumoForm1::Listas() const {
  return {md_->ZTbCadFuncionarios_Ref,  md_->ZQyCadFornecedores_Ref,  md_->ZTbCadVeiculos,
          md_->ZQyCadFuncionarios_Comb, md_->ZQyCadFornecedores_Comb, md_->ZQyCadFuncionarios_Tel,
          md_->ZQyCadFuncionarios_Manut, md_->ZQyCadFornecedores_Manut, md_->ZQyCadFuncionarios_Desp};
}

// Starts from the current month and replaces it only with a complete and valid choice left in the
// period form. An invalid one is passed over without a message here, while TrocaPeriodo reports
// it.
void TCtrlConsumoForm1::LePeriodo() {
  const Date hoje = Date::Today();
  inicio_ = Date{hoje.year, hoje.month, 1};
  // The last day comes from the first of the next month less one day, so month lengths and leap
  // years need no table: for February 2024, 1 March less a day gives the 29th.
  fim_ = ParaDate(QDate(hoje.year, hoje.month, 1).addMonths(1).addDays(-1));
  if (!core::PeriodoForm1) return;
  const core::PeriodoLido p = core::LePeriodo(*core::PeriodoForm1);
  if (p.informado && p.erro.empty()) {
    inicio_ = ParaDate(p.inicio);
    fim_ = ParaDate(p.fim);
  }
}

// The order matters: the tables must exist before they are opened, and the period must be known
// before totalizar binds it. Runs on show and again after each registry opened from the menu.
void TCtrlConsumoForm1::FormShow() {
  if (!conn_) return;
  // The entry tables the database lacks, then the vehicles, each statement
  // through the main data module's general query.
  system_tools::CriaTabelasObreltaQueFaltam(
      *conn_, {"LancRefeicoes", "LancCombustiveis", "LancTelefones", "LancManutVeic", "LancDespesas"});
  system_tools::CriaTabelasObreltaQueFaltam(*conn_, {"CadVeiculos"});
  // The registries re-read: the tables whole, the queries with their one
  // filter.
  for (db::Table* t : {md_->ZTbCadVeiculos, md_->ZTbCadFuncionarios_Ref}) {
    t->Close();
    t->Open();
  }
  // The query is closed before its text is replaced, and the parameter is bound after it, because
  // Par0 exists only once the new text is in place.
  auto filtra = [](db::Query* q, const char* sql, const char* valor) {
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(sql);
    q->ParamByName("Par0")->SetAsString(valor);
    q->Open();
  };
  constexpr const char* kFornecedores = "SELECT * FROM CadFornecedores WHERE TipoFornec = :Par0";
  constexpr const char* kFuncionarios = "SELECT * FROM CadFuncionarios WHERE Funcao = :Par0";
  filtra(md_->ZQyCadFornecedores_Ref, kFornecedores, "RESTAURANTE");
  filtra(md_->ZQyCadFornecedores_Comb, kFornecedores, "POSTO");
  filtra(md_->ZQyCadFornecedores_Manut, kFornecedores, "OFICINA");
  // These four lists offer coordinators only, including the drivers on the fuel and maintenance
  // tabs; the meal tab reads the whole employee table.
  for (db::Query* q : {md_->ZQyCadFuncionarios_Comb, md_->ZQyCadFuncionarios_Tel, md_->ZQyCadFuncionarios_Manut,
                       md_->ZQyCadFuncionarios_Desp})
    filtra(q, kFuncionarios, "COORDENADOR");
  LePeriodo();
  totalizar();
  for (const FatosConsumo& k : TiposConsumo()) LimpaEntradas(k.tipo);
  PageControl1->SetActivePageIndex(0);
}

// Reopens all five queries on the current period, whichever tab is showing, and adds up the rows
// just fetched. Lanca and TrocaPeriodo end here so that the lists and totals reflect the change.
void TCtrlConsumoForm1::totalizar() {
  if (!conn_) return;
  for (const FatosConsumo& k : TiposConsumo()) {
    const int i = static_cast<int>(k.tipo);
    db::Query* q = ZQyLanc[i];
    q->Close();
    q->SQL.Clear();
    // Table and column names cannot be bound as parameters, so they come from the fixed facts of
    // the kind, while the dates are bound. BETWEEN includes both ends, so entries of the first and
    // the last day count.
    q->SQL.Add(std::string("SELECT * FROM ") + k.tabela + " WHERE " + k.coluna_data + " BETWEEN :Inicio AND :Fim" +
               (k.tipo == Consumo::Combustiveis ? " ORDER BY DataCombustivel, Km" : ""));
    q->ParamByName("Inicio")->SetAsDate(inicio_);
    q->ParamByName("Fim")->SetAsDate(fim_);
    q->Open();
    // The listed entries added up row by row; the window stays responsive
    // while a long list is walked.
    long double total = 0;
    // This walks the same query that the grid displays and does not put the cursor back on the row
    // it had before.
    for (q->First(); !q->Eof(); q->Next()) {
      total += q->FieldByName("Valor")->AsFloat();
      if (Application) Application->ProcessMessages();
    }
    LabelTotal[i]->SetCaption(TextoTotal(static_cast<double>(total)));
  }
}

void TCtrlConsumoForm1::LimpaEntradas(Consumo tipo) {
  for (const Entrada& e : Abas()[static_cast<size_t>(tipo)].entradas) {
    // A default Value is null, which is exactly what Lanca's required-field check takes as
    // "nothing chosen".
    if (e.tipo == 'L') DBLookupComboBox[e.numero]->SetKeyValue(db::Value());
    if (e.tipo == 'M') MaskEdit[e.numero]->SetText("");
    if (e.tipo == 'E') Edit[e.numero]->SetText("");
    if (e.tipo == 'C') (e.numero == 1 ? ComboBox1 : ComboBox2)->SetText("");
  }
}

// The meal entries as the list shows them now (the period shown when it was
// last opened); the list's current row is kept.
std::vector<Lancamento> TCtrlConsumoForm1::RefeicoesListadas() {
  std::vector<Lancamento> out;
  db::Query* q = ZQyLanc[static_cast<size_t>(Consumo::Refeicoes)];
  // A closed list yields no entries, so the repeated-meal check finds nothing to compare with.
  if (!q->Active()) return out;
  const db::Bookmark marca = q->GetBookmark();
  // With the controls detached the grid does not scroll along during the walk; they must be
  // attached again after the bookmark is restored.
  q->DisableControls();
  for (q->First(); !q->Eof(); q->Next()) {
    Lancamento l;
    const db::Field* f = q->FieldByName("CodFuncionario");
    // A null employee becomes 0, whereas a null date or supplier below keeps the default of
    // Lancamento.
    l.cod_funcionario = f->IsNull() ? 0 : f->AsInteger();
    f = q->FieldByName("DataRefeicao");
    if (!f->IsNull()) l.data = f->AsDate();
    f = q->FieldByName("CodFornecedor");
    if (!f->IsNull()) l.cod_fornecedor = f->AsInteger();
    l.tipo = q->FieldByName("Refeicao")->AsString();
    out.push_back(std::move(l));
  }
  if (q->BookmarkValid(marca)) q->GotoBookmark(marca);
  q->EnableControls();
  return out;
}

// Nothing is written until the inputs are complete and converted, so an entry stopped by a missing
// field or a bad number leaves what was typed in place for correction.
void TCtrlConsumoForm1::Lanca(Consumo tipo) {
  const Aba& aba = Abas()[static_cast<size_t>(tipo)];
  // Every input is required but the fuel station.
  for (const Entrada& e : aba.entradas) {
    // Lookup 5 is the station on the fuel tab.
    const bool opcional = tipo == Consumo::Combustiveis && e.tipo == 'L' && e.numero == 5;
    bool vazio = false;
    if (e.tipo == 'L') vazio = DBLookupComboBox[e.numero]->KeyValue().IsNull();
    if (e.tipo == 'M') vazio = DataVazia(MaskEdit[e.numero]);
    // Only an empty box is missing: blanks are what the user typed.
    if (e.tipo == 'E') vazio = Edit[e.numero]->Text().empty();
    if (e.tipo == 'C') vazio = (e.numero == 1 ? ComboBox1 : ComboBox2)->Text().empty();
    if (vazio && !opcional) {
      ShowMessage(kCamposObrigatorios);
      return;
    }
  }
  // A number or date that does not convert stops the entry with the
  // converter's own error in the application's error box.
  Lancamento l;
  {
    // Stores both the code and the name as shown at this moment. The lookup must have a key, which
    // the loop above has already ensured.
    auto pessoa = [&](int n) {
      l.cod_funcionario = static_cast<int>(DBLookupComboBox[n]->KeyValue().ToInt64());
      l.funcionario = DBLookupComboBox[n]->Text();
    };
    // Returning on a null key matters for the optional station: the entry then keeps its default
    // supplier fields. The other suppliers were required above.
    auto fornecedor = [&](int n) {
      if (DBLookupComboBox[n]->KeyValue().IsNull()) return;
      l.cod_fornecedor = static_cast<int>(DBLookupComboBox[n]->KeyValue().ToInt64());
      l.fornecedor = DBLookupComboBox[n]->Text();
    };
    auto data = [&](int n) { l.data = convert::ParseDate(MaskEdit[n]->Text(), "Data"); };
    // The field tipo is shared: it holds the meal, the fuel type, the maintenance or the expense
    // according to the kind, and phones leave it unset.
    switch (tipo) {
      case Consumo::Refeicoes:
        pessoa(1), data(1), fornecedor(2);
        l.tipo = ComboBox1->Text();
        l.valor = LeNumero(Edit[1]->Text(), "Valor");
        break;
      case Consumo::Combustiveis:
        // The plate is taken as text because it is itself the key of the vehicle list.
        l.placa = DBLookupComboBox[3]->KeyValue().ToText();
        pessoa(4), data(2), fornecedor(5);
        l.km = LeNumero(Edit[2]->Text(), "Km");
        l.volume = LeNumero(Edit[3]->Text(), "Volume");
        l.tipo = ComboBox2->Text();
        l.valor = LeNumero(Edit[4]->Text(), "Valor");
        break;
      case Consumo::Telefones:
        pessoa(6), data(3);
        l.valor = LeNumero(Edit[5]->Text(), "Valor");
        break;
      case Consumo::ManutVeic:
        l.placa = DBLookupComboBox[7]->KeyValue().ToText();
        pessoa(8), data(4), fornecedor(9);
        l.km = LeNumero(Edit[6]->Text(), "Km");
        l.tipo = Edit[7]->Text();
        l.valor = LeNumero(Edit[8]->Text(), "Valor");
        break;
      case Consumo::Despesas:
        pessoa(10), data(5);
        l.tipo = Edit[9]->Text();
        l.valor = LeNumero(Edit[10]->Text(), "Valor");
        break;
    }
  }
  // A repeated meal only warns: after the message the entry goes on to be written. The comparison
  // covers the listed period, so a meal dated outside it is not matched against others of its day.
  if (tipo == Consumo::Refeicoes && RefeicaoRepetida(RefeicoesListadas(), l)) {
    // The flag is raised before the message and lowered after it, because ShowMessage blocks while
    // the grid is painted behind it.
    RefeicaoDuplicada = "S";
    DBGrid[0]->Invalidate();
    ShowMessage(kRefeicaoRepetida);
    RefeicaoDuplicada = "N";
    DBGrid[0]->Invalidate();
  }
  // The combo turns typing into upper case, so a typed "outros" matches as well. Cancelling the
  // question does not cancel the entry; it is written without the free text.
  if (tipo == Consumo::Combustiveis && l.tipo == "OUTROS") {
    std::string outros;
    if (InputQuery("Especificar OUTROS", "Outros: ", outros)) l.outros = Maiusculas(outros);
  }
  // A false result is reported as a refused Km: the inputs stay as typed, the lists are not read
  // again, and the Km box of the maintenance tab takes the focus if it can.
  if (!GravaLancamento(*conn_, tipo, l, *ZQuery1)) {
    ShowMessage(kKmRecusado);
    if (Edit[6]->CanFocus()) Edit[6]->SetFocus();
    return;
  }
  LimpaEntradas(tipo);
  // Each tab in Abas() begins with a lookup (1, 3, 6, 7 and 10), which is what makes this number
  // valid as an index of DBLookupComboBox. A tab starting with another control type would focus
  // the wrong box.
  const int primeira = Abas()[static_cast<size_t>(tipo)].entradas.front().numero;
  if (DBLookupComboBox[primeira]->CanFocus()) DBLookupComboBox[primeira]->SetFocus();
  totalizar();
}

void TCtrlConsumoForm1::Exclui(Consumo tipo) {
  db::Query* q = ZQyLanc[static_cast<size_t>(tipo)];
  // The query must be open before it can be asked whether it has rows. The row deleted below is
  // the current one, meaning the one selected in the grid.
  if (!q->Active() || q->IsEmpty()) return;
  if (Dialogs().MessageBox("Confirma a exclusão do registro?", "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  q->Delete();
}

// The result of ShowModal is not looked at: what the boxes hold afterwards counts, however the
// form was closed.
void TCtrlConsumoForm1::TrocaPeriodo() {
  core::TPeriodoForm1* p = core::CriaPeriodoForm1();
  p->ShowModal();
  const core::PeriodoLido lido = core::LePeriodo(*p);
  // A date typed but invalid names its box; only an untouched period asks
  // for one.
  if (!lido.erro.empty()) {
    ShowMessage(lido.erro);
    return;
  }
  if (!lido.informado) {
    ShowMessage(
        "É necessário selecionar um MÊS e ANO para vigência e um PERÍODO para exibir os lançamentos!");
    return;
  }
  // Reached only with a valid period, so after either message above the former dates and lists
  // stay as they were.
  inicio_ = ParaDate(lido.inicio);
  fim_ = ParaDate(lido.fim);
  totalizar();
}

void TCtrlConsumoForm1::EditaOutros() {
  db::Query* q = ZQyLanc[1];
  // The tests run left to right, so the field is read only from an open query with a current row.
  // Index 1 is the fuel list, the same number as its tab.
  if (!q->Active() || q->IsEmpty() || text::Trim(q->FieldByName("TipoCombustivel")->AsString()) != "OUTROS") {
    ShowMessage("A função F2 só está disponível quando o tipo de combustível for OUTROS");
    return;
  }
  const std::string atual = text::Trim(q->FieldByName("Outros")->AsString());
  // InputBox gives back the text it was offered when cancelled, so cancelling writes the present
  // value again, trimmed and in upper case.
  const std::string novo = InputBox("Especificar OUTROS", "Outros: ", atual);
  // The row must be in edit state before the field is set, and Post is what stores it.
  q->Edit();
  q->FieldByName("Outros")->SetAsString(Maiusculas(novo));
  q->Post();
  q->Refresh();
}

}  // namespace quinvo::editions::obrelta
