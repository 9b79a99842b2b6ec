#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "platform/office/spreadsheet.h"
#include "registries/fiscal/data/fiscal_tables.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

struct FiscalTest : testing::RegistryTest<FiscalTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"NatOperacao", "CadDecretos", "TabelaICMS", "TabelaTIPI", "TabelaCEST",
                                      "TabelaIVAUF", "TabelaTIPIIBSCBS", "TabelaTIPICredPres"});
  }
  static std::vector<std::string> Tables() {
    return {"NatOperacao", "CadDecretos", "TabelaICMS", "TabelaTIPI", "TabelaCEST",
            "TabelaIVAUF", "TabelaTIPIIBSCBS", "TabelaTIPICredPres"};
  }
  std::string Refusal(const std::function<void()>& f) {
    try {
      f();
    } catch (const RegistroFiscalRecusado& e) {
      return e.Message();
    }
    return "<accepted>";
  }
};

TEST_F(FiscalTest, NaturesTakeTheirKindFromTheCfopAndAreNotStoredTwice) {
  struct Case {
    const char* cfop;
    const char* gravado;
    const char* importado;
  } cases[] = {{"1102", "E", "E"},     {"2102", "E", "E"},     {"3101", "EX", ""}, {"7101", "EX", ""},
               {"5102", "SDE", "SDE"}, {"6102", "SFE", "SFE"}, {"9999", "", ""},   {"", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(TipoOperacaoCFOP(c.cfop, false), c.gravado) << c.cfop;
    EXPECT_EQ(TipoOperacaoCFOP(c.cfop, true), c.importado) << c.cfop;
  }

  GravaNatOperacao(Conn(), "5102", "VENDA");
  EXPECT_EQ(Value("SELECT TipoOperacao FROM NatOperacao WHERE CodFiscalOP = '5102'"), "SDE");
  EXPECT_EQ(Refusal([&] { GravaNatOperacao(Conn(), "5102", "VENDA"); }),
            "Já existe uma natureza da operação com este código cadastrada para o estado informado!");
  // The form's own message, as it is, whichever box is empty.
  EXPECT_EQ(Refusal([&] { GravaNatOperacao(Conn(), "", "VENDA"); }), "É necessário preencher todos os campos!");
  EXPECT_EQ(Refusal([&] { GravaNatOperacao(Conn(), "5102", ""); }), "É necessário preencher todos os campos!");
  GravaNatOperacao(Conn(), "5102", "VENDA DE MERCADORIA");
  GravaNatOperacao(Conn(), "3101", "COMPRA EXTERIOR");
  EXPECT_EQ(Value("SELECT TipoOperacao FROM NatOperacao WHERE CodFiscalOP = '3101'"), "EX");
  EXPECT_EQ(Count("NatOperacao"), 3);

  office::SpreadsheetWriter w;
  w.Text(1, 1, "CFOP");
  w.Text(2, 1, "5102");
  w.Text(2, 2, "VENDA");  // stored already
  w.Text(3, 1, "7101");
  w.Text(3, 2, "EXPORTACAO");
  w.Text(4, 1, "SUBTOTAL");  // no CFOP code: stored all the same
  w.Text(4, 2, "LINHA DE TOTAL");
  auto file = Output() / "cfop.xlsx";
  w.Save(file);
  // The progress goes one step per data row, out of the sheet's rows.
  std::vector<std::pair<int, int>> passos;
  EXPECT_EQ(ImportaNatOperacao(Conn(), file, [&](int feitas, int linhas) { passos.emplace_back(feitas, linhas); }), 2);
  EXPECT_EQ(passos, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}}));
  EXPECT_EQ(Value("SELECT TipoOperacao FROM NatOperacao WHERE CodFiscalOP = '7101'"), "");
  EXPECT_EQ(Value("SELECT TipoOperacao FROM NatOperacao WHERE CodFiscalOP = 'SUBTOTAL'"), "");
  EXPECT_EQ(ImportaNatOperacao(Conn(), file), 0);
  EXPECT_EQ(Count("NatOperacao"), 5);
}

TEST_F(FiscalTest, DecreesAreAddedOrOverwritten) {
  EXPECT_EQ(Refusal([&] { GravaDecreto(Conn(), 0, "", true); }), "É necessário digitar um decreto!");
  int a = GravaDecreto(Conn(), 0, "DECRETO 1", true);
  int b = GravaDecreto(Conn(), 0, "DECRETO 2", false);
  ASSERT_NE(a, b);
  EXPECT_EQ(GravaDecreto(Conn(), a, "DECRETO 1 ALTERADO", false), a);
  EXPECT_EQ(Value("SELECT Decreto FROM CadDecretos WHERE IDPK = " + std::to_string(a)), "DECRETO 1 ALTERADO");
  ExcluiDecreto(Conn(), b);
  EXPECT_EQ(Count("CadDecretos"), 1);
}

