#pragma once
// The ICMS base reduction of a line being launched, by the legal basis the
// installation chose, and the reason of the ICMS relief its CST calls for.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sales/common/work_item.h"

namespace quinvo::vendas {

struct EntradaReducaoICMS {
  bool produto_do_cadastro = false;      // picked from the product list
  std::string reducao_digitada;          // "% Red. ICMS" as typed
  std::optional<double> reducao_cadastro;  // AliquotaICMSRedVenda of the fiscal row (none: no row or empty)
  std::string valor_total;               // "Valor Total" as typed
  std::string aliquota_icms;             // "% ICMS" as typed
  std::string calc_reducao;              // sales setting 14
};

// Asked with the reasons offered (empty: the user types one) and the line's
// current code; answers the chosen text (never empty).
using EscolherMotivoDesoneracao =
    std::function<std::string(const std::vector<std::string>& opcoes, const std::string& atual)>;

// The reasons offered for the line's CST and reduced ICMS value; nullopt
// when no reason is asked for.
std::optional<std::vector<std::string>> MotivosDesoneracao(std::string_view cod_sit_trib, double valor_icms_red);

// Writes the reduced base, the ICMS values and the reduction rate into the
// line when the reduction applies, then asks for the relief reason when its
// CST calls for one (MotDesICMS_NFe keeps the two-digit code). Under the two
// "Artigo 12" rules an ICMS rate of 0 gives a base of 0.
void AplicarReducaoBaseICMS(const EntradaReducaoICMS& e, ItemVendaTMP& linha,
                            const EscolherMotivoDesoneracao& escolher);

}  // namespace quinvo::vendas
