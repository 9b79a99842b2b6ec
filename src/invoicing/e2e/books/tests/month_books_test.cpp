// The books of March 2024 from sales stored the way a user stores them: a
// registered client and product, each sale's lines entered through the
// items page, its NF-e signed and authorised by the loopback SEFAZ on the
// issue page, CONCLUIR posting it; then the ICMS/IPI press and the
// PIS/COFINS press through their forms, each PIS/COFINS file mailed to the
// accountant through the loopback SMTP server. Output in test-output/books/:
// FISCAL/ and PISCOFINS/ (the files of the presses), nfe/<key>-nfe.xml of
// each NF-e of the month, mail/*.eml.
// The NF-e helpers come before the window toolkit, whose "emit" keyword would
// hide a field of theirs.
#include "nfe/testing/sefaz_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/tabledata/testing/test_database.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/nfe_issue/forms/vendas_web_service_nfe_form.h"
#include "invoicing/e2e/testing/sale_road_fixture.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "invoicing/nfe_issue/testing/empresa_row.h"
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"
#include "platform/base/clock.h"
#include "platform/base/testing/test_output.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/db/query.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "registries/clients/data/client_store.h"
#include "registries/common/sql_rows.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/item_entry.h"
#include "sales/posting/data/number_menu.h"
#include "sales/posting/data/vendas_comum.h"
#include "sped/books/forms/manut_forms.h"
#include "sped/books/forms/sped_fiscal_forms.h"
#include "sped/books/forms/sped_piscofins_forms.h"
#include "sped/books/testing/books_fixture.h"
#include "support/forms/enviar_email_form.h"
#include "support/mail_accounts.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;
using sped::books::testing_books::Campos;
using sped::books::testing_books::ExpectBloco9;
using sped::books::testing_books::Linhas;
using sped::books::testing_books::Todas;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;

using invoicing::test::kContaLoja;
constexpr const char* kContador = "contador@escritorioexemplo.com.br";

fs::path Saida() { return test_output::Folder("books"); }

class MesDeMarco : public invoicing::test::EstradaDaVenda {
 protected:
  MesDeMarco() : EstradaDaVenda("quinvo-books-month") {}
  std::string PastaDoCorreio() const override { return "books-month"; }

  // The company's certificate, valid since before the month of the books.
  void Empresa() {
    crypto::testing::CertSpec co;
    co.cn = "EMPRESA TESTE LTDA:11222333000181";
    co.ou = "Certificado PJ A1";
    co.cnpj_othername = "11222333000181";
    co.not_before_days = -1500;
    const auto& pki = crypto::testing::TestPki::Shared();
    const auto pfx = pki.Pfx(pki.Issue(co), invoicing::test::kSenhaCertificado);
    crypto::PfxFolderStore loja(paths::Sub("Certificados") / "My");
    invoicing::test::SerieCertificado =
        loja.Import(std::string(pfx.begin(), pfx.end()), invoicing::test::kSenhaCertificado).pfx_file.stem();
    MD_Comum->FiscNFe1->Configuracoes().Geral().SetSSLLib(dfe::libWinCrypt);
    invoicing::test::Empresa e;
    e.Campo(91, "SIM");
    e.Campo(37, "1,65");
    e.Campo(38, "7,60");
    company_testing::MantemReforma([&] { invoicing::test::GravaECarregaEmpresa(banco_->Conexao(), e, 3); });
  }

