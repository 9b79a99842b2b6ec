// The product import on a real database: a short line makes group,
// product and empty companion rows; the supplier suffix and link; the
// "|" file the list exports read back; a long code names its line; piece
// rows kept one per product; each line's values in its own rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <stdlib.h>

#include "core/data/md.h"
#include "core/company/testing/company_row.h"
#include "core/data/testing/md_test_database.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/exportacoes_produtos.h"
#include "products/data/importacao_produtos.h"
#include "products/forms/cad_produtos_importar_form.h"

namespace quinvo::products {
namespace {

namespace fs = std::filesystem;
using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

class Importacao : public md_testing::BancoDoModulo {
 protected:
  static void SetUpTestSuite() {
    BancoDoModulo::SetUpTestSuite();
    Executa("CREATE TABLE CadProdutosPesoPeca (IdProduto Integer, PesoPeca Double Precision, VolumeEmb Char(12))");
  }
  void SetUp() override {
    Pecas(nullptr);
    for (const char* t : {"CadProdutos", "CadProdutosComp", "CadProdutosFiscal", "CadGrupos", "CadProdutosFornec",
                          "CadProdutosTabCodEsp", "CadProdutosPesoPeca"})
      Executa(std::string("DELETE FROM ") + t);
  }
  // The company in use, kept among the companies with piece data when its
  // CNPJ is in `cnpjs` (nullptr: no company has them).
  static void Pecas(const char* cnpjs) {
    quinvo::company_testing::GravaECarregaEmpresa(*MD->ZConnection1, "CNPJ = '11.222.333/0001-81'");
    if (cnpjs) setenv("QUINVO_CFG_CNPJSTABELASPEDIDOWEB", cnpjs, 1);
    else unsetenv("QUINVO_CFG_CNPJSTABELASPEDIDOWEB");
  }
  void TearDown() override {
    unsetenv("QUINVO_CFG_CNPJSTABELASPEDIDOWEB");
    TextoEmpresa.clear();
  }
  // Options whose progress line is recorded: `parou` ends on the last line
  // the screen showed.
  OpcoesImportacao Acompanhado(int& parou) {
    OpcoesImportacao o;
    o.progresso = [&parou](int n, const std::string&, const std::string&) { parou = n; };
    return o;
  }
  fs::path Arquivo(const std::string& nome, const std::string& bytes) {
    const fs::path p = pasta_.Path() / nome;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  db::testing::TempFolder pasta_{"quinvo-importacao"};
};

TEST_F(Importacao, AShortLineMakesGroupProductAndEmptyCompanionRows) {
  const auto linhas = LeArquivoImportacao(Arquivo("a.csv", "CodGrupo;Grupo;CodProduto\r\n10;FERRAGENS;ABC\r\n"), false);
  EXPECT_EQ(ImportaProdutos(linhas, {}), 1);
  EXPECT_EQ(Trim(Le("SELECT Grupo FROM CadGrupos WHERE CodGrupo = '10'")->Fields(0)->AsString()), "FERRAGENS");
  auto p = Le("SELECT Descricao FROM CadProdutos WHERE CodGrupo = '10' AND CodProduto = 'ABC'");
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_EQ(Trim(p->Fields(0)->AsString()), "");
  EXPECT_EQ(Conta("CadProdutosFiscal WHERE CodProduto = 'ABC'"), 1);
  EXPECT_EQ(Conta("CadProdutosComp WHERE CodProduto = 'ABC'"), 1);
  // Again with a new name: the group is renamed, nothing doubled.
  ImportaProdutos(LeArquivoImportacao(Arquivo("b.csv", "10;FERRAMENTAS;ABC\r\n"), false), {});
  EXPECT_EQ(Trim(Le("SELECT Grupo FROM CadGrupos WHERE CodGrupo = '10'")->Fields(0)->AsString()), "FERRAMENTAS");
  EXPECT_EQ(Conta("CadProdutos"), 1);
}

TEST_F(Importacao, TheSupplierCodeSuffixesTheProductAndLinksOnlyWithoutLetters) {
  std::vector<std::string> l(41);
  l[0] = "10";
  l[2] = "ABC";
  l[3] = "parafuso";
  l[7] = "1.234,5000";
  l[33] = "123";
  l[34] = "F-77";
  l[35] = "ESP1";
  l[39] = "2,5";
  l[40] = "CX10";
  std::vector<std::string> letra = l;
  letra[33] = "A12";
  OpcoesImportacao o;
  Pecas("11.222.333/0001-81");
  EXPECT_EQ(ImportaProdutos({l, letra, l}, o), 3);
  auto p = Le("SELECT IdProduto, Descricao, QtdeAtual, CodEspecial FROM CadProdutos WHERE CodProduto = 'ABC-123'");
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_EQ(Trim(p->Fields(1)->AsString()), "PARAFUSO");
  EXPECT_DOUBLE_EQ(p->Fields(2)->AsFloat(), 1234.5);
  EXPECT_EQ(Trim(p->Fields(3)->AsString()), "ESP1");
  const std::string id = std::to_string(p->Fields(0)->AsInteger());
  EXPECT_EQ(Conta("CadProdutosFornec WHERE CodFornecedor = 123 AND IdProduto = " + id), 1);
  EXPECT_EQ(Conta("CadProdutos WHERE CodProduto = 'ABC-A12'"), 1);
  EXPECT_EQ(Conta("CadProdutosFornec"), 1);  // "A12" links nothing
  EXPECT_EQ(Conta("CadProdutosTabCodEsp WHERE CodEspecial = 'ESP1'"), 1);
  EXPECT_EQ(Conta("CadProdutosPesoPeca WHERE IdProduto = " + id), 1);  // imported twice, one row
  // A box of "NÃO IMPORTAR" keeps the stored value.
  l[7] = "5";
  o.nao_importar = {"QtdeAtual"};
  ImportaProdutos({l}, o);
  EXPECT_DOUBLE_EQ(Le("SELECT QtdeAtual FROM CadProdutos WHERE IdProduto = " + id)->Fields(0)->AsFloat(), 1234.5);
}

// The piece step follows the company in use, as the edit form does: only a
// company that keeps piece data gets the weight and volume, and only with a
// weight above 0 and a volume.
TEST_F(Importacao, PieceDataFollowsTheCompanySetting) {
  struct Caso {
    const char* cnpjs;
    const char* peso;
    const char* volume;
    bool grava;
  } casos[] = {
      {"11.222.333/0001-81", "0,8", "010X020X030", true},
      {nullptr, "0,8", "010X020X030", false},  // never set: off
      {"99.888.777/0001-66", "0,8", "010X020X030", false},  // another company's
      {"11.222.333/0001-81", "0", "010X020X030", false},
      {"11.222.333/0001-81", "abc", "010X020X030", false},
      {"11.222.333/0001-81", "0,8", "", false},
  };
  for (const Caso& c : casos) {
    Executa("DELETE FROM CadProdutosPesoPeca");
    Pecas(c.cnpjs);
    std::vector<std::string> l(41);
    l[0] = "10";
    l[2] = "P1";
    l[39] = c.peso;
    l[40] = c.volume;
    ImportaProdutos({l}, {});
    auto q = Le("SELECT W.PesoPeca, W.VolumeEmb FROM CadProdutosPesoPeca W JOIN CadProdutos P ON P.IdProduto = "
                "W.IdProduto WHERE P.CodProduto = 'P1'");
    ASSERT_EQ(q->RecordCount(), c.grava ? 1 : 0) << (c.cnpjs ? c.cnpjs : "-") << " " << c.peso << " " << c.volume;
    if (c.grava) {
      EXPECT_DOUBLE_EQ(q->Fields(0)->AsFloat(), 0.8);
      EXPECT_EQ(Trim(q->Fields(1)->AsString()), c.volume);
    }
  }
}

TEST_F(Importacao, ACodeOverThirtyCharactersStopsAtItsLineAndEarlierLinesStay) {
  std::vector<std::string> bom(41), longo(41);
  bom[0] = longo[0] = "10";
  bom[2] = "A1";
  longo[2] = std::string(28, 'X');
  longo[33] = "123";  // the suffix makes it 32 characters
  int parou = 0;
  try {
    ImportaProdutos({bom, longo}, Acompanhado(parou));
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("Linha"), std::string::npos) << e.what();
  }
  EXPECT_EQ(parou, 2);
  EXPECT_EQ(Conta("CadProdutos"), 1);
  EXPECT_EQ(Conta("CadProdutosFiscal"), 1);  // the failed line left nothing behind
}

// A line that fails after its product row was written (a fiscal rate that is
// no number) is undone whole; the lines before it stay, and a new import of
// the file mended writes the rest.
TEST_F(Importacao, ALineFailingHalfWayIsUndoneWholeAndEarlierLinesStay) {
  std::vector<std::string> bom(41), ruim(41);
  bom[0] = ruim[0] = "10";
  bom[2] = "A1";
  ruim[2] = "A2";
  ruim[16] = "abc";  // the sale's IPI rate
  int parou = 0;
  try {
    ImportaProdutos({bom, bom, ruim}, Acompanhado(parou));
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("Linha"), std::string::npos) << e.what();
  }
  EXPECT_EQ(parou, 3);
  EXPECT_EQ(Conta("CadProdutos"), 1);
  EXPECT_EQ(Conta("CadProdutosFiscal"), 1);
  EXPECT_EQ(Conta("CadProdutosComp"), 1);
  ruim[16] = "5";
  EXPECT_EQ(ImportaProdutos({bom, ruim}, {}), 2);
  EXPECT_EQ(Conta("CadProdutos"), 2);
  EXPECT_EQ(Conta("CadProdutosFiscal"), 2);
}

// The acquisition and stock flags go in as typed: a text longer than their
// one-character columns is refused at its line, not cut to its first letter
// ("NAO" is no "N").
TEST_F(Importacao, TheOneCharacterFlagsAreNotCutToTheirFirstLetter) {
  std::vector<std::string> bom(41), ruim(41);
  bom[0] = ruim[0] = "10";
  bom[2] = "A1";
  ruim[2] = "A2";
  bom[24] = "d";
  bom[31] = "n";
  ruim[31] = "NAO";
  int parou = 0;
  EXPECT_ANY_THROW(ImportaProdutos({bom, ruim}, Acompanhado(parou)));
  EXPECT_EQ(parou, 2);
  auto q = Le("SELECT F.Aquisicao, C.Baixar FROM CadProdutosFiscal F JOIN CadProdutosComp C ON C.CodProduto = "
              "F.CodProduto");
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(Trim(q->Fields(0)->AsString()), "D");
  EXPECT_EQ(Trim(q->Fields(1)->AsString()), "N");
  EXPECT_EQ(Conta("CadProdutos"), 1);
}

// Lines are committed in batches: a failure past the first batch keeps
// every line before it, of that batch and of the ones before.
TEST_F(Importacao, AFailurePastTheFirstBatchKeepsEveryEarlierLine) {
  std::vector<std::vector<std::string>> linhas;
  for (int i = 0; i < 2001; ++i) {
    std::vector<std::string> l(41);
    l[0] = "10";
    l[2] = "P" + std::to_string(i);
    linhas.push_back(std::move(l));
  }
  std::vector<std::string> longo(41);
  longo[0] = "10";
  longo[2] = std::string(28, 'X');
  longo[33] = "123";  // the suffix makes it 32 characters
  linhas.push_back(longo);
  int parou = 0;
  try {
    ImportaProdutos(linhas, Acompanhado(parou));
    ADD_FAILURE() << "no error";
  } catch (const std::exception&) {
  }
  EXPECT_EQ(parou, 2002);
  EXPECT_EQ(Conta("CadProdutos"), 2001);
  EXPECT_EQ(Conta("CadProdutosComp"), 2001);
}

// New products are written several lines at a time. A line the database
// refuses (a location longer than its column) in any place of its batch is
// refused with the message its line alone gets; the lines before it stay
// with all their rows and values, nothing of it or after it is written.
TEST_F(Importacao, ALineTheDatabaseRefusesIsNamedWhereverItStandsInItsBatch) {
  auto linha = [](const std::string& codigo, const std::string& local) {
    std::vector<std::string> l(41);
    l[0] = "10";
    l[2] = codigo;
    l[3] = "PRODUTO " + codigo;
    l[7] = "2,5";
    l[12] = "060";
    l[25] = "5";
    l[30] = local;
    return l;
  };
  const std::string longo = "PRATELEIRA9";  // Localizacao takes 8
  std::string sozinha;
  try {
    ImportaProdutos({linha("RUIM", longo)}, {});
  } catch (const std::exception& e) {
    sozinha = e.what();
  }
  ASSERT_FALSE(sozinha.empty());
  ASSERT_EQ(Conta("CadProdutos"), 0);
  for (int ruim : {1, 2, 16, 17, 40, 2003}) {
    SetUp();
    std::vector<std::vector<std::string>> linhas;
    for (int i = 1; i <= ruim + 3; ++i) linhas.push_back(linha("P" + std::to_string(i), i == ruim ? longo : "L1"));
    int parou = 0;
    try {
      ImportaProdutos(linhas, Acompanhado(parou));
      ADD_FAILURE() << "no error at line " << ruim;
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), sozinha);
    }
    EXPECT_EQ(parou, ruim);
    for (const char* t : {"CadProdutos", "CadProdutosFiscal", "CadProdutosComp"})
      EXPECT_EQ(Conta(t), ruim - 1) << t << " " << ruim;
    if (ruim == 1) continue;
    const std::string ultima = "P" + std::to_string(ruim - 1);
    auto q = Le("SELECT P.Descricao, P.QtdeAtual, F.CodSitTrib, C.AliquotaDescReaj, C.Localizacao FROM CadProdutos P "
                "JOIN CadProdutosFiscal F ON F.CodProduto = P.CodProduto JOIN CadProdutosComp C ON C.CodProduto = "
                "P.CodProduto WHERE P.CodProduto = '" + ultima + "'");
    ASSERT_EQ(q->RecordCount(), 1) << ruim;
    EXPECT_EQ(Trim(q->Fields(0)->AsString()), "PRODUTO " + ultima);
    EXPECT_DOUBLE_EQ(q->Fields(1)->AsFloat(), 2.5);
    EXPECT_EQ(Trim(q->Fields(2)->AsString()), "060");
    EXPECT_DOUBLE_EQ(q->Fields(3)->AsFloat(), 5);
    EXPECT_EQ(Trim(q->Fields(4)->AsString()), "L1");
  }
}

