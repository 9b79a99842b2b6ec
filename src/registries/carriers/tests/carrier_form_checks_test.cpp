// The carrier registry form's contact grid and its deletion, the checks on
// leaving the document boxes and the spreadsheet export button.
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/carriers/forms/cad_transportadoras_form.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::FocusTo;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

struct CarrierChecksTest : testing::RegistryTest<CarrierChecksTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadTransportadora", "CadTransportadorasContatosExt", "CadClientes"});
  }
  static std::vector<std::string> Tables() {
    return {"CadTransportadora", "CadTransportadorasContatosExt", "CadClientes"};
  }
  // The form works on the test connection, so what it stores or deletes can be read back at once
  // with Count and Value.
  TCadTransportadorasForm1* Abre() {
    auto* f = new TCadTransportadorasForm1(nullptr, &Conn());
    f->Show();
    return f;
  }
  // Focus moved by the user, then the focus the exit check queued.
  static void Sai(ui::TControl* para) {
    FocusTo(para);
    ui::testing::Drain();
  }
  static void Fecha(TCadTransportadorasForm1* f) {
    ui::testing::CloseForm(f);
    ui::testing::Drain();
  }
};

TEST_F(CarrierChecksTest, TheContactGridListsTheContactsAndTheSelectedOneIsDeletedWithoutAQuestion) {
  GravaTransportadora(Conn(), 0, {.Nome = "RAPIDO LTDA", .CNPJ = "11.222.333/0001-81"});
  ScriptedDialogs dialogs;
  auto* f = Abre();
  f->PageControl1->SetActivePage(f->TabComplemento);
  // The change handler is called by hand with the page control as its sender, as the form would
  // get it from the tab.
  f->PageControl1->OnChange(f->PageControl1);
  for (const char* nome : {"JOAO", "LIA"}) {
    f->Edit21->SetText(nome);
    f->Edit26->SetText("x@y.com");
    Click(f->BitBtn1);
  }
  EXPECT_EQ(f->DBGrid1->RowCount(), 2);
  EXPECT_EQ(f->DBGrid1->CellText(1, 0), "LIA");
  EXPECT_TRUE(f->Edit21->Text().empty());
  // Rows count from 0, so row 1 is LIA and the contact left after the delete must be JOAO. No
  // question is scripted, because this delete asks none.
  f->DBGrid1->GoToRow(1);
  Click(f->SpeedButton9);
  EXPECT_EQ(Count("CadTransportadorasContatosExt"), 1);
  EXPECT_EQ(Value("SELECT Contato FROM CadTransportadorasContatosExt"), "JOAO");
  EXPECT_EQ(f->DBGrid1->RowCount(), 1);
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "CadTransportadorasForm1-Contatos.png").string()));
  Fecha(f);
}

