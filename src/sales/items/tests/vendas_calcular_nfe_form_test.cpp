// The calculation page over the work tables: the option handlers, the clear
// button, "Cálcular" with the consumer destination and with the tax
// substitution, and what it leaves in the work tables.
#include "sales/items/forms/vendas_calcular_nfe_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/testing/test_database.h"
#include "sales/items/data/calc_page_data.h"
#include "sales/items/data/query_rows.h"
#include "core/system/globals.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "sales/items/tests/page_fit.h"
#include "sales/items/tests/test_output.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/vendas_comum.h"
#include "sales/items/forms/item_dialog.h"
#include "sales/taxes/st_rows.h"
#include "sales/taxes/substitution.h"

namespace quinvo::sales {
namespace {

using namespace quinvo::ui;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

using quinvo::sales::testing::Saida;
using quinvo::sales::testing::Tela;

class CalcularNFePageTest : public ::testing::Test {
 protected:
  // The company tables the page reads and writes, behind the main data
  // module: the selected client, the remembered IVA and IPI rates.
  static void SetUpTestSuite() { banco_ = new tabledata::BancoTeste({"CadClientes", "TabelaIVAUF", "TabelaTIPI", "CadEmpresas", "Customizacao", "TabelaICMS"}); }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }
  // The selected client as the client page leaves it: the current row of the
  // main data module's client query.
  void GravaCliente() {
    banco_->Executa("DELETE FROM CadClientes");
    banco_->Executa(
        "INSERT INTO CadClientes (CodCliente, Nome, UF_NF, ObrigatorioCalcularST, IndInscEstadual, DesonerarICMS, "
        "AliquotaICMS) VALUES (1, 'CLIENTE TESTE', '" + cliente_.UF_NF + "', '" + cliente_.ObrigatorioCalcularST +
        "', '" + cliente_.IndInscEstadual + "', '" + cliente_.DesonerarICMS + "', " + cliente_.AliquotaICMS + ")");
    MD->ZQyCadClientes->Close();
    MD->ZQyCadClientes->SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = 1");
    MD->ZQyCadClientes->Open();
  }
  void SetUp() override {
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    md_ = std::make_unique<TMD_SQLite>();
    MD_SQLite = md_.get();
    md_->TbVendasItensTMP->Open();  // as the wizard's items page leaves it
    antigo_ = vendas::Slots();
    vendas::VendaAtual = {};
    // The recomputation of the lines, as the posting gives it: the sums of
    // the goods lines and their own ICMS.
    vendas::Slots().RecalcularValoresItem = [this](TObject*) {
      vendas::TotaisVenda t;
      for (const auto& i : vendas::LerItensTMP(*md_->FDConnection1)) {
        t.TotalProdutosVenda += i.ValorTotalItem;
        t.TotalIPIVenda += i.ValorIPIVenda;
        t.TotalBaseICMSVenda += i.AliquotaICMSVenda > 0 ? i.ValorTotalItem : 0;
        t.TotalICMSVenda += i.ValorTotalItem * i.AliquotaICMSVenda / 100;
        t.TotalDescontoItensVenda += i.AliquotaDescVenda;
      }
      vendas::VendaAtual.Totais = t;
      ++recalculos_;
    };
    banco_->Executa("DELETE FROM TabelaIVAUF");
    banco_->Executa("DELETE FROM TabelaTIPI");
    banco_->Executa("DELETE FROM TabelaICMS");
    GravaCliente();
    TVendasCalcularNFeForm1::Perguntas = [this]() -> Prompter& { return prompter_; };
    banco_->Executa("DELETE FROM CadEmpresas");
    testing::RegimeGravado(banco_->Conexao(), 3);
    // The page on a stand-in of the wizard, whose "AVANÇAR" it switches.
    avancar_->SetEnabled(false);
    f_ = new TVendasCalcularNFeForm1(&assistente_);
    VendasCalcularNFeForm1 = f_;
    f_->Show();
  }
  void TearDown() override {
    delete f_;
    MD->ZQyCadClientes->Close();
    TVendasCalcularNFeForm1::Perguntas = nullptr;
    vendas::Slots() = antigo_;
    MD_SQLite = nullptr;
    md_.reset();
    OrigemChamada.clear();
    CRTEmpresa = 1;
    paths::ResetRoot();
  }
  void Item(int lanc, const char* ncm, const char* cst, double total, double icms, double ipi = 0,
            double desconto = 0) {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = lanc;
    i.CodGrupo = "01";
    i.CodProduto = "P" + std::to_string(lanc);
    i.NCM = ncm;
    i.CodSitTrib = cst;
    i.CFOP = "5102";
    i.Quantidade = 1;
    i.ValorUnitItem = total;
    i.ValorTotalItem = total;
    i.AliquotaICMSVenda = icms;
    i.ValorIPIVenda = ipi;
    i.AliquotaDescVenda = desconto;
    i.AliquotaFCP = 2;
    auto itens = vendas::LerItensTMP(*md_->FDConnection1);
    itens.push_back(i);
    vendas::GravarItensTMP(*md_->FDConnection1, itens);
  }
  // Keeps the work file of a case for outside checks.
  void GuardaBase(const std::string& caso) {
    const auto dir = Saida() / "items-taxes";
    std::filesystem::create_directories(dir);
    const auto arquivo = dir / (caso + ".db3");
    std::filesystem::remove(arquivo);
    md_->FDConnection1->ExecuteDirect("VACUUM INTO '" + arquivo.string() + "'");
  }
  // The internal rate of the client's state through the posting's own
  // lookup of the state-rate table.
  void ConsultaICMSDaPostagem() {
    const vendas::SlotsVenda pagina = vendas::Slots();
    vendas::RegistrarRotinasPostagem();
    const auto consulta = vendas::Slots().AliquotaICMSPorUFOrigem;
    vendas::Slots() = pagina;
    vendas::Slots().AliquotaICMSPorUFOrigem = consulta;
  }
  // A user click, with the focus wherever it was.
  void Usuario(TRadioButton* r) { Click(r); }

