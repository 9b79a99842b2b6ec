// The sales settings: loading and storing tab by tab with the kinds of
// value, the dependent controls, the print details with the colours and the
// preview, and the payment gateway's keys kept sealed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <variant>
#include <vector>

#include "core/system/globals.h"
#include "platform/base/clock.h"
#include "core/tabledata/table_modules.h"
#include "platform/crypto/secret_box.h"
#include "platform/os/paths.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/testing/page_reading.h"
#include "sales/common/sale_slots.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/customization.h"
#include "sales/entry/forms/color_text.h"
#include "sales/entry/forms/vendas_configurar_pagarme_form.h"
#include "sales/entry/forms/vendas_customizacao_det_imp_form.h"
#include "sales/entry/forms/vendas_customizacao_form.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using testing::VendasTrabalhoTest;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::Type;

// Each test starts from one known settings row and drives the real forms through queued dialog
// scripts. A script does nothing when queued; it runs once its form is shown, so scripts must be
// queued before the call that opens the form and in the order the forms appear.
class Customizacao : public VendasTrabalhoTest {
 protected:
  void SetUp() override {
    VendasTrabalhoTest::SetUp();
    // The values mix current and older storage forms on purpose: ContadorIndepPedOS holds the code
    // '2', while ImprimirOSGravar holds the word 'Sim', which the form has to read as a code.
    // Columns left out here, such as UsarDecimalIPI, keep what the database gives them.
    Exec(
        "INSERT INTO Customizacao (IndPresencaComp, IndIntermediador, IndFormaPagto, ImprimirOSGravar, "
        "ContadorIndepPedOS, FormatoLeiautePDOSVL, CtrlClientesVendedor, IntegrarModulosAcessRapido, "
        "AtivarHubPagamento, QtdeCasasDecQTDE_PDOS, QtdeCasasDecVLUNIT_PDOS, QtdeCasasDecVLTOT_PDOS, GuardarXML, "
        "TituloPedido, DetImpCorDetItens, DetImpCorLetrasItens, VendasImpCol_1) VALUES (1, 0, 2, 'Sim', '2', "
        "'Leiaute Atual', 'Sim', 'Sim', 0, 2, 2, 2, 'Sim', 'PEDIDO', 'clYellow', 'clBlack', 'NCM')");
    // The row was written by plain SQL, past the table object, so the table is closed and the form
    // has to open it afresh to see the row.
    MD_Tb->ZTbCustomizacao->Close();
  }
  // The tables, the settings text and the current company are globals that outlive a test, so they
  // are put back by hand. The tables are closed before the base class takes down its part.
  void TearDown() override {
    MD_Tb->ZTbCustomizacao->Close();
    MD_Tb->ZTbConfigPagarme->Close();
    vendas::TextoCustomizacao.clear();
    CodEmpresaAtual = 0;
    VendasTrabalhoTest::TearDown();
  }
  // The cast is not checked at run time: the name must belong to a combo box, or the pointer is
  // used as the wrong type. The same holds for edit boxes in Campo.
  static ui::TComboBox* Caixa(TVendasCustomizacaoForm1& f, const char* nome) {
    return static_cast<ui::TComboBox*>(f.Controle(nome));
  }
  static ui::TEdit* Campo(TVendasCustomizacaoForm1& f, const char* nome) {
    return static_cast<ui::TEdit*>(f.Controle(nome));
  }
  // The change handler is called directly, so the loading of the tab does not depend on whether a
  // page set from code raises the event. Loading takes the row's values, so whatever was typed on
  // the tab and not stored is lost.
  static void Aba(TVendasCustomizacaoForm1& f, int aba) {
    f.PageControl1->SetActivePageIndex(aba);
    f.PageControl1Change(nullptr);
  }
};

