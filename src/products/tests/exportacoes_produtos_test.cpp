// The product list's files: the product file for the import, the
// accountant's inventory list and the readjustment spreadsheet; the F6 menu
// that writes them and the other option menus of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/exportacoes_produtos.h"
#include "products/forms/cad_produtos_form.h"
#include "products/forms/cad_produtos_menus_form.h"

namespace quinvo::products {
namespace {

namespace fs = std::filesystem;
using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The fields of a "|" line; a quoted field keeps its "|".
std::vector<std::string> Campos(const std::string& linha) {
  std::vector<std::string> out;
  std::string atual;
  bool aspas = false;
  for (char c : linha) {
    if (c == '"') aspas = !aspas;
    if (c == '|' && !aspas) {
      out.push_back(atual);
      atual.clear();
    } else {
      atual += c;
    }
  }
  out.push_back(atual);
  return out;
}

// A copy for outside checks.
void Guarda(const fs::path& arquivo) {
  const fs::path pasta = fs::path(md_testing::TestOutput()) / "products";
  fs::create_directories(pasta);
  fs::copy_file(arquivo, pasta / arquivo.filename(), fs::copy_options::overwrite_existing);
}

class Exportacoes : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    for (const char* t : {"CadProdutos", "CadProdutosComp", "CadProdutosFiscal", "CadGrupos", "Customizacao"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO Customizacao (CadProdCasasDecQTDE) VALUES (2)");
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'FERRAGENS AÇO')");
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', 'VAZIO')");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade, QtdeAtual, PrecoCompra, "
            "ValorBrutoUnit) VALUES ('G1', 'A1', 'PARAFUSO AÇO|INOX', 'UN', 1234.5, 2.5, 1234.5)");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES ('G1', 'A2', 'SEM ESTOQUE', 0)");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES ('G2', 'B1', 'NEGATIVO', -3)");
    Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, NCM) VALUES ('G1', 'A1', '0102', "
            "'73181500')");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, MarkupAtacado, Baixar) VALUES ('G1', 'A1', 30, 'S')");
  }
};

TEST_F(Exportacoes, TheProductFileHas32FieldsPerLineInCp1252WithCrlf) {
  const fs::path arq = GerarArquivoImportacao("TODOS");
  EXPECT_EQ(arq.filename(), "ProdImportacao_TODOS.txt");
  const std::string bytes = Bytes(arq);
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");  // no BOM
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("Ç"), std::string::npos);  // accents removed, nothing in UTF-8
  Guarda(arq);
  const auto linhas = LinhasArquivoImportacao("TODOS");
  ASSERT_EQ(linhas.size(), 4u);  // header and three products
  const auto a1 = Campos(linhas[1]);
  EXPECT_EQ(a1.size(), 33u);  // 32 fields, each closed by "|"
  EXPECT_EQ(a1[1], "FERRAGENS ACO");
  EXPECT_EQ(a1[3], "\"PARAFUSO ACO|INOX\"");  // the separator inside the field is quoted
  EXPECT_NE(linhas[1].find("|\"PARAFUSO ACO|INOX\"|"), std::string::npos);
  EXPECT_NE(linhas[1].find("|1234,5000|1.234,5000|"), std::string::npos);  // QtdeAtual, ValorBrutoUnit
  EXPECT_NE(linhas[1].find("|0102|73.18.1500|"), std::string::npos);
  const auto a2 = Campos(linhas[2]);
  EXPECT_EQ(a2.size(), 33u);  // no fiscal or complement row: empty fields, still 32
  EXPECT_EQ(a2[12], "");
  // One group only; an unknown group gives the header alone; no code, no file.
  EXPECT_EQ(LinhasArquivoImportacao("G2").size(), 2u);
  EXPECT_EQ(LinhasArquivoImportacao("XX").size(), 1u);
  EXPECT_TRUE(GerarArquivoImportacao("  ").empty());
  // A group code is one plain part of the file name.
  EXPECT_EQ(GerarArquivoImportacao("../G1").filename(), "ProdImportacao____G1.txt");
  EXPECT_EQ(ParteNomeArquivo("..\\A/B"), "___A_B");
}

TEST_F(Exportacoes, TheInventoryListHoldsOnlyProductsWithStock) {
  const fs::path arq = GerarListaBalanco(Date{2026, 3, 9});
  Guarda(arq);
  const auto linhas = LinhasListaBalanco(Date{2026, 3, 9});
  ASSERT_EQ(linhas.size(), 2u);
  // Every field goes out as it is: the "|" of "PARAFUSO ACO|INOX" too,
  // unquoted (the record then reads as 28 fields).
  const auto c = Campos(linhas[1]);
  ASSERT_EQ(c.size(), 28u);
  EXPECT_EQ(c[0], "2026");
  EXPECT_EQ(c[1], "3");
  EXPECT_EQ(c[3], "PARAFUSO ACO");
  EXPECT_EQ(c[4], "INOX");
  EXPECT_EQ(c[5], "73.18.1500");
  EXPECT_EQ(c[6], "1.234,5000");
  EXPECT_EQ(c[8], "2,5000");
  EXPECT_EQ(c[9], "0102");
  EXPECT_EQ(c[27], "G1");
  EXPECT_EQ(Campos(linhas[0]).size(), 27u);
  // A quote inside a description goes out as it is.
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES ('G2', 'B2', 'TUBO 1/2\"', 1)");
  const auto com_aspas = LinhasListaBalanco(Date{2026, 3, 9});
  ASSERT_EQ(com_aspas.size(), 3u);
  EXPECT_EQ(com_aspas[2].rfind("2026|3|B2|TUBO 1/2\"||", 0), 0u) << com_aspas[2];
}

