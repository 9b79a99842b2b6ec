// Infisc's own API against the loopback double: the national DPS sent as the
// national flow sends it, the DANFSe under the vendor's path, the municipal
// rate of a Simples Nacional issuer, the schema folder without environment.
// The round trip leaves test-output/nfse-providers/infiscapipropria/.
#include <gtest/gtest.h>

#include "nfse/national/packing.h"
#include "nfse/providers/tests/api_propria_fixture.h"
#include "platform/report/testing/pdf_tools.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

class NFSeInfiscAPIPropria : public NFSeApiPropria {
 protected:
  NFSeInfiscAPIPropria()
      : NFSeApiPropria("infiscapipropria", "Infisc", "TFiscNFSeProviderInfiscAPIPropria",
                       "TheDpsGoesAsTheNationalFlowAndTheDanfseUnderTheVendorsPath", true) {}
};

const std::string kChave = "31062001211222333000181000000000012326030000001235";
const std::string kPdf = report::testing::MinimalPdf("DANFSE " + kChave);

TEST_F(NFSeInfiscAPIPropria, TheDpsGoesAsTheNationalFlowAndTheDanfseUnderTheVendorsPath) {
  mock_->Cenario({{"POST /api/nfse", Resposta("{}")},
                  {"GET /api/nfse/pdf/" + kChave, Resposta(kPdf, 200, "application/pdf")}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const json corpo = json::parse(pedidos[0]["body"].get<std::string>());
  ASSERT_TRUE(corpo.contains("dpsXmlGZipB64")) << corpo.dump();
  const std::string dps = DescompactarBase64(corpo["dpsXmlGZipB64"].get<std::string>());
  Gravar(saida_ / "requests" / "dps.xml", dps);
  EXPECT_NE(dps.find("<tribMun>"), std::string::npos) << dps;

  c_->ObterDANFSE("");
  EXPECT_EQ(c_->WebService().ObterDANFSE.Erros()[0].Codigo, "X118");
  EXPECT_EQ(mock_->Pedidos().size(), 1u);
  c_->ObterDANFSE(kChave);
  const auto& d = c_->WebService().ObterDANFSE;
  Registrar("ok", "ObterDANFSE", d);
  ASSERT_TRUE(d.Sucesso) << (d.Erros().Count() ? d.Erros()[0].Descricao : "");
  EXPECT_EQ(Ler(d.PathNome), kPdf);
  const json g = mock_->Pedidos().back();
  EXPECT_EQ(g["method"], "GET");
  EXPECT_EQ(g["path"], "/api/nfse/pdf/" + kChave);
  // A key is sent as given, one path segment: what would leave it goes encoded.
  c_->ObterDANFSE("ab/../c?x");
  EXPECT_EQ(c_->WebService().ObterDANFSE.ArquivoEnvio, "/nfse/pdf/ab%2F..%2Fc%3Fx");

  // The schemas: the folder, PadraoNacional and the version, no environment.
  c_->Configuracoes().Arquivos().SetPathSchemas("/s/");
  EXPECT_EQ(c_->Provider()->GetSchemaPath(), "/s/PadraoNacional/1.01/");
}

TEST_F(NFSeInfiscAPIPropria, ASimplesNacionalIssuerWithoutRetentionAlwaysWritesTheRate) {
  // The rate once, where each layout's order puts it: last under 1.01,
  // before the withholding under 1.00.
  struct TCaso {
    const char* versao;
    const char* nome;
    TOptanteSN optante;
    TtpRetISSQN retencao;
    double aliquota;
    const char* esperado;  // "" when pAliq is left out
  };
  const TCaso casos[] = {
      {"1.01", "optant, zero rate", osnOptanteMEEPP, trNaoRetido, 0,
       "<tpRetISSQN>1</tpRetISSQN><pAliq>0.00</pAliq></tribMun>"},
      {"1.01", "optant with a rate", osnOptanteMEI, trNaoRetido, 2,
       "<tpRetISSQN>1</tpRetISSQN><pAliq>2.00</pAliq></tribMun>"},
      {"1.01", "not optant, zero rate", osnNaoOptante, trNaoRetido, 0, ""},
      {"1.01", "retained, zero rate", osnOptanteMEEPP, trRetidoPeloTomador, 0, ""},
      {"1.00", "optant, zero rate", osnOptanteMEEPP, trNaoRetido, 0,
       "<pAliq>0.00</pAliq><tpRetISSQN>1</tpRetISSQN></tribMun>"},
      {"1.00", "optant with a rate", osnOptanteMEI, trNaoRetido, 2,
       "<pAliq>2.00</pAliq><tpRetISSQN>1</tpRetISSQN></tribMun>"},
      {"1.00", "not optant, zero rate", osnNaoOptante, trNaoRetido, 0, ""},
      {"1.00", "not optant with a rate", osnNaoOptante, trNaoRetido, 3,
       "<pAliq>3.00</pAliq><tpRetISSQN>1</tpRetISSQN></tribMun>"},
  };
  for (const auto& k : casos) {
    const std::string caso = std::string(k.versao) + ": " + k.nome;
    auto c = Componente(mock_->Url("/api"), k.versao);
    ASSERT_NE(c->Provider(), nullptr) << caso;
    ASSERT_EQ(c->Provider()->NomeClasse(), classe_) << caso;
    TNFSe n;
    PreencherDps(n, "123");
    n.OptanteSN = k.optante;
    n.Servico.Valores.tribMun.tpRetISSQN = k.retencao;
    n.Servico.Valores.tribMun.pAliq = k.aliquota;
    std::string xml, alertas;
    ASSERT_TRUE(c->Provider()->GerarXml(n, xml, alertas)) << caso;
    const auto primeiro = xml.find("<pAliq>");
    if (*k.esperado) {
      EXPECT_NE(xml.find(k.esperado), std::string::npos) << caso << "\n" << xml;
      EXPECT_EQ(xml.find("<pAliq>", primeiro + 1), std::string::npos) << caso << ": one rate only\n" << xml;
    } else {
      EXPECT_EQ(primeiro, std::string::npos) << caso << "\n" << xml;
    }
  }
}

}  // namespace
}  // namespace quinvo::nfse
