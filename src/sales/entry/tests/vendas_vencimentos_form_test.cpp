#include "sales/entry/forms/vendas_vencimentos_form.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include "core/system/globals.h"
#include "platform/base/refused_value.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using vendas::VendaAtual;

class VencimentosTest : public testing::VendasTest {
 protected:
  void SetUp() override {
    VendasTest::SetUp();
    VendaAtual = {};
    Empresa("");
    // A launch of sale 500 with its stored invoices, billing type and agreed payment.
    Exec("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 57)");
    for (const char* f : {"1, 500, '12A', '2024-03-10', 40", "2, 500, '12B', '2024-04-09', 40",
                          "3, 500, '12C', '2024-05-09', 20.5"})
      Exec(std::string("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, VencimentoFat, ValorFat) "
                       "VALUES (") + f + ")");
    Exec("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, VencimentoFat) VALUES (4, 500, '12D', "
         "'2024-06-09')");
    Exec("INSERT INTO VendasFaturaFormaPagto (NumeroVenda, FormaPagto) VALUES (500, 'BOLETO')");
    Exec("INSERT INTO VendasComp (NumeroVenda, FormaPagto) VALUES (500, '30/60/90 DIAS')");
    vendas::Slots().LerTelaVenda = [this] { return tela_; };
    pagina_ = std::make_unique<TVendasVencimentosForm1>(nullptr);
  }
  void TearDown() override {
    pagina_.reset();
    vendas::Slots().LerTelaVenda = nullptr;
    VendaAtual = {};
    VendasTest::TearDown();
  }
  vendas::TelaVenda tela_;
  std::unique_ptr<TVendasVencimentosForm1> pagina_;
};

