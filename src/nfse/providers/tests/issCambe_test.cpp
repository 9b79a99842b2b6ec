// ISSCambe against the loopback double: the declaracaoPrestacaoServico inside
// GeracaoNFSeRequest with the authentication header, the range and period
// queries, the NFS-e mirror read back. Leaves
// test-output/nfse-providers/isscambe/ (requests/, mock-log.jsonl).
#include <gtest/gtest.h>

#include "nfse/providers/issCambe.h"
#include "nfse/providers/tests/own_layout_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

// Serves as namespace text only. SetUp gives it as HomNameSpace, and the first test expects the
// authentication and schema namespaces to start with it. Requests go to the mock's own URL.
constexpr const char* kHost = "https://nfse.cambe.test";

// Builds a one-note answer. The extra text goes in unescaped as the last children of
// identificacaoNFSe, so it has to be well-formed elements or empty. The link is escaped twice:
// parsing the XML leaves "&amp;c=2" and the reader has to decode once more to reach "&c=2". Later
// tests swap exact fragments of this text, such as the competence pair or the servicoValor
// element, so a change in its wording or element order has to be carried over to them.
std::string Espelho(const std::string& numero, const std::string& extra) {
  return "<ListaDadosNFSeInfo><DadosNFSe><EspelhoXML><NFSe><identificacaoNFSe><numero>" + numero +
         "</numero><codigoVerificacao>CV1</codigoVerificacao><linkImpressao>https://c.test/p?n=1&amp;amp;c=2"
         "</linkImpressao><dataEmissao>2024-03-05T10:00:00</dataEmissao><anoCompetencia>2024</anoCompetencia>"
         "<mesCompetencia>3</mesCompetencia>" + extra + "</identificacaoNFSe><dadosNFSe><dadosTomador><tipoTomador>9"
         "</tipoTomador><tomadorRazaoSocial>Cliente</tomadorRazaoSocial></dadosTomador></dadosNFSe><demaisDados>"
         "<aliquota>0.05</aliquota><ISSDevido>5</ISSDevido><servicoValor>100.00</servicoValor><servicoDiscriminacao>"
         "um;dois</servicoDiscriminacao></demaisDados></NFSe></EspelhoXML></DadosNFSe></ListaDadosNFSeInfo>";
}

// The answer's element as the provider stores it: the list inside it.
std::string NaResposta(const std::string& espelho) { return "<Resposta>" + espelho + "</Resposta>"; }

// The body is inserted as it is, so markup in it becomes child elements of Resposta. A caller
// passing plain text has to escape it first.
std::string Soap11(const std::string& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns2:Resposta "
         "xmlns:ns2=\"urn:x\">" + corpo + "</ns2:Resposta></soap:Body></soap:Envelope>";
}

