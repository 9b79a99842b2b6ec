/*
 * Builds the query that fetches the sales of a listing and turns each fetched sale into a listing
 * row while adding it to the running totals. CabeNaListagem and PrecisaItens answer beforehand
 * whether a sale can appear and whether its items have to be loaded; ClassificaVenda then makes
 * the row from the sale and those details. EstadoListagem carries the document numbers already
 * listed from one sale to the next, so the order of the sales decides which duplicate stays. It
 * and TotaisNFSaida accumulate across calls, so a new listing has to start with both cleared.
 */
#include "invoicing/register/listing_rules.h"

#include <algorithm>
#include <array>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"

namespace quinvo::invoicing::registro {

namespace {

// The codes of each list, with the first digit 5; the lists hold the same
// codes with the first digit 6 too.
constexpr std::array kRemessa = {"5414", "5415", "5451", "5501", "5502", "5504", "5505", "5554", "5657",
                                 "5663", "5666", "5901", "5904", "5905", "5908", "5910", "5911", "5912",
                                 "5914", "5915", "5917", "5920", "5923", "5924", "5949"};
constexpr std::array kRetorno = {"5902", "5903", "5906", "5907", "5909", "5913", "5916", "5925"};
// No code appears in more than one of the three lists, so a CFOP has at most one of these kinds
// and the order in which they are tested does not change the result.
constexpr std::array kDevolucao = {"5201", "5202", "5208", "5209", "5210", "5410", "5411", "5412", "5413", "5503",
                                   "5553", "5555", "5556", "5660", "5661", "5662", "5918", "5919", "5921"};

// "5.902" -> "5902"; anything else as it is.
std::string SemPonto(std::string_view cfop) {
  std::string c(cfop);
  if (c.size() == 5 && c[1] == '.') c.erase(1, 1);
  return c;
}

// Folds the first digit 6 into 5 before searching: "6.902" becomes "6902", then "5902", and is
// found in kRetorno. Codes starting with another digit, or not four characters long once the dot
// is gone, are in no list.
template <std::size_t N>
bool NaLista(const std::array<const char*, N>& lista, std::string_view cfop) {
  std::string c = SemPonto(cfop);
  if (c.size() != 4 || (c[0] != '5' && c[0] != '6')) return false;
  c[0] = '5';
  return std::any_of(lista.begin(), lista.end(), [&](const char* x) { return c == x; });
}

// For sums, where an absent value counts as zero. Rows mostly copy the optional itself, so that an
// absent value stays distinguishable from zero.
double V(const std::optional<double>& x) { return x.value_or(0.0); }

bool Uma(std::string_view s, std::initializer_list<std::string_view> opcoes) {
  return std::find(opcoes.begin(), opcoes.end(), s) != opcoes.end();
}

// A stored zero means no number, just like an absent one.
std::optional<long long> Numero(const std::optional<long long>& n) {
  return n && *n != 0 ? n : std::nullopt;
}

}  // namespace

// Compares the exact text, capitals and accents included; "SAIDA" without the accent gives no
// type.
std::optional<TipoListagem> TipoDaCaixa(std::string_view t) {
  if (t == "CTE") return TipoListagem::CTE;
  if (t == "ENTRADA") return TipoListagem::Entrada;
  if (t == "SAÍDA") return TipoListagem::Saida;
  if (t == "SERVIÇO") return TipoListagem::Servico;
  if (t == "RECIBO") return TipoListagem::Recibo;
  return std::nullopt;
}

// Puts one space between the pieces, so the lines of the query need none at their ends.
std::string ConsultaVendas::Texto() const {
  std::string s;
  for (const auto& l : linhas) s += (s.empty() ? "" : " ") + l;
  return s;
}

// The values are bound by position: the n-th one pushed is :Par(n), counting from 0, so each
// condition and its value must be added in the same order. For the CT-e of one client that gives
// company, client, first day, last day, "S" and "CTE" for Par0 to Par5.
ConsultaVendas MontaConsultaVendas(const FiltrosListagem& f) {
  ConsultaVendas q;
  using Valor = ConsultaVendas::Valor;
  auto texto = [](std::string s) { return Valor{Valor::Texto, std::move(s), 0, {}}; };
  auto inteiro = [](int n) { return Valor{Valor::Inteiro, {}, n, {}}; };
  auto data = [](Date d) { return Valor{Valor::Data, {}, 0, d}; };
  const bool cte = f.tipo == TipoListagem::CTE;
  const bool recibo = f.tipo == TipoListagem::Recibo;
  // Only the Entrada listing reads incoming documents; CT-e, services and receipts are stored as
  // outgoing ones.
  const std::string tipo_nf = f.tipo == TipoListagem::Entrada ? "E" : "S";
  q.linhas = {"SELECT DISTINCT *", "FROM Vendas", "WHERE", "CodEmpresa = :Par0 and"};
  q.valores.push_back(inteiro(f.cod_empresa));
  if (!f.cliente) {
    q.linhas.insert(q.linhas.end(), {"DataEmissao >= :Par1 and", "DataEmissao <= :Par2 and"});
    q.valores.insert(q.valores.end(), {data(f.de), data(f.ate), texto(tipo_nf)});
    if (cte) {
      q.linhas.insert(q.linhas.end(), {"TipoNF   = :Par3 and", "Situacao = :Par4"});
      q.valores.push_back(texto("CTE"));
    } else {
      // Without a client, receipts are not narrowed by situation here; ClassificaVenda drops the
      // sales that are not "RC".
      q.linhas.push_back("TipoNF = :Par3");
    }
  } else {
    q.linhas.insert(q.linhas.end(), {"NumeroCli    = :Par1 and", "DataEmissao >= :Par2 and", "DataEmissao <= :Par3 and"});
    q.valores.insert(q.valores.end(), {inteiro(*f.cliente), data(f.de), data(f.ate), texto(tipo_nf)});
    if (cte || recibo) {
      q.linhas.insert(q.linhas.end(), {"TipoNF   = :Par4 and", "Situacao = :Par5"});
      q.valores.push_back(texto(cte ? "CTE" : "RC"));
    } else {
      q.linhas.push_back("TipoNF = :Par4");
    }
  }
  // An order text that matches none of the three leaves the query without ORDER BY.
  if (f.ordem == "DATA EMISSÃO") {
    q.linhas.push_back("ORDER BY DataEmissao");
  } else if (f.ordem == "RAZÃO SOCIAL") {
    q.linhas.push_back("ORDER BY Nome");
  } else if (f.ordem == "N° NOTA FISCAL") {
    switch (f.tipo) {
      case TipoListagem::CTE: q.linhas.push_back("ORDER BY NumeroCTe"); break;
      case TipoListagem::Saida: q.linhas.push_back("ORDER BY NumeroNFe"); break;
      case TipoListagem::Servico: q.linhas.push_back("ORDER BY NumeroNFSe"); break;
      case TipoListagem::Recibo:
        if (!f.cliente) q.linhas.push_back("ORDER BY NumeroNF");
        break;
      case TipoListagem::Entrada:
      case TipoListagem::Outro: break;
    }
  }
  return q;
}

bool CFOPRemessa(std::string_view cfop) { return NaLista(kRemessa, cfop); }
bool CFOPRetorno(std::string_view cfop) { return NaLista(kRetorno, cfop); }
bool CFOPDevolucao(std::string_view cfop) { return NaLista(kDevolucao, cfop); }
bool CFOPNaoReceita(std::string_view cfop) {
  // 3930 needs its own test because NaLista accepts only codes starting with 5 or 6.
  return SemPonto(cfop) == "3930" || CFOPRemessa(cfop) || CFOPRetorno(cfop) || CFOPDevolucao(cfop);
}

void TotaisNFSaida::ZeraPorTipo() {
  // Goes through the table's member pointers, so a total added to TotaisPorTipo is reset with the
  // others. A total that is not in that table has to be named in ZeraGerais.
  for (const auto& t : TotaisPorTipo()) this->*t.total = 0;
}

void TotaisNFSaida::ZeraGerais() {
  TotMovimentacoes = TotIPI = TotISS = TotICMS = TotPIS = TotCOFINS = TotICMSST = TotReceitas = TotIPIReceitas =
      TotRecebido = TotAReceber = TotFrete = 0;
}

// The names are the kind texts ClassificaVenda gives its rows, so a change must be made in both
// places.
const std::vector<TotalPorTipo>& TotaisPorTipo() {
  static const std::vector<TotalPorTipo> t = {
      {"CANCELADA", &TotaisNFSaida::TotCancelada},     {"REMESSA", &TotaisNFSaida::TotRemessa},
      {"DEVOLUÇÃO", &TotaisNFSaida::TotDevolucao},     {"RETORNO", &TotaisNFSaida::TotRetorno},
      {"IMPORTAÇÃO", &TotaisNFSaida::TotImportacao},   {"EXPORTAÇÃO", &TotaisNFSaida::TotExportacao},
      {"COMPLEMENTAR", &TotaisNFSaida::TotComplementar}, {"DENEGADA", &TotaisNFSaida::TotDenegada},
      {"I. FISCAL EMIT.", &TotaisNFSaida::TotIFiscalEmit}, {"I. FISCAL DEST.", &TotaisNFSaida::TotIFiscalDest},
  };
  return t;
}

// Later tests win: the CT-e number goes before the NFS-e number, and that before the NF-e number.
// With NF-e 120, NFS-e 45 and CT-e 0 the result is 45.
std::optional<long long> NumeroDocumento(const VendaListada& v) {
  std::optional<long long> n = Numero(v.NumeroNFe);
  if (Numero(v.NumeroNFSe)) n = v.NumeroNFSe;
  if (Numero(v.NumeroCTe)) n = v.NumeroCTe;
  return n;
}

namespace {

// A receipt carries only NumeroNF: that is its number in the services list.
std::optional<long long> NumeroNaLista(const ContextoListagem& c, const VendaListada& v) {
  std::optional<long long> n = NumeroDocumento(v);
  if (!n && !ListaDeMercadorias(c.tipo) && v.Situacao == "RC") n = Numero(v.NumeroNF);
  return n;
}

// The cancelled situations "C" and "CPD" are left out, which is why ClassificaVenda handles them
// before it asks LinhaNFe.
bool SituacaoNFe(std::string_view s) {
  return Uma(s, {"NF", "NFPD", "NFD", "NFIFE", "NFIFD", "NFC", "NFCR", "NFDB"});
}

bool LinhaNFe(const ContextoListagem& c, const VendaListada& v) {
  return (c.tipo == TipoListagem::Saida || c.tipo == TipoListagem::Entrada) && Numero(v.NumeroNFe) &&
         SituacaoNFe(v.Situacao);
}

}  // namespace

bool NFeCancelada(const VendaListada& v) {
  return v.NumeroNFe.value_or(0) > 0 && (v.Situacao == "C" || v.Situacao == "CPD");
}

// Goods and service listings remember their numbers in separate sets. A sale without a number, or
// with one already listed, is refused, so the first of two duplicates stays.
bool CabeNaListagem(const ContextoListagem& c, const VendaListada& v, const EstadoListagem& e) {
  if (c.tipo == TipoListagem::Outro) return false;
  const auto n = NumeroNaLista(c, v);
  if (!n) return false;
  return ListaDeMercadorias(c.tipo) ? !e.numeros_nf.count(*n) : !e.numeros_nf2.count(*n);
}

// Mirrors the two places where ClassificaVenda reads the items: the item totals of "JX" and the
// ICMS added up from the items. The conditions must change together, or those sums would run over
// an empty list.
bool PrecisaItens(const ContextoListagem& c, const VendaListada& v) {
  if (!LinhaNFe(c, v)) return false;
  if (c.exibir_modulos == "JX") return true;
  return c.RegimeComICMS() && V(v.BaseCalcICMS) > 0 && V(v.TotalICMS) == 0;
}

void SomaParcelas(const ContextoListagem& c, const std::vector<ParcelaVenda>& parcelas, TotaisNFSaida& t) {
  for (const auto& p : parcelas) {
    if (p.Pago == "S" && p.VencimentoFat && *p.VencimentoFat > c.ate)
      t.TotRecebido += p.ValorPagto;
    else
      t.TotAReceber += p.ValorFat;
  }
}

// Returns an empty result for a sale that does not belong in the listing, and does so before
// touching the totals or the number sets. The branches run from services and receipts to CT-e,
// cancelled NF-e and finally the remaining NF-e; each one returns by itself.
ResultadoVenda ClassificaVenda(const ContextoListagem& c, const VendaListada& v, const DetalhesVenda& d,
                               EstadoListagem& e, TotaisNFSaida& t) {
  ResultadoVenda r;
  if (!CabeNaListagem(c, v, e)) return r;
  // The number is present here, since CabeNaListagem refuses a sale without one.
  const long long numero = *NumeroNaLista(c, v);
  LinhaNFSaida l;
  l.NumeroVenda = v.NumeroVenda;
  l.CodEmpresa = c.cod_empresa;
  l.DataEmissao = v.DataEmissao;
  l.DataSaida = v.DataSaida;
  l.Nome = v.Nome;
  l.Situacao = v.Situacao;

  if (!ListaDeMercadorias(c.tipo)) {
    const bool servico = c.tipo == TipoListagem::Servico && Uma(v.Situacao, {"NFS", "NFSE", "NFSEPRF"});
    const bool recibo = c.tipo == TipoListagem::Recibo && v.Situacao == "RC";
    const bool cancelado = c.tipo == TipoListagem::Servico && Uma(v.Situacao, {"CNFSEPRF", "CNFSE"});
    if (servico || recibo) {
      l.NumeroNF = servico ? v.NumeroNFSe : v.NumeroNF;
      l.TipoNF = servico ? "SERVIÇO" : "RECIBO";
      l.FormaPagto = d.forma_pagto;
      l.TotalISS = V(v.TotalISS);
      l.ValorTotal = V(v.TotalGeral);
      l.ValorPIS = V(v.TotalPIS);
      l.ValorCOFINS = V(v.TotalCOFINS);
      // ISS enters the total only when TotalServ is present, though the row shows it either way.
      if (v.TotalServ) t.TotISS += V(v.TotalISS);
      if (v.TotalPIS) t.TotPIS += *v.TotalPIS;
      if (v.TotalCOFINS) t.TotCOFINS += *v.TotalCOFINS;
      if (v.TotalGeral) t.TotMovimentacoes += *v.TotalGeral;
      SomaParcelas(c, d.parcelas, t);
    } else if (cancelado) {
      // A cancelled service note is listed with its value but adds nothing to the totals, and its
      // installments are not counted.
      l.NumeroNF = v.NumeroNFSe;
      l.TipoNF = "CANCELADA";
      l.ValorTotal = v.TotalGeral;
      l.TotalISS = 0;
    } else {
      return r;
    }
    if (l.NumeroNF) e.numeros_nf2.insert(*l.NumeroNF);
    r.linha = std::move(l);
    return r;
  }

  const std::string cfop = RemoveCaracteresEspeciais(d.cfop);
  l.CFOP = cfop;
  // The CT-e of the CT-e listing.
  if (c.tipo == TipoListagem::CTE) {
    // A non-zero CT-e number takes precedence in NumeroDocumento, so numero is that number here.
    // Duplicates are checked in a set of their own, because this branch does not write to
    // numeros_nf.
    if (!Numero(v.NumeroCTe) || v.Situacao != "CTE" || e.numeros_ct.count(numero)) return r;
    l.NumeroCT = numero;
    l.TipoNF = "TRANSPORTE";
    l.TotalProd = v.TotalProd;
    l.ValorTotal = v.TotalGeral;
    l.ValorICMS = v.TotalICMS;
    l.ValorICMSST = v.TotalICMSSB;
    l.ValorIPI = v.TotalIPI;
    l.ValorPIS = v.TotalPIS;
    l.ValorCOFINS = v.TotalCOFINS;
    l.ValorFrete = v.ValorFrete;
    t.TotMovimentacoes += V(v.TotalGeral);
    e.numeros_ct.insert(numero);
    r.linha = std::move(l);
    return r;
  }

  if (v.Situacao == "C" || v.Situacao == "CPD") {
    l.NumeroNF = v.NumeroNFe;
    l.TipoNF = "CANCELADA";
    l.TotalProd = v.TotalProd;
    l.ValorTotal = v.TotalGeral;
    // The taxes are set to zero rather than left absent, so they print as zeros. The sale's value
    // goes to TotCancelada, and with "Sim" also to movements and receipts: a cancelled note of 500
    // then adds 500 to all three.
    l.ValorICMS = l.ValorICMSST = l.ValorIPI = 0.0;
    l.ValorFrete = v.ValorFrete;
    l.Situacao = v.Situacao == "CPD" ? "C" : v.Situacao;
    l.CFOP.clear();
    t.TotCancelada += V(v.TotalGeral);
    if (c.exibir_tot_todas_nfs == "Sim") {
      t.TotMovimentacoes += V(v.TotalGeral);
      t.TotReceitas += V(v.TotalGeral);
    }
    if (l.NumeroNF) e.numeros_nf.insert(*l.NumeroNF);
    r.linha = std::move(l);
    return r;
  }
  if (!LinhaNFe(c, v)) return r;

  std::string tipo;
  // In this mode the totals come from the items and tipo stays empty, so the sums by kind further
  // down do not count shipments, returns or devolutions a second time. An item of 100 with IPI 10
  // adds 110 to the receipts.
  if (c.exibir_modulos == "JX") {
    for (const auto& i : d.itens) {
      if (Uma(i.SitTributaria, {"400", "0400"})) {
        if (CFOPRemessa(i.CFOP)) t.TotRemessa += V(i.ValorTotalItem);
        if (CFOPRetorno(i.CFOP)) t.TotRetorno += V(i.ValorTotalItem);
        if (CFOPDevolucao(i.CFOP)) t.TotDevolucao += V(i.ValorTotalItem);
      }
      if (i.ValorTotalItem) t.TotReceitas += *i.ValorTotalItem + i.ValorIPI;
    }
  } else {
    // "Sim" counts every sale that gets here, "Não" only those whose CFOP is revenue; any other
    // text counts none.
    const bool receita = c.exibir_tot_todas_nfs == "Sim" || (c.exibir_tot_todas_nfs == "Não" && !CFOPNaoReceita(cfop));
    if (receita) {
      t.TotReceitas += V(v.TotalGeral);
      t.TotIPIReceitas += V(v.TotalIPI);
    }
    // The first digits 3 and 7 cannot clash with the lists, which hold only 5 and 6, so at most
    // one of these tests applies. "3102" gives IMPORTAÇÃO, "5202" DEVOLUÇÃO, and "5102" leaves the
    // kind empty, which the row shows as VENDAS.
    if (v.Situacao == "NF" || v.Situacao == "NFPD") {
      if (CFOPRemessa(cfop)) tipo = "REMESSA";
      if (CFOPRetorno(cfop)) tipo = "RETORNO";
      if (!cfop.empty() && cfop[0] == '3') tipo = "IMPORTAÇÃO";
      if (!cfop.empty() && cfop[0] == '7') tipo = "EXPORTAÇÃO";
      if (CFOPDevolucao(cfop)) tipo = "DEVOLUÇÃO";
      if (tipo == "REMESSA") t.TotRemessa += V(v.TotalGeral);
      if (tipo == "RETORNO") t.TotRetorno += V(v.TotalGeral);
      if (tipo == "DEVOLUÇÃO") t.TotDevolucao += V(v.TotalGeral);
    }
  }
  static const std::pair<std::string_view, const char*> kPorSituacao[] = {
      {"NFD", "DENEGADA"},     {"NFIFE", "I. FISCAL EMIT."}, {"NFIFD", "I. FISCAL DEST."},
      {"NFC", "COMPLEMENTAR"}, {"NFCR", "NF CREDITO"},       {"NFDB", "NF DEBITO"},
  };
  // "NF" and "NFPD" have no entry, so the kind found from their CFOP survives; the situations in
  // the table set the kind whatever the CFOP.
  for (const auto& [s, k] : kPorSituacao)
    if (v.Situacao == s) tipo = k;

  double icms = V(v.TotalICMS);
  // A taxable base with zero ICMS means the sale's total was not filled in, so it is added up from
  // the items: 18 and 12 give 30. The sum goes back in icms_reparado, which stays unset when
  // nothing was recalculated.
  if (c.RegimeComICMS() && V(v.BaseCalcICMS) > 0 && icms == 0) {
    double soma = 0;
    for (const auto& i : d.itens) soma += i.ValorICMS;
    r.icms_reparado = soma;
    icms = soma;
  }
  // An import has its ICMS added on top of the total, 1000 + 180 = 1180, and the row's ValorTotal
  // uses the same sum.
  if (tipo == "IMPORTAÇÃO") t.TotImportacao += V(v.TotalGeral) + icms;
  if (tipo == "EXPORTAÇÃO") t.TotExportacao += V(v.TotalGeral);
  if (tipo == "COMPLEMENTAR") t.TotComplementar += V(v.TotalGeral);
  if (tipo == "DENEGADA") t.TotDenegada += V(v.TotalGeral);
  if (tipo == "I. FISCAL EMIT.") t.TotIFiscalEmit += V(v.TotalGeral);
  if (tipo == "I. FISCAL DEST.") t.TotIFiscalDest += V(v.TotalGeral);

  l.NumeroNF = numero;
  l.TipoNF = tipo.empty() ? "VENDAS" : tipo;
  l.FormaPagto = d.forma_pagto;
  l.ValorTotal = tipo == "IMPORTAÇÃO" ? V(v.TotalGeral) + icms : V(v.TotalGeral);
  l.ValorICMS = c.RegimeComICMS() ? icms : 0.0;
  l.ValorICMSST = v.TotalICMSSB;
  l.ValorIPI = v.TotalIPI;
  l.ValorPIS = v.TotalPIS;
  l.ValorCOFINS = v.TotalCOFINS;
  l.TotalProd = v.TotalProd;
  l.ValorFrete = v.ValorFrete;
  l.Situacao = v.Situacao == "NFPD" ? "NF" : v.Situacao;
  // These kinds are listed and have their own totals but stay out of the general ones. Shipments
  // and devolutions do count in both.
  if (!Uma(tipo, {"IMPORTAÇÃO", "RETORNO", "CANCELADA", "I. FISCAL DEST.", "I. FISCAL EMIT."})) {
    t.TotMovimentacoes += V(v.TotalGeral);
    if (c.RegimeComICMS()) t.TotICMS += icms;
    t.TotICMSST += V(v.TotalICMSSB);
    t.TotIPI += V(v.TotalIPI);
    t.TotPIS += V(v.TotalPIS);
    t.TotCOFINS += V(v.TotalCOFINS);
    t.TotFrete += V(v.ValorFrete);
  }
  SomaParcelas(c, d.parcelas, t);
  // Marked only once the row is certain, so a refused sale does not block a later one with the
  // same number.
  e.numeros_nf.insert(numero);
  r.linha = std::move(l);
  return r;
}

// A logged-in administrator always sees the movements; without a login, or with "Não", the setting
// decides. A logged-in user whose administrador is neither "Sim" nor "Não" keeps the previous
// state, antes.
bool ExibeMovimentacoes(bool logado, std::string_view administrador, std::string_view exibir_tot_receitas,
                        bool antes) {
  bool visivel = antes;
  if (!logado || administrador == "Não") visivel = exibir_tot_receitas == "Sim";
  if (logado && administrador == "Sim") visivel = true;
  return visivel;
}

// Both ends are inclusive, and the month's length takes the year into account: 10 February 2024
// gives 1 to 29 February.
std::pair<Date, Date> MesDe(const Date& dia) {
  return {Date{dia.year, dia.month, 1}, Date{dia.year, dia.month, DaysInMonth(dia.year, dia.month)}};
}

// Inside MontaConsultaVendas the local alias Valor hides this function.
std::string Valor(long double v) { return convert::FormatMoney(static_cast<double>(v)); }

}  // namespace quinvo::invoicing::registro
