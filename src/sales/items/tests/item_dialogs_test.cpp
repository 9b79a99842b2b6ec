// The small dialogs of the item commands and of the invoice preparation: what
// they refuse, what their openers read back, and their pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "sales/items/tests/test_output.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/items/forms/aliquota_form.h"
#include "sales/items/forms/dialog_prompter.h"
#include "sales/items/forms/item_commands.h"
#include "sales/items/forms/item_detail_dialogs.h"
#include "sales/items/forms/tax_code_dialogs.h"
#include "sales/items/forms/vendas_lanc_produtos_form.h"
#include "sales/posting/icms_base_reduction.h"

namespace quinvo::sales {
namespace {

using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

using quinvo::sales::testing::Saida;
using quinvo::sales::testing::Tela;

// The dialog as its opener uses it: created, shown modally (the script acts
// on it) and freed; `global` is cleared with it.
template <class T>
void Abre(ScriptedDialogs* fora, T*& global, std::function<void(T&)> preparar, std::function<void(T&)> acao,
          std::function<void(T&)> depois = {}) {
  // A script is built here only when the caller passes none. A test that reads messages through
  // Shown or Log inside its lambdas passes its own, because this one is gone when the function
  // returns.
  std::optional<ScriptedDialogs> local;
  if (!fora) local.emplace();
  ScriptedDialogs& s = fora ? *fora : *local;
  // The action has to be queued before ShowModal, which does not return until the dialog closes.
  s.Modal<T>(acao);
  // The form has no owner, so the delete below is what frees it. `global` is a reference to the
  // real global pointer, and it is set before `preparar` runs.
  auto* f = global = new T(nullptr);
  if (preparar) preparar(*f);
  f->ShowModal();
  // Runs after the dialog has closed but before it is freed, the only moment at which its final
  // field values can still be read.
  if (depois) depois(*f);
  delete f;
  // The helper never clears `global` itself, so this passes only if destroying the form does it.
  EXPECT_EQ(global, nullptr);
  s.ExpectAllUsed();
}

// AskRates creates, shows and frees the form by itself, so the lambda is only queued here and runs
// inside that call further down.
TEST(AliquotaFormTest, RefusesToCloseUntilBothRatesAreTyped) {
  ScriptedDialogs s;
  s.Modal<TAliquotaForm1>([&](TAliquotaForm1& f) {
    EXPECT_EQ(f.Edit1->Text(), "");  // the client has no rate
    EXPECT_FALSE(f.PanelClose);     // no close button
    // Click returns true although OK is refused: it reports the click, while the refusal shows in
    // ModalResult staying mrNone and in the message.
    EXPECT_TRUE(ui::testing::Click(f.BitBtn1));
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_TRUE(s.Shown(kAliquotasFreteVazias));
    // A typed decimal point arrives as a comma, so "4.5" is read back as "4,5".
    ui::testing::Type(f.Edit1, "4.5");
    EXPECT_EQ(f.Edit1->Text(), "4,5");
    EXPECT_FALSE(f.CloseQuery());  // the IPI rate is still empty
    // Zero counts as a typed rate; what blocks closing is an empty box.
    ui::testing::Type(f.Edit2, "0");
    EXPECT_TRUE(ui::testing::Grab(&f, Tela("AliquotaForm1")));
    EXPECT_TRUE(ui::testing::Click(f.BitBtn1));
  });
  DialogPrompter p;
  Prompter::Aliquotas a = p.AskRates("");
  EXPECT_EQ(a.icms, "4,5");
  EXPECT_EQ(a.ipi, "0");
  EXPECT_EQ(AliquotaForm1, nullptr);  // freed once the rates are read
  s.ExpectAllUsed();
}

TEST(AliquotaFormTest, OffersTheClientsRate) {
  ScriptedDialogs s;
  s.Modal<TAliquotaForm1>([](TAliquotaForm1& f) {
    EXPECT_EQ(f.Edit1->Text(), "12");
    // The argument of AskRates fills the ICMS box only, so the IPI rate still has to be typed.
    EXPECT_EQ(f.Edit2->Text(), "");
    // OK is the prompt's default button: Enter confirms it.
    ui::testing::Type(f.Edit2, "5\r");
    EXPECT_NE(f.ModalResult(), mrNone);  // closed
  });
  DialogPrompter p;
  const Prompter::Aliquotas a = p.AskRates("12");
  EXPECT_EQ(a.icms, "12");
  EXPECT_EQ(a.ipi, "5");
  EXPECT_EQ(AliquotaForm1, nullptr);  // freed once the rates are read
}

class SelecionarCFOPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is moved to the temporary folder, and TMP created in it, before the SQLite module
    // is built. Keep this order, so that the module starts with the test's root already in place.
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    md_ = std::make_unique<TMD_SQLite>(nullptr);
    MD_SQLite = md_.get();
    // 5102 is inserted twice on purpose: three rows must give two entries in the combo box.
    for (const char* cfop : {"5102", "6102", "5102"}) {
      md_->FDConnection1->ExecuteDirect(std::string("INSERT INTO VendasItensTMP (NumeroLanc, CFOP) VALUES (1, '") +
                                        cfop + "')");
    }
  }
  void TearDown() override {
    // The global pointer is dropped before the module it points to is destroyed, and the root is
    // reset only after that. OrigemChamada is global too and would otherwise carry over into the
    // next test.
    MD_SQLite = nullptr;
    md_.reset();
    OrigemChamada.clear();
    paths::ResetRoot();
  }
  // Declared before `md_`, so the folder is destroyed after the module even if TearDown has not
  // released it.
  db::testing::TempFolder pasta_{"quinvo-items"};
  std::unique_ptr<TMD_SQLite> md_;
};

