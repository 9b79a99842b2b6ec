// The ABRASF 2 base through a municipal provider of the tests (SOAP 1.1,
// the messages inside the body) against the loopback double.
#include <gtest/gtest.h>

#include <functional>

#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/component/provider_manager.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

class TWebserviceTeste : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string&, const std::string& m) override {
    return Registrar(m, "http://nfse.abrasf.org.br/RecepcionarLoteRps", "EnviarLoteRpsResposta");
  }
  std::string ConsultarLote(const std::string&, const std::string& m) override {
    return Registrar(m, "http://nfse.abrasf.org.br/ConsultarLoteRps", "ConsultarLoteRpsResposta");
  }
  std::string RecepcionarSincrono(const std::string&, const std::string& m) override {
    return Registrar(m, "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta");
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override {
    return Registrar(m, "http://nfse.abrasf.org.br/ConsultarNfsePorRps", "ConsultarNfseRpsResposta");
  }
  std::string ConsultarNFSePorFaixa(const std::string&, const std::string& m) override {
    return Registrar(m, "http://nfse.abrasf.org.br/ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta");
  }
  std::string ConsultarNFSeServicoPrestado(const std::string&, const std::string& m) override {
    return Registrar(m, "http://nfse.abrasf.org.br/ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta");
  }
  std::string ConsultarNFSeServicoTomado(const std::string&, const std::string& m) override {
    return Registrar(m, "http://nfse.abrasf.org.br/ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta");
  }
  std::string Cancelar(const std::string&, const std::string& m) override {
    return Registrar(m, "http://nfse.abrasf.org.br/CancelarNfse", "CancelarNfseResposta");
  }
  std::string SubstituirNFSe(const std::string&, const std::string& m) override {
    return Registrar(m, "http://nfse.abrasf.org.br/SubstituirNfse", "SubstituirNfseResposta");
  }
  std::string GerarToken(const std::string&, const std::string& m) override {
    return Executar("urn:GerarToken", m, {}, {});
  }
  std::string ConsultarSeqRps(const std::string&, const std::string& m) override {
    return Executar("urn:ConsultarSeqRps", m, {}, {});
  }
  std::string ConsultarLinkNFSe(const std::string&, const std::string& m) override {
    return Executar("urn:ConsultarLinkNFSe", m, {}, {});
  }
  std::string ConsultarSituacao(const std::string&, const std::string& m) override {
    return Executar("urn:ConsultarSituacao", m, {}, {});
  }

 private:
  // The message is kept as sent and goes out under the operation's action,
  // its answer read from the element of that name.
  std::string Registrar(const std::string& m, const std::string& acao, const std::string& resposta) {
    FPMsgOrig = m;
    return Executar(acao, m, {resposta}, {});
  }
};

class TProvedorTeste : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGiss204"; }
  void Configuracao() override {
    TFiscNFSeProviderABRASFv2::Configuracao();
    FConfigAssinar.Rps = true;
    FConfigAssinar.RpsSubstituirNFSe = true;
    FConfigAssinar.CancelarNFSe = true;
    FConfigSchemas.Validar = false;  // the municipal schema is not among the published sets here
  }

  // A layout built on this one that sends the batch-situation query.
  bool EnviarSituacao = false;

 protected:
  // Token, RPS sequence and link: services of some municipal layouts; here
  // a fixed request, enough to follow the base's workflow.
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s == TServicoNFSe::GerarToken || s == TServicoNFSe::ConsultarSeqRps || s == TServicoNFSe::ConsultaLinkNFSe ||
        (EnviarSituacao && s == TServicoNFSe::ConsultaSituacao)) {
      r.ArquivoEnvio = "<Pedido/>";
      return;
    }
    TFiscNFSeProviderABRASFv2::Preparar(s, r);
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    return std::make_unique<TWebserviceTeste>(FAOwner, m, GetWebServiceURL(m));
  }
};

std::string Envelope(const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}

std::string CompNfse(const std::string& numero, const std::string& rps) {
  return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>AB" + numero + "</CodigoVerificacao><DataEmissao>2026-03-10T10:00:00</DataEmissao>"
         "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss>"
         "<ValorLiquidoNfse>97.50</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-03-10</DataEmissao>"
         "<Status>1</Status></Rps><Servico><Valores><ValorServicos>100.00</ValorServicos></Valores>"
         "<IssRetido>2</IssRetido><ItemListaServico>01.01</ItemListaServico><Discriminacao>Teste</Discriminacao>"
         "<CodigoMunicipio>3106200</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
         "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

// The answer of a substitution: note 900 replaced by note 901.
std::string Substituicao900Por901() {
  return "<SubstituirNfseResposta><RetSubstituicao><NfseSubstituida>" + CompNfse("900", "15") +
         "</NfseSubstituida><NfseSubstituidora>" + CompNfse("901", "16") +
         "</NfseSubstituidora></RetSubstituicao></SubstituirNfseResposta>";
}

void PreencherRps(TNFSe& n, const std::string& numero) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  n.Competencia = dfe::EncodeDateTime(2026, 3, 10);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente Teste";
  n.Servico.ItemListaServico = "01.01";
  n.Servico.Discriminacao = "Teste";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2;
}

class NFSeABRASF2 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(Saida() / "abrasf2" / std::to_string(::getpid()));
    mock_ = new TMockNFSe(*dir_ / "mock");
  }
  static void TearDownTestSuite() {
    delete mock_;
    delete dir_;
  }
  void SetUp() override {
    docs_ = *dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(docs_);
    const std::string servicos = "[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Giss\nVersao=2.04\n[Giss]\n"
                                 "Versao=2.04\nHomRecepcionar=" + mock_->Url("/giss") + "\n";
    c_ = NovoComponente(servicos, docs_, mock_->Ca(), &TFiscNFSeXProvider::Criar<TProvedorTeste>);
    c_->Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
    c_->Configuracoes().Geral().Emitente.InscMun = "12345";
    c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    ASSERT_NE(c_->Provider(), nullptr);
    EXPECT_EQ(c_->Provider()->NomeClasse(), "TFiscNFSeProviderGiss204");
  }
  // The double answers the next call with this body in a SOAP envelope.
  void Responde(const std::string& corpo) {
    mock_->Cenario({{"POST /giss", Resposta(Envelope(corpo), 200, "text/xml")}});
  }

  static fs::path* dir_;
  static TMockNFSe* mock_;
  fs::path docs_;
  std::unique_ptr<TFiscNFSeX> c_;
};
fs::path* NFSeABRASF2::dir_ = nullptr;
TMockNFSe* NFSeABRASF2::mock_ = nullptr;

TEST_F(NFSeABRASF2, SynchronousBatchIsSignedOnTheDeclarationAndItsNFSeFiled) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  Responde(
      "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
      "<NumeroLote>7</NumeroLote><Protocolo>P77</Protocolo><ListaNfse>" +
      CompNfse("900", "15") + "</ListaNfse></EnviarLoteRpsSincronoResposta>");
  c_->Emitir("7", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.ModoEnvio, meLoteSincrono);
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(e.CodigoVerificacao, "AB900");
  // The answer names no national key: none, not the note's identifier.
  EXPECT_EQ(e.ChaveNotaNacional, "");
  EXPECT_EQ(e.Protocolo, "P77");
  // The send's summary: the numbers, the RPS, the file; no date or link of the note's own reading.
  ASSERT_EQ(e.Resumos().Count(), 1);
  EXPECT_EQ(e.Resumos()[0].NumeroRps, "15");
  EXPECT_EQ(e.Resumos()[0].Data, dfe::TDateTime{});
  EXPECT_FALSE(e.Resumos()[0].NomeArq.empty());
  EXPECT_EQ(e.NumeroRps, "");
  const auto& nota = c_->NotasFiscais().Items(0);
  EXPECT_TRUE(nota.Confirmada);
  EXPECT_DOUBLE_EQ(nota.NFSe().Servico.Valores.ValorLiquidoNfse, 97.5);
  // The note's RPS keeps its UTF-8 declaration; the batch's copy has none.
  EXPECT_EQ(nota.XmlRps.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps", 0), 0) << nota.XmlRps;

  const auto pedidos = mock_->Pedidos();
  ASSERT_FALSE(pedidos.empty());
  const json& p = pedidos.back();
  EXPECT_NE(p["soap_action"].get<std::string>().find("http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono"),
            std::string::npos);
  const std::string corpo = p["body"];
  const size_t a = corpo.find("<EnviarLoteRpsSincronoEnvio"), b = corpo.find("</EnviarLoteRpsSincronoEnvio>");
  ASSERT_NE(a, std::string::npos);
  const std::string lote = corpo.substr(a, b + 29 - a);
  EXPECT_EQ(lote.find("<?xml"), std::string::npos) << lote;
  Gravar(Saida() / "abrasf2-lote-sincrono.xml", MessageOutOfEnvelope(corpo, "EnviarLoteRpsSincronoEnvio"));
  EXPECT_NE(lote.find("<QuantidadeRps>1</QuantidadeRps>"), std::string::npos);
  EXPECT_NE(lote.find("Id=\"Dec_15A\""), std::string::npos);
  // The message is signed as it stands before the envelope wraps it.
  Gravar(Saida() / "abrasf2-envelope-sincrono.xml", corpo);
  EXPECT_EQ(VerificarAssinatura(lote, "http://www.abrasf.org.br/nfse.xsd:InfDeclaracaoPrestacaoServico", mock_->Ca()),
            "");
  std::string erro;
  EXPECT_TRUE(c_->SSL().VerificarAssinatura(lote, erro, "InfDeclaracaoPrestacaoServico")) << erro;
}