  db::testing::TempFolder pasta_{"quinvo-calc-page"};
  std::unique_ptr<TMD_SQLite> md_;
  vendas::SlotsVenda antigo_;
  static inline tabledata::BancoTeste* banco_ = nullptr;
  ClienteCalculoNFe cliente_{"SP", "N", "1", "N", "18"};
  ScriptedPrompter prompter_;
  ui::TForm assistente_{nullptr, "Vendas1Form1", "Vendas"};
  ui::TSpeedButton* avancar_ = new ui::TSpeedButton(&assistente_, "SpeedButton4", &assistente_);
  TVendasCalcularNFeForm1* f_ = nullptr;
  int recalculos_ = 0;
};

TEST_F(CalcularNFePageTest, ConsumerCalculationFillsTheBoxesAndEnablesAvancar) {
  Item(1, "84716052", "000", 1000, 18, 50);
  Item(2, "39269090", "000", 500, 12);
  ScriptedDialogs s;
  Usuario(f_->RadioButton1);
  EXPECT_EQ(recalculos_, 1);
  EXPECT_EQ(OrigemChamada, "VLP");
  EXPECT_TRUE(f_->SpeedButton3->Enabled());
  EXPECT_FALSE(avancar_->Enabled());
  EXPECT_EQ(f_->Edit11->Text(), "1500,00");
  f_->Edit13->SetText("");
  f_->Edit14->SetText("");
  Click(f_->SpeedButton3);
  EXPECT_EQ(f_->Edit7->Text(), "1550,00");
  EXPECT_EQ(f_->Edit8->Text(), "249,00");
  EXPECT_EQ(f_->Edit17->Text(), "50,00");
  EXPECT_EQ(f_->Edit19->Text(), "1550,00");
  EXPECT_EQ(f_->Edit13->Text(), "0,00");  // empty boxes come back as zero
  EXPECT_EQ(f_->Edit14->Text(), "0,00");
  EXPECT_TRUE(avancar_->Enabled());
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.Totais.TotalICMSVenda, 249);
  EXPECT_TRUE(prompter_.questions().empty());
  GuardaBase("consumidor-final");

  // Clear keeps "Usar Frete do Produto" and disables both buttons.
  ui::testing::Tick(f_->CheckBox1);
  Click(f_->SpeedButton1);
  EXPECT_TRUE(f_->CheckBox1->Checked());
  EXPECT_FALSE(f_->RadioButton1->Checked());
  EXPECT_FALSE(f_->SpeedButton3->Enabled());
  EXPECT_FALSE(avancar_->Enabled());
  EXPECT_EQ(f_->Edit19->Text(), "");
}

// With the item work table closed "Cálcular" does nothing: no run, no
// question, "AVANÇAR" stays off.
TEST_F(CalcularNFePageTest, CalcularDoesNothingWhileTheItemTableIsClosed) {
  Item(1, "84716052", "000", 1000, 18);
  ScriptedDialogs s;
  Usuario(f_->RadioButton1);
  const int antes = recalculos_;
  f_->Edit13->SetText("");
  md_->TbVendasItensTMP->Close();
  Click(f_->SpeedButton3);
  EXPECT_EQ(recalculos_, antes);
  EXPECT_EQ(f_->Edit13->Text(), "");
  EXPECT_FALSE(avancar_->Enabled());
  md_->TbVendasItensTMP->Open();
  Click(f_->SpeedButton3);
  EXPECT_EQ(f_->Edit13->Text(), "0,00");
  EXPECT_TRUE(avancar_->Enabled());
}

