// The register form's exports and reports: the listing's workbook, billing
// into receivables, the reports of the listed period, the services listing,
// the JX edition's planning sheet, the text exports and the accountant's
// package.
#include "invoicing/register/tests/register_form_fixture.h"
#include "platform/ui/application.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "prints/report_base/dfe_report_fortes.h"

namespace quinvo::invoicing::registro {
namespace {

using testing::EventoCancelamento;
using testing::kChave;
using ui::testing::ScriptedDialogs;

// One listing is exported twice: first as a workbook, then with the workbook's path blocked so
// that the text file is written instead. Rights and sales are stored before the search, because
// the export works on what was listed.
TEST_F(RegistroTest, ExportsTheListingToAWorkbookOrItsTextFallback) {
  ScriptedDialogs dialogs;
  Exec("UPDATE Customizacao SET ExibirTotReceitas = 'Não'");
  UsuarioLogado = "ANA";
  // ANA is not an administrator and the setting is "Não"; together they hide the revenue figures,
  // which is why the sums of that column read 0,00 below.
  Exec("INSERT INTO Permissoes (Usuario, Administrador) VALUES ('ANA', 'Não')");
  Venda(1, "NF", "5102", 1234.56, "2024-02-01");
  Venda(2, "NF", "5915", 10, "2024-02-02");
  // Only sale 1 gets an item. Sale 2 thus covers the sale without items, which the workbook and
  // the text file treat differently.
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, CFOP, Quantidade, "
       "ValorUnitItem, ValorTotalItem) VALUES (1, 1, 'G1', 'P1', 'PARAFUSO', '5102', 2, 617.28, 1234.56)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  // The search fills the listing for February 2024, the period the form starts with; both file
  // names carry its first and last month as 022024.
  f.BitBtn1Click();
  f.ExportarNFExcel();
  const fs::path xlsx = pasta_.Path() / "XLS" / "NFSaidas_022024_022024.xlsx";
  ASSERT_TRUE(fs::exists(xlsx));
  // Either no message at all or one without "CSV" is accepted; a mention of CSV would mean the
  // fallback ran although the workbook could be written.
  EXPECT_TRUE(dialogs.Texts().empty() || dialogs.LastText().find("CSV") == std::string::npos);
  // Read back from disk: title in row 1, headings in row 2, then each sale followed by its item
  // rows, and the totals after them.
  const office::Sheet p = office::ReadSpreadsheet(xlsx);
  EXPECT_EQ(p.Cell(1, 1), "Nota Fiscal de Saída do período de: 01/02/2024 até 29/02/2024");
  EXPECT_EQ(p.Cell(2, 17), "Vlr Total Item");
  EXPECT_EQ(p.Cell(3, 1), "CLIENTE 1");
  EXPECT_EQ(p.Cell(3, 4), "30/12/1899");  // no exit date
  EXPECT_EQ(p.Cell(3, 10), "0,00");       // revenue hidden from this user
  EXPECT_EQ(p.Cell(4, 13), "PARAFUSO");
  EXPECT_EQ(p.Cell(4, 15), "2,000000");
  EXPECT_EQ(p.Cell(4, 17), "1234,56");
  EXPECT_EQ(p.Cell(5, 1), "CLIENTE 2");  // a sale without items: its row alone
  // 10,00 of ICMS from each of the two sales, the remessa included; the user's missing rights hide
  // revenue, not taxes.
  EXPECT_EQ(p.Cell(7, 7), "20,00");      // "Total de ICMS" as the register shows it
  EXPECT_EQ(p.Cell(7, 10), "0,00");
  EXPECT_EQ(p.Cell(13, 1), "CANCELADA: 0,00");
  EXPECT_EQ(p.Cell(14, 1), "REMESSA: 10,00");
  fs::copy_file(xlsx, SaidaRegistro() / xlsx.filename(), fs::copy_options::overwrite_existing);

  // The workbook cannot be written: the text file, and its message.
  fs::remove(xlsx);
  // A folder under the workbook's own name makes the write fail on any system, without touching
  // permissions.
  fs::create_directories(xlsx);
  f.ExportarNFExcel();
  const fs::path csv = pasta_.Path() / "XLS" / "NFSaidas_022024_022024.csv";
  // The message names the path under C:\Quinvo, while the test finds the file under pasta_;
  // messages and real paths have to be compared separately.
  EXPECT_EQ(dialogs.LastText(), "Arquivo CSV gerado com sucesso em: C:\\Quinvo\\XLS\\NFSaidas_022024_022024.csv");
  std::ifstream in(csv, std::ios::binary);
  const std::string texto((std::istreambuf_iterator<char>(in)), {});
  // rfind with position 0 checks that the file starts with the UTF-8 byte order mark directly
  // followed by the title.
  EXPECT_EQ(texto.rfind("\xEF\xBB\xBFNota Fiscal de Saída do período de: 01/02/2024 até 29/02/2024\r\n", 0), 0u);
  // In the text file sale and item share one line, unlike the workbook, where the item has a row
  // of its own.
  EXPECT_NE(texto.find("\r\nCLIENTE 1|101|01/02/2024|30/12/1899|VENDAS||10,00|0,00|0,00|0,00|G1|P1|5102|617,28|1234,56\r\n"),
            std::string::npos);
  EXPECT_EQ(texto.find("CLIENTE 2"), std::string::npos);  // no items, no line
  EXPECT_NE(texto.find("\r\n|||||Totais|20,00|0,00|0,00|0,00\r\n"), std::string::npos);
  fs::copy_file(csv, SaidaRegistro() / csv.filename(), fs::copy_options::overwrite_existing);
  // The logged user is shared by all tests; left set, it would change the revenue rights in tests
  // that expect nobody to be logged in.
  UsuarioLogado.clear();
}

// Runs the billing dialog three times over the same three instalments, to show which rows are
// added, which only change their code and which stay as they are.
TEST_F(RegistroTest, BillingTurnsInstallmentsIntoReceivablesAndCurrentAccountEntriesOnce) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 300, "2024-02-01");
  Exec("UPDATE Vendas SET Nome = 'ACME' WHERE NumeroVenda = 1");
  // The first instalment has no number. It is never billed, but it still counts in the "of three"
  // of the others.
  Exec("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, VencimentoFat, ValorFat) VALUES (1, 1, '', "
       "'2024-03-01', 100)");
  Exec("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, VencimentoFat, ValorFat) VALUES (2, 1, "
       "'101/2', '2024-04-01', 100)");
  Exec("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, VencimentoFat, ValorFat) VALUES (3, 1, "
       "'101/3', '2024-05-01', 100)");
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (3, '001', 'BANCO UM')");
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (9, '1.1', 'VENDAS', 'C')");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  // The dialog's script has to be registered before the key, since FormKeyDown opens the dialog
  // and returns only when it is closed. escolhe is captured by value because the script runs
  // later, out of this call's reach.
  auto envia = [&](std::function<void(TNFSaidaFatForm1&)> escolhe) {
    dialogs.Modal<TNFSaidaFatForm1>([escolhe](TNFSaidaFatForm1& d) {
      escolhe(d);
      ui::testing::Click(d.BitBtn1);
    });
    ui::WORD f2 = ui::VK_F2;
    f.FormKeyDown(f2, {});
    // The handler clears the key to show it was used.
    EXPECT_EQ(f2, 0);
  };
  // A current-account kind without a billing kind: nothing written, and
  // only the closing message.
  dialogs.ClearLog();
  envia([](TNFSaidaFatForm1& d) { d.RadioButton4->SetChecked(true); });
  EXPECT_EQ(Count("CtrlFaturamento"), 0);
  EXPECT_EQ(Count("ContaCorrente"), 0);
  EXPECT_TRUE(dialogs.Shown("Operação realizada com sucesso!"));
  EXPECT_FALSE(dialogs.Shown("Fatura(s) enviada(s) para a cobrança com sucesso!"));
  // Duplicate, by bank: two receivables, two entries, the empty number counted.
  envia([](TNFSaidaFatForm1& d) {
    Tela(&d, "NFSaidaFatForm1");
    d.RadioButton1->SetChecked(true);
    d.RadioButton3->SetChecked(true);
    // By bank without a bank: refused until one is chosen.
    d.SetModalResult(ui::mrOk);
    EXPECT_FALSE(d.CloseModal());
    d.SetModalResult(ui::mrNone);
    d.DBLookupComboBox1->SetKeyValue(db::Value(3));
    d.DBLookupComboBox2->SetKeyValue(db::Value(9));
  });
  EXPECT_TRUE(dialogs.Shown("É necessário selecionar um banco!"));
  EXPECT_TRUE(dialogs.Shown("Fatura(s) enviada(s) para a cobrança com sucesso!"));
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'D' AND Pago = 'N'"), 2);
  EXPECT_EQ(Count("ContaCorrente", "NumBanco = 3 AND Codigo = 'NF SAIDA' AND IdPC = 9"), 2);
  // ACME is the sale's Nome as updated above. 2/3 is the position among all instalments, the one
  // without a number included.
  EXPECT_EQ(Value("SELECT Descricao FROM ContaCorrente WHERE NumDocumento = '101/2'"), "ACME - PARC 2/3");
  EXPECT_EQ(Value("SELECT Credito FROM ContaCorrente WHERE NumDocumento = '101/3'"), "100");
  // Again as slips and as free entries: codes switch, the bank entries stay
  // single; of two receivables of one instalment only the first found switches.
  Exec("UPDATE CtrlFaturamento SET Pago = 'S' WHERE NumeroFat = '101/2'");
  // A second receivable for the same instalment, so the search by number finds two candidates.
  Exec("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroFat, Cobranca, Pago) VALUES (1, '101/3', 'D', 'N')");
  envia([](TNFSaidaFatForm1& d) {
    d.RadioButton2->SetChecked(true);
    d.RadioButton4->SetChecked(true);
  });
  // One of the two is now "B" and the other still "D", so the change touches a single row.
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '101/3' AND Cobranca = 'B'"), 1);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '101/3' AND Cobranca = 'D'"), 1);
  // The extra row is removed so that the counts below speak only of the two receivables made by
  // billing.
  Exec("DELETE FROM CtrlFaturamento WHERE NumeroFat = '101/3' AND Cobranca = 'D'");
  EXPECT_EQ(Count("CtrlFaturamento"), 2);
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'B'"), 2);
  // Switching the code leaves the paid mark alone; 101/2 is still paid after being billed again.
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'S'"), 1);
  // Free entries are kept under their own bank number and name, so they do not match the two bank
  // entries and are added beside them, four in all.
  EXPECT_EQ(Count("ContaCorrente", "NumBanco = 121128 AND Banco = 'LANCAMENTO LIVRE'"), 2);
  // Every listed invoice: no per-invoice message, the closing one only.
  dialogs.ClearLog();
  envia([](TNFSaidaFatForm1& d) {
    d.RadioButton2->SetChecked(true);
    d.RadioButton4->SetChecked(true);
    d.CheckBox1->SetChecked(true);
  });
  // Still four: the third run finds its free entries already there and adds none.
  EXPECT_EQ(Count("ContaCorrente"), 4);
  EXPECT_FALSE(dialogs.Shown("Fatura(s) enviada(s) para a cobrança com sucesso!"));
  EXPECT_TRUE(dialogs.Shown("Operação realizada com sucesso!"));
  EXPECT_EQ(CodigoCobranca(TipoCobranca::Duplicata, true), "DSE");
  // Fails if a scripted dialog was never opened, so a skipped step cannot go unnoticed.
  dialogs.ExpectAllUsed();
}