// Each test gets a fresh case folder, mock and component. The case owns the mock, mock_ is only a
// borrowed pointer to it, and the component reaches the mock through the URL and CA it was built
// with.
class NFSeCambe : public ::testing::Test {
 protected:
  void SetUp() override {
    caso_ = std::make_unique<TCasoProprio>("isscambe", TesteComeca("AnRps"));
    mock_ = &caso_->Mock();
    // The section name has to be the same code that SetCodigoMunicipio receives below, since that
    // code selects the provider. The service URL comes from the running mock, which is why the
    // mock has to exist before this text is built.
    const std::string servicos = "[4103701]\nNome=Cambe\nUF=PR\nProvedor=ISSCambe\nVersao=1.00\nHomRecepcionar=" +
                                 mock_->Url("/nfse-ws/services") + "\nHomNameSpace=" + kHost + "\n";
    c_ = NovoComponente(servicos, caso_->Pasta() / "docs", mock_->Ca());
    c_->Configuracoes().Arquivos().SetPathSalvar((caso_->Pasta() / "requests").string());
    auto& e = c_->Configuracoes().Geral().Emitente;
    // Masked on purpose of the checks: the header must carry 12ABC345000190, so punctuation is
    // dropped and the letters are raised to upper case. The registration below loses its mask too
    // and shows up as 123456 in the query documents.
    e.CNPJ = "12.abc.345/0001-90";
    e.InscMun = "12.345-6";
    CredenciaisFalsas(e);
    // Choosing the municipality comes after the services are loaded, and the two checks that
    // follow prove that its entry led to the ISSCambe provider. A fatal failure here keeps the
    // test body from running on a null provider.
    c_->Configuracoes().Geral().SetCodigoMunicipio(4103701);
    ASSERT_NE(c_->Provider(), nullptr);
    ASSERT_EQ(c_->Provider()->NomeClasse(), "TFiscNFSeProviderISSCambe");
  }
  // The component goes first, while the mock and the folder it was set up with still exist. After
  // the second reset mock_ points to nothing usable.
  void TearDown() override {
    c_.reset();
    caso_.reset();
  }
  // Leaves exactly one note in the component, whatever was there before, including mirrors loaded
  // by an earlier send. The reference belongs to that list, which the next call clears, so finish
  // with one note before asking for another.
  TNFSe& Rps(const std::string& numero) {
    c_->NotasFiscais().Clear();
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    n.IdentificacaoRps.Numero = numero;
    n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5);
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
    // The person type is expected as tipoTomador 3 in the document.
    n.Tomador.IdentificacaoTomador.Tipo = tpPF;
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    n.Servico.ItemListaServico = "01.01";
    // The line break has a written form of its own: the document carries "um;dois", and reading a
    // mirror turns the semicolon back into a line break.
    n.Servico.Discriminacao = "um\r\ndois";
    n.Servico.Valores.ValorServicos = 100;
    n.Servico.Valores.Aliquota = 2;
    // Written as ISSDevido 5, a code that two situations share. Reading 5 gives this same value
    // back.
    n.SituacaoTrib = tsIsenta;
    return n;
  }
  json Rota(const std::string& corpo) { return RotaSemCertificado(Soap11(corpo), "text/xml"); }

  std::unique_ptr<TCasoProprio> caso_;
  TMockNFSe* mock_ = nullptr;
  std::unique_ptr<TFiscNFSeX> c_;
};

