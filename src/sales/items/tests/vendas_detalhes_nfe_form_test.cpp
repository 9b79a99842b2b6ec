// The NF-e details page on a database: the carriers, the sale it continues,
// the indicators and the notes of block (A).
#include "sales/items/forms/vendas_detalhes_nfe_form.h"

#include <gtest/gtest.h>

#include "core/company/company_settings.h"
#include "core/forms/module_registry.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/base/text.h"
#include "sales/items/data/query_rows.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/fiscal/forms/cad_decretos_form.h"
#include "sales/common/customization.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/tests/page_fit.h"
#include "sales/items/tests/test_output.h"

namespace quinvo::sales {
namespace {

using namespace quinvo::ui;
using quinvo::sales::testing::Tela;

// Runs the NF-e details page against a real test database and checks what its boxes and memos hold
// after it is built, shown or typed into. One database serves the whole suite, so SetUp empties
// the tables and writes the same two carriers, company, settings and client again before each
// test. A test then adds its own rows, fills the global VendaAtual and builds the page through
// Pagina. That order matters, because the carriers, transport boxes and indicators are read while
// the page is constructed, whereas block (A) is checked after Show. TearDown puts back the globals
// that the page and the helpers share.
class DetalhesNFeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    banco_ = new tabledata::BancoTeste(
        {"CadClientes", "CadTransportadora", "VendasComp", "VendasObs", "VendasTransp", "CadDecretos",
         "CadEmpresasCredSNCFOP", "Vendas", "VendasDadosAdicionais", "VendasNFAntecPagto", "NumeroPedOSVendas",
         "CadEmpresas", "Customizacao"});
  }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }
  void SetUp() override {
    // CadClientes is missing from this list because GravaCliente, called at the end of SetUp,
    // empties that table itself before it inserts client 1.
    for (const char* t :
         {"CadTransportadora", "VendasComp", "VendasObs", "VendasTransp", "CadDecretos", "CadEmpresasCredSNCFOP",
          "Vendas", "VendasDadosAdicionais", "VendasNFAntecPagto", "NumeroPedOSVendas", "CadEmpresas", "Customizacao"})
      banco_->Executa(std::string("DELETE FROM ") + t);
    banco_->Executa(
        "INSERT INTO CadTransportadora (CodTransportadora, Nome, DDD1, Fone1) VALUES (12, 'VELOZ CARGAS', '11', "
        "'5551234')");
    banco_->Executa("INSERT INTO CadTransportadora (CodTransportadora, Nome) VALUES (13, 'ANDORINHA')");
    // The root moves to this test's own temporary folder, and its TMP subfolder is created, before
    // TMD_SQLite is constructed. Each test therefore starts with a work database of its own.
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    md_ = std::make_unique<TMD_SQLite>();
    MD_SQLite = md_.get();
    vendas::VendaAtual = {};
    // Saved before Empresa stores and loads the test company, so that TearDown can put back the
    // text that was there.
    texto_empresa_ = TextoEmpresa;
    Empresa("");
    Ajusta("");
    GravaCliente();
  }
  void TearDown() override {
    // MD is not rebuilt between tests, so the query that GravaCliente opened has to be closed here
    // or it would stay open on this test's client.
    MD->ZQyCadClientes->Close();
    TextoEmpresa = texto_empresa_;
    vendas::TextoCustomizacao.clear();
    // The global is cleared before the object it points to is destroyed, so it never points at a
    // dead module.
    MD_SQLite = nullptr;
    md_.reset();
    CRTEmpresa = 1;
    CodEmpresaAtual = 0;
    paths::ResetRoot();
  }
  // The company in use and the sales settings, stored and loaded.
  void Empresa(const std::string& atribuicoes) {
    quinvo::sales::testing::EmpresaGravada(banco_->Conexao(), atribuicoes);
  }
  void Ajusta(const std::string& atribuicoes) {
    quinvo::sales::testing::AjustesGravados(banco_->Conexao(), atribuicoes);
  }
  // The caller owns the page. The global VendasDetalhesNFeForm1 receives only a plain pointer to
  // it and follows the page built last, so a test that builds several pages leaves the global on
  // the newest.
  std::unique_ptr<TVendasDetalhesNFeForm1> Pagina() {
    auto f = std::make_unique<TVendasDetalhesNFeForm1>(nullptr, &banco_->Conexao());
    VendasDetalhesNFeForm1 = f.get();
    return f;
  }
  std::vector<std::string> Itens(TComboBox* c) {
    std::vector<std::string> r;
    for (int i = 0; i < c->Items().Count(); ++i) r.push_back(c->Items()[i]);
    return r;
  }
  std::vector<std::string> Linhas(TMemo* m) {
    std::vector<std::string> r;
    for (int i = 0; i < m->Lines().Count(); ++i) r.push_back(m->Lines()[i]);
    return r;
  }

  // The selected client as the client page leaves it: the current row of the
  // main data module's client query.
  void GravaCliente() {
    // Quotes a value for the SQL text. An empty field is stored as an empty string, except
    // CodTransportadora, which is written without quotes and becomes NULL when empty.
    auto texto = [](const std::string& v) { return "'" + v + "'"; };
    banco_->Executa("DELETE FROM CadClientes");
    banco_->Executa(
        "INSERT INTO CadClientes (CodCliente, Nome, UF_NF, InscSuframa, DesonerarICMS, CodTransportadora) VALUES "
        "(1, 'CLIENTE TESTE', " + texto(cliente_.UF_NF) + ", " + texto(cliente_.InscSuframa) + ", " +
        texto(cliente_.DesonerarICMS) + ", " +
        (cliente_.CodTransportadora.empty() ? std::string("NULL") : cliente_.CodTransportadora) + ")");
    // The query keeps the rows it read when it was opened, so it is closed and opened again for a
    // changed cliente_ to reach the page.
    MD->ZQyCadClientes->Close();
    MD->ZQyCadClientes->SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = 1");
    MD->ZQyCadClientes->Open();
  }

  // Static because the test framework creates a new fixture object for each test, while the
  // database has to last for the whole suite.
  static tabledata::BancoTeste* banco_;
  db::testing::TempFolder pasta_{"quinvo-details"};
  std::unique_ptr<TMD_SQLite> md_;
  ClienteDetalhesNFe cliente_;
  std::string texto_empresa_;
};
tabledata::BancoTeste* DetalhesNFeTest::banco_ = nullptr;

