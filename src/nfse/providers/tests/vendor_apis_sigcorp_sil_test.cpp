// The own APIs of SigCorp and SilTecnologia against the loopback double:
// their requests (paths, verbs, bodies, headers), their answers and
// refusals.
#include "nfse/providers/tests/vendor_apis_fixture.h"

namespace quinvo::nfse {
namespace {

// ---- SigCorp ----------------------------------------------------------------

class NFSeSigCorpAPIPropria : public NFSeApiVendor {
 protected:
  // The last string repeats the name of the first test below. The compiler does not tie the two
  // together, so a rename has to touch both.
  NFSeSigCorpAPIPropria()
      : NFSeApiVendor("sigcorpapipropria", "SigCorp", "TFiscNFSeProviderSigCorpAPIPropria",
                      "OneDpsItsProtocolAndThePolls") {}
  // Rebuilds the list with one note, since this vendor refuses more than one DPS per send, and
  // returns a reference into the component's own result. A later emission by the same component
  // changes what an earlier reference shows, and after c_ is replaced the result has to be taken
  // again.
  const TNFSeWebserviceResponse& EmitirSigCorp(const std::string& numero) {
    c_->NotasFiscais().Clear();
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    PreencherDps(n, numero);
    // Cleared after the filling, so that the DPS has to fall back on the application's own
    // version, which the first test finds as FiscNFSeX-1.00.
    n.verAplic.clear();
    // The name and address go into the prest group of the DPS. They are set here because the first
    // test compares that whole stretch of XML, tag by tag.
    n.Prestador.RazaoSocial = "Empresa Teste";
    n.Prestador.Endereco.Endereco = "Rua A";
    n.Prestador.Endereco.Numero = "10";
    n.Prestador.Endereco.Bairro = "Centro";
    n.Prestador.Endereco.CEP = "30100000";
    c_->Emitir(numero, meAutomatico, false);
    return c_->WebService().Emite;
  }
};

// Follows one DPS from its emission to its note: the answer gives a protocol, the component keeps
// it under the RPS number, and the later queries by that number become polls of the protocol's
// address.
TEST_F(NFSeSigCorpAPIPropria, OneDpsItsProtocolAndThePolls) {
  // The protocol comes with blanks around it on purpose. It must be trimmed to 123 before it is
  // kept, or the poll would miss the address /api/123 of the second entry.
  mock_->Cenario({{"POST /api", SemCertificado(json{{"protocolo", " 123 "}}.dump())},
                  {"GET /api/123", SemCertificado(json{{"status", "PROCESSANDO"}}.dump())}});
  const auto& e = EmitirSigCorp("77");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e);
  EXPECT_EQ(e.Protocolo, "123");
  EXPECT_EQ(e.Situacao, "em_processamento");
  // A copy, because Ultimo gives the latest request and the polls further down will take its
  // place.
  json p = Ultimo();
  EXPECT_EQ(p["method"], "POST");
  EXPECT_EQ(p["content_type"], "application/xml");
  EXPECT_EQ(p["headers"]["Authorization"], "Basic " + Basica());
  EXPECT_EQ(p["headers"]["X-NFSe-Prestador-CNPJ"], "11222333000181");
  // The note's number travels in a header as well as in the DPS, so the 77 given to EmitirSigCorp
  // must turn up here.
  EXPECT_EQ(p["headers"]["X-NFSe-nNFSe"], "77");
  EXPECT_EQ(p["headers"]["Accept"], "application/json");
  // The DPS unsigned, the provider's name and address, the place with its
  // country, the application's version when the note has none.
  const std::string dps = p["body"];
  // A search that ends in npos proves absence: this vendor's DPS goes out with no signature,
  // unlike the signed documents of SilTecnologia below.
  EXPECT_EQ(dps.find("<Signature"), std::string::npos);
  EXPECT_NE(dps.find("<verAplic>FiscNFSeX-1.00</verAplic>"), std::string::npos) << dps;
  EXPECT_NE(dps.find("<IM>12345</IM><xNome>Empresa Teste</xNome><end><endNac><cMun>3106200</cMun><CEP>30100000</CEP>"
                     "</endNac><xLgr>Rua A</xLgr><nro>10</nro><xBairro>Centro</xBairro></end><regTrib>"),
            std::string::npos)
      << dps;
  EXPECT_NE(dps.find("<locPrest><cLocPrestacao>3106200</cLocPrestacao><cPaisPrestacao>BR</cPaisPrestacao></locPrest>"),
            std::string::npos)
      << dps;
  // The credentials went over the wire, as the Authorization check above shows, but the request
  // headers kept in the result must not hold them.
  EXPECT_EQ(e.ReqHeaders.find(Basica()), std::string::npos);

