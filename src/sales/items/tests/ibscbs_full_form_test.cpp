// The full IBS/CBS/IS dialog over the work tables and the reference lists:
// the steps, the classification's reductions, what OK writes and reads back.
#include "sales/items/forms/ibscbs_full_form.h"
#include "sales/items/forms/ibscbs_short_form.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/db/sqlite_connection.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/items/tests/test_output.h"

namespace quinvo::sales {
namespace {

using namespace quinvo::ui;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;

class IBSCBSCompletoTest : public ::testing::Test {
 protected:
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
             "INSERT INTO VersaoTabelaClassTrib VALUES (2, 'S')",
             "CREATE TABLE TabelaClassTrib (ID Integer, IDVersaoTabClassTrib Integer, cClassTrib Char(20), "
             "DescricaoCSTIBSCBS Char(150), NomeClassTrib Char(500), indNFe Char(3), indEstornoCred Char(1), pRedIBS "
             "Numeric(9,4), pRedCBS Numeric(9,4))",
             "INSERT INTO TabelaClassTrib VALUES (30, 2, '000001', 'TRIBUTACAO INTEGRAL', 'GERAL', '1', 'N', NULL, "
             "NULL), (32, 2, '200003', 'REDUZIDA', 'CESTA', '1', 'S', 60, 60)",
             "CREATE TABLE VersaoTabelaCredPres (ID Integer, TabVigente Char(1))",
             "INSERT INTO VersaoTabelaCredPres VALUES (4, 'S')",
             "CREATE TABLE TabelaCredPres (ID Integer, IDVersaoTabelaCredPres Integer, cCredPres Char(10), Descricao "
             "Char(500), LC214_2025 Char(500), AliquotaCBS Char(50), AliquotaIBS Char(50))",
             "INSERT INTO TabelaCredPres VALUES (70, 4, '01', 'PRODUTOR RURAL', 'ART. 168', '3,5 %', '1,25%')",
             "CREATE TABLE TabelaTIPI (NCM Char(12), IDPK Integer)",
             "CREATE TABLE TabelaTIPIIBSCBS (ID Integer, IDTabTIPI Integer, IDTabIBSCBS Integer, IDTabcClassTrib "
             "Integer, AliquotaIBSUF Float, AliquotaIBSMun Float, AliquotaCBS Float)",
             "CREATE TABLE TabelaTIPICredPres (ID Integer, IDTabTIPI Integer, IDTabCredPres Integer, PerCredPresIBS "
             "Float, PerCredPresCBS Float)",
         })
      banco_.ExecuteDirect(sql);
    item_.NumeroLanc = 1;
    item_.CodGrupo = "01";
    item_.CodProduto = "P1";
    item_.Quantidade = 1;
    item_.ValorUnitItem = 1000;
    item_.ValorTotalItem = 1000;
  }
  void TearDown() override {
    vendas::VendaAtual = {};
    md_.reset();
    paths::ResetRoot();
  }
  // The stored rows of the item in sales 41 and 42 in every table the
  // clear-all button empties.
  static constexpr const char* kTabelasLimpas[] = {
      "VendasItensIBSCBS",    "VendasItensCredPresOper", "VendasItensCredPresIBS",   "VendasItensCredPresCBS",
      "VendasItensCompraGov", "VendasItensTransfCred",   "VendasItensCredPresIBSZFM"};
  void GravaVendas41e42() {
    for (const char* t : kTabelasLimpas) {
      banco_.ExecuteDirect(std::string("CREATE TABLE ") + t +
                           " (NumeroVenda Integer, NumeroLanc Integer, CodGrupo Char(16), CodProduto Char(30))");
      banco_.ExecuteDirect(std::string("INSERT INTO ") + t + " VALUES (41, 1, '01', 'P1'), (42, 1, '01', 'P1')");
    }
  }
  std::vector<std::string> Linha(const std::string& tabela, const std::string& colunas) {
    auto st = md_->FDConnection1->Prepare("SELECT " + colunas + " FROM " + tabela);
    st->Execute();
    std::vector<db::Value> row;
    std::vector<std::string> r;
    if (st->Fetch(row))
      for (const auto& v : row) r.push_back(v.IsNull() ? "<null>" : v.ToText());
    return r;
  }
  static Relogio Dia(int ano, int mes, int dia) {
    return [=] { return Date{ano, mes, dia}; };
  }
  // `fora`: the caller's script, to read the messages afterwards.
  void Abre(std::function<void(TVendasCSTIBSCBSISForm1&)> acao, Relogio hoje = Dia(2026, 12, 31),
            ScriptedDialogs* fora = nullptr) {
    std::optional<ScriptedDialogs> proprio;
    ScriptedDialogs& s = fora ? *fora : proprio.emplace();
    s.Modal<TVendasCSTIBSCBSISForm1>(acao);
    TVendasCSTIBSCBSISForm1 f(nullptr, item_, *md_->FDConnection1, &banco_, hoje);
    f.ShowModal();
    s.ExpectAllUsed();
  }
  static void AteOFim(TVendasCSTIBSCBSISForm1& f) {
    while (f.SpeedButton_Avancar->Enabled()) Click(f.SpeedButton_Avancar);
  }

  db::testing::TempFolder pasta_{"quinvo-ibscbs-completo"};
  std::unique_ptr<TMD_SQLite> md_;
  db::SqliteConnection banco_;
  vendas::ItemVendaTMP item_;
};

