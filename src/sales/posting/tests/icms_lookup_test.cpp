// The ICMS table lookups of a sale: issuer to client, the client's internal
// rate, the destination rate by sales setting 21 and the DIFAL of an item.
#include <gtest/gtest.h>

#include "core/tabledata/testing/test_database.h"
#include "platform/base/exception.h"
#include "sales/posting/data/icms_lookup.h"

namespace quinvo::vendas {
namespace {

TEST(IcmsLookup, TableCellsAndTheDifalOfAnItem) {
  tabledata::BancoTeste banco({"TabelaICMS"});
  banco.Executa("INSERT INTO TabelaICMS (UF, MGE, BAH, TOC) VALUES ('SP', 12, 7, 17.999)");
  banco.Executa("INSERT INTO TabelaICMS (UF, MGE, BAH) VALUES ('BA', 12, 20.5)");
  db::Connection& c = banco.Conexao();
  ClienteVenda mg{.UF_NF = "MG"}, to{.UF_NF = "TO"}, ex{.UF_NF = "EX"};
  ClienteVenda ba{.UF_NF = "BA", .IndInscEstadual = "9-NÃO CONTRIBUINTE"};
  EXPECT_EQ(AliquotaICMSPorUFCliente(c, mg, "SP"), 12);
  EXPECT_EQ(AliquotaICMSPorUFCliente(c, to, "SP"), 18);
  EXPECT_EQ(AliquotaICMSPorUFCliente(c, ex, "SP"), 0);
  EXPECT_EQ(AliquotaICMSInternaUFCliente(c, ba), 20.5);
  EXPECT_EQ(AliquotaICMSPorUFCliente(c, ba, "RR"), 7);  // no row of RR: the first row

  AliquotasICMSVenda a;
  a.CodSitTribItem = "000";
  CalcularAliquotaICMSInterestadual(c, ba, "SP", "Sim", a);
  EXPECT_EQ(a.AliquotaICMSDestino, 20.5);
  EXPECT_EQ(a.AliquotaICMSInterestadual, 7);
  EXPECT_DOUBLE_EQ(a.DiferencaAliquotaICMS, 13.5);
  EXPECT_EQ(a.PercentualPartilhaDestino, 100);
  EXPECT_EQ(a.PercentualPartilhaOrigem, 0);
  EXPECT_EQ(a.IndiceUFCliente, 5);
  const Date hoje = Date::Today();
  EXPECT_EQ(a.DataCorrente, hoje);
  EXPECT_EQ(a.AnoCorrente, hoje.year);
  EXPECT_EQ(a.MesCorrente, hoje.month);
  EXPECT_EQ(a.DiaCorrente, hoje.day);

  // The issuer's row with setting 21 "Não"; imported goods at 4 % give no negative difference.
  a.CodSitTribItem = "100";
  CalcularAliquotaICMSInterestadual(c, ba, "SP", "Não", a);
  EXPECT_EQ(a.AliquotaICMSDestino, 7);
  EXPECT_EQ(a.AliquotaICMSInterestadual, 4);
  EXPECT_DOUBLE_EQ(a.DiferencaAliquotaICMS, 3);
  a.CodSitTribItem = "";
  EXPECT_THROW(CalcularAliquotaICMSInterestadual(c, ba, "SP", "Não", a), Exception);
}

}  // namespace
}  // namespace quinvo::vendas