TEST_F(FiscalTest, IcmsImportUpdatesAStateWhateverItsCaseAndStopsAtABadRate) {
  auto linha = [](const std::string& uf, const std::string& taxa) {
    std::string s = uf;
    for (int i = 0; i < 27; ++i) s += ";" + taxa;
    return s + "\r\n";
  };
  auto file = Output() / "icms.csv";
  std::ofstream(file, std::ios::binary)
      << linha("SP", "18") << "\r\n" << linha("", "1") << linha("rj", "12") << linha(" sp ", "7,5")
      << linha("  ", "3");
  // The empty line and the empty state are skipped; a state of blanks is
  // stored as the state "".
  EXPECT_EQ(ImportaICMSUF(Conn(), file), 4);
  EXPECT_EQ(Count("TabelaICMS"), 3);
  EXPECT_EQ(Value("SELECT ACR FROM TabelaICMS WHERE TRIM(UF) = ''"), "3");
  EXPECT_EQ(Value("SELECT SPA FROM TabelaICMS WHERE UF = 'SP'"), "7,5");
  EXPECT_EQ(Value("SELECT ACR FROM TabelaICMS WHERE UF = 'RJ'"), "12");

  std::ofstream(file, std::ios::binary | std::ios::trunc) << linha("MG", "12") << linha("BA", "x") << linha("PR", "4");
  EXPECT_ANY_THROW(ImportaICMSUF(Conn(), file));
  EXPECT_EQ(Count("TabelaICMS", "UF = 'MG'"), 1);
  EXPECT_EQ(Count("TabelaICMS", "UF IN ('BA', 'PR')"), 0);
  // A rate with a point (a file written with the decimal point) is no
  // number of the decimal comma: it stops the import, never stored as 7500.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << linha("AL", "7.500");
  EXPECT_ANY_THROW(ImportaICMSUF(Conn(), file));
  EXPECT_EQ(Count("TabelaICMS", "UF = 'AL'"), 0);

  // A field beginning with a quote is one quoted field: the quotes are not
  // part of the value and a ";" between them does not split.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << linha("\"go\"", "\"7,5\"");
  EXPECT_EQ(ImportaICMSUF(Conn(), file), 1);
  EXPECT_EQ(Value("SELECT ACR FROM TabelaICMS WHERE UF = 'GO'"), "7,5");
  EXPECT_EQ(Value("SELECT TOC FROM TabelaICMS WHERE UF = 'GO'"), "7,5");
  // "1;2" is one field, not a number (split at its ";" the line would go in
  // with every later rate one column off): the import stops there, the line
  // before it stays.
  std::string am = "\"AM\";\"1;2\"";
  for (int i = 0; i < 26; ++i) am += ";4";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << linha("\"PA\"", "9") << am << "\r\n";
  EXPECT_ANY_THROW(ImportaICMSUF(Conn(), file));
  EXPECT_EQ(Value("SELECT SPA FROM TabelaICMS WHERE UF = 'PA'"), "9");
  EXPECT_EQ(Count("TabelaICMS", "UF = 'AM'"), 0);
}

TEST_F(FiscalTest, NcmWithCestAndItsDeletionTakesItsIvaCestAndIbsCbsRows) {
  EXPECT_EQ(Refusal([&] { GravaNCM(Conn(), {}); }), "É necessário preencher a NCM!");
  int ncm = GravaNCM(Conn(), {.NCM = "84713012", .AliquotaIPI = "5", .CEST = "2104700", .DescricaoCEST = "notebooks"});
  EXPECT_EQ(Value("SELECT Descricao FROM TabelaCEST WHERE NCM = '84713012'"), "NOTEBOOKS");
  EXPECT_EQ(Value("SELECT Relevante FROM TabelaCEST WHERE NCM = '84713012'"), "N");
  EXPECT_EQ(Refusal([&] { GravaNCM(Conn(), {.NCM = "84713012"}); }), "Já existe uma NCM com este código cadastrada!");
  int outra = GravaNCM(Conn(), {.NCM = "22030000"});

  EXPECT_EQ(Refusal([&] { GravaCSTIBSCBS(Conn(), ncm, {.IDTabIBSCBS = 1}); }),
            "É necessário preencher todos os campos referente ao IBS e CBS!");
  CSTIBSCBS cst{.IDTabIBSCBS = 1, .CST = "000", .IDTabcClassTrib = 2, .cClassTrib = "000001",
                .AliquotaIBSUF = "0,1", .AliquotaIBSMun = "abc", .AliquotaCBS = "0"};
  GravaCSTIBSCBS(Conn(), ncm, cst);
  cst.AliquotaIBSUF = "0,2";
  GravaCSTIBSCBS(Conn(), ncm, cst);  // the one row of the NCM is edited
  std::string onde = "IDTabTIPI = " + std::to_string(ncm);
  EXPECT_EQ(Count("TabelaTIPIIBSCBS", onde), 1);
  EXPECT_EQ(Value("SELECT AliquotaIBSUF FROM TabelaTIPIIBSCBS WHERE " + onde), "0,2");
  EXPECT_EQ(Value("SELECT AliquotaIBSMun FROM TabelaTIPIIBSCBS WHERE " + onde), "");
  EXPECT_EQ(Value("SELECT AliquotaCBS FROM TabelaTIPIIBSCBS WHERE " + onde), "");

  Exec("INSERT INTO TabelaIVAUF (NCM, UF, AliquotaIVA) VALUES ('84713012', 'SP', 40)");
  for (int id : {ncm, outra})
    Exec("INSERT INTO TabelaTIPICredPres (IDTabTIPI, IDTabCredPres) VALUES (" + std::to_string(id) + ", 1)");
  ExcluiNCM(Conn(), ncm);
  EXPECT_EQ(Count("TabelaTIPI"), 1);
  EXPECT_EQ(Count("TabelaIVAUF"), 0);
  EXPECT_EQ(Count("TabelaCEST"), 0);
  EXPECT_EQ(Count("TabelaTIPIIBSCBS"), 0);
  // Its presumed credit is not part of the deletion.
  EXPECT_EQ(Count("TabelaTIPICredPres", onde), 1);
  EXPECT_EQ(Count("TabelaTIPICredPres"), 2);
}

}  // namespace
}  // namespace quinvo::registries
