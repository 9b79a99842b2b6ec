/*
 * Drives two contact screens: a phone catalogue of clients or suppliers, and a list of clients
 * without recent purchases. The catalogue opens one of its two own queries when a radio button is
 * clicked; typing a name and F3 both work on that open query. The other screen searches through
 * BuscaInativos, stores the result in a work table and shows it sorted through the shared
 * MD_SQLite query, from which F4 prints and F5 exports. Both print on the shared printer of
 * MD_Comum, or on one of their own when it is absent.
 */
#include "reports/forms/contact_forms.h"

#include <chrono>
#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/ui/dialogs.h"
#include "reports/data/contact_lists_data.h"
#include "reports/report_files.h"

namespace quinvo::reports {

using namespace quinvo::ui;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);
// The base text of the status bar: Localizar adds the total to it and Reinicia puts it back.
constexpr const char* kStatusInativos =
    "   F4 = Relat. Clientes Inativos   | F5 = Exportar p/ Excel   |   F7 = Limpar Formulário   |";

TColumn* Coluna(TDBGrid* grid, const char* campo, const char* titulo, int largura,
                TAlignment alinhamento = taLeftJustify) {
  auto* c = grid->Columns().Add();
  c->FieldName = campo;
  c->Title.Caption = titulo;
  c->Width = largura;
  c->Alignment = alinhamento;
  return c;
}

// The handler captures the grid it is installed on, so the pointer is valid whenever the handler
// is called by that grid.
void PintaGrade(TDBGrid* g) {
  g->OnDrawColumnCell = [g](TObject*, const TRect& rect, int col, TColumn* column, TGridDrawState state) {
    TCanvas* cv = g->Canvas();
    if (!cv) return;
    cv->Brush.Color = core::AjustaCorTema(RGB(0xEE, 0xF8, 0xF9));
    // The selected row gets a bold font and a filled background. The fill has to come before
    // DefaultDrawColumnCell, or it would cover the cell's text.
    if (state.count(TGridDrawFlag::gdSelected)) {
      cv->Font.SetStyle({fsBold});
      cv->Font.SetSize(8);
      cv->FillRect(rect);
    }
    g->DefaultDrawColumnCell(rect, col, column, state);
  };
}

// Gives back the body panel as the result and the status bar through `status`. The bar takes the
// bottom edge and the body, aligned to the client area, fills what is left.
TPanel* Corpo(TForm* f, TPanel*& status, const char* legenda) {
  status = new TPanel(f, "PanelStatusBar", f);
  status->SetAlign(alBottom);
  status->SetHeight(25);
  status->SetColor(RGB(249, 249, 249));
  status->SetAlignment(taLeftJustify);
  status->SetCaption(legenda);
  auto* p = new TPanel(f, "Panel1", f);
  p->SetAlign(alClient);
  p->SetColor(RGB(249, 249, 249));
  p->SetBevelOuter(bvNone);
  return p;
}

// The double cast is needed because the month and day types of chrono convert to unsigned and not
// directly to int; 5 March 2024 becomes {2024, 3, 5}.
Date DeYmd(std::chrono::year_month_day d) {
  return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day()))};
}

// Fields 2 and 3 of the "|" separated company text, each trimmed, joined again with " | " for the
// report headings.
std::string LegendaEmpresa() {
  return text::Trim(ExtraiCampo(2, "|", TextoEmpresa)) + " | " + text::Trim(ExtraiCampo(3, "|", TextoEmpresa));
}

}  // namespace

// ---- phone catalogue ----------------------------------------------------------

