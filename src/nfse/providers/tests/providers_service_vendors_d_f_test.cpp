// The quirks of the provider classes built as data, from Elmar to Citta.
#include "nfse/providers/tests/providers_service_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace testing::servico;

// Elmar talks REST: its own path, method, MIME type and headers.
const TClasse kElmar{"Elmar202", "Elmar", "2.02", false, "", "", false, "", "LoteRps", "", "", true, false};

// The subclass adds nothing of its own; it gives the tests below a separate suite name, so that
// the instantiation further down binds them to Elmar's record alone. The component and the mock
// come from the base fixture.
class NFSeProvedorElmar : public NFSeProvedores {};

TEST_P(NFSeProvedorElmar, SendAndQueryRoundTripWithTheVendorsAnswers) {
  // The escapes stand for an ampersand, a less-than sign and a double quote, followed by a plain
  // 1. A user name with these characters must be percent-encoded as a path segment, otherwise the
  // request would not match the mock's route.
  const std::string caminho = "/nfse/QvUser%26%3C%221/api/Rps/Xml/11222333000181?tipoRetorno=abrasf";
  mock_->Cenario({{"POST " + caminho,
                   Rota("<EnviarLoteRpsSincronoResposta><NumeroLote>1</NumeroLote><Protocolo>P9</Protocolo><ListaNfse>" +
                            CompNfse("900", "1") + "</ListaNfse></EnviarLoteRpsSincronoResposta>",
                        200, "application/xml")}});
  NovaRps("1");
  // This second RPS goes straight into the collection beside the one from NovaRps, so a single
  // Emitir has two notes to send and the body checks can tell a batch from a lone note.
  PreencherRps(c_->NotasFiscais().New().NFSe(), "2");
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  Registrar("ok", "Emitir", e);
  // The send's answer is read: a refusal would not pass as success.
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(e.Protocolo, "P9");
  const auto pedidos = mock_->Pedidos();
  // ASSERT and not EXPECT, because the next line takes the first element and must not run on an
  // empty array.
  ASSERT_EQ(pedidos.size(), 1u);
  const json& p = pedidos[0];
  EXPECT_EQ(p["method"], "POST");
  EXPECT_EQ(p["path"], caminho);
  EXPECT_EQ(p["content_type"], "application/xml");
  EXPECT_EQ(p["headers"]["AppKey"], kWSChaveAcesso);
  EXPECT_EQ(p["headers"]["Authorization"], std::string("Bearer ") + kWSChaveAutoriz);
  EXPECT_EQ(p["headers"]["Accept"], "*/*");
  const std::string corpo = p["body"];
  // Calling rfind with position 0 can match only at the start, so a result of 0 means the body
  // begins with this text. The same idiom serves the other prefix checks below.
  EXPECT_EQ(corpo.rfind("<LoteRps><Rps>", 0), 0u) << corpo;
  EXPECT_EQ(corpo.find("NumeroLote"), std::string::npos);
  EXPECT_NE(corpo.find("<Numero>2</Numero>"), std::string::npos);  // both RPS in one LoteRps
  // The closing tag has 10 characters, which is where the 10 comes from. With a shorter body the
  // subtraction wraps round and substr throws, so the test still stops with a failure.
  EXPECT_EQ(corpo.substr(corpo.size() - 10), "</LoteRps>");
  // No ABRASF batch around the RPS, so no batch number is asked for.
  c_->Emitir("", meAutomatico, false);
  const auto& semLote = c_->WebService().Emite;
  // Other errors are tolerated here; the loop rules out just the code for a missing batch number.
  // That the send really went out is proven by the request count of 2 that follows.
  for (int i = 0; i < semLote.Erros().Count(); ++i) EXPECT_NE(semLote.Erros()[i].Codigo, "X111");
  ASSERT_EQ(mock_->Pedidos().size(), 2u);
  EXPECT_EQ(mock_->Pedidos().back()["path"], caminho);

  // The query does not use the REST path of the send: it goes to the base address, and its answer
  // is text/xml with the result escaped as text inside outputXML. The reader therefore has to
  // unescape that text before it can parse the note.
  mock_->Cenario({{"POST /nfse", Rota("<r><outputXML>&lt;ConsultarNfseRpsResposta&gt;" + dfe::EscaparTagsXml(CompNfse("902", "15")) +
                                      "&lt;/ConsultarNfseRpsResposta&gt;</outputXML></r>",
                                      200, "text/xml")}});
  c_->ConsultarNFSePorRps("15", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  // The text after the stream operator is evaluated only when the check fails, and the count is
  // tested first so that a failure without errors does not index an empty list.
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  const std::string consulta = mock_->Pedidos().back()["body"];
  EXPECT_EQ(consulta.rfind("<nfse:ConsultarNfsePorRpsRequest xmlns:nfse=\"http://nfse.abrasf.org.br\"><nfseCabecMsg>", 0), 0u);

  // The refusal in the ABRASF form the path asks for, and the transport's
  // failures (a REST service: no SOAP fault).
  EnviarCenarios("POST " + caminho,
                 {{"vendor-error", 200, "application/xml",
                   "<EnviarLoteRpsSincronoResposta>" + Mensagens() + "</EnviarLoteRpsSincronoResposta>", "E160",
                   "CNPJ do prestador inválido"},
                  CenarioVazio("application/xml"),
                  // The page read as the send's answer: it holds no list of notes.
                  {"html500", 500, "text/html", CenarioHtml500().corpo, "X202", "Lista de NFSe não encontrada"}},
                 3);
}

TEST_P(NFSeProvedorElmar, NoCredentialsGoOverPlainHttp) {
  // The component is rebuilt for a plain http address, replacing the one that points at the mock.
  // The refusal is expected as a single X999 entry in the error list and not as an exception out
  // of Enviar.
  c_ = Componente("http://127.0.0.1:9/nfse");
  const auto& e = Enviar(1);
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X999");
  EXPECT_NE(e.Erros()[0].Descricao.find("sem TLS"), std::string::npos) << e.Erros()[0].Descricao;
}

// Elmar is passed as the record written out at the top, while the suites below look theirs up by
// name through Classe. NomeDaClasse supplies the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Elmar, NFSeProvedorElmar, ::testing::Values(kElmar), NomeDaClasse);

class NFSeProvedorDBSeller : public NFSeProvedores {};

TEST_P(NFSeProvedorDBSeller, ItsErrorAnswerAndTheNamespaceOfTheCallsBase) {
  // The vendor's error document travels as escaped text inside return. Its message uses an HTML
  // entity for the accented letter, which is not among the five that XML predefines, so reading it
  // as "permissão" needs that entity resolved too.
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<r><return>&lt;ErroWebServiceResposta&gt;&lt;CodigoErro&gt;E77&lt;/CodigoErro&gt;"
                                             "&lt;MensagemErro&gt;Prestador sem permiss&atilde;o&lt;/MensagemErro&gt;"
                                             "&lt;/ErroWebServiceResposta&gt;</return></r>"))}});
  const auto& e = Enviar(1);
  ASSERT_GE(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "E77");
  EXPECT_EQ(e.Erros()[0].Descricao, "Prestador sem permissão");
  const json envio = mock_->Pedidos().front();
  const std::string corpo = envio["body"];
  // The expected namespace begins with the address of the mock itself, so it differs with the
  // server being called and cannot be a constant in the provider's data.
  EXPECT_NE(corpo.find("xmlns:e=\"" + mock_->Url("/") + "/webservice/index/homologacao\""), std::string::npos) << corpo;
  // The message goes inside CDATA, so its tags stand unescaped in the body and can be searched for
  // as they are. Providers that escape the message need the entity form in such a search.
  EXPECT_NE(corpo.find("<e:RecepcionarLoteRps><xml><![CDATA[<EnviarLoteRpsEnvio"), std::string::npos);
  EXPECT_EQ(corpo.find("<LoteRps Id="), std::string::npos);
  EXPECT_EQ(corpo.find("RegimeEspecialTributacao"), std::string::npos);
}

