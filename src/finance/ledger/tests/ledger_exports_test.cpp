/*
 * Runs the ledger's exports end to end and compares the files they write with exact expected
 * names, cells and bytes. The tests put entries in the ledger database or build listing rows by
 * hand, pass them to an export, then read the result back as a spreadsheet or as raw bytes. The
 * partner export also needs a second database for its work table, which the fixture opens in its
 * own temporary folder. Names, number formats and separators are asserted literally, so a change
 * in an export's layout has to be matched here.
 */
#include "finance/ledger/data/ledger_exports.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/sqlite/md_sqlite.h"
#include "finance/ledger/tests/ledger_fixture.h"
#include "platform/codec/codec.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/office/spreadsheet.h"

namespace quinvo::finance {
namespace {

namespace fs = std::filesystem;
using testing::LedgerDb;

// GoogleTest builds a new fixture object for each test, so each one starts with its own temporary
// folder and work file and no test sees rows left by another.
class LedgerExports : public LedgerDb {
 protected:
  void SetUp() override {
    LedgerDb::SetUp();
    // The station's work file, with its work tables.
    trabalho_ = std::make_unique<TMD_SQLite>(nullptr, (pasta_.Path() / "trabalho.db3").string());
  }
  // The work database is closed here, before the base fixture is torn down. Members are destroyed
  // in reverse order of declaration, so pasta_ must stay declared ahead of trabalho_: the folder
  // then outlives the open file inside it.
  void TearDown() override {
    trabalho_.reset();
    LedgerDb::TearDown();
  }
  // Valid only between SetUp and TearDown, because it dereferences trabalho_.
  db::Connection& Trabalho() { return *trabalho_->FDConnection1; }
  // count(*) yields a row even for an empty table, so 0 means the table is empty and -1 means the
  // query gave no row at all. A check against 0 therefore can't pass by accident.
  int LinhasDeTrabalho() {
    auto r = registries::sql::First(Trabalho(), "SELECT count(*) FROM ContaCorrenteDebCred");
    return r ? registries::sql::Int((*r)[0]) : -1;
  }
  db::testing::TempFolder pasta_{"quinvo-ledger-exports"};
  std::unique_ptr<TMD_SQLite> trabalho_;