TEST_F(DetalhesNFeTest, CarriersAndTheMergedSale) {
  auto f = Pagina();
  // The three fixed choices come first, then the registered carriers by name: ANDORINHA has code
  // 13 and was inserted second, yet it stands before VELOZ CARGAS, code 12.
  EXPECT_EQ(Itens(f->ComboBox1),
            (std::vector<std::string>{"RETIRA", "O PRÓPRIO", "NOSSO CARRO", "ANDORINHA", "VELOZ CARGAS"}));
  // The company in use's stored setting offers "JADLOG" fourth.
  Empresa("CotacaoFreteJadLog = 'Sim'");
  // The temporary page lives until the end of this statement, long enough for Itens to copy the
  // texts out of its box.
  EXPECT_EQ(Itens(Pagina()->ComboBox1),
            (std::vector<std::string>{"RETIRA", "O PRÓPRIO", "NOSSO CARRO", "JADLOG", "ANDORINHA", "VELOZ CARGAS"}));
  Empresa("CotacaoFreteJadLog = 'Não'");
  // The fixed choices take positions 0 to 2, so position 3 is the first registered carrier when
  // JADLOG is not offered.
  EXPECT_EQ(Itens(Pagina()->ComboBox1)[3], "ANDORINHA");

  banco_->Executa("INSERT INTO VendasComp (NumeroVenda, NumPedidoCli, Vendedor) VALUES (45, '4512', 'ANA')");
  banco_->Executa("INSERT INTO VendasObs (NumeroVenda, Observacao) VALUES (45, 'URGENTE')");
  // Transporte holds the carrier's code as text. The page turns 12 into the name VELOZ CARGAS and
  // builds the phone from DDD1 and Fone1, giving "(11) 5551234"; FreteConta 'D' becomes
  // "1-DEST/REMET".
  banco_->Executa(
      "INSERT INTO VendasTransp (NumeroVenda, Transporte, FreteConta, PesoBruto, QuantidadeTransp) VALUES (45, '12', "
      "'D', '12,5', '3')");
  // Has to be set before the page is built: the checks below read the boxes without any call to
  // Show.
  vendas::VendaAtual.NumeroVendaJuntada = 45;
  f = Pagina();
  EXPECT_EQ(Linhas(f->Memo2),
            (std::vector<std::string>{"SEU PEDIDO: 4512 - VENDEDOR: ANAOBSERVAÇÕES: URGENTE - ;"}));
  EXPECT_EQ(f->ComboBox3->Text(), "1-DEST/REMET");
  EXPECT_EQ(f->ComboBox1->Text(), "VELOZ CARGAS");
  EXPECT_EQ(f->Edit1->Text(), "(11) 5551234");
  EXPECT_EQ(f->Edit8->Text(), "12,5");
  EXPECT_EQ(f->Edit5->Text(), "3");

  // Another carrier clears the vehicle and takes its phone (none here).
  f->Edit2->SetText("SP");
  // Sale 45 stored no vehicle state, so Edit2 was filled by hand first; otherwise its being empty
  // afterwards would prove nothing. ANDORINHA was inserted without DDD1 and Fone1, which is why
  // the phone box ends up empty.
  ui::testing::Pick(f->ComboBox1, "ANDORINHA");
  EXPECT_EQ(f->Edit1->Text(), "");
  EXPECT_EQ(f->Edit2->Text(), "");
}

