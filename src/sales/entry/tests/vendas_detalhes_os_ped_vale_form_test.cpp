/*
 * Drives the details page of a sale the way a user would, through clicks, typed text and scripted
 * dialogs, and checks what lands in the page's boxes, in the database and in the shared
 * VendaAtual. The base fixture prepares one client with its carrier and payment form, and each
 * test builds the page after setting the state that the page takes in when created. Freight tests
 * add a local mock HTTPS server and read back the requests it logged. The ST tests put items into
 * the SQLite work tables, tick the estimate box, edit the resulting rows by SQL in place of the
 * grid, and press the calculate button.
 */
#include "sales/entry/forms/vendas_detalhes_os_ped_vale_form.h"

#include <gtest/gtest.h>

#include "platform/base/refused_value.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/text.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mock_server.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/common/sql_rows.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/entry/data/st_estimate.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

namespace fs = std::filesystem;
using ui::testing::Click;
using ui::testing::FocusTo;
using ui::testing::Type;
using vendas::VendaAtual;

// Holds one page at a time together with the dialog script that answers it. Answers must be queued
// before the click that opens the dialog, because the dialog runs inside that click.
class Detalhes : public testing::VendasTrabalhoTest {
 protected:
  void SetUp() override {
    VendasTrabalhoTest::SetUp();
    // VendaAtual is global, so totals or a merged sale number left by an earlier test would
    // otherwise show up in this page.
    VendaAtual = {};
    ::unsetenv("QUINVO_CFG_COTACAOFRETEJADLOG");
    // Later tests rest on these values: carrier code 2 resolves to RAPIDO SUL below, the CEP is
    // the destination expected in the freight request, and RS is the state under which the IVA
    // margins are looked up and stored.
    Exec("INSERT INTO CadClientes (CodCliente, Nome, UF_NF, CEP_NF, CodTransportadora) "
         "VALUES (7, 'LOJA SUL', 'RS', '90010000', 2)");
    Exec("INSERT INTO CadTransportadora (CodTransportadora, Nome) VALUES (2, 'RAPIDO SUL')");
    Exec("INSERT INTO CadFormaPagto (FormaPagto) VALUES ('BOLETO 30 DIAS')");
    AbreCliente(7);
    sqlite_->Tabela("VendasCalcSBTrib")->Open();
  }
  // The page goes first, while the queries it shows are still open; then the client, seller and
  // work tables are closed before the base fixture takes its turn. The environment variables
  // belong to the process, so they are unset here rather than left to the next test.
  void TearDown() override {
    delete f_;
    ::unsetenv("QUINVO_CFG_COTACAOFRETEJADLOG");
    ::unsetenv("QUINVO_CFG_URLFRETEJADLOG");
    ::unsetenv("QUINVO_CFG_TOKENFRETEJADLOG");
    // Another global that would outlive the test, like the settings above.
    TextoEmpresa.clear();
    MD->ZQyCadClientes->Close();
    MD->ZQyCadClientesVendedores->Close();
    MD_Tb_Cad->ZTbCadVendedores->Close();
    sqlite_->Tabela("VendasCalcSBTrib")->Close();
    VendasTrabalhoTest::TearDown();
  }
  // Points the shared client query at one client. The page takes its client from this query, so it
  // has to be open on the right row before the page is built or used.
  void AbreCliente(int codigo) {
    db::Query& c = *MD->ZQyCadClientes;
    c.Close();
    c.SQL.Clear();
    c.SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = " + std::to_string(codigo));
    c.Open();
  }
  // Replaces the page with a fresh one. Tests call it again after changing a setting that decides
  // how the page is built, such as the carrier quote switch. Pointers to controls of the previous
  // page are invalid afterwards.
  TVendasDetalhesOSPedValeForm1* Pagina() {
    delete f_;
    f_ = new TVendasDetalhesOSPedValeForm1(nullptr);
    f_->Show();
    return f_;
  }
  // Adds one item to the work table. The product code follows the launch number, so launch 1 is
  // product P1 of group G. The rates are fixed at 12 % ICMS and 5 % IPI, while the tax amounts
  // stay 0 unless given: a test can therefore have an IPI rate to remember without any IPI amount
  // in its totals.
  void Item(int lanc, const char* ncm, const char* cst, double total, double icms = 0, double ipi = 0) {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = lanc;
    i.CodGrupo = "G";
    i.CodProduto = "P" + std::to_string(lanc);
    i.NCM = ncm;
    i.CodSitTrib = cst;
    i.ValorTotalItem = total;
    i.ValorICMSVenda = icms;
    i.ValorIPIVenda = ipi;
    i.AliquotaICMSVenda = 12;
    i.AliquotaIPIVenda = 5;
    vendas::AcrescentarItemTMP(*sqlite_->TbVendasItensTMP, i);
  }
  // Returns the first column of the first row as text. The marker for a missing row keeps it apart
  // from a row whose field is empty, which some tests expect as an empty string.
  std::string Trabalho(const std::string& sql) {
    auto r = registries::sql::First(*MD_SQLite->FDConnection1, sql);
    return r ? registries::sql::Text((*r)[0]) : "<no row>";
  }
  ui::testing::ScriptedDialogs dialogs_;
  TVendasDetalhesOSPedValeForm1* f_ = nullptr;
};

