/*
 * Drives the client import and export through actual files in the output folder. The import tests
 * write a text file or a workbook, import it and check the counters and the stored rows by SQL.
 * The export test goes the other way: it fills the tables by SQL, exports them and reads the
 * workbook back cell by cell. The document formatter is checked by itself, without a database.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/office/spreadsheet.h"
#include "registries/clients/data/client_spreadsheets.h"
#include "registries/clients/tests/client_fixture.h"

namespace quinvo::registries {
namespace {

using testing::ClientesTest;

// Binary mode keeps the line ends and single-byte accents exactly as given. The stream is a
// temporary, so the file is closed before the function returns and the import can open it.
void Spit(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Three or eleven characters take the CPF mask, fourteen or more the CNPJ one. Places left
// unfilled stay blank, as with 123, and surplus characters follow the last group: sixteen digits
// end in 3456 where fourteen would end in 34. Letters take up places just as digits do.
TEST(FormataDocumentoImportado, FillsTheMaskFromTheLeft) {
  struct Case {
    const char* numero;
    const char* formatado;
  } cases[] = {
      {"12345678909", "123.456.789-09"},
      {"12345678000195", "12.345.678/0001-95"},
      {"123", "123.   .   -  "},
      {"1234567890123456", "12.345.678/9012-3456"},
      {"12ABC345000199", "12.ABC.345/0001-99"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormataDocumentoImportado(c.numero), c.formatado) << c.numero;
}

TEST_F(ClientesTest, TextImportStoresClientsDatesAndContactsAndASecondRunAddsNothing) {
  // The header names only three columns, yet the first client line has 21 fields and the later
  // ones are stored too: field 16 is the registration date and field 20 the e-mail. New test lines
  // must therefore keep the position of each field.
  auto arquivo = Saida() / "clientes.csv";
  // Windows-1252 text: "JOSÉ" with its É as one byte.
  Spit(arquivo,
       "razaosocial;fantasia;cnpj\r\n"
       "  jos\xC9 da silva ;ze;123.456.789-09;ISENTO;01310-100;Rua A, 123;123;ap 1;centro;sao paulo;sp;(11);"
       "5555-1234;;;31/02/2020;  ana ;11;9999;  Ana@Mail.COM ;vendas\r\n"
       "ACME;\"ACME\";12.345.678/0001-95;123.456.789.110;;AV B;;;;;RJ;;;;;10/05/2021;BETO;;;;\r\n"
       "SEM DOC;;;\r\n");
  ResultadoImportacao r = ImportaClientes(Conn(), arquivo, TipoImportacao::Texto);
  // The file has three lines after the header, but SEM DOC carries no document and is not stored.
  EXPECT_EQ(r.inseridos, 2);
  EXPECT_EQ(r.contatos, 1);
  EXPECT_EQ(Conta("CadClientes"), 2);

  std::string jose = " FROM CadClientes WHERE CPF_CNPJ = '123.456.789-09'";
  EXPECT_EQ(Valor("SELECT Nome" + jose), "JOSÉ DA SILVA");  // only a-z upper-cased
  EXPECT_EQ(Valor("SELECT Tipo" + jose), "F");
  // ISENTO in the file is stored as an empty registration.
  EXPECT_EQ(Valor("SELECT InscEstadual" + jose), "");
  EXPECT_EQ(Valor("SELECT Cep_NF" + jose), "01310100");
  // The street is cut at the comma, so "Rua A, 123" loses the number, which has a field of its
  // own.
  EXPECT_EQ(Valor("SELECT Endereco_NF" + jose), "RUA A");
  EXPECT_EQ(Valor("SELECT UF_NF" + jose), "SP");
  EXPECT_EQ(Valor("SELECT DDD1_NF" + jose), "11");
  EXPECT_EQ(Valor("SELECT Fone1_NF" + jose), "55551234");
  // The import assigns the client code, so it is read back before the satellite tables are
  // queried.
  std::string cod_jose = Valor("SELECT CodCliente" + jose);
  EXPECT_EQ(Conta("CadClientesDtCad", "CodCliente = " + cod_jose), 0);  // 31/02 is no date
  EXPECT_EQ(Valor("SELECT Contato FROM CadClientesContatosExt WHERE CodCliente = " + cod_jose), "ANA");
  // Unlike the other texts, the e-mail is trimmed and turned to lower case.
  EXPECT_EQ(Valor("SELECT Email FROM CadClientesContatosExt WHERE CodCliente = " + cod_jose), "ana@mail.com");
  EXPECT_EQ(Valor("SELECT Setor FROM CadClientesContatosExt WHERE CodCliente = " + cod_jose), "VENDAS");

  std::string acme = " FROM CadClientes WHERE CPF_CNPJ = '12.345.678/0001-95'";
  EXPECT_EQ(Valor("SELECT Tipo" + acme), "J");
  // Every ";" splits, and quotes are text like any other.
  EXPECT_EQ(Valor("SELECT Fantasia" + acme), "\"ACME\"");
  EXPECT_EQ(Valor("SELECT InscEstadual" + acme), "123456789110");
  std::string cod_acme = Valor("SELECT CodCliente" + acme);
  EXPECT_EQ(Valor("SELECT DtCadastro FROM CadClientesDtCad WHERE CodCliente = " + cod_acme), "10/05/2021");
  EXPECT_EQ(Conta("CadClientesContatosExt", "CodCliente = " + cod_acme), 0);  // no e-mail, no contact

  // The second run finds both clients already stored and counts them as changed. The contact of
  // the first one must not be added again.
  ResultadoImportacao again = ImportaClientes(Conn(), arquivo, TipoImportacao::Texto);
  EXPECT_EQ(again.inseridos, 0);
  EXPECT_EQ(again.alterados, 2);
  EXPECT_EQ(again.contatos, 0);
  EXPECT_EQ(Conta("CadClientes"), 2);
  EXPECT_EQ(Conta("CadClientesContatosExt"), 1);
}

// The header is row 1, the clients fill rows 2 to 11, and row 12 is left empty to end the block.
// Column 2 is empty throughout and column 3 is still read, so an empty column does not end it.
TEST_F(ClientesTest, SpreadsheetImportReadsTheBlockAroundA1AndStopsAtAFailingRow) {
  office::SpreadsheetWriter w;
  w.Text(1, 1, "RazaoSocial");
  for (int i = 0; i < 10; ++i) {
    w.Text(2 + i, 1, "cliente " + std::to_string(i));
    w.Text(2 + i, 3, "0000000000" + std::to_string(i));
  }
  w.Text(13, 1, "beyond the block");
  w.Text(13, 3, "99999999999");
  auto arquivo = Saida() / "importa_clientes.xlsx";
  w.Save(arquivo);
  int maximo = 0;
  ResultadoImportacao r = ImportaClientes(Conn(), arquivo, TipoImportacao::Planilha,
                                          [&](int, int m) { maximo = std::max(maximo, m); });
  EXPECT_EQ(r.inseridos, 10);
  // The progress total counts the header as well: one row plus ten clients.
  EXPECT_EQ(maximo, 11);
  EXPECT_EQ(Valor("SELECT Nome FROM CadClientes WHERE CPF_CNPJ = '000.000.000-00'"), "CLIENTE 0");
  EXPECT_EQ(Conta("CadClientes", "CPF_CNPJ = '999.999.999-99'"), 0);

  // The spreadsheet pass does not cut: a name too long for its column stops
  // the import there, the rows before it stay.
  office::SpreadsheetWriter longo;
  // Row 1 is blank in this workbook; clients still start at row 2.
  longo.Text(2, 1, "ANTES");
  longo.Text(2, 3, "11111111111");
  longo.Text(3, 1, std::string(60, 'X'));
  longo.Text(3, 3, "22222222222");
  longo.Text(4, 1, "DEPOIS");
  longo.Text(4, 3, "33333333333");
  longo.Save(arquivo);
  EXPECT_ANY_THROW(ImportaClientes(Conn(), arquivo, TipoImportacao::Planilha));
  EXPECT_EQ(Conta("CadClientes", "CPF_CNPJ = '111.111.111-11'"), 1);
  EXPECT_EQ(Conta("CadClientes", "CPF_CNPJ = '222.222.222-22'"), 0);
  EXPECT_EQ(Conta("CadClientes", "CPF_CNPJ = '333.333.333-33'"), 0);
  // The failing row must not leave its transaction open, or later work on this connection would
  // run inside it.
  EXPECT_FALSE(Conn().InTransaction());
}

// A client takes one row per contact, or a single row when it has none. Three contacts are
// followed by an empty row, which puts ALFA on rows 2 to 4, BETA on row 6 and GAMA on row 7.
TEST_F(ClientesTest, ExportWritesEveryClientWithItsContactsAndSatellitesInPlace) {
  Executa("INSERT INTO CadTransportadora (CodTransportadora, Nome, Fantasia) VALUES (7, 'TRANSP', 'RAPIDO')");
  Executa(
      "INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ, UF_NF, CodTransportadora) "
      "VALUES (1, 'ALFA', '111.111.111-11', 'SP', 7)");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (2, 'BETA', '=1+1')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (3, 'GAMA')");
  Executa("INSERT INTO CadClientesStatus (CodCliente, Status) VALUES (1, 'ATIVO')");
  Executa("INSERT INTO CadClientesStatus (CodCliente, Status) VALUES (3, 'INATIVO')");
  Executa("INSERT INTO CadClientesDtCad (CodCliente, DtCadastro) VALUES (1, '2025-03-15')");
  Executa("INSERT INTO CadClientesInfCom (CodCliente, ValorUltCompra) VALUES (1, 1234.5)");
  Executa("INSERT INTO CadClientesEnt (CodCliente, CPF_CNPJ, RamalFax) VALUES (1, 'ENT-DOC', '99')");
  for (const char* c : {"C1", "C2", "C3"})
    Executa(std::string("INSERT INTO CadClientesContatosExt (CodCliente, Contato, Email) VALUES (1, '") + c +
                    "', 'x@y')");

  auto arquivo = Saida() / "CadClientes.xlsx";
  ExportaClientesExcel(Conn(), arquivo);
  office::Sheet s = office::ReadSpreadsheet(arquivo);
  const auto& h = CabecalhosExportacaoClientes();
  ASSERT_EQ(h.size(), 74u);
  // Cells count from 1 and the header list from 0, so h[67] is the heading of column 68.
  for (std::size_t c = 0; c < h.size(); ++c) EXPECT_EQ(s.Cell(1, c + 1), h[c]);
  EXPECT_EQ(h[67], "Transportadora");
  EXPECT_EQ(h[49], "CPF_CNPJ_Ent");

  // ALFA with three contacts: rows 2-4, then row 5 empty.
  EXPECT_EQ(s.Cell(2, 1), "ATIVO");
  EXPECT_EQ(s.Cell(2, 2), "15/03/2025");
  EXPECT_EQ(s.Cell(2, 3), "ALFA");
  EXPECT_EQ(s.Cell(2, 7), "111.111.111-11");
  EXPECT_EQ(s.Cell(2, 10), "SP");
  EXPECT_EQ(s.Cell(2, 30), "1234,5");
  EXPECT_EQ(s.Cell(2, 50), "ENT-DOC");
  EXPECT_EQ(s.Cell(2, 67), "99");
  // The carrier is exported by its trade name, not by its code 7 or its name TRANSP.
  EXPECT_EQ(s.Cell(2, 68), "RAPIDO");
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(s.Cell(r, 69), "C" + std::to_string(r - 1));
  EXPECT_EQ(s.Cell(2, 74), "x@y");
  // The client's own columns are filled only on its first row; the rows for further contacts leave
  // them blank.
  EXPECT_EQ(s.Cell(3, 3), "");
  EXPECT_TRUE(s.RowAt(5).empty());
  // BETA has no satellites and no contacts: its cells stay empty, GAMA follows at once.
  EXPECT_EQ(s.Cell(6, 1), "");
  EXPECT_EQ(s.Cell(6, 3), "BETA");
  EXPECT_EQ(s.Cell(6, 4), "=1+1");  // a text, not a formula
  EXPECT_EQ(s.Cell(7, 1), "INATIVO");
  EXPECT_EQ(s.Cell(7, 3), "GAMA");
  EXPECT_EQ(s.RowCount(), 7u);
}

}  // namespace
}  // namespace quinvo::registries
