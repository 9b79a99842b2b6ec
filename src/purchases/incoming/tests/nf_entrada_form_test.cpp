// The incoming-invoice screen as the user drives it, on a test database and
// a work file.
// The sample NF-e first: its model names a member "emit", a word Qt defines.
#include "purchases/incoming/tests/sample_nfe.h"
#include "purchases/incoming/tests/sample_cte.h"

#include "purchases/incoming/forms/nf_entrada_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <variant>

#include <QImage>

#include "core/data/md.h"
#include "invoicing/comum/forms/md_comum.h"
#include "prints/cte/fisc_cte_dacte_rl.h"
#include "core/forms/module_registry.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/base/clock.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/report/preview.h"
#include "core/forms/periodo_form.h"
#include "platform/os/paths.h"
#include "platform/os/zip_archive.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/forms/nf_entrada_dialogs.h"
#include "purchases/incoming/data/product_linking.h"
#include "purchases/incoming/forms/manifestacao_prod_form.h"
#include "purchases/incoming/forms/nf_entrada_importar_form.h"
#include "purchases/incoming/forms/nf_entrada_menus.h"
#include "support/forms/enviar_email_form.h"
#include "purchases/incoming/tests/incoming_fixture.h"

namespace quinvo::purchases {
namespace {

using namespace quinvo::ui;
using testing::IncomingDb;
using ui::testing::ScriptedDialogs;
namespace t = ui::testing;

// The carrier lookup of the registry feature, as the test's stand-in: the
// script fills MD's query as the lookup leaves it.
class CarrierLookup : public TForm {
 public:
  // The form name given here, without the leading T, is the name under which the carrier import
  // test scripts this dialog. The registration below uses the class name with the T, so both
  // spellings must stay in step with their users.
  explicit CarrierLookup(TComponent* o) : TForm(o, "LocalizarTransportadorasForm1", "Localizar Transportadoras") {
    Created();
  }
};
// A namespace-scope object, built during static initialisation and so in place before a test body
// runs. It pairs a class name with a factory; the form that the factory returns belongs to the
// component passed in as owner.
const core::ModuleRegistration kCarrierLookup{"TLocalizarTransportadorasForm1",
                                              [](TComponent* o) -> TForm* { return new CarrierLookup(o); }};

// Fixture for tests that drive the screen from outside. A test first adds its own rows and
// settings, then calls Abre, queues answers for the coming dialogs and clicks or presses keys. The
// screen, the work file and several globals are shared state that TearDown puts back.
class NFEntradaFormTest : public IncomingDb {
 protected:
  void SetUp() override {
    // The base fixture comes first because the inserts further down run on its database.
    IncomingDb::SetUp();
    pasta_ = std::make_unique<db::testing::TempFolder>("quinvo-incoming");
    // The work file lives in the temporary folder, so pasta_ must exist before this object is
    // built. The members are declared in the same order, which makes the folder outlive the
    // connection on destruction too.
    sqlite_ = std::make_unique<TMD_SQLite>(nullptr, (pasta_->Path() / "trabalho.db3").string());
    // The global is a plain pointer to what sqlite_ owns. It has to be set before the screen is
    // built and nulled before sqlite_ lets the object go.
    MD_SQLite = sqlite_.get();
    // The screen opens on these two globals, so they are set before Abre. Both invoices below are
    // dated March 2025 and therefore fall within the working month.
    MesReferencia = 3;
    AnoReferencia = 2025;
    // Company settings are one string of fields, each closed by a bar. Forty bars make fields 1 to
    // 40 empty, so "3" is field 41 and "1" is field 42.
    TextoEmpresa = std::string(40, '|') + "3|1|";
    // The amounts of the two invoices are chosen to make the totals easy to check: 100 + 50 gives
    // 150, the ICMS is 12 + 0 and the IPI is 4 + 0. Changing one of them breaks the captions
    // expected in several tests.
    Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF, ValorICMS, "
         "ValorIPI, TipoNF) VALUES (1, 5, 'ACME', 10, '2025-03-02', 100, 12, 4, 1)");
    Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF, ValorICMS, "
         "ValorIPI, TipoNF) VALUES (1, 6, 'BETA', 11, '2025-03-03', 50, 0, 0, 0)");
    Exec("INSERT INTO NatOperacao (CodFiscalOP, NatOperacao, TipoOperacao) VALUES ('1102', 'COMPRA P/ COMERCIO', 'E')");
  }
  // The next preview the screen opens, kept and closed.
  void Previa(ScriptedDialogs& s) {
    // One call answers one preview, and it has to come before the click that opens the preview. An
    // action that opens two previews needs two calls, and previas then holds the documents in the
    // order in which they were shown.
    s.Modal<report::TPreviewForm>([this](report::TPreviewForm& p) {
      // The document is stored by value before the form closes, so the test can still examine its
      // pages once the preview is gone.
      previas.push_back(p.Doc());
      p.Close();
    });
  }
  std::vector<report::Document> previas;
  void TearDown() override {
    // The form goes first: its consolidated list is a query on the work file, which is released
    // below. The check covers tests that build another form themselves and leave f null.
    if (f) {
      t::CloseForm(f);
      delete f;
      f = nullptr;
    }
    // Nulled before the reset, so that the global does not point at a destroyed object in between.
    MD_SQLite = nullptr;
    sqlite_.reset();
    // These globals outlive the fixture. Without clearing them, the company settings or the chosen
    // origin of one test would reach the next test in the same process.
    TextoEmpresa.clear();
    Origem.clear();
    t::Drain();
  }
  void Abre() {
    // The form has no owner, so TearDown deletes it. Rows that a test wants listed at opening must
    // be inserted before this call; later ones appear after a reload, as the F7 test shows.
    f = new TNFEntradaForm1(nullptr);
    f->Show();
  }

  TNFEntradaForm1* f = nullptr;
  std::unique_ptr<db::testing::TempFolder> pasta_;
  std::unique_ptr<TMD_SQLite> sqlite_;
};

