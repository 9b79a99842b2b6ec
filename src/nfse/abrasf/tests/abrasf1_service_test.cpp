// The ABRASF 1 base through a municipal provider of the tests (SOAP 1.1)
// against the loopback double: the asynchronous batch, the batch status and
// batch query, the queries by RPS and by number or period, cancellation,
// and the services the layout does not offer.
#include <gtest/gtest.h>

#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/component/provider_manager.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

// Sends the six ABRASF 1 services through one helper. The first argument of the overrides is
// unused, because the message alone goes into the SOAP body.
class TWebserviceV1 : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  // The action is a fixed prefix followed by the service name, which is the sole difference
  // between the calls. The message is also stored in FPMsgOrig before sending.
  std::string Chamar(const char* acao, const std::string& m) {
    FPMsgOrig = m;
    return Executar(std::string("http://nfse.abrasf.org.br/") + acao, m, {}, {});
  }
  std::string Recepcionar(const std::string&, const std::string& m) override { return Chamar("RecepcionarLoteRps", m); }
  std::string ConsultarSituacao(const std::string&, const std::string& m) override {
    return Chamar("ConsultarSituacaoLoteRps", m);
  }
  std::string ConsultarLote(const std::string&, const std::string& m) override { return Chamar("ConsultarLoteRps", m); }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override {
    return Chamar("ConsultarNfsePorRps", m);
  }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override { return Chamar("ConsultarNfse", m); }
  std::string Cancelar(const std::string&, const std::string& m) override { return Chamar("CancelarNfse", m); }
};

// A municipal provider reduced to what the tests need. The using declarations make EnvolverRps and
// ObterIDSignature public so that two tests can call them directly.
class TProvedorV1 : public TFiscNFSeProviderABRASFv1 {
 public:
  using TFiscNFSeProviderABRASFv1::TFiscNFSeProviderABRASFv1;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGinfes"; }
  using TFiscNFSeProviderABRASFv1::EnvolverRps;
  using TFiscNFSeProviderABRASFv1::ObterIDSignature;
  // The base runs first and the changes come after it; in the other order the base configuration
  // could overwrite them. Signing the RPS is turned on because the batch test verifies that
  // signature.
  void Configuracao() override {
    TFiscNFSeProviderABRASFv1::Configuracao();
    FConfigAssinar.Rps = true;
    FConfigSchemas.Validar = false;  // no published ABRASF set here
  }

 protected:
  // Builds a new webservice for the requested method, with the address that method resolves to,
  // and hands its ownership to the caller.
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    return std::make_unique<TWebserviceV1>(FAOwner, m, GetWebServiceURL(m));
  }
};

// The body is inserted as it is, without escaping, so callers must pass well-formed XML.
std::string Envelope(const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}

// The expected values follow from the arguments: Nfse("900", "15") has Id N900, number 900,
// verification code CV900 and RPS 15. Changing these patterns breaks the checks that name N900,
// CV900 or CV901.
std::string Nfse(const std::string& numero, const std::string& rps) {
  return "<Nfse><InfNfse Id=\"N" + numero + "\"><Numero>" + numero + "</Numero><CodigoVerificacao>CV" + numero +
         "</CodigoVerificacao><DataEmissao>2026-03-10T10:00:00</DataEmissao><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><Servico><Valores><ValorServicos>100.00"
         "</ValorServicos></Valores><ItemListaServico>1401</ItemListaServico></Servico><PrestadorServico>"
         "<IdentificacaoPrestador><Cnpj>11222333000181</Cnpj></IdentificacaoPrestador></PrestadorServico>"
         "</InfNfse></Nfse>";
}

// The text may be empty: the batch status test uses that to check that such a message is dropped.
std::string Mensagem(const std::string& codigo, const std::string& texto) {
  return "<MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>" + texto + "</Mensagem><Correcao>C</Correcao>"
         "</MensagemRetorno>";
}

