// The quirks of the provider classes built as data, from Adm to CIGA.
#include "nfse/providers/tests/providers_service_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace testing::servico;

// Google Test binds parameters to a fixture class, so each vendor group derives its own empty one.
// Tests put straight on NFSeProvedores would run against the values of every instantiation of that
// class, and one vendor's checks would then meet another vendor's messages.
class NFSeProvedorAdm : public NFSeProvedores {};

// One accepted batch is checked piece by piece, then the same component goes on to a query, a
// cancellation and a single send. The credentials are emptied last, because every call before that
// needs them.
TEST_P(NFSeProvedorAdm, TheIssuersKeysAreSplicedEscapedWhereTheVendorReadsThem) {
  mock_->Cenario({{"POST /nfse", Rota(Answer("<Protocolo>P1</Protocolo>", false))}});
  const auto& e = Enviar(1);
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  // The credentials hold an ampersand, a less-than sign and a quote, so this text matches only if
  // all three are escaped. Spliced in raw, the first two would leave the message malformed.
  const std::string bloco = "<Key>QvChave&amp;&lt;&quot;4</Key><Auth>QvAutoriz&amp;&lt;&quot;5</Auth>"
                            "<RequestId>QvUser&amp;&lt;&quot;1</RequestId>";
  const std::string& m = e.ArquivoEnvio;
  const size_t im = m.find("</InscricaoMunicipal>"), key = m.find(bloco), qtd = m.find("<QuantidadeRps>"),
               resp = m.find("<Resposta>1</Resposta><ListaRps>");
  // This has to stop the test: npos is the largest size_t, so the "less than" check below would
  // pass for a block that is absent.
  ASSERT_NE(key, std::string::npos) << m;
  EXPECT_LT(im, key);
  // Adjacency is checked by arithmetic. The block is 117 characters long, so if it starts at 300,
  // QuantidadeRps must start at 417 with nothing in between.
  EXPECT_EQ(key + bloco.size(), qtd);
  EXPECT_NE(resp, std::string::npos);
  EXPECT_NE(m.find("<TomadorServico>"), std::string::npos);
  const json envio = mock_->Pedidos().front();
  EXPECT_NE(envio["body"].get<std::string>().find("<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"" + std::string(kNsWs) +
                                                  "\"><nfseCabecMsg>&lt;cabecalho versao=\"1.00\""),
            std::string::npos);
  // The raw body above holds the header escaped, as &lt;cabecalho. Corpo gives the text with its
  // tags readable, which is why this search uses plain angle brackets.
  EXPECT_NE(Corpo(envio).find("<versaoDados>2.01</versaoDados>"), std::string::npos);

  // The query by RPS gains the block before the end of Prestador, the
  // cancellation before CodigoMunicipio; GerarNfse goes without it.
  RespostaVazia();
  c_->ConsultarNFSePorRps("15", "A", "1");
  EXPECT_NE(c_->WebService().ConsultaNFSeporRps.ArquivoEnvio.find(bloco + "</Prestador>"), std::string::npos);
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.CodCancelamento = "1";
  canc.CodMunicipio = 3106200;
  c_->CancelarNFSe(canc);
  EXPECT_NE(c_->WebService().CancelaNFSe.ArquivoEnvio.find(bloco + "<CodigoMunicipio>"), std::string::npos)
      << c_->WebService().CancelaNFSe.ArquivoEnvio;
  NovaRps("5");
  // The search for the bare opening tag, not the whole block, also catches a block spliced in with
  // other contents.
  c_->Emitir("5", meUnitario, false);
  EXPECT_EQ(c_->WebService().Emite.ArquivoEnvio.find("<Key>"), std::string::npos);

  // Without WSUser and WSChaveAcesso only the first is named and nothing goes out.
  const size_t antes = mock_->Pedidos().size();
  // The request count was taken just before, so the last check shows that the refusal comes before
  // any HTTP call and not from an answer.
  c_->Configuracoes().Geral().Emitente.WSUser.clear();
  c_->Configuracoes().Geral().Emitente.WSChaveAcesso.clear();
  const auto& r = Enviar(2);
  // Exactly one error although two fields are empty: the check ends at the first missing
  // credential. The assertion also guards the indexing below.
  ASSERT_EQ(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "X119");
  EXPECT_EQ(r.Erros()[0].Descricao, "Emitente.WSUser não informado.");
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

// A TEST_P body runs only for the values listed here. The row is looked up by its class name, and
// the tests compare that same name to choose between variants.
INSTANTIATE_TEST_SUITE_P(Adm, NFSeProvedorAdm, ::testing::Values(Classe("Adm201")), NomeDaClasse);

class NFSeProvedorActcon : public NFSeProvedores {};

TEST_P(NFSeProvedorActcon, VersionTwoTwoKeepsTheServiceOfTwoOneAndItsOwnFormats) {
  const TClasse& k = GetParam();
  const bool v202 = std::string(k.nome) == "Actcon202";
  auto* p = c_->Provider();
  EXPECT_EQ(p->ConfigMsgDados().DadosCabecalho, std::string("<cabecalho versao=\"1.00\" xmlns=\"") + kNsXml +
                                                   "\"><versaoDados>" + k.versao + "</versaoDados></cabecalho>");
  // The schema follows the version of the row, while the header above keeps versao="1.00" for both
  // and changes only versaoDados.
  EXPECT_EQ(p->ConfigSchemas().Recepcionar, v202 ? "nfse_v202.xsd" : "nfse_v201.xsd");
  const std::string pasta = p->GetSchemaPath();
  EXPECT_NE(pasta.find("3106200/Homologacao/"), std::string::npos) << pasta;
  EXPECT_EQ(p->ConfigGeral().ModoEnvio, meLoteAssincrono);

  // DataEmissao a date and time in 2.02, a date in 2.01 or with Params DataEmissao:Date.
  for (bool comParam : {false, true}) {
    // A fresh component is built for each pass, because the Params line comes in with its
    // configuration. The shared c_ is left without it.
    auto c = Componente(mock_->Url("/nfse"), comParam ? "Params=DataEmissao:Date\n" : "");
    TNFSe n;
    PreencherRps(n, "8");
    std::string xml, alertas;
    ASSERT_TRUE(c->Provider()->GerarXml(n, xml, alertas));
    // Of the four combinations only Actcon202 without the parameter writes the time; the other
    // three write the date alone.
    const bool hora = v202 && !comParam;
    // The date form includes its closing tag, so a value with a time can't match it. The date and
    // time form is left open, so whatever follows the seconds is accepted.
    EXPECT_NE(xml.find(hora ? "<DataEmissao>2026-03-10T10:00:00" : "<DataEmissao>2026-03-10</DataEmissao>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find(v202 ? "<Tomador>" : "<TomadorServico>"), std::string::npos);
    // The rate goes out as a fraction here. For the same RPS, Digifred200 is expected to write
    // 2.00, so a change to the shared rate format would show in one of the two tests.
    if (v202) EXPECT_NE(xml.find("<Aliquota>0.0200</Aliquota>"), std::string::npos) << xml;
  }
}

INSTANTIATE_TEST_SUITE_P(Actcon, NFSeProvedorActcon, ::testing::Values(Classe("Actcon201"), Classe("Actcon202")),
                         NomeDaClasse);

class NFSeProvedorADPMAgape : public NFSeProvedores {};

// Both classes send the same kind of batch, but one branch checks credentials in an HTTP header
// and a rate format, the other a body without header and a moved field. Only the branch of the
// running class is executed.
TEST_P(NFSeProvedorADPMAgape, BodiesHeadersAndWriterPositions) {
  const bool adpm = std::string(GetParam().nome) == "ADPM203";
  RespostaVazia();
  Enviar(1);
  const json envio = mock_->Pedidos().front();
  const std::string corpo = envio["body"];
  const std::string m = c_->WebService().Emite.ArquivoEnvio;
  if (adpm) {
    // Reading a missing key from a const json object is undefined behaviour, so the presence of
    // the header must be established before it is indexed.
    ASSERT_TRUE(envio["headers"].contains("Authorization"));
    // The header carries the configured key unchanged. XML escaping applies only where a
    // credential stands inside a message, as in the Adm test.
    EXPECT_EQ(envio["headers"]["Authorization"], kWSChaveAutoriz);
    EXPECT_NE(corpo.find("xmlns:nfse=\"http://nfse.abrasf.org.br\""), std::string::npos);
    EXPECT_NE(corpo.find("<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>"), std::string::npos);
    EXPECT_NE(m.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << m;
  } else {
    EXPECT_FALSE(envio["headers"].contains("Authorization"));
    // The signed message raw inside the operation element, no header.
    EXPECT_NE(corpo.find("<web:EnviarLoteRpsSincrono><EnviarLoteRpsSincronoEnvio"), std::string::npos) << corpo;
    EXPECT_EQ(corpo.find("cabecalho"), std::string::npos);
    EXPECT_LT(m.find("<ItemListaServico>"), m.find("<Discriminacao>"));
    // The second search starts one character past the first hit, so finding nothing proves that
    // the description was moved ahead and not also left in a later place.
    EXPECT_EQ(m.find("<Discriminacao>", m.find("<Discriminacao>") + 1), std::string::npos) << m;
    // No asynchronous batch.
    NovaRps("2");
    // The mode is asked for explicitly. The refusal is reported as an error in Emite, so the
    // caller reads it from there and not from an exception.
    c_->Emitir("2", meLoteAssincrono, false);
    const auto& e = c_->WebService().Emite;
    ASSERT_GE(e.Erros().Count(), 1);
    EXPECT_NE(e.Erros()[0].Descricao.find("não implementado para este provedor"), std::string::npos)
        << e.Erros()[0].Descricao;
  }
}

INSTANTIATE_TEST_SUITE_P(ADPMAgape, NFSeProvedorADPMAgape, ::testing::Values(Classe("ADPM203"), Classe("Agape200")),
                         NomeDaClasse);

class NFSeProvedorAsten : public NFSeProvedores {};

// The token's place depends on the message: twice in a batch, once in the single and test sends,
// and before CodigoMunicipio in the cancellation. The test walks through them in that order on one
// component.
TEST_P(NFSeProvedorAsten, TheTokenStandsWhereEachMessageCarriesIt) {
  RespostaVazia();
  // The quote stays literal here, unlike the &quot; expected for Adm and Fiorilli. Both are valid
  // in element text, but the comparison is by characters, so the two spellings can't be exchanged.
  const std::string token = "<Token>QvAutoriz&amp;&lt;\"5</Token>";
  const std::string& lote = Enviar(1).ArquivoEnvio;
  EXPECT_NE(lote.find("</InscricaoMunicipal>" + token + "<QuantidadeRps>"), std::string::npos) << lote;
  // The RPS's own Prestador carries it too (the writer's mandatory Token).
  EXPECT_NE(lote.find(token + "</Prestador>"), std::string::npos);
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("<nfse:RecepcionarLoteRpsSincrono xmlns:nfse=\"http://nfse.abrasf.org.br/\"><parameters>"
                       "<nfseCabecMsg>"),
            std::string::npos);
  NovaRps("3");
  c_->Emitir("3", meUnitario, false);
  const std::string& unit = c_->WebService().Emite.ArquivoEnvio;
  EXPECT_EQ(unit.find("<QuantidadeRps>"), std::string::npos);
  // Equal first and last positions mean that the token occurs no more than once, so a second copy
  // at batch level would fail here.
  EXPECT_EQ(unit.find(token), unit.rfind(token)) << "only the RPS's token";
  // A test send is the bare root around the RPS list, without batch or token.
  NovaRps("4");
  // unit and the reference taken below name the same string, which this call overwrites. The
  // checks on the single send must therefore stay above it.
  c_->Emitir("4", meTeste, false);
  const std::string& teste = c_->WebService().Emite.ArquivoEnvio;
  // rfind with position 0 can match only at the very start, so it works as a "starts with" test
  // without scanning the message.
  EXPECT_EQ(teste.rfind("<EnviarLoteRpsEnvio", 0), 0u) << teste;
  EXPECT_EQ(teste.find("<LoteRps"), std::string::npos) << teste;
  EXPECT_EQ(teste.find("<ListaRps>"), std::string::npos) << teste;
  EXPECT_EQ(teste.find(token), teste.rfind(token)) << "only the RPS's token";
  EXPECT_NE(teste.find("<Rps>"), std::string::npos) << teste;
  // 21 is the length of the closing tag compared here. It has to change together with the text if
  // the root is ever renamed.
  EXPECT_EQ(teste.substr(teste.size() - 21), "</EnviarLoteRpsEnvio>");
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.CodCancelamento = "1";
  canc.CodMunicipio = 3550308;  // another municipality: the configured one goes
  c_->CancelarNFSe(canc);
  EXPECT_NE(c_->WebService().CancelaNFSe.ArquivoEnvio.find(token + "<CodigoMunicipio>3106200</CodigoMunicipio>"),
            std::string::npos)
      << c_->WebService().CancelaNFSe.ArquivoEnvio;
  // The pedido carries its Id but no namespace of its own.
  const std::string& cx = c_->WebService().CancelaNFSe.ArquivoEnvio;
  const size_t ped = cx.find("<InfPedidoCancelamento");
  ASSERT_NE(ped, std::string::npos) << cx;
  // The slice runs from the opening angle bracket to just before the first closing one. Only the
  // attributes of this element are searched, so a namespace on the root or on a child has no
  // effect.
  const std::string abertura = cx.substr(ped, cx.find('>', ped) - ped);
  EXPECT_EQ(abertura.find("xmlns"), std::string::npos) << abertura;
  EXPECT_NE(abertura.find("Id=\"Canc_"), std::string::npos) << abertura;
}

INSTANTIATE_TEST_SUITE_P(Asten, NFSeProvedorAsten, ::testing::Values(Classe("Asten202")), NomeDaClasse);

class NFSeProvedorAEG : public NFSeProvedores {};

TEST_P(NFSeProvedorAEG, TheRootIsRewrittenAndResultadoEntriesAreErrors) {
  // The second Resultado has a code but no ResultadoErro, to show that an entry counts as an error
  // even without a text.
  mock_->Cenario({{"POST /nfse", Rota(Answer("<Resultado><ResultadoCodigo>1</ResultadoCodigo><ResultadoErro>Um"
                                             "</ResultadoErro></Resultado><Resultado><ResultadoCodigo>2</ResultadoCodigo>"
                                             "</Resultado>",
                                             false))}});
  const auto& e = Enviar(1);
  const std::string& m = e.ArquivoEnvio;
  // LoteRps has to follow the root at once, so this also fails if the root gains another attribute
  // or if anything is placed before the batch.
  EXPECT_EQ(m.rfind("<EnviarLoteRpsSincronoEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps", 0), 0u) << m;
  EXPECT_LT(m.find("</LoteRps>"), m.find("<MetodoInfo>"));
  // The closing tags are part of the match, so MetodoInfo must be the last child of the root. Its
  // VersaoMetodo repeats the name of the root element.
  EXPECT_NE(m.find("<VersaoMetodo>EnviarLoteRpsSincronoEnvio</VersaoMetodo></Versao></MetodoInfo>"
                   "</EnviarLoteRpsSincronoEnvio>"),
            std::string::npos);
  const json envio = mock_->Pedidos().front();
  const std::string corpo = envio["body"];
  EXPECT_NE(corpo.find("<urn:RecepcionarLoteRpsSincrono xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\">"
                       "<nfseDadosMsg>&lt;EnviarLoteRpsSincronoEnvio"),
            std::string::npos);
  EXPECT_EQ(corpo.find("nfseCabecMsg"), std::string::npos);
  // The lower bound leaves room for the further error, but the order is fixed: the entries of the
  // answer come first, in document order, at indexes 0 and 1.
  ASSERT_GE(e.Erros().Count(), 2);  // and the missing list of a synchronous batch
  EXPECT_EQ(e.Erros()[0].Codigo, "1");
  EXPECT_EQ(e.Erros()[0].Descricao, "Um");
  EXPECT_EQ(e.Erros()[1].Codigo, "2");
  EXPECT_EQ(e.Alertas().Count(), 0);
  // Without Resultado the vendor names no error: only what the batch's own
  // reading finds missing (its list of NFS-e) is reported.
  mock_->Cenario({{"POST /nfse", Rota(Answer("<Outra/>", false))}});
  const auto& v = Enviar(2);
  EXPECT_FALSE(v.Sucesso);
  // An exact count also shows that the errors of the first send were not carried over into this
  // one.
  ASSERT_EQ(v.Erros().Count(), 1);
  EXPECT_EQ(v.Erros()[0].Codigo, "X202");
}

INSTANTIATE_TEST_SUITE_P(AEG, NFSeProvedorAEG, ::testing::Values(Classe("AEG202")), NomeDaClasse);

class NFSeProvedorABase : public NFSeProvedores {};

// Three answers to the same query are read in turn: a note, the same note cancelled, and an answer
// with neither. The first must succeed and the last must leave exactly one error.
TEST_P(NFSeProvedorABase, ItsQueryByRpsReaderFindsTheNoteAndTheCancellation) {
  // The note is loaded before the query so that the answer has something to match: its
  // IdentificacaoRps also says 15. A note added instead of matched would raise the count checked
  // below to 2.
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  const std::string nfse = "<Nfse><InfNfse><Numero>777</Numero><CodigoVerificacao>CV7</CodigoVerificacao>"
                           "<DataEmissao>2026-03-11T09:00:00</DataEmissao><IdentificacaoRps><Numero>15</Numero>"
                           "</IdentificacaoRps></InfNfse></Nfse>";
  // The inner document travels as escaped text with its own XML declaration. The envelope tags are
  // escaped by hand and the payload by EscaparTagsXml, so the reader must unescape the text before
  // parsing it.
  auto resposta = [&](const std::string& comp) {
    return Soap11("<r:Resp xmlns:r=\"urn:r\"><ConsultaNfseRpsResult>&lt;?xml version=\"1.0\"?&gt;"
                  "&lt;ConsultarNfseRpsResposta&gt;" + dfe::EscaparTagsXml(comp) +
                  "&lt;/ConsultarNfseRpsResposta&gt;</ConsultaNfseRpsResult></r:Resp>");
  };
  mock_->Cenario({{"POST /nfse", Rota(resposta("<CompNfse>" + nfse + "</CompNfse>"))}});
  c_->ConsultarNFSePorRps("15", "A", "1");
  // The reference stays bound through all three queries and shows the result of the latest one.
  // Each group of checks must therefore come before the next query.
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.NumeroNota, "777");
  EXPECT_EQ(q.CodigoVerificacao, "CV7");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);  // stored in the note of RPS 15
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfse().find("<Numero>777</Numero>"), std::string::npos);
  const std::string corpo = mock_->Pedidos().back()["body"];
  EXPECT_NE(corpo.find("<nfs:ConsultaNfseRps xmlns:nfs=\"http://nfse.abase.com.br/ws\"><nfs:nfseCabecMsg>"),
            std::string::npos);

  mock_->Cenario({{"POST /nfse", Rota(resposta("<CompNfse>" + nfse + "<NfseCancelamento><Confirmacao><DataHora>"
                                               "2026-03-12T08:00:00</DataHora></Confirmacao></NfseCancelamento>"
                                               "</CompNfse>"))}});
  c_->ConsultarNFSePorRps("15", "A", "1");
  EXPECT_EQ(q.DescSituacao, "Nota Cancelada");
  // A default-built TDateTime stands for "no date", so the inequality proves that DataHora was
  // parsed.
  EXPECT_NE(q.DataCanc, dfe::TDateTime{});

  mock_->Cenario({{"POST /nfse", Rota(resposta("<Outra/>"))}});
  c_->ConsultarNFSePorRps("15", "A", "1");
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X203");
}

