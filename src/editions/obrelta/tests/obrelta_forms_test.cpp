// The Obrelta forms on a database: the menu embedding its modules, the
// consumption entries with their rules, and the vehicle registry.
#include <gtest/gtest.h>

#include <QDate>
#include <QTableView>
#include <cstdlib>
#include <filesystem>

#include "core/data/md.h"
#include "core/forms/periodo_form.h"
#include "core/tabledata/testing/test_database.h"
#include "editions/obrelta/data/consumption_data.h"
#include "editions/obrelta/forms/cad_veiculos_form.h"
#include "editions/obrelta/forms/ctrl_consumo_form.h"
#include "editions/obrelta/forms/ctrl_consumo_menu_imp_form.h"
#include "editions/obrelta/forms/menu_obrelta_form.h"
#include "platform/base/refused_value.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"
#include "platform/report/testing/machine_locale.h"
#include "registries/testing/pick_list_probe.h"
#include "system_tools/obrelta.h"

namespace quinvo::editions::obrelta {
namespace {

namespace fs = std::filesystem;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;

// The edition's users run it on Brazilian machines.
auto* const kMaquina = ::testing::AddGlobalTestEnvironment(new report::testing::NumaMaquinaBrasileira);

// Screen captures and the copied database go under this folder, one subfolder per kind of output.
fs::path Saida(const std::string& pasta) { return quinvo::test_output::Folder(pasta); }

// Gives each test its own database and its own data module built on that database's connection.
// The tests create and delete their forms in between, so no form outlives the module or the
// connection it works on.
class ObreltaFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two registries are named here because the inserts below fill them before any form
    // exists.
    db_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{"CadFuncionarios", "CadFornecedores"});
    // Fixture rows: the employee registry is another module's.
    for (const char* sql : {"insert into CadFuncionarios (CodFuncionario, Nome, Funcao) values (1, 'ANA', 'COORDENADOR')",
                            "insert into CadFuncionarios (CodFuncionario, Nome, Funcao) values (2, 'RUI', 'MOTORISTA')",
                            "insert into CadFornecedores (CodFornecedor, Nome, TipoFornec) values (10, 'BOM PRATO', 'RESTAURANTE')",
                            "insert into CadFornecedores (CodFornecedor, Nome, TipoFornec) values (11, 'POSTO SUL', 'POSTO')",
                            "insert into CadFornecedores (CodFornecedor, Nome, TipoFornec) values (12, 'MECANICA', 'OFICINA')"})
      db_->Executa(sql);
    // The edition's entry makes its data module before its menu opens.
    md_ = std::make_unique<system_tools::TMD_Obrelta>(nullptr, &db_->Conexao());
  }
  // The data module holds a pointer to the connection that db_ owns, so it goes first; db_ itself
  // lasts until the fixture is destroyed.
  void TearDown() override { md_.reset(); }
  db::Connection& Conn() { return db_->Conexao(); }
  // Reads the first column of the first row. It gives -1 when the query returns no row, so that
  // case cannot pass for a count of 0.
  int Count(const std::string& sql) {
    auto st = Conn().Prepare(sql);
    st->Execute();
    std::vector<db::Value> r;
    return st->Fetch(r) ? static_cast<int>(r[0].ToInt64()) : -1;
  }
  // Declared before md_ because members are destroyed in reverse order: even without TearDown the
  // connection would outlast the module that points to it.
  std::unique_ptr<tabledata::BancoTeste> db_;
  std::unique_ptr<system_tools::TMD_Obrelta> md_;
};

// Today as day-first text, the form the date boxes are filled with. Entries dated this way show up
// in the totals without a change of period, so the tests rely on the control opening on a period
// that includes today.
std::string Hoje() {
  const QDate d = QDate::currentDate();
  return d.toString("dd/MM/yyyy").toStdString();
}

