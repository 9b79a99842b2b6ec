// Betha's own service against the loopback double: the signed national DPS
// inside the vendor's SOAP elements, the status query and the events, its
// XML answers. Leaves test-output/nfse-providers/bethaapipropria/
// (log.jsonl with the credentials masked, the requests, answers.tsv).
#include <fstream>
#include <iterator>

#include "nfse/providers/tests/api_propria_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

// Wraps a vendor answer for the double in a SOAP 1.1 envelope. Its prefix is soap, while CorpoSoap
// below looks for soapenv, the prefix of the requests, so the two helpers are not inverses of each
// other.
std::string Soap11Betha(const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo + "</soap:Body></soap:Envelope>";
}

class NFSeBethaAPIPropria : public NFSeApiPropria {
 protected:
  // The last argument must equal the name of the round-trip test below: SetUp compares it with the
  // running test to choose the output folder. Rename one without the other and the round trip
  // writes under .cases, and TearDown no longer checks that it ran. The flag propria stays false,
  // so no requests/ or mock-log.jsonl is made.
  NFSeBethaAPIPropria()
      : NFSeApiPropria("bethaapipropria", "Betha", "TFiscNFSeProviderBethaAPIPropria",
                       "TheDpsItsStatusAndTheEventsTravelInTheVendorsElements") {}
};

// The namespace of the request elements, bound to the prefix dps in DPS and status requests and to
// evt in events.
constexpr const char* kNsd = "http://www.betha.com.br/e-nota-dps";
// Ends in a slash because the operation's name is appended to form the full SOAP action.
constexpr const char* kAcao = "http://www.betha.com.br/e-nota-dps-service/";
// A std::string, unlike its neighbours, so that a literal can be joined to it with +. The key
// starts with 3106200, the municipality the fixture configures, and contains the test issuer's
// CNPJ, 11222333000181.
const std::string kChave = "31062001211222333000181000000000012326030000001235";

// Cuts out what lies between the first opening and the last closing Body tag; 14 is the length of
// "<soapenv:Body>". When either tag is absent the whole body comes back, so a failed comparison
// still prints what was sent.
std::string CorpoSoap(const json& pedido) {
  const std::string b = pedido["body"];
  const size_t a = b.find("<soapenv:Body>"), f = b.rfind("</soapenv:Body>");
  return a == std::string::npos || f == std::string::npos ? b : b.substr(a + 14, f - a - 14);
}