// Fills what a valid RPS needs in these tests. The provider's number and registration match the
// issuer configured in SetUp, and the serial "A" matches what Nfse() returns, so answers can be
// related to these notes.
void PreencherRps(TNFSe& n, const std::string& numero) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente Teste";
  n.Servico.ItemListaServico = "14.01";
  n.Servico.Discriminacao = "Teste";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2;
}

// The HTTP double is started once for the suite, while the component and its document directory
// are made anew for each test. Configuration changes therefore do not leak between tests, but the
// double's list of received requests can.
class NFSeABRASF1 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(Saida() / "abrasf1" / std::to_string(::getpid()));
    mock_ = new TMockNFSe(*dir_ / "mock");
  }
  // Released in the reverse of the order of creation, as the double was given a directory below
  // dir_.
  static void TearDownTestSuite() {
    delete mock_;
    delete dir_;
  }
  void SetUp() override {
    // Each test works in a directory named after itself, emptied first, so a file found there was
    // written by this run.
    docs_ = *dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(docs_);
    // Just the reception address is listed, yet queries and cancellation are also expected at the
    // double under /ginfes. A test with a separate address per service would have to extend this
    // table.
    const std::string servicos = "[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=Ginfes\nVersao=1.00\n[Ginfes]\n"
                                 "Versao=1.00\nHomRecepcionar=" + mock_->Url("/ginfes") + "\n";
    // The factory is passed in so that the component builds TProvedorV1 instead of the provider
    // the table would lead to.
    c_ = NovoComponente(servicos, docs_, mock_->Ca(), &TFiscNFSeXProvider::Criar<TProvedorV1>);
    // Replaces the waiting between the component's own follow-up calls with nothing, so the tests
    // do not sleep.
    c_->Aguardar = [](unsigned) {};
    auto& e = c_->Configuracoes().Geral().Emitente;
    // Written with punctuation on purpose: the requests checked below carry the digits alone,
    // 11222333000181.
    e.CNPJ = "11.222.333/0001-81";
    e.InscMun = "12345";
    c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    // Fatal, because the tests use the provider without checking it again.
    ASSERT_NE(c_->Provider(), nullptr);
    EXPECT_EQ(c_->Provider()->NomeClasse(), "TFiscNFSeProviderGinfes");
  }
  // Sets the answer for a POST to /ginfes. It must run before the call under test, and again
  // whenever another answer is wanted.
  void Responder(const std::string& corpo) {
    mock_->Cenario({{"POST /ginfes", Resposta(Envelope(corpo), 200, "text/xml")}});
  }
  // The body of the last request holding the given root (the component
  // follows some services with queries of its own).
  std::string Enviado(const std::string& raiz = {}) {
    const auto p = mock_->Pedidos();
    // Walks from the newest request to the oldest. The search is for "<" plus the name with no
    // closing bracket, so a root with attributes is found too. An empty name returns the newest
    // body.
    for (auto i = p.rbegin(); i != p.rend(); ++i) {
      const std::string corpo = (*i)["body"].get<std::string>();
      if (raiz.empty() || corpo.find("<" + raiz) != std::string::npos) return corpo;
    }
    // When nothing matches, the empty text makes the caller's search for content fail instead of
    // stopping the test here.
    return {};
  }
  // Joins the codes in order, each followed by a blank, as in "X001 X111 ". One comparison then
  // covers which errors came, how many and in what order, and the trailing blank belongs to the
  // expected text.
  static std::string Erros(const TNFSeWebserviceResponse& r) {
    std::string s;
    for (const auto& e : r.Erros()) s += e->Codigo + " ";
    return s;
  }
  static fs::path* dir_;
  static TMockNFSe* mock_;
  fs::path docs_;
  std::unique_ptr<TFiscNFSeX> c_;
};
fs::path* NFSeABRASF1::dir_ = nullptr;
TMockNFSe* NFSeABRASF1::mock_ = nullptr;