// Each step's window fits that step: every visible box of the page lies
// inside the client area, OK stays in sight, and a short step gives a
// lower window than the IBS step; the window sits centred in the work area.
TEST_F(IBSCBSCompletoTest, TheWindowFitsEachStep) {
  Abre([](TVendasCSTIBSCBSISForm1& f) {
    auto cabe = [&f](TWinControl* pagina) {
      for (int i = 0; i < pagina->ControlCount(); ++i) {
        TControl* c = pagina->Controls(i);
        if (!c->Visible()) continue;
        SCOPED_TRACE(c->Name());
        EXPECT_LE(c->Left() + c->Width(), pagina->Width());
        EXPECT_LE(c->Top() + c->Height(), pagina->Height());
      }
      EXPECT_LE(f.BitBtn_OK->Left() + f.BitBtn_OK->Width(), f.ClientWidth());
    };
    const int altura_ibs = f.Height();
    cabe(f.PageControl2->ActivePage());
    if (Screen) {
      EXPECT_NEAR(f.Left(), Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - f.Width()) / 2, 1);
      EXPECT_NEAR(f.Top(), Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - f.Height()) / 2 - 14, 1);
    }
    int altura_transf = 0;
    while (f.SpeedButton_Avancar->Enabled()) {
      Click(f.SpeedButton_Avancar);
      cabe(f.PageControl2->ActivePage());
      if (f.Etapa() == 5) {
        altura_transf = f.Height();
        EXPECT_TRUE(ui::testing::Grab(&f, quinvo::sales::testing::Tela("VendasCSTIBSCBSISForm1-transferencia")));
      }
    }
    EXPECT_LT(altura_transf, altura_ibs);
    while (f.SpeedButton_Voltar->Enabled()) Click(f.SpeedButton_Voltar);
    EXPECT_EQ(f.Etapa(), 0);
    cabe(f.TabSheet_IS);
    Click(f.PanelClose);
  });
}

