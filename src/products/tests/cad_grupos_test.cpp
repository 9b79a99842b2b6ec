// Product groups on a real database: a new group from the list, the dialog
// refusing a code in use, and renaming a group with every row that carries
// its code.
#include <gtest/gtest.h>

#include <memory>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/forms/cad_grupos_form.h"
#include "products/forms/cad_produtos_form.h"

namespace quinvo::products {
namespace {

using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

class Grupos : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    for (const char* t : {"CadProdutos", "CadProdutosComp", "CadProdutosFiscal", "CadProdutosItens",
                          "CadProdutosBaixaExtra", "CadGrupos", "Customizacao", "Permissoes"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO Customizacao (CadProdCasasDecQTDE) VALUES (2)");
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('A', 'GRUPO A')");
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('C', 'GRUPO C')");
    for (const char* p : {"P1", "P2"}) {
      Executa(std::string("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('A', '") + p + "', 'X')");
      Executa(std::string("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto) VALUES ('A', '") + p + "')");
      Executa(std::string("INSERT INTO CadProdutosComp (CodGrupo, CodProduto) VALUES ('A', '") + p + "')");
    }
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('C', 'P9', 'OUTRO')");
    Executa("INSERT INTO CadProdutosItens (CodGrupo, CodProduto, Descricao, Valor) VALUES ('A', 'P1', 'IT', 1)");
    Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra) VALUES "
            "('A', 'P1', 'C', 'P9')");
    Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra) VALUES "
            "('C', 'P9', 'A', 'P2')");
    UsuarioLogado.clear();
  }
};

TEST_F(Grupos, RenamingMovesEveryRowOfTheGroupAndTheNameOnlyWhenGiven) {
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> lista(new TCadProdutosForm1(nullptr));
  lista->Show();
  s.Modal<TCadGruposManutForm1>([&](TCadGruposManutForm1& d) {
    EXPECT_TRUE(testing::Pick(d.DBLookupComboBox1, "A"));
    EXPECT_EQ(d.Edit1->Text(), "GRUPO A");
    EXPECT_EQ(lista->Edit1->Text(), "A");  // the list shows the chosen group
    EXPECT_EQ(MD->ZQyCadProdutos->RecordCount(), 2);
    // An existing code (the present one included) is refused on leaving the box.
    testing::FocusTo(d.Edit2);
    testing::Type(d.Edit2, "C");
    testing::FocusTo(d.Edit3);
    EXPECT_TRUE(s.Shown("Já existe um grupo com este nome!"));
    EXPECT_EQ(d.Edit2->Text(), "");
    testing::Click(d.BitBtn1);  // no new code: nothing happens
    EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A'"), 1);
    // An existing code set without leaving the box is refused by "OK" too.
    d.Edit2->SetText("C");
    s.ClearLog();
    testing::Click(d.BitBtn1);
    EXPECT_TRUE(s.Shown("Já existe um grupo com este nome!"));
    EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = 'A'"), 2);
    d.Edit2->SetText("B");
    d.Edit3->SetText("GRUPO B");
    EXPECT_TRUE(testing::Grab(&d, md_testing::TestOutput() + "/screens/CadGruposManutForm1.png"));
    testing::Click(d.BitBtn1);
    EXPECT_EQ(s.LastText(), "Correção do grupo realizada com sucesso!");
    d.Close();
  });
  testing::Click(lista->SpeedButton2);
  s.ExpectAllUsed();
  EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A'"), 0);
  EXPECT_EQ(Trim(Le("SELECT Grupo FROM CadGrupos WHERE CodGrupo = 'B'")->Fields(0)->AsString()), "GRUPO B");
  for (const char* t : {"CadProdutos", "CadProdutosFiscal", "CadProdutosComp", "CadProdutosItens"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Conta(std::string(t) + " WHERE CodGrupo = 'A'"), 0);
    EXPECT_GE(Conta(std::string(t) + " WHERE CodGrupo = 'B'"), 1);
  }
  EXPECT_EQ(Conta("CadProdutosBaixaExtra WHERE CodGrupo = 'B' AND CodGrupoExtra = 'C'"), 1);  // the owner moved
  EXPECT_EQ(Conta("CadProdutosBaixaExtra WHERE CodGrupo = 'C' AND CodGrupoExtra = 'B'"), 1);  // the lowered one too
  EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = 'C'"), 1);
  // Only a new code: the name stays.
  RenomeiaGrupo("B", "D", "GRUPO B", "");
  EXPECT_EQ(Trim(Le("SELECT Grupo FROM CadGrupos WHERE CodGrupo = 'D'")->Fields(0)->AsString()), "GRUPO B");
}

TEST_F(Grupos, AFailedRenameLeavesEveryRowWhereItWas) {
  // The group code holds 16 characters: the last statement fails and the
  // whole rename is undone.
  EXPECT_ANY_THROW(RenomeiaGrupo("A", "CODIGO-LONGO-DEMAIS-PARA-O-GRUPO", "GRUPO A", ""));
  EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = 'A'"), 2);
  EXPECT_EQ(Conta("CadProdutosComp WHERE CodGrupo = 'A'"), 2);
  EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A'"), 1);
}

TEST_F(Grupos, ANewGroupIsStoredOnlyWhenConfirmedAndACodeInUseKeepsTheDialogOpen) {
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> lista(new TCadProdutosForm1(nullptr));
  lista->Show();
  s.Modal<TCadGruposForm1>([&](TCadGruposForm1& d) {
    testing::Click(d.BitBtn1);
    EXPECT_TRUE(s.Shown("É necessário preencher todos os campos!"));
    testing::Type(d.Edit1, "a");  // upper case
    d.Edit2->SetText("REPETIDO");
    EXPECT_FALSE(d.CloseQuery());  // "X" is refused while the code exists
    EXPECT_TRUE(s.Shown("Já existe um grupo cadastrado com este código!"));
    d.Edit1->SetText("N1");
    d.Edit2->SetText(" NOVO GRUPO");  // stored and shown as typed
    EXPECT_TRUE(testing::Grab(&d, md_testing::TestOutput() + "/screens/CadGruposForm1.png"));
    testing::Click(d.BitBtn1);
  });
  testing::Click(lista->SpeedButton1);
  EXPECT_EQ(Le("SELECT Grupo FROM CadGrupos WHERE CodGrupo = 'N1'")->Fields(0)->AsString(), " NOVO GRUPO");
  EXPECT_EQ(lista->Edit1->Text(), "N1");
  EXPECT_EQ(lista->Edit2->Text(), " NOVO GRUPO");
  // Closed without OK: nothing stored.
  s.Modal<TCadGruposForm1>([&](TCadGruposForm1& d) {
    d.Edit1->SetText("N2");
    d.Edit2->SetText("OUTRO");
    testing::CloseForm(&d);
  });
  testing::Click(lista->SpeedButton1);
  EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'N2'"), 0);
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products