// The service's country goes out whatever it is, Brazil's included.
TEST_F(NFSeABRASF2, TheServiceCountryIsWrittenForBrazilToo) {
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherRps(n, "15");
  n.Servico.CodigoPais = 1058;
  std::string xml, alertas;
  c_->Provider()->GerarXml(n, xml, alertas);
  EXPECT_NE(xml.find("</CodigoMunicipio><CodigoPais>1058</CodigoPais><ExigibilidadeISS>"), std::string::npos) << xml;
  n.Servico.CodigoPais = 0;
  c_->Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(xml.find("<CodigoPais>"), std::string::npos) << xml;
}

// A cancellation is read from the group's own Confirmacao only.
TEST_F(NFSeABRASF2, ANoteFileReadsTheCancellationOfItsOwnConfirmacaoOnly) {
  const std::string nota = CompNfse("900", "15");
  const std::string fim = "</CompNfse>";
  struct {
    const char* nome;
    std::string grupo;
    TStatusNFSe situacao;
  } casos[] = {
      {"confirmed", "<NfseCancelamento><Confirmacao><DataHora>2026-03-12T08:00:00</DataHora></Confirmacao>"
                    "</NfseCancelamento>", snCancelado},
      {"moment without Confirmacao", "<NfseCancelamento><DataHora>2026-03-12T08:00:00</DataHora></NfseCancelamento>",
       snNormal},
      {"Confirmacao one level deeper", "<NfseCancelamento><X><Confirmacao><DataHora>2026-03-12T08:00:00</DataHora>"
                                       "</Confirmacao></X></NfseCancelamento>", snNormal},
  };
  for (const auto& caso : casos) {
    c_->NotasFiscais().Clear();
    ASSERT_TRUE(c_->NotasFiscais().LoadFromString(nota.substr(0, nota.size() - fim.size()) + caso.grupo + fim))
        << caso.nome;
    EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().SituacaoNfse, caso.situacao) << caso.nome;
  }
}

// The receipt's moment keeps its time when a blank stands before it.
TEST_F(NFSeABRASF2, TheReceiptsMomentKeepsATimeAfterABlank) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "30");
  Responde("<EnviarLoteRpsResposta><NumeroLote>4</NumeroLote><DataRecebimento>2026-03-10 10:20:30"
           "</DataRecebimento><Protocolo>PRT-77</Protocolo></EnviarLoteRpsResposta>");
  c_->Emitir("4", meLoteAssincrono, false);
  const auto& e = c_->WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.Data, dfe::EncodeDateTime(2026, 3, 10, 10, 20, 30));
}

// The document's dates: a time after a blank is kept.
TEST_F(NFSeABRASF2, ANoteFileKeepsATimeAfterABlank) {
  std::string x = CompNfse("900", "15");
  x.replace(x.find("2026-03-10T10:00:00"), 19, "2026-03-10 10:15:30");
  ASSERT_TRUE(c_->NotasFiscais().LoadFromString(x));
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().DataEmissao, dfe::EncodeDateTime(2026, 3, 10, 10, 15, 30));
}

// The answer's dates go through the XML content conversion: a year 0000
// is no date, a year-month its first day, eight digits a date; a text that
// still does not read is a fault of the reading: "X999" with the
// conversion's message, and the send is no success (never a receipt or an
// NFS-e dated 0).
TEST_F(NFSeABRASF2, TheAnswersDatesReadAsTheContentConversionReadsThem) {
  auto recibo = [](const std::string& data) {
    return "<EnviarLoteRpsResposta><NumeroLote>4</NumeroLote><DataRecebimento>" + data +
           "</DataRecebimento><Protocolo>PRT-77</Protocolo></EnviarLoteRpsResposta>";
  };
  auto sincrono = [](const std::string& data) {
    std::string comp = CompNfse("900", "30");
    comp.replace(comp.find("2026-03-10T10:00:00"), 19, data);
    return "<EnviarLoteRpsSincronoResposta><Protocolo>P9</Protocolo><ListaNfse>" + comp +
           "</ListaNfse></EnviarLoteRpsSincronoResposta>";
  };
  struct {
    const char* nome;
    TmodoEnvio modo;
    std::string corpo;
    dfe::TDateTime data;
    const char* erro;  // the X999 text, or null for a success
  } casos[] = {
      {"receipt without a year", meLoteAssincrono, recibo("0000-00-00T00:00:00"), {}, nullptr},
      {"receipt of eight digits", meLoteAssincrono, recibo("20260310"), dfe::EncodeDateTime(2026, 3, 10), nullptr},
      {"receipt of a year-month", meLoteAssincrono, recibo("2026-03"), dfe::EncodeDateTime(2026, 3, 1), nullptr},
      {"receipt that is no date", meLoteAssincrono, recibo("ontem"), {},
       "Erro de Conexão: 'ontem' não é uma data e hora válida"},
      {"NFS-e without a year", meLoteSincrono, sincrono("0000-00-00T00:00:00"), {}, nullptr},
      {"NFS-e dated a day that does not exist", meLoteSincrono, sincrono("2026-02-30"), {},
       "Erro de Conexão: '2026-02-30' não é uma data e hora válida"},
  };
  for (const auto& caso : casos) {
    c_->NotasFiscais().Clear();
    PreencherRps(c_->NotasFiscais().New().NFSe(), "30");
    Responde(caso.corpo);
    c_->Emitir("4", caso.modo, false);
    const auto& e = c_->WebService().Emite;
    if (!caso.erro) {
      EXPECT_TRUE(e.Sucesso) << caso.nome << ": " << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
      EXPECT_EQ(e.Data, caso.data) << caso.nome;
      continue;
    }
    EXPECT_FALSE(e.Sucesso) << caso.nome;
    ASSERT_EQ(e.Erros().Count(), 1) << caso.nome;
    EXPECT_EQ(e.Erros()[0].Codigo, "X999") << caso.nome;
    EXPECT_EQ(e.Erros()[0].Descricao, caso.erro) << caso.nome;
  }
  // The NFS-e without a year is filed in its note, undated.
  Responde(sincrono("0000-00-00T00:00:00"));
  c_->NotasFiscais().Clear();
  PreencherRps(c_->NotasFiscais().New().NFSe(), "30");
  c_->Emitir("4", meLoteSincrono, false);
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_TRUE(c_->NotasFiscais().Items(0).Confirmada);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "900");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().DataEmissao, dfe::TDateTime{});
}

// A note file's dates read the same way; one that does not read refuses
// the file with the conversion's error.
TEST_F(NFSeABRASF2, ANoteFilesDatesReadAsTheContentConversionReadsThem) {
  struct {
    const char* nome;
    std::string emissao, competencia;
    dfe::TDateTime dataEmissao, dataCompetencia;
  } casos[] = {
      {"year-month competence", "2026-03-10T10:00:00", "2025-03", dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0),
       dfe::EncodeDateTime(2025, 3, 1)},
      {"eight digits", "20260310", "20250307", dfe::EncodeDateTime(2026, 3, 10), dfe::EncodeDateTime(2025, 3, 7)},
      {"no year", "0000-00-00T00:00:00", "0000-00-00", {}, {}},
  };
  for (const auto& caso : casos) {
    std::string x = CompNfse("900", "15");
    x.replace(x.find("2026-03-10T10:00:00"), 19, caso.emissao);
    x.replace(x.find("<ValoresNfse>"), 13, "<Competencia>" + caso.competencia + "</Competencia><ValoresNfse>");
    c_->NotasFiscais().Clear();
    ASSERT_TRUE(c_->NotasFiscais().LoadFromString(x)) << caso.nome;
    EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().DataEmissao, caso.dataEmissao) << caso.nome;
    EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Competencia, caso.dataCompetencia) << caso.nome;
  }
  std::string x = CompNfse("900", "15");
  x.replace(x.find("2026-03-10T10:00:00"), 19, "2026-13-10");
  c_->NotasFiscais().Clear();
  try {
    c_->NotasFiscais().LoadFromString(x);
    ADD_FAILURE() << "read a date that is no date";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "'2026-13-10' não é uma data e hora válida");
  }
}

