// The register form on a database: its opening state, the listing of a
// period into NFSaida with its totals, the cancellation event files of the
// listed NF-e, its keys, and the company-type prompt.
// The NF-e headers come before the window toolkit (see md_comum.h).
#include "invoicing/register/tests/signed_nfe.h"
#include "nfse/component/fisc_nfsex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "invoicing/register/events/cancel_event.h"
#include "invoicing/register/data/cancel_files.h"
#include "invoicing/register/data/register_listing.h"
#include "invoicing/register/forms/nfsaida_correcao_form.h"
#include "invoicing/register/forms/nfsaida_fat_form.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "invoicing/register/data/billing.h"
#include "invoicing/register/data/correction.h"
#include "invoicing/register/forms/register_dialogs.h"
#include "invoicing/register/listing_report.h"
#include "invoicing/register/data/invoice_removal.h"
#include "invoicing/register/forms/tipo_empresa_form.h"
#include "invoicing/register/tests/register_samples.h"
#include "invoicing/register/tests/import_samples.h"
#include "invoicing/register/data/issued_import.h"
#include "invoicing/register/forms/nfsaida_importar_form.h"
#include "platform/base/clock.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/zip_archive.h"
#include "support/forms/enviar_email_form.h"
#include "invoicing/register/data/stored_files.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/testing/registry_test.h"
#include "sales/common/customization.h"
#include "invoicing/comum/forms/md_comum.h"

// The list is written once and expands into both braces below, so the database that is created and
// the table list given to the fixture cannot drift apart. It is a macro because the same literals
// must initialise a BancoTeste and a vector of strings. A sale table that a test fills through
// Exec has to be named here, or be created by the test itself, as VendasItensOSJX is. NFSaida is
// absent because the listing lives in the SQLite connection.
#define QUINVO_TABELAS_REGISTRO                                                                                    \
  "Vendas", "CtrlFaturamento", "VendasCodFiscalOP", "VendasFaturaFormaPagto", "VendasItens", "Customizacao",       \
      "Permissoes", "VendasChaveProtNFe", "VendasXMLNFeCan", "VendasCCe", "VendasXMLNFeCCe", "CadEmpresas",           \
      "VendasComp", "VendasDadosAdicionais", "VendasFatura", "VendasHistorico", "VendasItensComp",                  \
      "VendasItensFiscal", "VendasItensImport", "VendasItensInfAdProd", "VendasItensServRec",                       \
      "VendasItensSTRetAntCompra", "VendasItensTrib", "VendasItensUnidTrib", "VendasNFSe", "VendasOBS",             \
      "VendasTransp", "VendasXMLNFe", "TabOpSistema", "CadGrupos", "ComissaoVend", "CadVendedores",       \
      "CadClientesVendedores", "CadBancos", "CadCodPlanoContas", "ContaCorrente", "NatOperacao", "CadProdutos", "NumeroInutil", "CadEmail", "CadEmailDig", "CadClientes", "CadClientesContatosExt", "CadTransportadora", "CadTransportadorasContatosExt", "CadClientesInfCom", "VendasNFCredDeb", "TabelaCSTIBSCBS", "TabelaClassTrib", "VendasItensIBSCBS", "VendasItensCompraGov", "VendasItensCredPresIBS", "VendasItensCredPresIBSZFM", "CadEmpresasNFSeNacional"

namespace quinvo::invoicing::registro {
namespace {

namespace fs = std::filesystem;
using testing::EventoCancelamento;
using testing::kChave;
using ui::testing::ScriptedDialogs;

// Fixture with two stores side by side. The sales live in the registry database reached through
// Exec, Value, Count and Conn, and the listing goes into the SQLite connection behind the global
// MD_SQLite. Disk paths fall under a temporary root and the clock stands still, so file names and
// periods can be compared as literals. The forms read globals such as CodEmpresaAtual,
// TextoEmpresa and UsuarioLogado, which is why they are set again before each test.
class RegistroTest : public registries::testing::RegistryTest<RegistroTest> {
 public:
  static tabledata::BancoTeste* Create() { return new tabledata::BancoTeste({QUINVO_TABELAS_REGISTRO}); }
  static std::vector<std::string> Tables() { return {QUINVO_TABELAS_REGISTRO}; }

 protected:
  // The root moves to the temporary folder before any form exists, so a path shown as
  // C:\Quinvo\XLS is really the XLS folder under pasta_. The base call comes first because the
  // Exec further down needs the registry connection.
  void SetUp() override {
    RegistryTest::SetUp();
    paths::SetRoot(pasta_.Path());
    fs::create_directories(pasta_.Path() / "TMP");
    sqlite_ = std::make_unique<TMD_SQLite>();
    MD_SQLite = sqlite_.get();
    // Has to agree with the CodEmpresa that Venda writes and with the leading 1 of the folder name
    // in PastaEmpresa. With another number the sales would belong to a different company from the
    // one the register lists.
    CodEmpresaAtual = 1;
    // Field 41 the regime, field 91 the monthly folders.
    std::string empresa;
    // Builds 95 fields, each closed by a bar, so position i is the text before the i-th bar. The
    // string starts with "1|", goes on with 39 empty fields for positions 2 to 40, then "3|", and
    // so on. The parentheses around the ternary chain keep the bar out of its last branch, so
    // empty fields get their bar too.
    for (int i = 1; i <= 95; ++i) empresa += (i == 1 ? "1" : i == 41 ? "3" : i == 91 ? "SIM" : "") + std::string("|");
    TextoEmpresa = empresa;
    UsuarioLogado.clear();
    // This single row must exist before a form is shown, since later tests change the edition or
    // the revenue right with a plain UPDATE, which would touch nothing on an empty table.
    Exec("INSERT INTO Customizacao (ExibirModulos, ExibirTotTodasNFs, ExibirTotReceitas) VALUES ('', 'Não', 'Sim')");
    // The failed queries are remembered outside the form, so a key that failed in one test would
    // not be asked for in the next one. Clearing the memory, and the static hook after it, makes
    // each test start with no answer and no failure on record.
    ConsultasFalhas().clear();
    TNFSaidaForm1::ConsultaSEFAZ = {};
  }
  // The hook is static and a test may have put in a lambda that holds references to its own
  // locals, so it is emptied before anything else. MD_SQLite is set to null before its object is
  // destroyed, so no global is left pointing at freed memory, and the root goes back once the
  // connection is gone.
  void TearDown() override {
    TNFSaidaForm1::ConsultaSEFAZ = {};
    MD_SQLite = nullptr;
    sqlite_.reset();
    paths::ResetRoot();
  }

  // Writes a sale of client 5 with one CFOP row. Number n gives the NF-e number 100 + n and the
  // name "CLIENTE n"; products equal the total, ICMS is 10 and IPI 0. Extra columns and values are
  // pasted in as they come, so each must open with its own comma, as in ", BaseCalcICMS" with ",
  // 100". The texts go into the SQL unescaped and must hold no single quote.
  void Venda(int n, const std::string& situacao, const std::string& cfop, double total, const std::string& dia,
             const std::string& extra_cols = "", const std::string& extra_vals = "") {
    // The exit date 1899-12-30 is day zero of the Delphi-style date, which stands for "no date"
    // here. The listing turns it into an empty DataSaida, while the workbook export prints it as
    // 30/12/1899.
    Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFe, DataEmissao, DataSaida, Situacao, "
         "TipoNF, TotalGeral, TotalProd, TotalICMS, TotalIPI" + extra_cols + ") VALUES (" + std::to_string(n) +
         ", 5, 1, 'CLIENTE " + std::to_string(n) + "', " + std::to_string(100 + n) + ", '" + dia + "', '1899-12-30', '" +
         situacao + "', 'S', " + std::to_string(total) + ", " + std::to_string(total) + ", 10, 0" + extra_vals + ")");
    // The kind of a listed row follows from this CFOP: 5915 becomes REMESSA and 3102 IMPORTAÇÃO.
    // Because the row is already written here, a test that fills every table of a sale has to
    // leave VendasCodFiscalOP out or it would hold two.
    Exec("INSERT INTO VendasCodFiscalOP (NumeroVenda, CodFiscalOP) VALUES (" + std::to_string(n) + ", '" + cfop + "')");
  }

  // Saves a picture of the form under QUINVO_TEST_OUTPUT, or under test-output in the working
  // directory when the variable is not set. This lies apart from the test's root, so the pictures
  // outlive the run. A failed capture marks the test as failed but lets it go on.
  static void Tela(ui::TForm* f, const std::string& nome) {
    const char* base = std::getenv("QUINVO_TEST_OUTPUT");
    auto dir = fs::path(base ? base : "test-output") / "screens";
    fs::create_directories(dir);
    EXPECT_TRUE(ui::testing::Grab(f, (dir / (nome + ".png")).string()));
  }

  // The 1 in the folder name is the current company. The sub-folder is given as year and month
  // without a leading zero, as in "2024/2", which is how the monthly folders are named.
  fs::path PastaEmpresa(const std::string& sub) { return pasta_.Path() / "XMLNFe" / "1_XML_PDF_NFe" / sub; }

  // Declared ahead of the other members so that it is built first and destroyed last. Derived
  // fixtures may therefore compute their own paths from it in a member initialiser.
  db::testing::TempFolder pasta_{"quinvo-register"};
  std::unique_ptr<TMD_SQLite> sqlite_;
  // 15 February 2024 is what the literals of the tests hang on: the opening period 01/02/2024 to
  // 29/02/2024, the "022024" in export names and the "2024|2" that opens the inventory lines.
  // Another date here means changing all of these.
  ScopedClock relogio_{EncodeDateTime(2024, 2, 15, 9)};
};

// Walks the form on an empty database, from the defaults set by Show, through the two refusals of
// the search button, to each function key. No sale is written, so a message can come only from the
// checks and not from data.
TEST_F(RegistroTest, OpensOnTheCurrentMonthAndRefusesEmptyFilters) {
  ScriptedDialogs dialogs;
  TNFSaidaForm1 f(nullptr);
  f.Show();
  // Both ends come from the frozen clock, not from the machine's date. The second one reaches 29
  // because 2024 is a leap year, which also shows that the end is worked out from the month and
  // not from a fixed day.
  EXPECT_EQ(f.DateTimePicker1->Text(), "01/02/2024");
  EXPECT_EQ(f.DateTimePicker2->Text(), "29/02/2024");
  EXPECT_EQ(f.ComboBox1->Text(), "N° NOTA FISCAL");
  EXPECT_EQ(f.ComboBox2->Text(), "SAÍDA");
  for (ui::TLabel* l : {f.LabelRecebido, f.LabelAReceber, f.LabelMovimentacoes, f.LabelICMS, f.LabelISS, f.ValorTipo[0]})
    EXPECT_EQ(l->Caption(), "0,00");
  EXPECT_TRUE(f.GroupBox5->Visible());  // nobody logged in, ExibirTotReceitas "Sim"
  // F9 belongs to one edition. The row written in SetUp has ExibirModulos empty, so the status bar
  // must not offer it; the planning sheet test checks the opposite case.
  EXPECT_EQ(f.PanelStatusBar->Caption().find("F9"), std::string::npos);
  Tela(&f, "NFSaidaForm1");

  // The empty kind has to be refused before any query runs, and the message names the missing
  // field. With the kind restored the same click gets as far as the database and reports that the
  // period has no invoice.
  f.ComboBox2->SetText("");
  f.BitBtn1Click();
  EXPECT_EQ(dialogs.LastText(), "É necessário preencher todos os campos!\r\rFalta preencher: Tipo de NF.");
  f.ComboBox2->SetText("SAÍDA");
  f.BitBtn1Click();
  EXPECT_EQ(dialogs.LastText(),
            "Não existe nenhuma NF emitida neste período ou não existe dados suficiente para a pesquisa!");

  // The keys on an empty register.
  struct Caso {
    // One key press and what it must lead to. An empty mensagem means that nothing was said, and
    // consumida tells whether the handler set the key to zero, which keeps the control in focus
    // from handling it as well.
    ui::WORD tecla;
    const char* tipo;
    const char* mensagem;
    bool consumida;
  };
  // F2 is refused by the kind of listing before the rows are looked at, so ENTRADA and an empty
  // kind give the same text. F6 is the one key that is consumed on an empty register, because its
  // menu has already been shown by the time the lack of rows is found.
  const Caso casos[] = {{ui::VK_F2, "ENTRADA", "Função válida apenas paras os lançamentos de saída!", false},
                        {ui::VK_F2, "", "Função válida apenas paras os lançamentos de saída!", false},
                        {ui::VK_F3, "SAÍDA", "É necessário preencher um período!", false},
                        {ui::VK_F5, "SAÍDA", "Não existem registros para fazer a exclusão!", false},
                        {ui::VK_F6, "SAÍDA", "Não existe registros para fazer a exportação!", true},
                        {ui::VK_F4, "SAÍDA", "", false},
                        {ui::VK_F9, "SAÍDA", "", false}};
  for (const Caso& k : casos) {
    // Without this, the silent keys F4 and F9 would still see the message left by the key before
    // them, and the comparison with the empty text would fail.
    dialogs.ClearLog();
    f.ComboBox2->SetText(k.tipo);
    // FormKeyDown takes the key by reference and writes zero into it when it handles it, so it
    // gets a copy and the const table stays as it is.
    ui::WORD tecla = k.tecla;
    // F6 shows its menu even on an empty register.
    if (k.tecla == ui::VK_F6) dialogs.Modal<TNFSaidaExportarForm1>([](TNFSaidaExportarForm1& m) {
        m.Escolhe(1);
        ui::testing::Click(m.BitBtn1);
      });
    f.FormKeyDown(tecla, {});
    EXPECT_EQ(dialogs.LastText(), k.mensagem) << k.tecla;
    EXPECT_EQ(tecla == 0, k.consumida) << k.tecla;
  }
}

// Covers the whole way of a sale into the listing: the period filter, the kind from situation and
// CFOP, the ICMS rebuilt from the items, one row per NF-e number, and the totals in the labels.
// Six sales go in and four rows come out.
TEST_F(RegistroTest, ListsThePeriodWithKindsTotalsAndTheRepairedICMS) {
  ScriptedDialogs dialogs;
  // The CFOP is stored with its dot on purpose. The listing has to drop it, giving "5915", before
  // it can recognise the kind.
  Venda(1, "NF", "5.915", 100, "2024-02-01");
  Venda(2, "NF", "3102", 200, "2024-02-02");
  // Kind by CFOP against kind by situation: 3102 makes this sale an import, while the next one is
  // DENEGADA because of its situation NFD, although its CFOP is the same 5102 as an ordinary sale.
  Venda(3, "NFD", "5102", 300, "2024-02-03");
  Venda(4, "NF", "5102", 400, "2024-02-04", ", BaseCalcICMS", ", 100");
  // Sale 4 now has a tax base of 100 but no ICMS, which is the state the listing repairs. The two
  // items below carry 7 and 11, so both the row and the stored sale must end up with 18.
  Exec("UPDATE Vendas SET TotalICMS = 0 WHERE NumeroVenda = 4");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, ValorICMS, ValorTotalItem) VALUES (4, 1, 7, 200)");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, ValorICMS, ValorTotalItem) VALUES (4, 2, 11, 200)");
  Venda(5, "NF", "5102", 999, "2024-03-01");  // outside the period
  // The same NF-e number twice: one row.
  Venda(6, "NF", "5102", 50, "2024-02-05");
  // Gives sale 6 the number 104 that sale 4 already has. Sale 4 stays in the listing and the 50 of
  // sale 6 must appear in no total, so the movements would read 850,00 if both were counted.
  Exec("UPDATE Vendas SET NumeroNFe = 104 WHERE NumeroVenda = 6");
  // For a paid receivable the amount received counts, so the label shows 150 and not the invoiced
  // 160. Both due dates belong to the sale of 4 February; one lies in March and still counts, so
  // the sale's period decides and not the due date.
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroVenda, NumeroCli, VencimentoFat, Pago, ValorPagto, ValorFat) "
       "VALUES (1, 4, 5, '2024-03-10', 'S', 150, 160)");
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroVenda, NumeroCli, VencimentoFat, Pago, ValorFat) "
       "VALUES (1, 4, 5, '2024-02-20', 'N', 240)");

  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  EXPECT_EQ(f.Panel11->Caption(), "Qtde de NFs: 4");
  EXPECT_TRUE(f.Timer1->Enabled());
  std::map<int, LinhaNFSaida> linhas;
  // Keyed by sale number, so a sale listed twice would fold into one entry. The count in the panel
  // and the size of the map must therefore both be 4 for the listing to be right.
  for (const auto& l : LeNFSaida(*sqlite_->FDConnection1)) linhas[l.NumeroVenda] = l;
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[1].TipoNF, "REMESSA");
  EXPECT_EQ(linhas[1].CFOP, "5915");
  EXPECT_EQ(linhas[2].TipoNF, "IMPORTAÇÃO");
  // The import shows 210 because the 200 of the sale and its 10 of ICMS are added up; the other
  // kinds keep the sale's own total.
  EXPECT_DOUBLE_EQ(*linhas[2].ValorTotal, 210);
  EXPECT_EQ(linhas[3].TipoNF, "DENEGADA");
  EXPECT_DOUBLE_EQ(*linhas[4].ValorICMS, 18);
  EXPECT_FALSE(linhas[1].DataSaida);  // the zero date stays empty
  // The repaired value goes back to the sale and not just into the listing, so reading the sales
  // database afterwards gives 18 as well.
  EXPECT_EQ(Value("SELECT TotalICMS FROM Vendas WHERE NumeroVenda = 4"), "18");
  // Movements: 100 + 300 + 400 (the import stays out); ICMS 10 + 10 + 18.
  EXPECT_EQ(f.LabelMovimentacoes->Caption(), "800,00");
  EXPECT_EQ(f.LabelICMS->Caption(), "38,00");
  EXPECT_EQ(f.LabelRecebido->Caption(), "150,00");
  EXPECT_EQ(f.LabelAReceber->Caption(), "240,00");
  // The labels are found by position: 0 is the cancelled kind and 1, 4 and 7 are the ones named
  // beside each line. A new kind put in the middle would shift these checks and those of the other
  // tests.
  EXPECT_EQ(f.ValorTipo[1]->Caption(), "100,00");  // REMESSA
  EXPECT_EQ(f.ValorTipo[4]->Caption(), "210,00");  // IMPORTAÇÃO
  EXPECT_EQ(f.ValorTipo[7]->Caption(), "300,00");  // DENEGADA
  // The blink switches the frame on each tick.
  const bool antes = f.Bevel1->Visible();
  // The tick is fired by hand, so the test does not wait for real time. The state before it is
  // kept and compared, since the frame may start either way.
  ui::testing::Fire(f.Timer1);
  EXPECT_NE(f.Bevel1->Visible(), antes);
  Tela(&f, "NFSaidaForm1-listagem");

  // F7: the totals read "R$ 0,00", PIS, COFINS and the kinds stay.
  ui::WORD f7 = ui::VK_F7;
  // The key is consumed and the rows go. The cleared labels read "R$ 0,00" while a freshly opened
  // form shows "0,00"; the difference is part of what is checked, so the two texts cannot be
  // swapped.
  f.FormKeyDown(f7, {});
  EXPECT_EQ(f7, 0);
  EXPECT_EQ(f.LabelMovimentacoes->Caption(), "R$ 0,00");
  EXPECT_EQ(f.ValorTipo[1]->Caption(), "100,00");
  EXPECT_FALSE(f.TemLinhas());
  // Closing the form empties the NFSaida table itself, which matters because the SQLite connection
  // lives on after the form.
  f.Close();
  EXPECT_TRUE(LeNFSaida(*sqlite_->FDConnection1).empty());
}

