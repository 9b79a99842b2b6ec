// The current-account window's entries: the new entry tab, the expense and
// revenue picks, the deletion, the function keys over the month (F2, F4,
// F5, F6, F7) and the postponing of a future entry.
#include "finance/ledger/tests/conta_corrente_form_fixture.h"

namespace quinvo::finance {
namespace {

// Walks one open form through its refusals in order: no ledger chosen, neither debit nor credit
// filled, impossible due date. Then it posts. The row count stays at zero after the amount
// refusal, and the final listing has exactly three rows, so it also shows that the refused clicks
// left nothing behind.
TEST_F(ContaCorrenteFormTest, NewEntryTabChecksAndPosts) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  EXPECT_EQ(s.LastText(), "É necessário selecionar o tipo de lançamento!");
  EscolheBanco5();
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  EXPECT_EQ(f->PageControl1->ActivePage(), f->TabNovos);
  ASSERT_TRUE(t::Click(f->ButtonLancar));
  EXPECT_EQ(s.LastText(), "É necessário ser um lançamento de débito ou crédito!");
  EXPECT_EQ(Count("ContaCorrente"), 0);
  // Typed digits fill the amount from the cents upwards: "1" reads 0,01 and "15000" reads 150,00.
  // Tests that type an amount have to give it in cents.
  t::Type(f->EditCredito, "1");
  EXPECT_EQ(f->EditCredito->Text(), "0,01");
  t::Type(f->EditDebito, "15000");
  EXPECT_EQ(f->EditDebito->Text(), "150,00");
  // Debit and credit exclude each other: typing the debit put the credit, 0,01 a moment ago, back
  // to 0,00.
  EXPECT_EQ(f->EditCredito->Text(), "0,00");
  t::Type(f->EditDescricao, "aluguel");
  f->MaskEditDataVencto->SetText("31/02/2025");
  ASSERT_TRUE(t::Click(f->ButtonLancar));
  EXPECT_EQ(s.LastText(), "Data de vencimento inválida! Verifique e tente novamente.");
  f->MaskEditDataVencto->SetText("10/01/2025");
  // Leaving the history with "PAGO À VISTA" ticks paid.
  t::FocusTo(f->ComboBoxHistorico);
  f->ComboBoxHistorico->SetText("PAGO À VISTA");
  t::FocusTo(f->EditDocumento);
  EXPECT_TRUE(f->CheckBoxPago->Checked());
  t::Tick(f->CheckBoxRepetir);
  // The instalments dialog is opened by the posting click, not by the tick on the repeat box, so
  // its handler is queued after the tick and before ButtonLancar is clicked. Edit1 takes the
  // number of instalments (3) and Edit2 the days between them (15).
  s.Modal<TContaCorrenteQtdeMesesForm1>([&](TContaCorrenteQtdeMesesForm1& d) {
    t::Type(d.Edit1, "3");
    t::Type(d.Edit2, "15");
    Screen(&d, "ContaCorrenteQtdeMesesForm1");
    t::Click(d.BitBtn1);
  });
  Screen(f, "ContaCorrenteForm1_NovosLancamentos");
  ASSERT_TRUE(t::Click(f->ButtonLancar));
  // Column gives one string per row with the fields joined by "|". Due dates step 15 days from
  // 10/01: 25/01, then 09/02. Each instalment carries the full 150, not a third of it, and is paid
  // on its own due date. The description typed in lower case is stored in capitals with the "PARC
  // n/3" suffix.
  EXPECT_EQ(Column("SELECT Descricao, DataVencto, Pago, DataPagto, Debito, Historico FROM ContaCorrente ORDER BY "
                   "NumLancamento"),
            (std::vector<std::string>{"ALUGUEL - PARC 1/3|10/01/2025|S|10/01/2025|150|PAGO À VISTA",
                                      "ALUGUEL - PARC 2/3|25/01/2025|S|25/01/2025|150|PAGO À VISTA",
                                      "ALUGUEL - PARC 3/3|09/02/2025|S|09/02/2025|150|PAGO À VISTA"}));
  // The tab is reset; the working month is today's again.
  EXPECT_EQ(f->EditDescricao->Text(), "");
  EXPECT_EQ(f->EditDebito->Text(), "0,00");
  EXPECT_FALSE(f->CheckBoxRepetir->Checked());
  EXPECT_EQ(f->MesTrabalho(), (MesAno{3, 2025}));
  s.ExpectAllUsed();
}

// The required fields depend on the kind of ledger. The free ledger is refused twice, each time
// with a single field missing, while bank 5 accepts an entry with just an amount. The second half
// covers errors raised by the number converter and by the database, which must reach the user
// without adding a row.
TEST_F(ContaCorrenteFormTest, TheFreeLedgerNeedsBothDatesAndADescriptionABankDoesNot) {
  ScriptedDialogs s;
  Abre();
  const std::string longa =
      "É necessário selecionar um banco ou lançamento livre, preencher a data de lançamento e vencimento e a "
      "descrição do lançamento!";
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  t::Type(f->EditDebito, "500");
  // Here the launch date alone is missing, since the description is filled on the next line.
  // Further down the date is restored and the description cleared, so that each field is shown to
  // be required by itself. Both cases give the same message.
  f->MaskEditDataLanc->SetText("");
  t::Type(f->EditDescricao, "cafe");
  ASSERT_TRUE(t::Click(f->ButtonLancar));
  EXPECT_EQ(s.LastText(), longa);
  f->MaskEditDataLanc->SetText("10/03/2025");
  f->EditDescricao->Clear();
  ASSERT_TRUE(t::Click(f->ButtonLancar));
  EXPECT_EQ(s.LastText(), longa);
  EXPECT_EQ(Count("ContaCorrente"), 0);
  // A chosen bank posts without a description.
  ASSERT_TRUE(t::Click(f->SpeedButtonListagem));
  EscolheBanco5();
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  t::Type(f->EditDebito, "500");
  ASSERT_TRUE(t::Click(f->ButtonLancar));
  // The result reads bank 5 and debit 5: "500" was typed as cents, so 5,00 was posted.
  EXPECT_EQ(Column("SELECT NumBanco, Debito FROM ContaCorrente"), (std::vector<std::string>{"5|5"}));
  // An amount with thousand points posts whole.
  t::Type(f->EditDebito, "123456");
  EXPECT_EQ(f->EditDebito->Text(), "1.234,56");
  ASSERT_TRUE(t::Click(f->ButtonLancar));
  // MAX picks out the new row because the earlier one holds only 5. The point in "1.234,56" has to
  // be taken as a thousands mark and the comma as the decimal one for 1234.56 to be stored.
  EXPECT_EQ(Number("SELECT MAX(Debito) FROM ContaCorrente"), 1234.56);
  // An unreadable amount reaches the user as the converter's error, nothing posted.
  f->EditDebito->SetText("12a");
  t::Click(f->ButtonLancar);
  EXPECT_EQ(s.LastText(), "Erro ao converter \"12a\" para valor decimal.");
  EXPECT_EQ(Count("ContaCorrente"), 2);
  // A history longer than its column reaches the user as the database's error, nothing posted.
  f->EditDebito->SetText("5,00");
  f->ComboBoxHistorico->SetText(std::string(25, 'H'));
  // The wording of the database's error is not fixed here. The test keeps the last text, still the
  // converter's error about "12a", and just requires that another one has replaced it.
  const std::string antes = s.LastText();
  t::Click(f->ButtonLancar);
  EXPECT_NE(s.LastText(), antes);
  EXPECT_EQ(Count("ContaCorrente"), 2);
  s.ExpectAllUsed();
}

// Choosing an expense takes two dialogs in a row: a menu that asks for expense or revenue, then
// the list of names. The handlers are queued in the order the dialogs open, before the click that
// starts them.
TEST_F(ContaCorrenteFormTest, PickingAnExpenseFillsDocumentAndDescription) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadDespesas (CodDespesa, Despesa) VALUES (12, 'ALUGUEL')");
  Exec("INSERT INTO CadDespesas (CodDespesa, Despesa) VALUES (13, 'AGUA')");
  Abre();
  EscolheBanco5();
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  // Closing the menu ends the pick, so no handler for the name list is queued in this round.
  s.Modal<TContaCorrenteMenuSelectDespRecForm1>([&](TContaCorrenteMenuSelectDespRecForm1& d) {
    Screen(&d, "ContaCorrenteMenuSelectDespRecForm1");
    t::CloseForm(&d);  // nothing chosen: the fields stay
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonDespRec));
  EXPECT_EQ(f->EditDocumento->Text(), "");
  s.Modal<TContaCorrenteMenuSelectDespRecForm1>([&](TContaCorrenteMenuSelectDespRecForm1& d) {
    t::Click(d.RadioButtonDespesas);
    t::Click(d.BitBtn1);
  });
  s.Modal<TContaCorrenteSelectDespesasForm1>([&](TContaCorrenteSelectDespesasForm1& d) {
    EXPECT_EQ(d.ComboBox1->Items().Count(), 2);
    EXPECT_EQ(d.ComboBox1->ItemIndex(), -1);  // the shared name list opens with nothing picked
    Screen(&d, "ContaCorrenteSelectNomeForm1");
    t::Pick(d.ComboBox1, "ALUGUEL");
    Screen(&d, "ContaCorrenteSelectDespesasForm1");
    t::Click(d.BitBtn1);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonDespRec));
  // The code of the chosen row (12) goes into the document field and its name into the
  // description.
  EXPECT_EQ(f->EditDocumento->Text(), "12");
  EXPECT_EQ(f->EditDescricao->Text(), "ALUGUEL");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, PickingARevenueFillsDocumentAndDescription) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadReceitas (CodReceita, Receita) VALUES (9, 'SERVICOS')");
  Exec("INSERT INTO CadReceitas (CodReceita, Receita) VALUES (4, 'ALUGUEIS')");
  Abre();
  EscolheBanco5();
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  // Queues the menu's handler for one opening, choosing revenues. It must be called before each
  // click on SpeedButtonDespRec, and the handler for the list of revenues must be queued after it,
  // because the menu comes up first.
  auto receitas = [&] {
    s.Modal<TContaCorrenteMenuSelectDespRecForm1>([&](TContaCorrenteMenuSelectDespRecForm1& d) {
      t::Click(d.RadioButtonReceitas);
      t::Click(d.BitBtn1);
    });
  };
  // "OK" with no name picked: the fields stay.
  receitas();
  s.Modal<TContaCorrenteSelectReceitasForm1>([&](TContaCorrenteSelectReceitasForm1& d) { t::Click(d.BitBtn1); });
  ASSERT_TRUE(t::Click(f->SpeedButtonDespRec));
  EXPECT_EQ(f->EditDocumento->Text(), "");
  receitas();
  s.Modal<TContaCorrenteSelectReceitasForm1>([&](TContaCorrenteSelectReceitasForm1& d) {
    // The count is asserted, not merely expected, because the next line indexes the list. Inside a
    // handler a failed ASSERT leaves the lambda alone; the test body goes on after the dialog.
    ASSERT_EQ(d.ComboBox1->Items().Count(), 2);
    EXPECT_EQ(d.ComboBox1->Items()[0], "ALUGUEIS");  // in name order
    t::Pick(d.ComboBox1, "SERVICOS");
    Screen(&d, "ContaCorrenteSelectReceitasForm1");
    t::Click(d.BitBtn1);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonDespRec));
  EXPECT_EQ(f->EditDocumento->Text(), "9");
  EXPECT_EQ(f->EditDescricao->Text(), "SERVICOS");
  s.ExpectAllUsed();
}

