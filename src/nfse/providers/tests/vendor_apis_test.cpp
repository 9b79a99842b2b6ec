// The own APIs of ModernizacaoPublica, Pronim, SigCorp, SilTecnologia,
// SpeedGov, SimplISS and Tiplan against the loopback double: their
// requests (paths, verbs, bodies, headers), their answers and refusals.
// Each class leaves test-output/nfse-providers/<class>apipropria/
// (requests/ with the component's copies, mock-log.jsonl with the
// credentials masked, the requests of each step, answers.tsv).
#include <filesystem>
#include <functional>

#include "dfe/xml/fisc_xml_document.h"
#include "nfse/national/packing.h"
#include "nfse/providers/tests/api_propria_fixture.h"
#include "platform/base/testing/reference_data.h"
#include "platform/crypto/encoding.h"
#include "platform/report/testing/pdf_tools.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

// The user name holds an ampersand, a less-than sign and a double quote, which XML escapes in text
// or attributes. Basica() encodes the raw form, so a Basic header built from an already escaped
// name would not equal the expected one.
constexpr const char* kUsuario = "QvUser&<\"1";
// The key begins with municipality 3106200 and contains the CNPJ 11222333000181, the same values
// the tests configure. Doubled answers, event requests and expected paths share it, so an equality
// with kChave shows that the key survived the whole round trip.
const std::string kChave = "31062001211222333000181000000000012326030000001235";

// Base64 of "user:password" (ASCII here, so the code page changes nothing).
std::string Basica() { return crypto::Base64Encode(std::string(kUsuario) + ":" + kSenha); }

// Smallest national document these tests need: `numero` becomes nNFSe, `dps` becomes nDPS, and the
// Id is "NFS" followed by the key. NFSe("61", "123") is the usual pair, which is why the tests
// expect NumeroNota 61 after emitting DPS 123. The arguments are pasted in unescaped, so pass
// plain text without markup.
std::string NFSe(const std::string& numero, const std::string& dps) {
  return "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS" + kChave +
         "\"><nNFSe>" + numero + "</nNFSe><dhProc>2026-03-10T10:00:05-03:00</dhProc><DPS versao=\"1.01\"><infDPS "
         "Id=\"DPS1\"><nDPS>" + dps + "</nDPS></infDPS></DPS></infNFSe></NFSe>";
}

// An event document whose Id carries the event code after the key.
std::string Evento(const std::string& codigo) {
  // Evento("101101") yields the Id "EVT" + key + "101101001": key, event code, then a three-digit
  // order number. The event requests checked below end their "PRE" Id at the code, so the two
  // forms must not be swapped in an expectation.
  return "<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infEvento Id=\"EVT" + kChave + codigo +
         "001\"><nSeqEvento>1</nSeqEvento><dhProc>2026-03-11T09:00:01-03:00</dhProc><pedRegEvento><infPedReg Id=\"PRE" +
         kChave + codigo + "001\"><chNFSe>" + kChave + "</chNFSe></infPedReg></pedRegEvento></infEvento></evento>";
}

// Wraps `corpo` in a SOAP 1.1 envelope exactly as given. A caller whose vendor returns XML as text
// must escape it first, as the ModernizacaoPublica query does; RetornoSil passes real elements
// instead.
std::string Soap(const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo + "</soap:Body></soap:Envelope>";
}

// Joins the error codes with commas in the order the response holds them, such as "E1,E2", and
// gives an empty string when there are none. One comparison therefore checks the number, order and
// value of the errors, and the same text serves as the message of a failed success check.
std::string Codigos(const TNFSeWebserviceResponse& r) {
  std::string c;
  for (int i = 0; i < r.Erros().Count(); ++i) c += (c.empty() ? "" : ",") + r.Erros()[i].Codigo;
  return c;
}

// An answer of a vendor that takes no client certificate.
json SemCertificado(const std::string& corpo, int status = 200) {
  // Starts from the fixture's ordinary answer and overrides one entry, so status and body behave
  // as in the other classes. The content type stays the fixture's default; an answer of another
  // type has to set the entry by hand, as the PDF test does.
  json r = Resposta(corpo, status);
  r["client_cert"] = false;
  return r;
}

// One builder serves cancellation, substitution and rejection: it fills the fields of each, and
// the provider picks what the event type needs. The ampersand in xMotivo shows the encoding,
// "&amp;" in XML and a bare "&" in JSON. nPedRegEvento is left alone, so a test that cares about
// the order number sets it itself.
TInfEvento Cancelamento(TtpEvento tipo = teCancelamento, int motivo = 1) {
  TInfEvento ev;
  ev.pedRegEvento.tpEvento = tipo;
  ev.pedRegEvento.chNFSe = kChave;
  ev.pedRegEvento.cMotivo = motivo;
  ev.pedRegEvento.xMotivo = "Erro & acerto";
  ev.pedRegEvento.chSubstituta = kChave;
  ev.pedRegEvento.tpAmb = 2;
  ev.pedRegEvento.verAplic = "Quinvo1.0";
  ev.pedRegEvento.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0);
  return ev;
}

// Every file under a folder, read whole.
std::string TodosOsArquivos(const fs::path& pasta) {
  std::string t;
  // The recursive iterator throws on a folder that does not exist, so this returns an empty text
  // first. A search in that text finds nothing, which a caller asserting absence should keep in
  // mind.
  if (!fs::exists(pasta)) return t;
  // The directory order is unspecified, so the joined text is fit for searching for a fragment but
  // not for comparing as a whole.
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) t += Ler(e.path());
  return t;
}

// The frame of these classes: the issuer's user too, the services' Params
// of the class, and the basic credentials masked in the double's log.
// A vendor's refusal of an emission, with its status, and the code and
// text of the error it gives (by default the refusal in the national form).
struct TRecusa {
  // The initialisers below fill these fields by position: body, status, code, text, content type.
  // SigCorp gives four and keeps application/json; SilTecnologia gives all five because it answers
  // in text/xml. Reordering the fields would silently change the meaning of those lists.
  std::string corpo = R"({"erros":[{"codigo":"E160","descricao":"CNPJ do prestador inválido"}]})";
  int status = 400;
  std::string codigo = "E160", texto = "CNPJ do prestador inválido";
  std::string tipo = "application/json";
};