TEST_F(ObreltaFormsTest, TheMenuEmbedsOneModuleAtATimeAndTheConsumptionControlMakesItsTables) {
  ScriptedDialogs dialogs;
  auto* m = new TMenuObreltaForm1(nullptr);
  m->Show();
  EXPECT_EQ(m->PanelBlue->Caption(), "   Módulos Obrelta");
  Click(m->SpeedButton1);
  // The cast gives null when nothing, or a module of another type, is embedded. The assertion then
  // ends the test before first is dereferenced.
  auto* first = dynamic_cast<TCtrlConsumoForm1*>(m->Embutido());
  ASSERT_NE(first, nullptr);
  // Its five entry tables and the vehicles; the contract tables are the
  // edition entry's.
  EXPECT_EQ(Count("select count(*) from rdb$relations where rdb$relation_name starting with 'LANC'"), 5);
  // Firebird keeps unquoted names in upper case in its catalogue, so the table created as
  // CadVeiculos has to be searched as CADVEICULOS.
  EXPECT_EQ(Count("select count(*) from rdb$relations where rdb$relation_name = 'CADVEICULOS'"), 1);
  // LANCCONTRATOS also starts with LANC, so finding none of it proves that it is not one of the
  // five counted above.
  EXPECT_EQ(Count("select count(*) from rdb$relations where rdb$relation_name = 'LANCCONTRATOS'"), 0);
  EXPECT_EQ(first->LabelTotal[0]->Caption(), "Total Geral: R$ 0,00");
  // The button of the embedded module is the raised one; the others stay flat.
  EXPECT_FALSE(m->SpeedButton1->Flat());
  EXPECT_TRUE(m->SpeedButton2->Flat());
  EXPECT_TRUE(ui::testing::Grab(m, (Saida("screens") / "MenuObreltaForm1.png").string()));
  // The same button again: a new instance with empty inputs.
  ui::testing::Type(first->Edit[1], "5");
  // From this click on, first must not be used: its form has been replaced.
  Click(m->SpeedButton1);
  auto* second = dynamic_cast<TCtrlConsumoForm1*>(m->Embutido());
  ASSERT_NE(second, nullptr);
  // The emptied text is the proof of a new instance. Comparing the pointers would prove nothing,
  // since a new form may be given the address of the freed one.
  EXPECT_TRUE(second->Edit[1]->Text().empty());
  Click(m->SpeedButton4);  // another module frees the consumption control
  // The global pointer must be null once its form is freed, otherwise later code would reach a
  // dead form through it.
  EXPECT_EQ(CtrlConsumoForm1, nullptr);
  m->Close();
  // Close does not free the form, so every test here deletes its own after closing it.
  delete m;
}

