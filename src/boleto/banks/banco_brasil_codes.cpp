// Banco do Brasil code tables: return occurrences of both layouts with their
// texts, remittance commands and the reasons of a return.
#include <algorithm>
#include <map>

#include "boleto/banks/banco_brasil.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;
using cnab::Dois;

// CNAB 240: the type a code reads as and the text of that type's code.
constexpr cnab::TFiscOcorrenciaCNAB kLinhas240[] = {
    {2, T::toRetornoRegistroConfirmado, "02 – Entrada confirmada"},
    {3, T::toRetornoRegistroRecusado, "03 – Entrada Rejeitada"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, "04 – Transferência de Carteira/Entrada"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, "05 – Transferência de Carteira/Baixa"},
    {6, T::toRetornoLiquidado, "06 – Liquidação"},
    {9, T::toRetornoBaixaAutomatica, "09 – Baixa"},
    {11, T::toRetornoTituloEmSer, "11 – Títulos em Carteira (em ser)"},
    {12, T::toRetornoAbatimentoConcedido, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, T::toRetornoAbatimentoCancelado, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, T::toRetornoVencimentoAlterado, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, T::toRetornoBaixadoFrancoPagamento, "15 – Franco de Pagamento"},
    {17, T::toRetornoLiquidadoSemRegistro, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19 – Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto,
     "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, T::toRetornoEntradaEmCartorio, "23 – Remessa a Cartório"},
    {24, T::toRetornoRetiradoDeCartorio, "24 – Retirada de Cartório e Manutenção em Carteira"},
    {25, T::toRetornoBaixaPorProtesto, "25 – Protestado e Baixado"},
    {26, T::toRetornoInstrucaoRejeitada, "26 – Instrução Rejeitada"},
    {27, T::toRetornoAlteracaoUsoCedente, "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {28, T::toRetornoDebitoTarifas, "28 – Débito de Tarifas/Custas"},
    {29, T::toRetornoOcorrenciasDoSacado, "29 – Ocorrências do Sacado"},
    {30, T::toRetornoAlteracaoDadosRejeitados, "30 – Alteração de Dados Rejeitada"},
    {44, T::toRetornoChequeDevolvido, "44 – Título pago com cheque devolvido"},
    {50, T::toRetornoChequePendenteCompensacao, "50 – Título pago com cheque pendente de compensação"},
    {85, T::toRetornoInclusaoNegativacao, "85 – Inclusão de Negativação"},
    {86, T::toRetornoExclusaoNegativacao, "86 – Exclusão de Negativação"},
};
// One table serves three lookups: code to type, type to code and code to text. A row added to
// kLinhas240 is therefore enough for a new CNAB 240 occurrence, while CNAB 400 keeps separate
// tables for reading, writing and texts.
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias240{kLinhas240};

// CNAB 400: the type a code reads as.
constexpr std::pair<int, T> kLidos400[] = {
    {2, T::toRetornoRegistroConfirmado},
    {3, T::toRetornoComandoRecusado},
    {5, T::toRetornoLiquidadoSemRegistro},
    {6, T::toRetornoLiquidado},
    {7, T::toRetornoLiquidadoPorConta},
    {8, T::toRetornoLiquidadoSaldoRestante},
    {9, T::toRetornoBaixaAutomatica},
    {10, T::toRetornoBaixaSolicitada},
    {11, T::toRetornoTituloEmSer},
    {12, T::toRetornoAbatimentoConcedido},
    {13, T::toRetornoAbatimentoCancelado},
    {14, T::toRetornoVencimentoAlterado},
    {15, T::toRetornoLiquidadoEmCartorio},
    {16, T::toRetornoConfirmacaoAlteracaoJurosMora},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {19, T::toRetornoRecebimentoInstrucaoProtestar},
    {20, T::toRetornoDebitoEmConta},
    {21, T::toRetornoRecebimentoInstrucaoAlterarNomeSacado},
    {22, T::toRetornoRecebimentoInstrucaoAlterarEnderecoSacado},
    {23, T::toRetornoEncaminhadoACartorio},
    {24, T::toRetornoProtestoSustado},
    {25, T::toRetornoJurosDispensados},
    {28, T::toRetornoManutencaoTituloVencido},
    {31, T::toRetornoDescontoConcedido},
    {32, T::toRetornoDescontoCancelado},
    {33, T::toRetornoDescontoRetificado},
    {34, T::toRetornoAlterarDataDesconto},
    {35, T::toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, T::toRetornoRecebimentoInstrucaoDispensarJuros},
    {37, T::toRetornoDispensarIndexador},
    {38, T::toRetornoDispensarPrazoLimiteRecebimento},
    {39, T::toRetornoAlterarPrazoLimiteRecebimento},
    {41, T::toRetornoAcertoControleParticipante},
    {44, T::toRetornoChequeDevolvido},
    {46, T::toRetornoChequePendenteCompensacao},
    {72, T::toRetornoTipoCobrancaAlterado},
    {85, T::toRetornoInclusaoNegativacao},
    {86, T::toRetornoExclusaoNegativacao},
    {96, T::toRetornoDespesasProtesto},
    {97, T::toRetornoDespesasSustacaoProtesto},
    {98, T::toRetornoDebitoCustasAntecipadas},
};
// CNAB 400: the code a type is written as, where it differs from the reading.
constexpr int kNaoEscritos400[] = {17, 21, 22, 46};
// CodOcorrenciaToTipo does not return these types in CNAB 400: code 21 is read as
// toRetornoRecebimentoInstrucaoAlterarNomeSacado but written for toRetornoNomeSacadoAlterado. Code
// 23 has two writers, toRetornoEntradaEmCartorio here and toRetornoEncaminhadoACartorio through
// the reading table.
constexpr std::pair<T, const char*> kEscritosExtra400[] = {
    {T::toRetornoNomeSacadoAlterado, "21"},
    {T::toRetornoEnderecoSacadoAlterado, "22"},
    {T::toRetornoTituloPagoEmCheque, "46"},
    {T::toRetornoEntradaEmCartorio, "23"},
};
// Keyed by the code and not by the type, so TipoOcorrenciaToDescricao first turns the type into
// the code it is written as. Types that share a code share its text: both types written as 23 give
// "23-Indicação de encaminhamento a cartório".
const std::map<int, const char*> kDescricoes400 = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação por Conta"},
    {8, "08-Liquidação por Saldo"},
    {9, "09-Baixa de Título"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {17, "17-Liquidação Após Baixa ou Liquidação de Título Não Registrado"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {26, "26-Alteração do número do título dado pelo Cedente (Seu número) - 10 e 15 posições"},
    {28, "28-Manutenção de titulo vencido"},
    {31, "31-Conceder desconto"},
    {32, "32-Não conceder desconto"},
    {33, "33-Retificar desconto"},
    {34, "34-Alterar data para desconto"},
    {35, "35-Cobrar multa"},
    {36, "36-Dispensar multa"},
    {37, "37-Dispensar indexador"},
    {38, "38-Dispensar prazo limite para recebimento"},
    {39, "39-Alterar prazo limite para recebimento"},
    {41, "41-Alteração do número do controle do participante (25 posições)"},
    {44, "44-Título pago com cheque devolvido"},
    {46, "46-Título pago com cheque, aguardando compensação"},
    {72, "72-Alteração de tipo de cobrança"},
    {85, "85 – Inclusão de Negativação"},
    {86, "86 – Exclusão de Negativação"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};

// Remittance commands of both layouts; other codes register.
constexpr std::pair<int, T> kRemessa[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarControleParticipante},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {11, T::toRemessaDispensarJuros},
    {12, T::toRemessaAlterarNomeEnderecoSacado},
    {31, T::toRemessaOutrasOcorrencias},
    {32, T::toRemessaCancelarDesconto},
    {40, T::toRemessaAlterarModalidade},
};

// ---- reasons ----

using Lista = std::map<int, const char*>;
// A list of the engine's tables, with the bank's own rows added.
Lista ListaDe(std::span<const cnab::TFiscCodigoTexto> tabela, std::initializer_list<Lista::value_type> mais = {}) {
  // The bank's own rows go in first, and this order decides which text wins: emplace leaves an
  // existing key alone, so an added row beats the engine's row of the same code. kBaixa240 depends
  // on this for its code 15.
  Lista l(mais);
  // By the same rule, a code that occurs twice in the engine's table keeps its first text.
  for (const auto& m : tabela) l.emplace(m.Codigo, m.Texto);
  return l;
}

// First list for toRetornoBaixaAutomatica, toRetornoLiquidado and toRetornoLiquidadoSemRegistro in
// CNAB 240. For the first of them it does not have the last word: a code that kBaixa240 also holds
// takes its text from there.
const Lista kCanal240 = {
    {1, "01-Por saldo"},
    {2, "02-Parcial"},
    {3, "03-No proprio banco"},
    {4, "04-Compensacao eletronica"},
    {5, "05-Compensacao convencional"},
    {6, "06-Por meio eletronico"},
    {7, "07-Apos feriado local"},
    {8, "08-Em cartorio"},
    {9, "09-Comandada banco"},
    {10, "10-Comandada cliente arquivo"},
    {11, "11-Comandada cliente on-line"},
    {12, "12-Decurso prazo - cliente"},
    {13, "13-Decurso prazo - banco"},
    {30, "30-Liquidação no Guichê de Caixa em cheque"},
    {99, "99-Liquidado por agendamento"},
};
// Used by both layouts for the two exclusion types in kListas. A reason number has a meaning only
// together with the occurrence type: 1 is a cancelled exclusion here and an accepted negativation
// in kInclusaoNegativacao.
const Lista kExclusaoNegativacao = {
    {1, "01-Exclusão cancelada"},
    {2, "02-Negativação excluída no agente negativador"},
    {3, "03-Negativação excluída - devolução pelos correios"},
    {4, "04-Negativação excluída - data de ocorrência decursada"},
    {5, "05-Negativação excluída - determinação judicial"},
    {6, "06-Negativação excluída - contestação do interessado"},
    {7, "07-Negativação excluída - carta não retornou do correio"},
    {8, "08-Exclusão negativação recusada - registro inexistente"},
    {15, "09-Exclusão negativação recusada - motivos diversos"},
};
// Used by both layouts as well. The codes run from 1 to 15 without a gap; 0 or 16 finds no row and
// gives an empty text, not the "Outros Motivos" one.
const Lista kInclusaoNegativacao = {
    {1, "01-Negativação aceita no BB"},
    {2, "02-Negativação aceita no agente negativador"},
    {3, "03-Inclusão cancelada"},
    {4, "04-Negativação recusada - pagador menor de idade"},
    {5, "05-Negativação recusada - espécie do boleto não permitida"},
    {6, "06-Negativação recusada - beneficiário não é PJ"},
    {7, "07-Negativação recusada - moeda do boleto não é Real"},
    {8, "08-Negativação recusada - endereço do pagador inválido"},
    {9, "09-Negativação recusada pelo agente negativado"},
    {10, "10-Negativação recusada - situação do boleto não permite NGTV"},
    {11, "11-Negativação recusada - cadastro do benef. desatualizado"},
    {12, "12-Negativação recusada - boleto inexistente"},
    {13, "13-Negativação recusada - pagador não identificado"},
    {14, "14-Recusa de tarifação de negativação"},
    {15, "15-Negativação recusada - motivos diversos"},
};
// Filled from the engine's table alone. It stands only in the CNAB 240 column of kListas, so a
// reason of toRetornoDebitoTarifas in CNAB 400 gets the general "Outros Motivos" text.
const Lista kTarifas240 = ListaDe(cnab::MotivosTarifas());
// Reasons of toRetornoRegistroRecusado, the type CNAB 240 gives to code 3. CNAB 400 reads code 3
// as toRetornoComandoRecusado and uses kRecusado400, whose numbers differ: 8 is an invalid title
// number here and an invalid title value there. Rows 101 to 109 have no number in their text, so a
// caller must not expect one in front.
const Lista kRecusado240 = {
    {1, "01-Codigo do banco invalido"},
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo do segmento invalido"},
    {4, "04-Codigo do movimento nao permitido para carteira"},
    {5, "05-Codigo de movimento invalido"},
    {6, "06-Tipo/numero de inscricao do cedente invalidos"},
    {7, "07-Agencia/Conta/DV invalido"},
    {8, "08-Nosso numero invalido"},
    {9, "09-Nosso numero duplicado"},
    {10, "10-Carteira invalida"},
    {11, "11-Forma de cadastramento do titulo invalido"},
    {12, "12-Tipo de documento invalido"},
    {13, "13-Identificacao da emissao do bloqueto invalida"},
    {14, "14-Identificacao da distribuicao do bloqueto invalida"},
    {15, "15-Caracteristicas da cobranca incompativeis"},
    {16, "16-Data de vencimento invalida"},
    {17, "17-Data de vencimento anterior a data de emissao"},
    {18, "18-Vencimento fora do prazo de operacao"},
    {19, "19-Titulo a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {20, "20-Valor do titulo invalido"},
    {21, "21-Especie do titulo invalida"},
    {22, "22-Especie nao permitida para a carteira"},
    {23, "23-Aceite invalido"},
    {24, "24-Data da emissao invalida"},
    {25, "25-Data da emissao posterior a data"},
    {26, "26-Codigo de juros de mora invalido"},
    {27, "27-Valor/Taxa de juros de mora invalido"},
    {28, "28-Codigo do desconto invalido"},
    {29, "29-Valor do desconto maior ou igual ao valor do titulo"},
    {30, "30-Desconto a conceder nao confere"},
    {31, "31-Concessao de desconto - ja existe desconto anterior"},
    {32, "32-Valor do IOF invalido"},
    {33, "33-Valor do abatimento invalido"},
    {34, "34-Valor do abatimento maior ou igual ao valor do titulo"},
    {35, "35-Abatimento a conceder nao confere"},
    {36, "36-Concessao de abatimento - ja existe abatimento anterior"},
    {37, "37-Codigo para protesto invalido"},
    {38, "38-Prazo para protesto invalido"},
    {39, "39-Pedido de protesto nao permitido para o titulo"},
    {40, "40-Titulo com ordem de protesto emitida"},
    {41, "41-Pedido de cancelamento/sustacao para titulos sem instrucao de protesto"},
    {42, "42-Codigo para baixa/devolucao invalido"},
    {43, "43-Prazo para baixa/devolucao invalido"},
    {44, "44-Codigo da moeda invalido"},
    {45, "45-Nome do sacado nao informado"},
    {46, "46-Tipo /numero de inscricao do sacado invalidos"},
    {47, "47-Endereco do sacado nao informado"},
    {48, "48-CEP invalido"},
    {49, "49-CEP sem praca de cobranca (nao localizado)"},
    {50, "50-CEP referente a um banco correspondente"},
    {51, "51-CEP incompativel com a unidade da federacao"},
    {52, "52-Unidade da federacao invalida"},
    {53, "53-Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "54-Sacador/avalista nao informado"},
    {55, "55-Nosso numero no banco correspondente nao informado"},
    {56, "56-Codigo do banco correspondente nao informado"},
    {57, "57-Codigo da multa invalido"},
    {58, "58-Data da multa invalida"},
    {59, "59-Valor/percentual da multa invalido"},
    {60, "60-Movimento para titulo nao cadastrado"},
    {61, "61-Alteracao da agencia cobradora/dv invalida"},
    {62, "62-Tipo de impressao invalido"},
    {63, "63-Entrada para titulo ja cadastrado"},
    {64, "64-Numero da linha invalido"},
    {65, "65-Codigo do banco para debito invalido"},
    {66, "66-Agencia/conta/DV para debito invalido"},
    {67, "67-Dados para debito incompativel com a identificacao da emissao do bloqueto"},
    {88, "88-Arquivo em duplicidade"},
    {99, "99-Contrato inexistente"},
    {101, "Rejeição da alteração do número controle do participante"},
    {102, "Rejeição da alteração dos dados do Pagador"},
    {103, "Rejeição da alteração dos dados do Sacador/avalista"},
    {104, "Pagador DDA"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {106, "Código do Convenente Inválido ou Encerrado"},
    {107, "Título já se encontra na situação Pretendida"},
    {108, "Valor do Abatimento inválido para cancelamento"},
    {109, "Não autoriza pagamento parcial"},
};
// CNAB 240 lists that replace the first text of their codes.
const Lista kBaixa240 = ListaDe(cnab::MotivosBaixaBrasil(), {{15, "15-Título Excluído"}});
// toRetornoRegistroConfirmado has no row in kListas, so this second list is its only source: a
// code found here replaces the "Outros Motivos" text, and other codes keep it.
const Lista kConfirmado240 = ListaDe(cnab::MotivosConfirmacaoBrasil());
// Six types share this list in CNAB 400, from a normal settlement to a cheque that awaits
// clearing, so a changed text shows up under all of them.
const Lista kLiquidacao400 = ListaDe(cnab::MotivosLiquidacaoBrasil());
// Codes 78, 79 and 85 to 98 have no row. Since the type does have a list, such a reason comes back
// as an empty text and not as "78 - Outros Motivos".
const Lista kRecusado400 = {
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {6, "06-Espécie de valor variável inválido"},
    {7, "07-Prefixo da agência usuária inválido"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo/só admissível na carteira"},
    {11, "11-Inexistência de margem para desconto"},
    {12, "12-O banco não tem agência na praça do sacado"},
    {13, "13-Razões cadastrais"},
    {14, "14-Sacado interligado com o sacador"},
    {15, "15-Título sacado contra órgão do poder público"},
    {16, "16-Título preenchido de forma irregular"},
    {17, "17-Título rasurado"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {19, "19-Código do cedente inválido"},
    {20, "20-Nome/endereço do cliente não informado"},
    {21, "21-Carteira inválida"},
    {22, "22-Quantidade de valor variável inválida"},
    {23, "23-Faixa nosso número excedida"},
    {24, "24-Valor do abatimento inválido"},
    {25, "25-Novo número do título dado pelo cedente inválido"},
    {26, "26-Valor do IOF de seguro inválido"},
    {27, "27-Nome do sacado/cedente inválido"},
    {28, "28-Data do novo vencimento inválida"},
    {29, "29-Endereço não informado"},
    {30, "30-Registro de título já liquidado"},
    {31, "31-Número do borderô inválido"},
    {32, "32-Nome da pessoa autorizada inválido"},
    {33, "33-Nosso número já existente"},
    {34, "34-Número da prestação do contrato inválido"},
    {35, "35-Percentual de desconto inválido"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior à data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {40, "40-Tipo de moeda inválido"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis"},
    {43, "43-Código de unidade variável incompatível com a data de emissão do título"},
    {44, "44-Dados para débito ao sacado inválidos"},
    {45, "45-Carteira/variação encerrada"},
    {46, "46-Convenio encerrado"},
    {47, "47-Título tem valor diverso do informado"},
    {48, "48-Motivo de baixa inválido para a carteira"},
    {49, "49-Abatimento a cancelar não consta do título"},
    {50, "50-Comando incompatível com a carteira"},
    {51, "51-Codigo do convenente inválido"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {53, "53-Título já se encontra situação pretendida"},
    {54, "54-Título fora do prazo admitido para a conta 1"},
    {55, "55-Novo vencimento fora dos limites da carteira"},
    {56, "56-Título não pertence ao convenente"},
    {57, "57-Variação incompatível com a carteira"},
    {58, "58-Impossível a transferência para a carteira indicada"},
    {59, "59-Título vencido em transferência para a carteira 51"},
    {60, "60-Título com prazo superior a 179 dias em transferência para carteira 51"},
    {61, "61-Título já foi fichado para protesto"},
    {62, "62-Alteração da situação de débito inválida para o código de responsabilidade"},
    {63, "63-DV do nosso número inválido"},
    {64, "64-Título não passível de débito/baixa - situação anormal"},
    {65, "65-Título com ordem de não protestar - não pode ser encaminhado a cartório"},
    {66, "66-Número do documento do sacado (CNPJ/CPF) inválido"},
    {67, "67-Título/carnê rejeitado"},
    {68, "68-Código/data/percentual de multa inválido"},
    {69, "69-Valor/percentual de juros inválido"},
    {70, "70-Título já se encontra isento de juros"},
    {71, "71-Código de juros inválido"},
    {72, "72-Prefixo da agência cobradora inválido"},
    {73, "73–Numero do controle do participante inválido"},
    {74, "74–Cliente não cadastrado no CIOPE (Desconto/Vendor)"},
    {75, "75–Qtde. de dias do prazo limite p/ recebimento de título vencido inválido"},
    {76, "76–Titulo excluído automaticamente por decurso deprazo CIOPE (Desconto/Vendor)"},
    {77, "77–Titulo vencido transferido para a conta 1 – Carteira vinculada"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {83, "83-Carteira/variação não localizada no cedente"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};
// Selected for toRetornoTipoCobrancaAlterado, which CNAB 400 reads from code 72, and for
// toRetornoTituloPagoEmCheque. In CNAB 240 neither type has a list.
const Lista kCobrancaAlterada400 = ListaDe(cnab::MotivosTipoCobrancaBrasil());

// The list of a type, per layout; null: the type selects none.
struct TFiscListaMotivos {
  // Each type has one row. The search in CodMotivoRejeicaoToDescricao does not stop at a match, so
  // of two rows with the same type the later one would count.
  T tipo;
  // These point to the lists above, which live as long as the program; nothing here owns or frees
  // them.
  const Lista* c240;
  const Lista* c400;
};
// A null column sends the type to the general text. toRetornoRegistroRecusado with reason 8 gives
// "08-Nosso numero invalido" in CNAB 240 and "08 - Outros Motivos" in CNAB 400. A type without a
// row starts from the general text in both layouts.
const TFiscListaMotivos kListas[] = {
    {T::toRetornoBaixaAutomatica, &kCanal240, nullptr},
    {T::toRetornoLiquidado, &kCanal240, &kLiquidacao400},
    {T::toRetornoLiquidadoSemRegistro, &kCanal240, &kLiquidacao400},
    {T::toRetornoConfirmacaoPedidoExclNegativacao, &kExclusaoNegativacao, &kExclusaoNegativacao},
    {T::toRetornoExclusaoNegativacao, &kExclusaoNegativacao, &kExclusaoNegativacao},
    {T::toRetornoConfirmacaoRecebPedidoNegativacao, &kInclusaoNegativacao, &kInclusaoNegativacao},
    {T::toRetornoInclusaoNegativacao, &kInclusaoNegativacao, &kInclusaoNegativacao},
    {T::toRetornoDebitoTarifas, &kTarifas240, nullptr},
    {T::toRetornoRegistroRecusado, &kRecusado240, nullptr},
    {T::toRetornoChequePendenteCompensacao, nullptr, &kLiquidacao400},
    {T::toRetornoLiquidadoEmCartorio, nullptr, &kLiquidacao400},
    {T::toRetornoLiquidadoPorConta, nullptr, &kLiquidacao400},
    {T::toRetornoLiquidadoSaldoRestante, nullptr, &kLiquidacao400},
    {T::toRetornoComandoRecusado, nullptr, &kRecusado400},
    {T::toRetornoTipoCobrancaAlterado, nullptr, &kCobrancaAlterada400},
    {T::toRetornoTituloPagoEmCheque, nullptr, &kCobrancaAlterada400},
};
// CNAB 240: second lists whose codes replace the text of the first.
const std::pair<T, const Lista*> kSegundas240[] = {
    {T::toRetornoBaixaAutomatica, &kBaixa240},
    {T::toRetornoBaixaSolicitada, &kBaixa240},
    {T::toRetornoDebitoEmConta, &kBaixa240},
    {T::toRetornoRegistroConfirmado, &kConfirmado240},
};

}  // namespace

// The same number can mean different things in the two layouts, so the active layout is asked
// first: 5 is a transfer between carteiras in CNAB 240 and a settlement without registration in
// CNAB 400.
TFiscTipoOcorrencia TFiscBancoBrasil::CodOcorrenciaToTipo(int codigo) {
  if (C240()) return kOcorrencias240.Tipo(codigo, TFiscLayoutRemessa::c240);
  // The codes in kLidos400 are unique, so the first match is the only one and the rows could stand
  // in any order.
  for (const auto& [c, tipo] : kLidos400)
    if (c == codigo) return tipo;
  // Codes without a row, such as 4, 18 or 26, raise no error; they all end as this one type.
  return T::toRetornoOutrasOcorrencias;
}

// In CNAB 400 this is not the inverse of CodOcorrenciaToTipo: code 17 is read as
// toRetornoLiquidadoAposBaixaOuNaoRegistro, yet that type is written as "02". Do not count on a
// round trip through both methods.
std::string TFiscBancoBrasil::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // The lookup result may be empty for a type the table lacks; it then becomes 2, so the answer is
  // "02", the same fallback as in CNAB 400.
  if (C240()) return Dois(kOcorrencias240.Codigo(tipo, TFiscLayoutRemessa::c240).value_or(2));
  for (const auto& [t, codigo] : kEscritosExtra400)
    if (t == tipo) return codigo;
  // Walks the reading table backwards, from type to code: toRetornoLiquidado stops at the row with
  // 6 and returns "06".
  for (const auto& [c, t] : kLidos400) {
    if (t != tipo) continue;
    // For these codes the search goes on instead of returning; no other row has their type, so it
    // runs out and the fallback below applies. Codes 21, 22 and 46 are given to other types
    // through kEscritosExtra400, while 17 is not written for any type in CNAB 400.
    if (std::find(std::begin(kNaoEscritos400), std::end(kNaoEscritos400), c) != std::end(kNaoEscritos400)) continue;
    return Dois(c);
  }
  // This is also the code of toRetornoRegistroConfirmado, so a caller cannot tell from "02" alone
  // whether the type had a code.
  return "02";
}

std::string TFiscBancoBrasil::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // Each path of TipoOcorrenciaToCod returns digits, so std::stoi has a number to read, and it
  // reads in base 10, which makes "08" an 8. A type that fell back to "02" is therefore described
  // with the text of code 2.
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  if (C240()) {
    const char* texto = kOcorrencias240.Descricao(codigo);
    // The test is needed because a std::string must not be built from a null pointer.
    return texto ? texto : "";
  }
  const auto it = kDescricoes400.find(codigo);
  // A code without a text gives an empty string. The map is const, so the lookup goes through find
  // and cannot add an entry.
  return it == kDescricoes400.end() ? std::string() : it->second;
}

// Does not ask for the layout. Command 10 becomes toRemessaCancelarInstrucaoProtestoBaixa in both,
// although the CNAB 400 writer also sends "10" for toRemessaCancelarInstrucaoProtesto, so that
// type does not come back.
TFiscTipoOcorrencia TFiscBancoBrasil::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& [c, tipo] : kRemessa)
    if (c == codigo) return tipo;
  // Code 1 has no row of its own and ends here, together with 0 and unknown codes.
  return T::toRemessaRegistrar;
}

// The text is settled in steps, and a later one can replace an earlier one: the general text or
// the type's list from kListas, then in CNAB 240 the second list. The CNAB 400 reader passes the
// type stored in the title, so the occurrence has to be read before its reason.
std::string TFiscBancoBrasil::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  const bool c240 = C240();
  const Lista* lista = nullptr;
  bool achou = false;
  for (const auto& l : kListas) {
    if (l.tipo != tipo) continue;
    // The layout picks the column, and achou follows it, so a row whose column is null counts as
    // having no list.
    lista = c240 ? l.c240 : l.c400;
    achou = lista != nullptr;
  }
  // Only a type without a list starts with the general text, so that reason 5 gives "05 - Outros
  // Motivos". With a list the text starts empty and stays empty if the list lacks the code.
  std::string texto = achou ? std::string() : Dois(motivo) + " - Outros Motivos";
  if (achou) {
    const auto it = lista->find(motivo);
    if (it != lista->end()) texto = it->second;
  }
  if (c240) {
    // Runs whether or not the first list had a text. For toRetornoBaixaAutomatica with reason 15,
    // kCanal240 has no row and leaves the text empty, then kBaixa240 gives "15-Título Excluído".
    // toRetornoBaixaSolicitada and toRetornoDebitoEmConta have no first list, so a code missing
    // here keeps "Outros Motivos".
    for (const auto& [t, l] : kSegundas240) {
      if (t != tipo) continue;
      const auto it = l->find(motivo);
      // Replaces the text only on a match; clearing it on a miss would lose what kCanal240 found
      // for a code that kBaixa240 lacks.
      if (it != l->end()) texto = it->second;
    }
  }
  return texto;
}

}  // namespace quinvo::boleto