INSTANTIATE_TEST_SUITE_P(ABase, NFSeProvedorABase, ::testing::Values(Classe("ABase201")), NomeDaClasse);

class NFSeProvedorAbaco : public NFSeProvedores {};

TEST_P(NFSeProvedorAbaco, VendorIdsVersionsAndNamespaces) {
  const bool v101 = std::string(GetParam().nome) == "Abaco101";
  mock_->Cenario({{"POST /nfse", Rota(Answer("<Protocolo>P1</Protocolo>", false))}});
  // The hyphen is there to show that the RPS id keeps only digits: 1-5 becomes 15, and the series
  // A makes it 15A.
  NovaRps("1-5");
  c_->Emitir("15", meAutomatico, false);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  EXPECT_NE(m.find("<LoteRps id=\"L15\" versao=\""), std::string::npos) << m;
  EXPECT_NE(m.find("<InfRps id=\"15A\""), std::string::npos) << m;  // digits of the number, then the series
  // Two booleans are compared, so one line covers both classes: the namespace must be present for
  // Abaco and absent for Abaco101. The header below carries it in either case.
  EXPECT_EQ(m.find("xmlns=\"http://nfse.abaco.com.br/\"") != std::string::npos, !v101) << m;
  const std::string corpo = Corpo(mock_->Pedidos().front());
  EXPECT_NE(corpo.find("<cabecalho versao=\"201001\" xmlns=\"http://nfse.abaco.com.br/\"><versaoDados>V2010"),
            std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("<e:RecepcionarLoteRPS.Execute><e:Nfsecabecmsg>"), std::string::npos);
  // The item is written without its dot. The tests expect 1.01 from eReceita202 and 0101 from
  // Betha202, so this format belongs to the row and not to the common writer.
  EXPECT_NE(m.find("<ItemListaServico>101</ItemListaServico>"), std::string::npos) << m;
}

