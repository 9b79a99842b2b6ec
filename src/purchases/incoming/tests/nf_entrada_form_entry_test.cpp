// The incoming-invoice screen as the user drives it, on a test database and
// a work file: its opening, the manual entry, the refreshes, the imports of
// supplier and carrier XMLs, the prints of the period and the deletion.
// The fiscal models first: they name members "emit", a word Qt defines.
#include "nfe/component/fisc_nfe.h"

#include "purchases/incoming/tests/nf_entrada_form_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/testing/test_output.h"
#include "platform/report/preview.h"
#include "platform/report/testing/page_reading.h"
#include "core/system/machine.h"
#include "core/forms/overlay.h"
#include "invoicing/register/forms/nfsaida_importar_form.h"
#include "registries/carriers/forms/localizar_transportadoras_form.h"

namespace quinvo::purchases {
namespace {

TEST_F(NFEntradaFormTest, OpensOnTheWorkingMonthWithItsTotals) {
  ScriptedDialogs s;
  Abre();
  EXPECT_EQ(f->LabelMes->Caption(), "NF DE ENTRADA REFERENTE AO MÊS 3/2025");
  EXPECT_EQ(f->LabelTotal->Caption(), "Valor Total de Documentos Fiscais R$: 150,00");
  EXPECT_EQ(f->LabelICMS->Caption(), "Crédito de ICMS R$: 12,00");
  EXPECT_EQ(f->LabelIPI->Caption(), "Crédito de IPI R$: 4,00");
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 2");
  EXPECT_EQ(f->ZQuery1->RecordCount(), 2);
  EXPECT_EQ(f->QyConsolidada->RecordCount(), 2);
  EXPECT_TRUE(f->TabSheet1->TabVisible());
  EXPECT_FALSE(f->TabSheet6->TabVisible());
  // Centred on the work area, 14 pixels above the middle, also after a section change.
  ASSERT_NE(Screen, nullptr);
  for (TSpeedButton* secao : {f->SpeedButton9, f->SpeedButton8}) {
    ASSERT_TRUE(t::Click(secao));
    EXPECT_EQ(f->Left(), Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - f->Width()) / 2);
    EXPECT_EQ(f->Top(), Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - f->Height()) / 2 - 14);
  }
  const auto dir = Output("screens");
  EXPECT_TRUE(t::Grab(f, (dir / "NFEntradaForm1.png").string()));
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, ManualEntryWizardChecksThenCalculatesAndStores) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton10));
  EXPECT_TRUE(f->TabSheet6->TabVisible());
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_TRUE(s.Shown("É necessário selecionar se é fornecedor, cliente ou transportador!"));
  ASSERT_TRUE(t::Click(f->RadioButton10));
  EXPECT_EQ(TipoEmitenteNFEntrada, "FORNECEDOR");
  // The supplier through its lookup.
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ) VALUES (5, 'ACME', '11.222.333/0001-81')");
  s.Modal<TNFEntradaLocFornecForm1>([](TNFEntradaLocFornecForm1& l) {
    t::Type(l.Edit1, "acm");
    l.Busca();
    l.Close();
  });
  ASSERT_TRUE(t::Click(f->SpeedButton7));
  EXPECT_EQ(f->LabelEmitente->Caption(), "ACME");
  EXPECT_EQ(CodEmitenteNFEntrada, 5);
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_TRUE(s.Shown("É necessário preencher o número, data da entrada e o valor da NF!"));
  f->Edit1->SetText("123");
  f->MaskEdit1->SetText("10/01/2025");
  f->MaskEdit2->SetText("10/01/2025");
  f->Edit4->SetText("100,00");
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabVencimentos);
  f->Edit6->SetText("3");
  f->ComboBox2->SetText("30");
  f->ComboBox3->SetText("30");
  ASSERT_TRUE(t::Click(f->BitBtn2));
  ASSERT_EQ(f->StringGrid1->RowCount(), 4);
  EXPECT_EQ(f->StringGrid1->Cells(2, 3), "123C");
  EXPECT_EQ(f->StringGrid1->Cells(3, 3), "11/03/2025");
  EXPECT_EQ(f->StringGrid1->Cells(4, 3), "33,34");
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabFaturar);
  EXPECT_FALSE(f->SpeedButton_Seguinte->Enabled());
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  ASSERT_TRUE(t::Click(f->BitBtn1));
  EXPECT_EQ(Column("SELECT NumDocumento, CodFornecedor FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"123A|5", "123B|5", "123C|5"}));
  // The wizard is back on its first page, empty, the amounts "0,00" again
  // and the chart of accounts (MD's ZQuery4) closed.
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabDigitar);
  EXPECT_EQ(f->Edit1->Text(), "");
  EXPECT_EQ(f->Edit4->Text(), "0,00");
  EXPECT_EQ(f->LabelEmitente->Caption(), "");
  EXPECT_EQ(f->StringGrid1->RowCount(), 2);
  EXPECT_FALSE(MD->ZQuery4->Active());
  s.ExpectAllUsed();
}

