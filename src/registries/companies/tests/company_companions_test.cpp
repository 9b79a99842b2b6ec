/*
 * Checks the functions that keep a company's data in companion tables, along with one fixed rate
 * held in the main table. The tests pass in text as a form would hold it, with a decimal comma,
 * then read the result back by SQL or through the matching read function. Returned flags tell
 * whether something was written, while a thrown error must leave the stored rows as they were. One
 * test works through the grid form instead, so that typed cells are checked against the table as
 * well.
 */
#include <gtest/gtest.h>

#include <QTableWidget>

#include <cmath>

#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/companies/data/company_companions.h"
#include "registries/companies/forms/company_subforms.h"
#include "registries/testing/pick_list_probe.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

// Both lists name the same six tables, so a test that needs another table has to add it to each of
// them.
struct CompanionsTest : testing::RegistryTest<CompanionsTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadEmpresas", "CadEmpresasNFSeNacional", "CadEmpresasRegimeIBSCBSSN",
                                      "CadEmpresasCNAESecundario", "CadEmpresasEndExt", "CadEmpresasCredSNCFOP"});
  }
  static std::vector<std::string> Tables() {
    return {"CadEmpresas", "CadEmpresasNFSeNacional", "CadEmpresasRegimeIBSCBSSN", "CadEmpresasCNAESecundario",
            "CadEmpresasEndExt", "CadEmpresasCredSNCFOP"};
  }
  // Turns a decimal comma into a point before std::stod, which in the default locale would stop at
  // the comma and read "0,1234" as 0. An empty value makes std::stod throw, so a missing rate
  // fails the test instead of passing as zero.
  double Num(const std::string& q) {
    std::string t = Value(q);
    for (char& ch : t)
      if (ch == ',') ch = '.';
    return std::stod(t);
  }
};

TEST_F(CompanionsTest, NationalSettingsAreOneRowPerCompanyAndABadRateWritesNothing) {
  EXPECT_FALSE(LeNFSeNacional(Conn(), 3));
  LinhaTexto l = {{"AmbienteNFSe", "2 - HOMOLOGAÇÃO"}, {"VersaoNFSe", "1.01-V101"}, {"NumeroDPS", "41"},
                  {"AliquotaIBSUF", "0,1234"}, {"AliquotaCBS", ""}, {"Provedor", "proPadraoNacional"}};
  // A company not stored yet has no row to write.
  EXPECT_FALSE(GravaNFSeNacional(Conn(), 0, l));
  EXPECT_EQ(Count("CadEmpresasNFSeNacional"), 0);

  EXPECT_TRUE(GravaNFSeNacional(Conn(), 3, l));
  // Only the leading part of the choice "1.01-V101" reaches the column.
  EXPECT_EQ(Value("SELECT VersaoNFSe FROM CadEmpresasNFSeNacional WHERE CodEmpresa = 3"), "1.01");
  EXPECT_NEAR(Num("SELECT AliquotaIBSUF FROM CadEmpresasNFSeNacional"), 0.1234, 1e-6);  // not rounded
  EXPECT_EQ(Value("SELECT AliquotaCBS FROM CadEmpresasNFSeNacional"), "");              // empty: no value
  auto lido = LeNFSeNacional(Conn(), 3);
  ASSERT_TRUE(lido);
  EXPECT_EQ((*lido)["NumeroDPS"], "41");
  // The read function gives an empty rate as "0,00", the same text a zero would have, which is why
  // the column itself is checked above.
  EXPECT_EQ((*lido)["AliquotaCBS"], "0,00");

  // The number changes together with the bad rate: finding 41 afterwards proves that the whole row
  // was refused, not just the faulty field.
  l["NumeroDPS"] = "42";
  l["AliquotaIBSMun"] = "dois";
  EXPECT_ANY_THROW(GravaNFSeNacional(Conn(), 3, l));
  EXPECT_EQ(Value("SELECT NumeroDPS FROM CadEmpresasNFSeNacional"), "41");
  l["AliquotaIBSMun"] = "";
  // With the rate emptied the same map is accepted, and the count of 1 shows that the existing row
  // was updated.
  EXPECT_TRUE(GravaNFSeNacional(Conn(), 3, l));
  EXPECT_EQ(Count("CadEmpresasNFSeNacional"), 1);
  EXPECT_EQ(Value("SELECT NumeroDPS FROM CadEmpresasNFSeNacional"), "42");
}

