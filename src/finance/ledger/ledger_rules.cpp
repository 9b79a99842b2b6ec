/*
 * Holds the ledger's calculation and text rules as free functions that keep no state between
 * calls. Balances and totals are converted from double to whole ten-thousandths, added or
 * subtracted as integers, and converted back, so binary fractions don't build up over many
 * entries. Typed dates, intervals and counts are parsed leniently: bad input gives an empty
 * optional or a default instead of an error. The remaining functions choose sort columns, paid
 * status and balance colours, or build export lines and file names.
 */
#include "finance/ledger/ledger_rules.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::finance {

int64_t SomaMoeda(int64_t a, int64_t b) { return a + b; }
int64_t SubtraiMoeda(int64_t a, int64_t b) { return a - b; }

int64_t DezMilesimos(double valor) {
  // NaN and infinity count as zero, because llrint has no usable integer result for them. A finite
  // 12.34 becomes 123400.
  if (!std::isfinite(valor)) return 0;
  // llrint rounds in the default mode: to nearest, ties to even.
  return static_cast<int64_t>(std::llrint(valor * 10000.0));
}

double DeDezMilesimos(int64_t unidades) { return static_cast<double>(unidades) / 10000.0; }

double ArredondaAbnt2(double valor) { return number::RoundAbnt(valor, 2); }

// A positive credit takes precedence, and the debit is then ignored even if it is also positive.
// With neither positive, the balance comes back untouched, not even rounded to four places. For
// example, 100.10 with a credit of 0.20 gives 1001000 + 2000 = 1003000, or 100.30.
double AplicaLancamento(double saldo, double debito, double credito) {
  if (credito > 0) return DeDezMilesimos(SomaMoeda(DezMilesimos(saldo), DezMilesimos(credito)));
  if (debito > 0) return DeDezMilesimos(SubtraiMoeda(DezMilesimos(saldo), DezMilesimos(debito)));
  return saldo;
}

std::string FormataValor(double valor) { return convert::FormatMoney(valor, 2); }

// January wraps to December of the year before: 1/2025 gives 12/2024.
MesAno MesAnterior(MesAno m) { return m.mes <= 1 ? MesAno{12, m.ano - 1} : MesAno{m.mes - 1, m.ano}; }

MesAno MesAnoDe(const Date& d) { return {d.month, d.year}; }

// Reads fixed positions, as in "15/03/2025", which gives month 3 and year 2025. The day and the
// separators are not checked.
std::optional<MesAno> MesAnoDeTexto(std::string_view data) {
  if (data.size() < 10) return std::nullopt;
  auto mes = convert::TryParseInteger(data.substr(3, 2));
  auto ano = convert::TryParseInteger(data.substr(6, 4));
  if (!mes || !ano || *mes < 1 || *mes > 12) return std::nullopt;
  return MesAno{static_cast<int>(*mes), static_cast<int>(*ano)};
}

// An unfilled input mask such as "__/__/____" counts as blank, and so does empty text.
bool DataEmBranco(std::string_view texto) {
  for (char c : texto)
    if (c != '_' && c != '/' && c != ' ') return false;
  return true;
}

std::optional<Date> DataDigitada(std::string_view texto) {
  if (DataEmBranco(texto)) return std::nullopt;
  auto d = convert::TryParseDate(text::TrimView(texto));
  if (!d || !d->Valid() || d->year == 0) return std::nullopt;
  return d;
}

// A filled interval is a number of days, with 30 used if it isn't an integer. A blank one means
// the same day next month, cut to that month's last day: 31/01/2025 gives 28/02/2025. Passing that
// result back in continues from day 28, since the original day isn't kept.
Date ProximoVencimento(const Date& atual, std::string_view intervalo) {
  const std::string_view t = text::TrimView(intervalo);
  if (!t.empty()) {
    const int64_t dias = convert::TryParseInteger(t).value_or(30);
    return Date::FromSerial(atual.Serial() + dias);
  }
  int mes = atual.month + 1, ano = atual.year;
  if (mes > 12) {
    mes = 1;
    ++ano;
  }
  const int ultimo = DaysInMonth(ano, mes);
  return Date{ano, mes, atual.day > ultimo ? ultimo : atual.day};
}

// Blank or unreadable text means one entry. Zero and negative numbers are returned as typed, so
// the caller has to handle them.
int QtdeLancamentos(std::string_view texto) {
  const std::string_view t = text::TrimView(texto);
  if (t.empty()) return 1;
  auto n = convert::TryParseInteger(t);
  // A number beyond an integer is no integer either.
  if (!n || *n > std::numeric_limits<int>::max() || *n < std::numeric_limits<int>::min()) return 1;
  return static_cast<int>(*n);
}

