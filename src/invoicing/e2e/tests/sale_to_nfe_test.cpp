// The main road of a sale, headless, on an embedded database with the whole
// schema: a client and a product registered through their registries, a
// two-item sale entered through the items page's entry, its NF-e built, signed and
// authorised by the loopback SEFAZ on the wizard's issue page, CONCLUIR
// storing it, the DANFE written as PDF and the mail to the client reaching
// the loopback SMTP server with the XML and the PDF. Output in
// test-output/e2e/: quinvo.fdb, <key>-nfe.xml (nfeProc) and <key>-nfe.pdf.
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
#include "invoicing/comum/forms/md_comum.h"
#include "invoicing/nfe_issue/forms/vendas_web_service_nfe_form.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "platform/base/clock.h"
#include "platform/crypto/encoding.h"
#include "platform/db/query.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "registries/clients/data/client_store.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/vendas_comum.h"
#include "sales/items/item_entry.h"
#include "support/forms/enviar_email_form.h"
#include "support/mail_accounts.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;

constexpr const char* kSenhaSmtp = "s3nha-do-servidor";
constexpr const char* kContaLoja = "loja@pecasexemplo.com.br";
constexpr const char* kEmailCliente = "compras@clienteexemplo.com.br";

std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

fs::path Saida() {
  const char* out = std::getenv("QUINVO_TEST_OUTPUT");
  return fs::path(out ? out : "/tmp/quinvo-test-output") / "e2e";
}

class CaminhoPrincipal : public nfe::test::SefazBase {
 protected:
  void SetUp() override {
    SefazBase::SetUp();
    if (IsSkipped()) return;
    paths::SetRoot(raiz_.Path());
    fs::create_directories(raiz_.Path() / "TMP");
    // The send form judges the internet by a loopback address.
    setenv("QUINVO_CFG_VERIFICARINTERNETEM", sefaz_->Url("/status").c_str(), 1);
    // The mail server first: a process started while the database is open
    // would keep its file and lock open after the test closes it.
    net::testing::SmtpTestOptions o;
    o.user = kContaLoja;
    o.password = kSenhaSmtp;
    o.out = net::testing::MailOutDir("e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    smtp_ = std::make_unique<net::testing::SmtpTestServer>(o);
    banco_ = std::make_unique<tabledata::BancoTeste>();
    local_ = std::make_unique<TMD_SQLite>();
    CriaMD_Comum(nullptr);
    MD_Comum->DIZiRare1->CAPem = net::testing::SmtpTestServer::CaPem();
    PreparaComponente(*MD_Comum->FiscNFe1);

    invoicing::test::Empresa e;
    e.Campo(91, "SIM");
    TextoEmpresa = e.Texto();
    TextoCustomizacaoMenu = "||||||";
    vendas::TextoCustomizacao = std::string(53, '|');
    CodEmpresaAtual = 1;
    CRTEmpresa = 3;
    vendas::VendaAtual = {};

  }

  void TearDown() override {
    vendas::Slots().LerTelaVenda = nullptr;
    invoicing::VendasWebServiceNFeForm1 = nullptr;
    smtp_.reset();
    delete MD_Comum;
    local_.reset();
    banco_.reset();
    unsetenv("QUINVO_CFG_VERIFICARINTERNETEM");
    TextoEmpresa.clear();
    TextoCustomizacaoMenu.clear();
    vendas::TextoCustomizacao.clear();
    vendas::VendaAtual = {};
    Origem.clear();
    paths::ResetRoot();
    SefazBase::TearDown();
  }

  // The fiscal data module's component wired to the loopback SEFAZ, its
  // certificate from the store of the root folder as the company names it.
  void PreparaComponente(nfe::TFiscNFe& c) {
    LigaAoDuble(c);
    invoicing::test::PreparaCertificado(c);
    c.Configuracoes().Certificados().SetDadosPFX("");
  }

  db::Connection& Banco() { return banco_->Conexao(); }
  db::Connection& Local() { return *local_->FDConnection1; }

  // A value read from a second attachment, as another station sees it.
  db::Value Valor(const std::string& sql) {
    auto outra = banco_->Banco().Attach();
    db::Query q;
    q.SetConnection(outra.get());
    q.SQL.SetText(sql);
    q.Open();
    return q.IsEmpty() ? db::Value() : q.Fields(0)->AsVariant();
  }

  // The client through the client registry's store, with its mail contact.
  int RegistraCliente() {
    registries::DadosCliente d;
    d.Nome = "Cliente Exemplo Ltda";
    d.CNPJ = "99.888.777/0001-66";
    d.InscEstadual = "110.042.490.114";
    d.IndInscEstadual = "1-CONTRIBUINTE DE ICMS";
    d.UF_NF = "SP";
    d.Cep_NF = "01310-100";
    d.Endereco_NF = "Avenida Paulista";
    d.Numero_NF = "1000";
    d.Bairro_NF = "Bela Vista";
    d.Cidade_NF = "Sao Paulo";
    d.CodMunicipio_NF = "3550308";
    d.Status = "ATIVO";
    d.DiaFaturamento = "QUALQUER DIA";
    auto audita = [](const std::string&) {};
    const int cod = registries::GravaCliente(Banco(), d, true, 0, audita).CodCliente;
    registries::GravaContatoExtCliente(Banco(), cod, {"Compras", "", "", "", "", kEmailCliente}, audita);
    return cod;
  }

  // The product through the product edit form in new mode.
  void RegistraProduto() {
    banco_->Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('1', 'PARAFUSOS')");
    banco_->Executa("INSERT INTO Customizacao (CadProdCasasDecQTDE) VALUES (2)");
    products::ListaProdutosAtiva = {"1", "CÓDIGO DO PRODUTO"};
    products::AbreListaProdutos();
    auto* f = new products::TCadProdutosManutForm1(nullptr);
    products::CadProdutosManutForm1 = f;
    f->Show();
    ASSERT_TRUE(Click(f->RadioButton2));
    f->Edit1->SetText("P1");
    f->Edit2->SetText("7891234567895");
    f->Edit3->SetText("PARAFUSO SEXTAVADO M8");
    f->ComboBox1->SetText("UN");
    f->ComboBox2->SetText("000");
    f->ComboBox5->SetText("73181500");
    f->Edit6->SetText("10");
    f->Edit19->SetText("50");
    f->CheckBox2->SetChecked(true);
    ASSERT_TRUE(Click(f->BitBtn1));
    delete f;
    products::CadProdutosManutForm1 = nullptr;
  }

  // One line of the items page's full group, entered as the page does.
  void LancaItem(const std::string& qtde, const std::string& unit, const std::string& total) {
    sales::ItemCompletoDigitado e;
    vendas::GrupoItemCompleto& g = e.campos;
    g.CodBarras = "7891234567895";
    g.CodProduto = "P1";
    g.Descricao = "PARAFUSO SEXTAVADO M8";
    g.Unidade = "UN";
    g.CST = "000";
    g.NCM = "73181500";
    g.CFOP = "5.102";
    g.AliquotaIPI = "0";
    g.AliquotaICMS = "18";
    g.ReducaoICMS = "0";
    g.FCP = "0";
    g.Quantidade = qtde;
    g.ValorUnitario = unit;
    g.ValorTotal = total;
    e.produto = sales::ProdutoEscolhido{"1", "P1"};
    const sales::ResultadoEntrada r = sales::LancarItemCompleto(e, sales::DestinoDoPrograma(), {});
    ASSERT_TRUE(r.lancado);
  }

  db::testing::TempFolder raiz_{"quinvo-e2e"};
  std::unique_ptr<tabledata::BancoTeste> banco_;
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<net::testing::SmtpTestServer> smtp_;
};

TEST_F(CaminhoPrincipal, ASaleBecomesAnAuthorisedStoredAndMailedNFe) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  s.OnUnexpected = [](const std::string& o_que) { ADD_FAILURE() << "diálogo inesperado: " << o_que; };

