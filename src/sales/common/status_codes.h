#pragma once
// The kinds and states of a stored sale (Vendas.Situacao) as a table, and the
// code an issued NF-e takes from its authorisation answer.
#include <optional>
#include <string_view>
#include <vector>

namespace quinvo::vendas {

enum class TipoSituacao {
  Orcamento,   // quote
  Pedido,      // order
  Vale,        // voucher
  Recibo,      // receipt
  NFe,         // NF-e answered by SEFAZ (authorised, denied or refused)
  PreNFe,      // held to be issued later
  NFSe,
  Cancelada,
  Excluida,    // deleted from the open launches or merged into another sale
};

struct SituacaoVenda {
  std::string_view codigo;  // "NF"
  TipoSituacao tipo;
  std::string_view descricao;
  bool autorizada = false;  // an authorised fiscal document (NF-e 100 or NFS-e)
  bool gera_receber = false;  // an invoiced sale of this code gets receivables
};

// Every code a stored sale may carry, the legacy ones included.
const std::vector<SituacaoVenda>& SituacoesVenda();
// nullptr for a code outside the table.
const SituacaoVenda* BuscaSituacao(std::string_view codigo);

// The codes the sale posting writes.
inline constexpr std::string_view kSituacaoOrcamento = "OS";
inline constexpr std::string_view kSituacaoPedido = "PD";
inline constexpr std::string_view kSituacaoVale = "VL";
inline constexpr std::string_view kSituacaoRecibo = "RC";
inline constexpr std::string_view kSituacaoNFSe = "NFSE";
inline constexpr std::string_view kSituacaoExcluida = "EXC";

// Vendas.Status.
inline constexpr int kStatusNFeComDocumento = 0;  // NF-e stored while a quote/order/voucher is also asked
inline constexpr int kStatusNFe = 1;
inline constexpr int kStatusNFSe = 2;
inline constexpr int kStatusRecibo = 3;

// The finality of an NF-e, by the first character of its text ("1-NFE NORMAL").
enum class FinalidadeNFe { Normal = 1, PreNFe = 2, Ajuste = 3, Devolucao = 4, Credito = 5, Debito = 6, Complementar = 7 };
std::optional<FinalidadeNFe> LerFinalidadeNFe(std::string_view texto);

// The Situacao of an invoiced sale from its answer (cStat), its finality and
// whether it comes from an order: 100 "NF"/"NFPD" (normal, adjustment,
// return), "NFCR", "NFDB", "NFC"; 110 "NFD"; 301 "NFIFE"; 302 "NFIFD"; a
// pre-NF-e "PNF"/"PNFPD" whatever the answer. nullopt for any other answer:
// such an invoice is not stored.
std::optional<std::string_view> SituacaoNFe(int status_retorno, FinalidadeNFe finalidade, bool venda_de_pedido);

}  // namespace quinvo::vendas