// Reports are built from the form's current listing, while the revenue rights are looked up each
// time a report is made.
TEST_F(RegistroTest, ReportsOfTheListedPeriodFollowTheRevenueRights) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 1234.56, "2024-02-01");
  Venda(2, "NF", "5915", 10, "2024-02-02");
  Exec("INSERT INTO VendasHistorico (NumeroVenda, Data, Situacao) VALUES (1, '2024-01-20', 'PD')");
  Exec("INSERT INTO VendasHistorico (NumeroVenda, Data, Situacao) VALUES (1, '2024-02-01', 'NF')");
  Exec("INSERT INTO NatOperacao (CodFiscalOP, TipoOperacao) VALUES ('5102', 'SDE')");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CFOP, ValorPIS, ValorTotalItem) VALUES (1, 1, '5102', 3, 1234.56)");
  Empresa("RazaoSocial = 'ACME LTDA', NomeFantasia = 'ACME'");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  // The argument asks for sales only: false lists both rows, true drops the remessa.
  TRelatListagemNFSaidaForm1 r = f.MontaListagem(false);
  EXPECT_EQ(r.QRLabel1, "Relatório NF Saída     -     Período de: 01/02/2024 à 29/02/2024");
  EXPECT_EQ(r.QRLabel16, "1.234,560");  // the remessa is no revenue; nobody logged in, ExibirTotReceitas "Sim"
  EXPECT_EQ(r.Linhas.size(), 2u);
  EXPECT_EQ(f.MontaListagem(true).Linhas.size(), 1u);  // only VENDAS
  // Changed without a new search. The next report already hides the revenue, while the ICMS of
  // both sales, 10 + 10, stays visible as 20,000.
  Exec("UPDATE Customizacao SET ExibirTotReceitas = 'Não'");
  r = f.MontaListagem(false);
  EXPECT_EQ(r.QRLabel16, "");
  EXPECT_EQ(r.QRLabel13, "");
  EXPECT_EQ(r.QRLabel26, "20,000");

  std::string texto;
  // Replaces the printer output with a function that keeps the plain text. Each report overwrites
  // texto, so the checks have to follow right after their report.
  f.Relatorio().Saida = [&](const report::TRDprint& rd) { texto = rd.TextoPlano(); };
  f.Relatorio().Acentuacao = report::TAcentuacao::Transliterate;
  f.HistricoatserNF1Click();
  EXPECT_NE(texto.find("Empresa: ACME LTDA | ACME\nHistórico de Vendas até se tornar NF"), std::string::npos);
  EXPECT_NE(texto.find("Data: 01/02/2024 - Situação: NF - N° NF: 101"), std::string::npos);
  f.ImprimirTotalPISCOFINSPorCFOP();
  // The amount is the ValorPIS of the item, shown with three decimals.
  EXPECT_NE(texto.find("CFOP: 5102\nTotal PIS: R$ 3,000"), std::string::npos);
  // The dialog is confirmed with neither group nor CFOP chosen; the report is refused with a
  // message instead of printing an empty page.
  dialogs.Modal<TNFSaidaSelecGruposCFOPForm1>([](TNFSaidaSelecGruposCFOPForm1& g) { ui::testing::Click(g.BitBtn1); });
  f.ImprimirTotalGruposPorCFOP();
  EXPECT_EQ(dialogs.LastText(), "É necessário selecionar um grupo e uma CFOP!");
}

