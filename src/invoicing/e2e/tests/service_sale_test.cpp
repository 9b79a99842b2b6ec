// A sale of services concluded by the program's CONCLUIR: the NFS-e sale is
// stored and its DANFSe goes to the fiscal data module's NFS-e component and
// printer, the routines the program installs in the sale slots, before the
// mail form opens with the files of the municipal folder.
#include "invoicing/e2e/tests/main_road_fixture.h"
#include "platform/os/paths.h"

namespace quinvo {
namespace {

using namespace sale_road;

TEST_F(CaminhoPrincipal, AServiceSaleIsStoredAndItsNFSeGoesToTheFiscalModulesPrinter) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  const int cliente = EmpresaClienteEProduto();
  if (HasFatalFailure()) return;
  banco_->Executa("UPDATE OR INSERT INTO CadEmpresas (CodEmpresa, NumeroRPS) VALUES (1, 7) MATCHING (CodEmpresa)");
  ASSERT_FALSE(ClienteEscolhido(cliente).IsEmpty());
  // The wizard's pages of a municipal NFS-e that its page already sent.
  vendas::Slots().LerTelaVenda = [] {
    vendas::TelaVenda t;
    t.Cliente.Movimento = "NFSe";
    t.Servicos = {true, "CNAE PRINCIPAL|6201501|0107", "2", "1.000,00", "20,00", "Desenvolvimento"};
    t.NFSe = {true, "1-Tributado no município", "55", "9988", "AB12"};
    return t;
  };
  vendas::VendaAtual.NumeroDocumentoVenda = "31";
  std::string anexos;
  s.Modal<support::TEnviarEmailForm1>([&anexos](support::TEnviarEmailForm1& f) {
    anexos = f.Edit2->Text();
    f.Close();
  });
  vendas::ConcluirVenda(nullptr);
  ui::testing::Drain();

  EXPECT_EQ(Valor("SELECT COUNT(*) FROM Vendas WHERE Situacao = 'NFSE' AND NumeroNFSe = 31").ToInt64(), 1);
  EXPECT_EQ(Valor("SELECT NumeroRPS FROM CadEmpresas WHERE CodEmpresa = 1").ToInt64(), 8);
  // The note was never loaded into the module's NFS-e component here (its
  // page does that when it sends the RPS): the module's printer tells so for
  // the PDF and the print, and the sale stays stored.
  const std::string semNota = "Nenhuma NFS-e carregada para a impressão.";
  EXPECT_TRUE(s.Shown("Não foi possível gerar o PDF da NFS-e.\r\n" + semNota +
                      "\r\nVocê poderá gerar o PDF posteriormente através de NFSaídas."))
      << s.LastText();
  EXPECT_TRUE(s.Shown("Não foi possível imprimir a NFS-e.\r\n" + semNota +
                      "\r\nVocê poderá imprimir a nota posteriormente através de NFSaídas."));
  // The mail shows the attachments where they are on this machine.
  EXPECT_EQ(anexos, paths::Resolve(PastaXMLNFe + "1_XML_PDF_NFSe\\31-nfse.XML").string() + ";" +
                        paths::Resolve(PastaXMLNFe + "1_XML_PDF_NFSe\\31-nfse.pdf").string());
  s.ExpectAllUsed();
  EXPECT_EQ(vendas::VendaAtual.PaginaVenda, 0);
}

}  // namespace
}  // namespace quinvo