TEST_F(NFSeBethaAPIPropria, TheDpsItsStatusAndTheEventsTravelInTheVendorsElements) {
  // All operations share the path /api, so the double tells them apart by the SOAP action after
  // the #. The action of the emission is RecepcionarDps, without the Envio that ends the other
  // three and the emission's own body element.
  mock_->Cenario(
      {{"POST /api#" + std::string(kAcao) + "RecepcionarDps",
        Resposta(Soap11Betha("<RecepcionarDpsResposta><dhRecebimento>2026-03-10T10:00:01</dhRecebimento><protocolo>P3"
                             "</protocolo><status>PROCESSADO</status><listaMensagens><mensagem><codigo>L000</codigo>"
                             "<mensagem>Aviso</mensagem></mensagem></listaMensagens><emissao><idDps>D1</idDps>"
                             "<chaveAcesso>K9</chaveAcesso><numeroDps>123</numeroDps><numeroNotaFiscal>55"
                             "</numeroNotaFiscal><linkPdf>https://nota.test/55.pdf</linkPdf></emissao>"
                             "</RecepcionarDpsResposta>"),
                 200, "text/xml")},
       {"POST /api#" + std::string(kAcao) + "ConsultarStatusDpsEnvio",
        Resposta(Soap11Betha("<ConsultarStatusDpsResposta><protocolo>P3</protocolo><idDps>D1</idDps>"
                             "<statusProcessamento>PROCESSADO</statusProcessamento></ConsultarStatusDpsResposta>"),
                 200, "text/xml")},
       {"POST /api#" + std::string(kAcao) + "RecepcionarEventoCancelamentoEnvio",
        Resposta(Soap11Betha("<RecepcionarEventoResposta><protocolo>P4</protocolo><status>PROCESSADO</status>"
                             "</RecepcionarEventoResposta>"),
                 200, "text/xml")},
       {"POST /api#" + std::string(kAcao) + "RecepcionarEventoSubstituicaoEnvio",
        Resposta(Soap11Betha("<RecepcionarEventoResposta><listaMensagens><mensagem><codigo>E5</codigo><mensagem>"
                             "Substituta inexistente</mensagem></mensagem></listaMensagens></RecepcionarEventoResposta>"),
                 200, "text/xml")}});
  // The result is a reference into the component, so a later emission overwrites it; it is
  // recorded and checked before the next one.
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.Protocolo, "P3");
  EXPECT_EQ(e.NumeroNota, "55");
  EXPECT_EQ(e.idNota, "K9");
  EXPECT_EQ(e.Link, "https://nota.test/55.pdf");
  // The message L000 comes beside a protocol and an issued note and counts as an alert. The same
  // listaMensagens element in the refusal further down yields the error E160.
  ASSERT_EQ(e.Alertas().Count(), 1);
  EXPECT_EQ(e.Alertas()[0].Codigo, "L000");
  auto pedidos = mock_->Pedidos();
  ASSERT_GE(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0]["content_type"].get<std::string>().find("text/xml"), std::string::npos);
  // The prefix dps is declared outside the DPS: the next check expects its start tag to carry
  // versao and no xmlns.
  EXPECT_NE(pedidos[0]["body"].get<std::string>().find("xmlns:dps=\"" + std::string(kNsd) + "\""), std::string::npos);
  const std::string dps = CorpoSoap(pedidos[0]);
  // A search with rfind from position 0 can match at the start alone, so this is a prefix test.
  // The vendor's DPS element says versao 1.0 although the component is configured for 1.01.
  EXPECT_EQ(dps.rfind("<dps:RecepcionarDpsEnvio><dps:DPS versao=\"1.0\"><dps:infDPS", 0), 0u) << dps;
  EXPECT_NE(dps.find("</dps:infDPS><Signature"), std::string::npos) << dps;
  EXPECT_EQ(dps.find('\n'), std::string::npos);
  // The vendor's order of the municipal taxation: the rate before the withholding.
  const size_t aliq = dps.find("<dps:pAliq>"), ret = dps.find("<dps:tpRetISSQN>");
  ASSERT_NE(aliq, std::string::npos) << dps;
  EXPECT_LT(aliq, ret);

  c_->ConsultarSituacao("P3");
  const auto& s = c_->WebService().ConsultaSituacao;
  Registrar("ok", "ConsultarSituacao", s);
  EXPECT_TRUE(s.Sucesso) << (s.Erros().Count() ? s.Erros()[0].Descricao : "");
  EXPECT_EQ(s.Situacao, "PROCESSADO");
  // The answer's idDps is delivered as the batch number, and statusProcessamento as Situacao.
  EXPECT_EQ(s.NumeroLote, "D1");
  // Compared whole, so a change in the order of the elements fails too. Unlike the DPS, this
  // request declares its namespace on its own root. A query by protocol alone asks for EMISSAO.
  EXPECT_EQ(CorpoSoap(mock_->Pedidos().back()),
            "<dps:ConsultarStatusDpsEnvio xmlns:dps=\"" + std::string(kNsd) +
                "\"><dps:tpAmb>2</dps:tpAmb><dps:codigoIbge>3106200</dps:codigoIbge><dps:cpfCnpjPrestador>"
                "11222333000181</dps:cpfCnpjPrestador><dps:protocolo>P3</dps:protocolo><dps:tipoIntegracao>"
                "EMISSAO</dps:tipoIntegracao></dps:ConsultarStatusDpsEnvio>");
  // The status of a cancellation, or of one by substitution, when the
  // response names that event.
  for (const auto& [tipo, texto] : {std::pair{teCancelamento, "CANCELAMENTO"},
                                    std::pair{teCancelamentoSubstituicao, "CANCELAMENTO_POR_SUBSTICAO"},
                                    std::pair{teNenhum, "EMISSAO"}}) {
    // Goes straight to the provider because the call above passes a protocol and no event type.
    // The fields are filled after Clear, which resets the response left by the previous round; s
    // refers to this same object.
    auto& cs = c_->WebService().ConsultaSituacao;
    cs.Clear();
    cs.Protocolo = "P3";
    cs.tpEvento = tipo;
    c_->Provider()->ConsultaSituacao();
    // The closing "</" makes the match exact: without it CANCELAMENTO would also be found in the
    // longer value of the substitution.
    EXPECT_NE(CorpoSoap(mock_->Pedidos().back()).find(std::string("<dps:tipoIntegracao>") + texto + "</"),
              std::string::npos)
        << texto;
    EXPECT_TRUE(cs.Sucesso) << texto;
  }

  // Here operacao is both the end of the SOAP action and the name of the body's root element. The
  // expected outcome follows the answers set at the top: protocol P4 for the cancellation, error
  // E5 for the substitution.
  struct TCaso {
    TtpEvento tipo;
    const char* operacao;
    bool sucesso;
  } casos[] = {{teCancelamento, "RecepcionarEventoCancelamentoEnvio", true},
               {teCancelamentoSubstituicao, "RecepcionarEventoSubstituicaoEnvio", false}};
  for (const auto& k : casos) {
    TInfEvento ev;
    ev.pedRegEvento.tpEvento = k.tipo;
    ev.pedRegEvento.chNFSe = kChave;
    ev.pedRegEvento.cMotivo = 1;
    // Holds an ampersand to exercise the escaping; the check below stops before the accented
    // letter, so it does not depend on how that is encoded.
    ev.pedRegEvento.xMotivo = "Erro & emissão";
    ev.pedRegEvento.chSubstituta = kChave;
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = "Quinvo1.0";
    ev.pedRegEvento.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0);
    c_->EnviarEvento(ev);
    const auto& r = c_->WebService().EnviarEvento;
    Registrar(k.sucesso ? "ok" : "vendor-error", "EnviarEvento", r);
    EXPECT_EQ(r.Sucesso, k.sucesso) << k.operacao << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
    // A copy of the latest request, taken before the substitution case sends a second event.
    const json p = mock_->Pedidos().back();
    EXPECT_EQ(p["action"], std::string(kAcao) + k.operacao);
    const std::string b = CorpoSoap(p);
    // The prefix test stops at the key because the digits that follow depend on the event type; a
    // cancellation continues with 101101.
    EXPECT_EQ(b.rfind("<evt:" + std::string(k.operacao) + "><evt:evento xmlns:evt=\"" + kNsd +
                          "\" versao=\"1.01\"><evt:infEvento id=\"EVT" + kChave,
                      0),
              0u)
        << b;
    // The event sets no author; the CNPJ sent is that of the configured issuer.
    EXPECT_NE(b.find("<evt:CNPJAutor>11222333000181</evt:CNPJAutor>"), std::string::npos);
    // The reason written escaped.
    EXPECT_NE(b.find("<evt:xMotivo>Erro &amp; emiss"), std::string::npos) << b;
    EXPECT_NE(b.find("<Signature"), std::string::npos) << b;
    // A substitution's reason in at least two digits, a longer code whole.
    if (k.tipo == teCancelamentoSubstituicao) {
      EXPECT_NE(b.find("<evt:cMotivo>01</evt:cMotivo>"), std::string::npos) << b;
      // The code 1 went out as 01; 105 already has three digits and must be neither padded nor
      // cut.
      ev.pedRegEvento.cMotivo = 105;
      c_->EnviarEvento(ev);
      EXPECT_NE(CorpoSoap(mock_->Pedidos().back()).find("<evt:cMotivo>105</evt:cMotivo>"), std::string::npos);
    }
  }

  // The vendor's refusal in its message list, and the failures of its SOAP 1.1 service.
  EmitirCenarios("POST /api",
                 {{"vendor-error", 200, "text/xml",
                   Soap11Betha("<RecepcionarDpsResposta><listaMensagens><mensagem><codigo>E160</codigo><mensagem>"
                               "CNPJ do prestador inválido</mensagem><correcao>Informe o CNPJ</correcao></mensagem>"
                               "</listaMensagens></RecepcionarDpsResposta>"),
                   "E160", "CNPJ do prestador inválido"},
                  CenarioVazio(), CenarioFalhaSoap11(), CenarioFalhaSoap12(), CenarioHtml500()},
                 "124");
}