TEST_F(CompanionsTest, SecondaryCnaeCodesNeedTheirFourTextsAndEqualRowsGoOneAtATime) {
  EXPECT_FALSE(AdicionaCNAESecundario(Conn(), 1, "6201501", "SIM", "NÃO", "", "2"));   // no service code
  EXPECT_FALSE(AdicionaCNAESecundario(Conn(), 0, "6201501", "SIM", "NÃO", "0107", "2"));  // new company
  EXPECT_ANY_THROW(AdicionaCNAESecundario(Conn(), 1, "6201501", "SIM", "NÃO", "0107", "x"));
  EXPECT_EQ(Count("CadEmpresasCNAESecundario"), 0);
  // An empty rate is allowed where "x" threw, and the identical second call adds a second row.
  EXPECT_TRUE(AdicionaCNAESecundario(Conn(), 1, "6201501", "SIM", "NÃO", "0107", ""));
  EXPECT_TRUE(AdicionaCNAESecundario(Conn(), 1, "6201501", "SIM", "NÃO", "0107", ""));
  EXPECT_TRUE(AdicionaCNAESecundario(Conn(), 1, "6202300", "PJ", "SIM", "0108", "2,5"));
  auto linhas = CNAEsSecundarios(Conn(), 1);
  ASSERT_EQ(linhas.size(), 3u);
  ExcluiCNAESecundario(Conn(), 1, linhas[0]);  // the rate-less twin: one of two goes
  EXPECT_EQ(Count("CadEmpresasCNAESecundario", "CNAE = '6201501'"), 1);
  // Read again after the first deletion. The row that has a rate goes this time, which leaves one
  // of the two equal rows.
  auto com_taxa = CNAEsSecundarios(Conn(), 1);
  for (const auto& l : com_taxa)
    if (l.CNAE == "6202300") ExcluiCNAESecundario(Conn(), 1, l);
  EXPECT_EQ(Count("CadEmpresasCNAESecundario"), 1);
}