TEST_F(NFSeABRASF1, AsynchronousBatchCarriesTheSignedRpsAndReturnsItsProtocol) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  Responder("<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento>2026-03-10T10:01:02"
            "</DataRecebimento><Protocolo>P77</Protocolo></EnviarLoteRpsResposta>");
  c_->Emitir("7", meAutomatico, false);
  // A reference, not a copy: the second Emitir in this test is checked through the same name.
  const auto& e = c_->WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << Erros(e);
  // The automatic mode resolves to the asynchronous batch for this provider.
  EXPECT_EQ(e.ModoEnvio, meLoteAssincrono);
  EXPECT_EQ(e.Protocolo, "P77");
  EXPECT_EQ(e.Data, dfe::EncodeDateTime(2026, 3, 10, 10, 1, 2));
  const std::string corpo = Enviado("EnviarLoteRpsEnvio");
  const size_t a = corpo.find("<EnviarLoteRpsEnvio"), b = corpo.find("</EnviarLoteRpsEnvio>");
  ASSERT_NE(a, std::string::npos) << corpo;
  // 21 is the length of "</EnviarLoteRpsEnvio>", so the slice includes the closing tag. The ASSERT
  // before it matters because substr throws when its start is npos.
  const std::string lote = corpo.substr(a, b + 21 - a);
  Gravar(Saida() / "abrasf1-lote-assincrono.xml", MessageOutOfEnvelope(corpo, "EnviarLoteRpsEnvio"));
  EXPECT_NE(lote.find("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                      "<LoteRps Id=\"Lote_7\"><NumeroLote>7</NumeroLote><Cnpj>11222333000181</Cnpj>"
                      "<InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>1</QuantidadeRps><ListaRps><Rps>"),
            std::string::npos)
      << lote;
  EXPECT_EQ(lote.find("versao="), std::string::npos);
  // The message is signed as it stands before the envelope wraps it.
  Gravar(Saida() / "abrasf1-envelope-assincrono.xml", corpo);
  // The slice comes straight from the transmitted body rather than from a rebuilt document, so the
  // check covers the text as sent. An empty result means that no problem was reported.
  EXPECT_EQ(VerificarAssinatura(lote, "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd:InfRps", mock_->Ca()), "");

  // An answer with neither a message nor a protocol took no batch.
  Responder("<EnviarLoteRpsResposta><NumeroLote>8</NumeroLote></EnviarLoteRpsResposta>");
  c_->Emitir("8", meAutomatico, false);
  // The first call had succeeded, so this also shows that success is reset for a new batch.
  EXPECT_FALSE(e.Sucesso);
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X201");
  EXPECT_EQ(e.Erros()[0].Descricao, "WebService não retornou o Protocolo do Lote.");
}

// The RPS of a list: its first start tag becomes <Rps>, with the type
// prefix when the layout has one, whether or not the RPS has a namespace.
TEST_F(NFSeABRASF1, TheListWrapsEachRpsUnderTheTypePrefix) {
  // The component hands out its provider through a base interface, and the cast reaches the
  // members that TProvedorV1 made public.
  auto* p = dynamic_cast<TProvedorV1*>(c_->Provider());
  ASSERT_NE(p, nullptr);
  // Just the start tag is replaced. With prefix "tc", the tag <Declaracao a="1"> becomes <tc:Rps>,
  // its attribute goes with it, and the closing </Declaracao> stays as it was.
  struct Caso {
    const char* prefixoTS;
    const char* rps;
    const char* esperado;
  } casos[] = {
      {"", "<Rps xmlns=\"urn:t\"><InfRps Id=\"R1\"/></Rps>", "<Rps><InfRps Id=\"R1\"/></Rps>"},
      {"tc", "<Rps xmlns=\"urn:t\"><InfRps Id=\"R1\"/></Rps>", "<tc:Rps><InfRps Id=\"R1\"/></Rps>"},
      {"tc", "<Declaracao a=\"1\"><InfRps/></Declaracao>", "<tc:Rps><InfRps/></Declaracao>"},
      // A bare <Rps> anywhere: no prefix, whatever the layout's.
      {"tc", "<Declaracao a=\"1\"><Rps>1</Rps></Declaracao>", "<Rps><Rps>1</Rps></Declaracao>"},
  };
  // The configured namespace is emptied, while the first two inputs still carry one of their own.
  // It disappears along with the start tag that held it.
  p->ConfigMsgDados().XmlRps.xmlns.clear();
  for (const auto& caso : casos) {
    p->ConfigMsgDados().PrefixoTS = caso.prefixoTS;
    EXPECT_EQ(p->EnvolverRps(caso.rps), caso.esperado) << caso.prefixoTS << " " << caso.rps;
  }
}

