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
// The first carrier of that Nome, if any.
std::optional<Transportadora> LeTransportadoraPorNome(db::Connection& conn, const std::string& nome);
// The issuing company's setting that offers the carrier "JADLOG": "Sim" in
// its CadEmpresas column CotacaoFreteJadLog (the column the order details'
// JadLog quote reads); false for any other value or no row.
bool LeExibirTransportadoraJadLog(db::Connection& conn, int cod_empresa);

std::optional<DadosComerciais> LeDadosComerciais(db::Connection& conn, int numero_venda);
std::string LeObservacao(db::Connection& conn, int numero_venda);

struct TransporteGravado {
  std::string Transporte, FreteConta, PlacaVeiculo, UFVeiculo, ANTT, QuantidadeTransp, EspecieTransp, MarcaTransp,
      Numero, PesoBruto, PesoLiquido;
};
std::optional<TransporteGravado> LeTransporte(db::Connection& conn, int numero_venda);

// The Decreto of every CadDecretos row with ExibirTodasNF.
std::vector<std::string> LeDecretosTodasNF(db::Connection& conn);

// DadosAdicionais and DadosAdicionais1 of a stored sale (VendasDadosAdicionais).
struct DadosAdicionaisGravados {
  std::string DadosAdicionais, DadosAdicionais1;
};
std::optional<DadosAdicionaisGravados> LeDadosAdicionais(db::Connection& conn, int numero_venda);

// The access keys of the advance-payment NF-e of a stored sale.
std::vector<std::string> LeChavesAntecPagto(db::Connection& conn, int numero_venda);

// Replaces the rows of the work table VendasNFAntecPagto with `chaves`, in
// one transaction of the work database.
void GravaNFAntecPagtoTMP(db::Connection& local, const std::vector<std::string>& chaves);

// The NumeroPedOS of a stored sale (0 when empty); nullopt without a row.
std::optional<int> LeNumeroPedOS(db::Connection& conn, int numero_venda);
// The independent order counter (NumeroPedOSVendas), 0 without a row.
int LeContadorPedOS(db::Connection& conn);

}  // namespace quinvo::sales
