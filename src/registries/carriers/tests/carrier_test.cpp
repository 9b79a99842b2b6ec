/*
 * Checks how carriers are stored, deleted, exported and imported, straight on a test database with
 * no form involved. Records go in through GravaTransportadora, where code 0 inserts and the code
 * of a stored carrier updates it, and are read back as text with SQL. The user and computer names
 * are globals that end up in the stamp of a stored record, so the test that sets them clears them
 * at its end. A refused store or deletion has to leave the tables as they were.
 */
#include <gtest/gtest.h>

#include "core/data/row_stamp.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "platform/base/clock.h"
#include "platform/office/spreadsheet.h"
#include "registries/carriers/data/carrier_spreadsheets.h"
#include "registries/carriers/data/carrier_store.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

struct CarriersTest : testing::RegistryTest<CarriersTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadTransportadora", "CadTransportadorasContatosExt", "CadClientes"});
  }
  static std::vector<std::string> Tables() {
    return {"CadTransportadora", "CadTransportadorasContatosExt", "CadClientes"};
  }
  // The column is spliced into the SELECT as it stands, so it may be an expression: trim(Nome) ||
  // '|' || trim(Cidade) compares two columns in one value.
  std::string Of(int cod, const std::string& column) {
    return Value("SELECT " + column + " FROM CadTransportadora WHERE CodTransportadora = " + std::to_string(cod));
  }
};

// A store based on the stamp a form loaded is refused, with nothing stored,
// once another station stored the carrier since; a store from the stamp
// stored goes through.
TEST_F(CarriersTest, AStoreOverACarrierAnotherStationChangedIsRefusedNamingWhoAndWhen) {
  int cod = GravaTransportadora(Conn(), 0, {.Nome = "RAPIDO LTDA"});
  // This is the version a form would remember from loading the carrier. It is reused below after
  // it has gone stale.
  const int64_t carregada = core::LeCarimbo(Conn(), {"CadTransportadora", "CodTransportadora", cod})->versao;
  UsuarioLogado = "MARIA";
  DefineNomeComputador("CAIXA2");
  {
    // The clock is fixed for this one store, so the message can be compared with 15/03/2025
    // 10:20:30 to the second. The later stores run after the block has ended, on the normal clock.
    ScopedClock relogio(EncodeDateTime(2025, 3, 15, 10, 20, 30));
    GravaTransportadora(Conn(), cod, {.Nome = "RAPIDO LTDA", .Cidade = "CAMPINAS", .VersaoCarregada = carregada});
  }
  UsuarioLogado = "JOSE";
  try {
    // The version is now one behind, because the store from CAIXA2 raised it. The refusal has to
    // name MARIA, who made that store, and not JOSE, who is logged in now.
    GravaTransportadora(Conn(), cod, {.Nome = "RAPIDO SA", .VersaoCarregada = carregada});
    ADD_FAILURE() << "stored over the other station's change";
  } catch (const core::RegistroAlterado& e) {
    EXPECT_EQ(e.Message(),
              "O cadastro desta transportadora foi alterado por MARIA (CAIXA2) em 15/03/2025 10:20:30, depois que "
              "foi aberto nesta tela. Nada foi gravado.\r\rDeseja recarregá-lo? (o que foi digitado aqui será "
              "descartado)");
  }
  EXPECT_EQ(Of(cod, "trim(Nome) || '|' || trim(Cidade)"), "RAPIDO LTDA|CAMPINAS");
  const int64_t atual = core::LeCarimbo(Conn(), {"CadTransportadora", "CodTransportadora", cod})->versao;
  // Two stores were tried since the load and one went through, so the version rose by exactly one:
  // a refused store must not advance it.
  EXPECT_EQ(atual, carregada + 1);
  GravaTransportadora(Conn(), cod, {.Nome = "RAPIDO SA", .Cidade = "CAMPINAS", .VersaoCarregada = atual});
  EXPECT_EQ(Of(cod, "trim(Nome) || '|' || AlteradoPor"), "RAPIDO SA|JOSE (CAIXA2)");
  UsuarioLogado.clear();
  DefineNomeComputador("");
}