// Covers both answers to the confirmation. The month's balance row is inserted by hand with -5,
// matching the single debit of 5, so that its removal along with the entry can be seen.
TEST_F(ContaCorrenteFormTest, DeleteAsksAndDropsTheMonthRow) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 5, 0);
  Exec("INSERT INTO Saldo (CodEmpresa, NumBanco, Mes, Ano, SaldoInicial, Saldo) VALUES (1, 5, 3, 2025, 0, -5)");
  Abre();
  EscolheBanco5();
  s.Question("Confirma a exclusão do lançamento selecionado?").Answer(IDCANCEL);
  ASSERT_TRUE(t::Click(f->ButtonExcluir));
  EXPECT_EQ(Count("ContaCorrente"), 1);
  // A question queued without Answer is confirmed, so this time the entry goes. March has no
  // entries left, and its Saldo row is expected to go too instead of staying with a zero balance.
  s.Question("Confirma a exclusão do lançamento selecionado?");
  ASSERT_TRUE(t::Click(f->ButtonExcluir));
  EXPECT_EQ(Count("ContaCorrente"), 0);
  EXPECT_EQ(Count("Saldo"), 0);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F2RecomputesTheMonthAndKeepsTheEntry) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 0, 100);
  Lanca({2025, 3, 12}, 30, 0);
  Abre();
  EscolheBanco5();
  // The cursor rests on the last row once the listing opens. Moving to the first row makes a kept
  // selection distinguishable from one that a reload simply put back on the last row.
  f->ZQuery1->First();
  const int n = f->LancamentoSelecionado();
  t::Key(f, VK_F2, {ssCtrl});
  // Starting from an opening balance of 0, the credit of 100 less the debit of 30 gives 70. No
  // Saldo row was inserted by the test, so the recomputation has to create it. The label shows the
  // opening balance, not the 70.
  EXPECT_EQ(Value("SELECT SaldoInicial, Saldo FROM Saldo"), "0|70");
  EXPECT_EQ(f->LancamentoSelecionado(), n);
  EXPECT_EQ(f->LabelSaldo->Caption(), "Saldo Inicial = R$ 0,00");
  s.ExpectAllUsed();
}

