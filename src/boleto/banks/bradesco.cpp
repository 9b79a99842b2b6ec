// Bradesco: check digit, free field, printed nosso número and the code
// tables of both layouts.
#include "boleto/banks/bradesco.h"

#include <algorithm>
#include <span>
#include <vector>

#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_bradesco_family.h"
#include "boleto/core/cnab_engine.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

using cnab::Dois;

// The occurrences of returns: each layout's own codes come first, then the
// codes both share (a code of one layout is unknown in the other). The
// code 66 reads as a liquidation and is described through 06.
constexpr auto So240 = cnab::TFiscLayoutsCodigo::So240;
constexpr auto So400 = cnab::TFiscLayoutsCodigo::So400;
// The same number can mean different things in the two layouts, so a code has to be read together
// with a layout. Code 15 is toRetornoLiquidadoEmCartorio in CNAB 400 and
// toRetornoBaixadoFrancoPagamento in CNAB 240. Kinds move as well: toRetornoComandoRecusado is 32
// in CNAB 400 and 26 in CNAB 240. A row without a layout mark serves both, so a new code that
// belongs to one layout needs its mark.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {10, T::toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções da Agência", So400},
    {15, T::toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório", So400},
    {16, T::toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado", So400},
    {18, T::toRetornoAcertoDepositaria, "18-Acerto de Depositária", So400},
    {21, T::toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante", So400},
    {22, T::toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado", So400},
    {24, T::toRetornoEntradaRejeitaCEPIrregular, "24-Entrada Rejeitada por CEP Irregular", So400},
    {25, T::toRetornoProtestoImediatoFalencia, "25-Confirmação Recebimento Instrução de Protesto Falimentar", So400},
    {27, T::toRetornoBaixaRejeitada, "27-Baixa Rejeitada", So400},
    {32, T::toRetornoComandoRecusado, "32-Instrução Rejeitada", So400},
    {33, T::toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados", So400},
    {34, T::toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira", So400},
    {40, T::toRetornoEstornoPagamento, "40-Estorno de Pagamento", So400},
    {55, T::toRetornoTituloSustadoJudicialmente, "55-Sustado Judicial", So400},
    {68, T::toRetornoAcertoDadosRateioCredito, "68-Acerto dos Dados do Rateio de Crédito", So400},
    {69, T::toRetornoCancelamentoDadosRateio, "69-Cancelamento dos Dados do Rateio", So400},
    {74, T::toRetornoConfirmacaoPedidoExclNegativacao, "74-Confirmação Pedido de Exclusão de Negatativação", So400},
    {4, T::toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada", So240},
    {5, T::toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa", So240},
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto", So240},
    {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto", So240},
    {15, T::toRetornoBaixadoFrancoPagamento, "15-Franco de Pagamento", So240},
    {24, T::toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira", So240},
    {25, T::toRetornoBaixaPorProtesto, "25-Protestado e Baixado", So240},
    {26, T::toRetornoComandoRecusado, "26-Instrução Rejeitada", So240},
    {27, T::toRetornoRecebimentoInstrucaoAlterarDados, "27-Confirmação do Pedido de Alteração de Outros Dados", So240},
    {33, T::toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito", So240},
    {34, T::toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito", So240},
    {36, T::toRetornoConfirmacaoEmailSMS, "36-Confirmação de Envio de E-mail/SMS", So240},
    {37, T::toRetornoEmailSMSRejeitado, "37-Envio de E-mail/SMS Rejeitado", So240},
    {38, T::toRetornoAlterarPrazoLimiteRecebimento, "38-Confirmação de Alteração do Prazo Limite de Recebimento", So240},
    {39, T::toRetornoDispensarPrazoLimiteRecebimento, "39-Confirmação de Dispensa de Prazo Limite de Recebimento", So240},
    {40, T::toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario", So240},
    {41, T::toRetornoAcertoControleParticipante, "41-Confirmação da Alteração do Número Controle do Participante", So240},
    {42, T::toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42-Confirmação da Alteração dos Dados do Pagador", So240},
    {43, T::toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Beneficiário Final", So240},
    {44, T::toRetornoChequeDevolvido, "44-Título Pago com Cheque Devolvido", So240},
    {45, T::toRetornoChequeCompensado, "45-Título Pago com Cheque Compensado", So240},
    {46, T::toRetornoRecebimentoInstrucaoSustarProtesto, "46-Instrução para Cancelar Protesto Confirmada", So240},
    {47, T::toRetornoProtestoImediatoFalencia, "47-Instrução para Protesto para Fins Falimentares Confirmada", So240},
    {48, T::toRemessaTransferenciaCarteira, "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança", So240},
    {49, T::toRetornoTipoCobrancaAlterado, "49-Alteração de Contrato de Cobrança", So240},
    {50, T::toRetornoChequePendenteCompensacao, "50-Título Pago com Cheque Pendente de Liquidação", So240},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Pagador", So240},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não Reconhecido pelo Pagador", So240},
    {53, T::toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP", So240},
    {54, T::toRetornoBaixaTituloNegativadoSemProtesto, "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto", So240},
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
    {66, T::toRetornoLiquidado, nullptr},
    {73, T::toRetornoConfirmacaoRecebPedidoNegativacao, "73-Confirmação Recebimento Pedido de Negativação"},
};
// The lookup object over the rows above. The class methods below ask it for a kind by code, a code
// by kind and a description, and pass the current remittance layout each time.
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

// The remittance commands of each layout; any other command is an entry (01).
constexpr auto kMovimentos400 = cnab::Concat(cnab::kMovimentosFebraban400, {
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "18"},
    {T::toRemessaCancelarInstrucaoProtesto, "19"},
    {T::toRemessaAlterarValorTitulo, "20"},
    {T::toRemessaTransferenciaCarteira, "23"},
    {T::toRemessaDevTransferenciaCarteira, "24"},
    {T::toRemessaOutrasOcorrencias, "31"},
});
// Not interchangeable with the CNAB 400 table, since the same digits stand for other commands:
// "31" is toRemessaAlterarNomeEnderecoSacado here and toRemessaOutrasOcorrencias there, while
// toRemessaCancelarInstrucaoProtesto is "11" here and "19" there.
constexpr auto kMovimentos240 = cnab::Concat(cnab::kMovimentosFebraban240, {
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {T::toRemessaCancelarInstrucaoProtesto, "11"},
    {T::toRemessaDispensarJuros, "13"},
    {T::toRemessaDispensarMulta, "15"},
    {T::toRemessaAlterarNomeEnderecoSacado, "31"},
    {T::toRemessaNegativacaoSemProtesto, "45"},
    {T::toRemessaBaixaTituloNegativadoSemProtesto, "46"},
});
// The commands read back, alike in both layouts, are the FEBRABAN ones
// (cnab::kComandosFebraban); any other is an entry.

// ---- reasons ----------------------------------------------------------------

using Motivo = cnab::TFiscCodigoTexto;
using MotivoSigla = cnab::TFiscSiglaTexto;

// The fee codes 12 to 107 carry the bank's tariff names.
constexpr Motivo kTarifas[] = {
    {2, "02-Tarifa de permanência título cadastrado"},
    {3, "03-Tarifa de sustação/Excl Negativação"},
    {4, "04-Tarifa de protesto/Excl Negativação"},
    {5, "05-Tarifa de outras instruções"},
    {6, "06-Tarifa de outras ocorrências"},
    {8, "08-Custas de protesto"},
    {12, "12-Tarifa de registro"},
    {13, "13-Tarifa título pago no Bradesco"},
    {14, "14-Tarifa título pago compensação"},
    {15, "15-Tarifa título baixado não pago"},
    {16, "16-Tarifa alteração de vencimento"},
    {17, "17-Tarifa concessão abatimento"},
    {18, "18-Tarifa cancelamento de abatimento"},
    {19, "19-Tarifa concessão desconto"},
    {20, "20-Tarifa cancelamento desconto"},
    {21, "21-Tarifa título pago cics"},
    {22, "22-Tarifa título pago Internet"},
    {23, "23-Tarifa título pago term. gerencial serviços"},
    {24, "24-Tarifa título pago Pág-Contas"},
    {25, "25-Tarifa título pago Fone Fácil"},
    {26, "26-Tarifa título Déb. Postagem"},
    {27, "27-Tarifa impressão de títulos pendentes"},
    {28, "28-Tarifa título pago BDN"},
    {29, "29-Tarifa título pago Term. Multi Função"},
    {30, "30-Impressão de títulos baixados"},
    {31, "31-Impressão de títulos pagos"},
    {32, "32-Tarifa título pago Pagfor"},
    {33, "33-Tarifa reg/pgto – guichê caixa"},
    {34, "34-Tarifa título pago retaguarda"},
    {35, "35-Tarifa título pago Subcentro"},
    {36, "36-Tarifa título pago cartão de crédito"},
    {37, "37-Tarifa título pago Comp Eletrônica"},
    {38, "38-Tarifa título baixado pago em cartório"},
    {39, "39-Tarifa título baixado acerto banco"},
    {40, "40-Baixa registro em duplicidade"},
    {41, "41-Tarifa título baixado decurso prazo"},
    {42, "42-Tarifa título baixado judicialmente"},
    {43, "43-Tarifa título baixado via remessa"},
    {44, "44-Tarifa título baixado rastreamento"},
    {45, "45-Tarifa título baixado conf. pedido"},
    {46, "46-Tarifa título baixado protestado"},
    {47, "47-Tarifa título baixado p/ devolução"},
    {48, "48-Tarifa título baixado franco pagto"},
    {49, "49-Tarifa título baixado SUSTADO JUDICIAL"},
    {50, "50-Tarifa título baixado SEM REMESSA"},
    {51, "51-Tarifa título baixado transferido desconto"},
    {52, "52-Cobrado baixa manual"},
    {53, "53-Baixa por acerto cliente"},
    {54, "54-Tarifa baixa por contabilidade"},
    {55, "55-Tr. tentativa cons deb aut"},
    {56, "56-Tr. credito online"},
    {57, "57-Tarifa reg/pagto Bradesco Expresso"},
    {58, "58-Tarifa emissão Papeleta"},
    {59, "59-Tarifa fornec papeleta semi preenchida"},
    {60, "60-Acondicionador de papeletas (RPB)S"},
    {61, "61-Acond. De papelatas (RPB)s PERSONAL"},
    {62, "62-Papeleta formulário branco"},
    {63, "63-Formulário A4 serrilhado"},
    {64, "64-Fornecimento de softwares transmiss"},
    {65, "65-Fornecimento de softwares consulta"},
    {66, "66-Fornecimento Micro Completo"},
    {67, "67-Fornecimento MODEN"},
    {68, "68-Fornecimento de máquina FAX"},
    {69, "69-Fornecimento de máquinas óticas"},
    {70, "70-Fornecimento de Impressoras"},
    {71, "71-Reativação de título"},
    {72, "72-Alteração de produto negociado"},
    {73, "73-Tarifa emissão de contra recibo"},
    {74, "74-Tarifa emissão 2ª via papeleta"},
    {75, "75-Tarifa regravação arquivo retorno"},
    {76, "76-Arq. Títulos a vencer mensal"},
    {77, "77-Listagem auxiliar de crédito"},
    {78, "78-Tarifa cadastro cartela instrução permanente"},
    {79, "79-Canalização de Crédito"},
    {80, "80-Cadastro de Mensagem Fixa"},
    {81, "81-Tarifa reapresentação automática título"},
    {82, "82-Tarifa registro título déb. Automático"},
    {83, "83-Tarifa Rateio de Crédito"},
    {84, "84-Emissão papeleta sem valor"},
    {85, "85-Sem uso"},
    {86, "86-Cadastro de reembolso de diferença"},
    {87, "87-Relatório fluxo de pagto"},
    {88, "88-Emissão Extrato mov. Carteira"},
    {89, "89-Mensagem campo local de pagto"},
    {90, "90-Emissão Papeleta Personalizada"},
    {91, "91-Emissão Formulário Personalizado"},
    {92, "92-Tarifa atualização de cadastro de pagador"},
    {93, "93-Tarifa emissão segunda via boleto"},
    {94, "94-Tarifa envio de boleto por e-mail"},
    {95, "95-Tarifa envio de boleto por SMS"},
    {96, "96-Tarifa cancelamento de protesto"},
    {97, "97-Tarifa negativação"},
    {98, "98-Tarifa exclusão de negativação"},
    {99, "99-Tarifa baixa por negativação"},
    {100, "100-Tarifa de transferência de carteira"},
    {101, "101-Tarifa alteração de dados do pagador"},
    {102, "102-Tarifa alteração de seu número"},
    {103, "103-Tarifa alteração de controle do participante"},
    {104, "104-Tarifa alteração do beneficiário final"},
    {105, "105-Tarifa alteração de outros dados"},
    {106, "106-Tarifa consulta de título"},
    {107, "107-Tarifa título pago via PIX"},
    {110, "110-Tarifa Email"},
};
// Serves the granted and cancelled abatement and the changed due date, a group with no numbered
// reasons. For these kinds "P8" gets this text, while "08" ends as "08 - Outros Motivos". P8 has
// another wording in the table of confirmed entries, so the kind of occurrence decides which one
// is returned.
constexpr MotivoSigla kAbatimentoSiglas[] = {{"P8", "P8-Alteração não Permitida - QR CODE Pago ou Cancelado"}};
// Reason numbers have meaning only within their own table. Reason 15 is an incompatible billing
// feature here, a deleted title in kBaixadoInstAgencia and a payment by cheque in kLiquidado, so
// rows cannot be merged or shared between tables without checking the text.
constexpr Motivo kAlteracaoOutrosDadosRejeitada[] = {
    {1, "01-Código do Banco inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código da ocorrência não numérico"},
    {8, "08-Nosso número inválido"},
    {15, "15-Característica da cobrança incompatível"},
    {16, "16-Data de vencimento inválida"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {24, "24-Data de emissão inválida"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/taxa de juros de mora inválido"},
    {28, "28-Código de desconto inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto já existente (desconto anterior)"},
    {32, "32-Valor do IOF inválido"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do título"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o título"},
    {40, "40-Título com ordem de protesto emitido"},
    {42, "42-Código para baixa/devolução inválido"},
    {46, "46-Tipo/número de inscrição do pagador inválidos"},
    {48, "48-CEP inválido"},
    {53, "53-Tipo/número de inscrição do beneficiário final inválidos"},
    {54, "54-Beneficiário final não informado"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {60, "60-Movimento para título não cadastrado"},
    {79, "79-Data de juros de mora inválida"},
    {80, "80-Data do desconto inválida"},
    {85, "85-Título com pagamento vinculado"},
    {88, "88-E-mail pagador não lido no prazo 5 dias"},
    {91, "91-E-mail pagador não recebido"},
};
// The 0 row answers a reason that was really written as zeros: "00" becomes 0 and finds it. A
// blank reason is looked up as 999 instead, so it does not read as "conforme instruções da
// agência".
constexpr Motivo kBaixadoInstAgencia[] = {
    {0, "00-Baixado conforme instruções da agência"},
    {14, "14-Título protestado"},
    {15, "15-Título excluído"},
    {16, "16-Título baixado pelo banco por decurso prazo"},
    {20, "20-Título baixado e transferido para desconto"},
};
// Reasons outside this short list get the generic text even when a similar table knows them: "14"
// gives "14 - Outros Motivos" here, although kBaixadoInstAgencia has a row for 14.
constexpr Motivo kBaixadoViaArquivo[] = {
    {0, "00-Ocorrencia aceita"},
    {10, "10=Baixa comandada pelo cliente"},
};
// Within the occurrence table this kind comes from code 27 of CNAB 400. In CNAB 240 the code 27 is
// toRetornoRecebimentoInstrucaoAlterarDados, which has no group of reasons.
constexpr Motivo kBaixaRejeitada[] = {
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {7, "07-Agência/conta/dígito inválidos"},
    {8, "08-Nosso número inválido"},
    {10, "10-Carteira inválida"},
    {15, "15-Carteira/agência/conta/nosso número inválidos"},
    {40, "40-Título com ordem de protesto emitido"},
    {42, "42-Código para baixa/devolução via telebradesco inválido"},
    {60, "60-Movimento para título não cadastrado"},
    {77, "70-Transferencia para desconto nao permitido para a carteira"},
    {85, "85-Título com pagamento vinculado"},
};
// Used for both layouts, because CNAB 400 code 32 and CNAB 240 code 26 lead to the same kind,
// toRetornoComandoRecusado. A text changed here therefore changes in the returns of both.
constexpr Motivo kComandoRecusado[] = {
    {1, "01-Código do banco inválido"},
    {2, "02-Código do registro detalhe inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código de ocorrência não numérico"},
    {7, "07-Agência/conta/dígito inválidos"},
    {8, "08-Nosso número inválido"},
    {10, "10-Carteira inválida"},
    {15, "15-Característica da cobrança incompatível"},
    {16, "16-Data de vencimento inválida"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido"},
    {21, "21-Espécie do título inválida"},
    {22, "22-Espécie não permitida para a carteira"},
    {24, "24-Data de emissão inválida"},
    {28, "28-Código de desconto via telebradesco inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto - já existe desconto anterior"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do título"},
    {36, "36-Concessão abatimento - já existe abatimento anterior"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o título"},
    {40, "40-Título com ordem de protesto emitido"},
    {41, "41-Pedido cancelamento/sustação para título sem instrução de protesto"},
    {42, "42-Código para baixa/devolução inválido"},
    {45, "45-Nome do pagador não informado"},
    {46, "46-Tipo/número de inscrição do pagador inválidos"},
    {47, "47-Endereço do pagador não informado"},
    {48, "48-CEP inválido"},
    {50, "50-CEP referente a um banco correspondente"},
    {53, "53-Tipo de inscrição do beneficiário final inválidos"},
    {60, "60-Movimento para título não cadastrado"},
    {85, "85-Título com pagamento vinculado"},
    {86, "86-Seu número inválido"},
    {94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
};
// Reasons of occurrence 35, which both layouts share. The texts tell whether the title was written
// off (81, 84) or is still pending (82, 83), a difference that the kind of occurrence alone does
// not carry.
constexpr Motivo kDesagendamentoDebitoAutomatico[] = {
    {81, "81-Tentativas esgotadas, baixado"},
    {82, "82-Tentativas esgotadas, pendente"},
    {83, "83-Cancelado pelo pagador e mantido pendente, conforme negociação"},
    {84, "84-Cancelado pelo pagador e baixado, conforme negociação"},
};
// Belongs to code 24 of CNAB 400. The CNAB 240 code 24 is toRetornoRetiradoDeCartorio, which has
// no group, so reason "48" there gives "48 - Outros Motivos".
constexpr Motivo kEntradaRejeitaCEPIrregular[] = {
    {48, "48-CEP invalido"},
};
// Occurrences 06 and 66 both become toRetornoLiquidado, so they share these reasons.
constexpr Motivo kLiquidado[] = {
    {0, "00-Titulo pago com dinheiro"},
    {15, "15-Titulo pago com cheque"},
    {42, "42-Rateio nao efetuado"},
};
// Shared by occurrence 17 of both layouts and by the CNAB 400 code 15, settlement at the notary's
// office. It has no row for 42, unlike kLiquidado, so that reason falls to the generic text here.
constexpr Motivo kLiquidadoAposBaixaOuNaoRegistro[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};
// Reason 116 has three digits and is found only if the caller hands over all of them: "116"
// matches, while a field cut to "16" gives "16 - Outros Motivos".
constexpr Motivo kOcorrenciasDoSacado[] = {
    {78, "78-Pagador alega que faturamento e indevido"},
    {116, "116-Pagador aceita/reconhece o faturamento"},
};
// A confirmed entry may still carry a reason, such as 68 for an automatic debit that was not
// scheduled. The reason yields only a text; it does not turn the occurrence into a rejection.
constexpr Motivo kRegistroConfirmado[] = {
    {0, "00-Ocorrencia aceita"},
    {1, "01-Código do Banco inválido"},
    {4, "04-Código do movimento não permitido para a carteira"},
    {15, "15-Características da cobrança incompatíveis"},
    {17, "17-Data de vencimento anterior à data de emissão"},
    {21, "21-Espécie do Título inválido"},
    {24, "24-Data da emissão inválida"},
    {38, "38-Prazo para protesto/negativação inválido"},
    {39, "39-Pedido para protesto/negativação não permitido para o título"},
    {43, "43-Prazo para baixa e devolução inválido"},
    {45, "45-Nome do Pagador inválido"},
    {46, "46-Tipo/num. de inscrição do Pagador inválidos"},
    {47, "47-Endereço do Pagador não informado"},
    {48, "48-CEP Inválido"},
    {50, "50-CEP referente a Banco correspondente"},
    {53, "53-Nº de inscrição do Beneficiário Final inválidos"},
    {54, "54-Beneficiário Final não informado"},
    {67, "67-Débito automático agendado"},
    {68, "68-Débito não agendado - erro nos dados de remessa"},
    {69, "69-Débito não agendado - Pagador não consta no cadastro de autorizante"},
    {70, "70-Débito não agendado - Beneficiário não autorizado pelo Pagador"},
    {71, "71-Débito não agendado - Beneficiário não participa da modalidade de déb.automático"},
    {72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {73, "73-Débito não agendado - Data de vencimento inválida/vencida"},
    {75, "75-Débito não agendado - Tipo do número de inscrição do pagador debitado inválido"},
    {76, "76-Pagador Eletrônico DDA"},
    {86, "86-Seu número do documento inválido"},
    {89, "89-Email Pagador não enviado - título com débito automático"},
    {90, "90-Email pagador não enviado - título de cobrança sem registro"},
};
// Second table of the confirmed entries, searched after the numbers. "P1" is not all digits, so it
// can match no numbered row and is found here by its text.
constexpr MotivoSigla kRegistroConfirmadoSiglas[] = {
    {"P1", "P1-Registrado com QR CODE PIX"},
    {"P2", "P2-Registrado sem QR CODE PIX"},
    {"P3", "P3-Chave Pix Inválida"},
    {"P4", "P4-Chave Pix sem Cadastro no DICT"},
    {"P5", "P5-Chave Pix não Compatível CNPJ/CPF ou Agência/Conta Informada"},
    {"P6", "P6-Identificador (TXID) em Duplicidade"},
    {"P7", "P7-Identificador (TXID) Inválido ou Não Encontrado"},
    {"P8", "P8-Alteração Não Permitida - QR CODE concluído, removido pelo PSP ou removido pelo usuário recebedor"},
};
// From code 7 on the texts carry no number in front, unlike rows 2 to 5 and the other tables. Code
// that receives a description must therefore not expect to read the reason number from its first
// characters: "08" returns "Nosso numero invalido". The doubled backslashes in row 7 are escapes
// and print as single ones.
constexpr Motivo kRegistroRecusado[] = {
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo da ocorrencia invalida"},
    {4, "04-Codigo de ocorrencia nao permitida para a carteira"},
    {5, "05-Codigo de ocorrencia nao numerico"},
    {7, "Agencia\\Conta\\Digito invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {13, "Identificacao da emissao do boleto invalida"},
    {16, "Data de vencimento invalida"},
    {18, "Vencimento fora do prazo de operacao"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie nao permitida para a carteira"},
    {24, "Data de emissao invalida"},
    {28, "Codigo do desconto invalido"},
    {38, "Prazo para protesto invalido"},
    {44, "Agencia beneficiario nao prevista"},
    {45, "Nome do pagador nao informado"},
    {46, "Tipo/numero inscricao pagador invalidos"},
    {47, "Endereco do pagador nao informado"},
    {48, "CEP invalido"},
    {50, "CEP irregular - banco correspondente"},
    {63, "Entrada para titulo ja cadastrado"},
    {65, "Limite excedido"},
    {66, "Numero autorizacao inexistente"},
    {68, "Debito nao agendado - erro nos dados de remessa"},
    {69, "Debito nao agendado - pagador nao consta no cadastro de autorizante"},
    {70, "Debito nao agendado - beneficiario nao autorizado pelo pagador"},
    {71, "Debito nao agendado - beneficiario nao participa do debito automatico"},
    {72, "Debito nao agendado - codigo de moeda diferente de R$"},
    {73, "Debito nao agendado - data de vencimento invalida"},
    {74, "Debito nao agendado - conforme seu pedido, titulo nao registrado"},
    {75, "Debito nao agendado - tipo de numero de inscricao do debitado invalido"},
};

// The reasons of a kind of occurrence: the numbered codes first, then the
// codes written with letters.
struct TFiscGrupoMotivos {
  // The kinds that share one set of reasons. A kind must stand in one group only, because the
  // search stops at the first group that contains it and would not reach a second.
  std::vector<T> Tipos;
  // A view that owns nothing; it points at one of the constexpr arrays above, which live as long
  // as the program. Empty when the group has no numbered reasons.
  std::span<const Motivo> Numericos;
  // A view like Numericos, for reasons such as "P8". Empty for the groups whose reasons are all
  // numbers.
  std::span<const MotivoSigla> Siglas;
};
// A kind missing from this list, such as toRetornoTituloEmSer, has no reason texts and gets the
// generic one. The vectors inside are built at program start, not at compile time, so
// CodMotivoRejeicaoToDescricao must not be called from the initializer of a global in another
// source file, which may run earlier.
const TFiscGrupoMotivos kGrupos[] = {
    {{T::toRetornoAbatimentoCancelado, T::toRetornoAbatimentoConcedido, T::toRetornoVencimentoAlterado}, {}, kAbatimentoSiglas},
    {{T::toRetornoAlteracaoOutrosDadosRejeitada}, kAlteracaoOutrosDadosRejeitada, {}},
    {{T::toRetornoBaixadoInstAgencia}, kBaixadoInstAgencia, {}},
    {{T::toRetornoBaixadoViaArquivo}, kBaixadoViaArquivo, {}},
    {{T::toRetornoBaixaRejeitada}, kBaixaRejeitada, {}},
    {{T::toRetornoComandoRecusado}, kComandoRecusado, {}},
    {{T::toRetornoDebitoTarifas}, kTarifas, {}},
    {{T::toRetornoDesagendamentoDebitoAutomatico}, kDesagendamentoDebitoAutomatico, {}},
    {{T::toRetornoEntradaRejeitaCEPIrregular}, kEntradaRejeitaCEPIrregular, {}},
    {{T::toRetornoLiquidado}, kLiquidado, {}},
    {{T::toRetornoLiquidadoAposBaixaOuNaoRegistro, T::toRetornoLiquidadoEmCartorio}, kLiquidadoAposBaixaOuNaoRegistro, {}},
    {{T::toRetornoOcorrenciasDoSacado}, kOcorrenciasDoSacado, {}},
    {{T::toRetornoRegistroConfirmado}, kRegistroConfirmado, kRegistroConfirmadoSiglas},
    {{T::toRetornoRegistroRecusado}, kRegistroRecusado, {}},
};

}  // namespace

// Gives other source files access to the rows, which are private to this one. The span shows the
// static array without copying it, so it stays valid for the whole run. It holds the rows of both
// layouts: the caller has to choose by layout, or code 15 would match two rows.
std::span<const cnab::TFiscOcorrenciaCNAB> BradescoOcorrencias() { return kLinhasOcorrencias; }
// Hands out the CNAB 400 commands only. As in TipoOcorrenciaToCodRemessa, a command that is not in
// the table needs a fallback, which the caller must supply.
std::span<const cnab::TFiscMovimentoCNAB> BradescoMovimentos400() { return kMovimentos400; }
// Returns a reference to the shared table, the same one that CodOcorrenciaToTipoRemessa reads, so
// both routes decode a command alike.
const cnab::TFiscTabelaOcorrencias& BradescoComandosLidos() { return cnab::kComandosFebraban; }

// Sets the bank's constants that the methods below and the base class work with. The sizes also
// describe the free field, so a change here has to be checked against
// DefineCampoLivreCodigoBarras.
TFiscBancoBradesco::TFiscBancoBradesco(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "BRADESCO";
  Numero = 237;
  Digito = 2;
  // Also sets how many zeros count as "no number yet" in DefineNossoNumeroEDigito: exactly eleven.
  TamanhoMaximoNossoNum = 11;
  TamanhoAgencia = 4;
  // DefineCampoLivreCodigoBarras writes the account width as a literal 7 and does not read this
  // field, so the two have to be changed together.
  TamanhoConta = 7;
  TamanhoCarteira = 2;
  LayoutVersaoArquivo = 84;
  LayoutVersaoLote = 42;
  // Held as text, so the leading zero is kept.
  DensidadeGravacao = "06250";
  ModuloMultiplicadorInicial = 0;
  ModuloMultiplicadorFinal = 7;
  CodParametroMovimento = "MX";
  CodigosMoraAceitos = "123";
}

// Every layout other than c240 counts as CNAB 400 for the methods that ask here.
bool TFiscBancoBradesco::C240() const { return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240; }

// Reads the result left in Modulo and calculates nothing itself, so the calculation for the title
// in hand must have run just before; otherwise the digit belongs to the previous number.
std::string TFiscBancoBradesco::ConverterDigitoModuloFinal() {
  // In a modulus 11 scheme a remainder of 1 would give 11 - 1 = 10, which does not fit in one
  // character, so the letter P takes its place. This is why the digit is handled as a string
  // throughout and must not be converted to an integer.
  return Modulo.ModuloFinal() == 1 ? "P" : std::to_string(Modulo.DigitoFinal());
}

// Builds the 25 characters of the barcode's free field: agency 4, carteira 2, nosso número 11,
// account 7 and a fixed zero. Agency 1234, carteira 09, nosso número 00000000001 and account 12345
// give 1234 09 00000000001 0012345 0, written without the spaces.
std::string TFiscBancoBradesco::DefineCampoLivreCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // Agency and account are padded here, but Carteira and NossoNumero are joined as they come. They
  // must already have 2 and 11 digits, because a shorter value would shift what follows it and
  // shorten the whole field.
  return text::PadLeft(text::OnlyDigits(c.Agencia), static_cast<size_t>(TamanhoAgencia), '0') + titulo.Carteira +
         titulo.NossoNumero + text::PadLeft(cnab::Ultimos(c.Conta, 7), 7, '0') + "0";
}

// Joins the printed form, for example 09/00000000001-P when the check digit is P. The number is
// not padded here, so it prints at the length it has in the title. The digit is calculated again
// on each call, not read from the title.
std::string TFiscBancoBradesco::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.Carteira + "/" + titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

// Chooses the number and digit to send, depending on who issues the slip. Both results are
// overwritten before the title is read, so neither may refer to a string inside the title itself.
void TFiscBancoBradesco::DefineNossoNumeroEDigito(const TFiscTitulo& titulo, std::string& nosso, std::string& digito) {
  nosso = "0";
  digito = "0";
  // When the bank issues the slip, a title may still lack a number. One that already has a number
  // keeps it together with its real digit; the others send zeros.
  if (Boleto().Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite) {
    // Empty and eleven zeros both mean that no number was given. A shorter run such as "000" does
    // not equal the eleven zeros and is treated as a real number. The max keeps a negative size
    // from becoming a huge length in the cast to size_t.
    if (!titulo.NossoNumero.empty() &&
        titulo.NossoNumero != std::string(static_cast<size_t>(std::max(TamanhoMaximoNossoNum, 0)), '0')) {
      nosso = titulo.NossoNumero;
      digito = CalcularDigitoVerificador(titulo);
    } else {
      // Only the number is filled here; digito keeps the "0" set at the top. The length comes from
      // CalcularTamMaximoNossoNumero for this carteira, and a negative result is taken as 0, which
      // gives an empty string.
      nosso = std::string(
          static_cast<size_t>(std::max(CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, ""), 0)), '0');
    }
    // Leaves before the lines below, which would replace the zeros with the title's own empty
    // number.
    return;
  }
  // When the bank does not issue the slip, the title's number goes out unchanged, even if it is
  // empty; no zeros are filled in. An empty number gets the digit "0" and no calculation is made.
  nosso = titulo.NossoNumero;
  digito = titulo.NossoNumero.empty() ? "0" : CalcularDigitoVerificador(titulo);
}

// The layout set for remittances also decides how return codes are read. It must match the file
// being read, or code 15 of a CNAB 240 return would be taken for a settlement at the notary's
// office.
TFiscTipoOcorrencia TFiscBancoBradesco::CodOcorrenciaToTipo(int codigo) {
  return kOcorrencias.Tipo(codigo, Boleto().LayoutRemessa);
}

std::string TFiscBancoBradesco::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // A kind without a code in the current layout becomes "02", the code of a confirmed entry. Under
  // CNAB 240 this happens to toRetornoBaixaRejeitada, which has only a CNAB 400 row. A caller
  // cannot tell this fallback from a real 02.
  return Dois(kOcorrencias.Codigo(tipo, Boleto().LayoutRemessa).value_or(2));
}

// Goes from kind to code and from code to text, so it inherits the fallback of
// TipoOcorrenciaToCod: a kind unknown to the layout is described as "02-Entrada Confirmada".
// Passing through the code also means that a settlement read from 66 is described by the text of
// 06.
std::string TFiscBancoBradesco::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const std::string cod = TipoOcorrenciaToCod(tipo);
  // std::stoi throws on text that does not start with a number, so an empty or non-numeric code is
  // turned into 0, a number that has no row in the table.
  const int codigo = text::AllDigits(cod) && !cod.empty() ? std::stoi(cod) : 0;
  const char* texto = cnab::DescricaoNoLayout(kOcorrencias, codigo, Boleto().LayoutRemessa);
  // A missing description arrives as a null pointer, from which a std::string must not be built,
  // so it becomes an empty string.
  return texto ? texto : "";
}

// Reads a remittance command back into its kind. A number the table does not know becomes
// toRemessaRegistrar, so commands found only in this bank's own additions need not survive a round
// trip through TipoOcorrenciaToCodRemessa.
TFiscTipoOcorrencia TFiscBancoBradesco::CodOcorrenciaToTipoRemessa(int codigo) {
  return cnab::kComandosFebraban.Tipo(codigo, Boleto().LayoutRemessa, T::toRemessaRegistrar);
}

std::string TFiscBancoBradesco::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  // The two tables may be arrays of different lengths and so of different types; the conversions
  // to a span give both branches of the conditional one common type. A command without a row is
  // sent as "01", an entry, so a new command has to be added to the table of each layout that
  // supports it.
  return cnab::Movimento(C240() ? std::span<const cnab::TFiscMovimentoCNAB>(kMovimentos240)
                                : std::span<const cnab::TFiscMovimentoCNAB>(kMovimentos400),
                         tipo, "01");
}

// Finds the text of a reason in three steps: the group that contains the kind, then its numbered
// reasons, then its lettered ones. For a confirmed entry "P3" passes the numbers without a match
// and gives "P3-Chave Pix Inválida". A reason not found still yields a text, so the result is
// never empty.
std::string TFiscBancoBradesco::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo) {
  const std::string m = text::Trim(motivo);
  // Comparing as a number makes "8" and "08" equal. At most eight digits are converted, so the
  // value stays within an int and std::stoi cannot overflow. Blank, lettered or longer reasons
  // become 999, which must stay unused as a reason number in the tables above.
  const int numero = !m.empty() && m.size() < 9 && text::AllDigits(m) ? std::stoi(m) : 999;
  for (const auto& g : kGrupos) {
    if (std::find(g.Tipos.begin(), g.Tipos.end(), tipo) == g.Tipos.end()) continue;
    if (const char* t = cnab::Procurar(g.Numericos, numero)) return t;
    // Compares the trimmed text, so blanks around a lettered reason in the file do not prevent a
    // match.
    if (const char* t = cnab::Procurar(g.Siglas, m)) return t;
    // The kind's group has been searched in full and no other group lists the same kind, so the
    // remaining ones are skipped.
    break;
  }
  // Uses the reason as it was received, not the trimmed copy, so blanks from the file show up in
  // the text: "99 " gives "99  - Outros Motivos".
  return motivo + " - Outros Motivos";
}

}  // namespace quinvo::boleto