// With no row to edit, the store command has to create one. The later SELECT would find nothing if
// it only updated.
TEST_F(Customizacao, ATableWithoutItsRowLoadsEmptyColumnsAndStoresTheGeneralTab) {
  Exec("DELETE FROM Customizacao");
  ui::testing::ScriptedDialogs dialogs;
  dialogs.Modal<TVendasCustomizacaoForm1>([&](TVendasCustomizacaoForm1& f) {
    // Empty columns: a code reads as 0, a count as 0, the gateway as off.
    Aba(f, 1);
    EXPECT_EQ(Caixa(f, "ComboBox11")->Text(), "0-Sim (Exibir o nome do Cliente na impressão)");
    Aba(f, 2);
    EXPECT_EQ(Campo(f, "Edit1")->Text(), "0");
    EXPECT_EQ(Caixa(f, "ComboBox31")->Text(), "0-Hub de Pagamento Desativado");
    Pick(Caixa(f, "ComboBox32"), "Todos os Preços");
    Click(f.SpeedButton1);
    Click(f.PanelClose);
  });
  AbrirCustomizacaoVendas(nullptr);
  dialogs.ExpectAllUsed();
  EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
  EXPECT_EQ(Value("SELECT ExibirPrecos FROM Customizacao"), "Todos os Preços");
  // Nobody touched the gateway box, yet its column holds a code: a store writes the whole tab, not
  // just the boxes that changed.
  EXPECT_EQ(Value("SELECT AtivarHubPagamento FROM Customizacao"), "0");
  // Reads the settings text rather than the table, which shows that closing the form carried the
  // new value into the text. Fields are found by position, so 17 must stay the place of
  // ExibirPrecos.
  EXPECT_EQ(vendas::CampoCustomizacao(17), "Todos os Preços");
}

TEST_F(Customizacao, IndicatorsStoreTheirCodesAndLoadBack) {
  ui::testing::ScriptedDialogs dialogs;
  dialogs.Modal<TVendasCustomizacaoForm1>([&](TVendasCustomizacaoForm1& f) {
    // Loaded from the row: the codes choose the items.
    EXPECT_EQ(Caixa(f, "ComboBox24")->Text(), "1-OPERAÇÃO PRESENCIAL");
    // The column holds 2 and the item begins with "02", so the code is matched as a number and not
    // as text.
    EXPECT_EQ(Caixa(f, "ComboBox26")->Text(), "02-CHEQUE");
    EXPECT_EQ(Caixa(f, "ComboBox4")->Text(), "Sim");
    EXPECT_FALSE(Caixa(f, "ComboBox4")->Enabled());
    struct Caso {
      const char* texto;
      const char* guardado;
    } casos[] = {{"4-NFC-E EM OPERAÇÃO COM ENTREGA EM DOMICILIO", "4"},
                 {"7-OUTRA COISA", "4"},  // a code no item has: the column stays
                 {"", "-1"},
                 {"9-OPERAÇÃO NÃO PRESENCIAL, OUTROS", "9"}};
    // The cases depend on their order. The unknown code 7 expects "4" only because the case before
    // it stored 4; the empty box then stores -1, and the last case leaves the 9 that is read from
    // the settings text at the end.
    for (const Caso& c : casos) {
      // Texts that are not items of the list are set directly, because Pick chooses an existing
      // item. The test is for the prefix "7-" or an empty text; the other two cases go through the
      // list as a user would.
      if (std::string(c.texto).rfind("7-", 0) == 0 || !*c.texto)
        Caixa(f, "ComboBox24")->SetText(c.texto);
      else
        Pick(Caixa(f, "ComboBox24"), c.texto);
      Click(f.SpeedButton1);
      EXPECT_EQ(Value("SELECT IndPresencaComp FROM Customizacao"), c.guardado) << c.texto;
    }
    Pick(Caixa(f, "ComboBox26"), "90-SEM PAGAMENTO");
    Click(f.SpeedButton1);
    EXPECT_EQ(Value("SELECT IndFormaPagto FROM Customizacao"), "90");
    Tela(&f, "VendasCustomizacaoForm1");
    Click(f.PanelClose);
  });
  AbrirCustomizacaoVendas(nullptr);
  dialogs.ExpectAllUsed();
  EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
  // The settings text is rebuilt when the form closes, and the table closed.
  EXPECT_EQ(vendas::CampoCustomizacao(37), "90");
  // Position 35 carries the 9 from the last case of the loop, as position 37 carries the 90 picked
  // after it.
  EXPECT_EQ(vendas::CampoCustomizacao(35), "9");
  EXPECT_FALSE(MD_Tb->ZTbCustomizacao->Active());
}