std::string SufixoParcela(int parcela, std::string_view qtde_texto) {
  return " - PARC " + std::to_string(parcela) + "/" + std::string(qtde_texto);
}

// Returns the first and last day as dd/mm/yyyy text; February 2024 gives "01/02/2024" and
// "29/02/2024".
Periodo PeriodoDoMes(MesAno m) {
  auto dois = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  const std::string resto = "/" + dois(m.mes) + "/" + std::to_string(m.ano);
  return {"01" + resto, dois(DaysInMonth(m.ano, m.mes)) + resto};
}

std::string_view ColunaOrdem(int indice) {
  static constexpr std::array<std::string_view, 6> kColunas = {"NumLancamento", "DataLanc",     "DataVencto",
                                                               "DataPagto",     "NumDocumento", "Descricao"};
  // An index outside the list falls back to the due date, so the result is always one of these
  // fixed column names.
  if (indice < 0 || indice >= static_cast<int>(kColunas.size())) return "DataVencto";
  return kColunas[static_cast<size_t>(indice)];
}

// Adds both amounts to the paid or unpaid pair. A blank flag counts as unpaid, and a flag other
// than "S" or "N" leaves the totals unchanged.
void SomaTotais(Totais& t, std::string_view pago, double debito, double credito) {
  const std::string_view p = text::TrimView(pago);
  if (p == "S") {
    t.creditos_pagos = DeDezMilesimos(SomaMoeda(DezMilesimos(t.creditos_pagos), DezMilesimos(credito)));
    t.debitos_pagos = DeDezMilesimos(SomaMoeda(DezMilesimos(t.debitos_pagos), DezMilesimos(debito)));
  } else if (p.empty() || p == "N") {
    t.creditos_nao_pagos = DeDezMilesimos(SomaMoeda(DezMilesimos(t.creditos_nao_pagos), DezMilesimos(credito)));
    t.debitos_nao_pagos = DeDezMilesimos(SomaMoeda(DezMilesimos(t.debitos_nao_pagos), DezMilesimos(debito)));
  }
}

// Matches the whole text exactly, including case, accents and spaces. An empty result means the
// text settles neither status, which differs from false.
std::optional<bool> HistoricoMarcaPago(std::string_view historico) {
  static constexpr std::string_view kPaga[] = {"PAGO NO VENCTO", "PAGO À VISTA", "PAGO ATRASADO", "PAGO EM CARTÓRIO"};
  static constexpr std::string_view kNaoPaga[] = {"NÃO PAGO", "PROTESTADO", "AGUARDANDO"};
  const std::string_view h = historico;
  for (auto s : kPaga)
    if (h == s) return true;
  for (auto s : kNaoPaga)
    if (h == s) return false;
  return std::nullopt;
}

std::string LinhaContimatic(const LinhaConciliacao& l) {
  auto dois = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  std::string s = "||" + dois(l.vencimento.day) + "/" + dois(l.vencimento.month) + "|";
  // With a plan, the field is written even when the code is absent, leaving it empty but keeping
  // its bar. Without a plan, the field is dropped and later ones move one place left.
  if (l.tem_plano) s += (l.cod_reduzido ? std::to_string(*l.cod_reduzido) : std::string()) + "|";
  s += l.cod_banco + "|";
  s += FormataValor(l.debito > 0 ? l.debito : l.credito) + "|";
  s += "|";
  s += l.descricao + " NF " + l.documento + "|";
  s += l.codigo_plano + "|";
  return s;
}

// Each colour can depend on the balance before it: a value above 0 and up to 1 keeps the previous
// colour, starting from black. So 5, 0.5, -2, 0.5, 0 gives green, green, red, red, black.
std::vector<CorSaldo> CoresSaldo(const std::vector<double>& saldos) {
  std::vector<CorSaldo> out;
  CorSaldo atual = CorSaldo::Preto;
  for (double s : saldos) {
    if (s == 0)
      atual = CorSaldo::Preto;
    else if (s < 0)
      atual = CorSaldo::Vermelho;
    else if (s > 1)
      atual = CorSaldo::Verde;
    out.push_back(atual);
  }
  return out;
}

std::string ComponenteArquivo(std::string_view nome) {
  std::string out;
  for (char c : text::TrimView(nome)) {
    // The cast matters where char is signed: bytes of accented letters would otherwise be
    // negative, fall below 32 and be replaced.
    const bool ruim = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                      c == '>' || c == '|' || static_cast<unsigned char>(c) < 32;
    out += ruim ? '_' : c;
  }
  // Names made only of dots, such as "..", refer to directories, so they become "_", as does an
  // empty name.
  if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "_";
  return out;
}

}  // namespace quinvo::finance