// The batch payment opens two dialogs in turn, the choice of operation and then the period. One
// entry is due inside the period and the other a single day after its end, so the test pins the
// upper limit as well as the effect on the matching invoice.
TEST_F(ContaCorrenteFormTest, F7PaysThePeriodAndShowsItsWholeMonth) {
  ScriptedDialogs s;
  Lanca({2025, 3, 20}, 0, 80, 5, "N", "77-1");
  Lanca({2025, 4, 11}, 0, 80, 5, "N", "77-2");
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroFat, Pago) VALUES (1, '77-1', 'N')");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteLoteForm1>([&](TContaCorrenteLoteForm1& d) {
    EXPECT_EQ(d.ComboBox1->Text(), "PAGTO EM LOTE");
    EXPECT_TRUE(d.RadioButton1->Focused());
    EXPECT_FALSE(d.RadioButton1->Checked());
    t::Click(d.RadioButton1);
    Screen(&d, "ContaCorrenteLoteForm1");
    t::Click(d.BitBtn1);
  });
  s.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& d) {
    // The period runs from 15/03 to 10/04. Entry 77-1, due on 20/03, falls inside it; 77-2, due on
    // 11/04, misses it by one day and must stay unpaid.
    t::Type(d.MaskEdit1, "15032025");
    t::Type(d.MaskEdit2, "10042025");
    d.SetModalResult(mrOk);
  });
  t::Key(f, VK_F7);
  EXPECT_EQ(Value("SELECT Pago FROM ContaCorrente WHERE NumDocumento = '77-1'"), "S");
  EXPECT_EQ(Value("SELECT Pago FROM ContaCorrente WHERE NumDocumento = '77-2'"), "N");
  // The invoice is found through its number, which equals the entry's document number "77-1". It
  // is marked paid with the entry's credit of 80.
  EXPECT_EQ(Value("SELECT Pago, ValorPagto FROM CtrlFaturamento"), "S|80");
  EXPECT_EQ(Count("TabOpSistema", "Operacao STARTING WITH 'MUDOU P/ PAGO '"), 1);
  // The dates typed were 15/03 and 10/04, yet the shared period form ends up on the whole month of
  // the start date. Code that reads this form after F7 therefore sees 01/03 to 31/03, and the
  // listing title follows it.
  EXPECT_EQ(core::PeriodoForm1->MaskEdit1->Text(), "01/03/2025");
  EXPECT_EQ(core::PeriodoForm1->MaskEdit2->Text(), "31/03/2025");
  EXPECT_EQ(f->LabelTitulo->Caption(), "RECEITAS E DESPESAS BASEADO NO PERÍODO DE 01/03/2025 À 31/03/2025");

  // F8 refuses a day that does not exist and keeps the title.
  s.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& d) {
    // The start date is valid and just the end date is impossible, so the message must name the
    // end date.
    t::Type(d.MaskEdit1, "01022025");
    t::Type(d.MaskEdit2, "31022025");
    d.SetModalResult(mrOk);
  });
  t::Key(f, VK_F8);
  EXPECT_EQ(s.LastText(), "Data fim inválida! Verifique e tente novamente.");
  EXPECT_EQ(f->LabelTitulo->Caption(), "RECEITAS E DESPESAS BASEADO NO PERÍODO DE 01/03/2025 À 31/03/2025");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F7ChangesTheDueDatesOfTheChosenEntries) {
  ScriptedDialogs s;
  std::vector<std::string> saldos;
  // Creates V1 to V5 in bank 5, due on 1 to 5 March. The string built for the document number is a
  // temporary, so the pointer from c_str() is valid only until this call returns.
  for (int d = 1; d <= 5; ++d) Lanca({2025, 3, d}, 1, 0, 5, "N", ("V" + std::to_string(d)).c_str());
  // 121128 is the ledger number of free entries. This row falls in the same month as the others,
  // so it is the ledger number and not the date that must keep it out of the dialog.
  Lanca({2025, 3, 6}, 1, 0, 121128, "N", "LIVRE");
  Abre();
  EscolheBanco5();
  EscolheVencimentosEmLote(s);
  s.Modal<TContaCorrenteAlterDataVencForm1>([&](TContaCorrenteAlterDataVencForm1& d) {
    EXPECT_EQ(d.ZQuery1->RecordCount(), 5);  // bank 5 only
    // Placed on the work area, 14 pixels above its centre.
    EXPECT_EQ(d.Top(), ui::Screen->WorkAreaTop() + (ui::Screen->WorkAreaHeight() - d.Height()) / 2 - 14);
    // The dialog stays open after a refusal, so a single handler can go through the blank date,
    // the impossible date and the valid one.
    t::Click(d.BitBtn1);
    EXPECT_EQ(s.LastText(), "É necessário preencher a nova data de vencimento!");
    // Row indexes start at zero, so 0 to 3 are V1 to V4. V5 is listed but not selected, and its
    // due date must survive.
    t::SelectRows(d.DBGrid1, {0, 1, 2, 3});
    t::Type(d.MaskEdit1, "31022026");
    t::Click(d.BitBtn1);
    EXPECT_EQ(s.LastText(), "Data de vencimento inválida! Verifique e tente novamente.");
    d.MaskEdit1->SetText("10/08/2026");
    Screen(&d, "ContaCorrenteAlterDataVencForm1");
    // The balances are read just before OK, inside the dialog, so that a change made while the
    // window was opening or the ledger was being chosen cannot be mistaken for the dialog's doing.
    saldos = Column("SELECT * FROM Saldo ORDER BY Ano, Mes");
    t::Click(d.BitBtn1);
    // The dialog moves the due dates alone: no month row is recomputed or added.
    EXPECT_EQ(Column("SELECT * FROM Saldo ORDER BY Ano, Mes"), saldos);
  });
  t::Key(f, VK_F7);
  // Four rows moved, one for each selected line. V5 was left out by the selection and LIVRE by the
  // ledger filter, so both keep their dates in March.
  EXPECT_EQ(Count("ContaCorrente", "DataVencto = '2026-08-10'"), 4);
  EXPECT_EQ(Value("SELECT DataVencto FROM ContaCorrente WHERE NumDocumento = 'V5'"), "05/03/2025");
  EXPECT_EQ(Value("SELECT DataVencto FROM ContaCorrente WHERE NumDocumento = 'LIVRE'"), "06/03/2025");
  s.ExpectAllUsed();
}