TEST_F(SelecionarCFOPTest, OffersEachCfopOfTheItemsOnceAndNeedsAChoice) {
  // The origin decides whether the list is filled from the items, so it must be set before the
  // dialog is opened.
  OrigemChamada = "VWS";
  std::string escolhida;
  Abre<TVendasSelecionarCFOPForm1>(
      nullptr, VendasSelecionarCFOPForm1, {},
      [&](TVendasSelecionarCFOPForm1& f) {
        // ASSERT stops the lambda here if the count is wrong, which protects the two indexed reads
        // below.
        ASSERT_EQ(f.ComboBox1->Items().Count(), 2);
        EXPECT_EQ(f.ComboBox1->Items()[0], "5102");
        EXPECT_EQ(f.ComboBox1->Items()[1], "6102");
        EXPECT_TRUE(ui::testing::Click(f.SpeedButton1));
        EXPECT_FALSE(f.CloseQuery());  // nothing chosen: the message, the dialog stays
        EXPECT_TRUE(ui::testing::Pick(f.ComboBox1, "6102"));
        EXPECT_TRUE(ui::testing::Grab(&f, Tela("VendasSelecionarCFOPForm1")));
        EXPECT_TRUE(ui::testing::Click(f.SpeedButton1));
      },
      [&](TVendasSelecionarCFOPForm1& f) { escolhida = f.ComboBox1->Text(); });
  // The text was copied out by the last lambda, as the form no longer exists at this point.
  EXPECT_EQ(escolhida, "6102");

  OrigemChamada = "VLP";  // another origin: the design list, empty
  Abre<TVendasSelecionarCFOPForm1>(nullptr, VendasSelecionarCFOPForm1, {}, [](TVendasSelecionarCFOPForm1& f) {
    EXPECT_EQ(f.ComboBox1->Items().Count(), 0);
    // With no entries to pick from, the code is typed straight into the box.
    ui::testing::Type(f.ComboBox1, "5949");
    ui::testing::Click(f.SpeedButton1);
  });
}

