// Coplan's own API against the loopback double: the signed DPS in
// GerarNfseEnvio, the DPS, batch, range and services queries, the
// cancellation and the substitution, each header and message in CDATA
// inside the Tributario procedures; the answers' ABRASF lists around the
// national NFS-e. Leaves test-output/nfse-providers/CoplanAPIPropria/.
#include "dfe/text/date_time_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/tests/api_propria_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

// Builds the vendor's SOAP answers as strings, loads them into the mock server and drives the
// component c_ through its public calls. Each test then looks both ways: at the response objects
// under WebService() for what was parsed, and at mock_->Pedidos() for what was sent. Within a
// test, c_ and mock_ carry state from one step to the next: notes stay listed until Clear(), a
// later call answers into the same response object, and requests pile up. Hence the order of steps
// matters: load the scenario, call, check, and only then make the next call.
const std::string kChave50 = "31062002211222333000181000000000000770001234567890";

// The key is the same whatever number is passed; only nNFSe and nDPS vary. The Id is "NFS" plus
// the 50 digits, and the send test expects CodigoVerificacao to be the bare digits, so the prefix
// has to be dropped in parsing. The dps value is what comes back as NumeroRps.
std::string NFSeNacional(const std::string& numero, const std::string& dps) {
  return "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS" + kChave50 +
         "\"><nNFSe>" + numero + "</nNFSe><dhProc>2026-03-10T10:00:05-03:00</dhProc><DPS versao=\"1.01\"><infDPS "
         "Id=\"DPS1\"><nDPS>" + dps + "</nDPS></infDPS></DPS></infNFSe></NFSe>";
}

// The vendor's answer: the procedure's response, its outputXML in CDATA.
json Soap(const std::string& resposta, const std::string& interno) {
  // The procedure name is written into both the opening and the closing tag, so callers pass it
  // once and bare. The inner XML goes into the CDATA unescaped, with its own declaration: a "]]>"
  // inside it would end the section early and break the envelope.
  return Resposta("<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas."
                  "xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><" + resposta + " xmlns=\"Tributario\"><outputXML>"
                  "<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + interno + "]]></outputXML></" + resposta +
                      "></SOAP-ENV:Body></SOAP-ENV:Envelope>",
                  200, "text/xml");
}

// An ABRASF CompNfse of a query.
std::string CompAbrasf(const std::string& numero, const std::string& rps) {
  // The verification code is derived from the number, 78 giving CV78, so a check on it also proves
  // which note was read. Two Numero elements appear, the note's own and the one under
  // IdentificacaoRps; passing different values shows whether a reader mixes them up.
  return "<CompNfse><Nfse><InfNfse><Numero>" + numero + "</Numero><CodigoVerificacao>CV" + numero +
         "</CodigoVerificacao><DataEmissao>2026-03-10T10:00:00</DataEmissao><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps + "</Numero><Serie>1</Serie>"
         "</IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
         "</CompNfse>";
}

// Adds the vendor's municipality and file saving to the shared fixture, and the unwrapping of a
// request's CDATA that the tests use for their checks on the message.
class NFSeCoplanAPIPropria : public NFSeApiPropria {
 protected:
  // The last argument repeats the name of the first test below, so a rename has to touch both.
  NFSeCoplanAPIPropria()
      : NFSeApiPropria("CoplanAPIPropria", "Coplan", "TFiscNFSeProviderCoplanAPIPropria",
                       "SendQueryAndCancelInsideTheTributarioProcedures") {}
  // The base SetUp comes first, because the lines after it already configure c_.
  void SetUp() override {
    NFSeApiPropria::SetUp();
    // These seven digits reappear right after "DPS" in the identifiers the queries are expected to
    // send.
    c_->Configuracoes().Geral().Emitente.DadosEmitente.CodigoMunicipio = "3106200";
    // The first test reads the cancellation document back from the file named by PathNome.
    c_->Configuracoes().Arquivos().Salvar = true;
  }
  // The data message of a request, as the vendor reads it out of its CDATA.
  static std::string Dados(const json& pedido) {
    // Gives an empty string when either marker is missing. A check that some text is absent would
    // pass on that, so such checks need a positive one on the same message beside them.
    const std::string b = pedido["body"];
    // The marker includes the element name because the header message, nfseCabecMsg, opens a CDATA
    // section of its own earlier in the body.
    const std::string a = "<trib1:nfseDadosMsg><![CDATA[";
    const size_t i = b.find(a), j = b.find("]]></trib1:nfseDadosMsg>");
    return i == std::string::npos || j == std::string::npos ? std::string() : b.substr(i + a.size(), j - i - a.size());
  }
};