// The signature's own Id: the configured value followed by the whole
// identifier of the first element of that name; none without a value.
TEST_F(NFSeABRASF1, TheSignatureIdCarriesTheSignedElementsWholeIdentifier) {
  auto* p = dynamic_cast<TProvedorV1*>(c_->Provider());
  ASSERT_NE(p, nullptr);
  const std::string x = "<Rps><InfRps Id=\"Rps_15_A\"><Numero>15</Numero></InfRps></Rps>";
  // The result starts with a blank so that it can be placed directly inside a start tag. For
  // InfRps, "ASS_" and "Rps_15_A" are joined whole, not reduced to the number 15.
  struct Caso {
    const char* valor;
    const char* elemento;
    const char* esperado;
  } casos[] = {
      {"", "InfRps", ""},
      {"ASS_", "InfRps", " Id=\"ASS_Rps_15_A\""},
      {"ASS_", "Numero", " Id=\"ASS_\""},  // an element without the attribute
  };
  for (const auto& caso : casos) {
    p->ConfigAssinar().IdSignatureValue = caso.valor;
    EXPECT_EQ(p->ObterIDSignature(x, caso.elemento, "Id"), caso.esperado) << caso.valor << " " << caso.elemento;
  }
}

TEST_F(NFSeABRASF1, BatchChecksComeBeforeAnythingIsSent) {
  // The double serves the whole suite, so its count need not be zero here. The test compares
  // before and after instead.
  const size_t antes = mock_->Pedidos().size();
  // The first case shows that the checks accumulate: no batch number, no notes and an unavailable
  // mode give four codes in one pass. The unitary and test modes fail even with a good number and
  // note, and 51 notes exceed what a batch accepts.
  struct Caso {
    TmodoEnvio modo;
    const char* lote;
    int notas;
    const char* esperado;
  } casos[] = {
      {meLoteSincrono, "", 0, "X001 X111 X002 X005 "},
      {meUnitario, "1", 1, "X001 "},
      {meTeste, "1", 1, "X001 "},
      {meLoteAssincrono, "1", 51, "X003 "},
  };
  for (const auto& c : casos) {
    // Without this the notes of earlier cases would remain, and the last one would hold 53 instead
    // of 51.
    c_->NotasFiscais().Clear();
    for (int i = 1; i <= c.notas; ++i) PreencherRps(c_->NotasFiscais().New().NFSe(), std::to_string(i));
    c_->Emitir(c.lote, c.modo, false);
    EXPECT_EQ(Erros(c_->WebService().Emite), c.esperado) << c.modo;
  }
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

TEST_F(NFSeABRASF1, BatchStatusFollowsTheReturnedMessages) {
  Responder("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>4</Situacao>"
            "</ConsultarSituacaoLoteRpsResposta>");
  c_->ConsultarSituacao("P77");
  // Bound once and read after three calls, so it also shows that a new query replaces the previous
  // result.
  auto& s = c_->WebService().ConsultaSituacao;
  EXPECT_TRUE(s.Sucesso);
  EXPECT_EQ(s.NumeroLote, "7");
  // The answer contains just the digit 4; the description is supplied by the component.
  EXPECT_EQ(s.DescSituacao, "Lote Processado com Sucesso");
  const std::string corpo = Enviado();
  EXPECT_NE(corpo.find("<ConsultarSituacaoLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                       "<Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                       "</Prestador><Protocolo>P77</Protocolo>"),
            std::string::npos)
      << corpo;

  // Any returned message is an error and the batch reads as processed with
  // error whatever it said; a message without text is dropped.
  Responder("<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao><ListaMensagemRetorno>" + Mensagem("E4", "") +
            Mensagem("E10", "Lote com erro") + "</ListaMensagemRetorno></ConsultarSituacaoLoteRpsResposta>");
  c_->ConsultarSituacao("P77");
  EXPECT_FALSE(s.Sucesso);
  // E4 came with empty text and is dropped, which leaves E10 alone.
  EXPECT_EQ(Erros(s), "E10 ");
  // The answer said 4, and the returned message overrides it with 3.
  EXPECT_EQ(s.Situacao, "3");
  EXPECT_EQ(s.DescSituacao, "Lote Processado com Erro");

  c_->ConsultarSituacao("");
  // An empty protocol is reported by itself: E10 from the query before is gone.
  EXPECT_EQ(Erros(s), "X101 ");
}

TEST_F(NFSeABRASF1, BatchQueryReadsEveryNFSeOfTheList) {
  // The RPS numbers 15 and 16 are the ones the answer below names, so its notes have loaded
  // counterparts.
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  PreencherRps(c_->NotasFiscais().New().NFSe(), "16");
  // One CompNfse wraps two tcCompNfse; the other list element is ComplNfse.
  Responder("<ConsultarLoteRpsResposta><SituacaoLoteRps>4</SituacaoLoteRps><ListaNfse><ComplNfse><tcCompNfse>" +
            Nfse("900", "15") + "</tcCompNfse><tcCompNfse>" + Nfse("901", "16") +
            "<NfseCancelamento><Confirmacao><InfConfirmacaoCancelamento><Sucesso>true</Sucesso>"
            "<DataHora>2026-03-11T09:00:00</DataHora></InfConfirmacaoCancelamento></Confirmacao></NfseCancelamento>"
            "</tcCompNfse></ComplNfse></ListaNfse></ConsultarLoteRpsResposta>");
  c_->ConsultarLoteRps("P77");
  auto& l = c_->WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.Situacao, "4");
  // Two notes inside a single ComplNfse still give two summaries.
  ASSERT_EQ(l.Resumos().Count(), 2);
  EXPECT_EQ(l.Resumos()[0].NumeroNota, "900");
  EXPECT_EQ(l.Resumos()[1].NumeroRps, "16");
  // The response's own fields describe the last note read, 901, which is also the cancelled one;
  // the first note is reached through its summary.
  EXPECT_EQ(l.CodigoVerificacao, "CV901");
  EXPECT_EQ(l.DescSituacao, "Nota Cancelada");
  // Two notes and not four: the answer does not add to the RPS already loaded.
  ASSERT_EQ(c_->NotasFiscais().Count(), 2);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "900");
  EXPECT_EQ(c_->NotasFiscais().Items(1).NFSe().SituacaoNfse, snCancelado);
  // The returned note has been written to disk under the name it reports.
  EXPECT_TRUE(fs::exists(c_->NotasFiscais().Items(1).NomeArq));

  // An answer with messages reads neither the situation nor the list.
  Responder("<ConsultarLoteRpsResposta><SituacaoLoteRps>4</SituacaoLoteRps><ListaMensagemRetorno>" +
            Mensagem("E92", "Lote em processamento") + "</ListaMensagemRetorno><ListaNfse><CompNfse>" +
            Nfse("902", "17") + "</CompNfse></ListaNfse></ConsultarLoteRpsResposta>");
  c_->ConsultarLoteRps("P77");
  EXPECT_EQ(Erros(l), "E92 ");
  EXPECT_EQ(l.Situacao, "3");
  // The two summaries of the earlier query are gone, and note 902 beside the message is not read.
  EXPECT_EQ(l.Resumos().Count(), 0);

  Responder("<ConsultarLoteRpsResposta><SituacaoLoteRps>4</SituacaoLoteRps><ListaNfse/></ConsultarLoteRpsResposta>");
  c_->ConsultarLoteRps("P77");
  // X203 stands for a list that is there but empty; the case after it, with no list element at
  // all, gives X202.
  EXPECT_EQ(Erros(l), "X203 ");
  Responder("<ConsultarLoteRpsResposta><SituacaoLoteRps>4</SituacaoLoteRps></ConsultarLoteRpsResposta>");
  c_->ConsultarLoteRps("P77");
  EXPECT_EQ(Erros(l), "X202 ");
}