// What the user types: a carrier registered while the page is open (the
// wizard's registry) found by its name, capitals in both blocks, the kind of
// volume in 24 characters; the billing-address query closed with the page.
TEST_F(DetalhesNFeTest, TypedCarrierBlocksAndKind) {
  auto f = Pagina();
  banco_->Executa(
      "INSERT INTO CadTransportadora (CodTransportadora, Nome, DDD1, Fone1) VALUES (14, 'RAPIDO SUL', '51', "
      "'30304040')");
  ui::testing::FocusTo(f->ComboBox1);
  // Typed in lower case on purpose: the box must end with the registered name in capitals, and the
  // phone must follow from DDD1 51 and Fone1 30304040.
  ui::testing::Type(f->ComboBox1, "rapido sul");
  EXPECT_EQ(f->ComboBox1->Text(), "RAPIDO SUL");
  EXPECT_EQ(f->Edit1->Text(), "(51) 30304040");

  for (TMemo* m : {f->Memo1, f->Memo2}) {
    m->SetText("");
    ui::testing::FocusTo(m);
    ui::testing::Type(m, "entrega no fundo");
    EXPECT_EQ(m->Text(), "ENTREGA NO FUNDO");
  }
  ui::testing::FocusTo(f->ComboBox2);
  // The text has 34 characters; the box keeps the first 24, which cuts "ONDULADO" after "ONDULA".
  ui::testing::Type(f->ComboBox2, "caixas de papelao ondulado grandes");
  EXPECT_EQ(f->ComboBox2->Text(), "CAIXAS DE PAPELAO ONDULA");

  MD->ZQyCadClientesCob->Close();
  MD->ZQyCadClientesCob->SQL.SetText("SELECT * FROM CadClientes");
  // Opened here so that the last check can tell that destroying the page closed it, and not that
  // it was never open.
  MD->ZQyCadClientesCob->Open();
  f.reset();
  VendasDetalhesNFeForm1 = nullptr;
  EXPECT_FALSE(MD->ZQyCadClientesCob->Active());
}