TEST_F(IBSCBSCompletoTest, StepsDefaultsAndTheReducedCBS) {
  ScriptedDialogs s;
  Abre([&s](TVendasCSTIBSCBSISForm1& f) {
    EXPECT_EQ(f.PanelBlue->Caption(), "   Código Sit. Trib. IS/IBS/CBS");
    EXPECT_EQ(f.Find<ui::TBitBtn>("BitBtn_OK"), f.BitBtn_OK);  // the OK button by its name
    EXPECT_EQ(f.Etapa(), 1);
    EXPECT_FALSE(f.BitBtn_OK->Enabled());
    EXPECT_TRUE(f.SpeedButton_Voltar->Enabled());
    EXPECT_EQ(f.Edit[8]->Text(), "0,1");
    EXPECT_EQ(f.Edit[15]->Text(), "0,0");
    EXPECT_EQ(f.Edit[22]->Text(), "0,9");
    EXPECT_EQ(f.Edit_vlBCIBSCBS->Text(), "1000,00");
    EXPECT_EQ(f.DBLookupComboBox_CSTcClassTrib->Items().Count(), 0);  // until a CST is chosen
    EXPECT_TRUE(f.DBLookupComboBox_CTSIBSCBS->Focused());
    // The wheel moves the focused code list, wherever the pointer is; the
    // CST so chosen loads the classifications.
    ui::testing::Wheel(&f, -1);
    EXPECT_EQ(f.DBLookupComboBox_CTSIBSCBS->ItemIndex(), 0);
    EXPECT_GT(f.DBLookupComboBox_CSTcClassTrib->Items().Count(), 0);
    f.DBLookupComboBox_CTSIBSCBS->SetItemIndex(-1);
    Click(f.SpeedButton_Voltar);
    EXPECT_EQ(f.Etapa(), 0);
    EXPECT_TRUE(f.TabSheet_IS->TabVisible());
    EXPECT_FALSE(f.SpeedButton_Voltar->Enabled());
    Click(f.SpeedButton_Avancar);

    Pick(f.DBLookupComboBox_CTSIBSCBS, "200 - ALIQUOTA REDUZIDA");
    Pick(f.DBLookupComboBox_CSTcClassTrib, "200003 - REDUZIDA - CESTA");
    EXPECT_EQ(f.Edit[12]->Text(), "60");
    EXPECT_EQ(f.Edit[19]->Text(), "60");
    EXPECT_EQ(f.Edit[26]->Text(), "60");
    Click(f.SpeedButton_CalcIBSUF);  // 1000 × 0,1 % at 60 % less
    EXPECT_EQ(f.Edit[14]->Text(), "0,4");
    f.Edit[12]->SetText("");
    Click(f.SpeedButton_CalcIBSUF);
    EXPECT_EQ(f.Edit[14]->Text(), "1");
    Click(f.SpeedButton_Avancar);
    // The regular CST takes digits only; any other key warns and stays out.
    ui::testing::Type(f.Edit[29], "2a0");
    EXPECT_EQ(f.Edit[29]->Text(), "20");
    f.Edit[29]->SetText("");
    f.Edit[22]->SetText("10,5");
    f.Edit[23]->SetText("2,5");  // the deferral share of the base until the button
    EXPECT_EQ(f.Edit[24]->Text(), "25,00");
    AteOFim(f);
    EXPECT_EQ(f.Etapa(), 6);
    EXPECT_TRUE(f.BitBtn_OK->Enabled());
    EXPECT_FALSE(f.SpeedButton_Avancar->Enabled());
    // Enter in a value box warns as any key but a digit does, and confirms
    // nothing.
    s.ClearLog();
    ui::testing::Type(f.Edit[51], "\r");
    EXPECT_EQ(s.Texts("message"), std::vector<std::string>{kSomenteNumeros});
    EXPECT_EQ(f.ModalResult(), mrNone);
    Click(f.BitBtn_OK);
  }, Dia(2026, 12, 31), &s);
  EXPECT_EQ(Linha("VendasItensIBSCBS",
                  "ID_CST, ID_cClassTrib, IndEstornoCred, gIBSUF_pIBSUF, gIBSUF_vIBSUF, gIBSUF_gRed_pRedAliq, "
                  "gIBSUF_gRed_pAliqEfet, gCBS_pCBS, gCBS_pRedAliq, gCBS_pAliqEfet"),
            (std::vector<std::string>{"7", "32", "S", "0,1", "1", "<null>", "<null>", "10,5", "60", "4,2"}));
  // No presumed credit, purchase, transfer or ZFM chosen: no rows.
  for (const char* t : {"VendasItensCredPresOper", "VendasItensCompraGov", "VendasItensTransfCred",
                        "VendasItensCredPresIBSZFM"})
    EXPECT_TRUE(Linha(t, "*").empty()) << t;
}