TEST_F(CarrierChecksTest, LeavingTheDocumentBoxesChecksANewCarrierOnly) {
  // The two carriers hold different documents, so the name in a duplicate message tells which
  // stored record the check matched.
  GravaTransportadora(Conn(), 0, {.Nome = "RAPIDO LTDA", .CPF = "123.456.789-09"});
  GravaTransportadora(Conn(), 0, {.Nome = "LENTO SA", .CNPJ = "11.222.333/0001-81", .InscEstadual = "110042490114"});
  ScriptedDialogs dialogs;
  auto* f = Abre();
  // Editing a stored carrier: no duplicate message.
  Sai(f->MaskEdit1);
  Sai(f->Edit1);
  EXPECT_TRUE(dialogs.Log().empty());

  // From here the form holds a new carrier, and leaving the same boxes now compares them with the
  // stored carriers.
  Click(f->SpeedButton1);
  Sai(f->MaskEdit1);
  f->MaskEdit1->SetText("123.456.789-09");
  Sai(f->Edit1);
  EXPECT_EQ(dialogs.LastText(), "A transportadora RAPIDO LTDA já está cadastrado com este CPF!");
  EXPECT_TRUE(f->MaskEdit1->Focused());
  // The check digits for 111.111.111 are 11, so 12 fails. Accepting the question lets the value
  // stand, and the form then moves the focus to EditN(4) rather than to the Edit1 the user went
  // to.
  dialogs.Question("CPF inválido. Deseja continar assim mesmo?");
  f->MaskEdit1->SetText("111.111.111-12");
  Sai(f->Edit1);
  EXPECT_TRUE(f->EditN(4)->Focused());

  // The registration of another carrier with the CNPJ in the box.
  f->MaskEdit2->SetText("11.222.333/0001-81");
  Sai(f->Edit3);
  // The stored registration has digits alone, 110042490114, so the match has to ignore the dots
  // typed here.
  f->Edit3->SetText("110.042.490.114");
  Sai(f->Edit1);
  EXPECT_EQ(dialogs.LastText(), "A transportadora LENTO SA já está cadastrado com esta Inscrição Estadual!");
  EXPECT_TRUE(f->Edit3->Focused());

  // The UF checks the registration; "ISENTO" never.
  f->Edit3->SetText("123");
  // No question is scripted for this exit: 123 is judged against a UF when the UF box is left,
  // below.
  Sai(f->EditN(4));
  dialogs.Question("Inscrição Estadual Inválida para a UF informada. Deseja continuar assim mesmo?").Cancel();
  // The question comes up on leaving the UF box, but Cancel sends the focus to the registration in
  // Edit3, the value to correct.
  f->EditN(4)->SetText("SP");
  Sai(f->Edit1);
  EXPECT_TRUE(f->Edit3->Focused());
  f->Edit3->SetText("ISENTO");
  Sai(f->EditN(4));
  Sai(f->Edit1);

  dialogs.Question("CNPJ inválido. Deseja continar assim mesmo?").Cancel();
  Sai(f->MaskEdit2);
  // The right check digits for this number are 81, so 00 brings the question and Cancel returns
  // the focus to the box. With 81 typed below, the number is valid and the exit goes on to the
  // duplicate check.
  f->MaskEdit2->SetText("11.222.333/0001-00");
  Sai(f->Edit1);
  EXPECT_TRUE(f->MaskEdit2->Focused());
  f->MaskEdit2->SetText("11.222.333/0001-81");
  Sai(f->Edit1);
  EXPECT_EQ(dialogs.LastText(), "A transportadora LENTO SA já está cadastrado com este CNPJ!");
  Fecha(f);
  dialogs.ExpectAllUsed();
}

TEST_F(CarrierChecksTest, ExportWritesTheSpreadsheetAndSaysWhere) {
  GravaTransportadora(Conn(), 0, {.Nome = "RAPIDO LTDA"});
  ScriptedDialogs dialogs;
  const auto arquivo = Output() / "CadTransportadoras-botao.xlsx";
  // A file left by an earlier run would make the exists check below pass without any export.
  std::filesystem::remove(arquivo);
  TCadTransportadorasForm1::ArquivoExportacao = [&] { return arquivo.string(); };
  auto* f = Abre();
  Click(f->SpeedButton17);
  EXPECT_TRUE(std::filesystem::exists(arquivo));
  // The message names a fixed folder, whatever path the hook returned.
  EXPECT_EQ(dialogs.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\XLS");

  // A file that cannot be written is told as a failure, the carrier still shown.
  const auto bloqueio = Output() / "CadTransportadoras-bloqueio";
  // A plain file takes the place of the target folder, so no workbook can be created beneath it.
  // The stream is a temporary, closed at the end of its statement, before the export runs.
  std::filesystem::remove_all(bloqueio);
  { std::ofstream(bloqueio) << "x"; }
  TCadTransportadorasForm1::ArquivoExportacao = [&] { return (bloqueio / "CadTransportadoras.xlsx").string(); };
  Click(f->SpeedButton17);
  EXPECT_EQ(dialogs.LastText(), "Não foi possível exportar para Excel!");
  EXPECT_EQ(f->Edit1->Text(), "RAPIDO LTDA");
  // The hook is static and its lambda refers to a local path, so it must be cleared before this
  // test returns; a later export would otherwise read a destroyed object.
  TCadTransportadorasForm1::ArquivoExportacao = nullptr;
  std::filesystem::remove(arquivo);
  std::filesystem::remove(bloqueio);
  Fecha(f);
}

}  // namespace
}  // namespace quinvo::registries