TEST(CSTPISCOFINSFormTest, RatesOnlyForCode02AndThePackedTextMustFit) {
  ScriptedDialogs s;
  Abre<TVendasCSTPISCOFINSForm1>(
      &s, VendasCSTPISCOFINSForm1, [](TVendasCSTPISCOFINSForm1& f) { PreencheLista(f.ComboBox1, ListaCSTPISCOFINS()); },
      [&](TVendasCSTPISCOFINSForm1& f) {
        EXPECT_FALSE(f.Edit1->Visible());
        const int larga = f.ComboBox1->Width();
        // Index 1 is the second entry, code 02. Choosing it shows the rate boxes and takes 210 off
        // the width of the combo box.
        ASSERT_TRUE(ui::testing::Pick(f.ComboBox1, 1));  // 02
        EXPECT_TRUE(f.Edit1->Visible());
        EXPECT_EQ(f.ComboBox1->Width(), larga - 210);
        EXPECT_TRUE(ui::testing::Click(f.BitBtn1));
        EXPECT_EQ(f.ModalResult(), mrNone);
        ASSERT_FALSE(s.Log().empty());
        EXPECT_EQ(s.Log().back().title, "Informação");
        EXPECT_EQ(s.Log().back().text, kAliquotasPISCOFINSVazias);
        EXPECT_FALSE(f.CloseQuery());  // "X" too
        // The point becomes a comma here as well: the packed text further down holds "1,6500".
        ui::testing::Type(f.Edit1, "1.6500");
        ui::testing::Type(f.Edit2, "7,6000");
        // The refused text would be "02|PIS=1,6500|COFINS=7,6000".
        EXPECT_TRUE(ui::testing::Click(f.BitBtn1));  // 27 characters: refused
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(s.Shown(kCSTPISCOFINSLongo));
        // A refused OK must leave the flag at 0, because openers read it to learn whether the
        // dialog was confirmed.
        EXPECT_EQ(DialogoConfirmado, 0);
        // Three backspaces turn "7,6000" into "7,6". The packed text drops from 27 to 24
        // characters, which is accepted, so the limit lies between 24 and 26.
        ui::testing::Type(f.Edit2, "\b\b\b");
        EXPECT_TRUE(ui::testing::Grab(&f, Tela("VendasCSTPISCOFINSForm1")));
        EXPECT_TRUE(ui::testing::Click(f.BitBtn1));
      },
      [](TVendasCSTPISCOFINSForm1& f) {
        EXPECT_EQ(DialogoConfirmado, 1);
        EXPECT_EQ(f.Empacotado(), "02|PIS=1,6500|COFINS=7,6");
      });

  // Another code goes back to the wide layout; "X" confirms nothing.
  Abre<TVendasCSTPISCOFINSForm1>(
      &s, VendasCSTPISCOFINSForm1, [](TVendasCSTPISCOFINSForm1& f) { PreencheLista(f.ComboBox1, ListaCSTPISCOFINS()); },
      [](TVendasCSTPISCOFINSForm1& f) {
        // Code 02 is picked first so that the next pick, code 06, has a narrow layout to undo.
        ui::testing::Pick(f.ComboBox1, 1);
        ui::testing::Pick(f.ComboBox1, 5);
        EXPECT_FALSE(f.Edit1->Visible());
        // The close box works here without any rate, unlike under code 02, where CloseQuery
        // refused while the rates were empty.
        EXPECT_TRUE(ui::testing::Click(f.PanelClose));
      },
      [](TVendasCSTPISCOFINSForm1& f) {
        EXPECT_EQ(DialogoConfirmado, 0);
        // The packed text is complete even after a cancel, with zero for both rates. Only
        // DialogoConfirmado tells the two outcomes apart.
        EXPECT_EQ(f.Empacotado(), "06|PIS=0|COFINS=0");
      });
}