// The counterpart of the bank case: with the free ledger chosen, the bank entry must be missing
// from the dialog and the two free ones listed.
TEST_F(ContaCorrenteFormTest, F7DueDatesOfTheFreeLedgerListOnlyItsEntries) {
  ScriptedDialogs s;
  Lanca({2025, 3, 3}, 1, 0, 5, "N", "", "BANCO");
  Lanca({2025, 3, 4}, 2, 0, 121128, "N", "", "LIVRE 1");
  Lanca({2025, 3, 5}, 3, 0, 121128, "N", "", "LIVRE 2");
  Abre();
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  EscolheVencimentosEmLote(s);
  s.Modal<TContaCorrenteAlterDataVencForm1>([&](TContaCorrenteAlterDataVencForm1& d) {
    ASSERT_EQ(d.ZQuery1->RecordCount(), 2);
    for (d.ZQuery1->First(); !d.ZQuery1->Eof(); d.ZQuery1->Next())
      EXPECT_EQ(d.ZQuery1->FieldByName("NumBanco")->AsInteger(), 121128);
    // Index 1 is the second of the two listed rows, LIVRE 2, due on 05/03. LIVRE 1 stays
    // unselected, which is why exactly one row must have the new date afterwards.
    t::SelectRows(d.DBGrid1, {1});
    t::Type(d.MaskEdit1, "10082026");
    t::Click(d.BitBtn1);
  });
  t::Key(f, VK_F7);
  EXPECT_EQ(Value("SELECT Descricao FROM ContaCorrente WHERE DataVencto = '2026-08-10'"), "LIVRE 2");
  EXPECT_EQ(Count("ContaCorrente", "DataVencto = '2026-08-10'"), 1);
  s.ExpectAllUsed();
}

// Goes through three states: no ledger chosen, the free ledger with nothing to transfer, and the
// new entry tab in front. The first two answer the key with a message; in the third the key does
// nothing at all.
TEST_F(ContaCorrenteFormTest, KeysNeedALedgerAndTheListingTab) {
  ScriptedDialogs s;
  Abre();
  t::Key(f, VK_F3, {ssCtrl});
  EXPECT_EQ(s.LastText(), "É necessário selecionar um tipo de lançamento!");
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  t::Key(f, VK_F5);
  EXPECT_EQ(s.LastText(), "Não existe lançamentos e nem saldo para transferência!");
  // The log still holds the two earlier messages. It is emptied here so that anything F3 might say
  // on the new entry tab would be the sole content.
  s.ClearLog();
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  t::Key(f, VK_F3);
  EXPECT_TRUE(s.Log().empty());
  s.ExpectAllUsed();
}

// A failed period must not cost the user the batch dialog. The addresses of the dialogs shown by
// the two F7 presses are compared, which proves that the second press brings up the same form
// object.
TEST_F(ContaCorrenteFormTest, F7KeepsTheBatchDialogAfterABadPeriodDate) {
  ScriptedDialogs s;
  Abre();
  EscolheBanco5();
  TContaCorrenteLoteForm1* primeiro = nullptr;
  s.Modal<TContaCorrenteLoteForm1>([&](TContaCorrenteLoteForm1& d) {
    primeiro = &d;
    t::Click(d.RadioButton1);
    t::Click(d.BitBtn1);
  });
  s.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& d) {
    // The end date is a real day and the start date is not, so the message must speak of the
    // start.
    t::Type(d.MaskEdit1, "31022025");
    t::Type(d.MaskEdit2, "10032025");
    d.SetModalResult(mrOk);
  });
  t::Key(f, VK_F7);
  EXPECT_EQ(s.LastText(), "Data início inválida! Verifique e tente novamente.");
  TContaCorrenteLoteForm1* segundo = nullptr;
  s.Modal<TContaCorrenteLoteForm1>([&](TContaCorrenteLoteForm1& d) {
    segundo = &d;
    t::CloseForm(&d);
  });
  t::Key(f, VK_F7);
  EXPECT_EQ(segundo, primeiro);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F4RedeemsFutureEntriesIntoTheBank) {
  ScriptedDialogs s;
  // Makes F1, F2 and F3, due on 21, 22 and 23 March. Each entry gets a document row tied to it by
  // NumLancamento, as the second statement copies the number the database gave the first.
  for (int i = 1; i <= 3; ++i) {
    Exec("INSERT INTO ContaCorrenteFut (NumBanco, CodEmpresa, DataLanc, DataVencto, NumDocumento, Descricao, Debito, "
         "Credito, Transferido) VALUES (121721, 1, '2025-03-01', '2025-03-2" +
         std::to_string(i) + "', 'F" + std::to_string(i) + "', 'FUTURO', 10, 0, 'N')");
    Exec("INSERT INTO ContaCorrenteDocFut (NumLancamento, CodEmpresa, DataVencto, NumDocumento) SELECT NumLancamento, "
         "1, DataVencto, NumDocumento FROM ContaCorrenteFut WHERE NumDocumento = 'F" +
         std::to_string(i) + "'");
  }
  // A ledger entry that happens to carry the number of a future one.
  Exec("INSERT INTO ContaCorrente (NumLancamento, NumBanco, CodEmpresa, DataVencto, Debito) SELECT MIN(NumLancamento), "
       "5, 1, '2025-03-05', 1 FROM ContaCorrenteFut");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteFuturosForm1>([&](TContaCorrenteFuturosForm1& d) {
    EXPECT_EQ(d.ZQuery1->RecordCount(), 3);
    // All three are selected for redemption, but the ledger row inserted above already uses the
    // lowest number, which is F1's. F1 therefore cannot be moved under its own number, while F2
    // and F3 can.
    t::SelectRows(d.DBGrid1, {0, 1, 2});
    Screen(&d, "ContaCorrenteFuturosForm1");
    t::Click(d.ButtonResgatar);
  });
  t::Key(f, VK_F4);
  // The future entry whose number the ledger entry holds stays, with its document row.
  EXPECT_EQ(Column("SELECT NumDocumento FROM ContaCorrenteFut"), (std::vector<std::string>{"F1"}));
  // The document rows follow their entries: one stays with F1 and two move. A mismatch between
  // these counts and the entries would mean that a document had been separated from its entry.
  EXPECT_EQ(Count("ContaCorrenteDocFut"), 1);
  EXPECT_EQ(Count("ContaCorrenteDoc"), 2);
  // The redeemed entries leave the future ledger's number 121721 behind and take bank 5 with its
  // code 001, still unpaid. The colliding ledger row has no description, so the filter on 'FUTURO'
  // leaves it out.
  EXPECT_EQ(Column("SELECT NumBanco, CodBanco, Pago FROM ContaCorrente WHERE Descricao = 'FUTURO'"),
            (std::vector<std::string>{"5|001|N", "5|001|N"}));
  EXPECT_EQ(Count("ContaCorrenteDoc d JOIN ContaCorrente c ON c.NumLancamento = d.NumLancamento",
                  "c.Descricao = 'FUTURO'"),
            2);
  // The program's number of the last ledger row written is the last one redeemed.
  EXPECT_EQ(NumLancamentoPrevisto, Number("SELECT MAX(NumLancamento) FROM ContaCorrente WHERE Descricao = 'FUTURO'"));
  // The window reported the redemption.
  EXPECT_EQ(TMD_Comum::ResultadoDialogo, 1);
  s.ExpectAllUsed();
}

