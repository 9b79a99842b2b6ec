// The main road of a sale, headless, on an embedded database with the whole
// schema: a client and a product registered through their registries, a
// two-item sale entered through the items page's entry, its NF-e built, signed and
// authorised by the loopback SEFAZ on the wizard's issue page, CONCLUIR
// storing it, the DANFE written as PDF and the mail to the client reaching
// the loopback SMTP server with the XML and the PDF. Output in
// test-output/e2e/: quinvo.fdb, <key>-nfe.xml (nfeProc) and <key>-nfe.pdf.
// An order finished with its NF-e goes on as an invoice.
#include "invoicing/e2e/tests/main_road_fixture.h"

namespace quinvo {
namespace {

using namespace sale_road;

// An outgoing NF-e of `total` with its ICMS, issued on 10/03/2026.
vendas::TelaVenda TelaDaVenda(const invoicing::TVendasWebServiceNFeForm1* pagina, const std::string& total,
                              const std::string& icms) {
  return invoicing::test::TelaDeSaidaComNFe(pagina, total, icms, "10/03/2026");
}

TEST_F(CaminhoPrincipal, ASaleBecomesAnAuthorisedStoredAndMailedNFe) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  s.OnUnexpected = [](const std::string& o_que) { ADD_FAILURE() << "diálogo inesperado: " << o_que; };

  // Registries: the company, the mail account of the shop, the client, the product.
  EmpresaDada();
  RegistraContaEmail();
  const int cliente = RegistraCliente();
  RegistraProduto();
  ASSERT_EQ(Valor("SELECT COUNT(*) FROM CadProdutos WHERE CodProduto = 'P1'").ToInt64(), 1) << s.LastText();
  banco_->Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('VENDA DE MERCADORIA', "
                  "'5.102', 'SDE')");
  banco_->Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 1233)");

  // The client page: the client chosen is the current row of the client query.
  ASSERT_FALSE(ClienteEscolhido(cliente).IsEmpty());

  // The wizard's pages as the item entry, the issue page and the posting read them.
  invoicing::TVendasWebServiceNFeForm1* pagina = nullptr;
  vendas::Slots().LerTelaVenda = [&pagina] {
    vendas::TelaVenda t = TelaDaVenda(pagina, "200,00", "36,00");
    t.Vencimentos.Parcelas = {{"1234A", "09/04/2026", "100,00", "QUINTA"}, {"1234B", "11/05/2026", "100,00", "SEGUNDA"}};
    t.Vencimentos.Faturamento = vendas::TipoFaturamento::Boleto;
    return t;
  };

  // The items page: two lines of the registered product at two prices, each taking its stock.
  local_->TbVendasItensTMP->Open();
  LancaItem("2", "50,00", "100,00");
  LancaItem("1", "100,00", "100,00");
  ASSERT_EQ(vendas::LerItensTMP(Local()).size(), 2u);
  EXPECT_DOUBLE_EQ(Valor("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'P1'").ToDouble(), 7);
  vendas::RecalcularValoresItem(nullptr);
  vendas::VendaAtual.NumeroDocumentoVenda = "1234";

  ui::TForm dono{nullptr, "Vendas1Form1", "Vendas"};
  pagina = PaginaDeEmissao(dono);
  ui::TControl* concluir = pagina->assistente.Concluir;
  vendas::VendaAtual.QtdeParcelas = 2;
  pagina->Show();
  Pick(pagina->ComboBox1, "1-NFE NORMAL");
  Click(pagina->SpeedButton1);
  ASSERT_EQ(pagina->Edit3->Text().size(), 44u) << s.LastText();
  Click(pagina->SpeedButton3);
  ASSERT_EQ(pagina->StatusRetornoNFe, 100) << s.LastText();
  ASSERT_TRUE(concluir->Enabled()) << s.LastText();
  const std::string chave = pagina->Edit3->Text();
  const std::string protocolo = pagina->Edit4->Text();