// The value boxes: "." and "," become the decimal comma; a letter, a blank
// or Enter gets the warning, and a typed character stays in the box.
TEST_F(CalcularNFePageTest, TheValueBoxesWarnOfAnythingButDigits) {
  const struct {
    const char* teclas;
    const char* texto;
    bool aviso;
  } casos[] = {{"12.5", "12,5", false}, {"3,7", "3,7", false}, {"1a", "1a", true},
               {"1 ", "1 ", true},      {"9\r", "9", true},    {"12\b", "1", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.teclas);
    ScriptedDialogs s;
    f_->Edit14->SetText("");
    ui::testing::Type(f_->Edit14, c.teclas);
    EXPECT_EQ(f_->Edit14->Text(), c.texto);
    EXPECT_EQ(s.Shown(kSomenteNumeros), c.aviso);
  }
}

// Escape in a value box is refused as a letter is: the warning, and the
// window that holds the page (the invoicing hub, mid-sale) stays open.
TEST_F(CalcularNFePageTest, EscapeInAValueBoxWarnsAndClosesNothing) {
  ScriptedDialogs s;
  ASSERT_TRUE(ui::testing::FocusTo(f_->Edit14));
  ui::testing::Key(f_, VK_ESCAPE);
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{kSomenteNumeros});
  EXPECT_TRUE(f_->Visible());
}

// The page fits the wizard's page area of the hub on a 1366 x 768 screen:
// "Cálcular" is there without scrolling, and after an option and
// "Cálcular" the wizard's "AVANÇAR" goes on.
TEST_F(CalcularNFePageTest, ThePageFitsTheScreenAndCalcularIsAtHand) {
  Item(1, "84716052", "000", 100, 18);
  ScriptedDialogs s;
  testing::EsperaCaberNaArea(*f_);
  EXPECT_FALSE(f_->SpeedButton3->Enabled());
  EXPECT_FALSE(avancar_->Enabled());
  Usuario(f_->RadioButton1);
  ASSERT_TRUE(ui::testing::WholeOnScreen(f_->SpeedButton3, testing::kLarguraAreaPagina, testing::kAlturaAreaPagina));
  ASSERT_TRUE(Click(f_->SpeedButton3));
  EXPECT_TRUE(avancar_->Enabled());
  EXPECT_EQ(f_->Edit19->Text(), "100,00");
  EXPECT_TRUE(ui::testing::Grab(f_, Tela("VendasCalcularNFeForm1")));
}

TEST_F(CalcularNFePageTest, ASubstitutionRunRemembersTheIvaTowardsTheStateAndTheIpiRates) {
  tabledata::BancoTeste& banco = *banco_;
  banco.Executa("INSERT INTO TabelaIVAUF (NCM, UF, AliquotaIVA) VALUES ('84716052', 'SP', '35')");
  banco.Executa("INSERT INTO TabelaTIPI (NCM, AliquotaIPI) VALUES ('84716052', 0)");
  Item(1, "84716052", "010", 1000, 12, 50);
  Item(2, "73181500", "010", 200, 12);
  md_->FDConnection1->ExecuteDirect("UPDATE VendasItensTMP SET AliquotaIPIVenda = 5 WHERE NumeroLanc = 1");
  ScriptedDialogs s;
  Usuario(f_->RadioButton5);
  Usuario(f_->RadioButton8);
  // The remembered IVA comes back in the row of its NCM; the new NCM's is typed.
  {
    std::vector<std::string> ivas;
    for (const auto& l : LeLinhasST(*md_->FDConnection1)) ivas.push_back(l.linha.NCM + "=" + l.linha.IVA);
    EXPECT_EQ(ivas, (std::vector<std::string>{"84716052=35", "73181500="}));
  }
  md_->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '40' WHERE NCM = '84716052'");
  md_->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '50' WHERE NCM = '73181500'");
  Click(f_->SpeedButton3);
  auto coluna = [&](const std::string& sql) {
    std::vector<std::string> r;
    for (const auto& l : LinhasConsulta(banco.Conexao(), sql)) r.push_back(l[0].ToText());
    return r;
  };
  EXPECT_EQ(coluna("SELECT AliquotaIVA FROM TabelaIVAUF WHERE UF = 'SP' ORDER BY NCM"),
            (std::vector<std::string>{"50", "40"}));
  EXPECT_EQ(coluna("SELECT AliquotaIPI FROM TabelaTIPI ORDER BY NCM"), (std::vector<std::string>{"0", "5"}));
}