// Runs the whole deletion inside one opening of the dialog, first with nothing listed and then
// with two entries. On the empty list the question is still asked, and confirming it must leave
// the query open.
TEST_F(ContaCorrenteFormTest, DeletingAFutureEntryAsksFirstEvenWithAnEmptyList) {
  ScriptedDialogs s;
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteFuturosForm1>([&](TContaCorrenteFuturosForm1& d) {
    ASSERT_TRUE(d.ZQuery1->IsEmpty());
    s.Question("Confirma a exclusão do lançamento selecionado?");
    t::Click(d.ButtonExcluir);
    EXPECT_TRUE(d.ZQuery1->Active());
    // Two entries: Cancel keeps both; OK drops the one under the cursor only,
    // with its document row.
    for (const char* doc : {"F1", "F2"}) {
      Exec(std::string("INSERT INTO ContaCorrenteFut (NumBanco, CodEmpresa, DataLanc, DataVencto, NumDocumento, "
                       "Descricao, Debito, Credito, Transferido) VALUES (121721, 1, '2025-03-01', '2025-03-20', '") +
           doc + "', 'FUTURO', 10, 0, 'N')");
      Exec(std::string("INSERT INTO ContaCorrenteDocFut (NumLancamento, CodEmpresa, DataVencto, NumDocumento) SELECT "
                       "NumLancamento, 1, DataVencto, NumDocumento FROM ContaCorrenteFut WHERE NumDocumento = '") +
           doc + "'");
    }
    // The rows were inserted behind the open query, so it has to be closed and opened again before
    // it lists them.
    d.ZQuery1->Close();
    d.ZQuery1->Open();
    // Both rows are selected and then the cursor is put on the first one. Deletion has to follow
    // the cursor and ignore the multiple selection, or both entries would disappear.
    t::SelectRows(d.DBGrid1, {0, 1});
    d.ZQuery1->First();
    // The two entries share a due date, so their order in the list is not taken for granted. The
    // document under the cursor is read here, and the other one is expected to survive.
    const std::string sob_cursor = d.ZQuery1->FieldByName("NumDocumento")->AsString();
    s.Question("Confirma a exclusão do lançamento selecionado?").Answer(IDCANCEL);
    t::Click(d.ButtonExcluir);
    EXPECT_EQ(Count("ContaCorrenteFut"), 2);
    s.Question("Confirma a exclusão do lançamento selecionado?");
    t::Click(d.ButtonExcluir);
    EXPECT_EQ(Column("SELECT NumDocumento FROM ContaCorrenteFut"),
              (std::vector<std::string>{sob_cursor == "F1" ? "F2" : "F1"}));
    EXPECT_EQ(Count("ContaCorrenteDocFut"), 1);
    EXPECT_EQ(d.ZQuery1->RecordCount(), 1);
    t::CloseForm(&d);
  });
  t::Key(f, VK_F4);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, AfterF4TheListingShowsTheMonthItRecomputed) {
  ScriptedDialogs s;
  // The end of the period is moved to the end of April before the window opens, so that the first
  // listing covers March and April and shows two rows.
  core::PeriodoForm1->MaskEdit2->SetText("30/04/2025");
  Lanca({2025, 3, 10}, 5, 0);
  Lanca({2025, 4, 10}, 0, 8);
  Abre();
  EscolheBanco5();
  ASSERT_EQ(f->ZQuery1->RecordCount(), 2);
  // The cursor rests on the last row, April's: that month is recomputed and listed.
  s.Modal<TContaCorrenteFuturosForm1>([&](TContaCorrenteFuturosForm1& d) { t::CloseForm(&d); });
  t::Key(f, VK_F4);
  ASSERT_EQ(f->ZQuery1->RecordCount(), 1);
  EXPECT_EQ(f->ZQuery1->FieldByName("DataVencto")->AsString(), "10/04/2025");
  // The expected balance is April's credit of 8. March's debit of 5 is not carried into it, which
  // would have given 3.
  EXPECT_EQ(f->ZQuery1->FieldByName("Saldo")->AsFloat(), 8);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F6MaintenanceShowsTheFilledAmountsAsMoney) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 0, 1234.56, 5, "N", "90-1");
  // There is no WHERE because the table holds just the entry created above. The values have
  // thousands and a fraction, so that both the point and the comma of the money format are
  // exercised.
  Exec("UPDATE ContaCorrente SET ValorPagto = 2000, Acrescimos = 15000.5");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteManutForm1>([&](TContaCorrenteManutForm1& d) {
    EXPECT_EQ(d.Edit3->Text(), "1.234,56");
    EXPECT_EQ(d.Edit4->Text(), "2.000,00");
    EXPECT_EQ(d.Edit5->Text(), "15.000,50");
    // The additions moved to "Valor Pagto" on leaving "Histórico" are shown
    // as money too.
    t::FocusTo(d.ComboBox1);
    d.ComboBox1->SetText("PAGO NO VENCTO");
    t::FocusTo(d.Edit1);
    // The additions of 15.000,50 replace the 2.000,00 that was there; the two are not summed. The
    // move happens on leaving the history box, which is why the focus is put into it first and
    // then taken to another field.
    EXPECT_EQ(d.Edit4->Text(), "15.000,50");
    EXPECT_EQ(d.Edit5->Text(), "0,00");
    t::CloseForm(&d);
  });
  t::Key(f, VK_F6);
  s.ExpectAllUsed();
}