TEST_F(DetalhesNFeTest, IndicatorsFromTheSalesSettings) {
  // Each number selects the entry that starts with it. Presence 9 leaves the intermediary box,
  // ComboBox7, open with its own value 1, while presence 1, picked further down, closes that box
  // and empties it.
  Ajusta("IndPresencaComp = 9, IndIntermediador = 1, IndFormaPagto = 17");
  auto f = Pagina();
  EXPECT_EQ(f->ComboBox4->Text(), "9-OPERAÇÃO NÃO PRESENCIAL, OUTROS");
  EXPECT_TRUE(f->ComboBox7->Enabled());
  EXPECT_EQ(f->ComboBox7->Text(), "1-OPERAÇÃO EM SITE OU PLATAFORMAS DE TERCEIROS");
  EXPECT_EQ(f->ComboBox5->Text(), "17-PAGAMENTO INSTANTÂNEO PIX");
  ui::testing::Pick(f->ComboBox4, "1-OPERAÇÃO PRESENCIAL");
  EXPECT_FALSE(f->ComboBox7->Enabled());
  EXPECT_EQ(f->ComboBox7->Text(), "");
  // The decimal point typed by the user is turned into a comma.
  ui::testing::Type(f->Edit8, "12.5");
  EXPECT_EQ(f->Edit8->Text(), "12,5");
}

TEST_F(DetalhesNFeTest, BlockAOfASimplesNacionalSellerWithCreditByCfop) {
  Empresa("RegimeTributario = '1 - SIMPLES NACIONAL', TipoCredSN = '2 - CFOP', AliquotaCredSN = 2.5");
  banco_->Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (1, 1, '5102', 2.5)");
  banco_->Executa("INSERT INTO CadDecretos (Decreto, ExibirTodasNF) VALUES ('DECRETO 123', true)");
  // Each pass reads the work table, appends one item and writes the whole list back, so NumeroLanc
  // becomes 1 and then 2. Both items share CFOP 5102 and give a single credit line: 2.5 % of 100 +
  // 50 is 3.75.
  for (double v : {100.0, 50.0}) {
    auto itens = vendas::LerItensTMP(*md_->FDConnection1);
    vendas::ItemVendaTMP i;
    i.NumeroLanc = static_cast<int>(itens.size()) + 1;
    i.CodSitTrib = "0101";
    i.CFOP = "5102";
    i.ValorTotalItem = v;
    itens.push_back(i);
    vendas::GravarItensTMP(*md_->FDConnection1, itens);
  }
  auto f = Pagina();
  f->Show();
  const auto l = Linhas(f->Memo1);
  // Stops the test here when the count differs, since the checks below index l directly.
  ASSERT_EQ(l.size(), 4u) << ::testing::PrintToString(l);
  EXPECT_EQ(l[0].substr(0, 40), "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE ");
  EXPECT_EQ(l[1],
            "CSOSN 101 PERMITE O APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ 3,75 CORRESPONDENTE À ALÍQUOTA DE "
            "2,50% (CFOP 5102) NOS TERMOS DO ART. 23 DA LC 123/2006;");
  EXPECT_EQ(l[2], "");
  EXPECT_EQ(l[3], "DECRETO 123");
  EXPECT_FALSE(f->GroupBox2->Enabled());
  // Whole inside the wizard's page area of the hub on a 1366 x 768 screen,
  // the government-purchase boxes shown too.
  f->Panel3->SetVisible(true);
  testing::EsperaCaberNaArea(*f);
  EXPECT_TRUE(ui::testing::Grab(f.get(), Tela("VendasDetalhesNFeForm1")));
  // A client abroad opens the import/export group.
  f->Hide();
  // The page is already built, so the group can only change if Show reads the client again. That
  // is why it is hidden, the client is stored and reopened, and the page is shown once more.
  cliente_.UF_NF = "EX";
  GravaCliente();
  f->Show();
  EXPECT_TRUE(f->GroupBox2->Enabled());
}