TEST_F(CarriersTest, StoringKeepsTheRegistrationAndPhonesTheFormLeavesIncomplete) {
  // An untouched mask box hands over its underscores. They count as no document, so both columns
  // are stored empty and Tipo stays empty too.
  DadosTransportadora d{.Nome = "RAPIDO LTDA", .CPF = "___.___.___-__", .CNPJ = "__.___.___/____-__"};
  int cod = GravaTransportadora(Conn(), 0, d);
  ASSERT_GT(cod, 0);
  EXPECT_EQ(Of(cod, "CPF"), "");
  EXPECT_EQ(Of(cod, "CNPJ"), "");
  EXPECT_EQ(Of(cod, "Tipo"), "");
  // A contact for a carrier without documents finds it by the code given.
  GravaContatoExtTransportadora(Conn(), cod, {.Contato = "ANA", .Email = "ana@x"});
  EXPECT_EQ(Count("CadTransportadorasContatosExt", "CodTransportadora = " + std::to_string(cod)), 1);

  d.CNPJ = "12.345.678/0001-95";
  d.CPF = "123.456.789-09";
  // The registration and the CEP lose their punctuation when stored, while the CNPJ and CPF keep
  // theirs.
  d.InscEstadual = "110.042.490.114";
  d.Cep = "01310-100";
  d.DDD2 = "11";
  d.Fone2 = "5555";
  d.Ramal2 = "9";
  // No VersaoCarregada is given here or in the next store, and both go through: the check for
  // changes from another station applies when the caller passes a version.
  EXPECT_EQ(GravaTransportadora(Conn(), cod, d), cod);
  EXPECT_EQ(Of(cod, "Tipo"), "J");  // both documents: the CNPJ decides
  EXPECT_EQ(Of(cod, "InscEstadual"), "110042490114");
  EXPECT_EQ(Of(cod, "Cep"), "01310100");

  d.InscEstadual.clear();  // keeps the stored one
  d.Fone2.clear();         // the area code alone keeps the stored phone
  d.DDD2 = "21";
  // An empty CNPJ mask clears the stored number, unlike the empty registration above. The CPF is
  // then the one document left, which turns Tipo from J into F.
  d.CNPJ = "__.___.___/____-__";
  GravaTransportadora(Conn(), cod, d);
  EXPECT_EQ(Of(cod, "InscEstadual"), "110042490114");
  // The new 21 is dropped with the missing number, so the stored 5555 is not paired with another
  // area code.
  EXPECT_EQ(Of(cod, "DDD2"), "11");
  EXPECT_EQ(Of(cod, "Fone2"), "5555");
  EXPECT_EQ(Of(cod, "Tipo"), "F");
  EXPECT_EQ(Of(cod, "CNPJ"), "");
  EXPECT_EQ(Count("CadTransportadora"), 1);

  // A contact needs a stored carrier to belong to, and code 0 names none.
  EXPECT_THROW(GravaContatoExtTransportadora(Conn(), 0, {.Contato = "X", .Email = "x@y"}), TransportadoraRecusada);
}

TEST_F(CarriersTest, ACarrierAClientUsesIsNotDeleted) {
  int usada = GravaTransportadora(Conn(), 0, {.Nome = "USADA"});
  int livre = GravaTransportadora(Conn(), 0, {.Nome = "LIVRE"});
  // Both carriers get a contact, so the counts below show whose contacts a deletion removed.
  for (int cod : {usada, livre}) GravaContatoExtTransportadora(Conn(), cod, {.Contato = "C", .Email = "c@x"});
  Exec("INSERT INTO CadClientes (Nome, CodTransportadora) VALUES ('CLIENTE', " + std::to_string(usada) + ")");
  try {
    ExcluiTransportadora(Conn(), usada);
    ADD_FAILURE();
  } catch (const TransportadoraRecusada& e) {
    EXPECT_EQ(e.Message(),
              "Não será possível excluir esta transportadora, pois, ela está associada à 1 ou mais clientes");
  }
  // The refused deletion must not have removed the contacts on its way to the refusal.
  EXPECT_EQ(Count("CadTransportadorasContatosExt", "CodTransportadora = " + std::to_string(usada)), 1);
  ExcluiTransportadora(Conn(), livre);
  EXPECT_EQ(Count("CadTransportadora"), 1);
  EXPECT_EQ(Count("CadTransportadorasContatosExt"), 1);
  // Neither the refused nor the completed deletion may leave a transaction open on the shared
  // connection.
  EXPECT_FALSE(Conn().InTransaction());
}

