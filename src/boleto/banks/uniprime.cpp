// Uniprime layout: numbering, barcode, code tables, CNAB 400 and the
// CNAB 240 return.
#include "boleto/banks/uniprime.h"

#include "boleto/banks/bradesco.h"
#include "boleto/banks/cresol_codes.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_bradesco_family.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_generic.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// One row per pair of occurrence type and reason code. The pair is the key because the same code
// has several meanings: 15 is a payment by cheque under toRetornoLiquidado and an incompatible
// collection feature under toRetornoComandoRecusado. CodMotivoRejeicaoToDescricao walks the rows
// from the top and stops at the first match, so a second row with the same pair would never be
// returned.
struct TFiscMotivoUniprime {
  T tipo;
  // Compared as a number, so "07" in a file and a plain 7 find the same row. Codes are not limited
  // to two digits: the rows go up to 116.
  int codigo;
  // Handed out exactly as written here. Many rows carry their code inside the text, but
  // toRetornoRegistroRecusado drops it from code 7 on, so a caller can neither count on finding
  // the code in the text nor put it in front of every text.
  const char* texto;
};
// The reasons the bank words, by occurrence (the lists of its Bradesco
// layout, in the bank's wording).
constexpr TFiscMotivoUniprime kMotivos[] = {
    {T::toRetornoBaixadoInstAgencia, 0, "00-Baixado conforme instrucoes na agencia"},
    {T::toRetornoBaixadoInstAgencia, 14, "14-Titulo protestado"},
    {T::toRetornoBaixadoInstAgencia, 15, "15-Titulo excluido"},
    {T::toRetornoBaixadoInstAgencia, 16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {T::toRetornoBaixadoInstAgencia, 20, "20-Titulo baixado e transferido para desconto"},
    {T::toRetornoBaixadoViaArquivo, 0, "00-Ocorrencia aceita"},
    {T::toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {T::toRetornoBaixaRejeitada, 4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {T::toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
    {T::toRetornoBaixaRejeitada, 8, "08-Nosso numero invalido"},
    {T::toRetornoBaixaRejeitada, 10, "10-Carteira invalida"},
    {T::toRetornoBaixaRejeitada, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {T::toRetornoBaixaRejeitada, 40, "40-Titulo com ordem de protesto emitido"},
    {T::toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao invalido"},
    {T::toRetornoBaixaRejeitada, 60, "60-Movimento para titulo nao cadastrado"},
    {T::toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {T::toRetornoBaixaRejeitada, 85, "85-Titulo com pagamento vinculado"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 81, "81-Tentativas esgotadas, baixado"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 82, "82-Tentativas esgotadas, pendente"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
    {T::toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
    {T::toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    {T::toRetornoLiquidado, 15, "15-Titulo pago com cheque"},
    {T::toRetornoLiquidado, 42, "42-Rateio nao efetuado"},
    {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, 0, "00-Pago com dinheiro"},
    {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, 15, "15-Pago com cheque"},
    {T::toRetornoLiquidadoEmCartorio, 0, "00-Pago com dinheiro"},
    {T::toRetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
    {T::toRetornoOcorrenciasDoSacado, 78, "78-Sacado alega que faturamento e indevido"},
    {T::toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 4, "04-Código de ocorrência não permitido para a carteira"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 5, "05-Código da ocorrência não numérico"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 8, "08-Nosso número inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 15, "15-Característica da cobrança incompatível"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 16, "16-Data de vencimento inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 17, "17-Data de vencimento anterior a data de emissão"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 18, "18-Vencimento fora do prazo de operação"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 24, "24-Data de emissão inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 26, "26-Código de juros de mora inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 27, "27-Valor/taxa de juros de mora inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 28, "28-Código de desconto inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 29, "29-Valor do desconto maior/igual ao valor do título"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 30, "30-Desconto a conceder não confere"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 32, "32-Valor do IOF inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 33, "33-Valor do abatimento inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 34, "34-Valor do abatimento maior/igual ao valor do título"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 38, "38-Prazo para protesto inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 39, "39-Pedido de protesto não permitido para o título"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 40, "40-Título com ordem de protesto emitido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 42, "42-Código para baixa/devolução inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 46, "46-Tipo/número de inscrição do sacado inválidos"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 48, "48-CEP inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 53, "53-Tipo/número de inscrição do sacador/avalista inválidos"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 54, "54-Cedente final não informado"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 57, "57-Código da multa inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 58, "58-Data da multa inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 60, "60-Movimento para título não cadastrado"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 79, "79-Data de Juros de mora Inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 80, "80-Data do desconto inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 85, "85-Título com pagamento vinculado"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 88, "88-E-mail Sacado não lido no prazo 5 dias"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 91, "91-E-mail sacado não recebido"},
    {T::toRetornoComandoRecusado, 1, "01-Código do banco inválido"},
    {T::toRetornoComandoRecusado, 2, "02-Código do registro detalhe inválido"},
    {T::toRetornoComandoRecusado, 4, "04-Código de ocorrência não permitido para a carteira"},
    {T::toRetornoComandoRecusado, 5, "05-Código de ocorrência não numérico"},
    {T::toRetornoComandoRecusado, 7, "07-Agência/Conta/dígito inválidos"},
    {T::toRetornoComandoRecusado, 8, "08-Nosso número inválido"},
    {T::toRetornoComandoRecusado, 10, "10-Carteira inválida"},
    {T::toRetornoComandoRecusado, 15, "15-Característica da cobrança incompatível"},
    {T::toRetornoComandoRecusado, 16, "16-Data de vencimento inválida"},
    {T::toRetornoComandoRecusado, 17, "17-Data de vencimento anterior a data de emissão"},
    {T::toRetornoComandoRecusado, 18, "18-Vencimento fora do prazo de operação"},
    {T::toRetornoComandoRecusado, 20, "20-Valor do título inválido"},
    {T::toRetornoComandoRecusado, 21, "21-Espécie do título inválida"},
    {T::toRetornoComandoRecusado, 22, "22-Espécie não permitida para a carteira"},
    {T::toRetornoComandoRecusado, 24, "24-Data de emissão inválida"},
    {T::toRetornoComandoRecusado, 28, "28-Código de desconto via telebradesco inválido"},
    {T::toRetornoComandoRecusado, 29, "29-Valor do desconto maior/igual ao valor do título"},
    {T::toRetornoComandoRecusado, 30, "30-Desconto a conceder não confere"},
    {T::toRetornoComandoRecusado, 31, "31-Concessão de desconto - já existe desconto anterior"},
    {T::toRetornoComandoRecusado, 33, "33-Valor do abatimento inválido"},
    {T::toRetornoComandoRecusado, 34, "34-Valor do abatimento maior/igual ao valor do título"},
    {T::toRetornoComandoRecusado, 36, "36-Concessão abatimento - já existe abatimento anterior"},
    {T::toRetornoComandoRecusado, 38, "38-Prazo para protesto inválido"},
    {T::toRetornoComandoRecusado, 39, "39-Pedido de protesto não permitido para o título"},
    {T::toRetornoComandoRecusado, 40, "40-Título com ordem de protesto emitido"},
    {T::toRetornoComandoRecusado, 41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {T::toRetornoComandoRecusado, 42, "42-Código para baixa/devolução inválido"},
    {T::toRetornoComandoRecusado, 45, "45-Nome do sacado não informado"},
    {T::toRetornoComandoRecusado, 46, "46-Tipo/número de inscrição do sacado inválidos"},
    {T::toRetornoComandoRecusado, 47, "47-Endereço do sacado não informado"},
    {T::toRetornoComandoRecusado, 48, "48-CEP inválido"},
    {T::toRetornoComandoRecusado, 50, "50-CEP referente a um banco correspondente"},
    {T::toRetornoComandoRecusado, 53, "53-Tipo de inscrição do sacador/avalista inválidos"},
    {T::toRetornoComandoRecusado, 60, "60-Movimento para título não cadastrado"},
    {T::toRetornoComandoRecusado, 85, "85-Título com pagamento vinculado"},
    {T::toRetornoComandoRecusado, 86, "86-Seu número inválido"},
    {T::toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {T::toRetornoDebitoTarifas, 2, "02-Tarifa de permanência título cadastrado"},
    {T::toRetornoDebitoTarifas, 3, "03-Tarifa de sustação/Excl Negativação"},
    {T::toRetornoDebitoTarifas, 4, "04-Tarifa de protesto/Excl Negativação"},
    {T::toRetornoDebitoTarifas, 5, "05-Tarifa de outras instruções"},
    {T::toRetornoDebitoTarifas, 6, "06-Tarifa de outras ocorrências"},
    {T::toRetornoDebitoTarifas, 8, "08-Custas de protesto"},
    {T::toRetornoDebitoTarifas, 12, "12-Tarifa de registro"},
    {T::toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Uniprime"},
    {T::toRetornoDebitoTarifas, 14, "14-Tarifa título pago compensação"},
    {T::toRetornoDebitoTarifas, 15, "15-Tarifa título baixado não pago"},
    {T::toRetornoDebitoTarifas, 16, "16-Tarifa alteração de vencimento"},
    {T::toRetornoDebitoTarifas, 17, "17-Tarifa concessão abatimento"},
    {T::toRetornoDebitoTarifas, 18, "18-Tarifa cancelamento de abatimento"},
    {T::toRetornoDebitoTarifas, 19, "19-Tarifa concessão desconto"},
    {T::toRetornoDebitoTarifas, 20, "20-Tarifa cancelamento desconto"},
    {T::toRetornoDebitoTarifas, 21, "21-Tarifa título pago cics"},
    {T::toRetornoDebitoTarifas, 22, "22-Tarifa título pago Internet"},
    {T::toRetornoDebitoTarifas, 23, "23-Tarifa título pago term. gerencial serviços"},
    {T::toRetornoDebitoTarifas, 24, "24-Tarifa título pago Pág-Contas"},
    {T::toRetornoDebitoTarifas, 25, "25-Tarifa título pago Fone Fácil"},
    {T::toRetornoDebitoTarifas, 26, "26-Tarifa título Déb. Postagem"},
    {T::toRetornoDebitoTarifas, 27, "27-Tarifa impressão de títulos pendentes"},
    {T::toRetornoDebitoTarifas, 28, "28-Tarifa título pago BDN"},
    {T::toRetornoDebitoTarifas, 29, "29-Tarifa título pago Term. Multi Função"},
    {T::toRetornoDebitoTarifas, 30, "30-Impressão de títulos baixados"},
    {T::toRetornoDebitoTarifas, 31, "31-Impressão de títulos pagos"},
    {T::toRetornoDebitoTarifas, 32, "32-Tarifa título pago Pagfor"},
    {T::toRetornoDebitoTarifas, 33, "33-Tarifa reg/pgto – guichê caixa"},
    {T::toRetornoDebitoTarifas, 34, "34-Tarifa título pago retaguarda"},
    {T::toRetornoDebitoTarifas, 35, "35-Tarifa título pago Subcentro"},
    {T::toRetornoDebitoTarifas, 36, "36-Tarifa título pago cartão de crédito"},
    {T::toRetornoDebitoTarifas, 37, "37-Tarifa título pago Comp Eletrônica"},
    {T::toRetornoDebitoTarifas, 38, "38-Tarifa título baixado pago em cartório"},
    {T::toRetornoDebitoTarifas, 39, "39-Tarifa título baixado acerto banco"},
    {T::toRetornoDebitoTarifas, 40, "40-Baixa registro em duplicidade"},
    {T::toRetornoDebitoTarifas, 41, "41-Tarifa título baixado decurso prazo"},
    {T::toRetornoDebitoTarifas, 42, "42-Tarifa título baixado judicialmente"},
    {T::toRetornoDebitoTarifas, 43, "43-Tarifa título baixado via remessa"},
    {T::toRetornoDebitoTarifas, 44, "44-Tarifa título baixado rastreamento"},
    {T::toRetornoDebitoTarifas, 45, "45-Tarifa título baixado conf. pedido"},
    {T::toRetornoDebitoTarifas, 46, "46-Tarifa título baixado protestado"},
    {T::toRetornoDebitoTarifas, 47, "47-Tarifa título baixado p/ devolução"},
    {T::toRetornoDebitoTarifas, 48, "48-Tarifa título baixado franco pagto"},
    {T::toRetornoDebitoTarifas, 49, "49-Tarifa título baixado SUSTADO JUDICIAL"},
    {T::toRetornoDebitoTarifas, 50, "50-Tarifa título baixado SEM REMESSA"},
    {T::toRetornoDebitoTarifas, 51, "51-Tarifa título baixado transferido desconto"},
    {T::toRetornoDebitoTarifas, 52, "52-Cobrado baixa manual"},
    {T::toRetornoDebitoTarifas, 53, "53-Baixa por acerto cliente"},
    {T::toRetornoDebitoTarifas, 54, "54-Tarifa baixa por contabilidade"},
    {T::toRetornoDebitoTarifas, 55, "55-Tr. tentativa cons deb aut"},
    {T::toRetornoDebitoTarifas, 56, "56-Tr. credito online"},
    {T::toRetornoDebitoTarifas, 57, "57-Tarifa reg/pagto Uniprime Expresso"},
    {T::toRetornoDebitoTarifas, 58, "58-Tarifa emissão Papeleta"},
    {T::toRetornoDebitoTarifas, 59, "59-Tarifa fornec papeleta semi preenchida"},
    {T::toRetornoDebitoTarifas, 60, "60-Acondicionador de papeletas (RPB)S"},
    {T::toRetornoDebitoTarifas, 61, "61-Acond. De papelatas (RPB)s PERSONAL"},
    {T::toRetornoDebitoTarifas, 62, "62-Papeleta formulário branco"},
    {T::toRetornoDebitoTarifas, 63, "63-Formulário A4 serrilhado"},
    {T::toRetornoDebitoTarifas, 64, "64-Fornecimento de softwares transmiss"},
    {T::toRetornoDebitoTarifas, 65, "65-Fornecimento de softwares consulta"},
    {T::toRetornoDebitoTarifas, 66, "66-Fornecimento Micro Completo"},
    {T::toRetornoDebitoTarifas, 67, "67-Fornecimento MODEN"},
    {T::toRetornoDebitoTarifas, 68, "68-Fornecimento de máquina FAX"},
    {T::toRetornoDebitoTarifas, 69, "69-Fornecimento de máquinas óticas"},
    {T::toRetornoDebitoTarifas, 70, "70-Fornecimento de Impressoras"},
    {T::toRetornoDebitoTarifas, 71, "71-Reativação de título"},
    {T::toRetornoDebitoTarifas, 72, "72-Alteração de produto negociado"},
    {T::toRetornoDebitoTarifas, 73, "73-Tarifa emissão de contra recibo"},
    {T::toRetornoDebitoTarifas, 74, "74-Tarifa emissão 2ª via papeleta"},
    {T::toRetornoDebitoTarifas, 75, "75-Tarifa regravação arquivo retorno"},
    {T::toRetornoDebitoTarifas, 76, "76-Arq. Títulos a vencer mensal"},
    {T::toRetornoDebitoTarifas, 77, "77-Listagem auxiliar de crédito"},
    {T::toRetornoDebitoTarifas, 78, "78-Tarifa cadastro cartela instrução permanente"},
    {T::toRetornoDebitoTarifas, 79, "79-Canalização de Crédito"},
    {T::toRetornoDebitoTarifas, 80, "80-Cadastro de Mensagem Fixa"},
    {T::toRetornoDebitoTarifas, 81, "81-Tarifa reapresentação automática título"},
    {T::toRetornoDebitoTarifas, 82, "82-Tarifa registro título déb. Automático"},
    {T::toRetornoDebitoTarifas, 83, "83-Tarifa Rateio de Crédito"},
    {T::toRetornoDebitoTarifas, 84, "84-Emissão papeleta sem valor"},
    {T::toRetornoDebitoTarifas, 85, "85-Sem uso"},
    {T::toRetornoDebitoTarifas, 86, "86-Cadastro de reembolso de diferença"},
    {T::toRetornoDebitoTarifas, 87, "87-Relatório fluxo de pagto"},
    {T::toRetornoDebitoTarifas, 88, "88-Emissão Extrato mov. Carteira"},
    {T::toRetornoDebitoTarifas, 89, "89-Mensagem campo local de pagto"},
    {T::toRetornoDebitoTarifas, 90, "90-Emissão Papeleta Personalizada"},
    {T::toRetornoDebitoTarifas, 91, "91-Emissão Formulário Personalizado"},
    {T::toRetornoDebitoTarifas, 92, "92-Tarifa atualização de cadastro de sacado"},
    {T::toRetornoDebitoTarifas, 93, "93-Tarifa emissão segunda via boleto"},
    {T::toRetornoDebitoTarifas, 94, "94-Tarifa envio de boleto por e-mail"},
    {T::toRetornoDebitoTarifas, 95, "95-Tarifa envio de boleto por SMS"},
    {T::toRetornoDebitoTarifas, 96, "96-Tarifa cancelamento de protesto"},
    {T::toRetornoDebitoTarifas, 97, "97-Tarifa negativação"},
    {T::toRetornoDebitoTarifas, 98, "98-Tarifa exclusão de negativação"},
    {T::toRetornoDebitoTarifas, 99, "99-Tarifa baixa por negativação"},
    {T::toRetornoDebitoTarifas, 100, "100-Arquivo Retorno Antecipado"},
    {T::toRetornoDebitoTarifas, 101, "101-Tarifa alteração de dados do sacado"},
    {T::toRetornoDebitoTarifas, 102, "102-Tarifa alteração de seu número"},
    {T::toRetornoDebitoTarifas, 103, "103-Tarifa alteração de controle do participante"},
    {T::toRetornoDebitoTarifas, 104, "104-Tarifa alteração do sacador/avalista"},
    {T::toRetornoDebitoTarifas, 105, "105-Tarifa alteração de outros dados"},
    {T::toRetornoDebitoTarifas, 106, "106-Tarifa consulta de título"},
    {T::toRetornoDebitoTarifas, 107, "107-Tarifa título pago via PIX"},
    {T::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Uniprime"},
    {T::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
    {T::toRetornoRegistroConfirmado, 1, "01-Código do Banco inválido"},
    {T::toRetornoRegistroConfirmado, 4, "04-Código do movimento não permitido para a carteira"},
    {T::toRetornoRegistroConfirmado, 15, "15-Caracteristicas de Cobranca Imcompativeis"},
    {T::toRetornoRegistroConfirmado, 17, "17-Data de vencimento anterior à data de emissão"},
    {T::toRetornoRegistroConfirmado, 21, "21-Espécie do Título inválido"},
    {T::toRetornoRegistroConfirmado, 24, "24-Data da emissão inválida"},
    {T::toRetornoRegistroConfirmado, 38, "38-Prazo para protesto/negativação inválido"},
    {T::toRetornoRegistroConfirmado, 39, "39-Pedido para protesto/negativação não permitido para o título"},
    {T::toRetornoRegistroConfirmado, 43, "43-Prazo para baixa e devolução inválido"},
    {T::toRetornoRegistroConfirmado, 45, "45-Nome do Sacado inválido"},
    {T::toRetornoRegistroConfirmado, 46, "46-Tipo/num. de inscrição do Sacado inválidos"},
    {T::toRetornoRegistroConfirmado, 47, "47-Endereço do Sacado não informado"},
    {T::toRetornoRegistroConfirmado, 48, "48-CEP Inválido"},
    {T::toRetornoRegistroConfirmado, 50, "50-CEP referente a Banco correspondente"},
    {T::toRetornoRegistroConfirmado, 53, "53-Nº de inscrição do Sacador/Avalista inválidos"},
    {T::toRetornoRegistroConfirmado, 54, "54-Sacador/Avalista não informado"},
    {T::toRetornoRegistroConfirmado, 67, "67-Débito automático agendado"},
    {T::toRetornoRegistroConfirmado, 68, "68-Débito não agendado - erro nos dados de remessa"},
    {T::toRetornoRegistroConfirmado, 69, "69-Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {T::toRetornoRegistroConfirmado, 70, "70-Débito não agendado - Cedente não autorizado pelo Sacado"},
    {T::toRetornoRegistroConfirmado, 71, "71-Débito não agendado - Cedente não participa da modalidade de déb.automático"},
    {T::toRetornoRegistroConfirmado, 72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {T::toRetornoRegistroConfirmado, 73, "73-Débito não agendado - Data de vencimento inválida/vencida"},
    {T::toRetornoRegistroConfirmado, 75, "75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
    {T::toRetornoRegistroConfirmado, 86, "86-Seu número do documento inválido"},
    {T::toRetornoRegistroConfirmado, 89, "89-Email Sacado não enviado - título com débito automático"},
    {T::toRetornoRegistroConfirmado, 90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
    {T::toRetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
    {T::toRetornoRegistroRecusado, 3, "03-Codigo da ocorrencia invalida"},
    {T::toRetornoRegistroRecusado, 4, "04-Codigo de ocorrencia nao permitida para a carteira"},
    {T::toRetornoRegistroRecusado, 5, "05-Codigo de ocorrencia nao numerico"},
    {T::toRetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido"},
    {T::toRetornoRegistroRecusado, 8, "Nosso numero invalido"},
    {T::toRetornoRegistroRecusado, 9, "Nosso numero duplicado"},
    {T::toRetornoRegistroRecusado, 10, "Carteira invalida"},
    {T::toRetornoRegistroRecusado, 13, "Idetificacao da emissao do boleto invalida"},
    {T::toRetornoRegistroRecusado, 16, "Data de vencimento invalida"},
    {T::toRetornoRegistroRecusado, 18, "Vencimento fora do prazo de operacao"},
    {T::toRetornoRegistroRecusado, 20, "Valor do titulo invalido"},
    {T::toRetornoRegistroRecusado, 21, "Especie do titulo invalida"},
    {T::toRetornoRegistroRecusado, 22, "Especie nao permitida para a carteira"},
    {T::toRetornoRegistroRecusado, 24, "Data de emissao invalida"},
    {T::toRetornoRegistroRecusado, 28, "Codigo do desconto invalido"},
    {T::toRetornoRegistroRecusado, 38, "Prazo para protesto invalido"},
    {T::toRetornoRegistroRecusado, 44, "Agencia beneficiario nao prevista"},
    {T::toRetornoRegistroRecusado, 45, "Nome do sacado nao informado"},
    {T::toRetornoRegistroRecusado, 46, "Tipo/numero inscricao sacado invalidos"},
    {T::toRetornoRegistroRecusado, 47, "Endereco do sacado nao informado"},
    {T::toRetornoRegistroRecusado, 48, "CEP invalido"},
    {T::toRetornoRegistroRecusado, 50, "CEP irregular - banco correspondente"},
    {T::toRetornoRegistroRecusado, 63, "Entrada para titulo ja cadastrado"},
    {T::toRetornoRegistroRecusado, 65, "Limite excedido"},
    {T::toRetornoRegistroRecusado, 66, "Numero autorizacao inexistente"},
    {T::toRetornoRegistroRecusado, 68, "Debito nao agendado - erro nos dados de remessa"},
    {T::toRetornoRegistroRecusado, 69, "Debito nao agendado - sacado nao consta no cadastro de autorizante"},
    {T::toRetornoRegistroRecusado, 70, "Debito nao agendado - beneficiario nao autorizado pelo sacado"},
    {T::toRetornoRegistroRecusado, 71, "Debito nao agendado - beneficiario nao participa do debito automatico"},
    {T::toRetornoRegistroRecusado, 72, "Debito nao agendado - codigo de moeda diferente de R$"},
    {T::toRetornoRegistroRecusado, 73, "Debito nao agendado - data de vencimento invalida"},
    {T::toRetornoRegistroRecusado, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {T::toRetornoRegistroRecusado, 75, "Debito nao agendado - tipo de numero de inscricao do debitado invalido"},
};

// Maps the short name of a document species to the two-digit code written in columns 148-149 of
// the detail. It serves the remittance only: neither return table reads a species back.
struct TFiscEspecieUniprime {
  // Matched against the title's species after trimming, with case respected: "DM " finds its row,
  // "dm" does not.
  const char* sigla;
  const char* codigo;
};
// "Outros" is an ordinary row, matched by that very word, and not a fallback. A species missing
// from the list keeps its own text instead of becoming 99, so a title that already holds a code
// such as "12" is written with that code.
constexpr TFiscEspecieUniprime kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
                                              {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"}};

// ---- records ----------------------------------------------------------------

// What the records are written from: the values of a title both its
// detail and its message carry.
struct TFiscRemessaUniprime : cnab::TFiscRemessaTituloBradesco {
  // Both are worked out once per title in GerarRegistroTransacao400, and the record's fields only
  // read them. Instrucoes holds four digits: two instruction codes of two digits, or "06" followed
  // by a number of days. Especie holds the code found in kEspecies or else the title's own text.
  std::string Instrucoes, Especie;
};
using X = TFiscRemessaUniprime;
// The cast is not checked at run time, so it is valid only in fields of a record that is built
// from a TFiscRemessaUniprime. The header is built from a plain TFiscContextoRemessa, and a header
// field that called this would read memory that isn't there.
const X& Dados(const C& c) { return static_cast<const X&>(c); }
using cnab::fonte::titulo::Agencia;
using cnab::fonte::titulo::Carteira;
using cnab::fonte::titulo::Conta;
using cnab::fonte::titulo::Digito;
using cnab::fonte::titulo::Nosso;

// Each entry gives a start column counted from 1, a width, a picture and either a constant or a
// named source. The entries adjoin and fill the line: 27 + 20 = 47, 47 + 30 = 77, and the last
// one, 395 + 6, ends at column 400. Whoever changes a width must move the starts that follow. The
// sequence is the constant 000001, which holds only while the header is the first line of the
// file.
const Registro kHeaderBanco400(400, {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"},
    {27, 20, P::Numerico, "CodigoCedente", [](const C& x) { return x.Cedente.CodigoCedente; }},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "099"}, {80, 15, P::Texto, "UNIPRIME"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 8, P::Texto, ""}, {109, 2, P::Texto, "MX"},
    {111, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {118, 277, P::Texto, ""}, {395, 6, P::Numerico, "000001"},
});
// The fields adjoin from column 1 to column 400, blanks and constant zeros included. Several
// sources read values that the title doesn't hold in this form (Carteira, Agencia, Conta, Nosso,
// Digito, Especie, Instrucoes), so GerarRegistroTransacao400 has to fill them before Montar runs.
// The check digit in column 82 is free text and not numeric, because it is handled as a string
// throughout.
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "1"}, {2, 19, P::Texto, ""}, {21, 1, P::Numerico, "0"},
    {22, 3, P::Numerico, "Carteira", Carteira},
    {25, 5, P::Numerico, "Agencia", Agencia},
    {30, 7, P::Numerico, "Conta", Conta},
    {37, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 3, P::Numerico, "000"},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().PercentualMulta > 0 ? "2" : "0"); }},
    {67, 4, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {71, 11, P::Numerico, "NossoNumero", Nosso},
    {82, 1, P::TextoLivre, "Digito", Digito},
    {83, 10, P::Numerico, "DescontoDia", [](const C& x) { return Centavos(x.T().ValorDescontoAntDia); }},
    {93, 1, P::Numerico, "Emissao", [](const C& x) {
       // Only tceCedente, where the company sends the slip itself, gives 2. Every other value of
       // CarteiraEnvio gives 1, so a value added to that enum later would also be written as 1.
       return std::string(x.T().CarteiraEnvio == TFiscCarteiraEnvio::tceCedente ? "2" : "1"); }},
    {94, 12, P::Texto, ""}, {106, 1, P::Numerico, "2"}, {107, 2, P::Texto, ""},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 8, P::Numerico, "00000000"},
    {148, 2, P::TextoLivre, "Especie", [](const C& x) { return Dados(x).Especie; }},
    {150, 1, P::Texto, "N"},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 4, P::Numerico, "Instrucoes", [](const C& x) { return Dados(x).Instrucoes; }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       // A date before 1 January 2000 counts as no discount date and is written as six zeros. That
       // covers an unset date, and it matters because a date with a two-digit year can't show its
       // century.
       return x.T().DataDesconto >= DataBoleto(2000, 1, 1) ? D6(x.T().DataDesconto) : std::string("000000"); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return x.Layout.DefineTipoSacado(x.T()); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) {
       // The record has one address field of 40 columns, so the parts are joined with single
       // spaces, as in "Rua A 10 Centro Curitiba PR". An empty part still leaves its space. The UF
       // comes last, so when the text is longer than 40 characters it is the first part to fall
       // outside the field. The CEP isn't joined in, as it has its own columns.
       const TFiscSacado& s = x.S();
       return s.Logradouro + " " + s.Numero + " " + s.Bairro + " " + s.Cidade + " " + s.UF; }},
    {315, 12, P::Texto, ""},
    // The CEP's digits: a hyphen would push its last digit out of the field.
    {327, 8, P::TextoLivre, "CEP", fonte::CEP},
    {335, 60, P::TextoLivre, "Mensagem", cnab::fonte::Mensagem<0>},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// Lines 2 to 5 of the message as keyed: the record is upper-cased with the
// detail (ASCII letters), its accents removed only by the remittance's option.
std::vector<cnab::TFiscCampoEscrito> Mensagem400() {
  // Starts from the shared message record and passes in one more field, blank, for columns 322 to
  // 366. The vector is a local copy, so the pictures changed below don't touch the shared record.
  std::vector<cnab::TFiscCampoEscrito> c = cnab::MensagensComTitulo400({{322, 45, P::Texto, ""}});
  // Works by index: entries 1 to 4 of the shared list must be the four message lines, with entry 0
  // standing before them. If the order of that list changes, the wrong fields would get the
  // free-text picture.
  for (size_t i = 1; i <= 4; ++i) c[i].Picture = P::TextoLivre;
  return c;
}
// Built once from the adjusted field list and then only read, by MontarLinhaMensagem400 and by the
// lookup in UniprimeRegistro400.
const Registro kMensagem400(400, Mensagem400());

// The message line of a title with at least two message lines, after a
// line break (numbered one after its detail); empty otherwise.
std::string MontarLinhaMensagem400(TFiscRemessaUniprime x) {
  // The first message line already travels in columns 335-394 of the detail, so a title with none
  // or just one needs no extra record. The empty result is the signal on which
  // GerarRegistroTransacao400 skips the second line.
  if (x.T().Mensagem.size() < 2) return {};
  // x is a by-value copy, so raising the number here leaves the caller's alone. That is needed
  // because the caller builds the detail after this call and must still find its own number:
  // detail 2, message 3.
  ++x.Sequencia;
  return "\r\n" + kMensagem400.Montar(x);
}

// ---- return records ---------------------------------------------------------

TFiscBancoUniprime& Banco(Y& x) { return static_cast<TFiscBancoUniprime&>(x.Layout); }

// Columns are counted from 1, as in the remittance, but the two layouts differ and one can't be
// derived from the other. NossoNumero stands at 71 in both, while NumeroDocumento is written at
// 111 and comes back at 117, and column 111 of the return holds the occurrence date. Check a
// column against the return layout before changing it.
constexpr cnab::TFiscCampoLido kDetalheLido400[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    // The occurrence gives the type (0 when no number); its reasons take it
    // strictly, and each reason code too: one that is no number (blanks
    // included) stops the reading with the conversion error.
    {109, 2, [](Y& x, std::string_view v) {
       // The type must be stored before the reasons are read, because the text of each reason is
       // looked up by type and code together. With the old type still in place, code 15 of a
       // payment could be described as a rejection.
       TFiscTitulo& t = x.T();
       t.OcorrenciaOriginal.Tipo = Banco(x).CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0)));
       // The same two characters are converted a second time, now without a default. The lenient
       // reading above turns text such as "A1" into 0 and goes on, and this one raises the error.
       // The line number is passed along with it.
       int64_t ocorrencia = 0;
       regras::NaLinha(x.NumeroLinha, [&] { ocorrencia = regras::Inteiro(v); });
       // The whole line goes in, and not just v, because v holds only the two characters of the
       // occurrence while the reasons stand in other columns. The callback keeps the wording in
       // this bank's table and uses the type stored just above.
       regras::MotivosRetorno400(
           t, x.Linha, ocorrencia, x.NumeroLinha,
           [&](int valor) { return Banco(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, valor); },
           regras::TFiscLeituraMotivo::Estrito); }},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {147, 6, para::VencimentoSeDia6},
    {153, 13, para::ValorDocumento},
    {215, 13, para::Valor<&TFiscTitulo::ValorIOF>},
    {228, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {267, 13, para::MoraJuros},
    {280, 13, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {254, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
    {71, 11, para::NossoNumero},
    {22, 3, para::Carteira},
    {176, 13, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {189, 13, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {296, 6, para::DataCreditoSeNaoZero6},
};
// Only lines of record type "1" have a field table here, so this one entry describes everything
// the reader takes from a title in the 400 layout.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, kDetalheLido400}};

// The field is a template argument, not a parameter, so that each use becomes a plain function
// with the signature the constexpr field tables need.
template <TFiscData TFiscTitulo::*M>
void DataSeHouver8(Y& x, std::string_view v) {
  // A missing date is the zero value and tests as false, so the title keeps the date it already
  // had instead of having it cleared. The 1 is the position inside v, which holds just the eight
  // characters of the field.
  if (const TFiscData d = cnab::Data8(v, 1)) x.T().*M = d;
}
// Segment T of the CNAB 240 return identifies the title: its numbers, due date, face value, fee
// and occurrence. The amounts paid and the credit date come with segment U. The reasons are read
// here too, because they belong to the occurrence in columns 16-17 and their wording depends on
// it.
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {106, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {59, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {58, 1, para::Carteira},
    {74, 8, [](Y& x, std::string_view v) {
       // Uses the title's setter and not a member pointer, which is why DataSeHouver8 doesn't
       // serve here. The rule is the same: without a date, the due date stays as it was.
       if (const TFiscData d = cnab::Data8(v, 1)) x.T().SetVencimento(d); }},
    {82, 15, para::ValorDocumento},
    {38, 11, para::NossoNumero},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {16, 2, [](Y& x, std::string_view v) {
       // The type is stored first because the loop below uses it to word each reason. An
       // occurrence that is no number is looked up as 0 and doesn't stop the reading.
       TFiscTitulo& t = x.T();
       t.OcorrenciaOriginal.Tipo = Banco(x).CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0)));
       // Five reason codes of two characters each, starting at columns 214, 216, 218, 220 and 222,
       // so the last one ends at 223. They are taken from the full line, since v covers only the
       // occurrence.
       for (size_t p = 214; p <= 222; p += 2) {
         const std::string motivo(Campo(x.Linha, p, 2));
         // A blank slot is skipped with continue and not break, so a code after a gap is still
         // read: "04", blank, "15" gives two reasons.
         if (text::Trim(motivo).empty()) continue;
         // The code and its description are added as a pair, so both lists stay the same length
         // and share their index. The code is kept as the text found in the file, while the lookup
         // uses its number, or 0 when it isn't one. This is more lenient than the 400 layout,
         // where such a code ends the reading.
         t.MotivoRejeicaoComando.push_back(motivo);
         t.DescricaoMotivoRejeicaoComando.push_back(Banco(x).CodMotivoRejeicaoToDescricao(
             t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
       } }},
};
// The paid amounts come from the field list shared with other layouts, and only the two dates are
// added here. Concat joins them at compile time, so this stays a constant table like the others.
constexpr auto kSegmentoULido = cnab::Concat(para::kValoresSegmentoURecebido, {
    {138, 8, DataSeHouver8<&TFiscTitulo::DataOcorrencia>},
    {146, 8, DataSeHouver8<&TFiscTitulo::DataCredito>},
});
// T and U are two lines about the same title. T carries the identification and is marked true, U
// is marked false and completes the title with amounts and dates. U therefore depends on its T
// having been read before it.
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido},
    {"U", false, kSegmentoULido},
};

}  // namespace

// Gives access to the field lists by the first character of a record, so code outside this file
// can inspect the layout without reaching the constants of the unnamed namespace. The span doesn't
// own anything: it refers to those constants, which last as long as the program. A record type
// added to the layout needs its letter here as well.
std::span<const TFiscCampoCNAB> UniprimeRegistro400(char registro) {
  // '9': the generic trailer
  return RecordForLetter(registro, {{'0', kHeaderBanco400}, {'1', kDetalhe400}, {'2', kMensagem400},
                                   {'9', kTrailler400}});
}

// The sizes agree with the 25-digit free field of the barcode: agency 4, Carteira 2, number 11 and
// account 7, plus a closing zero. Changing one of them here isn't enough, because
// MontarCodigoBarras and the record tables have these widths written out. Numero is also what the
// return readers compare with the bank number in a file's header.
TFiscBancoUniprime::TFiscBancoUniprime(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 10;
  Nome = "Uniprime";
  Numero = 99;
  TamanhoMaximoNossoNum = 11;
  TamanhoAgencia = 4;
  TamanhoConta = 7;
  TamanhoCarteira = 2;
}

// The digit covers Carteira and number together, joined as stored and without padding: "09" and
// "00000000001" are reckoned as "0900000000001". The same number under another Carteira can thus
// have another digit. The result is text, and its callers insert it as text.
std::string TFiscBancoUniprime::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  return cnab::DigitoModulo11P(Modulo, titulo.Carteira + titulo.NossoNumero);
}

// The printed form, for example "09/00000000001-" followed by the check digit. The digit is
// reckoned on each call and not kept, so it follows later changes to Carteira or number.
std::string TFiscBancoUniprime::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.Carteira + "/" + titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

// Takes everything from the company and nothing from the title. Agency "1234" with digit "5" and
// account "0012345" with digit "6" give "1234-5/0012345-6". The parts are joined as held, so an
// empty digit leaves its hyphen.
std::string TFiscBancoUniprime::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.Conta + "-" + c.ContaDigito;
}

// The free field is agency (4), Carteira (2), number (11), account (7) and a fixed zero, 25 digits
// in all. Agency 1234, Carteira 09, number 00000000001 and account 12345 give "1234" + "09" +
// "00000000001" + "0012345" + "0". The check digits of agency and account have no place in it.
std::string TFiscBancoUniprime::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // A longer account keeps its last seven characters: "00012345" becomes "0012345". A shorter one
  // is filled with zeros on the left when the free field is joined.
  const std::string conta = c.Conta.size() > 7 ? c.Conta.substr(c.Conta.size() - 7) : c.Conta;
  // Carteira and number go as stored: other widths would shift the field.
  if (titulo.Carteira.size() != 2 || titulo.NossoNumero.size() != 11)
    throw EFiscBoleto("Uniprime: Carteira \"" + titulo.Carteira + "\" e Nosso Número \"" + titulo.NossoNumero +
                      "\" precisam de 2 e 11 dígitos no código de barras");
  // Agency and account are fitted to their widths here, while Carteira and number rely on the
  // check above. Each part must have its exact width, since a reader finds the parts by position
  // alone.
  const std::string livre = text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0') + titulo.Carteira +
                            titulo.NossoNumero + text::FitLeft(conta, 7, '0') + "0";
  // "0999" is the bank number 099 followed by the currency digit 9, which is how a Brazilian bank
  // slip barcode begins. It repeats Numero as text, so the two must change together.
  return MontarCodigoBarrasDoCampoLivre("0999", titulo, livre);
}

// The code lists are shared with Cresol, and the layout decides which of them applies. That layout
// is LayoutRemessa of the boleto and not the kind of file being read, so it has to be set to c240
// before a CNAB 240 return is read and to the 400 layout before a CNAB 400 one. Otherwise the
// occurrences are looked up in the wrong list.
TFiscTipoOcorrencia TFiscBancoUniprime::CodOcorrenciaToTipo(int codigo) {
  return cresol::CodOcorrenciaToTipo(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, codigo);
}
// The reverse of CodOcorrenciaToTipo, with the layout chosen in the same way so that a type and
// its code come from the same list.
std::string TFiscBancoUniprime::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  return cresol::TipoOcorrenciaToCod(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, tipo);
}
// Chooses the layout like the two lookups above, so the description belongs to the same list as
// the code.
std::string TFiscBancoUniprime::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  return cresol::TipoOcorrenciaToDescricao(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, tipo);
}
// Remittance commands follow Bradesco's list, not the Cresol one used for return occurrences.
// GerarRegistroTransacao400 takes the commands it writes from Bradesco too, so moving one of them
// to another list would break the match between writing and reading.
TFiscTipoOcorrencia TFiscBancoUniprime::CodOcorrenciaToTipoRemessa(int codigo) {
  return BradescoComandosLidos().Tipo(codigo, Boleto().LayoutRemessa, T::toRemessaRegistrar);
}
// Type and code must both match. toRetornoBaixaRejeitada with 8 gives "08-Nosso numero invalido",
// while 9 has no row under that type and gives "09 - Outros Motivos". An unknown reason is thus
// still reported with its number and never raises an error.
std::string TFiscBancoUniprime::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  // A plain scan from the top, called once for each reason read. The rows need no particular
  // order, so a new reason can be added next to its own occurrence.
  for (const auto& m : kMotivos)
    if (m.tipo == tipo && m.codigo == motivo) return m.texto;
  // Single digits get a leading zero, to look like the codes in the bank's own texts.
  return text::FitLeft(std::to_string(motivo), 2, '0') + " - Outros Motivos";
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoUniprime::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  // The context holds the bank, the boleto and the company but no title, so the header fields can
  // use only those. The header has to be added while remessa is still empty: its own sequence is
  // fixed at 1, and the details count theirs from the size of the list.
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente};
  x.NumeroRemessa = numeroRemessa;
  // Upper-casing is done on the finished line, so it reaches constants and company data alike. It
  // changes ASCII letters only.
  remessa.push_back(regras::MaiusculasAscii400(kHeaderBanco400.Montar(x)));
}

// Writes one title as a detail line and, when it has two or more message lines, a message line
// after it. The order inside matters: both width checks come before anything is added, so a
// refused title leaves remessa untouched, and Movimento must be known before the instructions are
// chosen. Sequencia must be set before either line is built.
void TFiscBancoUniprime::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  // One account digit and the 11-digit number the setter gives: other
  // widths would shift the record.
  if (c.ContaDigito.size() > 1)
    throw EFiscBoleto("Uniprime: Dígito da Conta \"" + c.ContaDigito + "\" com mais de 1 caractere");
  // Only a number that is too long is refused. A shorter or empty one passes, since a title whose
  // slip the bank issues may not have a number yet.
  if (t.NossoNumero.size() > 11)
    throw EFiscBoleto(t.Identificacao() + ": Nosso Número \"" + t.NossoNumero + "\" com mais de 11 dígitos");
  // The inner braces initialise the base classes with the bank, the boleto, the company and this
  // title. The prepared values start out empty and are filled one by one below.
  TFiscRemessaUniprime x{{{*this, Boleto(), c, &t}}};
  // Goes through a number, so "09" and " 9" give the same text, and the three-column numeric field
  // writes 009. A Carteira that isn't a number becomes 0.
  x.Carteira = Num(regras::InteiroOu(text::Trim(t.Carteira), 0));
  // Surplus zeros are dropped first, so an account held as "0000012345" still fits its seven
  // columns. The numeric picture puts back as many as the field needs.
  x.Agencia = regras::SemZerosAEsquerda(c.Agencia);
  x.Conta = regras::SemZerosAEsquerda(c.Conta);
  // Digits only, used to tell whether there is a real number. The number that goes into the record
  // is still the one held by the title, unless the branch below replaces it.
  const std::string digitosNosso = text::OnlyDigits(t.NossoNumero);
  x.Nosso = t.NossoNumero;
  x.Digito = t.NossoNumero.empty() ? "0" : CalcularDigitoVerificador(t);
  // When the bank issues the slip and the title has no number, or one made of zeros, the record
  // carries eleven zeros and the digit 0. This has to come after the two assignments above,
  // because it overrides them: for "00000000000" a check digit has already been reckoned and must
  // not be sent. With any other issuer the number stays as held.
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoEmite && regras::InteiroOu(digitosNosso, 0) == 0) {
    x.Nosso = text::FitLeft(digitosNosso, 11, '0');
    x.Digito = "0";
  }
  // The commands are those of Bradesco's CNAB 400.
  x.Movimento = cnab::Movimento(BradescoMovimentos400(), t.OcorrenciaOriginal.Tipo, "01");
  // A species of the list by its trimmed name; any other as held.
  x.Especie = t.EspecieDoc;
  // The names in the list are all different, so at most one row matches and running on to the end
  // changes nothing.
  for (const auto& e : kEspecies)
    if (text::Trim(t.EspecieDoc) == e.sigla) x.Especie = e.codigo;
  // A protest date after the due date takes precedence over the title's own instructions and over
  // command 31. Due on the 10th with protest on the 15th of the same month gives five days and
  // "0605". A protest date that is unset, or on or before the due date, falls through to the next
  // cases: command 31 sends "9999", and any other command sends the two instructions with two
  // digits each.
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento)
    x.Instrucoes = "06" + text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
  else if (x.Movimento != "31")
    x.Instrucoes = regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
  else
    x.Instrucoes = "9999";
  // The detail and its message line (after its line break), upper-cased.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  // Sequencia is the size of the list plus one: with only the header present the detail gets 2 and
  // its message 3, and the next title starts at 4. The message is built from x while remessa still
  // lacks the detail, which does no harm because it takes its number from x and not from the list.
  const std::string mensagem = MontarLinhaMensagem400(x);
  // The detail must be added before its message, as their sequence numbers already say so.
  remessa.push_back(regras::MaiusculasAscii400(kDetalhe400.Montar(x)));
  // substr(2) removes the line break that MontarLinhaMensagem400 puts in front. Each entry of
  // remessa has to be exactly one record, since the sequence of the next title is counted from the
  // number of entries.
  if (!mensagem.empty()) remessa.push_back(regras::MaiusculasAscii400(mensagem.substr(2)));
}

// Header first, then the company, then the titles. When LeCedenteRetorno is off, the file must
// belong to the company already loaded. When it is on, the company is filled from the file. The
// file number and dates are stored on the boleto before these checks, so a file refused by them
// has already changed those values.
void TFiscBancoUniprime::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // Column 77 is where the 400 header carries the bank number, the same place the remittance
  // writes 099.
  const std::string header = regras::BankHeader(retorno, 77, Numero, b.NomeArqRetorno, Nome);
  // Code and name stand in the same columns as in the remittance header, 27-46 and 47-76. Trimming
  // removes blanks but keeps leading zeros, on which the comparison below depends.
  const std::string codigo = text::Trim(Campo(header, 27, 20));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 109, 5), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  b.DataCreditoLanc = cnab::Data6(header, 380);
  // Agency, account and registry number aren't taken from the header but from the first line after
  // it. A file with nothing but a header gives an empty string here instead of an access past the
  // end.
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  // Column 26 and not 25: the agency field is five columns wide, from 25 to 29, and the agency
  // itself has four digits.
  const std::string agencia = text::Trim(Campo(primeira, 26, 4));
  const std::string conta = text::Trim(Campo(primeira, 30, 7));
  const std::string contaDigito(Campo(primeira, 37, 1));
  const bool fisica = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 11;
  // Both forms end at column 17. A person's number has 11 digits and starts at 7, a company's has
  // 14 and starts at 4.
  const std::string doc(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  // Runs before anything in the company is changed, so its fields are still those loaded
  // beforehand.
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  // The file carries the code filled with zeros to 20 digits, so the stored one is widened in the
  // same way: "12345" is compared as fifteen zeros and 12345.
  if (!b.LeCedenteRetorno && codigo != text::FitLeft(c.CodigoCedente, 20, '0'))
    throw EFiscBoleto("Código da Empresa do arquivo inválido");
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  if (b.LeCedenteRetorno) {
    // The number is tried first and alone, so that a refusal skips only this one value. The
    // assignments after the block still run.
    try {
      c.SetCNPJCPF(doc);
    } catch (const quinvo::Exception&) {
      // An invalid registry number leaves the company's own.
    }
    c.CodigoCedente = codigo;
    c.Nome = nome;
    c.SetAgencia(agencia);
    // No agency digit is read from the file, so a fixed "0" replaces whatever the company held
    // before.
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
  }
  // The titles come last, once the file is known to be acceptable. Each line is read through
  // kRetorno400, whose fields call back into this object to word the occurrences and reasons.
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno400, true);
}

// ---- CNAB 240 return ----------------------------------------------------------

void TFiscBancoUniprime::LerRetorno240(const std::vector<std::string>& retorno) {
  // The same steps as LerRetorno400, with the CNAB 240 columns. The company is identified by its
  // registry number here and not by the bank's company code.
  TFiscBoleto& b = Boleto();
  // In CNAB 240 every line begins with the bank number, hence column 1 where the 400 layout has
  // 77.
  const std::string header = regras::BankHeader(retorno, 1, Numero, b.NomeArqRetorno, Nome);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  // Letters are kept along with the digits, and the stored number is reduced in the same way for
  // the comparison. "12.345.678/0001-99" therefore equals "12345678000199".
  const std::string doc = text::UpperLettersAndDigits(Campo(header, 19, 14));
  const std::string convenio = text::Trim(Campo(header, 33, 20));
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno && doc != text::UpperLettersAndDigits(c.CNPJCPF))
    throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
  // With this option the file's name, registry number and agreement replace those of the company.
  // Agency and account are left as they are, unlike in the 400 reader.
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    regras::NaLinha(1, [&] { c.SetCNPJCPF(doc); });
    c.Convenio = convenio;
  }
  // Taken from the file in both modes, also when the rest of the company is left alone. Only 1
  // means a person, and any other value, an unreadable one included, counts as a company.
  c.TipoInscricao = regras::InteiroOu(Campo(header, 18, 1), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  // The old titles are dropped only after the header and the company have passed, so a refused
  // file leaves them in place.
  b.LimparTitulos();
  // The 11-digit number of the segments is read with the bank's own width,
  // which stays as it was after the file.
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;  // an amount that is no number reads 0
  // Starts after the file header and stops before the last line, the file trailer. Writing i + 1 <
  // size() instead of i < size() - 1 keeps an empty list from wrapping round to a huge unsigned
  // number. Of the lines between, only those with "3" in column 8, the detail records, are read,
  // which leaves out batch headers and trailers. The segment letter is in column 14. All calls
  // share x, so a U line can complete the title its T line began.
  for (size_t i = 1; i + 1 < retorno.size(); ++i)
    if (Campo(retorno[i], 8, 1) == "3") cnab::LerDetalhes(retorno, i, i + 1, 14, 1, kRetorno240, x);
}

}  // namespace quinvo::boleto
