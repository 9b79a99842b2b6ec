// The per-item commands on the work table the items grid shows: refusals,
// prefill, the current item or every item, and the amounts they compute.
#include "sales/items/forms/item_commands.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/company/company_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/work_item.h"
#include "sales/items/data/tax_reform_groups.h"
#include "sales/items/forms/item_detail_dialogs.h"
#include "sales/items/item_entry.h"
#include "sales/items/item_import.h"
#include "sales/items/item_split.h"
#include "sales/items/forms/tax_code_dialogs.h"
#include "sales/taxes/discount_spread.h"
#include "sales/items/tests/test_output.h"
#include "sales/posting/data/vendas_comum.h"
#include "core/tabledata/testing/test_database.h"

namespace quinvo::sales {
namespace {

using namespace quinvo::ui;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

// Gives each test a new work table under a temporary root, a company in a database shared by the
// suite, and a sale with movement SAÍDA. The commands take their context from process-wide state,
// so SetUp saves vendas::Slots() and TextoEmpresa and TearDown puts them back. A test may
// therefore replace any slot freely, but must itself restore other globals it changes, such as
// OrigemChamada or VendaAtual.Totais.
class ItemCommandsTest : public ::testing::Test {
 protected:
  // Built once for the whole suite, so what one test stores is still there for the next; SetUp
  // empties CadEmpresas for that reason.
  static void SetUpTestSuite() { banco_ = new tabledata::BancoTeste({"CadEmpresas", "Customizacao"}); }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }
  void SetUp() override {
    // The root is moved before the work database is created, so that paths derived from it fall
    // inside pasta_ and not in a real installation.
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    md_ = std::make_unique<TMD_SQLite>();
    // A borrowed pointer that is good as long as md_ lives: TearDown closes the table first and
    // then drops md_.
    itens_ = md_->TbVendasItensTMP;
    itens_->Open();
    // Both copies must be taken before Empresa and Movimento below, or TearDown would restore the
    // test's own values.
    antigo_ = vendas::Slots();
    texto_empresa_ = TextoEmpresa;
    banco_->Executa("DELETE FROM CadEmpresas");
    // One pair of PIS/COFINS rates for exits (1.65 and 7.60) and one for entries (1 and 3). No
    // COFINS rate for ISSQN is given, which the ISSQN test relies on to get an amount of 0.
    Empresa("AliquotaPIS = 1.65, AliquotaCofins = 7.60, AliquotaPISEnt = 1, AliquotaCofinsEnt = 3, AliquotaISS = 5, "
            "AliquotaPISISSQN = 0.65");
    Movimento("SAÍDA");
  }
  void TearDown() override {
    // Also discards the test's lambdas, many of which hold references to locals that no longer
    // exist once the test body has returned.
    vendas::Slots() = antigo_;
    TextoEmpresa = texto_empresa_;
    itens_->Close();
    md_.reset();
    paths::ResetRoot();
  }
  // The company in use, stored and loaded.
  void Empresa(const std::string& atribuicoes) {
    quinvo::sales::testing::EmpresaGravada(banco_->Conexao(), atribuicoes);
  }
  void Regime(int crt) { quinvo::sales::testing::RegimeGravado(banco_->Conexao(), crt); }
  static inline tabledata::BancoTeste* banco_ = nullptr;
  void Movimento(std::string m) {
    // Captures the text by value because the slot is called long after this function has returned.
    // Each call builds a new screen with the movement alone filled in.
    vendas::Slots().LerTelaVenda = [m] {
      vendas::TelaVenda t;
      t.Cliente.Movimento = m;
      return t;
    };
  }
  // The commercial quantity and unit price of the current item.
  void Comercial(double quantidade, double unitario) {
    // Acts on the row under the cursor, so the caller must be on the right item first.
    itens_->Edit();
    itens_->FieldByName("Quantidade")->SetAsFloat(quantidade);
    itens_->FieldByName("ValorUnitItem")->SetAsFloat(unitario);
    itens_->Post();
  }
  void Item(int lanc, const char* cst, const char* cfop, double total) {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = lanc;
    i.CodGrupo = "01";
    i.CodProduto = "P" + std::to_string(lanc);
    i.CodSitTrib = cst;
    i.CFOP = cfop;
    i.ValorTotalItem = total;
    // A marker, not a plausible tax: with these totals no rate yields 9, so a 9 found after a
    // command shows that the amount was kept and not computed again.
    i.ValorPISVenda = 9;
    i.ValorCOFINSVenda = 9;
    // The cursor stays on the row just added. Tests with a single item edit it right away; those
    // with several call First or Last to choose one.
    vendas::AcrescentarItemTMP(*itens_, i);
  }
  // Reads the stored rows through the connection instead of the grid's dataset, so it shows what
  // was really posted and leaves the cursor where the command put it.
  std::vector<vendas::ItemVendaTMP> Linhas() { return vendas::LerItensTMP(*md_->FDConnection1); }