// The manual entry up to its "Vencimentos" page: supplier 5 through its
// lookup, number 123, entry 10/01/2025, value 100,00.
void AteVencimentos(ScriptedDialogs& s, TNFEntradaForm1* f) {
  ASSERT_TRUE(t::Click(f->SpeedButton10));
  ASSERT_TRUE(t::Click(f->RadioButton10));
  s.Modal<TNFEntradaLocFornecForm1>([](TNFEntradaLocFornecForm1& l) {
    t::Type(l.Edit1, "5");
    l.Busca();
    l.Close();
  });
  ASSERT_TRUE(t::Click(f->SpeedButton7));
  f->Edit1->SetText("123");
  f->MaskEdit1->SetText("10/01/2025");
  f->MaskEdit2->SetText("10/01/2025");
  f->Edit4->SetText("100,00");
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  ASSERT_EQ(f->PageControl2->ActivePage(), f->TabVencimentos);
}

// "Calcular" as the grid shows it when a box does not convert: an interval
// that is no number stops after the second row; a first due date typed in
// part leaves the grid reset; each with the conversion error in the error box.
TEST_F(NFEntradaFormTest, CalculationStopsWithTheConversionError) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome) VALUES (5, 'ACME')");
  Abre();
  AteVencimentos(s, f);
  f->Edit6->SetText("3");
  f->ComboBox2->SetText("30");
  f->ComboBox3->SetText("x");
  ASSERT_TRUE(t::Click(f->BitBtn2));
  EXPECT_TRUE(s.Shown("\"x\" não é um número inteiro válido.")) << s.LastText();
  ASSERT_EQ(f->StringGrid1->RowCount(), 4);
  EXPECT_EQ(f->StringGrid1->Cells(2, 2), "123B");
  EXPECT_EQ(f->StringGrid1->Cells(2, 3), "");
  f->MaskEdit2->SetText("10/01/____");
  ASSERT_TRUE(t::Click(f->BitBtn2));
  EXPECT_TRUE(s.Shown("\"10/01/    \" não é uma data (dd/mm/aaaa) válida.")) << s.LastText();
  EXPECT_EQ(f->StringGrid1->RowCount(), 2);
  EXPECT_EQ(f->StringGrid1->Cells(2, 1), "");
  EXPECT_EQ(f->StringGrid1->Cells(1, 0), "Parcela");
  s.ExpectAllUsed();
}