  void Registros() {
    RegistraContaEmail();
    cliente_ = GravaClienteExemplo();
    RegistraProduto();
    if (HasFatalFailure()) return;
    banco_->Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('VENDA DE MERCADORIA', "
                    "'5.102', 'SDE')");
    banco_->Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 1233)");
  }

  // One sale of `qtde` units at 50,00 on day `dia` of March 2024, through
  // the items page, the issue page and CONCLUIR; its access key.
  std::string Vende(int dia, int qtde) {
    ScopedClock relogio(EncodeDateTime(2024, 3, dia, 10, 20, 30));
    ScriptedDialogs s;
    s.OnUnexpected = [](const std::string& o_que) { ADD_FAILURE() << "diálogo inesperado: " << o_que; };
    ClienteEscolhido(cliente_);
    const std::string total = std::to_string(qtde * 50) + ",00", icms = std::to_string(qtde * 9) + ",00";
    char data[16];
    std::snprintf(data, sizeof data, "%02d/03/2024", dia);
    invoicing::TVendasWebServiceNFeForm1* pagina = nullptr;
    vendas::Slots().LerTelaVenda = [&pagina, total, icms, data = std::string(data)] {
      vendas::TelaVenda t = invoicing::test::TelaDeSaidaComNFe(pagina, total, icms, data);
      t.Vencimentos.Parcelas = {{"A", "30/04/2024", total, "TERÇA"}};
      t.Vencimentos.Faturamento = vendas::TipoFaturamento::Boleto;
      return t;
    };
    local_->TbVendasItensTMP->Open();
    const sales::ItemCompletoDigitado e = ItemP1(std::to_string(qtde), "50,00", total);
    EXPECT_TRUE(sales::LancarItemCompleto(e, sales::DestinoDoPrograma(), {}).lancado);
    vendas::RecalcularValoresItem(nullptr);
    // The number the wizard shows: the counter's next one.
    vendas::VendaAtual.NumeroDocumentoVenda =
        std::to_string(vendas::ProximoNumeroDocumento(*MD->ZConnection1, CodEmpresaAtual, "SAÍDA").value_or(0));
    ui::TForm dono{nullptr, "Vendas1Form1", "Vendas"};
    pagina = PaginaDeEmissao(dono);
    vendas::VendaAtual.QtdeParcelas = 1;
    pagina->Show();
    Pick(pagina->ComboBox1, "1-NFE NORMAL");
    Click(pagina->SpeedButton1);
    EXPECT_EQ(pagina->Edit3->Text().size(), 44u) << s.LastText();
    Click(pagina->SpeedButton3);
    EXPECT_EQ(pagina->StatusRetornoNFe, 100) << s.LastText();
    const std::string chave = pagina->Edit3->Text();
    // First the service-order menu (the setting was never chosen, so it is
    // offered): "OK" with no copy chosen prints nothing.
    s.Modal<sales::entry::TMenuVendasOrdemServicoForm1>([](sales::entry::TMenuVendasOrdemServicoForm1& m) { Click(m.BitBtn1); });
    s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
    s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& f) { f.Close(); });
    vendas::ConcluirVenda(nullptr);
    ui::testing::Drain();
    s.ExpectAllUsed();
    delete pagina;
    vendas::Slots().LerTelaVenda = nullptr;
    return chave;
  }

  int cliente_ = 0;
};

void Copia(const fs::path& de, const fs::path& para, const std::string& extensao = {}) {
  fs::create_directories(para);
  for (const auto& e : fs::directory_iterator(de))
    if (e.is_regular_file() && (extensao.empty() || e.path().extension() == extensao))
      fs::copy_file(e.path(), para / e.path().filename(), fs::copy_options::overwrite_existing);
}