// A row whose "% ICMS Origem" the user cleared is not computed (it would
// otherwise charge the whole own ICMS as ST), but its IVA is remembered.
TEST_F(CalcularNFePageTest, ARowWithTheOriginRateClearedIsSkippedButItsIvaRemembered) {
  tabledata::BancoTeste& banco = *banco_;
  Item(1, "84716052", "010", 1000, 12);
  Item(2, "73181500", "010", 200, 12);
  ScriptedDialogs s;
  Usuario(f_->RadioButton5);
  Usuario(f_->RadioButton8);
  md_->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '40'");
  md_->FDConnection1->ExecuteDirect(
      "UPDATE VendasCalcSBTrib SET IVA = '50', AliquotaICMSOrigem = NULL WHERE NCM = '73181500'");
  Click(f_->SpeedButton3);
  std::vector<std::string> linhas;
  for (const auto& l : LeLinhasST(*md_->FDConnection1))
    linhas.push_back(l.linha.NCM + "=" + l.linha.BaseCalcICMSSB.Format(2) + "/" + l.linha.TotalICMSSB.Format(2) +
                     (l.linha.OrigemVazia ? "/vazia" : ""));
  EXPECT_EQ(linhas, (std::vector<std::string>{"84716052=1400,00/132,00", "73181500=0,00/0,00/vazia"}));
  std::vector<std::string> ivas;
  for (const auto& l : LinhasConsulta(banco.Conexao(), "SELECT AliquotaIVA FROM TabelaIVAUF ORDER BY NCM"))
    ivas.push_back(l[0].ToText());
  EXPECT_EQ(ivas, (std::vector<std::string>{"50", "40"}));
}

TEST_F(CalcularNFePageTest, SubstitutionBuildsItsRowsAndNeedsADestination) {
  Item(1, "84716052", "010", 1000, 12);
  Item(2, "84716052", "000", 300, 12);
  ScriptedDialogs s;
  Usuario(f_->RadioButton5);
  EXPECT_TRUE(f_->GroupBox3->Enabled());
  EXPECT_TRUE(f_->RadioButton8->Enabled());
  EXPECT_FALSE(f_->CheckBox15->Enabled());
  EXPECT_EQ(f_->Edit13->Text(), "0,00");
  Click(f_->SpeedButton3);
  EXPECT_TRUE(s.Shown(kSelecioneDestinoST));
  EXPECT_FALSE(avancar_->Enabled());

  md_->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '40'");
  Usuario(f_->RadioButton8);
  Click(f_->SpeedButton3);
  EXPECT_EQ(f_->Edit9->Text(), "1400,00");
  EXPECT_EQ(f_->Edit10->Text(), "132,00");
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.TotalBaseICMSSTVenda, 1400);
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.TotalICMSSTVenda, 132);
  // 2 % FCP on the ST base of the ST item, on the value of the other one.
  EXPECT_EQ(f_->Edit18->Text(), "34,00");
  const auto itens = vendas::LerItensTMP(*md_->FDConnection1);
  EXPECT_DOUBLE_EQ(itens[0].ValorICMSST, 132);
  EXPECT_DOUBLE_EQ(itens[1].ValorICMSST, 0);  // not an ST item
  EXPECT_TRUE(avancar_->Enabled());
  GuardaBase("st-ordinaria");
  EXPECT_TRUE(ui::testing::Grab(f_, Tela("VendasCalcularNFeForm1")));
}

// Each option acts at the first click, the focus being on another box; a
// checking by code does nothing.
TEST_F(CalcularNFePageTest, EachOptionActsAtTheFirstClickAndNotWhenCheckedByCode) {
  Item(1, "84716052", "010", 1000, 12);
  ScriptedDialogs s;
  for (TRadioButton* r : {f_->RadioButton1, f_->RadioButton4, f_->RadioButton6, f_->RadioButton5}) {
    SCOPED_TRACE(r->Name());
    f_->SpeedButton1Click();
    ASSERT_TRUE(ui::testing::FocusTo(f_->Edit16));
    const int antes = recalculos_;
    r->SetChecked(true);
    EXPECT_EQ(recalculos_, antes);
    EXPECT_FALSE(f_->SpeedButton3->Enabled());
    f_->SpeedButton1Click();
    ASSERT_TRUE(ui::testing::FocusTo(f_->Edit16));
    ASSERT_TRUE(Click(r));
    EXPECT_TRUE(r->Checked());
    EXPECT_EQ(recalculos_, antes + 1);
    EXPECT_TRUE(f_->SpeedButton3->Enabled());
  }
}

