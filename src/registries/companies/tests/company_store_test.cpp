/*
 * Checks how a company is stored and loaded again: defaults for unusable fields, sealed passwords,
 * logo files and the refusal of outdated stores. The tests start from one small field map, change
 * some entries and pass it to GravaEmpresa, where key 0 creates a company and the returned key
 * updates it. Paths point to a temporary folder during each test, because the key that opens the
 * passwords is kept under that root. The password test also loads the company into the global
 * TextoEmpresa and picks its fields out by position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/company/company_settings.h"
#include "core/data/row_stamp.h"
#include "platform/base/testing/test_day.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/crypto/secret_box.h"
#include "platform/os/paths.h"
#include "registries/companies/data/company_store.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

struct CompaniesTest : testing::RegistryTest<CompaniesTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadEmpresas", "NumeroNF", "CadEmpresasLogo"});
  }
  static std::vector<std::string> Tables() { return {"CadEmpresas", "NumeroNF", "CadEmpresasLogo"}; }
  // The path root is set here, before the test body runs, so that nothing is stored under a root
  // left from elsewhere.
  void SetUp() override {
    RegistryTest::SetUp();
    root_ = std::make_unique<db::testing::TempFolder>("quinvo-companies");
    paths::SetRoot(root_->Path());
  }
  // Runs while root_ still exists, as members are destroyed only with the fixture. The global path
  // root thus never outlives the folder it names.
  void TearDown() override { paths::ResetRoot(); }
  std::string Of(int cod, const std::string& column) {
    return Value("SELECT " + column + " FROM CadEmpresas WHERE CodEmpresa = " + std::to_string(cod));
  }
  std::unique_ptr<db::testing::TempFolder> root_;
};

// Holds the two required fields, RazaoSocial and CNPJ, and two choices. It is returned by value,
// so a test may alter its copy freely.
CamposEmpresa Empresa() {
  return {{"RazaoSocial", "QUINVO TESTE LTDA"}, {"CNPJ", "12345678000195"}, {"Padrao", "S"},
          {"RegimeTributario", "3 - REGIME NORMAL"}};
}

TEST_F(CompaniesTest, ANewCompanyTakesTheDefaultsItsCounterAndRoundedReformRates) {
  for (const char* missing : {"RazaoSocial", "CNPJ"}) {
    CamposEmpresa e = Empresa();
    // A blank counts as missing, just like an empty text.
    e[missing] = " ";
    try {
      GravaEmpresa(Conn(), 0, e);
      // Reached only when the store wrongly succeeds. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << missing;
    } catch (const EmpresaRecusada& r) {
      EXPECT_EQ(r.Message(), "É necessário preencher a RAZÃO SOCIAL e CNPJ!");
    }
  }
  EXPECT_EQ(Count("CadEmpresas"), 0);

  // A counter row left behind under the key the company will get.
  Exec("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 77)");
  CamposEmpresa e = Empresa();
  // These entries mix empty text, text that is no number and a rate with too many decimals, to
  // show which of them are replaced and which are rounded.
  e["IntervaloTentativas"] = "";
  e["Tentativas"] = "abc";
  e["AliquotaIBSUF"] = "12,3456";
  e["AliquotaCBS"] = "x";
  e["CSTPISCOFINS"] = "1";
  e["ObservacaoPadraoPedCompra"] = "ENTREGAR NO PORTAO 2";
  int cod = GravaEmpresa(Conn(), 0, e);
  ASSERT_EQ(cod, 1);
  EXPECT_EQ(Of(cod, "ObservacaoPadraoPedCompra"), "ENTREGAR NO PORTAO 2");  // the purchase orders' default note
  // IntervaloTentativas and Tentativas were given unusable text and CSTPISCOFINS its real value;
  // the other columns were not in the map at all.
  struct Default {
    const char* column;
    const char* value;
  } defaults[] = {{"IntervaloTentativas", "1000"}, {"Tentativas", "5"}, {"TimeOut", "5000"},
                  {"QtdeCaracCodProduto", "60"},  {"QtdeCasasDecVLUNIT", "4"}, {"QtdeCasasDecQTDE", "4"},
                  {"TMFDemaisCamposDanfe", "8"},  {"TMFEnderecoDanfe", "0"}, {"TMFInfComplementaresDanfe", "7"},
                  {"TMFRazaoSocialDanfe", "8"},   {"CSTPISCOFINS", "1"}};
  for (const auto& d : defaults) EXPECT_EQ(Of(cod, d.column), d.value) << d.column;
  auto ibs = sql::First(Conn(), "SELECT AliquotaIBSUF, AliquotaIBSMun, AliquotaCBS FROM CadEmpresas");
  // 12,3456 is rounded to 12.35, and the tolerance is tight enough to tell the two apart. The
  // absent rate and the "x" both become 0.
  EXPECT_NEAR((*ibs)[0].ToDouble(), 12.35, 1e-5);
  EXPECT_EQ((*ibs)[1].ToDouble(), 0.0);
  EXPECT_EQ((*ibs)[2].ToDouble(), 0.0);
  EXPECT_EQ(Count("NumeroNF"), 1);
  // The leftover row with 77 is reset to 0 for the new company, with no second counter row added.
  EXPECT_EQ(Value("SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = 1"), "0");

  // A rate that is no number stops the store with the row as it was.
  CamposEmpresa bad = Empresa();
  // The name changes along with the bad rate, so the old name found afterwards proves that nothing
  // was written. Unlike the reform rates above, this one does not fall back to 0.
  bad["RazaoSocial"] = "OUTRO NOME";
  bad["AliquotaPIS"] = "um";
  EXPECT_ANY_THROW(GravaEmpresa(Conn(), cod, bad));
  EXPECT_EQ(Of(cod, "RazaoSocial"), "QUINVO TESTE LTDA");
  // Changing the automatic CST to none empties the column.
  e["CSTPISCOFINS"] = "0";
  GravaEmpresa(Conn(), cod, e);
  EXPECT_EQ(Of(cod, "CSTPISCOFINS"), "");
}

TEST_F(CompaniesTest, PasswordsAreStoredSealedAndTheSettingsStringCarriesThemOpen) {
  CamposEmpresa e = Empresa();
  e["CertificadoDigital"] = "1-SELEÇÃO AUTOMÁTICA";
  e["NumSerieCert"] = "ABC123";
  e["SenhaCert"] = "Cert#Teste2025";
  e["SenhaWSPref"] = "WS#Teste2025";
  int cod = GravaEmpresa(Conn(), 0, e);
  std::string cert = Of(cod, "SenhaCert"), ws = Of(cod, "SenhaWSPref");
  EXPECT_TRUE(crypto::SecretBox::IsSealed(cert));
  EXPECT_TRUE(crypto::SecretBox::IsSealed(ws));
  // Besides the seal mark, the start of the clear password must not appear in the column.
  EXPECT_EQ(cert.find("Cert#"), std::string::npos);

  // Loading opens the sealed passwords and joins the fields with "|". The positions 72, 88 and 89
  // are part of what is checked, so moving a field in that string breaks these lines.
  CarregaDadosEmpresa("Padrao", quinvo::test_clock::DiaDosTestes());
  EXPECT_EQ(ExtraiCampo(88, "|", TextoEmpresa), "Cert#Teste2025");
  EXPECT_EQ(ExtraiCampo(72, "|", TextoEmpresa), "WS#Teste2025");
  EXPECT_EQ(ExtraiCampo(89, "|", TextoEmpresa), "ABC123");

  // The database a second look can open (the key stays with the test's root).
  auto out = Output() / "empresas.fdb";
  // An earlier copy is removed first, otherwise the existence check could pass on an old file.
  std::filesystem::remove(out);
  // The suite's own database, copied while the test holds it.
  const_cast<db::testing::FbTestDatabase&>(db_->Banco()).CopyTo(out);
  EXPECT_TRUE(std::filesystem::exists(out));

  // A value stored by an older version in clear still reads.
  Exec("UPDATE CadEmpresas SET SenhaWSPref = 'antiga' WHERE CodEmpresa = " + std::to_string(cod));
  // The update went straight to the table, so the global string must be loaded again to show it.
  CarregaDadosEmpresa("Padrao", quinvo::test_clock::DiaDosTestes());
  EXPECT_EQ(ExtraiCampo(72, "|", TextoEmpresa), "antiga");

  // The manual mode empties serial and password.
  e["CertificadoDigital"] = "2-SELEÇÃO NÃO AUTOMÁTICA";
  // The map still carries the serial number and the password: the mode alone makes the store clear
  // them. The mode itself is kept as its first character, "2".
  GravaEmpresa(Conn(), cod, e);
  EXPECT_EQ(Of(cod, "SenhaCert"), "");
  EXPECT_EQ(Of(cod, "NumSerieCert"), "");
  EXPECT_EQ(Of(cod, "CertificadoDigital"), "2");
}

TEST_F(CompaniesTest, LogosThatExistAreStoredAndAMissingFileKeepsThePicture) {
  auto logo = root_->Path() / "logo.jpg";
  // The content is no real picture, which is enough here because the bytes must come back exactly
  // as written.
  std::ofstream(logo, std::ios::binary) << "JPEGDATA";
  CamposEmpresa e = Empresa();
  e["CaminhoLogoDanfe"] = logo.string();
  int cod = GravaEmpresa(Conn(), 0, e);
  auto row = sql::First(Conn(), "SELECT LogoDanfe FROM CadEmpresasLogo WHERE CodEmpresa = " + std::to_string(cod));
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)[0].GetBytes().data, "JPEGDATA");
  e["CaminhoLogoDanfe"] = (root_->Path() / "gone.jpg").string();
  // The missing file raises no error, and the company's single logo row keeps its earlier bytes.
  GravaEmpresa(Conn(), cod, e);
  row = sql::First(Conn(), "SELECT LogoDanfe FROM CadEmpresasLogo WHERE CodEmpresa = " + std::to_string(cod));
  EXPECT_EQ((*row)[0].GetBytes().data, "JPEGDATA");
  EXPECT_EQ(Count("CadEmpresasLogo"), 1);
}

// The company a form loaded, stored meanwhile by another station: the
// store from the old stamp writes nothing, the one from the new stamp does.
TEST_F(CompaniesTest, AStoreOverACompanyAnotherStationChangedIsRefused) {
  // This form of the store takes the stamp the caller loaded, none for a new company, and returns
  // the key with the new stamp.
  EmpresaGravada primeira = GravaEmpresa(Conn(), 0, Empresa(), std::nullopt);
  CamposEmpresa outra = Empresa();
  outra["NomeFantasia"] = "QUINVO MATRIZ";
  UsuarioLogado = "MARIA";
  EmpresaGravada segunda = GravaEmpresa(Conn(), primeira.CodEmpresa, outra, primeira.Versao);
  EXPECT_EQ(segunda.Versao, primeira.Versao + 1);
  CamposEmpresa minha = Empresa();
  minha["NomeFantasia"] = "QUINVO FILIAL";
  UsuarioLogado = "JOSE";
  // If the first stamp is 1, MARIA's store made it 2. JOSE still brings 1 and is refused; with 2
  // he succeeds below and the stamp becomes 3.
  EXPECT_THROW(GravaEmpresa(Conn(), primeira.CodEmpresa, minha, primeira.Versao), core::RegistroAlterado);
  EXPECT_EQ(Of(primeira.CodEmpresa, "NomeFantasia"), "QUINVO MATRIZ");
  EXPECT_EQ(GravaEmpresa(Conn(), primeira.CodEmpresa, minha, segunda.Versao).Versao, segunda.Versao + 1);
  EXPECT_EQ(Of(primeira.CodEmpresa, "NomeFantasia"), "QUINVO FILIAL");
  // The user name is global and would otherwise carry over into later tests.
  UsuarioLogado.clear();
}

}  // namespace
}  // namespace quinvo::registries
