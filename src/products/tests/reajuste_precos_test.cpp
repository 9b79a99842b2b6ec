// The price readjustment: the price rules as a table, and a run on a real
// database that remembers the typed rates and writes the ICMS retained on
// purchase only for goods under tax substitution.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/data/testing/md_test_database.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/reajuste_precos.h"
#include "products/forms/cad_produtos_reajuste_form.h"

namespace quinvo::products {
namespace {

using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

TEST(ReajusteRegras, PricesFromTheRatesMarkupsAndIvaSettings) {
  struct Caso {
    const char* nome;
    ValoresGuardados g;
    PercentuaisReajuste p;
    const char* uso;
    double compra;
    std::optional<double> atacado;
  } casos[] = {
      {"discount and IPI", {100}, {"10", "5", "0"}, "Não", 94.5, std::nullopt},
      {"Não 30", {100}, {"", "", "", "", "30"}, "Não", 100, 130},
      {"Não negative markup lowers", {100}, {"", "", "", "", "-10"}, "Não", 100, 90},
      {"Sim - Markup 30/40", {100}, {"", "", "", "40", "30"}, "Sim - Markup", 100, 112},
      {"plain Sim as markup", {100}, {"", "", "", "40", "30"}, "Sim", 100, 112},
      {"Sim - Markup 0/40", {100}, {"", "", "", "40", "0"}, "Sim - Markup", 100, 140},
      {"Sim - Preço Compra", {100}, {"", "", "", "40", "30"}, "Sim - Preço Compra", 100, 182},
      {"Sim - Preço Compra 0/40", {100}, {"", "", "", "40", "0"}, "Sim - Preço Compra", 100, 140},
      {"negative markup counts 0", {100}, {"", "", "", "40", "-5"}, "Sim - Markup", 100, 140},
      {"only IVA typed: stored values", {100, 0, 0, 0, 20, 0, 10}, {"", "", "", "40"}, "Sim - Markup", 100, 102},
      {"no complement row: no value", {100}, {"", "", "", "40"}, "Sim - Markup", 100, std::nullopt},
      {"stored rates when empty", {100, 10, 5, 0, 30}, {}, "Não", 94.5, 122.85},
      {"other setting: no value", {100}, {"", "", "", "", "30"}, "", 100, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const PrecosReajustados r = CalculaReajuste(c.g, c.p, c.uso, "Não");
    EXPECT_NEAR(r.compra, c.compra, 1e-9);
    ASSERT_EQ(r.atacado.has_value(), c.atacado.has_value());
    if (c.atacado) EXPECT_NEAR(*r.atacado, *c.atacado, 1e-9);
  }
  // "Sim - Preço Compra" adds the markup, then the IVA on that sum, and the
  // price is stored as those two sums give it (the product of the two
  // factors differs in the last digit here).
  const PrecosReajustados dois_passos =
      CalculaReajuste({651.94}, {"", "", "", "13", "27"}, "Sim - Preço Compra", "Não");
  ASSERT_TRUE(dois_passos.atacado);
  EXPECT_EQ(*dois_passos.atacado, 935.5990940000002);
  EXPECT_EQ(dois_passos.compra, 651.94);
  // Without a markup the IVA is a sum on the cost too (the factor form gives
  // 736.6922).
  const PrecosReajustados sem_markup =
      CalculaReajuste({651.94}, {"", "", "", "13", "0"}, "Sim - Preço Compra", "Não");
  ASSERT_TRUE(sem_markup.atacado);
  EXPECT_EQ(*sem_markup.atacado, 651.94 + 651.94 * 13 / 100);
  EXPECT_EQ(*sem_markup.atacado, 736.6922000000001);
  // A markup that is not a number under "Sim - Markup" (IVA typed too) stops the run.
  EXPECT_ANY_THROW(CalculaReajuste({100}, {"", "", "", "40", "3x"}, "Sim - Markup", "Não"));
}

class Reajuste : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    for (const char* t : {"CadProdutos", "CadProdutosComp", "CadProdutosFiscal", "Customizacao", "CadGrupos"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO Customizacao (UsarIVAAtacado, UsarIVAVarejo) VALUES ('Não', 'Sim - Markup')");
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'GRUPO UM')");
    for (const char* p : {"A1", "A2", "A3"})
      Executa(std::string("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, ValorBrutoUnit, PrecoAtacado, "
                          "PrecoVarejo) VALUES ('G1', '") + p + "', 'X', 100, 55, 66)");
    Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib) VALUES ('G1', 'A1', '060')");
    Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib) VALUES ('G1', 'A2', '000')");
  }
};

