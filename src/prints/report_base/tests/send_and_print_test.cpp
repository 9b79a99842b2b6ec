// Sending with printing: only the documents SEFAZ confirmed are printed,
// against the loopback SEFAZ.
#include "nfe/testing/sefaz_fixture.h"
#include "platform/base/testing/schema_sets.h"
#include "prints/report_base/tests/fake_danfe.h"

namespace quinvo::nfe::test {

class EnvioComImpressao : public SefazBase {
 protected:
  void SetUp() override {
    SefazBase::SetUp();
    esperaAntes_ = EsperaConsultaRecibo();
    EsperaConsultaRecibo() = [](unsigned) {};
  }
  void TearDown() override { EsperaConsultaRecibo() = esperaAntes_; }
  std::function<void(unsigned)> esperaAntes_;
};

TEST_F(EnvioComImpressao, PrintsOnlyConfirmedDocumentsInListOrder) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  prints::test::FakeDANFe danfe;
  nfe_->SetDANFE(&danfe);
  Cenario(R"({"autorizacao": "async", "retautorizacao": ["104"], "protocolos": ["100", "539", "100"]})");
  NotaFiscal& a = NovaNota(20);
  NotaFiscal& b = NovaNota(21);
  NotaFiscal& c = NovaNota(22);
  ASSERT_TRUE(nfe_->Enviar("9", true, false, false));
  ASSERT_TRUE(a.Confirmada());
  ASSERT_FALSE(b.Confirmada());
  ASSERT_TRUE(c.Confirmada());
  EXPECT_EQ(danfe.Operacoes(), (std::vector<std::string>{"ImprimirDANFE:" + a.NumID(), "ImprimirDANFE:" + c.NumID()}));

  // Not asked to print: nothing printed.
  nfe_ = NovoComponente();
  nfe_->SetDANFE(&danfe);
  danfe.Chamadas.clear();
  Cenario(R"({"autorizacao": "100"})");
  NovaNota(23);
  ASSERT_TRUE(nfe_->Enviar("10", false, true, false));
  EXPECT_TRUE(danfe.Chamadas.empty());

  // No printer linked: the send result all the same.
  nfe_ = NovoComponente();
  NovaNota(24);
  EXPECT_TRUE(nfe_->Enviar("11", true, true, false));
  EXPECT_TRUE(nfe_->NotasFiscais().Items(0).Confirmada());
}

}  // namespace quinvo::nfe::test