// Both classes run through the same expectations, so a change in the data of one that alters the
// namespace, the CDATA wrapping or the error reading shows up under its own test name.
INSTANTIATE_TEST_SUITE_P(DBSeller, NFSeProvedorDBSeller, ::testing::Values(Classe("DBSeller"), Classe("Contass")),
                         NomeDaClasse);


class NFSeProvedorfintelISS : public NFSeProvedores {};

TEST_P(NFSeProvedorfintelISS, NamespacesBatchVersionSchemaFolderAndNilAttributes) {
  // The class name from the parameter picks the expectations; the same body serves both versions,
  // and many checks compare the presence of a text with this flag.
  const bool v202 = std::string(GetParam().nome) == "fintelISS202";
  // Without the production XML namespace 2.02 cannot write its RPS (the
  // XML layer refuses the empty namespace); with it, the production one
  // even in homologation.
  for (const std::string& extra : {std::string("ProXMLNameSpace=\n"), std::string("ProXMLNameSpace=http://ns.fintel.test/prod\n")}) {
    // The namespace is a setting given at construction, so the component is built anew on each
    // pass. The order of the list matters: the last pass leaves a component with the filled
    // namespace, and the checks after the loop use it.
    c_ = Componente(mock_->Url("/nfse"), extra);
    RespostaVazia();
    TNFSe& rps = NovaRps("8");
    if (v202 && extra == "ProXMLNameSpace=\n") {
      // The refused note keeps its description: its services are not
      // consolidated into it before the refusal.
      c_->Configuracoes().Geral().FormatoDiscriminacao = fdTabulado;
      // The note gets its own description and also an item with a different one. If the items were
      // merged in before the refusal, the description would no longer read as set here.
      rps.Servico.Discriminacao = "Manutenção";
      auto& item = rps.Servico.ItemServico.New();
      item.Descricao = "Peça";
      item.Quantidade = 1;
      // EXPECT_THROW looks at the type alone, so the inner try checks the message and then
      // rethrows for the outer macro to see the exception.
      EXPECT_THROW(
          {
            try {
              c_->Emitir("8", meLoteAssincrono, false);
            } catch (const std::exception& e) {
              EXPECT_STREQ(e.what(), "Erro Namespace não pode ser vazio ou nulo");
              throw;
            }
          },
          std::exception);
      EXPECT_EQ(rps.Servico.Discriminacao, "Manutenção");
      continue;
    }
    c_->Emitir("8", meLoteAssincrono, false);
    // Two texts are compared from here on: the message as the component keeps it, and the body
    // that reached the mock with the envelope and the header around it.
    const std::string& m = c_->WebService().Emite.ArquivoEnvio;
    const std::string corpo = Corpo(mock_->Pedidos().back());
    if (!v202) {
      EXPECT_NE(m.find("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\""), std::string::npos) << m;
      // The class for 2.00 states 2.02 as its version both on the batch and in the header. The
      // class for 2.02 states it in the header but leaves the attribute off the message.
      EXPECT_NE(m.find("versao=\"2.02\""), std::string::npos) << m;
      EXPECT_NE(corpo.find("<web:cabecalho><cabecalho versao=\"2.02\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"),
                std::string::npos)
          << corpo;
    } else {
      EXPECT_NE(m.find("<EnviarLoteRpsEnvio xmlns=\"http://ns.fintel.test/prod\""), std::string::npos) << m;
      EXPECT_EQ(m.find("versao="), std::string::npos) << m;
      EXPECT_NE(corpo.find("<cabecalho versao=\"2.02\" xmlns=\"http://ns.fintel.test/prod\">"), std::string::npos);
    }
    // Discriminacao and CodigoMunicipio stand after the service codes (2.02
    // writes a list of items instead, none here).
    if (!v202) {
      // Comparing positions checks the order of the elements. A missing ItemListaServico gives
      // npos, the largest value, and fails the check.
      EXPECT_LT(m.find("<ItemListaServico>"), m.find("<Discriminacao>")) << m;
      EXPECT_NE(m.find("<Aliquota>2.0000</Aliquota>"), std::string::npos) << m;
    }
    // 2.00 signs the RPS, 2.02 only the batch.
    EXPECT_EQ(m.find("Reference URI=\"#Dec_8A\"") != std::string::npos, !v202) << m;
  }
  // 2.00 writes the payment date a note has; 2.02 never.
  {
    // This note stays outside the component's collection: it is written to XML through the
    // provider directly, and nothing is sent.
    TNFSe n;
    PreencherRps(n, "5");
    n.DataPagamento = dfe::EncodeDateTime(2026, 3, 11);
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("<DataPagamento>2026-03-11</DataPagamento>") != std::string::npos, !v202) << xml;
  }
  // One schema folder per municipality.
  const std::string pasta = c_->Provider()->GetSchemaPath();
  // The folder carries the municipality's code, and its path does not change for the homologation
  // environment, so both checks look at the path text alone.
  EXPECT_NE(pasta.find("3106200"), std::string::npos) << pasta;
  EXPECT_EQ(pasta.find("Homologacao"), std::string::npos) << pasta;
  // An element marked nil reaches the reader without the attribute.
  c_->NotasFiscais().Clear();
  // The attribute's prefix is declared on the list element, so the answer is well formed as sent.
  // The stored answer is checked at the end, which shows that the attribute is taken out of the
  // text and not merely ignored while reading.
  mock_->Cenario({{"POST /nfse", Rota(Answer("<ListaMensagemRetorno xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                                             "<MensagemRetorno><Codigo>E9</Codigo><Mensagem>Recusado</Mensagem>"
                                             "<Correcao xsi:nil=\"true\"/></MensagemRetorno></ListaMensagemRetorno>",
                                             false))}});
  const auto& r = Enviar(9);
  ASSERT_GE(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "E9");
  EXPECT_EQ(r.ArquivoRetorno.find("xsi:nil"), std::string::npos) << r.ArquivoRetorno;
}