TEST_F(RegistroTest, TheServicesListingPrintsEveryServiceRowUncoloured) {
  ScriptedDialogs dialogs;
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral, TotalISS, TotalServ) VALUES (21, 5, 1, 'TOMADOR A', 31, '2024-02-03', 'NFSE', 'S', 500, 25, 500)");
  // Situation CNFSE is a cancelled service: it is listed and counted as a row, but its 300 must
  // stay out of the total.
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (22, 5, 1, 'TOMADOR B', 32, '2024-02-04', 'CNFSE', 'S', 300)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  // The kind is chosen before the search, because the query is built from the boxes as they stand
  // at that moment.
  f.ComboBox2->SetText("SERVIÇO");
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 2");
  // "Imp. Apenas Vendas" does not thin out the services list, and no row takes a kind colour.
  const TRelatListagemNFSaidaForm1 r = f.MontaListagem(true);
  EXPECT_EQ(r.QRLabel1, "Relatório NF de Serviços     -     Período de: 01/02/2024 à 29/02/2024");
  ASSERT_EQ(r.Linhas.size(), 2u);
  for (const LinhaNFSaida& l : r.Linhas) EXPECT_EQ(CorListagem(l.TipoNF, r.ApenasVendas), report::kBlack) << l.TipoNF;
  // The row of CNFSE is shown as CANCELADA, and even that kind keeps its black print in the
  // services list.
  EXPECT_EQ(r.Linhas[1].TipoNF, "CANCELADA");
  EXPECT_EQ(r.TituloTotalGeral, "Total em Serviços");
  // 500,00 is the active service alone, and 25,00 its ISS.
  EXPECT_EQ(r.QRLabel16, "500,00");
  EXPECT_EQ(r.QRLabel18, "25,00");

  // Leaving the order box clears the listing and the first three tabs, the ISS total included.
  f.ComboBox1->OnExit(f.ComboBox1);
  EXPECT_EQ(f.Panel11->Caption(), "");
  for (ui::TLabel* l : {f.LabelISS, f.LabelNegociado, f.LabelPIS2, f.LabelCOFINS2, f.LabelMovimentacoes})
    EXPECT_EQ(l->Caption(), "R$ 0,00");
  EXPECT_FALSE(f.TemLinhas());
}

