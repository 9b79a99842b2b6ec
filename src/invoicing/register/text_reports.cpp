/*
 * Prints three reports line by line on a text grid, opening a new page whenever the counter passes
 * `kLinhasPagina`. The engine must first go through `PreparaRelatorioTexto`. The history report is
 * put together by the caller, who passes the same line counter to the heading and to each sale,
 * while the two totals reports keep their own counter and print everything in one call. Headings
 * appear on the first page only.
 */
#include "invoicing/register/text_reports.h"

#include <algorithm>

#include "platform/base/convert.h"

namespace quinvo::invoicing::registro {

void PreparaRelatorioTexto(report::TRDprint& rd, int colunas) {
  rd.TamanhoQteLinhas = kLinhasPagina;
  rd.TamanhoQteColunas = colunas;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S10cpp;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.OpcoesPreview.Remalina = false;
  // Opened last, once the page size, font and preview options are set.
  rd.Abrir();
}

// Overwrites whatever the counter held and opens no page, so it belongs at the start of a fresh
// one.
void CabecalhoHistorico(report::TRDprint& rd, const std::string& empresa, int& linha) {
  rd.Imp(1, 1, "Empresa: " + empresa);
  rd.Imp(2, 1, "Histórico de Vendas até se tornar NF");
  rd.LinhaH(3, 1, 84);
  linha = 4;
}

// The separator does not advance `linha`, so the caller adds 1 before the next sale. On return the
// counter is between 2 and 71, or 1 when the last history line filled the page.
void ImprimirHistoricoVenda(report::TRDprint& rd, int& linha, const std::string& nome, int numero_venda,
                            const std::string& numero_nf, const std::vector<HistoricoVenda>& historico,
                            const std::function<void()>& mensagens) {
  // Changes the caller's counter through the reference, so the next sale goes on from the new
  // page.
  auto nova_pagina = [&] {
    rd.Novapagina();
    linha = 1;
  };
  if (linha > kLinhasPagina) nova_pagina();
  rd.Imp(linha, 1, "Cliente: " + nome + " - N° Venda: " + std::to_string(numero_venda));
  ++linha;
  for (const HistoricoVenda& h : historico) {
    // The callback is optional, and calling an empty `std::function` would throw.
    if (mensagens) mensagens();
    if (linha > kLinhasPagina) nova_pagina();
    std::string texto = "Data: " + convert::FormatDate(h.Data) + " - Situação: " + h.Situacao;
    if (h.Situacao == "NF" || h.Situacao == "NFC" || h.Situacao == "C") texto += " - N° NF: " + numero_nf;
    rd.Imp(linha, 1, texto);
    ++linha;
    if (linha > kLinhasPagina) nova_pagina();
  }
  if (linha <= kLinhasPagina) rd.Imp(linha, 1, std::string(83, '-'));
}

void ImprimirTotalPISCOFINS(report::TRDprint& rd, const std::string& empresa, const std::string& periodo,
                            const std::vector<TotalCFOP>& totais) {
  rd.Imp(1, 1, "Empresa: " + empresa);
  rd.Imp(2, 1, "Relatório de Total PIS/COFINS por CFOP - Período de: " + periodo);
  rd.LinhaH(3, 1, 84);
  int linha = 4;
  // Absent amounts print as zero here, although the totals keep them apart.
  auto v = [](const std::optional<double>& x) { return report::FormatMask("###,##0.000", x.value_or(0)); };
  for (const TotalCFOP& t : totais) {
    for (const std::string& texto :
         {"CFOP: " + t.CFOP, "Total PIS: R$ " + v(t.ValorPIS), "Total COFINS: R$ " + v(t.ValorCOFINS),
          "Total PIS ST: R$ " + v(t.ValorPISST), "Total COFINS ST: R$ " + v(t.ValorCOFINSST),
          "Total GERAL: R$ " + v(t.ValorTotal), std::string(83, '-')}) {
      if (linha > kLinhasPagina) {
        rd.Novapagina();
        linha = 1;
      }
      rd.Imp(linha++, 1, texto);
    }
  }
}

void ImprimirTotalGrupos(report::TRDprint& rd, const std::string& empresa, const std::string& periodo,
                         const std::string& grupo, const std::string& cfop, const std::vector<TotalProduto>& totais) {
  rd.Imp(1, 1, "Empresa: " + empresa);
  rd.Imp(2, 1, "Relatório de Total Grupos por CFOP - Período de: " + periodo);
  rd.Imp(4, 1, "Cod. Grupo: " + grupo);
  rd.Imp(5, 1, "CFOP: " + cfop);
  rd.LinhaH(6, 1, 84);
  int linha = 7;
  auto pagina = [&] {
    if (linha > kLinhasPagina) {
      rd.Novapagina();
      linha = 1;
    }
  };
  for (const TotalProduto& t : totais) {
    pagina();
    rd.Imp(linha++, 1, "Cod. Produto: " + t.CodProduto);
    pagina();
    rd.Imp(linha++, 1, "Valor Total " + report::FormatMask("0.00", t.ValorTotal));
    pagina();
    rd.LinhaH(linha++, 1, 84);
  }
}

}  // namespace quinvo::invoicing::registro
