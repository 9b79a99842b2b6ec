// The NF-e component of the fiscal data module mails through its SMTP
// component: the document's XML reaches the server byte for byte.
#include "core/tabledata/table_modules.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/crypto/encoding.h"
#include "platform/report/testing/pdf_tools.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "support/mail_accounts.h"
#include "support/tests/fixture.h"

#include <filesystem>
#include <fstream>

namespace quinvo::support {
namespace {

struct EmailNFeSmtp : testing::SupportTest {
  EmailNFeSmtp() : SupportTest({"CadEmail", "CadEmpresas"}, "nfe") {}

  // The company's account on the loopback server and one signed note.
  nfe::NotaFiscal& ContaENota(int nNF) {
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
    n.NFe().Ide.nNF = nNF;
    n.GerarXML();
    return n;
  }
};

// A printer whose event print writes a small PDF into its folder.
struct EventPrinter : prints::TFiscDFeDANFeReport {
  void ImprimirEVENTOPDF(nfe::TNFe*) override {
    const std::filesystem::path arq = std::filesystem::path(PathPDF()) / "evento.pdf";
    std::filesystem::create_directories(arq.parent_path());
    std::ofstream(arq, std::ios::binary) << report::testing::MinimalPdf("evento");
    SetArquivoPDF(arq.string());
  }
};

TEST_F(EmailNFeSmtp, DocumentXmlGoesThroughTheFiscalDataModule) {
  nfe::NotaFiscal& n = ContaENota(10);
  n.EnviarEmail("cliente@exemplo.com.br", "NF-e 10", nullptr, false);

  auto msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["headers"]["From"], "ABC Comercio Ltda <nfe@abc.com.br>");
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "NF-e 10");
  ASSERT_EQ(msgs[0]["attachments"].size(), 1u);
  EXPECT_EQ(msgs[0]["attachments"][0]["name"], n.NumID() + "-nfe.xml");
  EXPECT_EQ(*crypto::Base64Decode(msgs[0]["attachments"][0]["data"].get<std::string>()), n.XMLOriginal());
}


// The event's request XML and the printer's PDF both reach the server; with a
// printer that cannot print events nothing is sent at all.
TEST_F(EmailNFeSmtp, EventXmlAndPdfGoThroughTheFiscalDataModule) {
  nfe::NotaFiscal& n = ContaENota(11);
  nfe::TFiscNFe& fisc = *MD_Comum->FiscNFe1;
  auto& ev = fisc.EventoNFe().Evento.New().InfEvento;
  ev.chNFe = n.NumID();
  ev.CNPJ = n.NFe().Emit.CNPJCPF;
  ev.tpEvento = dfe::teCCe;
  ev.nSeqEvento = 1;
  ev.dhEvento = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  ev.detEvento.xCorrecao = "Correcao do endereco do destinatario";

  prints::TFiscDFeDANFeReport semEvento;  // the base printer keeps the "not implemented" stop
  fisc.SetDANFE(&semEvento);
  try {
    fisc.EnviarEmailEvento("cliente@exemplo.com.br", "Carta de correção");
    ADD_FAILURE() << "the base printer has no event print";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("ImprimirEVENTOPDF não implementado em: ", 0), 0u) << e.what();
  }
  EXPECT_TRUE(smtp->Messages().empty());

  EventPrinter danfe;
  const std::filesystem::path pasta = std::filesystem::temp_directory_path() / "quinvo_event_mail_pdf";
  danfe.SetPathPDF(pasta.string());
  fisc.SetDANFE(&danfe);
  TStrings cc{"fiscal@exemplo.com.br"};
  fisc.EnviarEmailEvento("cliente@exemplo.com.br", "Carta de correção", nullptr, &cc);
  fisc.SetDANFE(nullptr);

  auto msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "Carta de correção");
  const std::string id = fisc.EventoNFe().Evento.Items(0).InfEvento.id.substr(2);
  ASSERT_EQ(msgs[0]["attachments"].size(), 2u);
  EXPECT_EQ(msgs[0]["attachments"][0]["name"], id + "-procEventoNFe.xml");
  EXPECT_EQ(*crypto::Base64Decode(msgs[0]["attachments"][0]["data"].get<std::string>()), fisc.EventoNFe().XmlEnvio);
  EXPECT_EQ(msgs[0]["attachments"][1]["name"], "evento.pdf");
  EXPECT_EQ(crypto::Base64Decode(msgs[0]["attachments"][1]["data"].get<std::string>())->rfind("%PDF-1.4", 0), 0u);
  std::filesystem::remove_all(pasta);
}

}  // namespace
}  // namespace quinvo::support