// A number that is no integer reaches "Gravar" (the box takes only digits
// from the keyboard): its conversion error, nothing written, the entry kept.
TEST_F(NFEntradaFormTest, StoringStopsWithTheNumbersConversionError) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome) VALUES (5, 'ACME')");
  Abre();
  AteVencimentos(s, f);
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  f->Edit1->SetText("12A");
  ASSERT_TRUE(t::Click(f->BitBtn1));
  EXPECT_TRUE(s.Shown("\"12A\" não é um número inteiro válido.")) << s.LastText();
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabFaturar);
  EXPECT_EQ(f->Edit1->Text(), "12A");
  EXPECT_EQ(Count("NFEntradas"), 2);
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, AmountFieldsRefuseLetters) {
  ScriptedDialogs s;
  Abre();
  wchar_t key = L'a';
  f->Edit2->SetText("12");
  f->TeclaValor(f->Edit2, key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
  EXPECT_EQ(f->Edit2->Text(), "");
  key = L'.';
  f->TeclaValor(f->Edit2, key);
  EXPECT_EQ(key, L',');
  // Enter is no digit either: refused as the letters are.
  f->Edit4->SetText("100");
  s.ClearLog();
  t::Type(f->Edit4, "\r");
  EXPECT_TRUE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
  EXPECT_EQ(f->Edit4->Text(), "");
}

TEST_F(NFEntradaFormTest, F7RefreshesAndKeepsTheCarrierChoice) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->RadioButton5));
  EXPECT_EQ(Origem, "TRANSPORTADORA");
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) "
       "VALUES (1, 7, 'GAMA', 12, '2025-03-04', 10)");
  // A manual entry being typed: the form shown again starts a new one.
  t::Type(f->Edit1, "123");
  f->Edit3->SetText("5,00");
  f->LabelEmitente->SetCaption("ACME");
  t::Key(f, VK_F7);
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 3");
  EXPECT_TRUE(f->RadioButton5->Checked());
  EXPECT_EQ(f->Edit1->Text(), "");
  EXPECT_EQ(f->Edit3->Text(), "0,00");
  EXPECT_EQ(f->LabelEmitente->Caption(), "ACME");  // the wizard's other fields stay
  ASSERT_TRUE(t::Click(f->RadioButton3));
  t::Key(f, VK_F7);
  EXPECT_FALSE(f->RadioButton3->Checked());
}

TEST_F(NFEntradaFormTest, ImportMenuNeedsADocumentKind) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  s.Modal<TNFEntradaMenuImportarForm1>([](TNFEntradaMenuImportarForm1& m) {
    m.RadioButton1->SetChecked(true);
    EXPECT_TRUE(t::Grab(&m, (Output("screens") / "NFEntradaMenuImportarForm1.png").string()));
    m.Close();
  });
  ASSERT_TRUE(t::Click(f->RadioButton5));
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_TRUE(s.Shown("É necessário informar se deseja importar NFe ou CTe!"));
  // The action ends there: the partner choice stays.
  EXPECT_TRUE(f->RadioButton5->Checked());
  s.ExpectAllUsed();
}