// Follows one RPS through the send: the stored document, the envelope the mock received, and the
// note loaded from the answer. It then checks two variants of the document without sending, and
// ends with the two queries.
TEST_F(NFSeCambe, AnRpsGoesWithTheAuthenticationHeaderAndTheMirrorComesBackAsANote) {
  mock_->Cenario({{"POST /nfse-ws/services", Rota(Espelho("555", ""))}});
  Rps("15");
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.NumeroNota, "555");
  // Only one ampersand is left of the doubly escaped text in the mirror, so the second decoding
  // did take place.
  EXPECT_EQ(e.Link, "https://c.test/p?n=1&c=2");
  ASSERT_EQ(c_->NotasFiscais().Count(), 2);  // the mirror as a new note: no note had its number
  const std::string& doc = e.ArquivoEnvio;
  // A reverse search limited to position 0 is a prefix test: it gives 0 when the document starts
  // with this text and npos otherwise. It also fixes that nothing, not even an XML declaration,
  // comes before the root.
  EXPECT_EQ(doc.rfind("<declaracaoPrestacaoServico><RPS><RPSNumero>15</RPSNumero><RPSDataEmissao>2024-03-05"
                      "</RPSDataEmissao></RPS><dadosPrestador><prestadorCMC>123456</prestadorCMC></dadosPrestador>"
                      "<dadosTomador><tipoTomador>3</tipoTomador><tomadorCPFCNPJ>12345678909</tomadorCPFCNPJ>",
                      0),
            0u)
      << doc;
  EXPECT_NE(doc.find("<incentivoFiscal>false</incentivoFiscal><optanteSimplesNacional>false</optanteSimplesNacional>"
                     "<aliquota>2.0000</aliquota><ISSDevido>5</ISSDevido>"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<tipoDeducao>1</tipoDeducao><valorDeducao>0.00</valorDeducao>"), std::string::npos);
  EXPECT_NE(doc.find("<servicoDiscriminacao>um;dois</servicoDiscriminacao>"), std::string::npos) << doc;
  // Rps gives the taker no country, and the element is then left out rather than written empty or
  // as 0.
  EXPECT_EQ(doc.find("tomadorPais"), std::string::npos);

  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // The header's value is the two quote characters themselves, an empty action in quotes, not a
  // missing or blank header.
  EXPECT_EQ(pedidos[0]["soap_action"], "\"\"");
  const std::string corpo = pedidos[0]["body"];
  // The password's ampersand, less-than sign and quote have to arrive escaped, or the header would
  // not be well-formed XML. The namespace is the configured HomNameSpace followed by the security
  // path.
  EXPECT_NE(corpo.find("<auth:authentication xmlns:auth=\"" + std::string(kHost) + "/nfse-ws/security\">"
                       "<auth:username>qv-usuario</auth:username><auth:password>qv-S3nha&amp;&lt;&quot;x"
                       "</auth:password><auth:CNPJ>12ABC345000190</auth:CNPJ></auth:authentication>"),
            std::string::npos)
      << corpo;
  // The RPS document follows the request's opening tag directly, so no XML declaration may be left
  // in the middle of the envelope.
  EXPECT_NE(corpo.find("<GeracaoNFSeRequest xmlns=\"" + std::string(kHost) +
                       "/nfse-ws/xmlschema/v1_0\"><declaracaoPrestacaoServico>"),
            std::string::npos);

  // A rate given as a fraction is written as its percentage.
  TNFSe& fracao = Rps("17");
  // Set after Rps, which fills in 2. The fraction 0.05 stands for 5 percent and is written as
  // 5.0000, while the plain 2 above stays 2.0000.
  fracao.Servico.Valores.Aliquota = 0.05;
  {
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(fracao, xml, alertas));
    EXPECT_NE(xml.find("<aliquota>5.0000</aliquota>"), std::string::npos) << xml;
  }

  // Without an RPS number the document starts with the provider.
  TNFSe& sem = Rps("");
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(sem, xml, alertas));
  EXPECT_NE(xml.find("<declaracaoPrestacaoServico><dadosPrestador>"), std::string::npos) << xml;

  // The municipality's other service, the query by a range of numbers and
  // by a period, each answered with the mirrors of its notes.
  for (const TtpConsulta tipo : {tcPorFaixa, tcPorPeriodo}) {
    // Each pass answers with its own number, 556 for the range and 557 for the period, so a
    // response left over from the previous pass cannot satisfy the checks.
    mock_->Cenario({{"POST /nfse-ws/services", Rota(Espelho(tipo == tcPorFaixa ? "556" : "557", ""))}});
    TInfConsultaNFSe i;
    i.tpConsulta = tipo;
    // Numbers and dates are both filled in on each pass; the query type is the only input that
    // changes.
    i.NumeroIniNFSe = "550";
    i.NumeroFinNFSe = "560";
    i.DataInicial = dfe::EncodeDateTime(2024, 3, 1);
    i.DataFinal = dfe::EncodeDateTime(2024, 3, 5);
    c_->ConsultarNFSeGenerico(i);
    const auto& r = c_->WebService().ConsultaNFSe;
    EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
    EXPECT_EQ(r.NumeroNota, tipo == tcPorFaixa ? "556" : "557");
    EXPECT_NE(mock_->Pedidos().back()["body"].get<std::string>().find("<ConsultarNFSeRequest xmlns="),
              std::string::npos);
  }
  // One send and two queries. GerarXml adds no request, and setting a new scenario does not clear
  // the list of earlier ones.
  EXPECT_EQ(mock_->Pedidos().size(), 3u);
}

