// The service shapes the document families share, over a minimal family
// base whose calls are answered by the transmit hook.
#include "dfe/soap/family_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/testing/test_pki.h"

using namespace quinvo::dfe;
namespace pki_t = quinvo::crypto::testing;

namespace {

std::string Envelope(const std::string& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><Result>" + corpo +
         "</Result></soap:Body></soap:Envelope>";
}

// What a family base decides: one fixed endpoint and SOAP action.
class TFamilia : public TDFeWebService {
 public:
  using TDFeWebService::TDFeWebService;

 protected:
  void DefinirURL() override {
    URL = "https://sefaz.invalid/ws";
    VersaoServico = "4.00";
  }
  void DefinirServicoEAction() override {
    Servico = "urn:servico";
    SoapAction = Servico;
  }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + VersaoServico + "</versaoDados>"; }
};

class TStatus : public TStatusServicoDFe<TFamilia> {
 public:
  using TStatusServicoDFe::TStatusServicoDFe;

 protected:
  void DefinirDadosMsg() override { PedidoStatus(true, "X", "urn:x"); }
  bool TratarResposta() override {
    RetWS = ExtrairElementoSoap(RetornoWS, {"Result"});
    LerStatus("X");
    return cStat == 107;
  }
};

// Answers "in process" until told otherwise.
class TRecibo : public TConsultaReciboDFe<TFamilia> {
 public:
  using TConsultaReciboDFe::TConsultaReciboDFe;
  bool APrimeiraConta = false;
  void Consultar() { ConsultarEnquantoProcessa(APrimeiraConta); }

 protected:
  void DefinirDadosMsg() override { PedidoRecibo("urn:x", "X", taHomologacao, Recibo); }
  bool TratarResposta() override {
    TRetConsReciDFe r("X");
    r.XmlRetorno = ExtrairElementoSoap(RetornoWS, {"Result"});
    r.LerXML();
    CopiarRecibo(r);
    return cStat == 105;
  }
};

class FamilyServices : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto& pki = pki_t::TestPki::Shared();
    auto pfx = pki.Pfx(pki.company(), "1234");
    auto& c = dfe_.Configuracoes();
    c.Geral().SetSSLLib(libWinCrypt);
    c.Certificados().SetDadosPFX(std::string(pfx.begin(), pfx.end()));
    c.Certificados().SetSenha("1234");
    dfe_.OnTransmit = [this](const std::string& dados, const std::string&, const std::string&, const std::string&,
                             std::string& resposta, int& http, int&) {
      enviados_.push_back(dados);
      resposta = Envelope(resposta_);
      http = 200;
    };
  }
  TFiscDFe dfe_;
  std::string resposta_;
  std::vector<std::string> enviados_;
};

TEST_F(FamilyServices, StatusReadsTheAnswerAndTheWaitOfItsAverageTime) {
  auto& ws = dfe_.Configuracoes().WebServices();
  TStatus s(dfe_);
  resposta_ = "<retConsStatServX versao=\"4.00\" xmlns=\"urn:x\"><tpAmb>2</tpAmb><verAplic>SP_4</verAplic>"
              "<cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF><tMed>3</tMed>"
              "<xObs>obs</xObs></retConsStatServX>";
  // The wait follows the average time only when the settings ask.
  for (const auto& [ajusta, espera] : {std::pair{false, 77u}, {true, 3000u}}) {
    ws.AjustaAguardaConsultaRet = ajusta;
    ws.AguardarConsultaRet = 77;
    ASSERT_TRUE(s.Executar()) << s.Msg;
    EXPECT_EQ(ws.AguardarConsultaRet, espera);
  }
  EXPECT_EQ(s.TMed, 3);
  EXPECT_EQ(s.cUF, 35);
  EXPECT_EQ(s.verAplic, "SP_4");
  EXPECT_EQ(s.Msg, "Servico em Operacao\r\nobs");
  EXPECT_NE(enviados_.back().find("<consStatServX xmlns=\"urn:x\" versao=\"4.00\"><tpAmb>"), std::string::npos)
      << enviados_.back();
}

TEST_F(FamilyServices, ReceiptQueryPollsWhileInProcessUpToTheAttempts) {
  auto& ws = dfe_.Configuracoes().WebServices();
  ws.SetTentativas(3);
  ws.SetIntervaloTentativas(1500);
  ws.AguardarConsultaRet = 2000;
  std::vector<unsigned> esperas;
  auto anterior = EsperaConsultaRecibo();
  EsperaConsultaRecibo() = [&](unsigned ms) { esperas.push_back(ms); };
  const std::string emProcesso = "<retConsReciX versao=\"4.00\" xmlns=\"urn:x\"><tpAmb>2</tpAmb><nRec>1</nRec>"
                                 "<cStat>105</cStat><xMotivo>Em processamento</xMotivo></retConsReciX>";
  struct Caso {
    bool primeiraConta;
    size_t consultas;
  };
  // Tentativas further queries after the first, or Tentativas in all.
  for (const Caso& c : {Caso{false, 4}, Caso{true, 3}}) {
    enviados_.clear();
    esperas.clear();
    resposta_ = emProcesso;
    TRecibo r(dfe_);
    r.Recibo = "351000000000001";
    r.APrimeiraConta = c.primeiraConta;
    r.Consultar();
    EXPECT_EQ(enviados_.size(), c.consultas);
    std::vector<unsigned> esperado{2000};
    esperado.insert(esperado.end(), c.consultas - 1, 1500);
    EXPECT_EQ(esperas, esperado);
    EXPECT_EQ(r.cStat, 105);
    EXPECT_EQ(r.Msg, "Em processamento");
  }
  // A processed answer stops at once.
  enviados_.clear();
  resposta_ = "<retConsReciX versao=\"4.00\" xmlns=\"urn:x\"><tpAmb>2</tpAmb><cStat>104</cStat></retConsReciX>";
  TRecibo r(dfe_);
  r.Consultar();
  EXPECT_EQ(enviados_.size(), 1u);
  EXPECT_NE(enviados_[0].find("<consReciX xmlns=\"urn:x\" versao=\"4.00\"><tpAmb>2</tpAmb><nRec></nRec>"),
            std::string::npos)
      << enviados_[0];
  EsperaConsultaRecibo() = anterior;
}

}  // namespace
