#pragma once
// The rules of the outgoing-invoice register's listing: which sales of a
// period become rows of the work table NFSaida, of which kind, with which
// values, and what they add to the register totals. Plain values in,
// results out; the queries live in data/register_listing.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::invoicing::registro {

// The kinds of the register's "Tipo de NF" box. Outro is any other text
// typed into it: its listing queries the exit sales and lists none.
enum class TipoListagem { CTE, Entrada, Saida, Servico, Recibo, Outro };
// "CTE", "ENTRADA", "SAÍDA", "SERVIÇO", "RECIBO"; nothing for another text.
std::optional<TipoListagem> TipoDaCaixa(std::string_view texto);
// The goods list (CT-e, entry and exit NF-e) or the services list.
inline bool ListaDeMercadorias(TipoListagem t) {
  return t == TipoListagem::CTE || t == TipoListagem::Entrada || t == TipoListagem::Saida;
}

// The register's filters.
struct FiltrosListagem {
  int cod_empresa = 0;
  Date de, ate;
  std::string ordem;  // "DATA EMISSÃO", "N° NOTA FISCAL", "RAZÃO SOCIAL"
  TipoListagem tipo = TipoListagem::Saida;
  std::optional<int> cliente;  // "Selecionar um cliente" with a chosen client
};

// The sales query of the filters: its lines and its positional values
// (:Par0, :Par1, ...), as texts, integers or dates.
struct ConsultaVendas {
  std::vector<std::string> linhas;
  struct Valor {
    enum { Texto, Inteiro, Data } tipo = Texto;
    std::string texto;
    int inteiro = 0;
    Date data;
  };
  std::vector<Valor> valores;
  std::string Texto() const;  // the lines joined by blanks
};
ConsultaVendas MontaConsultaVendas(const FiltrosListagem& f);

// A CFOP is in a list written with or without the dot after its first digit.
bool CFOPRemessa(std::string_view cfop);
bool CFOPRetorno(std::string_view cfop);
bool CFOPDevolucao(std::string_view cfop);
// 3930 and every code of the three lists above.
bool CFOPNaoReceita(std::string_view cfop);

// One sale of the sales query. Empty columns are nothing; a document number
// of 0 counts as none.
struct VendaListada {
  int NumeroVenda = 0;
  int NumeroCli = 0;
  Date DataEmissao;
  std::optional<Date> DataSaida;  // nothing for the zero date
  std::optional<long long> NumeroNF, NumeroNFe, NumeroNFSe, NumeroCTe;
  std::string Nome;
  std::string Situacao;
  std::optional<double> TotalProd, TotalGeral, TotalICMS, BaseCalcICMS, TotalICMSSB, TotalIPI, TotalPIS, TotalCOFINS,
      TotalISS, TotalServ, ValorFrete;
};

struct ItemVendido {
  std::string SitTributaria, CFOP;
  std::optional<double> ValorTotalItem;
  double ValorIPI = 0, ValorICMS = 0;
};

struct ParcelaVenda {
  std::string Pago;
  std::optional<Date> VencimentoFat;
  double ValorPagto = 0, ValorFat = 0;
};

// What the listing reads of a sale besides its header.
struct DetalhesVenda {
  std::string cfop;          // CodFiscalOP of its VendasCodFiscalOP row, raw
  std::string forma_pagto;   // its first VendasFaturaFormaPagto row
  std::vector<ItemVendido> itens;  // read only when PrecisaItens says so
  std::vector<ParcelaVenda> parcelas;
};

// The settings the rules switch on.
struct ContextoListagem {
  TipoListagem tipo = TipoListagem::Saida;
  int cod_empresa = 0;
  Date ate;                        // the period's end ("até")
  std::string regime;              // company settings field 41
  std::string exibir_modulos;      // "JX" for that edition
  std::string exibir_tot_todas_nfs;  // "Sim", "Não" or anything else
  bool RegimeComICMS() const { return !regime.empty() && (regime[0] == '2' || regime[0] == '3'); }
};

