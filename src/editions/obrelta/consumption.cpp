/*
 * Holds the rules for consumption entries without touching a form or a database. A static table
 * ties each kind to its storage names, and DadosDo looks a kind up in it; the other functions read
 * a typed amount, test a new entry against those already recorded, or word the total.
 */
#include "editions/obrelta/consumption.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/text.h"
#include "prints/report_base/number_format.h"

namespace quinvo::editions::obrelta {

const std::vector<FatosConsumo>& TiposConsumo() {
  // Kept in the order of Consumo, because DadosDo uses the enum value as the index.
  static const std::vector<FatosConsumo> tipos = {
      {Consumo::Refeicoes, "LancRefeicoes", "DataRefeicao", "refeicoes"},
      {Consumo::Combustiveis, "LancCombustiveis", "DataCombustivel", "combustiveis"},
      {Consumo::Telefones, "LancTelefones", "DataTelefone", "telefones"},
      {Consumo::ManutVeic, "LancManutVeic", "DataManutencao", "manutencao"},
      {Consumo::Despesas, "LancDespesas", "DataDespesa", "despesas"},
  };
  return tipos;
}

const FatosConsumo& DadosDo(Consumo tipo) { return TiposConsumo()[static_cast<size_t>(tipo)]; }

double LeNumero(std::string_view texto, std::string_view campo) {
  // Typed with the machine's separators; the conversion error names the
  // text as typed.
  const std::string t(text::Trim(texto));
  const std::optional<double> v = convert::TryParseFloat(prints::TextoNumeroDaMaquina(t));
  if (!v) convert::FailInvalid(t, convert::Expected::Number, campo);
  return *v;
}

bool RefeicaoRepetida(const std::vector<Lancamento>& listadas, const Lancamento& nova) {
  return std::any_of(listadas.begin(), listadas.end(), [&](const Lancamento& l) {
    // Two entries that both lack a supplier count as equal here.
    return l.cod_funcionario == nova.cod_funcionario && l.data == nova.data &&
           l.cod_fornecedor == nova.cod_fornecedor && text::Trim(l.tipo) == text::Trim(nova.tipo);
  });
}

bool KmAceito(const std::vector<double>& kms_do_veiculo, double km) {
  // The first reading of a vehicle is accepted whatever it is; max_element of an empty list has
  // nothing to dereference.
  if (kms_do_veiculo.empty()) return true;
  // With 1000 and 1200 recorded, 1200 is refused and 1201 accepted.
  return km > *std::max_element(kms_do_veiculo.begin(), kms_do_veiculo.end());
}

std::string TextoTotal(double total) {
  return "Total Geral: R$ " + prints::FormatarComMascaraMaquina(total, "0.00");
}

}  // namespace quinvo::editions::obrelta
