/*
 * Prints the chart-of-accounts reports: a block per movement type, a block per day of the month,
 * and a line per date with a subtotal at each change of week. Entries come type by type, from the
 * selection callback or from the type itself, and amounts are added through one money helper. Each
 * report keeps its own row counter and breaks pages by hand against the 70-line page that the
 * shared setup opens. The day and weekly reports gather their rows first, pass them through the
 * optional work-table callbacks, and return false before opening the component when nothing comes
 * back.
 */
#include "finance/ledger/chart_reports.h"

#include <cmath>
#include <map>

#include "core/text/utf8.h"
#include "finance/ledger/ledger_rules.h"
#include "platform/base/convert.h"
#include "platform/ui/application.h"

namespace quinvo::finance {

using report::TRDprint;
namespace fonte = report::fonte;

namespace {

// Right-aligned so that the text ends in column `coluna`.
void Direita(TRDprint& rd, int linha, int coluna, const std::string& texto, report::TFonte f = fonte::Normal) {
  // The component takes the column just after the text, hence the + 1: a value ending in column
  // 84, the last of an 84-column page, is passed as 85.
  rd.ImpD(linha, coluna + 1, texto, f);
}

// Two digits each for day, month and year: 5 March 2025 gives 05/03/25.
std::string Curta(const Date& d) {
  auto dois = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return dois(d.day) + "/" + dois(d.month) + "/" + dois(d.year % 100);
}
// A missing date prints as empty text, so the date column of an entry without payment stays blank.
std::string Curta(const std::optional<Date>& d) { return d ? Curta(*d) : std::string(); }

std::string Corta(const std::string& s, size_t n) { return utf8::Left(s, n); }

void Mostra(const OpcoesRelPlano& o) {
  if (o.mostra_espera) o.mostra_espera();
}
void Libera(const OpcoesRelPlano& o) {
  if (o.libera_espera) o.libera_espera();
}

// The page is sized before Abrir, and nothing may be printed before this call. The row limits 68
// and 70 used by the reports are tied to the 70 lines set here, so change them together.
void Prepara(TRDprint& rd, int colunas) {
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = colunas;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.UsaGerenciadorImpr = true;
  rd.OpcoesPreview = {true, false, false};
  rd.Abrir();
}

// When the callback is set, the entries already held by the type are ignored. The callback may
// query, so call this once per type and keep the result.
std::vector<LancamentoPlano> Lancamentos(const OpcoesRelPlano& o, const TipoMovimentoRel& t) {
  return o.seleciona ? o.seleciona(t) : t.lancamentos;
}

// Adds in whole ten-thousandths and converts back, so that long totals gather no binary rounding:
// 0.1 + 0.2 becomes 1000 + 2000 = 3000, which is 0.3.
double Soma(double a, double b) { return DeDezMilesimos(SomaMoeda(DezMilesimos(a), DezMilesimos(b))); }

// The date the report is based on. By payment date it is empty for an entry without one, so
// callers must test it before reading it.
std::optional<Date> DataBase(const OpcoesRelPlano& o, const LancamentoPlano& l) {
  if (o.data_pagto) return l.DataPagto;
  return l.DataVencto;
}

}  // namespace

std::string SufixoPago(EstadoPago e) {
  switch (e) {
    case EstadoPago::Pagos:
      return " - PAGOS";
    case EstadoPago::NaoPagos:
      return " - NÃO PAGOS";
    case EstadoPago::Todos:
      break;
  }
  return " - PAGOS E NÃO PAGOS";
}

// Month and year must both match: 28/12/2024 to 03/01/2025 is refused, and so is March 2024 to
// March 2025. The order of the two dates is not checked.
std::string ChecaPeriodoMesmoMes(const Date& de, const Date& ate) {
  if (de.month != ate.month || de.year != ate.year)
    return "Para o RESUMO SEMANAL, não digite um período que compõe meses diferentes!";
  return {};
}

int SemanaIso(const Date& d) {
  // Days since 1899-12-30 (a Saturday): Monday = 0 ... Sunday = 6.
  auto dia_semana = [](const Date& x) { return static_cast<int>(((x.Serial() % 7) + 7 + 5) % 7); };
  // The Thursday decides which year the week belongs to. For Friday 1 January 2021 the weekday is
  // 4, so the Thursday is 31 December 2020; that is 365 days after 1 January 2020, and 365 / 7 + 1
  // gives week 53.
  const int64_t quinta = d.Serial() - dia_semana(d) + 3;  // the Thursday of the week
  const Date q = Date::FromSerial(quinta);
  const int64_t primeiro = Date{q.year, 1, 1}.Serial();
  return static_cast<int>((quinta - primeiro) / 7) + 1;
}

std::string DataPorExtenso(const Date& d) { return convert::FormatLongDate(d); }

// The component is opened before any entry is read, so a run without entries still prints the
// header and a zero total.
void RelatTipoMovimento(TRDprint& rd, const OpcoesRelPlano& o, const std::vector<TipoMovimentoRel>& tipos) {
  Prepara(rd, 84);
  Mostra(o);
  const std::string titulo = std::string(o.debitos ? "Contas a Pagar - " : "Contas a Receber - ") +
                             (o.todos_movimentos ? "Todos os Movimento" : "Tipo de Movimento") + SufixoPago(o.pago);
  auto cabecalho = [&] {
    rd.Imp(1, 1, "EMPRESA: " + o.empresa);
    rd.Imp(3, 1, titulo);
    rd.LinhaH(4, 1, 84);
  };
  cabecalho();
  int linha = 5;
  double total = 0;
  for (const auto& t : tipos) {
    ui::Application->ProcessMessages();
    const std::vector<LancamentoPlano> lancamentos = Lancamentos(o, t);
    if (lancamentos.empty()) continue;
    // Prints at the current row and advances it, so it serves both the start of a type and its
    // continuation on a new page.
    auto titulo_tipo = [&] {
      rd.Imp(linha, 1, "TIPO MOVIMENTO " + t.Descricao);
      rd.Imp(linha, 66, "A PAGAR");
      rd.Imp(linha, 80, "PAGO");
      ++linha;
    };
    titulo_tipo();
    double aberto = 0, pago = 0;
    for (const auto& l : lancamentos) {
      ui::Application->ProcessMessages();
      // A type's title can land on row 70, the last one. The first entry then finds row 71, opens
      // a page and prints the header and the title again above itself.
      if (linha > 70) {
        rd.Novapagina();
        cabecalho();
        linha = 5;
        titulo_tipo();
      }
      const double valor = o.debitos ? l.Debito : l.Credito;
      // Only "S" counts as paid; any other state goes to the open column and the open sum.
      const bool foi_pago = l.Pago == "S";
      // The simple report skips just the printed line. The sums below still take in the entry, and
      // the row counter stays where the title left it.
      if (!o.simples) {
        rd.Imp(linha, 1, Curta(DataBase(o, l)));
        rd.Imp(linha, 18, Corta(l.Descricao, 40));
        Direita(rd, linha, 73, foi_pago ? "0,00" : FormataValor(valor));
        Direita(rd, linha, 84, foi_pago ? FormataValor(valor) : "0,00");
        ++linha;
      }
      (foi_pago ? pago : aberto) = Soma(foi_pago ? pago : aberto, valor);
      total = Soma(total, valor);
    }
    ++linha;
    // The sum and its rule need two rows, so they move to a new page together. That page starts at
    // row 1 without the company header.
    if (linha > 68) {
      rd.Novapagina();
      linha = 1;
    }
    rd.Imp(linha, 1, "SOMA");
    Direita(rd, linha, 73, FormataValor(aberto));
    Direita(rd, linha, 84, FormataValor(pago));
    ++linha;
    rd.LinhaH(linha, 1, 84);
    ++linha;
  }
  if (linha > 68) {
    rd.Novapagina();
    linha = 1;
  }
  rd.Imp(linha, 1, "Total mês: " + FormataValor(total));
  Libera(o);
  rd.Fechar();
}

bool RelatPorDia(TRDprint& rd, const OpcoesRelPlano& o, const std::vector<TipoMovimentoRel>& tipos) {
  std::vector<LinhaMovDia> linhas;
  double total = 0;
  for (const auto& t : tipos) {
    ui::Application->ProcessMessages();
    for (const auto& l : Lancamentos(o, t)) {
      LinhaMovDia x;
      x.NumLancamento = l.NumLancamento;
      x.DataVencto = l.DataVencto;
      x.DataPagto = l.DataPagto;
      // A positive debit wins, otherwise the credit is taken: debit 0 and credit 150 give 150.
      x.Valor = l.Debito > 0 ? l.Debito : l.Credito;
      x.NumDocumento = l.NumDocumento;
      x.Descricao = l.Descricao;
      x.IdPC = t.IdPC;
      x.DescricaoIdPC = t.Descricao;
      x.ValorOriginal = l.Pago != "S" ? x.Valor : (l.ValorPagto > 0 ? l.ValorPagto : l.Debito);
      x.Pago = l.Pago;
      // An entry with neither side positive remains a row of the report but does not enter the
      // total.
      if (l.Debito > 0 || l.Credito > 0) total = Soma(total, x.Valor);
      linhas.push_back(std::move(x));
    }
  }
  // The rows are printed as the work table gives them back.
  if (o.grava_movimento_dia) linhas = o.grava_movimento_dia(linhas);
  // Tested before Prepara, so a false return leaves the component unopened and the wait window
  // unshown. The work rows are removed on this path too.
  if (linhas.empty()) {
    if (o.remove_movimento_dia) o.remove_movimento_dia();
    return false;
  }
  Prepara(rd, 102);
  Mostra(o);
  const report::TFonte c12 = fonte::Comp12;
  auto titulos = [&](int linha) {
    const std::pair<int, const char*> t[] = {{1, "Movimento"},  {11, "Documento"},    {21, "Descrição do Movimento"},
                                             {52, "Valor"},     {58, "TP Movimento"}, {71, "DT Movimento"},
                                             {84, "VL Baixado"}, {95, "DT Baixa"}};
    for (const auto& [coluna, texto] : t) rd.ImpF(linha, coluna, texto, c12);
  };
  rd.Imp(1, 1, "EMPRESA: " + o.empresa);
  rd.Imp(3, 1, std::string(o.debitos ? "Contas a Pagar - Por Dia" : "Contas a Receber - Por Dia") + SufixoPago(o.pago));
  rd.LinhaH(4, 1, 102);
  titulos(5);
  rd.LinhaH(6, 1, 102);
  int linha = 7;
  auto base = [&](const LinhaMovDia& x) -> std::optional<Date> {
    return o.data_pagto ? x.DataPagto : std::optional<Date>(x.DataVencto);
  };
  // Rows are matched on the day number alone, without month or year, so the grouping presumes a
  // period within one month. Inside a day they keep the order of the list.
  for (int dia = 1; dia <= 31; ++dia) {
    std::vector<const LinhaMovDia*> do_dia;
    for (const auto& x : linhas) {
      const auto d = base(x);
      if (d && d->day == dia) do_dia.push_back(&x);
    }
    if (do_dia.empty()) continue;
    double aberto = 0, pago = 0;
    for (const LinhaMovDia* x : do_dia) {
      rd.ImpF(linha, 1, std::to_string(x->NumLancamento), c12);
      rd.ImpF(linha, 11, Corta(x->NumDocumento, 11), c12);
      rd.ImpF(linha, 21, Corta(x->Descricao, 22), c12);
      Direita(rd, linha, 55, x->Pago == "N" ? FormataValor(x->ValorOriginal) : "0,00", c12);
      rd.ImpF(linha, 58, Corta(x->DescricaoIdPC, 12), c12);
      rd.ImpF(linha, 71, Curta(x->DataVencto), c12);
      if (x->Pago == "S") {
        Direita(rd, linha, 91, FormataValor(x->Valor), c12);
        rd.ImpF(linha, 95, Curta(x->DataPagto), c12);
        pago = Soma(pago, x->Valor);
      } else {
        Direita(rd, linha, 91, "0,00", c12);
        aberto = Soma(aberto, x->Valor);
      }
      ++linha;
      // Tested after the row advances, so a continued page opens with the column titles and a rule
      // in rows 1 and 2, and entries resume at row 3.
      if (linha > 70) {
        rd.Novapagina();
        titulos(1);
        rd.LinhaH(2, 1, 102);
        linha = 3;
      }
    }
    ++linha;
    if (linha > 70) {
      rd.Novapagina();
      linha = 1;
    }
    // Only rows that have a base date were collected for the day, so the first one's date can be
    // read without a test.
    const Date data = *base(*do_dia.front());
    rd.ImpF(linha, 1, "Resumo: " + Curta(data) + " (" + std::to_string(do_dia.size()) + ")", c12);
    Direita(rd, linha, 55, FormataValor(aberto), c12);
    Direita(rd, linha, 91, FormataValor(pago), c12);
    ++linha;
    rd.LinhaH(linha, 1, 102);
    ++linha;
  }
  if (linha > 70) {
    rd.Novapagina();
    linha = 1;
  }
  rd.ImpF(linha, 1, "Total mês = " + FormataValor(total), c12);
  if (o.remove_movimento_dia) o.remove_movimento_dia();
  Libera(o);
  rd.Fechar();
  return true;
}

bool RelatResumoSemanal(TRDprint& rd, const OpcoesRelPlano& o, const std::vector<TipoMovimentoRel>& tipos) {
  using Dia = DiaSemanaRel;
  // The wait window opens before the entries are read, unlike in the day report, so the empty
  // return below has to free it as well.
  Mostra(o);
  std::vector<LinhaMovSem> linhas;
  for (const auto& t : tipos) {
    ui::Application->ProcessMessages();
    for (const auto& l : Lancamentos(o, t)) {
      LinhaMovSem x;
      x.NumLancamento = l.NumLancamento;
      x.DataVencto = l.DataVencto;
      x.DataPagto = l.DataPagto;
      x.Debito = l.Debito;
      x.Credito = l.Credito;
      x.ValorBaixado = l.Pago == "S" ? l.ValorPagto : 0.0;
      // An entry without a base date keeps weekday 0, outside the 1 to 7 range.
      if (const auto d = DataBase(o, l)) x.DiaSemana = DayOfWeek(MakeDateTime(*d)) + 1;
      linhas.push_back(std::move(x));
    }
  }
  std::vector<Dia> dias;
  if (o.grava_movimento_semana) {
    dias = o.grava_movimento_semana(linhas);
  } else {
    // The map keeps dates ascending, which the printing loop relies on: it closes a week whenever
    // the number changes, so unsorted dates would split one week into several. Rows without a base
    // date are left out.
    std::map<Date, Dia> por_data;
    for (const auto& x : linhas) {
      const auto d = o.data_pagto ? x.DataPagto : std::optional<Date>(x.DataVencto);
      if (!d) continue;
      Dia& y = por_data[*d];
      y.data = *d;
      y.semana = SemanaIso(*d);
      y.debito = Soma(y.debito, x.Debito);
      y.credito = Soma(y.credito, x.Credito);
      y.baixado = Soma(y.baixado, x.ValorBaixado);
    }
    for (auto& [data, d] : por_data) dias.push_back(d);
  }
  if (dias.empty()) {
    if (o.remove_movimento_semana) o.remove_movimento_semana();
    Libera(o);
    return false;
  }
  Prepara(rd, 90);
  const std::string titulo = "Resumo Semanal - Contas a Receber" + SufixoPago(o.pago);
  auto topo = [&] {
    rd.Imp(1, 1, "EMPRESA: " + o.empresa);
    rd.Imp(3, 1, titulo);
    rd.LinhaH(4, 1, 90);
  };
  auto colunas = [&](int linha) {
    Direita(rd, linha, 55, "Valor por Dia");
    Direita(rd, linha, 71, "Valor Pago");
    Direita(rd, linha, 88, "Valor a Pagar");
  };
  auto cabecalho = [&] {
    topo();
    rd.Imp(5, 1, "Data do Movimento");
    colunas(5);
  };
  auto valor = [&](const Dia& d) { return o.debitos ? d.debito : d.credito; };
  cabecalho();
  int linha = 7;
  double D = 0, C = 0, S = 0;
  // Starting from the first date's week keeps the loop from closing an empty week before the first
  // line.
  int semana = dias.front().semana;
  auto linha_dia = [&](const Dia& d) {
    rd.Imp(linha, 1, DataPorExtenso(d.data));
    Direita(rd, linha, 55, FormataValor(valor(d)));
    Direita(rd, linha, 71, FormataValor(d.baixado));
    Direita(rd, linha, 88, FormataValor(std::fabs(valor(d) - d.baixado)));
  };
  // Prints the sums held in D, C and S and leaves the row counter five rows further on, past the
  // closing rule.
  auto fecha_semana = [&] {
    const double X = o.debitos ? D : C;
    rd.LinhaH(linha, 45, 55);
    rd.LinhaH(linha, 61, 71);
    rd.LinhaH(linha, 78, 88);
    ++linha;
    Direita(rd, linha, 55, FormataValor(std::fabs(X - S)));
    Direita(rd, linha, 71, FormataValor(S));
    Direita(rd, linha, 88, FormataValor(std::fabs(X - S)));
    linha += 2;
    rd.Imp(linha, 1, "Total Semana");
    Direita(rd, linha, 55, FormataValor(X));
    ++linha;
    rd.LinhaH(linha, 1, 90);
    ++linha;
  };
  double total = 0;
  for (const auto& d : dias) {
    total = Soma(total, valor(d));
    if (linha > 68) {
      rd.Novapagina();
      cabecalho();
      linha = 7;
    }
    if (d.semana == semana) {
      S = Soma(S, d.baixado);
      C = Soma(C, d.credito);
      D = Soma(D, d.debito);
    } else {
      // The finished week must be printed before its sums are replaced by this date's values
      // further down.
      fecha_semana();
      semana = d.semana;
      if (linha < 67) {
        colunas(linha);
        linha += 2;
      } else {
        rd.Novapagina();
        topo();
        rd.Imp(5, 1, "Data do Movimento");
        rd.Imp(5, 50, "Valor por Dia");
        rd.Imp(5, 58, "Valor Pago");
        rd.Imp(5, 83, "Valor a Pagar");
        linha = 7;
      }
      S = d.baixado;
      C = d.credito;
      D = d.debito;
    }
    linha_dia(d);
    ++linha;
  }
  // Weeks close only when the number changes, so the last one is closed here. If its sums are all
  // zero, neither the subtotal nor the month's total is printed.
  if (D > 0 || C > 0 || S > 0) {
    fecha_semana();
    rd.Imp(linha, 1, "Total Final Mês: " + FormataValor(total));
  }
  if (o.remove_movimento_semana) o.remove_movimento_semana();
  Libera(o);
  rd.Fechar();
  return true;
}

}  // namespace quinvo::finance