// Choosing a destination after the substitution empties its rows and the
// grid that shows them.
TEST_F(CalcularNFePageTest, ADestinationAfterTheSubstitutionEmptiesItsGrid) {
  Item(1, "84716052", "010", 1000, 12);
  ScriptedDialogs s;
  Usuario(f_->RadioButton5);
  db::Dataset* grade = f_->DataSource1->DataSet();
  ASSERT_TRUE(grade && grade->Active());
  ASSERT_EQ(grade->RecordCount(), 1);
  md_->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '40'");
  Usuario(f_->RadioButton8);
  Click(f_->SpeedButton3);
  ASSERT_GT(vendas::VendaAtual.TotalBaseICMSSTVenda, 0);
  Usuario(f_->RadioButton1);
  // The substitution's totals go with its rows.
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.TotalBaseICMSSTVenda, 0);
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.TotalICMSSTVenda, 0);
  EXPECT_TRUE(LeLinhasST(*md_->FDConnection1).empty());
  EXPECT_FALSE(grade->Active());  // the grid shows nothing until the next substitution
  EXPECT_FALSE(f_->GroupBox3->Enabled());
  Usuario(f_->RadioButton5);
  EXPECT_TRUE(grade->Active());
  EXPECT_EQ(grade->RecordCount(), 1);
}

TEST_F(CalcularNFePageTest, NoStItemResetsThePage) {
  Item(1, "11111111", "000", 100, 18);
  ScriptedDialogs s;
  Usuario(f_->RadioButton5);
  EXPECT_TRUE(s.Shown(kSemItemST));
  EXPECT_TRUE(f_->GroupBox1->Focused()) << "the focus goes to the group CÁLCULOS";
  EXPECT_FALSE(f_->RadioButton5->Checked());
  EXPECT_FALSE(f_->SpeedButton3->Enabled());
}

TEST_F(CalcularNFePageTest, ShowKeysAndDifalButtons) {
  cliente_.UF_NF = "MG";
  cliente_.ObrigatorioCalcularST = "S";
  GravaCliente();
  f_->Hide();
  f_->Show();
  EXPECT_FALSE(f_->RadioButton2->Enabled());
  EXPECT_TRUE(f_->RadioButton3->Enabled());
  EXPECT_EQ(f_->Label20->Caption(), kCalcularSTCliente);
  EXPECT_TRUE(f_->Timer1->Enabled());
  // It waits just left of the strip, enters from the right edge and comes
  // round again.
  EXPECT_EQ(f_->Label20->Left(), -f_->Label20->Width());
  EXPECT_TRUE(ui::testing::Fire(f_->Timer1));
  EXPECT_EQ(f_->Label20->Left(), f_->ClientWidth());
  ui::testing::Fire(f_->Timer1);
  EXPECT_EQ(f_->Label20->Left(), f_->ClientWidth() - 1);
  f_->Label20->SetLeft(-f_->Label20->Width());
  ui::testing::Fire(f_->Timer1);
  EXPECT_EQ(f_->Label20->Left(), f_->ClientWidth());
  Usuario(f_->RadioButton1);
  EXPECT_TRUE(f_->RadioButton2->Enabled());
  EXPECT_TRUE(f_->RadioButton3->Enabled());
  EXPECT_EQ(f_->PageControl1->ActivePage(), f_->TabSheet2);

  ScriptedDialogs s;
  f_->Edit14->SetText("");
  Type(f_->Edit14, "1.5a");
  EXPECT_EQ(f_->Edit14->Text(), "1,5a");
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{kSomenteNumeros});
}

