// The national NFS-e page against the loopback double of the national
// system: the DPS of the sale generated, sent under the pending record and
// its lock, confirmed, rejected, and recovered by a query.
#include "nfse/testing/nfse_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/company/company_settings.h"
#include "core/tabledata/table_modules.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfse/forms/vendas_web_service_nfse_nacional_form.h"
#include "invoicing/operations/nfse/tests/dps_samples.h"
#include "invoicing/operations/nfse/tests/screen_fixture.h"
#include "nfse/national/packing.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "invoicing/operations/nfse/tests/wizard_pages.h"
#include "registries/common/sql_rows.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/posting/data/conclusion.h"
#include "sales/posting/data/nfse_pending.h"

namespace quinvo::invoicing::operations {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ui::testing::ScriptedDialogs;

// "DPS", 3550308, inscription type 2, the CNPJ, series 10000 and number 57 in 15 digits. The
// number follows from the 56 that SetUp stores. Queries use the Id without its three letters,
// hence kIdDPS + 3 in the mock's routes.
constexpr const char* kIdDPS = "DPS355030821122233300018110000000000000000057";

using test::Saida;

class NFSeNacionalTela : public test::TelaNFSe {
 protected:
  static void SetUpTestSuite() {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    dir_ = new fs::path(Saida("fiscal-ops/root") / ("nfse-nacional-" + std::to_string(::getpid())));
    mock_ = new nfse::testing::TMockNFSe(*dir_ / "mock");
    if (schema_sets::Present()) nfse::testing::PastaSchemasNacional(*dir_ / "schemas");
  }
  static void TearDownTestSuite() {
    delete mock_;
    // With an error code the removal cannot throw during the teardown. Only the schemas are
    // deleted; the rest of the folder stays.
    std::error_code ec;
    fs::remove_all(*dir_ / "schemas", ec);
    delete dir_;
  }
  void SetUp() override {
    // After a skip here the test body does not run but TearDown does, so TearDown has to cope with
    // a wizard that was never created.
    if (!schema_sets::Present()) GTEST_SKIP() << schema_sets::MissingReason();
    Abrir(*dir_, {"Vendas", "VendasNFSe", "CadClientes", "CadEmpresasNFSeNacional", "Customizacao"});
    // Index 0 is left unused so that an index equals its field number.
    std::vector<std::string> f(116);
    f[2] = "Prestadora Teste";
    f[4] = "11222333000181";
    f[6] = "12345";
    f[8] = "SP";
    f[10] = "São Paulo";
    f[11] = "3550308";
    f[41] = "3";
    f[86] = "1";
    f[87] = "1";
    f[88] = "s3nh@Cert";
    // Fields 1 to 115 are joined with bars. Field 1 is empty, so the text starts "|Prestadora
    // Teste||11222333000181|". The loop appends, so it counts on TextoEmpresa being empty at this
    // point.
    for (size_t i = 1; i < f.size(); ++i) TextoEmpresa += (i > 1 ? "|" : "") + f[i];
    // The company in use is of the normal regime (field 41), as the start-up
    // takes it, and the customization is loaded as the sales hub loads it:
    // the reform switch is on from 2026 for it.
    CRTEmpresa = 3;
    vendas::AbrirECarregarCustomizacao();
    CriaMD_Comum(nullptr);
    auto& comp = *MD_Comum->FiscNFSeX1;
    auto& cfg = comp.Configuracoes();
    // The certificate is handed over from memory and opens with the same password as company field
    // 88.
    cfg.Certificados().SetDadosPFX(
        nfse::testing::Bytes(nfse::testing::Pki().Pfx(nfse::testing::Pki().company(), "s3nh@Cert")));
    cfg.WebServices().SetArquivoCA(mock_->Ca().string());
    // The homologation and the production address both lead to the mock, so a wrong environment in
    // a test would still not reach a real service.
    cfg.WebServices().Params.SetText("[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PadraoNacional\n"
                                     "[PadraoNacional]\nVersao=1.01\nHomRecepcionar=" +
                                     mock_->Url() + "\nProRecepcionar=" + mock_->Url() +
                                     "\nHomVersaoNT=\nProVersaoNT=0\n");
    // The last number is 56, which makes 57 the number of every DPS generated here. The folder
    // includes the version, as a user would store it.
    registries::sql::Run(Conn(),
                         "INSERT INTO CadEmpresasNFSeNacional (CodEmpresa, AmbienteNFSe, VersaoNFSe, NumeroDPS, "
                         "ModoEmissao, CodServicoNacional, CodTributacaoMunNacional, CaminhoSchemas, "
                         "ISSRetidoTomador, CSTIBSCBS, cClassTribIBSCBS, CodigoIndOP, CodigoNBS) VALUES (1, '2 - HOMOLOGAÇÃO', '1.01', 56, "
                         "'1-EMISSOR PÚBLICO NACIONAL', '01.01.01', '001', ?, 'NÃO', '000', '000001', '100301', '1.1502.20.00')",
                         {(*dir_ / "schemas" / "PadraoNacional" / "1.01").string()});
    // Same taker CNPJ and name as in the sample DPS, and a client in the company's own
    // municipality.
    registries::sql::Run(Conn(),
                         "INSERT INTO CadClientes (CodCliente, Nome, CodMunicipio_NF, CPF_CNPJ, UF_NF, Endereco_NF, "
                         "Numero_NF, Bairro_NF, CEP_NF, Cidade_NF) VALUES (10, 'Cliente Ltda', 3550308, "
                         "'99888777000161', 'SP', 'Rua B', '20', 'Centro', '01310100', 'São Paulo')");
    // The page inside a stand-in of the wizard, with its service and
    // installments pages and the client chosen on its client page.
    vendas::VendaAtual.NumeroVendaEmAberto = 0;
    assistente_ = std::make_unique<test::AssistenteNFSe>();
    test::AssistenteNFSe::Cliente(10);
    // Position 2 is March, counted from 0.
    assistente_->competencia_mes->SetItemIndex(2);
    assistente_->competencia_ano->SetText("2026");
    assistente_->emissao->SetText("10/03/2026");
    assistente_->valor->SetText("1000,00");
    assistente_->aliquota->SetText("2");
    assistente_->iss->SetText("20,00");
    assistente_->descricao->SetText("Desenvolvimento de sistema");
    // The mock is shared, so its list still holds the requests of earlier tests. Their count is
    // taken as the last step of the setup, and Novos() starts from there.
    antes_ = mock_->Pedidos().size();
  }
  // The wizard goes before the base class tears down what it was built on. The reform switch and
  // the regime are global, so they are put back for the tests that follow.
  void TearDown() override {
    assistente_.reset();
    ReformaTributariaVigente.clear();
    CRTEmpresa = 1;
    TelaNFSe::TearDown();
  }
  db::Connection& Conn() { return banco_->Conexao(); }
  // Opens a new page on the same wizard and connection, as a user who comes back to it would. A
  // pending record must be written before this call if the page is to notice it when it opens.
  std::unique_ptr<TVendasWebServiceNFSeNacionalForm1> Tela() {
    auto f = std::make_unique<TVendasWebServiceNFSeNacionalForm1>(&assistente_->assistente, &Conn());
    f->Show();
    f->ComboBox1->SetItemIndex(0);
    f->ComboBox2->SetItemIndex(0);
    return f;
  }
  // The place of company 1's pending record, worked out by the same function that the lock test
  // uses, so a change of name or folder reaches both.
  fs::path Registro() const { return paths::Resolve(vendas::ArquivoPendenciaDPS(PastaXMLNFe, 1)); }
  // Leaves out the first antes_ requests, which belong to earlier tests.
  std::vector<json> Novos() const {
    auto t = mock_->Pedidos();
    return std::vector<json>(t.begin() + static_cast<long>(antes_), t.end());
  }
  // The NFS-e of the DPS as the national system signs it (here with the test
  // company's certificate, of the test CA).
  static std::string Nota(const std::string& dps) {
    return MD_Comum->FiscNFSeX1->SSL().Assinar(testing::NFSe(dps), "NFSe", "infNFSe");
  }
  // The success answer of the national system, with the signed note compressed and in base64. The
  // Id is fixed, so the answer fits DPS 57 alone.
  static json Autorizada(const std::string& dps) {
    return {{"tipoAmbiente", 2},
            {"versaoAplicativo", "SefinNac"},
            {"dataHoraProcessamento", "2026-03-10T10:00:05-03:00"},
            {"idDps", kIdDPS},
            {"chaveAcesso", testing::ChaveNFSe()},
            {"nfseXmlGZipB64", nfse::CompactarGZipBase64(Nota(dps))}};
  }
  // A complete rejection. Its fields matter: without versaoAplicativo the page no longer takes it
  // as definitive.
  static json Rejeicao() {
    return {{"tipoAmbiente", 2},
            {"versaoAplicativo", "SefinNac"},
            {"dataHoraProcessamento", "2026-03-10T10:00:05-03:00"},
            {"idDps", kIdDPS},
            {"erros", {{{"Codigo", "E0312"}, {"Descricao", "Tomador inexistente no cadastro."}}}}};
  }
  // The answer to a query for a DPS that the national system does not have. It goes out with
  // status 404.
  static json Ausente() { return {{"erros", {{{"Codigo", "E2404"}, {"Descricao", "DPS não encontrada."}}}}}; }
  // Writes the CA file and the DPS that was sent. The CA file is needed later by the signature
  // check, so a test that verifies a signature calls this first.
  void Salvar(const std::string& nome) {
    const fs::path d = Saida("fiscal-ops/nfse");
    // The CA of the company's certificate, for a check of the signed DPS.
    nfse::testing::Gravar(d / "ca.pem", nfse::testing::Pki().ca_pem());
    for (const auto& p : Novos())
      if (p["method"] == "POST") {
        // Parsing without exceptions turns a bad body into a discarded value, which is no object
        // and is passed over. With several posts the last DPS stays, since they share one file
        // name.
        const json corpo = json::parse(p["body"].get<std::string>(), nullptr, false);
        if (corpo.is_object() && corpo.contains("dpsXmlGZipB64"))
          nfse::testing::Gravar(d / (nome + "-DPS.xml"),
                                nfse::DescompactarBase64(corpo["dpsXmlGZipB64"].get<std::string>()));
      }
  }

