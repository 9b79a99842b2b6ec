#pragma once
// Slips through the bank APIs: the account's API settings loaded (secrets
// opened from the secret box), one registration checked, made and stored
// in BOLETOSAPIWS, the batch and single registrations of the slip forms,
// and the payment poll that writes the paid slips off.
#include <optional>
#include <string>
#include <vector>

#include "finance/billing/api_gateway.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/billing_rows.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace quinvo::dfe {
class TDIZiRareSMTP;
}

namespace quinvo::billing {

// Loads the settings of account `id` (ConfigBoletos.IDPK) with its API
// set-up and credentials; false when the account does not exist. An
// unmapped bank raises. Secrets stored in clear by older versions are
// rewritten sealed.
bool CarregarConfigBoletoAPIWS(db::Connection& c, int id, TBoletoConfigBanco& cfg);

// Seals a secret for a settings column (empty stays empty).
std::string SelarSegredo(const std::string& valor);
// Opens a stored secret: sealed by the secret box, or an older clear value.
std::string AbrirSegredo(const std::string& guardado);

struct TEmitirBoletoRequest {
  int IdConfigBoleto = 0;
  TOrigemBoletoAPIWS Origem = TOrigemBoletoAPIWS::obLote;
  int IdLancamento = 0, IdVenda = 0;
  std::string NumeroNF;
  std::string LocalPagamento, NumeroDocumento, NossoNumero;
  double Valor = 0;
  Date DataDocumento, DataProcessamento, DataVencimento;
  std::string EspecieDoc, Carteira;
  char Aceite = 0;
  std::string Instrucoes, DestinoPDF;
  double JurosPercAoMes = 0, MultaPerc = 0;
  Date DescontoData;
  double DescontoValor = 0, ValorMoraJuros = 0, ValorAbatimento = 0, ValorDesconto = 0;
  Date DataMulta, DataMoraJuros, DataAbatimento, DataProtesto, DataLimitePagto;
  double PercentualMulta = 0;
  TTipoCodigoMultaBoleto CodigoMulta = TTipoCodigoMultaBoleto::tcmNaoInformado;
  TTipoCodigoMoraJurosBoleto CodigoMoraJuros = TTipoCodigoMoraJurosBoleto::tcjNaoInformado;
  std::string SacadoNome, SacadoDocumento, SacadoEmail, SacadoLogradouro, SacadoNumero, SacadoBairro, SacadoCidade,
      SacadoUF, SacadoCEP;
  TTipoPessoaBoleto SacadoPessoa = TTipoPessoaBoleto::tpbNaoInformado;
  TTipoPessoaBoleto SacadoAvalistaPessoa = TTipoPessoaBoleto::tpbNaoInformado;
  std::vector<std::string> Mensagens;
  bool PixAtivo = false;
  std::string PixChave, PixTxId, PixCidade, PixBeneficiarioNome, PixInfoAdicional;
};

struct TEmitirBoletoResponse {
  bool Sucesso = false;
  std::string Mensagem;
  int CodigoHTTP = 0;
  std::string NumeroDocumento, NossoNumero, NossoNumeroCorrespondente, PixEMV, PixQRCodeFile, PDFFileName,
      PayloadRetorno;
};

// Checks the request (no bank touched on a failure), loads the settings,
// registers through the gateway and writes the PDF.
bool EmitirBoletoAPIWS(db::Connection& c, const TEmitirBoletoRequest& req, TEmitirBoletoResponse& resp,
                       prints::boleto::TFiscBoletoFCClass* fc);

// One row of BOLETOSAPIWS for an outcome.
void GravarRetornoBoletoAPIWS(db::Connection& c, int id_conta_corrente, int id_config, const std::string& origem,
                              const TEmitirBoletoResponse& resp, const Date& vencimento);

// The interest kind of the account's text for a request.
TTipoCodigoMoraJurosBoleto CodigoMoraJurosRequest(std::string_view texto);

struct PedidoLoteAPI {
  int CodEmpresa = 0;
  ListaBoletos Lista = ListaBoletos::NaoEmitidos;
  std::string TipoNF;  // "SAÍDA" or "SERVIÇO"
  std::optional<double> Taxa;
  Date Hoje;
};

struct ResumoLoteAPI {
  int Emitidos = 0;
  int Falhas = 0;
  std::vector<std::string> Linhas;
  std::string Mensagem() const;
};

// The batch registration of the selected rows into `resumo`; per-row
// problems are counted and listed, never stop the batch. An error outside
// a row (the account's numbers, its folder, a database failure) raises
// with `resumo` holding what was registered and what failed before it.
void GerarBoletoLoteAPIWS(db::Connection& c, const ContaBoleto& conta, const std::vector<LinhaBoleto>& linhas,
                          const PedidoLoteAPI& pedido, prints::boleto::TFiscBoletoFCClass* fc, ResumoLoteAPI& resumo);

struct PedidoAvulsoAPI {
  int CodEmpresa = 0;
  std::string NumeroDocumento;
  double Valor = 0;
  Date Vencimento;
  std::string Instrucoes;
  std::optional<double> Taxa;
  std::string NomeSacado, DocumentoSacado;
  std::optional<Pagador> Cliente;
  // The ledger entry: none, a bank of the registry, or the free entry.
  enum class Lancamento { Nenhum, Banco, Livre } TipoLancamento = Lancamento::Nenhum;
  std::optional<int> NumBanco;
  std::string CodBanco, Banco;
  Date Hoje;
  // The e-mail of the slip's PDF to the payer's billing contacts: the
  // chosen sender account (none: no mail), the mail component and the
  // company settings string.
  const db::Dataset* ContaEmail = nullptr;
  dfe::TDIZiRareSMTP* Mail = nullptr;
  std::string CamposEmpresa;
};
struct ResultadoAvulsoAPI {
  TEmitirBoletoResponse Resposta;
  int IdLancamento = 0;
  std::string DestinoPDF;
};
// The single registration; a 0,00 slip is refused before the bank. After
// a success the PDF is mailed when a sender account is given and the file
// exists; a mail failure is not shown and the registration stands.
ResultadoAvulsoAPI GerarBoletoAPIWS(db::Connection& c, const ContaBoleto& conta, const PedidoAvulsoAPI& pedido,
                                    prints::boleto::TFiscBoletoFCClass* fc);

struct TConsultaPagamentoAPIWSResultado {
  int TotalConsultados = 0, TotalPagos = 0, TotalBaixados = 0, TotalErros = 0;
  // Paid titles whose write-off had been done before: not in TotalBaixados
  // nor in ValorTotalPago.
  int TotalJaBaixados = 0;
  double ValorTotalPago = 0;
  std::string Mensagem;
  // One line per slip the bank refused or that could not be written off:
  // "Fatura <document>: <reason>".
  std::vector<std::string> Falhas;
};
// The payment poll: the company's active registered slips due within five
// days (or overdue) not asked in the last 30 minutes, earliest first, at
// most 100 a run, by the program's clock.
bool ConsultarPagamentosBoletoAPIWS(db::Connection& c, int cod_empresa, TConsultaPagamentoAPIWSResultado& r);

}  // namespace quinvo::billing
