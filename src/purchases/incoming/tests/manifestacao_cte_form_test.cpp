// The CT-e page of the manifestation screen against the loopback CT-e SEFAZ
// double: the query of the distribution stores the summary row, enters the
// carrier's CT-e as from its file (once) and moves the last NSU; an answer
// without documents leaves everything as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/company/testing/company_row.h"
#include "core/data/md.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "cte/component/fisc_cte.h"
#include "cte/testing/cte_fixture.h"
#include "cte/testing/mock_cte.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "purchases/incoming/forms/manifestacao_form.h"
#include "purchases/incoming/tests/incoming_fixture.h"
#include "purchases/incoming/tests/sample_cte.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;
namespace pki_t = crypto::testing;
using ui::testing::ScriptedDialogs;

class ManifestacaoCTeTela : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = new tabledata::BancoTeste(testing::kTabelas);
    dir_ = new fs::path(cte::test::PastaSaida() / "manifestacao-cte" / std::to_string(::getpid()));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_ / "answers");
    const auto& pki = pki_t::TestPki::Shared();
    pki_t::WriteFile(*dir_ / "server.pem", pki.server().cert_pem);
    pki_t::WriteFile(*dir_ / "server.key", pki.server().key_pem);
    pki_t::WriteFile(*dir_ / "ca.pem", pki.ca_pem());
    mock_ = new cte::test::MockCTe((*dir_ / "server.pem").string(), (*dir_ / "server.key").string(),
                                   (*dir_ / "ca.pem").string(), (*dir_ / "answers").string(),
                                   (*dir_ / "log.jsonl").string());
    pki_t::WriteFile(*dir_ / "servicos.ini", "[CTe_AN_H]\nCTeDistribuicaoDFe_1.00=" + mock_->Url("/AN") +
                                                 "/distribuicao\nRecepcaoEventoAN_4.00=" + mock_->Url("/AN") +
                                                 "/evento\n");
  }
  static void TearDownTestSuite() {
    delete mock_;
    mock_ = nullptr;
    delete dir_;
    dir_ = nullptr;
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
    cte::test::FusosDosEstados();
    for (auto tab : testing::kTabelas) db_->Executa("DELETE FROM " + std::string(tab));
    MesReferencia = 3;
    AnoReferencia = 2026;
    raiz_ = std::make_unique<db::testing::TempFolder>("quinvo-manifestacao-cte");
    paths::SetRoot(raiz_->Path());
    // The company's certificate in the installation's store, taken by the
    // screen's certificate step; the component holds none of its own.
    const auto& pki = pki_t::TestPki::Shared();
    auto pfx = pki.Pfx(pki.company(), "s3nh@Cert");
    crypto::PfxFolderStore loja(paths::Sub("Certificados") / "My");
    const std::string serie = loja.Import(std::string(pfx.begin(), pfx.end()), "s3nh@Cert").pfx_file.stem();
    // The company is the sample CT-e's recipient.
    company_testing::MantemReforma([&] {
      company_testing::GravaECarregaEmpresa(db_->Conexao(), "CNPJ = '11144477735', CodUF = '35', "
                                                            "CertificadoDigital = 1, SenhaCert = 's3nh@Cert', "
                                                            "NumSerieCert = '" + serie + "'");
    });
    // The schema package is in place: no download.
    fs::create_directories(paths::Resolve("C:\\Quinvo\\Schemas\\CTe"));

    auto& cfg = cte_.Configuracoes();
    cfg.Geral().SetSSLLib(dfe::libWinCrypt);
    cfg.WebServices().SetArquivoCA((*dir_ / "ca.pem").string());
    cfg.WebServices().SetUF("SP");
    cfg.WebServices().Ambiente = dfe::taHomologacao;
    cfg.Arquivos().SetIniServicos((*dir_ / "servicos.ini").string());
    cfg.Arquivos().SetPathSalvar((fs::path(raiz_->Path()) / "ws").string());
    cfg.Arquivos().SetPathSchemas(schema_sets::File("cte/v4_0"));
    cfg.Arquivos().DownloadDFe.PathDownload = (fs::path(raiz_->Path()) / "down").string();
  }
  void TearDown() override {
    if (f) {
      t::CloseForm(f);
      delete f;
      f = nullptr;
    }
    TextoEmpresa.clear();
    paths::ResetRoot();
    t::Drain();
  }
  static void Cenario(const std::string& json) { pki_t::WriteFile(*dir_ / "answers" / "scenario.json", json); }
  void Abre() {
    f = new TManifestacaoDFeForm1(nullptr);
    f->ComponenteCTe = &cte_;
    f->Show();
    f->PageControl2->SetActivePage(f->TabCTe);
  }
  static std::string Value(const std::string& q) {
    auto r = registries::sql::First(db_->Conexao(), q);
    if (!r) return "<no row>";
    std::string s;
    for (size_t i = 0; i < r->size(); ++i) s += (i ? "|" : "") + registries::sql::Text((*r)[i]);
    return s;
  }

  static inline tabledata::BancoTeste* db_ = nullptr;
  static inline fs::path* dir_ = nullptr;
  static inline cte::test::MockCTe* mock_ = nullptr;
  std::unique_ptr<db::testing::TempFolder> raiz_;
  cte::TFiscCTe cte_;
  TManifestacaoDFeForm1* f = nullptr;
};

