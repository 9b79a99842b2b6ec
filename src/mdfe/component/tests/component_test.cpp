// The MDF-e component: the list, the DAMDFE link and the services on the
// loopback SEFAZ double (client certificate of the test company).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "mdfe/component/fisc_mdfe.h"
#include "mdfe/component/web_services.h"
#include "mdfe/testing/mdfe_fixture.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/script_server.h"

namespace quinvo::mdfe {
namespace {

namespace fs = std::filesystem;
namespace pki_t = quinvo::crypto::testing;
using namespace quinvo::dfe;
using namespace quinvo::mdfe::test;
using nfe::test::Ler;
using nfe::test::SaidaTestes;

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
const pki_t::TestPki& Pki() { return pki_t::TestPki::Shared(); }

class MDFeSefaz : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(SaidaTestes() / "mdfe_sefaz" / std::to_string(::getpid()));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_ / "answers");
    pki_t::WriteFile(*dir_ / "server.pem", Pki().server().cert_pem);
    pki_t::WriteFile(*dir_ / "server.key", Pki().server().key_pem);
    pki_t::WriteFile(*dir_ / "ca.pem", Pki().ca_pem());
    servidor_ = new net::testing::ScriptServer(
        {std::string(QUINVO_MDFE_TESTING_DIR) + "/mock_mdfe.py", "--cert", (*dir_ / "server.pem").string(), "--key",
         (*dir_ / "server.key").string(), "--ca", (*dir_ / "ca.pem").string(), "--answers",
         (*dir_ / "answers").string(), "--log", (*dir_ / "log.jsonl").string(), "--copy", (*dir_ / "copias").string(),
         "--tag", "mdfe"},
        "the MDF-e SEFAZ double");
    const std::string base = "https://127.0.0.1:" + std::to_string(servidor_->port()) + "/SP";
    pki_t::WriteFile(*dir_ / "servicos.ini",
                     "[MDFe_SP_H]\nMDFeStatusServico_3.00=" + base + "/status\nMDFeRecepcaoSinc_3.00=" + base + "/recepcao\nMDFeConsultaProtocolo_3.00=" + base +
                         "/consulta\nRecepcaoEvento_3.00=" + base +
                         "/evento\nMDFeRetRecepcao_3.00=" + base + "/retrecepcao\nMDFeConsNaoEnc_3.00=" + base + "/naoenc\nMDFeDistDFeInt_1.00=" + base + "/distribuicao\nURL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode\n");
  }
  static void TearDownTestSuite() {
    delete servidor_;
    std::error_code ec;
    fs::remove_all(*dir_, ec);  // what is worth keeping went to test-output/mdfe
    delete dir_;
  }

  void SetUp() override {
    if (!schema_sets::Present()) GTEST_SKIP() << schema_sets::MissingReason();
    docs_ = *dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(docs_);
    Cenario("{}");
    auto& cfg = mdfe_.Configuracoes();
    cfg.Geral().SetSSLLib(libWinCrypt);
    cfg.Certificados().SetDadosPFX(Bytes(Pki().Pfx(Pki().company(), "s3nh@Cert")));
    cfg.Certificados().SetSenha("s3nh@Cert");
    cfg.WebServices().SetArquivoCA((*dir_ / "ca.pem").string());
    cfg.WebServices().SetUF("SP");
    cfg.WebServices().Ambiente = taHomologacao;
    cfg.WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    cfg.Arquivos().SetIniServicos((*dir_ / "servicos.ini").string());
    cfg.Arquivos().SetPathSalvar((docs_ / "ws").string());
    cfg.Arquivos().PathMDFe = (docs_ / "mdfe").string();
    cfg.Arquivos().PathEvento = (docs_ / "eventos").string();
    cfg.Arquivos().SalvarEvento = true;
    cfg.Arquivos().SetPathSchemas(schema_sets::File("mdfe/v3_0"));
    mdfe_.OnGerarLog = [this](const std::string& l, bool&) { log_.push_back(l); };
  }

  void Cenario(const std::string& json) { pki_t::WriteFile(*dir_ / "answers" / "scenario.json", json); }
  // The manifests the double unpacked from the receptions.
  std::vector<std::string> Copias() const {
    std::vector<std::string> out;
    if (fs::exists(*dir_ / "copias"))
      for (auto& e : fs::directory_iterator(*dir_ / "copias"))
        if (e.path().string().ends_with("-MDFe.xml")) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  TManifesto& Novo() {
    TManifesto& m = mdfe_.Manifestos().Add();
    PreencherRodoviario(m.MDFe());
    return m;
  }
  // A closing event of the key, in Rio de Janeiro, added to the request.
  TInfEvento& Encerramento(const std::string& chave, const std::string& nProt) {
    auto& ev = mdfe_.EventoMDFe().Evento.New().InfEvento;
    ev.chMDFe = chave;
    ev.dhEvento = EncodeDateTime(2026, 3, 11, 9, 30, 0);
    ev.tpEvento = teEncerramento;
    ev.detEvento.nProt = nProt;
    ev.detEvento.dtEnc = EncodeDateTime(2026, 3, 11);
    ev.detEvento.cUF = 33;
    ev.detEvento.cMun = 3304557;
    return ev;
  }

  static net::testing::ScriptServer* servidor_;
  static fs::path* dir_;
  fs::path docs_;
  TFiscMDFe mdfe_;
  std::vector<std::string> log_;
};
net::testing::ScriptServer* MDFeSefaz::servidor_ = nullptr;
fs::path* MDFeSefaz::dir_ = nullptr;

