#include "sales/posting/data/receivables.h"

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/installments.h"

namespace quinvo::vendas {

namespace {

struct LinhaCobranca {
  TipoFaturamento tipo;
  std::string_view mercadorias, servicos;
};
constexpr LinhaCobranca kCobranca[] = {
    {TipoFaturamento::Duplicata, "D", "DSE"}, {TipoFaturamento::Boleto, "B", "BSE"},
    {TipoFaturamento::AVista, "AV", "AVSE"},  {TipoFaturamento::Deposito, "DP", "DPSE"},
    {TipoFaturamento::Dinheiro, "DN", "DNSE"}, {TipoFaturamento::Cheque, "CH", "CHSE"},
};

constexpr int kNumBancoLivre = 121128;

Date DataDaParcela(std::string_view texto) { return convert::ParseDate(texto, "o vencimento da parcela"); }

}  // namespace

std::string CodigoCobranca(TipoFaturamento f, bool servicos) {
  for (const LinhaCobranca& l : kCobranca)
    if (l.tipo == f) return std::string(servicos ? l.servicos : l.mercadorias);
  return {};
}

std::string DataCreditoParcela(std::string_view vencimento, std::string_view vencto_boletos) {
  if (!vencto_boletos.empty() && vencto_boletos == "Data do Vencimento") return std::string(vencimento);
  std::string resto(vencto_boletos);
  const std::string_view prefixo = "Data do Crédito na Conta = D+";
  if (const size_t p = resto.find(prefixo); p != std::string::npos) resto.erase(p, prefixo.size());
  const int dias = static_cast<int>(convert::TryParseInteger(resto).value_or(0));
  const auto data = convert::TryParseDate(vencimento);
  if (dias <= 0 || !data || !data->Valid()) return std::string(vencimento);
  Date d = SomaDias(*data, dias);
  if (DiaDaSemana(d) == 5) d = SomaDias(d, 4);
  if (DiaDaSemana(d) == 6) d = SomaDias(d, 3);
  if (DiaDaSemana(d) == 0) d = SomaDias(d, 2);
  return convert::FormatDate(d);
}

double ValorParcelaGrade(std::string_view valor) {
  std::string s(valor);
  std::erase(s, '.');
  return s.empty() ? 0 : convert::ParseFloat(s, "o valor da parcela");
}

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

PerguntaPagamento PerguntaDadosPagamento(TipoFaturamento f) {
  if (f == TipoFaturamento::Deposito)
    return {"Informar os dados da conta deposita", "1° VENCTO (DEPÓSITO) - Dados da conta: "};
  if (f == TipoFaturamento::Cheque) return {"Informar os dados do cheque", "1° VENCTO (CHEQUE) - Dados do Cheque: "};
  return {};
}

std::string DadosPagamento(TipoFaturamento f, std::string_view resposta) {
  if (f == TipoFaturamento::Deposito) return " - 1° VENCTO - Dados da conta: " + std::string(resposta);
  if (f == TipoFaturamento::Cheque) return " - 1° VENCTO - Dados do Cheque: " + std::string(resposta);
  return {};
}

bool LancarContaCorrente(db::Connection& c, const ContextoFaturamento& ctx, const ParcelaAtual& p,
                         std::string_view dados_pagamento) {
  const Date venc = DataDaParcela(p.Vencimento);
  const double valor = ValorParcelaGrade(p.Valor);
  if (sql::Primeira(c,
                    "SELECT 1 FROM ContaCorrente WHERE CodEmpresa = ? AND DataVencto = ? AND NumDocumento = ? "
                    "AND Credito = CAST(? AS FLOAT) AND NumeroVenda = ? AND NumeroCli = ?",
                    {ctx.CodEmpresa, venc, p.Numero, valor, ctx.NumeroVenda, ctx.NumeroCli}))
    return false;
  db::Value num_banco, cod_banco, banco;
  if (ctx.Banco && !ctx.Banco->Banco.empty()) {
    num_banco = ctx.Banco->NumBanco;
    cod_banco = ctx.Banco->CodBanco;
    banco = ctx.Banco->Banco;
  }
  if (ctx.LancamentoLivre) {
    num_banco = kNumBancoLivre;
    cod_banco = std::string();
    banco = std::string("LANCAMENTO LIVRE");
  }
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