TEST_F(IBSCBSCompletoTest, CreditsAndTheZFMMonthAreWrittenAndReadBack) {
  auto codigos = [](TVendasCSTIBSCBSISForm1& f) {
    Pick(f.DBLookupComboBox_CTSIBSCBS, "000 - TRIBUTACAO INTEGRAL");
    Pick(f.DBLookupComboBox_CSTcClassTrib, 0);
  };
  Abre([&](TVendasCSTIBSCBSISForm1& f) {
    codigos(f);
    Click(f.SpeedButton_Avancar);
    Click(f.SpeedButton_Avancar);  // presumed credit
    Pick(f.DBLookupComboBox_CSTcClassTribCredPres, 0);
    EXPECT_EQ(f.Edit[37]->Text(), "1,25");
    EXPECT_EQ(f.Edit[40]->Text(), "3,5");
    f.Edit[37]->SetText("");
    f.Edit[40]->SetText("");
    AteOFim(f);
    f.MaskEdit1->SetText("2026-03");
    Pick(f.ComboBox3, 1);
    f.Edit[51]->SetText("10");
    // OK is no default button: Enter in the month box (no value filter)
    // writes nothing and leaves the dialog open.
    ui::testing::Type(f.MaskEdit1, "\r");
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_TRUE(Linha("VendasItensIBSCBS", "*").empty());
    EXPECT_TRUE(ui::testing::Grab(&f, quinvo::sales::testing::Tela("VendasCSTIBSCBSISForm1")));
    Click(f.BitBtn_OK);
  });
  EXPECT_EQ(Linha("VendasItensCredPresOper", "IDCredPres, vBCCredPres, cCredPres"),
            (std::vector<std::string>{"70", "1000", "01"}));
  // A credit code with empty rates and values keeps no IBS or CBS credit row.
  EXPECT_TRUE(Linha("VendasItensCredPresIBS", "*").empty());
  EXPECT_TRUE(Linha("VendasItensCredPresCBS", "*").empty());
  EXPECT_EQ(Linha("VendasItensCredPresIBSZFM", "tpCredPresIBSZFM, vCredPresIBSZFM"),
            (std::vector<std::string>{"1", "10"}));

  Abre([](TVendasCSTIBSCBSISForm1& f) {
    EXPECT_EQ(f.DBLookupComboBox_CTSIBSCBS->Text(), "000 - TRIBUTACAO INTEGRAL");
    EXPECT_EQ(f.DBLookupComboBox_CSTcClassTribCredPres->ItemIndex(), 0);
    EXPECT_EQ(f.MaskEdit1->Text(), "2026-03");
    EXPECT_EQ(f.ComboBox3->Text(), "1 - BENS DE CONSUMO FINAL (55%)");
    EXPECT_EQ(f.Edit[51]->Text(), "10,00");
    f.Close();
  });
}

TEST_F(IBSCBSCompletoTest, OkNeedsBothCodesAndAPurchaseGroupNeedsNumbers) {
  ScriptedDialogs s;
  Abre(
      [](TVendasCSTIBSCBSISForm1& f) {
        AteOFim(f);
        Click(f.BitBtn_OK);
        EXPECT_EQ(f.ModalResult(), mrNone);
        f.Close();
      },
      Dia(2026, 12, 31), &s);
  EXPECT_TRUE(s.Shown(kCodigosIBSCBSOk));
  EXPECT_TRUE(Linha("VendasItensIBSCBS", "*").empty());

  Abre([](TVendasCSTIBSCBSISForm1& f) {
    Pick(f.DBLookupComboBox_CTSIBSCBS, 0);
    Pick(f.DBLookupComboBox_CSTcClassTrib, 0);
    AteOFim(f);
    f.Edit[43]->SetText("0,1");  // its value fields left empty
    Click(f.BitBtn_OK);
    EXPECT_EQ(f.ModalResult(), mrNone);
    f.Close();
  });
  EXPECT_FALSE(Linha("VendasItensIBSCBS", "*").empty());  // written before the purchase group
  EXPECT_TRUE(Linha("VendasItensCompraGov", "*").empty());

  // The ZFM type is the first character of its list: a letter typed there
  // stops OK as a number would, and writes no ZFM row.
  ScriptedDialogs z;
  Abre(
      [](TVendasCSTIBSCBSISForm1& f) {
        AteOFim(f);
        ui::testing::Type(f.ComboBox3, "X");
        f.Edit[51]->SetText("10");
        Click(f.BitBtn_OK);
        EXPECT_EQ(f.ModalResult(), mrNone);
        f.Close();
      },
      Dia(2026, 12, 31), &z);
  EXPECT_EQ(z.Texts("error").size(), 1u);
  EXPECT_TRUE(Linha("VendasItensCredPresIBSZFM", "*").empty());
}