TEST_F(NFEntradaFormTest, OpensOnTheWorkingMonthWithItsTotals) {
  ScriptedDialogs s;
  Abre();
  EXPECT_EQ(f->LabelMes->Caption(), "NF DE ENTRADA REFERENTE AO MÊS 3/2025");
  // 100 from ACME plus 50 from BETA. Here the caption adds up invoice values; after a search with
  // F2 the same label shows the total of the amounts due.
  EXPECT_EQ(f->LabelTotal->Caption(), "Valor Total de Documentos Fiscais R$: 150,00");
  EXPECT_EQ(f->LabelICMS->Caption(), "Crédito de ICMS R$: 12,00");
  EXPECT_EQ(f->LabelIPI->Caption(), "Crédito de IPI R$: 4,00");
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 2");
  // The register reads the test database and the consolidated list reads the work file, so equal
  // counts show that opening the screen filled the work table as well.
  EXPECT_EQ(f->ZQuery1->RecordCount(), 2);
  EXPECT_EQ(f->QyConsolidada->RecordCount(), 2);
  EXPECT_TRUE(f->TabSheet1->TabVisible());
  EXPECT_FALSE(f->TabSheet6->TabVisible());
  const auto dir = Output("screens");
  EXPECT_TRUE(t::Grab(f, (dir / "NFEntradaForm1.png").string()));
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, ManualEntryWizardChecksThenCalculatesAndStores) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton10));
  EXPECT_TRUE(f->TabSheet6->TabVisible());
  // Pressed with nothing chosen, to get the first refusal. The wizard checks the origin before it
  // looks at the number, dates and value, so the two messages are provoked in that order.
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_TRUE(s.Shown("É necessário selecionar se é fornecedor, cliente ou transportador!"));
  ASSERT_TRUE(t::Click(f->RadioButton10));
  EXPECT_EQ(Origem, "FORNECEDOR");
  // The name and code are set directly, in place of the supplier search that would fill them, so
  // this test needs no lookup dialog and no supplier row.
  f->LabelEmitente->SetCaption("ACME");
  CodEmitenteNFEntrada = 5;
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_TRUE(s.Shown("É necessário preencher o número, data da entrada e o valor da NF!"));
  f->Edit1->SetText("123");
  f->MaskEdit1->SetText("10/01/2025");
  f->MaskEdit2->SetText("10/01/2025");
  f->Edit4->SetText("100,00");
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabVencimentos);
  // Three instalments of 100,00 with 30 in both interval fields. The grid then has 4 rows, a
  // heading and one row per instalment.
  f->Edit6->SetText("3");
  f->ComboBox2->SetText("30");
  f->ComboBox3->SetText("30");
  ASSERT_TRUE(t::Click(f->BitBtn2));
  ASSERT_EQ(f->StringGrid1->RowCount(), 4);
  // The instalment number is the invoice number plus a letter: 123A, 123B, 123C. The third is due
  // on 11/03/2025, which is 60 days after 10/01/2025: 21 days left in January, 28 in February and
  // 11 in March.
  EXPECT_EQ(f->StringGrid1->Cells(2, 3), "123C");
  EXPECT_EQ(f->StringGrid1->Cells(3, 3), "11/03/2025");
  // 100,00 does not divide evenly by three. The last instalment takes the odd cent: 33,33 + 33,33
  // + 33,34 = 100,00.
  EXPECT_EQ(f->StringGrid1->Cells(4, 3), "33,34");
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabFaturar);
  // Billing is the last page, so the wizard ends through BitBtn1 on this page and not through the
  // next button.
  EXPECT_FALSE(f->SpeedButton_Seguinte->Enabled());
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  ASSERT_TRUE(t::Click(f->BitBtn1));
  // One ledger row is written per instalment, under the lettered numbers that the grid showed.
  EXPECT_EQ(Column("SELECT NumDocumento FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"123A", "123B", "123C"}));
  // The wizard is back on its first page, empty.
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabDigitar);
  EXPECT_EQ(f->Edit1->Text(), "");
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, AmountFieldsRefuseLetters) {
  ScriptedDialogs s;
  Abre();
  // TeclaValor takes the key by reference and writes its answer back into it: 0 swallows the key,
  // another value replaces it. For a letter it also empties the field, so the "12" set beforehand
  // is lost.
  wchar_t key = L'a';
  f->Edit2->SetText("12");
  f->TeclaValor(f->Edit2, key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
  EXPECT_EQ(f->Edit2->Text(), "");
  // A dot is accepted and turned into the decimal comma, so that a numeric keypad can be used to
  // type amounts.
  key = L'.';
  f->TeclaValor(f->Edit2, key);
  EXPECT_EQ(key, L',');
}

TEST_F(NFEntradaFormTest, F7RefreshesAndKeepsTheCarrierChoice) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->RadioButton5));
  EXPECT_EQ(Origem, "TRANSPORTADORA");
  // Inserted behind the screen's back after it has opened. The count can reach 3 only if F7 reads
  // the database again.
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) "
       "VALUES (1, 7, 'GAMA', 12, '2025-03-04', 10)");
  t::Type(f->Edit1, "123");  // a manual entry being typed
  t::Key(f, VK_F7);
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 3");
  EXPECT_TRUE(f->RadioButton5->Checked());
  EXPECT_EQ(f->Edit1->Text(), "123");
  // The supplier choice behaves differently from the carrier choice: F7 unchecks RadioButton3 but
  // leaves RadioButton5 checked.
  ASSERT_TRUE(t::Click(f->RadioButton3));
  t::Key(f, VK_F7);
  EXPECT_FALSE(f->RadioButton3->Checked());
}