TEST_F(Reajuste, ARunRemembersTheRatesAndWritesTheRetainedIcmsOnlyUnderSubstitution) {
  PercentuaisReajuste p{"", "", "", "", "30", "", "18", "10", "40"};
  p.aquisicao = PercentuaisReajuste::Aquisicao::Dentro;
  EXPECT_EQ(AplicaReajuste(*MD->ZConnection1, {{"G1", "A1"}, {"G1", "A2"}, {"G1", "A3"}, {"G1", "SUMIU"}}, p), 3);
  auto a1 = Le("SELECT P.PrecoCompra, P.PrecoAtacado, P.PrecoVarejo, F.ValorICMSRetAntComp, F.Aquisicao, "
               "F.AliquotaICMSComp, C.MarkupAtacado FROM CadProdutos P JOIN CadProdutosFiscal F ON F.CodGrupo = "
               "P.CodGrupo AND F.CodProduto = P.CodProduto JOIN CadProdutosComp C ON C.CodGrupo = P.CodGrupo AND "
               "C.CodProduto = P.CodProduto WHERE P.CodProduto = 'A1'");
  ASSERT_EQ(a1->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(a1->Fields(0)->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(a1->Fields(1)->AsFloat(), 130);
  EXPECT_DOUBLE_EQ(a1->Fields(2)->AsFloat(), 66);  // no retail markup anywhere: the old price stays
  EXPECT_NEAR(a1->Fields(3)->AsFloat(), 9.72, 1e-4);
  EXPECT_EQ(Trim(a1->Fields(4)->AsString()), "D");
  EXPECT_DOUBLE_EQ(a1->Fields(5)->AsFloat(), 18);
  EXPECT_DOUBLE_EQ(a1->Fields(6)->AsFloat(), 30);  // the typed markup is remembered (complement row created)
  // CST 000: no retained ICMS even with the three rates typed.
  EXPECT_TRUE(Le("SELECT ValorICMSRetAntComp FROM CadProdutosFiscal WHERE CodProduto = 'A2'")->Fields(0)->IsNull());
  // No fiscal row: one is created with the value computed from the typed rates.
  auto a3 = Le("SELECT ValorICMSRetAntComp, Aquisicao FROM CadProdutosFiscal WHERE CodProduto = 'A3'");
  ASSERT_EQ(a3->RecordCount(), 1);
  EXPECT_NEAR(a3->Fields(0)->AsFloat(), 9.72, 1e-4);
  // No place of purchase chosen: a row under substitution keeps its purchase rates and retained value.
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, ValorBrutoUnit) VALUES ('G1', 'A4', 'X', 100)");
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, AliquotaICMSComp, ValorICMSRetAntComp) "
          "VALUES ('G1', 'A4', '500', 7, 1.5)");
  PercentuaisReajuste sem_local{"", "", "", "", "30", "", "18", "10", "40"};
  AplicaReajuste(*MD->ZConnection1, {{"G1", "A4"}}, sem_local);
  auto a4 = Le("SELECT AliquotaICMSComp, AliquotaIPIComp, AliquotaIVAComp, ValorICMSRetAntComp, Aquisicao "
               "FROM CadProdutosFiscal WHERE CodProduto = 'A4'");
  EXPECT_DOUBLE_EQ(a4->Fields(0)->AsFloat(), 7);
  EXPECT_TRUE(a4->Fields(1)->IsNull());
  EXPECT_TRUE(a4->Fields(2)->IsNull());
  EXPECT_DOUBLE_EQ(a4->Fields(3)->AsFloat(), 1.5);
  EXPECT_TRUE(Trim(a4->Fields(4)->AsString()).empty());
  // Outside the state nothing is deducted.
  p.aquisicao = PercentuaisReajuste::Aquisicao::Fora;
  AplicaReajuste(*MD->ZConnection1, {{"G1", "A1"}}, p);
  EXPECT_NEAR(Le("SELECT ValorICMSRetAntComp FROM CadProdutosFiscal WHERE CodProduto = 'A1'")->Fields(0)->AsFloat(),
              47.52, 1e-4);
  // The retained value is kept to four decimals, a half rounded away from zero: 100% of twice 0.000125.
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, ValorBrutoUnit) VALUES ('G1', 'A5', 'X', 0.000125)");
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib) VALUES ('G1', 'A5', '060')");
  PercentuaisReajuste meio{"", "", "", "", "", "", "100", "0", "0"};
  meio.aquisicao = PercentuaisReajuste::Aquisicao::Fora;
  AplicaReajuste(*MD->ZConnection1, {{"G1", "A5"}}, meio);
  EXPECT_NEAR(Le("SELECT ValorICMSRetAntComp FROM CadProdutosFiscal WHERE CodProduto = 'A5'")->Fields(0)->AsFloat(),
              0.0003, 1e-9);
}

