/*
 * Builds the window that edits the ICMS rate table: a grid bound to TabelaICMS, and a menu item
 * that loads rates from a CSV file. The constructor only creates the controls and assigns the
 * handlers; the table gets its connection from MD and is opened when the form is shown. An import
 * works on that same connection and then reopens the table so the grid reads the rows again.
 * Closing the form posts the current row before the table is closed.
 */
#include "registries/fiscal/forms/vendas_cad_icms_uf_form.h"

#include <QHBoxLayout>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "registries/fiscal/data/fiscal_tables.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// Built during static initialisation, which hands the registry a factory that needs nothing but
// the owner.
const core::ModuleRegistration kRegistro{"TVendasCadICMSUFForm1",
                                         [](TComponent* owner) { return new TVendasCadICMSUFForm1(owner); }};

// The destination states in the order of the rate columns.
constexpr const char* kSiglas[27] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                     "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

}  // namespace

TVendasCadICMSUFForm1::TVendasCadICMSUFForm1(TComponent* owner)
    : TForm(owner, "VendasCadICMSUFForm1", "Cadastro de ICMS por UF") {
  VendasCadICMSUFForm1 = this;
  SetGlobal(VendasCadICMSUFForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(1290, 520);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de ICMS por UF", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelToolBar = new TPanel(this, "PanelToolBar");
  PanelToolBar->SetAlign(alTop);
  PanelToolBar->SetHeight(26);
  PanelToolBar->SetBevelOuter(bvNone);
  Panel1 = core::CriaPainelCorpo(this);
  Label1 = new TLabel(this, "Label1", Panel1);
  Label1->SetAutoSize(false);
  Label1->SetAlignment(taCenter);
  Label1->SetBounds(8, 6, 1272, 18);
  Label1->SetCaption("A atualização e manutenção desta tabela é de interia responsabilidade do emitente da NFe");
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  Ferramentas1 = new TMenuItem(this, "Ferramentas1", MainMenu1->Items(), "Ferramentas");
  ImportarICMS1 = new TMenuItem(this, "ImportarICMS1", Ferramentas1, "Importar ICMS");
  if (QWidget* host = PanelToolBar->Container()) {
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    QMenuBar* barra = MainMenu1->BuildMenuBar(host);
    // Keeps the menu inside PanelToolBar on platforms that would otherwise move it to a
    // system-wide menu bar.
    barra->setNativeMenuBar(false);
    layout->addWidget(barra);
  }
  DataSource1 = new db::DataSource(this, "DataSource1");
  TabelaICMS = new db::Table(this, "TabelaICMS");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(8, 30, 1272, 430);
  auto* uf = DBGrid1->Columns().Add();
  uf->FieldName = "UF";
  uf->Title.Caption = "UF";
  uf->Width = 35;
  // Field and caption are paired by index alone, so kColunasICMSUF must keep the order of kSiglas:
  // index 0 is headed "AC" and index 26 "TO". Reordering one array by itself would show rates
  // under the wrong state. The widths add up to 35 + 27 * 45 = 1250, inside the grid's 1272.
  for (std::size_t i = 0; i < 27; ++i) {
    auto* c = DBGrid1->Columns().Add();
    c->FieldName = kColunasICMSUF[i];
    c->Title.Caption = kSiglas[i];
    c->Width = 45;
    c->Alignment = taCenter;
  }
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OpenDialog1->Filter = "*.csv|*.csv";
  OpenDialog1->InitialDir = "C:\\Quinvo";

  ImportarICMS1->OnClick = [this](TObject*) { Importar(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Abre(); };
  OnClose = [this](TObject*, TCloseAction&) {
    // A rate typed in the grid without Enter is kept.
    if (TabelaICMS->Active() && !TabelaICMS->IsEmpty()) {
      // Edit comes first so that Post finds the row in edit state even when nothing was typed.
      TabelaICMS->Edit();
      TabelaICMS->Post();
    }
    TabelaICMS->Close();
  };
  // Stays last, once the controls and the OnCreate handler that themes them are in place.
  Created();
}

// Runs on each show and after an import. Closing before opening makes a repeated call fetch the
// rows afresh.
void TVendasCadICMSUFForm1::Abre() {
  if (!MD) throw Exception("Módulo de dados principal não criado.");
  TabelaICMS->SetConnection(MD->ZConnection1);
  TabelaICMS->SetTableName("TabelaICMS");
  DataSource1->SetDataSet(TabelaICMS);
  DBGrid1->SetDataSource(DataSource1);
  TabelaICMS->Close();
  TabelaICMS->Open();
}

void TVendasCadICMSUFForm1::Importar() {
  if (!OpenDialog1->Execute()) return;
  {
    // The inner block ends the wait scope before the table is reopened and the final message
    // appears, and also when the import throws.
    core::TEsperaScope espera;
    // The wait window painted and the screen's pending events handled
    // before the file is read.
    if (ui::Application) ui::Application->ProcessMessages();
    ImportaICMSUF(*MD->ZConnection1, OpenDialog1->FileName);
  }
  // Closed here because Abre sets the connection and table name before its own Close.
  TabelaICMS->Close();
  Abre();
  ShowMessage("Fim da importação!");
}

}  // namespace quinvo::registries