INSTANTIATE_TEST_SUITE_P(Abaco, NFSeProvedorAbaco, ::testing::Values(Classe("Abaco"), Classe("Abaco101")),
                         NomeDaClasse);

class NFSeProvedorAbaco204 : public NFSeProvedores {};

TEST_P(NFSeProvedorAbaco204, TakerWithoutCountryProviderInTheBatchAndTheRangesEnd) {
  // A taker abroad: TomadorServico, and still no country of the taker.
  TNFSe n;
  PreencherRps(n, "8");
  n.Tomador.Endereco.CodigoMunicipio = "9999999";
  n.Tomador.Endereco.CodigoPais = 1600;
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  const size_t tom = xml.find("<TomadorServico>");
  ASSERT_NE(tom, std::string::npos) << xml;
  // Only the taker's own element is searched, because a CodigoPais elsewhere in the RPS would say
  // nothing about the taker. The assertion above keeps substr from being called with npos.
  const std::string tomador = xml.substr(tom, xml.find("</TomadorServico>") - tom);
  EXPECT_EQ(tomador.find("CodigoPais"), std::string::npos) << tomador;

  mock_->Cenario({{"POST /nfse", Rota(Answer("<Protocolo>P1</Protocolo>", false))}});
  const auto& e = Enviar(15);
  EXPECT_NE(e.ArquivoEnvio.find("<Prestador><CpfCnpj><Cnpj>"), std::string::npos) << e.ArquivoEnvio;
  // A query of one number fills the range's end as well.
  RespostaVazia();
  // One number is passed, and the query must repeat it as both ends of the range: 900 to 900.
  c_->ConsultarNFSePorNumero("900");
  EXPECT_NE(c_->WebService().ConsultaNFSe.ArquivoEnvio.find(
                "<NumeroNfseInicial>900</NumeroNfseInicial><NumeroNfseFinal>900</NumeroNfseFinal>"),
            std::string::npos)
      << c_->WebService().ConsultaNFSe.ArquivoEnvio;
}