// Each of the five cancelled sales takes a different route to its event file. What is found must
// end up in two places, as a file in the company's month folder and as a row in VendasXMLNFeCan,
// whichever source it came from.
TEST_F(RegistroTest, CancelledNFeGetItsEventFileFromTheDatabaseTheTemporaryFolderOrSEFAZ) {
  ScriptedDialogs dialogs;
  // Derives one 44-digit key per sale by replacing the three digits before the last one, so sale 2
  // has 102 there. Length, model and issuer stay those of kChave, which the key checks and the
  // event validation look at.
  auto chave_de = [](int n) {
    std::string k = kChave;
    k.replace(40, 3, std::to_string(100 + n));
    return k;
  };
  // 1: stored in the database, file missing; 2: in the temporary folder;
  // 3: only SEFAZ knows it (its answer without the namespace); 4: a key of
  // model 65, left alone; 5: SEFAZ fails.
  for (int n = 1; n <= 5; ++n) {
    Venda(n, "CPD", "5102", 10, "2024-02-0" + std::to_string(n));
    std::string k = chave_de(n);
    // Positions 20 and 21, counted from zero, hold the document model: 55 for an NF-e and 65 for
    // an NFC-e. Changing them alone is enough to take this sale out of the search for an event.
    if (n == 4) k.replace(20, 2, "65");
    Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso) VALUES (" + std::to_string(n) + ", '" + k + "')");
  }
  Exec("INSERT INTO VendasXMLNFeCan (NumeroVenda, XML) VALUES (1, '" + EventoCancelamento(chave_de(1)) + "')");
  // The file name is built from the event type, the key and the two-digit sequence, and this is
  // how the search recognises it in TMP. The stream is a temporary, so the file is complete and
  // closed before the form looks for it.
  std::ofstream(pasta_.Path() / "TMP" / ("110111" + chave_de(2) + "01-procEventoNFe.xml"), std::ios::binary)
      << EventoCancelamento(chave_de(2));
  int consultas = 0;
  // Stands in for the SEFAZ query and counts the calls. An empty optional is a failed query, so
  // key 5 ends without a file. The counter is captured by reference, which is why the hook must be
  // gone before the test's locals are.
  TNFSaidaForm1::ConsultaSEFAZ = [&](const std::string& chave) -> std::optional<std::string> {
    ++consultas;
    if (chave != chave_de(3)) return std::nullopt;
    std::string e = EventoCancelamento(chave);
    const std::string ns = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
    // Takes the first namespace declaration out of the event, leaving it as bare elements inside
    // the answer. EventoCancelamento has to contain exactly this attribute text, since erase
    // throws when find comes back empty-handed.
    e.erase(e.find(ns), ns.size());
    return "<retConsSitNFe><cStat>101</cStat>" + e + "</retConsSitNFe>";
  };
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  EXPECT_EQ(f.Panel11->Caption(), "Qtde de NFs: 5");
  const fs::path pasta = PastaEmpresa("2024/2");
  for (int n : {1, 2, 3}) {
    std::string lido;
    // The file is read back and validated against its own key, so a file written under the right
    // name with another sale's event would be caught. The row count of 1 shows that sale 1,
    // already stored, did not get a second row.
    ASSERT_TRUE(LeTextoLimitado(pasta / (chave_de(n) + "-can.xml"), lido)) << n;
    EXPECT_TRUE(ValidarEventoCancelamentoNFe(lido, chave_de(n))) << n;
    EXPECT_EQ(Count("VendasXMLNFeCan", "NumeroVenda = " + std::to_string(n)), 1) << n;
  }
  EXPECT_FALSE(fs::exists(pasta / (chave_de(5) + "-can.xml")));
  // Three rows in all, so neither the model 65 sale nor the failed query left an empty or partial
  // record behind.
  EXPECT_EQ(Count("VendasXMLNFeCan"), 3);
  EXPECT_EQ(consultas, 2);  // keys 3 and 5; never the NFC-e
  // A second listing finds 1 to 3 in place and does not ask again for 5.
  f.BitBtn1Click();
  // The failed key is held in the list behind ConsultasFalhas, so pressing the search button again
  // does not repeat the slow query. The counter staying at 2 is the proof.
  EXPECT_EQ(consultas, 2);
  std::map<int, LinhaNFSaida> linhas;
  for (const auto& l : LeNFSaida(*sqlite_->FDConnection1)) linhas[l.NumeroVenda] = l;
  // The stored situation "CPD" is shown as the plain "C" in the listing. The five sales of 10 add
  // up to 50,00 under the cancelled kind and add nothing to the movements.
  EXPECT_EQ(linhas[1].TipoNF, "CANCELADA");
  EXPECT_EQ(linhas[1].Situacao, "C");
  EXPECT_EQ(f.ValorTipo[0]->Caption(), "50,00");
  EXPECT_EQ(f.LabelMovimentacoes->Caption(), "0,00");
}

// The prompt may not be left without an answer, whether through the window's close button or
// through the OK button. Both are tried before a type is picked.
TEST_F(RegistroTest, TheCompanyTypeIsChosenBeforeLeavingAndStoredForTheCurrentCompanyOnly) {
  ScriptedDialogs dialogs;
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial) VALUES (1, 'ACME LTDA')");
  // The second company is there so that an update without its company filter would show up: its
  // type must still be empty at the end.
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial) VALUES (2, 'OUTRA')");
  TTipoEmpresaForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.Label1->Caption(),
            " No campo abaixo, selecione o tipo de empresa para\r\r ACME LTDA\r\r na qual ela realiza suas operações");
  Tela(&f, "TipoEmpresaForm1");
  ui::testing::CloseForm(&f);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(dialogs.LastText(), "É necessário selecionar o tipo de empresa!");
  f.BitBtn1Click();
  EXPECT_TRUE(f.Visible());
  ui::testing::Pick(f.ComboBox1, "2 - COMÉRCIO");
  f.BitBtn1Click();
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(Value("SELECT TipoEmpresa FROM CadEmpresas WHERE CodEmpresa = 1"), "2 - COMÉRCIO");
  EXPECT_EQ(Value("SELECT TipoEmpresa FROM CadEmpresas WHERE CodEmpresa = 2"), "");
}

// Takes two sales through the deletion menu: no choice, a refused question, a confirmed deletion,
// and the return to a quote. Every table of a sale gets a row first, so a table left out of the
// deletion shows as a leftover.
TEST_F(RegistroTest, DeletionClearsTheSaleInEveryTableOrTurnsItBackIntoAQuote) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Venda(2, "NFSE", "5102", 50, "2024-02-02");
  // Turns sale 2 into a service by moving its number from the NF-e to the NFS-e column. It then
  // drops out of the SAÍDA listing, and this is why the panel counts 1 further down.
  Exec("UPDATE Vendas SET NumeroNFe = NULL, NumeroNFSe = 77 WHERE NumeroVenda = 2");
  for (int n : {1, 2}) {
    // The test takes the table names from TabelasDaVenda, so a table added there is covered
    // without editing the test, as long as the fixture's list creates it. The skipped one was
    // filled by Venda, which leaves exactly one row per table and sale.
    for (const std::string& t : TabelasDaVenda(""))
      if (t != "VendasCodFiscalOP") Exec("INSERT INTO " + t + " (NumeroVenda) VALUES (" + std::to_string(n) + ")");
    Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroVenda, NumeroCli) VALUES (1, " + std::to_string(n) + ", 5)");
  }
  // Another client's receivable under the same sale number stays.
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroVenda, NumeroCli) VALUES (1, 1, 6)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 1");

  // No choice: nothing changes, the listing is rebuilt.
  dialogs.Modal<TNFSaidaMenuOpForm1>([](TNFSaidaMenuOpForm1& m) {
    Tela(&m, "NFSaidaMenuOpForm1");
    ui::testing::Click(m.BitBtn1);
  });
  ui::WORD f5 = ui::VK_F5;
  f.FormKeyDown(f5, {});
  EXPECT_EQ(f5, 0);
  EXPECT_EQ(Count("Vendas"), 2);
  // An authorised NF-e asks first: refused, nothing deleted.
  dialogs.Modal<TNFSaidaMenuOpForm1>([](TNFSaidaMenuOpForm1& m) {
    m.Escolhe(1);
    ui::testing::Click(m.BitBtn1);
  });
  // The menu choice alone does not delete: the question that follows is answered with Cancel here.
  // The empty TabOpSistema shows that a refused deletion leaves no audit row either.
  dialogs.Question().Answer(ui::IDCANCEL);
  f5 = ui::VK_F5;
  f.FormKeyDown(f5, {});
  EXPECT_EQ(Count("Vendas"), 2);
  EXPECT_EQ(Count("TabOpSistema"), 0);
  // Confirmed: every table of the sale in one go, with the audit row.
  dialogs.Modal<TNFSaidaMenuOpForm1>([](TNFSaidaMenuOpForm1& m) {
    m.Escolhe(1);
    ui::testing::Click(m.BitBtn1);
  });
  // A question queued without an answer lets the operation go ahead, in contrast to the IDCANCEL
  // above.
  dialogs.Question();
  f5 = ui::VK_F5;
  f.FormKeyDown(f5, {});
  EXPECT_EQ(Count("Vendas"), 1);
  // Sale 2 is checked in the same loop, because a delete that lacked its sale filter would also
  // empty sale 1's tables and pass the first check.
  for (const std::string& t : TabelasDaVenda("")) {
    EXPECT_EQ(Count(t, "NumeroVenda = 1"), 0) << t;
    EXPECT_EQ(Count(t, "NumeroVenda = 2"), 1) << t;
  }
  // Three receivables were written: sales 1 and 2 of client 5, and sale 1 of client 6. One is
  // removed, so the deletion must match on the client as well as on the sale number.
  EXPECT_EQ(Count("CtrlFaturamento"), 2);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroVenda = 1 AND NumeroCli = 6"), 1);
  EXPECT_EQ(Count("TabOpSistema"), 1);

  // The service turned back into a quote keeps its rows.
  f.ComboBox2->SetText("SERVIÇO");
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 1");
  // Option 2 changes the sale instead of deleting it. The situation becomes "OS", the NFS-e number
  // and the key row go, since they belonged to the issued note, while items and receivables stay
  // for the quote.
  dialogs.Modal<TNFSaidaMenuOpForm1>([](TNFSaidaMenuOpForm1& m) {
    m.Escolhe(2);
    ui::testing::Click(m.BitBtn1);
  });
  f5 = ui::VK_F5;
  f.FormKeyDown(f5, {});
  EXPECT_EQ(Value("SELECT Situacao FROM Vendas WHERE NumeroVenda = 2"), "OS");
  EXPECT_EQ(Value("SELECT NumeroNFSe FROM Vendas WHERE NumeroVenda = 2"), "");
  EXPECT_EQ(Count("VendasChaveProtNFe", "NumeroVenda = 2"), 0);
  EXPECT_EQ(Count("VendasItens", "NumeroVenda = 2"), 1);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroVenda = 2"), 1);
  EXPECT_EQ(f.Panel11->Caption(), "Qtde de NFs: 0");  // a quote again: no longer listed
  // Fails if a queued dialog was never shown. Without it, a step that silently skipped its menu or
  // question could still satisfy the checks on the data.
  dialogs.ExpectAllUsed();
}