// Sits between the shared fixture and the class of each vendor. SetUp may replace the base's
// component, the tests then drive c_ against mock_, and TearDown turns the raw log into a masked
// one. Everything a class writes lands under saida_.
class NFSeApiVendor : public NFSeApiPropria {
 protected:
  // The default of `params` is also the value SetUp compares with: any other text makes it build a
  // component of its own. Changing the default here without changing that comparison would rebuild
  // the component for every class.
  NFSeApiVendor(std::string pasta, std::string provedor, std::string classe, std::string roteiro,
                std::string params = "APIPropria:")
      : NFSeApiPropria(std::move(pasta), std::move(provedor), std::move(classe), std::move(roteiro)),
        params_(std::move(params)) {}
  void SetUp() override {
    NFSeApiPropria::SetUp();
    // Extra Params belong to the municipality's configuration text, which is handed over when a
    // component is created, so a class with its own Params gets a new one. It replaces c_, and the
    // issuer, the municipality and the schema setting are therefore filled in on the new object.
    if (params_ != "APIPropria:") {
      c_ = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=" + provedor_ + "\nVersao=1.01\nParams=" +
                              params_ + "\nHomRecepcionar=" + mock_->Url("/api") + "\nHomGerarNFSe=" +
                              mock_->Url("/api") + "\n[" + provedor_ + "]\nVersao=1.01\n",
                          saida_ / "docs", mock_->Ca());
      auto& e = c_->Configuracoes().Geral().Emitente;
      e.CNPJ = "11222333000181";
      e.InscMun = "12345";
      e.WSSenha = kSenha;
      e.WSChaveAcesso = kChaveAcesso;
      // The municipality is chosen after the issuer's data is in place and before the provider is
      // used. If no provider results, the assertion leaves SetUp before the dereference below, and
      // googletest then skips the test body.
      c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
      ASSERT_NE(c_->Provider(), nullptr);
      c_->Provider()->ConfigSchemas().Validar = false;
    }
    // Placed after the branch so that it reaches whichever component c_ now holds, the base's or
    // the replacement. Inside the branch, classes with the default Params would run without this
    // user and their Basic header would not match.
    c_->Configuracoes().Geral().Emitente.WSUser = kUsuario;
    c_->Configuracoes().Arquivos().SetPathSalvar((saida_ / "requests").string());
  }
  // The base's TearDown runs first and the log is read after it. The masked copy is written before
  // the raw log is deleted, so the exchange stays available for study while the unmasked Base64
  // text does not stay in that folder.
  void TearDown() override {
    NFSeApiPropria::TearDown();
    const fs::path log = saida_ / "log.jsonl";
    Gravar(saida_ / "mock-log.jsonl", dfe::texto::Substituir(Ler(log), Basica(), "********"));
    fs::remove(log);
  }
  // The emission's answers that authorise nothing, each a failure with its
  // error, in answers.tsv: the refusal in the national JSON form, an empty
  // body, a SOAP fault (the API speaks JSON: one version stands for the
  // pages of a gateway), an HTML page with HTTP 500. `rota` is the
  // emission's route; `codigoSoap` and `textoSoap` what the fault gives.
  // The vendor's own refusal (`recusa`) replaces the national one where
  // given; `emitir` sends the vendor's note; `semCertificado` for a route
  // that asks for no client certificate.
  void EmissoesSemAutorizacao(const std::string& rota, const std::string& codigoSoap, const std::string& textoSoap,
                              const TRecusa& recusa = {},
                              const std::function<const TNFSeWebserviceResponse&()>& emitir = {},
                              bool semCertificado = false, const std::string& codigoHtml = "E9999",
                              const std::string& textoHtml = "Internal Server Error") {
    // The bodies come from the shared scenarios; what changes is the expected outcome. The same
    // fault or page is reported differently by each provider: the HTML page is E9999 for those
    // using the defaults, but X999 for SigCorp and SilTecnologia, which pass their own code and
    // text.
    TCenarioResposta soap = CenarioFalhaSoap11();
    soap.codigo = codigoSoap;
    soap.texto = textoSoap;
    TCenarioResposta html = CenarioHtml500(textoHtml);
    html.codigo = codigoHtml;
    // Each row gives name, status, content type, body, expected code and expected text. The
    // empty-body scenario keeps the expectation the fixture gives it, so it is the one case a
    // vendor class cannot adjust here.
    const std::vector<TCenarioResposta> cenarios = {
        {"vendor-error", recusa.status, recusa.tipo, recusa.corpo, recusa.codigo, recusa.texto},
        CenarioVazio("application/json"), soap, html};
    // The three callbacks build the double's answer, send a note and check the result, once per
    // scenario. Without `emitir`, the fixture's own note number 130 is sent; a vendor that needs
    // more data in its note must pass a function, or it would be tested with an incomplete one.
    JogarCenarios(
        *mock_, rota, cenarios,
        [semCertificado](const TCenarioResposta& c) {
          json r = Resposta(c.corpo, c.status, c.ctype);
          if (semCertificado) r["client_cert"] = false;
          return r;
        },
        [&]() -> const TNFSeWebserviceResponse& { return emitir ? emitir() : Emitir("130"); },
        [&](const std::string& nome, const TNFSeWebserviceResponse& r) {
          // The step is recorded before the check so that a failing scenario still leaves its
          // trace in the output. The empty XmlNfse is the point: after a refusal or a broken
          // answer the note must not look authorised.
          Registrar(nome, "Emitir", r);
          EXPECT_EQ(c_->NotasFiscais().Items(0).XmlNfse(), "") << nome;
        });
  }
  // Fetches the double's requests anew and returns a reference into pedidos_. The next call
  // overwrites that vector, so tests copy the request when they need it past another call. When
  // nothing was sent it returns an empty object instead of reading the back of an empty vector.
  const json& Ultimo() {
    pedidos_ = mock_->Pedidos();
    static const json vazio = json::object();
    return pedidos_.empty() ? vazio : pedidos_.back();
  }
  std::string params_;
  std::vector<json> pedidos_;
};

// ---- ModernizacaoPublica ----------------------------------------------------

class NFSeModernizacaoPublicaAPIPropria : public NFSeApiVendor {
 protected:
  // ServicosAPIPropria adds the query by RPS to the vendor's own services. As this differs from
  // the default Params, SetUp builds the component for this class; the refusals class further down
  // leaves the parameter out.
  NFSeModernizacaoPublicaAPIPropria()
      : NFSeApiVendor("modernizacaopublicaapipropria", "ModernizacaoPublica",
                      "TFiscNFSeProviderModernizacaoPublicaAPIPropria", "TheDpsGoesBareAndTheQueryByRpsOverSoap",
                      "APIPropria:|ServicosAPIPropria:ConsultarNFSeRps") {}
};