// One XML with a partner kind that does not import the chosen document:
// the lookup of the kind is shown, nothing imported, the register refreshed.
TEST_F(NFEntradaFormTest, ASupplierWithACTeImportsNothing) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  ASSERT_TRUE(t::Click(f->RadioButton3));
  s.Modal<TNFEntradaMenuImportarForm1>([](TNFEntradaMenuImportarForm1& m) {
    m.RadioButton1->SetChecked(true);
    m.RadioButton4->SetChecked(true);
    m.Close();
  });
  s.Modal<TNFEntradaLocFornecForm1>([](TNFEntradaLocFornecForm1& l) { l.Close(); });
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) "
       "VALUES (1, 7, 'GAMA', 12, '2025-03-04', 10)");
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 3");
  EXPECT_FALSE(f->RadioButton3->Checked());
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, OneSupplierXmlIsImportedAndFiled) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-root");
  paths::SetRoot(raiz.Path());
  const auto arquivo = FornecedorEArquivo("sample-nfe.xml", testing::AmostraNFe());
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  ASSERT_TRUE(t::Click(f->RadioButton3));
  auto escolhe = [](TNFEntradaMenuImportarForm1& m) {
    m.RadioButton1->SetChecked(true);
    m.RadioButton3->SetChecked(true);
    m.Close();
  };
  s.Modal<TNFEntradaMenuImportarForm1>(escolhe);
  s.Modal<TNFEntradaLocFornecForm1>([](TNFEntradaLocFornecForm1& l) {
    t::Type(l.Edit1, "ac");
    l.Busca();
    EXPECT_TRUE(t::Grab(&l, (Output("screens") / "NFEntradaLocFornecForm1.png").string()));
    l.Close();
  });
  s.OpenFile(arquivo.string());
  // The short billing dialog: the duplicates go to bank 5.
  s.Modal<TNFEntradaFaturamentoForm1>([](TNFEntradaFaturamentoForm1& d) {
    EXPECT_FALSE(d.PanelCalculo->Visible());
    EXPECT_FALSE(d.BitBtnVoltar->Visible());
    ASSERT_TRUE(t::Click(d.RadioButtonBanco));
    d.DBLookupComboBox1->SetKeyValue(db::Value(5));
    const auto dir = quinvo::test_output::Folder("screens");
    EXPECT_TRUE(t::Grab(&d, (dir / "NFEntradaFaturamentoForm1.png").string()));
    d.Close();
  });
  Previa(s);  // the DANFE of the entered document
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_EQ(Value("SELECT NumeroNF, CodFornecedor, ValorICMS FROM NFEntradas WHERE NumeroNF = 4567"), "4567|5|130");
  EXPECT_EQ(previas.size(), 1u);
  EXPECT_EQ(Column("SELECT NumDocumento, NumBanco, Banco, QtdeParcelas FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"4567A|5|BANCO DO BRASIL|3", "4567B|5|BANCO DO BRASIL|3",
                                      "4567C|5|BANCO DO BRASIL|3"}));
  const std::string chave = Value("SELECT ChaveAcesso FROM NFEntradas WHERE NumeroNF = 4567");
  EXPECT_TRUE(std::filesystem::exists(paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_Fornecedores") / (chave + "-nfe.xml")));
  // With the invoice's duplicates the first due date is today's and stays.
  EXPECT_EQ(f->MaskEdit2->Text(), convert::FormatDate(Date::Today()));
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
  f->Edit2->SetText("7,00");
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_TRUE(s.Shown("Esta Nota Fiscal já foi lançada!"));
  EXPECT_EQ(Count("NFEntradas", "NumeroNF = 4567"), 1);
  // The refusal shows the form again (a new manual entry) and ends there.
  EXPECT_FALSE(f->RadioButton3->Checked());
  EXPECT_EQ(f->Edit2->Text(), "0,00");
  EXPECT_TRUE(MD->ZQuery4->Active());  // the import's last step did not run
  s.ExpectAllUsed();
  paths::ResetRoot();
}

// Without duplicates the whole billing dialog opens over the document's number,
// IPI, value and issue date; left without confirming it writes no payable, and
// the form's fields are empty again afterwards.
TEST_F(NFEntradaFormTest, SupplierXmlWithoutDuplicatesFillsTheFormWhileBilling) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-root");
  paths::SetRoot(raiz.Path());
  const auto arquivo = FornecedorEArquivo("sample-nfe-sem-dup.xml", testing::AmostraNFe(0));
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (1, '2.01', 'FORNECEDORES', 'D')");
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (2, '1.01', 'VENDAS', 'C')");
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  ASSERT_TRUE(t::Click(f->RadioButton3));
  s.Modal<TNFEntradaMenuImportarForm1>([](TNFEntradaMenuImportarForm1& m) {
    m.RadioButton1->SetChecked(true);
    m.RadioButton3->SetChecked(true);
    m.Close();
  });
  s.Modal<TNFEntradaLocFornecForm1>([](TNFEntradaLocFornecForm1& l) {
    t::Type(l.Edit1, "5");
    l.Busca();
    l.Close();
  });
  s.OpenFile(arquivo.string());
  std::vector<std::string> durante;
  s.Modal<TNFEntradaFaturamentoForm1>([&](TNFEntradaFaturamentoForm1& d) {
    EXPECT_TRUE(d.BitBtnVoltar->Visible());
    durante = {f->Edit1->Text(), f->Edit3->Text(), f->Edit4->Text(), f->MaskEdit2->Text()};
    // The accounts are the import's selection of kind "D".
    EXPECT_EQ(d.DBLookupComboBox2->ListSource()->DataSet(), MD->ZQuery4);
    EXPECT_EQ(MD->ZQuery4->RecordCount(), 1);
    d.Close();
  });
  Previa(s);
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  const double valor_nf =
      (*registries::sql::First(Conn(), "SELECT ValorNF FROM NFEntradas WHERE NumeroNF = 4567"))[0].ToDouble();
  EXPECT_EQ(durante, (std::vector<std::string>{"4567", "4,00", number::FixedDecimal(valor_nf, 2, ','),
                                               convert::FormatDate((*registries::sql::First(
                                                   Conn(), "SELECT DataEntrada FROM NFEntradas WHERE NumeroNF = 4567"))[0]
                                                                       .ToDate())}));
  EXPECT_EQ(Count("ContaCorrente", "1 = 1"), 0);
  // The billing values outlive the dialog: a later one calculates from them.
  TNFEntradaFaturamentoForm1 depois(nullptr);
  depois.Edit1->SetText("2");
  depois.Calcular();
  EXPECT_EQ(depois.StringGrid1->Cells(2, 1), "4567A");
  EXPECT_EQ(f->Edit1->Text(), "");
  EXPECT_EQ(f->Edit3->Text(), "");
  EXPECT_EQ(f->Edit4->Text(), "");
  s.ExpectAllUsed();
  paths::ResetRoot();
}

