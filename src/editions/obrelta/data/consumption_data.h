#pragma once
// Storage of the Obrelta consumption entries and vehicles. Every write of
// one action runs in one transaction.
#include <string>
#include <vector>

#include "editions/obrelta/consumption.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::editions::obrelta {

// The entries of a kind whose date lies in [inicio, fim]; fuel in order of
// date and Km.
std::vector<Lancamento> LeLancamentos(db::Connection& conn, Consumo tipo, Date inicio, Date fim);

// The Km of every maintenance entry of the plate, in order of Km, read
// through `q` (the consumption form's own query), left open.
std::vector<double> KmsManutencao(db::Query& q, const std::string& placa);

// Adds the entry; a maintenance entry whose Km does not pass the vehicle's
// recorded ones (read through `kms`) is refused (false, nothing written).
bool GravaLancamento(db::Connection& conn, Consumo tipo, const Lancamento& l, db::Query& kms);

// The report's rows: the period's entries with the chosen filters (column,
// value) in the order of sort option 1..5 (0: none; fuel always by Km
// first). The column names come from the report's own table, never typed.
struct FiltroConsumo {
  const char* coluna;
  db::Value valor;
};
std::vector<Lancamento> LeRelatorio(db::Connection& conn, Consumo tipo, Date inicio, Date fim,
                                    const std::vector<FiltroConsumo>& filtros, int ordem);
// The same through `consulta` (the edition module's general query), which
// is left open on the rows.
std::vector<Lancamento> LeRelatorio(db::Query& consulta, Consumo tipo, Date inicio, Date fim,
                                    const std::vector<FiltroConsumo>& filtros, int ordem);
// Fuel: the lowest and highest Km of the period's fills that are not
// "OUTROS" (0 when none), and a Km of the month before the period's start.
std::pair<double, double> FaixaKm(db::Connection& conn, Date inicio, Date fim);
double KmReferencia(db::Connection& conn, Date inicio);

struct Veiculo {
  std::string veiculo, placa, fabricante, modelo, ano;
};
std::vector<Veiculo> LeVeiculos(db::Connection& conn);
// Stores the vehicle. One with a field left empty is not stored, and one
// whose plate is already stored is refused.
enum class VeiculoGravado { Sim, Incompleto, PlacaRepetida };
VeiculoGravado GravaVeiculo(db::Connection& conn, const Veiculo& v);

inline constexpr const char* kPlacaRepetida = "Já existe um veículo cadastrado com esta placa!";

}  // namespace quinvo::editions::obrelta