TEST_F(MDFeSefaz, AnAuthorisedManifestBecomesItsProcessedFile) {
  TManifesto& m = Novo();
  const size_t copiasAntes = Copias().size();
  ASSERT_TRUE(mdfe_.Enviar(1));
  EXPECT_EQ(mdfe_.WebServices().Enviar.cStat, 100);
  EXPECT_TRUE(m.Confirmado());
  EXPECT_FALSE(m.MDFe().procMDFe.nProt.empty());
  EXPECT_EQ(mdfe_.Status(), stMDFeIdle);
  EXPECT_EQ(Validar(mdfe_.WebServices().Enviar.RetWS, "retMDFe_v3.00.xsd"), "");
  // What the double received is the signed manifest, unpacked.
  const auto copias = Copias();
  ASSERT_EQ(copias.size(), copiasAntes + 1);
  EXPECT_EQ(Ler(copias.back()), mdfe_.WebServices().Enviar.MsgUnZip);
  EXPECT_NE(Ler(copias.back()).find("<Signature"), std::string::npos);
  EXPECT_NE(Ler(copias.back()).find("<qrCodMDFe><![CDATA[https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe="),
            std::string::npos);
  // The processed wrapper, valid, in "<key>-mdfe.xml".
  EXPECT_EQ(Validar(m.XMLOriginal(), "procMDFe_v3.00.xsd"), "");
  ASSERT_TRUE(fs::exists(m.NomeArq));
  EXPECT_EQ(fs::path(m.NomeArq).filename().string(), m.NumID() + "-mdfe.xml");
  EXPECT_NE(Ler(m.NomeArq).find("<mdfeProc"), std::string::npos);
  Guardar(m.NumID() + "-mdfeProc.xml", m.XMLOriginal());

  // It is now among the issuer's manifests not closed.
  ASSERT_TRUE(mdfe_.ConsultarMDFeNaoEnc(kCNPJEmitente));
  const auto& nao = mdfe_.WebServices().ConsMDFeNaoEnc;
  EXPECT_EQ(nao.cStat, 111);
  EXPECT_EQ(Validar(nao.RetWS, "retConsMDFeNaoEnc_v3.00.xsd"), "");
  bool listado = false;
  for (const auto& i : nao.InfMDFe) listado = listado || i.chMDFe == m.NumID();
  EXPECT_TRUE(listado);

  // Read back from the file, the list holds the authorised manifest.
  TFiscMDFe outro;
  ASSERT_TRUE(outro.Manifestos().LoadFromFile(m.NomeArq));
  EXPECT_EQ(outro.Manifestos()[0].MDFe().procMDFe.nProt, m.MDFe().procMDFe.nProt);
  EXPECT_EQ(outro.Manifestos()[0].NomeArq, m.NomeArq);

  // A send refused for want of a manifest leaves no earlier outcome behind.
  ASSERT_EQ(mdfe_.WebServices().Retorno.cStat, 100);
  mdfe_.Manifestos().Clear();
  mdfe_.OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
  EXPECT_FALSE(mdfe_.Enviar(2));
  EXPECT_EQ(mdfe_.WebServices().Retorno.cStat, 0);
  EXPECT_EQ(mdfe_.WebServices().Retorno.Protocolo, "");
}

TEST_F(MDFeSefaz, ServiceStatus) {
  mdfe_.Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
  auto& s = mdfe_.WebServices().StatusServico;
  ASSERT_TRUE(s.Executar());
  EXPECT_EQ(s.cStat, 107);
  EXPECT_EQ(mdfe_.Configuracoes().WebServices().AguardarConsultaRet, 3000u);
  EXPECT_EQ(Validar(s.RetWS, "retConsStatServMDFe_v3.00.xsd"), "");
  const std::string pedido = Ler(*dir_ / "log.jsonl");
  EXPECT_NE(pedido.find("consStatServMDFe"), std::string::npos);
  Cenario(R"({"status": "108"})");
  EXPECT_FALSE(s.Executar());
}

TEST_F(MDFeSefaz, RefusalsBeforeSending) {
  // Two manifests: refused before anything is signed, even when the log
  // handler marks the refusal handled.
  Novo();
  Novo();
  try {
    mdfe_.Enviar(1);
    ADD_FAILURE() << "sent";
  } catch (const EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()),
              "ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: 2");
  }
  mdfe_.OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
  EXPECT_FALSE(mdfe_.Enviar(1));
  EXPECT_TRUE(mdfe_.Manifestos()[0].XMLAssinado().find("<Signature") != std::string::npos);
  mdfe_.Manifestos().Clear();
  EXPECT_FALSE(mdfe_.Enviar(1));
  EXPECT_FALSE(mdfe_.EnviarEvento(1));
}

