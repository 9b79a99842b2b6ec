/*
 * Runs the employee store functions against the database behind the fixture's Conn(): saving,
 * reading and deleting employees, and keeping transport totals, fares and event codes. Rows are
 * written through these functions or with raw SQL, then checked through the reading functions or
 * through Value and Count, which look at the tables directly. An employee is known by code and
 * company together, so one code can stand in two companies.
 */
#include "employees/data/employee_store.h"

#include <gtest/gtest.h>

#include "employees/tests/employee_fixture.h"
#include "platform/base/exception.h"

namespace quinvo::employees {
namespace {

using testing::FuncionariosTest;

struct EmployeeStoreTest : FuncionariosTest {};

TEST_F(EmployeeStoreTest, ANewEmployeeGetsItsCodeFromTheTriggerAndAChangeKeepsIt) {
  // Code 0 asks for a new row and 1 is the company. Each field gives its column, type, typed text
  // and the caption for error messages.
  int cod = GravaFuncionario(Conn(), 0, 1, {{"Nome", TipoCampo::Texto, "ANA", ""},
                                            {"CPF", TipoCampo::Texto, "123.456.789-09", ""},
                                            {"Nascimento", TipoCampo::Data, "02/05/1990", "Nascimento"},
                                            {"Salario", TipoCampo::Numero, "1.500,50", "Salário"}});
  EXPECT_GT(cod, 0);
  EXPECT_EQ(Value("SELECT CodFuncionario FROM CadFuncionarios WHERE CPF = '123.456.789-09'"), std::to_string(cod));
  auto v = LeFuncionario(Conn(), cod, 1, {"Nome", "Nascimento", "Salario", "CodEmpresa"});
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)[0], "ANA");
  EXPECT_EQ((*v)[1], "02/05/1990");
  // The typed "1.500,50" loses its thousands point and its last zero: reading gives the number
  // back as "1500,5".
  EXPECT_EQ((*v)[2], "1500,5");
  EXPECT_EQ((*v)[3], "1");
  // Another company does not see it.
  EXPECT_FALSE(LeFuncionario(Conn(), cod, 2, {"Nome"}));

  // A second one gets the next code; a change stores into the same row and a
  // cleared date is stored empty.
  int outro = GravaFuncionario(Conn(), 0, 1, {{"Nome", TipoCampo::Texto, "BIA", ""}});
  EXPECT_GT(outro, cod);
  EXPECT_EQ(GravaFuncionario(Conn(), cod, 1, {{"Nome", TipoCampo::Texto, "ANA MARIA", ""},
                                              {"Nascimento", TipoCampo::Data, "", "Nascimento"}}),
            cod);
  EXPECT_EQ(Count("CadFuncionarios"), 2);
  EXPECT_EQ(Value("SELECT Nome FROM CadFuncionarios WHERE CodFuncionario = " + std::to_string(cod)), "ANA MARIA");
  EXPECT_EQ(Count("CadFuncionarios", "Nascimento IS NULL AND CodFuncionario = " + std::to_string(cod)), 1);
}

TEST_F(EmployeeStoreTest, AValueThatDoesNotConvertStopsTheStoreNamingItsFieldAndWritesNothing) {
  struct Caso {
    TipoCampo tipo;
    const char* coluna;
    const char* texto;
    const char* legenda;
  };
  const Caso casos[] = {{TipoCampo::Data, "Admissao", "31/02/2024", "Admissão"},
                        {TipoCampo::Numero, "Salario", "12x", "Salário por Mês"},
                        {TipoCampo::Hora, "HorarioEntradaDi1", "25:00:00", "Horário de Entrada"}};
  for (const auto& c : casos) {
    try {
      // The name in front is valid, so the final count of 0 shows that one bad field keeps the
      // whole row out, not just its own column.
      GravaFuncionario(Conn(), 0, 1, {{"Nome", TipoCampo::Texto, "ANA", ""}, {c.coluna, c.tipo, c.texto, c.legenda}});
      ADD_FAILURE() << c.coluna;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.legenda), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Count("CadFuncionarios"), 0);
}