// Drives the correction form through F3, first with an amount it must refuse and then with a full
// set of changes, and compares the sale, its key row, its transport row and the rebuilt listing.
TEST_F(RegistroTest, CorrectionRewritesTheInvoiceInOneGoAndTheRegisterKeepsTheRow) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Venda(2, "NF", "5102", 200, "2024-02-02");
  // A number far from the sale number 2 shows whether a step mixes the two up, since the form and
  // the cursor work with both.
  Exec("UPDATE Vendas SET NumeroNFe = 1500 WHERE NumeroVenda = 2");
  Exec("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, ValorFat) VALUES (1, 2, '1500/1', 200)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  // F3 corrects the row under the cursor of the listing, so the cursor is placed first. On its own
  // the cursor could be on the other sale.
  ASSERT_TRUE(MD_SQLite->TbNFSaida->Locate("NumeroNF", db::Value(1500)));
  // A refused amount writes nothing and keeps the form open.
  dialogs.Modal<TNFSaidaCorrecaoForm1>([&](TNFSaidaCorrecaoForm1& c) {
    EXPECT_EQ(c.Edit1->Text(), "1500");
    EXPECT_EQ(c.Edit17->Text(), "200,00");
    EXPECT_EQ(c.MaskEdit1->Text(), "02/02/2024");
    EXPECT_EQ(c.QyFatura->RecordCount(), 1);
    Tela(&c, "NFSaidaCorrecaoForm1");
    // A point as decimal mark is not the format of the form, which wants "1.234,56". The save is
    // refused as a whole and the dialog stays open, so the handler can go on and correct the same
    // field.
    c.Edit17->SetText("1234.56");
    c.BitBtn1Click();
    EXPECT_TRUE(c.Visible());
    c.Edit1->SetText("1501");
    c.Edit17->SetText("1.234,56");
    // An emptied ICMS must reach the database as no value, not as zero; the check below expects an
    // empty text.
    c.Edit16->SetText("");
    c.Edit19->SetText("135240000000009");
    c.Edit20->SetText(kChave);
    // The situation is typed; the box stores it in capitals.
    c.ComboBox1->SetText("");
    // The text is cleared and then typed key by key, because the change to capitals belongs to
    // typing. "nf" must arrive in the sale as "NF".
    ui::testing::Type(c.ComboBox1, "nf");
    c.BitBtn1Click();
  });
  ui::WORD f3 = ui::VK_F3;
  f.FormKeyDown(f3, {});
  EXPECT_EQ(f3, 0);
  EXPECT_EQ(Value("SELECT TotalGeral FROM Vendas WHERE NumeroVenda = 2"), "1234,56");
  EXPECT_EQ(Value("SELECT NumeroNFe FROM Vendas WHERE NumeroVenda = 2"), "1501");
  EXPECT_EQ(Value("SELECT TotalICMS FROM Vendas WHERE NumeroVenda = 2"), "");
  // The new number goes to the NF-e column alone. NumeroNF, used by the receipts, must stay empty
  // for this sale.
  EXPECT_EQ(Value("SELECT NumeroNF FROM Vendas WHERE NumeroVenda = 2"), "");
  EXPECT_EQ(Value("SELECT Situacao FROM Vendas WHERE NumeroVenda = 2"), "NF");
  EXPECT_EQ(Value("SELECT Protocolo FROM VendasChaveProtNFe WHERE NumeroVenda = 2"), "135240000000009");
  // No transport row was written for this sale beforehand, so the correction creates it. A single
  // row is expected.
  EXPECT_EQ(Count("VendasTransp", "NumeroVenda = 2"), 1);
  EXPECT_EQ(Count("Vendas"), 2);
  // The listing was rebuilt and keeps the corrected invoice current.
  EXPECT_EQ(MD_SQLite->TbNFSaida->FieldByName("NumeroNF")->AsInteger(), 1501);
  EXPECT_EQ(MD_SQLite->TbNFSaida->FieldByName("NumeroVenda")->AsInteger(), 2);
  dialogs.ExpectAllUsed();
}

// Works on the correction functions without a form. The sale is loaded again after each change,
// because the loaded structure carries the salesperson and commission state that TrocaVendedor
// starts from.
TEST_F(RegistroTest, TheCommissionMovesToAnotherSalespersonOnlyOnItsFirstRow) {
  Venda(1, "NF", "5102", 100, "2024-02-01");
  // Sets the products apart from the total of 100, so that the base can be told: 5 percent of 80
  // gives the expected 4, while 5 percent of 100 would give 5.
  Exec("UPDATE Vendas SET TotalProd = 80 WHERE NumeroVenda = 1");
  Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (7, 'ANA')");
  Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (8, 'BIA')");
  Exec("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Comissao) VALUES (5, 8, 5)");
  VendaCorrigida v = CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101);
  ASSERT_TRUE(v.achada);
  EXPECT_EQ(v.Vendedor, "");
  TrocaVendedor(Conn(), v, 7);
  EXPECT_EQ(Value("SELECT ValorComissao FROM ComissaoVend WHERE NumeroVenda = 1"), "4");
  v = CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101);
  EXPECT_EQ(v.Vendedor, "ANA");
  TrocaVendedor(Conn(), v, 8);
  // The second change rewrites the existing commission row and does not add another, so the sale
  // cannot owe the same commission twice.
  EXPECT_EQ(Count("ComissaoVend"), 1);
  EXPECT_EQ(Value("SELECT CodVendedor FROM ComissaoVend WHERE NumeroVenda = 1"), "8");
  // A second commission row of the sale stays with its own salesperson.
  Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (9, 'CIA')");
  // A second row with the value 1 for salesperson 7. After the move to 9, the row with 4 has
  // changed hands and this one has not, so the change goes by the first row and not by the sale as
  // a whole.
  Exec("INSERT INTO ComissaoVend (CodEmpresa, CodVendedor, NumeroVenda, NumeroCli, ValorComissao, Pago) VALUES "
       "(1, 7, 1, 5, 1, 'N')");
  v = CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101);
  EXPECT_EQ(v.Vendedor, "BIA");
  TrocaVendedor(Conn(), v, 9);
  EXPECT_EQ(Count("ComissaoVend", "CodVendedor = 9 AND ValorComissao = 4"), 1);
  EXPECT_EQ(Count("ComissaoVend", "CodVendedor = 7"), 1);
  Exec("DELETE FROM ComissaoVend WHERE CodVendedor = 7");
  // The remaining row is marked as paid, and loading the sale must report it through
  // comissao_paga, so a caller can tell a settled commission from an open one.
  Exec("UPDATE ComissaoVend SET Pago = 'S'");
  EXPECT_TRUE(CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101).comissao_paga);
  // A sale with both numbers shows its NFS-e number.
  Exec("UPDATE Vendas SET NumeroNFSe = 77 WHERE NumeroVenda = 1");
  EXPECT_EQ(CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101).numero, "77");
  // No sale for the number: nothing to correct, nothing made.
  const VendaCorrigida nada = CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 999);
  EXPECT_FALSE(nada.achada);
  // A structure with achada false is accepted and ignored. The count shows that saving it does not
  // insert an empty sale.
  GravaCorrecao(Conn(), nada, NumeroCorrigido::NFe, Correcao{});
  EXPECT_EQ(Count("Vendas"), 1);
}

// Folder for results that are kept for checks outside the test, placed like the screen pictures in
// Tela. Files are copied here because the originals lie under the test's own root.
fs::path SaidaRegistro() {
  const char* base = std::getenv("QUINVO_TEST_OUTPUT");
  auto dir = fs::path(base ? base : "test-output") / "register";
  fs::create_directories(dir);
  return dir;
}

// Exports the same listing twice, as a workbook and then as text when the workbook cannot be
// written. It runs as a user without revenue rights, so the hidden amounts are checked in both
// formats.
TEST_F(RegistroTest, ExportsTheListingToAWorkbookOrItsTextFallback) {
  ScriptedDialogs dialogs;
  Exec("UPDATE Customizacao SET ExibirTotReceitas = 'Não'");
  // Hiding the revenue takes all three steps: the option set to 'Não', a user logged in, and that
  // user not being an administrator. The other tests run with nobody logged in and the option on
  // 'Sim', where the totals are shown.
  UsuarioLogado = "ANA";
  Exec("INSERT INTO Permissoes (Usuario, Administrador) VALUES ('ANA', 'Não')");
  Venda(1, "NF", "5102", 1234.56, "2024-02-01");
  Venda(2, "NF", "5915", 10, "2024-02-02");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, CFOP, Quantidade, "
       "ValorUnitItem, ValorTotalItem) VALUES (1, 1, 'G1', 'P1', 'PARAFUSO', '5102', 2, 617.28, 1234.56)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  f.ExportarNFExcel();
  // The two parts of the name are month and year of the first and the last day of the period. They
  // are equal here because the period is one month.
  const fs::path xlsx = pasta_.Path() / "XLS" / "NFSaidas_022024_022024.xlsx";
  ASSERT_TRUE(fs::exists(xlsx));
  EXPECT_TRUE(dialogs.Texts().empty() || dialogs.LastText().find("CSV") == std::string::npos);
  // Cells are counted from 1, row first. Row 1 holds the period, row 2 the headings, then each
  // sale has its row followed by one row per item, and the totals and the kinds come after a gap.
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
  // The 20,00 is the ICMS of 10 from each of the two sales. It stays visible while the revenue
  // beside it reads 0,00, so the right hides amounts by column.
  EXPECT_EQ(p.Cell(7, 7), "20,00");      // "Total de ICMS" as the register shows it
  EXPECT_EQ(p.Cell(7, 10), "0,00");
  EXPECT_EQ(p.Cell(13, 1), "CANCELADA: 0,00");
  EXPECT_EQ(p.Cell(14, 1), "REMESSA: 10,00");
  fs::copy_file(xlsx, SaidaRegistro() / xlsx.filename(), fs::copy_options::overwrite_existing);

  // The workbook cannot be written: the text file, and its message.
  fs::remove(xlsx);
  // A folder with the workbook's name makes the write fail on any system without touching
  // permissions. That is how the text fallback is reached.
  fs::create_directories(xlsx);
  f.ExportarNFExcel();
  const fs::path csv = pasta_.Path() / "XLS" / "NFSaidas_022024_022024.csv";
  EXPECT_EQ(dialogs.LastText(), "Arquivo CSV gerado com sucesso em: C:\\Quinvo\\XLS\\NFSaidas_022024_022024.csv");
  // Read in binary so that the byte order mark and the CRLF line ends are compared as they were
  // written.
  std::ifstream in(csv, std::ios::binary);
  const std::string texto((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(texto.rfind("\xEF\xBB\xBFNota Fiscal de Saída do período de: 01/02/2024 até 29/02/2024\r\n", 0), 0u);
  // The text form has no separate sale row. It repeats the sale's fields in front of each item, so
  // sale 2, which has no items, does not appear, although its ICMS is in the totals line.
  EXPECT_NE(texto.find("\r\nCLIENTE 1|101|01/02/2024|30/12/1899|VENDAS||10,00|0,00|0,00|0,00|G1|P1|5102|617,28|1234,56\r\n"),
            std::string::npos);
  EXPECT_EQ(texto.find("CLIENTE 2"), std::string::npos);  // no items, no line
  EXPECT_NE(texto.find("\r\n|||||Totais|20,00|0,00|0,00|0,00\r\n"), std::string::npos);
  fs::copy_file(csv, SaidaRegistro() / csv.filename(), fs::copy_options::overwrite_existing);
  UsuarioLogado.clear();
}

// Sends the installments of one sale to billing three times after a refused try. The point is
// repetition: receivables are updated in place, and each current-account entry is written once per
// kind of account.
TEST_F(RegistroTest, BillingTurnsInstallmentsIntoReceivablesAndCurrentAccountEntriesOnce) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 300, "2024-02-01");
  Exec("UPDATE Vendas SET Nome = 'ACME' WHERE NumeroVenda = 1");
  // The first installment has no number and is the special case of this test. It gets no
  // receivable and no entry, but still counts in the total, so the description of the next one
  // reads "PARC 2/3".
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
  // One round of billing: queue the dialog, let the caller set its options, confirm and send F2.
  // The caller's function is copied into the queued handler, so the handler does not depend on the
  // parameter. The key counts as consumed even when nothing is billed.
  auto envia = [&](std::function<void(TNFSaidaFatForm1&)> escolhe) {
    dialogs.Modal<TNFSaidaFatForm1>([escolhe](TNFSaidaFatForm1& d) {
      escolhe(d);
      ui::testing::Click(d.BitBtn1);
    });
    ui::WORD f2 = ui::VK_F2;
    f.FormKeyDown(f2, {});
    EXPECT_EQ(f2, 0);
  };
  // A current-account kind without a billing kind: nothing, and no success.
  dialogs.ClearLog();
  envia([](TNFSaidaFatForm1& d) { d.RadioButton4->SetChecked(true); });
  EXPECT_EQ(Count("CtrlFaturamento"), 0);
  EXPECT_FALSE(dialogs.Shown("Operação realizada com sucesso!"));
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
  // Two rows for three installments: the one without a number is left out of the receivables as
  // well as out of the current account.
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'D' AND Pago = 'N'"), 2);
  EXPECT_EQ(Count("ContaCorrente", "NumBanco = 3 AND Codigo = 'NF SAIDA' AND IdPC = 9"), 2);
  EXPECT_EQ(Value("SELECT Descricao FROM ContaCorrente WHERE NumDocumento = '101/2'"), "ACME - PARC 2/3");
  EXPECT_EQ(Value("SELECT Credito FROM ContaCorrente WHERE NumDocumento = '101/3'"), "100");
  // Again as slips and as free entries: codes switch, the bank entries stay single.
  Exec("UPDATE CtrlFaturamento SET Pago = 'S' WHERE NumeroFat = '101/2'");
  envia([](TNFSaidaFatForm1& d) {
    d.RadioButton2->SetChecked(true);
    d.RadioButton4->SetChecked(true);
  });
  EXPECT_EQ(Count("CtrlFaturamento"), 2);
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'B'"), 2);
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'S'"), 1);
  // The free account has its own bank number and name, so these two entries do not clash with the
  // two of bank 3 and both pairs stand side by side.
  EXPECT_EQ(Count("ContaCorrente", "NumBanco = 121128 AND Banco = 'LANCAMENTO LIVRE'"), 2);
  // Sends the same choice again, now with the extra box ticked. Four entries remain, two by bank
  // and two free, so the repeat added none.
  envia([](TNFSaidaFatForm1& d) {
    d.RadioButton2->SetChecked(true);
    d.RadioButton4->SetChecked(true);
    d.CheckBox1->SetChecked(true);
  });
  EXPECT_EQ(Count("ContaCorrente"), 4);
  EXPECT_EQ(CodigoCobranca(TipoCobranca::Duplicata, true), "DSE");
  dialogs.ExpectAllUsed();
}