// Runs emission, query and emission again on one component, because the two operations use
// different formats at the same address. A change that lets the query's settings leak into the
// next emission shows up in the last part.
TEST_F(NFSeModernizacaoPublicaAPIPropria, TheDpsGoesBareAndTheQueryByRpsOverSoap) {
  // The answer carries two spellings of the key, and the empty chave_acesso comes first. The
  // checks for kChave below fail if the reader takes the first name it knows without looking at
  // its value.
  const json emissao = {{"dataHoraProcessamento", "2026-03-10T10:00:06"}, {"chave_acesso", ""},
                        {"chaveAcesso", kChave}, {"xml", NFSe("61", "123")}};
  // Both operations post to /api, so the routes are told apart by the operation named after the at
  // sign. The query's answer is XML escaped inside the return element: the number 61 and the code
  // AB12 appear only after the inner text has been parsed as a document of its own.
  mock_->Cenario(
      {{"POST /api@GerarNfse", Resposta(emissao.dump())},
       {"POST /api@ConsultarNfsePorRps",
        Resposta(Soap("<ConsultarNfsePorRpsResponse><ConsultarNfsePorRpsReturn>&lt;ConsultarNfseRpsResposta&gt;"
                      "&lt;CompNfse&gt;&lt;Nfse&gt;&lt;InfNfse&gt;&lt;Numero&gt;61&lt;/Numero&gt;&lt;CodigoVerificacao"
                      "&gt;AB12&lt;/CodigoVerificacao&gt;&lt;DataEmissao&gt;2026-03-10&lt;/DataEmissao&gt;&lt;/InfNfse"
                      "&gt;&lt;/Nfse&gt;&lt;/CompNfse&gt;&lt;/ConsultarNfseRpsResposta&gt;</ConsultarNfsePorRpsReturn>"
                      "</ConsultarNfsePorRpsResponse>"),
                 200, "text/xml")}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e) << e.ArquivoRetorno;
  EXPECT_EQ(e.Link, kChave);
  EXPECT_EQ(c_->WebService().Emite.CodigoVerificacao, kChave);
  EXPECT_EQ(e.NumeroNota, "61");
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfse().find("<nNFSe>61</nNFSe>"), std::string::npos);
  json p = Ultimo();
  const std::string corpo = p["body"];
  // The vendor's element with the header and the signed DPS escaped, no
  // envelope, no SOAPAction, the basic credentials.
  EXPECT_EQ(corpo.rfind("<def:GerarNfse><Nfsecabecmsg>&lt;cabecalho", 0), 0u) << corpo;
  EXPECT_NE(corpo.find("<Nfsedadosmsg>&lt;?xml"), std::string::npos);
  EXPECT_NE(corpo.find("&lt;/infDPS&gt;&lt;Signature"), std::string::npos);
  EXPECT_EQ(corpo.find("soapenv"), std::string::npos);
  EXPECT_EQ(p["content_type"], "application/json");
  // The double may record a header that was not sent as null or as an empty string, and both count
  // as absent. This is unlike the query further down, where the header is sent and holds a pair of
  // quotes.
  EXPECT_TRUE(p["soap_action"].is_null() || p["soap_action"] == "") << p["soap_action"];
  EXPECT_EQ(p["headers"]["Authorization"], "Basic " + Basica());
  // The credentials stay out of the response's headers and the copies.
  EXPECT_EQ(e.ReqHeaders.find(Basica()), std::string::npos) << e.ReqHeaders;
  EXPECT_NE(e.ReqHeaders.find("Authorization: Basic ********"), std::string::npos) << e.ReqHeaders;

  // The arguments are number, series and type; they must come out as Numero 123, Serie 1 and Tipo
  // 1 in the escaped query. The CNPJ beside them is the issuer's, not an argument.
  c_->ConsultarNFSePorRps("123", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q) << q.ArquivoRetorno;
  EXPECT_EQ(q.NumeroNota, "61");
  EXPECT_EQ(q.CodigoVerificacao, "AB12");
  p = Ultimo();
  const std::string consulta = p["body"];
  EXPECT_NE(consulta.find("xmlns:def=\"http://DefaultNamespace\""), std::string::npos) << consulta;
  EXPECT_NE(consulta.find("<def:ConsultarNfsePorRps><Nfsecabecmsg>&lt;cabecalho versao=\"3.02\""), std::string::npos)
      << consulta;
  EXPECT_NE(consulta.find("&lt;ConsultarNfseRpsEnvio&gt;&lt;IdentificacaoRps&gt;&lt;Numero&gt;123&lt;/Numero&gt;"
                          "&lt;Serie&gt;1&lt;/Serie&gt;&lt;Tipo&gt;1&lt;/Tipo&gt;"),
            std::string::npos)
      << consulta;
  EXPECT_NE(consulta.find("&lt;Cnpj&gt;11222333000181&lt;/Cnpj&gt;"), std::string::npos);
  EXPECT_EQ(consulta.find("sped.fazenda"), std::string::npos) << "the query carries no national namespace";
  // The expected value is two quote characters: SOAP 1.1 sends an empty action as a quoted empty
  // string. The emission, which is no SOAP call, must not carry it.
  EXPECT_EQ(p["soap_action"], "\"\"");
  EXPECT_EQ(p["headers"]["Authorization"], "Basic " + Basica());

  // The next emission is national again.
  Emitir("124");
  // The query used header version 3.02 and no national namespace. Finding version 1.01 and the
  // namespace again shows that what the provider switched for the query was switched back, so
  // emissions keep working after any query.
  const std::string depois = Ultimo()["body"];
  EXPECT_NE(depois.find("&lt;DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\""), std::string::npos)
      << depois;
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
  // Searches the copies and records written so far for the Base64 credentials in clear. It runs
  // before TearDown, so the request copies must already be masked by the component itself and
  // cannot rely on the masking done there.
  EXPECT_EQ(TodosOsArquivos(saida_).find(Basica()), std::string::npos);
}

// Without the query by RPS among the vendor's services: a text answer is
// the national form's error.
class NFSeModernizacaoPublicaRecusas : public NFSeApiVendor {
 protected:
  // With an empty script name and the default Params, the base's component is kept and the query
  // by RPS is not one of the vendor's services. The output folder is the same as that of the class
  // above, so scenario names have to differ to be told apart.
  NFSeModernizacaoPublicaRecusas()
      : NFSeApiVendor("modernizacaopublicaapipropria", "ModernizacaoPublica",
                      "TFiscNFSeProviderModernizacaoPublicaAPIPropria", "") {}
};

TEST_F(NFSeModernizacaoPublicaRecusas, RefusalsOfTheEmissionAreErrors) {
  // The answer has a key and a document, which looks like an authorisation, yet the document is an
  // error list. It proves that the key alone must not decide success.
  const json erroDentro = {{"chaveAcesso", kChave},
                           {"xml", "<GerarNfseResposta><ListaMensagemRetorno><Erro><ErroID>E12</ErroID><ErroMensagem>"
                                   "CNAE inválido</ErroMensagem><ErroSolucao>Corrija</ErroSolucao></Erro>"
                                   "</ListaMensagemRetorno></GerarNfseResposta>"}};
  // Each row names the codes expected in order and the description of the first error. Field names
  // vary in case and wording on purpose, and the flag is the string "false", not a boolean. Where
  // the answer gives no code of its own the result is E9999; a document that holds no NFS-e gives
  // X203.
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
    // Each answer comes with HTTP 200 and text/plain, even those that are JSON. The refusal must
    // therefore be recognised from the body, since neither status nor content type gives it away.
    mock_->Cenario({{"POST /api@GerarNfse", Resposta(caso.corpo, 200, "text/plain")}});
    const auto& e = Emitir("130");
    Registrar(caso.cenario, "Emitir", e);
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(Codigos(e), caso.codigos);
    // Stops the test before the index below would reach into an empty list.
    ASSERT_GE(e.Erros().Count(), 1);
    EXPECT_EQ(e.Erros()[0].Descricao, caso.descricao);
  }
  // An empty RPS number is refused with X102. No route for a query is set in the double at this
  // point, so the code comes from the component's own check.
  c_->ConsultarNFSePorRps("", "1", "1");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "X102");
}

// ---- Pronim -----------------------------------------------------------------

class NFSePronimAPIPropria : public NFSeApiVendor {
 protected:
  NFSePronimAPIPropria()
      : NFSeApiVendor("pronimapipropria", "Pronim", "TFiscNFSeProviderPronimAPIPropria",
                      "BatchesQueriesAndEventsTravelAsTheVendorsApiAsks") {}
};

