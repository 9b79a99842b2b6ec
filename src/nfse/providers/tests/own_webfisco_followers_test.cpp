// Sam and PriMax, the WebFisco followers of a SOAPAction base of their own:
// PriMax takes the environment's SoapAction of the services table when it
// has one, Sam never; both write their leader's lists.
#include <gtest/gtest.h>

#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;

struct TClasseSeguidor {
  const char* nome;
  const char* provedor;
  const char* versao;
  const char* base;  // the fixed base of the SOAPActions
  bool usaAmbiente;  // the environment's SoapAction, when given, is the base
};

class NFSeWebFiscoSeguidor : public NFSeOwn<TClasseSeguidor> {
 protected:
  std::string Caminho() const override { return "/wfs"; }
  bool PastaDaClasse() const override { return false; }
  void Preencher(TNFSe& n, const std::string& rps) override {
    n.IdentificacaoRps.Numero = rps;
    n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
    n.Tomador.RazaoSocial = "Cliente";
    n.Servico.Valores.ValorServicos = 100;
    n.Servico.ItemServico.New().Descricao = "Suporte";
  }
  std::string AcaoDoEnvio(const std::string& extra) {
    c_ = Componente(mock_->Url(Caminho()), {}, extra);
    mock_->Cenario({{"POST /wfs", Rota("<r><okk>OK</okk></r>", 200, "text/xml")}});
    const size_t antes = mock_->Pedidos().size();
    Enviar(1);
    const auto p = mock_->Pedidos();
    return p.size() > antes ? p[antes]["action"].get<std::string>() : std::string("(nada)");
  }
};

TEST_P(NFSeWebFiscoSeguidor, TheSoapActionBase) {
  const std::string envio = "wsnfe_teste_homologacao.php/EnvNfe";
  EXPECT_EQ(AcaoDoEnvio({}), GetParam().base + envio);
  const std::string propria = "https://ws.municipio.test/issqn/wservice/";
  EXPECT_EQ(AcaoDoEnvio("HomSoapAction=" + propria + "\n"), (GetParam().usaAmbiente ? propria : GetParam().base) + envio);
  // The production setting does not serve the test environment.
  EXPECT_EQ(AcaoDoEnvio("ProSoapAction=" + propria + "\n"), GetParam().base + envio);
}

TEST_P(NFSeWebFiscoSeguidor, TheLeadersListsAreWritten) {
  auto lider = std::make_unique<TFiscNFSeX>();
  const std::string v = GetParam().versao;
  lider->Configuracoes().WebServices().Params.SetText("[3106200]\nNome=BH\nUF=MG\nProvedor=WebFisco\nVersao=" + v +
                                                      "\n[WebFisco]\nVersao=" + v + "\n");
  lider->Configuracoes().Geral().SetCodigoMunicipio(3106200);
  ASSERT_NE(lider->Provider(), nullptr);
  TNFSe n;
  Preencher(n, "7");
  std::string esperado, xml, alertas;
  lider->Provider()->GerarXml(n, esperado, alertas);
  EXPECT_EQ(Documento(n), esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Seguidores, NFSeWebFiscoSeguidor,
    ::testing::Values(
        TClasseSeguidor{"Sam", "Sam", "1.00", "https://www.samweb.com.br/issqn/wservice/", false},
        TClasseSeguidor{"Sam101", "Sam", "1.01", "https://www.samweb.com.br/issqn/wservice/", false},
        TClasseSeguidor{"PriMax", "PriMax", "1.00", "https://www.primaxonline.com.br/issqn/wservice/", true},
        TClasseSeguidor{"PriMax101", "PriMax", "1.01", "https://www.primaxonline.com.br/issqn/wservice/", true}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