// The national requests go through the vendor's SOAP 1.1 class as they are:
// a GET without a body, as JSON, with the empty SOAPAction that class sends.
TEST_F(NFSeBethaAPIPropria, ANationalQueryGoesThroughTheSoapClassUnchanged) {
  mock_->Cenario({{"GET /api/nfse/" + kChave, Resposta(json{{"erros", json::array({{{"codigo", "E1"}, {"descricao", "Nao"}}})}}.dump(),
                                                      404, "application/json")}});
  c_->ConsultarNFSePorChave(kChave);
  const auto& q = c_->WebService().ConsultaNFSe;
  ASSERT_GE(mock_->Pedidos().size(), 1u);
  const json p = mock_->Pedidos().back();
  EXPECT_EQ(p["method"], "GET");
  EXPECT_EQ(p["path"], "/api/nfse/" + kChave);
  EXPECT_EQ(p["body"], "");
  EXPECT_EQ(p["content_type"], "application/json");
  // The header's value is a pair of quotation marks, an empty quoted action, not an empty string.
  EXPECT_EQ(p["soap_action"], "\"\"");
  EXPECT_FALSE(q.Sucesso);
}

TEST_F(NFSeBethaAPIPropria, AStatusAnswerOutOfTheVendorsFormIsAnError) {
  // The answer is well-formed SOAP with HTTP 200 and even the right protocol; the unexpected
  // element name alone must make it an error.
  mock_->Cenario({{"POST /api", Resposta(Soap11Betha("<Outra><protocolo>P3</protocolo></Outra>"), 200, "text/xml")}});
  c_->ConsultarSituacao("P3");
  const auto& s = c_->WebService().ConsultaSituacao;
  ASSERT_GE(s.Erros().Count(), 1);
  EXPECT_EQ(s.Erros()[0].Codigo, "X999");
  EXPECT_EQ(s.Erros()[0].Descricao, "Resposta DPS fora do padrão esperado");
  EXPECT_FALSE(s.Sucesso);
}