// The reports by CFOP count the items of the goods listing alone: after a
// services listing they print their heading and no block, and a goods
// listing of the same period counts its invoice.
TEST_F(RegistroTest, TheCFOPReportsCountOnlyTheGoodsListing) {
  ScriptedDialogs dialogs;
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral, TotalISS, TotalServ) VALUES (21, 5, 1, 'TOMADOR A', 31, '2024-02-03', 'NFSE', 'S', 500, 25, 500)");
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Exec("INSERT INTO NatOperacao (CodFiscalOP, TipoOperacao) VALUES ('5102', 'SDE')");
  Exec("INSERT INTO CadGrupos (CodGrupo) VALUES ('G1')");
  // Both sales get an item with the same group, CFOP and PIS. Only the product code, P21 or P1,
  // tells which sale a report has counted.
  for (int venda : {21, 1})
    Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, CFOP, ValorPIS, ValorUnitItem, "
         "ValorTotalItem) VALUES (" + std::to_string(venda) + ", 1, 'G1', 'P" + std::to_string(venda) +
         "', '5102', 3, 7, 7)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  std::string texto;
  f.Relatorio().Saida = [&](const report::TRDprint& rd) { texto = rd.TextoPlano(); };
  f.Relatorio().Acentuacao = report::TAcentuacao::Transliterate;
  // Scripts the selection dialog and then opens it; a script is used up by one dialog, so it is
  // registered again for every call.
  auto grupo = [&] {
    dialogs.Modal<TNFSaidaSelecGruposCFOPForm1>([](TNFSaidaSelecGruposCFOPForm1& g) {
      g.DBLookupComboBox1->SetKeyValue(db::Value("G1"));
      g.Edit1->SetText("5102");
      ui::testing::Click(g.BitBtn1);
    });
    f.ImprimirTotalGruposPorCFOP();
  };
  // Services come first on the same form, so the goods pass also shows that nothing of the earlier
  // listing is left over.
  for (const char* tipo : {"SERVIÇO", "SAÍDA"}) {
    SCOPED_TRACE(tipo);
    const bool servicos = std::string(tipo) == "SERVIÇO";
    f.ComboBox2->SetText(tipo);
    f.BitBtn1Click();
    ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 1");
    texto.clear();
    f.ImprimirTotalPISCOFINSPorCFOP();
    EXPECT_NE(texto.find("Relatório de Total PIS/COFINS por CFOP"), std::string::npos) << texto;
    // Both sides are true or both false: the block is missing exactly when services are listed.
    // The heading checked above is printed in either case.
    EXPECT_EQ(texto.find("CFOP: 5102") == std::string::npos, servicos) << texto;
    texto.clear();
    grupo();
    EXPECT_NE(texto.find("Cod. Grupo: G1"), std::string::npos) << texto;
    // The item of the service never appears, not even after the goods listing of the same period.
    EXPECT_EQ(texto.find("Cod. Produto: P21"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Cod. Produto: P1") == std::string::npos, servicos) << texto;
  }
  dialogs.ExpectAllUsed();
}

// The JX edition: the kinds of the listing stay empty while the per-kind
// totals come from the items of CST 400, and F9 writes the planning sheet
// of the listed sales' service orders.
TEST_F(RegistroTest, TheJXEditionListsByItemsAndF9WritesThePlanningSheet) {
  ScriptedDialogs dialogs;
  Exec("UPDATE Customizacao SET ExibirModulos = 'JX'");
  // The service-order items are a table of the JX databases alone.
  bool tem_tabela = false;
  // Names are trimmed before the comparison, so padding in the table list does not hide the table
  // and lead to a second CREATE.
  for (const std::string& t : Conn().GetTableNames())
    if (text::Trim(t) == "VENDASITENSOSJX") tem_tabela = true;
  if (!tem_tabela)
    Exec("CREATE TABLE VendasItensOSJX (NumeroVenda Integer, NumeroLanc Integer, Tratamento Char(32), "
         "Processo Char(32), NumeroOS Integer)");
  // The table may remain from an earlier run, so its rows are cleared whether or not it was just
  // created.
  Exec("DELETE FROM VendasItensOSJX");
  Venda(1, "NF", "5915", 100, "2024-02-01");
  // Two items of one sale that differ in CST: 60 with 400 and 40 with 000. They show which part of
  // the 100 reaches the kind total.
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, SitTributaria, CFOP, ValorTotalItem, ValorIPI) VALUES "
       "(1, 1, '400', '5915', 60, 0)");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, SitTributaria, CFOP, ValorTotalItem, ValorIPI) VALUES "
       "(1, 2, '000', '5915', 40, 5)");
  // NumeroVenda and NumeroLanc tie each service order to its item, so every item gives its own
  // line in the sheet.
  Exec("INSERT INTO VendasItensOSJX (NumeroVenda, NumeroLanc, NumeroOS, Tratamento, Processo) VALUES "
       "(1, 1, '77', 'NIQUEL', 'FOSCO')");
  Exec("INSERT INTO VendasItensOSJX (NumeroVenda, NumeroLanc, NumeroOS, Tratamento, Processo) VALUES "
       "(1, 2, '78', 'CROMO', '   ')");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  // The status bar names F9 because the edition was set before the form was created.
  EXPECT_NE(f.PanelStatusBar->Caption().find("|   F9 = Exp. Planejamento   |"), std::string::npos);
  f.BitBtn1Click();
  // Reads the rows the search stored in the local SQLite database, where the kind of each listed
  // row is kept.
  const auto linhas = LeNFSaida(*sqlite_->FDConnection1);
  ASSERT_EQ(linhas.size(), 1u);
  // CFOP 5915 would make this a REMESSA in the standard edition. Here the row stays VENDAS, and
  // the movements take the whole 100,00.
  EXPECT_EQ(linhas[0].TipoNF, "VENDAS");
  EXPECT_EQ(f.ValorTipo[1]->Caption(), "60,00");  // REMESSA, from the CST 400 item alone
  EXPECT_EQ(f.LabelMovimentacoes->Caption(), "100,00");

  ui::WORD f9 = ui::VK_F9;
  f.FormKeyDown(f9, {});
  EXPECT_EQ(dialogs.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\XLS");
  const fs::path xlsx = pasta_.Path() / "XLS" / "Planejamento_NF_022024_022024.xlsx";
  ASSERT_TRUE(fs::exists(xlsx));
  const office::Sheet p = office::ReadSpreadsheet(xlsx);
  // Row 1 is the title and row 2 the nine headings; the lines of the sale begin in row 3.
  EXPECT_EQ(p.Cell(2, 9), "OBSERVAÇÕES");
  EXPECT_EQ(p.Cell(3, 1), "01/02/2024");
  EXPECT_EQ(p.Cell(3, 2), "CLIENTE 1");
  EXPECT_EQ(p.Cell(3, 3), "");
  EXPECT_EQ(p.Cell(3, 4), "77");
  // Treatment and process are joined in one column, with the order number in the column before it.
  EXPECT_EQ(p.Cell(3, 5), "NIQUEL - FOSCO");
  EXPECT_EQ(p.Cell(4, 5), "CROMO");  // a process of blanks adds nothing
  fs::copy_file(xlsx, SaidaRegistro() / xlsx.filename(), fs::copy_options::overwrite_existing);

  // After F7 the goods list is closed: F9 writes nothing and says nothing.
  fs::remove(xlsx);
  // The earlier success message is cleared, so the empty list at the end proves that the second F9
  // said nothing.
  dialogs.ClearLog();
  ui::WORD f7 = ui::VK_F7;
  f.FormKeyDown(f7, {});
  // The handler may set the key to zero, so it is filled again before being reused.
  f9 = ui::VK_F9;
  f.FormKeyDown(f9, {});
  EXPECT_FALSE(fs::exists(xlsx));
  EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(RegistroTest, AfterTheXMLImportDialogTheRegisterIsBackInItsInitialState) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  // An order other than the initial one, so that its return to "N° NOTA FISCAL" below proves a
  // reset.
  f.ComboBox1->SetText("DATA EMISSÃO");
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 1");
  ASSERT_EQ(f.LabelMovimentacoes->Caption(), "100,00");
  bool aberto = false;
  // The dialog is closed without importing anything: the reset depends on its having been open,
  // not on what it did.
  dialogs.Modal<TNFSaidaImportarForm1>([&](TNFSaidaImportarForm1& d) {
    aberto = true;
    ui::testing::CloseForm(&d);
  });
  f.ImportarXML1->Click();
  EXPECT_TRUE(aberto);
  // The listing is gone: the import may have written sales of the period.
  EXPECT_EQ(f.Panel11->Caption(), "");
  EXPECT_EQ(f.ComboBox1->Text(), "N° NOTA FISCAL");
  EXPECT_EQ(f.LabelMovimentacoes->Caption(), "0,00");
  // The labels alone could be cleared while rows remain; counting the table shows that the stored
  // listing is empty too.
  auto st = MD_SQLite->FDConnection1->Prepare("SELECT count(*) FROM NFSaida");
  st->Execute();
  std::vector<db::Value> n;
  ASSERT_TRUE(st->Fetch(n));
  EXPECT_EQ(n[0].ToInt64(), 0);
}

