/*
 * Answers the wizard's page questions from a fixed table of form names and a few step rules, with
 * no state of its own. Callers step with PaginaSeguinte and PaginaAnterior and must stop at
 * UltimaPagina and 0 themselves, because the steps are not clamped.
 */
#include "sales/entry/wizard_steps.h"

#include <array>
#include <cmath>

#include "platform/base/number.h"

namespace quinvo::sales::entry {

namespace {

// Index: kind of sale, page 0..5.
constexpr std::array<std::array<const char*, 6>, 4> kPaginas = {{
    {"TVendasSelecionaCliForm1", "TVendasLancProdutosForm1", "TVendasCalcularNFeForm1", "TVendasVencimentosForm1",
     "TVendasDetalhesNFeForm1", "TVendasWebServiceNFeForm1"},
    {"TVendasSelecionaCliForm1", "TVendasLancProdutosForm1", "TVendasDetalhesOSPedValeForm1", "", "", ""},
    {"TVendasSelecionaCliForm1", "TVendasLancServicosForm1", "TVendasVencimentosForm1", "TVendasVencimentosForm1",
     "TVendasWebServiceNFSeForm1", "TVendasWebServiceNFSeForm1"},
    {"TVendasSelecionaCliForm1", "TVendasLancRecibosForm1", "TVendasVencimentosForm1", "", "", ""},
}};

}  // namespace

bool VendaTipoServico(TipoVenda tipo) { return tipo == TipoVenda::kNFSe || tipo == TipoVenda::kRecibo; }

int PaginaSeguinte(TipoVenda tipo, int pagina) { return VendaTipoServico(tipo) && pagina == 2 ? 4 : pagina + 1; }

// NFS-e shows the same form on pages 2 and 3, so going back from 3 must skip 2 or the user would
// see no change.
int PaginaAnterior(TipoVenda tipo, int pagina) { return VendaTipoServico(tipo) && pagina == 3 ? 1 : pagina - 1; }

int UltimaPagina(TipoVenda tipo) {
  switch (tipo) {
    case TipoVenda::kNotaFiscal:
      return 5;
    case TipoVenda::kNFSe:
      return 4;
    default:
      return 2;
  }
}

std::string FormDaPagina(TipoVenda tipo, int pagina, bool nacional) {
  if (pagina < 0 || pagina > 5) return {};
  if (tipo == TipoVenda::kNFSe && pagina >= 4 && nacional) return "TVendasWebServiceNFSeNacionalForm1";
  // The row is the enum's numeric value, so the table's rows must keep the order of TipoVenda.
  return kPaginas[static_cast<std::size_t>(tipo)][static_cast<std::size_t>(pagina)];
}

double QuantidadeDevolver(double staged, std::optional<double> gravada) {
  const double a = number::RoundAbnt(staged, 6);
  if (!gravada) return a;
  const double b = number::RoundAbnt(*gravada, 6);
  // Both sides are already rounded, so noise beyond the sixth decimal does not count as a
  // difference.
  return a == b ? a : std::fabs(a - b);
}

}  // namespace quinvo::sales::entry