  // The caller knows the RPS number 77 and not the protocol. The component looks up the 123 it
  // kept at the emission and polls /api/123, which the path check below confirms.
  c_->ConsultarNFSePorRps("77", "1", "1");
  // Bound once and read again after the next query: the component refills the same result object,
  // so q then shows the newer answer.
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("processing", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q);
  // The poll reports the vendor's status in lower case, PROCESSANDO as processando. The
  // em_processamento of the emission is a different text, so code that compares situations must
  // expect both.
  EXPECT_EQ(q.Situacao, "processando");
  EXPECT_EQ(q.DescSituacao, "Lote em processamento. Consulte novamente pelo mesmo protocolo.");
  EXPECT_EQ(Ultimo()["path"], "/api/123");
  EXPECT_EQ(Ultimo()["method"], "GET");

  // The same protocol is now approved and brings the note. Protocol 456 is approved without a
  // note, to show that the status alone does not mean the XML has come.
  mock_->Cenario({{"GET /api/123", SemCertificado(json{{"status", "aprovado"}, {"nfse", NFSe("61", "77")},
                                                 {"linkImpressao", "https://nota.test/61"}}
                                                .dump())},
                  {"GET /api/456", SemCertificado(json{{"status", "aprovado"}}.dump())}});
  c_->ConsultarNFSePorRps("77", "1", "1");
  Registrar("approved", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q);
  EXPECT_EQ(q.NumeroNota, "61");
  // The id keeps the NFS prefix in front of the access key, so it is not equal to the bare key
  // that other calls take, such as ObterDANFSE.
  EXPECT_EQ(q.idNota, "NFS" + kChave);
  EXPECT_EQ(q.DescSituacao, "NFS-e processada; XML recebido.");
  // The print link is a field of the JSON beside the note, not part of the note's XML, and must
  // still end up on the note in the list.
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Link, "https://nota.test/61");

  // The batch query takes the protocol itself, so it works for 456 although this component never
  // sent a DPS that got it. An approval still waiting for its XML counts as a success with its own
  // description.
  c_->ConsultarLoteRps("456");
  const auto& l = c_->WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Codigos(l);
  EXPECT_EQ(l.DescSituacao, "Processamento aprovado; aguardando o XML da NFS-e.");
  EXPECT_EQ(Ultimo()["path"], "/api/456");

  // Another RPS has no protocol and sends nothing; a new component over the
  // same folders (a restart) holds none either: the batch query by the saved
  // protocol is the way.
  const size_t antes = mock_->Pedidos().size();
  // Number 78 was never sent, so there is no protocol to look up and the query is refused locally.
  // The request count taken above is compared after both refused queries.
  c_->ConsultarNFSePorRps("78", "1", "1");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "SIGCORP_PROTOCOLO_NAO_DISPONIVEL");
  // The references e, q and l point into the component replaced here, so the checks below read the
  // results through c_ again. The new component starts without the issuer and the login, which is
  // why they are set once more.
  c_ = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=SigCorp\nVersao=1.01\nParams=APIPropria:\n"
                      "HomRecepcionar=" + mock_->Url("/api") + "\n[SigCorp]\nVersao=1.01\n",
                      saida_ / "docs", mock_->Ca());
  c_->Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
  c_->Configuracoes().Geral().Emitente.WSUser = kUsuario;
  c_->Configuracoes().Geral().Emitente.WSSenha = kSenha;
  // The number has to match the section name of the ini text above, since that section gives the
  // provider and its address.
  c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
  c_->Configuracoes().Arquivos().SetPathSalvar((saida_ / "requests").string());
  // Number 77 was answered with a protocol earlier in this test, yet the query is refused now: the
  // link between number and protocol lives in the component's memory and is not read back from the
  // folders.
  c_->ConsultarNFSePorRps("77", "1", "1");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "SIGCORP_PROTOCOLO_NAO_DISPONIVEL");
  EXPECT_EQ(mock_->Pedidos().size(), antes);

  // A page that is no JSON ends with the JSON parser's own error.
  // A fault with an HTTP failure is the exchange's failure, its codes first.
  EmissoesSemAutorizacao("POST /api", "X999", "Erro HTTP: 500\r\nURL: " + mock_->Url("/api") + "\r\n\r\nsoap:Server - Servico indisponivel",
                         {json{{"erros", json::array({json{{"codigo", "cnpj_invalido"}, {"mensagem", "CNPJ inválido"}}})}}
                              .dump(),
                          422, "cnpj_invalido", "CNPJ inválido"},
                         [this]() -> const TNFSeWebserviceResponse& { return EmitirSigCorp("91"); }, true, "X999",
                         "Erro de Conexão: [json.exception.parse_error");
}

