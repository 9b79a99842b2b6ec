#pragma once
// The rows of the NF-e operations: the sale of an NF-e number with its key
// and protocol, the stored cancellation, the voided ranges and the
// correction letters. Each write of one action runs in one transaction.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::operations {

struct VendaNFe {
  int numero_venda = 0, numero_cli = 0, numero_pedos = 0, numero_nfe = 0, numero_nf = 0, numero_nfse = 0;
  std::string situacao, nome, tipo_nf;
  Date emissao;
  double total = 0;
};
// The first sale of the company with this NF-e number (any state).
std::optional<VendaNFe> VendaPorNFe(db::Connection& c, int cod_empresa, int numero_nfe);

// The issued document of a number, by its kind, trying the states in the
// order of the view ("Visualizar") or of the re-send ("Reenviar").
enum class TipoDocumento { kNFe, kNFSe, kRecibo };
std::optional<VendaNFe> ProcuraDocumento(db::Connection& c, int cod_empresa, TipoDocumento tipo, int numero,
                                         bool reenvio);

struct ChaveNFe {
  std::string chave, protocolo;
};
std::optional<ChaveNFe> ChaveDaVenda(db::Connection& c, int numero_venda);
// The Transporte of the sale's transport row ("" without one).
// The sale's VendasTransp.Transporte; no value without a row (a row with an
// empty text gives the empty text).
std::optional<std::string> TransporteDaVenda(db::Connection& c, int numero_venda);

// The cancellation XML of the first sale of the NF-e number, stored or
// replaced.
void GuardaXMLCancelamento(db::Connection& c, int cod_empresa, int numero_nfe, const std::string& xml);
// An NF-e found cancelled at SEFAZ: its sale goes to "C" (with the XML when
// kept), nothing else is undone.
void MarcaVendaCancelada(db::Connection& c, int numero_venda);

// ---- voiding ----
// Whether a sale of the company holds an NF-e number of the range.
bool NumeroUsado(db::Connection& c, int cod_empresa, int de, int ate);
void GravaInutilizacao(db::Connection& c, int de, int ate, const std::string& protocolo, const Date& dia);

// ---- correction letters ----
inline constexpr int kMaxCCe = 20;
// The NumeroCC of the sale (none without a row).
std::optional<int> NumeroCCAtual(db::Connection& c, int numero_venda);
// The texts of the sale's accepted letters, in the database's order.
std::vector<std::string> CorrecoesAnteriores(db::Connection& c, int numero_venda);
// An accepted letter: its VendasCCe row, the counter, the latest XML.
void GravaCCeAceita(db::Connection& c, int numero_venda, int sequencia, const std::string& correcao,
                    const std::string& xml);
// The counter set by the sequence dialog.
void AlteraNumeroCC(db::Connection& c, int numero_venda, int valor);
// The last letter's sequence of a sale (0 without letters).
int UltimaSeqCCe(db::Connection& c, int numero_venda);

}  // namespace quinvo::invoicing::operations