TEST(CSTIPIFormTest, BothCodesAreNeededEvenToLeaveByX) {
  ScriptedDialogs s;
  Abre<TVendasCSTIPIForm1>(
      &s, VendasCSTIPIForm1,
      [](TVendasCSTIPIForm1& f) {
        // The opener fills the first list, since its entries depend on the kind of operation. The
        // second list is not filled here, yet it holds 129 entries once the dialog is shown.
        PreencheLista(f.ComboBox1, ListaCSTIPI("ENTRADA"));
        SelecionaCodigo(f.ComboBox1, ListaCSTIPI("ENTRADA"), "49");
        f.CheckBox1->SetVisible(true);
      },
      [&](TVendasCSTIPIForm1& f) {
        EXPECT_EQ(f.ComboBox1->Text(), "49-OUTRAS ENTRADAS");
        EXPECT_EQ(f.ComboBox2->Items().Count(), 129);
        EXPECT_FALSE(f.CloseQuery());
        EXPECT_TRUE(s.Shown(kPreenchaTodosCampos));
        ui::testing::Type(f.ComboBox2, "999");
        EXPECT_TRUE(ui::testing::Grab(&f, Tela("VendasCSTIPIForm1")));
        EXPECT_TRUE(ui::testing::Click(f.BitBtn1));
      },
      [](TVendasCSTIPIForm1& f) {
        EXPECT_EQ(DialogoConfirmado, 1);
        // Only the leading code is wanted: two characters of "49-OUTRAS ENTRADAS" give "49", and
        // three characters of the second box give "999".
        EXPECT_EQ(CorteColuna(f.ComboBox1->Text(), 2), "49");
        EXPECT_EQ(CorteColuna(f.ComboBox2->Text(), 3), "999");
      });
  // An item with 50 on an entry sale opens with nothing selected.
  TVendasCSTIPIForm1 f(nullptr);
  PreencheLista(f.ComboBox1, ListaCSTIPI("ENTRADA"));
  // A code with no matching entry leaves the index at -1 instead of falling back to the first
  // entry.
  SelecionaCodigo(f.ComboBox1, ListaCSTIPI("ENTRADA"), "50");
  EXPECT_EQ(f.ComboBox1->ItemIndex(), -1);
}

TEST(ModBCFormTest, OpensTheListsOfTheTypedCodeOnlyDuringItemEntry) {
  // Under "VLP" the typed code decides: 030 opens only the second list, 000 only the first, and
  // 070 both. Under "VLP1" the same 030 opens both, so there the code does not restrict anything.
  struct Caso {
    const char* origem;
    const char* cod;
    bool modbc, modbcst;
  } casos[] = {{"VLP", "030", false, true}, {"VLP", "070", true, true}, {"VLP", "000", true, false},
               {"VLP1", "030", true, true}};
  // The items page, where the ICMS code is typed.
  auto itens = std::make_unique<TVendasLancProdutosForm1>(nullptr);
  // The page's constructor sets the global pointer by itself, unlike the dialogs, for which Abre
  // assigns it.
  ASSERT_EQ(VendasLancProdutosForm1, itens.get());
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.origem) + " " + c.cod);
    OrigemChamada = c.origem;
    // Origin and code must both be in place before the dialog opens, as its lists are enabled
    // according to them.
    itens->Edit9->SetText(c.cod);
    Abre<TVendasModBCForm1>(
        nullptr, VendasModBCForm1, [](TVendasModBCForm1& f) { f.ComboBox1->SetText("3-VALOR DA OPERAÇÃO"); },
        [&](TVendasModBCForm1& f) {
          EXPECT_EQ(f.ComboBox1->Items().Count(), 4);
          EXPECT_EQ(f.ComboBox2->Items().Count(), 6);
          EXPECT_EQ(f.ComboBox1->Text(), "3-VALOR DA OPERAÇÃO");  // a text set before stays
          EXPECT_EQ(f.ComboBox1->Enabled(), c.modbc);
          EXPECT_EQ(f.ComboBox2->Enabled(), c.modbcst);
          // The std::string makes this a comparison of contents; two `const char*` would be
          // compared by address.
          if (c.cod == std::string("000")) EXPECT_TRUE(ui::testing::Grab(&f, Tela("VendasModBCForm1")));
          // Closing with Close() also works while the second box is still empty.
          f.Close();
        });
  }
  itens.reset();
  OrigemChamada.clear();
}