// The dialogs of the screen, noting whether the wait window was up when
// each message showed.
struct DialogosDaEspera : ScriptedDialogs {
  std::vector<bool> com_espera;
  void Nota() { com_espera.push_back(core::MensagemEsperaForm1 && core::MensagemEsperaForm1->Visible()); }
  int MessageBox(const std::string& text, const std::string& caption, int flags) override {
    Nota();
    return ScriptedDialogs::MessageBox(text, caption, flags);
  }
  void Notice(const std::string& kind, const std::string& text) override {
    Nota();
    ScriptedDialogs::Notice(kind, text);
  }
};

TEST_F(Reajuste, TheScreenChoosesByRangeAndFromTheGroupOnce) {
  DialogosDaEspera s;
  db::testing::TempFolder pasta("quinvo-reajuste");
  std::unique_ptr<TMD_SQLite> sqlite(new TMD_SQLite(nullptr, (pasta.Path() / "trabalho.db3").string()));
  MD_SQLite = sqlite.get();
  {
    Screen->SetGeometryOverride({0, 0, 1600, 900}, {0, 40, 1600, 900});
    TCadProdutosReajusteForm1 f(nullptr);
    f.Show();
    EXPECT_EQ(f.Label3->Caption(), "GRUPO UM");
    // Centred on the work area, 14 pixels above its middle.
    EXPECT_EQ(f.Left(), (1600 - f.Width()) / 2);
    EXPECT_EQ(f.Top(), 40 + (860 - f.Height()) / 2 - 14);
    // The next group, which F7 keeps.
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', ' GRUPO DOIS')");
    f.ZTbCadGrupos->Close();
    f.ZTbCadGrupos->Open();
    testing::Click(f.SpeedButton2);
    EXPECT_EQ(f.Label3->Caption(), " GRUPO DOIS") << "the name as stored";
    testing::Key(&f, VK_F7);
    EXPECT_EQ(f.Label3->Caption(), " GRUPO DOIS");
    testing::Click(f.SpeedButton3);
    EXPECT_EQ(f.Label3->Caption(), "GRUPO UM");
    s.com_espera.clear();
    testing::Click(f.SpeedButton1);
    EXPECT_EQ(s.LastText(), "É necessário selecionar um intervalo de produtos!");
    // Shown while the wait window is up.
    EXPECT_FALSE(s.com_espera.empty());
    EXPECT_EQ(std::count(s.com_espera.begin(), s.com_espera.end(), false), 0);
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
    f.Edit1->SetText("A1");
    f.Edit2->SetText("A2");
    testing::Click(f.SpeedButton1);
    EXPECT_EQ(f.TbReajusteProdutos->RecordCount(), 2);
    f.ZQuery2->Locate("CodProduto", db::Value("A2"));
    testing::Click(f.SpeedButton4);
    EXPECT_EQ(s.LastText(), "Este produto já foi selecionado!");
    f.ZQuery2->Locate("CodProduto", db::Value("A3"));
    testing::Click(f.SpeedButton4);
    EXPECT_EQ(f.TbReajusteProdutos->RecordCount(), 3);
    // A markup typed with a point goes in with the decimal comma: read as
    // the locale's number, "12.5" would be no number and count as 0,
    // leaving the price unmarked-up under "Reajuste realizado com sucesso!".
    testing::Type(f.Edit7, "12.5");
    EXPECT_EQ(f.Edit7->Text(), "12,5");
    EXPECT_TRUE(testing::Grab(&f, md_testing::TestOutput() + "/screens/CadProdutosReajusteForm1.png"));
    testing::Click(f.BitBtn1);
    EXPECT_EQ(s.LastText(), "Reajuste realizado com sucesso!");
    EXPECT_EQ(f.TbReajusteProdutos->RecordCount(), 0);  // emptied after the run
    EXPECT_EQ(Conta("CadProdutos WHERE PrecoAtacado = 112.5"), 3);
  }
  Screen->ClearGeometryOverride();
  MD_SQLite = nullptr;
}