// The new products written together each get their own IdProduto, in the
// order of the lines; a later line of the same code updates that product.
TEST_F(Importacao, ProductsWrittenTogetherGetTheirIdsInLineOrder) {
  std::vector<std::vector<std::string>> linhas;
  for (int i = 0; i < 40; ++i) {
    std::vector<std::string> l(41);
    l[0] = "10";
    l[2] = "P" + std::to_string(100 + i);
    l[7] = "1";
    linhas.push_back(std::move(l));
  }
  std::vector<std::string> outra = linhas[3];
  outra[7] = "7";
  outra[13] = "1234";
  linhas.push_back(outra);
  EXPECT_EQ(ImportaProdutos(linhas, {}), 41);
  auto q = Le("SELECT CodProduto, IdProduto, QtdeAtual FROM CadProdutos ORDER BY CodProduto");
  ASSERT_EQ(q->RecordCount(), 40);
  int anterior = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    const int id = q->Fields(1)->AsInteger();
    EXPECT_GT(id, anterior) << q->Fields(0)->AsString();
    anterior = id;
    EXPECT_DOUBLE_EQ(q->Fields(2)->AsFloat(), Trim(q->Fields(0)->AsString()) == "P103" ? 7 : 1);
  }
  EXPECT_EQ(Trim(Le("SELECT NCM FROM CadProdutosFiscal WHERE CodProduto = 'P103'")->Fields(0)->AsString()), "1234");
}

