/*
 * Checks the credit notes of a Simples Nacional sale, from item codes to finished text. An item's
 * code is reduced to a family, amounts are added up by family and CFOP, and the rate of that CFOP
 * turns each sum into one line. The first tests pass items and rates directly; the last one reads
 * both from SQLite tables and appends the result to a memo.
 */
#include "sales/items/simples_credit.h"

#include <gtest/gtest.h>

#include "platform/db/sqlite_connection.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::sales {
namespace {

using N = DecimalNumber;
N D(const char* t) { return N::Parse(t); }

TEST(SimplesCreditTest, Families) {
  for (const char* c : {"101", "0101", "1101", "2101"}) EXPECT_EQ(FamiliaCSOSNCredito(c), "101") << c;
  for (const char* c : {"201", "0201", "1201", "2201"}) EXPECT_EQ(FamiliaCSOSNCredito(c), "201") << c;
  // A fourth digit is accepted only in front and only as 0, 1 or 2, so 3101 and 1010 have no
  // family although both contain 101.
  for (const char* c : {"102", "000", "3101", "", "1010"}) EXPECT_EQ(FamiliaCSOSNCredito(c), "") << c;
}

TEST(SimplesCreditTest, OneLinePerFamilyAndCfopWithTheRegisteredRate) {
  // Plays the part of the rate table; zero means that the CFOP has no rate.
  auto taxas = [](const std::string& cfop) { return cfop == "5102" ? D("2,5") : cfop == "6102" ? D("1,25") : N(); };
  // Family 101 on 5102 adds 100 and 50, and 150 at 2,5% is 3,75. Family 201 has 80 at 2,5%, which
  // is 2,00. The 0102 item belongs to no family, so its 999 must not show up anywhere. The 201
  // line comes last although its item is second.
  std::vector<ItemCreditoSN> itens{{"0101", "5102", D("100")}, {"0201", "5102", D("80")}, {"0101", "5102", D("50")},
                                   {"0102", "5102", D("999")}, {"101", "5405", D("70")},  {"2101", "6102", D("10")}};
  std::vector<std::string> linhas = LinhasCreditoSN(itens, taxas, true);
  ASSERT_EQ(linhas.size(), 3u);  // 5405 has no rate: no line
  EXPECT_EQ(linhas[0],
            "CSOSN 101 PERMITE O APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ 3,75 CORRESPONDENTE À ALÍQUOTA DE "
            "2,50% (CFOP 5102) NOS TERMOS DO ART. 23 DA LC 123/2006;");
  // 10 at 1,25% is 0,125, which rounds up to 0,13.
  EXPECT_NE(linhas[1].find("R$ 0,13 CORRESPONDENTE À ALÍQUOTA DE 1,25% (CFOP 6102)"), std::string::npos)
      << linhas[1];
  EXPECT_EQ(linhas[2],
            "CSOSN 201 TRIBUTADO PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO DE ICMS E COM COBRANÇA DE ST; PERMITE "
            "O APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ 2,00 CORRESPONDENTE À ALÍQUOTA DE 2,50% (CFOP 5102) "
            "NOS TERMOS DO ART. 23 DA LC 123/2006;");
  // A complement: the 201 line without an amount.
  std::vector<std::string> complemento = LinhasCreditoSN({{"201", "5102", D("80")}}, taxas, false);
  ASSERT_EQ(complemento.size(), 1u);
  EXPECT_EQ(complemento[0],
            "CSOSN 201 TRIBUTADO PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO DE ICMS E COM COBRANÇA DE ST;");
}

TEST(SimplesCreditTest, RatesAndItemsFromTheTables) {
  db::testing::TempFolder pasta("quinvo-credsn");
  db::SqliteConnection c;
  c.Database = (pasta.Path() / "t.db3").string();
  c.Connect();
  c.ExecuteDirect("CREATE TABLE CadEmpresasCredSNCFOP (CodEmpresa Integer, CFOP Char(5), AliquotaCredSN Float)");
  // Company 2 has another rate for the same CFOP, so a lookup that ignored the company could
  // return 9.
  c.ExecuteDirect("INSERT INTO CadEmpresasCredSNCFOP VALUES (1, '5102', 2.5), (2, '5102', 9), (1, '6102', 1.005)");
  EXPECT_EQ(AliquotaCredSNCFOP(c, 1, "5102"), D("2,5"));
  EXPECT_EQ(AliquotaCredSNCFOP(c, 1, "6102"), D("1,005"));  // the binary noise dropped
  EXPECT_TRUE(AliquotaCredSNCFOP(c, 1, "5405").IsZero());
  EXPECT_TRUE(AliquotaCredSNCFOP(c, 3, "5102").IsZero());
  // "'; DROP" is a value like any other.
  EXPECT_TRUE(AliquotaCredSNCFOP(c, 1, "5102' OR '1'='1").IsZero());

  c.ExecuteDirect("CREATE TABLE VendasItensTMP (CodSitTrib Char(5), CFOP Char(5), ValorTotalItem Float)");
  // The row of NULLs must be read as an item without failing; it is counted below but yields no
  // line.
  c.ExecuteDirect("INSERT INTO VendasItensTMP VALUES ('0101', '5102', 100), ('0101', '5102', 50), (NULL, NULL, NULL)");
  std::vector<ItemCreditoSN> itens = ItensCreditoSN(c);
  ASSERT_EQ(itens.size(), 3u);
  // The memo keeps what it held; the line goes after it.
  std::vector<std::string> memo{"TEXTO ANTERIOR"};
  // The same connection serves for both arguments because this database holds the rate table and
  // the items.
  GerarTextoCredSN(c, c, 1, true, memo);
  ASSERT_EQ(memo.size(), 2u);
  EXPECT_EQ(memo[0], "TEXTO ANTERIOR");
  EXPECT_NE(memo[1].find("R$ 3,75 CORRESPONDENTE À ALÍQUOTA DE 2,50% (CFOP 5102)"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::sales