INSTANTIATE_TEST_SUITE_P(fintelISS, NFSeProvedorfintelISS,
                         ::testing::Values(Classe("fintelISS200"), Classe("fintelISS202")),
                         NomeDaClasse);


class NFSeProvedorDeISS : public NFSeProvedores {};

TEST_P(NFSeProvedorDeISS, ValorIssIsDecidedPerRpsAndTheOtherValuesGoEvenWhenZero) {
  // The rule behind the table: a substitute taker suppresses ValorIss in every row; otherwise it
  // is written when the tax is retained or when it is due outside the provider's municipality.
  // With the provider in 3106200 and the tax due in 3550308, not retained and without a
  // substitute, the element appears.
  struct TCaso {
    const char* nome;
    TnfseSituacaoTributaria retido;
    int incidencia;
    TnfseSimNao substituto;
    bool escreve;
  } casos[] = {
      {"not retained, due at home, no substitute", stNormal, 3106200, snNao, false},
      {"not retained, due at home, substitute", stNormal, 3106200, snSim, false},
      {"not retained, due elsewhere, no substitute", stNormal, 3550308, snNao, true},
      {"not retained, due elsewhere, substitute", stNormal, 3550308, snSim, false},
      {"retained, no substitute, zero", stRetencao, 3106200, snNao, true},
      {"retained, substitute", stRetencao, 3550308, snSim, false},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherRps(n, "8");
    // The provider's municipality is fixed for all rows, so the incidence code alone decides
    // between home and elsewhere.
    n.Prestador.Endereco.CodigoMunicipio = "3106200";
    n.Servico.Valores.IssRetido = c.retido;
    n.Servico.MunicipioIncidencia = c.incidencia;
    n.Tomador.TomadorSubstitutoTributario = c.substituto;
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas)) << c.nome;
    EXPECT_EQ(xml.find("<ValorIss>") != std::string::npos, c.escreve) << c.nome << "\n" << xml;
    // The tags are searched together with their values, so an omitted zero fails as well as a
    // wrong one. The less-than sign after 2.00 pins the rate to two decimals; a rate written as
    // 2.0000 would not match.
    for (const char* t : {"<ValorDeducoes>0.00", "<ValorPis>0.00", "<ValorCofins>0.00", "<ValorIr>0.00",
                          "<ValorCsll>0.00", "<ValorInss>0.00", "<OutrasRetencoes>0.00",
                          "<DescontoIncondicionado>0.00", "<DescontoCondicionado>0.00", "<Aliquota>2.00<"})
      EXPECT_NE(xml.find(t), std::string::npos) << c.nome << " " << t;
  }
  // The header carries 2.03; namespace and action from the environment's record.
  RespostaVazia();
  Enviar(1);
  const std::string corpo = mock_->Pedidos().front()["body"];
  // The header is escaped into nfseCabecMsg as text and not nested as elements, hence the entity
  // in the expected string.
  EXPECT_NE(corpo.find("<tns:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\""),
            std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find(std::string("xmlns:tns=\"") + kNsWs + "\""), std::string::npos) << corpo;
}