// "Lançamento PAGO?" asks for a history only when the user ticks it with
// none; clearing it by hand, or ticking it with a history, asks nothing.
TEST_F(ContaCorrenteFormTest, F6MaintenanceAsksForAHistoryOnlyWhenPaidIsTickedWithoutOne) {
  ScriptedDialogs s;
  // The entry starts as paid ("S") with no history, the one state in which unticking and ticking
  // again can bring up the request.
  Lanca({2025, 3, 10}, 0, 120, 5, "S", "90-1");
  Abre();
  EscolheBanco5();
  const std::string pede = "É necessário justificar um histórico!";
  s.Modal<TContaCorrenteManutForm1>([&](TContaCorrenteManutForm1& d) {
    ASSERT_TRUE(d.CheckBox2->Checked());
    ASSERT_EQ(d.ComboBox1->Text(), "");
    ASSERT_TRUE(t::FocusTo(d.CheckBox2));
    // The number of texts shown so far is the baseline. Comparing counts tells silence from a
    // repeated message, which comparing the last text could not do.
    const size_t antes = s.Texts().size();
    ASSERT_TRUE(t::Tick(d.CheckBox2, false));
    EXPECT_EQ(s.Texts().size(), antes);
    EXPECT_TRUE(d.CheckBox2->Focused());
    ASSERT_TRUE(t::Tick(d.CheckBox2, true));
    // The request does not undo the tick: the box stays checked and the focus moves to the
    // history, ready for the answer.
    EXPECT_EQ(s.LastText(), pede);
    EXPECT_TRUE(d.CheckBox2->Checked());
    EXPECT_TRUE(d.ComboBox1->Focused());
    d.ComboBox1->SetText("BOLETO");
    ASSERT_TRUE(t::FocusTo(d.CheckBox2));
    ASSERT_TRUE(t::Tick(d.CheckBox2, false));
    ASSERT_TRUE(t::Tick(d.CheckBox2, true));
    // One message more than the baseline, the one already seen. Unticking and ticking again with
    // "BOLETO" filled in added none.
    EXPECT_EQ(s.Texts().size(), antes + 1);
    t::CloseForm(&d);
  });
  t::Key(f, VK_F6);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F6OpensTheMaintenanceForAnEmptyListingToo) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (3, '1.1', 'VENDAS', 'C')");
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'MARIA')");
  Abre();
  EscolheBanco5();
  ASSERT_TRUE(f->ZQuery1->IsEmpty());
  // The checks in the handler run only if the dialog opens. This flag makes the test fail when F6
  // shows nothing for an empty listing.
  bool mostrado = false;
  s.Modal<TContaCorrenteManutForm1>([&](TContaCorrenteManutForm1& d) {
    mostrado = true;
    EXPECT_EQ(d.Edit2->Text(), "");
    // No entry to show, yet the chart list is loaded and the client and
    // supplier lists are bound.
    EXPECT_TRUE(d.ZQyPlano->Active());
    EXPECT_EQ(d.ZQyPlano->RecordCount(), 1);
    EXPECT_EQ(d.DBLookupComboBox1->Items().Count(), 1);
    EXPECT_EQ(d.DataSourceClientes->DataSet(), MD->ZQuery6);
    EXPECT_EQ(d.DataSourceFornecedores->DataSet(), MD->ZQuery7);
    EXPECT_EQ(d.DBLookupComboBox2->Items().Count(), 1);
    // Nothing to correct: the blank fields are refused and nothing is written.
    t::Click(d.BitBtn1);
    EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
    t::CloseForm(&d);
  });
  t::Key(f, VK_F6);
  EXPECT_TRUE(mostrado);
  EXPECT_EQ(Count("ContaCorrente"), 0);
  s.ExpectAllUsed();
}

// The dialog is driven on its own, without the main window. The date is checked on leaving its
// field, not on OK, so the test moves the focus back and forth to trigger the check.
TEST_F(ContaCorrenteFormTest, PostponingAFutureEntryRefusesTodayOrEarlierOnLeavingTheDate) {
  ScriptedDialogs s;
  auto* d = new TContaCorrenteProrrogarVenctosForm1(nullptr);
  // Show, unlike a modal opening, returns at once, so the test can drive the form directly without
  // a queued handler. The form is created without an owner, hence the delete at the end.
  d->Show();
  // A blank date left raises the converter's error.
  t::FocusTo(d->BitBtn1);
  EXPECT_EQ(s.LastText(), "\"  /  /    \" não é uma data (dd/mm/aaaa) válida.");
  t::FocusTo(d->MaskEdit1);
  // 15/03/2025 is the current day under this fixture, as the fee posted in the F5 test also shows.
  // It is the nearest date that must be refused, since the rule asks for one later than today.
  t::Type(d->MaskEdit1, "15032025");
  t::FocusTo(d->BitBtn1);
  EXPECT_EQ(s.LastText(), "A data do vencimento deverá ser maior que a data atual!");
  EXPECT_TRUE(d->MaskEdit1->Focused());
  EXPECT_EQ(TMD_Comum::ResultadoDialogo, 0);
  Screen(d, "ContaCorrenteProrrogarVenctosForm1");
  // OK takes any filled date.
  t::Click(d->BitBtn1);
  // The field still holds the date just refused. OK accepts it all the same, sets the shared
  // result from 0 to 1 and hides the form.
  EXPECT_EQ(TMD_Comum::ResultadoDialogo, 1);
  EXPECT_FALSE(d->Visible());
  delete d;
}