// The billing dialog writes nothing and forgets nothing: the choices made in
// one showing are there in the next, short form or full.
TEST_F(NFEntradaFormTest, BillingChoicesStayBetweenShowings) {
  TNFEntradaFaturamentoForm1 d(nullptr);
  d.RadioButtonDuplicata->SetChecked(true);
  d.RadioButtonLivre->SetChecked(true);
  d.CheckBox1->SetChecked(true);
  const int altura = d.ClientHeight();
  d.FormaCurta(true);
  EXPECT_EQ(d.ClientHeight(), altura - 290);
  EXPECT_TRUE(d.CheckBox1->Checked());
  d.FormaCurta(false);
  EXPECT_EQ(d.ClientHeight(), altura);
  EXPECT_TRUE(d.CheckBox1->Checked());
  EXPECT_TRUE(d.RadioButtonDuplicata->Checked());
  EXPECT_TRUE(d.RadioButtonLivre->Checked());
  OpcoesEntradaXML o;
  d.Escolha(o);
  EXPECT_TRUE(o.credito);
  ASSERT_TRUE(o.conta.has_value());
  EXPECT_EQ(o.conta->Banco, "LANCAMENTO LIVRE");
}

// The plain text of the report F4 prints for March 2025, the period form
// answered with the month.
std::string RelatorioDeMarco(ScriptedDialogs& s, TNFEntradaForm1* f) {
  s.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("01/03/2025");
    p.MaskEdit2->SetText("31/03/2025");
    p.Close();
  });
  // The report opens in its preview.
  std::string texto;
  s.Modal<report::TPreviewForm>([&texto, &s](report::TPreviewForm& p) {
    EXPECT_EQ(p.Caption(), "Relatório de NF Entradas");
    // The wait window was shown and is freed before the preview.
    EXPECT_FALSE(s.Texts("wait").empty());
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
    texto = report::testing::DocumentTexts(p.Doc());
    p.Close();
  });
  t::Key(f, VK_F4);
  return texto;
}