TEST_F(ObreltaFormsTest, MealsWarnOnARepeatButAreStoredAndTypedAmountsAreStrict) {
  ScriptedDialogs dialogs;
  auto* f = new TCtrlConsumoForm1(nullptr);
  f->Show();
  // Fills every input of a meal and presses the save button, so a call does not depend on what the
  // previous one left in the boxes. Both the key and the text of each lookup are set, because a
  // meal row has a column for each: CodFuncionario and Funcionario, CodFornecedor and Fornecedor.
  auto meal = [&](const std::string& valor, int funcionario = 1) {
    f->DBLookupComboBox[1]->SetKeyValue(funcionario);
    f->DBLookupComboBox[1]->SetText(funcionario == 1 ? "ANA" : "RUI");
    f->MaskEdit[1]->SetText(Hoje());
    f->DBLookupComboBox[2]->SetKeyValue(10);
    f->DBLookupComboBox[2]->SetText("BOM PRATO");
    f->ComboBox1->SetText("ALMOÇO");
    f->Edit[1]->SetText(valor);
    Click(f->BitBtn[1]);
  };
  // Pressed while the inputs are still empty, so it has to come before the first call of meal.
  Click(f->BitBtn[1]);
  EXPECT_TRUE(dialogs.Shown(kCamposObrigatorios));
  meal("1.500,00");
  // On the Brazilian setting the point groups thousands and the comma marks decimals, so
  // "1.500,00" is stored as 1500.
  EXPECT_EQ(Count("select count(*) from LancRefeicoes where Valor = 1500 and CodFornecedor = 10"), 1);
  // The total is written without a thousands separator: 1500,00 and not 1.500,00.
  EXPECT_EQ(f->LabelTotal[0]->Caption(), "Total Geral: R$ 1500,00");
  EXPECT_FALSE(dialogs.Shown(kRefeicaoRepetida));
  // Same employee, day, restaurant and meal, but 20 instead of 1500: the amount plays no part in
  // deciding what is a repeat.
  meal("20");
  EXPECT_TRUE(dialogs.Shown(kRefeicaoRepetida));
  // The mark is back to "N" once the repeat is stored, so it does not carry over to the next meal.
  EXPECT_EQ(f->RefeicaoDuplicada, "N");
  EXPECT_EQ(Count("select count(*) from LancRefeicoes"), 2);
  // A letter in the amount stored 0 once; now the converter's error, naming
  // the field, reaches the application's error box and nothing is stored.
  dialogs.ClearLog();
  meal("12x");
  EXPECT_EQ(Count("select count(*) from LancRefeicoes"), 2);
  ASSERT_FALSE(dialogs.Log().empty());
  // rfind with position 0 yields 0 only when the text begins with the message, so the error box
  // may add more text after it.
  EXPECT_EQ(dialogs.Log().back().text.rfind(convert::InvalidValueMessage("12x", convert::Expected::Number, "Valor"), 0), 0u)
      << dialogs.LastText();
  EXPECT_EQ(dialogs.Log().back().flags & ui::MB_ICONSTOP, ui::MB_ICONSTOP);
  // The search runs over the meals now listed: one another station stored
  // after the list was loaded gives no warning; once listed, it does.
  db_->Executa(
      "insert into LancRefeicoes (CodFuncionario, Funcionario, DataRefeicao, CodFornecedor, Fornecedor, Refeicao, Valor) "
      "values (2, 'RUI', current_date, 10, 'BOM PRATO', 'ALMOÇO', 30)");
  dialogs.ClearLog();
  // RUI's meal of today is already in the table but not in the loaded list, so this one is stored
  // with no warning. The count of 2 below is the row inserted by SQL plus this one.
  meal("20", 2);
  EXPECT_FALSE(dialogs.Shown(kRefeicaoRepetida));
  EXPECT_EQ(Count("select count(*) from LancRefeicoes where CodFuncionario = 2"), 2);
  // Storing the previous meal has brought RUI's meals into the list, so the identical entry is now
  // found.
  meal("20", 2);
  EXPECT_TRUE(dialogs.Shown(kRefeicaoRepetida));
  EXPECT_TRUE(ui::testing::Grab(f, (Saida("screens") / "CtrlConsumoForm1.png").string()));
  f->Close();
  delete f;
}