TEST_F(NFSePronimAPIPropria, BatchesQueriesAndEventsTravelAsTheVendorsApiAsks) {
  // The CNPJ is set with punctuation, while the expected path and CNPJAutor have the digits alone.
  // 11.222.333/0001-81 must become 11222333000181; left as typed, its slash would split the path
  // into one more segment.
  c_->Configuracoes().Geral().Emitente.CNPJ = "11.222.333/0001-81";
  // An item carries both the access key and codAutenticidade "C1". The checks below pin where each
  // goes: the key becomes the response's CodigoVerificacao, while C1 stays in the item's summary.
  // The document travels compressed with gzip and then in Base64.
  const json lote = {{"dataHoraProcessamento", "2026-03-10T10:00:06"},
                     {"protocolo", "P77"},
                     {"lote", json::array({json{{"id", "N1"}, {"chaveAcesso", kChave}, {"codAutenticidade", "C1"},
                                                {"xmlGZipB64", CompactarGZipBase64(NFSe("61", "123"))}}})}};
  const json porRps = {{"notas", json::array({json{{"chave", kChave}, {"situacao", "Autorizada"},
                                                   {"codAutenticidade", "C1"},
                                                   {"xmlGZipB64", CompactarGZipBase64(NFSe("61", "123"))}}})}};
  const json porChave = {{"total", 1}, {"notas", json::array({json{{"situacao", "Autorizada"},
                                                                    {"xmlGZipB64", CompactarGZipBase64(NFSe("61", "123"))}}})}};
  const json evento = {{"dataHoraProcessamento", "2026-03-11T09:00:02"},
                       {"lote", json::array({json{{"id", "E1"}, {"xmlGZipB64", CompactarGZipBase64(Evento("101101"))}}})}};
  // The event list is a bare JSON array, unlike the other answers here, which are objects with a
  // named list. A reader that expects an object at the root would fail on it.
  const json eventos = json::array({json{{"dataInclusao", "2026-03-11T09:00:02"}, {"tipo", "e101101"},
                                         {"xmlGZipB64", CompactarGZipBase64(Evento("101101"))}}});
  mock_->Cenario({{"POST /api/EnviarSincrono", Resposta(lote.dump())},
                  {"GET /api/ConsultarDPS/11222333000181/A1/15", Resposta(porRps.dump())},
                  {"GET /api/ConsultarNFSe/" + kChave, Resposta(porChave.dump())},
                  {"GET /api/ConsultarEventos/" + kChave, Resposta(eventos.dump())}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e);
  EXPECT_EQ(e.Protocolo, "P77");
  EXPECT_EQ(e.NumeroNota, "61");
  EXPECT_EQ(e.CodigoVerificacao, kChave);
  EXPECT_EQ(e.idNota, "NFS" + kChave);
  ASSERT_EQ(e.Resumos().Count(), 1);
  EXPECT_EQ(e.Resumos()[0].CodigoVerificacao, "C1");
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfse().find("<nNFSe>61</nNFSe>"), std::string::npos);
  // The note keeps its signed DPS.
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlRps.find("</infDPS><Signature"), std::string::npos);
  json p = Ultimo();
  EXPECT_EQ(p["method"], "POST");
  EXPECT_EQ(p["path"], "/api/EnviarSincrono");
  const std::string corpo = p["body"];
  EXPECT_EQ(corpo.rfind("{\"loteXmlGZipB64\":[\"", 0), 0u) << corpo;
  const json b = json::parse(corpo);
  ASSERT_EQ(b["loteXmlGZipB64"].size(), 1u);
  // Undoing Base64 and gzip is the one way to see what was sent. The same text is then compared
  // with the unpacked file that lies beside the request's copy.
  const std::string dps = DescompactarBase64(b["loteXmlGZipB64"][0].get<std::string>());
  EXPECT_NE(dps.find("</infDPS><Signature"), std::string::npos) << dps;
  // The request's copy keeps the batch as it went, its DPS unpacked beside it.
  ExpectUnpackedBeside(saida_ / "requests", "123-ger-nfse", corpo, {dps});

  // The call takes number then series, but the path puts the series first: ("15", "A1") becomes
  // /ConsultarDPS/11222333000181/A1/15. Swapping them would ask for another DPS, and the double
  // has no route for it.
  c_->ConsultarNFSePorRps("15", "A1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q);
  EXPECT_EQ(q.Situacao, "Autorizada");
  EXPECT_EQ(q.NumeroNota, "61");
  EXPECT_EQ(Ultimo()["method"], "GET");
  // A GET has no body, so ArquivoEnvio holds the path instead. It is relative to the configured
  // address, hence without the /api that the double sees.
  EXPECT_EQ(q.ArquivoEnvio, "/ConsultarDPS/11222333000181/A1/15");

  c_->ConsultarNFSePorChave(kChave);
  const auto& k = c_->WebService().ConsultaNFSe;
  Registrar("ok", "ConsultarNFSePorChave", k);
  EXPECT_TRUE(k.Sucesso) << Codigos(k);
  EXPECT_EQ(k.Situacao, "Autorizada");
  EXPECT_EQ(Ultimo()["path"], "/api/ConsultarNFSe/" + kChave);

  // Events are posted to the same EnviarSincrono path as emissions, so the double's answer has to
  // be exchanged before the event is sent. The route of the event query is given again because the
  // new scenario set must be complete for the calls that follow.
  mock_->Cenario({{"POST /api/EnviarSincrono", Resposta(evento.dump())},
                  {"GET /api/ConsultarEventos/" + kChave, Resposta(eventos.dump())}});
  c_->EnviarEvento(Cancelamento());
  const auto& ev = c_->WebService().EnviarEvento;
  Registrar("ok", "EnviarEvento", ev);
  EXPECT_TRUE(ev.Sucesso) << Codigos(ev);
  EXPECT_TRUE(ev.SucessoCanc);
  EXPECT_EQ(ev.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(ev.idNota, kChave);
  p = Ultimo();
  EXPECT_EQ(p["path"], "/api/EnviarSincrono");
  const std::string pedido = DescompactarBase64(
      json::parse(p["body"].get<std::string>())["loteXmlGZipB64"][0].get<std::string>());
  // The request's Id stops after the event code, with no order number, and tpAmb follows at once.
  // The checks after it pin the element order as one unbroken text, from dhEvento through the
  // author and the key to the event group.
  EXPECT_NE(pedido.find("<infPedReg Id=\"PRE" + kChave + "101101\"><tpAmb>2</tpAmb>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<dhEvento>2026-03-11T09:00:00"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("</dhEvento><CNPJAutor>11222333000181</CNPJAutor><chNFSe>" + kChave +
                        "</chNFSe><e101101><xDesc>Cancelamento de NFS-e</xDesc>"),
            std::string::npos)
      << pedido;
  EXPECT_NE(pedido.find("<cMotivo>1</cMotivo><xMotivo>Erro &amp; acerto</xMotivo>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("</infPedReg><Signature"), std::string::npos) << pedido;

  c_->ConsultarEvento(kChave);
  const auto& ce = c_->WebService().ConsultarEvento;
  Registrar("ok", "ConsultarEvento", ce);
  EXPECT_TRUE(ce.Sucesso) << Codigos(ce);
  // The answer lists one event, so one summary is expected, and the assertion guards the index
  // below. NomeArq being filled shows that the unpacked event was given a file name.
  ASSERT_EQ(ce.Resumos().Count(), 1);
  EXPECT_EQ(ce.Resumos()[0].TipoDoc, "Evento de Cancelamento de NFS-e");
  EXPECT_FALSE(ce.Resumos()[0].NomeArq.empty());

  // A SOAP fault on HTTP 500 is reported with its code and text.
  EmissoesSemAutorizacao("POST /api/EnviarSincrono", "X999", "soap:Server - Servico indisponivel");
}

TEST_F(NFSePronimAPIPropria, LimitsAndRefusals) {
  c_->NotasFiscais().Clear();
  // Builds notes 200 to 250, one above the limit of 50. They are sent with a single Emitir on the
  // component rather than through the helper, so that all 51 are in the same batch.
  for (int i = 0; i < 51; ++i) PreencherDps(c_->NotasFiscais().New().NFSe(), std::to_string(200 + i));
  c_->Emitir("3", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_EQ(Codigos(e), "X003");
  EXPECT_EQ(e.Erros()[0].Descricao, "Conjunto de DPS transmitidos (máximo de 50 DPS) excedido. Quantidade atual: 51");
  // The limit is checked before the transport: the count must stop the batch while nothing has
  // reached the double. The same check after the next four calls covers the missing number, series
  // and key.
  EXPECT_TRUE(mock_->Pedidos().empty());

  c_->ConsultarNFSePorRps("", "A1", "1");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "X102");
  c_->ConsultarNFSePorRps("15", "", "1");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "X103");
  c_->ConsultarEvento("");
  EXPECT_EQ(Codigos(c_->WebService().ConsultarEvento), "X118");
  // Starts from a complete event and removes just the key, so X004 can have no other cause.
  TInfEvento sem = Cancelamento();
  sem.pedRegEvento.chNFSe.clear();
  c_->EnviarEvento(sem);
  EXPECT_EQ(Codigos(c_->WebService().EnviarEvento), "X004");
  EXPECT_TRUE(mock_->Pedidos().empty());

  // A refusal in plain text is no success; a batch item without its
  // document keeps its summary and changes no note.
  mock_->Cenario({{"POST /api/EnviarSincrono", Resposta("Token expirado", 401, "text/plain")}});
  const auto& r1 = Emitir("140");
  Registrar("text", "Emitir", r1);
  EXPECT_FALSE(r1.Sucesso);
  EXPECT_EQ(Codigos(r1), "E9999");
  // The batch item has its identifiers but no compressed document. The query answer has no notes
  // but one alert, and the event query returns an empty array; the three cases of "nothing inside"
  // are told apart below.
  mock_->Cenario({{"POST /api/EnviarSincrono",
                   Resposta(json{{"lote", json::array({json{{"id", "N9"}, {"chaveAcesso", "K9"}, {"codAutenticidade", "C9"}}})}}
                                .dump())},
                  {"GET /api/ConsultarNFSe/" + kChave,
                   Resposta(json{{"total", 0}, {"notas", json::array()},
                                 {"alertas", json::array({json{{"codigo", "A1"}, {"descricao", "Nada"}}})}}
                                .dump())},
                  {"GET /api/ConsultarEventos/" + kChave, Resposta("[]")}});
  // The send counts as successful with no error, and the item's id N9 reaches the summary. The
  // note's XmlNfse stays empty, since an item without a document gives nothing to store in it.
  const auto& r2 = Emitir("141");
  EXPECT_TRUE(r2.Sucesso) << Codigos(r2);
  ASSERT_EQ(r2.Resumos().Count(), 1);
  EXPECT_EQ(r2.Resumos()[0].idNota, "N9");
  EXPECT_EQ(c_->NotasFiscais().Items(0).XmlNfse(), "");
  c_->ConsultarNFSePorChave(kChave);
  const auto& k = c_->WebService().ConsultaNFSe;
  // An empty list with an alert is still a successful query without summaries, whereas the empty
  // event list below is reported as X201. The two queries deliberately do not treat emptiness
  // alike.
  EXPECT_TRUE(k.Sucesso) << Codigos(k);
  EXPECT_EQ(k.Resumos().Count(), 0);
  ASSERT_EQ(k.Alertas().Count(), 1);
  EXPECT_EQ(k.Alertas()[0].Codigo, "A1");
  c_->ConsultarEvento(kChave);
  EXPECT_EQ(Codigos(c_->WebService().ConsultarEvento), "X201");
}


// ---- SigCorp ----------------------------------------------------------------

class NFSeSigCorpAPIPropria : public NFSeApiVendor {
 protected:
  NFSeSigCorpAPIPropria()
      : NFSeApiVendor("sigcorpapipropria", "SigCorp", "TFiscNFSeProviderSigCorpAPIPropria",
                      "OneDpsItsProtocolAndThePolls") {}
  // Replaces the fixture's helper because this vendor's DPS must show the provider's name and
  // address. verAplic is cleared so that the application's own version is expected in its place.
  // The list is emptied first: a second note would make the component refuse the send with
  // SIGCORP_DPS_UNICA.
  const TNFSeWebserviceResponse& EmitirSigCorp(const std::string& numero) {
    c_->NotasFiscais().Clear();
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    PreencherDps(n, numero);
    n.verAplic.clear();
    n.Prestador.RazaoSocial = "Empresa Teste";
    n.Prestador.Endereco.Endereco = "Rua A";
    n.Prestador.Endereco.Numero = "10";
    n.Prestador.Endereco.Bairro = "Centro";
    n.Prestador.Endereco.CEP = "30100000";
    c_->Emitir(numero, meAutomatico, false);
    return c_->WebService().Emite;
  }
};

TEST_F(NFSeSigCorpAPIPropria, OneDpsItsProtocolAndThePolls) {
  // The protocol comes with spaces around it. The component must store "123", because the next
  // poll goes to /api/123 and the double has no route for the padded form.
  mock_->Cenario({{"POST /api", SemCertificado(json{{"protocolo", " 123 "}}.dump())},
                  {"GET /api/123", SemCertificado(json{{"status", "PROCESSANDO"}}.dump())}});
  const auto& e = EmitirSigCorp("77");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e);
  EXPECT_EQ(e.Protocolo, "123");
  EXPECT_EQ(e.Situacao, "em_processamento");
  json p = Ultimo();
  EXPECT_EQ(p["method"], "POST");
  EXPECT_EQ(p["content_type"], "application/xml");
  EXPECT_EQ(p["headers"]["Authorization"], "Basic " + Basica());
  EXPECT_EQ(p["headers"]["X-NFSe-Prestador-CNPJ"], "11222333000181");
  // Despite its name, the header receives the DPS number: note 77 has no NFS-e number at this
  // moment.
  EXPECT_EQ(p["headers"]["X-NFSe-nNFSe"], "77");
  EXPECT_EQ(p["headers"]["Accept"], "application/json");
  // The DPS unsigned, the provider's name and address, the place with its
  // country, the application's version when the note has none.
  const std::string dps = p["body"];
  EXPECT_EQ(dps.find("<Signature"), std::string::npos);
  EXPECT_NE(dps.find("<verAplic>FiscNFSeX-1.00</verAplic>"), std::string::npos) << dps;
  EXPECT_NE(dps.find("<IM>12345</IM><xNome>Empresa Teste</xNome><end><endNac><cMun>3106200</cMun><CEP>30100000</CEP>"
                     "</endNac><xLgr>Rua A</xLgr><nro>10</nro><xBairro>Centro</xBairro></end><regTrib>"),
            std::string::npos)
      << dps;
  EXPECT_NE(dps.find("<locPrest><cLocPrestacao>3106200</cLocPrestacao><cPaisPrestacao>BR</cPaisPrestacao></locPrest>"),
            std::string::npos)
      << dps;
  EXPECT_EQ(e.ReqHeaders.find(Basica()), std::string::npos);

  // The caller gives RPS 77, but the request goes to /api/123. The component must have kept the
  // link between the DPS and the protocol it was accepted under, since the vendor is asked by
  // protocol. The status arrives in capitals and is reported in lower case.
  c_->ConsultarNFSePorRps("77", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("processing", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q);
  EXPECT_EQ(q.Situacao, "processando");
  EXPECT_EQ(q.DescSituacao, "Lote em processamento. Consulte novamente pelo mesmo protocolo.");
  EXPECT_EQ(Ultimo()["path"], "/api/123");
  EXPECT_EQ(Ultimo()["method"], "GET");

  // Two approved answers differ in one thing: protocol 123 brings the document, protocol 456 does
  // not yet. Both are successes, but the descriptions checked below tell the caller whether to ask
  // again.
  mock_->Cenario({{"GET /api/123", SemCertificado(json{{"status", "aprovado"}, {"nfse", NFSe("61", "77")},
                                                 {"linkImpressao", "https://nota.test/61"}}
                                                .dump())},
                  {"GET /api/456", SemCertificado(json{{"status", "aprovado"}}.dump())}});
  // `q` refers to the component's response object, not to a copy, so after this second call it
  // shows the approved answer. The note in the list is updated too, which is where the print link
  // ends up.
  c_->ConsultarNFSePorRps("77", "1", "1");
  Registrar("approved", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q);
  EXPECT_EQ(q.NumeroNota, "61");
  EXPECT_EQ(q.idNota, "NFS" + kChave);
  EXPECT_EQ(q.DescSituacao, "NFS-e processada; XML recebido.");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Link, "https://nota.test/61");

  // Here the protocol is given directly, so the query needs no stored link to a DPS and can ask
  // for 456, which no emission returned.
  c_->ConsultarLoteRps("456");
  const auto& l = c_->WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Codigos(l);
  EXPECT_EQ(l.DescSituacao, "Processamento aprovado; aguardando o XML da NFS-e.");
  EXPECT_EQ(Ultimo()["path"], "/api/456");

  // A new component over the same folders (a restart) still polls the
  // protocol of the accepted DPS; another RPS has none and sends nothing.
  const size_t antes = mock_->Pedidos().size();
  // The same docs and requests folders are passed to the new object; with other folders the stored
  // protocol would not be found. The references taken above belong to the replaced component, so
  // the lines below ask c_ for its responses again.
  c_ = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=SigCorp\nVersao=1.01\nParams=APIPropria:\n"
                      "HomRecepcionar=" + mock_->Url("/api") + "\n[SigCorp]\nVersao=1.01\n",
                      saida_ / "docs", mock_->Ca());
  c_->Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
  c_->Configuracoes().Geral().Emitente.WSUser = kUsuario;
  c_->Configuracoes().Geral().Emitente.WSSenha = kSenha;
  c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
  c_->Configuracoes().Arquivos().SetPathSalvar((saida_ / "requests").string());
  c_->ConsultarNFSePorRps("77", "1", "1");
  EXPECT_TRUE(c_->WebService().ConsultaNFSeporRps.Sucesso) << Codigos(c_->WebService().ConsultaNFSeporRps);
  EXPECT_EQ(Ultimo()["path"], "/api/123");
  c_->ConsultarNFSePorRps("78", "1", "1");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "SIGCORP_PROTOCOLO_NAO_DISPONIVEL");
  // One more request than before: RPS 77 was polled, while RPS 78 was refused without contacting
  // the double.
  EXPECT_EQ(mock_->Pedidos().size(), antes + 1);

  // A page that is no JSON is the component's refusal in Portuguese.
  // A fault with an HTTP failure is the exchange's failure, its codes first.
  EmissoesSemAutorizacao("POST /api", "X999", "Erro HTTP: 500\r\nURL: " + mock_->Url("/api") + "\r\n\r\nsoap:Server - Servico indisponivel",
                         {json{{"erros", json::array({json{{"codigo", "cnpj_invalido"}, {"mensagem", "CNPJ inválido"}}})}}
                              .dump(),
                          422, "cnpj_invalido", "CNPJ inválido"},
                         [this]() -> const TNFSeWebserviceResponse& { return EmitirSigCorp("91"); }, true, "X999",
                         "Erro de Conexão: Retorno não é um objeto JSON.");
}