TEST_F(VencimentosTest, StoredLaunchLoadsItsInvoicesOnlyForAPendingNFe) {
  struct Caso {
    const char* nome;
    const char* situacao;
    bool nota_fiscal, recibo;
    int linhas;             // grid rows below the titles
    const char* numero_1;   // "Número" of the first row
  };
  const Caso casos[] = {
      {"pre-NF-e of an NF launch", "PNF", true, false, 3, "58A"},
      {"order taken up: rows, no numbers", "PD", true, false, 3, ""},
      {"pre-NF-e of a receipt launch", "PNF", false, true, 3, ""},
      {"pre-NF-e without an NF launch", "PNF", false, false, 3, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TVendasVencimentosForm1& v = *pagina_;
    v.Edit1->SetText("3");
    v.ComboBox1->SetText("30");
    v.Edit2->SetText("10");
    v.RichEdit1->SetText("");
    v.RadioButton4->SetChecked(true);
    VendaAtual.LancamentoCarregado = 1;
    VendaAtual.NumeroVendaSelecionada = 500;
    VendaAtual.SituacaoLancamentoAberto = c.situacao;
    VendaAtual.IntervaloDiasCarregado = 0;
    tela_ = {};
    tela_.Cliente.LancamentoNotaFiscal = c.nota_fiscal;
    tela_.Cliente.LancamentoRecibo = c.recibo;
    vendas::Slots().CarregaVencimentos();

    EXPECT_EQ(v.Edit1->Text(), "");
    EXPECT_EQ(v.ComboBox1->Text(), "");
    EXPECT_EQ(v.Edit2->Text(), "0");
    EXPECT_EQ(v.MaskEdit1->Text(), "15/02/2024");
    EXPECT_TRUE(v.RadioButton2->Checked());
    EXPECT_FALSE(v.RadioButton4->Checked());
    EXPECT_EQ(v.RichEdit1->Text(), std::string(c.situacao) == "PNF" ? "30/60/90 DIAS" : "");
    ASSERT_EQ(v.StringGrid1A->RowCount(), c.linhas + 1);
    EXPECT_EQ(v.StringGrid1A->Cells(1, 0), "Parcela");
    EXPECT_EQ(v.StringGrid1A->Cells(2, 1), c.numero_1);
  }
  // The last case left the grid empty; the first one's rows in full.
  VendaAtual.SituacaoLancamentoAberto = "PNF";
  tela_.Cliente.LancamentoNotaFiscal = true;
  pagina_->CarregaVencimentos();
  const char* esperado[][5] = {{"1", "58A", "10/03/2024", "40,00", "DOMINGO"},
                               {"2", "58B", "09/04/2024", "40,00", "TERÇA"},
                               {"3", "58C", "09/05/2024", "20,50", "QUINTA"}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(pagina_->StringGrid1A->Cells(c, r), esperado[r - 1][c - 1]) << r << "," << c;
  EXPECT_EQ(VendaAtual.IntervaloDiasCarregado, 60);
  EXPECT_EQ(pagina_->Ler().Parcelas.size(), 3u);
  Tela(pagina_.get(), "VendasVencimentosForm1-PreNFe");
}

// The interval a pre-NF-e's stored invoices give the grid builder: from the
// first invoice's due date to the last one's, the later of the two taken as
// the last; a middle invoice falling later does not count.
TEST_F(VencimentosTest, TheStoredIntervalRunsFromTheFirstInvoiceToTheLast) {
  struct Caso {
    const char* nome;
    int venda;
    std::vector<const char*> vencimentos;  // in NumeroFat order
    int intervalo;
  };
  const Caso casos[] = {
      {"a middle invoice later than the last", 510, {"2024-03-10", "2024-05-20", "2024-04-09"}, 30},
      {"the last invoice before the first", 511, {"2024-05-10", "2024-04-01", "2024-03-10"}, 0},
      {"in order", 512, {"2024-03-10", "2024-04-09", "2024-05-09"}, 60},
  };
  int id = 600;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    char letra = 'A';
    for (const char* v : c.vencimentos)
      Exec("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, VencimentoFat, ValorFat) VALUES (" +
           std::to_string(id++) + ", " + std::to_string(c.venda) + ", '9" + std::string(1, letra++) + "', '" + v +
           "', 10)");
    VendaAtual.LancamentoCarregado = 1;
    VendaAtual.NumeroVendaSelecionada = c.venda;
    VendaAtual.SituacaoLancamentoAberto = "PNF";
    VendaAtual.IntervaloDiasCarregado = -1;
    tela_ = {};
    tela_.Cliente.LancamentoNotaFiscal = true;
    vendas::Slots().CarregaVencimentos();
    ASSERT_EQ(pagina_->StringGrid1A->RowCount(), 4);
    EXPECT_EQ(VendaAtual.IntervaloDiasCarregado, c.intervalo);
  }
}

TEST_F(VencimentosTest, WithoutAStoredLaunchOnlyResetsAndShowLoadsWhenNoCountIsTyped) {
  TVendasVencimentosForm1& v = *pagina_;
  v.StringGrid1A->SetRowCount(4);
  v.StringGrid1A->SetCells(2, 3, "9C");
  v.RadioButton1->SetChecked(true);
  v.RadioButton7->SetChecked(true);
  v.Edit1->SetText("3");
  vendas::Slots().CarregaVencimentos();
  EXPECT_EQ(v.StringGrid1A->RowCount(), 2);
  EXPECT_EQ(v.StringGrid1A->Cells(2, 1), "");
  EXPECT_FALSE(v.RadioButton1->Checked());
  // The reset clears the bank only: the current-account kind chosen stays.
  EXPECT_TRUE(v.RadioButton7->Checked());
  EXPECT_TRUE(v.DBLookupComboBox1->KeyValue().IsNull());
  EXPECT_EQ(v.Edit1->Text(), "");
  EXPECT_EQ(v.RichEdit1->Text(), "");
  v.RadioButton8->SetChecked(true);

  // Shown with no count, a pending NF-e taken up again gets its invoices.
  VendaAtual.LancamentoCarregado = 1;
  VendaAtual.NumeroVendaSelecionada = 500;
  VendaAtual.SituacaoLancamentoAberto = "PNF";
  tela_.Cliente.LancamentoNotaFiscal = true;
  v.PageControl1->SetActivePage(v.TabSheet2);
  v.Show();
  EXPECT_EQ(v.StringGrid1A->Cells(2, 3), "58C");
  EXPECT_TRUE(v.RadioButton8->Checked());
  // Shown on the calculation tab, in "1° Vencimento".
  EXPECT_EQ(v.PageControl1->ActivePage(), v.TabSheet1);
  EXPECT_EQ(v.TabSheet1->Caption(), "Calcular Vencimentos");
  EXPECT_EQ(v.TabSheet2->Caption(), "Informações de Pagamento");
  EXPECT_TRUE(v.ComboBox1->Focused());
  // Its clearing button unticks both kinds and puts the focus on their group.
  ui::testing::Click(v.SpeedButton3);
  EXPECT_FALSE(v.RadioButton7->Checked());
  EXPECT_FALSE(v.RadioButton8->Checked());
  EXPECT_TRUE(dynamic_cast<ui::TWinControl*>(v.RadioButton7->Parent())->Focused());
  // Clearing the billing type: with a second installment the cash types
  // are off.
  v.RadioButton1->SetChecked(true);
  ui::testing::Click(v.SpeedButton2);
  EXPECT_FALSE(v.RadioButton1->Checked());
  EXPECT_FALSE(v.RadioButton3->Enabled());
  v.Hide();
  // With the page gone the slot does nothing.
  pagina_.reset();
  EXPECT_EQ(VendasVencimentosForm1, nullptr);
  vendas::Slots().CarregaVencimentos();
}

// Puts a text into an edit or a combo box as a paste does.
void Cola(ui::TControl* caixa, const std::string& texto) {
  if (auto* e = dynamic_cast<ui::TEdit*>(caixa)) e->SetText(texto);
  if (auto* c = dynamic_cast<ui::TComboBox*>(caixa)) c->SetText(texto);
}

// "Calcular" refuses a box that is not the number it should be, naming the
// box by its caption: the grid and the sale keep what they had.
TEST_F(VencimentosTest, CalcularRefusesLettersInItsNumberBoxesAndKeepsTheGrid) {
  ui::testing::ScriptedDialogs s;
  TVendasVencimentosForm1& v = *pagina_;
  VendaAtual.ValorFaturarVenda = 90;
  VendaAtual.NumeroDocumentoVenda = "12";
  v.Show();
  struct Caso {
    ui::TControl* caixa;
    const char* texto;
    convert::Expected tipo;
    const char* legenda;
  };
  const Caso casos[] = {
      {v.ComboBox1, "trinta", convert::Expected::Integer, "1° Vencimento"},
      {v.ComboBox2, "7 dias", convert::Expected::Integer, "Intervalo de Dias"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.legenda) + ": " + c.texto);
    v.Edit1->SetText("3");
    v.ComboBox1->SetText("30");
    v.ComboBox2->SetText("30");
    v.Edit2->SetText("0");
    v.StringGrid1A->SetCells(2, 1, "9A");
    VendaAtual.QtdeParcelas = 7;
    Cola(c.caixa, c.texto);  // pasted: the box's own key filter never saw it
    s.ClearLog();
    ASSERT_TRUE(ui::testing::Click(v.BitBtn1));
    EXPECT_EQ(s.Texts("error"), (std::vector<std::string>{convert::InvalidValueMessage(
                                    c.texto, c.tipo, std::string("\"") + c.legenda + "\"")}));
    EXPECT_EQ(v.StringGrid1A->Cells(2, 1), "9A");
    EXPECT_EQ(VendaAtual.QtdeParcelas, 7);
  }
  // Letters typed in "Entrada em R$" are kept out by the box itself.
  v.Edit2->SetText("");
  s.ClearLog();
  ui::testing::Type(v.Edit2, "1x");
  EXPECT_EQ(v.Edit2->Text(), "");
  EXPECT_TRUE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
  // Other keys than digits, separators and backspace are refused too.
  v.Edit2->SetText("5");
  s.ClearLog();
  ui::testing::Type(v.Edit2, "\r");
  EXPECT_EQ(v.Edit2->Text(), "");
  EXPECT_TRUE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
  // The same boxes with numbers compute the installments; a down payment
  // that is not a number (pasted) counts 0.
  for (const char* entrada : {"0", "dez", "1,2,3"}) {
    SCOPED_TRACE(entrada);
    v.Edit1->SetText("3");
    v.ComboBox1->SetText("30");
    v.ComboBox2->SetText("30");
    Cola(v.Edit2, entrada);
    s.ClearLog();
    ASSERT_TRUE(ui::testing::Click(v.BitBtn1));
    EXPECT_TRUE(s.Texts("error").empty());
    EXPECT_EQ(VendaAtual.QtdeParcelas, 3);
    EXPECT_EQ(v.StringGrid1A->Cells(2, 1), "12A");
    EXPECT_EQ(v.StringGrid1A->Cells(4, 3), "30,00");
  }
}