TEST_F(MDFeSefaz, AnAsynchronousSendPollsTheReceipt) {
  Cenario(R"({"retrecepcao": ["105", "105", "104"]})");
  std::vector<unsigned> esperas;
  auto antes = nfe::EsperaConsultaRecibo();
  nfe::EsperaConsultaRecibo() = [&](unsigned ms) { esperas.push_back(ms); };
  mdfe_.Configuracoes().WebServices().SetIntervaloTentativas(500);
  TManifesto& m = Novo();
  const bool ok = mdfe_.Enviar(1, false, false);
  nfe::EsperaConsultaRecibo() = antes;
  ASSERT_TRUE(ok);
  EXPECT_TRUE(m.Confirmado());
  // Three polls, 1000 ms apart (the interval is at least a second).
  const std::string log = Ler(*dir_ / "log.jsonl");
  size_t polls = 0;
  for (size_t p = log.find("\"retrecepcao\""); p != std::string::npos; p = log.find("\"retrecepcao\"", p + 1)) ++polls;
  EXPECT_EQ(polls, 3u);
  EXPECT_EQ(esperas, (std::vector<unsigned>{1000, 1000}));
  EXPECT_EQ(mdfe_.WebServices().Retorno.cStatLote, 104);
  // Each poll logs the receipt answer with its message lines.
  auto logado = [&](const std::string& trecho) {
    return std::any_of(log_.begin(), log_.end(), [&](const std::string& l) { return l.find(trecho) != l.npos; });
  };
  const auto& ret = mdfe_.WebServices().Retorno;
  EXPECT_TRUE(logado("\r\nRecibo: " + ret.Recibo + " \r\nStatus Código: 104 \r\nStatus Descrição: "));
  EXPECT_TRUE(logado("\r\nUF: SP \r\ncMsg: 0 \r\nxMsg:  \r\n"));

  // The query on its own reads the receipt and changes no manifest.
  const std::string xmlAntes = m.XMLOriginal();
  auto& recibo = mdfe_.WebServices().Recibo;
  recibo.Recibo = "351000000000001";
  ASSERT_TRUE(recibo.Executar());
  EXPECT_EQ(recibo.cStat, 104);
  EXPECT_EQ(Validar(recibo.RetWS, "retConsReciMDFe_v3.00.xsd"), "");
  EXPECT_EQ(m.XMLOriginal(), xmlAntes);
  EXPECT_TRUE(m.Confirmado());
  EXPECT_EQ(recibo.cUF, 35);
  // The query on its own logs the same lines without the message ones.
  ASSERT_FALSE(log_.empty());
  EXPECT_NE(log_.back().find("Recibo: 351000000000001 \r\nStatus Código: 104 \r\n"), std::string::npos) << log_.back();
  EXPECT_TRUE(log_.back().ends_with("\r\nUF: SP \r\n")) << log_.back();

  // Clearing the query run during sending takes the protocols of its last
  // answer out of the manifests again.
  ASSERT_EQ(mdfe_.WebServices().Retorno.MDFeRetorno.ProtDFe.size(), 1u);
  mdfe_.WebServices().Retorno.Clear();
  EXPECT_EQ(m.MDFe().procMDFe.nProt, "");
  EXPECT_FALSE(m.Confirmado());
  EXPECT_TRUE(mdfe_.WebServices().Retorno.MDFeRetorno.ProtDFe.empty());

  // The receipt queries carry the loaded manifests: one of another
  // environment than the configured is refused before anything is sent.
  m.MDFe().Ide.tpAmb = taProducao;
  for (TMDFeRetRecepcao* s : {static_cast<TMDFeRetRecepcao*>(&recibo), &mdfe_.WebServices().Retorno}) {
    s->Recibo = "351000000000001";
    try {
      s->Executar();
      ADD_FAILURE() << s->ClassName();
    } catch (const EFiscMDFeException& e) {
      EXPECT_EQ(std::string(e.what()),
                "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
    }
  }
  EXPECT_EQ(mdfe_.Status(), stMDFeIdle);
}

// A batch still in process is queried once and then again up to Tentativas
// times; after that the send fails with the last answer.
TEST_F(MDFeSefaz, TheReceiptIsQueriedAgainUpToTentativasTimes) {
  Cenario(R"({"retrecepcao": ["105"]})");
  auto antes = nfe::EsperaConsultaRecibo();
  nfe::EsperaConsultaRecibo() = [](unsigned) {};
  auto contar = [&] {
    const std::string log = fs::exists(*dir_ / "log.jsonl") ? Ler(*dir_ / "log.jsonl") : std::string();
    size_t n = 0;
    for (size_t p = log.find("\"retrecepcao\""); p != std::string::npos; p = log.find("\"retrecepcao\"", p + 1)) ++n;
    return n;
  };
  for (int tentativas : {1, 2}) {
    mdfe_.Manifestos().Clear();
    Novo();
    mdfe_.Configuracoes().WebServices().SetTentativas(tentativas);
    const size_t polls = contar();
    EXPECT_THROW(mdfe_.Enviar(1, false, false), EFiscDFeException);
    EXPECT_EQ(contar() - polls, static_cast<size_t>(tentativas) + 1) << "Tentativas " << tentativas;
    EXPECT_EQ(mdfe_.WebServices().Retorno.cStatLote, 105);
    EXPECT_EQ(mdfe_.Status(), stMDFeIdle);
  }
  nfe::EsperaConsultaRecibo() = antes;
}

// Answers whose result comes escaped are read: the receipt query on its own,
// the event service (and the processed event it keeps) and the query of the
// manifests not closed.
TEST_F(MDFeSefaz, EscapedAnswersAreRead) {
  TManifesto& m = Novo();
  ASSERT_TRUE(mdfe_.Enviar(1));
  Cenario(R"({"escapado": true, "evento": "135"})");

  auto& recibo = mdfe_.WebServices().Recibo;
  recibo.Recibo = "351000000000001";
  ASSERT_TRUE(recibo.Executar());
  EXPECT_EQ(recibo.cStat, 104);
  EXPECT_EQ(recibo.xMotivo, "Lote 104");
  EXPECT_FALSE(recibo.MDFeRetorno.ProtDFe.empty());

  ASSERT_TRUE(mdfe_.ConsultarMDFeNaoEnc(kCNPJEmitente));
  EXPECT_EQ(mdfe_.WebServices().ConsMDFeNaoEnc.cStat, 111);
  ASSERT_GT(mdfe_.WebServices().ConsMDFeNaoEnc.InfMDFe.Count(), 0);

  Encerramento(m.NumID(), m.MDFe().procMDFe.nProt);
  ASSERT_TRUE(mdfe_.EnviarEvento(1)) << mdfe_.WebServices().EnvEvento.Msg;
  EXPECT_EQ(mdfe_.WebServices().EnvEvento.cStat, 135);
  const auto& item = mdfe_.EventoMDFe().Evento[0];
  EXPECT_FALSE(item.RetInfEvento.nProt.empty());
  EXPECT_EQ(Validar(ElementoComoDocumento(item.RetInfEvento.XML, "eventoMDFe"), "eventoMDFe_v3.00.xsd"), "");
  EXPECT_EQ(Validar(Ler(item.RetInfEvento.NomeArquivo), "procEventoMDFe_v3.00.xsd"), "");
}

// An event goes to the authority of its key's state: a key whose first two
// digits name no state finds no endpoint, and nothing is sent.
TEST_F(MDFeSefaz, AnEventWithAKeyOfNoStateIsNotSent) {
  Novo();
  ASSERT_TRUE(mdfe_.Enviar(1));
  const std::string chave = mdfe_.Manifestos()[0].NumID();
  mdfe_.Manifestos().Clear();
  Encerramento("99" + chave.substr(2), "935260000000001").CNPJCPF = kCNPJEmitente;
  const std::string log = Ler(*dir_ / "log.jsonl");
  const size_t antes = std::count(log.begin(), log.end(), '\n');
  try {
    mdfe_.EnviarEvento(1);
    ADD_FAILURE() << "sent";
  } catch (const EFiscDFeException& e) {
    EXPECT_NE(std::string(e.what()).find("UF não pode ser vazia"), std::string::npos) << e.what();
  }
  const std::string depois = Ler(*dir_ / "log.jsonl");
  EXPECT_EQ(static_cast<size_t>(std::count(depois.begin(), depois.end(), '\n')), antes) << "no request reached SEFAZ";
  EXPECT_EQ(mdfe_.Status(), stMDFeIdle);
}

// The situation query looks its endpoint up in the environment of the loaded
// manifest: a production manifest finds no homologation address.
TEST_F(MDFeSefaz, SituationQueryUsesTheLoadedManifestsEnvironment) {
  // A manifest the double has authorised, so that its query finds it.
  TManifesto& m = Novo();
  ASSERT_TRUE(mdfe_.Enviar(1));
  m.MDFe().Ide.tpAmb = taProducao;
  auto& c = mdfe_.WebServices().Consulta;
  // The key is checked when it is given and kept in its digit form.
  const std::string curta = m.NumID().substr(0, 43);
  try {
    c.SetMDFeChave(curta);
    ADD_FAILURE() << "accepted";
  } catch (const EFiscMDFeException& e) {
    EXPECT_EQ(std::string(e.what()), "Chave \"" + curta + "\" inválida.");
  }
  c.SetMDFeChave("MDFe" + m.NumID());
  EXPECT_EQ(c.MDFeChave(), m.NumID());
  c.SetMDFeChave(m.NumID());
  EXPECT_THROW(c.Executar(), EFiscDFeException);
  EXPECT_EQ(c.TpAmb, taProducao);
  m.MDFe().Ide.tpAmb = taHomologacao;
  EXPECT_TRUE(c.Executar()) << c.Msg;
  EXPECT_EQ(c.TpAmb, taHomologacao);
}

TEST_F(MDFeSefaz, DistributionFilesTheDocumentsByTheirKey) {
  // An authorised manifest of the double, handed out again as a document of interest.
  TManifesto& m = Novo();
  ASSERT_TRUE(mdfe_.Enviar(1));
  const std::string chave = m.NumID();
  auto doc = [](const std::string& nsu, const std::string& schema, const std::string& xml) {
    return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" + crypto::Base64Encode(codec::GzipCompress(xml)) + "</docZip>";
  };
  std::string estranho = m.XMLOriginal();
  estranho.replace(estranho.find("Id=\"MDFe") + 8, 2, "..");  // a key that is no key names nothing
  pki_t::WriteFile(*dir_ / "answers" / "dist.xml",
                   "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
                   "<verAplic>MOCK</verAplic><cStat>138</cStat><xMotivo>Documento localizado</xMotivo><dhResp>"
                   "2026-03-11T10:00:00</dhResp><ultNSU>000000000000002</ultNSU><maxNSU>000000000000002"
                   "</maxNSU><loteDistDFeInt>" +
                       doc("000000000000001", "procMDFe_v3.00.xsd", m.XMLOriginal()) +
                       doc("000000000000002", "procMDFe_v3.00.xsd", estranho) + "</loteDistDFeInt></retDistDFeInt>");
  Cenario(R"({"distribuicao": "dist.xml"})");
  ASSERT_TRUE(mdfe_.DistribuicaoDFePorUltNSU(kCNPJEmitente, "0"));
  const auto& d = mdfe_.WebServices().DistribuicaoDFe;
  EXPECT_EQ(Validar(d.RetWS, "../../mdfe_dist_dfe/v1_0/retDistDFeInt_v1.00.xsd"), "");
  ASSERT_EQ(d.ListaArqs, (std::vector<std::string>{chave + "-mdfe.xml"}));
  ASSERT_TRUE(fs::exists(d.retDistDFeInt->docZip[0].NomeArq));
  EXPECT_EQ(fs::path(d.retDistDFeInt->docZip[0].NomeArq).filename().string(), chave + "-mdfe.xml");
  // The request, as the double received it, against its schema.
  const std::string log = Ler(*dir_ / "log.jsonl");
  const size_t b = log.rfind("<distDFeInt"), e = log.rfind("</distDFeInt>");
  ASSERT_NE(b, std::string::npos);
  std::string pedido = log.substr(b, e + 13 - b);
  for (size_t p = pedido.find("\\\""); p != std::string::npos; p = pedido.find("\\\"", p)) pedido.replace(p, 2, "\"");
  EXPECT_EQ(Validar(pedido, "../../mdfe_dist_dfe/v1_0/distDFeInt_v1.00.xsd"), "");
  EXPECT_NE(pedido.find("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"), std::string::npos);
  EXPECT_THROW(mdfe_.DistribuicaoDFePorChaveMDFe(kCNPJEmitente, chave), EFiscDFeException);
  // The service itself asks for one key when it is given one.
  auto& servico = mdfe_.WebServices().DistribuicaoDFe;
  servico.CNPJCPF = kCNPJEmitente;
  servico.ultNSU = servico.NSU = "";
  servico.chMDFe = " " + chave + " ";
  ASSERT_TRUE(servico.Executar());
  const std::string log2 = Ler(*dir_ / "log.jsonl");
  EXPECT_NE(log2.rfind("<consChMDFe><chMDFe>" + chave + "</chMDFe></consChMDFe></distDFeInt>"), std::string::npos);
}

TEST_F(MDFeSefaz, ADifferingDigestIsRefused) {
  Cenario(R"({"digest": "errado"})");
  TManifesto& m = Novo();
  try {
    mdfe_.Enviar(1);
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("DigestValue do documento " + m.NumID() + " não confere."),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(m.MDFe().procMDFe.nProt, "");
}

TEST_F(MDFeSefaz, ARejectionLeavesTheManifestAlone) {
  Cenario(R"({"recepcao": "539"})");
  TManifesto& m = Novo();
  EXPECT_THROW(mdfe_.Enviar(1), EFiscDFeException);
  EXPECT_EQ(mdfe_.WebServices().Enviar.cStat, 539);
  EXPECT_EQ(mdfe_.WebServices().Retorno.cStat, 539) << "the outcome is also read from Retorno";
  EXPECT_EQ(m.MDFe().procMDFe.nProt, "");
  EXPECT_EQ(m.XMLOriginal().find("<mdfeProc"), std::string::npos);
}

TEST_F(MDFeSefaz, ClosingAndCancellationEvents) {
  Cenario(R"({"evento": "136"})");
  TManifesto& m = Novo();
  ASSERT_TRUE(mdfe_.Enviar(1));
  Encerramento(m.NumID(), m.MDFe().procMDFe.nProt);
  // What the item held from before is no part of the request: a signature
  // left on it is not sent, and the answer fills only its own members.
  mdfe_.EventoMDFe().Evento[0].signature.URI = "#ID-anterior";
  mdfe_.EventoMDFe().Evento[0].RetInfEvento.xEvento = "anterior";
  ASSERT_TRUE(mdfe_.EnviarEvento(1)) << mdfe_.WebServices().EnvEvento.Msg;
  EXPECT_EQ(mdfe_.WebServices().EnvEvento.cStat, 136);
  EXPECT_EQ(Validar(mdfe_.WebServices().EnvEvento.RetWS, "retEventoMDFe_v3.00.xsd"), "");
  const auto& item = mdfe_.EventoMDFe().Evento[0];
  EXPECT_EQ(item.InfEvento.Id, "ID110112" + m.NumID() + "01");
  EXPECT_EQ(item.InfEvento.nSeqEvento, 1) << "a sequence of 0 goes as 1";
  EXPECT_EQ(item.InfEvento.CNPJCPF, kCNPJEmitente);
  ASSERT_TRUE(fs::exists(item.RetInfEvento.NomeArquivo));
  EXPECT_EQ(Validar(ElementoComoDocumento(item.RetInfEvento.XML, "eventoMDFe"), "eventoMDFe_v3.00.xsd"), "");
  // The stored processed event is a document of its own, named after the event Id.
  EXPECT_EQ(Validar(Ler(item.RetInfEvento.NomeArquivo), "procEventoMDFe_v3.00.xsd"), "");
  EXPECT_EQ(fs::path(item.RetInfEvento.NomeArquivo).filename().string(),
            "110112" + m.NumID() + "01-procEventoMDFe.xml");
  const auto& resultado = mdfe_.WebServices().EnvEvento.EventoRetorno.retEvento[0].RetInfEvento;
  EXPECT_EQ(resultado.NomeArquivo, item.RetInfEvento.NomeArquivo);
  EXPECT_EQ(resultado.XML, item.RetInfEvento.XML);
  EXPECT_EQ(mdfe_.EventoMDFe().idLote, 1) << "the batch number goes back to the component's request";
  EXPECT_EQ(item.RetInfEvento.xEvento, "anterior");
  EXPECT_EQ(item.RetInfEvento.nProt, resultado.nProt);
  EXPECT_EQ(item.RetInfEvento.cStat, 136);
  EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [](const std::string& l) {
    return l.find("Status Código: 136 \r\nStatus Descrição: ") != std::string::npos &&
           l.find("\r\nRecebimento: ") != std::string::npos;
  })) << "the event's log text";
  Guardar(m.NumID() + "-encerramento-procEventoMDFe.xml", item.RetInfEvento.XML);

  // The situation query hands the processed events back; with ExtrairEventos
  // each is filed under its Id in the event folder.
  std::string proc = item.RetInfEvento.XML;
  proc.erase(proc.find(" xmlns=\"http://www.portalfiscal.inf.br/mdfe\""), 44);
  pki_t::WriteFile(*dir_ / "answers" / "eventos.xml", proc);
  Cenario(R"({"evento": "135", "consulta_eventos": "eventos.xml", "consulta": {")" + m.NumID() + R"(": "132"}})");
  fs::remove(item.RetInfEvento.NomeArquivo);
  ASSERT_TRUE(mdfe_.Consultar({}, true));
  EXPECT_EQ(mdfe_.WebServices().Consulta.cStat, 132);
  EXPECT_EQ(mdfe_.WebServices().Consulta.Protocolo, item.RetInfEvento.nProt) << "the closing's protocol";
  ASSERT_EQ(mdfe_.WebServices().Consulta.procEventoMDFe.Count(), 1);
  EXPECT_EQ(mdfe_.WebServices().Consulta.procEventoMDFe[0].RetEventoMDFe.InfEvento.tpEvento, teEncerramento);
  EXPECT_FALSE(mdfe_.WebServices().Consulta.protMDFe.nProt.empty()) << "the authorisation protocol of the answer";
  ASSERT_TRUE(fs::exists(item.RetInfEvento.NomeArquivo));
  EXPECT_EQ(Validar(Ler(item.RetInfEvento.NomeArquivo), "procEventoMDFe_v3.00.xsd"), "");
  // The loaded manifest gets the protocol again and, beside its processed
  // file, the manifest with its events as "<key>-MDFeDFe.xml".
  const auto& cons = mdfe_.WebServices().Consulta;
  EXPECT_EQ(cons.RetMDFeDFe.rfind("<MDFeDFe><procMDFe versao=\"3.00\"><MDFe xmlns=", 0), 0u)
      << cons.RetMDFeDFe.substr(0, 120);
  EXPECT_NE(cons.RetMDFeDFe.find("</protMDFe></procMDFe><procEventoMDFe versao=\"3.00\"><procEventoMDFe versao="),
            std::string::npos);
  EXPECT_EQ(Validar(m.XMLOriginal(), "procMDFe_v3.00.xsd"), "");
  const fs::path comEventos = fs::path(m.NomeArq).parent_path() / (m.NumID() + "-MDFeDFe.xml");
  ASSERT_TRUE(fs::exists(comEventos));
  EXPECT_NE(Ler(comEventos).find(cons.RetMDFeDFe), std::string::npos);
  EXPECT_EQ(Ler(m.NomeArq), m.XMLOriginal());

  // Cancellation: the protocol comes from the situation query.
  Cenario(R"({"evento": "135", "consulta": {")" + m.NumID() + R"(": "100"}})");
  ASSERT_TRUE(mdfe_.Cancelamento("Manifesto emitido com erro de digitacao", 2));
  const auto& canc = mdfe_.EventoMDFe().Evento[0].InfEvento;
  EXPECT_EQ(canc.tpEvento, teCancelamento);
  EXPECT_FALSE(canc.detEvento.nProt.empty());
  EXPECT_EQ(Validar(mdfe_.WebServices().Consulta.RetWS, "retConsSitMDFe_v3.00.xsd"), "");
  EXPECT_EQ(mdfe_.WebServices().EnvEvento.cStat, 135);

  // A detail its schema refuses is not sent, and the event keeps its Id.
  const std::string idCancelamento = canc.Id;
  mdfe_.EventoMDFe().Evento[0].InfEvento.tpEvento = teEncerramento;
  try {
    mdfe_.EnviarEvento(4);
    ADD_FAILURE() << "sent";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Falha na validação dos dados do Evento: "), std::string::npos) << e.what();
  }
  EXPECT_EQ(mdfe_.EventoMDFe().Evento[0].InfEvento.Id, idCancelamento);
  // An event of a type the sender has no detail schema for is refused too.
  mdfe_.EventoMDFe().Evento[0].InfEvento.tpEvento = teRegistroPassagem;
  try {
    mdfe_.EnviarEvento(4);
    ADD_FAILURE() << "sent";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Falha na validação dos dados do Evento: "), std::string::npos) << e.what();
  }
  mdfe_.EventoMDFe().Evento[0].InfEvento.tpEvento = teCancelamento;

  // A rejected event raises with its reason.
  Cenario(R"({"evento": "631"})");
  EXPECT_THROW(mdfe_.EnviarEvento(3), std::exception);

  // Queried by its key alone, an event without an Id is filed under the time.
  std::string semId = proc;
  const size_t id = semId.find(" Id=\"ID");
  ASSERT_NE(id, std::string::npos);
  semId.erase(id, 60);  // ' Id="' and the 54 characters of the Id and its quote
  pki_t::WriteFile(*dir_ / "answers" / "eventos.xml", semId);
  const std::string chave = m.NumID();
  Cenario(R"({"consulta_eventos": "eventos.xml", "consulta": {")" + chave + R"(": "132"}})");
  ASSERT_TRUE(mdfe_.Consultar(chave, true));
  size_t porHora = 0;
  for (const auto& e : fs::recursive_directory_iterator(docs_ / "eventos")) {
    const std::string nome = e.path().filename().string();
    if (nome.size() == 14 + 19 && nome.ends_with("-procEventoMDFe.xml") &&
        std::all_of(nome.begin(), nome.begin() + 14, [](char c) { return c >= '0' && c <= '9'; }))
      ++porHora;
  }
  EXPECT_EQ(porHora, 1u);
}

