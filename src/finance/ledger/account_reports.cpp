/*
 * Prints account balance reports (free ledger, bank and consolidated) on a paged form addressed by
 * line and column. Each GerarRelat function prepares the page, writes the heading and calls back
 * for its rows: `seleciona` works through `ZQuery1`, while the consolidated report receives lists.
 * The row printers then break by month, add up totals and follow with the future entries. They
 * share one RelatorioConta, where LinhaAtual is the next free line, DataAgrupamento the open month
 * and TotaisRelatorio the running sums, so printing a row, advancing the line and summing have to
 * stay in step.
 */
#include "finance/ledger/account_reports.h"

#include "core/text/utf8.h"
#include "finance/ledger/ledger_rules.h"
#include "platform/base/convert.h"

namespace quinvo::finance {

using report::TFonte;
using report::TRDprint;
namespace fonte = report::fonte;

namespace {

constexpr TFonte kNegritoItalico = fonte::Negrito | fonte::Italico;

// Pads day, month and the last two digits of the year to two places, so the text is eight
// characters wide for the narrow date columns: 5 March 2007 gives "05/03/07".
std::string Curta(const Date& d) {
  auto dois = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return dois(d.day) + "/" + dois(d.month) + "/" + dois(d.year % 100);
}
std::string Longa(const Date& d) { return convert::FormatDate(d); }
// Cuts through utf8::Left because a plain substr counts bytes and could split an accented letter
// at the column edge.
std::string Corta(const std::string& s, size_t n) { return utf8::Left(s, n); }
// Adds by way of DezMilesimos and SomaMoeda instead of a plain double addition; all the running
// totals in TotaisConta go through here, so they share the same arithmetic.
double Soma(double a, double b) { return DeDezMilesimos(SomaMoeda(DezMilesimos(a), DezMilesimos(b))); }
// Year and month in one number, so that March of two different years stays two groups: 2024 and 3
// give 202403. The printers compare these keys for equality alone.
int Mes(const Date& d) { return d.year * 100 + d.month; }

// The month a row is grouped by: the launch date for "Data Lançamento", the
// payment date for "Data Pagamento" (ledger rows that have one), otherwise
// the due date.
int MesGrupo(const LinhaRelatorio& l, int ordem, bool futuro) {
  if (ordem == 1) return Mes(l.DataLanc);
  if (ordem == 3 && !futuro && l.DataPagto) return Mes(*l.DataPagto);
  return Mes(l.DataVencto);
}

// The line count given here has to agree with the limits written into the row printers: on 70
// lines the simple ones turn the page when LinhaAtual reaches 71, on 50 lines the others work with
// a limit of 50. The settings are made before Abrir, and the reports call this before they write
// anything.
void Prepara(TRDprint& rd, int linhas, int colunas) {
  rd.TamanhoQteLinhas = linhas;
  rd.TamanhoQteColunas = colunas;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.UsaGerenciadorImpr = true;
  rd.OpcoesPreview = {true, false, false};
  rd.Impressora = report::TModeloImpressora::Grafico;
  rd.Abrir();
}

using Corrida = RelatorioConta;

// A missing column and a null value both count as zero, so LinhaDe can read result sets that lack
// some of the amount columns.
double Numero(const db::Field* f) { return !f || f->AsVariant().IsNull() ? 0.0 : f->AsVariant().ToDouble(); }

// Opens on the run's `ZQuery1` the future entries of the company under
// `num_banco` whose due date (or launch date) lies in the period, by due
// date; answers whether there are any.
bool AbreFuturos(Corrida& r, int num_banco, bool por_lancamento) {
  // This is the same query the ledger rows were read from, so a printer may call this only after
  // its ledger loop has finished. Afterwards `ZQuery1` holds future entries. The column name
  // joined into the text is one of two literals; the values go in as parameters, and both ends of
  // the period are included.
  db::Query& q = *r.ZQuery1;
  const std::string data = por_lancamento ? "DataLanc" : "DataVencto";
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT *");
  q.SQL.Add("FROM ContaCorrenteFut");
  q.SQL.Add("WHERE");
  q.SQL.Add("CodEmpresa = :Par0");
  q.SQL.Add("and NumBanco = :Par1");
  q.SQL.Add("and " + data + " >= :Par2");
  q.SQL.Add("and " + data + " <= :Par3");
  // Entries of equal due date keep the order they were made in.
  q.SQL.Add("Order By DataVencto, NumLancamento");
  q.ParamByName("Par0")->SetValue(r.CodEmpresa);
  q.ParamByName("Par1")->SetValue(num_banco);
  q.ParamByName("Par2")->SetValue(r.de);
  q.ParamByName("Par3")->SetValue(r.ate);
  q.Open();
  q.First();
  return !q.IsEmpty();
}

// The bank the run has reached: the current row of the bank table.
std::string TituloBanco(const Corrida& r) {
  if (!r.Bancos || !r.Bancos->Active() || r.Bancos->IsEmpty()) return "BANCO  ";
  return "BANCO " + r.Bancos->FieldByName("CodBanco")->AsString() + " " + r.Bancos->FieldByName("Banco")->AsString();
}
int NumBancoAtual(const Corrida& r) {
  // The row cursor of Bancos decides which bank is meant, so the answer changes as CadaBanco moves
  // on. Without an open, filled table the number is 0.
  if (!r.Bancos || !r.Bancos->Active() || r.Bancos->IsEmpty()) return 0;
  return r.Bancos->FieldByName("NumBanco")->AsInteger();
}

// ---------------------------------------------------------------- simple

void TitulosSimples(Corrida& r, int l) {
  // The bars at 11, 22, 61 and 72 match those LinhaSimples draws for ledger rows; moving a column
  // means changing both places.
  const std::pair<int, const char*> t[] = {{3, "VENCTO"}, {11, "|"},       {14, "N° DOC"}, {22, "|"},       {38, "DESCRICAO"},
                                           {61, "|"},     {63, "DEBITOS"}, {72, "|"},      {74, "CREDITOS"}};
  for (const auto& [c, s] : t) r.Esq(l, c, s);
}

void LinhaSimples(Corrida& r, const LinhaRelatorio& l, bool banco, bool futuro) {
  const TFonte f = banco ? fonte::Comp17 : fonte::Normal;
  r.Esq(r.LinhaAtual, 1, Longa(l.DataVencto), f);
  r.Esq(r.LinhaAtual, 11, "|");
  r.Esq(r.LinhaAtual, 12, Corta(l.NumDocumento, 10), f);
  r.Esq(r.LinhaAtual, 22, "|");
  r.Esq(r.LinhaAtual, 23, Corta(l.Descricao, 29), f);
  r.Esq(r.LinhaAtual, banco && futuro ? 62 : 61, "|");
  r.Valor(r.LinhaAtual, banco ? 63 : 62, l.Debito);
  r.Esq(r.LinhaAtual, banco && futuro ? 73 : 72, "|");
  r.Valor(r.LinhaAtual, banco ? 74 : 73, l.Credito);
}

// Expects `ZQuery1` to stand on the first row of a block. Ledger rows come first without printed
// month totals, then the future entries with them. The grand total is left to the caller, which
// reads it from TotaisRelatorio.geral.
void ImprimeSimples(Corrida& r, bool banco) {
  db::Query& q = *r.ZQuery1;
  // CadaBanco compares this counter before and after a selection to learn whether the block was
  // already printed.
  ++r.BlocosImpressos;
  if (r.primeiro_bloco) {
    r.primeiro_bloco = false;
    r.TotaisRelatorio.geral = {};
    r.TotaisRelatorio.mes = {};
    if (banco) r.Dir(7, 84, TituloBanco(r));
    r.rd.LinhaH(r.LinhaAtual, 1, 84);
    TitulosSimples(r, r.LinhaAtual + 1);
    r.rd.LinhaH(r.LinhaAtual + 2, 1, 84);
    r.LinhaAtual += 3;
  }
  auto quebra = [&](bool futuro) {
    if (r.LinhaAtual < 71) return;
    r.rd.Novapagina();
    if (futuro) {
      r.Esq(1, 1, "LANCAMENTOS FUTUROS", kNegritoItalico);
      TitulosSimples(r, 2);
      r.rd.LinhaH(3, 1, 84);
      r.LinhaAtual = 4;
    } else {
      TitulosSimples(r, 1);
      r.rd.LinhaH(2, 1, 84);
      r.LinhaAtual = 3;
    }
  };
  // Taking the month from the first row keeps that row from counting as a month change. It needs a
  // current row, which is why an empty selection must not get here.
  r.DataAgrupamento = MesGrupo(LinhaDe(q), r.o.ordem, false);
  for (; !q.Eof(); q.Next()) {
    if (r.o.repintar) r.o.repintar();  // the wait window stays alive
    const LinhaRelatorio l = LinhaDe(q);
    if (const int m = MesGrupo(l, r.o.ordem, false); m != r.DataAgrupamento) {
      r.DataAgrupamento = m;
      r.TotaisRelatorio.mes = {};
    }
    LinhaSimples(r, l, banco, false);
    ++r.LinhaAtual;
    r.Soma(l);
    quebra(false);
  }
  // The month sums start again for the future entries, while DataAgrupamento keeps the last ledger
  // month, against which the first future row is compared.
  r.TotaisRelatorio.mes = {};
  // The future entries not yet tied to a bank, by due date (free) or launch date (banks).
  if (!AbreFuturos(r, BANCO_LANCAMENTO_FUTURO, banco)) return;
  r.rd.Novapagina();
  if (!banco) {
    r.Esq(1, 1, "LANCAMENTOS FUTUROS", kNegritoItalico);
    TitulosSimples(r, 2);
    r.rd.LinhaH(3, 1, 84);
    r.LinhaAtual = 4;
  } else {
    TitulosSimples(r, 1);
    r.rd.LinhaH(2, 1, 84);
    r.LinhaAtual = 3;
  }
  for (; !q.Eof(); q.Next()) {
    if (r.o.repintar) r.o.repintar();
    const LinhaRelatorio l = LinhaDe(q);
    // The break is handled before the row is printed and summed, so the totals shown belong to the
    // month just ended and the new row counts in its own month.
    if (const int m = MesGrupo(l, r.o.ordem, true); m != r.DataAgrupamento) {
      if (!banco) {
        // 51 blanks and 33 dashes add up to the 84 columns of the page, which puts the line under
        // the amounts only.
        r.Esq(r.LinhaAtual, 1, std::string(51, ' ') + std::string(33, '-'));
        ++r.LinhaAtual;
        r.Valor(r.LinhaAtual, 53, r.TotaisRelatorio.mes.debito);
        r.Valor(r.LinhaAtual, 64, r.TotaisRelatorio.mes.credito);
        // The balance is printed only when both sides are reported.
        if (r.o.lado == LadoRelatorio::Todos) r.Valor(r.LinhaAtual, 75, r.TotaisRelatorio.mes.saldo);
        ++r.LinhaAtual;
        r.rd.LinhaH(r.LinhaAtual, 1, 84);
        ++r.LinhaAtual;
      } else {
        r.rd.LinhaH(r.LinhaAtual, 61, 84);
        ++r.LinhaAtual;
        r.Valor(r.LinhaAtual, 64, r.TotaisRelatorio.mes.debito);
        r.Valor(r.LinhaAtual, 74, r.TotaisRelatorio.mes.credito);
        ++r.LinhaAtual;
        r.rd.LinhaH(r.LinhaAtual, 1, 84);
        ++r.LinhaAtual;
        TitulosSimples(r, r.LinhaAtual);
        ++r.LinhaAtual;
      }
      r.TotaisRelatorio.mes = {};
      r.DataAgrupamento = m;
      // The lines just printed may have used up the page: in the free layout a break starting on
      // 68 puts its closing rule on 70 and leaves LinhaAtual at 71, so the page turns before the
      // next row.
      quebra(true);
    }
    LinhaSimples(r, l, banco, true);
    ++r.LinhaAtual;
    // Future entries also go into geral, so the grand total at the end of a simple report covers
    // ledger and future rows together.
    r.Soma(l);
    quebra(true);
  }
}

}  // namespace

// The row printers of the two simple variants.
void ImprimeBancoSimples(RelatorioConta& r) { ImprimeSimples(r, true); }
void ImprimeLancLivreSimples(RelatorioConta& r) { ImprimeSimples(r, false); }

namespace {

// ---------------------------------------------------------------- detailed

struct Coluna {
  int col;
  const char* texto;
};

// The bar positions in each table repeat those drawn by LinhaDetalhada for the same layout, so a
// column has to be moved in both.
void TitulosDetalhado(Corrida& r, int l, bool banco) {
  static const Coluna livre[] = {{2, "LANCTO"},    {9, "|"},       {11, "VENCTO"},   {18, "|"},  {20, "PAGTO"},
                                 {27, "|"},        {28, "N° DOCTO"}, {36, "|"},      {44, "DESCRICAO"}, {60, "|"},
                                 {63, "DEBITOS"},  {73, "|"},      {76, "CREDITOS"}, {86, "|"},  {90, "SALDO"},
                                 {99, "|"},        {102, "VL PAGO"}, {112, "|"},     {114, "JUROS"}};
  static const Coluna bancos[] = {{1, "DT LANC."}, {9, "|"},        {10, "DT VENCTO"}, {19, "|"},  {20, "DT PAGTO"},
                                  {28, "|"},       {29, "N° DOCTO"}, {37, "|"},        {53, "DESCRICAO"}, {75, "|"},
                                  {77, "DEBITOS"}, {85, "|"},       {86, "CREDITOS"},  {95, "|"},  {98, "SALDO"},
                                  {105, "|"},      {107, "VL PAGO"}};
  // The text is wrapped in a std::string because comparing two `const char*` would compare
  // addresses. Bars take the normal font, as in the rows, and titles the Comp17 one.
  if (banco)
    for (const auto& c : bancos) r.Esq(l, c.col, c.texto, std::string(c.texto) == "|" ? fonte::Normal : fonte::Comp17);
  else
    for (const auto& c : livre) r.Esq(l, c.col, c.texto, std::string(c.texto) == "|" ? fonte::Normal : fonte::Comp17);
}

void LinhaDetalhada(Corrida& r, const LinhaRelatorio& l, bool banco, bool futuro) {
  const int y = r.LinhaAtual;
  const TFonte t = fonte::Comp17;
  auto data = [&](const Date& d) { return futuro && banco ? Longa(d) : Curta(d); };
  if (!banco) {
    r.Esq(y, 1, data(l.DataLanc), t);
    r.Esq(y, 9, "|");
    r.Esq(y, 10, data(l.DataVencto), t);
    r.Esq(y, 18, "|");
    if (!futuro && l.DataPagto) r.Esq(y, 19, Curta(*l.DataPagto), t);
    r.Esq(y, 27, "|");
    r.Esq(y, 28, Corta(l.NumDocumento, 8), t);
    r.Esq(y, 36, "|");
    // The cut follows the space between the bars: 23 characters from column 37 end at 59, just
    // before the bar at 60. The bank layout has 37 from column 38, ending at 74 before its bar at
    // 75.
    r.Esq(y, 37, Corta(l.Descricao, 23), t);
    for (int c : {60, 73, 86, 99, 112}) r.Esq(y, c, "|");
    // In the free layout the column is where the amount ends, not where it starts. The ends 68,
    // 81, 94 and 107 are 13 apart, as are the bars, so each lies five columns before the next bar.
    r.ValorFim(y, 68, l.Debito);
    r.ValorFim(y, 81, l.Credito);
    r.ValorFim(y, 94, l.Saldo);
    if (!futuro) {
      r.ValorFim(y, 107, l.ValorPagto);
      r.ValorFim(y, 116, l.Acrescimos);
    }
  } else {
    r.Esq(y, 1, data(l.DataLanc), t);
    r.Esq(y, 9, "|");
    r.Esq(y, 10, data(l.DataVencto), t);
    r.Esq(y, 19, "|");
    if (futuro)
      r.Esq(y, 20, std::string(8, ' '));
    else if (l.DataPagto)
      r.Esq(y, 20, Curta(*l.DataPagto), t);
    r.Esq(y, 28, "|");
    r.Esq(y, 29, Corta(l.NumDocumento, 8), t);
    r.Esq(y, 37, "|");
    r.Esq(y, 38, Corta(l.Descricao, 37), t);
    for (int c : {75, 85, 95, 105}) r.Esq(y, c, "|");
    r.Valor(y, 77, l.Debito);
    r.Valor(y, 86, l.Credito);
    r.Valor(y, 96, l.Saldo);
    if (!futuro) r.Valor(y, 107, l.ValorPagto);
  }
}

// Prints the month sums on line `y` and changes nothing: the caller advances LinhaAtual and clears
// the sums, in that order, after this has read them.
void SubtotalDetalhado(Corrida& r, bool banco, int y) {
  if (!banco) {
    for (int c : {73, 86, 99, 112}) r.Esq(y, c, "|");
    r.ValorFim(y, 68, r.TotaisRelatorio.mes.debito);
    r.ValorFim(y, 81, r.TotaisRelatorio.mes.credito);
    r.ValorFim(y, 94, r.TotaisRelatorio.mes.saldo);
    r.ValorFim(y, 107, r.TotaisRelatorio.mes.pago);
    r.ValorFim(y, 116, r.TotaisRelatorio.mes.juros);
  } else {
    for (int c : {85, 95, 105}) r.Esq(y, c, "|");
    r.Valor(y, 77, r.TotaisRelatorio.mes.debito);
    r.Valor(y, 86, r.TotaisRelatorio.mes.credito);
    r.Valor(y, 95, r.TotaisRelatorio.mes.saldo);
    r.Valor(y, 109, r.TotaisRelatorio.mes.pago);
  }
}

void ImprimeDetalhado(Corrida& r, bool banco) {
  db::Query& q = *r.ZQuery1;
  ++r.BlocosImpressos;
  const int largura = banco ? 119 : 120;
  auto nova_pagina = [&] {
    r.rd.Novapagina();
    TitulosDetalhado(r, 1, banco);
    r.rd.LinhaH(2, 1, largura);
    r.LinhaAtual = 3;
  };
  // Only the report's first block opens the ledger section, wherever a later
  // block happens to start.
  if (r.primeiro_bloco) {
    r.primeiro_bloco = false;
    r.TotaisRelatorio.geral = {};
    r.TotaisRelatorio.mes = {};
    if (banco) {
      r.Dir(7, 119, TituloBanco(r));
      r.LinhaAtual = 8;
    }
    r.rd.LinhaH(r.LinhaAtual, 1, largura);
    TitulosDetalhado(r, r.LinhaAtual + 1, banco);
    r.rd.LinhaH(r.LinhaAtual + 2, 1, largura);
    r.LinhaAtual += 3;
  }
  // As in the simple printer, the first row sets the open month, so the block must have at least
  // one row.
  r.DataAgrupamento = MesGrupo(LinhaDe(q), r.o.ordem, false);
  for (; !q.Eof(); q.Next()) {
    if (r.o.repintar) r.o.repintar();
    const LinhaRelatorio l = LinhaDe(q);
    if (const int m = MesGrupo(l, r.o.ordem, false); m != r.DataAgrupamento) {
      r.rd.LinhaH(r.LinhaAtual, banco ? 75 : 70, largura);
      ++r.LinhaAtual;
      SubtotalDetalhado(r, banco, r.LinhaAtual);
      ++r.LinhaAtual;
      r.rd.LinhaH(r.LinhaAtual, 1, largura);
      ++r.LinhaAtual;
      if (r.LinhaAtual > 49) nova_pagina();
      r.TotaisRelatorio.mes = {};
      r.DataAgrupamento = m;
    }
    if (r.LinhaAtual >= 50) nova_pagina();
    LinhaDetalhada(r, l, banco, false);
    ++r.LinhaAtual;
    r.Soma(l);
  }
  // The last month.
  if (r.LinhaAtual > 49) {
    // No line is left for the subtotal, so it opens the next page: rule on 1, amounts on 2,
    // closing rule on 3, and printing goes on from 4.
    r.rd.Novapagina();
    r.rd.LinhaH(1, banco ? 75 : 70, largura);
    SubtotalDetalhado(r, banco, 2);
    r.rd.LinhaH(3, 1, largura);
    r.LinhaAtual = 4;
  } else {
    r.rd.LinhaH(r.LinhaAtual, banco ? 75 : 70, largura);
    ++r.LinhaAtual;
    SubtotalDetalhado(r, banco, r.LinhaAtual);
    ++r.LinhaAtual;
    // The closing rule is dropped when it no longer fits. Starting on 48, the upper rule takes 48
    // and the amounts 49; LinhaAtual is then 50, the rule is skipped and the page turns.
    if (r.LinhaAtual <= 49) {
      r.rd.LinhaH(r.LinhaAtual, 1, largura);
      ++r.LinhaAtual;
    }
    if (r.LinhaAtual == 50 || (banco && r.LinhaAtual == 47)) {
      r.rd.Novapagina();
      r.LinhaAtual = 1;
    }
  }
  // Cleared only after the last subtotal is printed, so the future entries do not carry ledger
  // amounts into their own month sums.
  r.TotaisRelatorio.mes = {};
  // The free ledger's future entries are those not yet tied to a bank; a
  // bank's are those under its own number.
  if (!AbreFuturos(r, banco ? NumBancoAtual(r) : BANCO_LANCAMENTO_FUTURO, false)) return;
  if (!banco) {
    if (r.LinhaAtual >= 50) nova_pagina();
    r.Esq(r.LinhaAtual, 1, "LANCAMENTOS FUTUROS", kNegritoItalico);
    r.LinhaAtual += 2;
    r.Esq(r.LinhaAtual, 1, "LANCAMENTO LIVRE");
    r.LinhaAtual += 2;
    TitulosDetalhado(r, r.LinhaAtual, banco);
    ++r.LinhaAtual;
    r.rd.LinhaH(r.LinhaAtual, 1, largura);
    ++r.LinhaAtual;
  } else {
    // A bank's future entries start on a new page with fixed heading lines, so their first row is
    // on 7.
    r.rd.Novapagina();
    r.Esq(1, 1, "LANCAMENTOS FUTUROS");
    r.Esq(3, 1, r.TodosBancos ? "TODOS OS BANCO" : TituloBanco(r));
    TitulosDetalhado(r, 5, banco);
    r.rd.LinhaH(6, 1, largura);
    r.LinhaAtual = 7;
  }
  // The free layout keeps the section's first month for every order but
  // the three dates (a typed order too): no month breaks there.
  const bool por_data = r.o.ordem == 1 || r.o.ordem == 2 || r.o.ordem == 3;
  for (; !q.Eof(); q.Next()) {
    const LinhaRelatorio l = LinhaDe(q);
    // Giving the open month back as the row's own month makes the comparison below equal, which is
    // how the break is switched off.
    const int m = (!banco && !por_data) ? r.DataAgrupamento : MesGrupo(l, r.o.ordem, true);
    if (m != r.DataAgrupamento) {
      if (r.LinhaAtual > 49) {
        r.rd.Novapagina();
        if (banco) {
          r.Valor(1, 70, r.TotaisRelatorio.mes.debito);
          r.Valor(1, 80, r.TotaisRelatorio.mes.credito);
          r.Valor(1, 90, r.TotaisRelatorio.mes.saldo);
        } else {
          r.ValorFim(1, 68, r.TotaisRelatorio.mes.debito);
          r.ValorFim(1, 81, r.TotaisRelatorio.mes.credito);
          r.ValorFim(1, 94, r.TotaisRelatorio.mes.saldo);
        }
        r.rd.LinhaH(2, 1, largura);
        r.LinhaAtual = 3;
      } else {
        r.rd.LinhaH(r.LinhaAtual, banco ? 75 : 70, largura);
        ++r.LinhaAtual;
        if (banco) {
          r.Valor(r.LinhaAtual, 77, r.TotaisRelatorio.mes.debito);
          r.Valor(r.LinhaAtual, 86, r.TotaisRelatorio.mes.credito);
          r.Valor(r.LinhaAtual, 95, r.TotaisRelatorio.mes.saldo);
          r.Valor(r.LinhaAtual, 109, r.TotaisRelatorio.mes.pago);
        } else {
          r.ValorFim(r.LinhaAtual, 68, r.TotaisRelatorio.mes.debito);
          r.ValorFim(r.LinhaAtual, 81, r.TotaisRelatorio.mes.credito);
          r.ValorFim(r.LinhaAtual, 94, r.TotaisRelatorio.mes.saldo);
        }
        ++r.LinhaAtual;
        if (r.LinhaAtual > 49) {
          r.rd.Novapagina();
          r.LinhaAtual = 1;
        } else {
          r.rd.LinhaH(r.LinhaAtual, 1, largura);
          ++r.LinhaAtual;
        }
      }
      r.TotaisRelatorio.mes = {};
      r.DataAgrupamento = m;
    }
    LinhaDetalhada(r, l, banco, true);
    ++r.LinhaAtual;
    r.Soma(l);
    if (r.LinhaAtual >= 50) nova_pagina();
  }
  r.Esq(r.LinhaAtual, 1, "FIM DOS LANCAMENTOS FUTUROS", banco ? fonte::Normal : kNegritoItalico);
  ++r.LinhaAtual;
  r.rd.LinhaH(r.LinhaAtual, 1, largura);
  ++r.LinhaAtual;
}

}  // namespace

// The row printers of the two detailed layouts: a block of ledger rows, its
// monthly subtotals and the period's future entries.
void ImprimeBancoDetalhado(RelatorioConta& r) { ImprimeDetalhado(r, true); }
void ImprimeLancLivreDetalhado(RelatorioConta& r) { ImprimeDetalhado(r, false); }

namespace {

// ---------------------------------------------------------------- consolidated

void TitulosConsolidado(Corrida& r, int l) {
  static const Coluna t[] = {{1, "DT LANC."}, {9, "|"},         {10, "DT VENCTO"}, {19, "|"},  {20, "DT PAGTO"},
                             {28, "|"},       {29, "N° DOCTO"}, {37, "|"},         {54, "DESCRICAO"}, {79, "|"},
                             {82, "DEBITOS"}, {90, "|"},        {92, "CREDITOS"},  {101, "|"}, {103, "VL PAGO"},
                             {111, "|"},      {113, "JUROS"}};
  for (const auto& c : t) r.Esq(l, c.col, c.texto, std::string(c.texto) == "|" ? fonte::Normal : fonte::Comp17);
}

// Like SubtotalDetalhado, this leaves LinhaAtual and the sums for the caller to update. The
// balance is not among the consolidated columns.
void SubtotalConsolidado(Corrida& r, int y) {
  r.Valor(y, 82, r.TotaisRelatorio.mes.debito);
  r.Esq(y, 90, "|");
  r.Valor(y, 93, r.TotaisRelatorio.mes.credito);
  r.Esq(y, 101, "|");
  r.Valor(y, 103, r.TotaisRelatorio.mes.pago);
  r.Esq(y, 111, "|");
  r.Valor(y, 110, r.TotaisRelatorio.mes.juros);
}

}  // namespace

std::string TextoPago(EstadoPago e) {
  switch (e) {
    case EstadoPago::Pagos:
      return "CONTAS PAGAS";
    case EstadoPago::NaoPagos:
      return "CONTAS NAO PAGAS";
    case EstadoPago::Todos:
      break;
  }
  return "TODAS AS CONTAS";
}

std::string TextoLado(LadoRelatorio l) {
  switch (l) {
    case LadoRelatorio::Debitos:
      return "RELAT. DE DEBITO";
    case LadoRelatorio::Creditos:
      return "RELAT. DE CREDITO";
    case LadoRelatorio::Todos:
      break;
  }
  return "RELAT. DE DEBITO E CREDITO";
}

// The time goes down to the second, so two reports with the same base in one second get the same
// name. With base "REL", 5 March 2024 at 14:07:09 gives "REL05032024140709.TXT".
std::string NomeArquivoRelatorio(const std::string& base, const DateTime& agora) {
  return base + FormatDateTimePattern(agora, "ddmmyyyy") + FormatDateTimePattern(agora, "hhnnss") + ".TXT";
}

// The `finance::` prefix is needed because this member hides the free function of the same name.
// The balance is the sum of the rows' own Saldo values, not credits less debits.
void TotaisConta::Soma(const LinhaRelatorio& l) {
  debito = finance::Soma(debito, l.Debito);
  credito = finance::Soma(credito, l.Credito);
  saldo = finance::Soma(saldo, l.Saldo);
  pago = finance::Soma(pago, l.ValorPagto);
  juros = finance::Soma(juros, l.Acrescimos);
}

void RelatorioConta::Esq(int l, int c, const std::string& t, TFonte f) { rd.ImpF(l, c, t, f); }
// Callers give the last column the text may fill, and ImpD is handed the one after it: 84 on an
// 84-column page becomes 85.
void RelatorioConta::Dir(int l, int c, const std::string& t, TFonte f) { rd.ImpD(l, c + 1, t, f); }
void RelatorioConta::Valor(int l, int c, double v) { rd.ImpF(l, c, FormataValor(v), fonte::Comp20); }
// Here `c` is the column where the amount ends, whereas in Valor it is where the amount starts, so
// the two cannot be swapped without changing the columns.
void RelatorioConta::ValorFim(int l, int c, double v) { Dir(l, c, FormataValor(v), fonte::Comp20); }
// Month breaks clear `mes` alone. `geral` runs on through them, which is why both are fed from the
// same row.
void RelatorioConta::Soma(const LinhaRelatorio& l) {
  TotaisRelatorio.geral.Soma(l);
  TotaisRelatorio.mes.Soma(l);
}

// Reads the current row without moving the cursor. Columns are looked up by name and may be
// absent, so ledger and future entries both fit; a missing text becomes empty and a missing amount
// zero.
LinhaRelatorio LinhaDe(const db::Dataset& q) {
  auto data = [&q](const char* campo) -> std::optional<Date> {
    const db::Field* f = q.FindField(campo);
    if (!f || f->IsNull()) return std::nullopt;
    return f->AsDate();
  };
  auto texto = [&q](const char* campo) {
    const db::Field* f = q.FindField(campo);
    return f && !f->IsNull() ? std::string(db::TrimRight(f->AsVariant().ToText())) : std::string();
  };
  LinhaRelatorio l;
  l.DataVencto = data("DataVencto").value_or(Date{});
  // Depends on DataVencto having been read just above: a row without a launch date is shown and
  // grouped under its due date.
  l.DataLanc = data("DataLanc").value_or(l.DataVencto);
  // Stays optional, since an unpaid row must be told apart: MesGrupo then falls back to the due
  // date and the printers leave the payment cell blank.
  l.DataPagto = data("DataPagto");
  l.NumDocumento = texto("NumDocumento");
  l.Descricao = texto("Descricao");
  l.Debito = Numero(q.FindField("Debito"));
  l.Credito = Numero(q.FindField("Credito"));
  l.Saldo = Numero(q.FindField("Saldo"));
  l.ValorPagto = Numero(q.FindField("ValorPagto"));
  l.Acrescimos = Numero(q.FindField("Acrescimos"));
  return l;
}

namespace {
// Every bank: for each row of the bank table in its order, letting the
// window repaint, the selection for that bank; the block it left on
// `ZQuery1` is printed, and `fecha` closes a bank that printed any.
void CadaBanco(RelatorioConta& r, const std::function<void()>& seleciona, void (*imprime)(RelatorioConta&),
               const std::function<void()>& fecha) {
  // Without a bank table nothing is selected or printed.
  if (!r.Bancos) return;
  if (!r.Bancos->Active()) r.Bancos->Open();
  // The cursor of this loop is also what TituloBanco and NumBancoAtual read, so `seleciona` and
  // the printers must leave it where it is.
  for (r.Bancos->First(); !r.Bancos->Eof(); r.Bancos->Next()) {
    if (r.o.repintar) r.o.repintar();
    // Remembered so that a selection which printed its own blocks is not printed twice. The state
    // of `ZQuery1` alone would not tell, as a printer can leave its future entries there. If the
    // count is 4 and still 4 after the selection, the block is printed here and makes it 5.
    const int antes = r.BlocosImpressos;
    seleciona();
    // A registry loop prints each of its selections as it goes; a single
    // selection is left on `ZQuery1` for the bank's block.
    if (r.BlocosImpressos == antes && r.ZQuery1->Active() && !r.ZQuery1->IsEmpty()) {
      r.ZQuery1->First();
      imprime(r);
    }
    // A bank without rows leaves the counter as it was and gets neither totals nor a page change.
    if (r.BlocosImpressos > antes) fecha();
  }
}
}  // namespace

void GerarRelatLancLivreSimples(RelatorioConta& r, const std::function<void()>& seleciona) {
  TRDprint& rd = r.rd;
  const OpcoesRelConta& o = r.o;
  Prepara(rd, 70, 84);
  rd.Imp(1, 1, "EMPRESA: " + o.empresa);
  rd.Imp(2, 1, "BALANCETE FINANCEIRO - LANÇAMENTO LIVRE");
  rd.Imp(3, 1, TextoPago(o.pago));
  r.Dir(3, 84, TextoLado(o.lado));
  rd.Imp(4, 1, "Referente ao periodo de: " + o.de + " até " + o.ate);
  r.TotaisRelatorio = {};
  r.LinhaAtual = 5;
  seleciona();
  rd.LinhaH(r.LinhaAtual, 62, 84);
  r.Valor(r.LinhaAtual + 1, 62, r.TotaisRelatorio.geral.debito);
  r.Valor(r.LinhaAtual + 1, 73, r.TotaisRelatorio.geral.credito);
}

void GerarRelatBancoSimples(RelatorioConta& r, const std::string& titulo_banco,
                            const std::function<void()>& seleciona) {
  TRDprint& rd = r.rd;
  const OpcoesRelConta& o = r.o;
  Prepara(rd, 70, 84);
  rd.Imp(1, 1, "EMPRESA: " + o.empresa);
  rd.Imp(3, 1, r.TodosBancos ? std::string("BALANCETE FINANCEIRO - TODOS OS BANCO")
                             : "BALANCETE FINANCEIRO - BANCO SELECIONADO - " + titulo_banco);
  rd.LinhaH(4, 1, 84);
  rd.Imp(5, 1, TextoPago(o.pago));
  r.Dir(5, 84, TextoLado(o.lado));
  rd.Imp(7, 1, "Referente ao periodo de: " + o.de + " até " + o.ate);
  r.TotaisRelatorio = {};
  r.LinhaAtual = 8;
  // With one bank the totals close the report and no further page is opened.
  if (!r.TodosBancos) {
    seleciona();
    rd.LinhaH(r.LinhaAtual, 61, 84);
    r.Valor(r.LinhaAtual + 1, 64, r.TotaisRelatorio.geral.debito);
    r.Valor(r.LinhaAtual + 1, 74, r.TotaisRelatorio.geral.credito);
    return;
  }
  // Closes each bank that printed something. The next bank's block draws no titles and clears no
  // sums, as it is not the first, so both are done here for it, after the finished bank's totals
  // are out.
  CadaBanco(r, seleciona, &ImprimeBancoSimples, [&] {
    rd.LinhaH(r.LinhaAtual, 61, 84);
    r.Valor(r.LinhaAtual + 1, 64, r.TotaisRelatorio.geral.debito);
    r.Valor(r.LinhaAtual + 1, 74, r.TotaisRelatorio.geral.credito);
    rd.Novapagina();
    TitulosSimples(r, 1);
    rd.LinhaH(2, 1, 84);
    r.LinhaAtual = 3;
    r.TotaisRelatorio.geral = {};
    r.TotaisRelatorio.mes = {};
  });
}

void GerarRelatLancLivreDetalhado(RelatorioConta& r, const std::function<void()>& seleciona) {
  TRDprint& rd = r.rd;
  const OpcoesRelConta& o = r.o;
  Prepara(rd, 50, 120);
  rd.Imp(1, 1, "EMPRESA: " + o.empresa);
  rd.Imp(2, 1, "BALANCETE FINANCEIRO - LANÇAMENTO LIVRE");
  rd.Imp(3, 1, TextoPago(o.pago));
  rd.Imp(4, 1, TextoLado(o.lado));
  // The sums are not reset here; the first block does that in ImprimeDetalhado. This layout ends
  // with monthly subtotals and has no grand total.
  r.LinhaAtual = 5;
  seleciona();
}

void GerarRelatBancoDetalhado(RelatorioConta& r, const std::string& titulo_banco,
                              const std::function<void()>& seleciona) {
  TRDprint& rd = r.rd;
  const OpcoesRelConta& o = r.o;
  Prepara(rd, 50, 119);
  rd.Imp(1, 1, "EMPRESA: " + o.empresa);
  rd.Imp(3, 1, r.TodosBancos ? std::string("BALANCETE FINANCEIRO - TODOS OS BANCO")
                             : "BALANCETE FINANCEIRO - BANCO SELECIONADO - " + titulo_banco);
  rd.LinhaH(4, 1, 119);
  rd.Imp(5, 1, TextoPago(o.pago));
  r.Dir(5, 119, TextoLado(o.lado));
  rd.Imp(7, 1, "Referente ao periodo de : " + o.de + " até " + o.ate);
  r.LinhaAtual = 7;
  if (!r.TodosBancos) {
    seleciona();
    return;
  }
  // Only the page is changed between banks, as this layout prints no grand total for a bank.
  CadaBanco(r, seleciona, &ImprimeBancoDetalhado, [&] {
    rd.Novapagina();
    r.LinhaAtual = 1;
  });
}

namespace {
// The consolidated rows of the period with their monthly subtotals, then the
// future entries.
void ImprimeConsolidado(Corrida& r, const ConsultaConsolidado& consulta) {
  TRDprint& rd = r.rd;
  const OpcoesRelConta& o = r.o;
  BlocoBanco tudo;
  tudo.linhas = consulta.lancamentos();
  auto nova_pagina = [&] {
    rd.Novapagina();
    TitulosConsolidado(r, 1);
    rd.LinhaH(2, 1, 119);
    r.LinhaAtual = 3;
  };
  const TFonte t = fonte::Comp17;
  // An empty period skips the titles and keeps LinhaAtual at 4, so the subtotal below still comes
  // out, directly under the heading.
  if (!tudo.linhas.empty()) {
    rd.LinhaH(4, 1, 119);
    TitulosConsolidado(r, 5);
    rd.LinhaH(6, 1, 119);
    r.LinhaAtual = 7;
    r.DataAgrupamento = MesGrupo(tudo.linhas.front(), o.ordem, false);
    for (const auto& l : tudo.linhas) {
      if (r.o.repintar) r.o.repintar();
      if (const int m = MesGrupo(l, o.ordem, false); m != r.DataAgrupamento) {
        rd.LinhaH(r.LinhaAtual, 79, 119);
        ++r.LinhaAtual;
        SubtotalConsolidado(r, r.LinhaAtual);
        ++r.LinhaAtual;
        rd.LinhaH(r.LinhaAtual, 1, 119);
        ++r.LinhaAtual;
        r.TotaisRelatorio.mes = {};
        r.DataAgrupamento = m;
      }
      // The check after each row does not cover the three lines of a month break: one starting on
      // 47 ends on 49 and leaves 50, so the new month's first row has to move to the next page.
      if (r.LinhaAtual >= 50) nova_pagina();
      const int y = r.LinhaAtual;
      r.Esq(y, 1, Curta(l.DataLanc), t);
      r.Esq(y, 9, "|");
      r.Esq(y, 10, Curta(l.DataVencto), t);
      r.Esq(y, 19, "|");
      if (l.DataPagto) r.Esq(y, 20, Curta(*l.DataPagto), t);
      r.Esq(y, 28, "|");
      r.Esq(y, 29, Corta(l.NumDocumento, 8), t);
      r.Esq(y, 37, "|");
      r.Esq(y, 38, Corta(l.Descricao, 41), t);
      r.Esq(y, 79, "|");
      r.Valor(y, 82, l.Debito);
      r.Esq(y, 90, "|");
      r.Valor(y, 93, l.Credito);
      r.Esq(y, 101, "|");
      r.Valor(y, 103, l.ValorPagto);
      r.Esq(y, 111, "|");
      r.Valor(y, 110, l.Acrescimos);
      ++r.LinhaAtual;
      r.Soma(l);
      if (r.LinhaAtual >= 50) nova_pagina();
    }
  }
  // The last month, also for an empty period.
  if (r.LinhaAtual > 49) {
    rd.Novapagina();
    rd.LinhaH(1, 79, 119);
    SubtotalConsolidado(r, 2);
    rd.LinhaH(3, 1, 119);
    r.LinhaAtual = 4;
  } else {
    rd.LinhaH(r.LinhaAtual, 79, 119);
    ++r.LinhaAtual;
    SubtotalConsolidado(r, r.LinhaAtual);
    ++r.LinhaAtual;
    // From 47 the closing rule still fits on 49; from 48 the amounts take 49 and the rule is left
    // out. Both cases reach 50 and turn the page.
    if (r.LinhaAtual <= 49) {
      rd.LinhaH(r.LinhaAtual, 1, 119);
      ++r.LinhaAtual;
    }
    if (r.LinhaAtual == 50) {
      rd.Novapagina();
      r.LinhaAtual = 1;
    }
  }
  r.TotaisRelatorio.mes = {};
  // The future entries are asked for only after the ledger rows and their last subtotal are
  // printed, so the two callbacks run one after the other, in this order.
  tudo.futuros = consulta.futuros();
  if (!tudo.futuros.empty()) {
    rd.Novapagina();
    rd.ImpF(1, 1, "LANCAMENTOS FUTUROS", kNegritoItalico);
    rd.ImpF(3, 1, "RELATORIO CONSOLIDADO", kNegritoItalico);
    TitulosConsolidado(r, 5);
    rd.LinhaH(6, 1, 119);
    r.LinhaAtual = 7;
    for (const auto& l : tudo.futuros) {
      if (const int m = MesGrupo(l, o.ordem, true); m != r.DataAgrupamento) {
        if (r.LinhaAtual > 49) {
          rd.Novapagina();
          r.Valor(1, 82, r.TotaisRelatorio.mes.debito);
          r.Valor(1, 93, r.TotaisRelatorio.mes.credito);
          rd.LinhaH(2, 1, 119);
          r.LinhaAtual = 3;
        } else {
          rd.LinhaH(r.LinhaAtual, 79, 119);
          ++r.LinhaAtual;
          r.Valor(r.LinhaAtual, 82, r.TotaisRelatorio.mes.debito);
          r.Esq(r.LinhaAtual, 90, "|");
          r.Valor(r.LinhaAtual, 93, r.TotaisRelatorio.mes.credito);
          ++r.LinhaAtual;
          if (r.LinhaAtual > 49) {
            rd.Novapagina();
            r.LinhaAtual = 1;
          } else {
            rd.LinhaH(r.LinhaAtual, 1, 119);
            ++r.LinhaAtual;
          }
        }
        r.TotaisRelatorio.mes = {};
        r.DataAgrupamento = m;
      }
      const int y = r.LinhaAtual;
      r.Esq(y, 1, Longa(l.DataLanc), t);
      r.Esq(y, 10, Longa(l.DataVencto), t);
      // Future entries stop at the bar in 101: paid amount and interest are not printed for them.
      for (int c : {9, 19, 28, 37, 79, 90, 101}) r.Esq(y, c, "|");
      r.Esq(y, 20, std::string(8, ' '));
      r.Esq(y, 29, Corta(l.NumDocumento, 8), t);
      r.Esq(y, 38, Corta(l.Descricao, 41), t);
      r.Valor(y, 82, l.Debito);
      r.Valor(y, 93, l.Credito);
      ++r.LinhaAtual;
      r.Soma(l);
      // Turning the page straight after the row keeps room for the end line and the rule below it,
      // which go on 49 and 50 at the latest.
      if (r.LinhaAtual >= 50) nova_pagina();
    }
    rd.ImpF(r.LinhaAtual, 1, "FIM DOS LANCAMENTOS FUTUROS", kNegritoItalico);
    rd.LinhaH(r.LinhaAtual + 1, 1, 119);
  }
}
}  // namespace

// Serves callers that already hold the rows. The lambdas keep a reference to `tudo` and hand out
// copies of its lists; this holds because the callbacks are used only while the call runs.
void GerarRelatConsolidado(TRDprint& rd, const OpcoesRelConta& o, const BlocoBanco& tudo) {
  GerarRelatConsolidado(rd, o, ConsultaConsolidado{[&tudo] { return tudo.linhas; }, [&tudo] { return tudo.futuros; }});
}

void GerarRelatConsolidado(TRDprint& rd, const OpcoesRelConta& o, const ConsultaConsolidado& consulta) {
  Prepara(rd, 50, 119);
  // This run is built from the printer and the options alone; its rows come from `consulta`, so it
  // does not go through `ZQuery1` or the bank table as the other reports do.
  RelatorioConta r{rd, o};
  rd.Imp(1, 1, "EMPRESA: " + o.empresa);
  rd.ImpF(2, 1, "RELATORIO CONSOLIDADO", kNegritoItalico);
  rd.Imp(3, 1, "Referente ao periodo de: " + o.de + " até " + o.ate);
  r.LinhaAtual = 4;
  ImprimeConsolidado(r, consulta);
}

}  // namespace quinvo::finance