// Builds the reports from the listing already on the form, without a printer. The structure
// returned by MontaListagem can be compared label by label, and the printed ones are caught as
// plain text.
TEST_F(RegistroTest, ReportsOfTheListedPeriodFollowTheRevenueRights) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 1234.56, "2024-02-01");
  Venda(2, "NF", "5915", 10, "2024-02-02");
  Exec("INSERT INTO VendasHistorico (NumeroVenda, Data, Situacao) VALUES (1, '2024-01-20', 'PD')");
  Exec("INSERT INTO VendasHistorico (NumeroVenda, Data, Situacao) VALUES (1, '2024-02-01', 'NF')");
  Exec("INSERT INTO NatOperacao (CodFiscalOP, TipoOperacao) VALUES ('5102', 'SDE')");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CFOP, ValorPIS, ValorTotalItem) VALUES (1, 1, '5102', 3, 1234.56)");
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia) VALUES (1, 'ACME LTDA', 'ACME')");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  TRelatListagemNFSaidaForm1 r = f.MontaListagem(false);
  EXPECT_EQ(r.QRLabel1, "Relatório NF Saída     -     Período de: 01/02/2024 à 29/02/2024");
  // The label keeps three decimals for this listing. The 10 of the second sale is missing from it
  // because CFOP 5915 is a shipment, while both rows are still listed.
  EXPECT_EQ(r.QRLabel16, "1.234,560");  // the remessa is no revenue; nobody logged in, ExibirTotReceitas "Sim"
  EXPECT_EQ(r.Linhas.size(), 2u);
  EXPECT_EQ(f.MontaListagem(true).Linhas.size(), 1u);  // only VENDAS
  // The right is changed after the search, and the next report already follows it. It is therefore
  // read when the report is built, not when the period is listed. The ICMS of 20,000 stays, since
  // it is no revenue.
  Exec("UPDATE Customizacao SET ExibirTotReceitas = 'Não'");
  r = f.MontaListagem(false);
  EXPECT_EQ(r.QRLabel16, "");
  EXPECT_EQ(r.QRLabel13, "");
  EXPECT_EQ(r.QRLabel26, "20,000");

  std::string texto;
  // Catches the report instead of printing it. The text is a local held by reference, and each
  // further report overwrites it, so the checks must follow their own call.
  f.Relatorio().Saida = [&](const report::TRDprint& rd) { texto = rd.TextoPlano(); };
  f.Relatorio().Acentuacao = report::TAcentuacao::Transliterate;
  f.HistricoatserNF1Click();
  EXPECT_NE(texto.find("Empresa: ACME LTDA | ACME\nHistórico de Vendas até se tornar NF"), std::string::npos);
  EXPECT_NE(texto.find("Data: 01/02/2024 - Situação: NF - N° NF: 101"), std::string::npos);
  f.ImprimirTotalPISCOFINSPorCFOP();
  EXPECT_NE(texto.find("CFOP: 5102\nTotal PIS: R$ 3,000"), std::string::npos);
  // The dialog is confirmed with nothing filled in, so the report by group stops at its message
  // and prints nothing.
  dialogs.Modal<TNFSaidaSelecGruposCFOPForm1>([](TNFSaidaSelecGruposCFOPForm1& g) { ui::testing::Click(g.BitBtn1); });
  f.ImprimirTotalGruposPorCFOP();
  EXPECT_EQ(dialogs.LastText(), "É necessário selecionar um grupo e uma CFOP!");
}

// Lists one issued and one cancelled service. The cancelled one must stay in the list but out of
// the totals, and the rules for goods, filtering by kind and colouring by kind, must not apply.
TEST_F(RegistroTest, TheServicesListingPrintsEveryServiceRowUncoloured) {
  ScriptedDialogs dialogs;
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral, TotalISS, TotalServ) VALUES (21, 5, 1, 'TOMADOR A', 31, '2024-02-03', 'NFSE', 'S', 500, 25, 500)");
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (22, 5, 1, 'TOMADOR B', 32, '2024-02-04', 'CNFSE', 'S', 300)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.ComboBox2->SetText("SERVIÇO");
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 2");
  // "Imp. Apenas Vendas" does not thin out the services list, and no row takes a kind colour.
  const TRelatListagemNFSaidaForm1 r = f.MontaListagem(true);
  EXPECT_EQ(r.QRLabel1, "Relatório NF de Serviços     -     Período de: 01/02/2024 à 29/02/2024");
  ASSERT_EQ(r.Linhas.size(), 2u);
  for (const LinhaNFSaida& l : r.Linhas) EXPECT_EQ(CorListagem(l.TipoNF, r.ApenasVendas), report::kBlack) << l.TipoNF;
  EXPECT_EQ(r.Linhas[1].TipoNF, "CANCELADA");
  EXPECT_EQ(r.TituloTotalGeral, "Total em Serviços");
  // The two services come to 800, but the cancelled 300 is left out, which gives 500,00. The ISS
  // of 25,00 is that of the first service.
  EXPECT_EQ(r.QRLabel16, "500,00");
  EXPECT_EQ(r.QRLabel18, "25,00");

  // Leaving the order box clears the listing and the first three tabs, the ISS total included.
  f.ComboBox1->OnExit(f.ComboBox1);
  EXPECT_EQ(f.Panel11->Caption(), "");
  for (ui::TLabel* l : {f.LabelISS, f.LabelNegociado, f.LabelPIS2, f.LabelCOFINS2, f.LabelMovimentacoes})
    EXPECT_EQ(l->Caption(), "R$ 0,00");
  EXPECT_FALSE(f.TemLinhas());
}

// The JX edition: the kinds of the listing stay empty while the per-kind
// totals come from the items of CST 400, and F9 writes the planning sheet
// of the listed sales' service orders.
TEST_F(RegistroTest, TheJXEditionListsByItemsAndF9WritesThePlanningSheet) {
  ScriptedDialogs dialogs;
  // Set before the form is created, because the edition decides what the status bar shows as soon
  // as the form opens.
  Exec("UPDATE Customizacao SET ExibirModulos = 'JX'");
  // The service-order items are a table of the JX databases alone.
  bool tem_tabela = false;
  // The names are trimmed and compared in capitals, the way the database returns an unquoted name.
  // The table is created only when it is not there yet, since a second CREATE TABLE on the same
  // database would fail.
  for (const std::string& t : Conn().GetTableNames())
    if (text::Trim(t) == "VENDASITENSOSJX") tem_tabela = true;
  if (!tem_tabela)
    Exec("CREATE TABLE VendasItensOSJX (NumeroVenda Integer, NumeroLanc Integer, Tratamento Char(32), "
         "Processo Char(32), NumeroOS Integer)");
  // This table is not in the fixture's list, so rows from an earlier run could still be in it.
  // They are removed here before the test writes its own.
  Exec("DELETE FROM VendasItensOSJX");
  Venda(1, "NF", "5915", 100, "2024-02-01");
  // Two items of the same CFOP that differ in CST. The one with 400 puts its 60 under REMESSA; the
  // other, with 40 and an IPI of 5, adds nothing to the kinds.
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, SitTributaria, CFOP, ValorTotalItem, ValorIPI) VALUES "
       "(1, 1, '400', '5915', 60, 0)");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, SitTributaria, CFOP, ValorTotalItem, ValorIPI) VALUES "
       "(1, 2, '000', '5915', 40, 5)");
  Exec("INSERT INTO VendasItensOSJX (NumeroVenda, NumeroLanc, NumeroOS, Tratamento, Processo) VALUES "
       "(1, 1, '77', 'NIQUEL', 'FOSCO')");
  Exec("INSERT INTO VendasItensOSJX (NumeroVenda, NumeroLanc, NumeroOS, Tratamento, Processo) VALUES "
       "(1, 2, '78', 'CROMO', '   ')");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  EXPECT_NE(f.PanelStatusBar->Caption().find("|   F9 = Exp. Planejamento   |"), std::string::npos);
  f.BitBtn1Click();
  const auto linhas = LeNFSaida(*sqlite_->FDConnection1);
  ASSERT_EQ(linhas.size(), 1u);
  // With CFOP 5915 the row itself would be a REMESSA in the ordinary listing. Here it reads
  // VENDAS, and this is also why the full 100 counts as movement.
  EXPECT_EQ(linhas[0].TipoNF, "VENDAS");
  EXPECT_EQ(f.ValorTipo[1]->Caption(), "60,00");  // REMESSA, from the CST 400 item alone
  EXPECT_EQ(f.LabelMovimentacoes->Caption(), "100,00");

  ui::WORD f9 = ui::VK_F9;
  f.FormKeyDown(f9, {});
  EXPECT_EQ(dialogs.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\XLS");
  const fs::path xlsx = pasta_.Path() / "XLS" / "Planejamento_NF_022024_022024.xlsx";
  ASSERT_TRUE(fs::exists(xlsx));
  const office::Sheet p = office::ReadSpreadsheet(xlsx);
  EXPECT_EQ(p.Cell(2, 9), "OBSERVAÇÕES");
  // The sheet has one row per service-order item, starting at row 3 under two heading rows.
  // Treatment and process are joined with a dash, which must not be left hanging when the process
  // is blank.
  EXPECT_EQ(p.Cell(3, 1), "01/02/2024");
  EXPECT_EQ(p.Cell(3, 2), "CLIENTE 1");
  EXPECT_EQ(p.Cell(3, 3), "");
  EXPECT_EQ(p.Cell(3, 4), "77");
  EXPECT_EQ(p.Cell(3, 5), "NIQUEL - FOSCO");
  EXPECT_EQ(p.Cell(4, 5), "CROMO");  // a process of blanks adds nothing
  fs::copy_file(xlsx, SaidaRegistro() / xlsx.filename(), fs::copy_options::overwrite_existing);

  // After F7 the goods list is closed: F9 writes nothing and says nothing.
  fs::remove(xlsx);
  dialogs.ClearLog();
  ui::WORD f7 = ui::VK_F7;
  f.FormKeyDown(f7, {});
  f9 = ui::VK_F9;
  f.FormKeyDown(f9, {});
  EXPECT_FALSE(fs::exists(xlsx));
  EXPECT_TRUE(dialogs.Texts().empty());
}

// Opens the import from the register's menu and closes it without importing. The register must
// still drop its listing and go back to its defaults, because it does not rely on the dialog
// telling whether sales were written.
TEST_F(RegistroTest, AfterTheXMLImportDialogTheRegisterIsBackInItsInitialState) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  // An order other than the default, so that the return to "N° NOTA FISCAL" afterwards proves a
  // reset.
  f.ComboBox1->SetText("DATA EMISSÃO");
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 1");
  ASSERT_EQ(f.LabelMovimentacoes->Caption(), "100,00");
  bool aberto = false;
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
  // Counts the rows in the listing table itself, as cleared labels alone would not show that the
  // rows are gone too.
  auto st = MD_SQLite->FDConnection1->Prepare("SELECT count(*) FROM NFSaida");
  st->Execute();
  std::vector<db::Value> n;
  ASSERT_TRUE(st->Fetch(n));
  EXPECT_EQ(n[0].ToInt64(), 0);
}

// Three text exports over the same two sales, each with its own rule for matching NCM, CFOP and
// product. The items differ in just these fields, so each expected line points to one rule.
TEST_F(RegistroTest, TextExportsByNCMForTheInventoryListAndByCFOP) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Venda(2, "NF", "5915", 10, "2024-02-02");
  // Adds an item with the group, price, ICMS and total fixed: 2.5 each, 1.5 of ICMS and a total of
  // 10 whatever the quantity. The expected totals thus count items, not quantities.
  auto item = [&](int venda, int lanc, const char* produto, const char* ncm, const char* cfop, const char* un, double q) {
    Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, SitTributaria, "
         "ClasFiscal, Unidade, CFOP, Quantidade, ValorUnitItem, ValorICMS, ValorTotalItem) VALUES (" +
         std::to_string(venda) + ", " + std::to_string(lanc) + ", 'G', '" + produto + "', 'PARAFUSO AÇO', '0102', '" +
         ncm + "', '" + un + "', '" + cfop + "', " + std::to_string(q) + ", 2.5, 1.5, 10)");
  };
  // The CFOP carries a trailing blank and must still fall together with the "5102" of the next
  // item: quantities 2 and 3 come out as one line of 5,0000. The NCM is written with dots here and
  // without them below, which keeps the two apart in the search by NCM.
  item(1, 1, "P1", "7318.15.00", "5102 ", "UN", 2);
  item(1, 2, "P2", "73181500", "5102", "UN", 3);
  item(2, 1, "P1", "7318.15.00", "5915", "UN", 1);
  // Registers P1 with the unit CX, while its item says UN. The inventory list must prefer the
  // registered unit; P2 has no registration and keeps its own.
  Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, Unidade) VALUES ('G', 'P1', 'CX')");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();

  dialogs.Input("Informe a NCM para pesquisa").Return("7318.15.00");
  f.ExportarNCMCSV();
  EXPECT_EQ(dialogs.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\TXT");
  std::string texto;
  ASSERT_TRUE(LeTextoLimitado(pasta_.Path() / "TXT" / "NCM_73181500_022024_022024_Saida.csv", texto));
  // Only the VENDAS row and only the NCM as stored with its dots.
  EXPECT_EQ(texto, "NCM|Total ICMS|Total IPI|Total PIS|Total COFINS|Total Prod\r\n7318.15.00|1,5||||10\r\n");
  // A cancelled prompt is treated as an empty NCM: a message, and no file.
  dialogs.Input("Informe a NCM para pesquisa").Cancel();
  f.ExportarNCMCSV();
  EXPECT_EQ(dialogs.LastText(), "Não foi informado nenhuma NCM válida!");

  f.GerarListaBalanco();
  const fs::path lista = pasta_.Path() / "TXT" / "ListaBalanco_NF_Contimatic.txt";
  ASSERT_TRUE(LeTextoLimitado(lista, texto));
  std::vector<std::string> linhas;
  // Takes only text that is closed by CRLF, so a last line without its line end would be missing
  // from the count. Four lines stand for three items, which begin at index 1; the shipment's item
  // is included in this list.
  for (std::size_t p = 0, q; (q = texto.find("\r\n", p)) != std::string::npos; p = q + 2)
    linhas.push_back(texto.substr(p, q - p));
  ASSERT_EQ(linhas.size(), 4u);
  // Starts at 1 because n bars separate n + 1 fields. The expected line has 8 bars in its first
  // part and 18 more before the group, 26 in all, which makes 27 fields.
  int campos = 1;
  for (char c : linhas[1]) campos += c == '|';
  EXPECT_EQ(campos, 27);
  // Today's year and month; the registered product's unit and group.
  EXPECT_EQ(linhas[1], "2024|2|P1|PARAFUSO ACO|73.18.1500|2,0000|CX|2,5000|0102" + std::string(18, '|') + "G");
  EXPECT_NE(linhas[2].find("|UN|"), std::string::npos);  // P2 is not registered: the item's own unit
  fs::copy_file(lista, SaidaRegistro() / lista.filename(), fs::copy_options::overwrite_existing);

  f.ExportarCFOPAcumulada();
  const fs::path cfop = pasta_.Path() / "XLS" / "CFOPAcumulada__022024_022024_Saida.xls";
  ASSERT_TRUE(LeTextoLimitado(cfop, texto));
  EXPECT_EQ(texto, "NumeroNF|CFOP|Unidade|Quantidade\r\n101|5102|UN|5,0000\r\n102|5915|UN|1,0000\r\n");
  fs::copy_file(cfop, SaidaRegistro() / cfop.filename(), fs::copy_options::overwrite_existing);
  // The items go while the listing stays on the form, so the export gets past its check for rows
  // and must notice by itself that the query is empty.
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
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia) VALUES (1, 'ACME LTDA', 'ACME')");
  // One signing component is used for both notes and both events, so a single authority
  // certificate, written out near the end, is enough to verify them all.
  auto assinante = testing::ComponenteAssinante();
  const testing::DocumentoAssinado nf120 = testing::NFeAssinada(*assinante, 120);
  const testing::DocumentoAssinado nf135 = testing::NFeAssinada(*assinante, 135);
  const std::string can135 = testing::CancelamentoAssinado(*assinante, nf135.chave, "135260000010135");
  const std::string cce120 = testing::CartaCorrecaoAssinada(*assinante, nf120.chave, 1, "Peso bruto de 12,5 kg");
  // 120 authorised in March with a correction letter; 135 cancelled in April.
  Venda(1, "NF", "5102", 100, "2024-03-05");
  Exec("UPDATE Vendas SET NumeroNFe = 120 WHERE NumeroVenda = 1");
  Venda(2, "C", "5102", 50, "2024-04-02");
  Exec("UPDATE Vendas SET NumeroNFe = 135 WHERE NumeroVenda = 2");
  int n = 0;
  for (const testing::DocumentoAssinado* d : {&nf120, &nf135}) {
    ++n;
    // The XML goes in as a parameter because it is full of quotes, and because the signature holds
    // only if the bytes are stored unchanged. The protocol is read from the document itself, so
    // row and XML agree.
    registries::sql::Run(Conn(), "INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (?, ?, ?)",
                         {n, d->chave, testing::Entre(d->xml, "nProt")});
    registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (?, ?)", {n, d->xml});
  }
  registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFeCan (NumeroVenda, XML) VALUES (2, ?)", {can135});
  registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFeCCe (NumeroVenda, SeqEvento, XML) VALUES (1, 1, ?)", {cce120});
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento) VALUES (1, 1)");
  // A range of numbers given up in the same period. It belongs to no sale and no file in the
  // package; it must turn up in the text of the letter.
  Exec("INSERT INTO NumeroInutil (NumeroDe, NumeroAte, Protocolo, DataInutil) VALUES (130, 131, '135240000000077', "
       "'2024-03-20')");
  // The DANFE is the real print of each XML, written in the folder of the row's month.
  std::vector<std::string> danfes, cces;
  // Wraps the real print and notes month folder and file name first, so the test sees both the
  // call and a true PDF. The hook is static and refers to a local vector, so it is emptied at the
  // end of the test.
  TNFSaidaForm1::GeraDANFEPDF = [&](const fs::path& xml, const std::string& tipo, const fs::path& pdf) {
    danfes.push_back(xml.parent_path().filename().string() + "/" + pdf.filename().string());
    return DANFEPDFPadrao(xml, tipo, pdf);
  };
  TNFSaidaForm1::GeraCCePDF = [&](const std::string& xml, const fs::path& pasta, const std::string& chave,
                                  const std::string& seq, const fs::path& pdf) {
    cces.push_back(seq);
    return CCePDFPadrao(xml, pasta, chave, seq, pdf);
  };
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.DateTimePicker1->SetDate(std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{3}, std::chrono::day{1}});
  f.DateTimePicker2->SetDate(std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{4}, std::chrono::day{30}});
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 2");
  const fs::path zip = pasta_.Path() / "TMP" / "XML_PDF_01032024_30042024.zip";
  const fs::path saida = SaidaRegistro();
  // Option 5 is the package for the accountant. The mail form opens from within it, so both
  // replies must be queued, in this order, before F6 is sent.
  dialogs.Modal<TNFSaidaExportarForm1>([](TNFSaidaExportarForm1& m) {
    m.Escolhe(5);
    ui::testing::Click(m.BitBtn1);
  });
  // The archive exists only while the mail form is open, so everything about it is checked inside
  // this handler. An ASSERT that fails here leaves the handler, not the test, and the checks after
  // F6 still run.
  dialogs.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    EXPECT_EQ(m.Edit1->Text(), "XML e PDF");
    EXPECT_EQ(m.Edit2->Text(), "C:\\Quinvo\\TMP\\XML_PDF_01032024_30042024.zip");
    const std::string corpo = m.Memo1->Text();
    EXPECT_NE(corpo.find("da empresa ACME LTDA emitidas no período de 01/03/2024 até 30/04/2024"), std::string::npos);
    // The letter uses the company name alone, without the trade name that the printed reports add
    // after a bar.
    EXPECT_EQ(corpo.find("ACME LTDA | ACME"), std::string::npos);
    EXPECT_NE(corpo.find("Relação da(s) NFe(s) cancelada(s): 135|"), std::string::npos);
    EXPECT_NE(corpo.find("N° de: 130 Até: 131|Protocolo: 135240000000077|Data: 20/03/2024"), std::string::npos);
    ASSERT_TRUE(fs::exists(zip));
    const os::ZipReader r(zip);
    // Compared as a whole set, so a file too many fails just like a missing one: no cancellation
    // for 120, no correction letter for 135.
    std::set<std::string> nomes;
    for (const auto& e : r.Entries()) nomes.insert(e.name);
    const std::set<std::string> esperados = {nf120.chave + "-nfe.xml", nf120.chave + "-cce.xml", "NFe120.pdf",
                                             "CCe120.pdf", nf135.chave + "-nfe.xml", nf135.chave + "-can.xml",
                                             "NFe135.pdf"};
    EXPECT_EQ(nomes, esperados);
    // The stored bytes, unchanged: their signatures still hold.
    EXPECT_EQ(r.Read(nf120.chave + "-nfe.xml"), nf120.xml);
    EXPECT_EQ(r.Read(nf135.chave + "-can.xml"), can135);
    EXPECT_EQ(r.Read(nf120.chave + "-cce.xml"), cce120);
    {
      // The letter's own print, although written in the folder of the event's month.
      const fs::path cce = saida / "CCe120.pdf";
      // The stream is a temporary and closes at the end of the statement, so the PDF is complete
      // on disk before it is read back as text.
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
      const auto simbolos = report::testing::DecodeSymbols(pdf.string(), 1, 300, saida / "raster");
      EXPECT_NE(std::find(simbolos.begin(), simbolos.end(), "CODE-128:" + chave), simbolos.end())
          << numero << ": " << (simbolos.empty() ? "" : simbolos.front());
      fs::remove(pdf);
    }
    // Copied now because the archive is deleted once the form closes, which the line after F6
    // verifies.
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
  EXPECT_TRUE(fs::exists(PastaEmpresa("2024/4") / (nf135.chave + "-can.xml")));
  dialogs.ExpectAllUsed();
  // The hooks refer to vectors of this test and would be called by later tests after those are
  // gone. The fixture's TearDown clears the SEFAZ hook but not these two.
  TNFSaidaForm1::GeraDANFEPDF = {};
  TNFSaidaForm1::GeraCCePDF = {};
}

