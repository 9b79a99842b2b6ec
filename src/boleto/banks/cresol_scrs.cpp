// Bradesco layout for Cresol accounts: numbering, barcode, code tables and
// CNAB 400.
#include "boleto/banks/cresol_scrs.h"

#include "boleto/banks/cresol_codes.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;
using T = TFiscTipoOcorrencia;
using cnab::Campo;
using cnab::Centavos;
using cnab::Num;
using cnab::Vezes100;

std::string Dois(int n) { return text::PadLeft(std::to_string(n), 2, '0'); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }

struct TFiscOcorrenciaCresol {
  int codigo;
  T tipo;
  const char* descricao;
};
constexpr TFiscOcorrenciaCresol kOcorrencias240[] = {
    {4, T::toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"},
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {15, T::toRetornoBaixadoFrancoPagamento, "15-Franco de Pagamento"},
    {24, T::toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, T::toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, T::toRetornoComandoRecusado, "26-Instrução Rejeitada"},
    {27, T::toRetornoRecebimentoInstrucaoAlterarDados, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {33, T::toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, T::toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {36, T::toRetornoConfirmacaoEmailSMS, "36-Confirmação de Envio de E-mail/SMS"},
    {37, T::toRetornoEmailSMSRejeitado, "37-Envio de E-mail/SMS Rejeitado"},
    {38, T::toRetornoAlterarPrazoLimiteRecebimento, "38-Confirmação de Alteração do Prazo Limite de Recebimento"},
    {39, T::toRetornoDispensarPrazoLimiteRecebimento, "39-Confirmação de Dispensa de Prazo Limite de Recebimento"},
    {40, T::toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"},
    {41, T::toRetornoAcertoControleParticipante, "41-Confirmação da Alteração do Número Controle do Participante"},
    {42, T::toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42-Confirmação da Alteração dos Dados do Pagador"},
    {43, T::toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
    {44, T::toRetornoChequeDevolvido, "44-Título Pago com Cheque Devolvido"},
    {45, T::toRetornoChequeCompensado, "45-Título Pago com Cheque Compensado"},
    {46, T::toRetornoRecebimentoInstrucaoSustarProtesto, "46-Instrução para Cancelar Protesto Confirmada"},
    {47, T::toRetornoProtestoImediatoFalencia, "47-Instrução para Protesto para Fins Falimentares Confirmada"},
    {48, T::toRemessaTransferenciaCarteira,
     "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
    {49, T::toRetornoTipoCobrancaAlterado, "49-Alteração de Contrato de Cobrança"},
    {50, T::toRetornoChequePendenteCompensacao, "50-Título Pago com Cheque Pendente de Liquidação"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Pagador"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não Reconhecido pelo Pagador"},
    {53, T::toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"},
    {54, T::toRetornoBaixaTituloNegativadoSemProtesto,
     "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"},
};
constexpr TFiscOcorrenciaCresol kOcorrencias400[] = {
    {10, T::toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções da Agência"},
    {15, T::toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, T::toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
    {18, T::toRetornoAcertoDepositaria, "18-Acerto de Depositária"},
    {21, T::toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"},
    {22, T::toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"},
    {24, T::toRetornoEntradaRejeitaCEPIrregular, "24-Entrada Rejeitada por CEP Irregular"},
    {25, T::toRetornoProtestoImediatoFalencia, "25-Confirmação Recebimento Instrução de Protesto Falimentar"},
    {27, T::toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {32, T::toRetornoComandoRecusado, "32-Instrução Rejeitada"},
    {33, T::toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, T::toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"},
    {40, T::toRetornoEstornoPagamento, "40-Estorno de Pagamento"},
    {55, T::toRetornoTituloSustadoJudicialmente, "55-Sustado Judicial"},
    {68, T::toRetornoAcertoDadosRateioCredito, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, T::toRetornoCancelamentoDadosRateio, "69-Cancelamento dos Dados do Rateio"},
    {74, T::toRetornoConfirmacaoPedidoExclNegativacao, "74-Confirmação Pedido de Exclusão de Negatativação"},
};
constexpr TFiscOcorrenciaCresol kOcorrenciasComuns[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, "06-Liquidação Normal"},
    {9, T::toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"},
    {11, T::toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos Pendentes"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"},
    {28, T::toRetornoDebitoTarifas, "28-Débito de tarifas/custas"},
    {29, T::toRetornoOcorrenciasDoSacado, "29-Ocorrências do Pagador"},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
    {35, T::toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
    {73, T::toRetornoConfirmacaoRecebPedidoNegativacao, "73-Confirmação Recebimento Pedido de Negativação"},
};

struct TFiscRemessaCresol {
  int codigo;
  T tipo;
  bool escrito;
  bool lido;
};
constexpr TFiscRemessaCresol kRemessa[] = {
    {2, T::toRemessaBaixar, true, true},
    {3, T::toRemessaProtestoFinsFalimentares, true, true},
    {4, T::toRemessaConcederAbatimento, true, true},
    {5, T::toRemessaCancelarAbatimento, true, true},
    {6, T::toRemessaAlterarVencimento, true, true},
    {7, T::toRemessaAlterarControleParticipante, true, true},
    {8, T::toRemessaAlterarNumeroControle, true, true},
    {9, T::toRemessaProtestar, true, true},
    {10, T::toRemessaCancelarInstrucaoProtestoBaixa, true, true},
    {11, T::toRemessaCancelarInstrucaoProtesto, true, true},
    {20, T::toRemessaAlterarValorTitulo, true, false},
    {22, T::toRemessaTransfCessaoCreditoIDProd10, false, true},
    {23, T::toRemessaTransferenciaCarteira, true, true},
    {24, T::toRemessaDevTransferenciaCarteira, true, true},
    {31, T::toRemessaOutrasOcorrencias, true, true},
    {68, T::toRemessaAcertarRateioCredito, false, true},
    {69, T::toRemessaCancelarRateioCredito, false, true},
};

// Reasons: per group of types, the letter codes (compared exactly) and the
// numbers the bank words, the numbers read with the FEBRABAN text, and the
// default of a reason the group does not list.
struct TFiscTextoCresol {
  const char* chave;  // letters; null for a numbered row
  int numero;
  const char* texto;
};
struct TFiscGrupoCresol {
  std::vector<T> tipos;
  std::vector<TFiscTextoCresol> textos;
  bool febraban = false;             // 0-99 not listed read the FEBRABAN reason
  bool semNumero = false;            // a reason that is not a letter row reads the "not identified" text
};
const std::vector<TFiscGrupoCresol>& Grupos() {
  static const std::vector<TFiscGrupoCresol> kGrupos = {
      {{T::toRetornoAbatimentoCancelado}, {{nullptr, 0, "00-Ocorrência aceita, abatimento cancelado"}}},
      {{T::toRetornoAbatimentoConcedido}, {{nullptr, 0, "00-Ocorrência aceita, abatimento concedido"}}},
      {{T::toRetornoLiquidadoEmCartorio}, {{nullptr, 0, "00-Ocorrência aceita, liquidação em cartório"}}},
      {{T::toRetornoRecebimentoInstrucaoSustarProtesto}, {{nullptr, 0, "00-Ocorrência aceita, sustação de protesto"}}},
      {{T::toRetornoVencimentoAlterado}, {{nullptr, 0, "00-Ocorrência aceita, vencimento alterado"}}},
      {{T::toRetornoAlteracaoDadosRejeitados, T::toRetornoAlteracaoOutrosDadosRejeitada, T::toRetornoComandoRecusado,
        T::toRetornoInstrucaoRejeitada, T::toRetornoRegistroConfirmado, T::toRetornoRegistroRecusado},
       {{"A1", 0, "A1-Rejeição da alteração do número controle do participante"},
        {"A2", 0, "A2-Rejeição da alteração dos dados do sacado"},
        {"A3", 0, "A3-Rejeição da alteração dos dados do sacador/avalista"},
        {"A4", 0, "A4-Sacado DDA"},
        {"A5", 0, "A5-Registro Rejeitado – Título já Liquidado"},
        {"A6", 0, "A6-Código do Convenente Inválido ou Encerrado"},
        {"A7", 0, "A7-Título já se encontra na situação Pretendida"},
        {"A8", 0, "A8-Valor do Abatimento inválido para cancelamento"},
        {"A9", 0, "A9-Não autoriza pagamento parcial"},
        {"B1", 0, "B1-Autoriza recebimento parcial"},
        {nullptr, 0, "00-Ocorrência aceita, entrada confirmada"},
        {nullptr, 1, "01-Código do Banco Inválido"},
        {nullptr, 73, "73-Débito Não Agendado - Código de Moeda Diferente de Reao (R$)"},
        {nullptr, 77, "77-Transferência para Desconto Não Permitida para a Cateira do Título"},
        {nullptr, 99, "99-Rejeição da alteração do número do título dado pelo cedente"}},
       true},
      {{T::toRetornoBaixadoInstAgencia},
       {{nullptr, 0, "00-Baixado conforme instrucoes na agencia"}, {nullptr, 14, "14-Titulo protestado"},
        {nullptr, 15, "15-Titulo excluido"}, {nullptr, 16, "16-Titulo baixado pelo banco por decurso de prazo"},
        {nullptr, 20, "20-Titulo baixado e transferido para desconto"}}},
      {{T::toRetornoBaixadoViaArquivo, T::toRetornoLiquidado, T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
       {{nullptr, 0, "00-Ocorrência aceita, liquidação normal"}, {nullptr, 1, "01-Por Saldo"},
        {nullptr, 2, "02-Por Conta"}, {nullptr, 3, "03-Liquidação no Guichê de Caixa em Dinheiro"},
        {nullptr, 4, "04-Compensação Eletrônica"}, {nullptr, 5, "05-Compensação Convencional"},
        {nullptr, 6, "06-Por Meio Eletrônico"}, {nullptr, 7, "07-Após Feriado Local"}, {nullptr, 8, "08-Em Cartório"},
        {nullptr, 9, "09-Comandada Banco"}, {nullptr, 10, "10-Comandada Cliente Arquivo"},
        {nullptr, 11, "11-Comandada Cliente On-line"}, {nullptr, 12, "12-Decurso Prazo - Cliente"},
        {nullptr, 13, "13-Decurso Prazo - Banco"}, {nullptr, 14, "14-Protestado"}, {nullptr, 15, "15-Título Excluído"},
        {nullptr, 30, "30-Liquidação no Guichê de Caixa em Cheque"},
        {nullptr, 31, "31-Liquidação em banco correspondente"},
        {nullptr, 32, "32-Liquidação Terminal de Auto-Atendimento"},
        {nullptr, 33, "33-Liquidação na Internet (Home banking)"}, {nullptr, 34, "34-Liqudado Office Banking"},
        {nullptr, 35, "35-Liquidado Correspondente em Dinheiro"},
        {nullptr, 36, "36-Liquidado Correspondente em Cheque"},
        {nullptr, 37, "37-Liquidado por meio de Central de Atendimento (Telefone)"}}},
      {{T::toRetornoBaixaRejeitada},
       {{nullptr, 0, "00-Ocorrência aceita, baixa rejeitada"}, {nullptr, 4, "04-Código de movimento não permitido para a carteira"},
        {nullptr, 7, "07-Agencia\\Conta\\Digito invalidos"}, {nullptr, 8, "08-Nosso número inválido"},
        {nullptr, 10, "10-Carteira inválida"}, {nullptr, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
        {nullptr, 40, "40-Título com ordem de protesto emitida"},
        {nullptr, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
        {nullptr, 60, "60-Movimento para título não cadastrado"},
        {nullptr, 77, "77-Transferência para desconto não permitido para a carteira do título"},
        {nullptr, 85, "85-Título com pagamento vinculado"}}},
      {{T::toRetornoDebitoTarifas},
       {{nullptr, 1, "01-Tarifa de Extrato de Posição"}, {nullptr, 2, "02-Tarifa de Manutenção de Título Vencido"},
        {nullptr, 3, "03-Tarifa de Sustação"}, {nullptr, 4, "04-Tarifa de Protesto"},
        {nullptr, 5, "05-Tarifa de Outras Instruções"}, {nullptr, 6, "06-Tarifa de Outras Ocorrências"},
        {nullptr, 7, "07-Tarifa de Envio de Duplicata ao Sacado"}, {nullptr, 8, "08-Custas de Protesto"},
        {nullptr, 9, "09-Custas de Sustação de Protesto"}, {nullptr, 10, "10-Custas de Cartório Distribuidor"},
        {nullptr, 11, "11-Custas de Edital"}, {nullptr, 12, "12-Tarifa Sobre Devolução de Título Vencido"},
        {nullptr, 13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
        {nullptr, 14, "14-Tarifa Sobre Reapresentação Automática"}, {nullptr, 15, "15-Tarifa Sobre Rateio de Crédito"},
        {nullptr, 16, "16-Tarifa Sobre Informações Via Fax"}, {nullptr, 17, "17-Tarifa Sobre Prorrogação de Vencimento"},
        {nullptr, 18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
        {nullptr, 19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
        {nullptr, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"}}},
      {{T::toRetornoDesagendamentoDebitoAutomatico},
       {{nullptr, 81, "81-Tentativas esgotadas, baixado"}, {nullptr, 82, "82-Tentativas esgotadas, pendente"},
        {nullptr, 83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
        {nullptr, 84, "84-Cancelado pelo sacado e baixado, conforme negociação"}}},
      {{T::toRetornoEntradaEmCartorio},
       {{"G2", 0, "G2-Título aceito: sem a assinatura do sacado"}, {"G3", 0, "G3-Título aceito: rasurado ou rasgado"},
        {"G4", 0, "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
        {"G6", 0, "G6-Título aceito: sem endosso ou cedente irregular"},
        {"G7", 0, "G7-Título aceito: valor por extenso diferente do valor numérico"}}},
      {{T::toRetornoEntradaRejeitaCEPIrregular}, {{nullptr, 48, "48-CEP irregular"}}},
      {{T::toRetornoOcorrenciasDoSacado},
       {{"M2", 0, "M2-Não reconhecimento da dívida pelo sacado"},
        {nullptr, 78, "78-Sacado alega que faturamento e indevido"},
        {nullptr, 116, "116-Sacado aceita/reconhece o faturamento"}}},
      {{T::toRetornoRecebimentoInstrucaoProtestar}, {{"A", 0, "A-Aceito"}, {"D", 0, "D-Desprezado"}}},
      {{T::toRetornoEntradaNegativacaoRejeitada, T::toRetornoExclusaoNegativacaoRejeitada},
       {{"S1", 0, "S1 \xE2\x80\x93 Rejeitado pela empresa de negativação parceira."}},
       false,
       true},
      {{T::toRetornoExcusaoNegativacaoOutrosMotivos},
       {{"N1", 0, "N1-Decurso de Prazo"}, {"N2", 0, "N2-Determinação Judicial"},
        {"N3", 0, "N3-Solicitação de Empresa Conveniada"}, {"N4", 0, "N4-Devolução de Comunicado pelos Correios"},
        {"N5", 0, "N5-Diversos"}}},
      {{T::toRetornoOcorrenciaInfOutrosMotivos},
       {{"N4", 0, "N4-Devolução de Comunicado pelos Correios"}, {"N5", 0, "N5-Diversos"}}},
  };
  return kGrupos;
}

const Campos kHeader400 = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 20, P::Numerico, nullptr, "Convenio"},
    {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, "237"}, {80, 15, P::Texto, "BRADESCO"},
    {95, 6, P::Numerico, nullptr, "Data"}, {101, 10, P::Texto, ""}, {111, 7, P::Numerico, nullptr, "NumeroRemessa"},
    {118, 277, P::Texto, ""}, {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"}, {2, 19, P::Texto, ""}, {21, 1, P::Numerico, "0"}, {22, 3, P::Numerico, nullptr, "Carteira"},
    {25, 5, P::Numerico, nullptr, "Agencia"}, {30, 7, P::Numerico, nullptr, "Conta"},
    {37, 1, P::Texto, nullptr, "ContaDigito"}, {38, 25, P::Texto, nullptr, "SeuNumero"}, {63, 3, P::Texto, ""},
    {66, 1, P::Numerico, nullptr, "CodigoMulta"}, {67, 4, P::Numerico, nullptr, "Multa"},
    {71, 11, P::Numerico, nullptr, "NossoNumero"}, {82, 1, P::Texto, nullptr, "Digito"}, {83, 10, P::Texto, ""},
    {93, 1, P::Numerico, nullptr, "Emissao"}, {94, 12, P::Texto, ""}, {106, 1, P::Numerico, "2"}, {107, 2, P::Texto, ""},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 8, P::Texto, ""}, {148, 2, P::Texto, nullptr, "Especie"}, {150, 1, P::Texto, ""},
    {151, 6, P::Numerico, nullptr, "DataDocumento"}, {157, 4, P::Texto, ""}, {161, 13, P::Numerico, nullptr, "ValorMora"},
    {174, 6, P::Numerico, nullptr, "DataDesconto"}, {180, 13, P::Numerico, nullptr, "ValorDesconto"},
    {193, 13, P::Numerico, nullptr, "ValorIOF"}, {206, 13, P::Numerico, nullptr, "ValorAbatimento"},
    {219, 2, P::Numerico, nullptr, "TipoSacado"}, {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"},
    {235, 40, P::Texto, nullptr, "NomeSacado"}, {275, 40, P::Texto, nullptr, "Endereco"}, {315, 12, P::Texto, ""},
    {327, 8, P::Texto, nullptr, "CEP"}, {335, 60, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kMensagem400 = {
    {1, 1, P::Numerico, "2"}, {2, 80, P::Texto, nullptr, "Mensagem2"}, {82, 80, P::Texto, nullptr, "Mensagem3"},
    {162, 80, P::Texto, nullptr, "Mensagem4"}, {242, 80, P::Texto, nullptr, "Mensagem5"}, {322, 6, P::Numerico, "0"},
    {328, 13, P::Numerico, "0"}, {341, 6, P::Numerico, "0"}, {347, 13, P::Numerico, "0"}, {360, 7, P::Texto, ""},
    {367, 3, P::Numerico, nullptr, "Carteira"}, {370, 5, P::Numerico, nullptr, "Agencia"},
    {375, 7, P::Numerico, nullptr, "Conta"}, {382, 1, P::Texto, nullptr, "ContaDigito"},
    {383, 11, P::Numerico, nullptr, "NossoNumero"}, {394, 1, P::Texto, nullptr, "Digito"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

template <size_t N>
const TFiscOcorrenciaCresol* PorCodigo(const TFiscOcorrenciaCresol (&t)[N], int codigo) {
  for (const auto& o : t)
    if (o.codigo == codigo) return &o;
  return nullptr;
}
template <size_t N>
const TFiscOcorrenciaCresol* PorTipo(const TFiscOcorrenciaCresol (&t)[N], T tipo) {
  for (const auto& o : t)
    if (o.tipo == tipo) return &o;
  return nullptr;
}

}  // namespace

std::span<const TFiscCampoCNAB> CresolSCRSRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1': return kDetalhe400;
    case '2': return kMensagem400;
    case '9': return kTrailer400;
    default: return {};
  }
}

TFiscBancoCresolSCRS::TFiscBancoCresolSCRS(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 2;
  Nome = "Bradesco";
  Numero = 237;
  NumeroCorrespondente = 133;
  TamanhoMaximoNossoNum = 11;
  TamanhoAgencia = 5;
  TamanhoConta = 7;
  TamanhoCarteira = 2;
}

std::string TFiscBancoCresolSCRS::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorFinal(7);
  Modulo.SetDocumento(titulo.Carteira + titulo.NossoNumero);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

std::string TFiscBancoCresolSCRS::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.Carteira + "/" + titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoCresolSCRS::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return text::FitLeft(std::to_string(regras::InteiroOu(c.Agencia, 0)), 4, '0') + "-" + c.AgenciaDigito + "/" + c.Conta +
         "-" + c.ContaDigito;
}

std::string TFiscBancoCresolSCRS::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conta = c.Conta.size() > 7 ? c.Conta.substr(c.Conta.size() - 7) : c.Conta;
  const std::string livre = text::FitLeft(std::to_string(regras::InteiroOu(c.Agencia, 0)), 4, '0') + titulo.Carteira +
                            titulo.NossoNumero + text::FitLeft(conta, 7, '0') + "0";
  if (livre.size() != 25)
    throw EFiscBoleto("Cresol: Carteira \"" + titulo.Carteira + "\" e Nosso Número \"" + titulo.NossoNumero +
                      "\" não formam o campo livre de 25 posições");
  const std::string semDigito = "2379" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

// ---- code tables ----------------------------------------------------------

namespace cresol {

TFiscTipoOcorrencia CodOcorrenciaToTipo(bool c240, int codigo) {
  const TFiscOcorrenciaCresol* o = c240 ? PorCodigo(kOcorrencias240, codigo) : PorCodigo(kOcorrencias400, codigo);
  if (!o) o = PorCodigo(kOcorrenciasComuns, codigo);
  return o ? o->tipo : T::toRetornoOutrasOcorrencias;
}
std::string TipoOcorrenciaToCod(bool c240, TFiscTipoOcorrencia tipo) {
  const TFiscOcorrenciaCresol* o = c240 ? PorTipo(kOcorrencias240, tipo) : PorTipo(kOcorrencias400, tipo);
  if (!o) o = PorTipo(kOcorrenciasComuns, tipo);
  return o ? Dois(o->codigo) : "02";
}
std::string TipoOcorrenciaToDescricao(bool c240, TFiscTipoOcorrencia tipo) {
  const int codigo = std::stoi(TipoOcorrenciaToCod(c240, tipo));
  const TFiscOcorrenciaCresol* o = c240 ? PorCodigo(kOcorrencias240, codigo) : PorCodigo(kOcorrencias400, codigo);
  if (!o) o = PorCodigo(kOcorrenciasComuns, codigo);
  return o ? o->descricao : "";
}

}  // namespace cresol

TFiscTipoOcorrencia TFiscBancoCresolSCRS::CodOcorrenciaToTipo(int codigo) {
  return cresol::CodOcorrenciaToTipo(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, codigo);
}
std::string TFiscBancoCresolSCRS::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  return cresol::TipoOcorrenciaToCod(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, tipo);
}
std::string TFiscBancoCresolSCRS::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  return cresol::TipoOcorrenciaToDescricao(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, tipo);
}
TFiscTipoOcorrencia TFiscBancoCresolSCRS::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& r : kRemessa)
    if (r.codigo == codigo && r.lido) return r.tipo;
  return T::toRemessaRegistrar;
}

std::string TFiscBancoCresolSCRS::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo) {
  const std::string cheio = text::PadLeft(motivo, 2, '0');
  const int64_t numero = text::AllDigits(motivo) && motivo.size() <= 9 ? std::stoll(motivo) : -1;
  for (const TFiscGrupoCresol& g : Grupos()) {
    if (std::find(g.tipos.begin(), g.tipos.end(), tipo) == g.tipos.end()) continue;
    for (const auto& t : g.textos)
      if (t.chave ? motivo == t.chave : numero == t.numero) return t.texto;
    if (g.semNumero) return cheio + " - Motivos não identificados";
    if (g.febraban && numero >= 0 && numero <= 99) {
      const auto& febraban = MotivosRejeicaoCNAB240();
      if (const auto it = febraban.find(static_cast<int>(numero)); it != febraban.end())
        return Dois(static_cast<int>(numero)) + "-" + it->second;
    }
    return cheio + " - Outros Motivos";
  }
  return cheio + " - Motivos não identificados";
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoCresolSCRS::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  remessa.push_back(MontarRegistroCNAB(
      400, kHeader400,
      std::vector<std::string>{b.Cedente.Convenio, regras::ADireita(b.Cedente.Nome, 30),
                               FormatDateTimePattern(b.Relogio(), "ddmmyy"), Num(numeroRemessa)}));
}

void TFiscBancoCresolSCRS::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  std::string movimento = "01";
  for (const auto& r : kRemessa)
    if (r.tipo == t.OcorrenciaOriginal.Tipo && r.escrito) movimento = Dois(r.codigo);
  const std::string n = text::FitLeft(text::OnlyDigits(t.NossoNumero), 11, '0');
  std::string nosso = t.NossoNumero, digito;
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoEmite && regras::InteiroOu(n, 0) == 0) {
    nosso = n;
    digito = "0";
  } else {
    digito = CalcularDigitoVerificador(t);
  }
  if (t.NossoNumero.empty()) digito = "0";
  double percentual = t.PercentualMulta;
  if (t.MultaValorFixo)
    percentual = t.ValorDocumento > 0 ? t.PercentualMulta / (static_cast<double>(t.ValorDocumento) / kMoedaUnidade) * 100 : 0;
  static const std::pair<const char*, const char*> kEspecies[] = {
      {"CH", "01"}, {"DM", "02"}, {"DS", "04"},  {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"RC", "17"},
      {"ND", "19"}, {"WR", "26"}, {"DE", "27"},  {"DAM", "28"}, {"DU", "29"}, {"EC", "30"}, {"OU", "99"}};
  const std::string especieDoc = text::Trim(t.EspecieDoc);
  std::string especie = especieDoc;
  for (const auto& [sigla, codigo] : kEspecies)
    if (especieDoc == sigla) especie = codigo;
  const std::string carteira = Num(regras::InteiroOu(text::Trim(t.Carteira), 0));
  const std::string agencia = Num(regras::InteiroOu(text::OnlyDigits(c.Agencia), 0));
  const std::string conta = Num(regras::InteiroOu(text::OnlyDigits(c.Conta), 0));
  const auto antes = static_cast<int64_t>(remessa.size());
  remessa.push_back(MontarRegistroCNAB(
      400, kDetalhe400,
      std::vector<std::string>{
          carteira, agencia, conta, c.ContaDigito, t.SeuNumero, t.PercentualMulta > 0 ? "2" : "0", Vezes100(percentual),
          nosso, digito, t.CarteiraEnvio == TFiscCarteiraEnvio::tceCedente ? "2" : "1", movimento, t.NumeroDocumento,
          D6(t.Vencimento), Centavos(t.ValorDocumento), especie, D6(t.DataDocumento), Vezes100(t.ValorMoraJuros),
          t.DataDesconto >= DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "000000", Centavos(t.ValorDesconto),
          Centavos(t.ValorIOF), Centavos(t.ValorAbatimento),
          s.Pessoa == TFiscPessoa::pFisica     ? "01"
          : s.Pessoa == TFiscPessoa::pJuridica ? "02"
                                               : "99",
          Doc(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero + " " + s.Bairro + " " + s.Cidade + " " + s.UF,
          s.CEP, Num(antes + 1)}));
  if (t.Mensagem.size() >= 2) {
    auto linha = [&](size_t i) { return i < t.Mensagem.size() ? t.Mensagem[i] : std::string(); };
    remessa.push_back(MontarRegistroCNAB(
        400, kMensagem400,
        std::vector<std::string>{linha(1), linha(2), linha(3), linha(4), carteira, agencia, conta, c.ContaDigito, nosso,
                                 digito, Num(antes + 2)}));
  }
}

void TFiscBancoCresolSCRS::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(
      MontarRegistroCNAB(400, kTrailer400, std::vector<std::string>{Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

std::string TFiscBancoCresolSCRS::GerarRegistroTransacao240(TFiscTitulo&) {
  throw EFiscBoleto("CNAB 240 não implementado para esse Banco!");
}

void TFiscBancoCresolSCRS::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string codigo = text::Trim(Campo(header, 27, 20));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 109, 5), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  b.DataCreditoLanc = cnab::Data6(header, 380);
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(primeira, 25, 5));
  const std::string conta = text::Trim(Campo(primeira, 30, 7));
  const std::string contaDigito(Campo(primeira, 37, 1));
  const bool fisica = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 11;
  const std::string doc(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno && text::PadLeft(text::OnlyDigits(c.Convenio), 20, '0') != codigo)
    throw EFiscBoleto("Código da Empresa do arquivo inválido");
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  if (b.LeCedenteRetorno) {
    try {
      c.SetCNPJCPF(doc);
    } catch (const quinvo::Exception&) {
      // an invalid number leaves the company's
    }
    c.Nome = nome;
    c.SetAgencia(agencia);
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
  }
  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, 38, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    const int ocorrencia = static_cast<int>(regras::InteiroOu(Campo(l, 109, 2), 0));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 19) {
      const std::string aceite(Campo(l, 295, 1));
      t.MotivoRejeicaoComando.push_back(aceite);
      t.DescricaoMotivoRejeicaoComando.push_back(aceite == "A" ? "A - Aceito" : "D - Desprezado");
    } else {
      const bool sempre = ocorrencia == 2 || ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 10 ||
                          ocorrencia == 15 || ocorrencia == 17;
      for (size_t p = 319; p <= 327; p += 2) {
        const std::string motivo(Campo(l, p, 2));
        const bool vazio = motivo == "00" || text::Trim(motivo).empty();
        if ((p == 319 && sempre) || !vazio) {
          t.MotivoRejeicaoComando.push_back(motivo);
          t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
        } else if (p == 319) {
          t.MotivoRejeicaoComando.push_back("00");
          t.DescricaoMotivoRejeicaoComando.push_back("Sem Motivo");
        }
      }
    }
    t.DataOcorrencia = cnab::Data6(l, 111);
    if (Campo(l, 147, 2) != "00") t.SetVencimento(cnab::Data6(l, 147));
    t.SetValorDocumento(cnab::Valor(l, 153, 13, n));
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    regras::NaLinha(n, [&] {
      t.SetNossoNumero(std::string(Campo(l, 71, 11)));
      t.SetCarteira(std::string(Campo(l, 22, 3)));
    });
    if (regras::InteiroOu(Campo(l, 296, 6), 0) != 0) t.DataCredito = cnab::Data6(l, 296);
  }
}

}  // namespace quinvo::boleto
