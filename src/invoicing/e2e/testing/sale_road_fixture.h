#pragma once
// The road of a sale end to end, headless: the embedded database of the
// whole schema and the local work file, the fiscal data module wired to the
// loopback SEFAZ and the loopback SMTP server taking the shop's account;
// the registries of a sale (the shop's mail account, the client, the
// product P1), the client chosen, the item line as the items page enters
// it and the wizard's NF-e issue page.
// The NF-e helpers come before the window toolkit, whose "emit" keyword would
// hide a field of theirs.
#include "nfe/testing/sefaz_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/company/company_settings.h"
#include "core/company/testing/company_row.h"
#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/nfe_issue/forms/vendas_web_service_nfe_form.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "registries/clients/data/client_store.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/testing/customization_row.h"
#include "sales/items/item_entry.h"
#include "support/mail_accounts.h"

namespace quinvo::invoicing::test {

// The product form of the road filled as the user types product P1: a bolt
// with its barcode, unit, tax situation, NCM, stock 10 and price 50.
inline void PreencheProdutoP1(products::TCadProdutosManutForm1& f) {
  f.Edit1->SetText("P1");
  f.Edit2->SetText("7891234567895");
  f.Edit3->SetText("PARAFUSO SEXTAVADO M8");
  f.ComboBox1->SetText("UN");
  f.ComboBox2->SetText("000");
  f.ComboBox5->SetText("73181500");
  f.Edit6->SetText("10");
  f.Edit19->SetText("50");
  f.CheckBox2->SetChecked(true);
}

inline constexpr const char* kSenhaSmtp = "s3nha-do-servidor";
inline constexpr const char* kContaLoja = "loja@pecasexemplo.com.br";

class EstradaDaVenda : public nfe::test::SefazBase {
 protected:
  // `raiz`: the name of the program's root folder of the test.
  explicit EstradaDaVenda(const char* raiz) : raiz_{raiz} {}

  // The folder of the mail the SMTP server takes, below the test output.
  virtual std::string PastaDoCorreio() const = 0;

  void SetUp() override {
    SefazBase::SetUp();
    if (IsSkipped()) return;
    paths::SetRoot(raiz_.Path());
    std::filesystem::create_directories(raiz_.Path() / "TMP");
    // The NF-e schemas where the installation keeps them: the page's
    // configuration of the fiscal module takes them from the company's
    // layout version ("4.0-V400").
    const std::filesystem::path v400 = paths::Resolve("C:\\Quinvo\\Schemas\\V400");
    std::filesystem::create_directories(v400.parent_path());
    std::filesystem::create_directory_symlink(Schemas(), v400);
    // The send form judges the internet by a loopback address.
    setenv("QUINVO_CFG_VERIFICARINTERNETEM", sefaz_->Url("/status").c_str(), 1);
    // The mail server first: a process started while the database is open
    // would keep its file and lock open after the test closes it.
    net::testing::SmtpTestOptions o;
    o.user = kContaLoja;
    o.password = kSenhaSmtp;
    o.out = net::testing::MailOutDir(PastaDoCorreio());
    smtp_ = std::make_unique<net::testing::SmtpTestServer>(o);
    banco_ = std::make_unique<tabledata::BancoTeste>();
    local_ = std::make_unique<TMD_SQLite>();
    CriaMD_Comum(nullptr);
    MD_Comum->DIZiRare1->CAPem = net::testing::SmtpTestServer::CaPem();
    LigaAoDuble(*MD_Comum->FiscNFe1);
    // No settings saved yet: both strings as the program loads them from
    // the table without its row.
    vendas::testing::CarregaCustomizacaoGravada();
    vendas::testing::CarregaCustomizacaoMenuGravada();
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
    vendas::testing::EsqueceAjustes();
    Origem.clear();
    paths::ResetRoot();
    SefazBase::TearDown();
  }

  // The shop's mail account on the loopback SMTP server.
  void RegistraContaEmail() {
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

  // The client, a contributor in São Paulo, through the client registry's
  // store; its code.
  int GravaClienteExemplo() {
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
    return registries::GravaCliente(banco_->Conexao(), d, true, 0, [](const std::string&) {}).CodCliente;
  }

  // The product P1 through the product edit form in new mode.
  void RegistraProduto() {
    banco_->Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('1', 'PARAFUSOS')");
    company_testing::MantemReforma(
        [&] { vendas::testing::GravaECarregaCustomizacao(banco_->Conexao(), "CadProdCasasDecQTDE = 2"); });
    products::ListaProdutosAtiva = {"1", "CÓDIGO DO PRODUTO"};
    products::AbreListaProdutos();
    auto* f = new products::TCadProdutosManutForm1(nullptr);
    products::CadProdutosManutForm1 = f;
    f->Show();
    ASSERT_TRUE(ui::testing::Click(f->RadioButton2));
    PreencheProdutoP1(*f);
    ASSERT_TRUE(ui::testing::Click(f->BitBtn1));
    delete f;
    products::CadProdutosManutForm1 = nullptr;
  }

  // The client of code `cliente` as the client page leaves it: the current
  // row of the client query.
  static db::Query& ClienteEscolhido(int cliente) {
    db::Query& q = *MD->ZQyCadClientes;
    q.Close();
    q.SQL.SetText("select * from CadClientes where CodCliente = :c");
    q.ParamByName("c")->SetAsInteger(cliente);
    q.Open();
    return q;
  }

  // One line of P1 in the items page's full group, as the page fills it.
  static sales::ItemCompletoDigitado ItemP1(const std::string& qtde, const std::string& unit,
                                           const std::string& total) {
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
    return e;
  }

  // The NF-e issue page in the wizard `dono`, its CONCLUIR the wizard's
  // button: as the program makes it, the fiscal data module's component
  // configured from the company's settings at each build and the internet
  // judged by the module.
  static invoicing::TVendasWebServiceNFeForm1* PaginaDeEmissao(ui::TForm& dono) {
    auto* concluir = new ui::TSpeedButton(&dono, "SpeedButton5", &dono);
    auto* pagina = new invoicing::TVendasWebServiceNFeForm1(&dono);
    pagina->assistente.Concluir = concluir;
    return pagina;
  }

  db::testing::TempFolder raiz_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<net::testing::SmtpTestServer> smtp_;
};

// The wizard's pages as the item entry, the issue page and the posting read
// them: an outgoing NF-e of `total` with its ICMS, issued on `data`.
inline vendas::TelaVenda TelaDeSaidaComNFe(const TVendasWebServiceNFeForm1* pagina, const std::string& total,
                                           const std::string& icms, const std::string& data) {
  vendas::TelaVenda t;
  t.Cliente.Movimento = "SAÍDA";
  t.Cliente.LancamentoNotaFiscal = true;
  t.Itens.GerarNotaFiscal = true;
  t.CalculoNFe = {true, total, icms, "0,00", "0,00", total, "0,00", "0,00", "0,00", "0,00", "0,00", total};
  t.DetalhesNFe.existe = true;
  t.DetalhesNFe.FretePorConta = "9-SEM FRETE";
  t.Vencimentos.existe = true;
  t.Vencimentos.DataEmissao = data;
  if (pagina) t.EmissaoNFe = {true, pagina->ComboBox1->Text(), pagina->Edit3->Text(), pagina->Edit4->Text(), false};
  return t;
}

}  // namespace quinvo::invoicing::test
