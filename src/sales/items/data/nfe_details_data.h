#pragma once
// What the NF-e details page reads of the main database: the carriers, and
// the commercial data, observation and transport of a stored sale it
// continues; the decrees shown on every NF-e.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "sales/items/nfe_details.h"

namespace quinvo::sales {

struct Transportadora {
  int CodTransportadora = 0;
  std::string Nome, DDD1, Fone1;
  std::string Telefone() const { return "(" + DDD1 + ") " + Fone1; }
};
// Ordered by Nome.
std::vector<Transportadora> LeTransportadoras(db::Connection& conn);

std::optional<DadosComerciais> LeDadosComerciais(db::Connection& conn, int numero_venda);
std::string LeObservacao(db::Connection& conn, int numero_venda);

struct TransporteGravado {
  std::string Transporte, FreteConta, PlacaVeiculo, UFVeiculo, ANTT, QuantidadeTransp, EspecieTransp, MarcaTransp,
      Numero, PesoBruto, PesoLiquido;
};
std::optional<TransporteGravado> LeTransporte(db::Connection& conn, int numero_venda);

// The Decreto of every CadDecretos row with ExibirTodasNF.
std::vector<std::string> LeDecretosTodasNF(db::Connection& conn);

}  // namespace quinvo::sales