  // Declared ahead of md_, hence destroyed after it: the folder outlasts the database kept in it.
  db::testing::TempFolder pasta_{"quinvo-item-commands"};
  std::unique_ptr<TMD_SQLite> md_;
  db::Dataset* itens_ = nullptr;
  vendas::SlotsVenda antigo_;
  std::string texto_empresa_;
};

TEST_F(ItemCommandsTest, NoItemNoDialog) {
  ScriptedDialogs s;
  // The list holds plain function pointers and needs one common signature. Commands that also take
  // a connection or a prompter cannot join it and are tested on their own.
  for (auto* comando : {&EditarIncluirCSTPISeCOFINS, &EditarIncluirCSTIPI, &EditarIncluirModBCICMSeICMSST,
                        &EditarIncluirMotDesICMSReducao, &EditarIncluirMotDesICMSST, &EditarIncluirDiferimentoFCPICMS,
                        &AplicarIVAnoProduto, &EditarIncluirDetalhesdoISSQN}) {
    // Without this the messages of earlier commands would pile up and the comparison with exactly
    // one text would fail.
    s.ClearLog();
    comando(itens_);
    EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário lançar um produto!"});
  }
  EditarIncluirCSTIPI(nullptr);
  EXPECT_TRUE(s.Shown("É necessário lançar um produto!"));
}

TEST_F(ItemCommandsTest, PisCofinsRepeatedOnEveryItemWithItsOwnAmounts) {
  Item(1, "000", "5102", 100);
  Item(2, "000", "5.929", 200);
  Item(3, "000", "5102", 300);
  itens_->First();
  itens_->FieldByName("CSTPISCOFINS_NFe");  // the column exists
  // The posting's classification: PIS/COFINS due except on the third item.
  vendas::Slots().ClassificarItemPorCFOP = [&] {
    // Reads the number from the current row, so the result is right only if the command calls the
    // slot again for each item with the cursor already on it.
    vendas::VendaAtual.CalcularPISCOFINSItem = itens_->FieldByName("NumeroLanc")->AsInteger() == 3 ? "N" : "S";
  };
  ScriptedDialogs s;
  s.Modal<TVendasCSTPISCOFINSForm1>([](TVendasCSTPISCOFINSForm1& f) {
    EXPECT_EQ(f.ComboBox1->Text(), "");
    Pick(f.ComboBox1, 0);  // 01
    // The tick asks for the choice to be repeated on every item; without it the current item alone
    // is written.
    ui::testing::Tick(f.CheckBox1);
    Click(f.BitBtn1);
  });
  EditarIncluirCSTPISeCOFINS(itens_);
  s.ExpectAllUsed();
  auto l = Linhas();
  ASSERT_EQ(l.size(), 3u);
  // The code goes to all three rows, whatever becomes of their amounts, which are decided row by
  // row: 1.65 % and 7.6 % of 100 on the first, the old 9 on the others.
  for (const auto& i : l) EXPECT_EQ(i.CSTPISCOFINS_NFe, "01|PIS=0|COFINS=0");
  EXPECT_DOUBLE_EQ(l[0].ValorPISVenda, 1.65);
  EXPECT_DOUBLE_EQ(l[0].ValorCOFINSVenda, 7.6);
  EXPECT_DOUBLE_EQ(l[1].ValorPISVenda, 9);  // 5.929 with code 01: kept
  EXPECT_DOUBLE_EQ(l[2].ValorPISVenda, 9);  // not due, not a zeroing code: kept
  EXPECT_EQ(itens_->FieldByName("NumeroLanc")->AsInteger(), 3);  // the cursor ends on the last item

  // Code 07 zeroes the 5.929 item; the stored code opens selected.
  itens_->First();
  itens_->Next();
  s.Modal<TVendasCSTPISCOFINSForm1>([](TVendasCSTPISCOFINSForm1& f) {
    // What is stored is the packed "01|PIS=0|COFINS=0", not the list's own entry, so the dialog
    // has to match it by its code.
    EXPECT_EQ(f.ComboBox1->Text().substr(0, 3), "01-");
    Pick(f.ComboBox1, 6);  // 07
    Click(f.BitBtn1);
  });
  EditarIncluirCSTPISeCOFINS(itens_);
  l = Linhas();
  EXPECT_EQ(l[1].CSTPISCOFINS_NFe, "07|PIS=0|COFINS=0");
  // The same row kept its 9 under code 01. With CFOP 5.929 nothing is computed, but 07 is a
  // zeroing code and clears both amounts.
  EXPECT_DOUBLE_EQ(l[1].ValorPISVenda, 0);
  EXPECT_DOUBLE_EQ(l[1].ValorCOFINSVenda, 0);
  EXPECT_EQ(l[0].CSTPISCOFINS_NFe, "01|PIS=0|COFINS=0");  // the others untouched
}

TEST_F(ItemCommandsTest, IpiByMovementAndTheXChangesNothing) {
  Item(1, "000", "1102", 100);
  itens_->Edit();
  itens_->FieldByName("CSTIPI_NFe")->SetAsString("49");
  itens_->Post();
  // Set before the dialog opens, since the movement decides which IPI list it offers. The stored
  // 49 is the last entry of the entry list.
  Movimento("ENTRADA");
  ScriptedDialogs s;
  s.Modal<TVendasCSTIPIForm1>([](TVendasCSTIPIForm1& f) {
    EXPECT_TRUE(f.CheckBox1->Visible());
    EXPECT_EQ(f.ComboBox1->Text(), "49-OUTRAS ENTRADAS");
    Pick(f.ComboBox1, 0);
    // Both boxes are changed before closing, so the unchanged row below shows that edits are
    // dropped and not merely that there were none.
    Type(f.ComboBox2, "999");
    Click(f.PanelClose);
  });
  EditarIncluirCSTIPI(itens_);
  EXPECT_EQ(Linhas()[0].CSTIPI_NFe, "49");
  EXPECT_EQ(Linhas()[0].cEnqIPI_NFe, "");

  s.Modal<TVendasCSTIPIForm1>([](TVendasCSTIPIForm1& f) {
    Pick(f.ComboBox1, 0);
    Type(f.ComboBox2, "1234");
    Click(f.BitBtn1);
  });
  EditarIncluirCSTIPI(itens_);
  // The columns take two and three characters: the first entry of the list is stored as its code
  // 00, and the typed "1234" loses its last digit.
  EXPECT_EQ(Linhas()[0].CSTIPI_NFe, "00");
  EXPECT_EQ(Linhas()[0].cEnqIPI_NFe, "123");
  s.ExpectAllUsed();
}

TEST_F(ItemCommandsTest, BaseModalitiesDefaultToThreeAndFour) {
  Item(1, "030", "5102", 100);
  ScriptedDialogs s;
  s.Modal<TVendasModBCForm1>([](TVendasModBCForm1& f) {
    EXPECT_FALSE(f.ComboBox1->Enabled());  // ST only
    EXPECT_TRUE(f.ComboBox2->Enabled());
    // The disabled box is still filled, and its 3 is written along with the 4 from the open one.
    // Being disabled stops the user from choosing, not the command from storing.
    EXPECT_EQ(f.ComboBox1->Text(), "3-VALOR DA OPERAÇÃO");
    EXPECT_EQ(f.ComboBox2->Text(), "4-MARGEM DE VALOR AGREGADO (%)");
    Click(f.BitBtn1);
  });
  EditarIncluirModBCICMSeICMSST(itens_);
  EXPECT_EQ(Linhas()[0].modBC_NFe, "3");
  EXPECT_EQ(Linhas()[0].modBCST_NFe, "4");
  EXPECT_EQ(OrigemChamada, "VLP1");
  // The command leaves its mark in a global that TearDown does not restore, so it is cleared here
  // to keep later tests from seeing it.
  OrigemChamada.clear();
}

TEST_F(ItemCommandsTest, ReliefGatesAndRepeat) {
  // Three codes for three situations: 010 is outside the ICMS relief gate but inside the ST one,
  // 0102 is outside both, and 290 passes the ICMS gate.
  Item(1, "010", "5102", 100);
  Item(2, "0102", "5102", 100);
  Item(3, "290", "5102", 100);
  ScriptedDialogs s;
  itens_->First();
  EditarIncluirMotDesICMSReducao(itens_);
  EXPECT_TRUE(s.Shown("É necessário ter um CST relativo a desoneração de ICMS!"));
  // The gate looks at the current item alone. From 290 the dialog opens, and the tick then carries
  // the reason to rows that would have been refused themselves.
  itens_->Last();
  s.Modal<TVendasMotDesICMSForm1>([](TVendasMotDesICMSForm1& f) {
    Pick(f.ComboBox1, "07-SUFRAMA");
    ui::testing::Tick(f.CheckBox1);
    Click(f.BitBtn1);
  });
  EditarIncluirMotDesICMSReducao(itens_);
  // Repeated on every item, the one outside the gate included.
  EXPECT_EQ(Linhas()[0].MotDesICMS_NFe, "07");
  EXPECT_EQ(Linhas()[1].MotDesICMS_NFe, "07");
  EXPECT_EQ(Linhas()[2].MotDesICMS_NFe, "07");

  // The items as entered and recalculated by the program: none holds a
  // relieved ST or an FCP deferral yet, so their boxes open empty.
  vendas::RegistrarRotinasPostagem();
  // Runs the routine just registered in the slot, so the dialogs below open on rows in the state
  // the program leaves them in, not on freshly inserted ones.
  vendas::Slots().RecalcularValoresItem(nullptr);
  // Relieved ST: 010 is in its gate; letters as the amount store 0.
  itens_->First();
  s.Modal<TVendasMotDesonICMSSTForm1>([](TVendasMotDesonICMSSTForm1& f) {
    EXPECT_EQ(f.Edit1->Text(), "");
    EXPECT_EQ(f.ComboBox1->Text(), "09-OUTROS");
    Type(f.Edit1, "ABC");
    Click(f.BitBtn1);
  });
  EditarIncluirMotDesICMSST(itens_);
  // The column is optional, and 0 differs from empty: 0 means that an amount was confirmed, empty
  // that none was given. The two open differently in the dialog.
  EXPECT_EQ(Linhas()[0].vICMSSTDeson, std::optional<double>(0));
  EXPECT_EQ(Linhas()[0].motDesICMSST, "09");
  EXPECT_FALSE(Linhas()[1].vICMSSTDeson);  // not repeated: the others stay empty
  // The stored 0 shows as the amount it is, after a recalculation too.
  vendas::Slots().RecalcularValoresItem(nullptr);
  // Repeated before each command, because a recalculation or a command may leave the cursor on
  // another row.
  itens_->First();
  s.Modal<TVendasMotDesonICMSSTForm1>([](TVendasMotDesonICMSSTForm1& f) {
    EXPECT_EQ(f.Edit1->Text(), "0");
    // Replaces the 0 in the box. Type would send keys to what is already there, so boxes with
    // content are emptied or set first.
    f.Edit1->SetText("12,5");
    Click(f.BitBtn1);
  });
  EditarIncluirMotDesICMSST(itens_);
  itens_->First();
  s.Modal<TVendasMotDesonICMSSTForm1>([](TVendasMotDesonICMSSTForm1& f) {
    EXPECT_EQ(f.Edit1->Text(), "12,5");
    Click(f.PanelClose);
  });
  EditarIncluirMotDesICMSST(itens_);

  // FCP deferral: empty until given; what was given shows again, 0 included.
  itens_->First();
  s.Modal<TVendasDiferimentoFCPICMSForm1>([](TVendasDiferimentoFCPICMSForm1& f) {
    EXPECT_EQ(f.Edit1->Text(), "");
    EXPECT_EQ(f.Edit2->Text(), "");
    EXPECT_EQ(f.Edit3->Text(), "");
    // One number, one box left empty and one letter. On OK the last two both become 0, so the next
    // opening shows "2,5", "0" and "0" instead of blanks.
    f.Edit1->SetText("2,5");
    f.Edit3->SetText("X");
    Click(f.BitBtn1);
  });
  EditarIncluirDiferimentoFCPICMS(itens_);
  itens_->First();
  s.Modal<TVendasDiferimentoFCPICMSForm1>([](TVendasDiferimentoFCPICMSForm1& f) {
    EXPECT_EQ(f.Edit1->Text(), "2,5");
    EXPECT_EQ(f.Edit2->Text(), "0");
    EXPECT_EQ(f.Edit3->Text(), "0");
    Click(f.PanelClose);
  });
  EditarIncluirDiferimentoFCPICMS(itens_);
  itens_->First();
  itens_->Next();
  // Leaves in the log only what the next command says, so that the refusal found is its own.
  s.ClearLog();
  EditarIncluirDiferimentoFCPICMS(itens_);  // CSOSN 102 is not
  EXPECT_TRUE(s.Shown(kSomenteCodigosST));
  s.ExpectAllUsed();
}

TEST_F(ItemCommandsTest, IssqnOnlyForServiceCfopAndIvaKeptWhenEmpty) {
  Item(1, "000", "6933", 100);
  Item(2, "000", "5.933", 200);
  ScriptedDialogs s;
  itens_->First();
  EditarIncluirDetalhesdoISSQN(itens_);
  EXPECT_TRUE(s.Shown(kCFOPNaoServico));
  // The item entry asks the same details for the interstate service.
  s.Modal<TVendasISSQNForm1>([](TVendasISSQNForm1& f) {
    Pick(f.ComboBox1, "14.01");
    Click(f.BitBtn1);
  });
  // This path has no CFOP 5933 gate: the item entry opens the dialog for the 6933 row that the
  // command refused a moment ago.
  DialogosDaEntrada().issqn(*itens_);
  EXPECT_EQ(Linhas()[0].CodListaServISSQN, "14.01");
  // 5 %, the company's ISS rate, of the item's 100.
  EXPECT_DOUBLE_EQ(Linhas()[0].ValorISSQN, 5);
  itens_->Last();
  s.Modal<TVendasISSQNForm1>([](TVendasISSQNForm1& f) {
    Pick(f.ComboBox1, "14.01");
    Pick(f.ComboBox2, "2-RETIDA");
    Pick(f.ComboBox3, "1-EXIGÍVEL");
    Click(f.BitBtn1);
  });
  EditarIncluirDetalhesdoISSQN(itens_);
  const auto l = Linhas();
  EXPECT_EQ(l[1].CodListaServISSQN, "14.01");
  // The service code is kept as the whole entry, whereas the indicator beside it is reduced to the
  // number 1.
  EXPECT_EQ(l[1].CodServicoISS, "2-RETIDA");
  EXPECT_EQ(l[1].IndExigISS, 1);
  // On the 200 of this item, 5 % gives 10 and 0.65 % gives 1.3.
  EXPECT_DOUBLE_EQ(l[1].ValorISSQN, 10);
  EXPECT_DOUBLE_EQ(l[1].ValorPISISSQN, 1.3);
  EXPECT_DOUBLE_EQ(l[1].ValorCOFINSISSQN, 0);  // no issuer rate

  // The two answers are queued and used in order, one for each AplicarIVAnoProduto call below. The
  // first confirms with the box empty, the second types a rate.
  s.Modal<TVendasAplicarIVAForm1>([](TVendasAplicarIVAForm1& f) { Click(f.BitBtn1); });
  s.Modal<TVendasAplicarIVAForm1>([](TVendasAplicarIVAForm1& f) {
    Type(f.Edit1, "40.5");
    Click(f.BitBtn1);
  });
  AplicarIVAnoProduto(itens_);
  // An absent rate and a stored 0 both pass here; the point is that confirming an empty box brings
  // no rate in.
  EXPECT_DOUBLE_EQ(Linhas()[1].AliquotaIVAVenda.value_or(0), 0);
  AplicarIVAnoProduto(itens_);
  // The rate typed with a point is read as forty and a half, not as 405.
  EXPECT_DOUBLE_EQ(Linhas()[1].AliquotaIVAVenda.value_or(0), 40.5);
  s.ExpectAllUsed();
}

TEST_F(ItemCommandsTest, RetainedSTPurchaseDataWrittenOnlyForAConfirmedPositiveResult) {
  ScriptedDialogs s;
  using Calculo = vendas::SlotsVenda::CalculoICMSRetido;
  std::vector<Calculo> abertos;
  Calculo resposta;
  // Plays the calculation window. It first records the data the command filled in from the row,
  // then overwrites the structure with the prepared answer, which the command reads back after the
  // call.
  vendas::Slots().CalcularICMSRetidoAnterior = [&](Calculo& c) {
    abertos.push_back(c);
    c = resposta;
  };
  // With the table still empty the refusal must come before the slot is called, hence the check
  // that nothing was recorded.
  EditarIncluirCalcICMSSTRetAntCompra(itens_);
  EXPECT_TRUE(s.Shown(kSemProduto));
  EXPECT_TRUE(abertos.empty());

  // Filled by hand because Item leaves the purchase columns at their defaults, and those are what
  // the window has to open with.
  vendas::ItemVendaTMP i;
  i.NumeroLanc = 1;
  i.CodGrupo = "01";
  i.CodProduto = "P1";
  i.CodSitTrib = "060";
  i.ValorCompra = 12.5;
  i.AliquotaICMSCompra = 18;
  i.AliquotaIVACompra = 40.5;
  vendas::AcrescentarItemTMP(*itens_, i);

  struct Caso {
    const char* nome;
    Calculo resposta;
    bool grava;
  };
  // Values go by position: price, ICMS, IPI, IVA and FCP rates, the acquisition letter, the
  // confirmation and the result. The assertions at the end of the loop follow them column by
  // column.
  const Calculo completo{"100", "18", "10", "40", "2,5", "F", true, 47.52};
  Calculo sem_ok = completo;
  sem_ok.confirmado = false;
  Calculo zero = completo;
  zero.ValorICMSRetidoAnterior = 0;
  // The two refused cases must come first, since they expect the row as inserted and the confirmed
  // one overwrites it.
  const std::vector<Caso> casos = {
      {"closed without OK", sem_ok, false},
      {"a result of zero", zero, false},
      {"confirmed", completo, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    abertos.clear();
    resposta = c.resposta;
    EditarIncluirCalcICMSSTRetAntCompra(itens_);
    // The window opens exactly once in each case, whether or not its answer is written afterwards.
    ASSERT_EQ(abertos.size(), 1u);
    const vendas::ItemVendaTMP l = Linhas().at(0);
    if (!c.grava) {
      // The row as it was, and the dialog opened from it.
      EXPECT_EQ(abertos[0].PrecoCompra, "12,5000");
      // Rates are shown without padding, "18" and "40,5", while the price has four fixed decimals.
      EXPECT_EQ(abertos[0].AliquotaICMS, "18");
      EXPECT_EQ(abertos[0].AliquotaIVA, "40,5");
      EXPECT_EQ(abertos[0].Aquisicao, "");
      EXPECT_DOUBLE_EQ(l.ValorCompra, 12.5);
      EXPECT_DOUBLE_EQ(l.ValorICMSRetAntComp, 0);
      EXPECT_EQ(l.ProdutoAdquirido, "");
      continue;
    }
    // The new price, rates and letter replace the old purchase data together with the retained
    // amount, once the answer is confirmed and its result is above zero.
    EXPECT_DOUBLE_EQ(l.ValorCompra, 100);
    EXPECT_DOUBLE_EQ(l.AliquotaICMSCompra, 18);
    EXPECT_DOUBLE_EQ(l.AliquotaIPICompra, 10);
    EXPECT_DOUBLE_EQ(l.AliquotaIVACompra, 40);
    EXPECT_DOUBLE_EQ(l.AliquotaICMSFCPRetAntComp, 2.5);
    EXPECT_EQ(l.ProdutoAdquirido, "F");
    EXPECT_DOUBLE_EQ(l.ValorICMSRetAntComp, 47.52);
  }
  // Opened again from what was written; a purchase box that is no number
  // fails the command and leaves the row.
  abertos.clear();
  resposta = completo;
  // The answer is confirmed and its result is positive, so the bad rate alone can stop the write.
  resposta.AliquotaIPI = "dez";
  resposta.ValorICMSRetidoAnterior = 1;
  EXPECT_THROW(EditarIncluirCalcICMSSTRetAntCompra(itens_), std::exception);
  ASSERT_EQ(abertos.size(), 1u);
  EXPECT_EQ(abertos[0].PrecoCompra, "100,0000");
  EXPECT_EQ(abertos[0].Aquisicao, "F");
  EXPECT_EQ(abertos[0].AliquotaICMSFCP, "2,5");
  // Here the answer repeats the stored price, so this amount is the telling one: 47.52 and not 1
  // shows that no part of the answer was posted before the failure.
  EXPECT_DOUBLE_EQ(Linhas().at(0).ValorICMSRetAntComp, 47.52);
  EXPECT_DOUBLE_EQ(Linhas().at(0).AliquotaIPICompra, 10);
}

TEST_F(ItemCommandsTest, TaxableUnitFollowsTheCommercialOneUnlessKg) {
  // The amounts match by design: 10 units at 3.50 make the 35 that the KG case later divides.
  Item(1, "000", "7102", 35);
  Comercial(10, 3.5);
  ScriptedDialogs s;
  s.Modal<TVendasUnidTribForm1>([&](TVendasUnidTribForm1& f) {
    // A fresh item has no taxable unit yet: the three boxes open empty.
    EXPECT_EQ(f.Edit1->Text(), "");
    EXPECT_EQ(f.Edit2->Text(), "");
    EXPECT_EQ(f.Edit3->Text(), "");
    Type(f.Edit1, "UN");
    // Moving on to the quantity box is what triggers the filling. For a unit other than KG both
    // values are copied from the commercial ones: 10 and "3,50".
    ui::testing::FocusTo(f.Edit2);
    EXPECT_EQ(f.Edit2->Text(), "10");
    EXPECT_EQ(f.Edit3->Text(), "3,50");
    f.Edit1->SetText("");
    Type(f.Edit1, "kg");
    // Typed letters are raised to capitals, so "kg" is recognised as the unit whose quantity the
    // user gives.
    EXPECT_EQ(f.Edit1->Text(), "KG");
    ui::testing::FocusTo(f.Edit2);
    // A taxable quantity of 0 divides like any other: the error box, the value box unchanged.
    f.Edit2->SetText("");
    Type(f.Edit2, "0");
    s.ClearLog();
    ui::testing::FocusTo(f.Edit3);
    // The division takes place on entering the value box, and its failure ends in a message while
    // the earlier "3,50" stays.
    EXPECT_EQ(s.Texts("error"), std::vector<std::string>{"Divisão por zero."});
    EXPECT_EQ(f.Edit3->Text(), "3,50");
    ui::testing::FocusTo(f.Edit2);
    f.Edit2->SetText("");
    Type(f.Edit2, "2.5");
    ui::testing::FocusTo(f.Edit3);
    // The item's value spread over the typed quantity: 10 × 3.50 = 35, and 35 / 2.5 = 14, shown
    // with six decimals.
    EXPECT_EQ(f.Edit3->Text(), "14,000000");
    Type(f.Edit3, "x");  // the warning, and the letter stays
    EXPECT_TRUE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
    Click(f.BitBtn1);
  });
  EditarIncluirUnidadeTributavelExportacao(itens_);
  const auto l = Linhas()[0];
  EXPECT_EQ(l.UnidadeTrib, "KG");
  // The -1 stands for an empty column, so a missing value cannot be mistaken for a stored 0, as in
  // the next check.
  EXPECT_DOUBLE_EQ(l.QuantidadeTrib.value_or(-1), 2.5);
  EXPECT_DOUBLE_EQ(l.ValorUnitItemTrib.value_or(-1), 0);  // "14,000000x" is not a number

  // A price of four decimals is taken whole; Escape in a value box is a key
  // like the others (the warning, the dialog stays).
  Comercial(10, 3.4567);
  s.Modal<TVendasUnidTribForm1>([&](TVendasUnidTribForm1& f) {
    f.Edit1->SetText("");
    Type(f.Edit1, "UN");
    ui::testing::FocusTo(f.Edit2);
    // The copied price shows as many decimals as it needs: "3,50" before, "3,4567" now. A box
    // fixed at two places would store 3.46.
    EXPECT_EQ(f.Edit3->Text(), "3,4567");
    s.ClearLog();
    ui::testing::Key(&f, VK_ESCAPE);
    EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"Não digite LETRAS e/ou ESPAÇOS nesse campo!"});
    EXPECT_TRUE(f.Visible());
    // Confirming still works after the warning, so the Escape changed neither the boxes nor the
    // dialog.
    Click(f.BitBtn1);
  });
  EditarIncluirUnidadeTributavelExportacao(itens_);
  EXPECT_DOUBLE_EQ(Linhas()[0].ValorUnitItemTrib.value_or(-1), 3.4567);
  s.ExpectAllUsed();
}

