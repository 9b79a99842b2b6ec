// The quirks of the provider classes built as data, from NEA to Sudoeste.
#include "nfse/providers/tests/providers_service_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace testing::servico;

// This empty subclass only gives the suite a name of its own. Googletest ties the TEST_P body to
// the INSTANTIATE_TEST_SUITE_P list through that name, so the classes listed below run this body
// and no other. The later fixtures in the file follow the same pattern. The component c_ and the
// mock server mock_ come from the base.
class NFSeProvedorNEANotaInteligente : public NFSeProvedores {};

TEST_P(NFSeProvedorNEANotaInteligente, OneParameterBodiesNamespacesAndOfferedServices) {
  // One body serves both classes. Whatever is not NEAInformatica200 falls through to the second
  // half, so another class added to the list below would be held to the expectations of
  // NotaInteligente200.
  const bool nea = std::string(GetParam().nome) == "NEAInformatica200";
  EmitirRpsDeDuasLinhas();
  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string corpo = pedidos[0]["body"];
  // m refers to text held by the component, not to a copy. Its checks have to come before the next
  // emission, which rewrites the text, and before c_ is given another component further down.
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  if (nea) {
    // The message's own root around it, in CDATA, inside the operation element.
    EXPECT_NE(corpo.find("xmlns:nfse=\"http://nfse.abrasf.org.br\""), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("<soapenv:Body><nfse:RecepcionarLoteRpsSincrono><EnviarLoteRpsSincronoEnvio><![CDATA["
                         "<EnviarLoteRpsSincronoEnvio"),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find("]]></EnviarLoteRpsSincronoEnvio></nfse:RecepcionarLoteRpsSincrono></soapenv:Body>"),
              std::string::npos);
    // Here npos is the wanted result: this class sends no header element at all.
    EXPECT_EQ(corpo.find("nfseCabecMsg"), std::string::npos);
    // Amounts written also when zero; line breaks as "|".
    EXPECT_NE(m.find("<ValorIss>0.00</ValorIss>"), std::string::npos) << m;
    EXPECT_NE(m.find("<ValorPis>0.00</ValorPis>"), std::string::npos);
    // The two-line description must stay one text with a single "|" at the break, with no line
    // feed left between the halves.
    EXPECT_NE(m.find("Linha 1|Linha 2"), std::string::npos);
    return;
  }
  // The asynchronous batch: escaped inside Body, the environment's NameSpace
  // as the default namespace of the envelope.
  EXPECT_NE(corpo.find(std::string("xmlns=\"") + kNsWs + "\""), std::string::npos) << corpo;
  // The "&lt;" is the point of this check: the message travels as text of Body, not as child
  // elements, which an XML parser on the other side would read differently.
  EXPECT_NE(corpo.find("<RecepcionarLoteRps><Body>&lt;EnviarLoteRpsEnvio"), std::string::npos) << corpo;
  EXPECT_NE(m.find("<TomadorServico>"), std::string::npos);
  const auto& sd = c_->Provider()->ConfigGeral().ServicosDisponibilizados;
  EXPECT_TRUE(sd.EnviarLoteAssincrono);
  // Joined with "or", the check fails as soon as one of these services is switched on, though the
  // failure does not say which one.
  EXPECT_FALSE(sd.EnviarLoteSincrono || sd.ConsultarRps || sd.ConsultarFaixaNfse || sd.ConsultarServicoPrestado ||
               sd.ConsultarServicoTomado);
  // Homologation declares the homologation NameSpace; a service it does not
  // have sends nothing.
  c_ = Componente(mock_->Url("/nfse"), "ProNameSpace=http://producao.test/ns\n");
  Enviar(2);
  // The ini line gives the production name space a value found nowhere else, so its presence in
  // the envelope would show that the wrong environment was read. The mock keeps the earlier
  // requests too, hence back() for the latest.
  EXPECT_EQ(mock_->Pedidos().back()["body"].get<std::string>().find("producao.test"), std::string::npos);
  // The mock has already recorded the emissions above, so the query is judged by the count before
  // and after it, not by an empty list.
  const size_t antes = mock_->Pedidos().size();
  c_->ConsultarNFSePorRps("15", "A", "1");
  // A failed query alone could also mean a refused answer; together with the unchanged count it
  // shows that the call stopped before the network.
  EXPECT_FALSE(c_->WebService().ConsultaNFSeporRps.Sucesso);
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

INSTANTIATE_TEST_SUITE_P(NEANotaInteligente, NFSeProvedorNEANotaInteligente,
                         ::testing::Values(Classe("NEAInformatica200"), Classe("NotaInteligente200")),
                         NomeDaClasse);

class NFSeProvedorSH3Siam : public NFSeProvedores {};

TEST_P(NFSeProvedorSH3Siam, BodiesAnswersAndOfferedServices) {
  const bool sh3 = std::string(GetParam().nome) == "SH3200";
  EmitirRpsDeDuasLinhas();
  const std::string corpo = mock_->Pedidos().front()["body"];
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  const auto& sd = c_->Provider()->ConfigGeral().ServicosDisponibilizados;
  if (sh3) {
    EXPECT_NE(corpo.find("<soapenv:Body><nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho"),
              std::string::npos)
        << corpo;
    EXPECT_NE(m.find("<ValorIss>0.00</ValorIss>"), std::string::npos) << m;
    // Only the presence of the rate is required here; its value is left open.
    EXPECT_NE(m.find("<Aliquota>"), std::string::npos);
    // The vendor's line break, its "&" escaped as text of the message.
    EXPECT_NE(m.find("Linha 1&amp;lt;br&amp;gtLinha 2"), std::string::npos) << m;
    // A document in CDATA under outputXML, after an extra declaration.
    const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    mock_->Cenario({{"POST /nfse", Rota(Soap11("<r:Resp xmlns:r=\"urn:r\"><outputXML><![CDATA[" + decl +
                                               "<EnviarLoteRpsSincronoResposta><NumeroLote>1</NumeroLote>"
                                               "<Protocolo>P5</Protocolo>" + Mensagens() +
                                               "</EnviarLoteRpsSincronoResposta>]]></outputXML></r:Resp>"))}});
    const auto& e = Enviar(2);
    // The assertion stops the test before the index below could reach into an empty list.
    ASSERT_GE(e.Erros().Count(), 1);
    EXPECT_EQ(e.Erros()[0].Codigo, "E160");
    // The protocol is read from the same answer that carries the messages: errors in a reply must
    // not make the component drop its other fields.
    EXPECT_EQ(e.Protocolo, "P5");
    return;
  }
  // Siam: the message escaped as tem:param, in the vendor's namespace.
  EXPECT_NE(corpo.find("<soapenv:Body><tem:EnviarLoteRpsSincronoEnvio><tem:param>&lt;EnviarLoteRpsSincronoEnvio"),
            std::string::npos)
      << corpo;
  EXPECT_NE(m.find("xmlns=\"http://www.siam.inf.br/siam/nfse.xsd\""), std::string::npos) << m;
  EXPECT_TRUE(sd.EnviarLoteSincrono && sd.ConsultarLote && sd.CancelarNfse);
  // The vendor has no query by RPS, which is why the call below must fail without a request.
  EXPECT_FALSE(sd.EnviarLoteAssincrono || sd.EnviarUnitario || sd.ConsultarRps || sd.ConsultarFaixaNfse ||
               sd.ConsultarServicoPrestado || sd.ConsultarServicoTomado || sd.SubstituirNfse);
  const size_t antes = mock_->Pedidos().size();
  c_->ConsultarNFSePorRps("15", "A", "1");
  EXPECT_FALSE(c_->WebService().ConsultaNFSeporRps.Sucesso);
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

INSTANTIATE_TEST_SUITE_P(SH3Siam, NFSeProvedorSH3Siam, ::testing::Values(Classe("SH3200"), Classe("Siam200")),
                         NomeDaClasse);

class NFSeProvedorModernizacaoPublica : public NFSeProvedores {};

TEST_P(NFSeProvedorModernizacaoPublica, RpsIdBodiesAndItsErrorItems) {
  RespostaVazia();
  TNFSe& n = NovaRps("0042");
  n.IdentificacaoRps.Serie = "";
  n.IdentificacaoRps.Tipo = trRPS;
  c_->Emitir("1", meAutomatico, false);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  // The id is "rps", then the number 0042 with its zeros, nothing for the empty series, and a
  // final 1, the code ABRASF gives to the type trRPS. Turning the number into an integer on the
  // way would lose the zeros.
  EXPECT_NE(m.find("<Rps Id=\"rps00421\">"), std::string::npos) << m;
  // The note's identifier is the same text.
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().InfID.ID, "rps00421");
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("xmlns:def=\"http://DefaultNamespace\""), std::string::npos);
  EXPECT_NE(corpo.find("<soapenv:Body><def:RecepcionarLoteRpsSincrono><Nfsecabecmsg>&lt;cabecalho"), std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("</Nfsecabecmsg><Nfsedadosmsg>&lt;EnviarLoteRpsSincronoEnvio"), std::string::npos);
  c_->ConsultarNFSePorRps("15", "A", "1");
  // The expected header value is two quote characters, an empty quoted action. The loop covers the
  // emission and the query alike, and p["element"] names the request that failed.
  for (const json& p : mock_->Pedidos()) EXPECT_EQ(p["headers"]["SOAPAction"], "\"\"") << p["element"];

  // Erro items with or without a list; MensagemRetorno items are not the vendor's.
  struct TCaso {
    std::string corpo;
    // Each entry holds code, message and correction, in that order; the third is empty when the
    // answer gives no correction.
    std::vector<std::array<std::string, 3>> erros;
  } casos[] = {
      {kErrosModernizacao, {{"E160", "CNPJ do prestador inválido", "Informe o CNPJ"}, {"L000", "Aviso", ""}}},
      {"<Erro><ErroID>E9</ErroID><ErroMensagem>Sem lista</ErroMensagem></Erro>", {{"E9", "Sem lista", ""}}},
      {Mensagens(), {}},
  };
  for (const auto& c : casos) {
    mock_->Cenario({{"POST /nfse", Rota(Answer(c.corpo, false))}});
    const auto& e = Enviar(2);
    // The whole list is compared, so a missing, extra or reordered item fails. For the last case
    // the empty list shows that MensagemRetorno items add nothing.
    EXPECT_EQ(ErrosDoFornecedor(e), c.erros) << c.corpo;
    // Even the item L000 with the text "Aviso" counts as an error; none is sorted into the alerts.
    EXPECT_EQ(e.Alertas().Count(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(ModernizacaoPublica, NFSeProvedorModernizacaoPublica,
                         ::testing::Values(Classe("ModernizacaoPublica202")),
                         NomeDaClasse);

class NFSeProvedorSafeWeb : public NFSeProvedores {};

TEST_P(NFSeProvedorSafeWeb, ItsHeaderIsBuiltForEachCallAndTheRpsCarriesTheId) {
  RespostaVazia();
  NovaRps("00123");
  c_->Emitir("1", meAutomatico, false);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  // Number 00123 and series A give rps00123A. Unlike ModernizacaoPublica, nothing is added for the
  // type of the RPS.
  EXPECT_NE(m.find("<Rps Id=\"rps00123A\">"), std::string::npos) << m;
  // The tag closes right after its name, so the id sits on Rps alone and is not repeated here.
  EXPECT_NE(m.find("<InfDeclaracaoPrestacaoServico>"), std::string::npos);
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("<soapenv:Body><RecepcionarLoteRps xmlns=\"http://tempuri.org/\"><cabecalho>&lt;CabecalhoEnvio "
                       "versao=\"2\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"&gt;&lt;versaoDados&gt;2&lt;/versaoDados&gt;"
                       "&lt;TpAmb&gt;2&lt;/TpAmb&gt;&lt;Cnpj&gt;QvUser&amp;&lt;&quot;1&lt;/Cnpj&gt;"
                       "&lt;CodigoIbge&gt;3106200&lt;/CodigoIbge&gt;&lt;/CabecalhoEnvio&gt;</cabecalho>"
                       "<enviarLoteRpsEnvio>&lt;EnviarLoteRpsEnvio"),
            std::string::npos)
      << corpo;
  // A user changed after the provider was made goes with the next call.
  c_->Configuracoes().Geral().Emitente.WSUser = "11222333000181";
  // The provider is still the same object, so a header stored when it was made would show the old
  // user here.
  c_->ConsultarLoteRps("P77", "7");
  EXPECT_NE(mock_->Pedidos().back()["body"].get<std::string>().find("&lt;Cnpj&gt;11222333000181&lt;/Cnpj&gt;"),
            std::string::npos);
  const auto& sd = c_->Provider()->ConfigGeral().ServicosDisponibilizados;
  EXPECT_TRUE(sd.EnviarLoteAssincrono && sd.ConsultarLote && sd.ConsultarFaixaNfse && sd.ConsultarRps &&
              sd.CancelarNfse && sd.SubstituirNfse);
  EXPECT_FALSE(sd.EnviarLoteSincrono || sd.EnviarUnitario || sd.ConsultarServicoPrestado || sd.ConsultarServicoTomado);
  // Without the user nothing goes out.
  const size_t antes = mock_->Pedidos().size();
  c_->Configuracoes().Geral().Emitente.WSUser.clear();
  const auto& r = Enviar(2);
  ASSERT_GE(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "X119");
  // No request left, so X119 cannot come from an answer: it is raised before sending.
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

INSTANTIATE_TEST_SUITE_P(SafeWeb, NFSeProvedorSafeWeb, ::testing::Values(Classe("SafeWeb200")), NomeDaClasse);

class NFSeProvedorProdata : public NFSeProvedores {};

TEST_P(NFSeProvedorProdata, AmountsItemBodyAndTheRangeAnswer) {
  RespostaVazia();
  TNFSe& n = NovaRps("1");
  n.Servico.ItemListaServico = "0101";
  // The tax is deliberately not zero, so that its absence below cannot be explained by an omitted
  // zero amount.
  n.Servico.Valores.ValorIss = 2;
  c_->Emitir("1", meAutomatico, false);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  EXPECT_EQ(m.find("<ValorIss>"), std::string::npos) << m;
  // The other taxes go out even at zero. The item 0101 becomes 1.01: the leading zero is dropped
  // and a dot set before the last two digits.
  for (const char* t : {"<ValorPis>0.00</ValorPis>", "<ValorCofins>0.00</ValorCofins>", "<ValorInss>0.00</ValorInss>",
                        "<ValorIr>0.00</ValorIr>", "<ValorCsll>0.00</ValorCsll>", "<Aliquota>", "<ItemListaServico>1.01<"})
    EXPECT_NE(m.find(t), std::string::npos) << t << "\n" << m;
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("xmlns:ser=\"http://services.nfse\""), std::string::npos);
  EXPECT_NE(corpo.find("<soapenv:Body><ser:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho"), std::string::npos)
      << corpo;
  // The range query's answer is found under the vendor's element name.
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<r:Resp xmlns:r=\"urn:r\"><outputXML>&lt;ConsultarNfsePorFaixaResposta&gt;" +
                                             dfe::EscaparTagsXml(Mensagens()) +
                                             "&lt;/ConsultarNfsePorFaixaResposta&gt;</outputXML></r:Resp>"))}});
  c_->ConsultarNFSePorFaixa("1", "9");
  const auto& q = c_->WebService().ConsultaNFSe;
  ASSERT_GE(q.Erros().Count(), 1);
  // E160 stands only inside the escaped document, so finding it here proves that the answer's root
  // was recognised and its text unescaped.
  EXPECT_EQ(q.Erros()[0].Codigo, "E160");
  EXPECT_EQ(mock_->Pedidos().back()["headers"]["SOAPAction"], "\"http://services.nfse/ConsultarNfsePorFaixa\"");
}

