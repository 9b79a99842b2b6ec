/*
 * Fetches what the NF-e details page shows from the carrier, company, decree and stored-sale
 * tables, and fills one work table with access keys. The readers go through LinhasConsulta, which
 * copies the whole result into memory, and then pick values by their position in the SELECT. Where
 * a caller must know that a sale has no row, the reader returns nullopt; elsewhere a missing row
 * becomes an empty text, an empty list, false or 0.
 */
#include "sales/items/data/nfe_details_data.h"

#include "platform/base/text.h"
#include "sales/items/data/query_rows.h"

namespace quinvo::sales {
namespace {

// Leading blanks are kept, so callers that compare or store a key trim the result again.
std::string Txt(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

}  // namespace

std::vector<Transportadora> LeTransportadoras(db::Connection& conn) {
  std::vector<Transportadora> r;
  for (const auto& l : LinhasConsulta(conn, "SELECT CodTransportadora, Nome, DDD1, Fone1 FROM CadTransportadora ORDER BY Nome")) {
    r.push_back({l[0].IsNull() ? 0 : static_cast<int>(l[0].ToDouble()), Txt(l[1]), Txt(l[2]), Txt(l[3])});
  }
  return r;
}

// Nome is compared as passed, without trimming. With no ORDER BY, which of several carriers of the
// same name comes back is up to the database.
std::optional<Transportadora> LeTransportadoraPorNome(db::Connection& conn, const std::string& nome) {
  const auto l = LinhasConsulta(conn, "SELECT CodTransportadora, Nome, DDD1, Fone1 FROM CadTransportadora WHERE Nome = ?",
                                {db::Value(nome)});
  if (l.empty()) return std::nullopt;
  return Transportadora{l[0][0].IsNull() ? 0 : static_cast<int>(l[0][0].ToDouble()), Txt(l[0][1]), Txt(l[0][2]),
                        Txt(l[0][3])};
}

bool LeExibirTransportadoraJadLog(db::Connection& conn, int cod_empresa) {
  const auto l = LinhasConsulta(conn, "SELECT CotacaoFreteJadLog FROM CadEmpresas WHERE CodEmpresa = ?",
                                {db::Value(cod_empresa)});
  // Case and surrounding blanks don't matter: " sim" counts as yes. NULL becomes an empty text and
  // so false.
  return !l.empty() && text::UpperAscii(text::Trim(Txt(l[0][0]))) == "SIM";
}

std::optional<DadosComerciais> LeDadosComerciais(db::Connection& conn, int numero) {
  auto l = LinhasConsulta(conn,
                  "SELECT NumPedidoCli, Vendedor, PrazoEntrega, FatMinimo, Impostos, Validade, Contato FROM VendasComp "
                  "WHERE NumeroVenda = ?",
                  {db::Value(numero)});
  if (l.empty()) return std::nullopt;
  const auto& v = l[0];
  // The values fill the struct by position, so the SELECT list and the member order have to change
  // together.
  return DadosComerciais{Txt(v[0]), Txt(v[1]), Txt(v[2]), Txt(v[3]), Txt(v[4]), Txt(v[5]), Txt(v[6])};
}

std::string LeObservacao(db::Connection& conn, int numero) {
  auto l = LinhasConsulta(conn, "SELECT Observacao FROM VendasObs WHERE NumeroVenda = ?", {db::Value(numero)});
  // A sale without a row and one whose observation is NULL look the same to the caller.
  return l.empty() ? std::string() : Txt(l[0][0]);
}

std::optional<TransporteGravado> LeTransporte(db::Connection& conn, int numero) {
  auto l = LinhasConsulta(conn,
                  "SELECT Transporte, FreteConta, PlacaVeiculo, UFVeiculo, ANTT, QuantidadeTransp, EspecieTransp, "
                  "MarcaTransp, Numero, PesoBruto, PesoLiquido FROM VendasTransp WHERE NumeroVenda = ?",
                  {db::Value(numero)});
  if (l.empty()) return std::nullopt;
  const auto& v = l[0];
  // Quantity and weights stay text as well, so a NULL weight arrives empty instead of as 0.
  return TransporteGravado{Txt(v[0]), Txt(v[1]), Txt(v[2]), Txt(v[3]), Txt(v[4]), Txt(v[5]),
                           Txt(v[6]), Txt(v[7]), Txt(v[8]), Txt(v[9]), Txt(v[10])};
}

std::vector<std::string> LeDecretosTodasNF(db::Connection& conn) {
  std::vector<std::string> r;
  // Rows whose ExibirTodasNF is NULL don't match, and the decrees come in no fixed order.
  for (const auto& l : LinhasConsulta(conn, "SELECT Decreto FROM CadDecretos WHERE ExibirTodasNF = ?", {db::Value(true)})) {
    r.push_back(Txt(l[0]));
  }
  return r;
}

std::optional<DadosAdicionaisGravados> LeDadosAdicionais(db::Connection& conn, int numero) {
  auto l = LinhasConsulta(conn, "SELECT DadosAdicionais, DadosAdicionais1 FROM VendasDadosAdicionais WHERE NumeroVenda = ?",
                          {db::Value(numero)});
  if (l.empty()) return std::nullopt;
  // A row with both columns NULL still gives a value, holding two empty texts; nullopt means there
  // is no row.
  return DadosAdicionaisGravados{Txt(l[0][0]), Txt(l[0][1])};
}

std::vector<std::string> LeChavesAntecPagto(db::Connection& conn, int numero) {
  std::vector<std::string> r;
  for (const auto& l :
       LinhasConsulta(conn, "SELECT ChaveAcesso FROM VendasNFAntecPagto WHERE NumeroVenda = ?", {db::Value(numero)}))
    r.push_back(text::Trim(Txt(l[0])));
  return r;
}

void GravaNFAntecPagtoTMP(db::Connection& local, const std::vector<std::string>& chaves) {
  // Joins a transaction the caller already has open. In that case this function neither commits
  // nor rolls back; it just passes the error on and leaves the outcome to the caller.
  const bool propria = !local.InTransaction();
  if (propria) local.StartTransaction();
  try {
    // Runs even when chaves is empty, so keys of an earlier sale don't linger in the work table.
    local.Prepare("DELETE FROM VendasNFAntecPagto")->Execute();
    auto ins = local.Prepare("INSERT INTO VendasNFAntecPagto (ChaveAcesso) VALUES (?)");
    for (const std::string& c : chaves) {
      ins->Bind(0, db::Value(c));
      ins->Execute();
    }
    if (propria) local.Commit();
  } catch (...) {
    if (propria && local.InTransaction()) local.Rollback();
    throw;
  }
}

// Three outcomes: nullopt when the sale doesn't exist, 0 when its NumeroPedOS is NULL, otherwise
// the number.
std::optional<int> LeNumeroPedOS(db::Connection& conn, int numero) {
  auto l = LinhasConsulta(conn, "SELECT NumeroPedOS FROM Vendas WHERE NumeroVenda = ?", {db::Value(numero)});
  if (l.empty()) return std::nullopt;
  return l[0][0].IsNull() ? 0 : static_cast<int>(l[0][0].ToInt64());
}

int LeContadorPedOS(db::Connection& conn) {
  auto l = LinhasConsulta(conn, "SELECT NumeroPedOS FROM NumeroPedOSVendas");
  // The query has no WHERE, so the first row returned is the counter; NULL counts as 0 too.
  return l.empty() || l[0][0].IsNull() ? 0 : static_cast<int>(l[0][0].ToInt64());
}

}  // namespace quinvo::sales