TEST_F(Detalhes, ListsAndTheCarrierQuotePanelFollowTheSetting) {
  Pagina();
  const auto& t = f_->ComboBox1->Items();
  // An ASSERT, since the lines below index into the list.
  ASSERT_EQ(t.Count(), 4);
  EXPECT_EQ(t[0], "RETIRA");
  EXPECT_EQ(t[2], "NOSSO CARRO");
  EXPECT_EQ(t[3], "RAPIDO SUL");
  EXPECT_FALSE(f_->PanelJadlog->Visible());
  // The one payment form is the row inserted by the fixture.
  EXPECT_EQ(f_->ComboBox3->Items().Count(), 1);
  EXPECT_EQ(f_->ComboBox4->Items().Count(), 15);
  // Quantity and species hold 24 characters.
  Type(f_->Edit3, std::string(30, '7'));
  EXPECT_EQ(f_->Edit3->Text(), std::string(24, '7'));
  Type(f_->ComboBox4, std::string(30, 'C'));
  EXPECT_EQ(f_->ComboBox4->Text(), std::string(24, 'C'));
  // The switch of the company in use; the installation's settings file
  // does not switch it.
  ::setenv("QUINVO_CFG_COTACAOFRETEJADLOG", "Sim", 1);
  // Rebuilt with just the environment switch on: the panel must stay hidden until the company's
  // own column says Sim.
  Pagina();
  EXPECT_FALSE(f_->PanelJadlog->Visible());
  Empresa("CotacaoFreteJadLog = 'Sim'");
  Pagina();
  // Index 3 held RAPIDO SUL before; with the quote switched on, JADLOG takes that place in the
  // list.
  EXPECT_EQ(f_->ComboBox1->Items()[3], "JADLOG");
  EXPECT_TRUE(f_->PanelJadlog->Visible());
  Tela(f_, "VendasDetalhesOSPedValeForm1");
}

TEST_F(Detalhes, IssAndInssFromTheProductsTotal) {
  // The base for both rates: 5 % of 1000 gives 50 and 1,5 % gives 15. Rates are typed with a
  // decimal comma, and the resulting totals show four decimals.
  VendaAtual.Totais.TotalProdutosVenda = 1000;
  Pagina();
  Type(f_->Edit10, "5");
  EXPECT_EQ(f_->Edit11->Text(), "50,0000");
  EXPECT_DOUBLE_EQ(VendaAtual.Totais.TotalISSQNVenda, 50);  // the sale's ISS figure
  Type(f_->Edit12, "1,5");
  EXPECT_EQ(f_->Edit13->Text(), "15,0000");
  EXPECT_DOUBLE_EQ(VendaAtual.Totais.TotalINSSVenda, 15);  // and its INSS figure
  // Focus leaves the rate boxes first, so that the next change to Edit10 counts as made by code
  // and not by the user.
  FocusTo(f_->Edit1);
  // Set by code: the total is cleared for the set-up to fill.
  f_->Edit10->SetText("7");
  EXPECT_EQ(f_->Edit11->Text(), "");
  // Left empty: cleared too; a rate that is no number counts as 0.
  FocusTo(f_->Edit12);
  f_->Edit12->SetText("");
  FocusTo(f_->Edit1);
  EXPECT_EQ(f_->Edit13->Text(), "");
  Type(f_->Edit10, "x");
  EXPECT_EQ(dialogs_.LastText(), "Não digite LETRAS e/ou ESPAÇOS nesse campo!");
  EXPECT_EQ(f_->Edit11->Text(), "0,0000");
  // Enter is told too; backspace is not.
  FocusTo(f_->Edit5);
  dialogs_.ClearLog();
  // The key goes to the form while the numeric box has the focus. The log was emptied just before,
  // so the empty log proves that backspace itself raised no message.
  ui::testing::Key(f_, ui::VK_BACK);
  EXPECT_TRUE(dialogs_.Log().empty()) << dialogs_.LastText();
  ui::testing::Key(f_, ui::VK_RETURN);
  EXPECT_EQ(dialogs_.LastText(), "Não digite LETRAS e/ou ESPAÇOS nesse campo!");
}