INSTANTIATE_TEST_SUITE_P(Prodata, NFSeProvedorProdata, ::testing::Values(Classe("Prodata201")), NomeDaClasse);

class NFSeProvedorWebISS : public NFSeProvedores {};

TEST_P(NFSeProvedorWebISS, BodyRateItemAndGenerationLimit) {
  EXPECT_EQ(c_->Provider()->ConfigGeral().NumMaxRpsGerar, 3);
  RespostaVazia();
  Enviar(1);
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("<soapenv:Body><RecepcionarLoteRps xmlns=\"http://tempuri.org/\"><cabec>&lt;cabecalho"),
            std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("</cabec><msg>&lt;EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse\""), std::string::npos);
  // The rate as a fraction, unless the municipality says otherwise; the item without its dot.
  for (bool dividir : {true, false}) {
    // The parameter comes in through the ini text, so each pass builds a component of its own and
    // leaves c_ as it was.
    auto c = Componente(mock_->Url("/nfse"), dividir ? "" : "Params=NaoDividir100:1\n");
    TNFSe n;
    PreencherRps(n, "8");
    std::string xml, alertas;
    // GerarXml builds the XML of a single note without sending it, so the mock plays no part in
    // this loop.
    ASSERT_TRUE(c->Provider()->GerarXml(n, xml, alertas));
    // A rate of 2 percent is written as 0.02 after the division by 100 and as 2 without it. The
    // closing tag is left out of the search, so trailing zeros are accepted.
    EXPECT_NE(xml.find(dividir ? "<Aliquota>0.02" : "<Aliquota>2"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ItemListaServico>0101</ItemListaServico>"), std::string::npos) << xml;
  }
}

INSTANTIATE_TEST_SUITE_P(WebISS, NFSeProvedorWebISS, ::testing::Values(Classe("WebISS")), NomeDaClasse);

class NFSeProvedorWebISS202 : public NFSeProvedores {};

TEST_P(NFSeProvedorWebISS202, EmissionsInCdataQueriesEscapedAndTheItemRule) {
  RespostaVazia();
  NovaRps("5");
  c_->Emitir("5", meUnitario, false);
  c_->ConsultarLoteRps("P77", "7");
  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  // CDATA and escaped text mean the same to an XML parser, so the difference shows only in the raw
  // body, which is what these checks search.
  EXPECT_NE(pedidos[0]["body"].get<std::string>().find("<nfse:GerarNfseRequest><nfseCabecMsg><![CDATA[<cabecalho"),
            std::string::npos)
      << pedidos[0]["body"];
  EXPECT_NE(pedidos[0]["body"].get<std::string>().find("<nfseDadosMsg><![CDATA[<GerarNfseEnvio"), std::string::npos);
  EXPECT_NE(pedidos[1]["body"].get<std::string>().find("<nfseDadosMsg>&lt;ConsultarLoteRpsEnvio"), std::string::npos)
      << pedidos[1]["body"];
  for (bool naoSeAplica : {false, true}) {
    auto c = Componente(mock_->Url("/nfse"), naoSeAplica ? "Params=FormatarItemServicoNaoSeAplica:1\n" : "");
    TNFSe n;
    PreencherRps(n, "8");
    std::string xml, alertas;
    ASSERT_TRUE(c->Provider()->GerarXml(n, xml, alertas));
    // By default the item has no dot, 0101. With the parameter it becomes 01.01, keeping the
    // leading zero that Prodata drops.
    EXPECT_NE(xml.find(naoSeAplica ? "<ItemListaServico>01.01<" : "<ItemListaServico>0101<"), std::string::npos) << xml;
    // Discriminacao and CodigoMunicipio after the service codes.
    EXPECT_LT(xml.find("<ItemListaServico>"), xml.find("<Discriminacao>"));
  }
}

INSTANTIATE_TEST_SUITE_P(WebISS202, NFSeProvedorWebISS202, ::testing::Values(Classe("WebISS202")), NomeDaClasse);

class NFSeProvedorSudoeste : public NFSeProvedores {};

TEST_P(NFSeProvedorSudoeste, ItsMarkersMessagesAndRpsId) {
  RespostaVazia();
  Enviar(1);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  // The id joins "Rps_", the number 1 and the series A.
  EXPECT_NE(m.find("<Rps Id=\"Rps_1A\">"), std::string::npos) << m;
  // With the closing tag in the search the rate must be exactly 0.02, with no padding zeros.
  EXPECT_NE(m.find("<Aliquota>0.02</Aliquota>"), std::string::npos) << m;
  EXPECT_EQ(m.find("<Signature"), std::string::npos);
  const json envio = mock_->Pedidos().front();
  EXPECT_EQ(envio["headers"]["SOAPAction"], "\"\"");
  EXPECT_NE(envio["body"].get<std::string>().find("<def:RecepcionarLoteRpsSincrono><Nfsecabecmsg>&lt;cabecalho"),
            std::string::npos);
  // The 2.02 layout has no NBS code, even when the note has one.
  TNFSe& nbs = NovaRps("3");
  nbs.Servico.CodigoNBS = "123456789";
  c_->Emitir("3", meAutomatico, false);
  // The digits are searched for instead of a tag, so the code is caught under whatever element it
  // might be written.
  EXPECT_EQ(c_->WebService().Emite.ArquivoEnvio.find("123456789"), std::string::npos) << c_->WebService().Emite.ArquivoEnvio;
  // This confirms that the service block was really generated, so the missing code is not just the
  // result of an empty message.
  EXPECT_NE(c_->WebService().Emite.ArquivoEnvio.find("<ItemListaServico>"), std::string::npos);
  struct TCaso {
    // The three answers cover Erro fields inside a MensagemRetorno item, a list with no item of a
    // known name, which gives no error, and the answer also used for ModernizacaoPublica.
    std::string corpo;
    std::vector<std::array<std::string, 3>> erros;
  } casos[] = {
      {"<ListaMensagemRetorno><MensagemRetorno><ErroID>E7</ErroID><ErroMensagem>Recusado</ErroMensagem>"
       "<ErroSolucao>Corrija</ErroSolucao></MensagemRetorno></ListaMensagemRetorno>",
       {{"E7", "Recusado", "Corrija"}}},
      {"<ListaMensagemRetorno><Outro>x</Outro></ListaMensagemRetorno>", {}},
      {kErrosModernizacao, {{"E160", "CNPJ do prestador inválido", "Informe o CNPJ"}, {"L000", "Aviso", ""}}},
  };
  for (const auto& c : casos) {
    // The vendor wraps its document in "@@RETORNO" markers.
    std::string a = Answer(c.corpo, false);
    // 34 is the length of the opening tag, so ini points at the first character of its content.
    // Both this and the insertion below rely on Answer using that element name; without the
    // closing tag, insert would throw on npos.
    const size_t ini = a.find("<RecepcionarLoteRpsSincronoReturn>") + 34;
    a.insert(a.find("</RecepcionarLoteRpsSincronoReturn>"), " @@RETORNO");
    a.insert(ini, "@@RETORNO ");
    mock_->Cenario({{"POST /nfse", Rota(a)}});
    const auto& e = Enviar(2);
    // The markers must be gone before the document is parsed, and the errors must come out just as
    // they would from an answer without them.
    EXPECT_EQ(ErrosDoFornecedor(e), c.erros) << c.corpo;
    EXPECT_EQ(e.Alertas().Count(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sudoeste, NFSeProvedorSudoeste, ::testing::Values(Classe("Sudoeste202")), NomeDaClasse);

}  // namespace
}  // namespace quinvo::nfse