TEST_F(ItemCommandsTest, ActivityCodeRepeatedUpdatesOrAddsOneRowPerItem) {
  Item(1, "0102", "5102", 10);
  Item(2, "0102", "5102", 20);
  Item(3, "0102", "5102", 30);
  // The tax reform rows live in the same work database as the items, so one connection serves
  // both.
  db::Connection& work = *md_->FDConnection1;
  // Item 2 alone has a row beforehand, which makes a single repeated command go through both ways:
  // an update for item 2, an insert for items 1 and 3.
  work.ExecuteDirect("INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto, cAtivSN, CST) "
                     "VALUES (2, '01', 'P2', '90', '000')");
  itens_->First();
  itens_->Next();
  ScriptedDialogs s;
  s.Modal<TVendasItensCodigoAtividadeSNForm1>([&](TVendasItensCodigoAtividadeSNForm1& f) {
    EXPECT_EQ(f.ComboBox1->Text(), "90-OPERAÇÕES NÃO TRIBUTÁVEIS.");
    // The text and the selected index are cleared separately, so that neither one can still supply
    // the code 90.
    f.ComboBox1->SetText("");
    f.ComboBox1->SetItemIndex(-1);
    Click(f.BitBtn_OK);
    // A refused OK leaves the dialog open, which is why the same handler can go on, choose a code
    // and press OK again.
    EXPECT_TRUE(s.Shown(kInformeAtividadeSN));
    ui::testing::Pick(f.ComboBox1, 0);
    ui::testing::Tick(f.CheckBox1);
    Click(f.BitBtn_OK);
  });
  EditarIncluirCodigodeAtividadenoSN(itens_, work);
  auto st = work.Prepare("SELECT NumeroLanc, cAtivSN, CST FROM VendasItensIBSCBS ORDER BY NumeroLanc");
  st->Execute();
  std::vector<std::string> linhas;
  std::vector<db::Value> row;
  while (st->Fetch(row)) {
    // A null CST is written as "-" to tell it from an empty text.
    linhas.push_back(row[0].ToText() + " " + row[1].ToText() + " " + (row[2].IsNull() ? "-" : row[2].ToText()));
  }
  // Item 2 has its code replaced and keeps CST 000; the others receive rows holding just the code.
  // Three lines in all mean that no item was given a second row.
  EXPECT_EQ(linhas, (std::vector<std::string>{"1 01 -", "2 01 000", "3 01 -"}));
  s.ExpectAllUsed();
}