// A code stored with a leading blank is that product's own: its line carries
// it and its own fiscal and complement values, never those of the product
// whose code lacks the blank.
TEST_F(Exportacoes, AProductWhoseCodeBeginsWithABlankGoesOutWithItsOwnRows) {
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES ('G1', ' A1', 'OUTRO', 2)");
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, NCM) VALUES ('G1', ' A1', '0500', "
          "'84000000')");
  const auto arquivo = LinhasArquivoImportacao("G1");
  ASSERT_EQ(arquivo.size(), 4u);
  EXPECT_EQ(arquivo[1].rfind("G1|FERRAGENS ACO| A1|OUTRO|", 0), 0u) << arquivo[1];
  EXPECT_NE(arquivo[1].find("|0500|84.00.0000|"), std::string::npos) << arquivo[1];
  EXPECT_EQ(Campos(arquivo[1])[28], "");  // no complement row of its own
  const auto balanco = LinhasListaBalanco(Date{2026, 3, 9});
  ASSERT_EQ(balanco.size(), 3u);
  EXPECT_EQ(balanco[1].rfind("2026|3| A1|OUTRO|84.00.0000|", 0), 0u) << balanco[1];
  EXPECT_NE(balanco[1].find("|0500|"), std::string::npos) << balanco[1];
}

TEST_F(Exportacoes, TheReadjustmentSheetListsEveryProductAndTheMenusRecordAChoice) {
  const fs::path arq = GerarListaReajuste("G1", "FERRAGENS AÇO");
  EXPECT_EQ(arq.filename(), "ListaReajuste.xlsx");
  Guarda(arq);
  const auto planilha = office::ReadSpreadsheet(arq);
  ASSERT_GE(planilha.RowCount(), 6u);
  EXPECT_EQ(planilha.Cell(1, 2), "Lista para Reajuste de Preços - Referente ao Grupo: G1 - FERRAGENS AÇO");
  EXPECT_EQ(planilha.Cell(2, 1), "Código do Grupo");
  EXPECT_EQ(planilha.Cell(4, 2), "A1");
  EXPECT_EQ(planilha.Cell(4, 6), "30");  // MarkupAtacado
  EXPECT_EQ(planilha.Cell(5, 3), "");    // A2 has no complement row
  EXPECT_EQ(planilha.Cell(6, 2), "B1");  // the next group follows at once

  ScriptedDialogs s;
  TCadProdutosMenuExpArqForm1 m(nullptr);
  m.Show();
  EXPECT_EQ(m.Escolha(), -1);
  testing::Click(m.Opcoes[2]);
  EXPECT_EQ(m.Escolha(), 2);
  EXPECT_TRUE(testing::Grab(&m, md_testing::TestOutput() + "/screens/CadProdutosMenuExpArqForm1.png"));
  TCadProdutosMenuAjusteForm1 a(nullptr);
  a.Show();
  EXPECT_FALSE(a.CheckBox1->Enabled());
  testing::Click(a.Opcoes[0]);
  EXPECT_TRUE(a.CheckBox1->Enabled());
  testing::Tick(a.CheckBox1);
  testing::Click(a.Opcoes[3]);
  EXPECT_FALSE(a.CheckBox1->Checked());
  EXPECT_TRUE(testing::Grab(&a, md_testing::TestOutput() + "/screens/CadProdutosMenuAjusteForm1.png"));
}

// A cancelled group box gives the empty code: nothing matches it, and the
// change still reports success.
TEST_F(Exportacoes, BulkStockFlagAndACancelledGroupBoxMatchesNothing) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G1', 'A2', 'N')");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto) VALUES ('G2', 'B1')");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G2', 'B2', 'X')");
  std::unique_ptr<TCadProdutosForm1> lista(new TCadProdutosForm1(nullptr));
  lista->Show();
  auto escolhe = [&](int opcao, bool grupo) {
    s.Modal<TCadProdutosMenuAjusteForm1>([opcao, grupo](TCadProdutosMenuAjusteForm1& m) {
      testing::Click(m.Opcoes[static_cast<size_t>(opcao)]);
      if (grupo) testing::Tick(m.CheckBox1);
      testing::Click(m.BitBtn1);
    });
  };
  escolhe(0, true);
  s.Input("Informe o grupo que deseja alterar").Cancel();
  s.ClearLog();
  testing::Click(lista->Ajustes1);
  EXPECT_EQ(s.Texts("message"), (std::vector<std::string>{"Operação realizada com sucesso!"}));
  EXPECT_EQ(Conta("CadProdutosComp WHERE Baixar = 'S'"), 1);
  EXPECT_EQ(Conta("CadProdutosComp WHERE Baixar IS NULL"), 1);
  escolhe(0, true);
  s.Input("Informe o grupo que deseja alterar").Return("g2");
  testing::Click(lista->Ajustes1);
  EXPECT_EQ(s.LastText(), "Operação realizada com sucesso!");
  EXPECT_EQ(Conta("CadProdutosComp WHERE Baixar = 'S'"), 2);  // B1 had none; B2's "X" stays
  EXPECT_EQ(Conta("CadProdutosComp WHERE Baixar = 'X'"), 1);
  escolhe(0, false);
  testing::Click(lista->Ajustes1);
  EXPECT_EQ(Conta("CadProdutosComp WHERE Baixar = 'S'"), 3);
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products