// A zero typed in the government purchase is stored NULL; reopened, it reads
// "0,00" as every stored value does, so OK writes again without asking for a
// number.
TEST_F(IBSCBSCompletoTest, AStoredZeroOfThePurchaseGroupReopensAsZero) {
  auto preenche = [](TVendasCSTIBSCBSISForm1& f) {
    Pick(f.DBLookupComboBox_CTSIBSCBS, 0);
    Pick(f.DBLookupComboBox_CSTcClassTrib, 0);
    AteOFim(f);
  };
  Abre([&](TVendasCSTIBSCBSISForm1& f) {
    preenche(f);
    const char* valores[] = {"0,1", "0", "0,05", "0,5", "0,9", "9"};
    for (int i = 0; i < 6; ++i) f.Edit[43 + i]->SetText(valores[i]);
    Click(f.BitBtn_OK);
    EXPECT_EQ(DialogoConfirmado, 1);
  });
  ASSERT_EQ(Linha("VendasItensCompraGov", "vIBSUF"), std::vector<std::string>{"<null>"});
  ScriptedDialogs s;
  Abre(
      [](TVendasCSTIBSCBSISForm1& f) {
        AteOFim(f);
        EXPECT_EQ(f.Edit[44]->Text(), "0,00");
        Click(f.BitBtn_OK);
        EXPECT_EQ(DialogoConfirmado, 1);
        if (!DialogoConfirmado) f.Close();
      },
      Dia(2026, 12, 31), &s);
  EXPECT_TRUE(s.Texts("error").empty());
  EXPECT_EQ(Linha("VendasItensCompraGov", "pCBS, vCBS"), (std::vector<std::string>{"0,9", "9"}));
}

// The base shown is the stored one: an item stored with no base (its total
// was 0) reopens with the mask's zero, not with the item's new total.
TEST_F(IBSCBSCompletoTest, AStoredItemWithoutABaseReopensWithZero) {
  item_.ValorTotalItem = 0;
  Abre([](TVendasCSTIBSCBSISForm1& f) {
    Pick(f.DBLookupComboBox_CTSIBSCBS, 0);
    Pick(f.DBLookupComboBox_CSTcClassTrib, 0);
    AteOFim(f);
    Click(f.BitBtn_OK);
  });
  ASSERT_EQ(Linha("VendasItensIBSCBS", "gIBSCBS_vBC"), std::vector<std::string>{"<null>"});
  item_.ValorTotalItem = 1000;
  Abre([](TVendasCSTIBSCBSISForm1& f) {
    EXPECT_EQ(f.Edit_vlBCIBSCBS->Text(), "0,00");
    EXPECT_EQ(f.Edit[1]->Text(), "1000,00");  // the IS base is the item's
    AteOFim(f);
    Click(f.BitBtn_OK);
  });
  EXPECT_EQ(Linha("VendasItensIBSCBS", "gIBSCBS_vBC"), std::vector<std::string>{"<null>"});
}

// Escape in a box is a key like the others: the value boxes' warning there,
// nothing in a box without the filter; the dialog stays open either way.
// The CBS deferral % typed key by key: the share of the base follows each
// text that reads as a number ("2," on the way to "2,5" is 2), and only a
// text that is no number, a letter or a blank typed, raises the invalid-number
// error.
TEST_F(IBSCBSCompletoTest, TheCBSDeferralTypedKeyByKey) {
  struct Caso {
    const char* teclas;
    const char* parte;  // Edit24 afterwards
    size_t erros;
  };
  for (const Caso& c : {Caso{"2,5", "25,00", 0}, Caso{"2.5", "25,00", 0}, Caso{"2,", "20,00", 0},
                        Caso{"1a", "10,00", 1}, Caso{"2 ", "20,00", 1}, Caso{"2 5", "20,00", 2}}) {
    ScriptedDialogs s;
    Abre(
        [&](TVendasCSTIBSCBSISForm1& f) {
          while (!f.Edit[23]->Visible() && f.SpeedButton_Avancar->Enabled()) Click(f.SpeedButton_Avancar);
          ASSERT_TRUE(ui::testing::FocusTo(f.Edit[23]));
          s.ClearLog();
          ui::testing::Type(f.Edit[23], c.teclas);
          EXPECT_EQ(f.Edit[24]->Text(), c.parte) << c.teclas;
          EXPECT_EQ(s.Texts("error").size(), c.erros) << c.teclas;
          f.Close();
        },
        Dia(2026, 12, 31), &s);
  }
}

TEST_F(IBSCBSCompletoTest, EscapeInABoxClosesNothing) {
  ScriptedDialogs s;
  Abre(
      [&](TVendasCSTIBSCBSISForm1& f) {
        for (TEdit* e : {f.Edit_vlBCIBSCBS, f.Edit[8]}) {
          ASSERT_TRUE(ui::testing::FocusTo(e));
          s.ClearLog();
          ui::testing::Key(&f, VK_ESCAPE);
          EXPECT_EQ(s.Texts("message"), std::vector<std::string>{kSomenteNumeros});
          EXPECT_TRUE(f.Visible());
        }
        AteOFim(f);
        ASSERT_TRUE(ui::testing::FocusTo(f.MaskEdit1));
        s.ClearLog();
        ui::testing::Key(&f, VK_ESCAPE);
        EXPECT_TRUE(s.Texts("message").empty());
        EXPECT_TRUE(f.Visible());
        f.Close();
      },
      Dia(2026, 12, 31), &s);
}

