/*
 * Runs the A B C curve screen, from the choice of kind and period to the ranked grid, the preview
 * and the text file. Pesquisar reads the sales, builds the curve inside a transaction on the local
 * work tables and keeps the ranking in resultado_ once that is committed. Imprimir and Exportar
 * work from resultado_, so they do not query again and do nothing useful before a search. Libera
 * closes and empties the work tables; it runs when the form shows, before each search, on close
 * and on destruction.
 */
#include "reports/forms/curva_abc_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/report/preview.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "prints/report_base/number_format.h"
#include "reports/data/abc_curve_data.h"
#include "reports/report_files.h"

namespace quinvo::reports {

using namespace quinvo::ui;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);
// What EditText gives for an untouched date box: the mask's blank character in each digit's place,
// with the slashes kept.
constexpr const char* kVazia = "__/__/____";

void Aviso(const std::string& t) { Dialogs().MessageBox(t, "Aviso", MB_OK | MB_ICONWARNING); }

// The display formats of the work tables' figures, shown with the machine's
// separators as the report prints them.
void FormataCampos(db::Table& t) {
  // A field the table lacks is skipped, so one list of names serves both work tables.
  auto formata = [&t](const char* campo, const char* formato) {
    if (db::Field* f = t.FindField(campo)) {
      f->DisplayFormat = formato;
      f->NumberFormatter = prints::FormatarComMascaraMaquina;
    }
  };
  for (const char* c : {"QtdeConsumida", "CustoUnitario", "CustoTotal"}) formata(c, "#,###0.00");
  for (const char* c : {"Percentual", "PercAcumulado"}) formata(c, "#,###0.000");
}

// Any other text, an empty one included, gets the pale colour at the end.
TColor CorDaClasse(const std::string& c) {
  if (c == "A") return RGB(153, 180, 209);
  if (c == "B") return RGB(149, 174, 150);
  if (c == "C") return RGB(182, 172, 141);
  if (c == "D") return RGB(255, 64, 64);
  return RGB(238, 248, 249);
}

}  // namespace

// Titulo and Linhas must be filled before this call, since the document is built from them here.
void TRelatCurvaABCForm1::Preview() const {
  const report::Document d = Documento();
  report::PreviewOptions o;
  o.caption = "Relat. Curva A B C";
  report::ShowPreview(d, o);
}