// The local refusal comes first, while the double has received nothing, because it is proved by an
// empty list of requests. The cases after it each load their own answer.
TEST_F(NFSeSigCorpAPIPropria, RefusalsOneByOne) {
  // Two notes in one list are refused before anything is sent, since the vendor takes a single DPS
  // per request.
  c_->NotasFiscais().Clear();
  PreencherDps(c_->NotasFiscais().New().NFSe(), "1");
  PreencherDps(c_->NotasFiscais().New().NFSe(), "2");
  c_->Emitir("1", meAutomatico, false);
  EXPECT_EQ(Codigos(c_->WebService().Emite), "SIGCORP_DPS_UNICA");
  EXPECT_TRUE(mock_->Pedidos().empty());

  // Each row is a JSON body sent back with HTTP 422, the codes expected from it joined by commas,
  // and the correction text. An empty correction means that it is not checked. In the texts row
  // the message is a list of three, and the blank one in the middle is dropped, which leaves two
  // errors: X201,X201.
  const struct {
    const char* cenario;
    json corpo;
    std::string codigos, correcao;
  } envios[] = {
      {"duplicate", {{"erros", json::array({json{{"codigo", "nota_duplicada"}, {"mensagem", "Duplicada"}, {"campo", "nDPS"}}})}},
       "nota_duplicada",
       "Consulte pelo protocolo da emissao original ou recupere o XML autorizado no portal. O protocolo desta tentativa "
       "identifica a rejeicao, nao a nota original. Campo: nDPS."},
      {"texts", {{"message", json::array({"Primeiro", "", "Segundo"})}}, "X201,X201", ""},
      {"no-protocol", {{"message", "Falha geral"}}, "X201", ""},
  };
  for (const auto& caso : envios) {
    SCOPED_TRACE(caso.cenario);
    mock_->Cenario({{"POST /api", SemCertificado(caso.corpo.dump(), 422)}});
    // Emits the same number 90 for each row. A refused emission must not stand in the way of the
    // next one.
    const auto& e = EmitirSigCorp("90");
    Registrar(caso.cenario, "Emitir", e);
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(Codigos(e), caso.codigos);
    // Only the duplicate row has a correction, so the description about duplicates is checked for
    // that row alone. Its correction is a text of the component with the vendor's field put at the
    // end: nDPS becomes Campo: nDPS.
    if (!caso.correcao.empty()) {
      EXPECT_EQ(e.Erros()[0].Correcao, caso.correcao);
      EXPECT_EQ(e.DescSituacao, "Tentativa rejeitada por duplicidade. A nota original precisa ser consultada.");
    }
  }
  // A page that is no JSON: the parser's own error as a connection error.
  mock_->Cenario({{"POST /api", SemCertificado("<html><body>Bad Gateway</body></html>", 422)}});
  {
    const auto& e = EmitirSigCorp("90");
    EXPECT_FALSE(e.Sucesso);
    // An assertion that stops the test, because the next lines read the first error and there must
    // be one.
    ASSERT_EQ(Codigos(e), "X999");
    // With a start position of 0, rfind can match at the front only, so the check means that the
    // description starts with this prefix. What follows the prefix is the parser's own wording, of
    // which just the word parse is required.
    EXPECT_EQ(e.Erros()[0].Descricao.rfind("Erro de Conexão: ", 0), 0u) << e.Erros()[0].Descricao;
    EXPECT_NE(e.Erros()[0].Descricao.find("parse"), std::string::npos) << e.Erros()[0].Descricao;
  }
  // The alerts are read as the errors are: their codes, texts and field.
  mock_->Cenario({{"POST /api", SemCertificado(json{{"message", "Falha geral"},
                                                    {"alertas", json::array({json{{"codigo", "A1"},
                                                                                  {"message", "Confira"},
                                                                                  {"correcao_erro", "Revise"},
                                                                                  {"campo", "xNome"}}})}}
                                                   .dump(),
                                               422)}});
  {
    const auto& e = EmitirSigCorp("90");
    // The alert mixes key names, codigo with message and correcao_erro, so the reader has to
    // accept several names for the same value.
    ASSERT_EQ(e.Alertas().Count(), 1);
    EXPECT_EQ(e.Alertas()[0].Codigo, "A1");
    EXPECT_EQ(e.Alertas()[0].Descricao, "Confira");
    // The field is added to the correction: Revise and xNome give Revise Campo: xNome. with a
    // blank between them and a full stop at the end.
    EXPECT_EQ(e.Alertas()[0].Correcao, "Revise Campo: xNome.");
  }
  // A refused DPS leaves no protocol to poll.
  c_->ConsultarNFSePorRps("90", "1", "1");
  // Number 90 was sent several times above, but none of the answers carried a protocolo, so
  // nothing was kept under it.
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "SIGCORP_PROTOCOLO_NAO_DISPONIVEL");
  // The rejection arrives as a normal answer whose status says rejeitado. Its error uses
  // codigo_erro and mensagem_erro, where the rows above used codigo and mensagem, and both
  // spellings must be read.
  mock_->Cenario({{"GET /api/5", SemCertificado(json{{"status", "rejeitado"},
                                               {"erros", json::array({json{{"codigo_erro", "E7"}, {"mensagem_erro", "Falha"}}})}}
                                              .dump())}});
  c_->ConsultarLoteRps("5");
  const auto& l = c_->WebService().ConsultaLoteRps;
  EXPECT_FALSE(l.Sucesso);
  EXPECT_EQ(Codigos(l), "E7");
  EXPECT_EQ(l.DescSituacao, "Consulte os erros retornados pelo provedor.");
  // An empty protocol is refused with the component's own code X101 and not with a code of the
  // vendor.
  c_->ConsultarLoteRps("");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaLoteRps), "X101");
}