// One note goes through its whole life: sent as DPS 123, found again by that number, then
// cancelled as NFS-e 77. The requests are checked afterwards from the recorded list, and the
// failing sends come last so that they do not disturb the positions in that list.
TEST_F(NFSeCoplanAPIPropria, SendQueryAndCancelInsideTheTributarioProcedures) {
  // All three calls post to the same path; the action after "#" is what gives each one its own
  // answer.
  mock_->Cenario({{"POST /api#Tributarioaction/ANFSE_WEB.GERARNFSE",
                   Soap("Gerarnfseresponse", "<GerarNfseResposta><ListaNfse><CompNfse>" + NFSeNacional("77", "123") +
                                                 "</CompNfse></ListaNfse></GerarNfseResposta>")},
                  {"POST /api#Tributarioaction/ANFSE_WS.CONSULTARNFSEPORDPS",
                   Soap("Consultarnfsepordpsresponse", "<ConsultarNfseRpsResposta><CompNfse>" + NFSeNacional("77", "123") +
                                                           "</CompNfse></ConsultarNfseRpsResposta>")},
                  {"POST /api#Tributarioaction/ANFSE_WEB.CANCELARNFSE",
                   Soap("Cancelarnfseresponse",
                        "<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
                        "<InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>77</Numero><CpfCnpj><Cnpj>"
                        "11222333000181</Cnpj></CpfCnpj><CodigoMunicipio>3106200</CodigoMunicipio></IdentificacaoNfse>"
                        "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>"
                        "2026-03-11T09:00:00</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>"
                        "</CancelarNfseResposta>")}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.NumeroNota, "77");
  ASSERT_EQ(e.Resumos().Count(), 1);
  // The national note has no separate verification code, so its key without the "NFS" prefix
  // stands in that field.
  EXPECT_EQ(e.Resumos()[0].CodigoVerificacao, kChave50);
  EXPECT_EQ(e.Resumos()[0].NumeroRps, "123");

  c_->ConsultarNFSePorRps("123", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.NumeroNota, "77");

  // Just the note number, the code and the municipality are given here. The CNPJ and the municipal
  // registration 12345 expected in the request below have to be added by the component.
  TInfCancelamento canc;
  canc.NumeroNFSe = "77";
  canc.CodCancelamento = "1";
  canc.CodMunicipio = 3106200;
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  Registrar("ok", "CancelarNFSe", k);
  EXPECT_TRUE(k.Sucesso) << (k.Erros().Count() ? k.Erros()[0].Descricao : "");
  // The answer carries no status word, only a Confirmacao with its DataHora, so "Cancelado" is
  // derived from it. The cast is there because k is bound as a const reference.
  EXPECT_EQ(const_cast<TNFSeCancelaNFSeResponse&>(k).RetCancelamento().Situacao, "Cancelado");
  ASSERT_FALSE(k.PathNome.empty());
  const std::string doc = Ler(k.PathNome);
  // The element may stand at the very start or after something else such as an XML declaration;
  // both pass. The saved document wraps the answer's Pedido in a Cancelamento of the national
  // namespace.
  EXPECT_EQ(doc.rfind("<Cancelamento xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><Pedido>", 0) !=
                std::string::npos ||
                doc.find("<Cancelamento xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><Pedido>") != std::string::npos,
            true)
      << doc;
  // DataHora is followed directly by the closing Cancelamento, so the answer's Confirmacao level
  // is not carried into the document.
  EXPECT_NE(doc.find("<DataHora>2026-03-11T09:00:00</DataHora></Cancelamento>"), std::string::npos) << doc;

  const auto p = mock_->Pedidos();
  // Guards the fixed positions below: p[0] is the send and p[1] the query by RPS. It is a lower
  // bound because the cancellation is followed by a further query.
  ASSERT_GE(p.size(), 3u);
  const json& envio = p[0];
  EXPECT_EQ(envio["action"], "Tributarioaction/ANFSE_WEB.GERARNFSE");
  const std::string corpo = envio["body"];
  // The header comes first and the data message closes the request, both under the trib1 prefix,
  // while the procedure and its request element use trib.
  for (const char* parte : {"xmlns:trib=\"Tributario\"", "xmlns:trib1=\"Tributario_HOMOLOGACAO_FULL\"",
                            "<trib:nfse_web.GERARNFSE><trib:Gerarnfserequest><trib1:nfseCabecMsg><![CDATA[<cabecalho",
                            "</trib1:nfseDadosMsg></trib:Gerarnfserequest></trib:nfse_web.GERARNFSE>"})
    EXPECT_NE(corpo.find(parte), std::string::npos) << parte << "\n" << corpo;
  const std::string dados = Dados(envio);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". Any
  // declaration or blank before the element would fail.
  EXPECT_EQ(dados.rfind("<GerarNfseEnvio xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><DPS><infDPS", 0), 0u) << dados;
  // The signature follows infDPS as its sibling, inside the DPS.
  EXPECT_NE(dados.find("</infDPS><Signature"), std::string::npos) << dados;
  const std::string consulta = Dados(p[1]);
  // Made of "DPS", the municipality 3106200, 2 for a CNPJ, the 14 digits 11222333000181, the
  // series padded to five (00001) and the number padded to fifteen (000000000000123): 3 + 7 + 1 +
  // 14 + 5 + 15 = 45 characters.
  const std::string id = "DPS310620021122233300018100001000000000000123";
  EXPECT_EQ(id.size(), 45u);
  EXPECT_NE(consulta.find("<ConsultarNfseDpsEnvio xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><IdentificacaoDPS>" +
                          id + "</IdentificacaoDPS><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                               "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador></ConsultarNfseDpsEnvio>"),
            std::string::npos)
      << consulta;
  // The component queries the note after the cancellation: the request is
  // the one of its action.
  std::string cancelamento;
  // Selected by action and not by position, since the follow-up query makes the cancellation
  // something other than the last request.
  for (const auto& x : p)
    if (x["action"] == "Tributarioaction/ANFSE_WEB.CANCELARNFSE") cancelamento = Dados(x);
  // The element's namespace repeated on InfPedidoCancelamento, its Id.
  EXPECT_EQ(cancelamento.rfind("<CancelarNfseEnvio xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><Pedido>"
                               "<InfPedidoCancelamento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" Id=\"Canc_"
                               "112223330001811234577\">",
                               0),
            0u)
      << cancelamento;
  // The digits after "Canc_" in the Id checked above are the same values run together: CNPJ
  // 11222333000181, registration 12345 and note number 77.
  EXPECT_NE(cancelamento.find("<IdentificacaoNfse><Numero>77</Numero><CpfCnpj><Cnpj>"
                              "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                              "<CodigoMunicipio>3106200</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1"
                              "</CodigoCancelamento></InfPedidoCancelamento>"),
            std::string::npos)
      << cancelamento;
  EXPECT_NE(cancelamento.find("Signature"), std::string::npos) << "the cancellation is signed";

  // The vendor's refusal in its message list, and the failures of its SOAP 1.1 service.
  EmitirCenarios("POST /api",
                 {{"vendor-error", 200, "text/xml",
                   Soap("Gerarnfseresponse", "<GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E160"
                                             "</Codigo><Mensagem>CNPJ do prestador inválido</Mensagem><Correcao>"
                                             "Informe o CNPJ</Correcao></MensagemRetorno></ListaMensagemRetorno>"
                                             "</GerarNfseResposta>")["body"],
                   "E160", "CNPJ do prestador inválido"},
                  CenarioVazio(), CenarioFalhaSoap11(), CenarioFalhaSoap12(), CenarioHtml500()},
                 "124");
}

// Every answer here arrives with HTTP 200, so success, errors and alerts depend on the XML alone.
TEST_F(NFSeCoplanAPIPropria, AnswersOfTheSendAndTheQueries) {
  struct TCaso {
    const char* nome;
    std::string interno;
    bool sucesso;
    // Codes joined by commas in the order reported, so a missing, extra or reordered one fails the
    // comparison.
    std::string erros, alertas;
    int resumos;
  };
  const std::string ok = "<CompNfse>" + NFSeNacional("77", "123") + "</CompNfse>";
  // X202 stands for an answer without its list and X203 for a list that yields no note. In
  // "vendor-error", E13 has no Mensagem and is not reported, while the absent ListaNfse adds X202
  // after E12. An empty CompNfse beside a good one is passed over without an error.
  const TCaso casos[] = {
      {"ok-with-alert", "<GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo>"
                                 "<Mensagem>Aviso</Mensagem></MensagemRetorno></ListaMensagemRetorno><ListaNfse>" + ok +
                                     "</ListaNfse></GerarNfseResposta>",
       true, "", "L000", 1},
      {"vendor-error", "<GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E12</Codigo><Mensagem>"
                         "DPS invalida</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E13</Codigo>"
                         "</MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>",
       false, "E12,X202", "", 0},
      {"a second entry without NFSe", "<GerarNfseResposta><ListaNfse>" + ok + "<CompNfse/></ListaNfse></GerarNfseResposta>",
       true, "", "", 1},
      {"an empty list", "<GerarNfseResposta><ListaNfse/></GerarNfseResposta>", false, "X203", "", 0},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /api", Soap("Gerarnfseresponse", k.interno)}});
    const auto& e = Emitir("123");
    Registrar(k.nome, "Emitir", e);
    std::string erros, alertas;
    for (int i = 0; i < e.Erros().Count(); ++i) erros += (erros.empty() ? "" : ",") + e.Erros()[i].Codigo;
    for (int i = 0; i < e.Alertas().Count(); ++i) alertas += (alertas.empty() ? "" : ",") + e.Alertas()[i].Codigo;
    EXPECT_EQ(e.Sucesso, k.sucesso) << k.nome;
    EXPECT_EQ(erros, k.erros) << k.nome;
    EXPECT_EQ(alertas, k.alertas) << k.nome;
    EXPECT_EQ(e.Resumos().Count(), k.resumos) << k.nome;
  }
  // The batch query: the situation the answer gives ("Situacao", else
  // "SituacaoLoteRps"; none when it gives neither) while no note is read,
  // 4 with one.
  const std::pair<std::string, std::string> situacoes[] = {
      {"<SituacaoLoteRps>3</SituacaoLoteRps>", "3"}, {"<Situacao>2</Situacao>", "2"}, {"", ""}};
  // The pair without a situation runs last, after 3 and 2, so a value left over from an earlier
  // query would show up.
  for (const auto& [situacao, esperada] : situacoes) {
    mock_->Cenario({{"POST /api", Soap("Consultarlotedpsresponse", "<ConsultarLoteDpsResposta>" + situacao +
                                                                       "<ListaNfse><CompNfse/></ListaNfse>"
                                                                       "</ConsultarLoteDpsResposta>")}});
    c_->ConsultarLoteRps("P1", "1");
    EXPECT_EQ(c_->WebService().ConsultaLoteRps.Situacao, esperada) << situacao;
    // Has to be an ASSERT: the next line reads the first error, which must exist.
    ASSERT_GT(c_->WebService().ConsultaLoteRps.Erros().Count(), 0) << situacao;
    EXPECT_EQ(c_->WebService().ConsultaLoteRps.Erros()[0].Codigo, "X203") << situacao;
  }
  // This answer names no situation at all, so the 4 expected below comes from the note that was
  // read.
  mock_->Cenario({{"POST /api", Soap("Consultarlotedpsresponse", "<ConsultarLoteDpsResposta><ListaNfse>" +
                                                                     CompAbrasf("78", "124") +
                                                                     "</ListaNfse></ConsultarLoteDpsResposta>")}});
  c_->ConsultarLoteRps("P1", "1");
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.Situacao, "4");
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.CodigoVerificacao, "CV78");

  // Services taken: CompNfse right under the root is read; a range answer
  // of the same shape has no list.
  const std::string solto = "<ConsultarNfseServicoTomadoResposta>" + CompAbrasf("79", "125") +
                            "</ConsultarNfseServicoTomadoResposta>";
  mock_->Cenario({{"POST /api", Soap("Consultarnfseservicotomadoresponse", solto)}});
  TInfConsultaNFSe t;
  t.tpConsulta = tcServicoTomado;
  // DataFinal is left unset on purpose of the check below: a period needs both dates, and with one
  // the whole Periodo is omitted.
  t.DataInicial = dfe::EncodeDateTime(2026, 3, 1);
  c_->ConsultarNFSeGenerico(t);
  // Refers to the component's own response object. The query by number further down answers into
  // the same ConsultaNFSe, so the checks through tom must stay ahead of it.
  const auto& tom = c_->WebService().ConsultaNFSe;
  EXPECT_TRUE(tom.Sucesso) << (tom.Erros().Count() ? tom.Erros()[0].Descricao : "");
  EXPECT_EQ(tom.NumeroNota, "79");
  EXPECT_EQ(Dados(mock_->Pedidos().back()).find("Periodo"), std::string::npos) << "one date sends no period";
  // Also proves that the message was extracted; on an empty string the check for the absent
  // Periodo would pass by itself.
  EXPECT_NE(Dados(mock_->Pedidos().back()).find("<Consulente><CpfCnpj>"), std::string::npos);
  mock_->Cenario({{"POST /api", Soap("Consultarnfseporfaixaresponse", solto)}});
  // The body is the one just accepted for services taken, so the X202 comes from the kind of
  // query. A single number goes out as a range with a start and no end.
  c_->ConsultarNFSePorNumero("79");
  EXPECT_EQ(c_->WebService().ConsultaNFSe.Erros()[0].Codigo, "X202");
  EXPECT_EQ(mock_->Pedidos().back()["action"], "Tributarioaction/ANFSE_WS.CONSULTARNFSEFAIXA");
  EXPECT_NE(Dados(mock_->Pedidos().back()).find("<Faixa><NumeroNfseInicial>79</NumeroNfseInicial></Faixa>"),
            std::string::npos)
      << Dados(mock_->Pedidos().back());
}