// Walks the seller buttons through a new name, a known name, a cancelled question, a blank name
// and a removal. Each step builds on the rows left by the one before, so their order matters.
TEST_F(Detalhes, NewSellerIsRegisteredLinkedAndChosen) {
  Pagina();
  f_->PreparaNovoLancamento();
  EXPECT_EQ(f_->ComboBox1->Text(), "RAPIDO SUL");  // the client's carrier
  EXPECT_EQ(f_->DataSource2->DataSet(), MD_Tb_Cad->ZTbCadVendedores);  // no seller of its own
  dialogs_.Question("Deseja cadastrar NOVO(A) VENDEDOR(A)?");
  // Typed with spaces and in lower case on purpose: the name is stored trimmed and in capitals, as
  // MARIA.
  dialogs_.Input("NOVO(A) Vendedor(a)").Return("  maria ");
  Click(f_->SpeedButton4);
  EXPECT_EQ(Count("CadVendedores", "Vendedor = 'MARIA' AND ConsultaCliRestrita = 'S'"), 1);
  EXPECT_EQ(Count("CadClientesVendedores", "CodCliente = 7 AND Vendedor = 'MARIA'"), 1);
  EXPECT_EQ(f_->DBLookupComboBox1->Text(), "MARIA");
  EXPECT_EQ(f_->Ler().Vendedor, "MARIA");
  // A name already registered: no second seller, the missing link added.
  Exec("INSERT INTO CadVendedores (Vendedor) VALUES ('JOAO')");
  // The client now has MARIA linked, so preparing a new launch offers the client's own sellers
  // instead of the full register.
  f_->PreparaNovoLancamento();
  EXPECT_EQ(f_->DataSource2->DataSet(), MD->ZQyCadClientesVendedores);
  dialogs_.Question("Deseja cadastrar NOVO(A) VENDEDOR(A)?");
  dialogs_.Input("NOVO(A) Vendedor(a)").Return("JOAO");
  Click(f_->SpeedButton4);
  EXPECT_EQ(Count("CadVendedores", "Vendedor = 'JOAO'"), 1);
  // MARIA and JOAO: the known seller gained a link to the client although no second JOAO was
  // registered.
  EXPECT_EQ(Count("CadClientesVendedores", "CodCliente = 7"), 2);
  EXPECT_EQ(f_->DBLookupComboBox1->Text(), "JOAO");
  // Cancel and an empty name change nothing; "remove" leaves no seller.
  dialogs_.Question("Deseja cadastrar NOVO(A) VENDEDOR(A)?").Answer(ui::mrCancel);
  Click(f_->SpeedButton4);
  dialogs_.Question("Deseja cadastrar NOVO(A) VENDEDOR(A)?");
  dialogs_.Input("NOVO(A) Vendedor(a)").Return(" ");
  Click(f_->SpeedButton4);
  // Still MARIA and JOAO, so neither the cancelled question nor the blank name added a row.
  EXPECT_EQ(Count("CadVendedores"), 2);
  // Makes sure the hidden box holds a name before the removal; otherwise finding it empty at the
  // end would prove nothing.
  ASSERT_FALSE(f_->Edit8->Text().empty());
  dialogs_.Question("Deseja remover VENDEDOR(A)?");
  Click(f_->SpeedButton5);
  EXPECT_EQ(f_->Ler().Vendedor, "");
  // The prints take the seller from the hidden box: kept, it would print a
  // seller the stored document no longer has.
  EXPECT_EQ(f_->Edit8->Text(), "");
  // Fails if a queued question or input was never asked, which would mean that a step above ended
  // early.
  dialogs_.ExpectAllUsed();
}

TEST_F(Detalhes, ClearingThePaymentFormsEmptiesTheWholeTable) {
  // Together with the fixture's BOLETO 30 DIAS this makes two rows, so the test can tell clearing
  // the table from deleting one entry.
  Exec("INSERT INTO CadFormaPagto (FormaPagto) VALUES ('PIX')");
  Pagina();
  f_->ComboBox3->SetText("A VISTA");
  dialogs_.Question("Confirma a exclusão das formas de pagamento?").Answer(ui::mrCancel);
  Click(f_->SpeedButton3);
  EXPECT_EQ(Count("CadFormaPagto"), 2);
  dialogs_.Question("Confirma a exclusão das formas de pagamento?");
  Click(f_->SpeedButton3);
  EXPECT_EQ(Count("CadFormaPagto"), 0);
  EXPECT_EQ(f_->ComboBox3->Items().Count(), 0);
  // The list is emptied, but the text already chosen for this sale stays in the box.
  EXPECT_EQ(f_->ComboBox3->Text(), "A VISTA");
  EXPECT_EQ(dialogs_.LastText(), "Exclusão realizada com sucesso!");
}

// An open launch chosen whose sale is gone: its values stay empty, the
// complement, notes and transport come from the sale merged in.
TEST_F(Detalhes, AChosenSaleThatIsGoneTakesTheDetailsOfTheMergedOne) {
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, ValorFrete, Situacao) VALUES (40, 7, 12.5, 'PD')");
  Exec("INSERT INTO VendasComp (NumeroVenda, PrazoEntrega, Vendedor, Contato) VALUES (40, '10 DIAS', '', 'ANA')");
  Exec("INSERT INTO VendasObs (NumeroVenda, Observacao) VALUES (40, 'ENTREGAR CEDO')");
  // Sale 99 has a complement row but no row in Vendas. This orphan must not win over the details
  // of sale 40.
  Exec("INSERT INTO VendasComp (NumeroVenda, PrazoEntrega, Vendedor, Contato) VALUES (99, 'ORFA', '', 'ORFA')");
  // Marks sale 40 as the one merged in, which is where the page turns when the chosen sale cannot
  // be found.
  VendaAtual.NumeroVendaJuntada = 40;
  Pagina();
  f_->PreencheDeVenda(99);
  const auto d = f_->Ler();
  EXPECT_EQ(d.ValorFrete, "0,00");  // the gone sale's empty freight, formatted
  EXPECT_EQ(d.PrazoEntrega, "10 DIAS");
  EXPECT_EQ(d.Contato, "ANA");
  EXPECT_EQ(f_->Memo1->Text(), "ENTREGAR CEDO");
}