INSTANTIATE_TEST_SUITE_P(Abaco204, NFSeProvedorAbaco204, ::testing::Values(Classe("Abaco204")), NomeDaClasse);

// The writer switches of the rows that add no code, on one RPS.
class NFSeProvedorSwitches : public NFSeProvedores {};

TEST_P(NFSeProvedorSwitches, TheRpsIsWrittenAsTheRowSays) {
  // Each row names a class, the texts its RPS must contain and those it must not. A class may have
  // several rows, as Digifred200 does, so the loop goes through the whole table and doesn't stop
  // at the first match.
  struct TEsperado {
    const char* classe;
    std::vector<std::string> tem, naoTem;
  } casos[] = {
      {"Digifred200", {"<DataEmissao>2026-03-10T10:00:00", "<Competencia>2026-03-10T", "<Aliquota>2.00</Aliquota>"}, {}},
      {"Desenvolve203", {"<Aliquota>2.00</Aliquota>", "<CodigoCnae>"}, {}},
      {"eReceita202", {"<ItemListaServico>1.01</ItemListaServico>", "<Aliquota>2.00</Aliquota>"}, {}},
      // Coplan writes the retentions, ISS and both discounts even when zero.
      {"Coplan201",
       {"<ValorPis>0.00</ValorPis>", "<ValorCofins>0.00</ValorCofins>", "<ValorInss>0.00</ValorInss>",
        "<ValorIr>0.00</ValorIr>", "<ValorCsll>0.00</ValorCsll>", "<ValorIss>0.00</ValorIss>",
        "<DescontoIncondicionado>0.00</DescontoIncondicionado>", "<DescontoCondicionado>0.00</DescontoCondicionado>"},
       {"<ValorDeducoes>", "<OutrasRetencoes>"}},
      // Others leave the zero values out.
      {"Digifred200", {}, {"<ValorPis>", "<ValorIss>", "<DescontoCondicionado>"}},
  };
  for (const auto& c : casos) {
    // The right side is a std::string, so the comparison is by characters; two plain char pointers
    // would compare addresses. A class without a row checks nothing in this loop, so a new one
    // needs its row in the table.
    if (c.classe != std::string(GetParam().nome)) continue;
    TNFSe n;
    PreencherRps(n, "8");
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    for (const auto& t : c.tem) EXPECT_NE(xml.find(t), std::string::npos) << c.classe << " " << t << "\n" << xml;
    for (const auto& t : c.naoTem) EXPECT_EQ(xml.find(t), std::string::npos) << c.classe << " " << t;
  }
  if (std::string(GetParam().nome) == "Coplan201") {
    // The taker's state registration when it has one; the retention party
    // for every ISS situation but the normal one.
    for (const auto& [situacao, comResponsavel] :
         {std::pair{stNormal, false}, std::pair{stRetencao, true}, std::pair{stSubstituicao, true}}) {
      TNFSe n;
      PreencherRps(n, "8");
      n.Tomador.IdentificacaoTomador.InscricaoEstadual = "0623079040081";
      n.Servico.Valores.IssRetido = situacao;
      n.Servico.ResponsavelRetencao = rtTomador;
      std::string xml, alertas;
      ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
      // The closing tag is part of the match, so the state registration must be the last child of
      // IdentificacaoTomador.
      EXPECT_NE(xml.find("<InscricaoEstadual>0623079040081</InscricaoEstadual></IdentificacaoTomador>"),
                std::string::npos)
          << xml;
      EXPECT_EQ(xml.find("<ResponsavelRetencao>1</ResponsavelRetencao>") != std::string::npos, comResponsavel)
          << situacao << "\n" << xml;
    }
  }
  RespostaVazia();
  // From here on the SOAP envelope is checked and not the RPS. All four classes send, and three of
  // them have expectations of their own below.
  Enviar(1);
  const std::string corpo = mock_->Pedidos().front()["body"];
  if (std::string(GetParam().nome) == "Desenvolve203") {
    EXPECT_EQ(corpo.find("cabecalho"), std::string::npos);  // no header: the message alone inside xml
    EXPECT_NE(corpo.find("<tns:enviarLoteRpsSincronoEnvio><xml>&lt;EnviarLoteRpsSincronoEnvio"), std::string::npos);
  }
  if (std::string(GetParam().nome) == "eReceita202")
    EXPECT_NE(corpo.find("xmlns:nfs=\"https://homologa.ereceita.net.br/soap/NfseWebService\""), std::string::npos);
  if (std::string(GetParam().nome) == "Coplan201") {
    // Header and message under the environment's "trib1" service, each in CDATA.
    EXPECT_NE(corpo.find("<trib:nfse_web_service.RECEPCIONARLOTERPSSINCRONO><trib:Recepcionarloterpssincronorequest>"
                         "<trib1:nfseCabecMsg><![CDATA[<cabecalho"),
              std::string::npos)
        << corpo;
    // The CDATA section closes right before the end tag. Inside it the message stays unescaped,
    // unlike the &lt; form expected for Desenvolve203.
    EXPECT_NE(corpo.find("]]></trib1:nfseDadosMsg></trib:Recepcionarloterpssincronorequest>"), std::string::npos);
    EXPECT_NE(corpo.find("xmlns:trib1=\"TributarioGx16New\""), std::string::npos);
  }
}