TEST_F(ManifestacaoCTeTela, TheQueryStoresTheSummaryAndEntersTheCTeOnce) {
  ScriptedDialogs s;
  pki_t::WriteFile(*dir_ / "answers" / "proc.xml", testing::AmostraCTe(2));
  Cenario(R"({"distribuicao": [{"schema": "procCTe_v4.00.xsd", "file": "proc.xml"}]})");
  Abre();
  ASSERT_TRUE(f->PaginaCTe());
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  EXPECT_TRUE(s.Shown("Consulta terminada!")) << s.LastText();
  EXPECT_EQ(Value("SELECT count(*) FROM CTEntradasBaixadas"), "1");
  EXPECT_EQ(f->QyCTe->RecordCount(), 1);
  EXPECT_EQ(f->LabelQtdeCTe->Caption(), "Quantidade de Conhecimentos Consultados: 1");
  // Entered as from its file: the carrier, the invoice and its XML copy.
  EXPECT_EQ(Value("SELECT count(*) FROM CadTransportadora"), "1");
  EXPECT_EQ(Value("SELECT NumeroNF FROM NFEntradas"), "456");
  const std::string chave = Value("SELECT chCTe FROM CTEntradasBaixadas");
  EXPECT_TRUE(fs::exists(paths::Resolve(PastaXMLNFe + "1_XML_CTe") / (chave + "-cte.xml"))) << chave;
  const std::string nsu = Value("SELECT ultNSU FROM CTEntradasIDDFE");
  EXPECT_EQ(nsu, "1");
  const auto dir = cte::test::PastaSaida().parent_path() / "screens";
  fs::create_directories(dir);
  EXPECT_TRUE(t::Grab(f, (dir / "ManifestacaoDFeForm1-CTe.png").string()));

  // The same answer again: nothing entered twice.
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  EXPECT_EQ(Value("SELECT count(*) FROM CTEntradasBaixadas"), "1");
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradas"), "1");

  // No documents: the rows and the last NSU stay.
  Cenario("{}");
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  EXPECT_TRUE(s.Shown("Nenhum XML de CTe encontrado!")) << s.LastText();
  EXPECT_EQ(f->QyCTe->RecordCount(), 1);
  EXPECT_EQ(Value("SELECT ultNSU FROM CTEntradasIDDFE"), nsu);
  // Every query went to the national distribution service.
  const auto linhas = mock_->Linhas();
  ASSERT_GE(linhas.size(), 3u);
  for (const auto& l : linhas) EXPECT_NE(l.find("distribuicao"), std::string::npos) << l;
}

// A CT-e of the answer that cannot be stored ends the query as its
// rejection, before it is entered: no carrier, no invoice, and the last NSU
// stays, so the next query takes it up once it can be stored.
TEST_F(ManifestacaoCTeTela, ACTeThatCannotBeStoredEndsTheQueryBeforeItIsEntered) {
  ScriptedDialogs s;
  // Its digest is too long for its column.
  std::string ruim = testing::AmostraCTe(2);
  const std::string digest = "<digVal>BBBBBBBBBBBBBBBBBBBBBBBBBBB=";
  ASSERT_NE(ruim.find(digest), std::string::npos);
  ruim.replace(ruim.find(digest), digest.size(), "<digVal>" + std::string(60, 'B'));
  pki_t::WriteFile(*dir_ / "answers" / "proc.xml", ruim);
  Cenario(R"({"distribuicao": [{"schema": "procCTe_v4.00.xsd", "file": "proc.xml"}]})");
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  EXPECT_FALSE(s.Shown("Consulta terminada!"));
  EXPECT_TRUE(testing::EhRejeicao(s.LastText(), 138));
  EXPECT_EQ(Value("SELECT count(*) FROM CTEntradasBaixadas"), "0");
  EXPECT_EQ(Value("SELECT count(*) FROM CadTransportadora"), "0");
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradas"), "0");
  EXPECT_EQ(Value("SELECT ultNSU FROM CTEntradasIDDFE"), "0");

  pki_t::WriteFile(*dir_ / "answers" / "proc.xml", testing::AmostraCTe(2));
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  EXPECT_TRUE(s.Shown("Consulta terminada!")) << s.LastText();
  EXPECT_EQ(Value("SELECT count(*) FROM CTEntradasBaixadas"), "1");
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradas"), "1");
  EXPECT_EQ(Value("SELECT ultNSU FROM CTEntradasIDDFE"), "1");
}

}  // namespace
}  // namespace quinvo::purchases