// A batch generated without sending is written as the batch number's
// "-env-lot.xml" in the documents folder; the last send's answer stays as it was.
TEST_F(NFSeABRASF2, AGeneratedBatchIsWrittenAndLeavesTheLastSendAlone) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  Responde(
      "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
      "<NumeroLote>7</NumeroLote><Protocolo>P77</Protocolo><ListaNfse>" +
      CompNfse("900", "15") + "</ListaNfse></EnviarLoteRpsSincronoResposta>");
  c_->Emitir("7", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso);
  const size_t pedidos = mock_->Pedidos().size();

  c_->GerarLote("8", 50, meAutomatico);
  const auto& g = c_->WebService().Gerar;
  EXPECT_TRUE(g.Sucesso) << (g.Erros().Count() ? g.Erros()[0].Descricao : "");
  EXPECT_EQ(fs::path(g.NomeArq).filename(), "8-env-lot.xml");
  EXPECT_TRUE(fs::exists(g.NomeArq)) << g.NomeArq;
  EXPECT_NE(g.ArquivoEnvio.find("<NumeroLote>8</NumeroLote>"), std::string::npos) << g.ArquivoEnvio;
  EXPECT_EQ(mock_->Pedidos().size(), pedidos);
  EXPECT_TRUE(e.Sucesso);
  EXPECT_EQ(e.NumeroLote, "7");
  EXPECT_EQ(e.Protocolo, "P77");
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_NE(e.ArquivoEnvio.find("<NumeroLote>7</NumeroLote>"), std::string::npos);

  // A batch that fails its checks writes nothing and reports why.
  c_->NotasFiscais().Clear();
  c_->GerarLote("9", 50, meAutomatico);
  EXPECT_FALSE(g.Sucesso);
  ASSERT_GE(g.Erros().Count(), 1);
  EXPECT_EQ(g.Erros()[0].Codigo, "X002");
  EXPECT_TRUE(g.NomeArq.empty());
  EXPECT_EQ(e.Protocolo, "P77");
}

TEST_F(NFSeABRASF2, LimitsFaultsAndRefusals) {
  // 51 notes: refused before anything is sent.
  const size_t antes = mock_->Pedidos().size();
  for (int i = 1; i <= 51; ++i) PreencherRps(c_->NotasFiscais().New().NFSe(), std::to_string(i));
  c_->Emitir("1", meLoteSincrono, false);
  ASSERT_EQ(c_->WebService().Emite.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().Emite.Erros()[0].Codigo, "X003");
  EXPECT_NE(c_->WebService().Emite.Erros()[0].Descricao.find("(máximo de 50 RPS) excedido. Quantidade atual: 51"),
            std::string::npos);
  EXPECT_EQ(mock_->Pedidos().size(), antes);

  c_->NotasFiscais().Clear();
  PreencherRps(c_->NotasFiscais().New().NFSe(), "1");
  struct TCaso {
    const char* nome;
    std::string corpo;
    const char* codigo;
    const char* texto;
  } casos[] = {
      {"falha SOAP",
       "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Servico indisponivel</faultstring></soap:Fault>",
       "X999", "Erro de Conexão: soap:Server - Servico indisponivel"},
      {"recusa codificada",
       "<EnviarLoteRpsSincronoResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo>"
       "<Mensagem>CNPJ do prestador inválido</Mensagem><Correcao>Informe o CNPJ</Correcao></MensagemRetorno>"
       "</ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>",
       "E160", "CNPJ do prestador inválido"},
      // A code with neither text nor correction is no message: the answer
      // fails for the list it lacks.
      {"codigo sem texto",
       "<EnviarLoteRpsSincronoResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
       "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>",
       "X202", "Lista de NFSe não encontrada! (ListaNfse)"},
  };
  for (const auto& caso : casos) {
    Responde(caso.corpo);
    c_->Emitir("2", meLoteSincrono, false);
    const auto& e = c_->WebService().Emite;
    EXPECT_FALSE(e.Sucesso) << caso.nome;
    ASSERT_GE(e.Erros().Count(), 1) << caso.nome;
    EXPECT_EQ(e.Erros()[0].Codigo, caso.codigo) << caso.nome;
    EXPECT_NE(e.Erros()[0].Descricao.find(caso.texto), std::string::npos) << caso.nome << ": " << e.Erros()[0].Descricao;
  }
  // An alert (L000) alone is no refusal.
  Responde(
      "<EnviarLoteRpsSincronoResposta><ListaMensagemRetorno><MensagemRetorno>"
      "<Codigo>L000</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno>"
      "</ListaMensagemRetorno><ListaNfse>" +
      CompNfse("5", "1") + "</ListaNfse></EnviarLoteRpsSincronoResposta>");
  c_->Emitir("3", meLoteSincrono, false);
  EXPECT_TRUE(c_->WebService().Emite.Sucesso);
  EXPECT_EQ(c_->WebService().Emite.Alertas().Count(), 1);
}

TEST_F(NFSeABRASF2, AsynchronousReceiptWithoutItsAnswerElementIsNoSuccess) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "30");
  struct TCaso {
    const char* nome;
    std::string corpo;
    bool sucesso;
    const char* protocolo;
  } casos[] = {
      {"recibo", "<EnviarLoteRpsResposta><NumeroLote>4</NumeroLote><DataRecebimento>2026-03-10T10:00:00"
                 "</DataRecebimento><Protocolo>PRT-77</Protocolo></EnviarLoteRpsResposta>", true, "PRT-77"},
      // The operation answered, but with no EnviarLoteRpsResposta inside.
      {"sem elemento de resposta", "<RecepcionarLoteRpsResponse><outputXML/></RecepcionarLoteRpsResponse>", false, ""},
      {"resposta sem protocolo", "<EnviarLoteRpsResposta><NumeroLote>4</NumeroLote></EnviarLoteRpsResposta>", false, ""},
  };
  for (const auto& caso : casos) {
    Responde(caso.corpo);
    c_->Emitir("4", meLoteAssincrono, false);
    const auto& e = c_->WebService().Emite;
    EXPECT_EQ(e.Sucesso, caso.sucesso) << caso.nome;
    EXPECT_EQ(e.Protocolo, caso.protocolo) << caso.nome;
    if (!caso.sucesso) {
      ASSERT_EQ(e.Erros().Count(), 1) << caso.nome;
      EXPECT_EQ(e.Erros()[0].Codigo, "X201") << caso.nome;
    }
  }
  // A refusal keeps its own message and gets no second one.
  Responde(
      "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno>"
      "<Codigo>E4</Codigo><Mensagem>Lote recusado</Mensagem>"
      "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>");
  c_->Emitir("4", meLoteAssincrono, false);
  ASSERT_EQ(c_->WebService().Emite.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().Emite.Erros()[0].Codigo, "E4");
}

TEST_F(NFSeABRASF2, BatchAndRpsQueriesReadTheCancellationAndSubstitution) {
  const std::string cancelada =
      "<CompNfse>" + CompNfse("903", "31").substr(10, CompNfse("903", "31").size() - 21) +
      "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>903</Numero>"
      "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
      "<DataHora>2026-03-11T09:30:00</DataHora></Confirmacao></NfseCancelamento></CompNfse>";
  const std::string substituida =
      "<CompNfse>" + CompNfse("904", "32").substr(10, CompNfse("904", "32").size() - 21) +
      "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>905</NfseSubstituidora></SubstituicaoNfse>"
      "</NfseSubstituicao></CompNfse>";
  Responde("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + cancelada +
           "</ListaNfse></ConsultarLoteRpsResposta>");
  c_->ConsultarLoteRps("PRT-77", "4");
  const auto& l = c_->WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << (l.Erros().Count() ? l.Erros()[0].Descricao : "");
  EXPECT_EQ(l.Situacao, "4");
  EXPECT_TRUE(l.SucessoCanc);
  EXPECT_EQ(l.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(l.DataCanc, dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0));

  Responde("<ConsultarNfseRpsResposta>" + substituida + "</ConsultarNfseRpsResposta>");
  c_->ConsultarNFSePorRps("32", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.NumeroNota, "904");
  EXPECT_EQ(q.NumNotaSubstituidora, "905");
  EXPECT_EQ(q.DescSituacao, "Nota Substituida");
  EXPECT_FALSE(q.SucessoCanc);
}

TEST_F(NFSeABRASF2, SubstitutionSendsTheSignedCancellationWithTheNewRps) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "16");
  Responde(Substituicao900Por901());
  c_->SubstituirNFSe("900", "", "1", "Erro de digitação", "8");
  const auto& s = c_->WebService().SubstituiNFSe;
  EXPECT_TRUE(s.Sucesso) << (s.Erros().Count() ? s.Erros()[0].Descricao : "");
  EXPECT_EQ(s.DescSituacao, "");  // the answer's numbers tell it; no situation text is made up
  EXPECT_EQ(s.NumNotaSubstituida, "900");
  EXPECT_EQ(s.NumNotaSubstituidora, "901");
  const std::string corpo = mock_->Pedidos().back()["body"];
  const size_t a = corpo.find("<SubstituirNfseEnvio");
  ASSERT_NE(a, std::string::npos);
  const std::string env = corpo.substr(a, corpo.find("</SubstituirNfseEnvio>") + 22 - a);
  Gravar(Saida() / "abrasf2-lote-substituicao.xml", MessageOutOfEnvelope(corpo, "SubstituirNfseEnvio"));
  EXPECT_NE(env.find("Id=\"Canc_1122233300018112345900\""), std::string::npos);
  Gravar(Saida() / "abrasf2-envelope-substituicao.xml", corpo);
  EXPECT_EQ(VerificarAssinatura(env, "http://www.abrasf.org.br/nfse.xsd:InfPedidoCancelamento", mock_->Ca()), "");
}