TCatalogoFoneForm1::TCatalogoFoneForm1(TComponent* owner) : TForm(owner, "CatalogoFoneForm1", "Catalogo Telefônico") {
  // The destructor resets this pointer only while it still refers to the same form.
  CatalogoFoneForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(860, 560);
  SetColor(clBlack);
  SetPadding(1);
  SetKeyPreview(true);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Catálogo Telefônico", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  // This form's close panel settles on a darker blue than the other forms'.
  PanelClose->OnMouseLeave = [close = PanelClose](TObject*) { close->SetColor(core::AjustaCorTema(RGB(0x37, 0x81, 0xC5))); };
  Panel1 = Corpo(this, PanelStatusBar, "   F3 = Listar Catálogo   |   F7 = Limpar Formulário   |");
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(8, 6, 300, 56);
  GroupBox1->SetCaption("PESQUISAR POR");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(12, 24, 120, 20);
  RadioButton1->SetCaption("Clientes");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(140, 24, 140, 20);
  RadioButton2->SetCaption("Fornecedores");
  auto* rotulo = new TLabel(this, "Label1", Panel1);
  rotulo->SetBounds(320, 12, 100, 16);
  rotulo->SetCaption("Nome");
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(320, 30, 530, 22);
  Edit1->SetCharCase(ecUpperCase);
  // One query for each list, owned by the form, so the catalogue does not disturb the queries
  // shared through the data modules. Without MD they have no connection.
  ZQuery1 = new db::Query(this, "ZQuery1");
  ZQuery2 = new db::Query(this, "ZQuery2");
  if (MD) {
    ZQuery1->SetConnection(MD->ZConnection1);
    ZQuery2->SetConnection(MD->ZConnection1);
  }
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource2 = new db::DataSource(this, "DataSource2");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid2 = new TDBGrid(this, "DBGrid2", Panel1);
  // Both grids take the same place on the form and differ in their columns; the radio buttons
  // decide which one is visible.
  for (TDBGrid* g : {DBGrid1, DBGrid2}) {
    g->SetBounds(8, 70, 842, 450);
    g->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
    PintaGrade(g);
  }
  Coluna(DBGrid1, "Nome", "Nome", 380);
  Coluna(DBGrid1, "DDD1_NF", "DDD NF", 60);
  Coluna(DBGrid1, "Fone1_NF", "Fone NF", 110);
  Coluna(DBGrid1, "Ramal1_NF", "Ramal NF", 70);
  Coluna(DBGrid1, "Fax_NF", "Fax NF", 110);
  Coluna(DBGrid2, "Nome", "Nome", 330);
  Coluna(DBGrid2, "DDD1", "DDD", 50);
  Coluna(DBGrid2, "Fone1", "Fone 1", 100);
  Coluna(DBGrid2, "Fone2", "Fone 2", 100);
  Coluna(DBGrid2, "Ramal1", "Ramal 1", 60);
  Coluna(DBGrid2, "Ramal2", "Ramal 2", 60);
  Coluna(DBGrid2, "Fax", "Fax", 100);
  DBGrid1->SetDataSource(DataSource1);
  DBGrid2->SetDataSource(DataSource2);
  DBGrid2->SetVisible(false);

  RadioButton1->OnClick = [this](TObject*) { RadioButton1Click(); };
  RadioButton2->OnClick = [this](TObject*) { RadioButton2Click(); };
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Edit1KeyUp(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  // F7 runs the same reset as showing the form.
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F3) TeclaF3();
    else if (key == VK_F7) Reinicia();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Reinicia(); };
  OnClose = [this](TObject*, TCloseAction&) {
    ZQuery1->Close();
    ZQuery2->Close();
  };
  Created();
}

// Only the printer is deleted here, as it was created with a null owner; the controls and queries
// belong to the form.
TCatalogoFoneForm1::~TCatalogoFoneForm1() {
  delete proprio_;
  if (CatalogoFoneForm1 == this) CatalogoFoneForm1 = nullptr;
}

