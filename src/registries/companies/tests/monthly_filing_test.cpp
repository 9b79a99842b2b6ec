#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "registries/companies/data/monthly_filing.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

struct FilingTest : testing::RegistryTest<FilingTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadEmpresas", "Vendas", "VendasChaveProtNFe"});
  }
  static std::vector<std::string> Tables() { return {"CadEmpresas", "Vendas", "VendasChaveProtNFe"}; }
};

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(FilingTest, SalesAreCopiedIntoTheirYearAndMonthFolders) {
  db::testing::TempFolder base("quinvo-xmlnfe");
  const std::string key = "35250312345678000195550010000001231000001234";
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, SepararMensal) VALUES (1, 'UM', 'NÃO')");
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, SepararMensal) VALUES (3, 'TRES', 'SIM')");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, DataEmissao) VALUES (10, 3, 123, '2025-03-15')");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, DataEmissao) VALUES (11, 3, 0, '2025-03-16')");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, DataEmissao) VALUES (12, 3, 124, '2025-04-01')");
  Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso) VALUES (10, '" + key + "')");
  Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso) VALUES (12, '../../escape')");
  auto pasta = PastaEmpresaXML(base.Path(), 3);
  std::filesystem::create_directories(pasta);
  for (const std::string& nome : {key + "-nfe.xml", key + "1101101-procEventoNFe.xml", std::string("NFe123.pdf")})
    std::ofstream(pasta / nome, std::ios::binary) << nome;
  std::ofstream(base.Path() / "escape-nfe.xml") << "outside";

  // The company shown does not separate by month: nothing happens.
  EXPECT_EQ(AjustaXMLPastas(Conn(), 1, base.Path()), 0);
  EXPECT_FALSE(std::filesystem::exists(pasta / "2025"));

  // The screen is let answer after each of the two sales with an NF-e and
  // after each of the two companies.
  int bombeadas = 0;
  EXPECT_EQ(AjustaXMLPastas(Conn(), 3, base.Path(), [&] { ++bombeadas; }), 3);
  EXPECT_EQ(bombeadas, 4);
  auto mes = base.Path() / "3_XML_PDF_NFe" / "2025" / "3";
  EXPECT_EQ(Read(mes / (key + "-nfe.xml")), key + "-nfe.xml");
  EXPECT_TRUE(std::filesystem::exists(mes / (key + "1101101-procEventoNFe.xml")));
  EXPECT_TRUE(std::filesystem::exists(mes / "NFe123.pdf"));
  EXPECT_TRUE(std::filesystem::exists(pasta / (key + "-nfe.xml")));  // the source stays
  // A key that is no plain name copies nothing, the month folder is made all the same.
  EXPECT_TRUE(std::filesystem::is_directory(pasta / "2025" / "4"));
  EXPECT_TRUE(std::filesystem::is_empty(pasta / "2025" / "4"));

  // A second run overwrites the copies.
  std::ofstream(pasta / (key + "-nfe.xml"), std::ios::binary | std::ios::trunc) << "novo";
  EXPECT_EQ(AjustaXMLPastas(Conn(), 3, base.Path()), 3);
  EXPECT_EQ(Read(mes / (key + "-nfe.xml")), "novo");
}

}  // namespace
}  // namespace quinvo::registries