TEST_F(ObreltaFormsTest, AListedEntryIsEditedInPlaceAndItsDateTakesTheDateMask) {
  ScriptedDialogs dialogs;
  auto* f = new TCtrlConsumoForm1(nullptr);
  f->Show();
  // Two entries that differ only in the meal, which keeps the second from being a repeat of the
  // first and gives the grid a second row to move to.
  for (const char* refeicao : {"ALMOÇO", "JANTAR"}) {
    f->DBLookupComboBox[1]->SetKeyValue(1);
    f->DBLookupComboBox[1]->SetText("ANA");
    f->MaskEdit[1]->SetText(Hoje());
    f->DBLookupComboBox[2]->SetKeyValue(10);
    f->DBLookupComboBox[2]->SetText("BOM PRATO");
    f->ComboBox1->SetText(refeicao);
    f->Edit[1]->SetText("20");
    Click(f->BitBtn[1]);
  }
  ui::TDBGrid* g = f->DBGrid[0];
  ASSERT_EQ(g->RowCount(), 2);
  EXPECT_EQ(f->ZQyLanc[0]->FieldByName("DataRefeicao")->EditMask, "!99/99/0000;1;_");
  // The employee and the restaurant are read-only; meal, date and value are not.
  EXPECT_FALSE(g->CellEditable(0, 0));
  EXPECT_FALSE(g->CellEditable(0, 2));
  // An assertion rather than an expectation, since the steps below write into this column.
  ASSERT_TRUE(g->CellEditable(0, 3));
  // Both meals have the same day, so the test looks up the ALMOÇO row instead of assuming an
  // order.
  const int linha = g->CellText(0, 3) == "ALMOÇO" ? 0 : 1;
  // The meal is picked from the four meals; the fuel list offers the four types.
  EXPECT_EQ(registries::testing::ItensDaLista(g->View(), 3),
            (std::vector<std::string>{"CAFÉ DA MANHÃ", "ALMOÇO", "CAFÉ DA TARDE", "JANTAR"}));
  // The restaurant column is read-only, so its cell offers no editor at all.
  EXPECT_EQ(registries::testing::EditorDaCelula(g->View(), 0, 2), nullptr);
  EXPECT_EQ(registries::testing::ItensDaLista(f->DBGrid[1]->View(), 5),
            (std::vector<std::string>{"ÁLCOOL", "GASOLINA", "DIESEL", "OUTROS"}));
  registries::testing::EscolheNaCelula(g->View(), linha, 3, "CAFÉ DA TARDE");
  g->SetCellText(linha, 4, "35,50");
  // With two rows, 1 - linha is always the other one: 0 gives 1 and 1 gives 0. Until that move,
  // the new meal and value are only pending in the grid.
  ASSERT_TRUE(ui::testing::SelectRow(g, 1 - linha));  // leaving the row posts it
  EXPECT_EQ(Count("select count(*) from LancRefeicoes where Refeicao = 'CAFÉ DA TARDE' and Valor = 35.5"), 1);
  // No ALMOÇO left means the row was updated and not inserted again; the JANTAR check after it
  // shows that the neighbouring row was not touched.
  EXPECT_EQ(Count("select count(*) from LancRefeicoes where Refeicao = 'ALMOÇO'"), 0);
  EXPECT_EQ(Count("select count(*) from LancRefeicoes where Refeicao = 'JANTAR'"), 1);
  f->Close();
  delete f;
}

TEST_F(ObreltaFormsTest, F8NamesTheInvalidDateAndKeepsThePeriodShown) {
  ScriptedDialogs dialogs;
  auto* f = new TCtrlConsumoForm1(nullptr);
  f->Show();
  // The page at index 2 is the telephone list, whose total is read from LabelTotal[2] at the end
  // of the test.
  f->PageControl1->SetActivePageIndex(2);
  // Taken by value before any key is pressed, so each refused period is compared with the dates
  // the form opened with.
  const Date inicio = f->Inicio(), fim = f->Fim();
  struct Caso {
    const char* de;
    const char* ate;
    const char* mensagem;
  };
  // Each case has one thing wrong. February has no day 31, so only the start fails in the second;
  // no month has a day 32, so only the end fails in the third.
  const Caso casos[] = {
      {"", "", "É necessário selecionar um MÊS e ANO para vigência e um PERÍODO para exibir os lançamentos!"},
      {"31/02/2026", "31/03/2026", "Data início inválida! Verifique e tente novamente."},
      {"01/03/2026", "32/03/2026", "Data fim inválida! Verifique e tente novamente."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    dialogs.ClearLog();
    // The script has to be queued before F8 is pressed: it runs when the period form opens, fills
    // both dates and closes it, which lets the key press return.
    dialogs.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& p) {
      p.MaskEdit1->SetText(c.de);
      p.MaskEdit2->SetText(c.ate);
      p.Close();
    });
    ui::testing::Key(f, ui::VK_F8);
    dialogs.ExpectAllUsed();
    // Comparing the whole list also proves that one message was shown, not one for each bad date.
    EXPECT_EQ(dialogs.Texts("message"), std::vector<std::string>{c.mensagem});
    EXPECT_EQ(f->Inicio(), inicio);
    EXPECT_EQ(f->Fim(), fim);
  }
  // A valid period replaces the one shown.
  Conn().Prepare("insert into LancTelefones (CodFuncionario, Funcionario, DataTelefone, Valor) values "
                 "(1, 'ANA', '2026-03-10', 42.5)")
      ->Execute();
  dialogs.ClearLog();
  dialogs.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("01/03/2026");
    p.MaskEdit2->SetText("31/03/2026");
    p.Close();
  });
  // The telephone row was inserted after the form had opened, so the 42,50 below also shows that a
  // new period reads the table again.
  ui::testing::Key(f, ui::VK_F8);
  EXPECT_TRUE(dialogs.Texts("message").empty());
  EXPECT_EQ(f->Inicio(), (Date{2026, 3, 1}));
  EXPECT_EQ(f->LabelTotal[2]->Caption(), "Total Geral: R$ 42,50");
  f->Close();
  delete f;
  // The period form is released by its own call, separately from f, so that it is not carried into
  // the next test.
  core::LiberaPeriodoForm1();
}