TCurvaABCForm1::TCurvaABCForm1(TComponent* owner) : TForm(owner, "CurvaABCForm1", "Curva A B C") {
  CurvaABCForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(960, 600);
  SetColor(clBlack);
  SetPadding(1);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Curva A B C", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alClient);
  Panel1->SetColor(RGB(249, 249, 249));
  Panel1->SetBevelOuter(bvNone);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(8, 6, 944, 80);
  GroupBox1->SetCaption("PARÂMETROS PARA PESQUISA");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(12, 24, 100, 20);
  RadioButton1->SetCaption("Clientes");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(12, 46, 100, 20);
  RadioButton2->SetCaption("Produtos");
  RadioButton3 = new TRadioButton(this, "RadioButton3", GroupBox1);
  RadioButton3->SetBounds(120, 24, 100, 20);
  RadioButton3->SetCaption("Serviços");
  GroupBox4 = new TGroupBox(this, "GroupBox4", GroupBox1);
  GroupBox4->SetBounds(240, 14, 280, 58);
  GroupBox4->SetCaption("Período ideal: últimos 12 meses");
  auto* de = new TLabel(this, "Label1", GroupBox4);
  de->SetBounds(8, 26, 70, 16);
  de->SetCaption("Período de");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", GroupBox4);
  MaskEdit1->SetBounds(78, 22, 86, 22);
  // The 1 keeps the slashes in Text, which ParseDate receives, and the underscore is the blank
  // that kVazia is compared with.
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  auto* ate = new TLabel(this, "Label2", GroupBox4);
  ate->SetBounds(168, 26, 24, 16);
  ate->SetCaption("até");
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", GroupBox4);
  MaskEdit2->SetBounds(190, 22, 86, 22);
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  BitBtn1 = new TBitBtn(this, "BitBtn1", GroupBox1);
  BitBtn1->SetBounds(540, 26, 120, 32);
  BitBtn1->SetCaption("Pesquisar");
  auto* legenda = new TLabel(this, "Label3", GroupBox1);
  legenda->SetBounds(680, 34, 260, 16);
  legenda->SetCaption("sendo A = 70% | B = 20% | C = 10% | D = 0%");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(8, 94, 944, 430);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  const std::pair<const char*, const char*> colunas[] = {
      {"Referencia", "Referência"},  {"QtdeConsumida", "Qtde. Consumida"}, {"CustoUnitario", "Custo Unit."},
      {"CustoTotal", "Custo Total"}, {"Percentual", "Perc. %"},            {"PercAcumulado", "Perc. Acum."},
      {"Classificacao", "Classif."}};
  for (const auto& [campo, titulo] : colunas) {
    auto* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    // The name is wrapped in std::string so that its characters are compared and not two pointers.
    c->Width = std::string(campo) == "Referencia" ? 330 : 95;
  }
  // Index 6 is "Classificacao", the seventh entry of colunas; a column added before it moves this
  // index.
  DBGrid1->Columns()[6]->Alignment = taCenter;
  DBGrid1->SetDataSource(DataSource1);
  // The class is read from the row being drawn, so all the cells of a row share one colour. The
  // brush is set before the default drawing, which then paints the text.
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& rect, int col, TColumn* column, TGridDrawState state) {
    if (TCanvas* cv = DBGrid1->Canvas())
      cv->Brush.Color = core::AjustaCorTema(CorDaClasse(text::Trim(DBGrid1->DrawingText("Classificacao"))));
    DBGrid1->DefaultDrawColumnCell(rect, col, column, state);
  };
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", Panel1);
  SpeedButton3->SetBounds(8, 532, 120, 30);
  SpeedButton3->SetCaption("Imprimir");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(136, 532, 120, 30);
  SpeedButton1->SetCaption("Exportar");

  BitBtn1->OnClick = [this](TObject*) { Pesquisar(); };
  SpeedButton3->OnClick = [this](TObject*) { Imprimir(); };
  SpeedButton1->OnClick = [this](TObject*) { Exportar(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Reinicia(); };
  OnClose = [this](TObject*, TCloseAction&) { Libera(); };
  // Comes last, when the controls and handlers are in place.
  Created();
}

// An exception leaving a destructor would end the program, so a failure in the cleanup is dropped
// here. The global is cleared only if it still points to this form, as a newer one may have taken
// it.
TCurvaABCForm1::~TCurvaABCForm1() {
  try {
    Libera();
  } catch (...) {
  }
  if (CurvaABCForm1 == this) CurvaABCForm1 = nullptr;
}

void TCurvaABCForm1::Libera() {
  if (!MD_SQLite) return;
  // The tables are closed before their rows are deleted through the connection, so no open dataset
  // is left showing rows that are gone.
  for (const char* t : {"CurvaABC", "CurvaABC_1"})
    if (db::Table* tb = MD_SQLite->Tabela(t)) tb->Close();
  LimpaCurvaABC(*MD_SQLite->FDConnection1);
  resultado_.clear();
}

// No kind is preselected, so the user has to choose one before Pesquisar goes on.
void TCurvaABCForm1::Reinicia() {
  Libera();
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  RadioButton3->SetChecked(false);
  if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
}

// Clientes is also the answer when no button is checked; Pesquisar turns that case away before it
// asks.
TipoCurva TCurvaABCForm1::Tipo() const {
  if (RadioButton2->Checked()) return TipoCurva::Produtos;
  if (RadioButton3->Checked()) return TipoCurva::Servicos;
  return TipoCurva::Clientes;
}