// Each line's values land in its own rows, whichever fields it fills and
// whether its rows are new or already there; a group renamed by a later
// line keeps the last name given.
TEST_F(Importacao, EachLineWritesItsOwnValues) {
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, PrecoVarejo) VALUES ('10', 'VELHO', 'X', 9)");
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, NCM) VALUES ('10', 'VELHO', '99')");
  // An empty field leaves what the row had ("-": nothing).
  struct Caso {
    const char* grupo;
    const char* codigo;
    const char* qtde;    // field 8
    const char* varejo;  // field 11
    const char* ncm;     // field 14
    const char* local;   // field 31
    const char* varejo_antes = "-";
    const char* ncm_antes = "-";
  } casos[] = {
      {"FERRAGENS", "A", "1", "", "11", "L1"},
      {"FERRAGENS", "B", "", "2", "", ""},
      {"FERRAMENTAS", "VELHO", "3", "", "", "L3", "9", "99"},
      {"FERRAGENS", "D", "4", "40", "44", ""},
      {"FERRAMENTAS", "E", "", "", "", ""},
  };
  std::vector<std::vector<std::string>> linhas;
  for (const Caso& c : casos) {
    std::vector<std::string> l(41);
    l[0] = "10";
    l[1] = c.grupo;
    l[2] = c.codigo;
    l[3] = std::string("PRODUTO ") + c.codigo;
    l[7] = c.qtde;
    l[10] = c.varejo;
    l[13] = c.ncm;
    l[30] = c.local;
    linhas.push_back(std::move(l));
  }
  EXPECT_EQ(ImportaProdutos(linhas, {}), 5);
  EXPECT_EQ(Trim(Le("SELECT Grupo FROM CadGrupos WHERE CodGrupo = '10'")->Fields(0)->AsString()), "FERRAMENTAS");
  EXPECT_EQ(Conta("CadProdutos"), 5);
  auto texto = [](db::Field* f) { return f->IsNull() ? std::string("-") : Trim(f->AsString()); };
  auto ou = [](const char* valor, const char* antes) { return std::string(*valor ? valor : antes); };
  for (const Caso& c : casos) {
    auto q = Le(std::string("SELECT P.Descricao, P.QtdeAtual, P.PrecoVarejo, F.NCM, C.Localizacao FROM CadProdutos P "
                            "JOIN CadProdutosFiscal F ON F.CodGrupo = P.CodGrupo AND F.CodProduto = P.CodProduto "
                            "JOIN CadProdutosComp C ON C.CodGrupo = P.CodGrupo AND C.CodProduto = P.CodProduto "
                            "WHERE P.CodProduto = '") + c.codigo + "'");
    ASSERT_EQ(q->RecordCount(), 1) << c.codigo;
    EXPECT_EQ(texto(q->Fields(0)), std::string("PRODUTO ") + c.codigo);
    EXPECT_EQ(texto(q->Fields(1)), ou(c.qtde, "-")) << c.codigo;
    EXPECT_EQ(texto(q->Fields(2)), ou(c.varejo, c.varejo_antes)) << c.codigo;
    EXPECT_EQ(texto(q->Fields(3)), ou(c.ncm, c.ncm_antes)) << c.codigo;
    EXPECT_EQ(texto(q->Fields(4)), ou(c.local, "-")) << c.codigo;
  }
}