TEST_F(NFSeABRASF1, QueryByRpsLeavesTheReturnedNFSeAlone) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  PreencherRps(c_->NotasFiscais().New().NFSe(), "16");
  Responder("<ConsultarNfseRpsResposta><CompNfse>" + Nfse("900", "15") + "</CompNfse></ConsultarNfseRpsResposta>");
  c_->ConsultarNFSePorRps("15", "A", "1");
  const auto& r = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  // This is the Id attribute of InfNfse, not the note number.
  EXPECT_EQ(r.idNota, "N900");
  EXPECT_EQ(r.NumeroNota, "900");
  EXPECT_EQ(r.CodigoVerificacao, "CV900");
  // Two RPS were loaded and one note remains: the unrelated RPS 16 is gone once the answer is
  // read.
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "900");
  EXPECT_NE(Enviado().find("<ConsultarNfseRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                           "<IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                           "<Prestador><Cnpj>"),
            std::string::npos);
}

// The query by RPS names the substitute note where the answer has one, and
// the next query starts without it.
TEST_F(NFSeABRASF1, QueryByRpsNamesTheSubstituteNoteOfItsAnswerOnly) {
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  Responder("<ConsultarNfseRpsResposta><CompNfse>" + Nfse("900", "15") +
            "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>905</NfseSubstituidora></SubstituicaoNfse>"
            "</NfseSubstituicao></CompNfse></ConsultarNfseRpsResposta>");
  c_->ConsultarNFSePorRps("15", "A", "1");
  const auto& r = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.NumNotaSubstituidora, "905");
  // The description follows from the substitute's number, since the answer has no situation field.
  EXPECT_EQ(r.DescSituacao, "Nota Substituida");

  Responder("<ConsultarNfseRpsResposta><CompNfse>" + Nfse("901", "15") + "</CompNfse></ConsultarNfseRpsResposta>");
  c_->ConsultarNFSePorRps("15", "A", "1");
  ASSERT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.NumeroNota, "901");
  EXPECT_EQ(r.NumNotaSubstituidora, "");
  // The cast reads the member through the base class, so a base field hidden by one of the same
  // name would be noticed if it still held 905.
  EXPECT_EQ(static_cast<const TNFSeWebserviceResponse&>(r).NumNotaSubstituidora, "");
}