TEST_F(NFSeSigCorpAPIPropria, RefusalsOneByOne) {
  // Two notes are put in the list by hand, since EmitirSigCorp clears it and always sends one. The
  // refusal comes before any request.
  c_->NotasFiscais().Clear();
  PreencherDps(c_->NotasFiscais().New().NFSe(), "1");
  PreencherDps(c_->NotasFiscais().New().NFSe(), "2");
  c_->Emitir("1", meAutomatico, false);
  EXPECT_EQ(Codigos(c_->WebService().Emite), "SIGCORP_DPS_UNICA");
  EXPECT_TRUE(mock_->Pedidos().empty());

  // The columns are the answer, the expected codes and the expected correction. In the "texts" row
  // the empty string between the two messages is skipped, so three entries give two X201 errors.
  // The duplicate row alone has a correction, to which the field name is appended.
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
    // Each refusal is sent with HTTP 422 and a JSON body. The body's errors must be read in spite
    // of the failing status, or the codes would be those of the transport.
    mock_->Cenario({{"POST /api", SemCertificado(caso.corpo.dump(), 422)}});
    const auto& e = EmitirSigCorp("90");
    Registrar(caso.cenario, "Emitir", e);
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(Codigos(e), caso.codigos);
    // An empty expected correction means "not checked" rather than "must be empty", so the
    // situation text about duplicates is compared for that row alone.
    if (!caso.correcao.empty()) {
      EXPECT_EQ(e.Erros()[0].Correcao, caso.correcao);
      EXPECT_EQ(e.DescSituacao, "Tentativa rejeitada por duplicidade. A nota original precisa ser consultada.");
    }
  }
  // A refused DPS leaves no protocol to poll.
  c_->ConsultarNFSePorRps("90", "1", "1");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaNFSeporRps), "SIGCORP_PROTOCOLO_NAO_DISPONIVEL");
  // The poll names its error fields codigo_erro and mensagem_erro, while the emission's errors
  // above use codigo and mensagem. Both spellings have to be read; the exchange itself succeeds
  // and the status "rejeitado" makes the query fail.
  mock_->Cenario({{"GET /api/5", SemCertificado(json{{"status", "rejeitado"},
                                               {"erros", json::array({json{{"codigo_erro", "E7"}, {"mensagem_erro", "Falha"}}})}}
                                              .dump())}});
  c_->ConsultarLoteRps("5");
  const auto& l = c_->WebService().ConsultaLoteRps;
  EXPECT_FALSE(l.Sucesso);
  EXPECT_EQ(Codigos(l), "E7");
  EXPECT_EQ(l.DescSituacao, "Consulte os erros retornados pelo provedor.");
  c_->ConsultarLoteRps("");
  EXPECT_EQ(Codigos(c_->WebService().ConsultaLoteRps), "X101");
}

