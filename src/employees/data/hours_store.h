#pragma once
// The daily hours entries of an employee: the checks before a day is
// entered, the store of the day with the fare it debits (one transaction),
// and the delete.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "employees/hours.h"
#include "platform/db/connection.h"

namespace quinvo::employees {

enum class ResultadoLancamento { Gravado, Duplicado, SaldoZerado, TarifaMaior };
// The message of a refusal ("" for Gravado).
std::string MensagemLancamento(ResultadoLancamento r);

struct DiaLancado {
  Date dia;
  BlocoHorario horas;  // entry, exit, lunch out, lunch return
  CalculoDia calculo;
  DecisaoDia decisao;
  std::string observacoes;
};

// Duplicado when the employee already has an entry on that day, SaldoZerado
// when its transport-voucher balance row holds zero.
ResultadoLancamento VerificaLancamento(db::Connection& conn, int cod, int empresa, const Date& dia);

// Stores the day (Exportado "N") and debits the chosen fare from the
// balance in one transaction; a fare above the balance debits nothing and
// gives TarifaMaior, the day stored all the same.
ResultadoLancamento GravaLancamento(db::Connection& conn, int cod, int empresa, const DiaLancado& d,
                                    std::optional<double> tarifa);

// The employee's fares (line, value).
std::vector<std::pair<std::string, double>> TarifasFuncionario(db::Connection& conn, int cod, int empresa);

void ExcluiLancamento(db::Connection& conn, int idpk);

}  // namespace quinvo::employees

#include "employees/pnt_export.h"

namespace quinvo::employees {

// The export of a period: the lines of every employee of the company (in
// the registry's order, codes in the file's order, totals above zero) from the
// entries in the state `exportado` ("S" or "N"), and the keys of the
// entries read.
struct ExportacaoHoras {
  std::vector<LinhaPNT> linhas;
  std::vector<int> lidos;
  int funcionarios = 0;
};
// `progresso` hears (employees done, employees in all) before the first
// employee and after each one; `a_cada_linha` is called for every entry read.
ExportacaoHoras MontaExportacao(db::Connection& conn, int empresa, const Date& de, const Date& ate,
                                const std::string& exportado,
                                const std::function<void(int, int)>& progresso = {},
                                const std::function<void()>& a_cada_linha = {});

// Whether the company has any entry in the state `exportado` with its day in
// the period (both days included), whoever the employee.
bool HaLancamentosNoPeriodo(db::Connection& conn, int empresa, const Date& de, const Date& ate,
                            const std::string& exportado);

// Marks the entries as sent ("S"), all in one transaction.
void MarcaExportados(db::Connection& conn, const std::vector<int>& idpks);

}  // namespace quinvo::employees
