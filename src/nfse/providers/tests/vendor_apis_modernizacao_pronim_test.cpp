// The own APIs of ModernizacaoPublica and Pronim against the loopback
// double: their requests (paths, verbs, bodies, headers), their answers and
// refusals.
#include "nfse/providers/tests/vendor_apis_fixture.h"

namespace quinvo::nfse {
namespace {

// ---- ModernizacaoPublica ----------------------------------------------------

class NFSeModernizacaoPublicaAPIPropria : public NFSeApiVendor {
 protected:
  // These Params differ from the fixture's default, so SetUp builds the component anew from an INI
  // text, with both the batch and the single emission pointing at the double's /api and schema
  // validation off.
  NFSeModernizacaoPublicaAPIPropria()
      : NFSeApiVendor("modernizacaopublicaapipropria", "ModernizacaoPublica",
                      "TFiscNFSeProviderModernizacaoPublicaAPIPropria", "TheDpsGoesBareAndTheQueryByRpsOverSoap",
                      "APIPropria:|ServicosAPIPropria:ConsultarNFSeRps") {}
};

// One component goes through a national emission, a SOAP query and a national emission again, in
// that order, to show that the query's namespace, header version and envelope do not carry over
// into the next emission.
TEST_F(NFSeModernizacaoPublicaAPIPropria, TheDpsGoesBareAndTheQueryByRpsOverSoap) {
  // The answer spells the key twice, with chave_acesso empty and chaveAcesso filled; the empty one
  // must not win.
  const json emissao = {{"dataHoraProcessamento", "2026-03-10T10:00:06"}, {"chave_acesso", ""},
                        {"chaveAcesso", kChave}, {"xml", NFSe("61", "123")}};
  // Both operations post to the same path, so the scenario tells them apart by the name after the
  // @.
  mock_->Cenario(
      {{"POST /api@GerarNfse", Resposta(emissao.dump())},
       {"POST /api@ConsultarNfsePorRps",
        Resposta(Soap("<ConsultarNfsePorRpsResponse><ConsultarNfsePorRpsReturn>&lt;ConsultarNfseRpsResposta&gt;"
                      "&lt;CompNfse&gt;&lt;Nfse&gt;&lt;InfNfse&gt;&lt;Numero&gt;61&lt;/Numero&gt;&lt;CodigoVerificacao"
                      "&gt;AB12&lt;/CodigoVerificacao&gt;&lt;DataEmissao&gt;2026-03-10T10:20:30&lt;/DataEmissao&gt;&lt;/InfNfse"
                      "&gt;&lt;/Nfse&gt;&lt;/CompNfse&gt;&lt;/ConsultarNfseRpsResposta&gt;</ConsultarNfsePorRpsReturn>"
                      "</ConsultarNfsePorRpsResponse>"),
                 200, "text/xml")}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e) << e.ArquivoRetorno;
  // The access key serves as both the link and the verification code of an emission.
  EXPECT_EQ(e.Link, kChave);
  EXPECT_EQ(c_->WebService().Emite.CodigoVerificacao, kChave);
  EXPECT_EQ(e.NumeroNota, "61");
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfse().find("<nNFSe>61</nNFSe>"), std::string::npos);
  // Ultimo fetches the double's requests afresh, so it has to be called after each operation whose
  // request is examined; p is a copy and does not follow later calls.
  json p = Ultimo();
  const std::string corpo = p["body"];
  // The vendor's element with the header and the signed DPS escaped, no
  // envelope, no SOAPAction, the basic credentials.
  EXPECT_EQ(corpo.rfind("<def:GerarNfse><Nfsecabecmsg>&lt;cabecalho", 0), 0u) << corpo;
  EXPECT_NE(corpo.find("<Nfsedadosmsg>&lt;?xml"), std::string::npos);
  // The signature must come straight after the signed element, with nothing between them.
  EXPECT_NE(corpo.find("&lt;/infDPS&gt;&lt;Signature"), std::string::npos);
  EXPECT_EQ(corpo.find("soapenv"), std::string::npos);
  // The request is declared as JSON although its body is an XML element.
  EXPECT_EQ(p["content_type"], "application/json");
  // The double may record a missing header as null or as an empty text; both mean that no action
  // was sent.
  EXPECT_TRUE(p["soap_action"].is_null() || p["soap_action"] == "") << p["soap_action"];
  // The user name contains &, < and a quote, so this also shows that the credentials are encoded
  // raw: escaping them for XML first would give another Base64 text.
  EXPECT_EQ(p["headers"]["Authorization"], "Basic " + Basica());
  // The credentials stay out of the response's headers and the copies.
  EXPECT_EQ(e.ReqHeaders.find(Basica()), std::string::npos) << e.ReqHeaders;
  // The scheme stays readable and the value is masked, so the copy still tells which kind of
  // authentication was used.
  EXPECT_NE(e.ReqHeaders.find("Authorization: Basic ********"), std::string::npos) << e.ReqHeaders;

  // The arguments are number, series and type, which the request below must carry as Numero 123,
  // Serie 1 and Tipo 1.
  c_->ConsultarNFSePorRps("123", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q) << q.ArquivoRetorno;
  // The number and code sit in a document escaped inside the SOAP return element, so reading them
  // takes both the unwrapping and the decoding.
  EXPECT_EQ(q.NumeroNota, "61");
  EXPECT_EQ(q.CodigoVerificacao, "AB12");
  // DataEmissao is read as the day of issue.
  EXPECT_EQ(q.Data, dfe::EncodeDateTime(2026, 3, 10));
  p = Ultimo();
  const std::string consulta = p["body"];
  EXPECT_NE(consulta.find("xmlns:def=\"http://DefaultNamespace\""), std::string::npos) << consulta;
  // The query's header is of version 3.02, while the emissions before and after it belong to the
  // national layout 1.01.
  EXPECT_NE(consulta.find("<def:ConsultarNfsePorRps><Nfsecabecmsg>&lt;cabecalho versao=\"3.02\""), std::string::npos)
      << consulta;
  EXPECT_NE(consulta.find("&lt;ConsultarNfseRpsEnvio&gt;&lt;IdentificacaoRps&gt;&lt;Numero&gt;123&lt;/Numero&gt;"
                          "&lt;Serie&gt;1&lt;/Serie&gt;&lt;Tipo&gt;1&lt;/Tipo&gt;"),
            std::string::npos)
      << consulta;
  EXPECT_NE(consulta.find("&lt;Cnpj&gt;11222333000181&lt;/Cnpj&gt;"), std::string::npos);
  EXPECT_EQ(consulta.find("sped.fazenda"), std::string::npos) << "the query carries no national namespace";
  // As a SOAP 1.1 call the query sends the action header with an empty quoted value, unlike the
  // emission, which sends none.
  EXPECT_EQ(p["soap_action"], "\"\"");
  EXPECT_EQ(p["headers"]["Authorization"], "Basic " + Basica());

  // The next emission is national again.
  Emitir("124");
  const std::string depois = Ultimo()["body"];
  EXPECT_NE(depois.find("&lt;DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\""), std::string::npos)
      << depois;
  // The header has to return to 1.01 as well, not just the namespace of the DPS.
  EXPECT_NE(depois.find("&lt;versaoDados&gt;1.01&lt;/versaoDados&gt;"), std::string::npos);

  // The vendor's refusal in its JSON list, and the transport's failures
  // (the emission is JSON: no SOAP fault).
  EmitirCenarios("POST /api",
                 {{"vendor-error", 200, "application/json",
                   json{{"dataHoraProcessamento", "2026-03-10T10:00:06"},
                        {"Erros", json::array({json{{"codigo", "E160"}, {"descricao", "CNPJ do prestador inválido"},
                                                    {"complemento", "Informe o CNPJ"}}})}}
                       .dump(),
                   "E160", "CNPJ do prestador inválido"},
                  CenarioVazio("application/json"), CenarioHtml500()},
                 "125");
  // The query by RPS is a SOAP 1.1 service: the fault of that version.
  JogarCenarios(
      *mock_, "POST /api", {CenarioFalhaSoap11()},
      [](const TCenarioResposta& c) { return Resposta(c.corpo, c.status, c.ctype); },
      [&]() -> const TNFSeWebserviceResponse& {
        // Runs once per scenario; the call leaves its result in the component, and the reference
        // returned is to that shared response.
        c_->ConsultarNFSePorRps("123", "1", "1");
        return c_->WebService().ConsultaNFSeporRps;
      },
      [&](const std::string& nome, const TNFSeWebserviceResponse& r) { Registrar(nome, "ConsultarNFSePorRps", r); });
  // A refusal flagged in JSON stays the vendor's error with the query among
  // its services too (read as it came it would pass for an issued note).
  mock_->Cenario({{"POST /api@GerarNfse",
                   Resposta(json{{"sucesso", "false"}, {"mensagem", "Usuario sem permissao"}}.dump())}});
  // The flag is the text "false", not a JSON boolean, and the answer gives no error code, hence
  // the general E9999 with the vendor's message as its description.
  const auto& recusa = Emitir("126");
  EXPECT_FALSE(recusa.Sucesso);
  EXPECT_EQ(Codigos(recusa), "E9999");
  ASSERT_GE(recusa.Erros().Count(), 1);
  EXPECT_EQ(recusa.Erros()[0].Descricao, "Usuario sem permissao");
  // Reads the whole output folder, so the credentials in any request copy or response file would
  // be found. It runs before TearDown masks the logs, so that masking has no part in the result.
  EXPECT_EQ(TodosOsArquivos(saida_).find(Basica()), std::string::npos);
}

// Without the query by RPS among the vendor's services: a text answer is
// the national form's error.
class NFSeModernizacaoPublicaRecusas : public NFSeApiVendor {
 protected:
  // With the default Params the component made by the base fixture stays in place, and
  // ConsultarNFSeRps is not listed among the vendor's own services.
  NFSeModernizacaoPublicaRecusas()
      : NFSeApiVendor("modernizacaopublicaapipropria", "ModernizacaoPublica",
                      "TFiscNFSeProviderModernizacaoPublicaAPIPropria", "") {}
};

// The user and password of the Basic header never go over plain HTTP
// (the municipality's Params "PermitirHttp" would allow it).
TEST_F(NFSeModernizacaoPublicaRecusas, TheCredentialsGoOnlyOverTls) {
  c_ = Componente("http://127.0.0.1:9/api");
  c_->Configuracoes().Geral().Emitente.WSUser = kUsuario;
  const auto& e = Emitir("140");
  EXPECT_FALSE(e.Sucesso);
  EXPECT_EQ(Codigos(e), "X999");
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_NE(e.Erros()[0].Descricao.find("Credenciais do emitente não são enviadas sem TLS (http://): http://127.0.0.1:9/api"),
            std::string::npos)
      << e.Erros()[0].Descricao;
  EXPECT_TRUE(mock_->Pedidos().empty());
}

TEST_F(NFSeModernizacaoPublicaRecusas, RefusalsOfTheEmissionAreErrors) {
  // A key next to the document is not enough for success: the document here is an error list, with
  // the vendor's own ErroID and ErroMensagem elements.
  const json erroDentro = {{"chaveAcesso", kChave},
                           {"xml", "<GerarNfseResposta><ListaMensagemRetorno><Erro><ErroID>E12</ErroID><ErroMensagem>"
                                   "CNAE inválido</ErroMensagem><ErroSolucao>Corrija</ErroSolucao></Erro>"
                                   "</ListaMensagemRetorno></GerarNfseResposta>"}};
  // codigos is every error's code joined with commas, as Codigos gives them, while descricao is
  // that of the first error. So "two-errors" expects "E1,E2" and "Um".
  const struct {
    const char* cenario;
    std::string corpo;
    std::string codigos, descricao;
  } casos[] = {
      {"two-errors",
       json{{"erros", json::array({json{{"Codigo", "E1"}, {"Descricao", "Um"}, {"Complemento", "C1"}},
                                   json{{"Codigo", "E2"}, {"Descricao", "Dois"}}})}}
           .dump(),
       "E1,E2", "Um"},
      {"plain-code", json{{"erro", "E001"}, {"mensagem", "DPS recusada pelo município"}}.dump(), "E001",
       "DPS recusada pelo município"},
      {"text", "Servico indisponivel no momento", "E9999", "Servico indisponivel no momento"},
      {"flag-false", json{{"sucesso", "false"}, {"mensagem", "Usuario sem permissao"}}.dump(), "E9999",
       "Usuario sem permissao"},
      // The vendor's refusal inside the returned document counts.
      {"error-in-xml", erroDentro.dump(), "E12", "CNAE inválido"},
      {"xml-without-nfse", json{{"xml", "<Qualquer/>"}}.dump(), "X203", "Não foi retornado nenhuma NFSe."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cenario);
    // Each refusal comes with HTTP 200 and as text/plain, JSON ones included, so neither the
    // status nor the content type can give it away and the body has to decide.
    mock_->Cenario({{"POST /api@GerarNfse", Resposta(caso.corpo, 200, "text/plain")}});
    const auto& e = Emitir("130");
    Registrar(caso.cenario, "Emitir", e);
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(Codigos(e), caso.codigos);
    // Guards the index below; a case without errors ends the whole test here, and the remaining
    // cases do not run.
    ASSERT_GE(e.Erros().Count(), 1);
    EXPECT_EQ(e.Erros()[0].Descricao, caso.descricao);
  }
  // A text that looks like JSON and is none: the parser's own error.
  mock_->Cenario({{"POST /api@GerarNfse", Resposta("{\"erros\": [", 200, "application/json")}});
  // The body opens like a JSON object but is cut off, so it is not taken as a plain text refusal,
  // which would have given E9999.
  const auto& quebrado = Emitir("131");
  EXPECT_EQ(Codigos(quebrado), "X999");
  ASSERT_EQ(quebrado.Erros().Count(), 1);
  EXPECT_EQ(quebrado.Erros()[0].Descricao.rfind("Erro de Conexão: ", 0), 0u);
  // The parser's wording is not fixed here; it is enough that some text follows the prefix.
  EXPECT_NE(quebrado.Erros()[0].Descricao, "Erro de Conexão: ");
  // An empty RPS number is refused with X102, the code for the number.
  c_->ConsultarNFSePorRps("", "1", "1");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "X102");
  // Without the query among the vendor's services its SOAP answer reaches
  // the query's reader in the national error form, which is no XML: the
  // reader's failure, and no note.
  mock_->Cenario({{"POST /api@ConsultarNfsePorRps",
                   Resposta(Soap("<ConsultarNfsePorRpsResponse><ConsultarNfsePorRpsReturn>&lt;ConsultarNfseRpsResposta"
                                 "&gt;&lt;CompNfse&gt;&lt;Nfse&gt;&lt;InfNfse&gt;&lt;Numero&gt;61&lt;/Numero&gt;"
                                 "&lt;/InfNfse&gt;&lt;/Nfse&gt;&lt;/CompNfse&gt;&lt;/ConsultarNfseRpsResposta&gt;"
                                 "</ConsultarNfsePorRpsReturn></ConsultarNfsePorRpsResponse>"),
                            200, "text/xml")}});
  // The answer has the same shape as the one the other class reads successfully; the difference
  // lies in the Params, which here do not name the query.
  c_->ConsultarNFSePorRps("123", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_FALSE(q.Sucesso);
  EXPECT_EQ(Codigos(q), "X999");
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Descricao.rfind("Erro de Conexão: ", 0), 0u) << q.Erros()[0].Descricao;
  // The number 61 is present in the answer, but a failed reading must not leave it in the result.
  EXPECT_TRUE(q.NumeroNota.empty());
}

// ---- Pronim -----------------------------------------------------------------

class NFSePronimAPIPropria : public NFSeApiVendor {
 protected:
  // Takes the default Params, so the component of the base fixture is used and the fixture adds
  // the issuer's user to it.
  NFSePronimAPIPropria()
      : NFSeApiVendor("pronimapipropria", "Pronim", "TFiscNFSeProviderPronimAPIPropria",
                      "BatchesQueriesAndEventsTravelAsTheVendorsApiAsks") {}
};

TEST_F(NFSePronimAPIPropria, BatchesQueriesAndEventsTravelAsTheVendorsApiAsks) {
  // The CNPJ is given with its punctuation on purpose: the query's path and the event's CNPJAutor
  // below must carry the fourteen digits alone.
  c_->Configuracoes().Geral().Emitente.CNPJ = "11.222.333/0001-81";
  // Documents travel compressed with GZip and then in Base64. The item has both a key and a
  // codAutenticidade, so the test can tell which one goes where.
  const json lote = {{"dataHoraProcessamento", "2026-03-10T10:00:06"},
                     {"protocolo", "P77"},
                     {"lote", json::array({json{{"id", "N1"}, {"chaveAcesso", kChave}, {"codAutenticidade", "C1"},
                                                {"xmlGZipB64", CompactarGZipBase64(NFSe("61", "123"))}}})}};
  const json porRps = {{"notas", json::array({json{{"chave", kChave}, {"situacao", "Autorizada"},
                                                   {"codAutenticidade", "C1"},
                                                   {"xmlGZipB64", CompactarGZipBase64(NFSe("61", "123"))}}})}};
  // Unlike the answer to the query by RPS, this one gives no key beside the document.
  const json porChave = {{"total", 1}, {"notas", json::array({json{{"situacao", "Autorizada"},
                                                                    {"xmlGZipB64", CompactarGZipBase64(NFSe("61", "123"))}}})}};
  const json evento = {{"dataHoraProcessamento", "2026-03-11T09:00:02"},
                       {"lote", json::array({json{{"id", "E1"}, {"xmlGZipB64", CompactarGZipBase64(Evento("101101"))}}})}};
  // The list of events is a bare JSON array, not an object with a list inside.
  const json eventos = json::array({json{{"dataInclusao", "2026-03-11T09:00:02"}, {"tipo", "e101101"},
                                         {"xmlGZipB64", CompactarGZipBase64(Evento("101101"))}}});
  // The path of the DPS query has the CNPJ, the series and then the number, while
  // ConsultarNFSePorRps takes the number first: ("15", "A1") becomes A1/15.
  mock_->Cenario({{"POST /api/EnviarSincrono", Resposta(lote.dump())},
                  {"GET /api/ConsultarDPS/11222333000181/A1/15", Resposta(porRps.dump())},
                  {"GET /api/ConsultarNFSe/" + kChave, Resposta(porChave.dump())},
                  {"GET /api/ConsultarEventos/" + kChave, Resposta(eventos.dump())}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e);
  EXPECT_EQ(e.Protocolo, "P77");
  EXPECT_EQ(e.NumeroNota, "61");
  // The response's verification code is the access key, whereas the summary of the batch item
  // keeps the vendor's C1.
  EXPECT_EQ(e.CodigoVerificacao, kChave);
  // The id is the one of the returned document, with its "NFS" prefix.
  EXPECT_EQ(e.idNota, "NFS" + kChave);
  ASSERT_EQ(e.Resumos().Count(), 1);
  EXPECT_EQ(e.Resumos()[0].CodigoVerificacao, "C1");
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfse().find("<nNFSe>61</nNFSe>"), std::string::npos);
  json p = Ultimo();
  EXPECT_EQ(p["method"], "POST");
  EXPECT_EQ(p["path"], "/api/EnviarSincrono");
  const std::string corpo = p["body"];
  EXPECT_EQ(corpo.rfind("{\"loteXmlGZipB64\":[\"", 0), 0u) << corpo;
  const json b = json::parse(corpo);
  // The batch is a list even for a single note, with one packed DPS per item.
  ASSERT_EQ(b["loteXmlGZipB64"].size(), 1u);
  // Unpacks the item to look at what was signed, since the body itself shows nothing readable of
  // the DPS.
  const std::string dps = DescompactarBase64(b["loteXmlGZipB64"][0].get<std::string>());
  EXPECT_NE(dps.find("</infDPS><Signature"), std::string::npos) << dps;
  // The note holds its signed DPS packed as it went.
  EXPECT_EQ(c_->NotasFiscais().Items(0).XmlRps, b["loteXmlGZipB64"][0].get<std::string>());
  // The request's copy keeps the batch as it went, its DPS unpacked beside it.
  ExpectJsonRequestCopy(saida_ / "requests", "123-ger-nfse", corpo, {dps});

  c_->ConsultarNFSePorRps("15", "A1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q);
  EXPECT_EQ(q.Situacao, "Autorizada");
  EXPECT_EQ(q.NumeroNota, "61");
  EXPECT_EQ(Ultimo()["method"], "GET");
  // A GET has no body, so the sent content is recorded as the path below the service's base
  // address, without /api.
  EXPECT_EQ(q.ArquivoEnvio, "/ConsultarDPS/11222333000181/A1/15");

  c_->ConsultarNFSePorChave(kChave);
  const auto& k = c_->WebService().ConsultaNFSe;
  Registrar("ok", "ConsultarNFSePorChave", k);
  EXPECT_TRUE(k.Sucesso) << Codigos(k);
  EXPECT_EQ(k.Situacao, "Autorizada");
  EXPECT_EQ(Ultimo()["path"], "/api/ConsultarNFSe/" + kChave);

  // Emissions and events share EnviarSincrono, so the scenario is set again for that route to
  // answer with an event instead of a note.
  mock_->Cenario({{"POST /api/EnviarSincrono", Resposta(evento.dump())},
                  {"GET /api/ConsultarEventos/" + kChave, Resposta(eventos.dump())}});
  // The event files go to the month of the event (the request's moment,
  // then the answer's processing), not of the day they are written.
  c_->Configuracoes().Arquivos().SetSepararPorMes(true);
  c_->EnviarEvento(Cancelamento());
  const auto& ev = c_->WebService().EnviarEvento;
  Registrar("ok", "EnviarEvento", ev);
  EXPECT_TRUE(ev.Sucesso) << Codigos(ev);
  // The answer has no cancellation flag; what it brings is the packed event, whose code 101101
  // stands for the cancellation.
  EXPECT_TRUE(ev.SucessoCanc);
  EXPECT_EQ(ev.DescSituacao, "Nota Cancelada");
  // Here the id is the bare key, without the "NFS" prefix that the emission's id has.
  EXPECT_EQ(ev.idNota, kChave);
  // Both the request (09:00:00) and the answer (09:00:01) are of 11 March 2026, so the folder is
  // 202603 whatever day the test runs.
  EXPECT_NE(ev.PathNome.find("/202603/"), std::string::npos) << ev.PathNome;
  // The request's copy lies in the same folder, named after the key followed by the event code.
  EXPECT_TRUE(fs::exists(fs::path(ev.PathNome).parent_path() / (kChave + "101101-pedRegEvento.xml")))
      << ev.PathNome;
  p = Ultimo();
  EXPECT_EQ(p["path"], "/api/EnviarSincrono");
  // An event goes in the same loteXmlGZipB64 list as a note, so it is unpacked in the same way.
  const std::string pedido = DescompactarBase64(
      json::parse(p["body"].get<std::string>())["loteXmlGZipB64"][0].get<std::string>());
  // The request's Id is "PRE", the key and the event code, without the sequence 001 that the
  // answer's sample carries.
  EXPECT_NE(pedido.find("<infPedReg Id=\"PRE" + kChave + "101101\"><tpAmb>2</tpAmb>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<dhEvento>2026-03-11T09:00:00"), std::string::npos) << pedido;
  // The order of the elements is checked too: author, key, then the element named after the event
  // code with its fixed description.
  EXPECT_NE(pedido.find("</dhEvento><CNPJAutor>11222333000181</CNPJAutor><chNFSe>" + kChave +
                        "</chNFSe><e101101><xDesc>Cancelamento de NFS-e</xDesc>"),
            std::string::npos)
      << pedido;
  // The reason was given as "Erro & acerto", so the ampersand must be escaped exactly once.
  EXPECT_NE(pedido.find("<cMotivo>1</cMotivo><xMotivo>Erro &amp; acerto</xMotivo>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("</infPedReg><Signature"), std::string::npos) << pedido;

  c_->ConsultarEvento(kChave);
  const auto& ce = c_->WebService().ConsultarEvento;
  Registrar("ok", "ConsultarEvento", ce);
  EXPECT_TRUE(ce.Sucesso) << Codigos(ce);
  ASSERT_EQ(ce.Resumos().Count(), 1);
  // The summary gives the kind of event as a description, not as its code.
  EXPECT_EQ(ce.Resumos()[0].TipoDoc, "Evento de Cancelamento de NFS-e");
  EXPECT_FALSE(ce.Resumos()[0].NomeArq.empty());

  // A SOAP fault on HTTP 500 is reported with its code and text.
  EmissoesSemAutorizacao("POST /api/EnviarSincrono", "X999", "soap:Server - Servico indisponivel");
}

TEST_F(NFSePronimAPIPropria, LimitsAndRefusals) {
  // Starts from an empty list so that the count is exact: 51 notes, numbered 200 to 250, one above
  // the limit of 50.
  c_->NotasFiscais().Clear();
  for (int i = 0; i < 51; ++i) PreencherDps(c_->NotasFiscais().New().NFSe(), std::to_string(200 + i));
  c_->Emitir("3", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  // Stops here on any other outcome, since the next check reads the first error.
  ASSERT_EQ(Codigos(e), "X003");
  EXPECT_EQ(e.Erros()[0].Descricao, "Conjunto de DPS transmitidos (máximo de 50 DPS) excedido. Quantidade atual: 51");
  // The limit is checked before sending, so no part of the batch has gone out.
  EXPECT_TRUE(mock_->Pedidos().empty());

  c_->ConsultarNFSePorRps("", "A1", "1");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "X102");
  c_->ConsultarNFSePorRps("15", "", "1");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "X103");
  c_->ConsultarEvento("");
  EXPECT_EQ(Codigos(c_->WebService().ConsultarEvento), "X118");
  // A complete event with just its key removed, so X004 can come from nothing else.
  TInfEvento sem = Cancelamento();
  sem.pedRegEvento.chNFSe.clear();
  c_->EnviarEvento(sem);
  EXPECT_EQ(Codigos(c_->WebService().EnviarEvento), "X004");
  // Covers the four calls above together: missing arguments are refused before any request is
  // made.
  EXPECT_TRUE(mock_->Pedidos().empty());

  // A refusal in plain text is no success; a batch item without its
  // document keeps its summary and changes no note.
  mock_->Cenario({{"POST /api/EnviarSincrono", Resposta("Token expirado", 401, "text/plain")}});
  const auto& r1 = Emitir("140");
  Registrar("text", "Emitir", r1);
  EXPECT_FALSE(r1.Sucesso);
  EXPECT_EQ(Codigos(r1), "E9999");
  // The item has its ids but no xmlGZipB64, and the query by key finds an empty list with an
  // alert.
  mock_->Cenario({{"POST /api/EnviarSincrono",
                   Resposta(json{{"lote", json::array({json{{"id", "N9"}, {"chaveAcesso", "K9"}, {"codAutenticidade", "C9"}}})}}
                                .dump())},
                  {"GET /api/ConsultarNFSe/" + kChave,
                   Resposta(json{{"total", 0}, {"notas", json::array()},
                                 {"alertas", json::array({json{{"codigo", "A1"}, {"descricao", "Nada"}}})}}
                                .dump())},
                  {"GET /api/ConsultarEventos/" + kChave, Resposta("[]")}});
  const auto& r2 = Emitir("141");
  // A batch item without a document still counts as success: its id and code are kept in the
  // summary, and the note's XML stays empty.
  EXPECT_TRUE(r2.Sucesso) << Codigos(r2);
  ASSERT_EQ(r2.Resumos().Count(), 1);
  EXPECT_EQ(r2.Resumos()[0].idNota, "N9");
  EXPECT_EQ(c_->NotasFiscais().Items(0).XmlNfse(), "");
  c_->ConsultarNFSePorChave(kChave);
  const auto& k = c_->WebService().ConsultaNFSe;
  // No notes and one alert make a successful answer with nothing in it; the alert goes to its own
  // list and not among the errors.
  EXPECT_TRUE(k.Sucesso) << Codigos(k);
  EXPECT_EQ(k.Resumos().Count(), 0);
  ASSERT_EQ(k.Alertas().Count(), 1);
  EXPECT_EQ(k.Alertas()[0].Codigo, "A1");
  c_->ConsultarEvento(kChave);
  // For events, by contrast, an empty list is an error of its own, X201.
  EXPECT_EQ(Codigos(c_->WebService().ConsultarEvento), "X201");
  // The event query needs a list: the national error of a refusal in plain
  // text is an empty answer too.
  mock_->Cenario({{"GET /api/ConsultarEventos/" + kChave, Resposta("Token expirado", 401, "text/plain")}});
  c_->ConsultarEvento(kChave);
  EXPECT_EQ(Codigos(c_->WebService().ConsultarEvento), "X201");
}

}  // namespace
}  // namespace quinvo::nfse