TEST_F(Detalhes, StoredSaleFillsThePage) {
  // The amounts are chosen to show their source: the ISS total of 20 is the stored TotalServ and
  // not a result of the 2 % rate, and the stored discount of 0 makes the page fall back to the
  // running discount of 4.
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, ValorFrete, AliquotaISS, TotalServ, TotalDesc, ValorODA, "
       "Situacao) VALUES (40, 7, 12.5, 2, 20, 0, 3, 'PD')");
  Exec("INSERT INTO VendasComp (NumeroVenda, PrazoEntrega, FormaPagto, Vendedor, Contato) "
       "VALUES (40, '10 DIAS', 'PIX', '', 'ANA')");
  Exec("INSERT INTO VendasObs (NumeroVenda, Observacao) VALUES (40, 'ENTREGAR CEDO')");
  // Stored codes that the page has to turn into text: carrier 2 becomes RAPIDO SUL and freight
  // account D becomes 1-DEST/REMET.
  Exec("INSERT INTO VendasTransp (NumeroVenda, Transporte, FreteConta, PesoBruto) VALUES (40, '2', 'D', '3,5')");
  VendaAtual.TotalDescontoVenda = 4;
  Pagina();
  f_->PreencheDeVenda(40);
  const auto d = f_->Ler();
  EXPECT_EQ(d.ValorFrete, "12,50");
  EXPECT_EQ(d.AliquotaISS, "2");
  EXPECT_EQ(d.TotalISS, "20,00");
  EXPECT_EQ(d.TotalINSS, "");
  EXPECT_EQ(d.TotalDesconto, "4,00");  // none stored: the sale's running discount
  EXPECT_EQ(f_->Edit17->Text(), "3,00");
  EXPECT_EQ(d.PrazoEntrega, "10 DIAS");
  EXPECT_EQ(d.Contato, "ANA");
  EXPECT_EQ(d.Vendedor, "");
  EXPECT_EQ(d.Observacoes, "ENTREGAR CEDO");
  EXPECT_EQ(d.Transportadora, "RAPIDO SUL");
  EXPECT_EQ(d.FretePorConta, "1-DEST/REMET");
  EXPECT_EQ(d.PesoBruto, "3,5");

  // A stored carrier that is no carrier code (the storing writes "JADLOG"
  // as chosen) comes back as stored, not as an empty box.
  Exec("UPDATE VendasTransp SET Transporte = 'JADLOG' WHERE NumeroVenda = 40");
  f_->PreencheDeVenda(40);
  EXPECT_EQ(f_->Ler().Transportadora, "JADLOG");

  // The sale removed meanwhile (from another workstation): its values come
  // back empty, not as the page last showed them.
  Exec("UPDATE Vendas SET Situacao = 'PDC', AliquotaINSS = 1, TotalINSS = 5 WHERE NumeroVenda = 40");
  f_->PreencheDeVenda(40);
  // These two are ASSERTs because the checks after the DELETE mean nothing unless the page really
  // showed the values first.
  ASSERT_TRUE(f_->CheckBox4->Checked());
  ASSERT_EQ(f_->Ler().TotalINSS, "5,00");
  Exec("DELETE FROM Vendas WHERE NumeroVenda = 40");
  f_->PreencheDeVenda(40);
  const auto v = f_->Ler();
  EXPECT_EQ(v.ValorFrete, "0,00");
  EXPECT_EQ(v.AliquotaISS, "");
  EXPECT_EQ(v.AliquotaINSS, "");
  // With no stored sale the discount again comes from VendaAtual, where it is still 4, while the
  // other values fall to empty or 0,00.
  EXPECT_EQ(v.TotalDesconto, "4,00");
  EXPECT_EQ(f_->Edit17->Text(), "0,00");
  EXPECT_FALSE(f_->CheckBox4->Checked());
}

// ---- the carrier's freight quote -------------------------------------------

class FreteDetalhes : public Detalhes {
 protected:
  // Writes the certificate, the key and the canned answer to disk, then starts one mock server for
  // the whole suite. The files must exist before the server is created, since its options refer to
  // them by path.
  static void SetUpTestSuite() {
    Detalhes::SetUpTestSuite();
    const auto& pki = crypto::testing::TestPki::Shared();
    const fs::path dir = Saida() / "frete-pagina";
    fs::create_directories(dir / "answers");
    crypto::testing::WriteFile(dir / "server.pem", pki.server().cert_pem);
    crypto::testing::WriteFile(dir / "server.key", pki.server().key_pem);
    // The file name is the request path with its slashes turned into underscores. A request under
    // /path/embarcador/api/frete/valor is answered with this body: a freight of 31.9 and 5 days.
    crypto::testing::WriteFile(dir / "answers" / "embarcador_api_frete_valor", R"({"frete":[{"vltotal":31.9,"prazo":5}]})");
    net::testing::MockOptions o;
    o.cert_file = (dir / "server.pem").string();
    o.key_file = (dir / "server.key").string();
    // One log per test program: ctest runs the tests of this suite in parallel processes.
    o.log_file = (dir / ("log-" + std::to_string(::getpid()) + ".jsonl")).string();
    o.answers_dir = (dir / "answers").string();
    // Process ids can be reused, so a log left by an earlier run is removed before lines are
    // counted in it.
    fs::remove(o.log_file);
    servidor_ = new net::testing::MockServer(o);
  }
  // The suite owns the server through a raw pointer; it is deleted here and cleared before the
  // base suite is taken down.
  static void TearDownTestSuite() {
    delete servidor_;
    servidor_ = nullptr;
    Detalhes::TearDownTestSuite();
  }
  // The company row must be written before the page is built, or the quote panel would stay
  // hidden. The test CA is then handed to the page so that it accepts the mock server's
  // certificate.
  void SetUp() override {
    Detalhes::SetUp();
    ::setenv("QUINVO_CFG_TOKENFRETEJADLOG", "aaa.bbb.ccc", 1);
    Empresa("CNPJ = '11.222.333/0001-81', Cep = '01001000', CotacaoFreteJadLog = 'Sim'");
    Pagina();
    f_->CaFrete = crypto::testing::TestPki::Shared().ca_pem();
  }
  // Points the quote at a path of the mock server, whose first part selects the behaviour:
  // /status/500 answers with that status, /path/... with a canned body. It takes effect on a page
  // that is already open, as tests call it between clicks.
  void Base(const std::string& caminho) {
    ::setenv("QUINVO_CFG_URLFRETEJADLOG", servidor_->Url(caminho).c_str(), 1);
  }
  static inline net::testing::MockServer* servidor_ = nullptr;
};

