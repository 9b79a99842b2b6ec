/*
 * Turns the text of a freight quote answer into a price and a number of days. The checks go from
 * the outside in (size, syntax, the array, its first element, that element's members), so no value
 * is read before its type is known.
 */
#include "sales/entry/freight/freight_answer.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/base/exception.h"

namespace quinvo::sales::entry {

bool LerRespostaFreteJadLog(std::string_view corpo, double& ValorFrete, int& PrazoEntrega) {
  ValorFrete = 0;
  PrazoEntrega = 0;
  const Exception invalida("Resposta da consulta de frete inválida.");
  if (corpo.size() > kTamanhoMaximoRespostaFrete) throw invalida;
  // With exceptions switched off, bad text comes back as a discarded value and raises the same
  // message as the other refusals.
  nlohmann::json answer = nlohmann::json::parse(corpo, nullptr, false);
  if (answer.is_discarded()) throw invalida;
  if (!answer.is_object() || !answer.contains("frete") || !answer["frete"].is_array()) throw invalida;
  const auto& lista = answer["frete"];
  if (lista.empty() || !lista[0].is_object()) return false;
  const auto& primeiro = lista[0];
  if (!primeiro.contains("vltotal") || !primeiro["vltotal"].is_number() || !primeiro.contains("prazo") ||
      !primeiro["prazo"].is_number_integer())
    throw invalida;
  const auto& prazo = primeiro["prazo"];
  // The parser stores 3000000000 as unsigned; it is above the int maximum of 2147483647, so it
  // raises here instead of being narrowed below.
  if (prazo.is_number_unsigned() ? prazo.get<unsigned long long>() > std::numeric_limits<int>::max()
                                 : (prazo.get<long long>() > std::numeric_limits<int>::max() ||
                                    prazo.get<long long>() < std::numeric_limits<int>::min()))
    throw invalida;
  ValorFrete = primeiro["vltotal"].get<double>();
  PrazoEntrega = prazo.get<int>();
  return true;
}

}  // namespace quinvo::sales::entry
