// The wizard's client page and AVANÇAR with the posting's seller routines:
// a user restricted to its seller's clients is told who serves a client it
// may not see, and a client found otherwise is checked before it is used.
#include "sales/entry/forms/pre_cad_clientes_form.h"
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/posting/tests/posting_database_fixture.h"

namespace quinvo::vendas {
namespace {

using namespace testing;
using sales::entry::TVendasLocalizarClientesForm1;
using sales::entry::TVendasSelecionaCliForm1;
using sales::entry::TVendasSelecionaCliMenuForm1;

class ClientSellerTest : public PostingDatabaseTest {
 protected:
  void SetUp() override {
    PostingDatabaseTest::SetUp();
    Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor, IDPKPermissoes) VALUES (1, 'ANA', 7)");
    Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor, IDPKPermissoes) VALUES (2, 'BETO', 8)");
    Executa("INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ, UF_NF, IndInscEstadual) "
            "VALUES (123, 'PADARIA LUA', '111.444.777-35', 'SP', '9')");
    Executa("INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ, UF_NF, IndInscEstadual) "
            "VALUES (130, 'MERCEARIA LIVRE', '529.982.247-25', 'SP', '9')");
    Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor) VALUES (123, 2)");
    Customiza("CtrlClientesVendedor = 'Sim'");
    ConsultaRestritaUsuario = 1;
    IDPKUsuarioLogado = 7;
  }
  void TearDown() override {
    ConsultaRestritaUsuario = 0;
    IDPKUsuarioLogado = 0;
    sales::entry::CodClienteSelecionado = 0;
    sales::entry::InadimplenciaVerificada = false;
    MD->ZQyCadClientes->Close();
    PostingDatabaseTest::TearDown();
  }
  // The client page's options, "Localizar um cliente", by CPF.
  void Localiza(TVendasSelecionaCliForm1& pagina, const std::string& cpf) {
    dialogos_.Modal<TVendasSelecionaCliMenuForm1>([](TVendasSelecionaCliMenuForm1& m) {
      ui::testing::Click(m.RadioButton1);
      ui::testing::Click(m.BitBtn1);
    });
    dialogos_.Modal<TVendasLocalizarClientesForm1>([cpf](TVendasLocalizarClientesForm1& l) {
      ui::testing::Click(l.RadioButton4);
      ui::testing::Type(l.Edit1, cpf);
      l.Close();
    });
    ui::testing::Click(pagina.SpeedButton1);
  }
  ui::testing::ScriptedDialogs dialogos_;
};

TEST_F(ClientSellerTest, ARestrictedSearchNamesTheSellerOfTheClientItCannotList) {
  TVendasSelecionaCliForm1 pagina(nullptr);
  pagina.Show();
  pagina.UltimoTexto = "123";
  pagina.ThrottleTimerTimer(nullptr);
  EXPECT_FALSE(MD->ZQyCadClientes->Active());
  EXPECT_EQ(dialogos_.LastText(), "O cliente 123 pertence ao vendedor BETO");
  // A client of no seller is listed, and nothing is said.
  pagina.UltimoTexto = "130";
  pagina.ThrottleTimerTimer(nullptr);
  ASSERT_TRUE(MD->ZQyCadClientes->Active());
  EXPECT_EQ(MD->ZQyCadClientes->FieldByName("CodCliente")->AsInteger(), 130);
  EXPECT_EQ(dialogos_.LastText(), "O cliente 123 pertence ao vendedor BETO");
}

TEST_F(ClientSellerTest, TheLookupTakesOnlyAClientTheUsersSellerMayServe) {
  TVendasSelecionaCliForm1 pagina(nullptr);
  pagina.Show();
  Localiza(pagina, "11144477735");
  EXPECT_EQ(dialogos_.LastText(), "Os clientes encontrados pertencem a outro vendedor. Vendedor associado: BETO");
  EXPECT_EQ(pagina.Edit1->Text(), "");
  EXPECT_FALSE(MD->ZQyCadClientes->Active());
  Localiza(pagina, "52998224725");
  EXPECT_EQ(pagina.Edit1->Text(), "MERCEARIA LIVRE");
  EXPECT_EQ(pagina.DBGrid1->DataSource(), pagina.DataSource1);
  dialogos_.ExpectAllUsed();
}

TEST_F(ClientSellerTest, AvancarStopsOnAClientOfAnotherSeller) {
  // An issuer outside the tax reform: the wizard's show reads no regime row.
  const std::string emitir = EmpresaEmitirNFReformaTrib, vigente = ReformaTributariaVigente;
  EmpresaEmitirNFReformaTrib = "NÃO";
  ReformaTributariaVigente = "NÃO";
  sales::entry::TVendas1Form1 assistente(nullptr);
  VendaAtual.PaginaVenda = 0;
  assistente.Show();
  auto* c = assistente.PaginaCliente;
  // The client of another seller, current in the client query as a
  // registry dialog may leave it.
  db::Query& cli = *MD->ZQyCadClientes;
  cli.Close();
  cli.SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = 123");
  cli.Open();
  c->Edit1->SetText("123");
  ui::testing::Click(c->RadioButton2);
  ui::testing::Click(assistente.SpeedButton4);
  EXPECT_EQ(dialogos_.LastText(), "Os clientes encontrados pertencem a outro vendedor. Vendedor associado: BETO");
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
  EXPECT_EQ(VendaAtual.DirecaoNavegacao, "Avançar");
  EXPECT_EQ(assistente.Pagina("TVendasLancProdutosForm1"), nullptr);
  EmpresaEmitirNFReformaTrib = emitir;
  ReformaTributariaVigente = vigente;
}

// The wizard of a logged user keeps the codes of the clients its seller
// serves from its creation to its close; a quick pre-registration rebuilds
// them once it has stored the new client.
TEST_F(ClientSellerTest, TheWizardKeepsTheClientsOfTheUsersSeller) {
  struct Restaura {
    std::string emitir = EmpresaEmitirNFReformaTrib, vigente = ReformaTributariaVigente, usuario = UsuarioLogado;
    ~Restaura() {
      EmpresaEmitirNFReformaTrib = emitir;
      ReformaTributariaVigente = vigente;
      UsuarioLogado = usuario;
    }
  } restaura;
  EmpresaEmitirNFReformaTrib = "NÃO";
  ReformaTributariaVigente = "NÃO";
  UsuarioLogado = "ANA";
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor) VALUES (130, 1, 'ANA')");
  {
    sales::entry::TVendas1Form1 assistente(nullptr);
    VendaAtual.PaginaVenda = 0;
    assistente.Show();
    EXPECT_EQ(VendaAtual.ClientesDoVendedor, std::vector<int>{130});
    // Another station links client 123 to ANA as well; the pre-registration
    // of a new client takes it in.
    Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor) VALUES (123, 1, 'ANA')");
    sales::entry::TPreCadClientesForm1 pre(nullptr);
    pre.Show();
    pre.Edit1->SetText("LOJA NOVA");
    pre.Edit3->SetText("390.533.447-05");
    ui::testing::Click(pre.SpeedButton3);
    ASSERT_GT(pre.CodClienteGravado, 0) << ::testing::PrintToString(dialogos_.Texts());
    EXPECT_EQ(VendaAtual.ClientesDoVendedor, (std::vector<int>{123, 130}));
    assistente.Close();
    EXPECT_TRUE(VendaAtual.ClientesDoVendedor.empty());
  }
}

}  // namespace
}  // namespace quinvo::vendas