// Goes through the checks in the order the page makes them: address chosen, delivery address
// present, its CEP valid, weight above zero, value above zero. Each step repairs the previous
// failure so that the click reaches the next check.
TEST_F(FreteDetalhes, AddressWeightAndValueChecksSendNothing) {
  Click(f_->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar o endereço que será utilizado!");
  Click(f_->RadioButton2);
  Click(f_->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "Para este cliente, não tem endereço de entrega cadastrado!");
  // A delivery address now exists, but a CEP has eight digits and this one has three.
  Exec("INSERT INTO CadClientesEnt (CodCliente, CEP) VALUES (7, '123')");
  Click(f_->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "O CEP para o endereço de entrega é inválido!");
  // Items without piece weights: the default weight 0 must be typed over.
  Click(f_->RadioButton1);
  Item(1, "1", "000", 100);
  dialogs_.Input("Peso Total da Encomenda").Return("0");
  Click(f_->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "O peso da encomenda não pode ser zero ou menor!");
  // The weight is acceptable from here on, so the zero item total is what stops the quote.
  MD_SQLite->FDConnection1->ExecuteDirect("UPDATE VendasItensTMP SET ValorTotalItem = 0");
  dialogs_.Input("Peso Total da Encomenda").Return("2");
  Click(f_->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "O valor dos produtos não pode ser zero ou menor!");
  dialogs_.ExpectAllUsed();
  // The log is shared by the suite, so this holds as long as no earlier test in the same process
  // has sent a request.
  EXPECT_TRUE(servidor_->LogLines().empty());
}

TEST_F(FreteDetalhes, NoQuoteKeepsTheFreightAndTellsTheError) {
  Item(1, "1", "000", 100);
  // A known freight and an empty memo to compare with: a failed quote must leave both as they are.
  f_->Edit5->SetText("7,00");
  Click(f_->RadioButton1);
  const struct {
    const char* base;
    const char* token;
  } casos[] = {{"/status/500", "aaa.bbb.ccc"}, {"/status/401", ""}};  // unset: the shipped token, refused
  for (const auto& c : casos) {
    Base(c.base);
    ::setenv("QUINVO_CFG_TOKENFRETEJADLOG", c.token, 1);
    dialogs_.Input("Peso Total da Encomenda").Return("1");
    Click(f_->SpeedButton1);
    EXPECT_EQ(dialogs_.LastText(), "Erro ao consultar frete.") << c.base;
    EXPECT_EQ(f_->Edit5->Text(), "7,00");
    EXPECT_EQ(f_->Memo1->Text(), "");
  }
}

TEST_F(FreteDetalhes, QuoteFillsFreightAndAddsTheDeliveryTime) {
  // The web-order edition's piece weights: one line weighs 0.8, the other nothing.
  Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto) VALUES (9, 'G', 'P1')");
  Exec("CREATE TABLE CadProdutosPesoPeca (IdProduto Integer, PesoPeca Double Precision)");
  // Drops the extra table from a destructor, so it also goes when an ASSERT below returns from the
  // test early. It would otherwise remain in the database for whatever runs next.
  struct Apaga {
    std::function<void()> f;
    ~Apaga() { f(); }
  } apaga{[this] { Exec("DROP TABLE CadProdutosPesoPeca"); }};
  Exec("INSERT INTO CadProdutosPesoPeca (IdProduto, PesoPeca) VALUES (9, 0.8)");
  Item(1, "1", "000", 100);
  // The second product has no row in the weights table. It still counts towards the declared
  // value: 100 + 50 = 150.
  Item(2, "1", "000", 50);
  Base("/path/embarcador/api");
  Click(f_->RadioButton1);
  dialogs_.Input("Peso Total da Encomenda").Return("1");
  const std::size_t antes = servidor_->LogLines().size();  // the suite shares one log
  Click(f_->SpeedButton1);
  // The answer's 31.9 appears with a decimal comma and two decimals.
  EXPECT_EQ(f_->Edit5->Text(), "31,90");
  EXPECT_EQ(f_->Memo1->Text(), "Prazo de Entrega Jadlog: 5 dias");
  const auto linhas = servidor_->LogLines();
  // Exactly one new request, counted from the lines already there. The ASSERT also protects the
  // call to back() below.
  ASSERT_EQ(linhas.size(), antes + 1);
  const auto pedido = nlohmann::json::parse(linhas.back());
  EXPECT_EQ(pedido["path"], "/path/embarcador/api/frete/valor");
  // The log line is JSON whose body field is itself JSON kept as a string, hence the second parse.
  const auto corpo = nlohmann::json::parse(pedido["body"].get<std::string>());
  const auto& frete = corpo["frete"][0];
  // 1 was typed as the weight and 1.2 is sent, so the packing makes up 0.2.
  EXPECT_DOUBLE_EQ(frete["peso"].get<double>(), 1.2);  // the packing added
  EXPECT_EQ(frete["cepori"], "01001000");
  EXPECT_EQ(frete["cepdes"], "90010000");
  // The company's CNPJ is stored with punctuation and sent as digits alone.
  EXPECT_EQ(frete["cnpj"], "11222333000181");
  EXPECT_DOUBLE_EQ(frete["vldeclarado"].get<double>(), 150);
  // A refused quote keeps the boxes.
  Base("/status/503");
  dialogs_.Input("Peso Total da Encomenda").Return("1");
  Click(f_->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "Erro ao consultar frete.");
  EXPECT_EQ(f_->Edit5->Text(), "31,90");
  // A second quote adds a second line.
  Base("/path/embarcador/api");
  dialogs_.Input("Peso Total da Encomenda").Return("1");
  Click(f_->SpeedButton1);
  // Two lines after three clicks: the refused quote in between added nothing to the memo.
  EXPECT_EQ(f_->Memo1->Lines().Count(), 2);
}