// A receipt's installments split its total less the down payment, the
// amount to invoice; a total that is not a number counts 0.
TEST_F(VencimentosTest, AReceiptSplitsItsTotalLessTheDownPayment) {
  TVendasVencimentosForm1& v = *pagina_;
  v.Recibo = true;
  VendaAtual.ValorFaturarVenda = 999;
  struct Caso {
    const char* total;
    const char* entrada;
    const char* parcelas;
    double faturar;
    std::vector<const char*> valores;
  };
  const Caso casos[] = {
      {"100,00", "20", "2", 80, {"40,00", "40,00"}},
      {"90,00", "0", "2", 90, {"45,00", "45,00"}},
      {"cem", "0", "2", 0, {"0,00", "0,00"}},
      // The last installment takes the rounding's rest: the three add up to
      // the total less the down payment, which comes off once.
      {"100,00", "20", "3", 80, {"26,67", "26,67", "26,66"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.total) + " in " + c.parcelas);
    v.TotalRecibo = c.total;
    v.Edit1->SetText(c.parcelas);
    v.ComboBox1->SetText("30");
    v.ComboBox2->SetText("30");
    v.Edit2->SetText(c.entrada);
    ASSERT_TRUE(ui::testing::Click(v.BitBtn1));
    EXPECT_DOUBLE_EQ(VendaAtual.ValorFaturarVenda, c.faturar);
    ASSERT_EQ(v.StringGrid1A->RowCount(), static_cast<int>(c.valores.size()) + 1);
    for (int r = 1; r <= static_cast<int>(c.valores.size()); ++r)
      EXPECT_EQ(v.StringGrid1A->Cells(4, r), c.valores[static_cast<std::size_t>(r - 1)]) << r;
  }
}

