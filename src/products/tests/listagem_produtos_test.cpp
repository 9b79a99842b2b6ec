// The printed product listings on the text grid: captions and values in
// their columns, descriptions over 74 characters on two lines, the page
// breaks, the group report and the menu's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "platform/base/testing/built_locale.h"
#include "platform/base/text.h"
#include "platform/report/text_grid.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/listagem_produtos.h"
#include "products/forms/cad_produtos_imp_form.h"

namespace quinvo::products {
namespace {

namespace fs = std::filesystem;
using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

// The text of line `l` (1-based) of page `p` (0-based), as a character
// printer's plain grid holds it (`desenhado`: as the drawn pages print it).
std::string Linha(const report::TRDprint& rd, int p, int l, bool desenhado = false) {
  const auto grade = rd.Grade(p, !desenhado);
  std::string out;
  for (const auto& cel : grade.at(static_cast<size_t>(l - 1))) out += cel.ch.empty() ? " " : cel.ch;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

class Listagem : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    for (const char* t : {"CadProdutos", "CadProdutosComp", "CadProdutosFiscal", "CadGrupos"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'GRUPO UM')");
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', 'GRUPO DOIS')");
  }
  static void Produtos(const char* g, int n, int tamanho_descricao = 10) {
    for (int i = 1; i <= n; ++i) {
      char cod[16];
      std::snprintf(cod, sizeof cod, "P%03d", i);
      Executa(std::string("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade, PrecoVarejo) VALUES ('") +
              g + "', '" + cod + "', '" + std::string(static_cast<size_t>(tamanho_descricao), 'D') + "', 'UN', 9.5)");
    }
  }
};

TEST_F(Listagem, ValuesSitInTheirColumnsAndLongDescriptionsTakeTwoLines) {
  Produtos("G1", 1, 74);
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade) VALUES ('G1', 'P002', '" +
          std::string(75, 'L') + "', 'CX')");
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, NCM) VALUES ('G1', 'P001', '0102', "
          "'73181500')");
  report::TRDprint rd;
  MontaListagemProdutos(rd, {EscopoListagem::GrupoSelecionado, 0, "G1", "GRUPO UM"});
  EXPECT_EQ(Linha(rd, 0, 1), "GRUPO: G1 - GRUPO UM");
  const std::string titulos = Linha(rd, 0, 3);
  EXPECT_EQ(titulos.substr(1, 17), "CODIGO DO PRODUTO");  // the plain grid without accents
  EXPECT_NE(Linha(rd, 0, 3, true).find("CÓDIGO DO PRODUTO"), std::string::npos);  // the pages print them
  EXPECT_EQ(titulos[19], '|');
  const std::string p1 = Linha(rd, 0, 5);
  EXPECT_EQ(p1.substr(0, 4), "P001");
  EXPECT_EQ(p1.substr(89, 2), "UN");
  EXPECT_EQ(p1.substr(94, 4), "0102");
  EXPECT_EQ(p1.substr(104, 8), "73181500");
  // 75 characters: two lines, the second only the description; no fiscal row: only the last "|".
  const std::string p2 = Linha(rd, 0, 6);
  EXPECT_EQ(p2[103], '|');
  EXPECT_EQ(p2.substr(94, 4), "    ");
  EXPECT_EQ(Linha(rd, 0, 7).substr(0, 20), std::string(20, ' '));
  EXPECT_EQ(Linha(rd, 0, 7).substr(20, 5), "LLLLL");
  EXPECT_EQ(rd.Paginas().size(), 1u);
}

// A code stored with a leading blank is that product's own: it prints with
// its blank and its own fiscal values, never those of the code without it.
TEST_F(Listagem, AProductWhoseCodeBeginsWithABlankPrintsItsOwnFiscalValues) {
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade) VALUES ('G1', ' P1', 'OUTRO', 'UN')");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade) VALUES ('G1', 'P1', 'UM', 'UN')");
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, NCM) VALUES ('G1', 'P1', '0102', "
          "'73181500')");
  report::TRDprint rd;
  MontaListagemProdutos(rd, {EscopoListagem::GrupoSelecionado, 0, "G1", "GRUPO UM"});
  const std::string com_branco = Linha(rd, 0, 5), sem = Linha(rd, 0, 6);
  EXPECT_EQ(com_branco.substr(0, 3), " P1");
  EXPECT_EQ(com_branco.substr(94, 4), "    ");  // no fiscal row of its own
  EXPECT_EQ(sem.substr(0, 2), "P1");
  EXPECT_EQ(sem.substr(94, 4), "0102");
}

