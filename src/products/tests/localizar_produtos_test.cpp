// The product lookup on a real database: the search in any group, one
// criterion at a time, and the moves of the open group's list.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <memory>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "products/forms/localizar_produtos_form.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::products {
namespace {

using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

// Both tests look up products through one search form, but over different datasets: the search in
// any group fills ZQuery3, while the search inside a group moves the row of ZQyCadProdutos. The
// rows are inserted once for the whole suite, so a test that changed them would affect the other.
// Each test first queues its steps with Modal, then opens the form, and the steps run while it is
// modal. Datasets and OrigemChamada are global, so TearDown closes and clears them between tests.
class Localizar : public md_testing::BancoDoModulo {
 protected:
  static void SetUpTestSuite() {
    BancoDoModulo::SetUpTestSuite();
    for (const char* sql :
         {"INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'UM')",
          "INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', 'DOIS')",
          "INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, CodEspecial) VALUES ('G1', 'AB100', 'PARAFUSO', 'E1')",
          "INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('G1', 'CD200', 'PORCA')",
          "INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('G2', 'XAB10', 'ARRUELA')",
          "INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('G2', 'ZZ900', 'PREGO')"})
      Executa(sql);
  }
  void TearDown() override {
    // Frees the edit form the group test stores in this global, before the list it shows is
    // closed; with a null pointer the delete does nothing.
    delete CadProdutosManutForm1;
    MD->ZQuery3->Close();
    MD->ZQyCadProdutos->Close();
    OrigemChamada.clear();
  }
  // Walks the dataset to its end, so the caller's current row is lost. A closed dataset gives the
  // same empty list as one without rows.
  static std::vector<std::string> Codigos(db::Dataset& d) {
    std::vector<std::string> out;
    if (!d.Active()) return out;
    for (d.First(); !d.Eof(); d.Next()) out.push_back(Trim(d.FieldByName("CodProduto")->AsString()));
    return out;
  }
};

TEST_F(Localizar, AnyGroupFindsAFragmentAnywhereInTheCodeOneBoxAtATime) {
  ScriptedDialogs s;
  OrigemChamada = "CPLG";
  std::vector<std::string> achados, apos_vazio, por_descricao;
  std::string codigo_apos;
  s.Modal<TLocalizarProdutosForm1>([&](TLocalizarProdutosForm1& f) {
    testing::Type(f.Edit1, "AB1");
    achados = Codigos(*MD->ZQuery3);
    // Three backspaces, one for each character of "AB1".
    testing::Type(f.Edit1, "\b\b\b");
    EXPECT_FALSE(MD->ZQuery3->Active());  // an emptied box empties the grid
    testing::Type(f.Edit1, "AB");
    testing::Type(f.Edit3, "PR");
    codigo_apos = f.Edit1->Text();
    por_descricao = Codigos(*MD->ZQuery3);
    // Codigos left the cursor past the last row; this puts it on a known product, whose code and
    // group are checked once the form has closed.
    MD->ZQuery3->Locate("CodProduto", db::Value("ZZ900"));
    EXPECT_TRUE(testing::Grab(&f, (quinvo::test_output::Folder("screens") / "LocalizarProdutosForm1.png").string()));
    testing::Click(f.PanelClose);  // "X" still hands the row over
  });
  std::unique_ptr<TLocalizarProdutosForm1> f(new TLocalizarProdutosForm1(nullptr));
  f->ShowModal();
  // Sorted because the order of the search result is not part of this test.
  std::sort(achados.begin(), achados.end());
  EXPECT_EQ(achados, (std::vector<std::string>{"AB100", "XAB10"}));
  EXPECT_EQ(codigo_apos, "");
  std::sort(por_descricao.begin(), por_descricao.end());
  EXPECT_EQ(por_descricao, (std::vector<std::string>{"ZZ900"}));  // PREGO: the only description with "PR"
  ASSERT_TRUE(MD->ZQuery3->Active());
  EXPECT_EQ(Trim(MD->ZQuery3->FieldByName("CodProduto")->AsString()), "ZZ900");
  EXPECT_EQ(Trim(MD->ZQuery3->FieldByName("CodGrupo")->AsString()), "G2");
  s.ExpectAllUsed();
}

TEST_F(Localizar, InsideTheGroupMovesTheListByPrefixAndReloadsTheEditForm) {
  ScriptedDialogs s;
  // The group and order must be set before the list opens: by code, G1 starts at AB100, the
  // product the edit form then shows.
  ListaProdutosAtiva = {"G1", "CÓDIGO DO PRODUTO"};
  AbreListaProdutos();
  auto* edicao = new TCadProdutosManutForm1(nullptr);
  CadProdutosManutForm1 = edicao;
  edicao->Show();
  ASSERT_EQ(edicao->Edit1->Text(), "AB100");
  s.Modal<TLocalizarProdutosForm1>([&](TLocalizarProdutosForm1& f) {
    testing::Type(f.Edit1, "CD");
    EXPECT_EQ(edicao->Edit1->Text(), "CD200");
    testing::Type(f.Edit3, "ZZZ");  // no match: stays on the product
    EXPECT_EQ(edicao->Edit1->Text(), "CD200");
    // XAB10 exists, but in G2, so the list stays on CD200.
    testing::Type(f.Edit1, "XAB");  // another group's product is not in the list
    EXPECT_EQ(Trim(MD->ZQyCadProdutos->FieldByName("CodProduto")->AsString()), "CD200");
    testing::Click(f.BitBtn1);
  });
  // Starts at a value other than 0, so the check after F2 proves a reset.
  RetornoDialogo = 1;  // left by an earlier dialog
  testing::Key(edicao, VK_F2);
  EXPECT_EQ(RetornoDialogo, 0);  // "OK" clears the dialog result
  EXPECT_EQ(OrigemChamada, "CP");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products
