#pragma once
// The text reports of the current account (simple, detailed and
// consolidated), printed on a text-report component from rows already
// selected: one block of ledger rows per bank (or the free ledger) and the
// period's future entries.
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "finance/ledger/chart_reports.h"
#include "platform/base/datetime.h"
#include "platform/report/text_grid.h"

namespace quinvo::finance {

struct LinhaRelatorio {
  Date DataLanc, DataVencto;
  std::optional<Date> DataPagto;
  std::string NumDocumento, Descricao;
  double Debito = 0, Credito = 0, Saldo = 0, ValorPagto = 0, Acrescimos = 0;
};

enum class LadoRelatorio { Debitos, Creditos, Todos };

struct OpcoesRelConta {
  std::string empresa;
  std::string de, ate;  // the period as typed
  EstadoPago pago = EstadoPago::Todos;
  LadoRelatorio lado = LadoRelatorio::Todos;
  int ordem = -1;  // position in the order list
  // Lets the window repaint; the detailed and consolidated reports call it
  // once per ledger row.
  std::function<void()> repintar;
};

struct BlocoBanco {
  std::string CodBanco, Banco;
  std::vector<LinhaRelatorio> linhas;
  std::vector<LinhaRelatorio> futuros;  // printed only after ledger rows
  // Every-bank reports: the block is another selection of the bank of the
  // block before it; the bank is closed after its last block.
  bool same_bank = false;
};

// The texts of the headers.
std::string TextoPago(EstadoPago e);       // "CONTAS PAGAS", "CONTAS NAO PAGAS", "TODAS AS CONTAS"
std::string TextoLado(LadoRelatorio l);    // "RELAT. DE DEBITO", ...

// "RelatBancoAnalitico" + 28122026 + 004500 + ".TXT".
std::string NomeArquivoRelatorio(const std::string& base, const DateTime& agora);

// Each report sets the component's page, opens it and prints; the caller
// writes the text file when asked and closes it (the preview).
// Every block is one selection that returned rows (one expense, revenue or
// client of a registry loop, or the whole selection), printed one after the
// other; only the first block of the report opens the ledger section.
// Simple layout (84 columns, 70 lines). `titulo_banco` is the bank lookup's
// text for one bank; `todos` for every bank (the blocks of each bank with
// rows, then the bank closed).
void GerarRelatLancLivreSimples(report::TRDprint& rd, const OpcoesRelConta& o, const std::vector<BlocoBanco>& blocos);
void GerarRelatBancoSimples(report::TRDprint& rd, const OpcoesRelConta& o, bool todos, const std::string& titulo_banco,
                       const std::vector<BlocoBanco>& blocos);
// Detailed layout (50 lines; 120 columns free, 119 banks); `titulo_banco` and
// `todos` as in the simple layout.
void GerarRelatLancLivreDetalhado(report::TRDprint& rd, const OpcoesRelConta& o, const std::vector<BlocoBanco>& blocos);
void GerarRelatBancoDetalhado(report::TRDprint& rd, const OpcoesRelConta& o, bool todos,
                              const std::string& titulo_banco, const std::vector<BlocoBanco>& blocos);
// Consolidated (119 columns, 50 lines): every ledger row of the company and
// every future entry, each list queried when the report comes to it (the
// ledger rows after the header, the future entries after their subtotal).
struct ConsultaConsolidado {
  std::function<std::vector<LinhaRelatorio>()> lancamentos, futuros;
};
void GerarRelatConsolidado(report::TRDprint& rd, const OpcoesRelConta& o, const ConsultaConsolidado& consulta);
// The same over rows already at hand.
void GerarRelatConsolidado(report::TRDprint& rd, const OpcoesRelConta& o, const BlocoBanco& tudo);

}  // namespace quinvo::finance