INSTANTIATE_TEST_SUITE_P(DeISS, NFSeProvedorDeISS, ::testing::Values(Classe("DeISS203")), NomeDaClasse);


class NFSeProvedorDatas : public NFSeProvedores {};

// The vendors that write dates day first or month first have them read so.
TEST_P(NFSeProvedorDatas, AnswersDatesAreReadInTheVendorsOrder) {
  const bool etherium = std::string(GetParam().nome) == "Etherium203";
  std::string nfse = CompNfse("902", "15");
  // The helper changes the first occurrence in the captured string, so it also works after that
  // string is assigned again below. If the text to replace is absent, replace throws out_of_range,
  // so a change in the sample note cannot leave the test running on an unaltered date.
  auto trocar = [&](const std::string& de, const std::string& para) { nfse.replace(nfse.find(de), de.size(), para); };
  // Both spellings mean 5 March 2024. Day and month are both 12 or less, so reading them in the
  // wrong order would not fail but give 3 May, which the comparison below catches.
  trocar("<DataEmissao>2026-03-10T10:00:00</DataEmissao>",
         etherium ? "<DataEmissao>03/05/2024</DataEmissao>" : "<DataEmissao>05/03/2024</DataEmissao>");
  // This is the date of the RPS inside the note, told apart from the note's own by having no time.
  // Here 31 cannot be a month, so the wrong order would fail to convert. The month-first form also
  // carries a time, which must survive the reading.
  trocar("<DataEmissao>2026-03-10</DataEmissao>",
         etherium ? "<DataEmissao>12/31/2023 08:15:00</DataEmissao>" : "<DataEmissao>31/12/2023</DataEmissao>");
  mock_->Cenario({{"POST /nfse", Rota(Answer(nfse, true))}});
  c_->NotasFiscais().Clear();
  const auto& q = Consultar();
  ASSERT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  const TNFSe& n = c_->NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2024, 3, 5));
  EXPECT_EQ(n.DataEmissaoRps, etherium ? dfe::EncodeDateTime(2023, 12, 31, 8, 15, 0) : dfe::EncodeDateTime(2023, 12, 31));
  // A date that does not exist in the vendor's order does not read: the
  // answer's reading stops with the conversion's error, no note is stored.
  nfse = CompNfse("903", "15");
  // No month 13 exists, so this date is invalid in both orders and one case serves both classes.
  trocar("<DataEmissao>2026-03-10T10:00:00</DataEmissao>", "<DataEmissao>13/13/2024</DataEmissao>");
  mock_->Cenario({{"POST /nfse", Rota(Answer(nfse, true))}});
  c_->NotasFiscais().Clear();
  const auto& falha = Consultar();
  EXPECT_FALSE(falha.Sucesso);
  ASSERT_EQ(falha.Erros().Count(), 1);
  EXPECT_EQ(falha.Erros()[0].Codigo, "X999");
  EXPECT_EQ(falha.Erros()[0].Descricao, "Erro de Conexão: '13/13/2024' não é uma data e hora válida");
  // The collection was cleared before the query, so a count of 0 shows that the failed reading
  // added nothing, not even a partly filled note.
  EXPECT_EQ(c_->NotasFiscais().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Datas, NFSeProvedorDatas, ::testing::Values(Classe("Etherium203"), Classe("Fisco203")),
                         NomeDaClasse);


