/*
 * Turns query results into paged text reports. A menu function reads all its rows first and stops
 * with a message if there are none, so the print engine is opened only when something can be
 * printed. The rows then become plain structures, and the layout function hands a header and a row
 * drawer to one shared pager, which opens the engine and breaks the pages. Closing is left to the
 * menu function, after the wait scope has ended.
 */
#include "system_tools/menu_reports.h"

#include <functional>

#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "platform/base/convert.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"

namespace quinvo::system_tools {

namespace {

constexpr int kLinhas = 50, kColunas = 117, kPrimeiraLinha = 6;

// Rows from line 6 to 50, the header again on every new page.
template <class Row>
void Paginado(report::TRDprint& r, const std::vector<Row>& rows, const std::function<void()>& header,
              const std::function<void(int linha, const Row&)>& line) {
  r.Abrir();
  header();
  int linha = kPrimeiraLinha;
  for (const Row& row : rows) {
    // Tested before a row is drawn, not after, so exactly 45 rows leave no last page with a header
    // alone. An empty list would still print one header.
    if (linha > kLinhas) {
      r.Novapagina();
      header();
      linha = kPrimeiraLinha;
    }
    line(linha++, row);
  }
}

std::vector<std::vector<db::Value>> Rows(db::Connection& conn, const std::string& sql,
                                         const std::vector<db::Value>& args) {
  auto st = conn.Prepare(sql);
  // Parameters are numbered from 0 here, so `args` must follow the order of the "?" marks.
  for (size_t i = 0; i < args.size(); ++i) st->Bind(static_cast<int>(i), args[i]);
  st->Execute();
  std::vector<std::vector<db::Value>> out;
  std::vector<db::Value> r;
  while (st->Fetch(r)) out.push_back(r);
  return out;
}

// NULL becomes an empty cell, and only values of kind Date take the date format; other kinds keep
// their own text.
std::string Text(const db::Value& v) {
  if (v.IsNull()) return {};
  if (v.kind() == db::Value::Kind::Date) return convert::FormatDate(v.GetDate());
  return v.ToText();
}

}  // namespace

void PreparaRelatorioMenu(report::TRDprint& r, int linhas, int colunas) {
  r.TamanhoQteLinhas = linhas;
  r.TamanhoQteColunas = colunas;
  r.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  r.UsaGerenciadorImpr = true;
  r.OpcoesPreview.Preview = true;
  r.OpcoesPreview.PaginaZebrada = false;
  r.OpcoesPreview.Remalina = false;
}

void ImprimeNFCanceladas(report::TRDprint& r, const std::string& empresa, const Date& de, const Date& ate,
                         const std::vector<NotaCancelada>& notas) {
  // The settings must be in place before Paginado, which calls Abrir at once.
  PreparaRelatorioMenu(r, kLinhas, kColunas);
  r.Titulo = "Relatório de Notas Fiscais Canceladas";
  Paginado<NotaCancelada>(
      r, notas,
      [&] {
        r.Imp(1, 1, "Empresa: " + empresa);
        r.Imp(2, 1,
              "Relatório de Notas Fiscais Canceladas do período de: " + convert::FormatDate(de) + " até " +
                  convert::FormatDate(ate));
        r.LinhaH(3, 1, kColunas);
        r.Imp(4, 1, "N° Nota Fiscal");
        // The title fills columns 1 to 14, so the bar stands at 15; the row drawer must use the
        // same columns or the bars no longer line up.
        r.Imp(4, 15, "|");
        r.Imp(4, 16, "Dt Emissão");
        r.LinhaH(5, 1, kColunas);
      },
      [&](int linha, const NotaCancelada& n) {
        r.Imp(linha, 1, n.numero);
        r.Imp(linha, 15, "|");
        r.Imp(linha, 16, convert::FormatDate(n.emissao));
      });
}

void ImprimeNumerosInutilizados(report::TRDprint& r, const std::string& empresa,
                                const std::vector<NumeroInutilizado>& numeros) {
  PreparaRelatorioMenu(r, kLinhas, kColunas);
  r.Titulo = "Relatório de Números Inutilizados";
  Paginado<NumeroInutilizado>(
      r, numeros,
      [&] {
        r.Imp(1, 1, "Empresa: " + empresa);
        r.Imp(2, 1, "Relatório de Números Inutilizados");
        r.LinhaH(3, 1, kColunas);
        // Each title exactly fills the space before its bar: 17 characters from column 1 to the
        // bar at 18, 18 from 19 to 37, and 19 from 38 to 57. Moving one means moving its bar and
        // the matching row columns.
        r.Imp(4, 1, "N° Inutilizado De");
        r.Imp(4, 18, "|");
        r.Imp(4, 19, "N° Inutilizado Até");
        r.Imp(4, 37, "|");
        r.Imp(4, 38, "Número do Protocolo");
        r.Imp(4, 57, "|");
        r.Imp(4, 58, "Data Inutilização");
        r.LinhaH(5, 1, kColunas);
      },
      [&](int linha, const NumeroInutilizado& n) {
        r.Imp(linha, 1, n.de);
        r.Imp(linha, 18, "|");
        r.Imp(linha, 19, n.ate);
        r.Imp(linha, 37, "|");
        r.Imp(linha, 38, n.protocolo);
        r.Imp(linha, 57, "|");
        r.Imp(linha, 58, n.data);
      });
}

void RelatorioNFCanceladas(db::Connection& conn, int empresa, const std::string& texto_empresa,
                           report::TRDprint& r) {
  // Declared before the form is created, so the form is released on every way out, including an
  // exception from the query or the printing.
  struct Frees {
    ~Frees() { core::LiberaPeriodoForm1(); }
  } frees;
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  periodo->ShowModal();
  core::PeriodoLido p = core::LePeriodo(*periodo);
  // An error in the typed period is shown to the user; a period simply not given ends the report
  // silently.
  if (!p.erro.empty()) {
    ui::ShowMessage(p.erro);
    return;
  }
  if (!p.informado) return;
  const Date de{p.inicio.year(), p.inicio.month(), p.inicio.day()};
  const Date ate{p.fim.year(), p.fim.month(), p.fim.day()};
  // "between" takes in both ends, so invoices of the first and the last day are listed.
  auto rows = Rows(conn,
                   "select NumeroNFe, DataEmissao from Vendas where CodEmpresa = ? and DataEmissao between ? and ? "
                   "and Situacao = 'C' order by DataEmissao, NumeroNFe",
                   {empresa, de, ate});
  if (rows.empty()) {
    ui::ShowMessage(kSemNFCanceladas);
    return;
  }
  std::vector<NotaCancelada> notas;
  for (const auto& row : rows) notas.push_back({Text(row[0]), row[1].IsNull() ? Date{} : row[1].ToDate()});
  {
    // The inner block ends the wait scope before Fechar, so that it is not still active when the
    // preview appears.
    core::TEsperaScope espera;
    ImprimeNFCanceladas(r, texto_empresa, de, ate, notas);
  }
  r.Fechar();
}

void RelatorioNumerosInutilizados(db::Connection& conn, const std::string& texto_empresa, report::TRDprint& r) {
  auto rows = Rows(conn, "select NumeroDe, NumeroAte, Protocolo, DataInutil from NumeroInutil", {});
  if (rows.empty()) {
    ui::ShowMessage(kSemInutilizados);
    return;
  }
  std::vector<NumeroInutilizado> numeros;
  // All four fields are kept as text, so the date is already formatted here and a NULL one prints
  // blank.
  for (const auto& row : rows) numeros.push_back({Text(row[0]), Text(row[1]), Text(row[2]), Text(row[3])});
  {
    core::TEsperaScope espera;
    ImprimeNumerosInutilizados(r, texto_empresa, numeros);
  }
  r.Fechar();
}

}  // namespace quinvo::system_tools
