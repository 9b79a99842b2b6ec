// The own APIs of SpeedGov, SimplISS and Tiplan against the loopback
// double: their requests (paths, verbs, bodies, headers), their answers and
// refusals.
#include "nfse/providers/tests/vendor_apis_fixture.h"

namespace quinvo::nfse {
namespace {

// ---- SpeedGov ---------------------------------------------------------------

class NFSeSpeedGovAPIPropria : public NFSeApiVendor {
 protected:
  // The last string must stay equal to the name of the first test below, as nothing but the text
  // links them.
  NFSeSpeedGovAPIPropria()
      : NFSeApiVendor("speedgovapipropria", "SpeedGov", "TFiscNFSeProviderSpeedGovAPIPropria",
                      "TheDpsTheCancellationAndTheSituation") {}
};

// Goes through the three calls in the order of a note's life: the emission gives the protocol P9,
// the query follows that protocol, and the event is posted under the note's own key.
TEST_F(NFSeSpeedGovAPIPropria, TheDpsTheCancellationAndTheSituation) {
  mock_->Cenario(
      {{"POST /api/v101", Resposta(json{{"numero_protocolo", "P9"}, {"chave_acesso", kChave}, {"numero_nota", "61"},
                                        {"status_nota", "EMITIDA"}, {"mensagem", "NFS-e emitida"}}
                                       .dump())},
       {"GET /api/protocolo/P9", Resposta(json{{"dataHoraProcessamento", "2026-03-10T10:00:09"}, {"chaveAcesso", kChave}}.dump())},
       {"POST /api/" + kChave + "/eventos",
        Resposta(json{{"numero_protocolo", "P10"}, {"id_evento", "EV1"}, {"numero_sequencial", 1},
                      {"data_hora_evento", "2026-03-11T09:00:02"}, {"status_evento", "REGISTRADO"}, {"mensagem", "ok"}}
                     .dump())}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e);
  EXPECT_EQ(e.Protocolo, "P9");
  // The id is the bare access key, without the NFS prefix, since it is taken from the JSON and not
  // from the XML of a note.
  EXPECT_EQ(e.idNota, kChave);
  EXPECT_EQ(e.NumeroNota, "61");
  EXPECT_EQ(e.Situacao, "EMITIDA");
  // The summary must repeat the values of the result, so that a caller who reads only the
  // summaries loses nothing.
  ASSERT_EQ(e.Resumos().Count(), 1);
  EXPECT_EQ(e.Resumos()[0].DescSituacao, "NFS-e emitida");
  EXPECT_EQ(e.Resumos()[0].NumeroNota, "61");
  EXPECT_EQ(e.Resumos()[0].idNota, kChave);
  EXPECT_EQ(e.Resumos()[0].Protocolo, "P9");
  json p = Ultimo();
  EXPECT_EQ(p["content_type"], "application/xml; charset=utf-8");
  const std::string dps = p["body"];
  // The signed DPS itself, not packed in JSON.
  EXPECT_EQ(dps.rfind("<?xml", 0), 0u) << dps;
  EXPECT_NE(dps.find("</infDPS><Signature"), std::string::npos);

  c_->ConsultarSituacao("P9");
  const auto& q = c_->WebService().ConsultaSituacao;
  Registrar("ok", "ConsultarSituacao", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q);
  EXPECT_EQ(q.idNota, kChave);
  EXPECT_EQ(Ultimo()["method"], "GET");

  // The reason is passed as the number 3 and leaves as the word outros, which the exact body below
  // confirms.
  c_->EnviarEvento(Cancelamento(teCancelamento, 3));
  const auto& ev = c_->WebService().EnviarEvento;
  Registrar("ok", "EnviarEvento", ev);
  EXPECT_TRUE(ev.Sucesso) << Codigos(ev);
  EXPECT_EQ(ev.Protocolo, "P10");
  EXPECT_EQ(ev.idEvento, "EV1");
  // The sequence number comes as a JSON number while its neighbours are texts, so the reader has
  // to handle both.
  EXPECT_EQ(ev.nSeqEvento, 1);
  EXPECT_EQ(ev.Situacao, "REGISTRADO");
  // The event's summary holds the event, not a note.
  ASSERT_EQ(ev.Resumos().Count(), 1);
  EXPECT_EQ(ev.Resumos()[0].idEvento, "EV1");
  EXPECT_EQ(ev.Resumos()[0].nSeqEvento, 1);
  EXPECT_EQ(ev.Resumos()[0].Protocolo, "P10");
  EXPECT_TRUE(ev.Resumos()[0].NumeroNota.empty());
  p = Ultimo();
  // Compared as a whole, which fixes the order of the fields and the absence of blanks. The
  // ampersand stays plain here because this is JSON; in the XML of other vendors it becomes an
  // entity.
  EXPECT_EQ(p["body"], "{\"tipo_evento\":\"cancelamento\",\"codigo_motivo_cancelamento\":\"outros\","
                       "\"descricao_motivo_cancelamento\":\"Erro & acerto\"}");
  // The detached signature of that body goes with it.
  const std::string cms = p["headers"]["X-Evento-Assinatura"];
  // The size is checked along with the decoding, since a few stray characters could be valid
  // Base64 too.
  EXPECT_GT(cms.size(), 100u);
  EXPECT_TRUE(crypto::Base64Decode(cms).has_value());

  // The vendor's refusal as its error object, and the transport's failures
  // (a REST service: no SOAP fault).
  EmitirCenarios("POST /api/v101",
                 {{"vendor-error", 400, "application/json",
                   json{{"codigo_erro", "E160"}, {"mensagem", "CNPJ do prestador inválido"}, {"detalhes", "Informe o CNPJ"}}
                       .dump(),
                   "E160", "CNPJ do prestador inválido"},
                  CenarioVazio("application/json"),
                  // A page that is no JSON becomes the national error of its text.
                  {"html500", 500, "text/html", CenarioHtml500().corpo, "E9999", "Internal Server Error"}},
                 "151");
}

TEST_F(NFSeSpeedGovAPIPropria, RefusalsBeforeAndAfterSending) {
  // The reason 0 counts as missing. The second event also lacks its text and its key, and the
  // three faults are reported together and not one per call.
  c_->EnviarEvento(Cancelamento(teCancelamento, 0));
  TInfEvento vazio = Cancelamento(teCancelamento, 0);
  vazio.pedRegEvento.xMotivo.clear();
  vazio.pedRegEvento.chNFSe.clear();
  c_->EnviarEvento(vazio);
  EXPECT_EQ(Codigos(c_->WebService().EnviarEvento), "X109,X110,X118");
  // Only cancellations go: another event is refused, not sent as one.
  c_->EnviarEvento(Cancelamento(teRejeicaoTomador, 1));
  EXPECT_EQ(Codigos(c_->WebService().EnviarEvento), "X001");
  c_->ConsultarSituacao("");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaSituacao), "X101");
  // Covers all the calls above at once: none of the refused events, nor the query without a
  // protocol, reached the double.
  EXPECT_TRUE(mock_->Pedidos().empty());