  // Registries: the mail account of the shop, the client, the product.
  {
    db::Table& t = *MD_Tb_Cad->ZTbCadEmail;
    t.Open();
    t.Append();
    t.FieldByName("Usuario")->SetAsString(kContaLoja);
    t.FieldByName("Senha")->SetAsString(support::GuardaSenha(kSenhaSmtp));
    t.FieldByName("Email")->SetAsString(kContaLoja);
    t.FieldByName("SMTP")->SetAsString("127.0.0.1");
    t.FieldByName("PortaSMTP")->SetAsString(std::to_string(smtp_->port()));
    t.FieldByName("Autenticacao")->SetAsString("TLS");
    t.Post();
    t.Close();
  }
  const int cliente = RegistraCliente();
  RegistraProduto();
  ASSERT_EQ(Valor("SELECT COUNT(*) FROM CadProdutos WHERE CodProduto = 'P1'").ToInt64(), 1) << s.LastText();
  banco_->Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('VENDA DE MERCADORIA', "
                  "'5.102', 'SDE')");
  banco_->Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 1233)");

  // The client page: the client chosen is the current row of the client query.
  db::Query& q = *MD->ZQyCadClientes;
  q.Close();
  q.SQL.SetText("select * from CadClientes where CodCliente = :c");
  q.ParamByName("c")->SetAsInteger(cliente);
  q.Open();
  ASSERT_FALSE(q.IsEmpty());

  // The wizard's pages as the item entry, the issue page and the posting read them.
  invoicing::TVendasWebServiceNFeForm1* pagina = nullptr;
  vendas::Slots().LerTelaVenda = [&pagina] {
    vendas::TelaVenda t;
    t.Cliente.Movimento = "SAÍDA";
    t.Cliente.LancamentoNotaFiscal = true;
    t.Itens.GerarNotaFiscal = true;
    t.CalculoNFe = {true, "200,00", "36,00", "0,00", "0,00", "200,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                    "200,00"};
    t.DetalhesNFe.existe = true;
    t.DetalhesNFe.FretePorConta = "9-SEM FRETE";
    t.Vencimentos.existe = true;
    t.Vencimentos.DataEmissao = "10/03/2026";
    t.Vencimentos.Parcelas = {{"1234A", "09/04/2026", "100,00", "QUINTA"}, {"1234B", "11/05/2026", "100,00", "SEGUNDA"}};
    t.Vencimentos.Faturamento = vendas::TipoFaturamento::Boleto;
    if (pagina) t.EmissaoNFe = {true, pagina->ComboBox1->Text(), pagina->Edit3->Text(), pagina->Edit4->Text(), false};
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
  auto* concluir = new ui::TSpeedButton(&dono, "SpeedButton5", &dono);
  pagina = new invoicing::TVendasWebServiceNFeForm1(&dono);
  pagina->assistente.Concluir = concluir;
  pagina->componente = MD_Comum->FiscNFe1;
  pagina->Configurar = [] { MD_Comum->FiscNFe1->NotasFiscais().Clear(); };
  pagina->VerificarInternet = [] { return true; };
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

  // CONCLUIR: the service-order menu left without a copy, the DANFE preview
  // closed, then the mail sent from its form.
  s.Modal("MenuVendasOrdemServicoForm1", [](ui::TForm& f) { f.Close(); });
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

}  // namespace
}  // namespace quinvo