TEST_F(NFSeSigCorpAPIPropria, ThePdfOfANoteIsAGetOfItsKey) {
  // Without a key nothing leaves.
  c_->ObterDANFSE("");
  // Checked with an assertion since the next line reads the first error. The empty request list
  // has to be tested before the first download below fills it.
  ASSERT_GE(c_->WebService().ObterDANFSE.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ObterDANFSE.Erros()[0].Codigo, "X118");
  EXPECT_TRUE(mock_->Pedidos().empty());
  // Built with Resposta so that the answer can carry the PDF type. The flag client_cert is then
  // set to false on it by hand.
  json pdf = Resposta(report::testing::MinimalPdf("DANFSE " + kChave), 200, "application/pdf");
  pdf["client_cert"] = false;
  mock_->Cenario({{"GET /api/danfse/" + kChave, pdf}});
  c_->ObterDANFSE(kChave);
  // The reference is read again after the second download, so the empty answer must also wipe out
  // the success that the first one left here.
  const auto& d = c_->WebService().ObterDANFSE;
  Registrar("ok", "ObterDANFSE", d);
  EXPECT_TRUE(d.Sucesso) << Codigos(d);
  EXPECT_EQ(d.Erros().Count(), 0);
  const json g = Ultimo();
  EXPECT_EQ(g["method"], "GET");
  EXPECT_EQ(g["path"], "/api/danfse/" + kChave);
  EXPECT_EQ(g["headers"]["Authorization"], "Basic " + Basica());
  // An empty answer is no document (the transport says so first).
  mock_->Cenario({{"GET /api/danfse/" + kChave, SemCertificado("")}});
  c_->ObterDANFSE(kChave);
  Registrar("empty", "ObterDANFSE", d);
  EXPECT_FALSE(d.Sucesso);
  ASSERT_GE(d.Erros().Count(), 1);
  // The wording speaks of an XML although a PDF was asked for: it is the transport's general text
  // for an empty body, so the test looks for it inside the description.
  EXPECT_NE(d.Erros()[0].Descricao.find("WebService retornou um XML vazio."), std::string::npos) << Codigos(d);
}

// A provider without a street has no address in the DPS (the layout's
// address group), its name still written.
TEST_F(NFSeSigCorpAPIPropria, AProviderWithoutAStreetHasNoAddress) {
  // Any accepted answer will do here, since the test looks at the request and not at the result.
  mock_->Cenario({{"POST /api", SemCertificado(json{{"protocolo", "9"}}.dump())}});
  c_->NotasFiscais().Clear();
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherDps(n, "78");
  n.Prestador.RazaoSocial = "Empresa Teste";
  // Resets the whole address, so that nothing PreencherDps may have written stays behind. The name
  // is set apart from it and has to survive.
  n.Prestador.Endereco = {};
  c_->Emitir("78", meAutomatico, false);
  const std::string dps = Ultimo()["body"];
  // The search is cut down to the provider's own group, because an end element may also belong to
  // another party of the DPS, such as the taker.
  const size_t a = dps.find("<prest>"), f = dps.find("</prest>");
  // Both positions are asserted before the cut: substr with npos as its start would throw instead
  // of giving a readable failure.
  ASSERT_NE(a, std::string::npos) << dps;
  ASSERT_NE(f, std::string::npos) << dps;
  const std::string prest = dps.substr(a, f - a);
  EXPECT_NE(prest.find("<xNome>Empresa Teste</xNome>"), std::string::npos) << prest;
  EXPECT_EQ(prest.find("<end>"), std::string::npos) << prest;
  // The tax regime follows the address in the layout, so finding it shows that the group goes on
  // normally after the address is left out.
  EXPECT_NE(prest.find("<regTrib>"), std::string::npos) << prest;
}