class NFSeProvedorFuturize : public NFSeProvedores {};

TEST_P(NFSeProvedorFuturize, TheNationalCodesCloseServicoAndAreReadBack) {
  TNFSe n;
  PreencherRps(n, "8");
  n.Servico.ItemListaServico = "01.01";
  n.Servico.CodigoNBS = "115021000";
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  // The code is filled on purpose: its absence from the XML then shows that the writer leaves it
  // out, and not that there was nothing to write.
  n.Servico.CodigoServicoNacional = "010101";
  n.Servico.Valores.IssRetido = stNormal;
  n.Servico.ResponsavelRetencao = rtTomador;
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  // The vendor's Servico has no national service code of the ABRASF 2
  // group, and names the withholding party whatever the ISS situation.
  EXPECT_EQ(xml.find("CodigoServicoNacional"), std::string::npos) << xml;
  // stNormal is written as 2, and the withholding party follows at once as 1 although nothing is
  // withheld.
  EXPECT_NE(xml.find("<IssRetido>2</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"), std::string::npos) << xml;
  // cTribNac as stored (no dot removed), then cNBS, last in Servico; no
  // ABRASF item code nor CodigoNbs.
  EXPECT_NE(xml.find("<cTribNac>01.01</cTribNac><cNBS>115021000</cNBS></Servico>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<ItemListaServico>"), std::string::npos);
  EXPECT_EQ(xml.find("<CodigoNbs>"), std::string::npos);
  EXPECT_NE(xml.find("<Discriminacao>"), std::string::npos);

  // The returned NFS-e's CTribNac gives the item, cNBS the NBS code; in small
  // letters, or missing, the item reads as the normalised empty code.
  struct TCaso {
    const char* nome;
    const char* elementos;
    bool item;
  } casos[] = {
      {"CTribNac", "<CTribNac>1401</CTribNac><cNBS>115021000</cNBS>", true},
      {"small letters", "<cTribNac>1401</cTribNac>", false},
      {"missing", "", false},
  };
  for (const auto& c : casos) {
    std::string nfse = CompNfse("902", "15");
    const std::string fim = "</ExigibilidadeISS>";
    // Adding the length of the closing tag puts the new elements right after ExigibilidadeISS, as
    // its siblings. The elements already in the sample note stay, so the reader has the ABRASF
    // item before it and must pass it over.
    nfse.insert(nfse.find(fim) + fim.size(), c.elementos);
    mock_->Cenario({{"POST /nfse", Rota(Answer(nfse, true))}});
    c_->NotasFiscais().Clear();
    const auto& q = Consultar();
    ASSERT_TRUE(q.Sucesso) << c.nome;
    ASSERT_EQ(c_->NotasFiscais().Count(), 1) << c.nome;
    const auto& s = c_->NotasFiscais().Items(0).NFSe().Servico;
    if (c.item) {
      // The code 1401 comes without a dot and is stored as 14.01, with the dot after the second
      // digit.
      EXPECT_EQ(s.ItemListaServico, "14.01") << c.nome;
      EXPECT_EQ(s.CodigoNBS, "115021000");
    } else {
      EXPECT_NE(s.ItemListaServico, "01.01") << c.nome;  // the ABRASF item is not kept
      // Only the start is compared, as the normalised form of an empty code is expected to begin
      // with two zeros and a dot. The NBS code is empty in these rows because their elements hold
      // no cNBS.
      EXPECT_TRUE(s.ItemListaServico.rfind("00.", 0) == 0) << c.nome << ": " << s.ItemListaServico;
      EXPECT_EQ(s.CodigoNBS, "") << c.nome;
    }
  }
}