// Looks at what is sent, or held back, more than at the answers: the batch answer is an empty
// element, and its success is not checked.
TEST_F(NFSeCoplanAPIPropria, RequestsOfTheBatchAndTheChecks) {
  // A synchronous batch of three: the count, the list unsigned, the
  // signature namespace on the outer element, Id and versao on LoteDps.
  mock_->Cenario({{"POST /api", Soap("Recepcionarlotedpssincronoresponse", "<EnviarLoteDpsSincronoResposta/>")}});
  c_->NotasFiscais().Clear();
  for (const char* n : {"123", "124", "125"}) PreencherDps(c_->NotasFiscais().New().NFSe(), n);
  c_->Emitir("9", meLoteSincrono, false);
  Registrar("batch", "Emitir", c_->WebService().Emite);
  ASSERT_FALSE(mock_->Pedidos().empty()) << c_->WebService().Emite.Erros()[0].Descricao;
  // A copy, so that it does not depend on the lifetime of the list Pedidos() returns.
  const json lote = mock_->Pedidos().front();
  EXPECT_EQ(lote["action"], "Tributarioaction/ANFSE_WEB.RECEPCIONARLOTEDPSSINCRONO");
  const std::string dados = Dados(lote);
  // The batch number 9 appears twice, in the Id as Lote_9 and in NumeroLote, and QuantidadeDps is
  // the count of the three notes added above.
  EXPECT_EQ(dados.rfind("<EnviarLoteDpsSincronoEnvio xmlns=\"http://www.sped.fazenda.gov.br/nfse\" xmlns:ns2=\"http://"
                        "www.w3.org/2000/09/xmldsig#\"><LoteDps Id=\"Lote_9\" versao=\"1.01\"><NumeroLote>9</NumeroLote>"
                        "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345"
                        "</InscricaoMunicipal></Prestador><QuantidadeDps>3</QuantidadeDps><ListaDps><DPS>",
                        0),
            0u)
      << dados;
  // The declared namespace ends in "xmldsig#", which does not match this search, so only a real
  // signature element or name would fail here.
  EXPECT_EQ(dados.find("Signature"), std::string::npos);

  struct TCaso {
    const char* nome;
    void (*fazer)(TFiscNFSeX&);
    // The calls answer into different response types; returning the base reference lets one loop
    // check them all.
    TNFSeWebserviceResponse& (*resposta)(TFiscNFSeX&);
    // Either a code alone or "code=description"; the "=" makes the loop compare the message text
    // too.
    std::string erro;
  };
  const TCaso casos[] = {
      {"a unitary send without a batch number",
       [](TFiscNFSeX& c) {
         // The three notes of the batch are still listed; without Clear() this would not be a
         // unitary send.
         c.NotasFiscais().Clear();
         PreencherDps(c.NotasFiscais().New().NFSe(), "1");
         c.Emitir("", meUnitario, false);
       },
       [](TFiscNFSeX& c) -> TNFSeWebserviceResponse& { return c.WebService().Emite; }, "X111"},
      {"a batch query without protocol", [](TFiscNFSeX& c) { c.ConsultarLoteRps("", "1"); },
       [](TFiscNFSeX& c) -> TNFSeWebserviceResponse& { return c.WebService().ConsultaLoteRps; }, "X101"},
      {"a cancellation without its code",
       [](TFiscNFSeX& c) {
         // CodCancelamento stays empty, which is what X109 reports; the note number is given so
         // that it cannot be the cause.
         TInfCancelamento i;
         i.NumeroNFSe = "77";
         c.CancelarNFSe(i);
       },
       [](TFiscNFSeX& c) -> TNFSeWebserviceResponse& { return c.WebService().CancelaNFSe; }, "X109"},
      {"a substitution of two notes",
       [](TFiscNFSeX& c) {
         c.NotasFiscais().Clear();
         PreencherDps(c.NotasFiscais().New().NFSe(), "1");
         PreencherDps(c.NotasFiscais().New().NFSe(), "2");
         c.SubstituirNFSe("77", "1", "1");
       },
       [](TFiscNFSeX& c) -> TNFSeWebserviceResponse& { return c.WebService().SubstituiNFSe; },
       "X003=Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"},
  };
  // Earlier requests, the batch among them, are left out of the check after the loop.
  const size_t antes = mock_->Pedidos().size();
  for (const auto& k : casos) {
    k.fazer(*c_);
    const auto& r = k.resposta(*c_);
    ASSERT_GT(r.Erros().Count(), 0) << k.nome;
    // For X003 this builds "X003=Conjunto de RPS..." and so pins the limit of 1 and the count of 2
    // in the text; for X111 it stays the bare code.
    const std::string primeiro = r.Erros()[0].Codigo + (k.erro.find('=') != std::string::npos ? "=" + r.Erros()[0].Descricao : "");
    EXPECT_EQ(primeiro, k.erro) << k.nome;
  }
  // None of the refused requests is sent (the component looks the note up
  // after a cancellation, whatever its outcome).
  const auto depois = mock_->Pedidos();
  for (size_t i = antes; i < depois.size(); ++i)
    EXPECT_EQ(depois[i]["action"], "Tributarioaction/ANFSE_WS.CONSULTARNFSEFAIXA") << Dados(depois[i]);
  // The DPS identifier of a CPF issuer.
  c_->Configuracoes().Geral().Emitente.CNPJ = "123.456.789-09";
  mock_->Cenario({{"POST /api", Soap("Consultarnfsepordpsresponse", "<ConsultarNfseRpsResposta/>")}});
  // With an empty series the identifier is "DPS", 3106200, 1 for a CPF, 00012345678909 (eleven
  // digits padded to fourteen), 00000 and 000000000000005.
  c_->ConsultarNFSePorRps("5", "", "1");
  EXPECT_NE(Dados(mock_->Pedidos().back()).find("<IdentificacaoDPS>DPS310620010001234567890900000000000000000005<"),
            std::string::npos)
      << Dados(mock_->Pedidos().back());
}