TEST_F(NFSeABRASF2, AsynchronousBatchNeedsItsProtocol) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "30");
  c_->Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  struct TCaso {
    const char* nome;
    std::string corpo;
    bool sucesso;
  } casos[] = {
      {"protocolo", "<EnviarLoteRpsResposta><NumeroLote>4</NumeroLote><DataRecebimento>2026-03-10T10:00:00"
                    "</DataRecebimento><Protocolo>PRT-77</Protocolo></EnviarLoteRpsResposta>", true},
      {"outra resposta", "<OutraCoisaResposta><Status>ok</Status></OutraCoisaResposta>", false},
  };
  for (const auto& caso : casos) {
    Responde(caso.corpo);
    c_->Emitir("4", meLoteAssincrono, false);
    const auto& e = c_->WebService().Emite;
    EXPECT_EQ(e.Sucesso, caso.sucesso) << caso.nome;
    if (caso.sucesso) {
      EXPECT_EQ(e.Protocolo, "PRT-77");
    } else {
      ASSERT_EQ(e.Erros().Count(), 1) << caso.nome;
      EXPECT_EQ(e.Erros()[0].Codigo, "X201");
    }
  }
}

TEST_F(NFSeABRASF2, SubstitutionTakesOneRpsAndIsNamedAfterIt) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "16");
  PreencherRps(c_->NotasFiscais().New().NFSe(), "17");
  const size_t antes = mock_->Pedidos().size();
  c_->SubstituirNFSe("900", "", "1", "Erro de digitação", "8");
  const auto& s = c_->WebService().SubstituiNFSe;
  ASSERT_EQ(s.Erros().Count(), 1);
  EXPECT_EQ(s.Erros()[0].Codigo, "X003");
  EXPECT_EQ(s.Erros()[0].Descricao, "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
  EXPECT_EQ(mock_->Pedidos().size(), antes);

  // One RPS: the substitution element carries the new RPS's number, and the
  // replaced note's own code and date come back from its CompNfse.
  c_->NotasFiscais().Clear();
  PreencherRps(c_->NotasFiscais().New().NFSe(), "NF-16");
  Responde(Substituicao900Por901());
  c_->SubstituirNFSe("900", "", "1", "Erro de digitação", "8");
  EXPECT_TRUE(s.Sucesso) << (s.Erros().Count() ? s.Erros()[0].Descricao : "");
  EXPECT_EQ(s.CodigoVerificacao, "AB900");
  EXPECT_EQ(s.Data, dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0));
  const std::string corpo = mock_->Pedidos().back()["body"];
  EXPECT_NE(corpo.find("<SubstituicaoNfse Id=\"Sub_16\">"), std::string::npos) << corpo;

  // A replaced note without its CompNfse: one "X203" and no numbers.
  c_->NotasFiscais().Clear();
  PreencherRps(c_->NotasFiscais().New().NFSe(), "16");
  Responde(
      "<SubstituirNfseResposta><RetSubstituicao><NfseSubstituida/>"
      "<NfseSubstituidora>" +
      CompNfse("901", "16") + "</NfseSubstituidora></RetSubstituicao></SubstituirNfseResposta>");
  c_->SubstituirNFSe("900", "", "1", "Erro de digitação", "8");
  ASSERT_EQ(s.Erros().Count(), 1);
  EXPECT_EQ(s.Erros()[0].Codigo, "X203");
  EXPECT_EQ(s.NumNotaSubstituida, "");
  EXPECT_EQ(s.NumNotaSubstituidora, "");
}

TEST_F(NFSeABRASF2, CancellationChecksItsFieldsAndFilesTheConfirmedRequest) {
  auto& g = c_->Provider()->ConfigGeral();
  g.CancPreencherSerieNfse = g.CancPreencherMotivo = g.CancPreencherCodVerificacao = true;
  // Without the query that follows every cancellation, the refused one sends nothing.
  c_->Configuracoes().Geral().ConsultaAposCancelar = false;
  const size_t antes = mock_->Pedidos().size();
  TInfCancelamento i;
  i.NumeroNFSe = "900";
  i.CodCancelamento = "1";
  c_->CancelarNFSe(i);
  const auto& c = c_->WebService().CancelaNFSe;
  ASSERT_EQ(c.Erros().Count(), 1);
  EXPECT_EQ(c.Erros()[0].Codigo, "X112");
  EXPECT_EQ(mock_->Pedidos().size(), antes);
  g.CancPreencherSerieNfse = g.CancPreencherMotivo = g.CancPreencherCodVerificacao = false;

  const std::string confirmado =
      "<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><RetCancelamento><NfseCancelamento>"
      "<Confirmacao><Pedido><InfPedidoCancelamento Id=\"Canc_1122233300018112345900\"><IdentificacaoNfse>"
      "<Numero>900</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345"
      "</InscricaoMunicipal><CodigoMunicipio>3106200</CodigoMunicipio></IdentificacaoNfse>"
      "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
      "<DataHora>2026-03-11T09:30:00</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>"
      "</CancelarNfseResposta>";
  Responde(confirmado);
  c_->CancelarNFSe(i);
  EXPECT_TRUE(c.Sucesso) << (c.Erros().Count() ? c.Erros()[0].Descricao : "");
  auto ret = [&]() -> TRetCancelamento& { return c_->WebService().CancelaNFSe.RetCancelamento(); };
  TRetCancelamento& rc = ret();
  EXPECT_EQ(rc.Sucesso, "Sim");
  EXPECT_EQ(rc.Situacao, "Cancelado");
  // The situation of the cancellation is the return's, not the query fields'.
  EXPECT_EQ(c.DescSituacao, "");
  EXPECT_FALSE(c.SucessoCanc);
  EXPECT_EQ(rc.Pedido().InfID.ID, "Canc_1122233300018112345900");
  EXPECT_EQ(rc.Pedido().IdentificacaoNfse.Cnpj, "11222333000181");
  EXPECT_EQ(rc.Pedido().IdentificacaoNfse.CodigoMunicipio, "3106200");
  ASSERT_FALSE(c.PathNome.empty());
  EXPECT_NE(c.PathNome.find("Canc_1122233300018112345900-procCancNFSe.xml"), std::string::npos);
  // The document is filed as the text it is: no declaration put in front.
  const std::string doc = LerArquivoTexto(c.PathNome);
  EXPECT_EQ(doc.rfind("<Cancelamento xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Pedido", 0), 0u) << doc;
  EXPECT_NE(doc.find("<Signature"), std::string::npos);  // the request as it was signed and sent
  EXPECT_NE(doc.find("</Pedido><DataHora>2026-03-11T09:30:00</DataHora></Cancelamento>"), std::string::npos) << doc;

  // Without a moment the cancellation is not confirmed and nothing is filed.
  std::string semData = confirmado;
  semData.replace(semData.find("<DataHora>"), std::string("<DataHora>2026-03-11T09:30:00</DataHora>").size(), "");
  Responde(semData);
  c_->CancelarNFSe(i);
  EXPECT_EQ(c.Erros().Count(), 0) << (c.Erros().Count() ? c.Erros()[0].Descricao : "");
  EXPECT_EQ(ret().Sucesso, "");
  EXPECT_EQ(ret().Situacao, "");
  EXPECT_TRUE(c.PathNome.empty());
}

// What the user types goes out as text: a reason with an ampersand and a
// bracket keeps the signed request well formed.
TEST_F(NFSeABRASF2, ACancellationReasonWithMarkupCharactersGoesOutEscaped) {
  auto& g = c_->Provider()->ConfigGeral();
  g.CancPreencherMotivo = true;
  c_->Configuracoes().Geral().ConsultaAposCancelar = false;
  Responde("<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"/>");
  TInfCancelamento i;
  i.NumeroNFSe = "900";
  i.CodCancelamento = "1";
  i.MotCancelamento = "Preco & prazo <errados>";
  c_->CancelarNFSe(i);
  g.CancPreencherMotivo = false;
  const std::string corpo = mock_->Pedidos().back()["body"];
  EXPECT_NE(corpo.find("<MotivoCancelamento>Preco &amp; prazo &lt;errados&gt;</MotivoCancelamento>"), std::string::npos)
      << corpo;
  const size_t a = corpo.find("<CancelarNfseEnvio");
  ASSERT_NE(a, std::string::npos) << corpo;
  const std::string pedido = corpo.substr(a, corpo.find("</CancelarNfseEnvio>") + 20 - a);
  EXPECT_EQ(VerificarAssinatura(pedido, "http://www.abrasf.org.br/nfse.xsd:InfPedidoCancelamento", mock_->Ca()), "");
}

TEST_F(NFSeABRASF2, ASubstitutionWhoseCancellationFailsSendsNothing) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "16");
  const size_t antes = mock_->Pedidos().size();
  // A provider that asks for the motive: its absence is the cancellation
  // part's error, the substitution's, and no substitution message is built.
  c_->Provider()->ConfigGeral().CancPreencherMotivo = true;
  c_->SubstituirNFSe("900", "", "1", "", "8");
  const auto& s = c_->WebService().SubstituiNFSe;
  EXPECT_FALSE(s.Sucesso);
  ASSERT_EQ(s.Erros().Count(), 1);
  EXPECT_EQ(s.Erros()[0].Codigo, "X110");
  EXPECT_EQ(s.Erros()[0].Descricao, "Motivo do Cancelamento não informado.");
  EXPECT_TRUE(s.PedCanc.empty());
  EXPECT_TRUE(s.ArquivoEnvio.empty());
  EXPECT_EQ(mock_->Pedidos().size(), antes);
  EXPECT_EQ(c_->Status(), stNFSeIdle);
}