// "Selecionar" on a group without products takes its empty row once; the
// run finds no product for it and changes nothing.
TEST_F(Reajuste, SelectingFromAGroupWithoutProductsTakesAnEmptyRowOnce) {
  DialogosDaEspera s;
  db::testing::TempFolder pasta("quinvo-reajuste-vazio");
  std::unique_ptr<TMD_SQLite> sqlite(new TMD_SQLite(nullptr, (pasta.Path() / "trabalho.db3").string()));
  MD_SQLite = sqlite.get();
  Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G0', 'VAZIO')");
  {
    TCadProdutosReajusteForm1 f(nullptr);
    f.Show();
    ASSERT_EQ(f.Label3->Caption(), "VAZIO");
    ASSERT_TRUE(f.ZQuery2->IsEmpty());
    testing::Click(f.SpeedButton4);
    EXPECT_EQ(f.TbReajusteProdutos->RecordCount(), 1);
    testing::Click(f.SpeedButton4);
    EXPECT_EQ(s.LastText(), "Este produto já foi selecionado!");
    EXPECT_EQ(f.TbReajusteProdutos->RecordCount(), 1);
    f.Edit7->SetText("30");
    testing::Click(f.BitBtn1);
    EXPECT_EQ(s.LastText(), "Reajuste realizado com sucesso!");
    EXPECT_EQ(Conta("CadProdutos WHERE PrecoAtacado = 55 and PrecoCompra IS NULL"), 3);
    EXPECT_EQ(Conta("CadProdutosComp"), 0);
  }
  MD_SQLite = nullptr;
}

// A code stored with a leading blank is that product's own: the range takes
// it as typed and the run recalculates it, never the product whose code
// lacks the blank. A rate box holding blanks is typed: no number, so 0, not
// the stored rate.
TEST_F(Reajuste, TheRunTakesTheCodeWithItsLeadingBlankAndABoxOfBlanksAsZero) {
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, ValorBrutoUnit, PrecoAtacado, PrecoVarejo) "
          "VALUES ('G1', ' A1', 'Y', 200, 1, 2)");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, AliquotaDescReaj) VALUES ('G1', ' A1', 10)");
  DialogosDaEspera s;
  db::testing::TempFolder pasta("quinvo-reajuste");
  std::unique_ptr<TMD_SQLite> sqlite(new TMD_SQLite(nullptr, (pasta.Path() / "trabalho.db3").string()));
  MD_SQLite = sqlite.get();
  {
    TCadProdutosReajusteForm1 f(nullptr);
    f.Show();
    f.Edit1->SetText(" A1");
    f.Edit2->SetText(" A1");
    testing::Click(f.SpeedButton1);
    ASSERT_EQ(f.TbReajusteProdutos->RecordCount(), 1);
    EXPECT_EQ(f.TbReajusteProdutos->FieldByName("CodProduto")->AsString(), " A1");
    f.Edit3->SetText("  ");
    f.Edit7->SetText("10");
    testing::Click(f.BitBtn1);
    EXPECT_EQ(s.LastText(), "Reajuste realizado com sucesso!");
  }
  MD_SQLite = nullptr;
  auto preco = [](const char* p, const char* coluna) {
    return Le(std::string("SELECT ") + coluna + " FROM CadProdutos WHERE CodProduto = '" + p + "'")->Fields(0)->AsFloat();
  };
  EXPECT_DOUBLE_EQ(preco(" A1", "PrecoCompra"), 200);  // the stored 10 % discount not applied
  EXPECT_DOUBLE_EQ(preco(" A1", "PrecoAtacado"), 220);
  EXPECT_DOUBLE_EQ(preco("A1", "PrecoAtacado"), 55);
}

}  // namespace
}  // namespace quinvo::products
