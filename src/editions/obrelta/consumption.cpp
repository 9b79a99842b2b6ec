#include "editions/obrelta/consumption.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::editions::obrelta {

const std::vector<FatosConsumo>& TiposConsumo() {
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
  return convert::ParseFloat(text::Trim(texto), campo);
}

bool RefeicaoRepetida(const std::vector<Lancamento>& listadas, const Lancamento& nova) {
  return std::any_of(listadas.begin(), listadas.end(), [&](const Lancamento& l) {
    return l.cod_funcionario == nova.cod_funcionario && l.data == nova.data &&
           l.cod_fornecedor == nova.cod_fornecedor && text::Trim(l.tipo) == text::Trim(nova.tipo);
  });
}

bool KmAceito(const std::vector<double>& kms_do_veiculo, double km) {
  if (kms_do_veiculo.empty()) return true;
  return km > *std::max_element(kms_do_veiculo.begin(), kms_do_veiculo.end());
}

std::string TextoTotal(double total) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", total);
  std::string s(buf);
  std::replace(s.begin(), s.end(), '.', ',');
  return "Total Geral: R$ " + s;
}

}  // namespace quinvo::editions::obrelta