TEST_F(NFSeABRASF2, QueryByRpsLoadsTheNote) {
  Responde("<ConsultarNfseRpsResposta>" + CompNfse("902", "15") + "</ConsultarNfseRpsResposta>");
  c_->ConsultarNFSePorRps("15", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.NumeroNota, "902");
  EXPECT_EQ(q.CodigoVerificacao, "AB902");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().IdentificacaoRps.Numero, "15");
  const std::string corpo = mock_->Pedidos().back()["body"];
  EXPECT_NE(corpo.find("<IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"),
            std::string::npos);
  // A list without an NFS-e is an answer without one, whatever stands beside the list.
  c_->NotasFiscais().Clear();
  Responde("<ConsultarNfseRpsResposta><ListaNfse></ListaNfse>" + CompNfse("902", "15") + "</ConsultarNfseRpsResposta>");
  c_->ConsultarNFSePorRps("15", "A", "1");
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X203");
  EXPECT_EQ(c_->NotasFiscais().Count(), 0);
  // Without an RPS number nothing is sent.
  c_->ConsultarNFSePorRps("", "A", "1");
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X102");
}

// A CompNfse with the cancellation and substitution groups after its Nfse.
std::string CompNfseCom(const std::string& numero, const std::string& rps, const std::string& grupos) {
  std::string c = CompNfse(numero, rps);
  return c.replace(c.rfind("</CompNfse>"), 11, grupos + "</CompNfse>");
}

const std::string kCancelada =
    "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><CodigoCancelamento>1</CodigoCancelamento>"
    "</InfPedidoCancelamento></Pedido><DataHora>2026-03-12T09:30:00</DataHora></Confirmacao></NfseCancelamento>";
const std::string kSubstituida =
    "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>950</NfseSubstituidora></SubstituicaoNfse>"
    "</NfseSubstituicao>";

TEST_F(NFSeABRASF2, AsynchronousSendReadsOnlyItsReceiptAndRefusesAnAnswerWithoutOne) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  Responde(
      "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote>"
      "<DataRecebimento>2026-03-10T10:05:00</DataRecebimento>"
      "<Protocolo>P88</Protocolo><ListaNfse>" +
      CompNfse("900", "15") + "</ListaNfse></EnviarLoteRpsResposta>");
  c_->Emitir("7", meLoteAssincrono, false);
  const auto& e = c_->WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.Protocolo, "P88");
  EXPECT_EQ(e.Data, dfe::EncodeDateTime(2026, 3, 10, 10, 5, 0));
  // The list of an asynchronous answer is not read by the send.
  EXPECT_TRUE(e.NumeroNota.empty());
  EXPECT_EQ(e.Resumos().Count(), 0);
  bool enviado = false;
  for (const json& p : mock_->Pedidos())
    enviado = enviado || std::string(p["body"]).find("<EnviarLoteRpsEnvio") != std::string::npos;
  EXPECT_TRUE(enviado);

  // No receipt and no message: the batch was not taken, nothing follows.
  Responde(
      "<EnviarLoteRpsResposta><NumeroLote>8</NumeroLote>"
      "</EnviarLoteRpsResposta>");
  const size_t antes = mock_->Pedidos().size();
  c_->Emitir("8", meLoteAssincrono, false);
  EXPECT_FALSE(e.Sucesso);
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X201");
  EXPECT_EQ(e.Erros()[0].Descricao, "WebService não retornou o Protocolo do Lote.");
  EXPECT_EQ(mock_->Pedidos().size(), antes + 1);  // no batch query after it
}

TEST_F(NFSeABRASF2, SynchronousAnswerStopsAtAnNFSeWithoutItsDeclaration) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  Responde("<EnviarLoteRpsSincronoResposta><Protocolo>P9</Protocolo><ListaNfse>" + CompNfse("900", "15") +
           "<CompNfse><Nfse><InfNfse><Numero>901</Numero></InfNfse></Nfse>"
           "</CompNfse></ListaNfse></EnviarLoteRpsSincronoResposta>");
  c_->Emitir("9", meLoteSincrono, false);
  const auto& e = c_->WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  // The second NFS-e's own number is taken before its missing declaration
  // stops the reading; it is neither summarised nor filed.
  EXPECT_EQ(e.NumeroNota, "901");
  EXPECT_EQ(e.Resumos().Count(), 1);
  EXPECT_EQ(e.Resumos()[0].NumeroNota, "900");
  EXPECT_EQ(c_->NotasFiscais().Count(), 1);
}

TEST_F(NFSeABRASF2, BatchQueryReadsCancellationAndSubstitutionOfEachNFSe) {
  struct TCaso {
    const char* nome;
    std::string grupos;
    const char* situacao;
    bool cancelada;
  } casos[] = {
      {"normal", "", "", false},
      {"cancelada", kCancelada, "Nota Cancelada", true},
      // The substitution is read after the cancellation and wins.
      {"cancelada e substituida", kCancelada + kSubstituida, "Nota Substituida", true},
  };
  for (const auto& caso : casos) {
    Responde("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + CompNfseCom("900", "15", caso.grupos) +
             "</ListaNfse></ConsultarLoteRpsResposta>");
    c_->ConsultarLoteRps("P88", "7");
    const auto& q = c_->WebService().ConsultaLoteRps;
    EXPECT_TRUE(q.Sucesso) << caso.nome << ": " << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
    EXPECT_EQ(q.Situacao, "4") << caso.nome;
    EXPECT_EQ(q.DescSituacao, caso.situacao) << caso.nome;
    EXPECT_EQ(q.SucessoCanc, caso.cancelada) << caso.nome;
    if (caso.cancelada) EXPECT_EQ(q.DataCanc, dfe::EncodeDateTime(2026, 3, 12, 9, 30, 0)) << caso.nome;
    EXPECT_EQ(q.NumeroNota, "900") << caso.nome;
  }
  // Still in process: no list, "X202", the situation as returned.
  Responde(
      "<ConsultarLoteRpsResposta><Situacao>2</Situacao>"
      "</ConsultarLoteRpsResposta>");
  c_->ConsultarLoteRps("P88", "7");
  const auto& q = c_->WebService().ConsultaLoteRps;
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X202");
  EXPECT_EQ(q.Situacao, "2");
}

TEST_F(NFSeABRASF2, BatchQueryTakesTheRpsStraightUnderTheNFSeAndOtherQueriesNeedTheDeclaration) {
  // An NFS-e that names its RPS right under InfNfse, without a declaration.
  const std::string semDeclaracao =
      "<CompNfse><Nfse><InfNfse><Numero>910</Numero><CodigoVerificacao>CV910</CodigoVerificacao>"
      "<IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
      "</InfNfse></Nfse></CompNfse>";
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  Responde("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + semDeclaracao +
           "</ListaNfse></ConsultarLoteRpsResposta>");
  c_->ConsultarLoteRps("P88", "7");
  const auto& q = c_->WebService().ConsultaLoteRps;
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.NumeroRps, "15");
  EXPECT_EQ(q.CodigoVerificacao, "CV910");  // the batch query's own field
  EXPECT_EQ(q.TNFSeWebserviceResponse::CodigoVerificacao, "");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);  // the RPS's note received it
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "910");

  // The range query reads the RPS from the declaration only.
  Responde("<ConsultarNfseFaixaResposta><ListaNfse>" + semDeclaracao + "</ListaNfse></ConsultarNfseFaixaResposta>");
  c_->ConsultarNFSePorNumero("910");
  const auto& f = c_->WebService().ConsultaNFSe;
  ASSERT_EQ(f.Erros().Count(), 1);
  EXPECT_EQ(f.Erros()[0].Codigo, "X203");
  EXPECT_EQ(c_->NotasFiscais().Count(), 0);

  // An RPS number that is no number finds the note by the NFS-e number.
  Responde("<ConsultarNfseFaixaResposta><ListaNfse>" + CompNfse("911", "0") + "</ListaNfse></ConsultarNfseFaixaResposta>");
  c_->ConsultarNFSePorNumero("911");
  EXPECT_TRUE(f.Sucesso) << (f.Erros().Count() ? f.Erros()[0].Descricao : "");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "911");
}

TEST_F(NFSeABRASF2, CancellationWithAMessagePrefixDeclaresItOnTheRequest) {
  auto& g = c_->Provider()->ConfigGeral();
  g.CancPreencherCodVerificacao = true;
  c_->Provider()->ConfigMsgDados().Prefixo = "nfse";
  Responde("<CancelarNfseResposta/>");
  TInfCancelamento i;
  i.NumeroNFSe = "900";
  i.CodCancelamento = "1";
  i.CodVerificacao = " AB900 ";
  i.CodMunicipio = 3106200;
  c_->CancelarNFSe(i);
  const std::string& m = c_->WebService().CancelaNFSe.ArquivoEnvio;
  // The signed request as it goes: the declaration ahead of the identifier.
  EXPECT_NE(m.find("<InfPedidoCancelamento xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\" "
                   "Id=\"Canc_1122233300018112345900\">"),
            std::string::npos) << m;
  EXPECT_NE(m.find("<CodigoMunicipio>3106200</CodigoMunicipio><nfse:CodigoVerificacao>AB900"
                   "</nfse:CodigoVerificacao></IdentificacaoNfse>"),
            std::string::npos) << m;
}