TEST_F(ObreltaFormsTest, TheReportMenuFiltersByTheControlsOwnLists) {
  ScriptedDialogs dialogs;
  auto* f = new TCtrlConsumoForm1(nullptr);
  f->Show();
  // The control works on the module that SetUp created and not on one of its own.
  ASSERT_EQ(f->Modulo(), system_tools::MD_Obrelta);
  // They start at -1 so that a script that never runs, or a list that is not open, cannot be
  // mistaken for an empty list.
  int coordenadores = -1, restaurantes = -1;
  // Only queued here; it runs inside the click on SpeedButton[7] further down, which is why the
  // counts are checked after that click.
  dialogs.Modal<TCtrlConsumoMenuImpForm1>([&](TCtrlConsumoMenuImpForm1& m) {
    // The kind of consumption is already set when the menu opens, and it decides which group of
    // filters is visible.
    EXPECT_EQ(TipoConsumo, "COMBUSTIVEL");
    EXPECT_TRUE(m.GroupBox[1]->Visible());
    EXPECT_FALSE(m.GroupBox[0]->Visible());
    EXPECT_EQ(m.RadioButton[5]->Caption(), "Posto");
    // The fuel drivers are the control's coordinator list, already open.
    db::Dataset* motoristas = m.DBLookupComboBox[4]->ListSource()->DataSet();
    // The same dataset object, not a second query: closing or moving it from the menu would also
    // affect the control's own lookup.
    EXPECT_EQ(motoristas, f->DBLookupComboBox[4]->ListSource()->DataSet());
    coordenadores = motoristas->Active() ? motoristas->RecordCount() : -1;
    db::Dataset* postos = m.DBLookupComboBox[5]->ListSource()->DataSet();
    restaurantes = postos->Active() ? postos->RecordCount() : -1;
    m.Close();
  });
  Click(f->SpeedButton[7]);
  dialogs.ExpectAllUsed();
  EXPECT_EQ(coordenadores, 1);  // ANA; RUI drives but is no coordinator
  EXPECT_EQ(restaurantes, 1);   // POSTO SUL
  f->Close();
  delete f;
}

TEST_F(ObreltaFormsTest, AMaintenanceKmNotAboveTheVehiclesHighestIsRefused) {
  ScriptedDialogs dialogs;
  auto* f = new TCtrlConsumoForm1(nullptr);
  f->Show();
  // Writes the vehicle straight to the table, in the order vehicle, plate, maker, model, year,
  // without going through the registry form.
  ASSERT_EQ(GravaVeiculo(Conn(), {"CAMINHAO", "ABC1D23", "VOLVO", "FH", "2020"}), VeiculoGravado::Sim);
  auto entry = [&](const std::string& km, const std::string& data) {
    // The vehicle was written behind this open table; closing and opening it reads the rows again,
    // so that the plate can be found as a key.
    f->Modulo()->ZTbCadVeiculos->Close();
    f->Modulo()->ZTbCadVeiculos->Open();
    f->DBLookupComboBox[7]->SetKeyValue(std::string("ABC1D23"));
    f->DBLookupComboBox[8]->SetKeyValue(1);
    f->MaskEdit[4]->SetText(data);
    f->Edit[6]->SetText(km);
    f->Edit[7]->SetText("OLEO");
    f->DBLookupComboBox[9]->SetKeyValue(12);
    f->Edit[8]->SetText("300");
    Click(f->BitBtn[4]);
  };
  entry("1000", Hoje());
  // Equal is not enough: 1000 is not above the highest Km of 1000, so the entry is refused and the
  // table keeps its single row.
  entry("1000", Hoje());
  EXPECT_TRUE(dialogs.Shown(kKmRecusado));
  EXPECT_EQ(Count("select count(*) from LancManutVeic"), 1);
  entry("1200", "01/01/2020");  // a higher Km on an earlier day passes
  EXPECT_EQ(Count("select count(*) from LancManutVeic"), 2);
  // The vehicle's Km were read through the form's own query, closed with it.
  EXPECT_NE(f->ZQuery1->SQL.Text().find("FROM LancManutVeic"), std::string::npos);
  EXPECT_TRUE(f->ZQuery1->Active());
  f->Close();
  // Checked between Close and delete, because the query is reached through f.
  EXPECT_FALSE(f->ZQuery1->Active());
  delete f;
}