// With both queries closed and neither button checked, typing a name and F3 have nothing to work
// on until a list is chosen.
void TCatalogoFoneForm1::Reinicia() {
  ZQuery1->Close();
  ZQuery2->Close();
  DataSource1->SetDataSet(ZQuery1);
  DataSource2->SetDataSet(ZQuery2);
  Edit1->SetText("");
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Sets up and opens the client query anew on each click, so a second click reads the table again.
// The supplier query is closed, which leaves one list open at a time.
void TCatalogoFoneForm1::RadioButton1Click() {
  DBGrid1->SetVisible(true);
  DBGrid2->SetVisible(false);
  ProgramaClientesCatalogo(*ZQuery1);
  ZQuery1->Open();
  ZQuery2->Close();
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// The mirror of RadioButton1Click for suppliers, with ZQuery2 and the second grid.
void TCatalogoFoneForm1::RadioButton2Click() {
  DBGrid1->SetVisible(false);
  DBGrid2->SetVisible(true);
  ZQuery1->Close();
  ProgramaFornecedoresCatalogo(*ZQuery2);
  ZQuery2->Open();
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Moves the cursor of the open list while the user types, without a new query: with the partial
// key, "MAR" can stop at "MARCOS". An empty box leaves the cursor where it is.
void TCatalogoFoneForm1::Edit1KeyUp() {
  if (Edit1->Text().empty()) return;
  db::Query* q = RadioButton1->Checked() ? ZQuery1 : RadioButton2->Checked() ? ZQuery2 : nullptr;
  if (q && q->Active()) q->Locate("Nome", db::Value(Edit1->Text()), {.partial_key = true});
}

// Prints the list that is open, or does nothing when no button is checked or the list is empty.
void TCatalogoFoneForm1::TeclaF3() {
  const bool fornecedores = RadioButton2->Checked();
  db::Query* q = RadioButton1->Checked() ? ZQuery1 : fornecedores ? ZQuery2 : nullptr;
  if (!q || !q->Active() || q->IsEmpty()) return;
  std::vector<LinhaCatalogo> linhas;
  // The rows are copied to a vector first, so printing does not depend on the cursor. This moves
  // the grid's row, and First() below returns it to the top.
  for (q->First(); !q->Eof(); q->Next()) {
    linhas.push_back(LeLinhaCatalogo(*q, fornecedores));
    // Lets the window repaint and respond during a long list.
    Application->ProcessMessages();
  }
  q->First();
  // A printer of the form's own is created at the first need and used again for later prints.
  report::TRDprint* r = MD_Comum && MD_Comum->RDprint1 ? MD_Comum->RDprint1 : nullptr;
  if (!r) {
    if (!proprio_) proprio_ = new report::TRDprint(nullptr, "RDprint1");
    r = proprio_;
  }
  CatalogoTelefonico(*r, fornecedores, linhas);
  r->Fechar();
}

// ---- inactive clients ---------------------------------------------------------

TClientesInativosForm1::TClientesInativosForm1(TComponent* owner)
    : TForm(owner, "ClientesInativosForm1", "Clientes Inativos") {
  ClientesInativosForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(1000, 580);
  SetColor(clBlack);
  SetPadding(1);
  SetKeyPreview(true);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Clientes Inativos", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = Corpo(this, PanelStatusBar, kStatusInativos);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(8, 6, 984, 64);
  GroupBox1->SetCaption("SELECIONE UM OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(12, 30, 160, 20);
  RadioButton1->SetCaption("Listagem por Pedidos");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(180, 30, 140, 20);
  RadioButton2->SetCaption("Listagem por NF");
  auto rotulo = [this](int x, const char* t) {
    auto* l = new TLabel(this, "", GroupBox1);
    l->SetBounds(x, 14, 150, 16);
    l->SetCaption(t);
  };
  rotulo(340, "Ordenar busca por");
  ComboBox1 = new TComboBox(this, "ComboBox1", GroupBox1);
  ComboBox1->SetBounds(340, 32, 170, 22);
  ComboBox1->SetCharCase(ecUpperCase);
  // Localizar passes the chosen text, not its index, to ProgramaInativosOrdenados, so these items
  // have to keep matching what that function expects.
  for (const char* o : {"NOME", "DT. ÚLT. COMPRA", "DDD", "FONE 1", "FONE 2", "E-MAIL", "CONTATO"})
    ComboBox1->Items().Add(o);
  rotulo(530, "Período de");
  DateTimePicker1 = new TDateTimePicker(this, "DateTimePicker1", GroupBox1);
  DateTimePicker1->SetBounds(530, 32, 110, 22);
  rotulo(650, "até");
  DateTimePicker2 = new TDateTimePicker(this, "DateTimePicker2", GroupBox1);
  DateTimePicker2->SetBounds(650, 32, 110, 22);
  BitBtn1 = new TBitBtn(this, "BitBtn1", GroupBox1);
  BitBtn1->SetBounds(850, 24, 120, 32);
  BitBtn1->SetCaption("Localizar");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(8, 78, 984, 460);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  Coluna(DBGrid1, "Nome", "Nome", 300);
  Coluna(DBGrid1, "DataEmissao", "Dt. Últ. Compra", 100, taCenter);
  Coluna(DBGrid1, "DDD", "DDD", 50, taCenter);
  Coluna(DBGrid1, "Fone1", "Fone 1", 100, taCenter);
  Coluna(DBGrid1, "Fone2", "Fone 2", 100, taCenter);
  Coluna(DBGrid1, "Email", "E-mail", 180);
  Coluna(DBGrid1, "Contato", "Contato", 140);
  // The source has no dataset until Localizar or F7 gives it one.
  DBGrid1->SetDataSource(DataSource1);
  PintaGrade(DBGrid1);

  BitBtn1->OnClick = [this](TObject*) { Localizar(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F4) TeclaF4();
    else if (key == VK_F5) TeclaF5();
    else if (key == VK_F7) TeclaF7();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Reinicia(); };
  OnClose = [this](TObject*, TCloseAction&) { Libera(); };
  Created();
}

// Errors from Libera are swallowed, since an exception leaving a destructor would end the program;
// the rest of the destructor then still runs.
TClientesInativosForm1::~TClientesInativosForm1() {
  try {
    Libera();
  } catch (...) {
  }
  delete proprio_;
  if (ClientesInativosForm1 == this) ClientesInativosForm1 = nullptr;
}

// Sets both dates to today and clears the type, but does not touch the rows or the chosen order.
// TeclaF7 empties the list before it calls this.
void TClientesInativosForm1::Reinicia() {
  const Date hoje = Date::Today();
  // The month and day of chrono are built from unsigned values, hence the casts.
  const std::chrono::year_month_day d{std::chrono::year(hoje.year), std::chrono::month(static_cast<unsigned>(hoje.month)),
                                      std::chrono::day(static_cast<unsigned>(hoje.day))};
  DateTimePicker1->SetDate(d);
  DateTimePicker2->SetDate(d);
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  PanelStatusBar->SetCaption(kStatusInativos);
  if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
}

// Closes what the form used in the shared modules and empties the work table. Closing the form and
// destroying it both come here, so a repeated call has to do no harm.
void TClientesInativosForm1::Libera() {
  if (MD) {
    MD->ZQuery1->Close();
    MD->ZQuery1->SQL.Clear();
  }
  if (MD_SQLite) {
    if (db::Table* t = MD_SQLite->Tabela("CliInativos")) t->Close();
    MD_SQLite->Query1->Close();
    MD_SQLite->Query1->SQL.Clear();
    LimpaInativos(*MD_SQLite->FDConnection1);
  }
}

// Gives Nenhum when neither button is checked; the search, the titles and the export file name all
// take the type from here.
TipoInativos TClientesInativosForm1::Tipo() const {
  if (RadioButton1->Checked()) return TipoInativos::Pedidos;
  if (RadioButton2->Checked()) return TipoInativos::NF;
  return TipoInativos::Nenhum;
}
Date TClientesInativosForm1::De() const { return DeYmd(DateTimePicker1->Date()); }
Date TClientesInativosForm1::Ate() const { return DeYmd(DateTimePicker2->Date()); }

// Searches the main database, stores the clients in the local work table and reads them back
// sorted by SQL. Storing has to come before the query opens, or the grid would show the rows of
// the search before.
void TClientesInativosForm1::Localizar() {
  if (!MD || !MD_SQLite) return;
  // Keeps the wait state until the method returns, also when a step throws.
  core::TEsperaScope espera;
  Application->ProcessMessages();
  db::Connection& local = *MD_SQLite->FDConnection1;
  // The callback lets the window handle its messages while the search runs.
  const std::vector<ClienteInativo> linhas =
      BuscaInativos(*MD->ZConnection1, CodEmpresaAtual, Tipo(), De(), Ate(), [] { Application->ProcessMessages(); });
  GravaInativos(local, linhas);
  db::Query& q = *MD_SQLite->Query1;
  ProgramaInativosOrdenados(q, ComboBox1->Text());
  q.Open();
  DataSource1->SetDataSet(&q);
  // Goes to the end so that the whole result is read before RecordCount is asked; a dataset that
  // fetches in steps may count just the rows read so far.
  q.Last();
  PanelStatusBar->SetCaption(std::string(kStatusInativos) + "   Total de Inativos: " +
                             std::to_string(q.RecordCount()) + "   |");
}

// The dataset is compared as well, because F7 points the grid at the CliInativos table; F4 and F5
// then do nothing until the next search.
bool TClientesInativosForm1::ComResultado() const {
  return MD_SQLite && DataSource1->DataSet() == MD_SQLite->Query1 && MD_SQLite->Query1->Active() &&
         !MD_SQLite->Query1->IsEmpty();
}

// Call it only after ComResultado, as it uses MD_SQLite without a test. Rows come in the order
// shown in the grid, and the cursor is left at the end.
std::vector<ClienteInativo> TClientesInativosForm1::Resultado() {
  std::vector<ClienteInativo> out;
  db::Query& q = *MD_SQLite->Query1;
  for (q.First(); !q.Eof(); q.Next()) out.push_back(LeInativo(q));
  return out;
}

// Uses RDprint2 of the shared module, where the phone catalogue uses RDprint1.
void TClientesInativosForm1::TeclaF4() {
  if (!ComResultado()) return;
  report::TRDprint* r = MD_Comum && MD_Comum->RDprint2 ? MD_Comum->RDprint2 : nullptr;
  if (!r) {
    if (!proprio_) proprio_ = new report::TRDprint(nullptr, "RDprint2");
    r = proprio_;
  }
  RelatorioInativos(*r, CabecalhoEmpresaInativos(LegendaEmpresa()), TituloInativos(Tipo(), De(), Ate()), Resultado());
  r->Fechar();
}

// Builds the sheet from the same heading, title and rows as the printed report. The success
// message is reached only when the file was written without an exception.
void TClientesInativosForm1::TeclaF5() {
  if (!ComResultado()) return;
  try {
    GravaPlanilha(PlanilhaInativos(CabecalhoEmpresaInativos(LegendaEmpresa()), TituloInativos(Tipo(), De(), Ate()),
                                   Resultado()),
                  ArquivoInativos(Tipo(), De(), Ate()));
  } catch (const std::exception& e) {
    // Raised again with a readable opening line, followed by the text of the original error.
    throw Exception(std::string("Não foi possível exportar para Excel\r\r") + e.what());
  }
  Dialogs().MessageBox("Arquivo criado em C:\\Quinvo\\XLS", "Informação", MB_OK | MB_ICONINFORMATION);
}

void TClientesInativosForm1::TeclaF7() {
  if (MD_SQLite) {
    if (db::Table* t = MD_SQLite->Tabela("CliInativos")) {
      t->Close();
      // Moves the grid to the closed table before Query1 is closed and cleared below, so it no
      // longer depends on that query and shows no rows.
      DataSource1->SetDataSet(t);
    }
    LimpaInativos(*MD_SQLite->FDConnection1);
    MD_SQLite->Query1->Close();
    MD_SQLite->Query1->SQL.Clear();
  }
  Reinicia();
}

namespace {
// These two objects are built when the program loads, which makes both forms available to the
// registry by class name.
const core::ModuleRegistration kRegistroFone{"TCatalogoFoneForm1",
                                             [](TComponent* o) { return new TCatalogoFoneForm1(o); }};
const core::ModuleRegistration kRegistroInativos{"TClientesInativosForm1",
                                                 [](TComponent* o) { return new TClientesInativosForm1(o); }};
}  // namespace

}  // namespace quinvo::reports
