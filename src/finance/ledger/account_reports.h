#pragma once
// The text reports of the current account (simple, detailed and
// consolidated), printed on a text-report component: the bank and free
// reports print the blocks of ledger entries the menu's selection opens on
// the data module's general query, each followed by the period's future
// entries.
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "finance/ledger/chart_reports.h"
#include "platform/base/datetime.h"
#include "platform/db/query.h"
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
};

// The texts of the headers.
std::string TextoPago(EstadoPago e);       // "CONTAS PAGAS", "CONTAS NAO PAGAS", "TODAS AS CONTAS"
std::string TextoLado(LadoRelatorio l);    // "RELAT. DE DEBITO", ...

// "RelatBancoAnalitico" + 28122026 + 004500 + ".TXT".
std::string NomeArquivoRelatorio(const std::string& base, const DateTime& agora);

struct TotaisConta {
  double debito = 0, credito = 0, saldo = 0, pago = 0, juros = 0;
  void Soma(const LinhaRelatorio& l);
};
struct TotaisDoRelatorio {
  TotaisConta geral{}, mes{};
};

// The state of one report run, shared by the report routine, the menu's
// selection and the row printers: the component, the data module's general
// query `ZQuery1` (a block's entries, then its future entries), the bank
// table whose current row is the bank being printed (none for the free
// ledger), the current line, the grand and monthly totals and the month
// (year * 100 + month) of the current row's grouping date.
struct RelatorioConta {
  report::TRDprint& rd;
  const OpcoesRelConta& o;
  db::Query* ZQuery1 = nullptr;
  db::Dataset* Bancos = nullptr;
  int CodEmpresa = 0;
  bool TodosBancos = false;  // "Todos os Bancos"
  // The period as the selection converted it; the future entries use it.
  Date de{}, ate{};
  int LinhaAtual = 1;
  TotaisDoRelatorio TotaisRelatorio{};
  int DataAgrupamento = 0;
  bool primeiro_bloco = true;  // the first block of the report opens the ledger section
  int BlocosImpressos = 0;

  void Esq(int l, int c, const std::string& t, report::TFonte f = report::fonte::Normal);
  void Dir(int l, int c, const std::string& t, report::TFonte f = report::fonte::Normal);
  void Valor(int l, int c, double v);
  void ValorFim(int l, int c, double v);
  void Soma(const LinhaRelatorio& l);
};

// The row of a dataset of ledger or future entries.
LinhaRelatorio LinhaDe(const db::Dataset& q);

// The row printers: called with `ZQuery1` open on a block of ledger entries
// and positioned on its first row, they print the block and the period's
// future entries, which they read on `ZQuery1`, leaving it on them.
void ImprimeBancoSimples(RelatorioConta& r);
void ImprimeLancLivreSimples(RelatorioConta& r);
void ImprimeBancoDetalhado(RelatorioConta& r);
void ImprimeLancLivreDetalhado(RelatorioConta& r);

// The report routines: each sets the component's page, opens it, prints its
// header and runs `seleciona` (the menu's selection of the side the report
// reads), which calls the row printer for each block with rows; the caller
// writes the text file when asked and closes it (the preview). For every
// bank the routine walks the bank table, runs the selection for each bank
// and prints the block the selection left on `ZQuery1`. `titulo_banco` is
// the bank lookup's text for one bank.
void GerarRelatLancLivreSimples(RelatorioConta& r, const std::function<void()>& seleciona);
void GerarRelatBancoSimples(RelatorioConta& r, const std::string& titulo_banco, const std::function<void()>& seleciona);
void GerarRelatLancLivreDetalhado(RelatorioConta& r, const std::function<void()>& seleciona);
void GerarRelatBancoDetalhado(RelatorioConta& r, const std::string& titulo_banco,
                              const std::function<void()>& seleciona);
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