// The event sent carries every item of the component's lists: each document
// an inclusion adds, and each component and instalment of a payment.
TEST_F(MDFeSefaz, EventListsGoWholeIntoTheRequest) {
  Cenario(R"({"evento": "135"})");
  TManifesto& m = Novo();
  ASSERT_TRUE(mdfe_.Enviar(1));
  const std::string k1 = "35260311222333000181550010000000011000000010";
  const std::string k2 = "35260311222333000181550010000000021000000025";
  // The component's only event, of the given type, for the manifest sent.
  auto evento = [&](dfe::TFiscTipoEvento tipo) -> auto& {
    mdfe_.EventoMDFe().Evento.Clear();
    auto& ev = mdfe_.EventoMDFe().Evento.New().InfEvento;
    ev.chMDFe = m.NumID();
    ev.dhEvento = EncodeDateTime(2026, 3, 11, 9, 30, 0);
    ev.tpEvento = tipo;
    ev.nSeqEvento = 1;
    ev.detEvento.nProt = m.MDFe().procMDFe.nProt;
    return ev;
  };
  auto& inc = evento(teInclusaoDFe);
  inc.detEvento.cMunCarrega = 3550308;
  inc.detEvento.xMunCarrega = "SAO PAULO";
  for (const std::string& k : {k1, k2}) {
    auto& d = inc.detEvento.infDoc.New();
    d.cMunDescarga = 3304557;
    d.xMunDescarga = "RIO DE JANEIRO";
    d.chNFe = k;
  }
  ASSERT_TRUE(mdfe_.EnviarEvento(1)) << mdfe_.WebServices().EnvEvento.Msg;
  const std::string& incluido = mdfe_.WebServices().EnvEvento.DadosMsg;
  EXPECT_NE(incluido.find("<chNFe>" + k1 + "</chNFe></infDoc><infDoc>"), std::string::npos) << incluido;
  EXPECT_NE(incluido.find("<chNFe>" + k2 + "</chNFe></infDoc>"), std::string::npos) << incluido;
  EXPECT_EQ(inc.detEvento.infDoc.Count(), 2) << "the component's event keeps its documents";

  auto& pag = evento(tePagamentoOperacao);
  pag.detEvento.infViagens.qtdViagens = 1;
  pag.detEvento.infViagens.nroViagem = 1;
  auto& p = pag.detEvento.infPag.New();
  p.xNome = "TRANSPORTADORA";
  p.CNPJCPF = "11222333000181";
  for (auto [tp, v] : {std::pair{tcValePedagio, 100.0}, std::pair{tcDespesas, 900.0}}) {
    auto& c = p.Comp.New();
    c.tpComp = tp;
    c.vComp = v;
  }
  p.vContrato = 1000;
  p.indPag = ipPrazo;
  for (int i = 1; i <= 2; ++i) {
    auto& pr = p.infPrazo.New();
    pr.nParcela = i;
    pr.dVenc = EncodeDateTime(2026, 3 + i, 10);
    pr.vParcela = 500;
  }
  p.tpAntecip = taNenhum;
  p.infBanc.PIX = "11222333000181";
  ASSERT_TRUE(mdfe_.EnviarEvento(2)) << mdfe_.WebServices().EnvEvento.Msg;
  const std::string& pago = mdfe_.WebServices().EnvEvento.DadosMsg;
  EXPECT_NE(pago.find("<vComp>100.00</vComp></Comp><Comp><tpComp>"), std::string::npos) << pago;
  EXPECT_NE(pago.find("<vComp>900.00</vComp>"), std::string::npos) << pago;
  EXPECT_NE(pago.find("<nParcela>001</nParcela>"), std::string::npos) << pago;
  EXPECT_NE(pago.find("<nParcela>002</nParcela>"), std::string::npos) << pago;
}