// The relief reason of a line being launched, asked by the item entry's own
// dialog: the line's stored code stands in the box, and the box's text when
// the dialog goes is kept, whether it goes by "OK" or by its close box.
TEST(ReliefFormsTest, LaunchReasonPresetWithTheStoredCodeAndKeptOnClose) {
  struct Caso {
    const char* cst;
    const char* atual;
    std::vector<std::string> lista;  // what the dialog offers
    const char* escolha;             // picked (nullptr: the box as preset)
    bool pelo_x;
    const char* gravado;
  };
  // The first case replaces the preset and leaves by the close box, and still stores "12". The
  // other two have an empty list, yet the stored code must show in the box and survive either way
  // of closing.
  const std::vector<Caso> casos = {
      {"020", "03",
       {"03-USO NA AGRONOMIA", "09-OUTROS", "12-ÓRGÃOS DE FOMENTO E DESENVOLVIMENTO AGROPECUÁRIO"},
       "12-ÓRGÃOS DE FOMENTO E DESENVOLVIMENTO AGROPECUÁRIO", true, "12"},
      {"900", "09", {}, nullptr, false, "09"},
      {"140", "07", {}, nullptr, true, "07"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cst);
    ScriptedDialogs s;
    // The dialog opens and closes inside AplicarReducaoBaseICMS, so what it showed is copied out
    // and checked afterwards. If it never opened, `preset` would stay empty and fail the
    // comparison with `atual`.
    std::vector<std::string> oferecidas;
    std::string preset;
    s.Modal<TVendasMotDesICMSForm1>([&](TVendasMotDesICMSForm1& f) {
      for (int i = 0; i < f.ComboBox1->Items().Count(); ++i) oferecidas.push_back(f.ComboBox1->Items()[i]);
      preset = f.ComboBox1->Text();
      // The check box is hidden during launch; the next test opens the same form directly and
      // finds it visible.
      EXPECT_FALSE(f.CheckBox1->Visible());
      if (c.escolha) ui::testing::Pick(f.ComboBox1, c.escolha);
      if (c.pelo_x)
        ui::testing::Click(f.PanelClose);
      else
        ui::testing::Click(f.BitBtn1);
    });
    vendas::ItemVendaTMP l;
    l.CodSitTrib = c.cst;
    l.MotDesICMS_NFe = c.atual;
    // "Artigo 51", 100.00 at 18 % with 10 % off the base: a reduced ICMS value.
    vendas::AplicarReducaoBaseICMS({false, "10", std::nullopt, "100", "18", "Artigo 51"}, l,
                                   &PerguntarMotivoDesoneracao);
    // The base drops from 100.00 to 90.00, so the tax at 18 % goes from 18.00 to 16.20. The check
    // asks only for a value above zero and fixes no exact figure.
    EXPECT_GT(l.ValorICMSRedVenda, 0);
    EXPECT_EQ(oferecidas, c.lista);
    EXPECT_EQ(preset, c.atual);
    // Only the code is stored: the long entry picked in the first case ends up as "12".
    EXPECT_EQ(l.MotDesICMS_NFe, c.gravado);
  }
}

