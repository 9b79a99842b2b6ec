/*
 * Works out the money side of purchase orders and quotations, along with their numbers and printed
 * texts, without touching a database or a window. Soma and GruposST add up values already held by
 * the lines, so a change of quantity, price or rate has to go through Recalcula first. GruposST
 * prepares the groups that CalculaST completes, and FechaCabecalho combines the outcome with the
 * freight into the header's total. Amounts are plain doubles and are not rounded here.
 */
#include "purchases/orders/order_math.h"

#include <algorithm>
#include <cctype>

#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "platform/base/convert.h"

namespace quinvo::purchases {

// entre_linhas runs between lines, not before the first: three lines call it twice. An empty list
// gives the default totals.
TotaisPedido Soma(const std::vector<LinhaPedido>& linhas, const std::function<void()>& entre_linhas) {
  TotaisPedido t;
  for (const LinhaPedido& l : linhas) {
    if (entre_linhas && &l != &linhas.front()) entre_linhas();
    t.itens += l.ValorTotal;
    t.ipi += l.ValorIPI;
    t.icms += l.ValorICMS;
  }
  return t;
}

// Derives the line's taxes and total from price, quantity and rates. 10 units at 5.00 with 10% IPI
// and 18% ICMS give a base of 50, IPI 5, ICMS 9 and a total of 55: IPI is added, ICMS is not. A
// negative rate is reset to 0 along with its tax.
void Recalcula(LinhaPedido& l) {
  const double base = l.ValorUnit * l.Quantidade;
  if (l.AliquotaIPI > 0) {
    l.ValorIPI = base * l.AliquotaIPI / 100;
  } else {
    l.AliquotaIPI = 0;
    l.ValorIPI = 0;
  }
  if (l.AliquotaICMS > 0) {
    l.ValorICMS = base * l.AliquotaICMS / 100;
  } else {
    l.AliquotaICMS = 0;
    l.ValorICMS = 0;
  }
  l.ValorTotal = l.AliquotaIPI != 0 ? base + l.ValorIPI : base;
}

// The same total as Recalcula's, for callers that have bare numbers and no line to change.
double TotalDaLinha(double quantidade, double unitario, double aliquota_ipi) {
  const double base = quantidade * unitario;
  return aliquota_ipi > 0 ? base + base * aliquota_ipi / 100 : base;
}

// Considers only lines of the kGrupoLivre group and skips codes that are not integers: 3, 7 and X
// give "8", and no such line gives "1".
std::string ProximoCodigoLivre(const std::vector<LinhaPedido>& linhas) {
  int64_t maior = 0;
  for (const LinhaPedido& l : linhas) {
    if (l.CodGrupo != kGrupoLivre) continue;
    if (auto n = convert::TryParseInteger(l.CodProduto)) maior = std::max(maior, *n);
  }
  return std::to_string(maior + 1);
}

// 25 off 200 is 12.5%. A total of zero or less gives 0, which avoids the division.
double PercentualDoDesconto(double total, double desconto_reais) {
  return total > 0 ? desconto_reais * 100 / total : 0;
}

void AplicaDescontoGlobal(LinhaPedido& l, double percentual) {
  // The unit price is reduced first because the values below build on it: 10 units at 50 less 10%
  // become 45 each, a total of 450, and 18% ICMS is then 81.
  l.ValorUnit -= l.ValorUnit * percentual / 100;
  l.ValorTotal = l.Quantidade * l.ValorUnit;
  l.ValorICMS = l.ValorTotal * l.AliquotaICMS / 100;
  l.ValorIPI = l.ValorTotal * l.AliquotaIPI / 100;
}

// Chooses the header's total. With 1000 in total, 1150 with ST and a freight of 50 to be added,
// the group calculation closes at 1150, while the percentage mode adds the freight and closes at
// 1200.
FechamentoCabecalho FechaCabecalho(const DetalhesPedido& d, double total_geral) {
  FechamentoCabecalho f;
  f.TotalGeral = total_geral;
  bool total_st = false;
  if (d.AplicarST) {
    f.BCICMSST = d.BCICMSST;
    f.ValorICMSST = d.ValorICMSST;
    if (d.ValorTotalComST > 0) {
      f.TotalGeral = d.ValorTotalComST;
      total_st = !d.PercentualST;
    }
  }
  f.Frete = d.Frete;
  // A charged freight with a blank description gets a default text; a typed one is kept.
  if (d.ValorFrete > 0 && text::Trim(d.Frete).empty()) f.Frete = "FRETE INCLUSO";
  // The group calculation's "Valor Total c/ ST" already holds the freight.
  if (d.SomarFrete && !total_st) f.TotalGeral += d.ValorFrete;
  return f;
}

// Groups lines by exactly equal ICMS rate, in order of first appearance: rates 12, 18 and 12 give
// two groups. IVA and the origin rate are not filled here, and CalculaST skips groups lacking
// either.
std::vector<GrupoST> GruposST(const std::vector<LinhaPedido>& linhas, const std::function<void()>& entre_linhas) {
  std::vector<GrupoST> out;
  for (const LinhaPedido& l : linhas) {
    if (entre_linhas && &l != &linhas.front()) entre_linhas();
    auto it = std::find_if(out.begin(), out.end(), [&](const GrupoST& g) { return g.AliquotaICMSCompra == l.AliquotaICMS; });
    if (it == out.end()) {
      GrupoST g;
      g.AliquotaICMSCompra = l.AliquotaICMS;
      out.push_back(g);
      // push_back may move the vector's storage, so the iterator is taken again.
      it = out.end() - 1;
    }
    it->TotalProdutos += l.ValorTotal;
    it->TotalICMS += l.ValorICMS;
    it->TotalIPI += l.ValorIPI;
  }
  return out;
}

// Fills the groups in place and returns their sums. Products of 1000 without IPI, IVA 40, origin
// rate 18 and purchase rate 12 give a base of 1400 and an ST of 252 - 120 = 132.
ResultadoST CalculaST(std::vector<GrupoST>& grupos) {
  ResultadoST r;
  for (GrupoST& g : grupos) {
    if (!g.AliquotaICMSOrigem || !g.IVA) continue;
    g.TotalICMS = g.TotalProdutos * g.AliquotaICMSCompra / 100;
    const double valor = g.TotalProdutos + g.TotalIPI;
    const double base = valor + *g.IVA * valor / 100;
    double st = base * *g.AliquotaICMSOrigem / 100;
    if (g.TotalICMS >= 0) st -= g.TotalICMS;
    g.BaseCalcICMSSB = base;
    g.TotalICMSSB = st;
    r.base += base;
    r.valor += st;
  }
  return r;
}

// A counter at 41 proposes 42. If 42 is taken and the highest existing number is 57, the result is
// 58; the set is ordered, so its last element is the highest. Without a counter the proposal
// starts at 1.
int CandidatoNumero(std::optional<int> contador, const std::set<int>& numeros_existentes) {
  int candidato = contador ? *contador + 1 : 1;
  if (!numeros_existentes.empty() && numeros_existentes.count(candidato)) candidato = *numeros_existentes.rbegin() + 1;
  return candidato;
}

std::string Corta(const std::string& s, std::size_t n) { return std::string(text::FirstChars(s, n)); }

// Blanks go before the cut to ten characters, so they do not use up its length: "Casa do Norte
// Ltda" contributes "CasadoNort". Type 'C' selects the quotation folder and prefix, and other
// values select the order's.
std::string NomeArquivoPDF(char tipo, const std::string& fornecedor, int numero) {
  std::string sem_brancos;
  for (char c : fornecedor)
    if (c != ' ') sem_brancos += c;
  // The special characters go, "/", "\\" and "." among them: the name stays
  // inside the PDF folder.
  const std::string limpo = RemoveCaracteresEspeciais(Corta(sem_brancos, 10));
  return tipo == 'C' ? "COT_CMP/CotacaoCompra_" + limpo + "_" + std::to_string(numero) + ".pdf"
                     : "PD_CMP/PedidoCompra_" + limpo + "_" + std::to_string(numero) + ".pdf";
}

std::string TextoCabecalho(bool pedido, const std::string& fornecedor) {
  const std::string tipo = pedido ? "PEDIDO" : "COTAÇÃO";
  return tipo + "     -     Fornecedor: " + fornecedor + "     -     " + tipo;
}

// Four places give "0.0000"; zero or a negative count gives "0", which also keeps a negative value
// out of the size cast.
std::string FormatoCasas(int casas) { return casas <= 0 ? "0" : "0." + std::string(static_cast<size_t>(casas), '0'); }

}  // namespace quinvo::purchases