TEST_F(CarriersTest, SpreadsheetsExportContactsAndImportOnlyUnknownNames) {
  int a = GravaTransportadora(Conn(), 0, {.Nome = "ALFA", .CNPJ = "12.345.678/0001-95"});
  GravaTransportadora(Conn(), 0, {.Nome = "BETA"});
  for (const char* c : {"C1", "C2"}) GravaContatoExtTransportadora(Conn(), a, {.Contato = c, .Email = "e"});
  auto arquivo = Output() / "CadTransportadoras.xlsx";
  ExportaTransportadorasExcel(Conn(), arquivo);
  office::Sheet s = office::ReadSpreadsheet(arquivo);
  // Of the 29 columns, 1 to 23 describe the carrier and 24 to 29 one of its contacts.
  ASSERT_EQ(CabecalhosExportacaoTransportadoras().size(), 29u);
  EXPECT_EQ(s.Cell(1, 23), "Observacoes");
  EXPECT_EQ(s.Cell(1, 29), "Email_Ext");
  // Row 1 holds the headings. ALFA takes rows 2 and 3, one per contact, row 4 is left blank
  // between carriers, and BETA follows in row 5 although it has no contact.
  EXPECT_EQ(s.Cell(2, 1), "ALFA");
  EXPECT_EQ(s.Cell(2, 4), "12.345.678/0001-95");
  EXPECT_EQ(s.Cell(2, 24), "C1");
  EXPECT_EQ(s.Cell(3, 24), "C2");
  EXPECT_TRUE(s.RowAt(4).empty());
  EXPECT_EQ(s.Cell(5, 1), "BETA");
  EXPECT_EQ(s.RowCount(), 5u);

  office::SpreadsheetWriter w;
  // This is the one heading written, so the import has to find the other columns by their
  // position.
  w.Text(1, 1, "RazaoSocial");
  struct Row {
    const char* nome;
    const char* doc;
    const char* numero;
  } rows[] = {
      {"alfa", "", "1"},                                // known in capitals: skipped
      {"gama transportes", "12.345.678/0001-95", "S/N"},  // 18 characters: CNPJ
      {"delta", "123.456.789-09", "10"},                // 14: CPF
      {"epsilon", "12345678000195", "10"},              // 14 digits: a CPF all the same
      {"zeta", "123.456.789-0912", "10"},               // 16: neither
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    // Row 1 is the heading, so entry 0 goes to row 2.
    w.Text(i + 2, 1, rows[i].nome);
    w.Text(i + 2, 3, rows[i].doc);
    w.Text(i + 2, 7, rows[i].numero);
    w.Text(i + 2, 12, "(11)");
    w.Text(i + 2, 15, "joao");
    w.Text(i + 2, 16, "joao@gama.com");
  }
  auto entrada = Output() / "importa_transportadoras.xlsx";
  w.Save(entrada);
  auto r = ImportaTransportadoras(Conn(), entrada);
  // Five rows less the known ALFA leave four. The match ignores case, and new names are stored in
  // capitals.
  EXPECT_EQ(r.inseridas, 4);
  EXPECT_EQ(r.ignoradas, 1);
  auto of = [&](const char* nome, const char* col) {
    return Value(std::string("SELECT ") + col + " FROM CadTransportadora WHERE Nome = '" + nome + "'");
  };
  EXPECT_EQ(of("GAMA TRANSPORTES", "CNPJ"), "12.345.678/0001-95");
  EXPECT_EQ(of("GAMA TRANSPORTES", "Tipo"), "J");
  // S/N is not kept as a number: the column is stored empty.
  EXPECT_EQ(of("GAMA TRANSPORTES", "Numero"), "");
  EXPECT_EQ(of("GAMA TRANSPORTES", "DDD1"), "11");
  // Column 12 holds the one area code in the sheet, (11). It fills both DDD1 and DDDFax, without
  // the parentheses.
  EXPECT_EQ(of("GAMA TRANSPORTES", "DDDFax"), "11");
  EXPECT_EQ(of("DELTA", "CPF"), "123.456.789-09");
  EXPECT_EQ(of("EPSILON", "CPF"), "12345678000195");
  EXPECT_EQ(of("EPSILON", "Tipo"), "F");
  EXPECT_EQ(of("ZETA", "Tipo"), "");
  // One contact for each inserted carrier; the skipped row adds none.
  EXPECT_EQ(Count("CadTransportadorasContatosExt", "Email = 'joao@gama.com'"), 4);

  // Everything known now: a second run adds nothing.
  auto again = ImportaTransportadoras(Conn(), entrada);
  EXPECT_EQ(again.inseridas, 0);
  // The two carriers stored at the start plus the four from the first import.
  EXPECT_EQ(Count("CadTransportadora"), 6);
}

}  // namespace
}  // namespace quinvo::registries