TEST_F(RegistroTest, TextExportsByNCMForTheInventoryListAndByCFOP) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Venda(2, "NF", "5915", 10, "2024-02-02");
  // std::to_string writes the quantity with a decimal point, as SQL needs it, for example
  // 2.000000.
  auto item = [&](int venda, int lanc, const char* produto, const char* ncm, const char* cfop, const char* un, double q) {
    Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, SitTributaria, "
         "ClasFiscal, Unidade, CFOP, Quantidade, ValorUnitItem, ValorICMS, ValorTotalItem) VALUES (" +
         std::to_string(venda) + ", " + std::to_string(lanc) + ", 'G', '" + produto + "', 'PARAFUSO AÇO', '0102', '" +
         ncm + "', '" + un + "', '" + cfop + "', " + std::to_string(q) + ", 2.5, 1.5, 10)");
  };
  // Three variations: an NCM with dots and a CFOP with a trailing blank, the same NCM without
  // dots, and an item of the remessa. Each export below selects or groups them in its own way.
  item(1, 1, "P1", "7318.15.00", "5102 ", "UN", 2);
  item(1, 2, "P2", "73181500", "5102", "UN", 3);
  item(2, 1, "P1", "7318.15.00", "5915", "UN", 1);
  // Only P1 is registered, with unit CX against UN on the item, so the inventory list shows where
  // it takes the unit from.
  Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, Unidade) VALUES ('G', 'P1', 'CX')");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();

  // The answer is queued before the export asks for it. The NCM is searched with its dots, while
  // the file name carries the digits alone.
  dialogs.Input("Informe a NCM para pesquisa").Return("7318.15.00");
  f.ExportarNCMCSV();
  EXPECT_EQ(dialogs.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\TXT");
  std::string texto;
  ASSERT_TRUE(LeTextoLimitado(pasta_.Path() / "TXT" / "NCM_73181500_022024_022024_Saida.csv", texto));
  // Only the VENDAS row and only the NCM as stored with its dots.
  EXPECT_EQ(texto, "NCM|Total ICMS|Total IPI|Total PIS|Total COFINS|Total Prod\r\n7318.15.00|1,5||||10\r\n");
  // Cancelling the question ends in the message for a missing NCM, and nothing is exported.
  dialogs.Input("Informe a NCM para pesquisa").Cancel();
  f.ExportarNCMCSV();
  EXPECT_EQ(dialogs.LastText(), "Não foi informado nenhuma NCM válida!");

  f.GerarListaBalanco();
  const fs::path lista = pasta_.Path() / "TXT" / "ListaBalanco_NF_Contimatic.txt";
  ASSERT_TRUE(LeTextoLimitado(lista, texto));
  std::vector<std::string> linhas;
  // Splits at "\r\n" and keeps only finished lines; text after the last break would not be
  // counted, so the file has to end with one.
  for (std::size_t p = 0, q; (q = texto.find("\r\n", p)) != std::string::npos; p = q + 2)
    linhas.push_back(texto.substr(p, q - p));
  // One line before the items and one for each of the three items, the remessa's included: unlike
  // the NCM export, this list is not limited to VENDAS.
  ASSERT_EQ(linhas.size(), 4u);
  // Bars stand between the fields, hence the start at 1: 26 bars make 27 fields.
  int campos = 1;
  for (char c : linhas[1]) campos += c == '|';
  EXPECT_EQ(campos, 27);
  // Today's year and month; the registered product's unit and group.
  EXPECT_EQ(linhas[1], "2024|2|P1|PARAFUSO ACO|73.18.1500|2,0000|CX|2,5000|0102" + std::string(18, '|') + "G");
  EXPECT_NE(linhas[2].find("|UN|"), std::string::npos);  // P2 is not registered: the item's own unit
  fs::copy_file(lista, SaidaRegistro() / lista.filename(), fs::copy_options::overwrite_existing);

  // Adds up quantities by invoice, CFOP and unit: 2 + 3 = 5 for invoice 101. The trailing blank in
  // "5102 " does not open a second group. The file is bar-separated text in spite of its .xls
  // name.
  f.ExportarCFOPAcumulada();
  const fs::path cfop = pasta_.Path() / "XLS" / "CFOPAcumulada__022024_022024_Saida.xls";
  ASSERT_TRUE(LeTextoLimitado(cfop, texto));
  EXPECT_EQ(texto, "NumeroNF|CFOP|Unidade|Quantidade\r\n101|5102|UN|5,0000\r\n102|5915|UN|1,0000\r\n");
  fs::copy_file(cfop, SaidaRegistro() / cfop.filename(), fs::copy_options::overwrite_existing);
  // Without items there is nothing to add up, and the user gets a message.
  Exec("DELETE FROM VendasItens");
  f.ExportarCFOPAcumulada();
  EXPECT_EQ(dialogs.LastText(), "Não existem dados para o período informado!");
  dialogs.ExpectAllUsed();
}