  // Each row is a body sent with HTTP 400 and the code, text and correction read from it. In
  // blank-error-code the first name holds just blanks, so it counts as absent and E57 is taken
  // from codigo. A bare Message has no code and gets E9999.
  const struct {
    const char* cenario;
    std::string corpo, codigo, descricao, correcao;
  } casos[] = {
      {"error-object", json{{"codigo_erro", "E55"}, {"mensagem", "Falhou"}, {"detalhes", "Veja"}}.dump(), "E55", "Falhou",
       "Veja"},
      {"error-list", json{{"erros", json::array({json{{"codigo", "E56"}, {"descricao", "Outro"}}})}}.dump(), "E56", "Outro",
       ""},
      {"blank-error-code", json{{"codigo_erro", "  "}, {"codigo", "E57"}, {"mensagem", "Sem código"}}.dump(), "E57",
       "Sem código", ""},
      {"message", "{\"Message\":\"Token inválido\"}", "E9999", "Token inválido", ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cenario);
    mock_->Cenario({{"POST /api/v101", Resposta(caso.corpo, 400)}});
    const auto& e = Emitir("150");
    Registrar(caso.cenario, "Emitir", e);
    EXPECT_FALSE(e.Sucesso);
    // Asserted, because the two lines below read the first error.
    ASSERT_EQ(Codigos(e), caso.codigo);
    EXPECT_EQ(e.Erros()[0].Descricao, caso.descricao);
    EXPECT_EQ(e.Erros()[0].Correcao, caso.correcao);
  }
}

// ---- SimplISS ---------------------------------------------------------------

class NFSeSimplISSAPIPropria : public NFSeApiVendor {
 protected:
  // The last string has to follow any rename of the first test below.
  NFSeSimplISSAPIPropria()
      : NFSeApiVendor("simplissapipropria", "SimplISS", "TFiscNFSeProviderSimplISSAPIPropria",
                      "TheNationalRequestsAndTheVendorsEvents") {}
};

// The emission follows the national format, and the events go to an address of the vendor that
// contains the note's key. Both carry their XML compressed and in Base64 inside JSON, so the test
// unpacks it before looking.
TEST_F(NFSeSimplISSAPIPropria, TheNationalRequestsAndTheVendorsEvents) {
  const json ok = {{"dataHoraProcessamento", "2026-03-11T09:00:02"}};
  // The note comes back compressed in the same way as the DPS is sent, and its number 61 can be
  // read only after unpacking.
  mock_->Cenario({{"POST /api/nfse", Resposta(json{{"chaveAcesso", kChave},
                                                  {"nfseXmlGZipB64", CompactarGZipBase64(NFSe("61", "123"))}}
                                                 .dump())},
                  {"POST /api/nfse/" + kChave + "/eventos", Resposta(ok.dump())}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e);
  EXPECT_EQ(e.NumeroNota, "61");
  const std::string enviado = Ultimo()["body"].get<std::string>();
  const std::string dps = DescompactarBase64(json::parse(enviado)["dpsXmlGZipB64"].get<std::string>());
  // The series is filled with zeros to five digits in the DPS.
  EXPECT_NE(dps.find("<serie>00001</serie>"), std::string::npos) << dps;
  ExpectJsonRequestCopy(saida_ / "requests", "123-ger-nfse", enviado, {dps});

  // Each row gives the event type, a piece of XML it must produce and whether it counts as a
  // cancellation. A substitution does, since it ends the old note; a refusal by the taker does
  // not. The reason 1 is padded to 01 in the first and left as 1 in the second.
  const struct {
    TtpEvento tipo;
    const char* grupo;
    bool cancela;
  } eventos[] = {
      {teCancelamentoSubstituicao,
       "<e105102><xDesc>Cancelamento de NFS-e por Substituição</xDesc><cMotivo>01</cMotivo><xMotivo>Erro &amp; acerto"
       "</xMotivo><chSubstituta>",
       true},
      {teRejeicaoTomador, "<infRej><cMotivo>1</cMotivo><xMotivo>Erro &amp; acerto</xMotivo></infRej>", false},
  };
  // The request's file goes under the event's month, not the sending day's.
  c_->Configuracoes().Arquivos().Salvar = true;
  c_->Configuracoes().Arquivos().SetSepararPorMes(true);
  for (const auto& caso : eventos) {
    SCOPED_TRACE(tpEventoToDesc(caso.tipo));
    TInfEvento ev = Cancelamento(caso.tipo, 1);
    // Set to 2 to show that the component puts it back to 1 and leaves it out of the XML, as the
    // checks at the end of the loop confirm.
    ev.pedRegEvento.nPedRegEvento = 2;
    c_->EnviarEvento(ev);
    const auto& r = c_->WebService().EnviarEvento;
    Registrar("ok", "EnviarEvento", r);
    EXPECT_TRUE(r.Sucesso) << Codigos(r);
    EXPECT_NE(r.PathNome.find("/202603/"), std::string::npos) << r.PathNome;
    EXPECT_NE(r.PathNome.find("-pedRegEvento.xml"), std::string::npos) << r.PathNome;
    // The event the request was, not a cancellation whatever it is.
    EXPECT_EQ(r.SucessoCanc, caso.cancela);
    // The description follows the same split: a fixed text for a cancellation, the name of the
    // event type for the rest.
    EXPECT_EQ(r.DescSituacao, caso.cancela ? "Nota Cancelada" : tpEventoToDesc(caso.tipo));
    EXPECT_EQ(c_->WebService().EnviarEvento.InfEvento().pedRegEvento.nPedRegEvento, 1);
    const std::string x = DescompactarBase64(
        json::parse(Ultimo()["body"].get<std::string>())["pedidoRegistroEventoXmlGZipB64"].get<std::string>());
    EXPECT_NE(x.find(caso.grupo), std::string::npos) << x;
    EXPECT_NE(x.find("<pedRegEvento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\">"), std::string::npos);
    EXPECT_EQ(x.find("nPedRegEvento"), std::string::npos) << x;
  }

  // A text that is neither JSON nor XML is the API's error, its text the
  // description; a page in tags passes on as XML and fails the national reading.
  const struct {
    std::string pagina;
    const char* codigo;
  } paginas[] = {{"Servico temporariamente indisponivel", "E9999"}, {"<html><body>Erro 500</body></html>", "X999"}};
  // The opening tag alone decides between the two outcomes, as both pages come with the same
  // status and content type.
  for (const auto& [pagina, codigo] : paginas) {
    mock_->Cenario({{"POST /api/nfse", Resposta(pagina, 500, "text/html")}});
    const auto& r = Emitir("124");
    Registrar("page", "Emitir", r);
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(Codigos(r), codigo);
    if (std::string(codigo) == "E9999") EXPECT_EQ(r.Erros()[0].Descricao, pagina);
  }
  // Without the note's key there is no address to post the event to, and it is refused with X004.
  TInfEvento sem = Cancelamento();
  sem.pedRegEvento.chNFSe.clear();
  c_->EnviarEvento(sem);
  EXPECT_EQ(Codigos(c_->WebService().EnviarEvento), "X004");

  // A SOAP fault on HTTP 500 is reported with its code and text; the HTML
  // page of HTTP 500 is XML to this API's clean-up and fails the national reading.
  EmissoesSemAutorizacao("POST /api/nfse", "X999", "soap:Server - Servico indisponivel", {}, {}, false, "X999",
                         "Erro de Conexão: ");
}

// ---- Tiplan -----------------------------------------------------------------

class NFSeTiplanAPIPropria : public NFSeApiVendor {
 protected:
  // The last string and the name of the first test below have to change together.
  NFSeTiplanAPIPropria()
      : NFSeApiVendor("tiplanapipropria", "Tiplan", "TFiscNFSeProviderTiplanAPIPropria",
                      "EverythingGoesToTheAddressItself") {}
};

// Emission and events are posted to one and the same address, so the field name inside the JSON
// tells them apart. The query differs by its verb and by the number added to the path.
TEST_F(NFSeTiplanAPIPropria, EverythingGoesToTheAddressItself) {
  mock_->Cenario({{"POST /api", Resposta(json{{"chaveAcesso", kChave},
                                             {"nfseXmlGZipB64", CompactarGZipBase64(NFSe("61", "123"))}}
                                            .dump())},
                  {"GET /api/123", Resposta(json{{"chaveAcesso", kChave}}.dump())}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e);
  EXPECT_EQ(e.NumeroNota, "61");
  json p = Ultimo();
  EXPECT_EQ(p["path"], "/api");
  const json corpo = json::parse(p["body"].get<std::string>());
  // Exactly one field is allowed in the body, so anything added beside the DPS makes this fail.
  ASSERT_EQ(corpo.size(), 1u) << corpo.dump();
  const std::string dps = DescompactarBase64(corpo["dpsXmlGZipB64"].get<std::string>());
  EXPECT_NE(dps.find("</infDPS><Signature"), std::string::npos);
  ExpectJsonRequestCopy(saida_ / "requests", "123-ger-nfse", p["body"].get<std::string>(), {dps});

  // The number goes straight into the path, 123 giving /api/123, with no protocol kept from the
  // emission.
  c_->ConsultarNFSePorRps("123", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q);
  EXPECT_EQ(q.idNota, kChave);
  EXPECT_EQ(Ultimo()["method"], "GET");
  EXPECT_EQ(Ultimo()["path"], "/api/123");

  // Replaces the scenario at the address that accepted the DPS, this time with an error, to see
  // how an event reports a refusal that carries a text and no code.
  mock_->Cenario({{"POST /api", Resposta("{\"Message\":\"Erro interno no servidor\"}", 500)}});
  c_->EnviarEvento(Cancelamento());
  const auto& ev = c_->WebService().EnviarEvento;
  Registrar("message", "EnviarEvento", ev);
  EXPECT_EQ(Codigos(ev), "E9999");
  ASSERT_GE(ev.Erros().Count(), 1);
  EXPECT_EQ(ev.Erros()[0].Descricao, "Erro interno no servidor");
  p = Ultimo();
  EXPECT_EQ(p["path"], "/api");
  EXPECT_TRUE(json::parse(p["body"].get<std::string>()).contains("pedidoRegistroEventoXmlGZipB64"));

  c_->ConsultarNFSePorRps("", "1", "1");
  // The reference q was bound before the event and shows the result of this last query, whose
  // empty number is refused with X102.
  EXPECT_EQ(Codigos(q), "X102");
  const std::string pasta = c_->Provider()->GetSchemaPath();
  // The tail compared has 21 characters, the length of the text with its three slashes. A path
  // shorter than that would make substr throw.
  EXPECT_EQ(pasta.substr(pasta.size() - 21), "/PadraoNacional/1.01/") << pasta;

  // A SOAP fault on HTTP 500 is reported with its code and text.
  EmissoesSemAutorizacao("POST /api", "X999", "soap:Server - Servico indisponivel");
}

}  // namespace
}  // namespace quinvo::nfse
