#pragma once
// The single slip: one registered slip of an account not tied to a sale
// (its own nosso número, remittance file "BLAV<n>.txt" and PDF), an
// optional ledger entry and the one-line receipt; or the same data printed
// on a pre-printed slip form.
#include <optional>
#include <string>
#include <vector>

#include "boleto/core/boleto.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/slip_setup.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/report/text_grid.h"

namespace quinvo::prints::boleto {
class TFiscBoletoFCClass;
}
namespace quinvo::dfe {
class TDIZiRareSMTP;
}

namespace quinvo::billing {

// The ledger entry a slip books: none, a bank of the registry, or the free
// entry (which wins over a chosen bank).
struct LancamentoBoleto {
  bool PorBanco = false;
  bool Livre = false;
  std::optional<int> NumBanco;
  std::string CodBanco, Banco;
};

struct PedidoAvulso {
  int CodEmpresa = 0;
  std::string NumBancoCaixa;  // the account box's text
  std::string LocalPagamento = "PAGÁVEL EM QUALQUER BANCO";
  Date Vencimento;
  std::string NumeroDocumento;
  double Valor = 0;
  std::string Instrucoes;
  std::optional<double> Taxa;
  std::optional<Pagador> Cliente;  // the client loaded with F2
  std::string NomeSacado;          // as the form shows it
  LancamentoBoleto Lancamento;
  std::string CamposEmpresa, NomeEmpresa;
  bool ImprimirComPreview = false;
  Date Hoje;
  DateTime Agora;
  // The sender account chosen in "Selecione o E-mail" (its current row) and
  // the mail component; the slip goes to the payer only with both.
  const db::Dataset* ContaEmail = nullptr;
  dfe::TDIZiRareSMTP* Mail = nullptr;
};

struct ResultadoAvulso {
  std::string NossoNumero;
  int Remessa = 0;
  std::string ArquivoRemessa, PDF, Listagem;
  int IdLancamento = 0;
};

// The account check of the registered slip: its message when the agency,
// account, check digit, cedente code or nosso-número range is missing, else
// empty.
std::string FaltaDadosContaAvulso(const ContaBoleto& conta);

// The registered slip (AvisoCobranca for the checks: the range used up, a
// slip of 0,00, missing account data). Printed, its PDF and remittance
// written, the counters and the ledger entry stored; then the e-mail to the
// payer (its failure stops nothing) and the listing with its receipt file.
ResultadoAvulso GerarBoletoAvulso(db::Connection& c, const ContaBoleto& conta, const PedidoAvulso& p,
                                  boleto::TFiscBoleto& boleto, prints::boleto::TFiscBoletoFCClass* impressao,
                                  report::TRDprint& rd);

// The ledger entry of a single slip (code "BOLETO AVULSO"); its IDPK, 0
// when no entry was asked.
int LancarBoletoAvulso(db::Connection& c, const PedidoAvulso& p);

// One pre-printed field layout row (ConfigCorpoBLPI / ConfigCorpoDP).
struct CampoPreImpresso {
  std::string Campo;
  int Linha = 0, Coluna = 0, Tamanho = 0;
  std::string Detalhe;
};
// The font of a Detalhe; nullopt prints nothing.
std::optional<report::TFonte> FonteDetalhe(std::string_view detalhe);
std::vector<CampoPreImpresso> CamposPreImpressos(db::Connection& c, const std::string& tabela, int cod_empresa);

}  // namespace quinvo::billing
