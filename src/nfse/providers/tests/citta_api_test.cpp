// Citta's own API against the loopback double: the NFS-e documents packed
// in a JSON batch, the query by RPS, the event as a national "evento", its
// JSON answers. Leaves test-output/nfse-providers/cittaapipropria/
// (log.jsonl with the credentials masked, the requests, answers.tsv).
#include "nfse/national/packing.h"
#include "platform/base/testing/reference_data.h"
#include "nfse/providers/tests/api_propria_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

class NFSeCittaAPIPropria : public NFSeApiPropria {
 protected:
  NFSeCittaAPIPropria()
      : NFSeApiPropria("cittaapipropria", "Citta", "TFiscNFSeProviderCittaAPIPropria",
                       "DocumentsQueriesAndEventsTravelAsTheVendorsApiAsks") {}
};

const std::string kChave = "31062001211222333000181000000000012326030000001235";

std::string NFSe(const std::string& numero, const std::string& dps) {
  return "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS1\"><nNFSe>" + numero +
         "</nNFSe><dhProc>2026-03-10T10:00:05-03:00</dhProc><DPS versao=\"1.01\"><infDPS Id=\"DPS1\"><nDPS>" + dps +
         "</nDPS></infDPS></DPS></infNFSe></NFSe>";
}

TEST_F(NFSeCittaAPIPropria, DocumentsQueriesAndEventsTravelAsTheVendorsApiAsks) {
  const json lote = {{"DataHoraProcessamento", "2026-03-10T10:00:06"},
                     {"Lote", json::array({json{{"id", "N1"}, {"ChaveAcesso", "https://nota.test/1"},
                                                {"xmlGZipB64", CompactarGZipBase64(NFSe("61", "123"))}, {"Erros", json::array()}},
                                           json{{"id", "N2"}, {"ChaveAcesso", "https://nota.test/2"},
                                                {"xmlGZipB64", CompactarGZipBase64(NFSe("62", "124"))}}})}};
  mock_->Cenario({{"POST /api", Resposta(lote.dump())},
                  {"GET /api/123", Resposta(json{{"url", "https://nota.test/61"}, {"status", "Autorizada"}}.dump())},
                  {"POST /api/eventos", Resposta(json{{"DataHoraProcessamento", "2026-03-11T09:00:01"},
                                                      {"Lote", json::array({json{{"Erros", json::array()}}})}}
                                                     .dump())}});
  c_->NotasFiscais().Clear();
  PreencherDps(c_->NotasFiscais().New().NFSe(), "123");
  PreencherDps(c_->NotasFiscais().New().NFSe(), "124");
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  ASSERT_EQ(c_->NotasFiscais().Count(), 2);
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfse().find("<nNFSe>61</nNFSe>"), std::string::npos);
  EXPECT_NE(c_->NotasFiscais().Items(1).XmlNfse().find("<nNFSe>62</nNFSe>"), std::string::npos);
  ASSERT_EQ(e.Resumos().Count(), 2);
  EXPECT_EQ(e.Resumos()[1].Link, "https://nota.test/2");
  EXPECT_EQ(e.Resumos()[0].idNota, "N1");
  // Each summary keeps the document it brought.
  EXPECT_NE(e.Resumos()[1].XmlRetorno.find("<nNFSe>62</nNFSe>"), std::string::npos);
  // Each signed NFS-e document its own element of the batch.
  const json envio = mock_->Pedidos().front();
  EXPECT_EQ(envio["path"], "/api");
  const json corpo = json::parse(envio["body"].get<std::string>());
  ASSERT_EQ(corpo["LoteXmlGZipB64"].size(), 2u) << corpo.dump();
  std::vector<std::string> documentos;
  for (const auto& d : corpo["LoteXmlGZipB64"]) {
    const std::string x = DescompactarBase64(d.get<std::string>());
    documentos.push_back(x);
    EXPECT_EQ(x.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFSe", 0), 0u) << x;
    EXPECT_NE(x.find("</infNFSe><Signature"), std::string::npos) << x;
    // The vendor's form: no environment; the root declares the namespace
    // as the DPS root does.
    EXPECT_EQ(x.find("<tpAmb>"), std::string::npos) << x;
    EXPECT_NE(x.find("<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\""), std::string::npos) << x;
    // The national service's description, from the service table (the public reference list; without
    // the reference tables the description stays empty).
    if (::quinvo::reference_data::Present("servicos-nacional.tsv"))
      EXPECT_NE(x.find("<xTribNac>Analise e desenvolvimento de sistemas.</xTribNac>"), std::string::npos) << x;
    else
      EXPECT_NE(x.find("<xTribNac></xTribNac>"), std::string::npos) << x;
  }
  // The request's copy keeps the batch as it went, each NFS-e unpacked beside it.
  ExpectJsonRequestCopy(saida_ / "saved", "1-ger-nfse", envio["body"].get<std::string>(), documentos);

  c_->ConsultarNFSePorRps("123", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.Link, "https://nota.test/61");
  EXPECT_EQ(q.Situacao, "Autorizada");
  EXPECT_EQ(mock_->Pedidos().back()["method"], "GET");

  for (const TtpEvento tipo : {teCancelamento, teCancelamentoSubstituicao}) {
    c_->EnviarEvento(PedidoEvento(kChave, tipo));
    const auto& r = c_->WebService().EnviarEvento;
    Registrar("ok", "EnviarEvento", r);
    EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
    // A substitution succeeds without cancelling as such.
    EXPECT_EQ(r.SucessoCanc, tipo == teCancelamento);
    const json p = mock_->Pedidos().back();
    EXPECT_EQ(p["path"], "/api/eventos");
    const json b = json::parse(p["body"].get<std::string>());
    ASSERT_EQ(b["LoteXmlGZipB64"].size(), 1u);
    const std::string x = DescompactarBase64(b["LoteXmlGZipB64"][0].get<std::string>());
    EXPECT_NE(x.find("<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infEvento Id=\"EVT" + kChave),
              std::string::npos)
        << x;
    // The NFS-e number inside the key.
    EXPECT_NE(x.find("<nDFSe>123</nDFSe>"), std::string::npos) << x;
    EXPECT_NE(x.find("<CNPJAutor>11222333000181</CNPJAutor>"), std::string::npos);
    EXPECT_NE(x.find("</infEvento><Signature"), std::string::npos) << x;
  }
  // The emission after an event goes to the service's own address again.
  c_->NotasFiscais().Clear();
  PreencherDps(c_->NotasFiscais().New().NFSe(), "125");
  c_->Emitir("2", meAutomatico, false);
  EXPECT_EQ(mock_->Pedidos().back()["path"], "/api");

  // The vendor's refusal in the batch's errors, and the transport's failures
  // (a REST service: no SOAP fault).
  EmitirCenarios("POST /api",
                 {{"vendor-error", 200, "application/json",
                   json{{"DataHoraProcessamento", "2026-03-10T10:00:06"},
                        {"Lote", json::array({json{{"Erros", json::array({json{{"Codigo", "E160"},
                                                                              {"Descricao", "CNPJ do prestador inválido"},
                                                                              {"Complemento", "Informe o CNPJ"}}})}}})}}
                       .dump(),
                   "E160", "CNPJ do prestador inválido"},
                  CenarioVazio("application/json"),
                  // A page that is no JSON becomes the national error of its text.
                  {"html500", 500, "text/html", CenarioHtml500().corpo, "E9999", "Internal Server Error"}},
                 "126");
}

TEST_F(NFSeCittaAPIPropria, RefusalsAndLimits) {
  c_->NotasFiscais().Clear();
  for (int i = 0; i < 51; ++i) PreencherDps(c_->NotasFiscais().New().NFSe(), std::to_string(200 + i));
  c_->Emitir("3", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_GE(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X003");
  EXPECT_EQ(e.Erros()[0].Descricao, "Conjunto de DPS transmitidos (máximo de 50 DPS) excedido. Quantidade atual: 51");
  EXPECT_TRUE(mock_->Pedidos().empty());

  mock_->Cenario({{"GET /api/9", Resposta("{\"code\":404,\"message\":\"RPS n\u00e3o encontrado\",\"path\":\"/9\"}", 404)}});
  c_->ConsultarNFSePorRps("9", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("vendor-error", "ConsultarNFSePorRps", q);
  ASSERT_GE(q.Erros().Count(), 1) << q.ArquivoRetorno;
  EXPECT_EQ(q.Erros()[0].Codigo, "E9999");
  EXPECT_FALSE(q.Sucesso);
  c_->ConsultarNFSePorRps("", "1", "1");
  ASSERT_GE(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X126");
}

}  // namespace
}  // namespace quinvo::nfse
