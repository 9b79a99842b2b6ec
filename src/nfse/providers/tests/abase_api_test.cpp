// ABase's own API against the loopback double: the signed national DPS as a
// plain XML body with the ApiKey header, the batch and DPS queries as GETs,
// its XML answers and its bare Erro answer. Leaves
// test-output/nfse-providers/abaseapipropria/ (log.jsonl with the
// credentials masked, the requests, answers.tsv).
#include "nfse/providers/tests/api_propria_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

class NFSeABaseAPIPropria : public NFSeApiPropria {
 protected:
  NFSeABaseAPIPropria()
      : NFSeApiPropria("abaseapipropria", "ABase", "TFiscNFSeProviderABaseAPIPropria",
                       "SendAndQueriesTravelAsTheVendorsApiAsks") {}
};

TEST_F(NFSeABaseAPIPropria, SendAndQueriesTravelAsTheVendorsApiAsks) {
  const std::string nfse =
      "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS1\"><nNFSe>77</nNFSe>"
      "<dhProc>2026-03-10T10:00:05-03:00</dhProc><DPS versao=\"1.01\"><infDPS Id=\"DPS1\"><nDPS>123</nDPS></infDPS>"
      "</DPS></infNFSe></NFSe>";
  mock_->Cenario({{"POST /api/recepcionardps",
                   Resposta("<Resposta><DataRecebimento>2026-03-10T10:00:01</DataRecebimento><Protocolo>P5</Protocolo>"
                            "</Resposta>",
                            200, "application/xml")},
                  {"GET /api/consultarlotedps/P5",
                   Resposta("<Resposta><LoteDps><DataHoraProcessamento>2026-03-10T10:00:03</DataHoraProcessamento>"
                            "<Situacao>4</Situacao></LoteDps></Resposta>",
                            200, "application/xml")},
                  {"GET /api/consultarnfsedps/123",
                   Resposta("<Resposta><StatusProcessamento>100</StatusProcessamento><ChaveAcesso>K1</ChaveAcesso>"
                            "<Documento>" + nfse + "</Documento></Resposta>",
                            200, "application/xml")}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.Protocolo, "P5");
  // The component may ask for the batch right after the send; the send comes first.
  auto pedidos = mock_->Pedidos();
  ASSERT_GE(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["path"], "/api/recepcionardps");
  const json& envio = pedidos[0];
  EXPECT_EQ(envio["method"], "POST");
  EXPECT_EQ(envio["content_type"], "application/xml; charset=utf-8");
  ASSERT_TRUE(envio["headers"].contains("ApiKey")) << envio["headers"].dump();
  EXPECT_EQ(envio["headers"]["ApiKey"], kChaveAcesso);
  EXPECT_FALSE(envio["headers"].contains("Authorization"));
  const std::string corpo = envio["body"];
  EXPECT_EQ(corpo.find('\n'), std::string::npos);
  EXPECT_NE(corpo.find("<DPS"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("</infDPS><Signature"), std::string::npos);
  EXPECT_EQ(corpo.find("dpsXmlGZipB64"), std::string::npos);

  c_->ConsultarLoteRps("P5", "1");
  const auto& l = c_->WebService().ConsultaLoteRps;
  Registrar("ok", "ConsultarLoteRps", l);
  EXPECT_TRUE(l.Sucesso) << (l.Erros().Count() ? l.Erros()[0].Descricao : "");
  EXPECT_EQ(l.Situacao, "4");
  EXPECT_EQ(mock_->Pedidos().back()["method"], "GET");

  c_->ConsultarNFSePorRps("123", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.NumeroNota, "77");
  EXPECT_EQ(q.idNota, "K1");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfse().find("<nNFSe>77</nNFSe>"), std::string::npos);

  // The vendor's refusal as its list of errors, and the transport's failures
  // (a REST service: no SOAP fault).
  EmitirCenarios("POST /api/recepcionardps",
                 {{"vendor-error", 200, "application/xml",
                   "<Resposta><Erros><Erro><Codigo>E160</Codigo><Descricao>CNPJ do prestador inválido</Descricao>"
                   "<Correcao>Informe o CNPJ</Correcao></Erro></Erros></Resposta>",
                   "E160", "CNPJ do prestador inválido"},
                  CenarioVazio("application/xml"),
                  // Its reader finds no message in a server's page: refused, never a success.
                  CenarioHtml500("O servidor respondeu com uma página HTML (HTTP 500).")},
                 "127");

  // No copy on disk holds the key.
  for (auto& f : fs::recursive_directory_iterator(saida_ / "saved")) {
    if (!f.is_regular_file()) continue;
    EXPECT_EQ(Ler(f.path()).find(kChaveAcesso), std::string::npos) << f.path();
  }
}

TEST_F(NFSeABaseAPIPropria, RefusalsAndMissingInputsAreErrors) {
  // A bare Erro: one error without a code and the same text as an alert.
  mock_->Cenario({{"POST /api/recepcionardps", Resposta("<Erro>Chave de acesso inv&aacute;lida</Erro>", 400,
                                                        "application/xml")}});
  const auto& e = Emitir("124");
  Registrar("vendor-error", "Emitir", e);
  EXPECT_FALSE(e.Sucesso);
  ASSERT_EQ(e.Erros().Count(), 1) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.Erros()[0].Codigo, "");
  EXPECT_EQ(e.Erros()[0].Descricao, "Chave de acesso inválida");
  ASSERT_EQ(e.Alertas().Count(), 1);
  EXPECT_EQ(e.Alertas()[0].Descricao, "Chave de acesso inválida");

  const size_t antes = mock_->Pedidos().size();
  c_->ConsultarLoteRps("", "1");
  ASSERT_GE(c_->WebService().ConsultaLoteRps.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.Erros()[0].Codigo, "X101");
  c_->ConsultarNFSePorRps("", "1", "1");
  ASSERT_GE(c_->WebService().ConsultaNFSeporRps.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultaNFSeporRps.Erros()[0].Codigo, "X102");
  EXPECT_EQ(mock_->Pedidos().size(), antes) << "nothing sent";

  // An empty answer, and the key over plain HTTP.
  mock_->Cenario({{"POST /api/recepcionardps", Resposta("", 200, "application/xml")}});
  const auto& v = Emitir("125");
  Registrar("empty", "Emitir", v);
  ASSERT_GE(v.Erros().Count(), 1);
  EXPECT_EQ(v.Erros()[0].Codigo, "X999");
  EXPECT_NE(v.Erros()[0].Descricao.find("WebService retornou um XML vazio."), std::string::npos);
  c_ = Componente("http://127.0.0.1:9/api");
  const auto& h = Emitir("126");
  ASSERT_GE(h.Erros().Count(), 1);
  EXPECT_EQ(h.Erros()[0].Codigo, "X999");
  EXPECT_NE(h.Erros()[0].Descricao.find("sem TLS"), std::string::npos) << h.Erros()[0].Descricao;
}

}  // namespace
}  // namespace quinvo::nfse