// The vendor takes the DPS of layout 1.01 only: a DPS of another version
// (its start tag not the expected one) goes out empty.
TEST_F(NFSeBethaAPIPropria, ADpsOfAnotherVersionGoesOutEmpty) {
  mock_->Cenario({{"POST /api", Resposta(Soap11Betha("<RecepcionarDpsResposta/>"), 200, "text/xml")}});
  // Replaces the component SetUp made while keeping the same double, so the provider has to be
  // checked again.
  c_ = Componente(mock_->Url("/api"), "1.00");
  ASSERT_TRUE(c_->Provider());
  Emitir("123");
  const auto pedidos = mock_->Pedidos();
  ASSERT_GE(pedidos.size(), 1u);
  EXPECT_EQ(CorpoSoap(pedidos.back()), "<dps:RecepcionarDpsEnvio><dps:DPS versao=\"1.0\"></dps:DPS></dps:RecepcionarDpsEnvio>");
  // The note itself keeps its full DPS, whose start tag here carries a namespace declaration; what
  // goes out empty is the content of the vendor's element.
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlRps.find("<dps:DPS xmlns:dps="), std::string::npos)
      << c_->NotasFiscais().Items(0).XmlRps;
}

// The vendor's DPS never carries the final-consumer flag of the IBS/CBS
// group, whatever the note says; the rest of the group goes out.
TEST_F(NFSeBethaAPIPropria, TheVendorsDpsLeavesTheFinalConsumerFlagOut) {
  mock_->Cenario({{"POST /api", Resposta(Soap11Betha("<RecepcionarDpsResposta/>"), 200, "text/xml")}});
  for (TindFinal indicador : {ifSim, ifNao}) {
    c_->NotasFiscais().Clear();
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    PreencherDps(n, "126");
    IBSCBSBasico(n);
    // Set after the helper has filled the group, so that the loop's value is the one in force.
    n.IBSCBS.indFinal = indicador;
    c_->Emitir("126", meAutomatico, false);
    const auto pedidos = mock_->Pedidos();
    ASSERT_GE(pedidos.size(), 1u);
    const std::string dps = CorpoSoap(pedidos.back());
    EXPECT_NE(dps.find("<dps:IBSCBS>"), std::string::npos) << dps;
    EXPECT_EQ(dps.find("indFinal"), std::string::npos) << dps;
    // The flag is missing from the note's own XML too, so it is left out when the DPS is written
    // and not merely cut from the request.
    EXPECT_EQ(c_->NotasFiscais().Items(0).XmlRps.find("indFinal"), std::string::npos);
  }
}