TEST_F(ContaCorrenteFormTest, F6MaintenancePaidOnTheDueDate) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 0, 120, 5, "N", "90-1");
  Exec("UPDATE ContaCorrente SET Acrescimos = 5");
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroFat, Pago) VALUES (1, '90-1', 'N')");
  // The same invoice number under another company. It must stay unpaid, which shows that the
  // correction matches the company as well as the number.
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroFat, Pago) VALUES (2, '90-1', 'N')");
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'MARIA')");
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (8, 'JOSE')");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteManutForm1>([&](TContaCorrenteManutForm1& d) {
    // The wheel over the dialog, while a lookup box has the focus, moves its
    // choice as the arrow keys do, wherever the mouse is.
    ASSERT_TRUE(t::FocusTo(d.DBLookupComboBox2));
    // Nothing is chosen at first, so the first notch down selects index 0. The next, with the
    // mouse over Edit1, goes to 1, and a notch up over another lookup box comes back to 0. The
    // choice changed is that of the focused box each time.
    t::Wheel(d.DBLookupComboBox2, -1);
    EXPECT_EQ(d.DBLookupComboBox2->ItemIndex(), 0);
    t::Wheel(d.Edit1, -1);
    EXPECT_EQ(d.DBLookupComboBox2->ItemIndex(), 1);
    t::Wheel(d.DBLookupComboBox3, 1);
    EXPECT_EQ(d.DBLookupComboBox2->ItemIndex(), 0);
    t::Wheel(d.DBLookupComboBox2, -1);
    EXPECT_EQ(d.DBLookupComboBox2->ItemIndex(), 1);
    EXPECT_EQ(d.Edit3->Text(), "120,00");
    EXPECT_EQ(d.Edit5->Text(), "5,00");
    // A zero amount counts as a field not filled in and gets the same refusal as a blank one.
    d.Edit3->SetText("0,00");
    t::Click(d.BitBtn1);
    EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
    d.Edit3->SetText("120,00");
    // A filled date that is no date reaches the error box as the converter says it.
    const std::string lanc = d.MaskEdit1->Text();
    d.MaskEdit1->SetText("31/02/2025");
    t::Click(d.BitBtn1);
    EXPECT_EQ(s.LastText(), "\"31/02/2025\" não é uma data (dd/mm/aaaa) válida.");
    d.MaskEdit1->SetText(lanc);
    // Leaving the history with this text copies the due date to the payment date, moves the
    // additions of 5,00 to the paid amount, clears the additions and ticks paid. The box must gain
    // the focus before it can lose it, so setting the text alone would change nothing.
    t::FocusTo(d.ComboBox1);
    d.ComboBox1->SetText("PAGO NO VENCTO");
    t::FocusTo(d.Edit1);
    EXPECT_EQ(d.MaskEdit3->Text(), "10/03/2025");
    EXPECT_EQ(d.Edit4->Text(), "5,00");
    EXPECT_EQ(d.Edit5->Text(), "0,00");
    EXPECT_TRUE(d.CheckBox2->Checked());
    Screen(&d, "ContaCorrenteManutForm1");
    t::Click(d.BitBtn1);
  });
  t::Key(f, VK_F6);
  EXPECT_EQ(Value("SELECT Pago, DataPagto, ValorPagto, Acrescimos, Historico, Credito FROM ContaCorrente"),
            "S|10/03/2025|5|0|PAGO NO VENCTO|120");
  // The invoice of company 1 receives the entry's credit of 120 as its paid amount, although the
  // ledger row keeps 5 in its own ValorPagto. The empty last field for company 2 is a null: that
  // row was not touched.
  EXPECT_EQ(Column("SELECT CodEmpresa, Pago, ValorPagto FROM CtrlFaturamento ORDER BY CodEmpresa"),
            (std::vector<std::string>{"1|S|120", "2|N|"}));
  EXPECT_EQ(Count("TabOpSistema", "Modulo = 'CONTA CORRENTE - MANUTENÇÃO (F6)'"), 1);
  // The shared ledger query rests on the corrected entry, the receivable one closed.
  ASSERT_TRUE(MD_Tb->ZQyContaCorrente->Active());
  EXPECT_EQ(MD_Tb->ZQyContaCorrente->RecordCount(), 1);
  EXPECT_EQ(MD_Tb->ZQyContaCorrente->FieldByName("Historico")->AsString(), "PAGO NO VENCTO");
  EXPECT_FALSE(MD_Tb->ZQyCtrlFaturamento->Active());
  s.ExpectAllUsed();
}

// A link the box cannot show (a chart row or a client no longer there) is
// cleared by the correction; one the box shows is kept.
TEST_F(ContaCorrenteFormTest, F6MaintenanceClearsTheLinksItsBoxesDoNotShow) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 40, 0, 5, "N", "90-1");
  // The chart holds just row 3 and the clients just number 7, so IdPC 99 and client 8 point at
  // nothing. Supplier 7 does exist and serves as the link that must be kept.
  Exec("UPDATE ContaCorrente SET IdPC = 99, NumeroCli = 8, CodFornecedor = 7");
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (3, '1.1', 'VENDAS', 'C')");
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'MARIA')");
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome) VALUES (7, 'CASA DO PARAFUSO')");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteManutForm1>([&](TContaCorrenteManutForm1& d) {
    EXPECT_EQ(d.DBLookupComboBox1->ItemIndex(), -1);
    EXPECT_EQ(d.DBLookupComboBox2->ItemIndex(), -1);
    EXPECT_EQ(d.DBLookupComboBox3->Text(), "CASA DO PARAFUSO");
    t::Click(d.BitBtn1);
  });
  t::Key(f, VK_F6);
  // The first two fields come back empty because they are now null; supplier 7 and the debit of 40
  // are unchanged. Pressing OK without editing anything is enough to clear the dead links.
  EXPECT_EQ(Value("SELECT IdPC, NumeroCli, CodFornecedor, Debito FROM ContaCorrente"), "||7|40");
  s.ExpectAllUsed();
}