  static fs::path* dir_;
  static nfse::testing::TMockNFSe* mock_;
  std::unique_ptr<test::AssistenteNFSe> assistente_;
  size_t antes_ = 0;
};
fs::path* NFSeNacionalTela::dir_ = nullptr;
nfse::testing::TMockNFSe* NFSeNacionalTela::mock_ = nullptr;

TEST_F(NFSeNacionalTela, SendConfirmsTheAuthorisedNoteAndFilesIt) {
  ScriptedDialogs s;
  auto f = Tela();
  f->SpeedButton1Click();
  ASSERT_TRUE(f->SpeedButton2->Enabled()) << s.LastText() << "\n" << f->Memo1->Text();
  EXPECT_NE(f->Memo1->Text().find(kIdDPS), std::string::npos) << f->Memo1->Text();
  // The answer must contain this very DPS, so the scenario can be set only between generating and
  // sending.
  const std::string local = MD_Comum->FiscNFSeX1->NotasFiscais().Items(0).XmlRps;
  mock_->Cenario({{"POST /nfse", nfse::testing::Resposta(Autorizada(local).dump())}});
  f->SpeedButton2Click();
  // Called before the checks so that the DPS is kept even when one of them fails, and so that
  // ca.pem exists for the signature check.
  Salvar("envio");
  ASSERT_EQ(f->NotaConfirmada().Chave, testing::ChaveNFSe()) << s.LastText() << "\n" << f->Memo1->Text();
  EXPECT_EQ(f->NotaConfirmada().NumeroNFSe, "123");
  EXPECT_EQ(f->NotaConfirmada().NumeroDPS, 57);
  EXPECT_EQ(f->Edit3->Text(), testing::ChaveNFSe());
  const fs::path nota = paths::Resolve(f->NotaConfirmada().ArquivoXML);
  EXPECT_EQ(nota, raiz_ / "XMLNFe" / "1_XML_PDF_NFSe_NACIONAL" / (testing::ChaveNFSe() + "-nfse.xml"));
  // The filed note is the received text with a byte order mark in front.
  EXPECT_EQ(nfse::testing::Ler(nota), "\xEF\xBB\xBF" + Nota(local));
  nfse::testing::Gravar(Saida("fiscal-ops/nfse") / (testing::ChaveNFSe() + "-nfse.xml"), nfse::testing::Ler(nota));
  // The kept note is a document of the published set, and its signature verifies.
  std::string erro;
  // The homologation folder matches the environment 2 of the DPS.
  MD_Comum->FiscNFSeX1->SSL().Validar(
      Nota(local), (*dir_ / "schemas" / "PadraoNacional" / "1.01" / "Homologacao" / "NFSe_v1.01.xsd").string(), erro);
  EXPECT_EQ(erro, "");
  // Two signatures are verified, that of the note and that of the DPS it contains, so wrapping the
  // DPS must not alter its signed text.
  EXPECT_EQ(nfse::testing::VerificarAssinatura(Nota(local), std::vector<std::string>{"infNFSe", "infDPS"}, Saida("fiscal-ops/nfse") / "ca.pem"), "");
  // The record stays until the sale is stored.
  const json r = json::parse(nfse::testing::Ler(Registro()));
  // The record names the client, the sale (0 while none is stored) and the exact DPS sent. A later
  // session needs these to recognise the launch.
  EXPECT_EQ(r["Cliente"], 10);
  EXPECT_EQ(r["Venda"], 0);
  EXPECT_EQ(r["XMLDPS"], local);
  // In UTF-8 the letters "ã" and "ç" begin with byte C3, so its absence shows that they were not
  // written raw.
  EXPECT_EQ(nfse::testing::Ler(Registro()).find_first_of("\xC3"), std::string::npos) << "non-ASCII is escaped";
  // A confirmed DPS must not go out twice, so sending is off while the query stays available.
  EXPECT_FALSE(f->SpeedButton2->Enabled());
  EXPECT_TRUE(f->SpeedButton3->Enabled());
  EXPECT_TRUE(ui::testing::Grab(f.get(), (Saida("screens") / "VendasWebServiceNFSeNacionalForm1.png").string()));
}

// The IBS/CBS group follows the program's reform switch as the
// customization loader left it at the session's start, not a rule of the
// page's own on the day of the click: a session begun before the reform
// started (for this normal-regime company) generates no group.
TEST_F(NFSeNacionalTela, TheIbsCbsGroupFollowsTheProgramsReformSwitch) {
  struct Caso {
    Date inicio_sessao;
    bool grupo;
  };
  // The competence is March 2026 in both rounds and only the session date differs: 31/12/2025
  // gives no group, 10/03/2026 gives one. Neither round sends, so no pending record gets in the
  // way of the second.
  for (const Caso& c : {Caso{Date{2025, 12, 31}, false}, Caso{Date{2026, 3, 10}, true}}) {
    db::Table& t = *MD_Tb->ZTbCustomizacao;
    t.Open();
    // Replaces the switch that SetUp loaded. It has to come before the generation, which reads
    // what the loader left.
    vendas::CarregarCustomizacao(t, c.inicio_sessao);
    t.Close();
    ScriptedDialogs s;
    auto f = Tela();
    f->SpeedButton1Click();
    ASSERT_TRUE(f->SpeedButton2->Enabled()) << s.LastText() << "\n" << f->Memo1->Text();
    const std::string dps = MD_Comum->FiscNFSeX1->NotasFiscais().Items(0).XmlRps;
    EXPECT_EQ(dps.find("<IBSCBS>") != std::string::npos, c.grupo) << c.inicio_sessao.year << "\n" << dps;
  }
}

// The wizard's CONCLUIR reaches the page through the sales slots: the note
// the page confirmed, and none once the page is gone.
TEST_F(NFSeNacionalTela, TheWizardConclusionReadsTheConfirmedNoteOfThePage) {
  ScriptedDialogs s;
  vendas::AcoesConclusao a;
  // Connected before any page exists, so the actions must look for the page when they are called.
  vendas::LigaPaginaNFSeNacional(a, vendas::Slots());
  ASSERT_TRUE(a.nfse_confirmada && a.conferir_lancamento_nacional && a.venda_nacional_gravada);
  {
    auto f = Tela();
    f->SpeedButton1Click();
    // Generating alone confirms nothing; the action returns an empty note, not an error.
    EXPECT_TRUE(a.nfse_confirmada().Chave.empty()) << "nothing confirmed yet";
    const std::string local = MD_Comum->FiscNFSeX1->NotasFiscais().Items(0).XmlRps;
    mock_->Cenario({{"POST /nfse", nfse::testing::Resposta(Autorizada(local).dump())}});
    f->SpeedButton2Click();
    ASSERT_FALSE(f->NotaConfirmada().Chave.empty()) << s.LastText();
    const vendas::NFSeNacionalConfirmada nota = a.nfse_confirmada();
    EXPECT_EQ(nota.Chave, testing::ChaveNFSe());
    EXPECT_EQ(nota.NumeroNFSe, "123");
    EXPECT_EQ(nota.NumeroDPS, 57);
    EXPECT_EQ(nota.ArquivoXML, f->NotaConfirmada().ArquivoXML);
    // 0 means that no stored sale carries the key yet.
    EXPECT_EQ(a.venda_nacional_gravada(), 0);
    EXPECT_NO_THROW(a.conferir_lancamento_nacional());
  }
  // The page was destroyed at the end of the block. The two reading actions answer with nothing,
  // but the check of the launch raises, because without a page there is nothing to compare with.
  EXPECT_TRUE(a.nfse_confirmada().Chave.empty());
  EXPECT_EQ(a.venda_nacional_gravada(), 0);
  EXPECT_THROW(a.conferir_lancamento_nacional(), std::exception);
}

TEST_F(NFSeNacionalTela, ASecondHolderOfTheLockSendsNothing) {
  ScriptedDialogs s;
  auto f = Tela();
  f->SpeedButton1Click();
  // Kept in a variable so that the lock lasts until the end of the test; a discarded result would
  // release it at once. It is taken after the generation, so the send is the step that meets it.
  const auto trava = vendas::BloquearPendencia(vendas::ArquivoPendenciaDPS(PastaXMLNFe, 1));
  f->SpeedButton2Click();
  EXPECT_NE(s.LastText().find("Não foi possível bloquear a pendência da NFS-e. Confira a pasta fiscal ou tente "
                              "novamente."),
            std::string::npos)
      << s.LastText();
  // No request and no record: the lock comes before both, so a refused send leaves nothing to
  // clean up.
  EXPECT_TRUE(Novos().empty());
  EXPECT_FALSE(fs::exists(Registro()));
}

TEST_F(NFSeNacionalTela, APendingRecordBlocksSendingAfterAReopening) {
  fs::create_directories(Registro().parent_path());
  // A record as an earlier session would leave it, written before the page opens. Its DPS has
  // series 10000 and number 57, which agrees with the company row.
  nfse::testing::Gravar(Registro(), json{{"XMLDPS", testing::Dps()}, {"Cliente", 10}, {"Venda", 0},
                                         {"PastaXML", "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe_NACIONAL\\"}}
                                        .dump());
  ScriptedDialogs s;
  auto f = Tela();
  EXPECT_NE(f->Memo1->Text().find("Há uma DPS pendente. Confira o lançamento, gere a DPS local e consulte."),
            std::string::npos);
  EXPECT_FALSE(f->SpeedButton2->Enabled());
  // Generating again keeps the number of the pending DPS and still refuses the send.
  f->SpeedButton1Click();
  EXPECT_EQ(s.LastText(), "Há uma DPS pendente para esta empresa. Retome o lançamento original e use Consultar DPS.");
  EXPECT_FALSE(f->SpeedButton2->Enabled());
  EXPECT_TRUE(f->SpeedButton3->Enabled());
  EXPECT_NE(MD_Comum->FiscNFSeX1->NotasFiscais().Items(0).XmlRps.find("<nDPS>57</nDPS>"), std::string::npos);

  // Cut off in the middle of the JSON. A damaged record raises and is not treated as a missing
  // one, since that would let a second DPS go out while the first is unsettled.
  nfse::testing::Gravar(Registro(), "{\"XMLDPS\": ");
  try {
    f->SpeedButton1Click();
    ADD_FAILURE() << "a damaged record passed";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "O registro da DPS pendente está inválido.");
  }
}

