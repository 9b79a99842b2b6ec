#include "sales/items/data/nfe_details_data.h"

#include "platform/base/text.h"
#include "sales/items/data/query_rows.h"

namespace quinvo::sales {
namespace {

std::string Txt(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

}  // namespace

std::vector<Transportadora> LeTransportadoras(db::Connection& conn) {
  std::vector<Transportadora> r;
  for (const auto& l : LinhasConsulta(conn, "SELECT CodTransportadora, Nome, DDD1, Fone1 FROM CadTransportadora ORDER BY Nome")) {
    r.push_back({l[0].IsNull() ? 0 : static_cast<int>(l[0].ToDouble()), Txt(l[1]), Txt(l[2]), Txt(l[3])});
  }
  return r;
}

std::optional<DadosComerciais> LeDadosComerciais(db::Connection& conn, int numero) {
  auto l = LinhasConsulta(conn,
                  "SELECT NumPedidoCli, Vendedor, PrazoEntrega, FatMinimo, Impostos, Validade, Contato FROM VendasComp "
                  "WHERE NumeroVenda = ?",
                  {db::Value(numero)});
  if (l.empty()) return std::nullopt;
  const auto& v = l[0];
  return DadosComerciais{Txt(v[0]), Txt(v[1]), Txt(v[2]), Txt(v[3]), Txt(v[4]), Txt(v[5]), Txt(v[6])};
}

std::string LeObservacao(db::Connection& conn, int numero) {
  auto l = LinhasConsulta(conn, "SELECT Observacao FROM VendasObs WHERE NumeroVenda = ?", {db::Value(numero)});
  return l.empty() ? std::string() : Txt(l[0][0]);
}

std::optional<TransporteGravado> LeTransporte(db::Connection& conn, int numero) {
  auto l = LinhasConsulta(conn,
                  "SELECT Transporte, FreteConta, PlacaVeiculo, UFVeiculo, ANTT, QuantidadeTransp, EspecieTransp, "
                  "MarcaTransp, Numero, PesoBruto, PesoLiquido FROM VendasTransp WHERE NumeroVenda = ?",
                  {db::Value(numero)});
  if (l.empty()) return std::nullopt;
  const auto& v = l[0];
  return TransporteGravado{Txt(v[0]), Txt(v[1]), Txt(v[2]), Txt(v[3]), Txt(v[4]), Txt(v[5]),
                           Txt(v[6]), Txt(v[7]), Txt(v[8]), Txt(v[9]), Txt(v[10])};
}

std::vector<std::string> LeDecretosTodasNF(db::Connection& conn) {
  std::vector<std::string> r;
  for (const auto& l : LinhasConsulta(conn, "SELECT Decreto FROM CadDecretos WHERE ExibirTodasNF = ?", {db::Value(true)})) {
    r.push_back(Txt(l[0]));
  }
  return r;
}

}  // namespace quinvo::sales
