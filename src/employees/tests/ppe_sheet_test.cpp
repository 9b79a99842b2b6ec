/*
 * Prints the protective equipment sheet into an in-memory report grid and checks which line each
 * piece lands on. Ficha runs the printing once per data set, and the helpers then read the grid
 * line by line. The cases cover how items and trainings compete for the same ten lines and how
 * deliveries flow onto a second page.
 */
#include "employees/ppe_sheet.h"
#include "platform/base/testing/test_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quinvo::employees {
namespace {

// Line `linha` (1-based) of page `pagina` (0-based) as text, blanks for
// empty cells.
std::string Linha(const report::TRDprint& rd, int pagina, int linha) {
  // An empty cell still adds one blank, so columns keep their place. Offsets count bytes, however,
  // so an accented letter moves whatever follows it on the line.
  std::string s;
  const auto grade = rd.Grade(pagina);
  for (const auto& c : grade[static_cast<std::size_t>(linha - 1)]) s += c.ch.empty() ? " " : c.ch;
  return s;
}

bool Contem(const std::string& s, const std::string& t) { return s.find(t) != std::string::npos; }

struct Ficha {
  report::TRDprint rd;
  explicit Ficha(const DadosFichaEPI& d) {
    // The output step does nothing, so the finished pages stay in rd for the checks.
    rd.Saida = [](const report::TRDprint&) {};
    ImprimeFichaEPI(rd, d);
  }
};

TEST(PpeSheetTest, ItemsAndTrainingShareLinesNineToEighteen) {
  struct Caso {
    int itens, treinos;
    int ultima_linha_item;  // 0: none
    int primeira_treino;    // 0: none printed
    int ultima_treino;
  };
  const Caso casos[] = {{12, 0, 18, 0, 0}, {3, 2, 11, 12, 13}, {10, 3, 18, 0, 0}, {0, 12, 0, 9, 18}};
  for (const auto& c : casos) {
    DadosFichaEPI d;
    for (int i = 1; i <= c.itens; ++i) d.itens.emplace_back("I" + std::to_string(i), "ITEM " + std::to_string(i));
    for (int i = 1; i <= c.treinos; ++i) d.treinos.emplace_back("MES" + std::to_string(i), "2025");
    Ficha f(d);
    SCOPED_TRACE(std::to_string(c.itens) + " items, " + std::to_string(c.treinos) + " trainings");
    // Goes one line past the block to catch an overrun.
    for (int l = 9; l <= 19; ++l) {
      const std::string linha = Linha(f.rd, 0, l);
      const bool tem_item = c.ultima_linha_item > 0 && l <= c.ultima_linha_item;
      EXPECT_EQ(Contem(linha, "ITEM " + std::to_string(l - 8)), tem_item) << l << ": " << linha;
      const bool tem_treino = c.primeira_treino > 0 && l >= c.primeira_treino && l <= c.ultima_treino;
      EXPECT_EQ(Contem(linha, "Mês: MES"), tem_treino) << l << ": " << linha;
    }
    EXPECT_FALSE(Contem(Linha(f.rd, 0, 19), "ITEM"));
    EXPECT_FALSE(Contem(f.rd.TextoPlano(), "ITEM 11"));
  }
}

TEST(PpeSheetTest, TwentyDeliveriesFillThePageAndTheNextStartsOnLine31OfPageTwo) {
  DadosFichaEPI d;
  d.nome = "ANA";
  d.funcao = "SOLDADORA";
  d.admissao = "01/02/2024";
  d.setor = "PRODUCAO";
  d.empresa = "EMPRESA TESTE LTDA";
  d.itens = {{"01", "LUVA"}, {"02", "BOTINA"}};
  d.treinos = {{"MARCO", "2025"}};
  for (int i = 1; i <= 21; ++i) d.entregas.push_back({"E" + std::to_string(i), Date{2025, 3, 5}, "12345", Date{2025, 9, 30}});
  Ficha f(d);
  ASSERT_EQ(f.rd.PaginaAtual(), 2);
  const std::string l2 = Linha(f.rd, 0, 2);
  EXPECT_TRUE(Contem(l2, "FICHA DE CONTROLE DE ENTREGA DE EPIs"));
  // Right-aligned: its last letter in column 84.
  EXPECT_EQ(l2.substr(84 - 25, 25), "DEPTO DE SEG. DO TRABALHO") << l2;
  EXPECT_TRUE(Contem(Linha(f.rd, 0, 5), "ANA"));
  EXPECT_TRUE(Contem(Linha(f.rd, 0, 5), "SOLDADORA"));
  EXPECT_TRUE(Contem(Linha(f.rd, 0, 34), "EMPRESA TESTE LTDA"));
  EXPECT_TRUE(Contem(Linha(f.rd, 0, 11), "Mês: MARCO - Ano: 2025"));
  // The handed-out day with a two-digit year, the return in the full form.
  const std::string l31 = Linha(f.rd, 0, 31);
  // The blank after E1 keeps E10 to E19 from matching.
  EXPECT_TRUE(Contem(l31, "E1 ")) << l31;
  EXPECT_TRUE(Contem(l31, "05/03/25")) << l31;
  EXPECT_TRUE(Contem(l31, "30/09/2025")) << l31;
  EXPECT_TRUE(Contem(Linha(f.rd, 0, 69), "E20")) << Linha(f.rd, 0, 69);
  // A form feed separates the pages in the plain text, so this looks at page one only.
  EXPECT_FALSE(Contem(f.rd.TextoPlano().substr(0, f.rd.TextoPlano().find('\f')), "E21"));
  // Page two: the frame and the delivery titles, the 21st on line 31; no
  // header texts or declaration.
  EXPECT_TRUE(Contem(Linha(f.rd, 1, 29), "Código"));
  EXPECT_TRUE(Contem(Linha(f.rd, 1, 29), "Devolução"));
  EXPECT_TRUE(Contem(Linha(f.rd, 1, 31), "E21"));
  EXPECT_FALSE(Contem(Linha(f.rd, 1, 2), "FICHA"));
  EXPECT_EQ(Linha(f.rd, 1, 1).substr(0, 3), "---");

  const auto dir = quinvo::test_output::Folder("employees/grids");
  f.rd.gerarTXT((dir / "ficha-epi.txt").string());
  EXPECT_TRUE(std::filesystem::exists(dir / "ficha-epi.txt"));
}

}  // namespace
}  // namespace quinvo::employees
