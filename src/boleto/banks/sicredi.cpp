// Sicredi: nosso número and its digit, barcode, printed fields, the
// interest, fine and discount codes of both layouts, the remittance file
// name and the code tables.
#include "boleto/banks/sicredi.h"

#include <cctype>
#include <filesystem>
#include <map>

#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

using cnab::Dois;

// One row of the return tables. The lookups walk a table from the top and stop at the first match,
// so when a code or a type repeats, the order of the rows decides the answer.
struct TFiscCodigoSicredi {
  // Kept as a number and written with two digits by Dois when it goes out, so 7 here stands for
  // "07" in the file.
  int codigo;
  T tipo;
  // A row without text can still turn a code into a type; TipoOcorrenciaToDescricao steps over it
  // and keeps searching.
  const char* descricao;  // nullptr: none in this table
};
// Codes whose meaning belongs to the CNAB 240. This table is searched before kRetornoComum, so a
// row here wins over a common row with the same code. The same number may mean something else in
// kRetorno400: 27 is a confirmed change of data here and a rejected baixa there, which is why such
// codes can't move to the common table.
constexpr TFiscCodigoSicredi kRetorno240[] = {
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de desconto"},
    {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do desconto"},
    {24, T::toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, T::toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, T::toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, T::toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {36, T::toRetornoBaixaRejeitada, "36-Baixa Rejeitada"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "51-Título Dda Reconhecido Pelo Pagador"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título Dda não Reconhecido Pelo Pagador"},
    {91, T::toRetornoIntensaoPagamento, "07-Intenção de pagamento"},
};
// Searched first for every layout other than c240. Its row for 10 carries a text and can be mapped
// back to a code, while the row for 10 in kRetornoComum does neither, so removing this one would
// change both the code and the description given for that type.
constexpr TFiscCodigoSicredi kRetorno400[] = {
    {7, T::toRetornoIntensaoPagamento, "07-Intenção de pagamento"},
    {10, T::toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
    {15, T::toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {24, T::toRetornoEntradaRejeitaCEPIrregular, "24-Entrada Rejeitada Por Cep Irregular"},
    {27, T::toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {29, T::toRetornoRejeicaoSacado, "29-Rejeição do Pagador"},
    {32, T::toRetornoInstrucaoRejeitada, "32-Instrução Rejeitada"},
    {33, T::toRetornoAlteracaoDadosNovaEntrada, "33-Confirmação de Pedido de Alteração de Outros Dados"},
    {34, T::toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção em Carteira"},
    {35, T::toRetornoAceiteSacado, "35-Aceite do Pagador"},
};
// The baixa by file and the plain baixa share 09; 10 maps back only in
// the CNAB 400 (its own table).
constexpr TFiscCodigoSicredi kRetornoComum[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, "06-Liquidação"},
    {9, T::toRetornoBaixadoViaArquivo, "09-Baixa"},
    {9, T::toRetornoBaixado, "09-Baixa"},
    {10, T::toRetornoBaixadoInstAgencia, nullptr},
    {12, T::toRetornoRecebimentoInstrucaoConcederAbatimento, "12-Confirmação do Recebimento Instrução de Abatimento"},
    {13, T::toRetornoRecebimentoInstrucaoCancelarAbatimento,
     "13-Confirmação do Recebimento Instrução de Cancelamento Abatimento"},
    {14, T::toRetornoRecebimentoInstrucaoAlterarVencimento,
     "14-Confirmação do Recebimento Instrução Alteração de Vencimento"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação do Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, T::toRetornoEntradaEmCartorio, "23-Entrada de Título em Cartório"},
    {28, T::toRetornoDebitoTarifas, "28-Débito de Tarifas Custas"},
    {30, T::toRetornoAlteracaoDadosRejeitados, "30-Alteração Rejeitada"},
    {78, T::toRetornoConfRecPedidoNegativacao, "78-Confirmação de Recebimento de Pedido de Negativação"},
    {79, T::toRetornoConfRecPedidoExclusaoNegativacao, "79-Confirmação de Recebimento de Pedido Exclusão de Negativação"},
    {80, T::toRetornoConfEntradaNegativacao, "80-Confirmação de Entrada de Negativação"},
    {81, T::toRetornoEntradaNegativacaoRejeitada, "81-Entrada de Negativação Rejeitada"},
    {82, T::toRetornoConfExclusaoNegativacao, "82-Confirmação de Exclusão de Negativação"},
    {83, T::toRetornoExclusaoNegativacaoRejeitada, "83-Exclusão de Negativação Rejeitada"},
    {84, T::toRetornoExcusaoNegativacaoOutrosMotivos, "84-Exclusão de Negativação por Outros Motivos"},
    {85, T::toRetornoOcorrenciaInfOutrosMotivos, "85-Ocorrência Informacional por Outros Motivos"},
};

// Links a kind of changed data to the letter sent for it and to its readable name. Both complement
// lookups read the same rows, so letter and name stay in step.
struct TFiscComplementoSicredi {
  TFiscComplementoOcorrenciaOutrosDados valor;
  const char* codigo;
  const char* descricao;
};
// One row per kind, with letters A to G. A kind that has no row gets a blank as code and an empty
// description.
constexpr TFiscComplementoSicredi kComplementos[] = {
    {TFiscComplementoOcorrenciaOutrosDados::TCompDesconto, "A", "Desconto"},
    {TFiscComplementoOcorrenciaOutrosDados::TCompJurosDia, "B", "Juros por dia"},
    {TFiscComplementoOcorrenciaOutrosDados::TCompDescontoDiasAntecipacao, "C", "Desconto por dia de antecipação "},
    {TFiscComplementoOcorrenciaOutrosDados::TCompDataLimiteDesconto, "D", "Data limite para concessão de desconto"},
    {TFiscComplementoOcorrenciaOutrosDados::TCompCancelaProtestoAutomatico, "E", "Cancelamento de protesto automático "},
    {TFiscComplementoOcorrenciaOutrosDados::TCompCarteiraCobranca, "F", "Carteira de cobrança"},
    {TFiscComplementoOcorrenciaOutrosDados::TCompCancelaNegativacaoAutomatica, "G",
     "Cancelamento de negativação automática"},
};

// Reason texts keyed by the code as written: numeric codes two digits.
using Textos = std::map<std::string, const char*>;

// Reasons for refused entries, changes and instructions, and also for confirmed entries, which is
// why texts such as "P1" for a confirmation sit among the errors. Numeric keys need their leading
// zero, because CodMotivoRejeicaoToDescricao turns "7" into "07" before searching; a key written
// as "7" would never be found.
const Textos kRejeicao240 = {
    {"01", "01 - Código do banco inválido"},
    {"02", "02 - Código do registro detalhe inválido"},
    {"03", "03 - Código do segmento inválido"},
    {"04", "04 - Código do movimento não permitido para carteira"},
    {"05", "05 - Código de movimento inválido"},
    {"06", "06 - Tipo/número de inscrição do beneficiário inválidos"},
    {"07", "07 - Agência/Conta/DV inválido"},
    {"08", "08 - Nosso número inválido"},
    {"09", "09 - Nosso número duplicado"},
    {"10", "10 - Carteira inválida"},
    {"11", "11 - Forma de cadastramento do título inválido"},
    {"12", "12 - Tipo de documento inválido"},
    {"13", "13 - Identificação da emissão do boleto inválida"},
    {"14", "14 - Identificação da distribuição do boleto inválida"},
    {"15", "15 - Características da cobrança incompatíveis"},
    {"16", "16 - Data de vencimento inválida"},
    {"17", "17 - Data de vencimento anterior a data de emissão"},
    {"18", "18 - Vencimento fora do prazo de operação"},
    {"19", "19 - Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {"20", "20 - Valor do título inválido"},
    {"21", "21 - Espécie do título inválida"},
    {"22", "22 - Espécie do título não permitida para a carteira"},
    {"23", "23 - Aceite inválido"},
    {"24", "24 - Data da emissão inválida"},
    {"25", "25 - Data da emissão posterior a data de entrada"},
    {"26", "26 - Código de juros de mora inválido"},
    {"27", "27 - Valor/Taxa de juros de mora inválido"},
    {"28", "28 - Código do desconto inválido"},
    {"29", "29 - Valor do desconto maior ou igual ao valor do título"},
    {"30", "30 - Desconto a conceder não confere"},
    {"31", "31 - Concessão de desconto - já existe desconto anterior"},
    {"32", "32 - Valor do IOF inválido"},
    {"33", "33 - Valor do abatimento inválido"},
    {"34", "34 - Valor do abatimento maior ou igual ao valor do título"},
    {"35", "35 - Valor a conceder não confere"},
    {"36", "36 - Concessão de abatimento - já existe abatimento anterior"},
    {"37", "37 - Código para protesto inválido"},
    {"38", "38 - Prazo para protesto inválido"},
    {"39", "39 - Pedido de protesto não permitido para o título"},
    {"40", "40 - Título com ordem de protesto emitida"},
    {"41", "41 - Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {"42", "42 - Código para baixa/devolução inválido"},
    {"43", "43 - Prazo para baixa/devolução inválido"},
    {"44", "44 - Código da moeda inválido"},
    {"45", "45 - Nome do pagador não informado"},
    {"46", "46 - Tipo/número de inscrição do pagador inválidos"},
    {"47", "47 - Endereço do pagador não informado"},
    {"48", "48 - CEP inválido"},
    {"49", "49 - CEP sem praça de cobrança (não localizado)"},
    {"50", "50 - CEP referente a um banco correspondente"},
    {"51", "51 - CEP incompatível com a unidade da federação"},
    {"52", "52 - Unidade da federação inválida"},
    {"53", "53 - Tipo/número de inscrição do sacador/avalista inválidos"},
    {"54", "54 - Sacador/Avalista não informado"},
    {"55", "55 - Nosso número no banco correspondente não informado"},
    {"56", "56 - Código do banco correspondente não informado"},
    {"57", "57 - Código da multa inválido"},
    {"58", "58 - Data da multa inválida"},
    {"59", "59 - Valor/Percentual da multa inválido"},
    {"60", "60 - Movimento para título não cadastrado"},
    {"61", "61 - Alteração da agência cobradora/dv inválida"},
    {"62", "62 - Tipo de impressão inválido"},
    {"63", "63 - Entrada para título já cadastrado"},
    {"64", "64 - Número da linha inválido"},
    {"79", "79 - Data de juros de mora inválida"},
    {"80", "80 - Data do desconto inválida"},
    {"84", "84 - Número autorização inexistente"},
    {"85", "85 - Título com pagamento vinculado"},
    {"86", "86 - Seu número inválido"},
    {"87", "87 - e-mail/SMS enviado"},
    {"88", "88 - e-mail lido"},
    {"89", "89 - e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
    {"90", "90 - e-mail devolvido - caixa postal cheia"},
    {"91", "91 - e-mail/número do celular do pagador não informado"},
    {"92", "92 - Pagador optante por boleto eletrônico - e-mail não enviado"},
    {"93", "93 - Código para emissão de boleto não permite envio de e-mail"},
    {"94", "94 - Código da carteira inválido para envio e-mail"},
    {"95", "95 - Contrato não permite o envio de e-mail"},
    {"96", "96 - Número de contrato inválido"},
    {"97", "97 - Rejeição da alteração do prazo limite de recebimento"},
    {"98", "98 - Rejeição de dispensa de prazo limite de recebimento"},
    {"99", "99 - Rejeição da alteração do número do título dado pelo beneficiário"},
    {"A1", "A1 - Rejeição da alteração do número controle do participante"},
    {"A2", "A2 - Rejeição da alteração dos dados do pagador"},
    {"A3", "A3 - Rejeição da alteração dos dados do sacador/avalista"},
    {"A4", "A4 - Pagador DDA"},
    {"A5", "A5 - Registro rejeitado - título já liquidado"},
    {"A6", "A6 - Código do convenente inválido ou encerrado"},
    {"A7", "A7 - Título já se encontra na situação pretendida"},
    {"A8", "A8 - Valor do abatimento inválido para cancelamento"},
    {"P1", "P1 -  Confirmado COM QrCode"},
    {"P2", "P2 -  Confirmado SEM QrCode"},
    {"P3", "P3 -  Chave Inválida"},
    {"P6", "P6 -  txid em duplicidade/invalido"},
};
// How a title was paid. The lookup consults it for baixa types as well as for payments, so a baixa
// can also show one of these texts.
const Textos kLiquidacao240 = {
    {"01", "01 - Por saldo"},
    {"02", "02 - Por conta"},
    {"03", "03 - Liquidação no guichê de caixa em dinheiro"},
    {"04", "04 - Compensação eletrônica"},
    {"05", "05 - Compensação convencional"},
    {"06", "06 - Por meio eletrônico"},
    {"07", "07 - Após feriado local"},
    {"08", "08 - Em cartório"},
    {"30", "30 - Liquidação no guichê de caixa em cheque"},
    {"31", "31 - Liquidação em banco correspondente"},
    {"61", "61 - Liquidação PIX "},
};
// Why a title was written off, consulted only for the two baixa types and after kLiquidacao240.
// The two tables have no key in common today; if one were added to both, the text from this table
// would win for a baixa.
const Textos kBaixa240 = {
    {"09", "09 - Comandada banco"},
    {"10", "10 - Comandada cliente arquivo"},
    {"11", "11 - Comandada cliente on-line"},
    {"12", "12 - Decurso prazo - cliente"},
    {"13", "13 - Decurso prazo - banco"},
    {"14", "14 - Protestado"},
    {"15", "15 - Título excluído"},
};
// Fees and costs behind a toRetornoDebitoTarifas record in the CNAB 240. The numbers overlap with
// the other tables: "03" is a fee for stopping a protest here and a cash payment at the counter in
// kLiquidacao240, so the type must be known before the text is chosen.
const Textos kTarifas240 = {
    {"01", "01 - Tarifa de extrato de posição"},
    {"02", "02 - Tarifa de manutenção de título vencido"},
    {"03", "03 - Tarifa de sustação"},
    {"04", "04 - Tarifa de protesto"},
    {"05", "05 - Tarifa de outras instruções"},
    {"06", "06 - Tarifa de outras ocorrências"},
    {"08", "08 - Custas de protesto"},
    {"09", "09 - Custas de sustação de protesto"},
    {"10", "10 - Custas de cartório distribuidor"},
    {"11", "11 - Custas de edital"},
    {"12", "12 - Tarifa sobre devolução de título vencido"},
    {"13", "13 - Tarifa sobre registro cobrada na baixa/liquidação"},
    {"17", "17 - Tarifa sobre prorrogação de vencimento"},
    {"18", "18 - Tarifa sobre alteração de abatimento/desconto"},
    {"19", "19 - Tarifa sobre arquivo mensal (Em ser)"},
    {"20", "20 - Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
    {"S4", "S4 - Tarifa de Inclusão Negativação"},
    {"S5", "S5 - Tarifa de Exclusão Negativação"},
};

// CNAB 400: one group per occurrence type; the kind of default text its
// unknown codes get.
struct TFiscGrupo400 {
  // The key of the group. The search stops at the first row with this type, so a second row for
  // the same type would have no effect.
  T tipo;
  // Points to a table with static lifetime and owns nothing. It is dereferenced without a null
  // test, so each row has to name a table. Two rows may share one.
  const Textos* textos;
  bool outrosMotivos;  // " - Outros Motivos" rather than " - Motivos não identificados"
};
// Only the accepted case has a text of its own. Another reason with this type, "05" for example,
// ends as "05 - Outros Motivos".
const Textos kAbatimentoCancelado = {{"00", "00-Ocorrência aceita, abatimento cancelado"}};
const Textos kAbatimentoConcedido = {{"00", "00-Ocorrência aceita, abatimento concedido"}};
const Textos kNovaEntrada = {{"H4", "H4-Alteração de Carteira"}};
// Reasons for a refused change in the CNAB 400. They can't be shared with kRejeicao240, since the
// same number differs in meaning: "05" is a non-numeric occurrence code here and an invalid
// movement code there.
const Textos kAlteracaoRejeitada = {
    {"C5", "C5-Título rejeitado pela centralizadora"},
    {"C6", "C6-Título já liquidado"},
    {"C7", "C7-Título já baixado"},
    {"01", "01-Código do Banco inválido"},
    {"05", "05-Código da ocorrência não numérico"},
    {"08", "08-Nosso número inválido"},
    {"15", "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
    {"28", "28-Não implementado"},
    {"29", "29-Valor do desconto maior/igual ao valor do título"},
    {"33", "33-Valor do abatimento inválido"},
    {"34", "34-Valor do abatimento maior/igual ao valor do título"},
    {"38", "38-Prazo para protesto inválido"},
    {"39", "39-Pedido de protesto não permitido para o título"},
    {"40", "40-Título com ordem de protesto emitido"},
    {"60", "60-Movimento para título não cadastrado"},
};
// Besides the accepted case, "14" tells that the baixa at the branch followed a protest.
const Textos kBaixadoAgencia = {{"00", "00-Ocorrência aceita, baixado cfe. instruções na agência"},
                                {"14", "14-Titulo protestado"}};
const Textos kBaixadoArquivo = {{"00", "00-Ocorrência aceita, baixado automaticamente via arquivo"}};
// Reasons for a refused baixa. Letter codes are matched exactly as written, upper case included,
// because only numeric codes are normalised before the search.
const Textos kBaixaRejeitada = {
    {"A1", "A1-Praça do sacado não cadastrada"},
    {"C5", "C5-Título rejeitado pela centralizadora"},
    {"C6", "C6-Título já liquidado"},
    {"C7", "C7-Título já baixado"},
    {"00", "00-Ocorrência aceita, baixa rejeitada"},
    {"07", "07-Agência\\Conta\\dígito inválidos"},
    {"08", "08-Nosso número inválido"},
    {"10", "10-Carteira inválida"},
    {"15", "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
    {"40", "40-Título com ordem de protesto emitida"},
    {"60", "60-Movimento para título não cadastrado"},
};
// Fees of the CNAB 400, with letter codes that the CNAB 240 table lacks, such as "A9" and "B1".
// "S4" and "S5" exist in both, but each layout keeps its own wording and spacing.
const Textos kTarifas400 = {
    {"A9", "A9-Tarifa de manutenção de título vencido"},
    {"B1", "B1-Tarifa de baixa da carteira"},
    {"B2", "B2-Não implementado"},
    {"B3", "B3-Tarifa de registro de entrada do título"},
    {"E1", "E1-Não implementado"},
    {"F5", "F5-Tarifa de entrada na rede SICREDI"},
    {"S4", "S4-Tarifa de inclusão negativação"},
    {"S5", "S5-Tarifa de exclusão negativação"},
    {"03", "03-Tarifa de sustação"},
    {"04", "04-Tarifa de protesto"},
    {"08", "08-Tarifa de custas de protesto"},
};
// Defects noted on a title that was nevertheless accepted by the notary's office.
const Textos kEntradaCartorio = {
    {"G2", "G2-Título aceito: sem a assinatura do sacado"},
    {"G3", "G3-Título aceito: rasurado ou rasgado"},
    {"G4", "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
    {"G6", "G6-Título aceito: sem endosso ou cedente irregular"},
    {"G7", "G7-Título aceito: valor por extenso diferente do valor numérico"},
};
const Textos kCepIrregular = {{"48", "48-CEP irregular"}};
// Reasons for a refused instruction. Several codes mean something else in kRecusado: "C4" is a
// title already in the wanted state here and a title not yet confirmed there, and "K1" is a
// refused negativação here and a duplicate title there. Keep the two tables apart and edit each on
// its own.
const Textos kInstrucaoRejeitada = {
    {"A1", "A1-Praça do sacado não cadastrada"},
    {"A2", "A2-Tipo de cobrança do título divergente com a praça do sacado"},
    {"A3", "A3-Cooperativa/agência depositária divergente: atualiza o cadastro de praças da Coop./agência beneficiária"},
    {"A4", "A4-Beneficiário não cadastrado ou possui CGC/CIC inválido"},
    {"A5", "A5-Sacado não cadastrado"},
    {"A6", "A6-Data da instrução/ocorrência inválida"},
    {"B4", "B4-Tipo de moeda inválido"},
    {"B5", "B5-Tipo de desconto/juros inválido"},
    {"B6", "B6-Mensagem padrão não cadastrada"},
    {"B7", "B7-Seu número inválido"},
    {"B8", "B8-Percentual de multa inválido"},
    {"B9", "B9-Valor ou percentual de juros inválido"},
    {"C4", "C4-Título já se encontra na situação pretendida"},
    {"C5", "C5-Título rejeitado pela centralizadora"},
    {"C6", "C6-Título já liquidado"},
    {"C7", "C7-Título já baixado"},
    {"C8", "C8-Existe mesma instrução pendente de confirmação para este título"},
    {"C9", "C9-Instrução prévia de concessão de abatimento não existe ou não confirmada"},
    {"D1", "D1-Título dentro do prazo de vencimento (em dia)"},
    {"D2", "D2-Espécie de documento não permite protesto/negativação de título"},
    {"F3", "F3-Instrução inválida, este título está caucionado/descontado"},
    {"F7", "F7-Falta de código de movimento"},
    {"F8", "F8-Título com data de vencimento excedida"},
    {"F9", "F9-Título com vencimento maior que o permitido"},
    {"G1", "G1-Título com protesto automático"},
    {"G4", "G4-Título aceito: falta título (cooperativa/ag. beneficiária deverá enviá-lo)"},
    {"G5", "G5-Fora do horário para instrução"},
    {"G8", "G8-Saldo devedor não pode ser maior que o valor do título"},
    {"G9", "G9-Título não pode ser protestado"},
    {"H1", "H1-Nosso número não confere com o do banco"},
    {"I9", "I9-Instrução não permitida para o título"},
    {"J3", "J3-Título com instrução de negativação"},
    {"J8", "J8-Título com negativação automática"},
    {"K1", "K1-Negativação não permitida para o título"},
    {"K9", "K9-Instrução não permitida para título negativado"},
    {"L3", "L3-Instrução não permitida para título com negativação pendente"},
    {"L4", "L4-Título enviado para negativação"},
    {"L6", "L6-Título com protesto pendente"},
    {"01", "01-Código do banco inválido"},
    {"02", "02-Código do registro detalhe inválido"},
    {"03", "03-Código da ocorrência inválido"},
    {"04", "04-Código de ocorrência não permitida para a carteira"},
    {"05", "05-Código de ocorrência não numérico"},
    {"07", "07-Cooperativa/agência/conta/dígito inválidos"},
    {"08", "08-Nosso número inválido"},
    {"10", "10-Carteira inválida"},
    {"15", "15-Cooperativa/carteira/agência/conta/nosso número inválidos"},
    {"16", "16-Data de vencimento inválida"},
    {"17", "17-Data de vencimento anterior à data de emissão"},
    {"21", "21-Espécie do título inválida"},
    {"22", "22-Espécie não permitida para a carteira"},
    {"24", "24-Data de emissão inválida"},
    {"29", "29-Valor do desconto maior/igual ao valor do título"},
    {"31", "31-Concessão de desconto - existe desconto anterior"},
    {"33", "33-Valor do abatimento inválido"},
    {"34", "34-Valor do abatimento maior/igual ao valor do título"},
    {"36", "36-Concessão de abatimento - existe abatimento anterior"},
    {"38", "38-Prazo para protesto inválido"},
    {"39", "39-Pedido para protesto não permitido para o título"},
    {"40", "40-Título com ordem de protesto emitida"},
    {"41", "41-Pedido cancelamento/sustação sem instrução de protesto"},
    {"45", "45-Nome do sacado inválido"},
    {"46", "46-Tipo/número de inscrição do sacado inválidos"},
    {"47", "47-Endereço do sacado não informado"},
    {"60", "60-Movimento para título não cadastrado"},
};
// How a payment arrived, from the normal case "00" to cheques held for a number of hours. The
// codes from "X0" to "XB" appear only here.
const Textos kLiquidado400 = {
    {"A8", "A8-Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
    {"C6", "C6-Título já Liquidado"},
    {"C7", "C7-Título já baixado"},
    {"H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - Via compensação"},
    {"H6", "H6-Recebimento de liquidação fora da rede Sicredi - VLB Superior - Via compensação"},
    {"H8", "H8-Recebimento de liquidação fora da rede Sicredi - Contingência Via Compe"},
    {"X0", "X0-Pago com cheque"},
    {"X1", "X1-Regularização centralizadora - Rede Sicredi"},
    {"X2", "X2-Regularização centralizadora - Compensação"},
    {"X3", "X3-Regularização centralizadora - Banco correspondente"},
    {"X4", "X4-Regularização centralizadora - VLB Inferior - via Compensação"},
    {"X5", "X5-Regularização centralizadora - VLB Superior - via Compensação"},
    {"X6", "X6-Pago com cheque - bloqueado 24 horas"},
    {"X7", "X7-Pago com cheque - bloqueado 48 horas"},
    {"X8", "X8-Pago com cheque - bloqueado 72 horas"},
    {"X9", "X9-Pago com cheque - bloqueado 96 horas"},
    {"XA", "XA-Pago com cheque - bloqueado 120 horas"},
    {"XB", "XB-Pago com cheque - bloqueado 144 horas"},
    {"00", "00-Ocorrência aceita, liquidação normal"},
};
// A shorter list than kLiquidado400, with its own text for "00" and no "X" codes. A payment after
// baixa with reason "X0" therefore gets "X0 - Outros Motivos".
const Textos kLiquidadoAposBaixa400 = {
    {"A8", "A8-Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
    {"C6", "C6-Título já liquidado"},
    {"C7", "C7-Título já baixado"},
    {"H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - via compensação"},
    {"H6", "H6-Recebimento de liquidação fora da rede Sicredi - VLB Superior - via compensação"},
    {"H8", "H8-Recebimento de liquidação fora da rede Sicredi - Contingência via compe"},
    {"00", "00-Ocorrência aceita, liquidação após baixa"},
};
const Textos kLiquidadoCartorio = {{"00", "00-Ocorrência aceita, liquidação em cartório"}};
const Textos kOcorrenciasSacado = {{"M2", "M2-Não reconhecimento da dívida pelo sacado"}};
// The keys are single letters. The search uses the trimmed reason without padding, so "A" is found
// as it stands; padding to two places happens only in the default text, where an unknown "B" would
// read "0B - Outros Motivos".
const Textos kProtestar = {{"A", "A-Aceito"}, {"D", "D-Desprezado"}};
const Textos kSustarProtesto = {{"00", "00-Ocorrência aceita, sustação de protesto"}};
const Textos kConfirmado = {{"00", "00-Ocorrência aceita, entrada confirmada"}};
// Reasons for a refused entry in the CNAB 400. Check the wording here and not in
// kInstrucaoRejeitada when changing a code, since "J3", "K9" and "L3", among others, exist in both
// with unrelated meanings.
const Textos kRecusado = {
    {"A1", "A1-Praça do sacado não cadastrada"},
    {"A2", "A2-Tipo de cobrança do título divergente com a praça do sacado"},
    {"A3", "A3-Cooperativa/agência depositária divergente"},
    {"A4", "A4-Beneficiário não cadastrado ou possui CGC/CIC inválido"},
    {"A6", "A6-Data da instrução/ocorrência inválida"},
    {"B4", "B4-Tipo de moeda inválido"},
    {"B5", "B5-Tipo de desconto/juros inválido"},
    {"B6", "B6-Mensagem padrão não cadastrada"},
    {"B7", "B7-Seu número inválido"},
    {"B8", "B8-Percentual de multa inválido"},
    {"B9", "B9-Valor ou percentual de juros inválido"},
    {"C1", "C1-Data limite para concessão de desconto inválida"},
    {"C2", "C2-Aceite do título inválido"},
    {"C3", "C3-Campo alterado na instrução 31 - alteração de outros dados inválido"},
    {"C4", "C4-Título ainda não foi confirmado pela centralizadora"},
    {"C5", "C5-Título rejeitado pela centralizadora"},
    {"C6", "C6-Título já liquidado"},
    {"C7", "C7-Título já baixado"},
    {"C8", "C8-Existe mesma instrução pendente de confirmação para este título"},
    {"C9", "C9-Instrução prévia de concessão de abatimento não existe ou não confirmada"},
    {"D5", "D5-Quantidade inválida no pedido de boletos pré-impressos da cobrança sem registro"},
    {"D7", "D7-Cidade ou estado do sacado não informado"},
    {"D9", "D9-Tipo de impressão inválido"},
    {"F6", "F6-Nosso número/número da parcela fora de sequência - total de parcelas inválido"},
    {"H7", "H7-Espécie de documento necessita beneficiário ou avalista PJ"},
    {"H9", "H9-Dados do título não conferem com disquete"},
    {"I1", "I1-Sacado e sacador avalista são a mesma pessoa"},
    {"I2", "I2-Aguardar um dia útil após o vencimento para protestar"},
    {"I3", "I3-Data do vencimento rasurada"},
    {"I4", "I4-Vencimento - extenso não confere com número"},
    {"I5", "I5-Falta data de vencimento no título"},
    {"I6", "I6-DM/DMI sem comprovante autenticado ou declaração"},
    {"I7", "I7-Comprovante ilegível para conferência e microfilmagem"},
    {"I8", "I8-Nome solicitado não confere com emitente ou sacado"},
    {"I9", "I9-Confirmar se são 2 emitentes. Se sim, indicar os dados dos 2"},
    {"J1", "J1-Endereço do sacado igual ao do sacador ou do portador"},
    {"J2", "J2-Endereço do apresentante incompleto ou não informado"},
    {"J3", "J3-Rua/número inexistente no endereço"},
    {"J4", "J4-Falta endosso do favorecido para o apresentante"},
    {"J5", "J5-Data da emissão rasurada"},
    {"J6", "J6-Falta assinatura do sacado no título"},
    {"J7", "J7-Nome do apresentante não informado/incompleto/incorreto"},
    {"J8", "J8-Erro de preenchimento do título"},
    {"J9", "J9-Título com direito de regresso vencido"},
    {"K1", "K1-Título apresentado em duplicidade"},
    {"K2", "K2-Título já protestado"},
    {"K3", "K3-Letra de câmbio vencida - falta aceite do sacado"},
    {"K4", "K4-Falta declaração de saldo assinada no título"},
    {"K5", "K5-Contrato de câmbio - falta conta gráfica"},
    {"K6", "K6-Ausência do documento físico"},
    {"K7", "K7-Sacado falecido"},
    {"K8", "K8-Sacado apresentou quitação do título"},
    {"K9", "K9-Título de outra jurisdição territorial"},
    {"L1", "L1-Título com emissão anterior a concordata do sacado"},
    {"L2", "L2-Sacado consta na lista de falência"},
    {"L3", "L3-Apresentante não aceita publicação de edital"},
    {"L4", "L4-Dados do sacador em branco ou inválido"},
    {"L7", "L7-Não permitido cadastro de boleto com negativação automática e protesto automático simultaneamente"},
    {"02", "02-Código do registro detalhe inválido"},
    {"03", "03-Código da ocorrência inválido"},
    {"04", "04-Código de ocorrência não permitida para a carteira"},
    {"05", "05-Código de ocorrência não numérico"},
    {"08", "08-Nosso número inválido"},
    {"09", "09-Nosso número duplicado"},
    {"10", "10-Carteira inválida"},
    {"16", "16-Data de vencimento inválida"},
    {"18", "18-Vencimento fora do prazo de operação"},
    {"20", "20-Valor do título inválido"},
    {"21", "21-Espécie do título inválida"},
    {"22", "22-Espécie não permitida para a carteira"},
    {"24", "24-Data de emissão inválida"},
    {"38", "38-Prazo para protesto inválido"},
    {"44", "44-Código da moeda inválido"},
    {"45", "45-Nome do sacado inválido"},
    {"46", "46-Tipo/número de inscrição do sacado inválidos"},
    {"47", "47-Endereço do sacado não informado"},
    {"48", "48-CEP inválido"},
    {"49", "49-CEP sem praça de cobrança"},
    {"50", "50-CEP referente a um banco correspondente"},
    {"63", "63-Entrada para título já cadastrado"},
};
const Textos kVencimentoAlterado = {{"00", "00-Ocorrência aceita, vencimento alterado"}};
// Shared by two rows of kGrupos400, the refused entry and the refused removal of a negativação. A
// text added here shows up for both.
const Textos kNegativacaoRejeitada = {{"S1", "S1 – Rejeitado pela empresa de negativação parceira."}};
// Why a negativação was removed for other reasons. "N1" to "N3" are known only for this type.
const Textos kExclusaoOutros = {{"N1", "N1-Decurso de Prazo"},
                                {"N2", "N2-Determinação Judicial"},
                                {"N3", "N3-Solicitação de Empresa Conveniada"},
                                {"N4", "N4-Devolução de Comunicado pelos Correios"},
                                {"N5", "N5-Diversos"}};
// A part of the codes of kExclusaoOutros. "N1" with the informational type is not found here and
// falls to the default text.
const Textos kInformacionalOutros = {{"N4", "N4-Devolução de Comunicado pelos Correios"}, {"N5", "N5-Diversos"}};
const Textos kIntencao = {{"H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - Via compensação"}};

// Picks the reason table by occurrence type for the CNAB 400. A type without a row, such as
// toRetornoBaixado, never reaches a table and gets the closing default of
// CodMotivoRejeicaoToDescricao. Rows with false in the last column change only the wording used
// for unknown codes, not the search.
const TFiscGrupo400 kGrupos400[] = {
    {T::toRetornoAbatimentoCancelado, &kAbatimentoCancelado, true},
    {T::toRetornoAbatimentoConcedido, &kAbatimentoConcedido, true},
    {T::toRetornoAlteracaoDadosNovaEntrada, &kNovaEntrada, true},
    {T::toRetornoAlteracaoDadosRejeitados, &kAlteracaoRejeitada, true},
    {T::toRetornoBaixadoInstAgencia, &kBaixadoAgencia, true},
    {T::toRetornoBaixadoViaArquivo, &kBaixadoArquivo, true},
    {T::toRetornoBaixaRejeitada, &kBaixaRejeitada, true},
    {T::toRetornoDebitoTarifas, &kTarifas400, true},
    {T::toRetornoEntradaEmCartorio, &kEntradaCartorio, true},
    {T::toRetornoEntradaRejeitaCEPIrregular, &kCepIrregular, true},
    {T::toRetornoInstrucaoRejeitada, &kInstrucaoRejeitada, true},
    {T::toRetornoLiquidado, &kLiquidado400, true},
    {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, &kLiquidadoAposBaixa400, true},
    {T::toRetornoLiquidadoEmCartorio, &kLiquidadoCartorio, true},
    {T::toRetornoOcorrenciasDoSacado, &kOcorrenciasSacado, true},
    {T::toRetornoRecebimentoInstrucaoProtestar, &kProtestar, true},
    {T::toRetornoRecebimentoInstrucaoSustarProtesto, &kSustarProtesto, true},
    {T::toRetornoRegistroConfirmado, &kConfirmado, true},
    {T::toRetornoRegistroRecusado, &kRecusado, true},
    {T::toRetornoVencimentoAlterado, &kVencimentoAlterado, true},
    {T::toRetornoEntradaNegativacaoRejeitada, &kNegativacaoRejeitada, false},
    {T::toRetornoExclusaoNegativacaoRejeitada, &kNegativacaoRejeitada, false},
    {T::toRetornoExcusaoNegativacaoOutrosMotivos, &kExclusaoOutros, true},
    {T::toRetornoOcorrenciaInfOutrosMotivos, &kInformacionalOutros, true},
    {T::toRetornoIntensaoPagamento, &kIntencao, true},
};

// Modulo 11 with weights 2 to 9 from the right: 11 − r, 0 for r of 0 or 1.
std::string Modulo11(dfe::TFiscCalcDigito& modulo, const std::string& docto) {
  // The calculator object belongs to the caller and is used again for the nosso número and for the
  // barcode, so each call sets it up anew before giving it digits.
  modulo.CalculoPadrao();
  modulo.SetMultiplicadorFinal(9);
  modulo.SetDocumento(docto);
  // The digit can be read only after this step. For "123" the sum is 3×2 + 2×3 + 1×4 = 16, the
  // remainder is 5 and the digit is 6.
  modulo.Calcular();
  // The digit stays within 0 and 9, because a remainder of 2 or more gives 9 at most. The text is
  // therefore one character long, which the fixed widths of the barcode depend on.
  return std::to_string(modulo.DigitoFinal());
}

// Tells whether a branch digit field holds something other than a number. One letter anywhere is
// enough; an empty text has none.
bool TemLetra(std::string_view s) {
  // The loop variable is unsigned because std::isalpha is undefined for negative values, which a
  // plain char can hold for accented letters.
  for (unsigned char ch : s)
    if (std::isalpha(ch)) return true;
  return false;
}

}  // namespace

// Sets the widths, accepted codes and layout numbers that apply to this bank. The owner is passed
// on to the base class, and the methods below reach the slip's settings through Boleto().
TFiscBancoSicredi::TFiscBancoSicredi(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 10;
  // Also printed: GetLocalPagamento adds this name to its default text, so changing it changes the
  // slip.
  Nome = "Sicredi";
  // The barcode starts with the same number as a literal in MontarCodigoBarras; the two must
  // agree.
  Numero = 748;
  // Matches the five digits that Composicao takes from the nosso número. A wider limit would let
  // digits in that Composicao then cuts off on the left.
  TamanhoMaximoNossoNum = 5;
  TamanhoAgencia = 4;
  TamanhoConta = 5;
  TamanhoCarteira = 1;
  // Accepts both notations for interest codes, letters and digits. DefineCodigoJuros400 turns "1"
  // and "2" into "A" and "B", while DefineCodigoJuros240 turns letters into digits, so a title can
  // be written in either layout whichever form it holds.
  CodigosMoraAceitos = "ABC0123";
  CodigosGeracaoAceitos = "023456789";
  LayoutVersaoArquivo = 81;
  LayoutVersaoLote = 40;
}

// The CNAB 400 return carries the nosso número from position 48.
int TFiscBancoSicredi::DefinePosicaoNossoNumeroRetorno() { return 48; }

// A payment place set by the user wins; the default text applies only when it is empty.
std::string TFiscBancoSicredi::GetLocalPagamento() {
  return LocalPagamento.empty() ? "Pagável preferencialmente nas cooperativas de crédito do " + Nome : LocalPagamento;
}

// Gives the two-digit unit that goes into the check digit and the barcode. A field with a letter
// in it counts as "00". The result is not padded here: "1" comes back as "1" and an empty field as
// empty, and the callers fill it up to "01" and "00".
std::string TFiscBancoSicredi::DefinePosto(const TFiscCedente& c) { return TemLetra(c.AgenciaDigito) ? "00" : c.AgenciaDigito; }

// Builds the number without its check digit, the common base of the printed field, the digit and
// the barcode. The normal result has eight digits: two for the year, one generation code and five
// for the sequence. A document date in 2024, generation code "2" and number "123" give "24200123".
std::string TFiscBancoSicredi::Composicao(const TFiscTitulo& t) const {
  const TFiscCedente& c = Boleto().Cedente;
  // The last five digits: a title read back from a return holds eight or nine.
  const std::string nnnnn(text::LastChars(text::PadLeft(text::OnlyDigits(t.NossoNumero), 5, '0'), 5));
  // With the bank issuing the slip, a code of three characters already fills the places of year
  // and generation code, so it is used whole: "242" and "00123" give "24200123". Adding the year
  // again would make the number too long.
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoEmite && t.CodigoGeracao.size() == 3) return t.CodigoGeracao + nnnnn;
  // Otherwise the year comes from the document date, not from today, so the number of a title
  // stays the same when it is printed again in a later year. Changing that date to another year
  // changes the number and its digit.
  return FormatarDataBoleto(t.DataDocumento, "yy") + t.CodigoGeracao.substr(0, 1) + nnnnn;
}

// The digit covers branch, unit, beneficiary code and number, so a change to one of them can alter
// it even if the nosso número stays the same.
std::string TFiscBancoSicredi::CalcularDigitoVerificador(const TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  // The order of the parts fixes the weight of each digit. Branch "0100", unit "01", beneficiary
  // "00010" and number "24200123" give a sum of 93, a remainder of 5 and the digit 6. Zeros at the
  // far left add nothing, so a branch "100" leads to the same digit as "0100".
  const std::string docto = c.Agencia + text::PadLeft(text::OnlyDigits(DefinePosto(c)), 2, '0') +
                            text::PadLeft(c.CodigoCedente, 5, '0') + Composicao(t);
  return Modulo11(Modulo, docto);
}

// Gives the number in its printed form, which MontarCodigoBarras also reads back by stripping the
// separators. A change of this format must keep the same digits in the same order.
std::string TFiscBancoSicredi::MontarCampoNossoNumero(const TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string n = text::Trim(t.NossoNumero);
  // When the bank issues the slip and has not assigned a number, the field stays empty instead of
  // showing a number made of zeros. When the beneficiary issues it, an empty number is padded and
  // printed.
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoEmite && (n.empty() || n == "00000")) return {};
  const std::string base = Composicao(t);
  // Puts a slash after the year and a dash before the digit: "24200123" with digit 6 becomes
  // "24/200123-6".
  return base.substr(0, 2) + "/" + base.substr(2) + "-" + CalcularDigitoVerificador(t);
}

// Joins branch, unit and beneficiary code with dots, as in "0100.01.00010". The branch is taken as
// stored; the other two parts are padded to their widths.
std::string TFiscBancoSicredi::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "." + text::PadLeft(text::OnlyDigits(c.AgenciaDigito), 2, '0') + "." +
         text::PadLeft(c.CodigoCedente, 5, '0');
}

// Builds the 44 digits from the inside out: the free field and its digit first, then the bank, due
// date and amount around it, and the general digit last, since it covers all the others. The nosso
// número must be set before, because its nine digits are part of the free field.
std::string TFiscBancoSicredi::MontarCodigoBarras(const TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string modalidade = text::Trim(c.Modalidade);
  // The 24 digits are one for the modality ("1" if none is set), a fixed "1", nine of the nosso
  // número with its digit, four of the branch, two of the unit, five of the beneficiary and the
  // fixed "10". With the values of the digit example: "11", "242001236", "0100", "01", "00010",
  // "10". Every part needs its full width, or all that follow shift.
  const std::string livre24 = (modalidade.empty() ? std::string("1") : modalidade.substr(0, 1)) + "1" +
                              text::OnlyDigits(MontarCampoNossoNumero(t)) +
                              text::PadLeft(text::OnlyDigits(c.Agencia), 4, '0') +
                              text::PadLeft(text::OnlyDigits(DefinePosto(c)), 2, '0') +
                              text::PadLeft(text::OnlyDigits(c.CodigoCedente), 5, '0') + "10";
  // The free field's own digit brings it to 25. For "112420012360100010001010" the sum is 173, the
  // remainder 8 and the digit 3.
  const std::string livre = livre24 + Modulo11(Modulo, livre24);
  // Forty-three digits: bank 748 and currency 9, four for the due date factor, ten for the amount
  // in centavos and the 25 of the free field. An amount of 150 centavos is written "0000000150".
  const std::string semDigito = "7489" + CalcularFatorVencimento(t.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(t.ValorDocumento)), 10, '0') + livre;
  std::string geral = CalcularDigitoCodigoBarras(semDigito);
  // The general digit may not be zero, so a result outside 1 to 9 becomes 1. The length is tested
  // as well because the comparison is between texts: "10" lies between "1" and "9" in that order
  // and would otherwise pass.
  if (geral.size() != 1 || geral < "1" || geral > "9") geral = "1";
  // The digit goes into the fifth place, after bank and currency, though it was computed over the
  // digits on both sides of it.
  const std::string barras = semDigito.substr(0, 4) + geral + semDigito.substr(4);
  // Runs on the finished text and receives the title too, before the barcode is handed to the
  // caller.
  ConferirCodigoBarras(barras, &t);
  return barras;
}

// Writes the last day of the discount, but only for the two types that run up to a given date, and
// only if both a discount and a date are set. The other types get zeros even when a date is filled
// in.
std::string TFiscBancoSicredi::DefineDataDesconto(const TFiscTitulo& t, std::string_view formato) {
  if (t.ValorDesconto > 0 && t.DataDesconto > 0 &&
      (t.TipoDesconto == TFiscTipoDesconto::tdValorFixoAteDataInformada ||
       t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada))
    return FormatarDataBoleto(t.DataDesconto, formato);
  // One zero for each character of the pattern, so the field keeps its width: "ddmmyyyy" gives
  // "00000000". This holds for patterns as long as the date they produce.
  return std::string(formato.size(), '0');
}

// In the CNAB 400 only the nature of the discount counts: "B" for the three percentage types and
// "A" for the rest, no discount included.
std::string TFiscBancoSicredi::TipoDescontoToString(TFiscTipoDesconto tipo) {
  if (Boleto().LayoutRemessa == TFiscLayoutRemessa::c400)
    return tipo == TFiscTipoDesconto::tdPercentualAteDataInformada ||
                   tipo == TFiscTipoDesconto::tdPercentualSobreValorNominalDiaCorrido ||
                   tipo == TFiscTipoDesconto::tdPercentualSobreValorNominalDiaUtil
               ? "B"
               : "A";
  // For other layouts the position in the enum is the code written to the file. Reordering
  // TFiscTipoDesconto or inserting a value in the middle would change the remittance without a
  // compile error.
  return std::to_string(static_cast<int>(tipo));
}

// "A" means a fixed amount and needs a fine above zero; a percentage and no fine at all both give
// "B".
std::string TFiscBancoSicredi::DefineTipoMulta(const TFiscTitulo& t) {
  return t.PercentualMulta > 0 && t.MultaValorFixo ? "A" : "B";
}

// Tries the code typed on the title first, as a digit and then as a letter, and derives one from
// CodigoMoraJuros only if neither fits. There is no letter for "no interest": an exempt title also
// ends as "A".
std::string TFiscBancoSicredi::DefineCodigoJuros400(const TFiscTitulo& t) {
  std::string l = t.CodigoMora;
  // The test for empty comes first because find reports an empty text as found at position 0, and
  // std::stoi would then throw. For the digits, 64 plus the value is the letter in ASCII: "1"
  // gives 65, "A", and "2" gives 66, "B".
  if (!l.empty() && std::string_view("12").find(l) != std::string_view::npos)
    l = std::string(1, static_cast<char>(64 + std::stoi(l)));
  if (!l.empty() && std::string_view("ABC").find(l) != std::string_view::npos) return l;
  // Reached with an empty code and also with one that has no letter, such as "0" or "3".
  switch (t.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjTaxaMensal: return "C";
    case TFiscCodigoJuros::cjTaxaDiaria: return "B";
    default: return "A";
  }
}

// The digit counterpart of DefineCodigoJuros400. The typed code has priority here too, but the
// value decides when there is none, and "3" marks a title without interest.
std::string TFiscBancoSicredi::DefineCodigoJuros240(const TFiscTitulo& t) {
  if (!t.CodigoMora.empty()) {
    if (t.CodigoMora == "A") return "1";
    if (t.CodigoMora == "B" || t.CodigoMora == "C" || t.CodigoMora == "BC") return "2";
    // A code that is not one of the letters above is passed on as typed, so "1", "2" or "3" stay
    // as they are.
    return t.CodigoMora;
  }
  // Only looked at when no code was typed. A value of zero or less skips this choice and leads to
  // "3".
  if (t.ValorMoraJuros > 0)
    return t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal || t.CodigoMoraJuros == TFiscCodigoJuros::cjValorMensal
               ? "2"
               : "1";
  return "3";
}

// Brings the interest to one day. The unit stays that of ValorMoraJuros: a monthly rate gives a
// daily rate and a monthly amount a daily amount. The result is not rounded.
double TFiscBancoSicredi::DefineValorJurosDia(const TFiscTitulo& t) {
  switch (t.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjTaxaMensal:
    // A month counts as 30 days whatever its real length, so a monthly 3.00 becomes 0.10 a day.
    case TFiscCodigoJuros::cjValorMensal: return t.ValorMoraJuros / 30;
    case TFiscCodigoJuros::cjIsento: return 0;
    default: return t.ValorMoraJuros;
  }
}

// Gives the fine as an amount. PercentualMulta holds the amount itself when MultaValorFixo is set,
// so its name applies only to the other case.
double TFiscBancoSicredi::DefineValorMulta(const TFiscTitulo& t) {
  if (t.MultaValorFixo) return t.PercentualMulta;
  // The stored amount is a multiple of kMoedaUnidade, and the cast comes before the division to
  // keep the fraction. A fine of 2 percent on 150.00 gives 3.00.
  return t.PercentualMulta / 100 * (static_cast<double>(t.ValorDocumento) / kMoedaUnidade);
}

// The reverse of DefineValorMulta: a fixed fine of 3.00 on 150.00 comes back as 2 percent.
double TFiscBancoSicredi::DefinePercentualMulta(const TFiscTitulo& t) {
  if (!t.MultaValorFixo) return t.PercentualMulta;
  const double valor = static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  // A title without an amount has no percentage to compute; zero is returned instead of dividing
  // by zero.
  return valor > 0 ? t.PercentualMulta / valor * 100 : 0;
}

// Builds the path from beneficiary code, month and day, then looks for a name not yet used in the
// folder. It only finds the name and creates nothing, so two calls without a file written in
// between return the same path.
std::string TFiscBancoSicredi::CalcularNomeArquivoRemessa() {
  namespace fs = std::filesystem;
  TFiscBoleto& b = Boleto();
  const fs::path pasta(b.DirArqRemessa);
  // A name chosen by the user is taken without looking whether the file exists.
  if (!b.NomeArqRemessa.empty()) return (pasta / b.NomeArqRemessa).string();
  // One character per month, so the name keeps its length: digits for January to September, then
  // O, N and D. The index is the month minus one.
  static constexpr const char* kMeses = "123456789OND";
  // Read once, so month and day come from the same moment even around midnight.
  const DateTime agora = b.Relogio();
  const int mes = std::stoi(FormatDateTimePattern(agora, "mm"));
  // Padded on the left and then cut to five, so a longer code keeps its first five characters.
  std::string codigo = text::PadLeft(b.Cedente.CodigoCedente, 5, '0').substr(0, 5);
  // Beneficiary 12345 on 7 October gives "12345O07".
  const std::string radical = codigo + kMeses[mes - 1] + FormatDateTimePattern(agora, "dd");
  // With an error code, exists does not throw. If the folder can't be read it returns false, the
  // loop ends, and the name tried last is returned.
  std::error_code ec;
  fs::path candidato = pasta / (radical + ".crm");
  for (int n = 1; fs::exists(candidato, ec); ++n) {
    // The text before the counter shrinks as the counter grows, which keeps the extension at three
    // characters up to 999. After ".crm" come ".rm1" to ".rm9", ".m10" to ".m99" and ".100"
    // onwards.
    const std::string ext = n <= 9 ? ".rm" : n <= 99 ? ".m" : ".";
    candidato = pasta / (radical + ext + std::to_string(n));
  }
  return candidato.string();
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoSicredi::CodOcorrenciaToTipoRemessa(int codigo) {
  // Reads the instruction codes of the remittance, a separate set from the return codes: 9 asks
  // for a protest here and reports a baixa in kRetornoComum.
  switch (codigo) {
    case 2: return T::toRemessaBaixar;
    case 4: return T::toRemessaConcederAbatimento;
    case 5: return T::toRemessaCancelarAbatimento;
    case 6: return T::toRemessaAlterarVencimento;
    case 9: return T::toRemessaProtestar;
    case 18: return T::toRemessaCancelarInstrucaoProtestoBaixa;
    case 19: return T::toRemessaCancelarInstrucaoProtesto;
    case 31: return T::toRemessaOutrasOcorrencias;
    // Covers the plain registration and also each code not listed, so a caller can't tell an
    // unknown instruction from a new title.
    default: return T::toRemessaRegistrar;
  }
}

namespace {
// Chooses the table that is searched before the common one. The span only views a static array, so
// it stays valid after the call, and the layout is read anew each time, so a change of
// LayoutRemessa takes effect at once.
std::span<const TFiscCodigoSicredi> Proprios(const TFiscBoleto& b) {
  if (b.LayoutRemessa == TFiscLayoutRemessa::c240) return kRetorno240;
  return kRetorno400;
}
}  // namespace

// The layout's own table goes first, then the common one. Code 27 is toRetornoAlteracaoUsoCedente
// in the CNAB 240 and toRetornoBaixaRejeitada otherwise. Code 9 has two common rows and gives the
// first, toRetornoBaixadoViaArquivo, so toRetornoBaixado never comes out of this method.
TFiscTipoOcorrencia TFiscBancoSicredi::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : Proprios(Boleto()))
    if (o.codigo == codigo) return o.tipo;
  for (const auto& o : kRetornoComum)
    if (o.codigo == codigo) return o.tipo;
  // An unknown code is reported as an occurrence of its own kind and not as an error.
  return T::toRetornoOutrasOcorrencias;
}

// The reverse search, in the same order. It does not always undo CodOcorrenciaToTipo: both baixa
// types give "09", and "09" reads back as the one by file.
std::string TFiscBancoSicredi::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : Proprios(Boleto()))
    if (o.tipo == tipo) return Dois(o.codigo);
  for (const auto& o : kRetornoComum)
    if (o.tipo == tipo && o.codigo != 10) return Dois(o.codigo);
  // A type found in no table gets the code of a confirmed entry, so "02" alone does not prove that
  // the type was toRetornoRegistroConfirmado.
  return "02";
}

std::string TFiscBancoSicredi::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // Goes through the code to reach the text, so types that share a code share the description. The
  // conversion can't fail, because TipoOcorrenciaToCod always returns digits. A type without a row
  // takes the text of "02".
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  for (const auto& o : Proprios(Boleto()))
    if (o.codigo == codigo && o.descricao) return o.descricao;
  for (const auto& o : kRetornoComum)
    if (o.codigo == codigo && o.descricao) return o.descricao;
  // Each code that can arrive here has a text in the present tables; this end is reached only if a
  // row without one is added.
  return {};
}

std::string TFiscBancoSicredi::CompOcorrenciaOutrosDadosToCodigo(TFiscComplementoOcorrenciaOutrosDados c) {
  for (const auto& k : kComplementos)
    if (k.valor == c) return k.codigo;
  // A blank keeps the one-character place filled when the kind has no letter.
  return " ";
}

std::string TFiscBancoSicredi::CompOcorrenciaOutrosDadosToDescricao(TFiscComplementoOcorrenciaOutrosDados c) {
  for (const auto& k : kComplementos)
    if (k.valor == c) return k.descricao;
  return {};
}

// Brings the reason to the form of the table keys, then chooses the table by layout and type. The
// type is needed because one code has several meanings: in the CNAB 400, "C4" reads differently
// for a refused entry and a refused instruction.
std::string TFiscBancoSicredi::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo) {
  // Reason fields may come padded with blanks, which would keep letter codes from matching. An
  // entirely blank reason becomes an empty key, which no table holds.
  const std::string aparado = text::Trim(motivo);
  // The limit of eight digits keeps std::stoi within the range of an int, so a long run of digits
  // is treated as text and can't throw.
  const bool numerico = !aparado.empty() && text::AllDigits(aparado) && aparado.size() < 9;
  // Numeric codes compare as integers: "7" is "07".
  const std::string chave = numerico ? Dois(std::stoi(aparado)) : aparado;
  // Returns null for a missing key. The callers test it before use, since a std::string must not
  // be built from a null pointer.
  auto busca = [&](const Textos& t) -> const char* {
    const auto it = t.find(chave);
    return it == t.end() ? nullptr : it->second;
  };
  if (Boleto().LayoutRemessa == TFiscLayoutRemessa::c240) {
    // The text for unknown codes, prepared in advance for all types: "77" gives "77 - Outros
    // motivos", and an empty reason is padded to "00 - Outros motivos".
    const std::string padrao = text::PadLeft(aparado, 2, '0') + " - Outros motivos";
    switch (tipo) {
      case T::toRetornoAlteracaoDadosRejeitados:
      case T::toRetornoInstrucaoRejeitada:
      case T::toRetornoRegistroConfirmado:
      case T::toRetornoRegistroRecusado: {
        if (const char* s = busca(kRejeicao240)) return s;
        // In this group only numeric codes get the default. An unknown code with a letter, such as
        // "Z9", returns an empty text, unlike in the other groups.
        return numerico ? padrao : std::string();
      }
      case T::toRetornoBaixado:
      case T::toRetornoBaixadoViaArquivo:
      case T::toRetornoLiquidado:
      case T::toRetornoLiquidadoAposBaixaOuNaoRegistro: {
        // Starts from the default and lets each table that knows the code replace it, so the last
        // match wins.
        std::string r = padrao;
        if (const char* s = busca(kLiquidacao240)) r = s;
        // The baixa reasons apply only to the two baixa types. Reason "14" reads "14 - Protestado"
        // for them and "14 - Outros motivos" for a payment.
        if (tipo == T::toRetornoBaixado || tipo == T::toRetornoBaixadoViaArquivo)
          if (const char* s = busca(kBaixa240)) r = s;
        return r;
      }
      case T::toRetornoDebitoTarifas: {
        if (const char* s = busca(kTarifas240)) return s;
        return padrao;
      }
      default: return padrao;
    }
  }
  // Every layout other than c240 ends here. Once the type is found the loop always returns, with
  // the table's text or with the default of that group.
  for (const auto& g : kGrupos400) {
    if (g.tipo != tipo) continue;
    if (const char* s = busca(*g.textos)) return s;
    // An unknown "99" on a refused entry gives "99 - Outros Motivos"; on a refused negativação it
    // gives "99 - Motivos não identificados".
    return text::PadLeft(chave, 2, '0') + (g.outrosMotivos ? " - Outros Motivos" : " - Motivos não identificados");
  }
  // For types that have no group at all, so even a code known to other types is reported as not
  // identified.
  return text::PadLeft(chave, 2, '0') + " - Motivos não identificados";
}

}  // namespace quinvo::boleto