// The package holds real documents: NF-e signed with the company's test
// certificate, the cancellation event signed the same way and the DANFE
// printed from each XML, so outside checks can verify them.
TEST_F(RegistroTest, ThePackageForTheAccountantHoldsEachNFeWithItsEventsAndIsGoneAfterTheMail) {
  ScriptedDialogs dialogs;
  // The DANFE at the design's scale, the correction letter at the screen's.
  Empresa("RazaoSocial = 'ACME LTDA', NomeFantasia = 'ACME', NovaEscalaImpNFe = '96 Pixels Padrão', "
          "NovaEscalaImpCCe = 'Escala por Monitor'");
  // "Escala por Monitor" takes its scale from the screen. With 120 forced here, the letter's scale
  // is a known number on every machine.
  ui::Screen->SetPixelsPerInchOverride(120);
  auto assinante = testing::ComponenteAssinante();
  const testing::DocumentoAssinado nf120 = testing::NFeAssinada(*assinante, 120);
  const testing::DocumentoAssinado nf135 = testing::NFeAssinada(*assinante, 135);
  const std::string can135 = testing::CancelamentoAssinado(*assinante, nf135.chave, "135260000010135");
  const std::string cce120 = testing::CartaCorrecaoAssinada(*assinante, nf120.chave, 1, "Peso bruto de 12,5 kg");
  // 120 authorised in March with a correction letter; 135 cancelled in April.
  Venda(1, "NF", "5102", 100, "2024-03-05");
  // The number has to be that of the signed XML, since the row, its XML and the PDF name all meet
  // in it.
  Exec("UPDATE Vendas SET NumeroNFe = 120 WHERE NumeroVenda = 1");
  Venda(2, "C", "5102", 50, "2024-04-02");
  Exec("UPDATE Vendas SET NumeroNFe = 135 WHERE NumeroVenda = 2");
  // n is the sale number: the loop must go through the documents in the order in which the sales
  // were stored.
  int n = 0;
  for (const testing::DocumentoAssinado* d : {&nf120, &nf135}) {
    ++n;
    // Key, protocol and XML are bound as parameters, so quotes in the XML cannot break the
    // statement and its bytes are not rewritten.
    registries::sql::Run(Conn(), "INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (?, ?, ?)",
                         {n, d->chave, testing::Entre(d->xml, "nProt")});
    registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (?, ?)", {n, d->xml});
  }
  registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFeCan (NumeroVenda, XML) VALUES (2, ?)", {can135});
  registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFeCCe (NumeroVenda, SeqEvento, XML) VALUES (1, 1, ?)", {cce120});
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento) VALUES (1, 1)");
  Exec("INSERT INTO NumeroInutil (NumeroDe, NumeroAte, Protocolo, DataInutil) VALUES (130, 131, '135240000000077', "
       "'2024-03-20')");
  // The DANFE is the real print of each XML, written in the folder of the row's month.
  std::vector<std::string> danfes, cces;
  // Records the month folder and the PDF name, then calls the standard printer, so the PDF is a
  // real one. The hook is static and holds references to local lists, so it must be replaced
  // before the test ends.
  TNFSaidaForm1::GeraDANFEPDF = [&](const fs::path& xml, const std::string& tipo, const fs::path& pdf) {
    danfes.push_back(xml.parent_path().filename().string() + "/" + pdf.filename().string());
    return DANFEPDFPadrao(xml, tipo, pdf);
  };
  TNFSaidaForm1::GeraCCePDF = [&](const std::string& xml, const fs::path& pasta, const std::string& chave,
                                  const std::string& seq, const fs::path& pdf) {
    cces.push_back(seq);
    // The letter prints on the banded printer at the CC-e scale.
    const auto* rl = MD_Comum->FiscNFeDANFeRL1;
    // At this moment the shared component has to point at the banded printer with the letter's
    // scale; a setting left from the DANFE would show up here.
    EXPECT_EQ(MD_Comum->FiscNFe1->DANFE(), static_cast<const nfe::IFiscNFeDANFe*>(rl));
    EXPECT_EQ(rl->NovaEscala, 120);
    return CCePDFPadrao(xml, pasta, chave, seq, pdf);
  };
  TNFSaidaForm1 f(nullptr);
  f.Show();
  // March and April reach beyond the month the form starts with, and the two rows fall into
  // different month folders.
  f.DateTimePicker1->SetDate(std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{3}, std::chrono::day{1}});
  f.DateTimePicker2->SetDate(std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{4}, std::chrono::day{30}});
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 2");
  const fs::path zip = pasta_.Path() / "TMP" / "XML_PDF_01032024_30042024.zip";
  const fs::path saida = SaidaRegistro();
  // The export dialog and the mail form open one after the other within a single F6, so both
  // scripts are registered beforehand.
  dialogs.Modal<TNFSaidaExportarForm1>([](TNFSaidaExportarForm1& m) {
    m.Escolhe(5);
    ui::testing::Click(m.BitBtn1);
  });
  dialogs.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    EXPECT_EQ(m.Edit1->Text(), "XML e PDF");
    EXPECT_EQ(m.Edit2->Text(), "C:\\Quinvo\\TMP\\XML_PDF_01032024_30042024.zip");
    const std::string corpo = m.Memo1->Text();
    EXPECT_NE(corpo.find("da empresa ACME LTDA emitidas no período de 01/03/2024 até 30/04/2024"), std::string::npos);
    // The text names the company by RazaoSocial alone, without the NomeFantasia that the printed
    // reports add after a bar.
    EXPECT_EQ(corpo.find("ACME LTDA | ACME"), std::string::npos);
    EXPECT_NE(corpo.find("Relação da(s) NFe(s) cancelada(s): 135|"), std::string::npos);
    EXPECT_NE(corpo.find("N° de: 130 Até: 131|Protocolo: 135240000000077|Data: 20/03/2024"), std::string::npos);
    // Without the archive the checks below have nothing to read. ASSERT leaves only this script,
    // not the whole test.
    ASSERT_TRUE(fs::exists(zip));
    const os::ZipReader r(zip);
    std::set<std::string> nomes;
    for (const auto& e : r.Entries()) nomes.insert(e.name);
    const std::set<std::string> esperados = {nf120.chave + "-nfe.xml", nf120.chave + "-cce.xml", "NFe120.pdf",
                                             "CCe120.pdf", nf135.chave + "-nfe.xml", nf135.chave + "-can.xml",
                                             "NFe135.pdf"};
    // Compared as a whole, so a missing entry fails and so does an unexpected one. The letter
    // belongs to 120 and the cancellation to 135.
    EXPECT_EQ(nomes, esperados);
    // The stored bytes, unchanged: their signatures still hold.
    EXPECT_EQ(r.Read(nf120.chave + "-nfe.xml"), nf120.xml);
    EXPECT_EQ(r.Read(nf135.chave + "-can.xml"), can135);
    EXPECT_EQ(r.Read(nf120.chave + "-cce.xml"), cce120);
    {
      // The letter's own print, although written in the folder of the event's month.
      const fs::path cce = saida / "CCe120.pdf";
      // The temporary stream is closed at the end of the statement, so the PDF is complete before
      // its text is read.
      std::ofstream(cce, std::ios::binary) << r.Read("CCe120.pdf");
      EXPECT_NE(report::testing::PdfText(cce.string()).find("Peso bruto de 12,5 kg"), std::string::npos);
      fs::remove(cce);
    }
    // Each DANFE is the print of its own NF-e: its key is in the barcode.
    for (const auto& [numero, chave] : {std::pair{"120", nf120.chave}, std::pair{"135", nf135.chave}}) {
      const fs::path pdf = saida / ("NFe" + std::string(numero) + ".pdf");
      std::ofstream(pdf, std::ios::binary) << r.Read("NFe" + std::string(numero) + ".pdf");
      const std::string texto = report::testing::PdfText(pdf.string());
      EXPECT_NE(texto.find("DANFE"), std::string::npos) << numero;
      // Reads the barcode from the rendered first page instead of relying on the text, which ties
      // the print to the access key of its own NF-e.
      const auto simbolos = report::testing::DecodeSymbols(pdf.string(), 1, 300, saida / "raster");
      EXPECT_NE(std::find(simbolos.begin(), simbolos.end(), "CODE-128:" + chave), simbolos.end())
          << numero << ": " << (simbolos.empty() ? "" : simbolos.front());
      fs::remove(pdf);
    }
    // Copied before the form closes, because the closing removes the original.
    fs::copy_file(zip, saida / zip.filename(), fs::copy_options::overwrite_existing);
    ui::testing::CloseForm(&m);
  });
  ui::WORD f6 = ui::VK_F6;
  f.FormKeyDown(f6, {});
  EXPECT_FALSE(fs::exists(zip));  // gone once the mail form closed
  // The CA of the test certificate beside the archive, for xmlsec1.
  std::ofstream(saida / "ca.pem") << crypto::testing::TestPki::Shared().ca_pem();
  // Each row in the folder of its own month.
  EXPECT_EQ(danfes, (std::vector<std::string>{"3/NFe120.pdf", "4/NFe135.pdf"}));
  EXPECT_EQ(cces, (std::vector<std::string>{"1"}));
  // The cancellation is also kept in the company's folder for 2024/4, the month of the cancelled
  // row.
  EXPECT_TRUE(fs::exists(PastaEmpresa("2024/4") / (nf135.chave + "-can.xml")));
  dialogs.ExpectAllUsed();
  ui::Screen->SetPixelsPerInchOverride(0);
  // The hooks are static and outlive the test. Left in place, they would write to danfes and cces
  // after these lists are gone; the screen override above is undone for the same reason.
  TNFSaidaForm1::GeraDANFEPDF = DANFEPDFPadrao;
  TNFSaidaForm1::GeraCCePDF = CCePDFPadrao;
}