TEST_F(CalcularNFePageTest, DifalOfTheCst00ItemsForANonContributor) {
  Item(1, "84716052", "000", 1000, 12);
  Item(2, "39269090", "020", 500, 12);
  cliente_.IndInscEstadual = "9";
  GravaCliente();
  // The internal rate of the client's state (SP) comes from its row and
  // column of the state-rate table, through the posting's own lookup.
  banco_->Executa("INSERT INTO TabelaICMS (UF, SPA) VALUES ('RJ', 7)");
  banco_->Executa("INSERT INTO TabelaICMS (UF, SPA) VALUES ('SP', 18)");
  ConsultaICMSDaPostagem();
  vendas::VendaAtual.Aliquotas.AliquotaICMSTabela = 4;  // left by an earlier lookup
  ScriptedDialogs s;
  Usuario(f_->RadioButton1);
  ui::testing::Tick(f_->CheckBox15);
  Click(f_->SpeedButton3);
  // The lookup's result is the table rate of the sale, like every other lookup's.
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.Aliquotas.AliquotaICMSTabela, 18);
  EXPECT_EQ(f_->Edit7->Text(), "1219,51");
  EXPECT_EQ(f_->Edit8->Text(), "73,17");
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.Totais.TotalICMSVenda, 73.17);
  auto st = md_->FDConnection1->Prepare("SELECT NumeroLanc, AliquotaICMS FROM VendasDIFALCST00");
  st->Execute();
  std::vector<db::Value> row;
  ASSERT_TRUE(st->Fetch(row));
  EXPECT_EQ(row[0].ToText(), "1");
  EXPECT_EQ(row[1].ToText(), "6");
  EXPECT_FALSE(st->Fetch(row));  // CST 20: no row
  EXPECT_TRUE(avancar_->Enabled());
  GuardaBase("difal-cst00");
  std::ofstream(Saida() / "items-taxes" / "difal-cst00.json")
      << "{\n  \"itens\": [{\"CodSitTrib\": \"000\", \"ValorTotalItem\": \"1000\", \"AliquotaICMSVenda\": "
         "\"12\"}, {\"CodSitTrib\": \"020\", \"ValorTotalItem\": \"500\", \"AliquotaICMSVenda\": \"12\"}],\n"
         "  \"AliquotaInternaDestino\": \"18\", \"respostas\": [],\n  \"saida\": {\"Edit7\": \""
      << f_->Edit7->Text() << "\", \"Edit8\": \"" << f_->Edit8->Text() << "\", \"Edit19\": \"" << f_->Edit19->Text()
      << "\"}\n}\n";

  // A state whose internal rate is 100 stops the DIFAL with the division
  // error in the error box; the rows of the run before are gone, so the NF-e
  // cannot take them for this sale, and "AVANÇAR" stays disabled.
  banco_->Executa("UPDATE TabelaICMS SET SPA = 100 WHERE UF = 'SP'");
  avancar_->SetEnabled(false);
  s.ClearLog();
  Click(f_->SpeedButton3);
  EXPECT_EQ(s.Texts("error"), std::vector<std::string>{"Divisão por zero."});
  EXPECT_TRUE(s.Texts("message").empty());
  auto linhas = md_->FDConnection1->Prepare("SELECT COUNT(*) FROM VendasDIFALCST00");
  linhas->Execute();
  ASSERT_TRUE(linhas->Fetch(row));
  EXPECT_EQ(row[0].ToText(), "0");
  EXPECT_FALSE(avancar_->Enabled());
}

// An expenses box that holds no number stops the run with the conversion
// error; the boxes the run had written before it (the products' freight and
// the IPI with the freight's) show what it wrote, and "AVANÇAR" stays off.
TEST_F(CalcularNFePageTest, AnExpensesBoxWithoutANumberStopsTheRunAndKeepsTheBoxesWrittenBeforeIt) {
  Item(1, "84716052", "000", 100, 18);
  Item(2, "84716052", "000", 200, 12);
  auto itens = vendas::LerItensTMP(*md_->FDConnection1);
  itens[0].ValorFreteItem = 10;
  itens[1].ValorFreteItem = 5.12;
  itens[1].AliquotaIPIVenda = 10;
  vendas::GravarItensTMP(*md_->FDConnection1, itens);
  ScriptedDialogs s;
  Usuario(f_->RadioButton1);
  ui::testing::Tick(f_->CheckBox1);
  ui::testing::Tick(f_->CheckBox8);
  f_->Edit16->SetText("1,2,3");
  s.ClearLog();
  Click(f_->SpeedButton3);
  EXPECT_EQ(s.Texts("error").size(), 1u);
  EXPECT_EQ(f_->Edit13->Text(), "15,12");
  EXPECT_EQ(f_->Edit17->Text(), "0,51");  // 10 % of the last item's freight
  EXPECT_FALSE(avancar_->Enabled());
}