TEST_F(ObreltaFormsTest, AFuelFillWithoutStationAndAnEmptyOtherIsStoredEmptyAndF2NamesItLater) {
  ScriptedDialogs dialogs;
  auto* f = new TCtrlConsumoForm1(nullptr);
  f->Show();
  ASSERT_EQ(GravaVeiculo(Conn(), {"CAMINHAO", "ABC1D23", "VOLVO", "FH", "2020"}), VeiculoGravado::Sim);
  f->Modulo()->ZTbCadVeiculos->Close();
  f->Modulo()->ZTbCadVeiculos->Open();
  // No station is chosen here, which is how CodFornecedor comes to be null and Fornecedor empty in
  // the stored row.
  auto fill = [&](const std::string& tipo, const std::string& km) {
    f->DBLookupComboBox[3]->SetKeyValue(std::string("ABC1D23"));
    f->DBLookupComboBox[4]->SetKeyValue(1);
    f->DBLookupComboBox[4]->SetText("ANA");
    f->MaskEdit[2]->SetText(Hoje());
    f->Edit[2]->SetText(km);
    f->Edit[3]->SetText("40");
    f->ComboBox2->SetText(tipo);
    f->Edit[4]->SetText("250");
    Click(f->BitBtn[2]);
  };
  // The answer is queued before the fill because OUTROS makes the form ask for the name along the
  // way. An empty answer does not stop the entry.
  dialogs.Input("Especificar OUTROS").Return("");
  fill("OUTROS", "1000");
  // coalesce with trim treats null and blank text alike, so the check holds whichever of the two
  // the form writes.
  EXPECT_EQ(Count("select count(*) from LancCombustiveis where CodFornecedor is null and coalesce(trim(Fornecedor), '') = '' "
                  "and coalesce(trim(Outros), '') = '' and Km = 1000 and Volume = 40"),
            1);
  EXPECT_EQ(f->LabelTotal[1]->Caption(), "Total Geral: R$ 250,00");
  fill("DIESEL", "900");  // fuel has no rule on the Km
  EXPECT_EQ(Count("select count(*) from LancCombustiveis"), 2);

  // F2 works on the current row of the fuel list, so that page has to be in front first.
  f->PageControl1->SetActivePageIndex(1);
  // The list is ordered by day and Km: the DIESEL fill (Km 900) comes first.
  f->ZQyLanc[1]->First();
  ui::testing::Key(f, ui::VK_F2);
  EXPECT_TRUE(dialogs.Shown("A função F2 só está disponível quando o tipo de combustível for OUTROS"));
  f->ZQyLanc[1]->Last();
  dialogs.Input("Especificar OUTROS").Return("gnv");
  // Now on the OUTROS fill, Km 1000. The answer "gnv" is stored in upper case, and the type of
  // fuel stays OUTROS.
  ui::testing::Key(f, ui::VK_F2);
  dialogs.ExpectAllUsed();
  EXPECT_EQ(Count("select count(*) from LancCombustiveis where trim(Outros) = 'GNV' and TipoCombustivel = 'OUTROS'"), 1);
  f->Close();
  delete f;
}