TEST_F(NFEntradaFormTest, ImportMenuNeedsADocumentKind) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  // Answers are queued before the click, because the click runs the modal dialog to its end before
  // it returns. Here the menu closes with RadioButton1 set but neither RadioButton3 nor
  // RadioButton4, so no document kind is known and the import is refused.
  s.Modal<TNFEntradaMenuImportarForm1>([](TNFEntradaMenuImportarForm1& m) {
    m.RadioButton1->SetChecked(true);
    EXPECT_TRUE(t::Grab(&m, (Output("screens") / "NFEntradaMenuImportarForm1.png").string()));
    m.Close();
  });
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_TRUE(s.Shown("É necessário informar se deseja importar NFe ou CTe!"));
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, OneSupplierXmlIsImportedAndFiled) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-root");
  // Paths under C:\Quinvo are resolved below this root, so what the import files lands in the
  // temporary folder and not in a real installation.
  paths::SetRoot(raiz.Path());
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ) VALUES (5, 'ACME LTDA', '11.222.333/0001-81')");
  const auto arquivo = Output("incoming") / "sample-nfe.xml";
  {
    // The inner block closes the stream, which flushes it to disk before the import opens the
    // file.
    std::ofstream out(arquivo, std::ios::binary);
    out << testing::AmostraNFe();
  }
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  ASSERT_TRUE(t::Click(f->RadioButton3));
  // Used for both imports of this test. RadioButton1 asks for a single file and RadioButton3 for
  // an NF-e; the carrier test sets RadioButton4 to ask for a CT-e.
  auto escolhe = [](TNFEntradaMenuImportarForm1& m) {
    m.RadioButton1->SetChecked(true);
    m.RadioButton3->SetChecked(true);
    m.Close();
  };
  s.Modal<TNFEntradaMenuImportarForm1>(escolhe);
  s.Modal<TNFEntradaLocFornecForm1>([](TNFEntradaLocFornecForm1& l) {
    // The lookup takes part of a name in either case, "ac" for ACME LTDA, as well as a code: the
    // second import below types "5" and reaches the same supplier.
    t::Type(l.Edit1, "ac");
    l.Busca();
    EXPECT_TRUE(t::Grab(&l, (Output("screens") / "NFEntradaLocFornecForm1.png").string()));
    l.Close();
  });
  s.OpenFile(arquivo.string());
  // The short billing dialog: the duplicates go to bank 5.
  s.Modal<TNFEntradaFaturamentoForm1>([](TNFEntradaFaturamentoForm1& d) {
    // Opened from the XML import, the dialog hides the calculation panel and the back button: the
    // document already brings its instalments, and there is no wizard page to return to.
    EXPECT_FALSE(d.PanelCalculo->Visible());
    EXPECT_FALSE(d.BitBtnVoltar->Visible());
    ASSERT_TRUE(t::Click(d.RadioButtonBanco));
    // The key chosen here becomes NumBanco in each of the ledger rows checked below. When nothing
    // is chosen, as in the carrier test, the rows read LANCAMENTO LIVRE.
    d.DBLookupComboBox1->SetKeyValue(db::Value(5));
    const auto dir = std::filesystem::path(std::getenv("QUINVO_TEST_OUTPUT") ? std::getenv("QUINVO_TEST_OUTPUT")
                                                                              : "test-output") / "screens";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(t::Grab(&d, (dir / "NFEntradaFaturamentoForm1.png").string()));
    d.Close();
  });
  Previa(s);  // the DANFE of the entered document
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_EQ(Value("SELECT NumeroNF, CodFornecedor, ValorICMS FROM NFEntradas WHERE NumeroNF = 4567"), "4567|5|130");
  EXPECT_EQ(previas.size(), 1u);
  // The sample has three duplicates. Each gets its own row with a letter after the number, and
  // QtdeParcelas repeats the total of 3 in every row.
  EXPECT_EQ(Column("SELECT NumDocumento, NumBanco, Banco, QtdeParcelas FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"4567A|5|BANCO DO BRASIL|3", "4567B|5|BANCO DO BRASIL|3",
                                      "4567C|5|BANCO DO BRASIL|3"}));
  // The filed copy is named by the access key, so the key is read back from the stored row to
  // build the expected path.
  const std::string chave = Value("SELECT ChaveAcesso FROM NFEntradas WHERE NumeroNF = 4567");
  EXPECT_TRUE(std::filesystem::exists(paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_Fornecedores") / (chave + "-nfe.xml")));
  // The register lists it (March 2026 is not the working month: reload on it).
  MesReferencia = 3;
  AnoReferencia = 2026;
  f->CarregareCalcular();
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 1");
  // Again: refused.
  s.Modal<TNFEntradaMenuImportarForm1>(escolhe);
  s.Modal<TNFEntradaLocFornecForm1>([](TNFEntradaLocFornecForm1& l) {
    t::Type(l.Edit1, "5");
    l.Busca();
    l.Close();
  });
  s.OpenFile(arquivo.string());
  ASSERT_TRUE(t::Click(f->RadioButton3));
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_TRUE(s.Shown("Esta Nota Fiscal já foi lançada!"));
  EXPECT_EQ(Count("NFEntradas", "NumeroNF = 4567"), 1);
  s.ExpectAllUsed();
  // The root is a global and raiz is destroyed when the test ends, so the root is put back while
  // the folder still exists.
  paths::ResetRoot();
}

TEST_F(NFEntradaFormTest, F4PrintsTheCompleteReportOfThePeriod) {
  ScriptedDialogs s;
  Abre();
  // RadioButton1 is the report on all suppliers and goes straight on to the period. RadioButton2,
  // in the next test, asks for a supplier in between, so the dialogs must be queued in that order.
  s.Modal<TMenuRelatNFEntradasForm1>([](TMenuRelatNFEntradasForm1& m) {
    m.RadioButton1->SetChecked(true);
    EXPECT_TRUE(t::Grab(&m, (Output("screens") / "MenuRelatNFEntradasForm1.png").string()));
    m.Close();
  });
  s.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    // Both end days belong to the wanted month, and the invoices of 2 and 3 March lie well inside
    // it.
    p.MaskEdit1->SetText("01/03/2025");
    p.MaskEdit2->SetText("31/03/2025");
    p.Close();
  });
  std::string texto;
  // A static hook that receives the finished report, here reduced to plain text. The lambda holds
  // a reference to the local texto, so the hook must be cleared before the test returns.
  TNFEntradaForm1::SaidaRelatorio = [&](const report::TRDprint& rd) { texto = rd.TextoPlano(); };
  t::Key(f, VK_F4);
  TNFEntradaForm1::SaidaRelatorio = nullptr;
  EXPECT_NE(texto.find("ACME"), std::string::npos) << texto;
  EXPECT_NE(texto.find("BETA"), std::string::npos);
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, F4ForOneSupplierPrintsItsInvoicesOnly) {
  ScriptedDialogs s;
  // The invoice carries its own copy of the name, but the lookup searches the supplier registry,
  // so BETA needs a row there with the code that the invoice has.
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome) VALUES (6, 'BETA')");
  Abre();
  s.Modal<TMenuRelatNFEntradasForm1>([](TMenuRelatNFEntradasForm1& m) {
    m.RadioButton2->SetChecked(true);
    m.Close();
  });
  s.Modal<TNFEntradaLocFornecForm1>([](TNFEntradaLocFornecForm1& l) {
    t::Type(l.Edit1, "6");
    l.Busca();
    l.Close();
  });
  s.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("01/03/2025");
    p.MaskEdit2->SetText("31/03/2025");
    p.Close();
  });
  std::string texto;
  TNFEntradaForm1::SaidaRelatorio = [&](const report::TRDprint& rd) { texto = rd.TextoPlano(); };
  t::Key(f, VK_F4);
  TNFEntradaForm1::SaidaRelatorio = nullptr;
  // The heading names the chosen supplier. The missing ACME proves that the rows are filtered by
  // supplier and not just by period, because both invoices are from the same month.
  EXPECT_NE(texto.find("Fornecedor: BETA"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("ACME"), std::string::npos);
  EXPECT_NE(texto.find("50,00"), std::string::npos);
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, F3CorrectsAndF5ListsTheItemsOfTheRowUnderTheCursor) {
  ScriptedDialogs s;
  Abre();
  s.Modal<TNFEntradaCorrecaoForm1>([](TNFEntradaCorrecaoForm1& d) {
    // ACME and 12,00 belong to invoice 10, so the dialog was opened on the row under the cursor,
    // which after opening is the first one.
    EXPECT_EQ(d.Edit1->Text(), "ACME");
    EXPECT_EQ(d.Edit4->Text(), "12,00");
    d.Edit7->SetText("120,00");
    d.Corrigir();
    const auto dir = std::filesystem::path(std::getenv("QUINVO_TEST_OUTPUT") ? std::getenv("QUINVO_TEST_OUTPUT")
                                                                              : "test-output") / "screens";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(t::Grab(&d, (dir / "NFEntradaCorrecaoForm1.png").string()));
  });
  t::Key(f, VK_F3);
  EXPECT_EQ(Value("SELECT ValorNF FROM NFEntradas WHERE NumeroNF = 10"), "120");
  // The screen reloads its totals after a correction: 120 + 50 = 170.
  EXPECT_EQ(f->LabelTotal->Caption(), "Valor Total de Documentos Fiscais R$: 170,00");
  s.Modal<TNFEntradaItensForm1>([](TNFEntradaItensForm1& d) {
    t::Type(d.Edit1, "P9");
    t::Type(d.Edit2, "PORCA");
    t::Type(d.Edit3, "3");
    t::Type(d.Edit4, "UN");
    t::Type(d.Edit6, "0");
    // Lancar stores the item and the grid of the dialog shows it at once. Edit5 was not typed in
    // and reads 0,00 afterwards.
    d.Lancar();
    EXPECT_EQ(d.ZQuery1->RecordCount(), 1);
    EXPECT_EQ(d.Edit5->Text(), "0,00");
    const auto dir = std::filesystem::path(std::getenv("QUINVO_TEST_OUTPUT") ? std::getenv("QUINVO_TEST_OUTPUT")
                                                                              : "test-output") / "screens";
    EXPECT_TRUE(t::Grab(&d, (dir / "NFEntradaItensForm1.png").string()));
    // Removes the item just added, so the table is empty again for the count made after the dialog
    // has closed.
    d.Excluir();
    EXPECT_EQ(d.ZQuery1->RecordCount(), 0);
    d.Close();
  });
  t::Key(f, VK_F5);
  EXPECT_EQ(Count("NFEntradasItens"), 0);
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, F3AndF5RefusalsShowTheirReasonAndKeepTheDialog) {
  ScriptedDialogs s;
  Abre();
  s.Modal<TNFEntradaCorrecaoForm1>([](TNFEntradaCorrecaoForm1& d) {
    // The third character is a capital letter O, not a zero, so the text looks like an amount but
    // cannot be converted.
    d.Edit7->SetText("12O,00");
    d.Corrigir();
    // Corrigido tells the caller whether something was stored. On a refusal it stays false and the
    // dialog stays open with what was typed, so the test has to close it.
    EXPECT_FALSE(d.Corrigido);
    EXPECT_TRUE(d.Visible());
    d.Close();
  });
  t::Key(f, VK_F3);
  EXPECT_TRUE(s.Shown("Os valores devem ser números!"));
  EXPECT_EQ(Value("SELECT ValorNF FROM NFEntradas WHERE NumeroNF = 10"), "100");
  s.Modal<TNFEntradaItensForm1>([](TNFEntradaItensForm1& d) {
    t::Type(d.Edit1, "P9");
    t::Type(d.Edit2, "PORCA");
    t::Type(d.Edit3, "dois");
    t::Type(d.Edit4, "UN");
    t::Type(d.Edit6, "0");
    d.Lancar();
    // The refused item keeps its typed fields, so the user can mend the quantity without entering
    // everything again.
    EXPECT_EQ(d.Edit1->Text(), "P9");
    EXPECT_EQ(d.ZQuery1->RecordCount(), 0);
    d.Close();
  });
  t::Key(f, VK_F5);
  EXPECT_TRUE(s.Shown("Quantidade, Valor Unit e % Aliq. IPI devem ser números!"));
  EXPECT_EQ(Count("NFEntradasItens"), 0);
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, DeletionAsksAndReloads) {
  ScriptedDialogs s;
  Abre();
  // Queues the confirming answer to this exact question. The row under the cursor goes, and the
  // screen reloads, so the caption falls from 2 to 1 without F7.
  s.Question("Confirma a Exclusão do Lançamento?");
  ASSERT_TRUE(t::Click(f->SpeedButton2));
  EXPECT_EQ(Count("NFEntradas"), 1);
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 1");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::purchases

namespace quinvo::purchases {
namespace {

TEST_F(NFEntradaFormTest, OneCarrierXmlIsImportedWithItsPayables) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-cte-root");
  paths::SetRoot(raiz.Path());
  Exec("INSERT INTO CadTransportadora (CodTransportadora, Nome, CNPJ) VALUES (9, 'RAPIDO LTDA', "
       "'11.222.333/0001-81')");
  const auto arquivo = Output("incoming") / "sample-cte.xml";
  {
    std::ofstream out(arquivo, std::ios::binary);
    out << testing::AmostraCTe();
  }
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  ASSERT_TRUE(t::Click(f->RadioButton5));
  s.Modal<TNFEntradaMenuImportarForm1>([](TNFEntradaMenuImportarForm1& m) {
    m.RadioButton1->SetChecked(true);
    m.RadioButton4->SetChecked(true);
    m.Close();
  });
  // This script is addressed by form name. It does what the lookup is expected to do: leave MD's
  // shared query open on the chosen carrier, which is where the import finds code 9.
  s.Modal("LocalizarTransportadorasForm1", [](TForm& l) {
    db::Query& q = *MD->ZQuery1;
    // The query is shared by the whole program and may still be open from earlier use, so it is
    // closed before its text changes.
    q.Close();
    q.SQL = "SELECT * FROM CadTransportadora WHERE CodTransportadora = 9";
    q.Open();
    l.Close();
  });
  s.OpenFile(arquivo.string());
  s.Modal<TNFEntradaFaturamentoForm1>([](TNFEntradaFaturamentoForm1& d) {
    EXPECT_FALSE(d.BitBtnVoltar->Visible());
    d.Close();
  });
  Previa(s);  // the DACTE of the entered document
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  // The carrier's code goes into CodFornecedor, the column that also holds supplier codes, so 9
  // here means a carrier and not supplier 9.
  EXPECT_EQ(Value("SELECT NumeroNF, CodFornecedor, ValorICMS, ValorNF FROM NFEntradas WHERE NumeroNF = 456"),
            "456|9|180|1500");
  EXPECT_EQ(previas.size(), 1u);
  // Two payables, lettered like those of an NF-e but marked "CTe ENTRADA". The billing dialog was
  // closed with nothing chosen, which gives the free entry without a bank.
  EXPECT_EQ(Column("SELECT NumDocumento, Codigo, Banco FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"456A|CTe ENTRADA|LANCAMENTO LIVRE", "456B|CTe ENTRADA|LANCAMENTO LIVRE"}));
  const std::string chave = Value("SELECT ChaveAcesso FROM NFEntradas WHERE NumeroNF = 456");
  // Carrier documents have a folder and a file ending of their own, apart from the suppliers'
  // "-nfe.xml" files.
  EXPECT_TRUE(std::filesystem::exists(paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_CTe") / (chave + "-cte.xml")));
  s.ExpectAllUsed();
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::purchases

namespace quinvo::purchases {
namespace {

// The register's function keys F2, F6 and F8 on the month of March 2025.
class RegisterKeys : public NFEntradaFormTest {
 protected:
  void SetUp() override {
    NFEntradaFormTest::SetUp();
    raiz_ = Output("incoming");
    paths::SetRoot(raiz_);
    // INSERT ... SELECT copies Sequencial from the invoice row, because the items hang on that
    // generated number and the test does not know it in advance.
    Exec("INSERT INTO NFEntradasItens (Sequencial, CodEmpresa, NumeroNF, CodProduto, Produto, Unidade, Quantidade, "
         "ValorUnit) SELECT Sequencial, 1, 10, 'AB-12', 'PARAFUSO', 'UN', 2.5, 4 FROM NFEntradas WHERE NumeroNF = 10");
    Exec("INSERT INTO NFEntradasItens (Sequencial, CodEmpresa, NumeroNF, CodProduto, Produto, Unidade, Quantidade, "
         "ValorUnit) SELECT Sequencial, 1, 10, 'ZZ', 'PORCA', 'PC', 1, 1234.5 FROM NFEntradas WHERE NumeroNF = 10");
    Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao) VALUES (77, '01', '000123', "
         "'PARAFUSO')");
    // Links the code AB-12 of supplier 5 to product 77, whose own code is 000123. The other item,
    // ZZ, is left without a link on purpose, so the CSV can show both cases.
    Exec("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (77, 5, 'AB-12')");
    // Only invoice 10 gets a due amount and a due date. Invoice 11 keeps none, which the CSV, the
    // ledger and the totals each show in their own way.
    Exec("UPDATE NFEntradas SET ValorVencto = 100, DataVencto = '2025-04-02' WHERE NumeroNF = 10");
  }
  void TearDown() override {
    // The screen is closed by the base fixture first; the root is put back after that, so the form
    // still sees the test's folders while it closes.
    NFEntradaFormTest::TearDown();
    paths::ResetRoot();
  }
  void Exporta(ScriptedDialogs& s, int opcao, bool todos = false, std::function<void()> depois = {}) {
    s.Modal<TNFEntradaMenuExportarForm1>([opcao, todos](TNFEntradaMenuExportarForm1& m) {
      TRadioButton* r[] = {m.RadioButton1, m.RadioButton2, m.RadioButton3};
      // opcao is the position of the button: 0 writes the CSV, 1 builds the accountant's archive
      // and 2 sends to the ledger. The box is ticked after this click because choosing another
      // option unticks it.
      ASSERT_TRUE(t::Click(r[opcao]));
      if (todos) m.CheckBox1->SetChecked(true);
      m.Close();
    });
    // Queues the dialogs that follow the export menu. It must run after the menu's own script and
    // before F6, since F6 works through all of them before it returns.
    if (depois) depois();
    t::Key(f, VK_F6);
  }
  std::filesystem::path raiz_;
};

TEST_F(RegisterKeys, F6WritesTheRegisterCsvWithItsItems) {
  ScriptedDialogs s;
  Abre();
  Exporta(s, 0);
  EXPECT_TRUE(s.Shown("Arquivo criado com sucesso em C:\\Quinvo\\TXT"));
  std::ifstream in(raiz_ / "TXT" / "NFEntradas_3_2025.csv", std::ios::binary);
  std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The cut is in bytes: the title has 37 characters but 38 bytes, as Ê takes two in UTF-8. With
  // the line break that makes 40, and "Cod" from the heading line completes 43.
  EXPECT_EQ(texto.substr(0, 43), "NF DE ENTRADA REFERENTE AO MÊS 3/2025\r\nCod");
  // An invoice line has eight columns, each closed by a bar. An item line begins with eight bars,
  // leaving those columns empty, and its own data follow.
  EXPECT_NE(texto.find("\r\n5|ACME|10|02/03/2025|12,00|4,00|02/04/2025|100,00|\r\n"), std::string::npos) << texto;
  // A linked supplier code gives the own code; another leaves it empty.
  EXPECT_NE(texto.find("\r\n||||||||AB-12|000123|PARAFUSO|UN|2,5000|4,00|10,00\r\n"), std::string::npos) << texto;
  // No link exists for ZZ, so the column for the own code is empty between two bars. Quantities
  // carry four decimals, and amounts two with a dot for thousands: 1 x 1234.5 gives 1.234,50.
  EXPECT_NE(texto.find("\r\n||||||||ZZ||PORCA|PC|1,0000|1.234,50|1.234,50\r\n"), std::string::npos) << texto;
  // BETA has neither a due date nor a due amount. The date column stays empty, while the last
  // column still shows 50,00, the value of the invoice.
  EXPECT_NE(texto.find("\r\n6|BETA|11|03/03/2025|0,00|0,00||50,00|\r\n"), std::string::npos);
  EXPECT_NE(texto.find(f->LabelTotal->Caption() + "\r\n" + f->LabelICMS->Caption() + "\r\n"), std::string::npos);
  s.ExpectAllUsed();
}

TEST_F(RegisterKeys, F6SendsToTheLedgerOnceEach) {
  ScriptedDialogs s;
  Abre();
  Exporta(s, 2, true);
  EXPECT_TRUE(s.Shown("Lançamento(s) enviado(s) para o conta corrente com sucesso!"));
  // The debit is the amount due, not the invoice value: invoice 10 gives 100, and invoice 11 gives
  // 0 although it is worth 50. With the box ticked, the whole month is sent.
  EXPECT_EQ(Column("SELECT NumDocumento, NumBanco, Banco, Codigo, Debito, QtdeParcelas, CodFornecedor FROM "
                   "ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"10|121128|LANCAMENTO LIVRE|NF ENTRADA|100|1|5",
                                      "11|121128|LANCAMENTO LIVRE|NF ENTRADA|0|1|6"}));
  // Sent again: nothing is written twice.
  Exporta(s, 2, true);
  EXPECT_EQ(Count("ContaCorrente"), 2);
  s.ExpectAllUsed();
}

TEST_F(RegisterKeys, F6ExportMenuHidesTheAllBoxOutsideTheLedger) {
  TNFEntradaMenuExportarForm1 m(nullptr);
  m.Show();
  ASSERT_TRUE(t::Click(m.RadioButton3));
  EXPECT_TRUE(m.CheckBox1->Visible());
  m.CheckBox1->SetChecked(true);
  // Leaving the ledger option hides the box and also unticks it, so a tick made earlier cannot act
  // unseen on another export.
  ASSERT_TRUE(t::Click(m.RadioButton1));
  EXPECT_FALSE(m.CheckBox1->Visible());
  EXPECT_FALSE(m.CheckBox1->Checked());
  const auto dir = raiz_.parent_path() / "screens";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(t::Click(m.RadioButton3));
  EXPECT_TRUE(t::Grab(&m, (dir / "NFEntradaMenuExportarForm1.png").string()));
  t::CloseForm(&m);
}

TEST_F(RegisterKeys, F6ExportMenuShowsTheAllBoxOnlyForTheUsersChoice) {
  TNFEntradaMenuExportarForm1 m(nullptr);
  m.Show();
  EXPECT_EQ(m.PanelBlue->Caption(), "   Exportar");
  // Checked by code while the group holds the focus: the box stays hidden.
  m.RadioButton3->SetChecked(true);
  EXPECT_FALSE(m.CheckBox1->Visible());
  // Moving to another button first makes the next click on RadioButton3 a real change of choice,
  // the one that brings the box up.
  ASSERT_TRUE(t::Click(m.RadioButton1));
  ASSERT_TRUE(t::Click(m.RadioButton3));
  EXPECT_TRUE(m.CheckBox1->Visible());
  EXPECT_FALSE(m.CheckBox1->Checked());
  t::CloseForm(&m);
}

TEST_F(RegisterKeys, F6AccountantArchiveNeedsFiles) {
  ScriptedDialogs s;
  Abre();
  Exporta(s, 1);
  EXPECT_TRUE(s.Shown("Não existem arquivos XML do período selecionado para enviar para a contabilidade!\n\nÉ "
                      "necessário fazer a importação do XML, para depois enviar para a contabilidade."));
  s.ExpectAllUsed();
}

TEST_F(RegisterKeys, F6AccountantArchiveHoldsTheXmlAndTheDanfe) {
  ScriptedDialogs s;
  // The archive writes the stored document to the company's supplier
  // folder under this test's root: a number (so a key) of its own keeps the
  // entry test's copy there as it is, and the document is the signed one a
  // supplier sends.
  testing::VarianteNFe propria;
  // The number is part of the access key, and the key names the file, so another number means
  // another file in the folder.
  propria.nNF = 4568;
  const auto n = LeNFeEntrada(testing::AmostraNFeAssinada(3, propria));
  OpcoesEntradaXML o;
  o.hoje = {2025, 3, 15};
  ASSERT_EQ(GravarNFEntradaXML(Conn(), 1, n, {"FORNECEDOR", 5, "ACME LTDA", "11.222.333/0001-81", ""}, o).erro, "");
  // The archive gathers the documents of the working month by entry date. This puts the invoice
  // inside March 2025, where the screen will look for it.
  Exec("UPDATE NFEntradas SET DataEntrada = '2025-03-10' WHERE NumeroNF = 4568");
  Abre();
  const auto guardado = raiz_ / "XMLPDF_Fornec_3_2025.zip";
  Exporta(s, 1, false, [&] {
    s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
      EXPECT_EQ(m.Edit1->Text(), "XML e PDF");
      const std::filesystem::path zip = m.Edit2->Text();
      EXPECT_EQ(zip.filename(), "XMLPDF_Fornec_3_2025.zip");
      // The mail form receives a temporary archive that is gone once the export ends, so a copy is
      // taken while the dialog is open. Overwriting is allowed because this folder can still hold
      // the copy of an earlier run.
      std::filesystem::copy_file(zip, guardado, std::filesystem::copy_options::overwrite_existing);
      EXPECT_NE(m.Memo1->Text().find(
                    "Em anexo está o arquivo em formato ZIP com todas as notas fiscais de entrada de fornecedores (XML e "
                    "PDF) do mês 3/2025"),
                std::string::npos);
      m.Close();
    });
  });
  os::ZipReader z(guardado);
  // Inside the archive the XML is named by access key and the printed document by invoice number.
  EXPECT_TRUE(z.Has(n.chave + "-nfe.xml"));
  EXPECT_TRUE(z.Has("NFe4568.pdf"));
  EXPECT_FALSE(std::filesystem::exists(raiz_ / "TMP" / "XMLPDF_Fornec_3_2025.zip"));
  s.ExpectAllUsed();
}

TEST_F(RegisterKeys, F8ChangesTheMonthAndF2FindsAnInvoice) {
  ScriptedDialogs s;
  // Two invoices in January, numbered 62 and 63, give F8 a month to move to. They also mark the
  // edge of the number search further down.
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) VALUES (1, 5, "
       "'ACME', 62, '2025-01-05', 10)");
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) VALUES (1, 5, "
       "'ACME', 63, '2025-01-06', 10)");
  Abre();
  s.Modal<TAlterarDataForm1>([](TAlterarDataForm1& d) {
    t::Type(d.Edit1, "1");
    t::Type(d.Edit2, "2025");
    EXPECT_TRUE(t::Grab(&d, (Output("screens") / "AlterarDataForm1.png").string()));
    d.OK();
  });
  t::Key(f, VK_F8);
  EXPECT_EQ(MesReferencia, 1);
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 2");
  EXPECT_EQ(f->Edit2->Text(), "0,00");
  // A month that is not a number keeps the month.
  s.Modal<TAlterarDataForm1>([](TAlterarDataForm1& d) {
    // The month is left empty and just the year is typed. The pair is refused as a whole, so 2024
    // is not taken over either.
    t::Type(d.Edit2, "2024");
    d.OK();
  });
  t::Key(f, VK_F8);
  EXPECT_EQ(MesReferencia, 1);
  EXPECT_EQ(AnoReferencia, 2025);

  s.Modal<TMenuLocalizarNFEntradasForm1>([](TMenuLocalizarNFEntradasForm1& m) {
    t::Click(m.SpeedButton1);  // no choice: refused, stays open
    ASSERT_TRUE(t::Click(m.RadioButton2));
    EXPECT_TRUE(t::Grab(&m, (Output("screens") / "MenuLocalizarNFEntradasForm1.png").string()));
    t::Click(m.SpeedButton1);
  });
  s.Modal<TLocalizarNFEntradasForm1>([](TLocalizarNFEntradasForm1& l) {
    ASSERT_TRUE(t::Click(l.RadioButton1));
    // A number search covers a range that starts at the typed number: 12 to 62, both included. Of
    // 10, 11, 62 and 63 this leaves 62, with 63 just outside and 10 and 11 below.
    t::Type(l.Edit1, "12");
    l.Busca();
    std::vector<int> numeros;
    for (l.ZQuery1->First(); !l.ZQuery1->Eof(); l.ZQuery1->Next())
      numeros.push_back(static_cast<int>(l.ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64()));
    EXPECT_EQ(numeros, (std::vector<int>{62}));  // 12 .. 62
    const auto dir = std::filesystem::path(std::getenv("QUINVO_TEST_OUTPUT") ? std::getenv("QUINVO_TEST_OUTPUT")
                                                                              : "test-output") / "screens";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(t::Grab(&l, (dir / "LocalizarNFEntradasForm1.png").string()));
    // The range now starts at 1, which brings in 10 and 11 and leaves out 62. The first row is
    // invoice 10, of another month than the one on the screen.
    l.Edit1->SetText("1");
    l.Busca();
    l.ZQuery1->First();
    l.OK();  // the first found: number 10 of March
  });
  t::Key(f, VK_F2);
  EXPECT_TRUE(s.Shown("É necessário selecionar uma opção!"));
  // Accepting a found invoice moves the working month to that invoice's month, here from January
  // back to March, and the register stands on its row.
  EXPECT_EQ(MesReferencia, 3);
  EXPECT_EQ(f->ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64(), 10);
  // The month's totals of the found invoice's register.
  EXPECT_EQ(f->ZQuery1->RecordCount(), 2);
  // Only invoice 10 has a due amount, so the total is 100,00. The wording differs from the caption
  // at opening, which adds up invoice values and would give 150,00.
  EXPECT_EQ(f->LabelTotal->Caption(), "Valor Total de Duplicatas à Pagar R$: 100,00");
  EXPECT_EQ(f->LabelICMS->Caption(), "Crédito de ICMS R$: 12,00");
  EXPECT_EQ(f->LabelMes->Caption(), "NF DE ENTRADA REFERENTE AO MÊS 3/2025");

  // Found by the issuer: the register lists that supplier's invoices only.
  s.Modal<TMenuLocalizarNFEntradasForm1>([](TMenuLocalizarNFEntradasForm1& m) {
    ASSERT_TRUE(t::Click(m.RadioButton2));
    t::Click(m.SpeedButton1);
  });
  s.Modal<TLocalizarNFEntradasForm1>([](TLocalizarNFEntradasForm1& l) {
    ASSERT_TRUE(t::Click(l.RadioButton2));
    // The issuer is found by the start of the name. Unlike the search by number, which lists the
    // whole month, this one narrows the register to the supplier.
    t::Type(l.Edit1, "BE");
    l.Busca();
    l.ZQuery1->First();
    l.OK();
  });
  t::Key(f, VK_F2);
  ASSERT_EQ(f->ZQuery1->RecordCount(), 1);
  EXPECT_EQ(f->ZQuery1->FieldByName("Fornecedor")->AsString().substr(0, 4), "BETA");
  EXPECT_EQ(f->LabelICMS->Caption(), "Crédito de ICMS R$: 0,00");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::purchases

namespace quinvo::purchases {
namespace {

TEST_F(NFEntradaFormTest, SeveralXmlsAreListedThenImported) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-folder-root");
  paths::SetRoot(raiz.Path());
  // The list counts from 0 while settings fields count from 1: campos[0] is field 1, campos[2]
  // field 3, campos[3] field 4 and campos[40] field 41.
  std::vector<std::string> campos(43);
  campos[0] = "1";
  campos[2] = "FANTASIA";
  campos[3] = "11222333000181";
  campos[40] = "3";
  TextoEmpresa.clear();
  for (const auto& c : campos) TextoEmpresa += c + "|";
  const auto pasta = raiz.Path() / "recebidos";
  std::filesystem::create_directories(pasta);
  std::ofstream(pasta / "a-nfe.xml", std::ios::binary) << testing::AmostraNFe();
  testing::VarianteNFe outra;
  // Another recipient than the CNPJ set in the company's settings, so this document must be listed
  // with a warning and skipped. Its own number gives it a key different from the first file's.
  outra.destinatario = "99888777000166";
  outra.nNF = 5;
  // The capital ending checks that the folder scan does not depend on the case of ".xml".
  std::ofstream(pasta / "b.XML", std::ios::binary) << testing::AmostraNFe(1, outra);
  Abre();
  s.Modal<TNFEntradaMenuImportarForm1>([](TNFEntradaMenuImportarForm1& m) {
    m.RadioButton2->SetChecked(true);
    m.RadioButton3->SetChecked(true);
    m.Close();
  });
  s.Modal<TNFEntradaImportarForm1>([&](TNFEntradaImportarForm1& d) {
    EXPECT_TRUE(d.CheckBox2->Enabled());
    EXPECT_TRUE(d.CheckBox3->Enabled());  // regime 3
    // Queued from inside the dialog's script, just before the click that asks for it. One file is
    // picked, yet both files of its folder are listed.
    s.OpenFile((pasta / "a-nfe.xml").string());
    ASSERT_TRUE(t::Click(d.SpeedButton1));
    EXPECT_EQ(d.Arquivos.Count(), 2);
    const std::string arvore = d.TextoArvore();
    EXPECT_NE(arvore.find("NFe = a-nfe.xml\r\n  CNPJ/CPF = 11222333000181 - CLIENTE & FILHOS LTDA\r\n"),
              std::string::npos);
    EXPECT_NE(arvore.find("NFe = b.XML\r\n  Destinatário do XML não corresponde à empresa: FANTASIA\r\n"),
              std::string::npos);
    const auto dir = std::filesystem::path(std::getenv("QUINVO_TEST_OUTPUT") ? std::getenv("QUINVO_TEST_OUTPUT")
                                                                              : "test-output") / "screens";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(t::Grab(&d, (dir / "NFEntradaImportarForm1.png").string()));
    // Starts the import; afterwards the tree is empty. The result is announced as 1 imported,
    // a-nfe.xml, and 1 ignored, b.XML with the foreign recipient, which does not count as a
    // failure.
    ASSERT_TRUE(t::Click(d.SpeedButton2));
    EXPECT_EQ(d.TreeView1->Items().Count(), 0);
    d.Close();
  });
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_TRUE(s.Shown("Importação realizada com sucesso!\n\nDocumentos importados: 1\nDocumentos ignorados: 1\n"
                      "Arquivos com falha: 0"));
  EXPECT_EQ(Count("NFEntradas", "NumeroNF = 4567"), 1);
  s.ExpectAllUsed();
  paths::ResetRoot();
}

TEST_F(NFEntradaFormTest, ImportFormRefusesAnEmptyList) {
  ScriptedDialogs s;
  TNFEntradaImportarForm1 d(nullptr);
  d.Show();
  EXPECT_EQ(d.PanelBlue->Caption(), "   Importar XML - Fornecedores");
  EXPECT_FALSE(d.CheckBox2->Enabled());  // no menu: neither kind
  ASSERT_TRUE(t::Click(d.SpeedButton2));
  EXPECT_TRUE(s.Shown("É necessário selecionar o XML!"));
  t::CloseForm(&d);
}

}  // namespace
}  // namespace quinvo::purchases

namespace quinvo::purchases {
namespace {

// The company settings string with the given fields (the fixture's company
// code and number kept).
std::string Empresa(std::map<int, std::string> campos) {
  // emplace leaves an existing key alone, so a caller who passes field 41 or 42 overrides these
  // defaults.
  campos.emplace(41, "3");
  campos.emplace(42, "1");
  std::string s;
  // Runs up to the highest field given, which is at least 42 because of the defaults. Gaps become
  // empty fields. The count check keeps campos[i] from adding entries to the map whose last key
  // bounds the loop.
  for (int i = 1; i <= campos.rbegin()->first; ++i) s += (campos.count(i) ? campos[i] : std::string()) + "|";
  return s;
}

// The texts drawn on the pages and the pictures among them.
std::string Textos(const report::Document& d) {
  // Each drawn line ends with a line break, so a search finds a text that stands within one line
  // but not one that was wrapped over two.
  std::string s;
  for (const auto& p : d.pages)
    for (const auto& op : p.ops)
      if (const auto* t = std::get_if<report::TextOp>(&op))
        for (const auto& l : t->lines) s += l + "\n";
  return s;
}
int Figuras(const report::Document& d) {
  int n = 0;
  // holds_alternative yields a bool, which adds 1 for a picture and 0 for other operations.
  for (const auto& p : d.pages)
    for (const auto& op : p.ops) n += std::holds_alternative<report::ImageOp>(op);
  return n;
}

TEST_F(NFEntradaFormTest, ViewButtonsShowTheStoredDocumentOrSayWhy) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-view");
  paths::SetRoot(raiz.Path());
  // The company's own logo is at hand: a supplier's DANFE must not carry it.
  const auto logo = paths::Resolve("C:\\Quinvo\\Imagens\\LogoEmpresa.png");
  std::filesystem::create_directories(logo.parent_path());
  {
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(logo.string())));
  }
  // Field 25 is the path of the logo, field 50 the orientation and field 102 a switch that the
  // DACTE reads as "do not change the scale". All are set before the screen opens.
  TextoEmpresa = Empresa({{25, "C:\\Quinvo\\Imagens\\LogoEmpresa.png"}, {50, "Paisagem"}, {102, "Não"}});
  // The footer setting comes from the environment, which belongs to the whole process; it is
  // removed again at the end of the test.
  setenv("QUINVO_CFG_SISTEMADFERECEBIDOS", "Rodape dos recebidos", 1);
  MesReferencia = 3;
  AnoReferencia = 2026;
  const auto n = LeNFeEntrada(testing::AmostraNFe());
  OpcoesEntradaXML o;
  o.hoje = {2026, 3, 15};
  ASSERT_EQ(GravarNFEntradaXML(Conn(), 1, n, {"FORNECEDOR", 5, "ACME LTDA", "11.222.333/0001-81", ""}, o).erro, "");
  const auto c = LeCTeEntrada(testing::AmostraCTe());
  OpcoesEntradaCTe oc;
  oc.hoje = {2026, 3, 15};
  // Keeps the CT-e from writing payables, which play no part in this test.
  oc.pagaveis = false;
  ASSERT_EQ(GravarCTeEntradaXML(Conn(), 1, c, {9, "RAPIDO LTDA", "11.222.333/0001-81", ""}, oc).erro, "");
  Exec("UPDATE NFEntradas SET DataEntrada = '2026-03-12' WHERE NumeroNF = " + std::to_string(c.nCT));
  // This row has an access key but no stored XML, and the next one has no key at all. The two
  // cases give different messages when the document is asked for.
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF, ChaveAcesso) "
       "VALUES (1, 7, 'SEM REGISTRO', 20, '2026-03-20', 5, '35260399888777000161550010000000201000000201')");
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) VALUES (1, 8, "
       "'MANUAL', 21, '2026-03-21', 5)");
  std::vector<std::string> paginas;
  // Replaces the browser by a list of addresses, so the test can check what would be opened. The
  // hook refers to the local list and is cleared at the end.
  TNFEntradaForm1::Navegador = [&](const std::string& url) { paginas.push_back(url); };
  Abre();
  auto vai = [&](int numero) {
    // Walks the register until the cursor stands on the wanted number, since the view buttons work
    // on the current row. If the number is missing, it returns false with the cursor past the end.
    for (f->ZQuery1->First(); !f->ZQuery1->Eof(); f->ZQuery1->Next())
      if (f->ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64() == numero) return true;
    return false;
  };
  ASSERT_TRUE(vai(21));
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  EXPECT_EQ(s.LastText(), "Não é possível exibir o Documento Auxiliar deste DFe!");
  ASSERT_TRUE(t::Click(f->SpeedButton6));
  EXPECT_EQ(s.LastText(), "Não é possível exibir o Documento Auxiliar deste DFe!");
  ASSERT_TRUE(vai(20));
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  EXPECT_EQ(s.LastText(), "XML não encontrado!");
  ASSERT_TRUE(t::Click(f->SpeedButton6));  // nothing found: the portal is not opened
  EXPECT_TRUE(paginas.empty());

  // The register's DANFE: the company's DANFE settings without its logo,
  // with the footer setting.
  ASSERT_TRUE(vai(4567));
  Previa(s);
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  ASSERT_EQ(previas.size(), 1u);
  // The only picture that could appear here is the logo saved above, so a count of 0 shows that
  // the supplier's document does not carry it.
  EXPECT_EQ(Figuras(previas[0]), 0);
  EXPECT_NE(Textos(previas[0]).find("Rodape dos recebidos"), std::string::npos);
  // The printed number has a dot for thousands: 4567 appears as 4.567.
  EXPECT_NE(Textos(previas[0]).find("4.567"), std::string::npos);
  ASSERT_TRUE(t::Click(f->SpeedButton6));
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(paginas[0],
            "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=7PhJ+gAVw2g=");

  // A key known only as a CT-e: the DACTE with the settings of the screen.
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  m.FiscCTeDACTeRL1->Cancelada = true;  // left by an earlier print
  ASSERT_TRUE(vai(c.nCT));
  Previa(s);
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  ASSERT_EQ(previas.size(), 2u);
  // The data module's print component is shared and keeps its fields between prints. The flag set
  // above must be reset by the screen, or a valid CT-e would be printed as cancelled.
  EXPECT_EQ(Textos(previas[1]).find("CT-e CANCELADO"), std::string::npos);
  EXPECT_EQ(Figuras(previas[1]), 0);
  EXPECT_EQ(m.FiscCTeDACTeRL1->TipoDACTE, dfe::tiPaisagem);
  EXPECT_FALSE(m.FiscCTeDACTeRL1->AlterarEscalaPadrao);  // field 102 "Não"
  EXPECT_EQ(m.FiscCTeDACTeRL1->CasasDecimais().qCom(), 4);
  ASSERT_TRUE(t::Click(f->SpeedButton6));
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_NE(paginas[1].find("www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo="
                            "cktLvUUKqh0="),
            std::string::npos);

  // The consolidated list's supplier row: the banded DANFE set up by the
  // screen, landscape by field 50, still without the company's logo.
  auto st = MD_SQLite->FDConnection1->Prepare(
      "INSERT INTO NFEntradas (Tipo, CodFornecedor, NumeroNF, DataEntrada) VALUES ('F', 5, 4567, '2026-03-10')");
  st->Execute();
  // The row was written straight into the work table, so the query is closed and opened again to
  // read it.
  f->QyConsolidada->Close();
  f->QyConsolidada->Open();
  f->QyConsolidada->First();
  Previa(s);
  ASSERT_TRUE(t::Click(f->SpeedButton12));
  ASSERT_EQ(previas.size(), 3u);
  ASSERT_FALSE(previas[2].pages.empty());
  EXPECT_TRUE(previas[2].pages[0].Landscape());
  EXPECT_EQ(Figuras(previas[2]), 0);
  EXPECT_NE(Textos(previas[2]).find("Rodape dos recebidos"), std::string::npos);
  s.ExpectAllUsed();
  unsetenv("QUINVO_CFG_SISTEMADFERECEBIDOS");
  TNFEntradaForm1::Navegador = nullptr;
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::purchases

