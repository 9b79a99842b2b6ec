#pragma once
// The texts of the NF-e details page: the freight mode of a stored sale, the
// commercial text of block (B) and the legal notes of block (A) written from
// the company's tax regime, the items' tax codes, the tax substitution rows
// and the client.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/decimal_number.h"
#include "sales/taxes/st_rows.h"

namespace quinvo::sales {

// The list entry of a stored FreteConta (a digit, or the letter of older
// versions: "D" is "1-DEST/REMET"); nullopt leaves the box as it is.
std::optional<std::string> TextoFreteConta(std::string_view frete_conta);

// The carriers' words that name no registered carrier.
bool PalavraTransporte(std::string_view texto);

struct DadosComerciais {
  std::string NumPedidoCli, Vendedor, PrazoEntrega, FatMinimo, Impostos, Validade, Contato;
};
// The line of block (B) (with its ";"), or "" when there is nothing to say.
// `observacao` is the observation of a merged sale.
std::string TextoBlocoB(const DadosComerciais& d, const std::string& observacao);

struct EntradaBlocoA {
  int CRTEmpresa = 3;
  // The tax substitution rows, the one the table stands on and the mode.
  std::vector<LinhaSTTabela> linhas_st;
  size_t linha_atual = 0;
  bool EstimativaSimplificada = false;  // RadioButton10 of the calculation page
  std::string TextoAliquotaICMS;
  std::vector<std::string> CodSitTribItens;
  std::string TipoCredSN;      // "1 - FIXO", "2 - CFOP"
  std::string AliquotaCredSN;  // as the settings string holds it
  std::vector<std::string> LinhasCreditoCFOP;  // the per-CFOP credit lines
  std::string TipoEmpresa;     // "1 - INDÚSTRIA", ...
  std::string InscSuframa;
  std::string DesonerarICMS;
  bool Complemento = false;
  DecimalNumber ValorItensCSOSN101, ValorItensCSOSN201, TotalProdutosVenda;
  std::string AliquotaPIS, AliquotaCofins;
};

// The lines of block (A) before the decrees and the order number.
std::vector<std::string> LinhasBlocoA(const EntradaBlocoA& e);

// The per-CFOP credit lines replace the fixed-rate ones.
inline bool CreditoPorCFOP(std::string_view tipo_cred_sn) {
  return !tipo_cred_sn.empty() && tipo_cred_sn != "1 - FIXO";
}

}  // namespace quinvo::sales
