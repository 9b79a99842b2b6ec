#pragma once
// The answer of the carrier JadLog's freight quote: {"frete":[{"vltotal":
// <number>, "prazo": <integer>, ...}]}.
#include <cstddef>
#include <string_view>

namespace quinvo::sales::entry {

// The largest answer read (a quote answer is a few hundred bytes).
inline constexpr std::size_t kTamanhoMaximoRespostaFrete = std::size_t{1} << 20;

// True with the price and the days of the first quote; false for an empty
// "frete" array or a first element that is not an object. Raises
// quinvo::Exception "Resposta da consulta de frete inválida." for a text that
// is not JSON, is larger than the cap, lacks the array or carries a member of
// another type (a delivery time outside the integers counts as one).
bool LerRespostaFreteJadLog(std::string_view corpo, double& ValorFrete, int& PrazoEntrega);

}  // namespace quinvo::sales::entry