// A national NFS-e of the company, as the NFS-e component reads it.
constexpr const char* kChaveNFSe = "35503082112223330001810000000000000072602000000001";
// A small NFS-e in which only the number varies. The key sits in the Id after the letters NFS, the
// municipality 3304557 is the one the component is set up for, and the customer's name is what the
// tests look for in the drawn PDF. It is put together from fixed text and carries no signature.
std::string NFSeNacional(const std::string& numero) {
  return std::string("<NFSe versao=\"1.01\"><infNFSe Id=\"NFS") + kChaveNFSe +
         "\"><xLocEmi>Rio de Janeiro</xLocEmi><nNFSe>" + numero +
         "</nNFSe><emit><CNPJ>11222333000181</CNPJ><xNome>ACME SERVICOS</xNome><enderNac><cMun>3304557</cMun>"
         "</enderNac></emit><valores><vLiq>1000.00</vLiq></valores><DPS><infDPS "
         "Id=\"DPS330455721122233300018100001000000000000007\"><cLocEmi>3304557</cLocEmi><toma><CNPJ>33444555000190"
         "</CNPJ><xNome>TOMADOR NACIONAL</xNome><end><endNac><cMun>3304557</cMun></endNac><xLgr>Rua</xLgr></end>"
         "</toma><valores><vServPrest><vServ>1000.00</vServ></vServPrest><trib><tribMun><tribISSQN>1</tribISSQN>"
         "<tpRetISSQN>1</tpRetISSQN></tribMun></trib></valores></infDPS></DPS></infNFSe></NFSe>";
}

// The NFS-e component of the fiscal data module on a national municipality.
void ComponenteNFSeNacional() {
  // A module of its own: an earlier test's one knows another root.
  delete MD_Comum;
  // Set to null after the delete so that the creation below does not find the old pointer. The new
  // module then picks up the paths of the running test.
  MD_Comum = nullptr;
  auto& comp = *CriaMD_Comum(nullptr)->FiscNFSeX1;
  // Gives the component its own municipality table with the national provider. The service address
  // points at the local machine, so drawing a document cannot depend on the network.
  comp.Configuracoes().WebServices().Params.SetText(
      "[3304557]\nNome=Rio de Janeiro\nUF=RJ\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=1.01\n"
      "HomRecepcionar=https://127.0.0.1:9/\nHomVersaoNT=009.1.01\n");
  // The code selects the section of the same number in the parameters above, so the two must be
  // kept equal.
  comp.Configuracoes().Geral().SetCodigoMunicipio(3304557);
}

// The service and receipt packages print what is missing: the DANFSe of a
// stored NFS-e file and the receipt of the sale, then take both in.
TEST_F(RegistroTest, TheServiceAndReceiptPackagesPrintTheMissingFiles) {
  // Runs the same export for services and for receipts, each starting without its PDF, so the
  // package has to print before it can collect. The two cases differ in folders, file names,
  // previews and wording.
  ScriptedDialogs dialogs;
  ComponenteNFSeNacional();
  Exec("INSERT INTO CadClientes (CodCliente, Nome, Cidade_NF) VALUES (5, 'CLIENTE RECIBO', 'NITEROI')");
  // The sales are told apart by situation and by number column: NFSE with NumeroNFSe 77 here, RC
  // with NumeroNF 88 below. These decide in which listing a sale appears and which number its file
  // carries.
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (9, 5, 1, 'CLIENTE SERVICO', 77, '2024-02-06', 'NFSE', 'S', 1000)");
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNF, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (10, 5, 1, 'CLIENTE RECIBO', 88, '2024-02-07', 'RC', 'S', 250.5)");
  Exec("INSERT INTO VendasItensServRec (NumeroVenda, Descricao) VALUES (10, 'Conserto do portao')");
  const fs::path nfse = pasta_.Path() / "XMLNFe" / "1_XML_PDF_NFSe";
  fs::create_directories(nfse);
  // Only the XML is put in place. The missing 77-nfse.pdf must be drawn from it during the export
  // and then enter the archive beside it.
  std::ofstream(nfse / "77-nfse.xml", std::ios::binary) << NFSeNacional("77");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  const fs::path saida = SaidaRegistro();
  // One package: the kind of listing, the archive's name, the PDF expected in it, and a text from
  // the document that proves the right one was printed.
  struct Caso {
    std::string tipo, zip, entrada_pdf, texto;
  };
  // The archive name carries the full dates of the period. The receipt's file name is built from
  // the client's name, shortened and without its blank, followed by the number 88.
  for (const Caso& c : {Caso{"SERVIÇO", "XML_PDF_Serv01022024_29022024.zip", "77-nfse.pdf", "TOMADOR NACIONAL"},
                        Caso{"RECIBO", "PDF_Recibos_01022024_29022024.zip", "Recibo_CLIENTEREC_88.pdf",
                             "Conserto do portao"}}) {
    f.ComboBox2->SetText(c.tipo);
    f.BitBtn1Click();
    dialogs.Modal<TNFSaidaExportarForm1>([](TNFSaidaExportarForm1& m) {
      m.Escolhe(5);
      ui::testing::Click(m.BitBtn1);
    });
    // Printing a receipt opens a preview that has to be closed before the export can go on, while
    // the service is drawn without one. The reply belongs between the menu and the mail form.
    if (c.tipo == "RECIBO") dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
    dialogs.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
      const fs::path zip = pasta_.Path() / "TMP" / c.zip;
      ASSERT_TRUE(fs::exists(zip)) << c.tipo;
      const os::ZipReader r(zip);
      std::set<std::string> nomes;
      for (const auto& e : r.Entries()) nomes.insert(e.name);
      EXPECT_TRUE(nomes.count(c.entrada_pdf)) << c.tipo;
      // A receipt has no XML, so this entry is expected for the service alone.
      if (c.tipo == "SERVIÇO") EXPECT_TRUE(nomes.count("77-nfse.xml"));
      // The letter keeps the system's own wording, word for word.
      const std::string carta = c.tipo == "SERVIÇO"
                                    ? "com todas as notas fiscais de serviço (XML e PDF) emitidas no período de "
                                    : "com tod0s os recibos (PDF) emitidos no período de ";
      EXPECT_NE(m.Memo1->Text().find("Em anexo está o arquivo em formato ZIP " + carta + "01/02/2024 até 29/02/2024"),
                std::string::npos)
          << m.Memo1->Text();
      const fs::path pdf = saida / c.entrada_pdf;
      // The PDF is taken out of the archive and written to the output folder before it is read, so
      // the text check applies to what the mail would carry and not to the file on disk.
      std::ofstream(pdf, std::ios::binary) << r.Read(c.entrada_pdf);
      EXPECT_NE(report::testing::PdfText(pdf.string()).find(c.texto), std::string::npos) << c.tipo;
      fs::copy_file(zip, saida / c.zip, fs::copy_options::overwrite_existing);
      ui::testing::CloseForm(&m);
    });
    ui::WORD f6 = ui::VK_F6;
    f.FormKeyDown(f6, {});
    // Checked inside the loop, so that a dialog left over from the service could not answer for
    // the receipt.
    dialogs.ExpectAllUsed();
  }
  // The printed files stay where the other screens find them.
  EXPECT_TRUE(fs::exists(nfse / "77-nfse.pdf"));
  EXPECT_TRUE(fs::exists(pasta_.Path() / "PDF" / "Recibo" / "Recibo_CLIENTEREC_88.pdf"));
}

// "Visualizar NF" of a national NFS-e: the stored authorised XML written
// under its key and shown as DANFSe; without the XML the action stops.
TEST_F(RegistroTest, ViewingANationalNFSeDrawsItFromTheStoredXML) {
  // Follows one service sale through the view button: drawn from the stored XML, then two
  // situations that show nothing, then the error when the XML is missing. The listing is made once
  // and stays the same throughout.
  ScriptedDialogs dialogs;
  ComponenteNFSeNacional();
  // This row marks the company as one that issues through the national system; the key and the XML
  // of the note are stored with the sale right after it.
  Exec("INSERT INTO CadEmpresasNFSeNacional (CodEmpresa, ModoEmissao, VersaoNFSe) VALUES (1, '1-EMISSOR PÚBLICO "
       "NACIONAL', '1.01')");
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (9, 5, 1, 'CLIENTE SERVICO', 77, '2024-02-06', 'NFSE', 'S', 1000)");
  registries::sql::Run(Conn(),
                       "INSERT INTO VendasNFSe (NumeroVenda, XML, ChaveAcessoNacional, NumeroDPSNacional, "
                       "CodVerificacaoNacional) VALUES (9, ?, ?, 7, 'V1')",
                       {NFSeNacional("77"), std::string(kChaveNFSe)});
  fs::create_directories(pasta_.Path() / "NFSe");
  // The template file only has to be present. It is empty, and the PDF still contains the
  // customer's name, so the drawing does not come from its content.
  std::ofstream(pasta_.Path() / "NFSe" / "DANFSE.fr3") << "";
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.ComboBox2->SetText("SERVIÇO");
  f.BitBtn1Click();
  // Both files are written during the view, and the preview blocks until it is closed, so its
  // reply is queued before the click.
  dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
  f.SpeedButton1_1Click();
  dialogs.ExpectAllUsed();
  // Monthly folders: February 2024 of the national folder.
  const fs::path pasta = pasta_.Path() / "XMLNFe" / "1_XML_PDF_NFSe_NACIONAL" / "2024" / "2";
  const fs::path xml = pasta / (std::string(kChaveNFSe) + "-nfse.xml");
  ASSERT_TRUE(fs::exists(xml));
  std::ifstream in(xml, std::ios::binary);
  const std::string gravado((std::istreambuf_iterator<char>(in)), {});
  // The file holds a UTF-8 byte order mark followed by the stored text unchanged. The comparison
  // is exact, so a document that was parsed and written again would not pass.
  EXPECT_EQ(gravado, "\xEF\xBB\xBF" + NFSeNacional("77"));
  const fs::path pdf = pasta / (std::string(kChaveNFSe) + "-nfse.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_NE(report::testing::PdfText(pdf.string()).find("TOMADOR NACIONAL"), std::string::npos);
  fs::copy_file(pdf, SaidaRegistro() / "view-nfse.pdf", fs::copy_options::overwrite_existing);

  // Other situations of a service sale show nothing and write nothing.
  fs::remove(xml);
  fs::remove(pdf);
  // The situation is changed in the sale without a new search, and the button already obeys it.
  // The decision is thus taken from the sale and not from the listed row.
  for (const char* situacao : {"NFSEPRF", "NFS"}) {
    Exec(std::string("UPDATE Vendas SET Situacao = '") + situacao + "' WHERE NumeroVenda = 9");
    f.SpeedButton1_1Click();
    EXPECT_FALSE(fs::exists(xml)) << situacao;
    EXPECT_FALSE(fs::exists(pdf)) << situacao;
  }
  dialogs.ExpectAllUsed();
  Exec("UPDATE Vendas SET Situacao = 'NFSE' WHERE NumeroVenda = 9");

  // A national note without its stored XML is said, nothing drawn.
  Exec("UPDATE VendasNFSe SET XML = NULL");
  // Caught by hand because the exact message is compared. If the click returns normally,
  // ADD_FAILURE marks the test, as otherwise a missing exception would go unnoticed.
  try {
    f.SpeedButton1_1Click();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "O XML autorizado da NFS-e não está gravado nesta venda.");
  }
}