// Every record of the DPS is filled before the pending DPS is looked at: with
// a pending DPS of another series, an issue date that is no date stops the
// run with the converter's error, not with the series message.
TEST_F(NFSeNacionalTela, TheSaleIsReadWholeBeforeThePendingDpsIsChecked) {
  fs::create_directories(Registro().parent_path());
  std::string dps = testing::Dps();
  const auto i = dps.find("<serie>10000</serie>");
  ASSERT_NE(i, std::string::npos);
  // 20 is the length of "<serie>10000</serie>".
  dps.replace(i, 20, "<serie>900</serie>");
  nfse::testing::Gravar(Registro(), json{{"XMLDPS", dps}, {"Cliente", 10}, {"Venda", 0},
                                         {"PastaXML", "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe_NACIONAL\\"}}
                                        .dump());
  // Two things are wrong at once now, the date and the series, and the one that gets reported
  // shows which step runs first.
  assistente_->emissao->SetText("31/02/2026");
  ScriptedDialogs s;
  auto f = Tela();
  std::string erro;
  try {
    f->SpeedButton1Click();
  } catch (const std::exception& e) {
    erro = e.what();
  }
  EXPECT_NE(erro.find("31/02/2026"), std::string::npos) << erro;
  EXPECT_FALSE(s.Shown("A série configurada diverge da DPS pendente. Retome a série original antes de gerar e consultar."));
  // With a date, the series of the pending DPS is reported.
  assistente_->emissao->SetText("10/03/2026");
  // The series message comes as a dialog and not as an exception, so no try is needed here.
  f->SpeedButton1Click();
  EXPECT_EQ(s.LastText(),
            "A série configurada diverge da DPS pendente. Retome a série original antes de gerar e consultar.");
  EXPECT_FALSE(f->SpeedButton2->Enabled());
}