// An item of a stored sale: a group that OK finds empty and the clear-all
// button take the item's stored rows with them at once; other sales' rows
// stay.
TEST_F(IBSCBSCompletoTest, EmptiedGroupsOfAStoredItemLeaveTheDatabaseAtOnce) {
  const auto& tabelas = kTabelasLimpas;
  GravaVendas41e42();
  auto vendas = [this](const char* t) { return quinvo::sales::testing::VendasGravadas(banco_, t); };
  const std::vector<int64_t> ambas{41, 42}, outra{42};
  item_.NumVendaItem = "41";

  Abre([](TVendasCSTIBSCBSISForm1& f) {
    Pick(f.DBLookupComboBox_CTSIBSCBS, "000 - TRIBUTACAO INTEGRAL");
    Pick(f.DBLookupComboBox_CSTcClassTrib, 0);
    Click(f.SpeedButton_Avancar);
    Click(f.SpeedButton_Avancar);
    Pick(f.DBLookupComboBox_CSTcClassTribCredPres, 0);
    for (int e = 37; e <= 42; ++e) f.Edit[e]->SetText("");
    AteOFim(f);
    Click(f.BitBtn_OK);
  });
  EXPECT_EQ(vendas("VendasItensCredPresIBS"), outra);
  EXPECT_EQ(vendas("VendasItensCredPresCBS"), outra);
  EXPECT_EQ(vendas("VendasItensCredPresOper"), ambas);  // written, not empty
  EXPECT_EQ(vendas("VendasItensIBSCBS"), ambas);

  ScriptedDialogs s;
  s.Modal<TVendasCSTIBSCBSISForm1>([](TVendasCSTIBSCBSISForm1& f) {
    Click(f.SpeedButton_LimparCSTIBSCBS);
    f.Close();
  });
  s.Question("Confirma a limpeza de todos os dados do IBS e CBS?").Answer(IDOK);
  TVendasCSTIBSCBSISForm1 f(nullptr, item_, *md_->FDConnection1, &banco_, Dia(2026, 12, 31));
  f.ShowModal();
  s.ExpectAllUsed();
  for (const char* t : tabelas) EXPECT_EQ(vendas(t), outra) << t;
  EXPECT_TRUE(Linha("VendasItensIBSCBS", "*").empty());
  EXPECT_TRUE(Linha("VendasItensCredPresOper", "*").empty());
}

// In a continued sale the government-purchase row is the continued sale's,
// whatever sale the item's own number names: clearing all deletes that one.
TEST_F(IBSCBSCompletoTest, ClearingAllInAContinuedSaleDeletesItsPurchaseRow) {
  const auto& tabelas = kTabelasLimpas;
  GravaVendas41e42();
  auto vendas = [this](const char* t) { return quinvo::sales::testing::VendasGravadas(banco_, t); };
  item_.NumVendaItem = "41";
  vendas::VendaAtual.NumeroVendaEmAberto = 42;

  ScriptedDialogs s;
  s.Modal<TVendasCSTIBSCBSISForm1>([](TVendasCSTIBSCBSISForm1& f) {
    Click(f.SpeedButton_LimparCSTIBSCBS);
    f.Close();
  });
  s.Question("Confirma a limpeza de todos os dados do IBS e CBS?").Answer(IDOK);
  TVendasCSTIBSCBSISForm1 f(nullptr, item_, *md_->FDConnection1, &banco_, Dia(2026, 12, 31));
  f.ShowModal();
  s.ExpectAllUsed();
  EXPECT_EQ(vendas("VendasItensCompraGov"), std::vector<int64_t>{41});
  for (const char* t : tabelas)
    if (std::string_view(t) != "VendasItensCompraGov") EXPECT_EQ(vendas(t), std::vector<int64_t>{42}) << t;
}

TEST_F(IBSCBSCompletoTest, TheCommandNeedsAnItem) {
  ScriptedDialogs s;
  db::Table* itens = md_->TbVendasItensTMP;
  itens->Open();
  EditarIncluirCSTIBSCBSIS(itens, *md_->FDConnection1, &banco_);
  EXPECT_TRUE(s.Shown("É necessário lançar um produto!"));
}

}  // namespace
}  // namespace quinvo::sales
