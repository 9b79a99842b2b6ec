/*
 * Computes the reduced ICMS base of a sale line and then settles the relief reason for it.
 * AplicarReducaoBaseICMS first decides which reduction rate counts, if any, then applies the
 * formula of the chosen legal basis and writes the results into the line. Only then does it call
 * MotivosDesoneracao, because the ICMS value just written decides which reasons are offered. The
 * line must therefore already carry its CodSitTrib on entry.
 */
#include "sales/posting/icms_base_reduction.h"

#include "sales/posting/item_recalculation.h"

namespace quinvo::vendas {

namespace {

const std::vector<std::string> kMotivosCST20 = {"03-USO NA AGRONOMIA", "09-OUTROS",
                                                "12-ÓRGÃOS DE FOMENTO E DESENVOLVIMENTO AGROPECUÁRIO"};
const std::vector<std::string> kMotivosCST30 = {"06-UTILITÁRIOS E MOTOCICLETAS DA AMAZÔNIA OCIDENTAL E ALC",
                                                "07-SUFRAMA", "09-OUTROS"};
const std::vector<std::string> kMotivosIsencao = {
    "01-TÁXI",
    "02-DEFICIENTE FÍSICO",
    "03-PRODUTOR AGROPECUÁRIO",
    "04-FROTISTA/LOCADORA",
    "05-DIPLOMÁTICO/CONSULAR",
    "06-UTILITÁRIOS E MOTOCICLETAS DA AMAZÔNIA OCIDENTAL E ALC - CONTRAN E SUAS ALTERAÇÕES",
    "07-SUFRAMA",
    "08-VENDA A ÓRGÃO PÚBLICO",
    "09-OUTROS",
    "10-DEFICIENTE CONDUTOR (CONVÊNIO ICMS 38/12)",
    "11-DEFICIENTE NÃO CONDUTOR (CONVÊNIO ICMS 38/12)",
};

// The CST of a three-character code with its origin digit 0 to 8.
std::string_view CstComOrigem(std::string_view c) {
  if (c.size() == 3 && c[0] >= '0' && c[0] <= '8') return c.substr(1);
  return {};
}

bool Csosn900(std::string_view c) { return c == "900" || (c.size() == 4 && c[0] >= '0' && c[0] <= '8' && c.substr(1) == "900"); }

}  // namespace

std::optional<std::vector<std::string>> MotivosDesoneracao(std::string_view c, double valor_icms_red) {
  const std::string_view cst = CstComOrigem(c);
  const bool isencao = cst == "40" || cst == "41" || cst == "50";
  if (cst != "20" && cst != "30" && !isencao && !Csosn900(c)) return std::nullopt;
  // A positive reduced value gives CST 20 and 30 their own short lists, while 40, 41, 50 and CSOSN
  // 900 get an empty list, so the user types the reason. Without such a value only 40, 41 and 50
  // still ask.
  if (valor_icms_red > 0) {
    if (cst == "20") return kMotivosCST20;
    if (cst == "30") return kMotivosCST30;
    return std::vector<std::string>{};
  }
  if (isencao) return kMotivosIsencao;
  return std::nullopt;
}

void AplicarReducaoBaseICMS(const EntradaReducaoICMS& e, ItemVendaTMP& l, const EscolherMotivoDesoneracao& escolher) {
  std::optional<double> r;
  if (!e.produto_do_cadastro) {
    // This compares text, not numbers: "0" and an empty field mean no reduction, while "0,5"
    // passes.
    if (!e.reducao_digitada.empty() && e.reducao_digitada > "0") r = NumeroTexto(e.reducao_digitada);
  } else if (e.reducao_cadastro && *e.reducao_cadastro > 0) {
    // For a registered product the stored rate opens the gate, but under kReducaoArtigo12Convenio
    // the typed rate is the one used.
    r = e.calc_reducao == kReducaoArtigo12Convenio ? NumeroTexto(e.reducao_digitada) : *e.reducao_cadastro;
  }
  if (r) {
    const double v = NumeroTexto(e.valor_total);
    const double a = NumeroTexto(e.aliquota_icms);
    const std::string_view regra = e.calc_reducao;
    const bool art12_anexo = regra == kReducaoArtigo12AnexoIII;
    const bool art12_conv = regra == kReducaoArtigo12Convenio;
    if (art12_anexo || art12_conv) {
      // With a total of 1000, a reduction of 10 and ICMS of 18, x is 100, the base is 555.56 and
      // the ICMS is 100 again. At an ICMS rate of 0 the kReducaoArtigo12Convenio rule still stores
      // x as the reduced value.
      const double x = v * *r / 100;
      l.BaseICMSRedVenda = a == 0 ? 0 : x / (a / 100);
      l.ValorICMSVenda = l.BaseICMSRedVenda * a / 100;
      l.ValorICMSRedVenda = art12_conv ? x : l.ValorICMSVenda;
      l.AliquotaICMSRedVenda = *r;
    } else if (regra == kReducaoArtigo51 || regra == kReducaoArtigo52 || regra == kReducaoAlimentos) {
      // Under kReducaoArtigo52 the percentage is the part of the total that stays taxed; under the
      // other two it is the part taken off. For 1000 at 30 the bases are 300 and 700.
      const double b = regra == kReducaoArtigo52 ? v * *r / 100 : v - v * *r / 100;
      l.BaseICMSRedVenda = b;
      l.ValorICMSVenda = b * a / 100;
      l.ValorICMSRedVenda = l.ValorICMSVenda;
      l.AliquotaICMSRedVenda = *r;
    }
  }
  const auto motivos = MotivosDesoneracao(l.CodSitTrib, l.ValorICMSRedVenda);
  if (!motivos || !escolher) return;
  l.MotDesICMS_NFe = escolher(*motivos, l.MotDesICMS_NFe).substr(0, 2);
}

}  // namespace quinvo::vendas