TEST_F(NFSeNacionalTela, ADefinitiveRejectionWithConfirmedAbsenceFreesTheNumber) {
  ScriptedDialogs s;
  auto f = Tela();
  f->SpeedButton1Click();
  // Both answers are needed to free the number: the rejection of the post, and the 404 of the
  // query that follows it, which confirms that no note exists for this Id.
  mock_->Cenario({{"POST /nfse", nfse::testing::Resposta(Rejeicao().dump(), 400)},
                  {std::string("GET /dps/") + (kIdDPS + 3), nfse::testing::Resposta(Ausente().dump(), 404)}});
  f->SpeedButton2Click();
  Salvar("rejeicao");
  EXPECT_NE(s.LastText().find("Confira a guia RESPOSTAS, corrija o problema e gere a DPS novamente."),
            std::string::npos)
      << s.LastText() << "\n" << f->Memo1->Text();
  // With the record gone nothing is pending, but the rejected DPS cannot be sent again until it is
  // generated anew.
  EXPECT_FALSE(fs::exists(Registro()));
  EXPECT_FALSE(f->SpeedButton2->Enabled());
  f->SpeedButton1Click();
  // The number is still 57, as the rejected DPS never became a note.
  EXPECT_NE(MD_Comum->FiscNFSeX1->NotasFiscais().Items(0).XmlRps.find("<nDPS>57</nDPS>"), std::string::npos);
  EXPECT_TRUE(f->SpeedButton2->Enabled());
}

