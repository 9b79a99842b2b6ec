// The product registry settings: what "Gravar" stores, the whole-number
// trigger that follows the decimal places, the refusal while another
// connection is attached, and the end of the program afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "platform/base/text.h"
#include "platform/db/fb_connection.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/forms/cad_produtos_customizacao_form.h"

namespace quinvo::products {
namespace {

using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

constexpr const char* kAviso = "É necessário que todos os usuários fechem o Sistema QUINV.";

class Customizacao : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    Executa("DELETE FROM Customizacao");
    Executa("INSERT INTO Customizacao (CadProdCasasDecQTDE, UsarIVAAtacado, CalcularMarkup) VALUES (0, 'Sim', "
            "'Tal')");
    TCadProdutosCustomizacaoForm1::EncerraPrograma = [this] { ++encerrado_; };
  }
  void TearDown() override { TCadProdutosCustomizacaoForm1::EncerraPrograma = encerra_do_programa_; }
  // The program's own end, put back after each test.
  const std::function<void()> encerra_do_programa_ = TCadProdutosCustomizacaoForm1::EncerraPrograma;
  static int Triggers() { return Conta("RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'CADPRODUTOS_FLOAT_TO_INT'"); }
  // Shows the form, sets the decimal places and stores (answering the warning).
  void Grava(int casas, const char* markup = nullptr) {
    TCadProdutosCustomizacaoForm1 f(nullptr);
    f.Show();
    f.SpinEdit1->SetValue(casas);
    if (markup) f.ComboBox6->SetText(markup);
    s_.Question(kAviso);
    testing::Click(f.BitBtn1);
  }
  ScriptedDialogs s_;
  int encerrado_ = 0;
};

TEST_F(Customizacao, ShowingKeepsTextsOutsideTheListsAndStoringEndsTheProgram) {
  {
    TCadProdutosCustomizacaoForm1 f(nullptr);
    f.Show();
    EXPECT_EQ(f.ComboBox2->Text(), "Sim");     // a plain "Sim" the price rules accept
    EXPECT_EQ(f.ComboBox6->Text(), "Tal");  // shown as stored
    EXPECT_TRUE(testing::Grab(&f, md_testing::TestOutput() + "/screens/CadProdutosCustomizacaoForm1.png"));
    // Cancel at the warning: nothing stored, the program goes on.
    f.ComboBox6->SetText("Não");
    s_.Question(kAviso).Answer(mrCancel);
    testing::Click(f.BitBtn1);
    EXPECT_EQ(Trim(Le("SELECT CalcularMarkup FROM Customizacao")->Fields(0)->AsString()), "Tal");
    EXPECT_EQ(encerrado_, 0);
  }
  Grava(0, "Si");
  EXPECT_EQ(Trim(Le("SELECT CalcularMarkup FROM Customizacao")->Fields(0)->AsString()), "Si");  // as typed
  EXPECT_EQ(s_.LastText(), "Gravação realizada com sucesso!");
  EXPECT_EQ(encerrado_, 1);
  s_.ExpectAllUsed();
}

TEST_F(Customizacao, TheWholeNumberTriggerExistsExactlyWhileQuantitiesHaveNoDecimals) {
  Grava(0);
  Grava(0);
  EXPECT_EQ(Triggers(), 1);  // created once
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('T', 'T1', 3.0)");
  Grava(2);
  EXPECT_EQ(Triggers(), 0);
  EXPECT_EQ(Le("SELECT CadProdCasasDecQTDE FROM Customizacao")->Fields(0)->AsInteger(), 2);
  Grava(2);  // nothing to drop
  EXPECT_EQ(Triggers(), 0);
  Executa("DELETE FROM CadProdutos WHERE CodGrupo = 'T'");
  s_.ExpectAllUsed();
}

TEST_F(Customizacao, AnotherAttachmentRefusesAndStoresNothing) {
  std::unique_ptr<db::FbConnection> conexao = md_testing::OutraConexao();
  db::FbConnection& outra = *conexao;
  TCadProdutosCustomizacaoForm1 f(nullptr);
  f.Show();
  f.SpinEdit1->SetValue(3);
  s_.Question(kAviso);
  s_.Question(kAviso);  // asked again: the others must close first
  testing::Click(f.BitBtn1);
  EXPECT_TRUE(f.Enabled());
  EXPECT_EQ(Le("SELECT CadProdCasasDecQTDE FROM Customizacao")->Fields(0)->AsInteger(), 0);
  EXPECT_EQ(encerrado_, 0);
  // Both asks are the same warning: OK and Cancel under a warning icon.
  std::vector<int> avisos;
  for (const auto& e : s_.Log())
    if (e.kind == "question") {
      EXPECT_EQ(e.title, "Confirmação");
      avisos.push_back(e.flags);
    }
  EXPECT_EQ(avisos, (std::vector<int>{MB_OKCANCEL | MB_ICONWARNING, MB_OKCANCEL | MB_ICONWARNING}));
  outra.Disconnect();
  s_.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products