namespace quinvo::purchases {
namespace {

TEST_F(NFEntradaFormTest, ProductLinkingScreenLinksAndEntersStock) {
  ScriptedDialogs s;
  // The linking screen lists the documents of the working month when it opens, so the month has to
  // match the date of the row inserted below.
  MesReferencia = 3;
  AnoReferencia = 2026;
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, CNPJCPF, xNome, dhEmi) VALUES (1, 4, 900, "
       "'99888777000161', 'ACME', '2026-03-05 00:00:00')");
  Exec("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('01', 'FIXACAO')");
  Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES (77, '01', '000123', "
       "'PARAFUSO', 10)");
  Exec("INSERT INTO ManifestacaoProd (CodEmpresa, idDFe, CodProdutoFornec, Descricao, Quantidade, VlUnitProd, "
       "EntrouEst, CodGrupo, CodProduto) VALUES (1, 4, 'AB-12', 'PARAFUSO', 3, 10, 'N', '', '')");
  TManifestacaoProdForm1 p(nullptr);
  p.Show();
  ASSERT_EQ(p.ZQyManifestacaoProd->RecordCount(), 1);
  // Without a product: refused.
  ASSERT_TRUE(t::Click(p.SpeedButton1));
  EXPECT_EQ(s.LastText(), "É necessário selecionar o grupo e o produto!");
  p.DBLookupComboBox1->SetKeyValue(db::Value("01"));
  // Setting the key from code is followed by a direct call of the handler, which does what a
  // user's choice would do. The group comes before the product, because a product is identified by
  // both codes.
  p.DBLookupComboBox1->OnClick(nullptr);
  p.DBLookupComboBox2->SetKeyValue(db::Value("000123"));
  p.DBLookupComboBox2->OnClick(nullptr);
  EXPECT_EQ(p.Label4->Caption(), "PARAFUSO");
  ASSERT_TRUE(t::Click(p.SpeedButton1));
  EXPECT_EQ(Value("SELECT CodGrupo, CodProduto FROM ManifestacaoProd"), "01|000123");
  const auto dir = std::filesystem::path(std::getenv("QUINVO_TEST_OUTPUT") ? std::getenv("QUINVO_TEST_OUTPUT")
                                                                            : "test-output") / "screens";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(t::Grab(&p, (dir / "ManifestacaoProdForm1.png").string()));
  ASSERT_TRUE(t::Click(p.SpeedButton3));
  ASSERT_TRUE(t::Click(p.SpeedButton3));  // twice: once in stock
  // The stock was 10 and the item brings 3, so 13 shows that two clicks entered it once. EntrouEst
  // going from N to S is what marks the item as done.
  EXPECT_EQ(Value("SELECT QtdeAtual FROM CadProdutos"), "13");
  EXPECT_EQ(Value("SELECT EntrouEst FROM ManifestacaoProd"), "S");
  ASSERT_TRUE(t::Click(p.SpeedButton4));
  EXPECT_EQ(s.LastText(), kJaNoEstoque);
  t::CloseForm(&p);
}

TEST_F(NFEntradaFormTest, ProductLinkingScreenTheWheelMovesTheFocusedLookupOnly) {
  Exec("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('01', 'FIXACAO')");
  Exec("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('02', 'TINTAS')");
  TManifestacaoProdForm1 p(nullptr);
  p.Show();
  TDBLookupComboBox* grupos = p.DBLookupComboBox1;
  ASSERT_EQ(grupos->Items().Count(), 2);
  grupos->UserSelect(0);
  // Without the focus nothing moves, over the lookup or over the form.
  ASSERT_TRUE(t::FocusTo(p.CheckBox1));
  // The wheel is turned once over the lookup and once over the form while the focus is elsewhere,
  // so a passing wheel cannot change a choice unnoticed.
  t::Wheel(grupos, -1);
  t::Wheel(&p, -1);
  EXPECT_EQ(grupos->ItemIndex(), 0);
  // Focused: down over the lookup, past the last row it stays; up over the form comes back.
  ASSERT_TRUE(t::FocusTo(grupos));
  // Two steps down from the first of two rows would leave the list, so the choice stops at the
  // last one, index 1 with key 02.
  t::Wheel(grupos, -2);
  EXPECT_EQ(grupos->ItemIndex(), 1);
  EXPECT_EQ(grupos->KeyValue().ToText(), "02");
  // Turned over the form, the wheel reaches the lookup that has the focus, so the pointer need not
  // be above it.
  t::Wheel(&p, 1);
  EXPECT_EQ(grupos->ItemIndex(), 0);
  t::CloseForm(&p);
}

TEST_F(NFEntradaFormTest, ProductLinkingScreenFiltersBySupplierAndImportsTheItemsOfTheXml) {
  ScriptedDialogs s;
  MesReferencia = 3;
  AnoReferencia = 2026;
  const std::string xml = testing::AmostraNFe();
  const NFeEntrada n = LeNFeEntrada(xml);
  const auto arquivo = Output("incoming") / "produtos_xml" / (n.chave + "-nfe.xml");
  std::filesystem::create_directories(arquivo.parent_path());
  {
    std::ofstream out(arquivo, std::ios::binary);
    out << xml;
  }
  // The registry keeps the CNPJ with punctuation and the downloaded documents keep it as bare
  // digits. The filter must treat 99.888.777/0001-61 and 99888777000161 as the same supplier.
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, Tipo, CNPJ) VALUES (5, 'ACME', 'J', '99.888.777/0001-61')");
  // The access key is the one in the sample XML, which ties the chosen file to this document. Its
  // items are then stored under idDFe 4.
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, CNPJCPF, xNome, dhEmi, chNFe) VALUES (1, 4, 900, "
       "'99888777000161', 'ACME', '2026-03-05 00:00:00', '" + n.chave + "')");
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, CNPJCPF, xNome, dhEmi) VALUES (1, 5, 901, "
       "'11222333000181', 'OUTRO', '2026-02-05 00:00:00')");
  TManifestacaoProdForm1 p(nullptr);
  p.Show();
  ASSERT_EQ(p.ZQyNFEntradasBaixadas->RecordCount(), 1);
  // The supplier's label, then its documents of the month typed in the dialog.
  p.DBLookupComboBox3->SetKeyValue(db::Value(5));
  p.DBLookupComboBox3->OnClick(nullptr);
  EXPECT_EQ(p.Label6->Caption(), "CNPJ: 99.888.777/0001-61");
  s.Modal<TAlterarDataForm1>([](TAlterarDataForm1& d) {
    t::Type(d.Edit1, "2");
    t::Type(d.Edit2, "2026");
    d.OK();
  });
  ASSERT_TRUE(t::Click(p.SpeedButton5));
  EXPECT_EQ(MesReferencia, 2);
  // The month now holds a document, but of another issuer. An empty list proves that the supplier
  // filter stays in force when the month changes.
  EXPECT_EQ(p.ZQyNFEntradasBaixadas->RecordCount(), 0);  // February holds another supplier's document
  s.Modal<TAlterarDataForm1>([](TAlterarDataForm1& d) {
    t::Type(d.Edit1, "3");
    t::Type(d.Edit2, "2026");
    d.OK();
  });
  ASSERT_TRUE(t::Click(p.SpeedButton5));
  ASSERT_EQ(p.ZQyNFEntradasBaixadas->RecordCount(), 1);
  // Its items from the file.
  s.OpenFile(arquivo.string());
  ASSERT_TRUE(t::Click(p.SpeedButton2));
  // Every item of the XML becomes one row, and each starts with EntrouEst at N, so nothing has
  // entered the stock yet.
  EXPECT_EQ(p.ZQyManifestacaoProd->RecordCount(), static_cast<int>(n.itens.size()));
  EXPECT_EQ(Count("ManifestacaoProd", "idDFe = 4 and EntrouEst = 'N'"), static_cast<int>(n.itens.size()));
  s.ExpectAllUsed();
  t::CloseForm(&p);
}

