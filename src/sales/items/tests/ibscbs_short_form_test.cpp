// The short IBS/CBS dialog over the work tables and the reference lists:
// defaults by date and NCM, the amounts, what OK writes and the clear buttons.
#include "sales/items/forms/ibscbs_short_form.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/company/testing/company_row.h"
#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/db/sqlite_connection.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "core/system/globals.h"
#include "sales/common/customization.h"
#include "sales/common/sale_state.h"
#include "sales/common/testing/customization_row.h"
#include "sales/items/tests/test_output.h"

namespace quinvo::sales {
namespace {

using namespace quinvo::ui;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;

class IBSCBSResumidoTest : public ::testing::Test {
 protected:
  // The main database, for the sales settings row.
  static void SetUpTestSuite() { principal_ = new tabledata::BancoTeste({"Customizacao"}); }
  static void TearDownTestSuite() {
    delete principal_;
    principal_ = nullptr;
  }
  static inline tabledata::BancoTeste* principal_ = nullptr;
  void SetUp() override {
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    md_ = std::make_unique<TMD_SQLite>();
    vendas::VendaAtual = {};
    banco_.Database = (pasta_.Path() / "ref.db3").string();
    banco_.Connect();
    for (const char* sql : {
             "CREATE TABLE TabelaCSTIBSCBS (ID Integer, CSTIBSCBS Char(10), DescricaoCSTIBSCBS Char(150))",
             "INSERT INTO TabelaCSTIBSCBS VALUES (7, '200', 'ALIQUOTA REDUZIDA'), (5, '000', 'TRIBUTACAO INTEGRAL')",
             "CREATE TABLE VersaoTabelaClassTrib (ID Integer, TabVigente Char(1))",
             "INSERT INTO VersaoTabelaClassTrib VALUES (1, 'N'), (2, 'S')",
             "CREATE TABLE TabelaClassTrib (ID Integer, IDVersaoTabClassTrib Integer, cClassTrib Char(20), "
             "DescricaoCSTIBSCBS Char(150), NomeClassTrib Char(500), indNFe Char(3), indEstornoCred Char(1), pRedIBS "
             "Numeric(9,4), pRedCBS Numeric(9,4))",
             "INSERT INTO TabelaClassTrib VALUES (30, 2, '000001', 'TRIBUTACAO INTEGRAL', 'GERAL', '1', 'N', NULL, "
             "NULL), (31, 1, '000001', 'ANTIGA', 'GERAL', '1', 'N', NULL, NULL), (32, 2, '200003', 'REDUZIDA', "
             "'CESTA', '0', 'S', 60, 60)",
             "CREATE TABLE TabelaTIPI (NCM Char(12), IDPK Integer)",
             "INSERT INTO TabelaTIPI VALUES ('84716052', 90)",
             "CREATE TABLE TabelaTIPIIBSCBS (ID Integer, IDTabTIPI Integer, IDTabIBSCBS Integer, IDTabcClassTrib "
             "Integer, AliquotaIBSUF Float, AliquotaIBSMun Float, AliquotaCBS Float)",
             "INSERT INTO TabelaTIPIIBSCBS VALUES (1, 90, 5, 30, 0.1, 0, 0.9)",
         })
      banco_.ExecuteDirect(sql);
    item_.NumeroLanc = 1;
    item_.CodGrupo = "01";
    item_.CodProduto = "P1";
    item_.Quantidade = 4;
    item_.ValorUnitItem = 250;
    item_.ValorTotalItem = 1000;  // what the recalculation keeps
  }
  void TearDown() override {
    vendas::VendaAtual = {};
    md_.reset();
    paths::ResetRoot();
  }
  std::vector<std::string> Linha(const std::string& colunas) {
    auto st = md_->FDConnection1->Prepare("SELECT " + colunas + " FROM VendasItensIBSCBS");
    st->Execute();
    std::vector<db::Value> row;
    std::vector<std::string> r;
    if (st->Fetch(row))
      for (const auto& v : row) r.push_back(v.IsNull() ? "<null>" : v.ToText());
    return r;
  }
  Relogio Dia(int ano, int mes, int dia) {
    return [=] { return Date{ano, mes, dia}; };
  }
  void Abre(std::function<void(TVendasCSTIBSCBSISResumidoForm1&)> acao, Relogio hoje) {
    ScriptedDialogs s;
    s.Modal<TVendasCSTIBSCBSISResumidoForm1>(acao);
    TVendasCSTIBSCBSISResumidoForm1 f(nullptr, item_, *md_->FDConnection1, &banco_, hoje);
    f.ShowModal();
    s.ExpectAllUsed();
  }