// One row of NFSaida; nothing is written as NULL.
struct LinhaNFSaida {
  int NumeroVenda = 0;
  std::optional<int> CodEmpresa;
  Date DataEmissao;
  std::optional<Date> DataSaida;
  std::optional<long long> NumeroNF, NumeroCT;
  std::string Nome, TipoNF, FormaPagto;
  std::optional<double> TotalProd, TotalISS, ValorTotal, ValorICMS, ValorICMSST, ValorIPI, ValorPIS, ValorCOFINS,
      ValorFrete;
  std::string Situacao, CFOP;
};

// The register totals, kept for the life of the process.
struct TotaisNFSaida {
  long double TotMovimentacoes = 0, TotICMS = 0, TotICMSST = 0, TotIPI = 0, TotPIS = 0, TotCOFINS = 0, TotISS = 0,
              TotFrete = 0, TotReceitas = 0, TotIPIReceitas = 0, TotRecebido = 0, TotAReceber = 0;
  long double TotCancelada = 0, TotRemessa = 0, TotDevolucao = 0, TotRetorno = 0, TotImportacao = 0,
              TotExportacao = 0, TotComplementar = 0, TotDenegada = 0, TotIFiscalEmit = 0, TotIFiscalDest = 0;
  // The ten per-kind totals (each fill starts them again).
  void ZeraPorTipo();
  // The twelve others (each listing that found sales starts them again).
  void ZeraGerais();
};
inline TotaisNFSaida Totais;

// The kind captions of the last tab with their totals, in the form's order.
struct TotalPorTipo {
  const char* tipo;
  long double TotaisNFSaida::*total;
};
const std::vector<TotalPorTipo>& TotaisPorTipo();

// A fill in progress: the numbers already listed.
struct EstadoListagem {
  std::set<long long> numeros_nf;   // NumeroNF of the goods list
  std::set<long long> numeros_ct;   // NumeroCT of the goods list
  std::set<long long> numeros_nf2;  // NumeroNF of the services list
};

// What one sale gives.
struct ResultadoVenda {
  std::optional<LinhaNFSaida> linha;
  // The sum of the items' ICMS to write into the sale's TotalICMS first.
  std::optional<double> icms_reparado;
};

// Whether the sale needs to be looked at further (a number, a known
// situation) and whether its items are needed (JX edition, or the ICMS
// repair of an NF-e row).
bool CabeNaListagem(const ContextoListagem& c, const VendaListada& v, const EstadoListagem& e);
bool PrecisaItens(const ContextoListagem& c, const VendaListada& v);
// A cancelled NF-e whose event file the listing makes sure of.
bool NFeCancelada(const VendaListada& v);

// The document number: NumeroNFe, else NumeroNFSe, else NumeroCTe (the
// later one wins when present).
std::optional<long long> NumeroDocumento(const VendaListada& v);

// Classifies one sale of the fill, adds it to `t`, and records its number
// in `e`.
ResultadoVenda ClassificaVenda(const ContextoListagem& c, const VendaListada& v, const DetalhesVenda& d,
                               EstadoListagem& e, TotaisNFSaida& t);

// The receivables rule: a paid instalment due after the period's end adds
// its paid value to TotRecebido; every other one its face value to
// TotAReceber.
void SomaParcelas(const ContextoListagem& c, const std::vector<ParcelaVenda>& parcelas, TotaisNFSaida& t);

// Whether "Total Movimentações" is shown: an administrator ("Sim") always;
// nobody logged in or a non-administrator ("Não") by ExibirTotReceitas
// ("Sim"); any other value keeps what was shown.
bool ExibeMovimentacoes(bool logado, std::string_view administrador, std::string_view exibir_tot_receitas,
                        bool antes);

// The period the register opens with: the first and last day of the month.
std::pair<Date, Date> MesDe(const Date& dia);

// "###,##0.00".
std::string Valor(long double v);

}  // namespace quinvo::invoicing::registro