// These names must match the texts in the table and in the comparisons of the test, or the checks
// meant for a class are skipped.
INSTANTIATE_TEST_SUITE_P(Switches, NFSeProvedorSwitches,
                         ::testing::Values(Classe("Digifred200"), Classe("Desenvolve203"), Classe("eReceita202"),
                                           Classe("Coplan201")),
                         NomeDaClasse);

// Who withholds the ISS: the layout writes it whatever the ISS situation;
// Betha 2.02 and Coplan 2.01 leave it out for an ISS plainly not withheld.
class NFSeProvedorResponsavelRetencao : public NFSeProvedores {};

TEST_P(NFSeProvedorResponsavelRetencao, WrittenAsTheRowSays) {
  // True for Betha202 and Coplan201. With three classes and three ISS situations there are nine
  // cases, and only the stNormal ones of these two expect no element.
  const bool semNormal = std::string(GetParam().nome) != "Digifred200";
  for (const auto& [retido, esperado] : {std::pair{stNormal, !semNormal}, std::pair{stRetencao, true},
                                         std::pair{stSubstituicao, true}}) {
    TNFSe n;
    PreencherRps(n, "8");
    n.Servico.Valores.IssRetido = retido;
    // The intermediary is written as 2, while the tests that set rtTomador expect 1. Together they
    // show that the value comes from the note and is not a constant.
    n.Servico.ResponsavelRetencao = rtIntermediario;
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("<ResponsavelRetencao>2</ResponsavelRetencao>") != std::string::npos, esperado)
        << GetParam().nome << " " << static_cast<int>(retido) << "\n" << xml;
  }
}