TEST_F(MDFeSefaz, GenericSenderPostsToTheCallersAddress) {
  const std::string base = "https://127.0.0.1:" + std::to_string(servidor_->port()) + "/SP";
  const std::string pedido =
      "<consStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb>"
      "<xServ>STATUS</xServ></consStatServMDFe>";
  const std::string acao = "http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeStatusServico/mdfeStatusServicoMDF";
  auto& s = mdfe_.WebServices().EnvioWebService;
  s.XMLEnvio = pedido;
  s.URLEnvio = base + "/status";
  s.SoapActionEnvio = acao;
  std::vector<TStatusFiscMDFe> estados;
  mdfe_.OnStatusChange = [&] { estados.push_back(mdfe_.Status()); };
  ASSERT_TRUE(s.Executar()) << s.Msg;
  EXPECT_EQ(estados, (std::vector<TStatusFiscMDFe>{stMDFeEnvioWebService, stMDFeIdle}));
  EXPECT_EQ(s.RetWS.rfind("<mdfeStatusServicoMDFResult", 0), 0u) << s.RetWS;
  EXPECT_NE(s.RetWS.find("<cStat>107</cStat>"), std::string::npos);
  EXPECT_NE(s.EnvelopeSoap.find("<mdfeDadosMsg xmlns=\"" + acao + "\">" + pedido), std::string::npos);
  EXPECT_NE(s.EnvelopeSoap.find("<versaoDados></versaoDados>"), std::string::npos);
  EXPECT_FALSE(fs::exists(docs_ / "ws")) << "the sender writes no files";

  // The caller's address is used as given, also one the endpoint table does
  // not hold; without one nothing is sent.
  const auto linhas = [&] {
    const std::string l = Ler(*dir_ / "log.jsonl");
    return std::count(l.begin(), l.end(), '\n');
  };
  const auto antes = linhas();
  s.URLEnvio = "https://127.0.0.1:" + std::to_string(servidor_->port()) + "/RS/status";
  ASSERT_TRUE(s.Executar()) << s.Msg;
  EXPECT_EQ(linhas(), antes + 1);
  const std::string log = Ler(*dir_ / "log.jsonl");
  EXPECT_NE(log.substr(log.rfind('\n', log.size() - 2) + 1).find("\"section\": \"RS\""), std::string::npos) << log;
  s.URLEnvio.clear();
  try {
    s.Executar();
    ADD_FAILURE() << "sent without an address";
  } catch (const EFiscDFeException& e) {
    EXPECT_NE(std::string(e.what()).find("URL não definida para: TMDFeEnvioWebService"), std::string::npos) << e.what();
  }
  EXPECT_EQ(linhas(), antes + 1);
}