// An interstate sale to a final consumer who pays no ICMS takes the
// destination state's internal rate from the ICMS table; with the rate not
// there (a new installation's empty table) the NF-e carries 0, and the page
// names the state, the row and column read and where to register it.
TEST_F(CalcularNFePageTest, ADestinationRateMissingFromTheIcmsTableIsNamedUnderTheOptions) {
  testing::EmpresaGravada(banco_->Conexao(), "UF = 'SP', RegimeTributario = '3 - REGIME NORMAL'");
  Item(1, "84716052", "000", 1000, 12);
  auto itens = vendas::LerItensTMP(*md_->FDConnection1);
  itens[0].CFOP = "6102";
  itens[0].ValorICMSVenda = 120;  // as the item entry leaves it
  vendas::GravarItensTMP(*md_->FDConnection1, itens);
  cliente_.UF_NF = "RJ";
  banco_->Executa("DELETE FROM TabelaICMS");
  auto aviso = [](const char* onde) {
    return std::string("Falta a alíquota de ICMS de RJ no Cadastro de ICMS por UF (") + onde +
           "): o DIFAL devido a RJ sai com alíquota e valor 0. Cadastre-a em Cadastros > Cadastro de ICMS por UF e "
           "clique em \"Cálcular\" de novo.";
  };
  struct Caso {
    const char* nome;
    const char* ajuste;  // sales setting 21: the row the rate is read from
    const char* indicador;
    const char* tabela;  // a row put into the table first ("" none)
    std::string nota;
  };
  const Caso casos[] = {
      {"tabela vazia, linha do cliente", "Sim", "9-NÃO CONTRIBUINTE", "", aviso("linha RJ, coluna RJ")},
      {"tabela vazia, linha do emitente", "Não", "9-NÃO CONTRIBUINTE", "", aviso("linha SP, coluna RJ")},
      {"alíquota cadastrada", "Sim", "9-NÃO CONTRIBUINTE", "INSERT INTO TabelaICMS (UF, RJA) VALUES ('RJ', 20)", ""},
      {"linha sem a coluna", "Não", "9-NÃO CONTRIBUINTE", "", aviso("linha SP, coluna RJ")},
      {"contribuinte: sem DIFAL", "Sim", "1-CONTRIBUINTE DE ICMS", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    testing::AjustesGravados(banco_->Conexao(), std::string("AliqICMSOrigFCPDest = '") + c.ajuste + "'");
    if (*c.tabela) banco_->Executa(c.tabela);
    cliente_.IndInscEstadual = c.indicador;
    GravaCliente();
    ScriptedDialogs s;
    Usuario(f_->RadioButton1);
    Click(f_->SpeedButton3);
    EXPECT_TRUE(avancar_->Enabled());
    EXPECT_EQ(f_->LabelAvisoDifal->Caption(), c.nota);
    if (&c == casos) EXPECT_TRUE(ui::testing::Grab(f_, Tela("VendasCalcularNFeForm1-difal-sem-aliquota")));
    if (*c.tabela) banco_->Executa("DELETE FROM TabelaICMS");
  }
  // The note stands under the options, on the page.
  EXPECT_LE(f_->GroupBox4->Top() + f_->GroupBox4->Height(), f_->LabelAvisoDifal->Top());
  EXPECT_LE(f_->LabelAvisoDifal->Top() + f_->LabelAvisoDifal->Height(), f_->Panel2->Height());
}

// Calculation cases run on the page, each keeping its work file: a discount
// shared among the items, resale with the products' freight (the ICMS rate
// asked), the ST rate difference and an import sale.
TEST_F(CalcularNFePageTest, AConsumerDiscountIsSharedAmongTheItems) {
  Item(1, "84716052", "000", 100, 18, 0, 4);
  Item(2, "39269090", "000", 200, 18, 0, 6);
  Item(3, "39269090", "040", 0.5, 0);
  ScriptedDialogs s;
  // The discount is the items' total, shown in a box the clerk cannot type in.
  EXPECT_FALSE(f_->Edit15->Enabled());
  Usuario(f_->RadioButton1);
  EXPECT_EQ(f_->Edit11->Text(), "300,50");
  EXPECT_EQ(f_->Edit15->Text(), "10,00");
  Click(f_->SpeedButton3);
  EXPECT_EQ(f_->Edit15->Text(), "10,00");
  EXPECT_FALSE(f_->Edit15->Enabled());
  EXPECT_EQ(f_->Edit8->Text(), "52,20");
  EXPECT_EQ(f_->Edit19->Text(), "290,50");
  EXPECT_TRUE(avancar_->Enabled());
  GuardaBase("desconto-rateado");
}

TEST_F(CalcularNFePageTest, ResaleWithTheProductsFreightAsksTheRateAndSumsTheRoundedFreights) {
  Item(1, "84716052", "000", 100, 18);
  Item(2, "39269090", "000", 200, 12);
  md_->FDConnection1->ExecuteDirect("UPDATE VendasItensTMP SET ValorFreteItem = 10.005 WHERE NumeroLanc = 1");
  md_->FDConnection1->ExecuteDirect(
      "UPDATE VendasItensTMP SET ValorFreteItem = 5.125, AliquotaIPIVenda = 10 WHERE NumeroLanc = 2");
  prompter_ = ScriptedPrompter({"12"});
  ScriptedDialogs s;
  Usuario(f_->RadioButton4);
  ui::testing::Tick(f_->CheckBox1);
  ui::testing::Tick(f_->CheckBox8);
  f_->Edit13->SetText("");
  Click(f_->SpeedButton3);
  EXPECT_EQ(f_->Edit13->Text(), "15,12");  // 10,00 + 5,12
  EXPECT_EQ(f_->Edit7->Text(), "301,13");
  EXPECT_EQ(prompter_.unanswered(), 0u);  // the rate was asked
  EXPECT_TRUE(avancar_->Enabled());
  GuardaBase("revenda-frete");
}

TEST_F(CalcularNFePageTest, TheRateDifferenceOfTheStTakesTheItemsValueAsItsBase) {
  Item(1, "84716052", "010", 1000, 12);
  ScriptedDialogs s;
  Usuario(f_->RadioButton5);
  Usuario(f_->RadioButton8);
  Usuario(f_->RadioButton9);
  md_->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '0'");
  Click(f_->SpeedButton3);
  EXPECT_EQ(f_->Edit9->Text(), "1000,00");
  EXPECT_EQ(f_->Edit10->Text(), "60,00");  // 18 % less the 12 % of the sale
  EXPECT_TRUE(avancar_->Enabled());
  GuardaBase("st-diferencial");

  // Mode -2 without the company's Simples Nacional credit rate: the message,
  // and the ST boxes keep the totals of the last complete run.
  const std::string total = f_->Edit19->Text();
  md_->FDConnection1->ExecuteDirect("UPDATE VendasCalcSBTrib SET IVA = '-2'");
  md_->FDConnection1->ExecuteDirect("UPDATE VendasItensTMP SET AliquotaIPIVenda = 7");
  Click(f_->SpeedButton3);
  // The run ended before the IPI rates are remembered.
  const auto ipi = LinhasConsulta(banco_->Conexao(), "SELECT AliquotaIPI FROM TabelaTIPI WHERE NCM = '84716052'");
  ASSERT_EQ(ipi.size(), 1u);
  EXPECT_EQ(ipi[0][0].ToText(), "0");
  ASSERT_FALSE(prompter_.messages().empty());
  EXPECT_EQ(prompter_.messages().back(), kCredSNAusente);
  EXPECT_EQ(f_->Edit9->Text(), "1000,00");
  EXPECT_EQ(f_->Edit10->Text(), "60,00");
  EXPECT_EQ(f_->Edit19->Text(), total);
}

TEST_F(CalcularNFePageTest, AnImportSaleTakesTheImportTotals) {
  vendas::Slots().LerTelaVenda = [] {
    vendas::TelaVenda t;
    t.Cliente.Importacao = true;
    return t;
  };
  Item(1, "84716052", "000", 1000, 18, 55);
  md_->FDConnection1->ExecuteDirect(
      "UPDATE VendasItensTMP SET ValorII_Imp = 100, ValorPIS_Imp = 21, ValorCofins_Imp = 96.5, "
      "ValorSiscomex_Imp = 10 WHERE NumeroLanc = 1");
  prompter_ = ScriptedPrompter({"18"});
  ScriptedDialogs s;
  Usuario(f_->RadioButton1);
  Click(f_->SpeedButton3);
  EXPECT_EQ(f_->Edit7->Text(), "1564,02");
  EXPECT_EQ(f_->Edit11->Text(), "1100,00");  // the import's products box
  EXPECT_EQ(prompter_.unanswered(), 0u);      // the rate was asked
  EXPECT_TRUE(avancar_->Enabled());
  GuardaBase("importacao");
  f_->Hide();
  f_->Show();  // shown for an import sale: the import boxes and their labels open
  for (int i = 1; i <= 6; ++i) {
    EXPECT_TRUE(f_->Find<ui::TEdit>("Edit" + std::to_string(i))->Enabled()) << i;
    EXPECT_TRUE(f_->Find<ui::TLabel>("LabelEdit" + std::to_string(i))->Enabled()) << i;
  }
  EXPECT_FALSE(f_->GroupBox1->Enabled());
}

}  // namespace
}  // namespace quinvo::sales