TEST_F(NFSeABRASF2, QueryByRpsReadsTheCancellationAndReplacesTheNoteOfThatNumber) {
  // The NFS-e is already in the list under its number: its XML is replaced,
  // no note is added.
  Responde("<ConsultarNfseRpsResposta>" + CompNfse("902", "15") + "</ConsultarNfseRpsResposta>");
  c_->ConsultarNFSePorRps("15", "A", "1");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  Responde("<ConsultarNfseRpsResposta>" + CompNfseCom("902", "15", kCancelada) + "</ConsultarNfseRpsResposta>");
  c_->ConsultarNFSePorRps("15", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.NumeroNota, "902");
  EXPECT_EQ(q.CodigoVerificacao, "AB902");
  EXPECT_EQ(q.Data, dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0));
  EXPECT_EQ(q.DescSituacao, "Nota Cancelada");
  EXPECT_TRUE(q.SucessoCanc);
  EXPECT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "902");

  // A CompNfse without its Nfse: "X203".
  Responde("<ConsultarNfseRpsResposta><CompNfse>" + kCancelada + "</CompNfse></ConsultarNfseRpsResposta>");
  c_->ConsultarNFSePorRps("15", "A", "1");
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X203");
}

TEST_F(NFSeABRASF2, QueryByNumberGoesAsARangeAndLoadsEveryNote) {
  Responde("<ConsultarNfseFaixaResposta><ListaNfse>" + CompNfse("900", "15") + CompNfse("901", "16") +
           "</ListaNfse></ConsultarNfseFaixaResposta>");
  c_->ConsultarNFSePorNumero("900");
  auto& q = c_->WebService().ConsultaNFSe;
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.Metodo, tmConsultarNFSePorFaixa);
  EXPECT_EQ(q.InfConsultaNFSe().tpConsulta, tcPorFaixa);  // read back as the kind sent
  EXPECT_EQ(c_->NotasFiscais().Count(), 2);
  const std::string corpo = mock_->Pedidos().back()["body"];
  EXPECT_NE(corpo.find("<Faixa><NumeroNfseInicial>900</NumeroNfseInicial></Faixa><Pagina>1</Pagina>"),
            std::string::npos);
  // A CompNfse with its cancellation group tells the note is cancelled.
  std::string cancelada = CompNfse("903", "17");
  cancelada.insert(cancelada.size() - std::string("</CompNfse>").size(),
                   "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><CodigoCancelamento>1"
                   "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2026-03-12T08:00:00</DataHora>"
                   "</Confirmacao></NfseCancelamento>");
  Responde("<ConsultarNfseFaixaResposta><ListaNfse>" + cancelada + "</ListaNfse></ConsultarNfseFaixaResposta>");
  c_->ConsultarNFSePorNumero("903");
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.DescSituacao, "Nota Cancelada");
  EXPECT_TRUE(q.SucessoCanc);
  EXPECT_EQ(q.DataCanc, dfe::EncodeDateTime(2026, 3, 12, 8, 0, 0));
  c_->ConsultarNFSePorChave("123");
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X001");

  // An empty answer leaves none of the notes an earlier query loaded.
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  Responde("");
  c_->ConsultarNFSePorNumero("904");
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X201");
  EXPECT_EQ(c_->NotasFiscais().Count(), 0);
}

TEST_F(NFSeABRASF2, WorkflowStopsAtSchemaAndSigningFailures) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "20");
  const size_t antes = mock_->Pedidos().size();
  // A message the provider does not offer: one X001, nothing sent.
  c_->Provider()->ConfigSchemas().Validar = true;
  c_->Provider()->ConfigSchemas().RecepcionarSincrono = "***";
  c_->Emitir("9", meLoteSincrono, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X001");
  EXPECT_EQ(e.Erros()[0].Descricao, "Serviço não implementado pelo Provedor.");
  EXPECT_FALSE(e.Sucesso);
  EXPECT_EQ(c_->Status(), stNFSeIdle);
  // A query of rendered or taken services is checked against its own schema.
  for (auto campo : {&TConfigSchemas::ConsultarNFSeServicoPrestado, &TConfigSchemas::ConsultarNFSeServicoTomado}) {
    c_->Provider()->ConfigSchemas().ConsultarNFSeServicoPrestado = "nfse.xsd";
    c_->Provider()->ConfigSchemas().ConsultarNFSeServicoTomado = "nfse.xsd";
    c_->Provider()->ConfigSchemas().*campo = "***";
    TInfConsultaNFSe i;
    i.tpConsulta = campo == &TConfigSchemas::ConsultarNFSeServicoPrestado ? tcServicoPrestado : tcServicoTomado;
    i.NumeroIniNFSe = "900";
    c_->ConsultarNFSeGenerico(i);
    const auto& q = c_->WebService().ConsultaNFSe;
    ASSERT_EQ(q.Erros().Count(), 1);
    EXPECT_EQ(q.Erros()[0].Codigo, "X001");
  }

  // No certificate to sign with: one X801, nothing sent either.
  c_->Provider()->ConfigSchemas().Validar = false;
  c_->Configuracoes().Certificados().SetDadosPFX("");
  c_->Configuracoes().Certificados().SetArquivoPFX("");
  c_->Emitir("9", meLoteSincrono, false);
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X801");
  EXPECT_EQ(e.Erros()[0].Descricao.rfind("Erro ao Assinar: ", 0), 0u);
  EXPECT_EQ(c_->Status(), stNFSeIdle);
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

TEST_F(NFSeABRASF2, RenderedAndTakenServiceQueries) {
  Responde("<ConsultarNfseServicoPrestadoResposta><ListaNfse>" + CompNfse("900", "15") + CompNfse("901", "16") +
           "</ListaNfse></ConsultarNfseServicoPrestadoResposta>");
  TInfConsultaNFSe i;
  i.tpConsulta = tcServicoPrestado;
  i.tpPeriodo = tpCompetencia;
  i.DataInicial = dfe::EncodeDateTime(2026, 3, 1);
  i.DataFinal = dfe::EncodeDateTime(2026, 3, 31);
  i.CNPJTomador = "99888777000161";
  i.Pagina = 2;
  c_->ConsultarNFSeGenerico(i);
  auto& r = c_->WebService().ConsultaNFSe;
  EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  EXPECT_EQ(r.InfConsultaNFSe().tpConsulta, tcServicoPrestado);
  EXPECT_EQ(c_->NotasFiscais().Count(), 2);
  std::string corpo = mock_->Pedidos().back()["body"];
  EXPECT_NE(mock_->Pedidos().back()["soap_action"].get<std::string>().find("ConsultarNfseServicoPrestado"), std::string::npos);
  EXPECT_NE(corpo.find("<ConsultarNfseServicoPrestadoEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Prestador>"
                       "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                       "</Prestador><PeriodoCompetencia><DataInicial>2026-03-01</DataInicial><DataFinal>2026-03-31"
                       "</DataFinal></PeriodoCompetencia><Tomador><CpfCnpj><Cnpj>99888777000161</Cnpj></CpfCnpj>"
                       "</Tomador><Pagina>2</Pagina></ConsultarNfseServicoPrestadoEnvio>"),
            std::string::npos)
      << corpo;

  // Services taken: the issuer is the consultant; an answer without a list
  // holds its NFS-e under the root.
  Responde("<ConsultarNfseServicoTomadoResposta>" + CompNfse("902", "17") + "</ConsultarNfseServicoTomadoResposta>");
  i = TInfConsultaNFSe();
  i.tpConsulta = tcServicoTomado;
  i.NumeroIniNFSe = "90-2";
  i.CNPJPrestador = "99888777000161";
  i.IMPrestador = "777";
  c_->ConsultarNFSeGenerico(i);
  EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "902");
  corpo = mock_->Pedidos().back()["body"].get<std::string>();
  EXPECT_NE(corpo.find("<ConsultarNfseServicoTomadoEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Consulente>"
                       "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                       "</Consulente><NumeroNfse>902</NumeroNfse><Prestador><CpfCnpj><Cnpj>99888777000161</Cnpj>"
                       "</CpfCnpj><InscricaoMunicipal>777</InscricaoMunicipal></Prestador><Pagina>1</Pagina>"),
            std::string::npos)
      << corpo;

  // A rendered-services answer without its list is refused.
  Responde("<ConsultarNfseServicoPrestadoResposta>" + CompNfse("903", "18") +
           "</ConsultarNfseServicoPrestadoResposta>");
  i.tpConsulta = tcServicoPrestado;
  c_->ConsultarNFSeGenerico(i);
  ASSERT_EQ(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "X202");
  i.tpConsulta = tcPorCodigoVerificacao;
  c_->ConsultarNFSeGenerico(i);
  ASSERT_EQ(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "X001");
}