TEST_F(MDFeSefaz, ListLoadsDocumentsOneAfterTheOther) {
  TMDFe a, b;
  PreencherRodoviario(a);
  PreencherAereo(b);
  const std::string dois = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Escrever(a) + "\n" + Escrever(b);
  auto& lista = mdfe_.Manifestos();
  EXPECT_FALSE(lista.LoadFromString("<nada/>"));
  ASSERT_TRUE(lista.LoadFromString(dois));
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista[1].MDFe().Ide.modal, moAereo);
  // The rules run over the document written now.
  std::string erros;
  EXPECT_TRUE(lista.ValidarRegrasdeNegocios(erros)) << erros;
  lista[0].MDFe().emit.enderEmit.UF = "RJ";
  lista[0].MDFe().Ide.cMDF = lista[0].MDFe().Ide.nMDF;
  EXPECT_FALSE(lista[0].ValidarRegrasdeNegocios());
  EXPECT_EQ(lista[0].ErroRegrasdeNegocios(),
            "Erro(s) nas Regras de negócios do Manifesto: 123\r\n"
            "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service\r\n"
            "897-Rejeição: Código numérico em formato inválido \r\n");
  EXPECT_THROW(lista[0].Imprimir(), EFiscMDFeException);

  // A manifest never written has no key: the check reports it and leaves the
  // item as it was (no XML generated behind the caller's back).
  TManifesto& cru = Novo();
  EXPECT_FALSE(cru.ValidarRegrasdeNegocios());
  EXPECT_NE(cru.ErroRegrasdeNegocios().find("666-Rejeição: Ano da chave de acesso é inferior a 2012\r\n"),
            std::string::npos)
      << cru.ErroRegrasdeNegocios();
  EXPECT_TRUE(cru.MDFe().infMDFe.Id.empty());
  EXPECT_TRUE(cru.XMLOriginal().empty());
  cru.GerarXML();
  EXPECT_TRUE(cru.ValidarRegrasdeNegocios()) << cru.ErroRegrasdeNegocios();

  // A saved file carries the key's name in the manifest folder.
  lista.Clear();
  TManifesto& m = Novo();
  ASSERT_TRUE(m.GravarXML());
  EXPECT_EQ(fs::path(m.NomeArq).filename().string(), m.NumID() + "-mdfe.xml");
  EXPECT_EQ(m.NomeArq.rfind((docs_ / "mdfe").string(), 0), 0u);

  // The key of an issuer whose CNPJ carries letters names its file.
  const std::string alfanumerica = "35260312ABC34501DE3558001000000001112345678" "0";
  TManifesto& letras = lista.Add();
  letras.SetXML("<MDFe><infMDFe Id=\"MDFe" + alfanumerica + "\" versao=\"3.00\"/></MDFe>");
  EXPECT_EQ(fs::path(letras.CalcularNomeArquivoCompleto("", "/outra")).filename().string(), alfanumerica + "-mdfe.xml");

  // A loaded document whose Id is no key cannot name a file.
  TManifesto& estranho = lista.Add();
  estranho.LerXML("<MDFe><infMDFe Id=\"MDFe35/../../../tmp/x\" versao=\"3.00\"/></MDFe>");
  try {
    estranho.GravarXML();
    ADD_FAILURE() << "saved as " << estranho.NomeArq;
  } catch (const EFiscMDFeException& e) {
    EXPECT_EQ(std::string(e.what()), "ID Inválido. Impossível Salvar XML");
  }
}

