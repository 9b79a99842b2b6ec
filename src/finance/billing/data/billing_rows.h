#pragma once
// The rows billing reads: the slip accounts (ConfigBoletos), the payer
// (CadClientes with its CadClientesCob row), the receivables
// (CtrlFaturamento) and the ledger entries billing writes (ContaCorrente,
// the table sale posting writes its entries to).
#include <optional>
#include <string>
#include <vector>

#include "finance/billing/slip_setup.h"
#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::billing {

// The company's accounts, in key order.
std::vector<ContaBoleto> ContasDaEmpresa(db::Connection& c, int cod_empresa);
std::optional<ContaBoleto> ContaPorId(db::Connection& c, int idpk);
// The row with this NumBanco and ContaCorrente (of any company: the callers
// compare the company themselves).
std::optional<ContaBoleto> ContaPorBanco(db::Connection& c, const std::string& num_banco, const std::string& conta);
// The same among one company's accounts only.
std::optional<ContaBoleto> ContaDaEmpresaPorBanco(db::Connection& c, int cod_empresa, const std::string& num_banco,
                                                  const std::string& conta);
// Stores the two counters of an account.
void GravarContadores(db::Connection& c, int idpk, std::optional<int> num_remessa,
                      std::optional<std::string> nosso_numero_proximo);

std::optional<Pagador> LerPagador(db::Connection& c, int cod_cliente);

// A receivable of CtrlFaturamento.
struct Recebivel {
  int NumeroVenda = 0;
  int NumeroCli = 0;
  int CodEmpresa = 0;
  std::string Cobranca;
  Date Emissao, DataPagto, VencimentoFat;
  std::string NumeroFat;
  double ValorFat = 0;
  int NumRemessa = 0;
  std::string RemessaGerada, Pago, Historico, NossoNumero, Instrucoes;
  double ValorPagto = 0;
};
// An instruction text as the receivable's Instrucoes column holds it: its
// first 120 characters (never cut inside a letter).
std::string InstrucoesDoRecebivel(const std::string& instrucoes);
std::optional<Recebivel> RecebivelDaVenda(db::Connection& c, int numero_venda, int cod_empresa,
                                          const std::string& numero_fat);

// A ledger entry billing books (a slip not tied to a sale).
struct LancamentoLedger {
  std::optional<int> NumBanco;
  std::string CodBanco, Banco;  // empty: null
  int CodEmpresa = 0;
  Date DataLanc, DataVencto;
  std::string NumDocumento, Codigo, Descricao;
  double Debito = 0, Credito = 0;
  std::string Pago;  // empty: null
};
// The free-entry pseudo bank of the ledger.
inline constexpr int kNumBancoLivre = 121128;
// Inserts the entry into ContaCorrente (Saldo 0, Transferido "N", TipoLanc
// "S") inside the caller's transaction; its IDPK.
int LancarLedger(db::Connection& c, const LancamentoLedger& l);

// The day's date of a Date/Timestamp column.
Date DataDe(const db::Value& v);

}  // namespace quinvo::billing