TEST_F(DetalhesNFeTest, APreNFeTakenUpAgainShowsItsStoredTextsTransportAndKeys) {
  Empresa("RegimeTributario = '1 - SIMPLES NACIONAL'");  // its notes are not written again over the stored ones
  banco_->Executa(
      "INSERT INTO VendasDadosAdicionais (NumeroVenda, DadosAdicionais, DadosAdicionais1) VALUES (70, 'NOTA A', "
      "'NOTA B')");
  banco_->Executa(
      "INSERT INTO VendasTransp (NumeroVenda, Transporte, FreteConta, UFVeiculo, PlacaVeiculo, ANTT, "
      "QuantidadeTransp, EspecieTransp, MarcaTransp, Numero, PesoBruto, PesoLiquido) VALUES (70, 'RETIRA', 'S', 'SP', "
      "'ABC1234', '998877', '2', 'CAIXA(S)', 'ACME', '1 A 2', '5,5', '4')");
  // Two keys belong to sale 70 and one to sale 71. Only the first two may reach the work table,
  // where the row inserted next stands for a leftover of another sale that has to disappear.
  for (const char* v : {"(70, '35260311222333000181550010000001231000001234')",
                        "(70, '35260311222333000181550010000001241000001240')",
                        "(71, '35260311222333000181550010000009991000009990')"})
    banco_->Executa(std::string("INSERT INTO VendasNFAntecPagto (NumeroVenda, ChaveAcesso) VALUES ") + v);
  md_->FDConnection1->ExecuteDirect("INSERT INTO VendasNFAntecPagto (ChaveAcesso) VALUES ('CHAVE DE OUTRA VENDA')");
  banco_->Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS) VALUES (70, 0)");
  banco_->Executa("INSERT INTO NumeroPedOSVendas (NumeroPedOS) VALUES (88)");
  Ajusta("ContadorIndepPedOS = '0'");
  // These three values together mark stored sale 70 as the open pre-NF-e, and the page reads them
  // while it is built.
  vendas::VendaAtual.SituacaoLancamentoAberto = "PNF";
  vendas::VendaAtual.LancamentoCarregado = 1;
  vendas::VendaAtual.NumeroVendaSelecionada = 70;

  auto f = Pagina();
  // Before Show the stored note carries an added ";". After Show, checked below, the memo holds
  // the text exactly as stored.
  EXPECT_EQ(Linhas(f->Memo2), std::vector<std::string>{"NOTA B;"});
  EXPECT_EQ(f->ComboBox1->Text(), "RETIRA");
  // RETIRA is one of the fixed choices and not a registered carrier, so there is no phone to show.
  EXPECT_EQ(f->Edit1->Text(), "");
  EXPECT_EQ(f->ComboBox3->Text(), "9-SEM FRETE");
  const std::vector<std::string> caixas = {f->Edit2->Text(), f->Edit3->Text(), f->Edit4->Text(),
                                           f->Edit5->Text(), f->ComboBox2->Text(), f->Edit6->Text(),
                                           f->Edit7->Text(), f->Edit8->Text(), f->Edit9->Text()};
  EXPECT_EQ(caixas, (std::vector<std::string>{"SP", "ABC1234", "998877", "2", "CAIXA(S)", "ACME", "1 A 2", "5,5",
                                               "4"}));
  f->Show();
  // Block (A) is the stored one, then the order line from the independent counter (the sale has 0).
  EXPECT_EQ(Linhas(f->Memo1), (std::vector<std::string>{"NOTA A", "Nº PEDIDO 88"}));
  EXPECT_EQ(Linhas(f->Memo2), std::vector<std::string>{"NOTA B"});
  EXPECT_TRUE(ui::testing::Grab(f.get(), Tela("VendasDetalhesNFeForm1-PreNFe")));
  std::vector<std::string> chaves;
  // Sorted so that the comparison does not depend on the order in which the keys were copied.
  for (const auto& l : LinhasConsulta(*md_->FDConnection1, "SELECT ChaveAcesso FROM VendasNFAntecPagto ORDER BY 1"))
    chaves.push_back(text::Trim(l[0].ToText()));
  EXPECT_EQ(chaves, (std::vector<std::string>{"35260311222333000181550010000001231000001234",
                                               "35260311222333000181550010000001241000001240"}));
}