  // Binary mode keeps \r\n as two bytes on Windows, where text mode would fold them and break the
  // exact comparisons. A file that can't be opened comes back as an empty string, which shows up
  // as a mismatch.
  static std::string Le(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Builds a listing row without touching the database. The entry date is fixed, and fields not
  // set here, such as the payment date, keep their defaults. A cliente or fornecedor of 0 means
  // the entry has no such partner.
  static LinhaLista Linha(int n, Date venc, double debito, double credito, const char* pago, int cliente,
                          int fornecedor, const char* doc) {
    LinhaLista l;
    l.NumLancamento = n;
    l.DataLanc = Date{2025, 3, 1};
    l.DataVencto = venc;
    l.NumDocumento = doc;
    l.Descricao = "LANÇAMENTO " + std::to_string(n);
    l.Debito = debito;
    l.Credito = credito;
    l.Pago = pago;
    l.NumeroCli = cliente;
    l.CodFornecedor = fornecedor;
    return l;
  }
};

TEST_F(LedgerExports, TheListingAsAWorkbook) {
  // A recomputed month in due-date order.
  for (const char* v : {"(5, '001', 1, '2025-03-02', '2025-03-02', NULL, 'D1', 'LUZ', 100, 0, 'N')",
                        "(5, '001', 1, '2025-03-01', '2025-03-01', '2025-03-01', 'C1', 'VENDA', 0, 1250.5, 'S')"})
    Exec(std::string("INSERT INTO ContaCorrente (NumBanco, CodBanco, CodEmpresa, DataLanc, DataVencto, DataPagto, "
                     "NumDocumento, Descricao, Debito, Credito, Pago) VALUES ") +
         v);
  // The later due date was inserted first, so insertion order can't pass for due-date order. No
  // balance is inserted either: the SALDO cells checked below have to be calculated, 0 + 1250.50 =
  // 1250.50 and then 1250.50 - 100 = 1150.50.
  CarregarLancamentosConta(Conn(), 1, Banco5(), {3, 2025}, -1);
  db::Query q(nullptr);
  q.SetConnection(&Conn());
  q.SQL = SqlMes(1, 5, {3, 2025}, -1).sql;
  const auto mes = SqlMes(1, 5, {3, 2025}, -1);
  // Parameters are named by position, Par0, Par1 and so on, so valores must stay in the order in
  // which the SQL text numbers them.
  for (size_t i = 0; i < mes.valores.size(); ++i) q.ParamByName("Par" + std::to_string(i))->SetValue(mes.valores[i]);
  q.Open();
  q.First();
  const auto linhas = LeListagem(q);
  // ASSERT stops the test here, so the cell checks don't run against a listing of the wrong size.
  ASSERT_EQ(linhas.size(), 2u);
  // The listing is left on its last entry.
  EXPECT_EQ(q.FieldByName("NumDocumento")->AsString(), "D1");
  const auto r = ExportarExcel(linhas, TituloRazao(false, "BANCO DO BRASIL"), Output());
  ASSERT_TRUE(r.ok) << r.mensagem;
  EXPECT_EQ(r.arquivo.filename(), "ListaGeralContaCorrente.xlsx");
  const office::Sheet s = office::ReadSpreadsheet(r.arquivo);
  EXPECT_EQ(s.Cell(1, 1), "BANCO BANCO DO BRASIL");
  EXPECT_EQ(s.RowAt(3), (office::Sheet::Row{"NUMLANCAMENTO", "DATALANC", "DATAVENCTO", "DATAPAGTO", "NUMDOCUMENTO",
                                            "DESCRICAO", "DEBITO", "CREDITO", "SALDO", "PAGO", "HISTORICO"}));
  EXPECT_EQ(s.Cell(4, 3), "01/03/2025");
  // Amounts are written as text with a dot for thousands and a comma for decimals: 1250.5 becomes
  // 1.250,50.
  EXPECT_EQ(s.Cell(4, 8), "1.250,50");
  EXPECT_EQ(s.Cell(4, 9), "1.250,50");
  EXPECT_EQ(s.Cell(5, 4), "");  // unpaid: no payment date
  EXPECT_EQ(s.Cell(5, 9), "1.150,50");
  // A writer fault is reported.
  const auto falha = ExportarExcel(linhas, TituloRazao(false, "BANCO DO BRASIL"), Output() / "nenhuma-pasta");
  EXPECT_FALSE(falha.ok);
  EXPECT_EQ(falha.mensagem, "Não foi possível exportar para Excel!");
}

TEST_F(LedgerExports, ContimaticFileOfTheMonth) {
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, CodReduzido, Tipo) VALUES (7, '2.1.01', 'ALUGUEL', 45, "
       "'D')");
  Exec("INSERT INTO ContaCorrente (NumBanco, CodBanco, CodEmpresa, DataVencto, NumDocumento, Descricao, Debito, "
       "Credito, IdPC) VALUES (5, '001', 1, '2025-03-05', '123', 'ALUGUEL', 150, 0, 7)");
  // No IdPC is given, so this entry has no account to join. It must still be exported, with its
  // account codes left blank.
  Exec("INSERT INTO ContaCorrente (NumBanco, CodBanco, CodEmpresa, DataVencto, NumDocumento, Descricao, Debito, "
       "Credito) VALUES (121128, '', 1, '2025-03-06', '9', 'CAFÉ', 0, 20)");
  // Due in March but owned by company 2, so the company filter must drop it.
  Exec("INSERT INTO ContaCorrente (NumBanco, CodBanco, CodEmpresa, DataVencto, NumDocumento, Descricao, Debito, "
       "Credito) VALUES (5, '001', 2, '2025-03-06', '9', 'OUTRA EMPRESA', 0, 20)");
  // Due one day after the range ends, which checks the upper date limit.
  Exec("INSERT INTO ContaCorrente (NumBanco, CodBanco, CodEmpresa, DataVencto, NumDocumento, Descricao, Debito, "
       "Credito) VALUES (5, '001', 1, '2025-04-01', '9', 'ABRIL', 0, 20)");
  // The listing reopened on every entry of the company due in March.
  db::Query q(nullptr);
  q.SetConnection(&Conn());
  const ConsultaSql conc = SqlConciliacao(1, {2025, 3, 1}, {2025, 3, 31});
  q.SQL = conc.sql;
  for (size_t i = 0; i < conc.valores.size(); ++i) q.ParamByName("Par" + std::to_string(i))->SetValue(conc.valores[i]);
  q.Open();
  int passos = 0;
  const auto r = ExportarContimatic(Conn(), q, {3, 2025}, Output(), [&] { ++passos; });
  // The callback runs once per exported entry. Two of the four inserted rows qualify, so a filter
  // that let another one through would show here as well as in the file.
  EXPECT_EQ(passos, 2);
  ASSERT_TRUE(r.ok) << r.mensagem;
  EXPECT_EQ(r.arquivo.filename(), "ConciliacaoBancariaContimatic_3_2025.csv");
  // Debits and credits share the VALOR column without a sign: the debit of 150 gives 150,00 and
  // the credit of 20 gives 20,00. The expected text is encoded because É is one byte in
  // Windows-1252 but two in UTF-8.
  EXPECT_EQ(Le(r.arquivo), codec::Encode("||DATA|COD REDUZIDO|COD BANCO|VALOR||NOME CONTA E NUMERO DOCUMENTO|CODIGO|\r\n"
                                         "||05/03|45|001|150,00||ALUGUEL NF 123|2.1.01|\r\n"
                                         "||06/03||20,00||CAFÉ NF 9||\r\n",
                                         codec::CodePage::Win1252));
}

TEST_F(LedgerExports, PartnerSummariesAndTheirTextFallback) {
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'MARIA')");
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome) VALUES (3, 'ACME')");
  // For clients only rows 1 and 2 count, 100 + 50 = 150: row 3 is paid ("S") and row 4 has no
  // client. An empty Pago counts as unpaid, as row 2 shows. For suppliers rows 5 and 6 give 30 +
  // 12.5 = 42.5.
  const std::vector<LinhaLista> linhas = {
      Linha(1, {2025, 3, 2}, 0, 100, "N", 7, 0, "10"), Linha(2, {2025, 3, 3}, 0, 50, "", 7, 0, "11"),
      Linha(3, {2025, 3, 4}, 0, 99, "S", 7, 0, "12"),  Linha(4, {2025, 3, 5}, 0, 9, "N", 0, 0, "13"),
      Linha(5, {2025, 3, 6}, 30, 0, "N", 0, 3, "20"),  Linha(6, {2025, 3, 7}, 12.5, 0, "N", 0, 3, "21"),
  };
  // A row some earlier run left behind counts for nothing.
  registries::sql::Run(Trabalho(), "INSERT INTO ContaCorrenteDebCred (NumeroCliFornec, Nome, NumDocumento, Valor) "
                                   "VALUES (7, 'VELHO', '99', 1000)");
  const auto clientes = ExportarParceiros(Conn(), Trabalho(), linhas, true, TituloRazao(true, ""), "", "01/03/2025", "31/03/2025",
                                          Output());
  ASSERT_TRUE(clientes.ok) << clientes.mensagem;
  // The work table is emptied before and after.
  EXPECT_EQ(LinhasDeTrabalho(), 0);
  // An empty bank name becomes LancLivre in the file name, and the dates lose their slashes:
  // 01/03/2025 turns into 01032025.
  EXPECT_EQ(clientes.arquivo.filename(), "ClientesReceberContaCorrente_LancLivre_01032025_31032025.xlsx");
  office::Sheet s = office::ReadSpreadsheet(clientes.arquivo);
  EXPECT_EQ(s.Cell(1, 1), "BANCO LANÇAMENTO LIVRE");
  // Had the leftover row been counted, the total would be 1.150,00 and document 99 would be
  // listed.
  EXPECT_EQ(s.RowAt(4), (office::Sheet::Row{"MARIA", "150,00", "10_11"}));
  EXPECT_EQ(s.RowAt(5), (office::Sheet::Row{"Total a Receber", "150,00"}));
  const auto fornecedores = ExportarParceiros(Conn(), Trabalho(), linhas, false, TituloRazao(false, "BANCO DO BRASIL"),
                                              "BANCO DO BRASIL", "01/03/2025", "31/03/2025", Output());
  EXPECT_EQ(fornecedores.arquivo.filename(), "FornecedoresPagarContaCorrente_BANCO DO BRASIL_01032025_31032025.xlsx");
  s = office::ReadSpreadsheet(fornecedores.arquivo);
  // Supplier documents are joined with a comma, client documents with an underscore.
  EXPECT_EQ(s.RowAt(4), (office::Sheet::Row{"ACME", "42,50", "20,21"}));

