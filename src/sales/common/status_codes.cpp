/*
 * Holds the table of situation codes a stored sale may carry, with a lookup by code, and derives
 * the code of an issued NF-e. For the latter, the finality is first read from its text and then
 * combined with the cStat and the order flag. Unknown input gives nullptr or nullopt, so callers
 * must test the result.
 */
#include "sales/common/status_codes.h"

#include <algorithm>

namespace quinvo::vendas {

const std::vector<SituacaoVenda>& SituacoesVenda() {
  using T = TipoSituacao;
  // Built on the first call and kept until the program ends, so pointers from BuscaSituacao stay
  // valid. Rows that leave out the last two flags get false for both, as "NFD" does.
  static const std::vector<SituacaoVenda> tabela = {
      {"OS", T::Orcamento, "Orçamento"},
      {"PD", T::Pedido, "Pedido"},
      {"PDC", T::Pedido, "Pedido (em aberto do cliente)"},
      {"VL", T::Vale, "Vale"},
      {"RC", T::Recibo, "Recibo"},
      {"NF", T::NFe, "NF-e autorizada", true, true},
      {"NFPD", T::NFe, "NF-e autorizada de um pedido", true, true},
      {"NFCR", T::NFe, "Nota de crédito autorizada", true, false},
      {"NFDB", T::NFe, "Nota de débito autorizada", true, false},
      {"NFC", T::NFe, "NF-e complementar autorizada", true, true},
      {"NFD", T::NFe, "NF-e denegada"},
      {"NFIFE", T::NFe, "NF-e recusada: emitente irregular"},
      {"NFIFD", T::NFe, "NF-e recusada: destinatário irregular"},
      {"PNF", T::PreNFe, "Pré-NF-e"},
      {"PNFPD", T::PreNFe, "Pré-NF-e de um pedido"},
      {"NFSE", T::NFSe, "NFS-e", true, true},
      {"NFS", T::NFSe, "NFS-e (código antigo)", true, false},
      {"NFSEPRF", T::NFSe, "NFS-e da prefeitura (código antigo)", true, false},
      {"C", T::Cancelada, "NF-e cancelada"},
      {"CPD", T::Cancelada, "NF-e de um pedido cancelada"},
      {"CNFSE", T::Cancelada, "NFS-e cancelada"},
      {"CNFSEPRF", T::Cancelada, "NFS-e da prefeitura cancelada (código antigo)"},
      {"EXC", T::Excluida, "Lançamento excluído"},
  };
  return tabela;
}

const SituacaoVenda* BuscaSituacao(std::string_view codigo) {
  const auto& t = SituacoesVenda();
  auto it = std::find_if(t.begin(), t.end(), [&](const SituacaoVenda& s) { return s.codigo == codigo; });
  return it == t.end() ? nullptr : &*it;
}

std::optional<FinalidadeNFe> LerFinalidadeNFe(std::string_view texto) {
  // The empty test comes first because texto[0] needs a character. Text starting with "6" gives
  // Debito; "0" or "8" gives nullopt.
  if (texto.empty() || texto[0] < '1' || texto[0] > '7') return std::nullopt;
  return static_cast<FinalidadeNFe>(texto[0] - '0');
}

std::optional<std::string_view> SituacaoNFe(int status_retorno, FinalidadeNFe finalidade, bool venda_de_pedido) {
  using F = FinalidadeNFe;
  // Tested before the answer: a pre-NF-e with no cStat (-1) would otherwise fall to the switch's
  // default and get nullopt.
  if (finalidade == F::PreNFe) return venda_de_pedido ? "PNFPD" : "PNF";
  struct Linha {
    int status;
    F finalidade;
    std::string_view codigo;
  };
  // Answers 110, 301 and 302 take their code whatever the finality.
  switch (status_retorno) {
    case 110: return "NFD";
    case 301: return "NFIFE";
    case 302: return "NFIFD";
    case 100: break;
    default: return std::nullopt;
  }
  static constexpr Linha autorizadas[] = {
      {100, F::Normal, "NF"},      {100, F::Ajuste, "NF"},  {100, F::Devolucao, "NF"},
      {100, F::Credito, "NFCR"},   {100, F::Debito, "NFDB"}, {100, F::Complementar, "NFC"},
  };
  for (const Linha& l : autorizadas) {
    if (l.finalidade != finalidade) continue;
    // An order changes only "NF": a return becomes "NFPD", while a credit note stays "NFCR".
    if (l.codigo == "NF" && venda_de_pedido) return "NFPD";
    return l.codigo;
  }
  return std::nullopt;
}

}  // namespace quinvo::vendas