TEST_F(Listagem, PagesHoldLines5To83ThenLines6To83AndEveryGroupOpensAPage) {
  Produtos("G1", 79 + 78 + 1);
  Produtos("G2", 1);
  report::TRDprint rd;
  MontaListagemProdutos(rd, {EscopoListagem::TodosProdutos, 7, "", "", "CÓDIGO DO PRODUTO"});
  ASSERT_GE(rd.Paginas().size(), 4u);
  EXPECT_EQ(Linha(rd, 0, 5).substr(0, 4), "P001");
  EXPECT_EQ(Linha(rd, 0, 83).substr(0, 4), "P079");
  EXPECT_EQ(Linha(rd, 1, 5), "");
  EXPECT_EQ(Linha(rd, 1, 6).substr(0, 4), "P080");
  EXPECT_EQ(Linha(rd, 1, 83).substr(0, 4), "P157");
  EXPECT_EQ(Linha(rd, 2, 6).substr(0, 4), "P158");
  EXPECT_EQ(Linha(rd, 3, 1), "GRUPO: G2 - GRUPO DOIS");
  EXPECT_EQ(Linha(rd, 0, 5).substr(106, 6), "9,5000");
  const fs::path pasta = fs::path(md_testing::TestOutput()) / "products";
  fs::create_directories(pasta);
  rd.gerarTXT((pasta / "RelatProdutosLista.TXT").string());
}

TEST_F(Listagem, TheGroupReportListsEachGroupOnceAndTheMenuWantsALayout) {
  for (int i = 3; i <= 90; ++i)
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G" + std::to_string(i) + "', 'NOME')");
  report::TRDprint rd;
  MontaListagemProdutos(rd, {EscopoListagem::TodosGrupos});
  const std::string texto = rd.TextoPlano();
  EXPECT_EQ(rd.Paginas().size(), 2u);  // 90 groups: 79 on page 1, the rest under the captions on line 1
  EXPECT_EQ(Linha(rd, 1, 1).substr(15, 15), "Codigo do Grupo");
  size_t vezes = 0;
  for (size_t p = texto.find("\nG50 "); p != std::string::npos; p = texto.find("\nG50 ", p + 1)) ++vezes;
  EXPECT_EQ(vezes, 1u);

  ScriptedDialogs s;
  report::TRDprint menu_rd;
  int fechados = 0;
  menu_rd.Saida = [&](const report::TRDprint&) { ++fechados; };
  TCadProdutosImpForm1::Relatorio = [&] { return &menu_rd; };
  TCadProdutosImpForm1 f(nullptr);
  f.Show();
  testing::Click(f.RadioButton1);
  testing::Click(f.BitBtn1);
  EXPECT_EQ(s.LastText(), "É necessário selecionar os campos a serem impressos!");
  testing::Click(f.RadioButton4);
  testing::Click(f.RadioButton9);  // the groups: the layouts cleared and disabled
  EXPECT_FALSE(f.RadioButton4->Checked());
  EXPECT_FALSE(f.RadioButton4->Enabled());
  testing::Click(f.RadioButton2);
  EXPECT_TRUE(f.RadioButton4->Enabled());
  testing::Click(f.RadioButton9);
  EXPECT_TRUE(testing::Grab(&f, md_testing::TestOutput() + "/screens/CadProdutosImpForm1.png"));
  testing::Click(f.BitBtn1);
  EXPECT_EQ(fechados, 1);
  TCadProdutosImpForm1::Relatorio = nullptr;
}

// The report's text file is named by the session's short date and long time
// with their "/" and ":" taken out, whatever else the session writes.
TEST(ListagemArquivo, TheTextFileIsNamedByTheSessionsDateAndTime) {
  test_locale::BuiltLocales locales;
  if (!locales.Build("pt_BR") || !locales.Build("en_US")) GTEST_SKIP() << "localedef cannot build the locales here";
  const DateTime agora = EncodeDateTime(2026, 12, 20, 14, 30, 5);
  test_locale::BuiltLocales::Use("pt_BR.UTF-8");
  EXPECT_EQ(ArquivoTxtListagem(agora), "C:\\Quinvo\\TXT\\RelatProdutos20122026143005.TXT");
  test_locale::BuiltLocales::Use("en_US.UTF-8");
  EXPECT_EQ(ArquivoTxtListagem(agora), "C:\\Quinvo\\TXT\\RelatProdutos12202026023005 PM.TXT");
}

}  // namespace
}  // namespace quinvo::products
