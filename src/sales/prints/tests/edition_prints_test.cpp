// The edition prints: the electroplating process sheet and conformity
// certificate on the text engine, the metrologist choice, the analysis
// certificate of the Quelvix edition.
#include "sales/prints/edition_prints.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/prints/forms/edition_forms.h"
#include "sales/prints/sale_files.h"

namespace quinvo::sales::prints {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;

// Company settings as one string of fields parted by "|"; an empty field still keeps its bar, so
// the later fields hold their positions.
const char* kEmpresa =
    "1|GALVANO JX LTDA|JX|12.345.678/0001-90|123||||SP||CAMPINAS||RUA A|10||CENTRO|13000-000|19|3333-4444";

fs::path Saida() { return report::testing::TestOutput("sale-prints"); }

// Text of one printed row. `pagina` counts from 0 and `linha` from 1. A row past the end of the
// grid gives "", the same as a blank row. Empty cells become one blank so that columns stay
// aligned, and trailing blanks are cut, so the length of an ASCII row is the column of its last
// character.
std::string Linha(const report::TRDprint& rd, int pagina, int linha) {
  const auto g = rd.Grade(pagina);
  std::string s;
  if (linha - 1 >= static_cast<int>(g.size())) return s;
  for (const report::GridCell& c : g[static_cast<size_t>(linha - 1)]) s += c.ch.empty() ? " " : c.ch;
  return text::TrimRight(s);
}

// Each item carries calibration number "C1", so a test decides whether instrument data is found by
// filling or emptying `calibracoes`.
ItemJX Item(const std::string& cod, const std::string& cfop) {
  ItemJX i;
  i.CodProduto = cod;
  i.Descricao = "PECA " + cod;
  i.Quantidade = "100";
  i.CFOP = cfop;
  i.NumeroCalibracao_JX = "C1";
  i.Tratamento_JX = "ZINCO";
  return i;
}

TEST(EditionPrints, ProcessSheetStagesOnTheirLines) {
  report::TRDprint rd;
  // The empty handler takes the finished job, so the checks read only the grid kept in `rd`.
  rd.Saida = [](const report::TRDprint&) {};
  FichaOSJX(rd, "ACME", Item("P1", "5.902"), {"OS-9", "NF-1", "PED-2", "ZINCO", "8 UM", "AZUL", "2H"});
  EXPECT_TRUE(Linha(rd, 0, 1).starts_with("Cliente: ACME"));
  EXPECT_TRUE(Linha(rd, 0, 1).ends_with("OS: OS-9"));
  EXPECT_EQ(Linha(rd, 0, 1).size(), 83u);  // ends at the last column
  EXPECT_NE(Linha(rd, 0, 14).find("RECEBIMENTO"), std::string::npos);
  EXPECT_NE(Linha(rd, 0, 22).find("QTDE. / EMBALAGEM / IDENTIF."), std::string::npos);
  EXPECT_EQ(Linha(rd, 0, 15), "");
  // 11 characters of label and 72 underscores fill the 83 columns exactly.
  EXPECT_EQ(Linha(rd, 0, 31), "RETRABALHO:" + std::string(72, '_'));
  EXPECT_NE(Linha(rd, 0, 29).find("12_____"), std::string::npos);
  // The treatment rows and the stage table are in compressed 15-cpi type.
  for (const auto& [l, c] : {std::pair{7, 5}, {12, 1}, {14, 4}, {22, 4}})
    EXPECT_TRUE(rd.Grade(0)[static_cast<size_t>(l - 1)][static_cast<size_t>(c - 1)].fonte.comp15) << l;
  fs::create_directories(Saida() / "grids");
  rd.gerarTXT((Saida() / "grids" / "ficha-jx.txt").string());
}

TEST(EditionPrints, CertificatePagesByTheNumberOfItems) {
  // 4 and 5 are the two sides of the page break: four printed items stay on one page, the fifth
  // opens a second.
  for (const int n : {4, 5}) {
    CertificadoJX c;
    c.TextoEmpresa = kEmpresa;
    c.NumeroNFe = "900";
    c.Nome = "ACME";
    c.MetrologistaCertificado = "JOAO";
    c.chefe = "MARIA";
    c.calibracoes["C1"] = {"PAQUIMETRO", "31/12/2026"};
    for (int k = 0; k < n; ++k) c.itens.push_back(Item("P" + std::to_string(k), "5.902"));
    // Added after the n counted items, so for n = 4 the list holds five entries and must still
    // give one page: left-out items may not take up room.
    c.itens.push_back(Item("FORA", "5.102"));  // other CFOPs are left out
    report::TRDprint rd;
    rd.Saida = [](const report::TRDprint&) {};
    std::vector<std::string> pdfs;
    // Items with the instrument line take 10 lines: without it 9.
    c.calibracoes.clear();
    // The callback only collects the file names asked for; the comparison below expects a single
    // name, whether the certificate has one page or two.
    CertConformidadeJX(rd, c, [&](const std::string& a) { pdfs.push_back(a); });
    rd.Fechar();
    EXPECT_EQ(pdfs, std::vector<std::string>{"C:\\Quinvo\\PDF\\CertConform900.pdf"});
    EXPECT_EQ(rd.TextoPlano().find("FORA"), std::string::npos);
    if (n == 4) {
      // An ASSERT, since the row checks below rely on the page count. `PaginaAtual` counts from 1,
      // so its page 2 is index 1 for `Linha`.
      ASSERT_EQ(rd.PaginaAtual(), 1);
      // The client line is centred as every header text.
      const std::string cliente = "Cliente: ACME";
      // "Cliente: ACME" has 13 characters: (83 - 13) / 2 = 35 blanks before it.
      EXPECT_EQ(Linha(rd, 0, 14), std::string((83 - cliente.size()) / 2, ' ') + cliente);
      EXPECT_EQ(Linha(rd, 0, 61), std::string(83, '-'));
      EXPECT_TRUE(Linha(rd, 0, 62).starts_with("Observa"));
      fs::create_directories(Saida() / "grids");
      rd.gerarTXT((Saida() / "grids" / "certconform-jx.txt").string());
      // The collected name is a "C:\" path; the root set here makes it land in the test output
      // folder, and must be reset afterwards because it outlives this call.
      paths::SetRoot(Saida());
      GravaPDF(rd.Documento(), pdfs[0]);
      paths::ResetRoot();
    } else {
      ASSERT_EQ(rd.PaginaAtual(), 2);
      EXPECT_NE(Linha(rd, 1, 10).find("CERTIFICADO DE CONFORMIDADE"), std::string::npos);
      // The rule sits on row 61 here as on a single-page certificate, so it does not move up when
      // fewer items are printed.
      EXPECT_EQ(Linha(rd, 1, 61), std::string(83, '-'));
    }
  }
  // `NumeroNFe` is left unset. The PDF name is built from it, so the callback must not run at all.
  CertificadoJX sem_nfe;
  sem_nfe.TextoEmpresa = kEmpresa;
  sem_nfe.itens = {Item("P1", "6.902")};
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  std::vector<std::string> pdfs;
  CertConformidadeJX(rd, sem_nfe, [&](const std::string& a) { pdfs.push_back(a); });
  EXPECT_TRUE(pdfs.empty());
}

TEST(EditionPrints, TheMetrologistMustBeChosen) {
  // Declared before the form, so it is already there to record messages and is destroyed after the
  // form.
  t::ScriptedDialogs s;
  TVendasMetrologistaJXForm1 f(nullptr, nullptr);
  f.Show();
  // Starts as true, so a false result can only come from the close handler.
  bool pode = true;
  f.OnCloseQuery(&f, pode);
  EXPECT_FALSE(pode);
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário selecionar um metrologista!"});
  t::Grab(&f, (report::testing::TestOutput("screens") / "TVendasMetrologistaJXForm1.png").string());
}

TEST(EditionPrints, AnalysisCertificateNumbersAndDates) {
  EXPECT_EQ(RotuloDocumentoCertificado("NFPD"), "Número Nota Fiscal");
  EXPECT_EQ(RotuloDocumentoCertificado("OS"), "Número Orçamento");
  EXPECT_EQ(RotuloDocumentoCertificado("XX"), "");
  // Zero means the number is absent: the first non-zero argument wins, in the order given.
  EXPECT_EQ(NumeroDocumentoCertificado(0, 0, 77), 77);  // a quote without NF-e and order number
  EXPECT_EQ(NumeroDocumentoCertificado(0, 5, 77), 5);
  EXPECT_EQ(NumeroDocumentoCertificado(12, 5, 77), 12);
  // 30/12/1899 is day zero of Delphi's TDateTime, which is how an unset date reads; it must print
  // as nothing.
  EXPECT_EQ(DataFabricacao("30/12/1899"), "");
  EXPECT_EQ(DataFabricacao("01/02/2025"), "01/02/2025");
  ClienteImpressao c;
  c.Nome = "LABORATORIO ACME";
  c.CPF_CNPJ = "12345678909";
  CertificadoAnalise a = PreencheCertificado(kEmpresa, "OS", 0, 0, 77, "02/05/2025", c);
  // The client's number is captioned and masked as on the order prints.
  EXPECT_EQ(a.cliente.at(1), "CPF: 123.456.789-09");
  a.CodProduto = "P1";
  a.Descricao = "RESINA";
  // The first row has the day-zero date and the second a real one, so one certificate covers both
  // the suppressed and the printed case.
  a.linhas = {{"L1", "PH", "ASTM", "-", "6-8", "7", "30/12/1899", "12/2026"},
              {"L2", "COR", "VISUAL", "-", "AMBAR", "OK", "01/02/2025", "12/2026"}};
  paths::SetRoot(Saida());
  const std::string arquivo = ArquivoPDFCertificado(c.Nome, 1, 77);
  GravaPDF(MontaCertificado(a), arquivo);
  // Read back from the saved file, so the checks cover what was really written and not just the
  // `CertificadoAnalise` fields.
  const std::string texto = report::testing::PdfText(paths::Resolve(arquivo).string());
  EXPECT_NE(texto.find("Número Orçamento"), std::string::npos) << texto;
  EXPECT_NE(texto.find("CERTIFICADO DE ANÁLISE"), std::string::npos);
  EXPECT_EQ(texto.find("1899"), std::string::npos);
  // Each certificate row prints under the product's own line.
  const size_t um = texto.find("RESINA");
  ASSERT_NE(um, std::string::npos);
  EXPECT_NE(texto.find("RESINA", um + 1), std::string::npos);
  EXPECT_NE(texto.find("01/02/2025"), std::string::npos);
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::sales::prints