// The receipt is printed from its sale; the Quelvix edition follows an NF-e
// view (even one without its XML) with the certificate of each item.
TEST_F(RegistroTest, ViewingAReceiptAndTheQuelvixCertificates) {
  // First a receipt, printed from the sale and saved as PDF when viewed, then an NF-e without
  // stored XML in the edition that prints a certificate per item. The second half shows that the
  // missing XML does not stop the certificates.
  ScriptedDialogs dialogs;
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (5, 'CLIENTE RECIBO')");
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNF, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (10, 5, 1, 'CLIENTE RECIBO', 88, '2024-02-07', 'RC', 'S', 250.5)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.ComboBox2->SetText("RECIBO");
  f.BitBtn1Click();
  dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
  f.SpeedButton1_1Click();
  dialogs.ExpectAllUsed();
  EXPECT_TRUE(fs::exists(pasta_.Path() / "PDF" / "Recibo" / "Recibo_CLIENTEREC_88.pdf"));

  Exec("UPDATE Customizacao SET ExibirModulos = 'Quelvix'");
  // The edition is kept in a global text as well as in the database row, and both are set here.
  // The fixture does not restore the global, so the test empties it at the end.
  vendas::TextoCustomizacao = "Quelvix";
  Venda(1, "NF", "5102", 100, "2024-02-05");
  Exec("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer)");
  // One certificate row for two items. Both items must still reach the hook, so the calls follow
  // the items of the sale and not the rows of this table.
  Exec("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc) VALUES (1, 1, 1)");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (1, 1, '01', 'A')");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (1, 2, '01', 'B')");
  std::vector<std::string> certificados;
  // Notes sale, item, group and product as "1/1/01/A" in place of printing. It refers to a local
  // list and is removed again below.
  TNFSaidaForm1::ImprimeCertificado = [&](int venda, int lanc, const std::string& g, const std::string& p) {
    certificados.push_back(std::to_string(venda) + "/" + std::to_string(lanc) + "/" + g + "/" + p);
  };
  f.ComboBox2->SetText("SAÍDA");
  f.BitBtn1Click();
  f.SpeedButton1_1Click();
  EXPECT_TRUE(dialogs.Shown("XML não encontrado!"));
  // Sorted before comparing, so the test does not depend on the order in which the items are read.
  std::sort(certificados.begin(), certificados.end());
  EXPECT_EQ(certificados, (std::vector<std::string>{"1/1/01/A", "1/2/01/B"}));
  TNFSaidaForm1::ImprimeCertificado = {};
  vendas::TextoCustomizacao.clear();
}

// Three outcomes of the same button: refused without a protocol, the DANFE followed by its
// correction letter, and a web page for a service of São Paulo.
TEST_F(RegistroTest, ViewingShowsTheNFeWithItsLetterOrTheMunicipalPage) {
  ScriptedDialogs dialogs;
  auto assinante = testing::ComponenteAssinante();
  const testing::DocumentoAssinado nf = testing::NFeAssinada(*assinante, 101);
  const std::string cce = testing::CartaCorrecaoAssinada(*assinante, nf.chave, 1, "Peso liquido de 7,5 kg");
  Venda(1, "NF", "5102", 100, "2024-02-05");
  // The protocol is empty although the XML with its authorisation is stored. The view must go by
  // the protocol column, so it answers that the XML was not found and writes no PDF.
  registries::sql::Run(Conn(), "INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (1, ?, '')",
                       {nf.chave});
  registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (1, ?)", {nf.xml});
  registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFeCCe (NumeroVenda, SeqEvento, XML) VALUES (1, 1, ?)", {cce});
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento) VALUES (1, 1)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  // No protocol: nothing shown even with the XML stored.
  f.SpeedButton1_1Click();
  EXPECT_EQ(dialogs.LastText(), "XML não encontrado!");
  const fs::path pasta = PastaEmpresa("2024/2");
  EXPECT_FALSE(fs::exists(pasta / "NFe101.pdf"));
  registries::sql::Run(Conn(), "UPDATE VendasChaveProtNFe SET Protocolo = ?", {testing::Entre(nf.xml, "nProt")});
  // The DANFE and then the letter open in their previews; both are written
  // as PDF under their short names. A second view replaces them.
  for (int vez = 0; vez < 2; ++vez) {
    dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
    dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
    f.SpeedButton1_1Click();
    dialogs.ExpectAllUsed();
  }
  EXPECT_TRUE(fs::exists(pasta / (nf.chave + "-nfe.xml")));
  ASSERT_TRUE(fs::exists(pasta / "NFe101.pdf"));
  ASSERT_TRUE(fs::exists(pasta / "CCe101.pdf"));
  EXPECT_NE(report::testing::PdfText((pasta / "CCe101.pdf").string()).find("Peso liquido de 7,5 kg"), std::string::npos);
  EXPECT_NE(report::testing::PdfText((pasta / "NFe101.pdf").string()).find("DANFE"), std::string::npos);
  // Only the short names stay behind.
  for (const auto& e : fs::directory_iterator(pasta))
    EXPECT_EQ(e.path().extension() == ".pdf" && e.path().filename().string().rfind("110110", 0) == 0, false)
        << e.path();
  // The print under the long name made from the key must not remain beside NFe101.pdf, since the
  // folder would then hold the same document twice.
  EXPECT_FALSE(fs::exists(pasta / (nf.chave + "-nfe.pdf")));

  // A service of São Paulo: the municipal page, its values encoded, no file.
  std::string empresa;
  // A second company text for the municipal page: field 6 holds the registration with a blank and
  // an ampersand on purpose, and field 11 the code of São Paulo. Positions count as in SetUp.
  for (int i = 1; i <= 95; ++i)
    empresa += (i == 1 ? "1" : i == 6 ? "1234 5&6" : i == 11 ? "3550308" : i == 41 ? "3" : "") + std::string("|");
  TextoEmpresa = empresa;
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (9, 5, 1, 'X', 77, '2024-02-06', 'NFSE', 'S', 10)");
  Exec("INSERT INTO VendasNFSe (NumeroVenda, CodVerificacaoRPS) VALUES (9, 'AB/C')");
  std::string url;
  // Takes the address instead of opening a browser, and it is emptied at the end because it writes
  // into a local.
  TNFSaidaForm1::AbreEndereco = [&](const std::string& u) { url = u; };
  f.ComboBox2->SetText("SERVIÇO");
  f.BitBtn1Click();
  f.SpeedButton1_1Click();
  // The values have to be encoded one by one: the blank becomes %20, the ampersand %26 and the
  // slash %2F. An ampersand left as it is would end the registration and start a new parameter.
  EXPECT_EQ(url, "https://nfe.prefeitura.sp.gov.br/contribuinte/notaprint.aspx?inscricao=1234%205%266&nf=77&"
                 "verificacao=AB%2FC");
  TNFSaidaForm1::AbreEndereco = {};
}

// Three listed notes, one ordinary, one cancelled and one without protocol, go through F8. The
// printing is replaced by a list of jobs, so order, kind and printer can be compared.
TEST_F(RegistroTest, BatchPrintOfTheListedDANFEsSkipsThoseWithoutProtocol) {
  ScriptedDialogs dialogs;
  auto chave_de = [](int n) {
    std::string k = kChave;
    k.replace(40, 3, std::to_string(100 + n));
    return k;
  };
  for (int n = 1; n <= 3; ++n) {
    Venda(n, n == 2 ? "C" : "NF", "5102", 10, "2024-02-0" + std::to_string(n));
    // Sale 3 gets an empty protocol and is the one to be skipped. The other two receive a number
    // that ends in their sale number.
    Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (" + std::to_string(n) + ", '" +
         chave_de(n) + "', '" + (n == 3 ? "" : "13524000000000" + std::to_string(n)) + "')");
    Exec("INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (" + std::to_string(n) + ", '<nfeProc/>')");
  }
  Exec("INSERT INTO VendasXMLNFeCCe (NumeroVenda, SeqEvento, XML) VALUES (1, 1, '<procEventoNFe/>')");
  std::vector<std::string> trabalhos;
  TNFSaidaForm1::Impressoras = [] { return std::vector<std::string>{"Laser"}; };
  // The XML file is named after the key, so characters 40 to 42 are the three digits that chave_de
  // put there, such as "101". The letter is noted as a job of its own after its note, and true
  // reports the print as done.
  TNFSaidaForm1::ImprimeDANFE = [&](const fs::path& xml, const std::string& tipo, const std::string& impressora,
                                    const std::optional<fs::path>& cce) {
    trabalhos.push_back(xml.filename().string().substr(40, 3) + " " + tipo + " " + impressora);
    if (cce) trabalhos.push_back("CC-e " + cce->filename().string().substr(40, 3));
    return true;
  };
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  // Refused: nothing, the key stays.
  dialogs.Question("Confirma a impressão dos Danfes listados?").Answer(ui::IDCANCEL);
  ui::WORD f8 = ui::VK_F8;
  f.FormKeyDown(f8, {});
  EXPECT_NE(f8, 0);
  dialogs.Question("Confirma a impressão dos Danfes listados?");
  // Picks the first printer of the replaced list, "Laser", which must then appear in each job. The
  // question comes before the printer dialog.
  dialogs.PrintDialog().Select(0);
  f8 = ui::VK_F8;
  f.FormKeyDown(f8, {});
  EXPECT_EQ(f8, 0);
  // Sale 1 prints its note and then its letter, sale 2 prints as CANCELADA, and sale 3 is absent.
  EXPECT_EQ(trabalhos, (std::vector<std::string>{"101 VENDAS Laser", "CC-e 101", "102 CANCELADA Laser"}));
  dialogs.ExpectAllUsed();
  TNFSaidaForm1::Impressoras = {};
  TNFSaidaForm1::ImprimeDANFE = {};
}

// An unsigned correction letter for a given key. The Id joins the event type, the key and a
// two-digit sequence made with a fixed zero, so seq has to stay between 1 and 9. The text goes in
// unescaped and must hold no markup.
std::string CartaCorrecao(const std::string& chave, int seq, const std::string& texto) {
  return "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
         "<infEvento Id=\"ID110110" + chave + "0" + std::to_string(seq) + "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
         "<CNPJ>12345678000190</CNPJ><chNFe>" + chave + "</chNFe><dhEvento>2024-03-06T10:00:00-03:00</dhEvento>"
         "<tpEvento>110110</tpEvento><nSeqEvento>" + std::to_string(seq) + "</nSeqEvento><verEvento>1.00</verEvento>"
         "<detEvento versao=\"1.00\"><descEvento>Carta de Correcao</descEvento><xCorrecao>" + texto +
         "</xCorrecao></detEvento></infEvento></evento></procEventoNFe>";
}

// Imports four files under the same name one after the other: a first letter, a newer text for the
// same sequence, a letter of another note and a file that is no event. Rows are counted after each
// step that could add one.
TEST_F(RegistroTest, ACorrectionLetterFileIsStoredUnderTheSaleOfItsOwnKeyOnly) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-05");
  Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso) VALUES (1, '" + std::string(kChave) + "')");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  const fs::path cce = pasta_.Path() / "cce.xml";
  std::ofstream(cce, std::ios::binary) << CartaCorrecao(kChave, 1, "Peso bruto 10 kg");
  dialogs.OpenFile(cce.string());
  f.ImportarXMLCCe1Click();
  EXPECT_EQ(dialogs.LastText(), "Importação realizada com sucesso!");
  // The same key and sequence with a new text. The stored letter must be replaced in both tables,
  // so the counts stay at 1 and the text reads 12 kg.
  std::ofstream(cce, std::ios::binary | std::ios::trunc) << CartaCorrecao(kChave, 1, "Peso bruto 12 kg");
  dialogs.OpenFile(cce.string());
  f.ImportarXMLCCe1Click();
  EXPECT_EQ(Count("VendasCCe"), 1);
  EXPECT_EQ(Value("SELECT Correcao FROM VendasCCe WHERE SeqEvento = 1"), "Peso bruto 12 kg");
  EXPECT_EQ(Count("VendasXMLNFeCCe"), 1);
  // A letter of another NF-e is refused, naming both keys.
  const std::string outra = std::string(43, '3') + "5";
  std::ofstream(cce, std::ios::binary | std::ios::trunc) << CartaCorrecao(outra, 2, "Outra");
  dialogs.OpenFile(cce.string());
  f.ImportarXMLCCe1Click();
  EXPECT_NE(dialogs.LastText().find(outra), std::string::npos);
  EXPECT_NE(dialogs.LastText().find(kChave), std::string::npos);
  EXPECT_EQ(Count("VendasCCe"), 1);
  // A file that is no event: the failure, nothing written.
  std::ofstream(cce, std::ios::binary | std::ios::trunc) << "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>";
  dialogs.OpenFile(cce.string());
  f.ImportarXMLCCe1Click();
  EXPECT_EQ(dialogs.LastText(), "Falha na importação!");
  dialogs.ExpectAllUsed();
}

// Calls the restoring function directly. It looks for the NF-e file first and takes its presence
// to mean that the folder is complete, so the event files are written only together with it.
TEST_F(RegistroTest, StoredXMLIsRestoredOnlyWhenTheNFeFileIsMissingAndOnlyAsStored) {
  const std::string k = kChave;
  const fs::path pasta = pasta_.Path() / "x";
  // The blanks inside the element show whether the text is written as stored; a parser that tidied
  // it up would lose them.
  Exec("INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (1, '<a> 1 </a>')");
  Exec("INSERT INTO VendasXMLNFeCan (NumeroVenda, XML) VALUES (1, '<b/>')");
  RestaurarArquivosXMLNFe(Conn(), 1, k, pasta);
  std::string t;
  ASSERT_TRUE(LeTextoLimitado(pasta / (k + "-nfe.xml"), t));
  EXPECT_EQ(t, "<a> 1 </a>");
  EXPECT_TRUE(fs::exists(pasta / (k + "-can.xml")));
  EXPECT_FALSE(fs::exists(pasta / (k + "-cce.xml")));
  // The NF-e in place (any case): a missing event file is not restored.
  fs::remove(pasta / (k + "-can.xml"));
  // Renamed with capitals in its ending, as other programs may leave it. The search has to ignore
  // case, otherwise the note would be written a second time beside it.
  fs::rename(pasta / (k + "-nfe.xml"), pasta / (k + "-NFe.XML"));
  RestaurarArquivosXMLNFe(Conn(), 1, k, pasta);
  EXPECT_FALSE(fs::exists(pasta / (k + "-can.xml")));
  EXPECT_TRUE(AchaArquivo(pasta, k + "-nfe.xml"));
  // A stored text that does not parse writes nothing; a key that is not 44 digits names no file.
  Exec("INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (2, '<a>')");
  const std::string outra = std::string(43, '1') + "2";
  // The key is valid in form, so the exception comes from the unclosed element. The file must not
  // exist afterwards, which means that the text is parsed before anything is written.
  EXPECT_THROW(RestaurarArquivosXMLNFe(Conn(), 2, outra, pasta), std::exception);
  EXPECT_FALSE(fs::exists(pasta / (outra + "-nfe.xml")));
  RestaurarArquivosXMLNFe(Conn(), 1, "../../x", pasta);
  EXPECT_FALSE(fs::exists(pasta_.Path() / "x-nfe.xml"));
}