// A value the database refuses leaves the row in edit mode; closing the
// form's command cancels it, and the stored row keeps its value.
TEST_F(Customizacao, ARefusedPostStaysInEditUntilTheCommandClosesTheTable) {
  ui::testing::ScriptedDialogs dialogs;
  dialogs.Modal<TVendasCustomizacaoForm1>([&](TVendasCustomizacaoForm1& f) {
    Caixa(f, "ComboBox7")->SetText("Sim, sempre");  // a text column of 3 characters
    // The handler is called directly instead of through Click so that the exception arrives at
    // EXPECT_THROW.
    EXPECT_THROW(f.SpeedButton1Click(nullptr), std::exception);
    EXPECT_EQ(MD_Tb->ZTbCustomizacao->State(), db::DataSetState::Edit);
    Click(f.PanelClose);
  });
  AbrirCustomizacaoVendas(nullptr);
  dialogs.ExpectAllUsed();
  EXPECT_FALSE(MD_Tb->ZTbCustomizacao->Active());
  // The column was never filled by SetUp, so coalesce makes a null compare as an empty text. Any
  // part of "Sim, sempre" here would mean the cancelled edit had reached the row.
  EXPECT_EQ(Value("SELECT coalesce(UsarDecimalIPI, '') FROM Customizacao"), "");
}

// Covers two kinds of dependency: controls that react as soon as a box changes, and the gateway
// button, which waits for the stored value. It also follows older texts as a store turns them into
// codes.
TEST_F(Customizacao, CodesCountsAndTheRulesOfTheDependentControls) {
  ui::testing::ScriptedDialogs dialogs;
  dialogs.Modal<TVendasCustomizacaoForm1>([&](TVendasCustomizacaoForm1& f) {
    Aba(f, 1);
    // An old "Sim" has no digit: it counts as 0.
    EXPECT_EQ(Caixa(f, "ComboBox11")->Text(), "0-Sim (Exibir o nome do Cliente na impressão)");
    EXPECT_EQ(Caixa(f, "ComboBox18")->Text(), "2-Não");
    // The print details belong to the new layout only. The row says "Leiaute Atual", so the button
    // starts disabled, and picking "Leiaute Novo" enables it before anything is stored.
    EXPECT_FALSE(f.SpeedButton2->Enabled());
    Pick(f.ComboBox3, "Leiaute Novo");
    EXPECT_TRUE(f.SpeedButton2->Enabled());
    Pick(Caixa(f, "ComboBox18"), "1-Sim (NÃO exibe nos Dados Adicionais)");
    Click(f.SpeedButton1);
    EXPECT_EQ(Value("SELECT ContadorIndepPedOS FROM Customizacao"), "1");
    // Storing the tab rewrites the older word: 'Sim' was shown as item 0 and goes back as "0",
    // although the box was not touched.
    EXPECT_EQ(Value("SELECT ImprimirOSGravar FROM Customizacao"), "0");
    EXPECT_EQ(Value("SELECT FormatoLeiautePDOSVL FROM Customizacao"), "Leiaute Novo");
    // Not stored, then another tab and back: the stored values again.
    Campo(f, "Edit5")->SetText("OUTRO");
    // Leaving the tab and coming back runs the load twice, and the second load overwrites the
    // unsaved "OUTRO" with the row's title.
    Aba(f, 2);
    Aba(f, 1);
    EXPECT_EQ(Campo(f, "Edit5")->Text(), "PEDIDO");

    Aba(f, 2);
    // "Sim" in both columns: both shown, the second disabled.
    EXPECT_EQ(f.ComboBox30->Text(), "Sim");
    EXPECT_EQ(f.ComboBox29->Text(), "Sim");
    EXPECT_FALSE(f.ComboBox29->Enabled());
    // ComboBox30 rules ComboBox29. "Não" frees the second box and fills it again from the row,
    // which still says "Sim"; "Sim" forces it to "Não". The two can therefore show "Sim" together
    // only when the row already holds that pair.
    Pick(f.ComboBox30, "Não");
    EXPECT_TRUE(f.ComboBox29->Enabled());
    EXPECT_EQ(f.ComboBox29->Text(), "Sim");  // reloaded from the row
    Pick(f.ComboBox30, "Sim");
    EXPECT_EQ(f.ComboBox29->Text(), "Não");
    EXPECT_FALSE(f.Label35->Enabled());
    // The label must be reachable by its name as well as by the member, and both must give the
    // same object.
    EXPECT_EQ(f.Find<ui::TLabel>("Label35"), f.Label35);
    EXPECT_EQ(f.Label35->Caption(), "Integrar Diversos Módulos para Acesso Rápido");
    // The gateway's button follows only after a store.
    Pick(f.ComboBox31, "1-Pagar.me");
    EXPECT_FALSE(f.SpeedButton3->Enabled());
    // An empty count of unit value decimals is stored as 4, not as 0 and not as the row's earlier
    // 2. The total's count is typed as 3, so the pair read back is "4/3".
    Campo(f, "Edit2")->SetText("");
    Campo(f, "Edit3")->SetText("3");
    Click(f.SpeedButton1);
    EXPECT_TRUE(f.SpeedButton3->Enabled());
    // TRIM keeps padding in the text columns out of the comparison. The second value is the "Não"
    // forced by ComboBox30, which shows that the forced value is stored and not just displayed.
    EXPECT_EQ(Value("SELECT TRIM(CtrlClientesVendedor) || '/' || TRIM(IntegrarModulosAcessRapido) FROM Customizacao"), "Sim/Não");
    EXPECT_EQ(Value("SELECT AtivarHubPagamento FROM Customizacao"), "1");
    EXPECT_EQ(Value("SELECT QtdeCasasDecVLUNIT_PDOS || '/' || QtdeCasasDecVLTOT_PDOS FROM Customizacao"), "4/3");
    Click(f.PanelClose);
  });
  AbrirCustomizacaoVendas(nullptr);
  dialogs.ExpectAllUsed();
}