TEST_F(MesDeMarco, TheSalesOfTheMonthBecomeBothBooks) {
  Empresa();
  Registros();
  const std::vector<std::string> chaves = {Vende(5, 2), Vende(12, 3)};
  for (const auto& k : chaves) ASSERT_EQ(k.size(), 44u);

  // The company's settings, the accountant, the items' classification and
  // a purchase invoice of the month (the incoming invoices are kept elsewhere).
  banco_->Executa("INSERT INTO CadEmpresasSped (CodEmpresa, ArqSpedFiscal, BlocoSpedFiscal, ArqSpedPISCOFINS, "
                  "BlocoSpedPISCOFINS, IndAtiv_BL0_PICO, CodIndIncTribPer_BL0_PICO, CodIndCritEscrAp_BL0_PICO, "
                  "IndCredito_BLM_PICO, IndOpUtilCredDispPer_BLM_PICO) VALUES (1, 'S', '|0|C||||H|K||', 'S', "
                  "'|0||C|||M|1|', '2', '1', '9', '0', '0')");
  banco_->Executa("INSERT INTO CadEmpresasCont (Nome_Cont, CPF_Cont, CRC_Cont, CNPJ_Cont, Cep_Cont, Endereco_Cont, "
                  "Numero_Cont, Bairro_Cont, DDD_Cont, Fone_Cont, Email_Cont, CodMunicipio_Cont) VALUES ('MARIA "
                  "CONTADORA', '12345678909', '1SP123456', '', '01001000', 'RUA DOS CONTADORES', '10', 'CENTRO', "
                  "'11', '33335555', 'contador@escritorioexemplo.com.br', 3550308)");
  for (const auto& r : std::vector<std::pair<std::string, std::string>>{{"5.102", "000"}, {"5102", "000"}}) {
    banco_->Executa("INSERT INTO VendasItensEFDFiscal (CFOP, CST, TipoItem, MovFisica, CSTIPI, CSTPIS, CSTCofins) "
                    "VALUES ('" + r.first + "', '" + r.second + "', '0', 'S', '53', '01', '01')");
    banco_->Executa("INSERT INTO VendasItensEFDPISCOFINS (CFOP, CST, TipoItem, MovFisica, CSTIPI, CSTPIS_BLC, "
                    "CSTCofins_BLC, CodContrSocial) VALUES ('" + r.first + "', '" + r.second +
                    "', '0', 'S', '53', '01', '01', '01')");
  }
  banco_->Executa("INSERT INTO NFEntradas (CodEmpresa, DataEntrada, ValorNF, ValorICMS, ValorIPI) VALUES (1, "
                  "'2024-03-08', 100, 12, 0)");

  ScopedClock relogio(EncodeDateTime(2024, 4, 2, 9, 0, 0));
  ScriptedDialogs s;
  {
    sped::books::TGerarSpedFISCALForm1 f(nullptr);
    f.Show();
    ASSERT_TRUE(sped::books::testing_books::PreencheSpedFiscal(
        f, sped::books::testing_books::OpcoesMarco(),
        [](ui::TComboBox* c, const std::string& v) { return Pick(c, v); }));
    ASSERT_TRUE(Click(f.SpeedButton1));
    ASSERT_EQ(s.LastText().rfind("Arquivo criado com sucesso em ", 0), 0u) << s.LastText();
  }
  const fs::path fiscal = sped::books::PastaSpedFiscal();
  const auto k = Linhas(fiscal / "Bloco_K_01032024_31032024.txt");
  ExpectBloco9(k);
  // The month's debits are the ICMS of its NF-e: 18 + 27, less the credit of 12.
  const auto e110 = Campos(Todas(k, "E110").at(0));
  EXPECT_EQ(e110[2], "45,00");
  EXPECT_EQ(e110[6], "12,00");
  EXPECT_EQ(e110[13], "33,00");
  // One position of the product per day it was sold, dated at the month's end.
  const auto k200 = Todas(k, "K200");
  ASSERT_EQ(k200.size(), 2u);
  EXPECT_EQ(Campos(k200[0])[4], "2,000");
  EXPECT_EQ(Campos(k200[1])[4], "3,000");
  EXPECT_EQ(Campos(k200[1])[2], "31032024");
  ExpectBloco9(Linhas(fiscal / "Bloco_H_01032024_31032024.txt"));

  {
    sped::books::TGerarSpedPISCOFINSForm1 f(nullptr);
    f.Show();
    f.MaskEdit1->SetText("01/03/2024");
    f.MaskEdit2->SetText("31/03/2024");
    ASSERT_TRUE(Pick(f.ComboBox1, 3));
    ASSERT_TRUE(Pick(f.ComboBox2, 0));
    ASSERT_TRUE(Pick(f.ComboBox4, "1 - Saída"));
    ASSERT_TRUE(Pick(f.ComboBox5, 0));
    ASSERT_TRUE(Pick(f.ComboBox6, 0));
    ASSERT_TRUE(Pick(f.ComboBox7, "1 - Saída"));
    ASSERT_TRUE(Pick(f.ComboBox8, 0));
    for (int i = 0; i < 4; ++i)
      s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& m) {
        m.ComboBox1->SetText(kContaLoja);
        m.ComboBox2->SetText(kContador);
        Click(m.BitBtn1);
      });
    ASSERT_TRUE(Click(f.SpeedButton1));
    ui::testing::Drain();
  }
  const fs::path pis = sped::books::PastaSpedPISCOFINS();
  const char* nomes[] = {"EFD_PISCOFINS_Bloco0_Saida_01032024_31032024.txt",
                         "EFD_PISCOFINS_BlocoC_Saida_NFRegular_01032024_31032024.txt",
                         "EFD_PISCOFINS_BlocoM_Saida_01032024_31032024.txt",
                         "EFD_PISCOFINS_Bloco1_Saida_NFRegular_01032024_31032024.txt"};
  for (const char* n : nomes) ExpectBloco9(Linhas(pis / n));
  const auto c = Linhas(pis / nomes[1]);
  const auto c100 = Todas(c, "C100");
  ASSERT_EQ(c100.size(), 2u);
  std::vector<std::string> chv;
  for (const auto& l : c100) chv.push_back(Campos(l)[9]);
  std::sort(chv.begin(), chv.end());
  std::vector<std::string> esperadas = chaves;
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(chv, esperadas);
  const auto um = Campos(Todas(Linhas(pis / nomes[3]), "1900").at(0));
  EXPECT_EQ(um[7], "250,00");
  EXPECT_EQ(Campos(c100[0])[12], Campos(c100[0])[16]);  // VL_DOC: the goods, no freight nor taxes on top
  EXPECT_EQ(um[8], "2");
  // The posting kept each invoice's own total: the file's sums come from it.
  const auto totais = registries::sql::First(
      banco_->Conexao(), "SELECT SUM(TotalGeral), MIN(TotalGeral) FROM Vendas WHERE Situacao = 'NF'");
  ASSERT_TRUE(totais);
  EXPECT_NEAR((*totais)[0].ToDouble(), 250, 1e-6);
  EXPECT_GT((*totais)[1].ToDouble(), 0);
  const auto msgs = smtp_->Messages();
  ASSERT_EQ(msgs.size(), 4u);
  for (const auto& m : msgs) {
    EXPECT_EQ(m["headers"]["To"], kContador);
    EXPECT_EQ(m["attachments"].size(), 1u);
  }

  // A sale whose items were lost comes back from its stored NF-e.
  banco_->Executa("DELETE FROM VendasItens WHERE NumeroVenda = (SELECT MIN(NumeroVenda) FROM Vendas)");
  banco_->Executa("DELETE FROM VendasCodFiscalOP WHERE NumeroVenda = (SELECT MIN(NumeroVenda) FROM Vendas)");
  {
    sped::books::TGerarSpedFISCALManutForm1 m(nullptr);
    m.Show();
    m.MaskEdit1->SetText("01/03/2024");
    m.MaskEdit2->SetText("31/03/2024");
    ASSERT_TRUE(Click(m.BitBtn1));
    ASSERT_EQ(m.ZQuery1->RecordCount(), 2);
    m.ZQuery1->First();
    EXPECT_EQ(m.ZQuery2->RecordCount(), 0);
    ASSERT_TRUE(Click(m.SpeedButton2));
    ASSERT_EQ(m.ZQuery2->RecordCount(), 1) << s.LastText();
    EXPECT_EQ(registries::sql::Text(m.ZQuery2->FieldByName("SitTributaria")->AsVariant()), "000");
    EXPECT_EQ(registries::sql::Text(m.ZQuery2->FieldByName("CodGrupo")->AsVariant()), "LANCLIVRE");
    auto r = registries::sql::First(banco_->Conexao(),
                                    "SELECT CodFiscalOP, NatOperacao FROM VendasCodFiscalOP WHERE NumeroVenda = "
                                    "(SELECT MIN(NumeroVenda) FROM Vendas)");
    ASSERT_TRUE(r);
    EXPECT_EQ(registries::sql::Text((*r)[0]), "5102");
    // The stored file gone: the user is told.
    const fs::path xml = paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2024\\3");
    fs::rename(xml / (chaves[0] + "-nfe.xml"), xml / "guardado.xml");
    ASSERT_TRUE(Click(m.SpeedButton2));
    EXPECT_EQ(s.LastText(), "XML não encontrado!");
    fs::rename(xml / "guardado.xml", xml / (chaves[0] + "-nfe.xml"));
  }

  // What the month leaves for the checks outside.
  fs::remove_all(Saida());
  Copia(fiscal, Saida() / "FISCAL");
  Copia(pis, Saida() / "PISCOFINS");
  Copia(smtp_->out(), Saida() / "mail", ".eml");
  fs::create_directories(Saida() / "nfe");
  const fs::path xml = paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2024\\3");
  for (const auto& k : chaves) {
    ASSERT_TRUE(fs::exists(xml / (k + "-nfe.xml"))) << k;
    fs::copy_file(xml / (k + "-nfe.xml"), Saida() / "nfe" / (k + "-nfe.xml"), fs::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace quinvo