// "Calcular" with a count of 0 after a build of three: no installment of the
// earlier build stays in the grid for the storing to read.
// A receipt of 90,00 in three installments of 30 days, built by "Calcular".
bool TresParcelasDoRecibo(TVendasVencimentosForm1& v) {
  v.Recibo = true;
  v.TotalRecibo = "90,00";
  v.ComboBox1->SetText("30");
  v.ComboBox2->SetText("30");
  v.Edit2->SetText("0");
  v.Edit1->SetText("3");
  return ui::testing::Click(v.BitBtn1);
}

// A count that is no number (pasted, or too large for an integer) counts 0
// the same way, without an error.
TEST_F(VencimentosTest, ACountOfZeroLeavesNoInstallmentOfTheLastBuild) {
  for (const char* contagem : {"0", "abc", "2,5", "99999999999", "-3"}) {
    SCOPED_TRACE(contagem);
    ui::testing::ScriptedDialogs s;
    TVendasVencimentosForm1& v = *pagina_;
    ASSERT_TRUE(TresParcelasDoRecibo(v));
    ASSERT_EQ(v.StringGrid1A->Cells(4, 1), "30,00");
    v.Edit1->SetText(contagem);  // pasted: the box's own key filter never saw it
    s.ClearLog();
    ASSERT_TRUE(ui::testing::Click(v.BitBtn1));
    EXPECT_TRUE(s.Texts("error").empty());
    for (int r = 1; r < v.StringGrid1A->RowCount(); ++r)
      for (int c = 1; c < 6; ++c) EXPECT_EQ(v.StringGrid1A->Cells(c, r), "") << r << "," << c;
    EXPECT_EQ(v.StringGrid1A->Cells(1, 0), "Parcela");
    EXPECT_EQ(v.StringGrid1A->RowCount(), 1) << "the header row only";
    EXPECT_EQ(VendaAtual.QtdeParcelas, 0);
    EXPECT_TRUE(v.Ler().Parcelas.empty());
  }
}