TEST(MDFeDAMDFe, TheBaseRaisesNamingTheOperationAndLinksBothWays) {
  TFiscMDFe mdfe;
  TFiscMDFeDAMDFeClass damdfe;
  mdfe.SetDAMDFE(&damdfe);
  EXPECT_EQ(damdfe.FiscMDFe(), &mdfe);
  try {
    mdfe.ImprimirEvento();
    ADD_FAILURE();
  } catch (const EFiscMDFeException& e) {
    EXPECT_NE(std::string(e.what()).find("ImprimirEVENTO"), std::string::npos) << e.what();
  }
  try {
    damdfe.ImprimirDAMDFePDF();
    ADD_FAILURE();
  } catch (const EFiscMDFeException& e) {
    EXPECT_NE(std::string(e.what()).find("ImprimirDAMDFePDF"), std::string::npos) << e.what();
  }
  TComponent outro;
  try {
    damdfe.SetFiscMDFe(&outro);
    ADD_FAILURE();
  } catch (const EFiscMDFeException& e) {
    EXPECT_EQ(std::string(e.what()), "DAMDFe deve ser do tipo TFiscMDFe");
  }
  damdfe.SetFiscMDFe(nullptr);
  EXPECT_EQ(mdfe.DAMDFE(), nullptr);
  // A linked print pack that goes away leaves no link behind.
  {
    TFiscMDFeDAMDFeClass passageiro;
    mdfe.SetDAMDFE(&passageiro);
    EXPECT_EQ(passageiro.FiscMDFe(), &mdfe);
  }
  EXPECT_EQ(mdfe.DAMDFE(), nullptr);
  TFiscMDFe semLink;
  EXPECT_THROW(semLink.ImprimirEventoPDF(), EFiscMDFeException);
}

// Keeps what would be mailed.
class CaixaDeCorreio : public dfe::TDIZiRare {
 public:
  void Clear() override { anexos.clear(); }
  void AddAddress(const std::string& e, const std::string&) override { para = e; }
  void AddCC(const std::string&) override {}
  void AddBCC(const std::string&) override {}
  void AddReplyTo(const std::string&) override {}
  void SetSubject(const std::string& s) override { assunto = s; }
  void SetBody(const std::string&) override {}
  void SetAltBody(const std::string&) override {}
  void ClearAttachments() override { anexos.clear(); }
  void AddAttachment(std::istream& d, const std::string& nome) override {
    anexos.push_back(nome);
    conteudo.assign(std::istreambuf_iterator<char>(d), std::istreambuf_iterator<char>());
  }
  void AddAttachmentFile(const std::string& f, const std::string&) override { anexos.push_back(f); }
  void Send() override { ++enviados; }
  std::string para, assunto, conteudo;
  std::vector<std::string> anexos;
  int enviados = 0;
};

// A print pack that writes a PDF file and says where.
class DamdfeDeTeste : public TFiscMDFeDAMDFeClass {
 public:
  void ImprimirDAMDFePDF(TManifesto* m) override {
    ArquivoPDF = PathPDF + "/" + m->NumID() + "-mdfe.pdf";
    std::ofstream(ArquivoPDF) << "%PDF";
  }
};