// New lines that fill as many fields, but other ones, are each written
// with their own columns.
TEST_F(Importacao, NewLinesFillingOtherFieldsKeepTheirColumns) {
  std::vector<std::vector<std::string>> linhas;
  for (const auto& [codigo, campo, valor] : {std::tuple{"A", 7, "6"}, {"B", 10, "7"}, {"C", 7, "8"}}) {
    std::vector<std::string> l(41);
    l[0] = "10";
    l[2] = codigo;
    l[campo] = valor;
    linhas.push_back(std::move(l));
  }
  EXPECT_EQ(ImportaProdutos(linhas, {}), 3);
  auto q = Le("SELECT CodProduto, QtdeAtual, PrecoVarejo FROM CadProdutos ORDER BY CodProduto");
  std::vector<std::string> gravado;
  for (q->First(); !q->Eof(); q->Next())
    gravado.push_back(Trim(q->Fields(0)->AsString()) + ":" + (q->Fields(1)->IsNull() ? "-" : q->Fields(1)->AsString()) +
                      ":" + (q->Fields(2)->IsNull() ? "-" : q->Fields(2)->AsString()));
  EXPECT_EQ(gravado, (std::vector<std::string>{"A:6:-", "B:-:7", "C:8:-"}));
}

TEST_F(Importacao, TheExportedProductFileReadsBack) {
  Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'GRUPO')");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, ValorBrutoUnit) VALUES ('G1', 'P1', "
          "'TUBO|PVC', 3, 1234.5)");
  const fs::path arq = GerarArquivoImportacao("G1");
  Executa("DELETE FROM CadProdutos");
  Executa("DELETE FROM CadProdutosFiscal");
  Executa("DELETE FROM CadProdutosComp");
  EXPECT_EQ(ImportaProdutos(LeArquivoImportacao(arq, false), {}), 1);
  auto p = Le("SELECT Descricao, ValorBrutoUnit FROM CadProdutos WHERE CodProduto = 'P1'");
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_EQ(Trim(p->Fields(0)->AsString()), "TUBO|PVC");
  EXPECT_DOUBLE_EQ(p->Fields(1)->AsFloat(), 1234.5);  // "1.234,5000"
  // A NUL byte is refused before anything is imported.
  EXPECT_ANY_THROW(LeArquivoImportacao(Arquivo("nul.csv", std::string("10;G;A\0B\r\n", 11)), false));
}