// Goes through the small dialogs of the register without a listing behind them, mainly for the
// rules that link their controls: which option enables a box and when a dialog may close.
TEST_F(RegistroTest, TheReportMenuLetsSalesOnlyGoWithTheListingAlone) {
  TNFSaidaMenuRelatForm1 m(nullptr);
  m.Show();
  EXPECT_EQ(m.Escolha(), 0);
  EXPECT_FALSE(m.CheckBox1->Enabled());
  m.Escolhe(1);
  EXPECT_TRUE(m.CheckBox1->Enabled());
  m.CheckBox1->SetChecked(true);
  // Moving away from the listing option disables the box and also unticks it, so "sales only"
  // cannot be carried over to a report that does not know it.
  m.Escolhe(2);
  EXPECT_FALSE(m.CheckBox1->Enabled());
  EXPECT_FALSE(m.CheckBox1->Checked());
  EXPECT_EQ(m.Escolha(), 2);
  Tela(&m, "NFSaidaMenuRelatForm1");
  TNFSaidaExportarForm1 e(nullptr);
  e.Show();
  // The package for the accountant is option 5 elsewhere, so the order and number of the options
  // matter to the other tests.
  EXPECT_EQ(e.Opcoes.size(), 5u);
  Tela(&e, "NFSaidaExportarForm1");
  // The shared options dialog with one option chosen.
  EXPECT_EQ(e.GroupBox1->Caption(), "SELECIONE UMA OPÇÃO");
  e.Escolhe(1);
  EXPECT_EQ(e.Escolha(), 1);
  Tela(&e, "OpcoesRegistroForm");
  // The account dialog: by bank without a bank it stays; free it closes.
  {
    ScriptedDialogs dialogs;
    Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (3, '001', 'BANCO UM')");
    TNFSaidaContaCorrenteForm1 c(nullptr);
    c.Show();
    c.RadioButton1->SetChecked(true);
    // By bank needs a bank, so the dialog refuses to close; with the free account chosen next, the
    // same call closes it.
    ui::testing::CloseForm(&c);
    EXPECT_TRUE(c.Visible());
    EXPECT_EQ(dialogs.LastText(), "É necessário selecionar um banco!");
    Tela(&c, "NFSaidaContaCorrenteForm1");
    c.RadioButton2->SetChecked(true);
    ui::testing::CloseForm(&c);
    EXPECT_FALSE(c.Visible());
  }
  TNFSaidaSelecGruposCFOPForm1 g(nullptr);
  g.Show();
  EXPECT_EQ(g.Edit1->Text(), "");
  Tela(&g, "NFSaidaSelecGruposCFOPForm1");
}

// ---- the import of issued XML files ----

class ImportacaoTest : public RegistroTest {
 protected:
  // Replaces the company text with a longer one that also has the firm's CNPJ in field 4, since
  // the import compares it with the issuer to tell own documents from others. The base runs first
  // because it sets its own shorter text.
  void SetUp() override {
    RegistroTest::SetUp();
    std::string empresa;
    for (int i = 1; i <= 120; ++i)
      empresa += (i == 1 ? "1" : i == 4 ? testing::kCNPJFirma : i == 41 ? "3" : i == 91 ? "SIM" : "") + std::string("|");
    TextoEmpresa = empresa;
    PastaXMLNFe = "C:\\Quinvo\\XMLNFe\\";
    fs::create_directories(origem_);
    // A small placeholder PDF keeps the import tests quick. Tests that need the real print or want
    // to watch the calls put their own function into the options.
    TNFSaidaForm1::GeraDANFEPDF = [](const fs::path&, const std::string&, const fs::path& pdf) {
      std::ofstream(pdf, std::ios::binary) << report::testing::MinimalPdf("DANFE " + pdf.filename().string());
      return true;
    };
  }
  // The hook is cleared before the base takes down the connection and the root it would write
  // into.
  void TearDown() override {
    TNFSaidaForm1::GeraDANFEPDF = {};
    RegistroTest::TearDown();
  }
  // Writes a file into the source folder and replaces one of the same name. A test can therefore
  // present a changed document under the name it imported before.
  void Arquivo(const std::string& nome, const std::string& xml) { std::ofstream(origem_ / nome, std::ios::binary) << xml; }
  // The usual options: company 1, monthly folders, free account. Entries in the current account
  // are left out unless asked for with true. The PDF function is taken from the hook at the moment
  // of the call.
  OpcoesImportacaoXML Opcoes(bool conta = false) {
    OpcoesImportacaoXML o;
    o.cod_empresa = 1;
    o.cnpj_empresa = testing::kCNPJFirma;
    o.pasta = PastaEmpresaNFe{PastaXMLNFe, 1, "SIM"};
    o.conta_corrente = conta;
    o.conta = TipoContaCorrente::Livre;
    o.gera_pdf = TNFSaidaForm1::GeraDANFEPDF;
    return o;
  }
  // Meant for a query that returns one number. With no row at all, at() throws, so a mistaken
  // query ends the test instead of counting as zero.
  long long Conta(const std::string& sql) { return Rows(sql).at(0).at(0).ToInt64(); }
  // Reads the whole result into memory, since most checks need several rows side by side. Text
  // columns can come back padded, which is why callers trim them.
  std::vector<std::vector<db::Value>> Rows(const std::string& sql) {
    auto st = MD->ZConnection1->Prepare(sql);
    st->Execute();
    std::vector<std::vector<db::Value>> out;
    std::vector<db::Value> l;
    while (st->Fetch(l)) out.push_back(l);
    return out;
  }
  // Initialised from a member of the base class, which is already built at this point; the folder
  // itself is made in SetUp.
  fs::path origem_ = pasta_.Path() / "origem";
};

// Four files go in: an own note, one of another issuer, one holding two notes, and an event. The
// test then checks each table that a sale touches, and imports again to show that nothing doubles.
TEST_F(ImportacaoTest, ImportsEveryNFeOfTheFirmWithClientInstallmentsEntriesAndFiles) {
  testing::AmostraNFe outra, segunda, terceira;
  outra.emitente = "99888777000166";
  outra.numero = "900";
  segunda.numero = "124";
  terceira.numero = "125";
  Arquivo("a-nfe123.xml", testing::NFeAutorizada());
  Arquivo("b-outra.xml", testing::NFeAutorizada(outra));
  // Two complete documents one after the other in one file. The import must split them and write
  // each under its own key.
  Arquivo("c-duas.xml", testing::NFeAutorizada(segunda) + testing::NFeAutorizada(terceira));
  Arquivo("d-evento.xml", testing::EventoCancelamento(kChave));
  const auto r = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"a-nfe123.xml", "b-outra.xml", "c-duas.xml",
                                                                   "d-evento.xml"},
                                     Opcoes(true));
  EXPECT_TRUE(r.Ok()) << r.erro;
  // The summary counts files, not notes: two imported files gave three sales, and the other
  // issuer's note and the event are the two ignored ones.
  EXPECT_EQ(r.Resumo(), "Importados: 2 | Ignorados: 2 | Com falha: 0");
  const auto vendas = Rows("SELECT NumeroNFe, Situacao, TipoNF, TotalGeral, NumeroCli, Nome FROM Vendas ORDER BY NumeroNFe");
  ASSERT_EQ(vendas.size(), 3u);  // both NF-e of the third file
  EXPECT_EQ(vendas[0][0].ToInt64(), 123);
  EXPECT_EQ(text::Trim(vendas[0][1].ToText()), "NF");
  EXPECT_EQ(text::Trim(vendas[0][2].ToText()), "S");
  EXPECT_DOUBLE_EQ(vendas[0][3].ToDouble(), 1234.5);
  EXPECT_EQ(text::Trim(vendas[0][5].ToText()), "ACME COMÉRCIO LTDA");
  // One client for the three sales, with the mobile number kept.
  const auto cli = Rows("SELECT CPF_CNPJ, Tipo, Cep_NF, Endereco_NF, Numero_NF, DDD1_NF, Fone1_NF FROM CadClientes");
  // Three sales to the same customer leave one registration, found again by its number, which is
  // stored with its punctuation.
  ASSERT_EQ(cli.size(), 1u);
  EXPECT_EQ(text::Trim(cli[0][0].ToText()), "98.765.432/0001-10");
  EXPECT_EQ(text::Trim(cli[0][2].ToText()), "01310100");
  EXPECT_EQ(text::Trim(cli[0][3].ToText()), "AV");
  EXPECT_EQ(text::Trim(cli[0][4].ToText()), "745");
  EXPECT_EQ(text::Trim(cli[0][5].ToText()), "11");
  EXPECT_EQ(text::Trim(cli[0][6].ToText()), "987654321");
  EXPECT_EQ(vendas[0][4].ToInt64(), vendas[2][4].ToInt64());
  // Installments 123A..C, their entries "NF SAÍDA" and receivables.
  const auto fat = Rows("SELECT NumeroFat FROM VendasFatura WHERE NumeroFat LIKE '123%' ORDER BY NumeroFat");
  ASSERT_EQ(fat.size(), 3u);
  EXPECT_EQ(text::Trim(fat[2][0].ToText()), "123C");
  // Three sales with three installments of 100 each give nine entries on the free account, and as
  // many receivables below.
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente WHERE Codigo = 'NF SAÍDA' AND NumBanco = 121128 AND Credito = 100"), 9);
  EXPECT_EQ(Conta("SELECT count(*) FROM CtrlFaturamento WHERE Cobranca = 'D'"), 9);
  // Carrier registered once, transport rows, key, XML, items and the CFOP.
  EXPECT_EQ(Conta("SELECT count(*) FROM CadTransportadora WHERE CNPJ = '11.222.333/0001-44'"), 1);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasTransp WHERE FreteConta = 'E' AND QuantidadeTransp = '1'"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasChaveProtNFe WHERE Protocolo = '135240000000001'"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasItens WHERE CodGrupo = 'LANCLIVRE' AND SitTributaria = '000'"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasCodFiscalOP WHERE CodFiscalOP = '5102'"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasXMLNFe"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM CadClientesInfCom WHERE ValorMaiorCompra = 1234.5"), 1);
  // Files in the company's month folder: the document's bytes under its key, the DANFE under its number.
  const fs::path mes = PastaEmpresa("2024/3");
  for (const std::string n : {"123", "124", "125"}) {
    EXPECT_TRUE(fs::exists(mes / (testing::Chave(n) + "-nfe.xml"))) << n;
    EXPECT_TRUE(fs::exists(mes / ("NFe" + n + ".pdf"))) << n;
  }
  std::ifstream f(mes / (testing::Chave("123") + "-nfe.xml"), std::ios::binary);
  const std::string gravado((std::istreambuf_iterator<char>(f)), {});
  EXPECT_NE(gravado.find("<nNF>123</nNF>"), std::string::npos);
  EXPECT_EQ(gravado.find("<nNF>124</nNF>"), std::string::npos);

  // A second run finds every sale: no second installment, entry or receivable.
  const auto r2 = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"a-nfe123.xml", "c-duas.xml"}, Opcoes(true));
  EXPECT_TRUE(r2.Ok());
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasFatura"), 9);
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente"), 9);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasItens"), 3);
}

// Imports with the real print and with the product file switched on, then leaves copies in the
// output folder. The second note has an extra item that repeats the product of the first.
TEST_F(ImportacaoTest, LeavesTheStoredFilesTheDANFEAndTheProductFileForOutsideChecks) {
  testing::AmostraNFe segunda;
  segunda.numero = "124";
  // The same product code and name as the standard item, in small letters, but taxed under CST 60
  // with origin 5. It checks the merging of products and an origin that gives no stored situation.
  segunda.item_extra =
      "<det nItem=\"2\"><prod><cProd>p-1</cProd><cEAN>SEM GTIN</cEAN><xProd>Caneta azul</xProd><NCM>96081000</NCM>"
      "<CFOP>5102</CFOP><uCom>un</uCom><qCom>1.0000</qCom><vUnCom>1.00</vUnCom><vProd>1.00</vProd>"
      "<cEANTrib>SEM GTIN</cEANTrib><uTrib>un</uTrib><qTrib>1.0000</qTrib><vUnTrib>1.00</vUnTrib><indTot>1</indTot>"
      "</prod><imposto><ICMS><ICMS60><orig>5</orig><CST>60</CST></ICMS60></ICMS><PIS><PISNT><CST>06</CST></PISNT>"
      "</PIS><COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS></imposto></det>";
  Arquivo("nfe123.xml", testing::NFeAutorizada());
  Arquivo("nfe124.xml", testing::NFeAutorizada(segunda));
  const char* base = std::getenv("QUINVO_TEST_OUTPUT");
  const fs::path saida = fs::path(base ? base : "test-output") / "register" / "import";
  fs::create_directories(saida);
  auto o = Opcoes();
  o.arquivo_produtos = saida / "CadProdutos_CSV.csv";
  // An exception in the print is turned into a test failure with its text and a false result, so
  // the import goes on and the reason for a missing PDF is known.
  o.gera_pdf = [](const fs::path& xml, const std::string& situacao, const fs::path& pdf) {
    try {
      return DANFEPDFPadrao(xml, situacao, pdf);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      return false;
    }
  };
  const auto r = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"nfe123.xml", "nfe124.xml"}, o);
  ASSERT_TRUE(r.Ok()) << r.erro;
  const fs::path mes = PastaEmpresa("2024/3");
  for (const std::string n : {"123", "124"}) {
    for (const std::string& nome : {testing::Chave(n) + "-nfe.xml", "NFe" + n + ".pdf"}) {
      ASSERT_TRUE(fs::exists(mes / nome)) << nome;
      fs::copy_file(mes / nome, saida / nome, fs::copy_options::overwrite_existing);
    }
    std::ifstream pdf(mes / ("NFe" + n + ".pdf"), std::ios::binary);
    std::string cabeca(5, '\0');
    // The first five bytes are enough to tell a PDF from an empty or broken file.
    pdf.read(cabeca.data(), 5);
    EXPECT_EQ(cabeca, "%PDF-");
  }
  // One line per product (same code and description), the empty situation of origin 5 kept as a field.
  std::ifstream f(saida / "CadProdutos_CSV.csv", std::ios::binary);
  const std::string csv((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(csv.rfind("CodGrupo|Grupo|CodProduto|", 0), 0u);
  // Two line ends mean the heading and one product: three items in two notes share the code P-1
  // and the name once both are in capitals. The line keeps the price of 1234,5 from the first note
  // and not the 1.00 of the extra item.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
  EXPECT_NE(csv.find("\r\n||P-1|CANETA AZUL||UN|||1234,5||||000|96081000|"), std::string::npos) << csv;
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasItens WHERE SitTributaria IS NULL"), 1);  // origin 5
}

// Each file is its own unit of work: the first stays stored, the faulty second leaves nothing, and
// the third is not tried.
TEST_F(ImportacaoTest, AFaultInTheSecondFileKeepsTheFirstOnlyAndA24thInstallmentIsRefused) {
  testing::AmostraNFe muitas, terceira;
  muitas.numero = "124";
  // One installment more than the limit of 23 named in the error. The numbering by letters would
  // otherwise have to go on past the range allowed.
  muitas.parcelas = 24;
  terceira.numero = "125";
  Arquivo("1.xml", testing::NFeAutorizada());
  Arquivo("2.xml", testing::NFeAutorizada(muitas));
  Arquivo("3.xml", testing::NFeAutorizada(terceira));
  const auto r = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"1.xml", "2.xml", "3.xml"}, Opcoes(true));
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.arquivo_falho, "2.xml");
  EXPECT_NE(r.erro.find("23 parcelas"), std::string::npos) << r.erro;
  // Neither imported, nor ignored, nor failed covers the third file, so the counts add up to 2 for
  // three files: the run stops at the fault.
  EXPECT_EQ(r.Resumo(), "Importados: 1 | Ignorados: 0 | Com falha: 1");
  const auto v = Rows("SELECT NumeroNFe FROM Vendas");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0][0].ToInt64(), 123);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasFatura"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente"), 3);

  // A key that is not 44 digits names no file: the file is refused, nothing written.
  std::string torta = testing::NFeAutorizada(terceira);
  const std::string chave = testing::Chave("125");
  // Replaces the last occurrence of the key element's opening and content; 7 is the length of the
  // tag "<chNFe>". The closing tag remains, so the file still parses and the refusal comes from
  // the key.
  torta.replace(torta.rfind("<chNFe>" + chave), 7 + chave.size(), "<chNFe>../../fora");
  Arquivo("5.xml", torta);
  const auto r3 = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"5.xml"}, Opcoes());
  EXPECT_EQ(r3.arquivo_falho, "5.xml");
  EXPECT_NE(r3.erro.find("Chave de acesso inválida"), std::string::npos);
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 1);

  // A file that does not read is named and writes nothing.
  Arquivo("4.xml", "<nfeProc><NFe><infNFe><ide><nNF>x</nNF></ide></infNFe></NFe></nfeProc>");
  const auto r2 = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"4.xml"}, Opcoes());
  EXPECT_EQ(r2.arquivo_falho, "4.xml");
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 1);
}