  // CONCLUIR: the service-order menu first (the setting was never chosen,
  // so it is offered; "OK" with no copy chosen prints nothing), then the
  // DANFE preview closed and the mail sent from its form.
  s.Modal<sales::entry::TMenuVendasOrdemServicoForm1>([](sales::entry::TMenuVendasOrdemServicoForm1& m) { Click(m.BitBtn1); });
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& f) {
    EXPECT_EQ(f.ComboBox1->Text(), kContaLoja);
    EXPECT_EQ(f.ComboBox2->Text(), kEmailCliente);
    EXPECT_EQ(f.Edit1->Text(), "Nota Fiscal Eletrônica");
    Click(f.BitBtn1);
  });
  vendas::ConcluirVenda(nullptr);
  ui::testing::Drain();
  s.ExpectAllUsed();

  // The stored sale: "NF" with key, protocol, XML, stock and receivables.
  const int venda = NumeroVendaAtual;
  ASSERT_GT(venda, 0);
  const std::string onde = " WHERE NumeroVenda = " + std::to_string(venda);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas" + onde).ToText(), "NF");
  EXPECT_EQ(Valor("SELECT NumeroNFe FROM Vendas" + onde).ToInt64(), 1234);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM VendasChaveProtNFe WHERE ChaveAcesso = '" + chave + "'").ToInt64(), 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM VendasItens" + onde).ToInt64(), 2);
  // One movement row of the product for the sale, with both lines' quantity.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM MovEstoqueItens" + onde).ToInt64(), 1);
  EXPECT_DOUBLE_EQ(Valor("SELECT QtdeMov FROM MovEstoqueItens" + onde).ToDouble(), 3);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM CtrlFaturamento" + onde).ToInt64(), 2);
  EXPECT_NEAR(Valor("SELECT SUM(ValorFat) FROM CtrlFaturamento" + onde).ToDouble(), 200, 1e-6);
  EXPECT_EQ(Valor("SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = 1").ToInt64(), 1234);
  EXPECT_TRUE(vendas::LerItensTMP(Local()).empty());
  EXPECT_EQ(vendas::VendaAtual.PaginaVenda, 0);

  // The files of the company's month folder.
  const fs::path pasta = paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2026\\3");
  const std::string xml = Ler(pasta / (chave + "-nfe.xml"));
  EXPECT_NE(xml.find("<nfeProc"), std::string::npos);
  EXPECT_NE(xml.find("<nProt>" + protocolo + "</nProt>"), std::string::npos);
  const std::string pdf = Ler(pasta / "NFe1234.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_FALSE(fs::exists(pasta / (chave + "-nfe.pdf")));

  // The mail: to the client, the XML and the DANFE attached as they are.
  const auto msgs = smtp_->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  const auto& m = msgs[0];
  EXPECT_EQ(m["headers"]["To"], kEmailCliente);
  EXPECT_EQ(m["headers"]["Subject"], "Nota Fiscal Eletrônica");
  EXPECT_NE(m["texts"][0]["text"].get<std::string>().find("Chave de Acesso: " + chave), std::string::npos);
  ASSERT_EQ(m["attachments"].size(), 2u);
  EXPECT_EQ(m["attachments"][0]["name"], chave + "-nfe.xml");
  EXPECT_EQ(*crypto::Base64Decode(m["attachments"][0]["data"].get<std::string>()), xml);
  EXPECT_EQ(m["attachments"][1]["name"], "NFe1234.pdf");
  EXPECT_EQ(*crypto::Base64Decode(m["attachments"][1]["data"].get<std::string>()), pdf);

  // What the run leaves for whoever looks afterwards.
  fs::remove_all(Saida());  // the key changes with every run
  fs::create_directories(Saida());
  std::ofstream(Saida() / (chave + "-nfe.xml"), std::ios::binary) << xml;
  std::ofstream(Saida() / (chave + "-nfe.pdf"), std::ios::binary) << pdf;
  delete pagina;
  pagina = nullptr;
  MD->ZConnection1->Disconnect();
  banco_->Banco().CopyTo(Saida() / "quinvo.fdb");
  MD->ZConnection1->Connect();
}

// Two stations showed the same next number: the one that generates second
// builds nothing under it; the error box names the number its NF-e took, and
// "Gerar XML" again builds the NF-e with that number.
TEST_F(CaminhoPrincipal, TheNumberAnotherStationTookIsNotBuiltTwice) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  EmpresaDada();
  banco_->Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 1233)");
  banco_->Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('VENDA DE MERCADORIA', "
                  "'5.102', 'SDE')");
  RegistraProduto();
  ASSERT_FALSE(ClienteEscolhido(RegistraCliente()).IsEmpty());
  invoicing::TVendasWebServiceNFeForm1* pagina = nullptr;
  vendas::Slots().LerTelaVenda = [&pagina] { return TelaDaVenda(pagina, "100,00", "18,00"); };
  local_->TbVendasItensTMP->Open();
  LancaItem("1", "100,00", "100,00");
  vendas::RecalcularValoresItem(nullptr);
  // Both stations showed 1234; the other one generated its NF-e first.
  vendas::VendaAtual.NumeroDocumentoVenda = "1234";
  banco_->Executa("UPDATE NumeroNF SET NumeroNF = 1234 WHERE CodEmpresa = 1");

  ui::TForm dono{nullptr, "Vendas1Form1", "Vendas"};
  pagina = PaginaDeEmissao(dono);
  pagina->Show();
  Pick(pagina->ComboBox1, "1-NFE NORMAL");
  s.ClearLog();
  Click(pagina->SpeedButton1);
  ASSERT_FALSE(s.Log().empty());
  EXPECT_EQ(s.Log().back().kind, "error");  // the application's error box
  EXPECT_EQ(s.LastText(),
            "O número 1234 mostrado no lançamento já foi usado por outra estação.\r\rEsta NF-e recebeu o número "
            "1235: clique em \"Gerar XML\" para gerá-la.");
  EXPECT_EQ(pagina->Edit3->Text(), "");
  EXPECT_TRUE(pagina->SpeedButton1->Enabled());
  EXPECT_FALSE(pagina->SpeedButton3->Enabled());

  Click(pagina->SpeedButton1);
  const std::string chave = pagina->Edit3->Text();
  ASSERT_EQ(chave.size(), 44u) << s.LastText();
  EXPECT_EQ(chave.substr(25, 9), "000001235");
  EXPECT_EQ(vendas::VendaAtual.NumeroDocumentoVenda, "1235");
  EXPECT_EQ(Valor("SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = 1").ToInt64(), 1235);
  delete pagina;
}