TEST(ReliefFormsTest, ReasonIsNeededAndAmountsAreTyped) {
  ScriptedDialogs s;
  Abre<TVendasMotDesICMSForm1>(
      &s, VendasMotDesICMSForm1,
      [](TVendasMotDesICMSForm1& f) {
        PreencheLista(f.ComboBox1, ListaMotDesICMS());
        // An empty code selects nothing, which is the state in which leaving by "X" has to be
        // refused.
        SelecionaCodigo(f.ComboBox1, ListaMotDesICMS(), "");
      },
      [&](TVendasMotDesICMSForm1& f) {
        EXPECT_TRUE(f.CheckBox1->Visible());
        EXPECT_FALSE(f.CloseQuery());  // "X" without a reason
        EXPECT_TRUE(s.Shown(kSelecioneOpcao));
        ui::testing::Pick(f.ComboBox1, "07-SUFRAMA");
        EXPECT_TRUE(ui::testing::Grab(&f, Tela("VendasMotDesICMSForm1")));
        ui::testing::Click(f.BitBtn1);
      },
      [](TVendasMotDesICMSForm1& f) { EXPECT_EQ(CorteColuna(f.ComboBox1->Text(), 2), "07"); });

  Abre<TVendasMotDesonICMSSTForm1>(
      &s, VendasMotDesonICMSSTForm1,
      [](TVendasMotDesonICMSSTForm1& f) { SelecionaCodigo(f.ComboBox1, ListaMotDesICMSST(), "9"); },
      [](TVendasMotDesonICMSSTForm1& f) {
        // The opener asked for "9" and got the entry "09-OUTROS", so a code without its leading
        // zero still finds its entry. The list was there before the dialog was shown, without the
        // opener filling it.
        EXPECT_EQ(f.ComboBox1->Text(), "09-OUTROS");
        ui::testing::Type(f.Edit1, "12.5");
        EXPECT_TRUE(ui::testing::Grab(&f, Tela("VendasMotDesonICMSSTForm1")));
        ui::testing::Click(f.BitBtn1);
      },
      [](TVendasMotDesonICMSSTForm1& f) { EXPECT_EQ(f.Edit1->Text(), "12,5"); });

  // This dialog needs no preparation from its opener, so `preparar` is left empty.
  Abre<TVendasDiferimentoFCPICMSForm1>(&s, VendasDiferimentoFCPICMSForm1, {}, [](TVendasDiferimentoFCPICMSForm1& f) {
    EXPECT_FALSE(f.CheckBox1->Visible());
    ui::testing::Type(f.Edit1, "2");
    EXPECT_TRUE(ui::testing::Grab(&f, Tela("VendasDiferimentoFCPICMSForm1")));
    ui::testing::Click(f.BitBtn1);
  });
}

TEST(AplicarIVAFormTest, OpensEmptyAndRefusesAnUnreadableRate) {
  ScriptedDialogs s;
  Abre<TVendasAplicarIVAForm1>(
      &s, VendasAplicarIVAForm1, [](TVendasAplicarIVAForm1& f) { f.Edit1->SetText("40"); },
      [&](TVendasAplicarIVAForm1& f) {
        EXPECT_EQ(f.Edit1->Text(), "");  // never the item's current IVA
        // The last character is the letter O, not a zero. The box lets it in, and the rate is
        // judged only on OK.
        ui::testing::Type(f.Edit1, "4O");
        ui::testing::Click(f.BitBtn1);
        EXPECT_TRUE(s.Shown(kIVAInvalido));
        EXPECT_EQ(f.ModalResult(), mrNone);
        // The backspace removes the letter and the rest is appended: "4O" becomes "4", then
        // "40,5".
        ui::testing::Type(f.Edit1, "\b0,5");
        EXPECT_TRUE(ui::testing::Grab(&f, Tela("VendasAplicarIVAForm1")));
        ui::testing::Click(f.BitBtn1);
      },
      [](TVendasAplicarIVAForm1& f) {
        EXPECT_EQ(DialogoConfirmado, 1);
        EXPECT_EQ(f.Edit1->Text(), "40,5");
      });
}

TEST(ISSQNFormTest, ListsAndPrefill) {
  Abre<TVendasISSQNForm1>(
      nullptr, VendasISSQNForm1,
      [](TVendasISSQNForm1& f) {
        f.ComboBox1->SetText("14.01");
        // The whole entry text works as the code here, while the next line passes just the leading
        // "1"; both find their entry.
        SelecionaCodigo(f.ComboBox2, ListaCodServicoISS(), "2-RETIDA");
        SelecionaCodigo(f.ComboBox3, ListaIndExigISS(), "1");
      },
      [](TVendasISSQNForm1& f) {
        // The exact size of the service list is fixed here, so adding or removing an entry means
        // changing this number.
        EXPECT_EQ(f.ComboBox1->Items().Count(), 238);
        EXPECT_EQ(f.ComboBox2->Text(), "2-RETIDA");
        EXPECT_EQ(f.ComboBox3->Text(), "1-EXIGÍVEL");
        EXPECT_TRUE(ui::testing::Grab(&f, Tela("VendasISSQNForm1")));
        ui::testing::Click(f.BitBtn1);
      });
}