// ---- the ST estimate --------------------------------------------------------

TEST_F(Detalhes, TickingMakesOneRowPerNcmWithTheItemsSums) {
  // A stored margin for NCM 2201 alone, so that its row starts with an IVA of 35 while the row for
  // 3305 starts with an empty one.
  Exec("INSERT INTO TabelaIVAUF (NCM, UF, AliquotaIVA) VALUES ('2201', 'RS', 35)");
  Item(1, "2201", "010", 100, 12, 5);
  // Same NCM as the first item but with a four-character tax code. Both fall into one row, giving
  // products of 100 + 300 = 400 and IPI of 5 + 15 = 20.
  Item(2, "2201", "0201", 300, 36, 15);
  Item(3, "3305", "500", 50, 6);
  // Tax code 000 has no ST, so NCM 4000 gets no row, yet its amounts still enter the ICMS totals.
  Item(4, "4000", "000", 200, 24);
  Item(5, "5000", "070", 80, 9);
  // Gives item 5 reduced figures that differ from its full ones: the totals must take 40 and 4
  // instead of 80 and 9.
  MD_SQLite->FDConnection1->ExecuteDirect(
      "UPDATE VendasItensTMP SET BaseICMSRedVenda = 40, ValorICMSRedVenda = 4 WHERE NumeroLanc = 5");
  Pagina();
  ui::testing::Tick(f_->CheckBox2);
  EXPECT_TRUE(f_->CheckBox2->Checked());
  EXPECT_EQ(Trabalho("SELECT count(*) FROM VendasCalcSBTrib"), "3");  // 2201, 3305 and 5000
  EXPECT_EQ(Trabalho("SELECT TotalProdutos FROM VendasCalcSBTrib WHERE NCM = '2201'"), "400");
  EXPECT_EQ(Trabalho("SELECT TotalIPI FROM VendasCalcSBTrib WHERE NCM = '2201'"), "20");
  EXPECT_EQ(Trabalho("SELECT IVA FROM VendasCalcSBTrib WHERE NCM = '2201'"), "35");
  EXPECT_EQ(Trabalho("SELECT AliquotaICMSOrigem FROM VendasCalcSBTrib WHERE NCM = '3305'"), "18");
  EXPECT_EQ(Trabalho("SELECT IVA FROM VendasCalcSBTrib WHERE NCM = '3305'"), "");
  // Every item in the ICMS totals, the "070" one by its reduced figures.
  EXPECT_DOUBLE_EQ(VendaAtual.Totais.TotalBaseICMSVenda, 100 + 300 + 50 + 200 + 40);
  // The sum is 82; with the full figure of item 5 it would be 87.
  EXPECT_DOUBLE_EQ(VendaAtual.Totais.TotalICMSVenda, 12 + 36 + 6 + 24 + 4);
  ui::testing::Tick(f_->CheckBox2, false);
  EXPECT_EQ(Trabalho("SELECT count(*) FROM VendasCalcSBTrib"), "0");
}

TEST_F(Detalhes, NoStItemUnticksWithTheMessage) {
  // The single item has no ST, so no row can be made and the tick is taken back.
  Item(1, "4000", "000", 200);
  Pagina();
  ui::testing::Tick(f_->CheckBox2);
  EXPECT_EQ(dialogs_.LastText(), kSemItemEstimativaST);
  EXPECT_FALSE(f_->CheckBox2->Checked());
  Click(f_->SpeedButton2);  // unticked: nothing
  EXPECT_EQ(f_->Edit19->Text(), "");
}