// The service's country after its municipality, Brazil's 1058 included; the
// shared ABRASF 2 writer leaves Brazil out unless a row asks for it.
TEST_P(NFSeProvedorFuturize, TheServicesCountryIsWrittenForBrazilToo) {
  // A null element means that no CodigoPais may be written at all; it belongs to the row with
  // country 0, which counts as not informed.
  struct TCaso {
    int pais;
    const char* elemento;
  } casos[] = {{1058, "<CodigoPais>1058</CodigoPais>"}, {2496, "<CodigoPais>2496</CodigoPais>"}, {0, nullptr}};
  for (const auto& k : casos) {
    TNFSe n;
    PreencherRps(n, "8");
    n.Servico.ItemListaServico = "01.01";
    n.Servico.CodigoNBS = "115021000";
    n.Servico.CodigoPais = k.pais;
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas)) << alertas;
    if (k.elemento) {
      // The neighbours are part of the searched text, so the check fixes the place of the element
      // as well as its value: right after CodigoMunicipio and right before ExigibilidadeISS.
      EXPECT_NE(xml.find("</CodigoMunicipio>" + std::string(k.elemento) + "<ExigibilidadeISS>"), std::string::npos)
          << k.pais << xml;
    } else {
      EXPECT_EQ(xml.find("<CodigoPais>"), std::string::npos) << xml;
    }
  }
  TNFSe n;
  PreencherRps(n, "8");
  n.Servico.CodigoPais = 1058;
  // The base writer writes any country given, Brazil's included.
  TNFSeW_ABRASFv2 base(n, *c_->Provider());
  ASSERT_TRUE(base.GerarXml());
  EXPECT_NE(base.Document().Root()->OuterXml().find("<CodigoPais>1058</CodigoPais>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Futurize, NFSeProvedorFuturize, ::testing::Values(Classe("Futurize202")), NomeDaClasse);


class NFSeProvedorEtherium204 : public NFSeProvedores {};

TEST_P(NFSeProvedorEtherium204, TheMessageAloneAndServicoClosingWithCnbs) {
  TNFSe n;
  PreencherRps(n, "8");
  n.Servico.CodigoNBS = "115021000";
  n.Tomador.Endereco.Endereco = "Rua A";
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  // The end tag of Servico is included so that the check also proves cNBS to be the last element
  // in it.
  EXPECT_NE(xml.find("<cNBS>115021000</cNBS></Servico>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<CodigoNbs>"), std::string::npos);
  EXPECT_EQ(xml.find("<cTribNac>"), std::string::npos);
  EXPECT_NE(xml.find("<TomadorServico>"), std::string::npos);
  EXPECT_NE(xml.find("<Cep></Cep>"), std::string::npos) << xml;  // mandatory, empty
  EXPECT_NE(xml.find("<DataEmissao>2026-03-10</DataEmissao>"), std::string::npos);
  EXPECT_EQ(xml.find("InformacoesComplementares"), std::string::npos) << "optional, none here";
  n.InformacoesComplementares = "Obra 7";
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<InformacoesComplementares>Obra 7</InformacoesComplementares>"), std::string::npos) << xml;
  // Without an NBS code the mandatory element goes empty, with an alert.
  n.Servico.CodigoNBS.clear();
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<cNBS></cNBS></Servico>"), std::string::npos) << xml;
  EXPECT_NE(alertas.find("NBS"), std::string::npos) << alertas;
  // The taker's address never carries its country, even coded abroad.
  n.Tomador.Endereco.CodigoMunicipio = "9999999";
  n.Tomador.Endereco.CodigoPais = 1058;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  // The search for the country is confined to the taker's block, since the same element name can
  // also stand in Servico. If the opening tag is missing, its position is npos and the ASSERT
  // stops the test before the substring is taken.
  const size_t a = xml.find("<TomadorServico>"), b = xml.find("</TomadorServico>");
  ASSERT_LT(a, b) << xml;
  EXPECT_EQ(xml.substr(a, b - a).find("<CodigoPais>"), std::string::npos) << xml;

  RespostaVazia();
  Enviar(1);
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_EQ(corpo.find("cabecalho"), std::string::npos);  // the header is not sent
  // The escaped message follows directly inside the xml parameter of the call, so the expected
  // string joins real tags of the envelope with the entity form of the message's root.
  EXPECT_NE(corpo.find("<ws:RecepcionarLoteRpsSincrono><xml>&lt;EnviarLoteRpsSincronoEnvio"), std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find(std::string("xmlns:ws=\"") + kNsWs + "\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Etherium204, NFSeProvedorEtherium204, ::testing::Values(Classe("Etherium204")), NomeDaClasse);


class NFSeProvedorCitta : public NFSeProvedores {};

TEST_P(NFSeProvedorCitta, TheMessageIsTheBodyUnderTheVendorsPrefixedNames) {
  RespostaVazia();
  Enviar(1);
  const std::string corpo = mock_->Pedidos().front()["body"];
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  // The root takes the place of the operation element and has the prefix but no declaration for
  // it. The envelope declares the prefix, as checked below, so the message depends on that
  // envelope when it is read as XML.
  EXPECT_EQ(m.rfind("<nfse:RecepcionarLoteRpsSincronoEnvio>", 0), 0u) << m;
  EXPECT_NE(m.find("</nfse:RecepcionarLoteRpsSincronoEnvio>"), std::string::npos);
  // The wrapper is spelt in small letters and holds the declaration directly. XML names are case
  // sensitive, so Rps would be a different element.
  EXPECT_NE(m.find("<rps><InfDeclaracaoPrestacaoServico"), std::string::npos) << m;
  EXPECT_NE(m.find("</InfDeclaracaoPrestacaoServico></rps>"), std::string::npos) << m;
  EXPECT_EQ(m.find("xmlns=\"http://www.abrasf.org.br/nfse.xsd\""), std::string::npos);
  EXPECT_NE(corpo.find("<soapenv:Body><nfse:RecepcionarLoteRpsSincronoEnvio>"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("xmlns:nfse=\"http://nfse.abrasf.org.br\""), std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("cabecalho"), std::string::npos);  // no header goes
  // The range query goes under the vendor's name.
  c_->ConsultarNFSePorFaixa("1", "9", 1);
  EXPECT_NE(c_->WebService().ConsultaNFSe.ArquivoEnvio.find("<nfse:ConsultarNfsePorFaixaEnvio>"),
            std::string::npos)
      << c_->WebService().ConsultaNFSe.ArquivoEnvio;

  // The returned NFS-e's ISS situation in the vendor's codes; the withheld
  // ISS, the net value and the caption follow the vendor's meaning.
  struct TCaso {
    // Each row gives the vendor's code and what must come out of it. The digits in the captions
    // are not the vendor's: code 0 gives the caption with 2, and code 2 the one with 3.
    const char* codigo;
    TnfseSituacaoTributaria situacao;
    const char* legenda;
    double retido, liquido;
  };
  // The notes are worth 100.00 with an ISS of 2.00. Code 1 withholds it, so 2 is retained and 100
  // - 2 = 98 is the net value; codes 0 and 2 withhold nothing and leave 100. The unlisted code 9
  // reads like code 1, as retained.
  for (const TCaso& c : {TCaso{"0", stNormal, "2 - Nao", 0, 100}, TCaso{"1", stRetencao, "1 - Sim", 2, 98},
                         TCaso{"2", stSubstituicao, "3 - Substituicao", 0, 100}, TCaso{"9", stRetencao, "1 - Sim", 2, 98}}) {
    std::string nfse = CompNfse("902", "15");
    const std::string de = "<ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>";
    // ValorIss is added along with the code, because without an ISS amount the withheld value
    // could not tell the rows apart. As above, a sample note without the expected text makes
    // replace throw.
    nfse.replace(nfse.find(de), de.size(),
                 std::string("<ValorServicos>100.00</ValorServicos><ValorIss>2.00</ValorIss></Valores><IssRetido>") +
                     c.codigo + "</IssRetido>");
    mock_->Cenario({{"POST /nfse", Rota(Answer(nfse, true))}});
    c_->NotasFiscais().Clear();
    const auto& q = Consultar();
    ASSERT_TRUE(q.Sucesso) << c.codigo;
    ASSERT_EQ(c_->NotasFiscais().Count(), 1) << c.codigo;
    const TNFSe& lida = c_->NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(lida.Servico.Valores.IssRetido, c.situacao) << c.codigo;
    EXPECT_EQ(lida.TipoRecolhimento, c.legenda) << c.codigo;
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIssRetido, c.retido) << c.codigo;
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorLiquidoNfse, c.liquido) << c.codigo;
  }
}

INSTANTIATE_TEST_SUITE_P(Citta, NFSeProvedorCitta, ::testing::Values(Classe("Citta203")), NomeDaClasse);

}  // namespace
}  // namespace quinvo::nfse
