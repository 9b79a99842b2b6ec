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

std::string Envelope(const std::string& body) {
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><Result>" + body +
         "</Result></soap:Body></soap:Envelope>";
}

// What a family base decides: one fixed endpoint and SOAP action.
class TFamily : public TDFeWebService {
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

class TStatus : public TServiceStatusBase<TFamily> {
 public:
  using TServiceStatusBase::TServiceStatusBase;

 protected:
  void DefinirDadosMsg() override { WriteStatusRequest(true, "X", "urn:x"); }
  bool TratarResposta() override {
    RetWS = ExtrairElementoSoap(RetornoWS, {"Result"});
    ReadStatusAnswer("X");
    return cStat == 107;
  }
};

// Answers "in process" until told otherwise.
class TReceipt : public TReceiptQueryBase<TFamily> {
 public:
  using TReceiptQueryBase::TReceiptQueryBase;
  bool firstCounts = false;
  void Query() { PollWhileInProcess(firstCounts); }

 protected:
  void DefinirDadosMsg() override { WriteReceiptRequest("urn:x", "X", taHomologacao, Recibo); }
  bool TratarResposta() override {
    TRetConsReciDFe r("X");
    r.XmlRetorno = ExtrairElementoSoap(RetornoWS, {"Result"});
    r.LerXML();
    CopyReceiptAnswer(r);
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
    dfe_.OnTransmit = [this](const std::string& data, const std::string&, const std::string&, const std::string&,
                             std::string& reply, int& http, int&) {
      sent_.push_back(data);
      reply = Envelope(answer_);
      http = 200;
    };
  }
  TFiscDFe dfe_;
  std::string answer_;
  std::vector<std::string> sent_;
};

TEST_F(FamilyServices, StatusReadsTheAnswerAndTheWaitOfItsAverageTime) {
  auto& ws = dfe_.Configuracoes().WebServices();
  TStatus s(dfe_);
  answer_ = "<retConsStatServX versao=\"4.00\" xmlns=\"urn:x\"><tpAmb>2</tpAmb><verAplic>SP_4</verAplic>"
              "<cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF><tMed>3</tMed>"
              "<xObs>obs</xObs></retConsStatServX>";
  // The wait follows the average time only when the settings ask.
  for (const auto& [adjust, wait] : {std::pair{false, 77u}, {true, 3000u}}) {
    ws.AjustaAguardaConsultaRet = adjust;
    ws.AguardarConsultaRet = 77;
    ASSERT_TRUE(s.Executar()) << s.Msg;
    EXPECT_EQ(ws.AguardarConsultaRet, wait);
  }
  EXPECT_EQ(s.TMed, 3);
  EXPECT_EQ(s.cUF, 35);
  EXPECT_EQ(s.verAplic, "SP_4");
  EXPECT_EQ(s.Msg, "Servico em Operacao\r\nobs");
  EXPECT_NE(sent_.back().find("<consStatServX xmlns=\"urn:x\" versao=\"4.00\"><tpAmb>"), std::string::npos)
      << sent_.back();
}

TEST_F(FamilyServices, ReceiptQueryPollsWhileInProcessUpToTheAttempts) {
  auto& ws = dfe_.Configuracoes().WebServices();
  ws.SetTentativas(3);
  ws.SetIntervaloTentativas(1500);
  ws.AguardarConsultaRet = 2000;
  std::vector<unsigned> waits;
  auto previous = EsperaConsultaRecibo();
  EsperaConsultaRecibo() = [&](unsigned ms) { waits.push_back(ms); };
  const std::string inProcess = "<retConsReciX versao=\"4.00\" xmlns=\"urn:x\"><tpAmb>2</tpAmb><nRec>1</nRec>"
                                 "<cStat>105</cStat><xMotivo>Em processamento</xMotivo></retConsReciX>";
  struct Case {
    bool firstCounts;
    size_t queries;
  };
  // Tentativas further queries after the first, or Tentativas in all.
  for (const Case& c : {Case{false, 4}, Case{true, 3}}) {
    sent_.clear();
    waits.clear();
    answer_ = inProcess;
    TReceipt r(dfe_);
    r.Recibo = "351000000000001";
    r.firstCounts = c.firstCounts;
    r.Query();
    EXPECT_EQ(sent_.size(), c.queries);
    std::vector<unsigned> expected{2000};
    expected.insert(expected.end(), c.queries - 1, 1500);
    EXPECT_EQ(waits, expected);
    EXPECT_EQ(r.cStat, 105);
    EXPECT_EQ(r.Msg, "Em processamento");
  }
  // A processed answer stops at once.
  sent_.clear();
  answer_ = "<retConsReciX versao=\"4.00\" xmlns=\"urn:x\"><tpAmb>2</tpAmb><cStat>104</cStat></retConsReciX>";
  TReceipt r(dfe_);
  r.Query();
  EXPECT_EQ(sent_.size(), 1u);
  EXPECT_NE(sent_[0].find("<consReciX xmlns=\"urn:x\" versao=\"4.00\"><tpAmb>2</tpAmb><nRec></nRec>"),
            std::string::npos)
      << sent_[0];
  EsperaConsultaRecibo() = previous;
}

}  // namespace