// Shows how the two Params options act on the written rate, alone and together.
TEST_F(NFSeCambe, TheRateFollowsTheMunicipalitysFormatAndDivideSettings) {
  struct TCaso {
    const char* params;
    double aliquota;
    const char* escrito;
  };
  // With no option, 2 has four decimals. Aliquota2Casas cuts that to two, and Dividir100 writes 2
  // / 100 = 0.0200. In the last row 0.05 first counts as 5 percent, so dividing gives 0.05 again;
  // dividing the raw fraction would give 0.0005, which two decimals would show as 0.00.
  const TCaso casos[] = {
      {"", 2, "<aliquota>2.0000</aliquota>"},
      {"Params=Aliquota2Casas:\n", 2, "<aliquota>2.00</aliquota>"},
      {"Params=Dividir100:\n", 2, "<aliquota>0.0200</aliquota>"},
      {"Params=Aliquota2Casas:|Dividir100:\n", 0.05, "<aliquota>0.05</aliquota>"},
  };
  for (const auto& k : casos) {
    // The options are part of the services text, so each case needs a component of its own, which
    // replaces the one from SetUp. Issuer data and HomNameSpace are not set again, as this test
    // only generates the document and sends nothing.
    const std::string servicos = "[4103701]\nNome=Cambe\nUF=PR\nProvedor=ISSCambe\nVersao=1.00\nHomRecepcionar=" +
                                 mock_->Url("/nfse-ws/services") + "\n" + k.params;
    c_ = NovoComponente(servicos, caso_->Pasta() / "docs", mock_->Ca());
    c_->Configuracoes().Geral().SetCodigoMunicipio(4103701);
    ASSERT_NE(c_->Provider(), nullptr);
    TNFSe& n = Rps("15");
    n.Servico.Valores.Aliquota = k.aliquota;
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas)) << k.params;
    EXPECT_NE(xml.find(k.escrito), std::string::npos) << k.params << xml;
  }
}

// Covers which limits each query insists on and how the document changes when optional ones are
// absent.
TEST_F(NFSeCambe, RangeAndPeriodQueriesCheckWhatTheyNeed) {
  mock_->Cenario({{"POST /nfse-ws/services", Rota(Espelho("555", ""))}});
  struct Caso {
    const char* nome;
    TtpConsulta tipo;
    const char* ini;
    const char* fim;
    bool dataFinal;
    const char* codigo;  // "" when sent
    // Compared as a prefix of the document, so a row may stop as soon as the part it is about has
    // been seen.
    const char* corpo;
  };
  // An empty limit is an error, X105 for the start and X106 for the end, but a single blank counts
  // as given and is sent as it is. A period is more lenient: without a final date there is no
  // error, the faixaData element is left out and the query still goes. Nothing here creates a
  // note, so the 123456 in prestadorCMC comes from the issuer's masked registration.
  const Caso casos[] = {
      {"range without an end", tcPorFaixa, "10", "", false, "X106", ""},
      {"range without a start", tcPorFaixa, "", "20", false, "X105", ""},
      {"range", tcPorFaixa, "10", " ", false, "",
       "<servicosTomados>2</servicosTomados><faixaNumero><numeroInicial>10</numeroInicial><numeroFinal> </numeroFinal>"
       "<tipoFaixa>1</tipoFaixa></faixaNumero><dadosPrestador><prestadorCMC>123456</prestadorCMC></dadosPrestador>"},
      // A number holding markup stays text of its element (the message keeps its shape).
      {"range with markup", tcPorFaixa, "1<2", "3&4", false, "",
       "<servicosTomados>2</servicosTomados><faixaNumero><numeroInicial>1&lt;2</numeroInicial><numeroFinal>3&amp;4"
       "</numeroFinal>"},
      {"period with only its start", tcPorPeriodo, "", "", false, "",
       "<servicosTomados>2</servicosTomados><dadosPrestador><prestadorCMC>123456</prestadorCMC></dadosPrestador>"},
      {"period", tcPorPeriodo, "", "", true, "",
       "<servicosTomados>2</servicosTomados><faixaData><dataInicial>2024-03-01</dataInicial><dataFinal>2024-03-05"
       "</dataFinal><tipoFaixa>1</tipoFaixa></faixaData><dadosPrestador>"},
  };
  for (const auto& k : casos) {
    TInfConsultaNFSe i;
    i.tpConsulta = k.tipo;
    i.NumeroIniNFSe = k.ini;
    i.NumeroFinNFSe = k.fim;
    i.DataInicial = dfe::EncodeDateTime(2024, 3, 1);
    // Left at its default in the other rows, which is how a missing end date is expressed.
    if (k.dataFinal) i.DataFinal = dfe::EncodeDateTime(2024, 3, 5);
    // Requests add up over the rows, so a refused query is recognised by the count staying the
    // same, not by an empty list.
    const size_t antes = mock_->Pedidos().size();
    c_->ConsultarNFSeGenerico(i);
    const auto& r = c_->WebService().ConsultaNFSe;
    if (*k.codigo) {
      ASSERT_EQ(r.Erros().Count(), 1) << k.nome;
      EXPECT_EQ(r.Erros()[0].Codigo, k.codigo) << k.nome;
      EXPECT_EQ(mock_->Pedidos().size(), antes) << k.nome;
    } else {
      EXPECT_TRUE(r.Sucesso) << k.nome << ": " << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
      // The stored document starts at the query's own elements. The ConsultarNFSeRequest wrapper
      // is therefore looked for in the request body instead.
      EXPECT_EQ(r.ArquivoEnvio.rfind(k.corpo, 0), 0u) << k.nome << "\n" << r.ArquivoEnvio;
      EXPECT_NE(mock_->Pedidos().back()["body"].get<std::string>().find("<ConsultarNFSeRequest xmlns="),
                std::string::npos);
    }
  }
}