// A text file's lines are split as ExtraiCampo reads them and its numbers
// read in the locale's form: "1.234" is one thousand two hundred and
// thirty-four, a quoted ";" stays in its field, an unclosed quote takes the
// rest of the line, and a supplier code with an accented letter suffixes the
// code without a link (and without stopping the import).
TEST_F(Importacao, TextLinesAreSplitAndConvertedInTheLocalesForm) {
  const std::string vazios(30, ';');
  const fs::path arq = Arquivo("t.csv", "10;G;A1;\"TUBO;PVC\";;UN;2;1.234;12,5\r\n"
                                         "10;G;A2;\"POL;UN;5\r\n"
                                         "10;G;A3;D" + vazios + "\xC1" "12;F1\r\n"  // Win-1252
                                         "10;G;A4;E;;;;12.500\r\n");
  EXPECT_EQ(ImportaProdutos(LeArquivoImportacao(arq, false), {}), 4);
  struct Caso {
    const char* codigo;
    const char* descricao;
    const char* unidade;
    double qtde_atual;
  };
  for (const Caso& c : {Caso{"A1", "TUBO;PVC", "UN", 1234}, Caso{"A2", "POL;UN;5", "", 0},
                        Caso{"A3-Á12", "D", "", 0}, Caso{"A4", "E", "", 12500}}) {
    SCOPED_TRACE(c.codigo);
    auto p = Le(std::string("SELECT Descricao, Unidade, QtdeAtual FROM CadProdutos WHERE CodProduto = '") + c.codigo +
                "'");
    ASSERT_EQ(p->RecordCount(), 1);
    EXPECT_EQ(Trim(p->Fields(0)->AsString()), c.descricao);
    EXPECT_EQ(Trim(p->Fields(1)->AsString()), c.unidade);
    EXPECT_DOUBLE_EQ(p->Fields(2)->IsNull() ? 0 : p->Fields(2)->AsFloat(), c.qtde_atual);
  }
  EXPECT_DOUBLE_EQ(Le("SELECT ValorBrutoUnit FROM CadProdutos WHERE CodProduto = 'A1'")->Fields(0)->AsFloat(), 12.5);
  EXPECT_EQ(Conta("CadProdutosFornec"), 0);
  // A workbook's number cell keeps its "." decimal point.
  EXPECT_EQ(NumeroDaPlanilha("12.5"), "12,5");
  EXPECT_EQ(NumeroDaPlanilha("1.234,5"), "1.234,5");
}

TEST_F(Importacao, TheScreenAsksForTheTypeAndReportsTheEnd) {
  ScriptedDialogs s;
  TCadProdutosImportarForm1 f(nullptr);
  f.Show();
  testing::Click(f.SpeedButton1);
  EXPECT_EQ(s.LastText(), "É necessário selecionar um tipo de importação!");
  testing::Click(f.RadioButton2);
  s.OpenFile(Arquivo("c.csv", "20;TINTAS;T1\r\n").string());
  testing::Click(f.SpeedButton1);
  EXPECT_EQ(s.LastText(), "Fim da importação!");
  EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = '20'"), 1);
  EXPECT_EQ(f.NaoImportar.size(), 29u);
  EXPECT_TRUE(testing::Grab(&f, md_testing::TestOutput() + "/screens/CadProdutosImportarForm1.png"));
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products