// The event's answer: its status accepts it; without one it is no
// acceptance (the call's success is "no error"); a text that is no JSON is
// the parser's error.
TEST_F(NFSeSigCorpAPIPropria, TheEventIsAcceptedByItsStatusOnly) {
  // Here the events get an address of their own through HomEnviarEvento, apart from the one that
  // receives the DPS. A new component needs the issuer, the login and the municipality set again.
  c_ = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=SigCorp\nVersao=1.01\nParams=APIPropria:"
                      "\nHomRecepcionar=" + mock_->Url("/api") + "\nHomEnviarEvento=" + mock_->Url("/api/eventos") +
                          "\n[SigCorp]\nVersao=1.01\n",
                      saida_ / "docs", mock_->Ca());
  auto& e = c_->Configuracoes().Geral().Emitente;
  e.CNPJ = "11222333000181";
  e.WSUser = kUsuario;
  e.WSSenha = kSenha;
  c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
  c_->Configuracoes().Arquivos().SetPathSalvar((saida_ / "saved").string());
  // Each row is the raw body, the success expected and the codes expected. In no-status the JSON
  // is valid and names no error, but without a status it must still fail, with X201.
  const struct {
    const char* cenario;
    std::string corpo;
    bool sucesso;
    std::string codigos;
  } casos[] = {
      {"accepted", json{{"status", "registrado"}}.dump(), true, ""},
      {"no-status", json{{"id", 7}}.dump(), false, "X201"},
      {"not-json", "<html>Bad Gateway</html>", false, "X999"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.cenario);
    // Both verbs at the event address give the same body, so the outcome depends on the text of
    // the answer.
    mock_->Cenario({{"GET /api/eventos", SemCertificado(k.corpo)}, {"POST /api/eventos", SemCertificado(k.corpo)}});
    c_->EnviarEvento(Cancelamento());
    const auto& r = c_->WebService().EnviarEvento;
    Registrar(k.cenario, "EnviarEvento", r);
    EXPECT_EQ(r.Sucesso, k.sucesso) << Codigos(r);
    // An accepted event must have no codes at all, which is why the first row compares with an
    // empty text.
    EXPECT_EQ(Codigos(r), k.codigos);
    if (k.sucesso) EXPECT_EQ(r.Situacao, "registrado");
    if (k.codigos == "X999")
      EXPECT_EQ(r.Erros()[0].Descricao.rfind("Erro de Conexão: ", 0), 0u) << r.Erros()[0].Descricao;
  }
}


// ---- SilTecnologia ----------------------------------------------------------

class NFSeSilTecnologiaAPIPropria : public NFSeApiVendor {
 protected:
  // The last argument adds GerarTag:cPais to the parameters. The round trip below looks for that
  // tag in the taker's address.
  NFSeSilTecnologiaAPIPropria()
      : NFSeApiVendor("siltecnologiaapipropria", "SilTecnologia", "TFiscNFSeProviderSilTecnologiaAPIPropria",
                      "TheNationalDocumentsGoInCdata", "APIPropria:|GerarTag:cPais") {}
  // Appends a note and does not clear the list, so two calls make a batch of two. Callers clear
  // the list first when they want to start afresh.
  void Nota(const std::string& numero) {
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    PreencherDps(n, numero);
    n.Tomador.Endereco.CodigoMunicipio = "3106200";
    n.Tomador.Endereco.CEP = "30100000";
    n.Tomador.Endereco.Endereco = "Rua B";
    n.Tomador.Endereco.Numero = "5";
    n.Tomador.Endereco.Bairro = "Centro";
    // The number is turned into a code by the table paises-bacen.tsv: 1058 becomes BR. Without
    // that table the cPais element is written empty.
    n.Tomador.Endereco.CodigoPais = 1058;
  }
};

// Wraps an answer as the vendor's service does, the operation name giving the element:
// NotaFiscalNacionalGerar makes ns2:NotaFiscalNacionalGerarResponse. The inner text is inserted as
// it is, so callers must pass well-formed XML.
std::string RetornoSil(const std::string& op, const std::string& dentro) {
  return Soap("<ns2:" + op + "Response xmlns:ns2=\"http://www.siltecnologia.com.br/\"><return><Retorno>" + dentro +
              "</Retorno></return></ns2:" + op + "Response>");
}