TEST_F(NFSeCambe, TheMirrorsCodesCompetenceAndMessagesAreRead) {
  TNFSe n;
  // Starts as the other kind, so the check for txmlNFSe below proves that LerXML sets it.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(NaResposta(Espelho("555", "<statusNFSe>CANCELADA</statusNFSe>")), n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  // Year 2024 and month 3 become the first day of that month.
  EXPECT_EQ(n.Competencia, dfe::EncodeDateTime(2024, 3, 1));
  // The mirror states 0.05, and the note holds percentages.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, tpPJdoMunicipio);  // 9 is no code
  EXPECT_EQ(n.SituacaoTrib, tsIsenta);                              // "5" reads as the first of its two
  EXPECT_EQ(n.Servico.Discriminacao, "um\r\ndois");
  // The list is looked for under the root: a document that starts with it is no note.
  TNFSe solto;
  ASSERT_TRUE(c_->Provider()->LerXML(Espelho("558", ""), solto, tipo, tratado));
  // The reading still reports success here, so the empty number is the only sign that no note was
  // found.
  EXPECT_EQ(solto.Numero, "");
  TNFSe m;
  ASSERT_TRUE(c_->Provider()->LerXML(NaResposta(Espelho("556", "<statusNFSe>cancelada</statusNFSe>")), m, tipo, tratado));
  // The status is compared with its exact letters: in lower case it does not cancel the note.
  EXPECT_EQ(m.SituacaoNfse, snNormal);

  // The competence from year and month: none without both, none for a year
  // 0000; a month out of 1..12 does not read, and the reading ends in error.
  const auto semCompetencia = [](std::string x, const std::string& ano, const std::string& mes) {
    x.replace(x.find("<anoCompetencia>"), std::string("<anoCompetencia>2024</anoCompetencia><mesCompetencia>3"
                                                      "</mesCompetencia>").size(), ano + mes);
    return x;
  };
  for (const auto& [ano, mes] : {std::pair<std::string, std::string>{"", ""},
                                 {"<anoCompetencia>0000</anoCompetencia>", "<mesCompetencia>3</mesCompetencia>"}}) {
    TNFSe k;
    ASSERT_TRUE(c_->Provider()->LerXML(NaResposta(semCompetencia(Espelho("557", ""), ano, mes)), k, tipo, tratado)) << ano << mes;
    // Only the competence stays at its default value. The number is still read, so a missing or
    // zero year does not stop the rest of the note.
    EXPECT_EQ(k.Competencia, dfe::TDateTime{}) << ano << mes;
    EXPECT_EQ(k.Numero, "557") << ano << mes;
  }
  for (const char* mes : {"<mesCompetencia>13</mesCompetencia>", "<mesCompetencia>0</mesCompetencia>"}) {
    TNFSe k;
    EXPECT_ANY_THROW(c_->Provider()->LerXML(
        NaResposta(semCompetencia(Espelho("557", ""), "<anoCompetencia>2024</anoCompetencia>", mes)), k, tipo, tratado))
        << mes;
  }
  // Through the send: such a mirror is the connection error of a reading that failed.
  mock_->Cenario({{"POST /nfse-ws/services",
                   Rota(semCompetencia(Espelho("559", ""), "<anoCompetencia>2024</anoCompetencia>",
                                       "<mesCompetencia>13</mesCompetencia>"))}});
  Rps("18");
  c_->Emitir("4", meAutomatico, false);
  {
    const auto& e = c_->WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    ASSERT_GE(e.Erros().Count(), 1);
    // The reading error is looked for at the end of the list, as this check allows others before
    // it.
    EXPECT_EQ(e.Erros()[e.Erros().Count() - 1].Codigo, "X999");
  }

  // Messages: one without text is skipped; the other is an error.
  mock_->Cenario({{"POST /nfse-ws/services",
                   Rota("<ListaMensagemRetorno><MensagemRetorno><Codigo>1</Codigo><Mensagem></Mensagem>"
                        "</MensagemRetorno><MensagemRetorno><Codigo>E9</Codigo><Mensagem>CMC inválido &amp; inativo"
                        "</Mensagem><Correcao>Verifique</Correcao></MensagemRetorno></ListaMensagemRetorno>")}});
  Rps("16");
  c_->Emitir("2", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  EXPECT_FALSE(e.Sucesso);
  // Two messages came back and exactly one error is recorded, so the entry with an empty text
  // added nothing.
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "E9");
  EXPECT_EQ(e.Erros()[0].Descricao, "CMC inválido & inativo");
  EXPECT_EQ(e.Erros()[0].Correcao, "Verifique");

  // Not XML: X999 with the parser's message.
  mock_->Cenario({{"POST /nfse-ws/services", RotaSemCertificado("<soap:Envelope><x", "text/xml")}});
  // Sends the note left by Rps("16") once more; no new one is needed, because the failure comes
  // from the answer, which stops in the middle of a tag.
  c_->Emitir("3", meAutomatico, false);
  ASSERT_GE(c_->WebService().Emite.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().Emite.Erros()[0].Codigo, "X999");
}