TEST_F(Detalhes, CalculateRowsItemsAndTotals) {
  // 1000 at 12 % to 18 % with a margin of 40: ICMS 120, base 1400, ST 132.
  Item(1, "2201", "010", 600);
  // Shares the row of item 1. Its own ST is 400 x 1,40 x 18 % - 400 x 12 % = 52,8, which with the
  // 79,2 of item 1 makes the 132 of the row.
  Item(2, "2201", "010", 400);
  Item(3, "3305", "500", 50);
  Item(4, "3305", "090", 70);  // item list only: no ST without a row margin
  VendaAtual.Totais.TotalProdutosVenda = 1120;
  Pagina();
  ui::testing::Tick(f_->CheckBox2);
  // Stands for typing the margin into the grid. The rows exist from the tick onwards, so the
  // update has to come after it.
  MD_SQLite->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '40' WHERE NCM = '2201'");
  Click(f_->SpeedButton2);
  EXPECT_EQ(Trabalho("SELECT TotalICMS FROM VendasCalcSBTrib WHERE NCM = '2201'"), "120");
  EXPECT_EQ(Trabalho("SELECT BaseCalcICMSSB FROM VendasCalcSBTrib WHERE NCM = '2201'"), "1400");
  EXPECT_EQ(Trabalho("SELECT TotalICMSSB FROM VendasCalcSBTrib WHERE NCM = '2201'"), "132");
  // Per item: 600 -> base 840, ST 840 x 18 % - 600 x 12 % = 79.2.
  EXPECT_EQ(Trabalho("SELECT BaseICMSST FROM VendasItensTMP WHERE NumeroLanc = 1"), "840");
  EXPECT_EQ(Trabalho("SELECT ValorICMSST FROM VendasItensTMP WHERE NumeroLanc = 1"), "79,2");
  EXPECT_EQ(Trabalho("SELECT coalesce(ValorICMSST, 0) FROM VendasItensTMP WHERE NumeroLanc = 4"), "0");
  // No reduced row: the totals are the items'.
  EXPECT_EQ(f_->Edit19->Text(), "1400,00");
  EXPECT_EQ(f_->Edit20->Text(), "132,00");
  // Products of 1120 plus ST of 132. The items carry an IPI rate but no IPI amount, so nothing
  // else is added.
  EXPECT_EQ(f_->Edit21->Text(), "1252,00");
  EXPECT_DOUBLE_EQ(VendaAtual.TotalICMSSTVenda, 132);
  // The margin and the IPI rates are remembered; the next tick offers the margin.
  EXPECT_EQ(Value("SELECT AliquotaIVA FROM TabelaIVAUF WHERE NCM = '2201' AND UF = 'RS'"), "40");
  EXPECT_EQ(Value("SELECT AliquotaIPI FROM TabelaTIPI WHERE NCM = '3305'"), "5");
  // Unticking deletes the rows and ticking builds them anew, so the 40 found next can come from
  // TabelaIVAUF and not from the edited row.
  ui::testing::Tick(f_->CheckBox2, false);
  ui::testing::Tick(f_->CheckBox2);
  EXPECT_EQ(Trabalho("SELECT IVA FROM VendasCalcSBTrib WHERE NCM = '2201'"), "40");
}

// With no item under the item list (a "500" item makes a row but takes no
// ST), "Cálcular" neither reads "Total Desconto" nor makes it the sale's
// discount; the IPI memory and the totals still run.
TEST_F(Detalhes, WithoutAnItemOfTheItemListTheDiscountIsLeftAlone) {
  Item(1, "3305", "500", 50);
  VendaAtual.Totais.TotalProdutosVenda = 50;
  // A discount different from both texts tried below, so that any overwrite shows.
  VendaAtual.Totais.TotalDescontoItensVenda = 3;
  Pagina();
  ui::testing::Tick(f_->CheckBox2);
  ASSERT_EQ(Trabalho("SELECT NCM FROM VendasCalcSBTrib"), "3305");
  MD_SQLite->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '40'");
  // The word would raise a conversion error if the box were read, and the 7 would replace the 3 if
  // it were taken over. Neither may happen.
  for (const char* desconto : {"dez", "7"}) {
    SCOPED_TRACE(desconto);
    f_->Edit16->SetText(desconto);
    dialogs_.ClearLog();
    Click(f_->SpeedButton2);
    EXPECT_TRUE(dialogs_.Texts("error").empty());
    EXPECT_DOUBLE_EQ(VendaAtual.Totais.TotalDescontoItensVenda, 3);
    EXPECT_EQ(Value("SELECT AliquotaIPI FROM TabelaTIPI WHERE NCM = '3305'"), "5");
    // The products alone: the row has a margin of 40, but a 500 item takes no ST.
    EXPECT_EQ(f_->Edit21->Text(), "50,00");
  }
  // An item of the item list makes the box the sale's discount again.
  Item(2, "3305", "010", 100);
  // The new item joins the existing 3305 row without a new tick. Edit16 still holds the 7 from the
  // last pass of the loop, and that is the discount now taken.
  VendaAtual.Totais.TotalProdutosVenda = 150;
  Click(f_->SpeedButton2);
  EXPECT_DOUBLE_EQ(VendaAtual.Totais.TotalDescontoItensVenda, 7);
}