TEST_F(NFEntradaFormTest, ViewOfAnOwnEntryNFeFromTheOutgoingFiles) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-own");
  paths::SetRoot(raiz.Path());
  // Forty bars, then "3" and "1" as fields 41 and 42; 48 more bars leave fields 43 to 90 empty,
  // which puts SIM in field 91.
  TextoEmpresa = std::string(40, '|') + "3|1|" + std::string(48, '|') + "SIM|";  // field 91: monthly folders
  const std::string xml = testing::AmostraNFe();
  const std::string chave = LeNFeEntrada(xml).chave;
  Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (70, '" + chave +
       "', '135250000000001')");
  // The same access key as sale 70 but with an empty protocol, so this sale counts as not
  // authorised and its document is not shown.
  Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (71, '" + chave + "', '')");
  auto insere = [&](const std::string& tabela, int venda, const std::string& texto) {
    // The table name has to be joined into the text because a parameter cannot stand for one. The
    // XML itself is bound, so its quotes cannot disturb the statement.
    auto st = Conn().Prepare("INSERT INTO " + tabela + " (NumeroVenda, XML) VALUES (?, ?)");
    st->Bind(0, db::Value(venda));
    st->Bind(1, db::Value(texto));
    st->Execute();
  };
  insere("VendasXMLNFe", 70, xml);
  // Its correction letter, sequence 2, as the authority returned it.
  const std::string cce =
      "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
      "<infEvento Id=\"ID110110" + chave + "02\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>11222333000181</CNPJ>"
      "<chNFe>" + chave + "</chNFe><dhEvento>2025-03-21T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
      "<nSeqEvento>2</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Carta de "
      "Correcao</descEvento><xCorrecao>Peso bruto correto: 12 kg</xCorrecao><xCondUso>A Carta de Correcao e "
      "disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N</xCondUso></detEvento></infEvento></evento>"
      "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
      "<cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>110110"
      "</tpEvento><nSeqEvento>2</nSeqEvento><dhRegEvento>2025-03-21T10:00:05-03:00</dhRegEvento><nProt>"
      "135250000000009</nProt></infEvento></retEvento></procEventoNFe>";
  insere("VendasXMLNFeCCe", 70, cce);
  // Two correction letters are registered, but only the text of sequence 2 is stored, the latest
  // one and the one that must be shown.
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento) VALUES (70, 1)");
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento) VALUES (70, 2)");
  Abre();
  auto linha = [&](const char* tipo, int venda) {
    // Empties the work table first, so that the row added next is the sole one and the click that
    // follows acts on it.
    auto st = MD_SQLite->FDConnection1->Prepare("DELETE FROM NFEntradas");
    st->Execute();
    st = MD_SQLite->FDConnection1->Prepare(
        "INSERT INTO NFEntradas (Tipo, CodFornecedor, NumeroNF, NumeroVenda, DataEntrada, TipoNF) VALUES (?, 0, 4567, "
        "?, '2025-03-20', 1)");
    st->Bind(0, db::Value(tipo));
    st->Bind(1, db::Value(venda));
    st->Execute();
    f->QyConsolidada->Close();
    f->QyConsolidada->Open();
    f->QyConsolidada->First();
  };
  struct Caso {
    const char* tipo;
    int venda;
    const char* mensagem;  // empty: shown
  };
  for (const Caso& k : {Caso{"X", 70, "Não é possível exibir o Documento Auxiliar deste DFe!"},
                        Caso{"P", 71, "XML não encontrado!"},  // not authorised
                        Caso{"P", 99, "XML não encontrado!"}}) {
    linha(k.tipo, k.venda);
    ASSERT_TRUE(t::Click(f->SpeedButton12));
    EXPECT_EQ(s.LastText(), k.mensagem) << k.tipo << k.venda;
  }
  // None of the refused cases may have opened a preview on the way to its message.
  EXPECT_TRUE(previas.empty());
  // Moved away from March on purpose, so that the month found at the end can only have come from
  // the entry date of the shown row, 20 March 2025.
  MesReferencia = 1;
  linha("P", 70);
  // The order is part of the check: the invoice is shown first and its correction letter second,
  // so previas[1] is the letter.
  Previa(s);  // the DANFE
  Previa(s);  // the correction letter
  ASSERT_TRUE(t::Click(f->SpeedButton12));
  // The NF-e restored under the entry's month, then its latest letter; the
  // register moves to that month.
  EXPECT_TRUE(std::filesystem::exists(paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2025\\3\\" + chave + "-nfe.xml")));
  ASSERT_EQ(previas.size(), 2u);
  EXPECT_NE(Textos(previas[1]).find("Peso bruto correto: 12 kg"), std::string::npos) << Textos(previas[1]);
  // Both PDFs under the names of the register.
  const auto mes = paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2025\\3");
  // Both files are named by kind and invoice number, and stand in the folder of the entry's year
  // and month, with the month written without a leading zero.
  EXPECT_TRUE(std::filesystem::exists(mes / "NFe4567.pdf"));
  EXPECT_TRUE(std::filesystem::exists(mes / "CCe4567.pdf"));
  s.ExpectAllUsed();
  EXPECT_EQ(MesReferencia, 3);
  EXPECT_EQ(AnoReferencia, 2025);
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::purchases