TEST_F(NFSeNacionalTela, AnIncompleteRejectionKeepsTheRecord) {
  ScriptedDialogs s;
  auto f = Tela();
  f->SpeedButton1Click();
  json sem_versao = Rejeicao();
  // A 400 alone does not settle the matter. With one field missing the answer may not come from
  // the national system, so the number has to be treated as possibly used.
  sem_versao.erase("versaoAplicativo");
  mock_->Cenario({{"POST /nfse", nfse::testing::Resposta(sem_versao.dump(), 400)}});
  f->SpeedButton2Click();
  EXPECT_TRUE(fs::exists(Registro()));
  EXPECT_NE(s.LastText().find("A pendência foi mantida. Use Consultar DPS antes de tentar novo envio."),
            std::string::npos)
      << s.LastText();
  EXPECT_TRUE(f->SpeedButton3->Enabled());
  for (const auto& p : Novos()) EXPECT_NE(p["method"], "GET") << "no query before a definitive answer";
}

TEST_F(NFSeNacionalTela, TheRecordIsWrittenInPlainAscii) {
  // A definitive rejection whose text runs over two lines, with accents, and
  // a query that settles nothing: the record keeps the rejection, every byte
  // below 32 or above 127 written as a \u escape, and reads back as it was.
  ScriptedDialogs s;
  auto f = Tela();
  f->SpeedButton1Click();
  const std::string enviada = MD_Comum->FiscNFSeX1->NotasFiscais().Items(0).XmlRps;
  json rejeicao = Rejeicao();
  // Carries a line break, a tab and an accented letter, the three kinds of character that the
  // record has to escape. The 500 given to the query leaves the outcome open, which is why the
  // record survives to be read.
  rejeicao["erros"][0]["Descricao"] = "Tomador inexistente\r\nno cadastro de São Paulo.\tVerifique.";
  mock_->Cenario({{"POST /nfse", nfse::testing::Resposta(rejeicao.dump(), 400)},
                  {std::string("GET /dps/") + (kIdDPS + 3), nfse::testing::Resposta("", 500)}});
  f->SpeedButton2Click();
  ASSERT_TRUE(fs::exists(Registro())) << s.LastText();
  // Read in binary so that no line end is translated before the bytes are checked.
  std::ifstream in(Registro(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The unsigned type matters: as a signed char a byte above 127 would be negative.
  for (unsigned char c : bytes) ASSERT_TRUE(c >= 32 && c <= 127) << "byte " << int(c) << " in " << bytes;
  // The line break and the tab as \u escapes, not by their short forms.
  EXPECT_NE(bytes.find("inexistente\\u000d\\u000ano cadastro de S\\u00e3o Paulo.\\u0009Verifique."), std::string::npos)
      << bytes;
  const json r = json::parse(bytes);
  EXPECT_EQ(r["XMLDPS"].get<std::string>(), enviada);
  // The rejection is kept as code, dash and description, and the escapes turn back into the
  // original characters.
  EXPECT_EQ(r["RejeicaoPOST"].get<std::string>(),
            "E0312 - Tomador inexistente\r\nno cadastro de São Paulo.\tVerifique.");
}

TEST_F(NFSeNacionalTela, AfterALostAnswerTheQueryRecoversTheNote) {
  ScriptedDialogs s;
  auto f = Tela();
  f->SpeedButton1Click();
  const std::string local = MD_Comum->FiscNFSeX1->NotasFiscais().Items(0).XmlRps;
  // An error page from a gateway says nothing about whether the DPS was processed, so the record
  // must stay and nothing is confirmed.
  mock_->Cenario({{"POST /nfse", nfse::testing::Resposta("<html>Gateway Timeout</html>", 504, "text/html")}});
  f->SpeedButton2Click();
  ASSERT_TRUE(fs::exists(Registro()));
  EXPECT_TRUE(f->NotaConfirmada().Chave.empty());
  const json achada = {{"tipoAmbiente", 2}, {"idDps", kIdDPS}, {"chaveAcesso", testing::ChaveNFSe()}};
  // The query takes two steps: the Id of the DPS gives the key, and the key gives the note.
  mock_->Cenario({{std::string("GET /dps/") + (kIdDPS + 3), nfse::testing::Resposta(achada.dump())},
                  {"GET /nfse/" + testing::ChaveNFSe(), nfse::testing::Resposta(Autorizada(local).dump())}});
  f->SpeedButton3Click();
  ASSERT_EQ(f->NotaConfirmada().Chave, testing::ChaveNFSe()) << s.LastText() << "\n" << f->Memo1->Text();
  EXPECT_EQ(f->NotaConfirmada().CodigoVerificacao, testing::ChaveNFSe()) << "no code: the key stands for it";
  EXPECT_TRUE(fs::exists(raiz_ / "XMLNFe" / "1_XML_PDF_NFSe_NACIONAL" / (testing::ChaveNFSe() + "-nfse.xml")));
}

TEST_F(NFSeNacionalTela, ARetryThatChangedIsRefused) {
  ScriptedDialogs s;
  auto f = Tela();
  f->SpeedButton1Click();
  const std::string local = MD_Comum->FiscNFSeX1->NotasFiscais().Items(0).XmlRps;
  // A record in which a correction was allowed and a retry has already gone out without an answer.
  // The retry equals the DPS just generated.
  json r = {{"XMLDPS", local}, {"Cliente", 10}, {"Venda", 0}, {"PastaXML", "C:\\Quinvo\\TMP\\"},
            {"PermitirCorrecao", "1"}, {"XMLDPSRetentativa", local}};
  nfse::testing::Gravar(Registro(), r.dump());
  // The new description gives a DPS that differs from the registered retry. It can be generated,
  // but sending it could lead to two notes for one sale, so the send is refused before any
  // request.
  assistente_->descricao->SetText("Desenvolvimento de sistema, com a correção");
  f->SpeedButton1Click();
  ASSERT_TRUE(f->SpeedButton2->Enabled()) << s.LastText();
  f->SpeedButton2Click();
  EXPECT_NE(s.LastText().find("Já existe um reenvio sem confirmação. Use Consultar DPS ou gere novamente a mesma "
                              "versão enviada."),
            std::string::npos)
      << s.LastText();
  EXPECT_TRUE(Novos().empty());
}

TEST_F(NFSeNacionalTela, TheConclusionChecksTheStoredSaleAndTheLaunch) {
  ScriptedDialogs s;
  auto f = Tela();
  f->SpeedButton1Click();
  const std::string local = MD_Comum->FiscNFSeX1->NotasFiscais().Items(0).XmlRps;
  mock_->Cenario({{"POST /nfse", nfse::testing::Resposta(Autorizada(local).dump())}});
  f->SpeedButton2Click();
  ASSERT_FALSE(f->NotaConfirmada().Chave.empty()) << s.LastText();
  EXPECT_EQ(f->VendaNacionalGravada(), 0);
  f->ConferirLancamentoNacional();  // the launch on screen is the one sent

  // Stores a sale and its note under the confirmed key with the given DPS number, and returns the
  // number of the new sale.
  auto grava = [&](int numero_dps) {
    auto r = registries::sql::First(Conn(), "INSERT INTO Vendas (CodEmpresa, NumeroCli) VALUES (1, 10) RETURNING NumeroVenda");
    const int venda = registries::sql::Int((*r)[0]);
    registries::sql::Run(Conn(),
                         "INSERT INTO VendasNFSe (NumeroVenda, ChaveAcessoNacional, NumeroDPSNacional, XML) VALUES "
                         "(?, ?, ?, ?)",
                         {venda, testing::ChaveNFSe(), numero_dps, testing::NFSe(local)});
    return venda;
  };
  const int venda = grava(57);
  EXPECT_EQ(f->VendaNacionalGravada(), venda) << "a conclusion after a crash finds the stored sale";
  // There is a single row at this point, so no condition is needed. The key still matches but 58
  // is not the confirmed 57, and a sale that matches in part is an error, not a sale that was not
  // found.
  registries::sql::Run(Conn(), "UPDATE VendasNFSe SET NumeroDPSNacional = 58");
  try {
    f->VendaNacionalGravada();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "A venda gravada diverge da NFS-e confirmada. Confira o lançamento.");
  }
  // Two sales stored right for the same key.
  registries::sql::Run(Conn(), "UPDATE VendasNFSe SET NumeroDPSNacional = 57");
  // A second sale with the same key and number. Neither can be preferred, so the page raises and
  // returns neither of them.
  grava(57);
  try {
    f->VendaNacionalGravada();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Existe mais de uma venda vinculada a esta chave.");
  }

  // Another taker on the launch: the authorised note is not its own.
  registries::sql::Run(Conn(), "UPDATE CadClientes SET Nome = 'Outro Cliente'");
  // The changed name reaches the comparison through a newly generated DPS.
  f->SpeedButton1Click();
  try {
    f->ConferirLancamentoNacional();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "Confira o cadastro do tomador e os dados do lançamento com o XML autorizado. Gere a DPS local e "
                 "consulte novamente.");
  }
  // The record belongs to client 10. The name still differs too, yet the message is now about the
  // launch, so the client is compared before the XML.
  test::AssistenteNFSe::Cliente(11);
  try {
    f->ConferirLancamentoNacional();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "O lançamento atual não corresponde à DPS pendente.");
  }
}

}  // namespace
}  // namespace quinvo::invoicing::operations
