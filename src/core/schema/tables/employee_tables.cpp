#include "core/schema/table_def.h"

namespace quinvo::schema {

// Employees, time sheets and events, transport vouchers, absences and protective
// equipment.
void EmployeeTables(TableList& out) {
  // The employees: company, personal documents, address and contacts, family and dependants,
  // admission, position and salary, education, transport voucher, weekly schedule with entry, exit
  // and lunch times, occupational health dates, trial period, situation and department.
  out.push_back({
      .name = "CadFuncionarios",
      .columns = {
          {"CodFuncionario", "Integer"}, {"CodEmpresa", "Integer"}, {"Nome", "Char(54)"},
          {"CPF", "Char(16)"}, {"RG", "Char(16)"}, {"PIS", "Char(24)"}, {"CTPS", "Char(24)"},
          {"CTPSSerie", "Char(24)"}, {"CertMilitar", "Char(24)"}, {"TituloEleitor", "Char(24)"},
          {"TituloSecao", "Char(24)"}, {"TituloZona", "Char(24)"}, {"CNH", "Char(24)"},
          {"CNHCategoria", "Char(24)"}, {"Raca", "Char(24)"}, {"Endereco", "Char(54)"},
          {"Numero", "Char(12)"}, {"Complemento", "Char(54)"}, {"Bairro", "Char(40)"},
          {"Cidade", "Char(40)"}, {"UF", "Char(2)"}, {"Cep", "Char(10)"}, {"Telefone", "Char(14)"},
          {"Celular", "Char(14)"}, {"Email", "Char(54)"}, {"Nascimento", "Date"},
          {"EstadoCivil", "Char(24)"}, {"Naturalidade", "Char(24)"}, {"Nacionalidade", "Char(24)"},
          {"Conjuge", "Char(54)"}, {"NumDependentes", "Float"}, {"NumFilhosMenos14", "Float"},
          {"NomeDepend1", "Char(54)"}, {"NascDepend1", "Date"}, {"ParentDepend1", "Char(24)"},
          {"NomeDepend2", "Char(54)"}, {"NascDepend2", "Date"}, {"ParentDepend2", "Char(24)"},
          {"NomeDepend3", "Char(54)"}, {"NascDepend3", "Date"}, {"ParentDepend3", "Char(24)"},
          {"NomeDepend4", "Char(54)"}, {"NascDepend4", "Date"}, {"ParentDepend4", "Char(24)"},
          {"Admissao", "Date"}, {"Cargo", "Char(54)"}, {"Salario", "Float"}, {"Extra", "Float"},
          {"CodFuncContabil", "Char(24)"}, {"Funcao", "Char(24)"}, {"TelEmpresa", "Char(14)"},
          {"Beneficios", "Char(54)"}, {"NomePai", "Char(54)"},
          // Holds the mother's name (the complement tab's " Nome da Mãe"): as wide as the other names.
          {"NacionalidadePai", "Char(54)"},
          {"NomeMae", "Char(54)"}, {"NacionalidadeMae", "Char(24)"}, {"Escolaridade", "Char(54)"},
          {"CursoAprimora", "Char(54)"}, {"CursoExtra", "Char(54)"},
          {"UtilizaValeTransp", "Char(1)"}, {"QtdePasIda", "Float"}, {"ValoresIda", "Float"},
          {"QtdePasVolta", "Float"}, {"ValoresVolta", "Float"}, {"LinhasUtil", "Char(54)"},
          {"ContExperiencia", "Char(24)"}, {"SemanaDe1", "Char(24)"}, {"SemanaAte1", "Char(24)"},
          {"SemanaDe2", "Char(24)"}, {"SemanaAte2", "Char(24)"}, {"HorarioEntradaDi2", "Time"},
          {"HorarioEntradaDi1", "Time"}, {"HorarioSaidaDi2", "Time"}, {"HorarioSaidaDi1", "Time"},
          {"SaidaAlmocoDi2", "Time"}, {"SaidaAlmocoDi1", "Time"}, {"RetornoAlmocoDi2", "Time"},
          {"RetornoAlmocoDi1", "Time"}, {"TotalHorasDi2", "Time"}, {"HorarioEntradaSa", "Time"},
          {"TotalHorasDiAlm2", "Time"}, {"HorarioSaidaSa", "Time"}, {"SaidaAlmocoSa", "Time"},
          {"RetornoAlmocoSa", "Time"}, {"TotalHorasDi1", "Time"}, {"TotalHorasSa", "Time"},
          {"TotalHorasDiAlm1", "Time"}, {"TotalHorasSaAlm", "Time"}, {"DataEmissaoASO", "Date"},
          {"DataVencimentoASO", "Date"}, {"DataInicioExp", "Date"}, {"DataFinalExp", "Date"},
          {"Situacao", "Char(1)"}, {"Setor", "Char(24)"},
      },
      .trigger_column = "CodFuncionario",
      .indexes = {
          {"CadFuncionarios_IDX1", "CodFuncionario"},
      },
  });

  // The time sheet: per employee and day, entry and exit, breaks, hours worked, lunch, overtime,
  // totals, delays, event code, observations, type and whether it was exported.
  out.push_back({
      .name = "CadFuncionariosLancHoras",
      .columns = {
          {"CodFuncionario", "Integer"}, {"CodEmpresa", "Integer"}, {"DiaTrabalho", "Date"},
          {"HoraEntrada", "Time"}, {"HoraSaida", "Time"}, {"SaidaCafeManha", "Time"},
          {"RetornoCafeManha", "Time"}, {"SaidaAlmoco", "Time"}, {"RetornoAlmoco", "Time"},
          {"SaidaCafeTarde", "Time"}, {"RetornoCafeTarde", "Time"}, {"HorasTrabalhada", "Time"},
          {"HorasAlmoco", "Time"}, {"HorasExtra", "Time"}, {"TotalHoras", "Time"},
          {"TotalAtrasos", "Time"}, {"CodEvento", "Char(24)"}, {"Observacoes", "Char(255)"},
          {"Tipo", "Char(24)"}, {"Exportado", "Char(1)"},
      },
      .indexes = {
          {"CadFuncionariosLancHoras_IDX1", "CodFuncionario"},
          {"CadFuncionariosLancHoras_IDX2", "CodEmpresa"},
          {"CadFuncionariosLancHoras_IDX3", "DiaTrabalho"},
          // One entry per employee, company and day.
          {"CadFuncionariosLancHoras_IDX4", "CodFuncionario, CodEmpresa, DiaTrabalho", true},
      },
  });

  // The codes of the time-sheet events (justified and unjustified absence, suspension, delays,
  // overtime, overtime on Sundays and holidays, normal work).
  out.push_back({
      .name = "CadFuncionariosEventos",
      .columns = {
          {"FaltaJustificada", "Char(16)"}, {"SuspensaoTrabalho", "Char(16)"},
          {"AtrasoInjustificado", "Char(16)"}, {"AtrasoJustificado", "Char(16)"},
          {"HoraExtra", "Char(16)"}, {"HoraExtraDomFer", "Char(16)"},
          {"TrabalhoNormal", "Char(16)"}, {"FaltaInjustificada", "Char(16)"},
      },
  });

  // An employee's holidays and absences by date.
  out.push_back({
      .name = "CadFuncionariosFeriasFaltas",
      .columns = {
          {"CodFuncionario", "Integer"}, {"CodEmpresa", "Integer"}, {"Descricao", "Char(54)"},
          {"Data", "Date"},
      },
  });

  // The transport lines of an employee and their fares.
  out.push_back({
      .name = "CadFuncionariosValorTransp",
      .columns = {
          {"CodFuncionario", "Integer"}, {"CodEmpresa", "Integer"}, {"Linha", "Char(32)"},
          {"Valor", "Float"},
      },
  });

  // The transport-voucher total paid to an employee and whether it is debited in the time sheet.
  out.push_back({
      .name = "CadFuncionariosTotalPagoTransp",
      .columns = {
          {"CodFuncionario", "Integer"}, {"CodEmpresa", "Integer"}, {"DebitarLancHoras", "Char(1)"},
          {"TotalPago", "Float"},
      },
  });

  // The protective equipment assigned to an employee.
  out.push_back({
      .name = "CadFuncionariosFichaCtrlEPIs",
      .columns = {
          {"CodFuncionario", "Integer"}, {"CodEmpresa", "Integer"}, {"Codigo", "Char(32)"},
          {"Descricao", "Char(54)"},
      },
  });

  // The protective equipment handed to an employee: release date, approval certificate (CA) and
  // return date.
  out.push_back({
      .name = "CadFuncionariosEntrMaterialEPIs",
      .columns = {
          {"CodFuncionario", "Integer"}, {"CodEmpresa", "Integer"}, {"Codigo", "Char(24)"},
          {"DtLiberacao", "Date"}, {"CA", "Char(24)"}, {"DtDevolucao", "Date"},
      },
  });

  // The months in which an employee was trained in protective equipment.
  out.push_back({
      .name = "CadFuncionariosTreinamentoEPIs",
      .columns = {
          {"CodFuncionario", "Integer"}, {"CodEmpresa", "Integer"}, {"Mes", "Char(24)"},
          {"Ano", "Integer"},
      },
  });
}

}  // namespace quinvo::schema