// A pending NF launch of the client comes back when the wizard reaches the
// items page with no line: the open-launch list is offered and the chosen
// launch's items fill the page, marked with the launch they came from.

TEST_F(CaminhoPrincipal, AnOrderFinishedWithItsNFeGoesOnAsAnInvoice) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  const int cliente = EmpresaClienteEProduto();
  if (HasFatalFailure()) return;
  vendas::testing::GravaECarregaCustomizacao(banco_->Conexao(), "GerarNFAposPedido = 'Sim'");
  ASSERT_EQ(vendas::CampoCustomizacao(30), "Sim");
  banco_->Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('VENDA DE MERCADORIA', "
                  "'5.102', 'SDE')");
  banco_->Executa("INSERT INTO TabelaIBPT (Codigo) VALUES ('0')");

  auto hub = std::make_unique<sales::entry::TMenuVendasForm1>(nullptr);
  hub->Show();
  ASSERT_TRUE(ui::testing::Fire(hub->Timer1));
  sales::entry::TVendas1Form1* w = sales::entry::Vendas1Form1;
  ASSERT_NE(w, nullptr);
  auto* cli = w->PaginaCliente;
  ui::testing::Type(cli->Edit1, std::to_string(cliente));
  ui::testing::Fire(cli->ThrottleTimer);
  ASSERT_TRUE(Click(cli->RadioButton3));  // an order
  ASSERT_TRUE(Click(w->SpeedButton4)) << s.LastText();
  auto* itens = dynamic_cast<sales::TVendasLancProdutosForm1*>(w->Pagina("TVendasLancProdutosForm1"));
  ASSERT_NE(itens, nullptr);
  EXPECT_TRUE(itens->CheckBox4->Checked());
  LancaItem("2", "50,00", "100,00");
  ASSERT_TRUE(Click(w->SpeedButton4)) << s.LastText();
  ASSERT_EQ(vendas::VendaAtual.PaginaVenda, 2) << s.LastText();
  ASSERT_TRUE(w->SpeedButton5->Enabled());

  s.Modal<sales::entry::TVendasFinalizaPedEmiteNFeForm1>([&s](sales::entry::TVendasFinalizaPedEmiteNFeForm1& f) {
    // No choice, no closing.
    ASSERT_TRUE(Click(f.PanelClose));
    EXPECT_TRUE(s.Shown("É necessário selecionar uma opção!"));
    EXPECT_TRUE(f.Visible());
    ASSERT_TRUE(Click(f.RadioButton1));
    ASSERT_TRUE(Click(f.BitBtn1));
  });
  ASSERT_TRUE(Click(w->SpeedButton5)) << s.LastText();
  EXPECT_EQ(vendas::VendaAtual.PaginaVenda, 2) << s.LastText();
  EXPECT_TRUE(vendas::VendaAtual.VendaDePedido);
  EXPECT_TRUE(cli->RadioButton1->Checked());
  EXPECT_FALSE(cli->RadioButton3->Checked());
  EXPECT_TRUE(itens->CheckBox2->Checked());
  EXPECT_FALSE(itens->CheckBox4->Checked());
  ui::TForm* calculo = w->Pagina("TVendasCalcularNFeForm1");
  ASSERT_NE(calculo, nullptr);
  EXPECT_TRUE(calculo->Visible());
  EXPECT_FALSE(w->SpeedButton4->Enabled());  // AVANÇAR waits for "Cálcular"
  EXPECT_FALSE(w->SpeedButton5->Enabled());

  // Back on the items: the order again.
  ASSERT_TRUE(Click(w->SpeedButton3));
  EXPECT_EQ(vendas::VendaAtual.PaginaVenda, 1);
  EXPECT_TRUE(cli->RadioButton3->Checked());
  EXPECT_FALSE(cli->RadioButton1->Checked());
  EXPECT_TRUE(itens->CheckBox4->Checked());
  EXPECT_FALSE(itens->CheckBox2->Checked());
  s.ExpectAllUsed();
  // The hub closes once the staged item is given a destination.
  vendas::LimparItensTMP(Local());
  hub.reset();
}

}  // namespace
}  // namespace quinvo