// The class's round trip: it runs without the reference tables too (the
// taker's country, by its ISO code, comes from the table of countries), so
// the class's folder always holds its answers.
TEST_F(NFSeSilTecnologiaAPIPropria, TheNationalDocumentsGoInCdata) {
  // The three operations share one address, so each key names its operation after the @ sign. The
  // emission writes its status as Status and the events as status, and both forms must be read.
  mock_->Cenario(
      {{"POST /api@NotaFiscalNacionalGerar",
        Resposta(RetornoSil("NotaFiscalNacionalGerar",
                            "<dhRecebimento>2026-03-10T10:00:01</dhRecebimento><protocolo>P5</protocolo><Status>1"
                            "</Status><nNFSe>61</nNFSe><chaveAcesso>" + kChave + "</chaveAcesso><listaMensagens>"
                            "<mensagem><codigo>L000</codigo><mensagem>Aviso</mensagem></mensagem></listaMensagens>"),
                 200, "text/xml")},
       {"POST /api@NotaFiscalNacionalCancelar",
        Resposta(RetornoSil("NotaFiscalNacionalCancelar", "<protocolo>P6</protocolo><status>ACEITO</status>"), 200,
                 "text/xml")},
       {"POST /api@NotaFiscalNacionalSubstituir",
        Resposta(RetornoSil("NotaFiscalNacionalSubstituir", "<protocolo>P7</protocolo><status>ACEITO</status>"), 200,
                 "text/xml")}});
  // One note per send unless the settings allow more.
  c_->NotasFiscais().Clear();
  // Two notes meet a limit of one and are refused with X003. The list is left as it is, the limit
  // raised to 2, and the same two notes then go out together.
  Nota("123");
  Nota("124");
  c_->Emitir("1", meAutomatico, false);
  EXPECT_EQ(Codigos(c_->WebService().Emite), "X003");
  c_->Provider()->ConfigGeral().NumMaxRpsGerar = 2;
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e);
  EXPECT_EQ(e.Protocolo, "P5");
  EXPECT_EQ(e.NumeroNota, "61");
  // This vendor gives no web address, and the link of the result holds the bare access key.
  EXPECT_EQ(e.Link, kChave);
  // The code L000 comes in the same list of messages as errors do, but it counts as an alert and
  // leaves the emission a success.
  ASSERT_EQ(e.Alertas().Count(), 1);
  EXPECT_EQ(e.Alertas()[0].Codigo, "L000");
  json p = Ultimo();
  const std::string corpo = p["body"];
  EXPECT_NE(corpo.find("xmlns:nfse=\"http://www.siltecnologia.com.br/\""), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<nfse:NotaFiscalNacionalGerar><xml><![CDATA[<NFSe"), std::string::npos) << corpo;
  EXPECT_EQ(p["soap_action"], "\"\"");
  // Both documents signed one by one, joined in one message; the taker's
  // address leads with its country.
  size_t assinaturas = 0;
  // Counts the signatures by the text where a signed group closes and its signature begins, moving
  // on by one character after each hit. Two notes must give 2; one signature over the joined
  // message would give less.
  for (size_t i = corpo.find("</infNFSe><Signature"); i != std::string::npos; i = corpo.find("</infNFSe><Signature", i + 1))
    ++assinaturas;
  EXPECT_EQ(assinaturas, 2u) << corpo;
  // The message goes without its declaration, the first one: the second
  // note keeps its own.
  const size_t cdata = corpo.find("<![CDATA[");
  // The search starts at the CDATA section, so that a declaration of the SOAP envelope itself is
  // not counted.
  const size_t declaracao = corpo.find("<?xml", cdata);
  // The opening of the CDATA section has 9 characters and the start of a declaration, with its
  // blank, has 6: together the 15 compared here.
  EXPECT_NE(corpo.substr(cdata, 15), "<![CDATA[<?xml ") << corpo;
  ASSERT_NE(declaracao, std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("<?xml", declaracao + 1), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("</NFSe><?xml version=\"1.0\" encoding=\"UTF-8\"?><NFSe"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find(std::string("<toma><CNPJ>99888777000161</CNPJ><xNome>Cliente</xNome><end><endNac>") +
                       "<cPais>" + (reference_data::Present("paises-bacen.tsv") ? "BR" : "") + "</cPais><cMun>3106200</cMun>"),
            std::string::npos)
      << corpo;
  // The note's environment is left to the vendor.
  EXPECT_EQ(corpo.find("<tpAmb>"), std::string::npos) << corpo;
  // Looking for a neighbouring field as well shows that just the environment was left out, not the
  // whole group around it.
  EXPECT_NE(corpo.find("<dhEmi>"), std::string::npos) << corpo;

  // The event's file goes under the event's month, not today's.
  c_->Configuracoes().Arquivos().Salvar = true;
  c_->Configuracoes().Arquivos().SetSepararPorMes(true);
  c_->Configuracoes().Arquivos().PathNFSe = (saida_ / "docs" / "eventos").string();
  TInfEvento ev = Cancelamento();
  // Set to 3 on purpose: the component must bring it back to 1, which the checks below read from
  // its own copy of the event.
  ev.pedRegEvento.nPedRegEvento = 3;
  c_->EnviarEvento(ev);
  const auto& r = c_->WebService().EnviarEvento;
  Registrar("cancel", "EnviarEvento", r);
  EXPECT_TRUE(r.Sucesso) << Codigos(r);
  // The status as the vendor wrote it.
  EXPECT_EQ(r.Situacao, "ACEITO");
  // The month comes from the event, which is dated 2026-03-11 as its dhProc shows, so the folder
  // is 202603 whatever day the test runs.
  EXPECT_NE(r.PathNome.find("202603"), std::string::npos) << r.PathNome;
  EXPECT_NE(r.PathNome.find(kChave + "101101-pedRegEvento.xml"), std::string::npos) << r.PathNome;
  EXPECT_EQ(c_->WebService().EnviarEvento.InfEvento().pedRegEvento.nPedRegEvento, 1);
  p = Ultimo();
  const std::string canc = p["body"];
  // The event's Id is made of EVT, the access key, the event type 101101 and the order number in
  // three digits, 001. The request inside it stops after the type.
  EXPECT_NE(canc.find("<nfse:NotaFiscalNacionalCancelar><xml><![CDATA[<evento xmlns=\"http://www.sped.fazenda.gov.br/"
                      "nfse\" versao=\"1.01\"><infEvento Id=\"EVT" + kChave + "101101001\"><verAplic>Quinvo1.0</verAplic>"
                      "<ambGer>1</ambGer><nSeqEvento>001</nSeqEvento><dhProc>2026-03-11T09:00:00"),
            std::string::npos)
      << canc;
  // The order number goes as 1, in the event's Id only; the request has none.
  EXPECT_NE(canc.find("<infPedReg Id=\"PRE" + kChave + "101101\">"), std::string::npos) << canc;
  EXPECT_EQ(canc.find("nPedRegEvento"), std::string::npos);
  EXPECT_NE(canc.find("</infEvento><Signature"), std::string::npos) << canc;

  // The second argument is the reason code. For a substitution it is padded to two digits, 1
  // becoming 01, while a longer one such as 123 is not cut.
  c_->EnviarEvento(Cancelamento(teCancelamentoSubstituicao, 1));
  Registrar("substitution", "EnviarEvento", c_->WebService().EnviarEvento);
  const std::string subst = Ultimo()["body"];
  EXPECT_NE(subst.find("<nfse:NotaFiscalNacionalSubstituir>"), std::string::npos);
  EXPECT_NE(subst.find("<cMotivo>01</cMotivo><xMotivo>Erro &amp; acerto</xMotivo><chSubstituta>" + kChave),
            std::string::npos)
      << subst;
  // A reason code of three digits keeps them all.
  c_->EnviarEvento(Cancelamento(teCancelamentoSubstituicao, 123));
  EXPECT_NE(Ultimo()["body"].get<std::string>().find("<cMotivo>123</cMotivo>"), std::string::npos);
  // A refusal by the taker uses another group, infRej, and there the code is not padded: 2 stays
  // 2.
  c_->EnviarEvento(Cancelamento(teRejeicaoTomador, 2));
  EXPECT_NE(Ultimo()["body"].get<std::string>().find("<infRej><cMotivo>2</cMotivo>"), std::string::npos);

  // The vendor speaks SOAP 1.1: its fault, not the other version's.
  EmissoesSemAutorizacao(
      "POST /api", "X999", "soap:Server - Servico indisponivel",
      {RetornoSil("NotaFiscalNacionalGerar", "<listaMensagens><mensagem><codigo>E160</codigo><mensagem>CNPJ do "
                                             "prestador inválido</mensagem></mensagem></listaMensagens>"),
       200, "E160", "CNPJ do prestador inválido", "text/xml"},
      [this]() -> const TNFSeWebserviceResponse& {
        // The list is cleared on each call. Without it the notes would pile up over the scenarios
        // and pass the limit of 2 set above.
        c_->NotasFiscais().Clear();
        Nota("131");
        c_->Emitir("3", meAutomatico, false);
        return c_->WebService().Emite;
      },
      false, "X999", "Erro de Conexão: ");
}

// The section Emitente of the ini must fill the issuer of the note, with each key landing in its
// own field.
TEST_F(NFSeSilTecnologiaAPIPropria, AnNfseReadFromIniGivesItsIssuer) {
  c_->NotasFiscais().Clear();
  // Asserted, because the next line takes the first note of the list, and a failed load would
  // leave none to read.
  ASSERT_TRUE(c_->NotasFiscais().LoadFromIni(
      "[IdentificacaoNFSe]\nTipoXML=NFSE\nnNFSe=5\n[Emitente]\nCNPJCPF=11222333000181\nInscricaoMunicipal=123\n"
      "RazaoSocial=Empresa\nNomeFantasia=Fantasia\nLogradouro=Rua A\nNumero=10\nComplemento=Sala 1\nBairro=Centro\n"
      "CodigoMunicipio=3106200\nUF=MG\nCEP=30100000\nTelefone=3133334444\nEmail=a@b.com\n"));
  const TDadosPrestador& e = c_->NotasFiscais().Items(0).NFSe().Emitente;
  EXPECT_EQ(e.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(e.IdentificacaoPrestador.InscricaoMunicipal, "123");
  EXPECT_EQ(e.RazaoSocial, "Empresa");
  EXPECT_EQ(e.NomeFantasia, "Fantasia");
  EXPECT_EQ(e.Endereco.Endereco, "Rua A");
  EXPECT_EQ(e.Endereco.Numero, "10");
  EXPECT_EQ(e.Endereco.Complemento, "Sala 1");
  EXPECT_EQ(e.Endereco.Bairro, "Centro");
  EXPECT_EQ(e.Endereco.CodigoMunicipio, "3106200");
  EXPECT_EQ(e.Endereco.UF, "MG");
  EXPECT_EQ(e.Endereco.CEP, "30100000");
  EXPECT_EQ(e.Contato.Telefone, "3133334444");
  EXPECT_EQ(e.Contato.Email, "a@b.com");
}

TEST_F(NFSeSilTecnologiaAPIPropria, TheVendorsMessages) {
  // Each row gives the error codes, the alert codes and the description of the first error. In
  // alert-and-error, L000 goes to the alerts, E001 is kept, and E002, which has no text, is left
  // out. The bare-return row comes without the envelope of RetornoSil, and its plain text must
  // become the description of an X201.
  const struct {
    const char* cenario;
    std::string resposta;
    std::string erros, alertas, descricao;
  } casos[] = {
      {"alert-and-error",
       RetornoSil("NotaFiscalNacionalGerar",
                  "<listaMensagens><mensagem><codigo>L000</codigo><mensagem>Aviso</mensagem></mensagem><mensagem>"
                  "<codigo>E001</codigo><mensagem>CNPJ inválido</mensagem><correcao>Corrija</correcao></mensagem>"
                  "<mensagem><codigo>E002</codigo></mensagem></listaMensagens>"),
       "E001", "L000", "CNPJ inválido"},
      {"root-error", RetornoSil("NotaFiscalNacionalGerar", "<codigo>E9</codigo><MensagemErro>Falha</MensagemErro>"),
       "E9", "", "Falha"},
      {"bare-return", "<return>Servico fora do ar</return>", "X201", "", "Servico fora do ar"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cenario);
    mock_->Cenario({{"POST /api@NotaFiscalNacionalGerar", Resposta(caso.resposta, 200, "text/xml")}});
    // Each row starts from an empty list, since Nota appends and the limit here is still one note
    // per send.
    c_->NotasFiscais().Clear();
    Nota("130");
    c_->Emitir("2", meAutomatico, false);
    const auto& e = c_->WebService().Emite;
    Registrar(caso.cenario, "Emitir", e);
    EXPECT_EQ(Codigos(e), caso.erros);
    std::string alertas;
    // The codes are joined without a separator, which is enough while no row expects more than one
    // alert.
    for (int i = 0; i < e.Alertas().Count(); ++i) alertas += e.Alertas()[i].Codigo;
    EXPECT_EQ(alertas, caso.alertas);
    ASSERT_GE(e.Erros().Count(), 1);
    EXPECT_EQ(e.Erros()[0].Descricao, caso.descricao);
    EXPECT_FALSE(e.Sucesso);
  }
  TInfEvento sem = Cancelamento();
  // An event without the access key of its note is refused with X004.
  sem.pedRegEvento.chNFSe.clear();
  c_->EnviarEvento(sem);
  EXPECT_EQ(Codigos(c_->WebService().EnviarEvento), "X004");
}

// The queries the national system answers in JSON: a refusal the answer
// gives without a code is a refusal all the same, never a success (the
// query by DPS has nothing else that would tell it).
TEST_F(NFSeSilTecnologiaAPIPropria, ARefusalWithoutACodeIsNoSuccess) {
  // The identifier holds the municipality 3106200, the CNPJ 11222333000181, the series 00001 and
  // the number 123 filled with zeros to 15 digits.
  const std::string dps = "DPS310620021122233300018100001000000000000123";
  // The errors come as a list or as a single object, and with capital or small initials; each form
  // must give exactly one error. The codeless row expects an empty code, so a caller cannot detect
  // failure by looking for a code.
  const struct {
    const char* cenario;
    std::string resposta;
    std::string erros, descricao;
  } casos[] = {
      {"coded", R"({"erros":[{"Codigo":"E404","Descricao":"DPS não encontrada"}]})", "E404", "DPS não encontrada"},
      {"lower-case", R"({"erros":{"codigo":"E405","descricao":"DPS inválida"}})", "E405", "DPS inválida"},
      {"codeless", R"({"erros":[{"descricao":"Identificador inexistente"}]})", "", "Identificador inexistente"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cenario);
    // The refusal comes with HTTP 200, so the status line gives no hint of it and the body has to
    // be read.
    mock_->Cenario({{"GET /api/dps/" + dps, Resposta(caso.resposta, 200, "application/json")}});
    // The first argument is the whole identifier of the DPS here, not the plain RPS number that
    // the SigCorp query takes.
    c_->ConsultarNFSePorRps(dps, "1", "1");
    const auto& q = c_->WebService().ConsultaNFSeporRps;
    Registrar(caso.cenario, "ConsultarNFSePorRps", q);
    EXPECT_FALSE(q.Sucesso);
    ASSERT_EQ(q.Erros().Count(), 1) << Codigos(q);
    EXPECT_EQ(q.Erros()[0].Codigo, caso.erros);
    EXPECT_EQ(q.Erros()[0].Descricao, caso.descricao);
  }
}


}  // namespace
}  // namespace quinvo::nfse