  // Without a workbook writer the same content goes to a text file.
  const fs::path texto = Output() / "fallback";
  fs::create_directories(texto);
  // Stands in for the workbook writer and always throws, which forces the text path. The calls
  // above leave this argument out and get a real workbook.
  const GravaPlanilha quebrada = [](const office::SpreadsheetWriter&, const fs::path&) {
    throw office::SpreadsheetError("sem planilha");
  };
  const auto c2 = ExportarParceiros(Conn(), Trabalho(), linhas, true, TituloRazao(true, ""), "", "01/03/2025", "31/03/2025", texto,
                                    quebrada);
  ASSERT_TRUE(c2.ok);
  EXPECT_EQ(c2.mensagem, "Arquivo criado com sucesso em C:\\Quinvo\\Conta Corrente");
  // The fallback keeps the same base name but ends in .xls, although its content is pipe-separated
  // text.
  EXPECT_EQ(c2.arquivo.filename(), "ClientesReceberContaCorrente_LancLivre_01032025_31032025.xls");
  EXPECT_EQ(Le(c2.arquivo), codec::Encode("BANCO LANÇAMENTO LIVRE\r\nNOME|CREDITO|NUM DOCUMENTO\r\nMARIA|150,00|10_11\r\n"
                                          "Total a Receber|150,00|\r\n",
                                          codec::CodePage::Win1252));
  const auto f2 = ExportarParceiros(Conn(), Trabalho(), linhas, false, TituloRazao(false, "BANCO DO BRASIL"), "BANCO DO BRASIL",
                                    "01/03/2025", "31/03/2025", texto, quebrada);
  // Compared without Encode because this text is pure ASCII, whose bytes are the same in UTF-8 and
  // Windows-1252. The client file needs it for the Ç in its title.
  EXPECT_EQ(Le(f2.arquivo), "BANCO BANCO DO BRASIL\r\nNOME|DEBITO|NUM DOCUMENTO\r\nACME|42,50|20,21\r\n"
                            "Total a Pagar|42,50|\r\n");
  // A bank name is one path component of the file name; the title keeps it
  // as the bank is named.
  const auto estranho = ExportarParceiros(Conn(), Trabalho(), linhas, false, TituloRazao(false, "../BANCO/X"), "../BANCO/X",
                                          "01/03/2025", "31/03/2025", texto, quebrada);
  // Slashes in the bank name become underscores while the dots stay, so ../BANCO/X turns into
  // .._BANCO_X. Left as they were, the slashes would act as directory separators and the file
  // would no longer sit directly in texto.
  EXPECT_EQ(estranho.arquivo.parent_path(), texto);
  EXPECT_EQ(estranho.arquivo.filename(), "FornecedoresPagarContaCorrente_.._BANCO_X_01032025_31032025.xls");
  EXPECT_EQ(Le(estranho.arquivo), "BANCO ../BANCO/X\r\nNOME|DEBITO|NUM DOCUMENTO\r\nACME|42,50|20,21\r\n"
                                  "Total a Pagar|42,50|\r\n");
}

}  // namespace
}  // namespace quinvo::finance
