/*
 * Calculates installments, maps sort choices to SQL, filters typed keys, merges the month's
 * invoices and words their summary, all from plain values and without touching a database. The two
 * installment calculations share the number parsing, the date step and the lettering of
 * NumeroParcela, but refuse bad input differently. Consolida produces the totals that
 * RotulosResumo turns into captions. The functions keep no state between calls, and input problems
 * found here come back in the result.
 */
#include "purchases/incoming/incoming_rules.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::purchases {
using text::IsBlank;
using number::RoundHalfAway;
using text::Trim;
using text::TrimView;

namespace {

// Text that does not parse gives `padrao`; the callers pass 0, so an unreadable amount counts as
// nothing.
double Decimal(std::string_view texto, double padrao) {
  auto v = convert::TryParseFloat(texto);
  return v ? *v : padrao;
}

std::optional<int64_t> Inteiro(std::string_view texto) {
  auto t = Trim(texto);
  if (t.empty()) return std::nullopt;
  return convert::TryParseInteger(t);
}

// Counts in days, not months: 31/01/2026 plus 30 is 02/03/2026. A negative count goes back.
Date MaisDias(const Date& d, int64_t dias) { return Date::FromSerial(d.Serial() + dias); }

std::string Valor(double v) { return convert::FormatMoney(v, 2); }

struct Ordem {
  std::string_view escolha, clausula, coluna;
};
// The choice must match the box text exactly, accents and capitals included. One row feeds both
// OrdemRegistro and OrdemConsolidada, so a new sort order needs only one entry.
constexpr Ordem kOrdens[] = {
    {"FORNECEDOR/CLIENTE", " Order By Fornecedor", "Fornecedor"},
    {"NÚMERO NF", " Order By NumeroNF", "NumeroNF"},
    {"DATA ENTRADA", " Order By DataEntrada", "DataEntrada"},
    {"DATA VENCIMENTO", " Order By DataVencto", "DataVencto"},
};

}  // namespace

std::string NumeroParcela(std::string_view numero, int i) {
  // The bound protects the index into the letters: 23 reads position 22, the "X", and there is
  // nothing after it.
  if (i < 1 || i > kMaxParcelas) return {};
  return std::string(numero) + SufixosParcela[static_cast<size_t>(i - 1)];
}

bool DataEmBranco(std::string_view texto) {
  // Empty text counts as blank too, since no character speaks against it.
  for (char c : texto)
    if (c != '_' && c != '/' && c != ' ') return false;
  return true;
}

ResultadoParcelas CalculaParcelas(const EntradaParcelas& e) {
  ResultadoParcelas r;
  if (DataEmBranco(e.primeiro)) {
    r.erro = "É necessário digitar a data do 1º vencimento na tela anterior!";
    return r;
  }
  const auto qtde = Inteiro(e.qtde);
  // An empty, unreadable, zero or negative count gives no rows. That is no refusal: the result
  // then has `parcelas` 0 and no message.
  const int linhas = qtde && *qtde > 0 ? static_cast<int>(*qtde) : 0;
  if (linhas > kMaxParcelas) {
    r.erro = "A quantidade máxima de parcelas é " + std::to_string(kMaxParcelas) + "!";
    return r;
  }
  const double v = Decimal(e.valor_nf, 0);
  const double ent = Decimal(e.entrada, 0);
  // A count of 0 would divide by zero: it spreads nothing, as an empty one.
  const double p = qtde && *qtde != 0 ? static_cast<double>(*qtde) : 1.0;
  const auto segundo = Inteiro(e.segundo_dias);
  // Days from the first due date to the second; 1 when the field is empty or not a number.
  const int64_t d = segundo ? *segundo : 1;

  const double a = RoundHalfAway((v - ent) / p, 2);
  const double t = RoundHalfAway(a * p, 2);
  const double b = RoundHalfAway(v - ent, 2);
  // Both sides are rounded doubles, so they are compared with a tolerance far below one cent.
  const bool diferenca = std::fabs(t - b) > 0.000001;

  // The first due date as the box holds it: no date stops the calculation.
  const auto primeiro = convert::TryParseDate(Trim(e.primeiro));
  if (!primeiro || !primeiro->Valid()) {
    r.falha = convert::InvalidValueMessage(e.primeiro, convert::Expected::Date);
    return r;
  }
  r.parcelas = linhas;
  // `proximo` is always one row ahead: row 1 shows the typed date, row 2 this one, and the
  // interval is added only for later rows. From 10/01/2026 with 30 days and an interval of 15 the
  // dates are 10/01, 09/02 and 24/02.
  Date proximo = MaisDias(*primeiro, d);
  for (int k = 1; k <= linhas; ++k) {
    LinhaParcela l;
    l.parcela = std::to_string(k);
    l.numero = NumeroParcela(e.numero_nf, k);
    l.vencimento = k == 1 ? std::string(Trim(e.primeiro)) : convert::FormatDate(proximo);
    l.valor = Valor(a);
    r.linhas.push_back(std::move(l));
    // With a single installment the interval is never looked at, so a bad one does no harm there.
    if (k == 1) continue;
    // The next due date moves on by the interval (none when it is empty).
    int64_t intervalo = 0;
    if (!Trim(e.intervalo_dias).empty()) {
      const auto i = Inteiro(e.intervalo_dias);
      if (!i) {
        r.falha = convert::InvalidValueMessage(e.intervalo_dias, convert::Expected::Integer);
        // Leaves with rows 1 and 2 in place and `parcelas` already set, before the last row would
        // take the rounding difference.
        return r;
      }
      intervalo = *i;
    }
    proximo = MaisDias(proximo, intervalo);
  }
  // 100,00 in 3 gives 33,33 each, 99,99 together; the last row becomes 100,00 less 66,66, which is
  // 33,34.
  if (diferenca && !r.linhas.empty())
    r.linhas.back().valor = Valor(RoundHalfAway((v - ent) - a * (linhas - 1), 2));
  return r;
}