TEST_F(ObreltaFormsTest, VehiclesWithAnEmptyFieldAreIgnoredSilentlyAndARepeatedPlateIsRefused) {
  ScriptedDialogs dialogs;
  auto* f = new TCadVeiculosForm1(nullptr);
  f->Show();
  ui::testing::Type(f->Edit1, "caminhao");
  ui::testing::Type(f->Edit2, "abc1d23");
  ui::testing::Type(f->Edit3, "volvo");
  ui::testing::Type(f->Edit4, "fh");
  Click(f->BitBtn1);
  // Four of five fields: nothing written, nothing shown, the text stays.
  EXPECT_TRUE(dialogs.Texts().empty());
  EXPECT_EQ(Count("select count(*) from CadVeiculos"), 0);
  // The boxes turn typed letters into capitals, so "fh" reads FH; the later checks on stored text
  // count on this.
  EXPECT_EQ(f->Edit4->Text(), "FH");
  ui::testing::Type(f->Edit5, "2020");
  Click(f->BitBtn1);
  EXPECT_EQ(Count("select count(*) from CadVeiculos where Placa = 'ABC1D23' and Veiculo = 'CAMINHAO'"), 1);
  EXPECT_TRUE(f->Edit1->Text().empty());
  // All five boxes receive the plate, but only the one in Edit2 matters: the repeat is refused
  // although the other four fields differ from the stored vehicle.
  for (auto* e : {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5}) ui::testing::Type(e, "abc1d23");
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown(kPlacaRepetida));
  EXPECT_EQ(Count("select count(*) from CadVeiculos"), 1);
  // A field of blanks is filled, and the texts are stored as typed.
  for (auto [e, t] : {std::pair{f->Edit1, " van"}, {f->Edit2, "bbb2b22"}, {f->Edit3, " "}, {f->Edit4, "m"}, {f->Edit5, "1"}}) {
    // The refused entry left its texts in the boxes, and Type adds to what is there, so each box
    // is emptied first.
    e->SetText("");
    ui::testing::Type(e, t);
  }
  Click(f->BitBtn1);
  // The leading blank is kept: " van" becomes ' VAN' and not 'VAN'.
  EXPECT_EQ(Count("select count(*) from CadVeiculos where Veiculo = ' VAN' and Placa = 'BBB2B22'"), 1);
  // The confirmation must be queued before the delete button is pressed, and each press uses up
  // one.
  dialogs.Question("Confirma a exclusão do registro?");
  // The delete button removes the current row of the table, so the test moves to the plate it
  // wants gone.
  ASSERT_TRUE(f->ZTbCadVeiculos->Locate("Placa", {db::Value("BBB2B22")}));
  Click(f->SpeedButton2);
  EXPECT_EQ(Count("select count(*) from CadVeiculos"), 1);
  EXPECT_TRUE(ui::testing::Grab(f, (Saida("screens") / "CadVeiculosForm1.png").string()));
  // A cell edited in the grid goes to the registry when the row is left.
  for (auto* e : {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5}) e->SetText("");
  for (auto [e, t] : {std::pair{f->Edit1, "van"}, {f->Edit2, "xyz9k88"}, {f->Edit3, "fiat"}, {f->Edit4, "ducato"},
                      {f->Edit5, "2019"}})
    ui::testing::Type(e, t);
  Click(f->BitBtn1);
  // The edit below is stored by moving to another row, so a second vehicle has to be listed.
  ASSERT_EQ(f->DBGrid1->RowCount(), 2);
  const int caminhao = f->DBGrid1->CellText(0, 1) == "ABC1D23" ? 0 : 1;
  ASSERT_TRUE(f->DBGrid1->CellEditable(caminhao, 2));
  f->DBGrid1->SetCellText(caminhao, 2, "SCANIA");
  ASSERT_TRUE(ui::testing::SelectRow(f->DBGrid1, 1 - caminhao));
  EXPECT_EQ(Count("select count(*) from CadVeiculos where Placa = 'ABC1D23' and Fabricante = 'SCANIA'"), 1);
  dialogs.Question("Confirma a exclusão do registro?");
  Click(f->SpeedButton2);
  // One row is still left after the first deletion and becomes the current one, so a second press
  // empties the registry.
  dialogs.Question("Confirma a exclusão do registro?");
  Click(f->SpeedButton2);
  EXPECT_EQ(Count("select count(*) from CadVeiculos"), 0);
  f->Close();
  delete f;
  fs::path out = Saida("editions") / "obrelta.fdb";
  // Copied after the form is gone and the vehicles deleted, so the file holds the edition's tables
  // with an empty vehicle registry.
  db_->Banco().CopyTo(out);
}