INSTANTIATE_TEST_SUITE_P(ResponsavelRetencao, NFSeProvedorResponsavelRetencao,
                         ::testing::Values(Classe("Betha202"), Classe("Coplan201"), Classe("Digifred200")),
                         NomeDaClasse);

class NFSeProvedorBethaFisco : public NFSeProvedores {};

// One batch numbered 8 serves both classes. Betha202 is checked for ids, country, retention and
// answer reading, Fisco203 for its missing namespace and its CDATA body.
TEST_P(NFSeProvedorBethaFisco, IdsNamespacesAndTheAnswersAmpersand) {
  const bool betha = std::string(GetParam().nome) == "Betha202";
  RespostaVazia();
  Enviar(8);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  const std::string corpo = mock_->Pedidos().front()["body"];
  if (betha) {
    // The batch number and the RPS number are both 8 here, so only the prefixes lote and rps tell
    // the two ids apart.
    EXPECT_NE(m.find("<LoteRps Id=\"lote8\""), std::string::npos) << m;
    EXPECT_NE(m.find("<InfDeclaracaoPrestacaoServico Id=\"rps8\""), std::string::npos);
    EXPECT_NE(m.find("<ItemListaServico>0101</ItemListaServico>"), std::string::npos);
    // The taker's country only for a taker abroad, and then always.
    for (const auto& [municipio, pais] : {std::pair{"9999999", true}, std::pair{"3106200", false}}) {
      TNFSe n;
      PreencherRps(n, "8");
      n.Tomador.Endereco.CodigoMunicipio = municipio;
      // Zero is the "not filled in" case. For a taker abroad it still goes out, padded to four
      // digits as 0000, while for a domestic taker neither 0 nor 1600 is written.
      n.Tomador.Endereco.CodigoPais = 0;
      std::string xml, alertas;
      ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
      EXPECT_EQ(xml.find("<CodigoPais>0000</CodigoPais>") != std::string::npos, pais) << municipio << "\n" << xml;
      n.Tomador.Endereco.CodigoPais = 1600;
      ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
      EXPECT_EQ(xml.find("<CodigoPais>1600</CodigoPais>") != std::string::npos, pais) << municipio;
    }
    // The retention party for every ISS situation but the normal one.
    for (const auto& [situacao, comResponsavel] :
         {std::pair{stNormal, false}, std::pair{stRetencao, true}, std::pair{stSubstituicao, true}}) {
      TNFSe n;
      PreencherRps(n, "8");
      n.Servico.Valores.IssRetido = situacao;
      n.Servico.ResponsavelRetencao = rtTomador;
      std::string xml, alertas;
      ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
      EXPECT_EQ(xml.find("<ResponsavelRetencao>1</ResponsavelRetencao>") != std::string::npos, comResponsavel)
          << situacao << "\n" << xml;
    }
    EXPECT_NE(corpo.find("<tns:RecepcionarLoteRpsSincrono><nfseCabecMsg>&lt;cabecalho versao=\"2.02\" "
                         "xmlns=\"http://www.betha.com.br/e-nota-contribuinte-ws\"&gt;"),
              std::string::npos)
        << corpo;
    // "&amp;" inside an answer's field reaches the reader as "\s\n".
    mock_->Cenario({{"POST /nfse", Rota(Answer("<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>"
                                               "A &amp;amp; B</Mensagem></MensagemRetorno></ListaMensagemRetorno>",
                                               false))}});
    const auto& r = Enviar(9);
    ASSERT_GE(r.Erros().Count(), 1);
    // The field arrives as "&amp;amp;". Its leading "&amp;" is replaced by the four characters
    // backslash, s, backslash, n, and the remaining "amp;" stays, which gives this text. It holds
    // no real line break.
    EXPECT_EQ(r.Erros()[0].Descricao, "A \\s\\namp; B");
  } else {
    EXPECT_EQ(m.find("xmlns=\"http://www.abrasf.org.br/nfse.xsd\""), std::string::npos) << m;
    // The root closes directly after its name inside the CDATA section, so it has no attributes at
    // all, in line with the namespace check above.
    EXPECT_NE(corpo.find("<nfse:recepcionarLoteRpsSincrono><nfse:xml><![CDATA[<EnviarLoteRpsSincronoEnvio>"),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find("xmlns:nfse=\"https://homologacao.fisco.net.br/wsnfseabrasf/"
                         "ServicosNFSEAbrasfHomologacao.asmx\""),
              std::string::npos);
    EXPECT_NE(m.find("<Aliquota>2.00</Aliquota>"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(BethaFisco, NFSeProvedorBethaFisco, ::testing::Values(Classe("Betha202"), Classe("Fisco203")),
                         NomeDaClasse);

class NFSeProvedorFiorilli : public NFSeProvedores {};

TEST_P(NFSeProvedorFiorilli, RawMessageCredentialsAfterItAndTheBatchNumberAsANumber) {
  RespostaVazia();
  NovaRps("1");
  // The blanks and leading zeros are deliberate input: " 0012 " must be read as an integer and
  // written as 12.
  c_->Emitir(" 0012 ", meAutomatico, false);
  EXPECT_NE(c_->WebService().Emite.ArquivoEnvio.find("<NumeroLote>12</NumeroLote>"), std::string::npos);
  const std::string corpo = mock_->Pedidos().front()["body"];
  // The credentials stand between the end of the message and the end of the operation element,
  // escaped because they are XML text there.
  EXPECT_NE(corpo.find("</EnviarLoteRpsSincronoEnvio><username>QvUser&amp;&lt;&quot;1</username><password>"
                       "QvSenha&amp;&lt;&quot;2</password></ws:recepcionarLoteRpsSincrono>"),
            std::string::npos)
      << corpo;
  // A number that reads as no integer, or none at all, goes as 0: the
  // batch is sent, never refused for its number.
  for (const char* lote : {"12A", "", "  "}) {
    const size_t antes = mock_->Pedidos().size();
    c_->Emitir(lote, meAutomatico, false);
    const auto& e = c_->WebService().Emite;
    for (int i = 0; i < e.Erros().Count(); ++i) EXPECT_NE(e.Erros()[i].Codigo, "X111") << lote;
    EXPECT_EQ(mock_->Pedidos().size(), antes + 1) << lote;
    const std::string enviado = mock_->Pedidos().back()["body"];
    // "12A" must give 0 and not 12, so the conversion takes the whole text or nothing. Empty and
    // blank numbers end in the same way.
    EXPECT_NE(enviado.find("<NumeroLote>0</NumeroLote>"), std::string::npos) << lote << "\n" << enviado;
  }
  // "Assinar:NaoAssinar" leaves the messages unsigned.
  auto c = Componente(mock_->Url("/nfse"), "Params=Assinar:NaoAssinar\n");
  // The first check reads the separate component and the second the shared one, so the parameter
  // must act per configuration and not on the class as a whole.
  EXPECT_FALSE(c->Provider()->ConfigAssinar().Rps);
  EXPECT_TRUE(c_->Provider()->ConfigAssinar().Rps);
  EXPECT_EQ(c_->Provider()->ConfigGeral().QuebradeLinha, "\\s\\n");

  // The RPS: no NBS code though the note has one, the country of a taker
  // abroad, the competence as a date, the service item as given.
  TNFSe n;
  PreencherRps(n, "4");
  n.Servico.ItemListaServico = "0101";
  n.Servico.CodigoNBS = "123456789";
  n.Tomador.Endereco.Endereco = "Rua A";
  n.Tomador.Endereco.CodigoMunicipio = "9999999";
  n.Tomador.Endereco.CodigoPais = 2496;
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_EQ(xml.find("CodigoNbs"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<CodigoPais>2496</CodigoPais>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Competencia>2026-03-10</Competencia>"), std::string::npos) << xml;
  // The two elements must be neighbours, so this also fails if a tax code or any other field is
  // written between them.
  EXPECT_NE(xml.find("<Discriminacao>Teste</Discriminacao><CodigoMunicipio>3106200</CodigoMunicipio>"), std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<ItemListaServico>0101</ItemListaServico>"), std::string::npos) << xml;
}

INSTANTIATE_TEST_SUITE_P(Fiorilli, NFSeProvedorFiorilli, ::testing::Values(Classe("Fiorilli200")), NomeDaClasse);

class NFSeProvedorCIGA : public NFSeProvedores {};

TEST_P(NFSeProvedorCIGA, ItsCancellationAnswerIsReadWithoutAConfirmation) {
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.CodCancelamento = "1";
  canc.CodMunicipio = 3106200;
  // Pedido and DataHora stand directly under RetCancelamento, without the Confirmacao level seen
  // in the ABase answer. The number, the municipality and the reason must all be read from this
  // flatter shape.
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<r><outputXML><CancelarNfseResposta><RetCancelamento><Pedido>"
                                             "<InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>900</Numero>"
                                             "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                                             "<CodigoMunicipio>3106200</CodigoMunicipio></IdentificacaoNfse>"
                                             "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
                                             "</Pedido><DataHora>2026-03-12T08:00:00</DataHora></RetCancelamento>"
                                             "</CancelarNfseResposta></outputXML></r>"))}});
  c_->CancelarNFSe(canc);
  // The reference is kept for the second cancellation below, so the checks on the first answer
  // must come before that call.
  auto& r = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  EXPECT_EQ(r.RetCancelamento().Pedido().IdentificacaoNfse.Numero, "900");
  EXPECT_EQ(r.RetCancelamento().Pedido().IdentificacaoNfse.CodigoMunicipio, "3106200");
  EXPECT_EQ(r.RetCancelamento().Pedido().CodigoCancelamento, "1");
  EXPECT_NE(r.RetCancelamento().DataHora, dfe::TDateTime{});
  std::string corpo;
  // The cancellation is picked out by its element name, so the check doesn't depend on its
  // position among the requests. If none matches, corpo stays empty and the search below fails.
  for (const json& p : mock_->Pedidos())
    if (p["element"] == "CancelarNfseRequest") corpo = p["body"];
  EXPECT_NE(corpo.find("<nfse:CancelarNfseRequest><nfseCabecMsg><![CDATA[<cabecalho"), std::string::npos) << corpo;
  // An answer with the right root but nothing in it must produce X209 and not pass as a
  // cancellation without details.
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<r><outputXML><CancelarNfseResposta/></outputXML></r>"))}});
  c_->CancelarNFSe(canc);
  ASSERT_GE(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "X209");
}

// A web server's own page (not the vendor's, no DOCTYPE nor its error
// division) and a SOAP fault, each with an HTTP failure the class lets
// through to its reading: never a success.
TEST_P(NFSeProvedorCIGA, AServersOwnPageAndAFaultAreNoSuccess) {
  // Only the body of CenarioHtml500 is reused, paired here with X999 and the connection error text
  // that this class reports. The fault scenario is taken over unchanged.
  EnviarCenarios("POST /nfse",
                 {{"html500", 500, "text/html", CenarioHtml500().corpo, "X999", "Erro de Conexão: "},
                  CenarioFalhaSoap11()},
                 4);
}

INSTANTIATE_TEST_SUITE_P(CIGA, NFSeProvedorCIGA, ::testing::Values(Classe("CIGA")), NomeDaClasse);

}  // namespace
}  // namespace quinvo::nfse
