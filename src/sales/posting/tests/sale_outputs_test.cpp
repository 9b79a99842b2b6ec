// What the sale modules reach of the fiscal data module through the slots it
// fills: the shared text engine and label driver, the national-standard
// check and the DANFSe outputs of a stored NFS-e.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prints/templates/fisc_nfsex_danfse_fr.h"  // the NFS-e model before any Qt header
#include "prints/nfse/fisc_nfsex_danfse_class.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfse/component/fisc_nfsex.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "sales/common/sale_slots.h"
#include "sales/posting/data/nfse_outputs.h"

namespace quinvo {
namespace {

struct SaidasDaVenda : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-saidas-venda"};
  void SetUp() override { paths::SetRoot(raiz.Path()); }
  void TearDown() override {
    delete MD_Comum;
    paths::ResetRoot();
  }
};

TEST_F(SaidasDaVenda, TheEnginesAreTheModulesWhileItExists) {
  const vendas::SlotsVenda& s = vendas::Slots();
  EXPECT_EQ(vendas::Pede(s.RDprintComum), nullptr);
  EXPECT_EQ(vendas::Pede(s.EtiquetadoraComum), nullptr);
  EXPECT_FALSE(vendas::NFSePadraoNacional());
  TMD_Comum* m = CriaMD_Comum(nullptr);
  EXPECT_EQ(vendas::Pede(s.RDprintComum), m->RDprint1);
  EXPECT_EQ(vendas::Pede(s.EtiquetadoraComum), m->FiscETQ1);
  m->FiscNFSeX1->SetProvedor(nfse::proPadraoNacional, nfse::ve100);
  EXPECT_TRUE(vendas::NFSePadraoNacional());
}

TEST_F(SaidasDaVenda, WithoutTheNoteInTheNFSeComponentThePdfAndPrintFailuresAreTold) {
  vendas::NFSeConcluida n;
  n.Movimento = "NFSe";
  n.NumeroDocumento = "31";
  n.Cliente = "Cliente Teste";
  n.PastaMunicipal = vendas::PastaNFSeMunicipal(PastaXMLNFe, 1);
  n.PastaNacional = vendas::PastaNFSeNacional(PastaXMLNFe, 1);
  std::vector<std::string> mensagens;
  std::vector<vendas::EmailVenda> emails;
  vendas::SaidasNFSe s = vendas::SaidasNFSeDoPrograma();  // the module's NFS-e component and DANFSe printer
  s.mensagem = [&](const std::string& t) { mensagens.push_back(t); };
  s.email = [&](const vendas::EmailVenda& e) { emails.push_back(e); };
  ui::Screen->SetPixelsPerInchOverride(144);
  vendas::ImprimirEEnviarNFSe(n, s);
  ui::Screen->SetPixelsPerInchOverride(0);
  // The module's template printer is linked to its NFS-e component; this
  // municipal note was never loaded into the component's list.
  const std::string semNota = "Nenhuma NFS-e carregada para a impressão.";
  EXPECT_EQ(mensagens, (std::vector<std::string>{
                           "Não foi possível gerar o PDF da NFS-e.\r\n" + semNota +
                               "\r\nVocê poderá gerar o PDF posteriormente através de NFSaídas.",
                           "Não foi possível imprimir a NFS-e.\r\n" + semNota +
                               "\r\nVocê poderá imprimir a nota posteriormente através de NFSaídas."}));
  ASSERT_EQ(emails.size(), 1u);
  EXPECT_EQ(emails[0].Anexos(), PastaXMLNFe + "1_XML_PDF_NFSe\\31-nfse.XML;" + PastaXMLNFe + "1_XML_PDF_NFSe\\31-nfse.pdf");
  ASSERT_NE(MD_Comum, nullptr);
  EXPECT_EQ(MD_Comum->FiscNFSeXDANFSeRL1->PathPDFGravado(), PastaXMLNFe + "1_XML_PDF_NFSe\\");
  // The DANFSe keeps the screen's scale (field 102 empty: the scale switch on).
  EXPECT_TRUE(MD_Comum->FiscNFSeXDANFSeRL1->AlterarEscalaPadrao);
  EXPECT_EQ(MD_Comum->FiscNFSeXDANFSeRL1->NovaEscala, 144);
}

TEST_F(SaidasDaVenda, TheConclusionsDanfseDoesNotKeepTheMarksOfAnEarlierPrint) {
  // The register's reprint of a cancelled national note left its marks on
  // the module's shared printer.
  TMD_Comum* m = CriaMD_Comum(nullptr);
  prints::TFiscNFSeXDANFSeRL& p = *m->FiscNFSeXDANFSeRL1;
  p.Cancelada = true;
  p.TipoDANFSE = prints::tpPadraoNacional;
  p.Prefeitura = "OUTRA CIDADE";
  std::vector<std::string> campos(120);
  campos[74] = "PREFEITURA DE CAMPINAS";
  std::string texto;
  for (const std::string& c : campos) texto += c + "|";
  const std::string antes = TextoEmpresa;
  TextoEmpresa = texto;
  vendas::NFSeConcluida n;
  n.Movimento = "NFSe";
  n.NumeroDocumento = "57";
  n.PastaMunicipal = vendas::PastaNFSeMunicipal(PastaXMLNFe, 1);
  n.PastaNacional = vendas::PastaNFSeNacional(PastaXMLNFe, 1);
  vendas::SaidasNFSe s = vendas::SaidasNFSeDoPrograma();
  s.mensagem = [](const std::string&) {};
  s.email = [](const vendas::EmailVenda&) {};
  vendas::ImprimirEEnviarNFSe(n, s);
  TextoEmpresa = antes;
  EXPECT_FALSE(p.Cancelada);
  EXPECT_EQ(p.TipoDANFSE, prints::tpGeral);
  EXPECT_EQ(p.Prefeitura, "PREFEITURA DE CAMPINAS");
}

}  // namespace
}  // namespace quinvo