// An installment whose number the user cleared is still an installment: the
// storing receives every row of the grid.
TEST_F(VencimentosTest, AnInstallmentWithItsNumberClearedIsStillRead) {
  TVendasVencimentosForm1& v = *pagina_;
  ASSERT_TRUE(TresParcelasDoRecibo(v));
  v.StringGrid1A->SetCells(2, 2, "");
  const auto lidas = v.Ler().Parcelas;
  ASSERT_EQ(lidas.size(), 3u);
  EXPECT_EQ(lidas[1].Numero, "");
  EXPECT_EQ(lidas[1].Valor, "30,00");
}

// The grid's cells are edited: "Vencimento" under the date mask, every
// typed character upper-cased.
TEST_F(VencimentosTest, GridCellsAreEditedWithTheDateMaskAndInUpperCase) {
  TVendasVencimentosForm1& v = *pagina_;
  VendaAtual.ValorFaturarVenda = 100;
  VendaAtual.NumeroDocumentoVenda = "12";
  v.Show();
  v.Edit1->SetText("2");
  v.ComboBox1->SetText("30");
  v.ComboBox2->SetText("30");
  ASSERT_TRUE(ui::testing::Click(v.BitBtn1));
  EXPECT_TRUE(v.StringGrid1A->HasOption(ui::goEditing));
  EXPECT_EQ(v.StringGrid1A->EditMaskOf(3, 1), "!99/99/0000;1;_");
  EXPECT_EQ(v.StringGrid1A->EditMaskOf(5, 1), "");
  // The editor of a "Vencimento" cell takes the date mask; typing in the
  // grid goes through upper case.
  QTableWidget* t = v.StringGrid1A->Table();
  auto editor = [t]() -> QLineEdit* {
    for (QLineEdit* e : t->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  };
  v.StringGrid1A->SetCells(3, 2, "");
  t->setCurrentCell(2, 3);
  QLineEdit* data = editor();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text().toStdString(), "__/__/____");
  t->setCurrentCell(1, 5);
  QLineEdit* dia = editor();
  ASSERT_NE(dia, nullptr);
  dia->clear();
  for (char c : std::string("seg")) {
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(dia, &ev);
  }
  EXPECT_EQ(dia->text().toStdString(), "SEG");
  // Accented letters too, whatever the process locale (an installation
  // started without LANG runs under "C").
  const std::string antes = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C");
  struct Volta {
    std::string l;
    ~Volta() { std::setlocale(LC_CTYPE, l.c_str()); }
  } volta{antes};
  dia->clear();
  for (const QString c : {QStringLiteral("ç"), QStringLiteral("é"), QStringLiteral("ã")}) {
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
    QApplication::sendEvent(dia, &ev);
  }
  EXPECT_EQ(dia->text().toStdString(), "ÇÉÃ");
}

}  // namespace
}  // namespace quinvo::sales::entry