// The mirror with one element's text changed.
std::string Trocado(std::string x, const std::string& de, const std::string& para) {
  x.replace(x.find(de), de.size(), para);
  return x;
}

TEST_F(NFSeCambe, TheMirrorsAmountsTakeEitherSeparatorAndItsIssueTimeFollowsATOrABlank) {
  struct CasoValor {
    const char* texto;
    double valor;
  };
  // When both separators appear, the later one marks the decimals: 1.234,56 and 1,234.56 are the
  // same amount. Text that is no number, or is empty, gives 0 and the note is still read.
  const CasoValor valores[] = {
      {"10,50", 10.5}, {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"100.00", 100}, {"abc", 0}, {"", 0},
  };
  TtpXML tipo = txmlRPS;
  std::string tratado;
  for (const auto& k : valores) {
    TNFSe n;
    const std::string t = k.texto;
    // Adds a valorISS element, which Espelho does not have, with the same text, so one pass checks
    // both amounts. The net value has no element in the mirror and is expected to have the same
    // amount.
    std::string x = Trocado(Espelho("560", ""), "<servicoValor>100.00</servicoValor>",
                            "<servicoValor>" + t + "</servicoValor><valorISS>" + t + "</valorISS>");
    // The rate accepts a comma as well and is still turned into a percentage, 0,05 to 5.
    x = Trocado(x, "<aliquota>0.05</aliquota>", "<aliquota>0,05</aliquota>");
    ASSERT_TRUE(c_->Provider()->LerXML(NaResposta(x), n, tipo, tratado)) << k.texto;
    EXPECT_EQ(n.Numero, "560") << k.texto;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, k.valor) << k.texto;
    EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, k.valor) << k.texto;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, k.valor) << k.texto;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5) << k.texto;
  }

  struct CasoData {
    const char* texto;
    dfe::TDateTime data;
  };
  // The T and the blank give the same moment, and a date alone means midnight.
  const CasoData datas[] = {
      {"2024-03-05T10:20:30", dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30)},
      {"2024-03-05 10:20:30", dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30)},
      {"2024-03-05", dfe::EncodeDateTime(2024, 3, 5)},
  };
  for (const auto& k : datas) {
    TNFSe n;
    const std::string x = Trocado(Espelho("561", ""), "<dataEmissao>2024-03-05T10:00:00</dataEmissao>",
                                  "<dataEmissao>" + std::string(k.texto) + "</dataEmissao>");
    ASSERT_TRUE(c_->Provider()->LerXML(NaResposta(x), n, tipo, tratado)) << k.texto;
    EXPECT_EQ(n.DataEmissao, k.data) << k.texto;
  }

  // Through the send: an answer with a comma and a time after a blank loads its note.
  mock_->Cenario({{"POST /nfse-ws/services",
                   Rota(Trocado(Trocado(Espelho("562", ""), "<servicoValor>100.00</servicoValor>",
                                        "<servicoValor>10,50</servicoValor>"),
                                "<dataEmissao>2024-03-05T10:00:00</dataEmissao>",
                                "<dataEmissao>2024-03-05 10:20:30</dataEmissao>"))}});
  Rps("19");
  c_->Emitir("5", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.NumeroNota, "562");
  ASSERT_EQ(c_->NotasFiscais().Count(), 2);
  // Item 0 is still the RPS that was sent; the note read from the answer was added after it.
  const TNFSe& lida = c_->NotasFiscais().Items(1).NFSe();
  EXPECT_EQ(lida.Numero, "562");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 10.5);
  EXPECT_EQ(lida.DataEmissao, dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30));
}

