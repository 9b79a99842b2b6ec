#pragma once
// The employee record of a company and its detail rows: reading, storing
// and deleting them. Every action runs in one transaction; typed dates,
// times and numbers go through the fixed pt-BR converters and a text that
// does not convert stops the action naming its field.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/db/connection.h"

namespace quinvo::employees {

class FuncionarioRecusado : public Exception {
 public:
  using Exception::Exception;
};

enum class TipoCampo { Texto, Data, Numero, Hora };

// One column as a box holds it: the text typed ("" for a blank box).
struct CampoFuncionario {
  std::string coluna;
  TipoCampo tipo = TipoCampo::Texto;
  std::string texto;
  std::string legenda;  // the field named by a conversion error
};
using CamposFuncionario = std::vector<CampoFuncionario>;

// The typed text as the value stored: empty text is null; a date
// "dd/mm/yyyy", a time "hh:nn[:ss]" and a number with the decimal comma.
db::Value ValorCampo(const CampoFuncionario& c);

// A stored value as its box shows it: "" for null, dates "15/03/2025",
// times "08:00:00", numbers without grouping ("1500,5").
std::string TextoValor(const db::Value& v);

// The codes of the company's employees in the database's own order (no
// sorting): the order the registry browses, lists and exports them in.
std::vector<int> CodigosFuncionarios(db::Connection& conn, int empresa);

// The texts of `colunas` of employee `cod` of `empresa`; nullopt when the
// company has no such employee.
std::optional<std::vector<std::string>> LeFuncionario(db::Connection& conn, int cod, int empresa,
                                                      const std::vector<std::string>& colunas);

// Stores the columns into employee `cod` (0: a new employee of `empresa`,
// its code given by the database's trigger and read back) and returns the
// code. Nothing is written when a value does not convert.
int GravaFuncionario(db::Connection& conn, int cod, int empresa, const CamposFuncionario& campos);

// Deletes the employee with its transport, absence, PPE item and training
// rows; its material deliveries and its hours entries stay.
void ExcluiFuncionario(db::Connection& conn, int cod, int empresa);

// The employees of `empresa` whose `coluna` (CPF or RG) is `valor`: code and
// name of each.
std::vector<std::pair<int, std::string>> FuncionariosPorDocumento(db::Connection& conn, int empresa,
                                                                  const std::string& coluna, const std::string& valor);

// The detail tables keyed by employee and company.
inline constexpr const char* kTabelasDetalhe[] = {
    "CadFuncionariosTotalPagoTransp", "CadFuncionariosValorTransp",      "CadFuncionariosFeriasFaltas",
    "CadFuncionariosFichaCtrlEPIs",   "CadFuncionariosTreinamentoEPIs", "CadFuncionariosEntrMaterialEPIs"};

// One detail row of the employee; throws FuncionarioRecusado for a code
// below 1.
void InsereDetalhe(db::Connection& conn, const std::string& tabela, int cod, int empresa,
                   const CamposFuncionario& campos);
void ExcluiDetalhe(db::Connection& conn, const std::string& tabela, int idpk);

// The transport-voucher balance: with a total, the employee's row is changed
// or created; without one (empty text) it is deleted.
void GravaTotalPago(db::Connection& conn, int cod, int empresa, bool debitar, const std::string& total);
struct TotalPagoTransp {
  bool debitar = false;
  double total = 0;
};
std::optional<TotalPagoTransp> LeTotalPago(db::Connection& conn, int cod, int empresa);
// Every fare of the employee with this line and value.
void ExcluiTarifa(db::Connection& conn, int cod, int empresa, const std::string& linha, double valor);

// The one row of event codes, in the order FaltaInjustificada,
// FaltaJustificada, SuspensaoTrabalho, AtrasoJustificado,
// AtrasoInjustificado, HoraExtra, TrabalhoNormal.
inline constexpr const char* kColunasEventos[] = {"FaltaInjustificada", "FaltaJustificada", "SuspensaoTrabalho",
                                                   "AtrasoJustificado",  "AtrasoInjustificado", "HoraExtra",
                                                   "TrabalhoNormal"};
using CodigosEventos = std::array<std::string, 7>;
CodigosEventos LeEventos(db::Connection& conn);
// Updates the row, or creates it on an empty table.
void GravaEventos(db::Connection& conn, const CodigosEventos& codigos);

}  // namespace quinvo::employees