TEST_F(NFSeABRASF1, NFSeQueryByNumberOrPeriod) {
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorFaixa;
  c_->ConsultarNFSeGenerico(i);
  // The range type with nothing else filled in ends with X001, without an answer having been set.
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X001 ");

  Responder("<ConsultarNfseResposta><ListaNfse><CompNfse>" + Nfse("900", "15") + "</CompNfse><CompNfse>" +
            Nfse("901", "16") + "</CompNfse></ListaNfse></ConsultarNfseResposta>");
  // Starts from a fresh object so that nothing from the range query above carries over.
  i = TInfConsultaNFSe();
  i.tpConsulta = tcPorPeriodo;
  i.DataInicial = dfe::EncodeDateTime(2026, 3, 1);
  // The time of 23:59 is there to show that the request carries dates alone: DataFinal is sent as
  // 2026-03-31.
  i.DataFinal = dfe::EncodeDateTime(2026, 3, 31, 23, 59, 0);
  // The element is chosen by length after the punctuation is removed: 14 digits go out as Cnpj,
  // and the 11 digits below go out as Cpf.
  i.CNPJTomador = "99.888.777/0001-61";
  i.CNPJInter = "12345678909";
  i.RazaoInter = "Intermediaria";
  c_->ConsultarNFSeGenerico(i);
  const auto& r = c_->WebService().ConsultaNFSe;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(c_->NotasFiscais().Count(), 2);
  EXPECT_EQ(r.Resumos().Count(), 2);
  const std::string corpo = Enviado();
  EXPECT_NE(corpo.find("</Prestador><PeriodoEmissao><DataInicial>2026-03-01</DataInicial><DataFinal>2026-03-31"
                       "</DataFinal></PeriodoEmissao><Tomador><CpfCnpj><Cnpj>99888777000161</Cnpj></CpfCnpj>"
                       "</Tomador><IntermediarioServico><RazaoSocial>Intermediaria</RazaoSocial><CpfCnpj><Cpf>"
                       "12345678909</Cpf></CpfCnpj></IntermediarioServico></ConsultarNfseEnvio>"),
            std::string::npos)
      << corpo;
  // A query by period must not carry a number group as well.
  EXPECT_EQ(corpo.find("NumeroNfse"), std::string::npos);
}