TEST_F(ItemCommandsTest, CbenefSkipsTheExceptedCodeAndReferencesAreWrittenAsTyped) {
  Item(1, "060", "5102", 10);
  Item(2, "000", "5102", 20);
  Item(3, "060", "5102", 30);
  // Set before the dialog opens, whose label then asks for an excepted CST. The test goes back to
  // regime 1 once this part is over.
  Regime(3);
  ScriptedDialogs s;
  s.Modal<TVendascBenefForm1>([](TVendascBenefForm1& f) {
    EXPECT_EQ(f.Label2->Caption(), "Exceto p/ CST");
    // Nine characters in small letters: the column takes eight, in capitals, so SP123456 is what
    // arrives.
    Type(f.Edit1, "sp123456x");
    // The exception outweighs the tick. Items 1 and 3 have this code and are skipped, so item 2
    // alone is written.
    Type(f.Edit2, "060");
    ui::testing::Tick(f.CheckBox1);
    Click(f.BitBtn1);
  });
  EditarIncluirCodigocBenef(itens_);
  auto l = Linhas();
  EXPECT_EQ(l[0].cBenef, "");
  EXPECT_EQ(l[1].cBenef, "SP123456");
  EXPECT_EQ(l[2].cBenef, "");
  Regime(1);

  itens_->First();
  itens_->Edit();
  itens_->FieldByName("xPed")->SetAsString("PED-9");
  itens_->FieldByName("infAdProd")->SetAsString("LOTE 7");
  itens_->Post();
  s.Modal<TVendasInfAdProdForm1>([](TVendasInfAdProdForm1& f) {
    EXPECT_EQ(f.Edit1->Text(), "PED-9");
    // Emptying a box and confirming erases the stored text. This differs from the IVA box, where
    // an empty confirmation leaves the rate alone.
    f.Edit1->SetText("");
    f.Edit3->SetText("");
    Click(f.BitBtn1);
  });
  EditarIncluirInfAdicProdutos(itens_);
  EXPECT_EQ(Linhas()[0].xPed, "");
  EXPECT_EQ(Linhas()[0].infAdProd, "");

  s.Modal<TVendasDFeReferenciadoForm1>([](TVendasDFeReferenciadoForm1& f) {
    Type(f.Edit1, "3526");
    Click(f.BitBtn1);
  });
  EditarIncluirDocumentoFiscalReferenciado(itens_);
  // Four digits are far from a full access key, yet they are stored unchanged, and the item number
  // left blank becomes 0.
  EXPECT_EQ(Linhas()[0].ChaveAcessoDFeRef, "3526");
  EXPECT_EQ(Linhas()[0].ItemDFeRef, 0);
  s.ExpectAllUsed();
}