// The token, the RPS sequence and the link of a note reach their own
// web-service operations; a query by range names its copies after the
// numbers and the page.
TEST_F(NFSeABRASF2, TokenSequenceAndLinkReachTheirOperations) {
  Responde("<Resposta>ok</Resposta>");
  struct Caso {
    const char* acao;
    std::function<void()> chamar;
    std::function<const TNFSeWebserviceResponse&()> resposta;
  } casos[] = {
      {"urn:GerarToken", [&] { c_->GerarToken(); }, [&]() -> const TNFSeWebserviceResponse& { return c_->WebService().GerarToken; }},
      {"urn:ConsultarSeqRps", [&] { c_->ConsultarSeqRps(); },
       [&]() -> const TNFSeWebserviceResponse& { return c_->WebService().ConsultarSeqRps; }},
      {"urn:ConsultarLinkNFSe", [&] { c_->ConsultarLinkNFSe(TInfConsultaLinkNFSe{}); },
       [&]() -> const TNFSeWebserviceResponse& { return c_->WebService().ConsultaLinkNFSe; }},
  };
  for (const auto& caso : casos) {
    caso.chamar();
    const auto& r = caso.resposta();
    EXPECT_TRUE(r.Sucesso) << caso.acao << ": " << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
    ASSERT_FALSE(mock_->Pedidos().empty());
    EXPECT_NE(mock_->Pedidos().back()["soap_action"].get<std::string>().find(caso.acao), std::string::npos) << caso.acao;
    EXPECT_NE(r.EnvelopeEnvio.find("<Pedido/>"), std::string::npos) << caso.acao;
  }

  // The services the layout does not offer raise with their own label,
  // send nothing and leave the component idle.
  const struct {
    const char* rotulo;
    std::function<void()> chamar;
  } ausentes[] = {
      {"Preparar Consulta Situacao", [&] { c_->ConsultarSituacao("P1", "1"); }},
      {"Preparar Enviar Evento", [&] { c_->EnviarEvento(TInfEvento{}); }},
      {"Preparar Consultar Evento", [&] { c_->ConsultarEvento("123"); }},
      {"Preparar Consultar DFe", [&] { c_->ConsultarDFe(5); }},
      {"Preparar Consultar Param", [&] { c_->ConsultarParametros(pmAliquota, "01.01", {}, "", 3106200); }},
      {"Preparar Obter Danfse", [&] { c_->ObterDANFSE("123"); }},
  };
  for (const auto& a : ausentes) {
    const size_t enviados = mock_->Pedidos().size();
    try {
      a.chamar();
      ADD_FAILURE() << a.rotulo << ": nothing raised";
    } catch (const dfe::EFiscDFeException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Serviço ") + a.rotulo + " não implementado para este provedor.");
    }
    EXPECT_EQ(mock_->Pedidos().size(), enviados) << a.rotulo;
    EXPECT_EQ(c_->Status(), stNFSeIdle) << a.rotulo;
  }
  // Sent by a layout of its own, the situation's answer is still none this
  // layout reads: no success from an answer nobody read.
  auto* prov = dynamic_cast<TProvedorTeste*>(c_->Provider());
  ASSERT_NE(prov, nullptr);
  prov->EnviarSituacao = true;
  Responde(
      "<ConsultarSituacaoLoteRpsResposta><NumeroLote>1</NumeroLote>"
      "<Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>");
  const size_t antes = mock_->Pedidos().size();
  EXPECT_THROW(
      {
        try {
          c_->ConsultarSituacao("P1", "1");
        } catch (const dfe::EFiscDFeException& e) {
          EXPECT_STREQ(e.what(), "Serviço Tratar Retorno Consulta Situacao não implementado para este provedor.");
          throw;
        }
      },
      dfe::EFiscDFeException);
  EXPECT_EQ(mock_->Pedidos().size(), antes + 1);
  EXPECT_FALSE(c_->WebService().ConsultaSituacao.Sucesso);
  // Raised while the answer was read: the status stays there.
  EXPECT_EQ(c_->Status(), stNFSeAguardaProcesso);
  prov->EnviarSituacao = false;

  TInfConsultaNFSe i;
  i.NumeroIniNFSe = "12";
  i.Pagina = 1;
  EXPECT_EQ(PrefixoConsultaNFSe(i), "000000000000012" + std::string(15, '0') + "000001");
  i.DataInicial = dfe::EncodeDateTime(2026, 3, 1);
  i.DataFinal = dfe::EncodeDateTime(2026, 3, 31);
  EXPECT_EQ(PrefixoConsultaNFSe(i), "2026030120260331");
}

// A layout that leaves the mode to the caller: the RPS go out bare, unsigned,
// under the batch's root, with no batch around them.
TEST_F(NFSeABRASF2, AnAutomaticModeSendsTheRpsBareAndUnsigned) {
  c_->Provider()->ConfigGeral().ModoEnvio = meAutomatico;
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  c_->GerarLote("8", 50, meAutomatico);
  const auto& g = c_->WebService().Gerar;
  ASSERT_TRUE(g.Sucesso) << (g.Erros().Count() ? g.Erros()[0].Descricao : "");
  EXPECT_EQ(g.ArquivoEnvio.rfind("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Rps>", 0), 0u)
      << g.ArquivoEnvio;
  EXPECT_EQ(g.ArquivoEnvio.find("LoteRps>"), std::string::npos) << g.ArquivoEnvio;
  EXPECT_EQ(g.ArquivoEnvio.find("Signature"), std::string::npos) << g.ArquivoEnvio;
  // The synchronous batch of the same note is signed on its declaration.
  c_->Provider()->ConfigGeral().ModoEnvio = meLoteSincrono;
  c_->GerarLote("9", 50, meAutomatico);
  EXPECT_NE(g.ArquivoEnvio.find("<LoteRps"), std::string::npos) << g.ArquivoEnvio;
  EXPECT_NE(g.ArquivoEnvio.find("Signature"), std::string::npos) << g.ArquivoEnvio;
}

// A returned note's own fields: the municipal taxation's description is the
// note's (its INI carries it), a service without its country reads 0 whatever
// the list before it held, and a declaration without an Rps group gives the
// RPS from its own elements.
TEST_F(NFSeABRASF2, ANoteFileReadsItsDescriptionCountryAndAnRpsWithoutItsGroup) {
  std::string x = CompNfse("900", "15");
  x.replace(x.find("<ValoresNfse>"), 0,
            "<DescricaoCodigoTributacaoMunicípio>Consultoria em TI</DescricaoCodigoTributacaoMunicípio>");
  const std::string rps = "<Rps><IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                          "<DataEmissao>2026-03-10</DataEmissao><Status>1</Status></Rps>";
  const size_t r = x.find(rps);
  ASSERT_NE(r, std::string::npos);
  x.replace(r, rps.size(),
            "<IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
            "<ListaServicos><Servico><Valores><ValorServicos>100.00</ValorServicos></Valores>"
            "<ItemListaServico>01.01</ItemListaServico><Discriminacao>Item</Discriminacao>"
            "<CodigoMunicipio>3106200</CodigoMunicipio><CodigoPais>249</CodigoPais></Servico></ListaServicos>");
  ASSERT_TRUE(c_->NotasFiscais().LoadFromString(x));
  const TNFSe& n = c_->NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.DescricaoCodigoTributacaoMunicipio, "Consultoria em TI");
  EXPECT_NE(c_->NotasFiscais().Items(0).GerarNFSeIni().find("DescricaoCodigoTributacaoMunicipio=Consultoria em TI"),
            std::string::npos);
  EXPECT_EQ(n.Servico.CodigoPais, 0);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "A");
}

// The cancellation document's parts: the namespace text after the root's name,
// empty when the text's first '>' closes a declaration before it, and the
// request cut whatever the case of its name.
TEST_F(NFSeABRASF2, TheCancellationDocumentsPartsAreCutFromTheSentText) {
  struct {
    const char* envio;
    const char* ns;
    const char* pedido;
  } casos[] = {
      {"<CancelarNfseEnvio xmlns=\"urn:a\"><Pedido><X/></Pedido></CancelarNfseEnvio>", "xmlns=\"urn:a\"",
       "<Pedido><X/></Pedido>"},
      {"<?xml version=\"1.0\"?><CancelarNfseEnvio xmlns=\"urn:a\"><ns:pedido>1</ns:pedido></CancelarNfseEnvio>", "",
       "<ns:pedido>1</ns:pedido>"},
      {"<Outro><Pedido>2</Pedido></Outro>", "", "<Pedido>2</Pedido>"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TextoAposNomeXml(c.envio, "CancelarNfseEnvio"), c.ns) << c.envio;
    EXPECT_EQ(ElementoXml(c.envio, "Pedido", true), c.pedido) << c.envio;
  }
}

// The declaration carries its own identifier; once the RPS group is written
// the document's identifier is the RPS's.
TEST_F(NFSeABRASF2, AfterGenerationTheDocumentsIdentifierIsTheRps) {
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherRps(n, "15");
  std::string xml, alertas;
  c_->Provider()->GerarXml(n, xml, alertas);
  EXPECT_NE(xml.find("<InfDeclaracaoPrestacaoServico Id=\"Dec_15A\">"), std::string::npos) << xml;
  EXPECT_EQ(n.InfID.ID, "Rps_15A");
}