// "Cálcular" remembers the IVA typed for each NCM, also on a row left out
// of the computation for want of its origin rate; an IVA that is not a
// number stops with the converter's error and remembers nothing.
TEST_F(Detalhes, TheTypedIvaIsRememberedForEveryRowThatHasOne) {
  Item(1, "2201", "010", 600);
  Item(2, "3305", "010", 100);
  Pagina();
  ui::testing::Tick(f_->CheckBox2);
  MD_SQLite->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '40' WHERE NCM = '2201'");
  MD_SQLite->FDConnection1->ExecuteDirect(
      "UPDATE VendasCalcSBTrib SET IVA = '25', AliquotaICMSOrigem = NULL WHERE NCM = '3305'");
  Click(f_->SpeedButton2);
  // The first click stores both margins. They are the reference values for the failing clicks that
  // follow.
  EXPECT_EQ(Value("SELECT AliquotaIVA FROM TabelaIVAUF WHERE NCM = '2201' AND UF = 'RS'"), "40");
  EXPECT_EQ(Value("SELECT AliquotaIVA FROM TabelaIVAUF WHERE NCM = '3305' AND UF = 'RS'"), "25");
  EXPECT_EQ(Trabalho("SELECT coalesce(TotalICMSSB, 0) FROM VendasCalcSBTrib WHERE NCM = '3305'"), "0");

  // One good and one bad margin together: after the error 2201 must still have 40 and not 50, so a
  // failure cannot leave half of the margins stored.
  MD_SQLite->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '50' WHERE NCM = '2201'");
  MD_SQLite->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = 'trinta' WHERE NCM = '3305'");
  dialogs_.ClearLog();
  Click(f_->SpeedButton2);
  ASSERT_EQ(dialogs_.Texts("error").size(), 1u);
  // rfind with position 0 tests whether the text starts with the converter's message, leaving room
  // for anything added after it.
  EXPECT_EQ(dialogs_.Texts("error")[0].rfind(convert::InvalidValueMessage("trinta", convert::Expected::Number, "IVA"), 0),
            0u);
  EXPECT_EQ(Value("SELECT AliquotaIVA FROM TabelaIVAUF WHERE NCM = '2201' AND UF = 'RS'"), "40");
  EXPECT_EQ(Value("SELECT AliquotaIVA FROM TabelaIVAUF WHERE NCM = '3305' AND UF = 'RS'"), "25");
  // "Total Desconto" counts 0 only when empty; letters are refused.
  MD_SQLite->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '50'");
  f_->Edit16->SetText("dez");
  dialogs_.ClearLog();
  Click(f_->SpeedButton2);
  ASSERT_EQ(dialogs_.Texts("error").size(), 1u);
  EXPECT_NE(dialogs_.Texts("error")[0].find("\"dez\""), std::string::npos);
  // The margins are all valid this time, so the unchanged 40 shows that the refused discount stops
  // the click before any margin is stored.
  EXPECT_EQ(Value("SELECT AliquotaIVA FROM TabelaIVAUF WHERE NCM = '2201' AND UF = 'RS'"), "40");
}

TEST_F(Detalhes, RateDifferenceModes) {
  Item(1, "2201", "010", 1000);
  Pagina();
  ui::testing::Tick(f_->CheckBox2);
  // The second box switches the calculation to the rate difference, where the IVA column holds a
  // mode instead of a margin.
  ui::testing::Tick(f_->CheckBox3);
  struct Caso {
    const char* iva;
    double origem;
    const char* base;
    const char* valor;
  } casos[] = {{"0", 18, "1000", "60"}, {"0", 12, "1000", "0"}, {"-1", 18, "1073,17073170732", "73,1707317073171"}};
  // Mode 0 takes the plain difference: 1000 x (18 % - 12 %) = 60, and 0 when both rates are 12.
  // Mode -1 first rebuilds the base: 1000 x 0,88 / 0,82 = 1073,17, then 1073,17 x 18 % - 120 =
  // 73,17.
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.iva) + " " + std::to_string(c.origem));
    MD_SQLite->FDConnection1->ExecuteDirect(std::string("UPDATE VendasCalcSBTrib SET IVA = '") + c.iva +
                                            "', AliquotaICMSOrigem = " + std::to_string(c.origem));
    Click(f_->SpeedButton2);
    // Comparing a prefix keeps the last digits of the floating-point text out of the check;
    // shorter values such as 1000 are still compared whole.
    EXPECT_EQ(Trabalho("SELECT BaseCalcICMSSB FROM VendasCalcSBTrib").substr(0, 10),
              std::string(c.base).substr(0, 10));
    EXPECT_EQ(Trabalho("SELECT TotalICMSSB FROM VendasCalcSBTrib").substr(0, 6), std::string(c.valor).substr(0, 6));
  }
  // Mode -2 without the company's Simples Nacional credit rate.
  MD_SQLite->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '-2'");
  Click(f_->SpeedButton2);
  EXPECT_EQ(dialogs_.LastText(), kSemCreditoSN);
}

}  // namespace
}  // namespace quinvo::sales::entry