TEST_F(NFSeCoplanAPIPropria, TheBatchReceiptIsADateAndALongRpsNumberFindsItsNote) {
  // An asynchronous batch: the answer's receipt date is read as a date.
  mock_->Cenario({{"POST /api", Soap("Recepcionarlotedpsresponse",
                                     "<EnviarLoteDpsResposta><NumeroLote>9</NumeroLote><DataRecebimento>"
                                     "2026-03-10T10:15:30</DataRecebimento><Protocolo>P9</Protocolo>"
                                     "</EnviarLoteDpsResposta>")}});
  c_->NotasFiscais().Clear();
  PreencherDps(c_->NotasFiscais().New().NFSe(), "123");
  c_->Emitir("9", meLoteAssincrono, false);
  const auto& e = c_->WebService().Emite;
  Registrar("async", "Emitir", e);
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.Protocolo, "P9");
  // The answer says 10:15:30 on that day; the expected value holds the date alone.
  EXPECT_EQ(e.Data, dfe::EncodeDateTime(2026, 3, 10));

  // A batch query whose note carries a ten-digit RPS number: the note of
  // that RPS takes the NFS-e (not a note looked up by the NFS-e number).
  c_->NotasFiscais().Clear();
  // Added before the query so that the answer has a note to land on. The RPS number 1234567890 and
  // the NFS-e number 78 share nothing, so a match by the wrong one cannot pass.
  PreencherDps(c_->NotasFiscais().New().NFSe(), "1234567890");
  mock_->Cenario({{"POST /api", Soap("Consultarlotedpsresponse", "<ConsultarLoteDpsResposta><ListaNfse>" +
                                                                     CompAbrasf("78", "1234567890") +
                                                                     "</ListaNfse></ConsultarLoteDpsResposta>")}});
  c_->ConsultarLoteRps("P9", "9");
  const auto& q = c_->WebService().ConsultaLoteRps;
  EXPECT_EQ(q.Situacao, "4") << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  // Still one: the answer was attached to the listed note and not added as a second.
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().IdentificacaoRps.Numero, "1234567890");
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfseBruto().find("<Numero>78</Numero>"), std::string::npos);

  // A substitution answer whose substituted part holds no CompNfse.
  c_->NotasFiscais().Clear();
  // Exactly one note, since two are refused with X003 before anything is sent.
  PreencherDps(c_->NotasFiscais().New().NFSe(), "5");
  mock_->Cenario({{"POST /api", Soap("Substituirnfseresponse", "<SubstituirNfseResposta><RetSubstituicao>"
                                                                "<NfseSubstituida/></RetSubstituicao>"
                                                                "</SubstituirNfseResposta>")}});
  c_->SubstituirNFSe("77", "1", "1");
  const auto& sub = c_->WebService().SubstituiNFSe;
  std::string erros;
  for (int i = 0; i < sub.Erros().Count(); ++i) erros += (erros.empty() ? "" : ",") + sub.Erros()[i].Codigo;
  // The answer holds no note at all, and X203 is expected twice, not merged into one.
  EXPECT_EQ(erros, "X203,X203");
}

}  // namespace
}  // namespace quinvo::nfse