// A store is all or nothing for its tab. "Talvez" has no leading digit and is not the older "Sim",
// so it gives no code and the valid title must be held back with it.
TEST_F(Customizacao, ABoxThatCannotBeConvertedStoresNothingOfItsTab) {
  ui::testing::ScriptedDialogs dialogs;
  // The failed conversion raises a dialog that no script expects; the empty handler lets it pass
  // without failing the test.
  dialogs.OnUnexpected = [](const std::string&) {};
  dialogs.Modal<TVendasCustomizacaoForm1>([&](TVendasCustomizacaoForm1& f) {
    Aba(f, 1);
    Campo(f, "Edit5")->SetText("NOVO TÍTULO");
    Caixa(f, "ComboBox11")->SetText("Talvez");
    Click(f.SpeedButton1);
    // The title before the bad box is not written either, and the row is
    // not left in edit mode for the next store to post.
    EXPECT_EQ(Value("SELECT TituloPedido FROM Customizacao"), "PEDIDO");
    EXPECT_FALSE(dialogs.Shown("Gravação realizada com sucesso!"));
    Aba(f, 2);
    Campo(f, "Edit1")->SetText("5");
    Click(f.SpeedButton1);
    // The second store comes from another tab and succeeds. The title is still "PEDIDO" beside the
    // new count 5, so nothing of the failed store was waiting in the row to be posted along.
    EXPECT_EQ(Value("SELECT TRIM(TituloPedido) || '/' || QtdeCasasDecQTDE_PDOS FROM Customizacao"), "PEDIDO/5");
    Click(f.PanelClose);
  });
  AbrirCustomizacaoVendas(nullptr);
}