TEST_F(ItemCommandsTest, CestOfTheItemsNcm) {
  Item(1, "000", "5102", 10);
  // The command takes its lookup connection as an argument, so the CEST table can be set up inside
  // the work database.
  db::Connection& banco = *md_->FDConnection1;
  banco.ExecuteDirect("CREATE TABLE TabelaCEST (NCM Char(10), CEST Char(10))");
  // Two codes for a single NCM, so that the dialog has a real choice to offer and the test can
  // take the second.
  banco.ExecuteDirect("INSERT INTO TabelaCEST VALUES ('84716052', '2104400'), ('84716052', '2104500')");
  ScriptedDialogs s;
  EditarIncluirCEST(itens_, &banco);  // the item has no NCM with codes
  // The gap in the text is the item's NCM, which is still empty at this point.
  EXPECT_TRUE(s.Shown("Para a NCM , não existe um código CEST associado!\r\rAcesse o menu CADASTROS e depois CADASTRO "
                      "DE NCM e associe um código CEST à NCM utilizada neste item!"));
  itens_->Edit();
  itens_->FieldByName("NCM")->SetAsString("84716052");
  itens_->Post();
  s.Modal<TVendasSelecCESTForm1>([](TVendasSelecCESTForm1& f) {
    // Both codes are listed and nothing is picked for the user.
    EXPECT_EQ(f.DBLookupComboBox1->Items().Count(), 2);
    ui::testing::Pick(f.DBLookupComboBox1, "2104500");
    Click(f.BitBtn1);
  });
  EditarIncluirCEST(itens_, &banco);
  EXPECT_EQ(Linhas()[0].CEST, "2104500");
  s.ExpectAllUsed();
}