// Covers a missing key, a real PDF and an empty body in this order. The first must leave the
// double without requests, so it has to run before any route is used.
TEST_F(NFSeSigCorpAPIPropria, ThePdfOfANoteIsAGetOfItsKey) {
  // Without a key nothing leaves.
  c_->ObterDANFSE("");
  ASSERT_GE(c_->WebService().ObterDANFSE.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ObterDANFSE.Erros()[0].Codigo, "X118");
  EXPECT_TRUE(mock_->Pedidos().empty());
  // Built by hand because SemCertificado offers no way to set the content type. The client_cert
  // entry is then changed as that helper does.
  json pdf = Resposta(report::testing::MinimalPdf("DANFSE " + kChave), 200, "application/pdf");
  pdf["client_cert"] = false;
  mock_->Cenario({{"GET /api/danfse/" + kChave, pdf}});
  c_->ObterDANFSE(kChave);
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
  // Repeats the query into the same response object that `d` refers to. The earlier success must
  // be cleared, otherwise the old PDF would hide the empty answer.
  c_->ObterDANFSE(kChave);
  Registrar("empty", "ObterDANFSE", d);
  EXPECT_FALSE(d.Sucesso);
  ASSERT_GE(d.Erros().Count(), 1);
  EXPECT_NE(d.Erros()[0].Descricao.find("WebService retornou um XML vazio."), std::string::npos) << Codigos(d);
}


// ---- SilTecnologia ----------------------------------------------------------

class NFSeSilTecnologiaAPIPropria : public NFSeApiVendor {
 protected:
  // GerarTag:cPais makes the provider write the taker's country, checked below as cPais before
  // cMun. It also differs from the default Params, so SetUp builds the component for this class.
  NFSeSilTecnologiaAPIPropria()
      : NFSeApiVendor("siltecnologiaapipropria", "SilTecnologia", "TFiscNFSeProviderSilTecnologiaAPIPropria",
                      "TheNationalDocumentsGoInCdata", "APIPropria:|GerarTag:cPais") {}
  // Adds a note without clearing the list, so a caller can stack several in one send, as the first
  // test does; the others clear it themselves. Country 1058 is expected in the message as BR.
  void Nota(const std::string& numero) {
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    PreencherDps(n, numero);
    n.Tomador.Endereco.CodigoMunicipio = "3106200";
    n.Tomador.Endereco.CEP = "30100000";
    n.Tomador.Endereco.Endereco = "Rua B";
    n.Tomador.Endereco.Numero = "5";
    n.Tomador.Endereco.Bairro = "Centro";
    n.Tomador.Endereco.CodigoPais = 1058;
  }
};

// `op` names the response element and `dentro` is placed inside Retorno as real XML, not as
// escaped text. The operation must be the one the route names, for example NotaFiscalNacionalGerar
// for both.
std::string RetornoSil(const std::string& op, const std::string& dentro) {
  return Soap("<ns2:" + op + "Response xmlns:ns2=\"http://www.siltecnologia.com.br/\"><return><Retorno>" + dentro +
              "</Retorno></return></ns2:" + op + "Response>");
}