  db::testing::TempFolder pasta_{"quinvo-ibscbs"};
  std::unique_ptr<TMD_SQLite> md_;
  db::SqliteConnection banco_;
  vendas::ItemVendaTMP item_;
};

TEST_F(IBSCBSResumidoTest, NcmDefaultsAmountsAndWhatOkWrites) {
  item_.NCM = "8471.60.52";
  Abre(
      [this](TVendasCSTIBSCBSISResumidoForm1& f) {
        EXPECT_FALSE(f.Panel_CodigoAtividadeSN->Visible());
        EXPECT_EQ(f.Find<ui::TBitBtn>("BitBtn_OK"), f.BitBtn_OK);  // the OK button by its name
        EXPECT_FALSE(f.BitBtn_OK->Enabled());
        EXPECT_EQ(f.DBLookupComboBox_CTSIBSCBS->Text(), "000 - TRIBUTACAO INTEGRAL");
        EXPECT_EQ(f.DBLookupComboBox_CSTcClassTrib->Items().Count(), 1);  // the version in force, for the NF-e
        EXPECT_EQ(f.DBLookupComboBox_CSTcClassTrib->Text(), "000001 - TRIBUTACAO INTEGRAL - GERAL");
        EXPECT_EQ(f.Edit_vlBCIBSCBS->Text(), "1000,00");
        EXPECT_EQ(f.Edit_aliqCBS->Text(), "0,90");
        ui::testing::FocusTo(f.Edit_aliqCBS);
        ui::testing::FocusTo(f.Edit_aliqIBSUF);  // leaving the CBS rate
        EXPECT_EQ(f.Edit_vlCBS->Text(), "9");
        Click(f.SpeedButton_CalcIBSMun);
        EXPECT_TRUE(f.BitBtn_OK->Enabled());
        // OK is no default button: Enter in a rate box writes nothing and
        // leaves the dialog open.
        ui::testing::Type(f.Edit_aliqCBS, "\r");
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(Linha("CST").empty());
        EXPECT_EQ(f.Edit_vlIBSUF->Text(), "1");
        EXPECT_EQ(f.Edit_vlIBSMun->Text(), "0");
        EXPECT_TRUE(ui::testing::Grab(&f, quinvo::sales::testing::Tela("VendasCSTIBSCBSISResumidoForm1")));
        Click(f.BitBtn_OK);
      },
      Dia(2026, 12, 31));
  EXPECT_EQ(Linha("ID_CST, CST, ID_cClassTrib, cClassTrib, gIBSCBS_vBC, gIBSUF_vIBSUF, gIBSMun_pIBSMun, gCBS_vCBS"),
            (std::vector<std::string>{"5", "000", "30", "000001", "1000", "1", "<null>", "9"}));
}

// A rate left with its decimal separator typed last ("2,") reads as 2: the
// tax value follows it and OK stores it.
TEST_F(IBSCBSResumidoTest, ARateLeftWithItsSeparatorReadsAsTheWholeNumber) {
  item_.NCM = "8471.60.52";
  Abre(
      [](TVendasCSTIBSCBSISResumidoForm1& f) {
        f.Edit_aliqCBS->SetText("");
        ui::testing::Type(f.Edit_aliqCBS, "2,");
        ui::testing::FocusTo(f.Edit_aliqIBSUF);  // leaving the CBS rate
        EXPECT_EQ(f.Edit_vlCBS->Text(), "20");
        Click(f.SpeedButton_CalcIBSMun);
        Click(f.BitBtn_OK);
      },
      Dia(2026, 12, 31));
  EXPECT_EQ(Linha("gCBS_pCBS, gCBS_vCBS"), (std::vector<std::string>{"2", "20"}));
}

// The base shown is the stored one: an item stored with no base (its total
// was 0) reopens with the mask's zero, not with the item's new total, and OK
// keeps it so.
TEST_F(IBSCBSResumidoTest, AStoredItemWithoutABaseReopensWithZero) {
  item_.NCM = "8471.60.52";
  item_.ValorTotalItem = 0;
  auto confirma = [](TVendasCSTIBSCBSISResumidoForm1& f) {
    Click(f.SpeedButton_CalcIBSMun);
    Click(f.BitBtn_OK);
  };
  Abre(confirma, Dia(2026, 12, 31));
  ASSERT_EQ(Linha("gIBSCBS_vBC"), std::vector<std::string>{"<null>"});
  item_.ValorTotalItem = 1000;
  Abre(
      [&](TVendasCSTIBSCBSISResumidoForm1& f) {
        EXPECT_EQ(f.Edit_vlBCIBSCBS->Text(), "0,00");
        confirma(f);
      },
      Dia(2026, 12, 31));
  EXPECT_EQ(Linha("gIBSCBS_vBC"), std::vector<std::string>{"<null>"});
}

// The amounts' mask takes the quantity decimals of the sales settings, with
// a single zero below two; the title is the full dialog's.
TEST_F(IBSCBSResumidoTest, TheMaskFollowsTheQuantityDecimalsWithOneZeroAtLeast) {
  for (auto [casas, base] : {std::pair{"0", "1000,0"}, {"1", "1000,0"}, {"3", "1000,000"}}) {
    SCOPED_TRACE(casas);
    const std::string ajuste = std::string("QtdeCasasDecQTDE_PDOS = '") + casas + "'";
    company_testing::MantemReforma(
        [&] { vendas::testing::GravaECarregaCustomizacao(principal_->Conexao(), ajuste); });
    Abre(
        [base = std::string(base)](TVendasCSTIBSCBSISResumidoForm1& f) {
          EXPECT_EQ(f.Edit_vlBCIBSCBS->Text(), base);
          EXPECT_EQ(f.PanelBlue->Caption(), "   Código Sit. Trib. IS/IBS/CBS");
          f.Close();
        },
        Dia(2026, 12, 31));
  }
  vendas::TextoCustomizacao.clear();
}

TEST_F(IBSCBSResumidoTest, DateDefaultsCodesNeededAndTheSimplesNacionalDialog) {
  int largura = 0;
  Abre(
      [&largura](TVendasCSTIBSCBSISResumidoForm1& f) {
        EXPECT_EQ(f.Edit_aliqIBSUF->Text(), "0,05");
        EXPECT_EQ(f.Edit_aliqIBSMun->Text(), "0,05");
        EXPECT_EQ(f.Edit_aliqCBS->Text(), "10,50");
        EXPECT_EQ(f.DBLookupComboBox_CSTcClassTrib->Items().Count(), 0);  // until a CST is chosen
        // The wheel over the form moves the focused CST list and loads the
        // classifications; then the choice is undone.
        ASSERT_TRUE(f.DBLookupComboBox_CTSIBSCBS->Focused());
        ui::testing::Wheel(&f, -1);
        EXPECT_EQ(f.DBLookupComboBox_CTSIBSCBS->ItemIndex(), 0);
        EXPECT_GT(f.DBLookupComboBox_CSTcClassTrib->Items().Count(), 0);
        f.DBLookupComboBox_CTSIBSCBS->SetItemIndex(-1);
        f.DBLookupComboBox_CSTcClassTrib->SetItemIndex(-1);
        Click(f.SpeedButton_CalcCBS);  // no codes: the message, no amount
        EXPECT_EQ(f.Edit_vlCBS->Text(), "");
        EXPECT_FALSE(f.BitBtn_OK->Enabled());
        // The header bevel frames the base field.
        const TBevel* b = f.Find<TBevel>("Bevel1");
        ASSERT_NE(b, nullptr);
        EXPECT_LE(b->Left(), f.Edit_vlBCIBSCBS->Left());
        EXPECT_GE(b->Left() + b->Width(), f.Edit_vlBCIBSCBS->Left() + f.Edit_vlBCIBSCBS->Width());
        largura = b->Width();
        // Escape in a box is no close: the dialog stays.
        ASSERT_TRUE(ui::testing::FocusTo(f.Edit_vlBCIBSCBS));
        ui::testing::Key(&f, VK_ESCAPE);
        EXPECT_TRUE(f.Visible());
        // "Calcular Todos" without the codes: each computation refuses, and
        // OK is enabled all the same.
        Click(f.SpeedButton_CalcIBSMun);
        EXPECT_EQ(f.Edit_vlIBSUF->Text(), "");
        EXPECT_EQ(f.Edit_vlCBS->Text(), "");
        EXPECT_TRUE(f.BitBtn_OK->Enabled());
        f.Close();
      },
      Dia(2027, 1, 1));
  EXPECT_TRUE(Linha("CST").empty());

  vendas::VendaAtual.RegimeSNDentroCRT1 = true;
  Abre(
      [largura](TVendasCSTIBSCBSISResumidoForm1& f) {
        EXPECT_TRUE(f.Panel_CodigoAtividadeSN->Visible());
        EXPECT_FALSE(f.Panel_IBSCBS->Visible());
        EXPECT_FALSE(f.Edit_vlBCIBSCBS->Visible());
        EXPECT_FALSE(f.Find<TLabel>("LabelBC")->Visible());  // the base's label goes with it
        // The header bevel narrows by the base field it no longer frames.
        EXPECT_EQ(f.Find<TBevel>("Bevel1")->Width(), largura - f.Edit_vlBCIBSCBS->Width());
        EXPECT_TRUE(f.BitBtn_OK->Enabled());
        Click(f.BitBtn_OK);
        EXPECT_EQ(f.ModalResult(), mrNone);  // no codes: the message
        ui::testing::Pick(f.DBLookupComboBox_CTSIBSCBS, "000 - TRIBUTACAO INTEGRAL");
        ui::testing::Pick(f.DBLookupComboBox_CSTcClassTrib, 0);
        ui::testing::Pick(f.ComboBox_cAtivSN, 4);
        Click(f.BitBtn_OK);
      },
      Dia(2027, 1, 1));
  EXPECT_EQ(Linha("gIBSCBS_vBC, gIBSUF_pIBSUF, gCBS_pCBS, gCBS_vCBS, cAtivSN"),
            (std::vector<std::string>{"1000", "0,05", "10,5", "<null>", "90"}));
  {
    // The case for outside checks: the tax-reform row of 2027.
    const auto dir = quinvo::sales::testing::Saida() / "items-taxes";
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / "reforma-2027.db3");
    md_->FDConnection1->ExecuteDirect("VACUUM INTO '" + (dir / "reforma-2027.db3").string() + "'");
    std::ofstream(dir / "reforma-2027.json")
        << "{\n  \"hoje\": \"01/01/2027\", \"ValorTotalItem\": \"1000\", \"RegimeSNDentroCRT1\": true,\n"
           "  \"respostas\": [],\n  \"VendasItensIBSCBS\": {\"gIBSCBS_vBC\": \"1000\", \"gIBSUF_pIBSUF\": "
           "\"0,05\", \"gIBSMun_pIBSMun\": \"0,05\", \"gCBS_pCBS\": \"10,50\", \"cAtivSN\": \"90\"}\n}\n";
  }