TEST_F(ObreltaFormsTest, APlateTheDatabaseRefusesGivesTheFormsMessage) {
  ScriptedDialogs dialogs;
  auto* f = new TCadVeiculosForm1(nullptr);
  f->Show();
  // Another computer is recording the same plate: its row is not committed
  // yet, so the form's own look-up does not see it, but the unique index does.
  auto outro = db_->Banco().Attach();
  // The explicit transaction keeps the VAN row uncommitted until Commit. That call comes later on
  // this same thread, so the form's insert has to fail at once: if it waited for the other
  // transaction, the test would never end.
  outro->StartTransaction();
  outro->Prepare("insert into CadVeiculos (Veiculo, Placa, Fabricante, Modelo, Ano) values "
                 "('VAN', 'ABC1D23', 'FIAT', 'DUCATO', '2019')")
      ->Execute();
  const std::vector<std::string> valores = {"caminhao", "abc1d23", "volvo", "fh", "2020"};
  const std::vector<ui::TEdit*> caixas = {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5};
  for (size_t i = 0; i < caixas.size(); ++i) ui::testing::Type(caixas[i], valores[i]);
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown(kPlacaRepetida));
  EXPECT_EQ(f->Edit2->Text(), "ABC1D23");  // what was typed stays
  outro->Commit();
  // One row for the plate, and the next check shows that it is the other computer's: the refused
  // insert left nothing behind.
  EXPECT_EQ(Count("select count(*) from CadVeiculos where Placa = 'ABC1D23'"), 1);
  EXPECT_EQ(Count("select count(*) from CadVeiculos where Veiculo = 'VAN'"), 1);
  f->Close();
  delete f;
}

TEST_F(ObreltaFormsTest, OnAMachineWithAPointTheAmountsAreTypedReadAndTotalledWithThePoint) {
  ScriptedDialogs dialogs;
  // Set before the form is created and kept in scope until the end of the test, so the whole life
  // of the form runs under the point as decimal separator.
  report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
  auto* f = new TCtrlConsumoForm1(nullptr);
  f->Show();
  // A typed comma or point both become the machine's separator.
  ui::testing::Type(f->Edit[1], "1,5");
  EXPECT_EQ(f->Edit[1]->Text(), "1.5");
  f->DBLookupComboBox[1]->SetKeyValue(1);
  f->DBLookupComboBox[1]->SetText("ANA");
  f->MaskEdit[1]->SetText(Hoje());
  f->DBLookupComboBox[2]->SetKeyValue(10);
  f->DBLookupComboBox[2]->SetText("BOM PRATO");
  f->ComboBox1->SetText("ALMOÇO");
  // Removes the 1.5 left by the first check; otherwise the new amount would be typed after it.
  f->Edit[1]->SetText("");
  ui::testing::Type(f->Edit[1], "1500.25");
  Click(f->BitBtn[1]);
  // Here the point marks decimals, so the amount is 1500.25 and the point is not dropped as a
  // thousands separator.
  EXPECT_EQ(Count("select count(*) from LancRefeicoes where Valor = 1500.25"), 1);
  EXPECT_EQ(f->LabelTotal[0]->Caption(), "Total Geral: R$ 1500.25");
  f->Close();
  delete f;
}

}  // namespace
}  // namespace quinvo::editions::obrelta