TEST(CalcularMetrosFormTest, LengthTimesPricePerMetreGoesToThePriceBox) {
  TEdit preco(nullptr);
  preco.SetText("12,00");
  struct Caso {
    const char* metros;
    const char* por_metro;
    bool pelo_x;
    const char* preco;
    const char* legenda;
  } casos[] = {
      {"2.5", "12,00", false, "30,00", "Valor Total: 30,00"},
      {"2,5", "abc", false, "2,50", "Valor Total: 2,50"},  // a price that is not a number counts as 1
      {"2,5", "12,00", true, "12,00", "Valor Total: 30,00"},  // "X" writes nothing
      {"", "12,00", false, "12,00", ""},                      // no metres, nothing
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.metros) + " x " + c.por_metro);
    // Reset for each case, so that a final "12,00" shows the dialog wrote nothing rather than
    // echoing an earlier result.
    preco.SetText("12,00");
    Abre<TVendasCalcularMetrosForm1>(
        nullptr, VendasCalcularMetrosForm1,
        [&](TVendasCalcularMetrosForm1& f) {
          // The dialog writes its result through this pointer. The box is declared outside the
          // loop, so it outlives each dialog and can be read after the form is freed.
          f.CaixaPreco = &preco;
          f.Edit2->SetText(c.por_metro);
        },
        [&](TVendasCalcularMetrosForm1& f) {
          EXPECT_EQ(f.Caption(), "Vendas Calcular Metros");
          // With no metres nothing is typed at all, and the caption must then stay empty.
          if (*c.metros) ui::testing::Type(f.Edit1, c.metros);
          // The total is already shown before any button is pressed: 2.5 metres at 12,00 give
          // 30,00, even in the case that then leaves by "X". Only OK carries it to the price box.
          EXPECT_EQ(f.Label3->Caption(), c.legenda);
          if (c.pelo_x == false && std::string(c.metros) == "2.5") {
            EXPECT_TRUE(ui::testing::Grab(&f, Tela("VendasCalcularMetrosForm1")));
          }
          // The two buttons have different pointer types, so one is cast to TControl* to give the
          // conditional a common type.
          ui::testing::Click(c.pelo_x ? static_cast<TControl*>(f.PanelClose) : f.BitBtn1);
        });
    EXPECT_EQ(preco.Text(), c.preco);
  }
}

}  // namespace
}  // namespace quinvo::sales

namespace quinvo::sales {
namespace {

// The pictures of the item detail dialogs, as they open.
TEST(ItemDetailDialogsTest, Screens) {
  // Declared before the forms, so it is destroyed after them.
  ScriptedDialogs s;
  // The forms are created without an owner, so this vector frees them; all of them stay alive
  // together until the test ends.
  std::vector<std::unique_ptr<ui::TForm>> forms;
  forms.emplace_back(new TVendasUnidTribForm1(nullptr));
  forms.emplace_back(new TVendasItensCodigoAtividadeSNForm1(nullptr));
  forms.emplace_back(new TVendascBenefForm1(nullptr));
  forms.emplace_back(new TVendasSelecCESTForm1(nullptr));
  forms.emplace_back(new TVendasDFeReferenciadoForm1(nullptr));
  forms.emplace_back(new TVendasInfAdProdForm1(nullptr));
  forms.emplace_back(new TVendasDivItemForm1(nullptr));
  forms.emplace_back(new TVendasImpExpForm1(nullptr));
  forms.emplace_back(new TVendasIndEscRelevanteForm1(nullptr, nullptr));
  for (auto& f : forms) {
    SCOPED_TRACE(f->Name());
    // Show is not modal: it returns at once, so no scripted action is needed to close the form.
    f->Show();
    // Each picture is named after its form, so two forms sharing a Name would also share a picture
    // name.
    EXPECT_TRUE(ui::testing::Grab(f.get(), Tela(f->Name())));
    f->Hide();
  }
}

}  // namespace
}  // namespace quinvo::sales