// A query by number signs under the query's switch, a query by period under
// the range query's: each is signed only when its own switch is on.
TEST_F(NFSeABRASF1, NFSeQuerySignsUnderTheSwitchOfItsKind) {
  const std::string resposta = "<ConsultarNfseResposta><ListaNfse><CompNfse>" + Nfse("900", "15") +
                               "</CompNfse></ListaNfse></ConsultarNfseResposta>";
  // For both kinds, one case turns on the right switch alone and the other turns on the wrong one
  // alone. A query that looked at the other switch, or at either of them, would fail.
  struct Caso {
    TtpConsulta tipo;
    bool porNumero, porFaixa, assinada;
  };
  for (const Caso& k : {Caso{tcPorNumero, true, false, true}, Caso{tcPorNumero, false, true, false},
                        Caso{tcPorPeriodo, false, true, true}, Caso{tcPorPeriodo, true, false, false}}) {
    c_->Provider()->ConfigAssinar().ConsultarNFSe = k.porNumero;
    c_->Provider()->ConfigAssinar().ConsultarNFSePorFaixa = k.porFaixa;
    Responder(resposta);
    TInfConsultaNFSe i;
    i.tpConsulta = k.tipo;
    // The numbers are filled in for both kinds; the dates are added for the period, and the type
    // decides which query is made.
    i.NumeroIniNFSe = i.NumeroFinNFSe = "900";
    if (k.tipo == tcPorPeriodo) {
      i.DataInicial = dfe::EncodeDateTime(2026, 3, 1);
      i.DataFinal = dfe::EncodeDateTime(2026, 3, 31);
    }
    c_->ConsultarNFSeGenerico(i);
    EXPECT_TRUE(c_->WebService().ConsultaNFSe.Sucesso) << Erros(c_->WebService().ConsultaNFSe);
    const std::string corpo = Enviado("ConsultarNfseEnvio");
    // The signature is detected by its element name in the sent body. The comparison gives a
    // boolean, so the unsigned cases are checked as strictly as the signed ones.
    EXPECT_EQ(corpo.find("SignatureValue") != std::string::npos, k.assinada)
        << k.tipo << " " << k.porNumero << k.porFaixa << "\n" << corpo;
  }
}