TEST_F(CompanionsTest, SecondaryCnaeCellsTypedInPlaceChangeOneRowAndABadRateNone) {
  // Two equal rows: a cell typed on one changes that one only.
  for (int i = 0; i < 2; ++i) AdicionaCNAESecundario(Conn(), 1, "6201501", "SIM", "NÃO", "0107", "2");
  ui::testing::ScriptedDialogs dialogs;
  auto* f = new TCadEmpresasCNAESecundarioForm1(nullptr, Conn(), 1);
  f->Show();
  // Two records give three grid rows because the heading is row 0. Grid row 1 therefore shows
  // Linhas()[0].
  ASSERT_EQ(f->DBGrid1->RowCount(), 3);
  // The retention and deduction cells offer SIM / NÃO.
  for (int col : {1, 2})
    EXPECT_EQ(testing::ItensDaLista(f->DBGrid1->Table(), col), (std::vector<std::string>{"SIM", "NÃO"})) << col;
  // The column comes first, then the row. Lower-case "não" is stored as "NÃO", accent included.
  f->EditaCelula(1, 2, "não");
  EXPECT_EQ(Count("CadEmpresasCNAESecundario", "ISSRetidoTomador = 'SIM'"), 1);
  EXPECT_EQ(Count("CadEmpresasCNAESecundario", "ISSRetidoTomador = 'NÃO'"), 1);
  f->EditaCelula(4, 1, "3,25");
  EXPECT_EQ(Count("CadEmpresasCNAESecundario", "AliquotaCodServNFSe = 3.25"), 1);
  // Not a number: refused, nothing changed, the grid back on what is stored.
  EXPECT_ANY_THROW(f->EditaCelula(4, 1, "x"));
  EXPECT_EQ(Count("CadEmpresasCNAESecundario", "AliquotaCodServNFSe = 3.25"), 1);
  // The expected text comes from the form's own first record, so the check holds whichever of the
  // two records is listed first after the earlier edits.
  EXPECT_EQ(f->DBGrid1->Cells(4, 1), f->Linhas()[0].AliquotaCodServNFSe ? Taxa2(*f->Linhas()[0].AliquotaCodServNFSe)
                                                                          : std::string());
  // Emptying the rate cell stores NULL, not zero.
  f->EditaCelula(4, 2, "");
  EXPECT_EQ(Count("CadEmpresasCNAESecundario", "AliquotaCodServNFSe IS NULL"), 1);
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

TEST_F(CompanionsTest, ExtraAddressesAreTheTablesFirstRowWhateverTheCompany) {
  EXPECT_TRUE(LeEnderecosExtras(Conn()).empty());
  GravaEnderecosExtras(Conn(), {{"UF_Cob", "SP"}, {"Cidade_Ent", "CAMPINAS"}});
  // The second store changes the first one's row, since neither call names a company: the count
  // stays 1 and SP becomes RJ.
  GravaEnderecosExtras(Conn(), {{"UF_Cob", "RJ"}, {"Cidade_Ent", "CAMPINAS"}});
  EXPECT_EQ(Count("CadEmpresasEndExt"), 1);
  EXPECT_EQ(LeEnderecosExtras(Conn())["UF_Cob"], "RJ");
  EXPECT_EQ(Value("SELECT CodEmpresa FROM CadEmpresasEndExt"), "");
  // A number longer than its column is refused, the row stays.
  EXPECT_ANY_THROW(GravaEnderecosExtras(Conn(), {{"UF_Cob", "MG"}, {"Numero_Cob", "123456789"}}));
  EXPECT_EQ(LeEnderecosExtras(Conn())["UF_Cob"], "RJ");
}

TEST_F(CompanionsTest, CreditRatesPerCfopAndTheFixedRate) {
  // Here an unusable rate returns false instead of throwing, and zero or a negative number is as
  // unusable as no number.
  for (const char* taxa : {"", "0", "abc", "-1"}) EXPECT_FALSE(AdicionaCredSNCFOP(Conn(), 1, "5102", taxa)) << taxa;
  EXPECT_FALSE(AdicionaCredSNCFOP(Conn(), 1, " ", "1,5"));
  EXPECT_FALSE(AdicionaCredSNCFOP(Conn(), 0, "5102", "1,5"));
  EXPECT_TRUE(AdicionaCredSNCFOP(Conn(), 1, "5102", "1,5"));
  EXPECT_TRUE(AdicionaCredSNCFOP(Conn(), 1, "5102", "2"));  // twice: two rows
  auto linhas = CredSNPorCFOP(Conn(), 1);
  ASSERT_EQ(linhas.size(), 2u);
  // Editing a stored row is stricter than adding one: text that is no number throws.
  EXPECT_ANY_THROW(AlteraCredSNCFOP(Conn(), linhas[0].ID, "AliquotaCredSN", "um"));
  AlteraCredSNCFOP(Conn(), linhas[0].ID, "AliquotaCredSN", "3,25");
  AlteraCredSNCFOP(Conn(), linhas[1].ID, "CFOP", "6102");
  // The indexes below count on the list coming back in the same order as before the edits.
  linhas = CredSNPorCFOP(Conn(), 1);
  EXPECT_NEAR(linhas[0].AliquotaCredSN, 3.25, 1e-6);
  EXPECT_EQ(linhas[1].CFOP, "6102");
  ExcluiCredSNCFOP(Conn(), linhas[1].ID);
  EXPECT_EQ(Count("CadEmpresasCredSNCFOP"), 1);

  // The fixed rate is a column of the company's own row, so that row must exist from here on.
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, AliquotaCredSN) VALUES (1, 'A', 1.25)");
  // The comparison is between numbers: "1,25" equals the stored 1.25.
  EXPECT_FALSE(GravaAliquotaCredSNFixa(Conn(), 1, "1,25"));  // unchanged: not written
  EXPECT_TRUE(GravaAliquotaCredSNFixa(Conn(), 1, "2,5"));
  EXPECT_NEAR(AliquotaCredSNFixa(Conn(), 1), 2.5, 1e-6);
  EXPECT_TRUE(GravaAliquotaCredSNFixa(Conn(), 1, "x"));  // not a number: 0
  EXPECT_NEAR(AliquotaCredSNFixa(Conn(), 1), 0.0, 1e-9);
  EXPECT_FALSE(GravaAliquotaCredSNFixa(Conn(), 0, "9"));
}

TEST_F(CompanionsTest, TheIbsCbsRegimeRowTakesTheChoicesFirstCharacters) {
  EXPECT_FALSE(LeRegimeIBSCBSSN(Conn(), 2));
  EXPECT_TRUE(GravaRegimeIBSCBSSN(Conn(), 2, "D-DAS", "1-CONTRIBUINTE", "1,234", "abc"));
  // The second store for company 2 replaces the first, so the type read below is 3 and not 1. The
  // earlier "abc" rate did not stop the first store.
  EXPECT_TRUE(GravaRegimeIBSCBSSN(Conn(), 2, "D-DAS", "3-CONTRIBUINTE", "1,234", ""));
  EXPECT_EQ(Count("CadEmpresasRegimeIBSCBSSN"), 1);
  auto g = LeRegimeIBSCBSSN(Conn(), 2);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Modalidade, "D");
  EXPECT_EQ(g->TipoRegime, "3");
  // The third decimal survives, so this rate is not rounded to two places.
  EXPECT_NEAR(g->AliqEfetivaIBS, 1.234, 1e-6);
  EXPECT_EQ(g->AliqEfetivaCBS, 0.0);
  EXPECT_FALSE(GravaRegimeIBSCBSSN(Conn(), 0, "R-REGULAR", "", "", ""));
}

}  // namespace
}  // namespace quinvo::registries