TEST_F(NFEntradaFormTest, F4PrintsTheCompleteReportOfThePeriod) {
  ScriptedDialogs s;
  Empresa("RazaoSocial = 'QUINVO INDUSTRIA LTDA', NomeFantasia = 'QUINVO'");
  Abre();
  s.Modal<TMenuRelatNFEntradasForm1>([](TMenuRelatNFEntradasForm1& m) {
    m.RadioButton1->SetChecked(true);
    EXPECT_TRUE(t::Grab(&m, (Output("screens") / "MenuRelatNFEntradasForm1.png").string()));
    m.Close();
  });
  const std::string texto = RelatorioDeMarco(s, f);
  // The company as the main window's label names it.
  EXPECT_NE(texto.find("Empresa: QUINVO INDUSTRIA LTDA | QUINVO"), std::string::npos) << texto;
  EXPECT_NE(texto.find("ACME"), std::string::npos) << texto;
  EXPECT_NE(texto.find("BETA"), std::string::npos);
  // Afterwards the form is shown again: the register reloaded.
  EXPECT_TRUE(f->ZQuery1->Active());
  EXPECT_EQ(f->ZQuery1->RecordCount(), 2);
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, F4ForOneSupplierPrintsItsInvoicesOnly) {
  ScriptedDialogs s;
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
  const std::string texto = RelatorioDeMarco(s, f);
  EXPECT_NE(texto.find("Fornecedor: BETA"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("ACME"), std::string::npos);
  EXPECT_NE(texto.find("50,00"), std::string::npos);
  // The register and the consolidated list stay empty until a refresh.
  EXPECT_FALSE(f->ZQuery1->Active());
  EXPECT_FALSE(f->QyConsolidada->Active());
  s.ExpectAllUsed();
}

// An invalid date ends the report with its message, before any clean-up.
TEST_F(NFEntradaFormTest, F4StopsAtAnInvalidDate) {
  ScriptedDialogs s;
  Abre();
  s.Modal<TMenuRelatNFEntradasForm1>([](TMenuRelatNFEntradasForm1& m) {
    m.RadioButton1->SetChecked(true);
    m.Close();
  });
  s.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("31/02/2025");
    p.MaskEdit2->SetText("31/03/2025");
    p.Close();
  });
  t::Key(f, VK_F4);
  EXPECT_TRUE(s.Shown("Data início inválida! Verifique e tente novamente."));
  EXPECT_TRUE(s.Texts("wait").empty());
  EXPECT_TRUE(f->ZQuery1->Active());
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, F3CorrectsAndF5ListsTheItemsOfTheRowUnderTheCursor) {
  ScriptedDialogs s;
  Abre();
  s.Modal<TNFEntradaCorrecaoForm1>([](TNFEntradaCorrecaoForm1& d) {
    EXPECT_EQ(d.Edit1->Text(), "ACME");
    EXPECT_EQ(d.Edit4->Text(), "12,00");
    d.Edit7->SetText("120,00");
    d.Corrigir();
    const auto dir = quinvo::test_output::Folder("screens");
    EXPECT_TRUE(t::Grab(&d, (dir / "NFEntradaCorrecaoForm1.png").string()));
  });
  t::Key(f, VK_F3);
  EXPECT_EQ(Value("SELECT ValorNF FROM NFEntradas WHERE NumeroNF = 10"), "120");
  EXPECT_EQ(f->LabelTotal->Caption(), "Valor Total de Documentos Fiscais R$: 170,00");
  s.Modal<TNFEntradaItensForm1>([](TNFEntradaItensForm1& d) {
    t::Type(d.Edit1, "P9");
    t::Type(d.Edit2, "PORCA");
    t::Type(d.Edit3, "3");
    t::Type(d.Edit4, "UN");
    t::Type(d.Edit6, "0");
    d.Lancar();
    EXPECT_EQ(d.ZQuery1->RecordCount(), 1);
    EXPECT_EQ(d.Edit5->Text(), "0,00");
    const auto dir = quinvo::test_output::Folder("screens");
    EXPECT_TRUE(t::Grab(&d, (dir / "NFEntradaItensForm1.png").string()));
    d.Excluir();
    EXPECT_EQ(d.ZQuery1->RecordCount(), 0);
    // An item edited in the list: its unit in capitals, stored on closing.
    t::Type(d.Edit1, "P8");
    t::Type(d.Edit2, "ARRUELA");
    t::Type(d.Edit3, "2");
    t::Type(d.Edit4, "UN");
    t::Type(d.Edit6, "0");
    d.Lancar();
    ASSERT_EQ(d.ZQuery1->RecordCount(), 1);
    // Typed into the unit's cell editor in lower case.
    QTableView* v = d.DBGrid1->View();
    const QModelIndex unidade = v->model()->index(0, 3);
    v->setCurrentIndex(unidade);
    v->edit(unidade);
    auto* editor = v->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    for (char c : std::string("cx")) {
      QKeyEvent ev(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(editor, &ev);
    }
    EXPECT_EQ(editor->text().toStdString(), "CX");
    v->itemDelegate()->setModelData(editor, v->model(), unidade);
    d.Close();
  });
  t::Key(f, VK_F5);
  EXPECT_EQ(Value("SELECT CodProduto, Unidade FROM NFEntradasItens"), "P8|CX");
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, F3AndF5RefusalsShowTheirReasonAndKeepTheDialog) {
  ScriptedDialogs s;
  Abre();
  s.Modal<TNFEntradaCorrecaoForm1>([](TNFEntradaCorrecaoForm1& d) {
    d.Edit7->SetText("12O,00");
    d.Corrigir();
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
  s.Question("Confirma a Exclusão do Lançamento?");
  ASSERT_TRUE(t::Click(f->SpeedButton2));
  EXPECT_EQ(Count("NFEntradas"), 1);
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 1");
  s.ExpectAllUsed();
}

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
  s.Modal<registries::TLocalizarTransportadorasForm1>([](registries::TLocalizarTransportadorasForm1& l) {
    registries::LocalizaTransportadoras(*MD->ZQuery1, "RAPIDO");
    l.Close();
  });
  s.OpenFile(arquivo.string());
  s.Modal<TNFEntradaFaturamentoForm1>([](TNFEntradaFaturamentoForm1& d) {
    EXPECT_FALSE(d.BitBtnVoltar->Visible());
    EXPECT_TRUE(d.PanelCalculo->Visible());  // only "<< Voltar" is hidden
    d.Close();
  });
  Previa(s);  // the DACTE of the entered document
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_EQ(Value("SELECT NumeroNF, CodFornecedor, ValorICMS, ValorNF FROM NFEntradas WHERE NumeroNF = 456"),
            "456|9|180|1500");
  EXPECT_EQ(previas.size(), 1u);
  EXPECT_EQ(Column("SELECT NumDocumento, Codigo, Banco FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"456A|CTe ENTRADA|LANCAMENTO LIVRE", "456B|CTe ENTRADA|LANCAMENTO LIVRE"}));
  const std::string chave = Value("SELECT ChaveAcesso FROM NFEntradas WHERE NumeroNF = 456");
  EXPECT_TRUE(std::filesystem::exists(paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_CTe") / (chave + "-cte.xml")));
  EXPECT_EQ(f->MaskEdit2->Text(), convert::FormatDate(Date::Today()));
  s.ExpectAllUsed();
  paths::ResetRoot();
}

// The company settings string with its trade name "FANTASIA", CNPJ and regime.
void DefineEmpresa(const std::string& cnpj, const std::string& regime) {
  std::vector<std::string> campos(43);
  campos[0] = "1";
  campos[2] = "FANTASIA";
  campos[3] = cnpj;
  campos[40] = regime;
  TextoEmpresa.clear();
  for (const auto& c : campos) TextoEmpresa += c + "|";
}

TEST_F(NFEntradaFormTest, SeveralXmlsAreListedThenImported) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-folder-root");
  paths::SetRoot(raiz.Path());
  DefineEmpresa("11222333000181", "3");
  const auto pasta = raiz.Path() / "recebidos";
  std::filesystem::create_directories(pasta);
  std::ofstream(pasta / "a-nfe.xml", std::ios::binary) << testing::AmostraNFe();
  testing::VarianteNFe outra;
  outra.destinatario = "99888777000166";
  outra.nNF = 5;
  std::ofstream(pasta / "b.XML", std::ios::binary) << testing::AmostraNFe(1, outra);
  // What an earlier listing left in the program's list goes when the form
  // is shown: the search lists the two files of this folder only.
  ListaArquivosXML(pasta, false);
  Abre();
  s.Modal<TNFEntradaMenuImportarForm1>([](TNFEntradaMenuImportarForm1& m) {
    m.RadioButton2->SetChecked(true);
    m.RadioButton3->SetChecked(true);
    m.Close();
  });
  s.Modal<TNFEntradaImportarForm1>([&](TNFEntradaImportarForm1& d) {
    EXPECT_TRUE(d.CheckBox2->Enabled());
    EXPECT_TRUE(d.CheckBox3->Enabled());  // regime 3
    s.OpenFile((pasta / "a-nfe.xml").string());
    ASSERT_TRUE(t::Click(d.SpeedButton1));
    EXPECT_EQ(d.Arquivos.Count(), 2);
    const std::string arvore = d.TextoArvore();
    EXPECT_NE(arvore.find("NFe = a-nfe.xml\r\n  CNPJ/CPF = 11222333000181 - CLIENTE & FILHOS LTDA\r\n"),
              std::string::npos);
    EXPECT_NE(arvore.find("NFe = b.XML\r\n  Destinatário do XML não corresponde à empresa: FANTASIA\r\n"),
              std::string::npos);
    // The listing loads each file into the fiscal data module's list,
    // emptied first: the last file's NF-e is there.
    {
      nfe::TNotasFiscais& listada = CriaMD_Comum(nullptr)->FiscNFe1->NotasFiscais();
      ASSERT_EQ(listada.Count(), 1);
      EXPECT_EQ(listada.Items(0).NFe().Ide.nNF, 5);
      listada.Clear();
    }
    const auto dir = quinvo::test_output::Folder("screens");
    EXPECT_TRUE(t::Grab(&d, (dir / "NFEntradaImportarForm1.png").string()));
    ASSERT_TRUE(t::Click(d.SpeedButton2));
    EXPECT_EQ(d.TreeView1->Items().Count(), 0);
    // The bank-account choice lives in its global while the form is shown.
    EXPECT_NE(invoicing::registro::NFSaidaContaCorrenteForm1, nullptr);
    d.Close();
  });
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_TRUE(s.Shown("Importação realizada com sucesso!"));
  EXPECT_EQ(Count("NFEntradas", "NumeroNF = 4567"), 1);
  // The list and its folder outlive the form; the choice and the menu go.
  EXPECT_EQ(ListedXmlFiles().Count(), 2);
  EXPECT_EQ(PastaArquivosXML, pasta.string());
  EXPECT_EQ(invoicing::registro::NFSaidaContaCorrenteForm1, nullptr);
  EXPECT_EQ(NFEntradaMenuImportarForm1, nullptr);
  // The fiscal data module's list keeps the last file's NF-e.
  nfe::TNotasFiscais& lista = CriaMD_Comum(nullptr)->FiscNFe1->NotasFiscais();
  ASSERT_EQ(lista.Count(), 1);
  EXPECT_EQ(lista.Items(0).NFe().Ide.nNF, 5);
  s.ExpectAllUsed();
  paths::ResetRoot();
}

TEST_F(NFEntradaFormTest, ListingStopsAtAnUnreadableFileKeepingItsLines) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-listing-stop");
  DefineEmpresa("11.222.333/0001-81", "1");  // punctuated: never the XML's digits
  const auto pasta = raiz.Path() / "recebidos";
  std::filesystem::create_directories(pasta);
  std::ofstream(pasta / "a-nfe.xml", std::ios::binary) << testing::AmostraNFe();
  std::ofstream(pasta / "b-nfe.xml", std::ios::binary) << "<nfeProc><NFe><infNFe";
  std::ofstream(pasta / "c-nfe.xml", std::ios::binary) << testing::AmostraNFe();
  TNFEntradaMenuImportarForm1 menu(nullptr);
  menu.RadioButton2->SetChecked(true);
  menu.RadioButton3->SetChecked(true);
  TNFEntradaImportarForm1 d(nullptr);
  d.Show();
  EXPECT_FALSE(d.CheckBox3->Enabled());  // Simples Nacional
  s.OpenFile((pasta / "a-nfe.xml").string());
  ASSERT_TRUE(t::Click(d.SpeedButton1));
  EXPECT_EQ(d.Arquivos.Count(), 3);
  // The mismatch line for the first file, the second's root left bare, the
  // third never read.
  EXPECT_EQ(d.TextoArvore(),
            "NFe = a-nfe.xml\r\n  Destinatário do XML não corresponde à empresa: FANTASIA\r\nNFe = b-nfe.xml\r\n");
  // One message: the reader's error.
  const std::vector<std::string> mensagens = s.Texts("message");
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_FALSE(mensagens[0].empty());
  EXPECT_EQ(mensagens[0].find("Destinatário"), std::string::npos);
  t::CloseForm(&d);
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