ResultadoParcelas CalculaFaturamento(std::string_view numero, const Date& base, double total,
                                     std::string_view entrada, std::string_view qtde, std::string_view primeiro_dias,
                                     std::string_view intervalo_dias) {
  ResultadoParcelas r;
  // All input is checked before the first row, so a refusal comes back in `erro` with no rows.
  // `parcelas` and `falha` are not used by this calculation.
  const auto n = Inteiro(qtde);
  if (!n || *n <= 0) {
    r.erro = "É necessário informar a quantidade de parcelas!";
    return r;
  }
  if (*n > kMaxParcelas) {
    r.erro = "A quantidade máxima de parcelas é " + std::to_string(kMaxParcelas) + "!";
    return r;
  }
  int64_t intervalo = 0;
  if (!Trim(intervalo_dias).empty()) {
    auto i = Inteiro(intervalo_dias);
    if (!i) {
      r.erro = "O Intervalo de Dias deve ser um número!";
      return r;
    }
    intervalo = *i;
  }
  const double a = total - Decimal(entrada, 0);
  const double m = RoundHalfAway(a / static_cast<double>(*n), 2);
  const double h = RoundHalfAway(m * static_cast<double>(*n), 2);
  const double arred = RoundHalfAway(a, 2);
  // An empty or unreadable number of days counts as 0, which puts the first due date on the base
  // date itself.
  Date d = MaisDias(base, Inteiro(primeiro_dias).value_or(0));
  for (int i = 1; i <= *n; ++i) {
    r.linhas.push_back({std::to_string(i), NumeroParcela(numero, i), convert::FormatDate(d), Valor(m)});
    d = MaisDias(d, intervalo);
  }
  // The count is at least 1 here, so a last row exists. 900,00 in 7 gives 128,57 each, 899,99
  // together, and the last row becomes 128,58.
  if (std::fabs(h - arred) > 0.000001)
    r.linhas.back().valor = Valor(RoundHalfAway(a - m * static_cast<double>(*n - 1), 2));
  return r;
}

std::string OrdemRegistro(std::string_view escolha) {
  for (const auto& o : kOrdens)
    if (o.escolha == escolha) return std::string(o.clausula);
  return {};
}

std::string OrdemConsolidada(std::string_view escolha) {
  for (const auto& o : kOrdens)
    if (o.escolha == escolha) return std::string(o.coluna);
  return {};
}