TEST_F(ItemCommandsTest, SplitSharesTheDiscountByQuantityAndCopiesTheTaxReformRows) {
  // Five rows, so that the number of the new line can be told apart: it becomes 6, after the
  // highest, although the split starts from item 2.
  for (int n = 1; n <= 5; ++n) Item(n, "000", "5102", 0);
  itens_->First();
  itens_->Next();
  itens_->Edit();
  itens_->FieldByName("Quantidade")->SetAsFloat(10);
  itens_->FieldByName("ValorUnitItem")->SetAsFloat(5);
  // An amount in spite of its name: 2,00 off a line of 10 × 5, which leaves 48.
  itens_->FieldByName("AliquotaDescVenda")->SetAsFloat(2);
  itens_->FieldByName("AliquotaICMSVenda")->SetAsFloat(18);
  itens_->FieldByName("cBenef")->SetAsString("SP123456");
  itens_->FieldByName("NumVendaItem")->SetAsString("77|2|N|PD");
  itens_->FieldByName("Markup")->SetAsFloat(1.5);
  // This column and the two below are filled so that their absence from the new row means they
  // were held back, not that they had been empty all along.
  itens_->FieldByName("vICMSSTDeson")->SetAsFloat(3);
  itens_->FieldByName("pFCPDif")->SetAsFloat(2);
  itens_->FieldByName("LimiteDescPermitir")->SetAsInteger(1);
  itens_->Post();
  db::Connection& work = *md_->FDConnection1;
  work.ExecuteDirect("INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto, CST, gIBSCBS_vBC) "
                     "VALUES (2, '01', 'P2', '000', 48)");
  int recalculos = 0;
  // Counts the calls and computes nothing, so the amounts checked below are the ones the split
  // itself writes.
  vendas::Slots().RecalcularValoresItem = [&](TObject*) { ++recalculos; };
  ScriptedDialogs s;
  s.Modal<TVendasDivItemForm1>([&](TVendasDivItemForm1& f) {
    EXPECT_EQ(f.Edit1->Text(), "10");
    // Splitting off the whole 10 would leave nothing on the original line. It is refused, and the
    // box is emptied for another try.
    Type(f.Edit2, "10");
    Click(f.BitBtn1);
    EXPECT_TRUE(s.Shown(kQuantidadeDividirInvalida));
    EXPECT_EQ(f.Edit2->Text(), "");
    Type(f.Edit2, "4");
    Click(f.BitBtn1);
  });
  DividirItem(itens_, work);
  EXPECT_EQ(recalculos, 1);
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 6u);
  EXPECT_DOUBLE_EQ(l[1].Quantidade, 6);
  // Shared by quantity: 2 × 6/10 = 1.2 stays here and 2 × 4/10 = 0.8 goes to the new line.
  EXPECT_DOUBLE_EQ(l[1].AliquotaDescVenda, 1.2);
  // Net of the discount: 6 × 5 - 1.2 = 28.8. The ICMS in the next check is 18 % of that, 5.184,
  // not rounded to cents.
  EXPECT_DOUBLE_EQ(l[1].ValorTotalItem, 28.8);
  EXPECT_DOUBLE_EQ(l[1].ValorICMSVenda, 5.184);
  EXPECT_EQ(l[1].cBenef, "SP123456");
  const auto& novo = l[5];
  EXPECT_EQ(novo.NumeroLanc, 6);
  EXPECT_DOUBLE_EQ(novo.Quantidade, 4);
  EXPECT_DOUBLE_EQ(novo.AliquotaDescVenda, 0.8);  // 1,20 + 0,80: the discount the item had
  EXPECT_DOUBLE_EQ(novo.ValorTotalItem, 19.2);
  // Made from the source's "77|2|N|PD": the item number becomes the new one and the fourth part is
  // dropped.
  EXPECT_EQ(novo.NumVendaItem, "77|6|N");
  EXPECT_EQ(novo.cBenef, "");
  EXPECT_DOUBLE_EQ(novo.Markup.value_or(0), 1.5);
  {
    // The columns the new row does not receive stay empty; the source row
    // keeps its own.
    auto vazias = work.Prepare(
        "SELECT NumeroLanc, vICMSSTDeson IS NULL, pFCPDif IS NULL, LimiteDescPermitir IS NULL, QtdeAtual IS NULL "
        "FROM VendasItensTMP WHERE NumeroLanc IN (2, 6) ORDER BY NumeroLanc");
    vazias->Execute();
    std::vector<std::string> r;
    std::vector<db::Value> v;
    while (vazias->Fetch(v)) r.push_back(v[0].ToText() + ":" + v[1].ToText() + v[2].ToText() + v[3].ToText() + v[4].ToText());
    // Four flags per row, where 1 means null: the source has all four columns filled, the new row
    // has none.
    EXPECT_EQ(r, (std::vector<std::string>{"2:0000", "6:1111"}));
  }
  auto st = work.Prepare("SELECT NumeroLanc, CST FROM VendasItensIBSCBS ORDER BY NumeroLanc");
  st->Execute();
  std::vector<std::string> rt;
  std::vector<db::Value> row;
  while (st->Fetch(row)) rt.push_back(row[0].ToText() + " " + row[1].ToText());
  // The source's tax reform row is copied under number 6 with its CST, and the original stays.
  EXPECT_EQ(rt, (std::vector<std::string>{"2 000", "6 000"}));
  // The case for outside checks: the work tables after the split.
  const auto dir = quinvo::sales::testing::Saida() / "items-taxes";
  std::filesystem::create_directories(dir);
  // VACUUM INTO fails if its target already holds data, so the file of an earlier run has to go
  // first.
  std::filesystem::remove(dir / "item-dividido.db3");
  work.ExecuteDirect("VACUUM INTO '" + (dir / "item-dividido.db3").string() + "'");
  // Beside it, what went in, the answers typed and the two lines that came out.
  nlohmann::json caso = {{"entrada", {{"NumeroLanc", 2}, {"Quantidade", 10}, {"ValorUnitItem", 5},
                                      {"AliquotaDescVenda", 2}, {"AliquotaICMSVenda", 18}}},
                         {"respostas", {"10", "4"}},
                         {"saida", nlohmann::json::array()}};
  for (const auto* linha : {&l[1], &novo})
    caso["saida"].push_back({{"NumeroLanc", linha->NumeroLanc}, {"Quantidade", linha->Quantidade},
                             {"AliquotaDescVenda", linha->AliquotaDescVenda},
                             {"ValorTotalItem", linha->ValorTotalItem}, {"NumVendaItem", linha->NumVendaItem},
                             {"cBenef", linha->cBenef}});
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
  // file.
  std::ofstream(dir / "item-dividido.json") << caso.dump(2) << "\n";

  // Closed by "X": nothing changes, the items are still recalculated.
  s.Modal<TVendasDivItemForm1>([](TVendasDivItemForm1& f) { Click(f.PanelClose); });
  DividirItem(itens_, work);
  EXPECT_EQ(Linhas().size(), 6u);
  EXPECT_EQ(recalculos, 2);
  s.ExpectAllUsed();
}

TEST_F(ItemCommandsTest, SplitKeepsTheSaleValueThroughTheRecalculation) {
  // The program's own recalculation, as the posting registers it.
  vendas::RegistrarRotinasPostagem();
  // The recalculation writes the sale's totals into a global the fixture does not restore, so they
  // are kept here and put back at the end.
  const vendas::TotaisVenda antes_totais = vendas::VendaAtual.Totais;
  vendas::ItemVendaTMP i;
  i.NumeroLanc = 1;
  i.CodGrupo = "01";
  i.CodProduto = "P1";
  i.CodSitTrib = "000";
  i.CFOP = "5102";
  i.Quantidade = 10;
  i.ValorUnitItem = 5;
  i.AliquotaDescVenda = 2;
  vendas::AcrescentarItemTMP(*itens_, i);
  itens_->Refresh();
  // Sets the starting point through the same routine that runs after the split, so both sides of
  // the comparison are built alike.
  vendas::Slots().RecalcularValoresItem(nullptr);
  // The sale's value: the lines' totals less their discounts.
  auto valor = [&] {
    double v = 0;
    // After this routine a line's total is gross, so the discount has to be taken off here: 50 - 2
    // = 48.
    for (const auto& l : Linhas()) v += l.ValorTotalItem - l.AliquotaDescVenda;
    return v;
  };
  EXPECT_DOUBLE_EQ(valor(), 48);
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.Totais.TotalNotaVenda, 48);
  itens_->First();
  ScriptedDialogs s;
  s.Modal<TVendasDivItemForm1>([](TVendasDivItemForm1& f) {
    Type(f.Edit2, "4");
    Click(f.BitBtn1);
  });
  DividirItem(itens_, *md_->FDConnection1);
  s.ExpectAllUsed();
  // Splitting a line does not change the sale: 6 × 5,00 − 1,20 and
  // 4 × 5,00 − 0,80 (the whole 2,00 on both lines would make it 46,00).
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 2u);
  // Gross again, 6 × 5 = 30, because the registered recalculation has run over the split's own net
  // figures.
  EXPECT_DOUBLE_EQ(l[0].ValorTotalItem, 30);
  EXPECT_DOUBLE_EQ(l[1].ValorTotalItem, 20);
  EXPECT_DOUBLE_EQ(valor(), 48);
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.Totais.TotalNotaVenda, 48);
  vendas::VendaAtual.Totais = antes_totais;
}