// The taker's country and the municipality of incidence are integers of
// their digits alone: separators and signs are dropped, no digit gives 0.
TEST_F(NFSeCambe, TheTakersCountryAndTheIncidenceMunicipalityReadTheDigitsOfTheirText) {
  struct Caso {
    const char* texto;
    int valor;
  };
  // Unlike an amount, where a point may mark decimals, 1.058 reads as 1058 here. The sign is lost
  // as well, so -1 becomes 1.
  const Caso casos[] = {{"1058", 1058}, {"1.058", 1058}, {"-1", 1}, {" 4103701 ", 4103701}, {"abc", 0}, {"", 0}};
  TtpXML tipo = txmlRPS;
  std::string tratado;
  for (const auto& k : casos) {
    const std::string t = k.texto;
    std::string x = Trocado(Espelho("563", ""), "<tomadorRazaoSocial>Cliente</tomadorRazaoSocial>",
                            "<tomadorRazaoSocial>Cliente</tomadorRazaoSocial><tomadorPais>" + t + "</tomadorPais>");
    // Only the opening tag is matched, and it is put back after the new element, so the ISSDevido
    // value stays as it was.
    x = Trocado(x, "<ISSDevido>", "<municipioIncidencia>" + t + "</municipioIncidencia><ISSDevido>");
    TNFSe n;
    ASSERT_TRUE(c_->Provider()->LerXML(NaResposta(x), n, tipo, tratado)) << k.texto;
    EXPECT_EQ(n.Numero, "563") << k.texto;
    EXPECT_EQ(n.Tomador.Endereco.CodigoPais, k.valor) << k.texto;
    EXPECT_EQ(n.Servico.MunicipioIncidencia, k.valor) << k.texto;
  }
}

