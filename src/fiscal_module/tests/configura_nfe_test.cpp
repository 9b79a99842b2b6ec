// The NF-e component prepared from the company settings string for one NF-e.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "cte/component/fisc_cte.h"  // before any Qt header (see md_comum.h)
#include "core/company/testing/company_row.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;

// Each test writes company fields into campos, and Configura or CarregaEmpresa stores them as a
// row, loads that row back and lets the module set up its component from it. A field a test leaves
// alone is an empty string, which is how the defaults are reached.
struct ConfiguraNFe : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-configura-nfe"};
  std::vector<std::string> campos = std::vector<std::string>(116);
  TMD_Comum* m = nullptr;
  std::unique_ptr<tabledata::BancoTeste> banco;

  void SetUp() override {
    // Comes before the module is created, so that the install paths it resolves fall in the
    // temporary folder.
    paths::SetRoot(raiz.Path());
    // The fixed day decides the monthly folder: 15 March 2026 gives 2026\3.
    TMD_Comum::Hoje = [] { return Date{2026, 3, 15}; };
    banco = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{"CadEmpresas"});
    Campo(1, "3");
    m = new TMD_Comum(nullptr);
  }
  void TearDown() override {
    delete m;
    banco.reset();
    TMD_Comum::Hoje = nullptr;
    // These globals outlive the fixture, so values loaded here would otherwise reach the next
    // test.
    TextoEmpresa.clear();
    CodEmpresaAtual = 0;
    CRTEmpresa = 1;
    paths::ResetRoot();
  }
  // Fields count from 1 and the vector from 0: Campo(33, ...) writes campos[32]. The range is 1 to
  // 116, with no check.
  void Campo(int n, std::string v) { campos[n - 1] = std::move(v); }
  // Company 3 stored with the fields and loaded as the start-up loads it.
  void CarregaEmpresa() {
    company_testing::MantemReforma([&] { company_testing::GravaECarregaCampos(banco->Conexao(), campos); });
  }
  // Returns the component's own configuration by reference, so a reference kept from one call also
  // shows what a later call changes.
  nfe::TConfiguracoesNFe& Configura() {
    CarregaEmpresa();
    m->ConfiguraGeralFiscNFe();
    return m->FiscNFe1->Configuracoes();
  }
};

TEST_F(ConfiguraNFe, TheCompanyFieldsSetTheComponent) {
  // A note put in beforehand, so that the count of 0 below shows the list being emptied by the
  // set-up.
  m->FiscNFe1->NotasFiscais().Add();
  Campo(8, "BA");
  Campo(33, "1 - PRODUÇÃO");
  Campo(34, "4.0-V400");
  Campo(86, "5-LT_TLSV1_2");
  Campo(96, "2500");
  Campo(97, "3");
  Campo(98, "9000");
  auto& c = Configura();
  EXPECT_EQ(m->FiscNFe1->NotasFiscais().Count(), 0);
  EXPECT_EQ(c.WebServices().UF(), "BA");
  EXPECT_EQ(c.WebServices().Ambiente, dfe::taProducao);
  EXPECT_EQ(c.WebServices().SSLType(), dfe::LT_TLSv1_2);
  EXPECT_EQ(c.WebServices().IntervaloTentativas(), 2500u);
  EXPECT_EQ(c.WebServices().Tentativas(), 3);
  EXPECT_EQ(c.WebServices().TimeOut(), 9000);
  EXPECT_EQ(c.Geral().SSLLib(), dfe::libWinCrypt);
  EXPECT_EQ(c.Geral().ModeloDF(), nfe::TModeloDF::moNFe);
  EXPECT_EQ(c.Geral().VersaoDF, nfe::TVersaoDF::ve400);
  EXPECT_TRUE(c.Geral().RetirarAcentos);
  EXPECT_TRUE(c.Arquivos().Salvar);
  // Appending an empty path adds a trailing separator, which the comparison needs: a path with one
  // and a path without are not equal.
  EXPECT_EQ(fs::path(c.Arquivos().PathSchemas()), fs::path(paths::Resolve("C:\\Quinvo\\Schemas\\V400")) / "");
  EXPECT_EQ(fs::path(c.Arquivos().PathSalvar()), fs::path(paths::Resolve("C:\\Quinvo\\TMP")) / "");
  // Without "SIM" in field 91: one folder for the company.
  EXPECT_TRUE(fs::is_directory(paths::Resolve(PastaXMLNFe + "3_XML_PDF_NFe")));
  EXPECT_FALSE(fs::exists(paths::Resolve(PastaXMLNFe + "3_XML_PDF_NFe\\2026")));
}

TEST_F(ConfiguraNFe, EmptyFieldsGiveTheDefaultsAndKeepTheEnvironment) {
  // Set by hand because field 33 stays empty here: the set-up must leave this value as it finds
  // it.
  m->FiscNFe1->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  Campo(91, "SIM");
  auto& c = Configura();
  EXPECT_EQ(c.WebServices().Ambiente, dfe::taProducao);
  EXPECT_EQ(c.WebServices().SSLType(), dfe::LT_SSLv3);  // 2
  EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
  EXPECT_EQ(c.WebServices().Tentativas(), 5);
  EXPECT_EQ(c.WebServices().TimeOut(), 5000);
  EXPECT_EQ(fs::path(c.Arquivos().PathSchemas()), fs::path(paths::Resolve("C:\\Quinvo\\Schemas\\")) / "");
  // Monthly folders: the month without a leading zero.
  EXPECT_TRUE(fs::is_directory(paths::Resolve(PastaXMLNFe + "3_XML_PDF_NFe\\2026\\3")));

  // A second run on the same component: a filled field 33 does replace the environment kept above.
  Campo(33, "2 - HOMOLOGAÇÃO");
  Campo(86, "6-LT_SSHV2");
  EXPECT_EQ(Configura().WebServices().Ambiente, dfe::taHomologacao);
  EXPECT_EQ(c.WebServices().SSLType(), dfe::LT_SSHv2);
}

TEST_F(ConfiguraNFe, TheCTeComponentTakesItsOwnSchemasAndFolder) {
  m->FiscCTe1->Conhecimentos().Add();
  Campo(34, "4.0-V400");
  Campo(91, "SIM");
  Campo(33, "1 - PRODUÇÃO");
  Campo(86, "5-LT_TLSV1_2");
  // Configura is not used here, as it would run the NF-e set-up too, and the last check expects no
  // NF-e folder.
  CarregaEmpresa();
  m->ConfiguraGeralFiscCTe();
  auto& c = m->FiscCTe1->Configuracoes();
  EXPECT_EQ(m->FiscCTe1->Conhecimentos().Count(), 0);
  // The 4.0-V400 of field 34 adds no V400 folder here, unlike in the NF-e path.
  EXPECT_EQ(fs::path(c.Arquivos().PathSchemas()), fs::path(paths::Resolve("C:\\Quinvo\\Schemas\\CTe")) / "");
  // The events are saved to the work folder, as the NF-e's are.
  EXPECT_EQ(fs::path(c.Arquivos().PathEvento), fs::path(paths::Resolve("C:\\Quinvo\\TMP")));
  EXPECT_EQ(c.WebServices().Ambiente, dfe::taProducao);
  EXPECT_EQ(c.WebServices().SSLType(), dfe::LT_TLSv1_2);
  EXPECT_TRUE(fs::is_directory(paths::Resolve(PastaXMLNFe + "3_XML_CTe\\2026\\3")));
  EXPECT_FALSE(fs::exists(paths::Resolve(PastaXMLNFe + "3_XML_PDF_NFe")));
}

}  // namespace
}  // namespace quinvo