std::optional<wchar_t> FiltraTeclaValor(wchar_t key) {
  // The program's decimal separator is the comma.
  if (key == L',' || key == L'.') return L',';
  // Backspace arrives as a character like the digits and has to pass, or nothing typed could be
  // deleted. A minus sign is refused.
  if ((key >= L'0' && key <= L'9') || key == L'\b') return key;
  return std::nullopt;
}

Consolidacao Consolida(const std::vector<NotaRegistro>& registro, const std::vector<NotaPropria>& proprias) {
  Consolidacao c;
  // One set serves both loops. The register goes first, so its row wins over an own invoice with
  // the same key.
  std::set<std::tuple<int, int, int>> vistos;
  for (const auto& n : registro) {
    if (!vistos.insert({n.CodEmpresa, n.CodFornecedor, n.NumeroNF}).second) continue;
    c.linhas.push_back({n, 'F', 0});
    c.totais.valor += n.ValorNF;
    c.totais.icms += n.ValorICMS;
    c.totais.ipi += n.ValorIPI;
  }
  for (const auto& p : proprias) {
    // Tested before the key is recorded, so a skipped row does not block a later "NF" row of the
    // same invoice.
    if (TrimView(p.Situacao) != "NF") continue;
    // Own invoices come as one row per item with the invoice totals on each. Only the first row
    // counts, otherwise three items would triple the value.
    if (!vistos.insert({p.CodEmpresa, p.NumeroCli, p.NumeroNFe}).second) continue;
    LinhaConsolidada l;
    l.Tipo = 'P';
    l.NumeroVenda = p.NumeroVenda;
    l.nota.CodEmpresa = p.CodEmpresa;
    l.nota.CodFornecedor = p.NumeroCli;
    l.nota.Fornecedor = p.Nome;
    l.nota.NumeroNF = p.NumeroNFe;
    l.nota.DataEntrada = p.DataEmissao;
    l.nota.ValorICMS = p.TotalICMS;
    l.nota.ValorIPI = p.TotalIPI;
    l.nota.ValorVencto = 0;
    const std::string_view cfop = TrimView(p.CFOP);
    // The CFOP is that of the first item row kept. A total of 1.000 with 180 of ICMS gives 1.180
    // under 3102 and 1.000 under 1102.
    l.nota.ValorNF = !cfop.empty() && cfop[0] == '3' ? p.TotalGeral + p.TotalICMS : p.TotalGeral;
    c.totais.valor_proprio += l.nota.ValorNF;
    c.totais.icms_proprio += p.TotalICMS;
    c.totais.ipi_proprio += p.TotalIPI;
    c.linhas.push_back(std::move(l));
  }
  return c;
}

Rotulos RotulosResumo(const Totais& t, int mes, int ano, int qtde_registro, int qtde_consolidada,
                      std::string_view regime_tributario, std::string_view tipo_empresa) {
  Rotulos r;
  r.mes = "NF DE ENTRADA REFERENTE AO MÊS " + std::to_string(mes) + "/" + std::to_string(ano);
  r.mes_c = r.mes;
  r.total = "Valor Total de Documentos Fiscais R$: " + Valor(t.valor);
  // The consolidated captions add the company's own invoices to the register figures; the register
  // captions leave them out.
  r.total_c = "Valor Total de Documentos Fiscais R$: " + Valor(t.valor + t.valor_proprio);
  r.qtde = "Qtde de Notas Escrituradas: " + std::to_string(qtde_registro);
  r.qtde_c = "Qtde de Notas Escrituradas: " + std::to_string(qtde_consolidada);
  const char regime = regime_tributario.empty() ? ' ' : regime_tributario[0];
  const bool simples = regime == '1' || regime == '2';
  const std::string icms = simples ? "Débito de ICMS R$: " : "Crédito de ICMS R$: ";
  const bool industria = !tipo_empresa.empty() && tipo_empresa[0] == '1';
  // IPI is called a credit only when the regime is neither 1 nor 2 and the company type starts
  // with 1. ICMS depends on the regime alone.
  const std::string ipi = !simples && industria ? "Crédito de IPI R$: " : "Débito de IPI R$: ";
  r.icms = icms + Valor(t.icms);
  r.icms_c = icms + Valor(t.icms + t.icms_proprio);
  r.ipi = ipi + Valor(t.ipi);
  r.ipi_c = ipi + Valor(t.ipi + t.ipi_proprio);
  return r;
}

}  // namespace quinvo::purchases