// Three scripts are queued. The settings form takes the first and opens the details dialog, which
// takes the second; the dialog created later by the test itself takes the third and reads back
// what the second stored.
TEST_F(Customizacao, PrintDetailsKeepTrimmedTextsAndColoursInBothForms) {
  ui::testing::ScriptedDialogs dialogs;
  dialogs.Modal<TVendasCustomizacaoForm1>([&](TVendasCustomizacaoForm1& f) {
    Aba(f, 1);
    // Without the new layout the details button stays disabled and the nested dialog would never
    // open.
    Pick(f.ComboBox3, "Leiaute Novo");
    Click(f.SpeedButton2);
    Click(f.PanelClose);
  });
  dialogs.Modal<TVendasCustomizacaoDetImpForm1>([&](TVendasCustomizacaoDetImpForm1& d) {
    EXPECT_EQ(d.ColorBox1->Text(), "clYellow");
    // No titles stored yet: the stored empty texts replace the design ones.
    EXPECT_EQ(d.LabeledEdit1->Text(), "");
    d.Memo1->SetText("Banco 001;Agência 1234;\r\nConta 5678-9 ");
    d.LabeledEdit3->SetText("   Garantia estendida");
    d.Memo4->SetText("12 meses");
    // This colour has no name, so it is stored as hexadecimal with blue first: red 12, green 34
    // and blue 56 become "$00563412". The navy below has a name and is stored as "clNavy".
    d.ColorBox1->SetSelected(ui::RGB(0x12, 0x34, 0x56));
    d.ColorBox2->SetSelected(ui::clNavy);
    Click(d.SpeedButton1);
    Tela(&d, "VendasCustomizacaoDetImpForm1");
    Click(d.PanelClose);
  });
  dialogs.Modal<TVendasCustomizacaoDetImpForm1>([&](TVendasCustomizacaoDetImpForm1& d) {
    EXPECT_EQ(d.LabeledEdit3->Text(), "Garantia estendida");
    EXPECT_EQ(d.ColorBox1->Text(), "$00563412");
    EXPECT_EQ(d.ColorBox1->Selected(), ui::RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(d.ColorBox2->Text(), "clNavy");
    Click(d.PanelClose);
  });
  AbrirCustomizacaoVendas(nullptr);
  // Closing the settings form also closed the table, and the details dialog works on that table,
  // so it is opened again before the dialog is built without its parent form.
  MD_Tb->ZTbCustomizacao->Open();
  auto again = std::make_unique<TVendasCustomizacaoDetImpForm1>(nullptr);
  again->ShowModal();
  dialogs.ExpectAllUsed();
  // Storing trims the trailing space and turns the carriage return and line feed into a single
  // line feed.
  EXPECT_EQ(Value("SELECT DadosBancariosPedDetImp FROM Customizacao"), "Banco 001;Agência 1234;\nConta 5678-9");
  EXPECT_EQ(Value("SELECT TRIM(DetImpCorDetItens) || '/' || TRIM(DetImpCorLetrasItens) FROM Customizacao"), "$00563412/clNavy");
}

// Writing prefers the name and falls back to "$" with eight hexadecimal digits. Reading takes
// names in any case, hexadecimal after "$", or a decimal number: 255 fills the lowest byte, which
// is red.
TEST(CorTexto, NamesHexAndNumbers) {
  EXPECT_EQ(CorParaTexto(ui::clYellow), "clYellow");
  EXPECT_EQ(CorParaTexto(ui::clBtnFace), "clBtnFace");
  EXPECT_EQ(CorParaTexto(0x00C08040), "$00C08040");
  EXPECT_EQ(TextoParaCor("clblack"), ui::clBlack);
  EXPECT_EQ(TextoParaCor("$00C08040"), 0x00C08040u);
  EXPECT_EQ(TextoParaCor("255"), ui::clRed);
  // An empty text, an unknown name and bad hexadecimal digits all raise an error, so a broken
  // colour is never taken silently as black.
  for (const char* ruim : {"", "amarelo", "$XYZ"}) EXPECT_THROW(TextoParaCor(ruim), Exception) << ruim;
}

TEST(PreviaLeiauteNovo, AMissingLogoFileIsWrittenFromTheCompanyFirst) {
  // The process number keeps the folders of test runs at the same time apart.
  const auto raiz = std::filesystem::temp_directory_path() / ("quinvo-previa-logo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(raiz / "Imagens");
  // The root must be set before Resolve, which places the fixed Windows path under the temporary
  // folder.
  paths::SetRoot(raiz);
  const auto fixo = paths::Resolve("C:\\Quinvo\\Imagens\\LogoOrcPed.jpg");
  std::filesystem::remove(fixo);
  EntradaPreviaLeiauteNovo e;
  std::string emp;
  // Builds 30 fields parted by "|", with only field 26, the logo's path, filled in. It names a
  // file that does not exist, which forces the fallback to the fixed logo file.
  for (int n = 1; n <= 30; ++n) emp += (n > 1 ? "|" : "") + std::string(n == 26 ? "C:\\Quinvo\\Imagens\\NaoExiste.jpg" : "");
  e.texto_empresa = emp;
  std::string cust;
  // Fields 24, 25 and 26 are the decimals of quantity, unit value and total. They are filled
  // because the preview is built from this text too and an empty one is refused.
  for (int n = 1; n <= 54; ++n) cust += (n > 1 ? "|" : "") + std::string(n == 24 ? "3" : n == 25 ? "0" : n == 26 ? "2" : "");
  e.texto_customizacao = cust;
  int chamadas = 0;
  e.gravar_logos = [&] { throw std::runtime_error("sem conexão"); };
  EXPECT_THROW(MontaPreviaLeiauteNovo(e), std::runtime_error);  // the writer's error reaches the user
  e.gravar_logos = [&] {
    ++chamadas;
    std::ofstream(fixo) << "jpg";
  };
  // The configured file is missing and so is the fixed one, so the writer runs once and the fixed
  // path is returned. The writer only creates the file; the path does not come from it.
  EXPECT_EQ(MontaPreviaLeiauteNovo(e).logo, fixo.string());
  EXPECT_EQ(chamadas, 1);
  const auto proprio = raiz / "Imagens" / "Proprio.jpg";
  std::ofstream(proprio) << "jpg";
  emp.clear();
  for (int n = 1; n <= 30; ++n) emp += (n > 1 ? "|" : "") + std::string(n == 26 ? proprio.string() : "");
  e.texto_empresa = emp;
  EXPECT_EQ(MontaPreviaLeiauteNovo(e).logo, proprio.string());
  EXPECT_EQ(chamadas, 1);  // the settings' own file needs no writing
  // The root is global, so it is reset before the folder it points to is deleted.
  paths::ResetRoot();
  std::filesystem::remove_all(raiz);
}

TEST(PreviaLeiauteNovo, FilledFromTheSettingsAndTheDialog) {
  EntradaPreviaLeiauteNovo e;
  // Fields count from 1: 2 is the name, 4 and 5 the registrations, 8 the state, 10 the city, 12
  // and 13 the street and number, 15 to 18 the district, postal code, area code and telephone.
  // Field 14 is empty and leaves no stray separator in the address.
  e.texto_empresa = "1|Alfa Peças Ltda|x|12.345.678/0001-90|111.222.333.444|x|x|SP|x|São Paulo|x|Rua A|10||Centro|01000-000|11|3333-4444";
  std::string cust;
  // Field 15 names the first optional column, and "NCM" there becomes the heading "NCM/SH". The
  // quantity's 3 decimals give "0.000", while 0 decimals for the unit value still give one digit,
  // "0.0".
  for (int n = 1; n <= 54; ++n) cust += (n > 1 ? "|" : "") + std::string(n == 15 ? "NCM" : n == 24 ? "3" : n == 25 ? "0" : n == 26 ? "2" : "");
  e.texto_customizacao = cust;
  e.dados_bancarios = "Banco 001;Agência 1234;Conta 5678-9";
  e.titulos = {"T1", "T2", "T3", "T4"};
  e.textos = {"", "", "linha a;linha b", ""};
  PreviaLeiauteNovo p = MontaPreviaLeiauteNovo(e);
  EXPECT_TRUE(p.retrato);
  EXPECT_FALSE(p.paisagem);
  EXPECT_EQ(p.razao_social, "Alfa Peças Ltda");
  EXPECT_EQ(p.endereco,
            "End.: Rua A, 10\nCentro - São Paulo - SP - CEP: 01000-000\nFONE: (11) 3333-4444CNPJ: 12.345.678/0001-90 - "
            "Insc. Estadual: 111.222.333.444");
  EXPECT_EQ(p.mascara_qtde, "###,##0.000");
  EXPECT_EQ(p.mascara_unit, "###,##0.0");
  EXPECT_EQ(p.coluna1, "NCM/SH");
  EXPECT_EQ(p.dados_bancarios, "Banco 001\nAgência 1234\nConta 5678-9");
  // One filled text is enough to show the section. Only the third block has a text, so "T3" is
  // printed and "T1" is dropped although it was given.
  EXPECT_TRUE(p.consideracoes);
  EXPECT_EQ(p.blocos[2].titulo, "T3");
  EXPECT_EQ(p.blocos[2].texto, "linha a\nlinha b");
  EXPECT_EQ(p.blocos[0].titulo, "");

  e.formato = "PAISAGEM";
  e.textos = {};
  e.dados_bancarios.clear();
  p = MontaPreviaLeiauteNovo(e);
  EXPECT_FALSE(p.retrato);
  EXPECT_TRUE(p.paisagem);
  EXPECT_FALSE(p.consideracoes);
  EXPECT_EQ(p.rotulo_bancario, "");
  // An unknown format does not fall back to portrait, unlike the format left unset at the start of
  // the test.
  e.formato = "OUTRO";
  EXPECT_FALSE(MontaPreviaLeiauteNovo(e).retrato);
  e.formato = "";
  e.texto_customizacao = "";
  // An empty settings text raises an error instead of giving a preview with default masks.
  EXPECT_THROW(MontaPreviaLeiauteNovo(e), Exception);
}

// "Preview" hands the order prints the layouts the print format asks for,
// with the dialog's texts and colours as typed (the prints show their new
// layout in the shared preview).
TEST_F(Customizacao, PreviewShowsTheLayoutOfThePrintFormat) {
  ui::testing::ScriptedDialogs dialogs;
  Ajusta("QtdeCasasDecQTDE_PDOS = 3, QtdeCasasDecVLUNIT_PDOS = 4, QtdeCasasDecVLTOT_PDOS = 0");
  std::vector<vendas::PreviaImpressaoNova> previas;
  // The slot is shared by the whole process, and its replacement refers to a local vector. The
  // former function must be put back before the test ends, or a later call would write to a vector
  // that is gone.
  const auto anterior = vendas::Slots().MostrarPreviaImpressaoNova;
  vendas::Slots().MostrarPreviaImpressaoNova = [&](const vendas::PreviaImpressaoNova& v) { previas.push_back(v); };
  dialogs.Modal<TVendasCustomizacaoForm1>([&](TVendasCustomizacaoForm1& f) {
    Aba(f, 1);
    // The landscape format is picked but the store command is not pressed, so the preview has to
    // follow the box as it stands.
    Pick(f.ComboBox2, "PAISAGEM");
    Pick(f.ComboBox3, "Leiaute Novo");
    Click(f.SpeedButton2);
    Click(f.PanelClose);
  });
  dialogs.Modal<TVendasCustomizacaoDetImpForm1>([&](TVendasCustomizacaoDetImpForm1& d) {
    d.Memo1->SetText("Banco 001;Agência 1234");
    d.LabeledEdit2->SetText("Garantia");
    d.Memo3->SetText("texto");
    d.ColorBox1->SetSelected(ui::RGB(0x12, 0x34, 0x56));
    Click(d.SpeedButton2);
    Click(d.PanelClose);
  });
  AbrirCustomizacaoVendas(nullptr);
  vendas::Slots().MostrarPreviaImpressaoNova = anterior;
  dialogs.ExpectAllUsed();
  // ASSERT stops the test here, since the next line takes the first element.
  ASSERT_EQ(previas.size(), 1u);
  const vendas::PreviaImpressaoNova& v = previas[0];
  EXPECT_TRUE(v.paisagem);
  // The bank details are handed over with their semicolons; splitting them into lines is left to
  // whoever draws the preview.
  EXPECT_EQ(v.dados_bancarios, "Banco 001;Agência 1234");
  ASSERT_EQ(v.blocos.size(), 4u);
  // Memo1 holds the bank details, so the block texts start at Memo2: the second title,
  // LabeledEdit2, belongs with Memo3.
  EXPECT_EQ(v.blocos[1], (std::pair<std::string, std::string>{"Garantia", "texto"}));
  EXPECT_EQ(v.blocos[0].second, "");
  // The print colour has red first, unlike the form's colour value: 0x563412 in the box arrives as
  // 0x123456.
  EXPECT_EQ(v.cor_fundo, 0x123456u);
  // The item columns' masks from the decimals of quantity, unit value and
  // total (at least one zero).
  EXPECT_EQ(v.mascara_qtde, "###,##0.000");
  EXPECT_EQ(v.mascara_unit, "###,##0.0000");
  EXPECT_EQ(v.mascara_total, "###,##0.0");
}

// Follows the keys from the dialog to the sealed column and back through LerGatewayPagamento, with
// one row for each company.
TEST_F(Customizacao, GatewayKeysAreSealedPerCompany) {
  ui::testing::ScriptedDialogs dialogs;
  Empresa("");
  Exec("UPDATE Customizacao SET AtivarHubPagamento = 1");
  // Queues the settings form before the gateway dialog it opens, then runs both. The settings
  // script presses SpeedButton3, which is enabled only because the row was set to
  // AtivarHubPagamento = 1 above.
  auto abre = [&](const std::function<void(TVendasConfigurarPagarmeForm1&)>& corpo) {
    dialogs.Modal<TVendasCustomizacaoForm1>([&](TVendasCustomizacaoForm1& f) {
      Aba(f, 2);
      Click(f.SpeedButton3);
      Click(f.PanelClose);
  });
    dialogs.Modal<TVendasConfigurarPagarmeForm1>([corpo](TVendasConfigurarPagarmeForm1& d) {
      corpo(d);
      Click(d.PanelClose);
    });
    AbrirCustomizacaoVendas(nullptr);
  };
  abre([&](TVendasConfigurarPagarmeForm1& d) {
    EXPECT_TRUE(d.RadioButton1->Checked());
    EXPECT_EQ(d.Edit2->PasswordChar(), L'*');
    EXPECT_EQ(d.Edit4->PasswordChar(), L'*');
    d.Edit1->SetText("https://api.teste/core/v5/paymentlinks");
    d.Edit2->SetText("sk_test_segredo");
    d.Edit3->SetText("https://api.prod/core/v5/");
    d.Edit4->SetText("sk_live_segredo");
    Click(d.SpeedButton1);
    // The second store changes just the active environment. It must update the row made by the
    // first, so the count stays 1 and AmbienteAtivo becomes 1.
    Click(d.RadioButton2);
    Click(d.SpeedButton1);
    Tela(&d, "VendasConfigurarPagarmeForm1");
  });
  EXPECT_EQ(Count("ConfigPagarme"), 1);
  EXPECT_EQ(Value("SELECT AmbienteAtivo FROM ConfigPagarme WHERE CodEmpresa = 1"), "1");
  const std::string guardada = Value("SELECT APIKeyProd FROM ConfigPagarme");
  EXPECT_TRUE(crypto::SecretBox::IsSealed(guardada));
  // Checks the raw column for the readable part of the key, in addition to the seal's own mark.
  EXPECT_EQ(guardada.find("segredo"), std::string::npos);

  // Company 2 has no row: empty boxes, its own row.
  EmpresaEmUso(2);
  abre([&](TVendasConfigurarPagarmeForm1& d) {
    EXPECT_EQ(d.Edit1->Text(), "");
    EXPECT_EQ(d.Edit2->Text(), "");
    EXPECT_TRUE(d.RadioButton1->Checked());
    d.Edit1->SetText("https://outra");
    Click(d.SpeedButton1);
  });
  EmpresaEmUso(1);
  abre([&](TVendasConfigurarPagarmeForm1& d) {
    EXPECT_TRUE(d.RadioButton2->Checked());
    // The dialog opens the sealed key again, so storing an unchanged dialog does not seal the
    // sealed text a second time.
    EXPECT_EQ(d.Edit4->Text(), "sk_live_segredo");
  });
  dialogs.ExpectAllUsed();
  EXPECT_EQ(Count("ConfigPagarme"), 2);
  // A text over 500 characters is taken whole by the box and refused by the
  // database when stored: nothing of the row changes.
  for (const bool chave : {false, true})
    abre([&](TVendasConfigurarPagarmeForm1& d) {
      (chave ? d.Edit4 : d.Edit3)->SetText(std::string(501, 'x'));
      EXPECT_EQ((chave ? d.Edit4 : d.Edit3)->Text().size(), 501u);
      // A valid change is made beside the oversized one, so that the later SELECT can prove the
      // whole row was refused and not just the long column.
      d.Edit1->SetText("https://nao-gravada");
      EXPECT_THROW(d.SpeedButton1Click(nullptr), std::exception) << chave;
    });
  dialogs.ExpectAllUsed();
  EXPECT_EQ(Value("SELECT URLHomolog FROM ConfigPagarme WHERE CodEmpresa = 1"),
            "https://api.teste/core/v5/paymentlinks");

  auto g = LerGatewayPagamento(Conn(), 1);
  // ASSERT guards the dereferences below, because a company without a row gives an empty result,
  // as company 3 does at the end.
  ASSERT_TRUE(g);
  EXPECT_EQ(g->ambiente, 1);
  EXPECT_EQ(g->url, "https://api.prod/core/v5/");
  EXPECT_EQ(g->api_key, "sk_live_segredo");
  Exec("UPDATE ConfigPagarme SET AmbienteAtivo = 0 WHERE CodEmpresa = 1");
  g = LerGatewayPagamento(Conn(), 1);
  // The address is returned as a base: the text stored with "paymentlinks" at its end comes back
  // without it, ending in "v5/". The production one already ended that way and came back
  // unchanged.
  EXPECT_EQ(g->url, "https://api.teste/core/v5/");
  EXPECT_EQ(g->api_key, "sk_test_segredo");
  EXPECT_FALSE(LerGatewayPagamento(Conn(), 3));
}

}  // namespace
}  // namespace quinvo::sales::entry
