// ISSPortoVelho 2.00: the municipality's table of special-regime codes.
#include <cctype>

#include "nfse/providers/hooks.h"

namespace quinvo::nfse::provedores {

namespace {

struct TRegimePortoVelho {
  TnfseRegimeEspecialTributacao valor;
  const char* codigo;
  const char* descricao;
};
// Code "5" is not in the table.
constexpr TRegimePortoVelho kRegimesPortoVelho[] = {
    {retMovimentoMensal, "1", "1 - Movimento Mensal"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {retCooperativa, "4", "4 - Cooperativa"},
    {retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {retMicroempresarioIndividual, "7", "7 - Microempresário Individual (MEI)"},
    {retISSQNAutonomos, "8", "8 - ISSQN Profissionais Autônomos"},
    {retISSQNSociedade, "9", "9 - ISSQN de Sociedade de Profissionais PJ"},
};

std::string RegimeParaTextoPortoVelho(TnfseRegimeEspecialTributacao v) {
  for (const auto& r : kRegimesPortoVelho)
    if (r.valor == v) return r.codigo;
  return {};
}

TnfseRegimeEspecialTributacao TextoParaRegimePortoVelho(bool& ok, std::string_view s) {
  auto igual = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
  };
  // The empty code is retNenhum's.
  if (s.empty()) return ok = true, retNenhum;
  for (const auto& r : kRegimesPortoVelho)
    if (igual(r.codigo, s)) return ok = true, r.valor;
  ok = false;
  return retNenhum;
}

}  // namespace

std::string RegimeEspecialTributacaoDescricaoISSPortoVelho(TnfseRegimeEspecialTributacao v) {
  for (const auto& r : kRegimesPortoVelho)
    if (r.valor == v) return r.descricao;
  return {};
}

const TGanchos kGanchosISSPortoVelho200{.regimeParaTexto = &RegimeParaTextoPortoVelho,
                                        .textoParaRegime = &TextoParaRegimePortoVelho,
                                        .regimeDescricao = &RegimeEspecialTributacaoDescricaoISSPortoVelho,
                                        .regimeDescricaoCompleta = true};

}  // namespace quinvo::nfse::provedores