TEST_F(ItemCommandsTest, ImportDetailsOfTheItemAndTheIdentificationOfEveryItem) {
  Item(1, "000", "3102", 1000);
  Item(2, "000", "3102", 200);
  Item(3, "000", "3102", 300);
  itens_->First();
  itens_->Edit();
  // The item's IPI counts in the ICMS base checked further down, though it is not among the values
  // entered in the dialog.
  itens_->FieldByName("ValorIPIVenda")->SetAsFloat(100);
  itens_->Post();
  ScriptedDialogs s;
  EditarIncluirItensdeImportacao(itens_);  // not an import sale: nothing at all
  EXPECT_TRUE(s.Log().empty());

  vendas::Slots().LerTelaVenda = [] {
    vendas::TelaVenda t;
    t.Cliente.Importacao = true;
    return t;
  };
  // Supplies the rate that the button next to the amount asks for.
  ScriptedPrompter p({"1,65"});
  s.Modal<TVendasImpExpForm1>([](TVendasImpExpForm1& f) {
    EXPECT_EQ(f.ComboBox1->Text(), "4-AÉREA");  // no route stored
    EXPECT_EQ(f.ComboBox2->Text(), "1-POR CONTA PRÓPRIO");
    Click(f.SpeedButton1);
    EXPECT_EQ(f.Edit11->Text(), "16,500");  // 1,65 % of 1000 with three decimals
    // Typed over the computed 16,500. The amount becomes 21, while the rate answered in the prompt
    // is still the one stored, as the check for 1.65 shows.
    f.Edit11->SetText("21");
    f.Edit12->SetText("96,5");
    f.Edit13->SetText("50");
    f.Edit14->SetText("140");
    f.Edit15->SetText("0");
    f.ComboBox3->SetText("0,82");
    Pick(f.ComboBox1, "10-ENTRADA/SAÍDA FICTA");
    Type(f.Edit2, "di-123");
    Type(f.MaskEdit1, "05012027");
    ui::testing::Tick(f.CheckBox1);
    Click(f.BitBtn1);
  });
  EditarIncluirItensdeImportacao(itens_, &p);
  auto l = Linhas();
  // Goods, entered amounts and IPI, divided by the index: 1000 + 21 + 96.5 + 50 + 140 + 0 + 100 =
  // 1407.5, and 1407.5 / 0.82 = 1716.4634. The ICMS is 18 % of that base.
  EXPECT_NEAR(l[0].BaseCalcICMS_Imp, 1716.4634, 1e-4);
  EXPECT_NEAR(l[0].ValorICMS_Imp, 308.9634, 1e-4);
  EXPECT_DOUBLE_EQ(l[0].AliquotaPIS_Imp, 1.65);
  EXPECT_DOUBLE_EQ(l[0].Indice_Imp, 0.82);
  for (const auto& i : l) {
    EXPECT_EQ(i.NumDoc_Imp, "DI-123");
    // The tick repeats what identifies the import, namely document, route and date, on all items.
    // The date mask takes day, month and year.
    EXPECT_EQ(i.ViaTransporte_Imp, "10");
    EXPECT_EQ(i.DataDoc_Imp, (Date{2027, 1, 5}));
  }
  EXPECT_DOUBLE_EQ(l[1].ValorII_Imp, 0);  // the taxes only on the selected item

  // An index of zero writes nothing; the stored route shows again.
  itens_->First();
  s.Modal<TVendasImpExpForm1>([](TVendasImpExpForm1& f) {
    EXPECT_EQ(f.ComboBox1->Text(), "10-ENTRADA/SAÍDA FICTA");
    f.ComboBox3->SetText("0");
    Click(f.BitBtn1);
  });
  // Has no answers prepared, since confirming with a zero index must lead to a message and to no
  // question.
  ScriptedPrompter q;
  EditarIncluirItensdeImportacao(itens_, &q);
  EXPECT_EQ(q.messages(), std::vector<std::string>{kIndiceImportacaoZero});
  // The base from the first run is still there, so the refusal came before the row was touched.
  EXPECT_NEAR(Linhas()[0].BaseCalcICMS_Imp, 1716.4634, 1e-4);
  s.ExpectAllUsed();
}

TEST(ItemImportTest, IndexRates) {
  ImpostosImportacaoItem i{1000, 0, 0, 0, 0, 0, 0, "0,88"};
  // Two answers for three calculations: "0,88" brings its own rate, and the two other texts use
  // one answer each.
  ScriptedPrompter p({"7", "7"});
  auto r = CalculaICMSImportacaoItem(i, p);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->ValorICMS_Imp.Rounded(2, Rounding::kHalfUp), DecimalNumber::Parse("136,36"));  // 12 % of 1136,36
  i.Indice = "0,85";
  r = CalculaICMSImportacaoItem(i, p);
  EXPECT_EQ(p.questions().back().caption, "Informe a alíquota de ICMS para o índice 0,85");
  // 1000 / 0.85 = 1176.47, and the 7 % given as the answer makes 82.35.
  EXPECT_EQ(r->ValorICMS_Imp.Rounded(2, Rounding::kHalfUp), DecimalNumber::Parse("82,35"));
  // Only the texts "0,88" and "0,82" give their rates: any other text asks.
  i.Indice = " 0,88";
  r = CalculaICMSImportacaoItem(i, p);
  EXPECT_EQ(p.questions().back().caption, "Informe a alíquota de ICMS para o índice  0,88");
  EXPECT_EQ(ValorImpostoImportacao("1,65", 200), "3,300");
}

TEST(ItemImportTest, AnIndexNotAboveZeroIsRefusedBeforeAnyRateIsAsked) {
  // A negative index would give a negative base and ICMS (-1341,46 and
  // -241,46 for "-0,82"), amounts no NF-e item can carry.
  for (const char* indice : {"0", "0,00", "", "X", "-0,82", "-1"}) {
    SCOPED_TRACE(indice);
    ScriptedPrompter p;
    EXPECT_FALSE(CalculaICMSImportacaoItem({1000, 100, 0, 0, 0, 0, 0, indice}, p));
    // Text that is no number is treated like zero and gets the same message, so the user sees one
    // refusal for all six inputs.
    EXPECT_EQ(p.messages(), std::vector<std::string>{kIndiceImportacaoZero});
    EXPECT_TRUE(p.questions().empty());
  }
  EXPECT_EQ(ValorImpostoImportacao("x", 200), "2,000");
}

}  // namespace
}  // namespace quinvo::sales