// F8 prints the DANFE and then its correction letter, the letter with the
// company's CC-e scale switch and scale.
TEST_F(RegistroTest, TheBatchPrintGivesTheCorrectionLetterTheCompanysLetterScale) {
  ScriptedDialogs dialogs;
  // The DANFE and the letter get opposite switches and different scales, so the values found at
  // the end tell whose settings were applied.
  Empresa("AlterarEscalaPadrao = 'Sim', AlterarEscalaPadraoCCe = 'Não', NovaEscalaImpNFe = '96 Pixels Padrão', "
          "NovaEscalaImpCCe = 'Escala por Monitor'");
  ui::Screen->SetPixelsPerInchOverride(120);
  auto assinante = testing::ComponenteAssinante();
  const testing::DocumentoAssinado nf120 = testing::NFeAssinada(*assinante, 120);
  const std::string cce120 = testing::CartaCorrecaoAssinada(*assinante, nf120.chave, 1, "Peso bruto de 12,5 kg");
  Venda(1, "NF", "5102", 100, "2024-02-05");
  Exec("UPDATE Vendas SET NumeroNFe = 120 WHERE NumeroVenda = 1");
  registries::sql::Run(Conn(), "INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (1, ?, ?)",
                       {nf120.chave, testing::Entre(nf120.xml, "nProt")});
  registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (1, ?)", {nf120.xml});
  registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFeCCe (NumeroVenda, SeqEvento, XML) VALUES (1, 1, ?)", {cce120});
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento) VALUES (1, 1)");
  const fs::path trabalho = SaidaRegistro() / "batch_print_job.pdf";
  // A job left by an earlier run would satisfy the check for the file, so it is removed first.
  fs::remove(trabalho);
  // Sends the print job to a file instead of a printer, so the last document printed can be read
  // back as a PDF.
  prints::TDFeReportFortes::ArquivoImpressao = trabalho.string();
  // A fixed list replaces the machine's printers; Select(0) in the print dialog then means "Laser"
  // everywhere.
  TNFSaidaForm1::Impressoras = [] { return std::vector<std::string>{"Laser"}; };
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  // Question and print dialog are queued in the order in which F8 brings them up; ExpectAllUsed
  // confirms that both appeared.
  dialogs.Question("Confirma a impressão dos Danfes listados?");
  dialogs.PrintDialog().Select(0);
  ui::WORD f8 = ui::VK_F8;
  f.FormKeyDown(f8, {});
  EXPECT_EQ(f8, 0);
  // The printing component is shared and keeps the properties of its last job, which is the
  // letter, so its settings can be checked after the batch.
  const auto* rl = MD_Comum->FiscNFeDANFeRL1;
  EXPECT_EQ(MD_Comum->FiscNFe1->DANFE(), static_cast<const nfe::IFiscNFeDANFe*>(rl));
  EXPECT_FALSE(rl->AlterarEscalaPadrao);  // the letter's switch, not the DANFE's
  EXPECT_EQ(rl->NovaEscala, 120);
  EXPECT_FALSE(rl->MostraPreview);
  EXPECT_EQ(rl->Impressora, "Laser");
  // The last job is the letter.
  ASSERT_TRUE(fs::exists(trabalho));
  EXPECT_NE(report::testing::PdfText(trabalho.string()).find("Peso bruto de 12,5 kg"), std::string::npos);
  dialogs.ExpectAllUsed();
  // Print target, screen override and printer list are static or shared, and are all put back so
  // that later tests start with the defaults.
  prints::TDFeReportFortes::ArquivoImpressao.clear();
  ui::Screen->SetPixelsPerInchOverride(0);
  TNFSaidaForm1::Impressoras = ui::PrinterNames;
}

}  // namespace
}  // namespace quinvo::invoicing::registro
