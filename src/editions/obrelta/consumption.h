#pragma once
// The consumption control of the Obrelta edition as plain rules: the five
// kinds of entries, the reading of typed amounts, the duplicate-meal warning
// and the odometer rule of maintenance entries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::editions::obrelta {

enum class Consumo { Refeicoes, Combustiveis, Telefones, ManutVeic, Despesas };

// The storage facts of a kind: its table and date column.
struct FatosConsumo {
  Consumo tipo;
  const char* tabela;
  const char* coluna_data;
  const char* nome;  // for file names: "refeicoes", "combustiveis", ...
};
const std::vector<FatosConsumo>& TiposConsumo();
const FatosConsumo& DadosDo(Consumo tipo);

// One entry of any kind; the fields a kind lacks stay empty.
struct Lancamento {
  int cod_funcionario = 0;
  std::string funcionario;
  Date data;
  std::optional<int> cod_fornecedor;
  std::string fornecedor;
  std::string placa;
  double km = 0;
  double volume = 0;
  std::string tipo;    // meal, fuel type, maintenance or expense
  std::string outros;  // what "OUTROS" fuel stands for
  double valor = 0;
};

// A typed amount, Km or volume: the pt-BR number ("1.500,00"); anything else
// raises the conversion error naming the field.
double LeNumero(std::string_view texto, std::string_view campo);

// A meal like one of `listadas`: same employee, day, restaurant and meal.
bool RefeicaoRepetida(const std::vector<Lancamento>& listadas, const Lancamento& nova);

// A maintenance Km must pass every Km recorded for the vehicle.
bool KmAceito(const std::vector<double>& kms_do_veiculo, double km);

// "Total Geral: R$ 1234,50".
std::string TextoTotal(double total);

inline constexpr const char* kCamposObrigatorios = "É necessário preencher todos os campos!";
inline constexpr const char* kRefeicaoRepetida = "Já existe uma refeição lançado com essas características!";
inline constexpr const char* kKmRecusado =
    "O KM digitado não poderá ser menor ou igual a um KM já lançado para este veículo!";

}  // namespace quinvo::editions::obrelta