namespace quinvo::sales {
namespace {

TEST_F(ItemCommandsTest, RelevantScaleAndTheManufacturer) {
  Item(1, "010", "5405", 10);
  Item(2, "010", "5405", 20);
  db::Connection& banco = *md_->FDConnection1;
  banco.ExecuteDirect(
      "CREATE TABLE CadFornecedores (CodFornecedor Integer, Nome Char(54), CNPJ Char(20), CPF Char(20), Tipo Char(1))");
  banco.ExecuteDirect(
      "INSERT INTO CadFornecedores VALUES (1, 'FABRICA A', '11.222.333/0001-81', NULL, 'J'), "
      "(2, 'ARTESAO B', NULL, '123.456.789-09', 'F')");
  banco.ExecuteDirect("CREATE TABLE CadClientes (CodCliente Integer, Nome Varchar(54), CPF_CNPJ Varchar(18))");
  // Shares the CPF of supplier ARTESAO B on purpose: the digits alone match in both tables, and
  // the second dialog must still come back to the supplier.
  banco.ExecuteDirect("INSERT INTO CadClientes VALUES (9, 'CLIENTE C', '123.456.789-09')");
  itens_->First();
  itens_->Edit();
  itens_->FieldByName("indEscala")->SetAsString("N");
  // Stored as bare digits, while the supplier's record has punctuation, so the search has to
  // compare the digits.
  itens_->FieldByName("CNPJFab")->SetAsString("11222333000181");
  itens_->Post();
  ScriptedDialogs s;
  s.Modal<TVendasIndEscRelevanteForm1>([](TVendasIndEscRelevanteForm1& f) {
    EXPECT_TRUE(f.RadioButton1->Checked());
    ASSERT_NE(f.Escolhido(), nullptr);
    EXPECT_EQ(f.Escolhido()->Nome, "FABRICA A");
    EXPECT_TRUE(f.DBLookupComboBox1->Enabled());
    // Suppliers show their CNPJ column, whatever their Tipo.
    ASSERT_EQ(f.DBLookupComboBox1->Items().Count(), 2);
    // Ordered by name and not by supplier code. This supplier has no CNPJ, so its line shows the
    // name alone, without a dash.
    EXPECT_EQ(f.DBLookupComboBox1->Items()[0], "ARTESAO B");
    EXPECT_EQ(f.DBLookupComboBox1->Items()[1], "FABRICA A - 11.222.333/0001-81");
    Pick(f.DBLookupComboBox1, 0);  // ARTESAO B, by name
    ui::testing::Tick(f.CheckBox2);
    Click(f.BitBtn1);
  });
  EditarIncluirIndEscalaRelevante(itens_, &banco);
  EXPECT_EQ(Linhas()[0].CNPJFab, "12345678909");  // a person: the CPF digits
  EXPECT_EQ(Linhas()[1].indEscala, "N");
  EXPECT_EQ(Linhas()[1].CNPJFab, "12345678909");

  // The stored CPF finds the supplier again; "S" clears the manufacturer.
  s.Modal<TVendasIndEscRelevanteForm1>([](TVendasIndEscRelevanteForm1& f) {
    ASSERT_NE(f.Escolhido(), nullptr);
    EXPECT_EQ(f.Escolhido()->Nome, "ARTESAO B");
    ui::testing::FocusTo(f.ComboBox1);
    // Choosing the first entry, stored as S, drops the manufacturer at once and locks its box,
    // before OK is pressed.
    Pick(f.ComboBox1, 0);
    EXPECT_EQ(f.Escolhido(), nullptr);
    EXPECT_FALSE(f.DBLookupComboBox1->Enabled());
    Click(f.BitBtn1);
  });
  // The repeated write left the cursor on item 2, so this run, without a tick, changes that item
  // and leaves item 1 as it was.
  EditarIncluirIndEscalaRelevante(itens_, &banco);
  EXPECT_EQ(Linhas()[1].indEscala, "S");
  EXPECT_EQ(Linhas()[1].CNPJFab, "");
  EXPECT_EQ(Linhas()[0].CNPJFab, "12345678909");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::sales

namespace quinvo::sales {
namespace {

// The discount command over the grid's rows, the dialog answered through its slot.
class DescontoTest : public ItemCommandsTest {
 protected:
  void Linha(int lanc, double qtde, double unit) {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = lanc;
    i.CodGrupo = "01";
    i.CodProduto = "P" + std::to_string(lanc);
    i.Quantidade = qtde;
    i.ValorUnitItem = unit;
    i.ValorTotalItem = qtde * unit;
    vendas::AcrescentarItemTMP(*itens_, i);
  }
  void Responde(vendas::SlotsVenda::RespostaDesconto r) {
    // The answer is copied into the slot, and the group and product asked about are noted so a
    // test can tell which item the command started from.
    vendas::Slots().PerguntarDescontoItem = [this, r](const std::string& g, const std::string& p) {
      perguntado_ = g + "/" + p;
      return r;
    };
  }
  std::vector<double> Descontos() {
    std::vector<double> d;
    for (const auto& i : Linhas()) d.push_back(i.AliquotaDescVenda);
    return d;
  }
  std::string perguntado_;
};

TEST_F(DescontoTest, SpreadOverEveryItemTheSharesAddUp) {
  for (int i = 1; i <= 3; ++i) Linha(i, 1, 10);
  int recalculos = 0;
  vendas::Slots().RecalcularValoresItem = [&](TObject*) { ++recalculos; };
  itens_->First();
  itens_->Next();
  // In order: the kind of discount, the amount, the percentage, and whether it is for all items.
  Responde({"$", "10,00", "0", true});
  AplicarDescontonoValorUnitdoProduto(itens_);
  EXPECT_EQ(perguntado_, "01/P2");  // the dialog checks the current item's product
  const auto d = Descontos();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_NEAR(d[0], 3.33, 1e-9);
  // Three equal shares of 3.33 make 9.99. One line has to take the missing cent, and it is this
  // one, so the sum is exactly 10,00.
  EXPECT_NEAR(d[1], 3.34, 1e-9);
  EXPECT_NEAR(d[2], 3.33, 1e-9);
  // An amount marks the row with 1; a percentage, in a later test, marks it with 2.
  EXPECT_EQ(Linhas()[1].LimiteDescPermitir, 1);
  // One recalculation after all rows are written, not one per row.
  EXPECT_EQ(recalculos, 1);
  // The second pass ends on the last row.
  EXPECT_EQ(itens_->FieldByName("NumeroLanc")->AsInteger(), 3);
}

TEST_F(DescontoTest, ANegativeLineStopsTheSpreadOnItsOwnRow) {
  Linha(1, 1, 10);
  Linha(2, 1, -1);
  Linha(3, 1, 10);
  // Turns any recalculation into a failure, since a refused spread has nothing to recalculate.
  vendas::Slots().RecalcularValoresItem = [](TObject*) { ADD_FAILURE() << "nothing was written"; };
  itens_->First();
  ScriptedDialogs s;
  Responde({"$", "1,00", "0", true});
  AplicarDescontonoValorUnitdoProduto(itens_);
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{kProdutoNegativo});
  // The grid shows the row that was refused, not the last one.
  EXPECT_EQ(itens_->FieldByName("NumeroLanc")->AsInteger(), 2);
  // Item 1 comes before the negative line and is still at 0: the lines are examined in a pass of
  // their own before any discount is written.
  EXPECT_EQ(Descontos(), (std::vector<double>{0, 0, 0}));
}

TEST_F(DescontoTest, PercentOfTheCurrentItemAndTheRefusals) {
  Linha(1, 1, 0.05);
  Linha(2, 1, 0.05);
  Responde({"%", "0", "10", true});
  AplicarDescontonoValorUnitdoProduto(itens_);
  // 10 % of the two lines together, 0.10, is a single cent. It cannot be divided, and it ends on
  // item 2.
  EXPECT_EQ(Descontos(), (std::vector<double>{0, 0.01}));
  EXPECT_EQ(Linhas()[1].LimiteDescPermitir, 2);

  struct Caso {
    vendas::SlotsVenda::RespostaDesconto r;
    const char* mensagem;
  };
  // A negative amount, a percentage above 100, and 0,06 on a line worth 0,05 each get their own
  // message. An empty kind means no discount was chosen and ends without one.
  const std::vector<Caso> casos = {{{"$", "-1", "0", false}, kValorDescontoInvalido},
                                   {{"%", "0", "101", false}, kPercentualDescontoInvalido},
                                   {{"$", "0,06", "0", false}, kDescontoAcimaProduto},
                                   {{"", "5", "0", false}, nullptr}};
  itens_->First();
  for (const Caso& c : casos) {
    ScriptedDialogs s;
    Responde(c.r);
    AplicarDescontonoValorUnitdoProduto(itens_);
    EXPECT_EQ(s.Texts("message"), c.mensagem ? std::vector<std::string>{c.mensagem} : std::vector<std::string>{});
    // Item 1 is still at 0 and item 2 keeps its cent, so a refusal also leaves earlier discounts
    // standing.
    EXPECT_EQ(Descontos(), (std::vector<double>{0, 0.01}));  // nothing changed
  }
  // The current item alone, on its row: the cursor stays there.
  Responde({"$", "0,02", "0", false});
  AplicarDescontonoValorUnitdoProduto(itens_);
  // The amount goes whole to item 1, and the cent on item 2 stays because the answer did not ask
  // for all items.
  EXPECT_EQ(Descontos(), (std::vector<double>{0.02, 0.01}));
  EXPECT_EQ(itens_->FieldByName("NumeroLanc")->AsInteger(), 1);
  // A value refused before the rows are read leaves the cursor too.
  Responde({"%", "0", "-5", true});
  AplicarDescontonoValorUnitdoProduto(itens_);
  EXPECT_EQ(itens_->FieldByName("NumeroLanc")->AsInteger(), 1);
}

}  // namespace
}  // namespace quinvo::sales