void TCurvaABCForm1::Pesquisar() {
  // Clearing comes before the checks, so a refused search leaves no earlier ranking to print or
  // export.
  Libera();
  if (!RadioButton1->Checked() && !RadioButton2->Checked() && !RadioButton3->Checked()) {
    Aviso("É necessário selecionar se a pesquisa é por CLIENTE, PRODUTO ou SERVIÇO!");
    return;
  }
  if (MaskEdit1->EditText() == kVazia || MaskEdit2->EditText() == kVazia) {
    Aviso("É necessário digitar um período para a pesquisa!");
    return;
  }
  const Date de = convert::ParseDate(MaskEdit1->Text());
  const Date ate = convert::ParseDate(MaskEdit2->Text());
  if (!MD || !MD_SQLite) return;
  // The build shows no wait window; the window messages run per sale and item.
  const std::vector<VendaABC> vendas = VendasCurvaABC(*MD->ZConnection1, CodEmpresaAtual, de, ate,
                                                      Tipo() != TipoCurva::Clientes,
                                                      [] { Application->ProcessMessages(); });
  // Leaves before the transaction starts, with the work tables still empty.
  if (vendas.empty()) {
    Aviso("Não existem dados no período indicado para montar a Curva A B C");
    return;
  }
  db::Connection& local = *MD_SQLite->FDConnection1;
  db::Table* acumulada = MD_SQLite->Tabela("CurvaABC");
  db::Table* ranking = MD_SQLite->Tabela("CurvaABC_1");
  // The grid shows the rows of CurvaABC as they accumulate, then the ranking.
  local.StartTransaction();
  // Declared outside the try because the ranking is still needed after the commit.
  CurvaABC curva;
  try {
    // The grid is bound to the open table before the curve is built, so the rows can appear as the
    // callback adds them. Without the table the curve is still computed, only not shown in
    // progress.
    if (acumulada) {
      acumulada->Open();
      FormataCampos(*acumulada);
      DataSource1->SetDataSet(acumulada);
    }
    curva = MontaCurvaABC(Tipo(), vendas, [acumulada](const LinhaABC& l, bool nova) {
      if (acumulada) AcumulaCurvaABC(*acumulada, l, nova);
      Application->ProcessMessages();
    });
    GravaResultadoCurvaABC(local, curva.resultado);
    local.Commit();
  } catch (...) {
    // The transaction is undone first, then the tables are closed and emptied. The bare throw
    // passes on the original exception with its type.
    local.Rollback();
    Libera();
    throw;
  }
  // The ranking and its dates are stored only after the commit, so a failed search leaves
  // resultado_ empty.
  resultado_ = curva.resultado;
  de_ = de;
  ate_ = ate;
  // The grid moves from the accumulated rows to the saved ranking and starts at its first row.
  if (ranking) {
    ranking->Open();
    FormataCampos(*ranking);
    DataSource1->SetDataSet(ranking);
    ranking->First();
  }
}

// The report gets its own copy of the rows; with no ranking the button does nothing, without a
// message.
void TCurvaABCForm1::Imprimir() {
  if (resultado_.empty()) return;
  TRelatCurvaABCForm1 r;
  r.Titulo = TituloCurvaABC(Tipo());
  r.Linhas = resultado_;
  r.Preview();
}

void TCurvaABCForm1::Exportar() {
  if (resultado_.empty()) {
    Aviso("É necessário pesquisar um período!");
    return;
  }
  {
    // The inner block ends the wait scope before the message box opens.
    core::TEsperaScope espera;
    GravaTexto(TextoCurvaABC(resultado_), ArquivoCurvaABC(de_, ate_, Tipo()));
  }
  Dialogs().MessageBox("Arquivo criado em C:\\Quinvo\\TXT", "Informação", MB_OK | MB_ICONINFORMATION);
}

namespace {
// Built at program start, this ties the class name to a factory, so the form can be opened by
// name.
const core::ModuleRegistration kRegistro{"TCurvaABCForm1", [](TComponent* o) { return new TCurvaABCForm1(o); }};
}  // namespace

}  // namespace quinvo::reports