// First the refusals made before anything is sent, then what a successful send stores in the note
// and on disk, and last which batch number a note ends up with.
TEST_F(NFSeCambe, TheSendChecksEverythingGivesTheBatchAndFilesEachRpsOnOneLineAsUtf8) {
  mock_->Cenario({{"POST /nfse-ws/services", Rota(Espelho("570", ""))}});
  // Every failed check is recorded, and nothing goes out.
  struct Caso {
    const char* nome;
    const char* lote;
    int notas;
    std::vector<std::string> codigos;
  };
  // The codes are compared in order: X111 for the missing batch comes first, then X002 for no RPS
  // or X003 for more than one. A missing batch does not hide the second fault.
  const Caso casos[] = {
      {"no batch, no RPS", "", 0, {"X111", "X002"}},
      {"no batch, two RPS", "", 2, {"X111", "X003"}},
      {"two RPS", "8", 2, {"X003"}},
  };
  for (const auto& k : casos) {
    // The checks come before any RPS is written: the second note may be blank.
    c_->NotasFiscais().Clear();
    // Rps clears the list and adds the first note, so the loop below starts at 1 and adds just the
    // remainder: for two notes, one from Rps and one blank.
    if (k.notas > 0) Rps("30");
    for (int i = 1; i < k.notas; ++i) c_->NotasFiscais().New();
    ASSERT_EQ(c_->NotasFiscais().Count(), k.notas) << k.nome;
    c_->Emitir(k.lote, meAutomatico, false);
    const auto& e = c_->WebService().Emite;
    EXPECT_FALSE(e.Sucesso) << k.nome;
    ASSERT_EQ(e.Erros().Count(), static_cast<int>(k.codigos.size())) << k.nome;
    for (size_t i = 0; i < k.codigos.size(); ++i) EXPECT_EQ(e.Erros()[i].Codigo, k.codigos[i]) << k.nome;
  }
  // Checked once after the loop, so it covers all the refused sends together.
  EXPECT_TRUE(mock_->Pedidos().empty());

  // A note without a batch takes the send's; the RPS is filed under a UTF-8
  // declaration, its line breaks removed, and sent without the declaration.
  TNFSe& n = Rps("20");
  // This break is simply removed when the RPS is filed, unlike the one in the service description,
  // which becomes a semicolon.
  n.Tomador.RazaoSocial = "Cliente\nFilial";
  c_->Emitir("9", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  const TNotaFiscal& nota = c_->NotasFiscais().Items(0);
  EXPECT_EQ(nota.NFSe().NumeroLote, "9");
  EXPECT_EQ(nota.XmlRps.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><declaracaoPrestacaoServico>", 0), 0u)
      << nota.XmlRps;
  EXPECT_EQ(nota.XmlRps.find_first_of("\r\n"), std::string::npos) << nota.XmlRps;
  ASSERT_FALSE(nota.NomeArqRps.empty());
  // The file holds exactly the text kept in the note, declaration included.
  EXPECT_EQ(Ler(nota.NomeArqRps), nota.XmlRps);
  EXPECT_EQ(e.ArquivoEnvio.rfind("<declaracaoPrestacaoServico>", 0), 0u) << e.ArquivoEnvio;
  EXPECT_EQ(e.ArquivoEnvio.find_first_of("\r\n"), std::string::npos) << e.ArquivoEnvio;
  // The total since the test began: this send alone reached the mock.
  ASSERT_EQ(mock_->Pedidos().size(), 1u);

  // A note with a batch of its own keeps it.
  TNFSe& propria = Rps("21");
  // Differs from the batch 10 given to the send, so the check below can tell which of the two won.
  propria.NumeroLote = "3";
  c_->Emitir("10", meAutomatico, false);
  EXPECT_TRUE(c_->WebService().Emite.Sucesso);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().NumeroLote, "3");
}

// The refused calls are passed as functions together with the response each one fills and the
// caption expected for it. The service numbers and keys in them are never sent.
TEST_F(NFSeCambe, ServicesItDoesNotOfferAreRefusedUnderTheirCaption) {
  TInfCancelamento canc;
  canc.NumeroNFSe = "10";
  EsperarRecusas(*c_, {
      {"Consulta Situação", c_->WebService().ConsultaSituacao, [&] { c_->ConsultarSituacao("P1", "1"); }},
      {"Preparar Cancela NFSe", c_->WebService().CancelaNFSe, [&] { c_->CancelarNFSe(canc); }},
      {"Preparar Consulta NFSe por Numero", c_->WebService().ConsultaNFSe, [&] { c_->ConsultarNFSePorNumero("5"); }},
      {"Prepara Consulta NFSe por Chave", c_->WebService().ConsultaNFSe,
       [&] { c_->ConsultarNFSePorChave("31062002211222333000181000000000000524030000000012"); }},
      {"Preparar Gerar Token", c_->WebService().GerarToken, [&] { c_->GerarToken(); }},
  });
  // The query by verification code is an error of the response, not raised.
  TInfConsultaNFSe i;
  // This kind of query takes another path: the call returns normally and X001 has to be read from
  // the response.
  i.tpConsulta = tcPorCodigoVerificacao;
  i.CodVerificacao = "AB12";
  c_->ConsultarNFSeGenerico(i);
  const auto& q = c_->WebService().ConsultaNFSe;
  ASSERT_GE(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X001");
  EXPECT_FALSE(q.Sucesso);
  // Covers the calls above as well as this query: none of them reached the service.
  EXPECT_TRUE(mock_->Pedidos().empty());
}

}  // namespace
}  // namespace quinvo::nfse