  // Clearing the state IBS keeps the municipal rate; clearing all drops the row.
  vendas::VendaAtual.RegimeSNDentroCRT1 = false;
  ScriptedDialogs s;
  s.Modal<TVendasCSTIBSCBSISResumidoForm1>([](TVendasCSTIBSCBSISResumidoForm1& f) {
    EXPECT_EQ(f.ComboBox_cAtivSN->Text(), "90-OPERAÇÕES NÃO TRIBUTÁVEIS.");
    Click(f.SpeedButton_LimparIBSUF);
    EXPECT_EQ(f.Edit_aliqIBSUF->Text(), "");
    EXPECT_EQ(f.Edit_aliqIBSMun->Text(), "0,05");
    f.Close();
  });
  s.Question("Confirma a limpeza do dados do IBS para UF?");
  {
    TVendasCSTIBSCBSISResumidoForm1 f(nullptr, item_, *md_->FDConnection1, &banco_, Dia(2027, 1, 1));
    f.ShowModal();
    EXPECT_EQ(Linha("gIBSUF_pIBSUF, gIBSMun_pIBSMun"), (std::vector<std::string>{"<null>", "0,05"}));
    s.Modal<TVendasCSTIBSCBSISResumidoForm1>([](TVendasCSTIBSCBSISResumidoForm1& g) {
      Click(g.SpeedButton_LimparCSTIBSCBS);
      g.Close();
    });
    s.Question("Confirma a limpeza de todos os dados do IBS e CBS?");
    f.ShowModal();
  }
  EXPECT_TRUE(Linha("CST").empty());
  s.ExpectAllUsed();
}

// Clearing all IBS/CBS data of an item of a stored sale deletes its stored
// IBS/CBS row at once; its other groups and other sales' rows stay.
TEST_F(IBSCBSResumidoTest, ClearingAllOfAStoredItemDeletesOnlyItsStoredIbsCbsRow) {
  for (const char* t : {"VendasItensIBSCBS", "VendasItensCredPresOper"}) {
    banco_.ExecuteDirect(std::string("CREATE TABLE ") + t +
                         " (NumeroVenda Integer, NumeroLanc Integer, CodGrupo Char(16), CodProduto Char(30))");
    banco_.ExecuteDirect(std::string("INSERT INTO ") + t + " VALUES (41, 1, '01', 'P1'), (42, 1, '01', 'P1')");
    md_->FDConnection1->ExecuteDirect(std::string("INSERT INTO ") + t +
                                      " (NumeroLanc, CodGrupo, CodProduto) VALUES (1, '01', 'P1')");
  }
  auto vendas = [this](const char* t) { return quinvo::sales::testing::VendasGravadas(banco_, t); };
  item_.NumVendaItem = "41";
  ScriptedDialogs s;
  s.Modal<TVendasCSTIBSCBSISResumidoForm1>([](TVendasCSTIBSCBSISResumidoForm1& f) {
    Click(f.SpeedButton_LimparCSTIBSCBS);
    f.Close();
  });
  s.Question("Confirma a limpeza de todos os dados do IBS e CBS?");
  TVendasCSTIBSCBSISResumidoForm1 f(nullptr, item_, *md_->FDConnection1, &banco_, Dia(2026, 12, 31));
  f.ShowModal();
  s.ExpectAllUsed();
  EXPECT_TRUE(Linha("CST").empty());
  EXPECT_EQ(vendas("VendasItensIBSCBS"), std::vector<int64_t>{42});
  EXPECT_EQ(vendas("VendasItensCredPresOper"), (std::vector<int64_t>{41, 42}));
  auto st = md_->FDConnection1->Prepare("SELECT COUNT(*) FROM VendasItensCredPresOper");
  st->Execute();
  std::vector<db::Value> row;
  ASSERT_TRUE(st->Fetch(row));
  EXPECT_EQ(row[0].ToInt64(), 1);
}

TEST_F(IBSCBSResumidoTest, TablesNeverDownloadedOfferThePublishedCodes) {
  // A new installation without a connection: no CST row, no version in force.
  banco_.ExecuteDirect("DELETE FROM TabelaCSTIBSCBS");
  banco_.ExecuteDirect("UPDATE VersaoTabelaClassTrib SET TabVigente = 'N'");
  Abre(
      [](TVendasCSTIBSCBSISResumidoForm1& f) {
        EXPECT_EQ(f.DBLookupComboBox_CTSIBSCBS->Items().Count(), 19);
        ASSERT_TRUE(ui::testing::Pick(f.DBLookupComboBox_CTSIBSCBS, "000 - Tributação integral"));
        ASSERT_EQ(f.DBLookupComboBox_CSTcClassTrib->Items().Count(), 1);
        ASSERT_TRUE(ui::testing::Pick(f.DBLookupComboBox_CSTcClassTrib,
                                      "000001 - Tributação integral - Situações tributadas integralmente pelo IBS e "
                                      "CBS."));
        Click(f.SpeedButton_CalcIBSMun);
        ASSERT_TRUE(f.BitBtn_OK->Enabled());
        Click(f.BitBtn_OK);
      },
      Dia(2026, 12, 31));
  // The codes the NF-e carries are written; the list ids are none.
  EXPECT_EQ(Linha("ID_CST, CST, ID_cClassTrib, cClassTrib"), (std::vector<std::string>{"0", "000", "0", "000001"}));
}

TEST_F(IBSCBSResumidoTest, TheCommandNeedsAnItemAndOpensOnIt) {
  ScriptedDialogs s;
  db::Table* itens = md_->TbVendasItensTMP;
  itens->Open();
  EditarIncluirCSTIBSCBSISResumido(itens, *md_->FDConnection1, &banco_, Dia(2027, 1, 1));
  EXPECT_TRUE(s.Shown("É necessário lançar um produto!"));
  vendas::AcrescentarItemTMP(*itens, item_);
  s.Modal<TVendasCSTIBSCBSISResumidoForm1>([](TVendasCSTIBSCBSISResumidoForm1& f) {
    EXPECT_EQ(f.Edit_vlBCIBSCBS->Text(), "1000,00");
    f.Close();
  });
  EditarIncluirCSTIBSCBSISResumido(itens, *md_->FDConnection1, &banco_, Dia(2027, 1, 1));
  EXPECT_EQ(OrigemChamada, "VLP");
  OrigemChamada.clear();
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::sales
