// The NF-e component of the fiscal data module mails through its SMTP
// component: the document's XML reaches the server byte for byte.
#include "core/tabledata/table_modules.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/crypto/encoding.h"
#include "support/mail_accounts.h"
#include "support/tests/fixture.h"

namespace quinvo::support {
namespace {

struct EmailNFeSmtp : testing::SupportTest {
  EmailNFeSmtp() : SupportTest({"CadEmail"}, "nfe") {}
};

TEST_F(EmailNFeSmtp, DocumentXmlGoesThroughTheFiscalDataModule) {
  Conta("nfe@abc.com.br", "127.0.0.1", "TLS", testing::kSenhaSmtp);
  db::Table& contas = *MD_Tb_Cad->ZTbCadEmail;
  contas.Open();
  const ConfiguracaoEmail cfg = ConfiguracaoEmail::Le();
  ConfiguraConta(*MD_Comum->DIZiRare1, contas, cfg, SenhaDeLogin(contas, cfg), "ABC Comercio Ltda");

  nfe::TFiscNFe& fisc = *MD_Comum->FiscNFe1;
  fisc.Configuracoes().Arquivos().Salvar = false;
  nfe::NotaFiscal& n = fisc.NotasFiscais().Add();
  nfe::test::FillNFe(n.NFe());
  nfe::test::FillDummySignature(n.NFe());
  n.NFe().Ide.nNF = 10;
  n.GerarXML();
  n.EnviarEmail("cliente@exemplo.com.br", "NF-e 10", nullptr, false);

  auto msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["headers"]["From"], "ABC Comercio Ltda <nfe@abc.com.br>");
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "NF-e 10");
  ASSERT_EQ(msgs[0]["attachments"].size(), 1u);
  EXPECT_EQ(msgs[0]["attachments"][0]["name"], n.NumID() + "-nfe.xml");
  EXPECT_EQ(*crypto::Base64Decode(msgs[0]["attachments"][0]["data"].get<std::string>()), n.XMLOriginal());
}

}  // namespace
}  // namespace quinvo::support