TEST_F(EmployeeStoreTest, DeleteTakesTheFiveDetailTablesAndLeavesDeliveriesAndHours) {
  Funcionario(7, 1, "ANA");
  // Code 7 exists in both companies, so a delete that filtered by code alone would also take the
  // rows of company 2 and fail the counts below.
  Funcionario(7, 2, "ANA DA OUTRA");
  for (const char* t : kTabelasDetalhe) {
    Exec(std::string("INSERT INTO ") + t + " (CodFuncionario, CodEmpresa) VALUES (7, 1)");
    Exec(std::string("INSERT INTO ") + t + " (CodFuncionario, CodEmpresa) VALUES (7, 2)");
  }
  Exec("INSERT INTO CadFuncionariosLancHoras (CodFuncionario, CodEmpresa, DiaTrabalho) VALUES (7, 1, '2025-03-03')");
  ExcluiFuncionario(Conn(), 7, 1);
  EXPECT_EQ(Count("CadFuncionarios", "CodEmpresa = 1"), 0);
  EXPECT_EQ(Count("CadFuncionarios", "CodEmpresa = 2"), 1);
  for (const char* t : kTabelasDetalhe) {
    // One table of the list is an exception: its row for company 1 must survive the delete.
    const bool fica = std::string(t) == "CadFuncionariosEntrMaterialEPIs";
    EXPECT_EQ(Count(t, "CodEmpresa = 1"), fica ? 1 : 0) << t;
    EXPECT_EQ(Count(t, "CodEmpresa = 2"), 1) << t;
  }
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 1);
}

TEST_F(EmployeeStoreTest, TransportTotalIsChangedCreatedOrDeletedAndEqualFaresGoTogether) {
  Funcionario(3, 1, "ANA");
  GravaTotalPago(Conn(), 3, 1, true, "150,00");
  GravaTotalPago(Conn(), 3, 1, false, "120,50");
  EXPECT_EQ(Count("CadFuncionariosTotalPagoTransp"), 1);
  auto t = LeTotalPago(Conn(), 3, 1);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->debitar);
  EXPECT_DOUBLE_EQ(t->total, 120.5);
  GravaTotalPago(Conn(), 3, 1, false, "");
  EXPECT_FALSE(LeTotalPago(Conn(), 3, 1));
  EXPECT_THROW(GravaTotalPago(Conn(), 0, 1, false, "1"), FuncionarioRecusado);

  for (const char* valor : {"4,50", "4,50", "5,00"})
    InsereDetalhe(Conn(), "CadFuncionariosValorTransp", 3, 1,
                  {{"Linha", TipoCampo::Texto, "LINHA 1", ""}, {"Valor", TipoCampo::Numero, valor, "Valor"}});
  // The call names only the line and the value, so both rows of 4,50 go and the one of 5,00 stays.
  ExcluiTarifa(Conn(), 3, 1, "LINHA 1", 4.5);
  EXPECT_EQ(Count("CadFuncionariosValorTransp"), 1);
}

TEST_F(EmployeeStoreTest, EventCodesLiveInOneRowThatTheFirstStoreCreates) {
  CodigosEventos c{"7001", "7004", "7005", "7006", "7102", "1802", "0001"};
  GravaEventos(Conn(), c);
  // The position in the list picks the column: index 5 is HoraExtra and index 0 is
  // FaltaInjustificada, as the SQL checks confirm.
  c[5] = "1803";
  GravaEventos(Conn(), c);
  EXPECT_EQ(Count("CadFuncionariosEventos"), 1);
  EXPECT_EQ(LeEventos(Conn()), c);
  EXPECT_EQ(Value("SELECT HoraExtra FROM CadFuncionariosEventos"), "1803");
  // Seventeen characters are one too many, and the refused store leaves the old "7001" in the
  // column.
  c[0] = std::string(17, '9');
  EXPECT_THROW(GravaEventos(Conn(), c), FuncionarioRecusado);
  EXPECT_EQ(Value("SELECT FaltaInjustificada FROM CadFuncionariosEventos"), "7001");
  // Sixteen characters fit the column even when accented capitals make them more bytes.
  c[0] = "7001";
  // This text has 16 characters but 18 bytes in UTF-8, because Ã and É take two bytes each. A
  // limit counted in bytes would refuse it.
  c[1] = "SUSPENSÃO FÉRIAS";
  GravaEventos(Conn(), c);
  EXPECT_EQ(LeEventos(Conn()), c);
}

}  // namespace
}  // namespace quinvo::employees

namespace quinvo::employees {
namespace {

TEST_F(EmployeeStoreTest, AMothersNameAsLongAsTheOtherNamesIsStored) {
  // The whole string of 54 letters is compared after reading, so a value cut short on the way in
  // would fail.
  const std::string mae(54, 'M');
  int cod = GravaFuncionario(Conn(), 0, 1, {{"Nome", TipoCampo::Texto, "ANA", ""},
                                            {"NacionalidadePai", TipoCampo::Texto, mae, "Nome da Mãe"}});
  EXPECT_EQ((*LeFuncionario(Conn(), cod, 1, {"NacionalidadePai"}))[0], mae);
}

}  // namespace
}  // namespace quinvo::employees