// An event is kept in the folder of its own day, and a text given over two
// lines goes out, is signed and is kept on one line.
TEST_F(NFSeBethaAPIPropria, AnEventIsKeptUnderItsOwnDayWithoutLineBreaks) {
  mock_->Cenario({{"POST /api", Resposta(Soap11Betha("<RecepcionarEventoResposta><protocolo>P4</protocolo>"
                                                     "<status>PROCESSADO</status></RecepcionarEventoResposta>"),
                                         200, "text/xml")}});
  c_->Configuracoes().Arquivos().SetSepararPorMes(true);
  TInfEvento ev;
  ev.pedRegEvento.tpEvento = teCancelamento;
  ev.pedRegEvento.chNFSe = kChave;
  ev.pedRegEvento.cMotivo = 1;
  ev.pedRegEvento.xMotivo = "Erro na emissao";
  ev.pedRegEvento.tpAmb = 2;
  // The line break falls inside a word: it must vanish without leaving a space, giving Quinvo1.0.
  ev.pedRegEvento.verAplic = "Quinvo\r\n1.0";
  // A month of its own, so that the folder 202511 can come from the event's date and not from the
  // day of the run.
  ev.pedRegEvento.dhEvento = dfe::EncodeDateTime(2025, 11, 28, 9, 0, 0);
  c_->EnviarEvento(ev);
  const auto& r = c_->WebService().EnviarEvento;
  EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  ASSERT_FALSE(r.PathNome.empty());
  EXPECT_NE(fs::path(r.PathNome).parent_path().string().find("202511"), std::string::npos) << r.PathNome;
  // Binary mode, so that a carriage return left in the file would reach the last check
  // untranslated.
  std::ifstream f(r.PathNome, std::ios::binary);
  const std::string guardado((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(guardado.find("<evt:infEvento id=\"EVT" + kChave + "101101\"><evt:verAplic>Quinvo1.0</evt:verAplic>"),
            std::string::npos)
      << guardado;
  EXPECT_EQ(guardado.find_first_of("\r\n"), std::string::npos) << guardado;
}

}  // namespace
}  // namespace quinvo::nfse