// Special documents: a cancelled note, a complementary one without installments, and a transport
// entry that names no carrier. The print function records the situation it was given, so both the
// sale and its print are checked.
TEST_F(ImportacaoTest, CancelledAndComplementaryDocumentsAndTheWithdrawnTransport) {
  testing::AmostraNFe cancelada, complementar;
  cancelada.numero = "130";
  cancelada.cstat = "110";
  cancelada.motivo = "Cancelamento de NF-e homologado";
  complementar.numero = "131";
  complementar.fin = "2";
  // Only a name, "RETIRA", as the goods are collected by the customer. It is kept with the sale's
  // transport but must not be registered as a carrier.
  complementar.transportadora = "<transporta><xNome>RETIRA</xNome></transporta>";
  complementar.parcelas = 0;
  Arquivo("c.xml", testing::NFeAutorizada(cancelada));
  Arquivo("d.xml", testing::NFeAutorizada(complementar));
  std::vector<std::string> situacoes_pdf;
  auto o = Opcoes();
  o.gera_pdf = [&](const fs::path&, const std::string& s, const fs::path&) {
    situacoes_pdf.push_back(s);
    return true;
  };
  ASSERT_TRUE(ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"c.xml", "d.xml"}, o).Ok());
  const auto v = Rows("SELECT NumeroNFe, Situacao FROM Vendas ORDER BY NumeroNFe");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(text::Trim(v[0][1].ToText()), "C");
  EXPECT_EQ(text::Trim(v[1][1].ToText()), "NFC");
  EXPECT_EQ(situacoes_pdf, (std::vector<std::string>{"C", "NFC"}));
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasTransp WHERE Transporte = 'RETIRA'"), 1);
  EXPECT_EQ(Conta("SELECT count(*) FROM CadTransportadora"), 1);  // only the carrier of the cancelled one
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente"), 0);     // not asked
  // Re-imported, the complementary one becomes "NF".
  ASSERT_TRUE(ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"d.xml"}, o).Ok());
  EXPECT_EQ(text::Trim(Rows("SELECT Situacao FROM Vendas WHERE NumeroNFe = 131")[0][0].ToText()), "NF");
}

// Imports a note, then the same note with one more item that carries the IBS and CBS group. The
// sale must grow by the item and its tax rows and leave the rest alone.
TEST_F(ImportacaoTest, AnItemAddedToASaleImportedBeforeGetsItsTaxReformRows) {
  // Gives the CST 620 the internal number 7. The stored row must hold both, so the import has to
  // look the code up in this table.
  Exec("INSERT INTO TabelaCSTIBSCBS (ID, CSTIBSCBS) VALUES (7, '620')");
  Arquivo("a.xml", testing::NFeAutorizada());
  ASSERT_TRUE(ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"a.xml"}, Opcoes()).Ok());
  testing::AmostraNFe mais;
  mais.item_extra =
      "<det nItem=\"2\"><prod><cProd>ar-1</cProd><cEAN>SEM GTIN</cEAN><xProd>Arruela de aco inoxidavel para "
      "fixacao</xProd><NCM>73182200</NCM><CFOP>5102</CFOP><uCom>CX</uCom><qCom>1.0000</qCom><vUnCom>5.00</vUnCom>"
      "<vProd>5.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>CX</uTrib><qTrib>1.0000</qTrib><vUnTrib>5.00</vUnTrib>"
      "<indTot>1</indTot></prod><imposto><ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS><PIS><PISNT><CST>07"
      "</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS><IBSCBS><CST>620</CST><cClassTrib>"
      "620001</cClassTrib><gIBSCBS><vBC>5.00</vBC><gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>0.01</vIBSUF></gIBSUF>"
      "<gIBSMun><pIBSMun>0.0000</pIBSMun><vIBSMun>0.00</vIBSMun></gIBSMun><vIBS>0.01</vIBS><gCBS><pCBS>0.9000</pCBS>"
      "<vCBS>0.05</vCBS></gCBS></gIBSCBS></IBSCBS></imposto></det>";
  // Same file name and same note number as before, so the import meets an existing sale and takes
  // the path that adds items.
  Arquivo("a.xml", testing::NFeAutorizada(mais));
  ASSERT_TRUE(ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"a.xml"}, Opcoes()).Ok());
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 1);
  const auto item = Rows("SELECT Descricao FROM VendasItens WHERE NumeroLanc = 2");
  ASSERT_EQ(item.size(), 1u);
  // The name "Arruela de aco inoxidavel para fixacao" is put in capitals and ends after 30
  // characters, which is just after PARA.
  EXPECT_EQ(text::Trim(item[0][0].ToText()), "ARRUELA DE ACO INOXIDAVEL PARA");  // cut to 30 when added later
  const auto rt = Rows("SELECT CST, ID_CST, CodProduto, gCBS_vCBS FROM VendasItensIBSCBS");
  // One row for two items, since only the added one has the new tax group in its XML.
  ASSERT_EQ(rt.size(), 1u);
  EXPECT_EQ(text::Trim(rt[0][0].ToText()), "620");
  EXPECT_EQ(rt[0][1].ToInt64(), 7);
  EXPECT_EQ(text::Trim(rt[0][2].ToText()), "AR-1");
  EXPECT_NEAR(rt[0][3].ToDouble(), 0.05, 1e-6);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasFatura"), 3);  // no second installments
}

// Three transport documents, of which only the first is both from this firm and from the
// production environment. It becomes one sale of situation CTE, and importing it again is ignored.
TEST_F(ImportacaoTest, CTeOfTheFirmInProductionBecomesACTeSaleOnce) {
  Arquivo("a-cte.xml", testing::CTeAutorizado());
  // The same firm, but environment 2, which marks a test document in the fiscal layouts. The third
  // has environment 1 and another issuer.
  Arquivo("b-cte.xml", testing::CTeAutorizado("46", "2"));
  Arquivo("c-cte.xml", testing::CTeAutorizado("47", "1", "99888777000166"));
  // Older prints of the CT-e in the company folder go; its DACTE is made again.
  const fs::path mes = PastaEmpresa("2024/3");
  fs::create_directories(mes);
  // One old print is named after the source file and one after the document number 45. Both must
  // go, so that the new print, named after the key, is the only one.
  for (const char* velho : {"a-cte.pdf", "45.pdf"}) std::ofstream(mes / velho) << "%PDF-velho";
  auto o = Opcoes(true);
  std::vector<std::string> dactes;
  // Records which XML was printed to which PDF and then makes the real DACTE, so the text check
  // further down has something to read.
  o.gera_pdf_cte = [&](const fs::path& xml, const fs::path& pdf) {
    dactes.push_back(xml.filename().string() + ">" + pdf.filename().string());
    return DACTEPDFPadrao(xml, pdf);
  };
  auto r = ImportarXMLCTeVenda(*MD->ZConnection1, origem_, {"a-cte.xml", "b-cte.xml", "c-cte.xml"}, o);
  EXPECT_TRUE(r.Ok()) << r.erro;
  EXPECT_EQ(r.Resumo(), "Importados: 1 | Ignorados: 2 | Com falha: 0");
  EXPECT_EQ(r.pasta_atual, mes);
  EXPECT_FALSE(fs::exists(mes / "a-cte.pdf"));
  EXPECT_FALSE(fs::exists(mes / "45.pdf"));
  const std::string chave = testing::Entre(testing::CTeAutorizado(), "chCTe");
  EXPECT_EQ(dactes, (std::vector<std::string>{chave + "-cte.xml>" + chave + "-cte.pdf"}));
  const fs::path dacte = mes / (chave + "-cte.pdf");
  ASSERT_TRUE(fs::exists(dacte));
  EXPECT_NE(report::testing::PdfText(dacte.string()).find("DACTE"), std::string::npos);
  const auto v = Rows("SELECT NumeroCTe, Situacao, BaseCalcICMS, TotalICMS, TotalGeral FROM Vendas");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0][0].ToInt64(), 45);
  EXPECT_EQ(text::Trim(v[0][1].ToText()), "CTE");
  // The amounts come from the document's own tax group: 37.8 is 12 percent of 315, and the base is
  // lower than the 350 of the service.
  EXPECT_NEAR(v[0][2].ToDouble(), 315, 1e-6);
  EXPECT_NEAR(v[0][3].ToDouble(), 37.8, 1e-6);
  EXPECT_NEAR(v[0][4].ToDouble(), 350, 1e-6);
  // Entries were asked for in the options, but they are made from installments, and there are none
  // here.
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente"), 0);  // no installments in the CT-e
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasChaveProtNFe WHERE Protocolo = '135240000000045'"), 1);
  r = ImportarXMLCTeVenda(*MD->ZConnection1, origem_, {"a-cte.xml"}, Opcoes());
  EXPECT_EQ(r.Resumo(), "Importados: 0 | Ignorados: 1 | Com falha: 0");
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 1);
}

// Follows a user through the import dialog opened from the register: the two refusals, the choice
// of a file, the outline of the folder, and the import itself.
TEST_F(ImportacaoTest, DialogListsTheFolderOutlinesTheFirmsDocumentsAndImportsFromTheRegisterMenu) {
  testing::AmostraNFe outra, segunda, terceira;
  outra.emitente = "99888777000166";
  segunda.numero = "124";
  terceira.numero = "125";
  Arquivo("1-nfe.xml", testing::NFeAutorizada());
  Arquivo("2-nfe.xml", testing::NFeAutorizada(segunda));
  Arquivo("3-nfe.xml", testing::NFeAutorizada(terceira));
  Arquivo("4-outra.xml", testing::NFeAutorizada(outra));
  Arquivo("5-evento.xml", testing::EventoCancelamento(kChave));
  ScriptedDialogs dialogs;
  TNFSaidaForm1 registro(nullptr);
  registro.Show();
  bool aberto = false;
  dialogs.Modal<TNFSaidaImportarForm1>([&](TNFSaidaImportarForm1& d) {
    aberto = true;
    EXPECT_EQ(d.TreeView1->Items().Count(), 0);
    d.SpeedButton1Click();
    EXPECT_EQ(dialogs.LastText(), "É necessário selecionar o tipo de XML que será importado!");
    d.SpeedButton2Click();
    EXPECT_EQ(dialogs.LastText(), "É necessário selecionar o XML!");
    d.RadioButton1->SetChecked(true);
    // A single file is chosen, yet the whole folder is listed. The path is given in its Windows
    // form, as a real file dialog would return it.
    dialogs.OpenFile(paths::ToWindows(origem_ / "1-nfe.xml"));
    d.SpeedButton1Click();
    const auto arvore = d.Arvore();
    ASSERT_EQ(arvore.size(), 5u);
    // Each file gets a node, but only the firm's own notes get an outline beneath it. The other
    // issuer's note and the event stay as bare nodes, which matches the two ignored files in the
    // summary.
    int com_filhos = 0;
    for (const NoArvore& n : arvore) com_filhos += !n.filhos.empty();
    EXPECT_EQ(com_filhos, 3);
    EXPECT_EQ(arvore[0].texto, "NFe = 1-nfe.xml");
    Tela(&d, "NFSaidaImportarForm1");
    d.SpeedButton2Click();
    // The result exists only after an import has run, so it is checked before it is read. A failed
    // ASSERT leaves this handler alone.
    ASSERT_TRUE(d.Resultado());
    EXPECT_TRUE(d.Resultado()->Ok()) << d.Resultado()->erro;
    EXPECT_EQ(dialogs.LastText(), "Importação realizada com sucesso!");
    EXPECT_EQ(d.Resultado()->Resumo(), "Importados: 3 | Ignorados: 2 | Com falha: 0");
    // The folder in use moved to the company folder of the last document.
    EXPECT_TRUE(PastaXMLAtual.ends_with("1_XML_PDF_NFe\\2024\\3\\")) << PastaXMLAtual;
  });
  registro.ImportarXML1->Click();
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 3);
}

// The same dialog for CT-e, used on its own without the register, and the box that asks for the
// account as soon as it is ticked.
TEST_F(ImportacaoTest, DialogCTeSearchShowsOneNodePerCTeAndTheAccountBoxAsksWhenTicked) {
  Arquivo("1-cte.xml", testing::CTeAutorizado());
  Arquivo("2-cte.xml", testing::CTeAutorizado("46"));
  Arquivo("3-nfe.xml", testing::NFeAutorizada());
  ScriptedDialogs dialogs;
  TNFSaidaImportarForm1 d(nullptr);
  d.Show();
  int perguntas = 0;
  // One reply is queued and counted. The free account is chosen because the prompt would refuse to
  // close by bank without a bank.
  dialogs.Modal<TNFSaidaContaCorrenteForm1>([&](TNFSaidaContaCorrenteForm1& c) {
    ++perguntas;
    c.RadioButton2->SetChecked(true);
    c.Close();
  });
  d.CheckBox1->SetChecked(true);
  d.CheckBox1->SetChecked(false);  // unticking asks nothing
  EXPECT_EQ(perguntas, 1);
  d.RadioButton2->SetChecked(true);
  dialogs.OpenFile(paths::ToWindows(origem_ / "1-cte.xml"));
  d.SpeedButton1Click();
  const auto arvore = d.Arvore();
  // In this mode the nodes are the documents themselves, so the NF-e file leaves no trace in the
  // tree. The import still reads the folder's three files and counts it as ignored.
  ASSERT_EQ(arvore.size(), 2u);  // no file nodes, nothing for the NF-e file
  EXPECT_EQ(arvore[0].texto.substr(0, 3), "CTe");
  EXPECT_EQ(d.TreeView1->Items().GetFirstNode()->Text(), arvore[0].texto);
  d.SpeedButton2Click();
  ASSERT_TRUE(d.Resultado());
  EXPECT_EQ(d.Resultado()->Resumo(), "Importados: 2 | Ignorados: 1 | Com falha: 0");
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas WHERE Situacao = 'CTE'"), 2);
}

}  // namespace
}  // namespace quinvo::invoicing::registro