// What a file holds decides how it is read: an NFS-e when it closes an
// InfNfse, else an RPS (its declaration under the root, or the root itself);
// the note is emptied first, also when the file gives nothing to read.
TEST_F(NFSeABRASF2, AFileIsReadAsWhatItHoldsIntoAnEmptiedNote) {
  const std::string decl =
      "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>31</Numero><Serie>B</Serie><Tipo>1</Tipo>"
      "</IdentificacaoRps><DataEmissao>2026-04-01</DataEmissao><Status>1</Status></Rps><Servico><Valores>"
      "<ValorServicos>50.00</ValorServicos></Valores><Discriminacao>Limpeza</Discriminacao></Servico>"
      "</InfDeclaracaoPrestacaoServico>";
  struct {
    const char* nome;
    std::string xml;
    TtpXML tipo;
    const char* rps;
    const char* numero;
  } casos[] = {
      {"RPS under its root", "<Rps>" + decl + "</Rps>", txmlRPS, "31", ""},
      {"declaration as the root", decl, txmlRPS, "31", ""},
      {"CompNfse", CompNfse("900", "15"), txmlNFSe, "15", "900"},
      {"Nfse as the root", CompNfse("900", "15").substr(10, CompNfse("900", "15").size() - 21), txmlNFSe, "15", "900"},
      // A whole answer is not searched for its notes: nothing of its root to read.
      {"answer", "<ConsultarNfseRpsResposta><ListaNfse>" + CompNfse("900", "15") + "</ListaNfse></ConsultarNfseRpsResposta>",
       txmlNFSe, nullptr, ""},
  };
  for (const auto& caso : casos) {
    c_->NotasFiscais().Clear();
    TNotaFiscal& nota = c_->NotasFiscais().New();
    PreencherRps(nota.NFSe(), "77");
    nota.NFSe().Numero = "555";
    nota.NFSe().CodigoVerificacao = "OLD";
    ASSERT_TRUE(nota.LerXML(caso.xml)) << caso.nome;
    const TNFSe& n = nota.NFSe();
    EXPECT_EQ(n.tpXML, caso.tipo) << caso.nome;
    if (caso.rps) EXPECT_EQ(n.IdentificacaoRps.Numero, caso.rps) << caso.nome;
    EXPECT_EQ(n.Numero, caso.numero) << caso.nome;
    EXPECT_NE(n.CodigoVerificacao, "OLD") << caso.nome;
    if (caso.tipo == txmlRPS) {
      EXPECT_EQ(nota.XmlRps, caso.xml) << caso.nome;
      EXPECT_EQ(n.Servico.Discriminacao, "Limpeza") << caso.nome;
      EXPECT_EQ(n.DataEmissaoRps, dfe::EncodeDateTime(2026, 4, 1)) << caso.nome;
    }
  }
}

// A taker whose identification holds the foreign address is abroad.
TEST_F(NFSeABRASF2, ATakersIdentificationMayHoldItsAddressAbroad) {
  std::string x = CompNfse("900", "15");
  x.replace(x.find("</InfDeclaracaoPrestacaoServico>"), 0,
            "<Tomador><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
            "<EnderecoExterior><CodigoPais>249</CodigoPais><EnderecoCompletoExterior>5th Avenue 10, New York"
            "</EnderecoCompletoExterior></EnderecoExterior></IdentificacaoTomador>"
            "<RazaoSocial>John Doe</RazaoSocial></Tomador>");
  ASSERT_TRUE(c_->NotasFiscais().LoadFromString(x));
  const TEndereco& e = c_->NotasFiscais().Items(0).NFSe().Tomador.Endereco;
  EXPECT_EQ(e.CodigoPais, 249);
  EXPECT_EQ(e.UF, "EX");
  EXPECT_EQ(e.Endereco, "5th Avenue 10, New York");
}

// A note's values are read with "." or "," as the decimal mark; an empty or
// unreadable value reads as 0 and the rest of the note is still read.
TEST_F(NFSeABRASF2, ANotesValuesTakeEitherDecimalMark) {
  struct {
    const char* texto;
    double valor;
  } casos[] = {{"10,50", 10.50}, {"10.50", 10.50}, {"", 0}, {"x", 0}};
  for (const auto& caso : casos) {
    const std::string t = caso.texto;
    const std::string rps =
        "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>31</Numero><Serie>B</Serie><Tipo>1</Tipo>"
        "</IdentificacaoRps><DataEmissao>2026-04-01</DataEmissao><Status>1</Status></Rps><Servico><Valores>"
        "<ValorServicos>" + t + "</ValorServicos><ValorDeducoes>" + t + "</ValorDeducoes><Aliquota>" + t +
        "</Aliquota></Valores><Discriminacao>Limpeza</Discriminacao></Servico></InfDeclaracaoPrestacaoServico>";
    c_->NotasFiscais().Clear();
    TNotaFiscal& nota = c_->NotasFiscais().New();
    ASSERT_TRUE(nota.LerXML(rps)) << t;
    const TNFSe& n = nota.NFSe();
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, caso.valor) << t;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorDeducoes, caso.valor) << t;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, caso.valor) << t;
    EXPECT_EQ(n.Servico.Discriminacao, "Limpeza") << t;
  }
}

// The free texts go out with the provider's line-break text for the
// web-service line-break mark they carry and for a line break typed in
// them, and a note read back has its line breaks again.
TEST_F(NFSeABRASF2, FreeTextsCarryTheProvidersLineBreakText) {
  c_->Configuracoes().WebServices().QuebradeLinha = "|";
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherRps(n, "15");
  n.Servico.Discriminacao = "Manutencao|Troca de pecas\r\nRevisao";
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<Discriminacao>Manutencao;Troca de pecas;Revisao</Discriminacao>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find('|'), std::string::npos) << xml;
  TNotaFiscal& lida = c_->NotasFiscais().New();
  ASSERT_TRUE(lida.LerXML(xml));
  EXPECT_EQ(lida.NFSe().Servico.Discriminacao, "Manutencao\r\nTroca de pecas\r\nRevisao");
}

// The batch's message list is read once, also when it is the list the
// caller names: read again as the batch's, each of its messages would be
// reported twice.
TEST_F(NFSeABRASF2, TheBatchsMessageListIsReadOnceWhenItIsTheListNamed) {
  auto* p = dynamic_cast<TFiscNFSeProviderABRASFv2*>(c_->Provider());
  ASSERT_NE(p, nullptr);
  dfe::TFiscXmlDocument d;
  d.LoadFromXml("<R><ListaMensagemRetornoLote><MensagemRetorno><Codigo>E5</Codigo><Mensagem>Lote</Mensagem>"
                "</MensagemRetorno><MensagemRetorno><Codigo>E6</Codigo><Mensagem>RPS</Mensagem></MensagemRetorno>"
                "</ListaMensagemRetornoLote></R>");
  for (const char* lista : {"ListaMensagemRetorno", "ListaMensagemRetornoLote"}) {
    TNFSeEmiteResponse r;
    p->LerMensagensRetorno(d.Root(), r, lista, "MensagemRetorno");
    ASSERT_EQ(r.Erros().Count(), 2) << lista;
    EXPECT_EQ(r.Erros()[0].Codigo, "E5") << lista;
    EXPECT_EQ(r.Erros()[1].Codigo, "E6") << lista;
  }
}

// The countries and the municipality of incidence are the numbers their
// digits make, whatever else the text holds.
TEST_F(NFSeABRASF2, ANoteFilesCountriesAndIncidenceAreTheirDigits) {
  std::string x = CompNfse("900", "15");
  x.replace(x.find("<ExigibilidadeISS>"), 0, "<CodigoPais>01.058</CodigoPais>");
  x.replace(x.find("</Servico>"), 0, "<MunicipioIncidencia>3106200A</MunicipioIncidencia>");
  x.replace(x.find("</InfDeclaracaoPrestacaoServico>"), 0,
            "<Tomador><RazaoSocial>Cliente</RazaoSocial><EnderecoExterior><EnderecoCompletoExterior>Rue 1"
            "</EnderecoCompletoExterior><CodigoPais>-249</CodigoPais></EnderecoExterior></Tomador>");
  ASSERT_TRUE(c_->NotasFiscais().LoadFromString(x));
  const TNFSe& n = c_->NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.Servico.CodigoPais, 1058);
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 3106200);
  EXPECT_EQ(n.Servico.xMunicipioIncidencia, "Belo Horizonte/MG");
  EXPECT_EQ(n.Tomador.Endereco.CodigoPais, 249);
  EXPECT_EQ(n.Tomador.Endereco.UF, "EX");
}

// A date of the NFS-e that does not read stops the reading there: the note
// keeps what was read before it, and nothing of what follows (the credit,
// the second link, the key).
TEST_F(NFSeABRASF2, ANoteKeepsWhatWasReadBeforeADateThatDoesNotRead) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  std::string comp = CompNfse("900", "15");
  comp.replace(comp.find("<ValoresNfse>"), 0,
               "<OutrasInformacoes>Pedido 9</OutrasInformacoes><Competencia>ontem</Competencia>"
               "<LinkNota>http://nota/900</LinkNota><ValorCredito>5.00</ValorCredito>"
               "<ChaveAcesso>K900</ChaveAcesso>");
  Responde("<EnviarLoteRpsSincronoResposta><Protocolo>P9</Protocolo><ListaNfse>" + comp +
           "</ListaNfse></EnviarLoteRpsSincronoResposta>");
  c_->Emitir("4", meLoteSincrono, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X999");
  const TNFSe& n = c_->NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.Numero, "900");
  EXPECT_EQ(n.OutrasInformacoes, "Pedido 9");
  EXPECT_EQ(n.Link, "");
  EXPECT_DOUBLE_EQ(n.ValorCredito, 0);
  EXPECT_EQ(n.ChaveAcesso, "");
}

}  // namespace
}  // namespace quinvo::nfse