TEST_F(NFSeABRASF1, CancellationWithAndWithoutItsConfirmationGroup) {
  TInfCancelamento i;
  i.NumeroNFSe = "900";
  i.CodCancelamento = "1";
  // The request as the answer echoes it. Its Id "Canc_900" is deliberately unlike the one the
  // component sends, so the checks can tell which of the two was read.
  const std::string pedido =
      "<Pedido><InfPedidoCancelamento Id=\"Canc_900\"><IdentificacaoNfse><Numero>900</Numero><Cnpj>11222333000181"
      "</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio>"
      "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>";
  Responder("<CancelarNfseResposta><Cancelamento><Confirmacao>" + pedido +
            "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2026-03-12T08:00:00</DataHora>"
            "</InfConfirmacaoCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>");
  c_->CancelarNFSe(i);
  auto& c = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(c.Sucesso) << Erros(c);
  EXPECT_EQ(c.RetCancelamento().Situacao, "Cancelado");
  EXPECT_EQ(c.RetCancelamento().Sucesso, "true");
  // Comes from the echoed request in the answer; the Id that was sent is longer, as the check of
  // the body below shows.
  EXPECT_EQ(c.RetCancelamento().Pedido().InfID.ID, "Canc_900");
  EXPECT_EQ(c.RetCancelamento().Pedido().IdentificacaoNfse.CodigoMunicipio, "3550308");
  // Fatal, because the next line opens this path.
  ASSERT_FALSE(c.PathNome.empty());
  const std::string doc = Ler(c.PathNome);
  // Filed as the text it is, without a declaration put in front.
  EXPECT_EQ(doc.rfind("<Cancelamento xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><Pedido>", 0), 0u)
      << doc;
  EXPECT_NE(doc.find("</Pedido><InfConfirmacaoCancelamento>"), std::string::npos) << doc;
  const std::string corpo = Enviado("CancelarNfseEnvio");
  // The Id sent is "Canc_" followed by the CNPJ 11222333000181, the registration 12345 and the
  // note number 900, with no separators.
  EXPECT_NE(corpo.find("<CancelarNfseEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><Pedido>"
                       "<InfPedidoCancelamento Id=\"Canc_1122233300018112345900\"><IdentificacaoNfse><Numero>900"
                       "</Numero><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                       "<CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1"
                       "</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>"),
            std::string::npos)
      << corpo;

  // Without the confirmation group: cancelled by the confirmation's own
  // date, no document, no success text.
  Responder("<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><DataHoraCancelamento>"
            "2026-03-12T08:00:00</DataHoraCancelamento>" + pedido +
            "</Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>");
  c_->CancelarNFSe(i);
  EXPECT_TRUE(c.Sucesso) << Erros(c);
  EXPECT_EQ(c.RetCancelamento().Situacao, "Cancelado");
  // The first cancellation left "true" and a path here, so the empty values also show that both
  // are reset by a new call.
  EXPECT_EQ(c.RetCancelamento().Sucesso, "");
  EXPECT_EQ(c.PathNome, "");

  // An empty Cancelamento gives X204, and an answer without that group gives X209. A message from
  // the service does not end the reading: E79 is recorded first and X209 follows.
  struct Caso {
    std::string resposta;
    const char* esperado;
  } falhas[] = {
      {"<CancelarNfseResposta><Cancelamento/></CancelarNfseResposta>", "X204 "},
      {"<CancelarNfseResposta/>", "X209 "},
      {"<CancelarNfseResposta><ListaMensagemRetorno>" + Mensagem("E79", "Nota já cancelada") +
           "</ListaMensagemRetorno></CancelarNfseResposta>",
       "E79 X209 "},
  };
  for (const auto& f : falhas) {
    Responder(f.resposta);
    c_->CancelarNFSe(i);
    EXPECT_FALSE(c.Sucesso);
    EXPECT_EQ(Erros(c), f.esperado) << f.resposta;
  }
  // Without a cancellation code the check stops at X109, and the errors of the previous case are
  // not carried along.
  i.CodCancelamento.clear();
  c_->CancelarNFSe(i);
  EXPECT_EQ(Erros(c), "X109 ");
}

// Services the layout lacks throw instead of just filling an error list, so callers need a handler
// around them.
TEST_F(NFSeABRASF1, ServicesOutsideTheLayoutRaise) {
  try {
    c_->GerarToken();
    // Reached if nothing was thrown. FAIL records the failure and returns from the test without
    // throwing, so the handler below cannot hide it.
    FAIL() << "no exception";
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_STREQ(e.what(), "Serviço Preparar Gerar Token não implementado para este provedor.");
  }
  // The exception must not leave the component in a busy state.
  EXPECT_EQ(c_->Status(), stNFSeIdle);
  EXPECT_THROW(c_->ObterDANFSE("x"), dfe::EFiscDFeException);
  PreencherRps(c_->NotasFiscais().New().NFSe(), "16");
  EXPECT_THROW(c_->SubstituirNFSe("900", "", "1"), dfe::EFiscDFeException);
  // The substitution throws and also leaves X001 in its response, so a caller that caught the
  // exception can still read the code.
  EXPECT_EQ(Erros(c_->WebService().SubstituiNFSe), "X001 ");
}

}  // namespace
}  // namespace quinvo::nfse