TEST_F(DetalhesNFeTest, TheOrderNumberLineOfTheMergedSaleOrThePickedLaunch) {
  // With this regime no Simples Nacional text goes into block (A), so the memo holds the order
  // line alone or nothing.
  Empresa("RegimeTributario = '3 - REGIME NORMAL', TipoEmpresa = '2 - COMÉRCIO'");
  banco_->Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS) VALUES (45, 120)");
  banco_->Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS) VALUES (46, 135)");
  struct Caso {
    const char* nome;
    std::string contador;  // ContadorIndepPedOS
    // Sale numbers, with 0 for none. A nonzero aberta also sets LancamentoCarregado to 1 in the
    // loop.
    int juntada, aberta;
    std::vector<std::string> esperado;
  };
  const std::vector<Caso> casos = {
      {"merged sale", "0", 45, 0, {"Nº PEDIDO 120"}},
      {"the picked launch wins", "0", 45, 46, {"Nº PEDIDO 135"}},
      {"a sale without a row", "0", 99, 0, {}},
      {"counter kept with the sale", "1", 45, 46, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Cleared in each pass so that no sale number from the case before can supply the order line.
    vendas::VendaAtual = {};
    vendas::VendaAtual.NumeroVendaJuntada = c.juntada;
    vendas::VendaAtual.LancamentoCarregado = c.aberta > 0 ? 1 : 0;
    vendas::VendaAtual.NumeroVendaSelecionada = c.aberta;
    Ajusta("ContadorIndepPedOS = '" + c.contador + "'");
    auto f = Pagina();
    f->Show();
    EXPECT_EQ(Linhas(f->Memo1), c.esperado);
  }
}

TEST_F(DetalhesNFeTest, TheDecreeRegistryAddsItsDecreeToThisPageWhileItIsOpen) {
  // ExibirTodasNF is false, so the decree can reach the page only through the button.
  banco_->Executa("INSERT INTO CadDecretos (Decreto, ExibirTodasNF) VALUES ('DECRETO 2 REVISTO', false)");
  ui::testing::ScriptedDialogs dialogs;
  auto f = std::make_unique<registries::TCadDecretosForm1>(nullptr, &banco_->Conexao());
  f->Show();
  ASSERT_EQ(f->Memo1->Text(), "DECRETO 2 REVISTO");
  // "Utilizar" with the page open: the text and a ";" as a new line of its
  // additional information; the form closes.
  {
    // The page as the sales wizard creates it, by its class name.
    auto fabrica = core::FabricaDoModulo("TVendasDetalhesNFeForm1");
    ASSERT_TRUE(fabrica);
    // Created without an owner, so the unique_ptr alone destroys the page, at the end of this
    // block.
    std::unique_ptr<ui::TForm> pagina(fabrica(nullptr));
    auto* detalhes = dynamic_cast<TVendasDetalhesNFeForm1*>(pagina.get());
    ASSERT_NE(detalhes, nullptr);
    // The registry form is never handed the page; this global, set when the factory creates it, is
    // what links the two.
    ASSERT_EQ(VendasDetalhesNFeForm1, detalhes);
    detalhes->Memo2->SetText("PEDIDO 12;");
    ui::testing::Click(f->BitBtnUtilizar);
    EXPECT_EQ(detalhes->Memo2->Lines().Count(), 2);
    EXPECT_EQ(detalhes->Memo2->Lines()[1], "DECRETO 2 REVISTO;");
    EXPECT_FALSE(f->Visible());
  }
  // Destroying the page has cleared the global, so the second click below finds no page to write
  // to.
  EXPECT_EQ(VendasDetalhesNFeForm1, nullptr);
  // The page gone, it only closes.
  f->Show();
  ui::testing::Click(f->BitBtnUtilizar);
  EXPECT_FALSE(f->Visible());
}

}  // namespace
}  // namespace quinvo::sales
