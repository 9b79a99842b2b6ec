/*
 * Turns the installments typed on the sale screen into receivables and current-account entries.
 * GravarParcelasRecibo and GravarReceberDaNota build one ContextoFaturamento for the sale, then
 * pass the grid rows one by one to GravarFaturamento and LancarContaCorrente, which look for an
 * identical row before inserting. ParcelaComContaCorrente repeats the second lookup ahead of the
 * transaction, so its client, date and value must be derived exactly as the writing derives them.
 * The sale's header should be stored first, since the client number is read from it.
 */
#include "sales/posting/data/receivables.h"

#include <algorithm>

#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "sales/posting/data/sale_storing.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/installments.h"
#include "sales/posting/item_recalculation.h"

namespace quinvo::vendas {

namespace {

// Pairs a charge type with its two codes, one for goods and one for services; CodigoCobranca picks
// the column.
struct LinhaCobranca {
  TipoFaturamento tipo;
  std::string_view mercadorias, servicos;
};
constexpr LinhaCobranca kCobranca[] = {
    {TipoFaturamento::Duplicata, "D", "DSE"}, {TipoFaturamento::Boleto, "B", "BSE"},
    {TipoFaturamento::AVista, "AV", "AVSE"},  {TipoFaturamento::Deposito, "DP", "DPSE"},
    {TipoFaturamento::Dinheiro, "DN", "DNSE"}, {TipoFaturamento::Cheque, "CH", "CHSE"},
};

// Goes into NumBanco of a free entry (LancamentoLivre), in place of a chosen bank's number.
constexpr int kNumBancoLivre = 121128;

Date DataDaParcela(std::string_view texto) { return convert::ParseDate(texto, "o vencimento da parcela"); }

}  // namespace

// The receivables of a sale read in the order the conclusion runs them: the
// payment data asked before the transaction, the installments of a receipt
// or an invoice, and the two rows each installment leaves.

PerguntaPagamento PerguntaDadosPagamento(TipoFaturamento f) {
  if (f == TipoFaturamento::Deposito)
    return {"Informar os dados da conta deposita", "1° VENCTO (DEPÓSITO) - Dados da conta: "};
  if (f == TipoFaturamento::Cheque) return {"Informar os dados do cheque", "1° VENCTO (CHEQUE) - Dados do Cheque: "};
  return {};
}

// The text opens with " - " so that it can be joined straight to a client name, the way
// LancarContaCorrente builds Descricao.
std::string DadosPagamento(TipoFaturamento f, std::string_view resposta) {
  if (f == TipoFaturamento::Deposito) return " - 1° VENCTO - Dados da conta: " + std::string(resposta);
  if (f == TipoFaturamento::Cheque) return " - 1° VENCTO - Dados do Cheque: " + std::string(resposta);
  return {};
}

namespace {

// What the receivables of the installments of sale `numero` carry.
ContextoFaturamento ContextoParcelas(ContextoVenda& ctx, int numero) {
  const auto& v = ctx.tela.Vencimentos;
  ContextoFaturamento f;
  f.NumeroVenda = numero;
  // The client of the stored header wins over the one on the screen, which serves only when the
  // header is missing or its client is null. ParcelaComContaCorrente uses the same fallback for a
  // null client; if the two differed, it would look under the wrong client.
  const auto l = sql::Primeira(*ctx.principal, "SELECT NumeroCli FROM Vendas WHERE NumeroVenda = ?", {numero});
  f.NumeroCli = l && !(*l)[0].IsNull() ? static_cast<int>((*l)[0].ToInt64()) : ctx.cliente.CodCliente;
  f.CodEmpresa = ctx.CodEmpresa;
  // The installment page's "Data Emissão" as a date: an unfilled or wrong
  // date stops the storing with its conversion error.
  f.Emissao = convert::ParseDate(v.DataEmissao, "a data de emissão");
  f.Faturamento = v.Faturamento;
  f.Servicos = ctx.tela.Cliente.MovimentoNFSe();
  f.Fantasia = ctx.cliente.Fantasia;
  f.Nome = ctx.cliente.Nome;
  f.LancamentoPorBanco = v.LancamentoPorBanco;
  f.LancamentoLivre = v.LancamentoLivre;
  f.Banco = v.Banco;
  return f;
}

// The payment data asked for installment i (empty when none was asked).
std::string DadosPagamentoDa(const ContextoVenda& ctx, size_t i) {
  return i < ctx.dados_pagamento.size() ? ctx.dados_pagamento[i] : std::string();
}

}  // namespace

void GravarParcelasRecibo(ContextoVenda& ctx, const VendaEmCurso& venda) {
  const int numero = quinvo::NumeroVendaAtual;
  const auto& parcelas = ctx.tela.Vencimentos.Parcelas;
  // The smaller of the grid rows and QtdeParcelas: 3 rows with QtdeParcelas 2 store 2. A negative
  // count is raised to 0 first, because as a size_t it would become huge and let all rows through.
  const size_t n = std::min<size_t>(parcelas.size(), static_cast<size_t>(std::max(venda.QtdeParcelas, 0)));
  // Leaves before ContextoParcelas, which parses the issue date: a receipt without installments
  // does not fail on an unfilled date.
  if (n == 0) return;
  ContextoFaturamento f = ContextoParcelas(ctx, numero);
  for (size_t i = 0; i < n; ++i) {
    const ParcelaAtual p{parcelas[i].Numero, parcelas[i].Vencimento, parcelas[i].Valor};
    GravarFaturamento(*ctx.principal, f, p);
    // Not tied to the result of GravarFaturamento: a receivable that already exists does not keep
    // a missing entry from being written.
    LancarContaCorrente(*ctx.principal, f, p, DadosPagamentoDa(ctx, i));
  }
}

void GravarReceberDaNota(ContextoVenda& ctx, int numero, bool conta_corrente) {
  db::Connection& c = *ctx.principal;
  const PaginaVencimentos& v = ctx.tela.Vencimentos;
  // Installments adding up to zero or less leave no rows, even when the grid has lines.
  if (!(v.existe && SomaParcelas(v) > 0)) return;
  const ContextoFaturamento f = ContextoParcelas(ctx, numero);
  const std::string vencto_boletos = ExtraiCampo(5, "|", ctx.TextoCustomizacao);
  for (size_t i = 0; i < v.Parcelas.size(); ++i) {
    const ParcelaGrade& g = v.Parcelas[i];
    // The moved date goes into both the receivable and the entry, so VencimentoFat may differ from
    // the date shown in the grid.
    const ParcelaAtual p{g.Numero, DataCreditoParcela(g.Vencimento, vencto_boletos), g.Valor};
    GravarFaturamento(c, f, p);
    if ((v.LancamentoPorBanco || v.LancamentoLivre) && conta_corrente)
      LancarContaCorrente(c, f, p, DadosPagamentoDa(ctx, i));
  }
}

double SomaParcelas(const PaginaVencimentos& v) {
  double s = 0;
  for (const ParcelaGrade& p : v.Parcelas) {
    std::string t = p.Valor;
    // The points must go before the conversion: "1.250,50" is summed from "1250,50".
    std::erase(t, '.');
    s += NumeroTexto(t);
  }
  return s;
}

// Takes the number of days from the text after the prefix: "Data do Crédito na Conta = D+2" leaves
// "2". A text that gives no positive number, or a due date that does not parse, returns the input
// unchanged, so a wrong date still reaches the conversion that reports it.
std::string DataCreditoParcela(std::string_view vencimento, std::string_view vencto_boletos) {
  if (!vencto_boletos.empty() && vencto_boletos == "Data do Vencimento") return std::string(vencimento);
  std::string resto(vencto_boletos);
  const std::string_view prefixo = "Data do Crédito na Conta = D+";
  if (const size_t p = resto.find(prefixo); p != std::string::npos) resto.erase(p, prefixo.size());
  const int dias = static_cast<int>(convert::TryParseInteger(resto).value_or(0));
  const auto data = convert::TryParseDate(vencimento);
  if (dias <= 0 || !data || !data->Valid()) return std::string(vencimento);
  Date d = SomaDias(*data, dias);
  // Weekdays count from Sunday as 0. A Wednesday with D+2 falls on Friday (5) and moves 4 days to
  // Tuesday; Saturday moves 3 and Sunday 2. Each move lands on a Tuesday, so the tests below
  // cannot move the date twice.
  if (DiaDaSemana(d) == 5) d = SomaDias(d, 4);
  if (DiaDaSemana(d) == 6) d = SomaDias(d, 3);
  if (DiaDaSemana(d) == 0) d = SomaDias(d, 2);
  return convert::FormatDate(d);
}

// Six fields decide whether the receivable exists; Cobranca, Emissao and Pago are not among them,
// so a row found keeps its own, a paid mark included.
bool GravarFaturamento(db::Connection& c, const ContextoFaturamento& ctx, const ParcelaAtual& p) {
  const Date venc = DataDaParcela(p.Vencimento);
  const double valor = ValorParcelaGrade(p.Valor);
  // A float column: compare as the column holds the value.
  if (sql::Primeira(c,
                    "SELECT 1 FROM CtrlFaturamento WHERE NumeroVenda = ? AND NumeroCli = ? AND CodEmpresa = ? "
                    "AND NumeroFat = ? AND VencimentoFat = ? AND ValorFat = CAST(? AS FLOAT)",
                    {ctx.NumeroVenda, ctx.NumeroCli, ctx.CodEmpresa, p.Numero, venc, valor}))
    return false;
  sql::Executa(c,
               "INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa, Cobranca, Pago, Emissao, "
               "NumeroFat, VencimentoFat, ValorFat) VALUES (?, ?, ?, ?, 'N', ?, ?, ?, ?)",
               {ctx.NumeroVenda, ctx.NumeroCli, ctx.CodEmpresa, sql::TextoOuNulo(CodigoCobranca(ctx.Faturamento, ctx.Servicos)),
                ctx.Emissao, p.Numero, venc, valor});
  return true;
}

std::string CodigoCobranca(TipoFaturamento f, bool servicos) {
  for (const LinhaCobranca& l : kCobranca)
    if (l.tipo == f) return std::string(servicos ? l.servicos : l.mercadorias);
  return {};
}

// An empty cell is worth 0 instead of an error, while other text that is no number stops with the
// conversion error. "1.250,50" becomes 1250.5.
double ValorParcelaGrade(std::string_view valor) {
  std::string s(valor);
  std::erase(s, '.');
  return s.empty() ? 0 : convert::ParseFloat(s, "o valor da parcela");
}

namespace {

// The entry of an installment, looked up by its six keys (a float column:
// compared as the column holds the value).
bool ExisteContaCorrente(db::Connection& c, int cod_empresa, int numero_venda, int numero_cli, const Date& venc,
                         const std::string& documento, double valor) {
  return sql::Primeira(c,
                       "SELECT 1 FROM ContaCorrente WHERE CodEmpresa = ? AND DataVencto = ? AND NumDocumento = ? "
                       "AND Credito = CAST(? AS FLOAT) AND NumeroVenda = ? AND NumeroCli = ?",
                       {cod_empresa, venc, documento, valor, numero_venda, numero_cli})
      .has_value();
}

}  // namespace

// Follows the storing step by step without writing anything. An index past the grid, no open sale
// number, no connection or no header answers false, meaning that no entry was found.
bool ParcelaComContaCorrente(const ContextoVenda& ctx, const VendaEmCurso& venda, size_t i, bool nota) {
  const auto& parcelas = ctx.tela.Vencimentos.Parcelas;
  if (i >= parcelas.size() || venda.NumeroVendaEmAberto <= 0 || !ctx.principal) return false;
  db::Connection& c = *ctx.principal;
  // The header the storing takes up again (a receipt's within the company).
  const auto cab = nota ? sql::Primeira(c, "SELECT NumeroCli FROM Vendas WHERE NumeroVenda = ?",
                                        {venda.NumeroVendaEmAberto})
                        : sql::Primeira(c, "SELECT NumeroCli FROM Vendas WHERE NumeroVenda = ? AND CodEmpresa = ?",
                                        {venda.NumeroVendaEmAberto, ctx.CodEmpresa});
  if (!cab) return false;
  const int cli = !(*cab)[0].IsNull() ? static_cast<int>((*cab)[0].ToInt64()) : ctx.cliente.CodCliente;
  const ParcelaGrade& g = parcelas[i];
  const std::string vencimento =
      nota ? DataCreditoParcela(g.Vencimento, ExtraiCampo(5, "|", ctx.TextoCustomizacao)) : g.Vencimento;
  // A date or value that does not convert finds nothing: the storing then
  // stops on it with its conversion error.
  const auto venc = convert::TryParseDate(vencimento);
  std::string valor_texto = g.Valor;
  std::erase(valor_texto, '.');
  // An empty value counts as 0, as in ValorParcelaGrade, so that both lookups search for the same
  // Credito.
  const auto valor = valor_texto.empty() ? std::optional<double>(0) : convert::TryParseFloat(valor_texto);
  if (!venc || !venc->Valid() || !valor) return false;
  return ExisteContaCorrente(c, ctx.CodEmpresa, venda.NumeroVendaEmAberto, cli, *venc, g.Numero, *valor);
}

bool LancarContaCorrente(db::Connection& c, const ContextoFaturamento& ctx, const ParcelaAtual& p,
                         std::string_view dados_pagamento) {
  const Date venc = DataDaParcela(p.Vencimento);
  const double valor = ValorParcelaGrade(p.Valor);
  // The bank, the description and the payment data take no part in the lookup, so an existing
  // entry is left as it was even when those changed.
  if (ExisteContaCorrente(c, ctx.CodEmpresa, ctx.NumeroVenda, ctx.NumeroCli, venc, p.Numero, valor)) return false;
  db::Value num_banco, cod_banco, banco;
  if (ctx.Banco && !ctx.Banco->Banco.empty()) {
    num_banco = ctx.Banco->NumBanco;
    cod_banco = ctx.Banco->CodBanco;
    banco = ctx.Banco->Banco;
  }
  // Comes after the bank block on purpose: with both a bank and a free entry chosen, the free
  // entry overwrites all three bank fields.
  if (ctx.LancamentoLivre) {
    num_banco = kNumBancoLivre;
    cod_banco = std::string();
    banco = std::string("LANCAMENTO LIVRE");
  }
  // The trade name is preferred and the legal name fills in when it is empty. The name goes first,
  // so the cut below takes from the end of the payment data before it reaches the name.
  const std::string nome = ctx.Fantasia.empty() ? ctx.Nome : ctx.Fantasia;
  // The column holds 120 characters: a long name with payment data is cut.
  const std::string descricao = sql::Primeiros(nome + std::string(dados_pagamento), 120);
  sql::Executa(c,
               "INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, DataLanc, DataVencto, "
               "NumDocumento, Codigo, Descricao, Debito, Credito, Saldo, Transferido, TipoLanc, Pago, NumeroVenda, "
               "NumeroCli) VALUES (?, ?, ?, ?, ?, ?, ?, 'NF SAIDA', ?, 0, ?, 0, 'N', 'S', 'N', ?, ?)",
               {num_banco, cod_banco, banco, ctx.CodEmpresa, ctx.Emissao, venc, p.Numero, descricao, valor,
                ctx.NumeroVenda, ctx.NumeroCli});
  return true;
}

}  // namespace quinvo::vendas