TEST_F(NFSeSilTecnologiaAPIPropria, TheNationalDocumentsGoInCdata) {
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");  // the taker's country by its ISO code
  // The three operations share one address and differ by the name after the at sign. The emission
  // reports Status as 1 and the events report status as ACEITO, so both the case of the element
  // and its kind of value vary.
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
  Nota("123");
  Nota("124");
  c_->Emitir("1", meAutomatico, false);
  EXPECT_EQ(Codigos(c_->WebService().Emite), "X003");
  // The two notes are still in the list after the refusal, so raising the limit from one to two is
  // enough for the same send to go through.
  c_->Provider()->ConfigGeral().NumMaxRpsGerar = 2;
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << Codigos(e);
  EXPECT_EQ(e.Protocolo, "P5");
  EXPECT_EQ(e.NumeroNota, "61");
  EXPECT_EQ(e.Link, kChave);
  // L000 arrives in the vendor's message list but is a notice, not an error. It must become an
  // alert and leave Sucesso true.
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
  // Searches from one place past the last match so that each signature is counted once. Two notes
  // must give two; a single signature over the joined text would give one.
  for (size_t i = corpo.find("</infNFSe><Signature"); i != std::string::npos; i = corpo.find("</infNFSe><Signature", i + 1))
    ++assinaturas;
  EXPECT_EQ(assinaturas, 2u) << corpo;
  // One text inside the section: no declaration between the documents.
  EXPECT_EQ(corpo.find("<?xml", corpo.find("<![CDATA[")), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<toma><CNPJ>99888777000161</CNPJ><xNome>Cliente</xNome><end><endNac><cPais>BR</cPais><cMun>"
                       "3106200</cMun>"),
            std::string::npos)
      << corpo;
  // The note's environment is left to the vendor.
  EXPECT_EQ(corpo.find("<tpAmb>"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<dhEmi>"), std::string::npos) << corpo;

  TInfEvento ev = Cancelamento();
  // An order number other than 1 is set on purpose: the expected Id still ends in 001 and
  // nSeqEvento is 001, so the 3 must appear nowhere.
  ev.pedRegEvento.nPedRegEvento = 3;
  c_->EnviarEvento(ev);
  const auto& r = c_->WebService().EnviarEvento;
  Registrar("cancel", "EnviarEvento", r);
  EXPECT_TRUE(r.Sucesso) << Codigos(r);
  EXPECT_EQ(r.Situacao, "aceito");
  p = Ultimo();
  const std::string canc = p["body"];
  EXPECT_NE(canc.find("<nfse:NotaFiscalNacionalCancelar><xml><![CDATA[<evento xmlns=\"http://www.sped.fazenda.gov.br/"
                      "nfse\" versao=\"1.01\"><infEvento Id=\"EVT" + kChave + "101101001\"><verAplic>Quinvo1.0</verAplic>"
                      "<ambGer>1</ambGer><nSeqEvento>001</nSeqEvento><dhProc>2026-03-11T09:00:00"),
            std::string::npos)
      << canc;
  // The order number goes as 1, in the event's Id only; the request has none.
  EXPECT_NE(canc.find("<infPedReg Id=\"PRE" + kChave + "101101\">"), std::string::npos) << canc;
  EXPECT_EQ(canc.find("nPedRegEvento"), std::string::npos);
  EXPECT_NE(canc.find("</infEvento><Signature"), std::string::npos) << canc;

  // The same EnviarEvento call chooses the operation by event type, here Substituir instead of
  // Cancelar. The reason 1 is written as "01" for a substitution, while the rejection below writes
  // 2 as "2".
  c_->EnviarEvento(Cancelamento(teCancelamentoSubstituicao, 1));
  Registrar("substitution", "EnviarEvento", c_->WebService().EnviarEvento);
  const std::string subst = Ultimo()["body"];
  EXPECT_NE(subst.find("<nfse:NotaFiscalNacionalSubstituir>"), std::string::npos);
  EXPECT_NE(subst.find("<cMotivo>01</cMotivo><xMotivo>Erro &amp; acerto</xMotivo><chSubstituta>" + kChave),
            std::string::npos)
      << subst;
  // The scenario has no operation for a rejection, so just the request is examined: it must carry
  // the infRej group, whatever the answer was.
  c_->EnviarEvento(Cancelamento(teRejeicaoTomador, 2));
  EXPECT_NE(Ultimo()["body"].get<std::string>().find("<infRej><cMotivo>2</cMotivo>"), std::string::npos);

  // The vendor speaks SOAP 1.1: its fault, not the other version's.
  EmissoesSemAutorizacao(
      "POST /api", "X999", "soap:Server - Servico indisponivel",
      {RetornoSil("NotaFiscalNacionalGerar", "<listaMensagens><mensagem><codigo>E160</codigo><mensagem>CNPJ do "
                                             "prestador inválido</mensagem></mensagem></listaMensagens>"),
       200, "E160", "CNPJ do prestador inválido", "text/xml"},
      [this]() -> const TNFSeWebserviceResponse& {
        // Nota appends, so without this the note would join those already in the list and more
        // than one would be sent.
        c_->NotasFiscais().Clear();
        Nota("131");
        c_->Emitir("3", meAutomatico, false);
        return c_->WebService().Emite;
      },
      false, "X999", "O servidor respondeu com uma página HTML (HTTP 500).");
}

TEST_F(NFSeSilTecnologiaAPIPropria, TheVendorsMessages) {
  // The columns are answer, error codes, alert codes and the first error's description. In the
  // first row E002 has no text and is dropped, so E001 alone remains. The last row is a bare
  // return element without an envelope, whose text becomes the description under X201.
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
    c_->NotasFiscais().Clear();
    Nota("130");
    c_->Emitir("2", meAutomatico, false);
    const auto& e = c_->WebService().Emite;
    Registrar(caso.cenario, "Emitir", e);
    EXPECT_EQ(Codigos(e), caso.erros);
    // The codes are joined without a separator, which is enough here because no row expects more
    // than one alert.
    std::string alertas;
    for (int i = 0; i < e.Alertas().Count(); ++i) alertas += e.Alertas()[i].Codigo;
    EXPECT_EQ(alertas, caso.alertas);
    ASSERT_GE(e.Erros().Count(), 1);
    EXPECT_EQ(e.Erros()[0].Descricao, caso.descricao);
    EXPECT_FALSE(e.Sucesso);
  }
  TInfEvento sem = Cancelamento();
  sem.pedRegEvento.chNFSe.clear();
  c_->EnviarEvento(sem);
  EXPECT_EQ(Codigos(c_->WebService().EnviarEvento), "X004");
}


// ---- SpeedGov ---------------------------------------------------------------

class NFSeSpeedGovAPIPropria : public NFSeApiVendor {
 protected:
  NFSeSpeedGovAPIPropria()
      : NFSeApiVendor("speedgovapipropria", "SpeedGov", "TFiscNFSeProviderSpeedGovAPIPropria",
                      "TheDpsTheCancellationAndTheSituation") {}
};