namespace quinvo::sales {
namespace {

// The totals the run only rounds reach the sale by the ABNT rule: an exact
// half stays on an even cent, a half on an odd cent goes up.
TEST_F(CalcularNFePageTest, TheTotalsTheRunOnlyRoundsComeBackRoundedForThePosting) {
  Item(1, "84716052", "000", 100, 18);
  vendas::Slots().RecalcularValoresItem = [this](TObject*) {
    vendas::TotaisVenda t;
    t.TotalProdutosVenda = 100;
    t.TotalBaseICMSVenda = 100;
    t.TotalICMSVenda = 18;
    t.TotalPISVenda = 1.645;
    t.TotalCOFINSVenda = 7.635;
    t.TotalBaseIPIVenda = 100.004;
    t.TotalISSQNVenda = 2.0051;
    t.MaiorValorItemVenda = 100.005;
    vendas::VendaAtual.Totais = t;
    ++recalculos_;
  };
  ScriptedDialogs s;
  Usuario(f_->RadioButton1);
  Click(f_->SpeedButton3);
  ASSERT_TRUE(avancar_->Enabled());
  const vendas::TotaisVenda& t = vendas::VendaAtual.Totais;
  EXPECT_DOUBLE_EQ(t.TotalPISVenda, 1.64);
  EXPECT_DOUBLE_EQ(t.TotalCOFINSVenda, 7.64);
  EXPECT_DOUBLE_EQ(t.TotalBaseIPIVenda, 100);
  EXPECT_DOUBLE_EQ(t.TotalISSQNVenda, 2.01);
  EXPECT_DOUBLE_EQ(t.MaiorValorItemVenda, 100);
}

}  // namespace
}  // namespace quinvo::sales