// An entry deleted meanwhile is told as not found, even with a date that is
// no date in the dialog; nothing is written and the dialog stays open.
TEST_F(ContaCorrenteFormTest, F6MaintenanceTellsAnEntryGoneBeforeReadingTheFields) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 40, 0, 5, "N", "90-1");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteManutForm1>([&](TContaCorrenteManutForm1& d) {
    // The row is removed while the dialog is open and an impossible date is put in as well. The
    // missing entry must be reported first, so the lookup has to come before the conversion of the
    // fields.
    Exec("DELETE FROM ContaCorrente");
    d.MaskEdit1->SetText("31/02/2025");
    t::Click(d.BitBtn1);
    EXPECT_EQ(s.LastText(), "O sistema não foi capaz de encontrar o lançamento correspondente para fazer a correção!");
    EXPECT_TRUE(d.Visible());
    t::CloseForm(&d);
  });
  t::Key(f, VK_F6);
  EXPECT_EQ(Count("TabOpSistema", "Modulo = 'CONTA CORRENTE - MANUTENÇÃO (F6)'"), 0);
  s.ExpectAllUsed();
}

// "Histórico" is taken as typed: with blanks around it a listed history
// does nothing on leaving the box, and blanks alone are a history that
// needs no justification.
TEST_F(ContaCorrenteFormTest, F6MaintenanceTakesTheHistoryAsTyped) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 0, 120, 5, "N", "90-1");
  Exec("UPDATE ContaCorrente SET Acrescimos = 5");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteManutForm1>([&](TContaCorrenteManutForm1& d) {
    ASSERT_TRUE(t::FocusTo(d.ComboBox1));
    // The trailing blank makes the text differ from "PAGO NO VENCTO", so none of the effects of
    // that history may occur: the payment date stays blank, the additions stay at 5,00 and paid
    // stays unticked.
    d.ComboBox1->SetText("PAGO NO VENCTO ");
    t::FocusTo(d.Edit1);
    EXPECT_EQ(d.MaskEdit3->EditText(), "__/__/____");
    EXPECT_EQ(d.Edit5->Text(), "5,00");
    EXPECT_FALSE(d.CheckBox2->Checked());
    d.ComboBox1->SetText("  ");
    const size_t antes = s.Texts().size();
    ASSERT_TRUE(t::FocusTo(d.CheckBox2));
    ASSERT_TRUE(t::Tick(d.CheckBox2, true));
    // Two blanks are not an empty text, so ticking paid asks for nothing and the number of
    // messages does not change.
    EXPECT_EQ(s.Texts().size(), antes);
    t::CloseForm(&d);
  });
  t::Key(f, VK_F6);
  s.ExpectAllUsed();
}

// Moves two credits and one debit to another month of the same bank and charges a percentage on
// the credits. The test follows the dates, the mark left on the credits, the fee row and the
// document row tied to A1.
TEST_F(ContaCorrenteFormTest, F5TransfersWithAnAnticipationFee) {
  ScriptedDialogs s;
  Lanca({2025, 3, 15}, 0, 1000, 5, "N", "A1");
  Lanca({2025, 3, 16}, 0, 500, 5, "N", "A2");
  Lanca({2025, 3, 17}, 40, 0, 5, "N", "A3");
  Exec("INSERT INTO ContaCorrenteDoc (NumLancamento, CodEmpresa, DataVencto, NumDocumento) SELECT NumLancamento, 1, "
       "DataVencto, NumDocumento FROM ContaCorrente WHERE NumDocumento = 'A1'");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteTransfLancForm1>([&](TContaCorrenteTransfLancForm1& d) {
    EXPECT_EQ(d.Label3->Caption(), "Total de Créditos R$ 1.500,00");
    // Centred, 14 pixels above the vertical centre.
    EXPECT_EQ(d.Top(), ui::Screen->WorkAreaTop() + (ui::Screen->WorkAreaHeight() - d.Height()) / 2 - 14);
    EXPECT_TRUE(d.GroupBox1->Focused());
    EXPECT_FALSE(d.RadioButtonBanco->Focused());
    // The free ledger closes the bank table, the bank kind opens it again.
    t::Click(d.RadioButtonLivre);
    EXPECT_FALSE(MD_Tb_Cad->ZTbCadBancos->Active());
    // The rows are selected while the free ledger is the target, before switching back to the
    // bank. All three are moved later, so changing the kind of target must not lose the selection.
    t::SelectRows(d.DBGrid1, {0, 1, 2});
    t::Click(d.RadioButtonBanco);
    EXPECT_TRUE(MD_Tb_Cad->ZTbCadBancos->Active());
    d.DBLookupComboBox1->UserSelect(0);
    d.ComboBoxMes->SetText("05");
    d.ComboBoxAno->SetText("2026");
    // The fee is 2% of the credits alone: 1.000 + 500 = 1.500, which gives 30. The debit of 40
    // does not enter the base.
    t::Type(d.EditPercentual, "2");
    Screen(&d, "ContaCorrenteTransfLancForm1");
    t::Click(d.BitBtn1);
    // The moved entries left the list; the fee, due today, is listed.
    EXPECT_EQ(d.ZQuery1->RecordCount(), 1);
    t::CloseForm(&d);
  });
  t::Key(f, VK_F5);
  // The order by document number gives A1, A2, A3 and then the fee, whose document is "ANTEC.
  // CREDITO". The moved entries keep their day and take the chosen month, so 15/03/2025 becomes
  // 15/05/2026. The two credits receive the anticipation history; the debit A3 moves without one.
  EXPECT_EQ(Column("SELECT DataVencto, DataLanc, Historico, Transferido, NumBanco FROM ContaCorrente ORDER BY "
                   "NumDocumento"),
            (std::vector<std::string>{"15/05/2026|15/03/2025|ANTEC. CREDITO|N|5",
                                      "16/05/2026|15/03/2025|ANTEC. CREDITO|N|5", "17/05/2026|15/03/2025||N|5",
                                      "15/03/2025|15/03/2025|ANTEC. CREDITO|N|5"}));
  EXPECT_EQ(Value("SELECT Debito, Descricao FROM ContaCorrente WHERE NumDocumento = 'ANTEC. CREDITO'"),
            "30|ANTECIPAÇÃO DE CRÉDITO COBRADO PELO BANCO");
  // The fee row carries no payment amount of its own.
  EXPECT_EQ(Value("SELECT COALESCE(ValorPagto, 0) FROM ContaCorrente WHERE NumDocumento = 'ANTEC. CREDITO'"), "0");
  // The document row went with its entry.
  EXPECT_EQ(Value("SELECT d.DataVencto FROM ContaCorrenteDoc d JOIN ContaCorrente c ON c.NumLancamento = "
                  "d.NumLancamento"),
            "15/05/2026");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::finance