TEST_F(NFSeSpeedGovAPIPropria, TheDpsTheCancellationAndTheSituation) {
  // The three operations use different paths: /api/v101 for the DPS, /api/protocolo/ with the
  // protocol, and the key followed by /eventos. The emission answers with names such as
  // chave_acesso and the protocol query with chaveAcesso, so both spellings must be understood.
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
  // The answer holds no document, so the id is the plain key. Pronim, whose answer includes the
  // XML, gives the document's Id with its "NFS" prefix instead.
  EXPECT_EQ(e.idNota, kChave);
  EXPECT_EQ(e.NumeroNota, "61");
  EXPECT_EQ(e.Situacao, "EMITIDA");
  ASSERT_EQ(e.Resumos().Count(), 1);
  EXPECT_EQ(e.Resumos()[0].DescSituacao, "NFS-e emitida");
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

  c_->EnviarEvento(Cancelamento(teCancelamento, 3));
  const auto& ev = c_->WebService().EnviarEvento;
  Registrar("ok", "EnviarEvento", ev);
  EXPECT_TRUE(ev.Sucesso) << Codigos(ev);
  EXPECT_EQ(ev.Protocolo, "P10");
  EXPECT_EQ(ev.idEvento, "EV1");
  EXPECT_EQ(ev.nSeqEvento, 1);
  EXPECT_EQ(ev.Situacao, "REGISTRADO");
  p = Ultimo();
  // The whole body is compared, including field order. Reason 3 is sent as the word "outros", and
  // the ampersand stays bare because this is JSON and not XML.
  EXPECT_EQ(p["body"], "{\"tipo_evento\":\"cancelamento\",\"codigo_motivo_cancelamento\":\"outros\","
                       "\"descricao_motivo_cancelamento\":\"Erro & acerto\"}");
  // The detached signature of that body goes with it.
  const std::string cms = p["headers"]["X-Evento-Assinatura"];
  // The checks stop at a plausible length and valid Base64. They show that a signature travels in
  // the header; they do not verify it against the body.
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
  c_->EnviarEvento(Cancelamento(teCancelamento, 0));
  // Reason 0, no text and no key are all wrong at once, and the three codes must be reported
  // together in this order. The check does not stop at the first problem.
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
  EXPECT_TRUE(mock_->Pedidos().empty());

  // The first two rows give a code; the last has just a Message, with a capital M, so the code
  // falls back to E9999. "detalhes" goes to Correcao, which stays empty for the rows without it.
  const struct {
    const char* cenario;
    std::string corpo, codigo, descricao, correcao;
  } casos[] = {
      {"error-object", json{{"codigo_erro", "E55"}, {"mensagem", "Falhou"}, {"detalhes", "Veja"}}.dump(), "E55", "Falhou",
       "Veja"},
      {"error-list", json{{"erros", json::array({json{{"codigo", "E56"}, {"descricao", "Outro"}}})}}.dump(), "E56", "Outro",
       ""},
      {"message", "{\"Message\":\"Token inválido\"}", "E9999", "Token inválido", ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cenario);
    mock_->Cenario({{"POST /api/v101", Resposta(caso.corpo, 400)}});
    const auto& e = Emitir("150");
    Registrar(caso.cenario, "Emitir", e);
    EXPECT_FALSE(e.Sucesso);
    // Fatal on purpose: the two lines below read the first error and need it to exist.
    ASSERT_EQ(Codigos(e), caso.codigo);
    EXPECT_EQ(e.Erros()[0].Descricao, caso.descricao);
    EXPECT_EQ(e.Erros()[0].Correcao, caso.correcao);
  }
}

// ---- SimplISS ---------------------------------------------------------------

class NFSeSimplISSAPIPropria : public NFSeApiVendor {
 protected:
  NFSeSimplISSAPIPropria()
      : NFSeApiVendor("simplissapipropria", "SimplISS", "TFiscNFSeProviderSimplISSAPIPropria",
                      "TheNationalRequestsAndTheVendorsEvents") {}
};

TEST_F(NFSeSimplISSAPIPropria, TheNationalRequestsAndTheVendorsEvents) {
  // The event's answer holds nothing but a processing time. Whether it was a cancellation can
  // therefore not be read from it and has to come from the request, which the loop below checks.
  const json ok = {{"dataHoraProcessamento", "2026-03-11T09:00:02"}};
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
  // The series is written with five digits, 00001. The unpacked text is also compared with the
  // file kept beside the request's copy.
  EXPECT_NE(dps.find("<serie>00001</serie>"), std::string::npos) << dps;
  ExpectUnpackedBeside(saida_ / "requests", "123-ger-nfse", enviado, {dps});

  // Each row pairs an event type with the group its request must contain and whether it cancels
  // the note. The substitution writes its reason as 01 and counts as a cancellation; the taker's
  // rejection writes 1 and does not.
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
  for (const auto& caso : eventos) {
    SCOPED_TRACE(tpEventoToDesc(caso.tipo));
    TInfEvento ev = Cancelamento(caso.tipo, 1);
    // The number is set so that its absence from the request, checked at the end of the loop,
    // means something.
    ev.pedRegEvento.nPedRegEvento = 2;
    c_->EnviarEvento(ev);
    const auto& r = c_->WebService().EnviarEvento;
    Registrar("ok", "EnviarEvento", r);
    EXPECT_TRUE(r.Sucesso) << Codigos(r);
    // The event the request was, not a cancellation whatever it is.
    EXPECT_EQ(r.SucessoCanc, caso.cancela);
    EXPECT_EQ(r.DescSituacao, caso.cancela ? "Nota Cancelada" : tpEventoToDesc(caso.tipo));
    const std::string x = DescompactarBase64(
        json::parse(Ultimo()["body"].get<std::string>())["pedidoRegistroEventoXmlGZipB64"].get<std::string>());
    EXPECT_NE(x.find(caso.grupo), std::string::npos) << x;
    EXPECT_NE(x.find("<pedRegEvento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\">"), std::string::npos);
    EXPECT_EQ(x.find("nPedRegEvento"), std::string::npos) << x;
  }

  // A text or an HTML page is the API's error, its text the description.
  for (const std::string pagina : {"Servico temporariamente indisponivel", "<html><body>Erro 500</body></html>"}) {
    // Plain text and HTML are both sent as text/html with HTTP 500. This provider keeps the page
    // as it came, tags included, so the description equals the whole body rather than a text taken
    // out of it.
    mock_->Cenario({{"POST /api/nfse", Resposta(pagina, 500, "text/html")}});
    const auto& r = Emitir("124");
    Registrar("page", "Emitir", r);
    ASSERT_EQ(Codigos(r), "E9999");
    EXPECT_EQ(r.Erros()[0].Descricao, pagina);
  }
  TInfEvento sem = Cancelamento();
  sem.pedRegEvento.chNFSe.clear();
  c_->EnviarEvento(sem);
  EXPECT_EQ(Codigos(c_->WebService().EnviarEvento), "X004");

  // A SOAP fault on HTTP 500 is reported with its code and text.
  EmissoesSemAutorizacao("POST /api/nfse", "X999", "soap:Server - Servico indisponivel");
}

// ---- Tiplan -----------------------------------------------------------------

class NFSeTiplanAPIPropria : public NFSeApiVendor {
 protected:
  NFSeTiplanAPIPropria()
      : NFSeApiVendor("tiplanapipropria", "Tiplan", "TFiscNFSeProviderTiplanAPIPropria",
                      "EverythingGoesToTheAddressItself") {}
};

TEST_F(NFSeTiplanAPIPropria, EverythingGoesToTheAddressItself) {
  // Emission posts to the bare address and the query adds just the DPS number, giving /api/123.
  // Neither the series nor the CNPJ is part of that path.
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
  // Exactly one member is allowed in the body, so a field added for another vendor would be
  // noticed here.
  ASSERT_EQ(corpo.size(), 1u) << corpo.dump();
  const std::string dps = DescompactarBase64(corpo["dpsXmlGZipB64"].get<std::string>());
  EXPECT_NE(dps.find("</infDPS><Signature"), std::string::npos);
  ExpectUnpackedBeside(saida_ / "requests", "123-ger-nfse", p["body"].get<std::string>(), {dps});

  c_->ConsultarNFSePorRps("123", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << Codigos(q);
  EXPECT_EQ(q.idNota, kChave);
  EXPECT_EQ(Ultimo()["method"], "GET");
  EXPECT_EQ(Ultimo()["path"], "/api/123");

  // Events go to the same bare address as emissions, so the failing answer replaces the one set
  // for POST /api. What distinguishes the request is its member name,
  // pedidoRegistroEventoXmlGZipB64, checked after the error.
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
  // `q` still refers to the component's response, so it shows the refusal of the empty number and
  // no longer the earlier success.
  EXPECT_EQ(Codigos(q), "X102");
  const std::string pasta = c_->Provider()->GetSchemaPath();
  // The expected ending has 21 characters, which is where the number comes from; change both
  // together. A path shorter than that would make substr throw instead of failing the comparison.
  EXPECT_EQ(pasta.substr(pasta.size() - 21), "/PadraoNacional/1.01/") << pasta;

  // A SOAP fault on HTTP 500 is reported with its code and text.
  EmissoesSemAutorizacao("POST /api", "X999", "soap:Server - Servico indisponivel");
}

}  // namespace
}  // namespace quinvo::nfse