TEST(MDFeComponent, MailCarriesTheXmlAndThePdfAndDropsThePdfAfterwards) {
  TFiscMDFe c;
  TManifesto& m = c.Manifestos().Add();
  PreencherRodoviario(m.MDFe());
  EXPECT_THROW(m.EnviarEmail("a@b.c", "MDF-e"), EFiscMDFeException);
  CaixaDeCorreio caixa;
  DamdfeDeTeste damdfe;
  const fs::path pasta = SaidaTestes() / "mdfe_mail" / std::to_string(::getpid());
  fs::create_directories(pasta);
  damdfe.PathPDF = pasta.string();
  c.SetMAIL(&caixa);
  c.SetDAMDFE(&damdfe);
  m.EnviarEmail("a@b.c", "MDF-e", nullptr, true, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(caixa.enviados, 1);
  EXPECT_EQ(caixa.para, "a@b.c");
  ASSERT_EQ(caixa.anexos.size(), 2u);
  EXPECT_EQ(caixa.anexos[0], m.NumID() + "-mdfe.xml");
  EXPECT_NE(caixa.conteudo.find("<MDFe"), std::string::npos);
  EXPECT_EQ(fs::path(caixa.anexos[1]).filename().string(), m.NumID() + "-mdfe.pdf");
  EXPECT_FALSE(fs::exists(caixa.anexos[1])) << "not kept";
  EXPECT_EQ(c.Status(), stMDFeIdle);
  c.SetDAMDFE(nullptr);
  c.SetMAIL(nullptr);
  fs::remove_all(pasta);
}

// The event's mail: the caller's files, the lot's XML under the event's
// Id and the event PDF the print pack wrote.
TEST(MDFeComponent, EventMailCarriesTheLotAndTheEventPdf) {
  class DamdfeDoEvento : public TFiscMDFeDAMDFeClass {
   public:
    using TFiscMDFeDAMDFeClass::ImprimirEVENTOPDF;
    void ImprimirEVENTOPDF(TManifesto*) override {
      ArquivoPDF = PathPDF + "/evento.pdf";
      std::ofstream(ArquivoPDF) << "%PDF";
    }
  };
  TFiscMDFe c;
  auto& ev = c.EventoMDFe().Evento.New().InfEvento;
  ev.chMDFe = "33260311222333000181580010000000011000000015";
  ev.CNPJCPF = "11222333000181";
  ev.dhEvento = EncodeDateTime(2026, 3, 11, 9, 30, 0);
  ev.tpEvento = teEncerramento;
  ev.nSeqEvento = 1;
  CaixaDeCorreio caixa;
  DamdfeDoEvento damdfe;
  const fs::path pasta = SaidaTestes() / "mdfe_event_mail" / std::to_string(::getpid());
  fs::create_directories(pasta);
  damdfe.PathPDF = pasta.string();
  TStrings anexos;
  anexos.Add((pasta / "nota.txt").string());
  {
    // No event to name the XML: the mail fails, also when the log handler
    // takes the errors it is told as handled, and nothing is sent.
    TFiscMDFe vazio;
    vazio.OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
    vazio.SetMAIL(&caixa);
    vazio.SetDAMDFE(&damdfe);
    EXPECT_THROW(vazio.EnviarEmailEvento("a@b.c", "Evento", nullptr, nullptr, &anexos), std::exception);
    EXPECT_EQ(caixa.enviados, 0);
    vazio.SetDAMDFE(nullptr);
    vazio.SetMAIL(nullptr);
  }
  c.SetMAIL(&caixa);
  c.SetDAMDFE(&damdfe);
  c.EnviarEmailEvento("a@b.c", "Evento", nullptr, nullptr, &anexos);
  EXPECT_EQ(caixa.enviados, 1);
  ASSERT_EQ(caixa.anexos.size(), 3u);
  EXPECT_EQ(caixa.anexos[0], "110112" + ev.chMDFe + "01-procEventoMDFe.xml");
  EXPECT_EQ(caixa.conteudo, c.EventoMDFe().XmlEnvio);
  EXPECT_EQ(caixa.anexos[1], (pasta / "nota.txt").string());
  EXPECT_EQ(caixa.anexos[2], damdfe.ArquivoPDF);
  c.SetDAMDFE(nullptr);
  c.SetMAIL(nullptr);
  fs::remove_all(pasta);
}

TEST(MDFeComponent, AnswersOfTheComponent) {
  TFiscMDFe c;
  EXPECT_EQ(c.GetNomeModeloDFe(), "MDFe");
  EXPECT_EQ(c.NomeServicoToNomeSchema("MDFeRecepcaoSinc"), "MDFe");
  EXPECT_EQ(c.NomeServicoToNomeSchema("RecepcaoEvento"), "EventoMDFe");
  EXPECT_TRUE(TFiscMDFe::cStatProcessado(110));
  EXPECT_FALSE(TFiscMDFe::cStatConfirmado(110));
  EXPECT_TRUE(TFiscMDFe::cStatCancelado(155));
  TMDFe m;
  PreencherFerroviario(m);
  const std::string xml = Escrever(m);
  // No event schema is told from a text, and a manifest has no contingency key.
  EXPECT_EQ(TFiscMDFe::IdentificaSchemaEvento(xml), schErro);
  EXPECT_EQ(TFiscMDFe::GerarChaveContingencia(m), "");
  EXPECT_EQ(TFiscMDFe::IdentificaSchemaModal(xml), schmdfeModalFerroviario);
  EXPECT_EQ(TFiscMDFe::IdentificaSchema(xml), schMDFe);
  c.Configuracoes().Arquivos().SetPathSchemas("/s");
  EXPECT_EQ(c.GerarNomeArqSchemaModal(xml, 3), "/s/mdfeModalFerroviario_v3.00.xsd");
  EXPECT_EQ(c.GerarNomeArqSchemaEvento(schevEncMDFe, 3), "/s/evEncMDFe_v3.00.xsd");
  EXPECT_EQ(c.GerarNomeArqSchemaEvento(schevEncMDFe, 0), "");
  TConsMDFeNaoEnc n;
  n.CNPJCPF = "11.222.333/0001-81";
  EXPECT_NE(n.GerarXML().find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
  n.CNPJCPF = "123.456.789-09";
  EXPECT_NE(n.GerarXML().find("<CPF>12345678909</CPF>"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::mdfe

namespace quinvo::mdfe {
namespace {

using namespace quinvo::mdfe::test;

// The list's file names and pieces, and the two query requests.
TEST_F(MDFeSefaz, ListNamesItsFilesAndCutsItsPieces) {
  TManifesto& m = Novo();
  ASSERT_TRUE(m.GravarXML());
  const fs::path pasta = fs::path(m.NomeArq).parent_path();
  const std::string antes = m.NomeArq;
  m.GerarXML();
  EXPECT_EQ(m.NomeArq, antes) << "the same key keeps its file name";
  m.MDFe().Ide.nMDF = 124;
  m.GerarXML();
  EXPECT_EQ(fs::path(m.NomeArq).parent_path(), pasta);
  EXPECT_EQ(fs::path(m.NomeArq).filename().string(), m.NumID() + "-mdfe.xml") << "a new key renames it in its folder";
  EXPECT_EQ(m.CalcularNomeArquivoCompleto((docs_ / "outra" / "x.xml").string(), "/ignorada"),
            (docs_ / "outra" / "x.xml").string());

  // An unsigned item signs itself when its signed text is asked for; the
  // signed file goes under the default name without naming the item.
  TManifesto& n = Novo();
  n.MDFe().Ide.nMDF = 125;
  n.GerarXML();
  EXPECT_NE(n.XMLAssinado().find("<Signature"), std::string::npos);
  EXPECT_EQ(n.NomeArq, "");
  EXPECT_EQ(Ler(n.CalcularNomeArquivoCompleto()), n.XMLAssinado());
  // Writing an index copies the other item's contents into the one there.
  mdfe_.Manifestos().SetItems(0, n);
  EXPECT_EQ(mdfe_.Manifestos()[0].NumID(), n.NumID());
  EXPECT_EQ(mdfe_.Manifestos()[0].XMLAssinado(), n.XMLAssinado());
  EXPECT_EQ(mdfe_.Manifestos()[0].GerarXML(), n.XMLOriginal()) << "the copy writes the same document";

  // A bare document followed by a processed one is one piece up to the wrapper's end.
  TMDFe a;
  PreencherRodoviario(a);
  const std::string bare = Escrever(a);
  const std::string junto = bare + "<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">" + bare +
                            "</mdfeProc>";
  const std::string chave = m.NumID();
  auto& lista = mdfe_.Manifestos();
  lista.Clear();
  // (two roots in one piece: the reader refuses the text)
  EXPECT_THROW(lista.LoadFromString(junto), std::exception);
  ASSERT_EQ(lista.Count(), 1);
  EXPECT_NE(lista[0].XMLOriginal().find("</mdfeProc>"), std::string::npos);
  EXPECT_EQ(lista[0].XMLOriginal().find("<MDFe"), lista[0].XMLOriginal().find(bare.substr(0, 20)));

  // A stream is read from its start, whatever position it was left at.
  lista.Clear();
  std::istringstream stream(bare + bare);
  stream.seekg(0, std::ios::end);
  ASSERT_TRUE(lista.LoadFromStream(stream));
  EXPECT_EQ(lista.Count(), 2);
  std::string pdf = "antes";
  EXPECT_THROW(lista.ImprimirPDF(pdf), EFiscMDFeException);
  EXPECT_THROW(lista[0].ImprimirPDF(pdf), EFiscMDFeException);

  TConsMDFeNaoEnc c;
  c.CNPJCPF = "11.222.333/0001-81";
  EXPECT_NE(c.GerarXML().find("<xServ>CONSULTAR NÃO ENCERRADOS</xServ><CNPJ>11222333000181</CNPJ>"), std::string::npos);
  c.CNPJCPF = "123.456.789-09";
  EXPECT_NE(c.GerarXML().find("<CPF>12345678909</CPF></consMDFeNaoEnc>"), std::string::npos);
  TConsSitMDFe s;
  s.chMDFe = "MDFe" + chave;
  EXPECT_EQ(s.ObterNomeArquivo(), chave + "-ped-sit.xml");
}

}  // namespace
}  // namespace quinvo::mdfe
