// Itaú: check digit, free field, printed fields, protest and negativation
// data and the code tables.
#include "boleto/banks/itau.h"

#include <algorithm>
#include <map>
#include <optional>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

using cnab::Dois;

// Carteiras whose digit weighs the carteira and number alone.
constexpr const char* kCarteirasCurtas[] = {"116", "117", "119", "134", "135", "136", "104", "147", "105",
                                            "112", "212", "166", "113", "126", "131", "145", "150", "168"};

// The codes of one layout come first: they take the code from the shared
// rows below. A row without a text is a member that has no code back.
constexpr auto So400 = cnab::TFiscLayoutsCodigo::So400;
// Limits a row to the 240 layout, as So400 does for the other. A row that names neither is shared
// by both layouts.
constexpr auto So240 = cnab::TFiscLayoutsCodigo::So240;
// Code 74 shows why the order counts. In the 400 layout it is toRetornoConfRecPedidoNegativacao,
// from the upper block; in the 240 layout that row does not apply and the shared row further down
// makes it toRetornoInstrucaoNegativacaoExpressaRejeitada. Code 75 is split the same way. Keep new
// rows for one layout above the shared ones.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {7, T::toRetornoLiquidadoParcialmente, "07-Liquidação Parcial – Cobrança Inteligente", So400},
    {59, T::toRetornoBaixaCreditoCCAtravesSispag, "59-Baixa Por Crédito em C/C Através do Sispag", So400},
    {64, T::toRetornoEntradaConfirmadaRateioCredito, "64-Entrada Confirmada com Rateio de Crédito", So400},
    {65, T::toRetornoChequePendenteCompensacao, "65-Pagamento com Cheque – Aguardando Compensação", So400},
    {69, T::toRetornoChequeDevolvido, "69-Cheque Devolvido", So400},
    {71, T::toRetornoEntradaRegistradaAguardandoAvaliacao, "71-Entrada Registrada Aguardando Avaliação", So400},
    {72, T::toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp,
     "72-Baixa Por Crédito em C/C Através do Sispag Sem Título Correspondente", So400},
    {73, T::toRetornoConfirmacaoEntradaCobrancaSimples,
     "73-Confirmação de Entrada na Cobrança Simples – Entrada não Aceita na Cobrança Contratual", So400},
    {74, T::toRetornoConfRecPedidoNegativacao, nullptr, So400},
    {75, T::toRetornoConfEntradaNegativacao, nullptr, So400},
    {76, T::toRetornoChequeCompensado, "76-Cheque Compensado", So400},

    {94, T::toRetornoConfirmaRecebimentoInstrucaoNaoNegativar, "94-Confirma Recebimento de Instrução de não Negativar", So240},
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, T::toRetornoAlteracaoDadosNovaEntrada, "04-Alteração de Dados - Nova Entrada ou Alteração/Exclusão de Dados Acatada"},
    {5, T::toRetornoAlteracaoDadosBaixa, "05-Alteração de Dados - Baixa"},
    {6, T::toRetornoLiquidado, "06-Liquidação Normal"},
    {8, T::toRetornoLiquidadoEmCartorio, "08-Liquidação em Cartório"},
    {9, T::toRetornoBaixaSimples, "09-Baixa Simples"},
    {10, T::toRetornoBaixaPorTerSidoLiquidado, "10-Baixa por ter sido Liquidado"},
    {11, T::toRetornoTituloEmSer, "11-Em Ser"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, T::toRetornoBaixaRejeitada, "15-Baixas Rejeitadas"},
    {16, T::toRetornoInstrucaoRejeitada, "16-Instruções Rejeitadas"},
    {17, T::toRetornoAlteracaoDadosRejeitados, "17-Alteração/Exclusão de Dados Rejeitados"},
    {18, T::toRetornoCobrancaContratual, "18-Cobrança Contratual - Instruções/Alterações Rejeitadas/Pendentes"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirma Recebimento de Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirma Recebimento de Instrução de Sustação de Protesto/Tarifa"},
    {21, T::toRetornoRecebimentoInstrucaoNaoProtestar, "21-Confirma Recebimento de Instrução de Não Protestar"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Título Enviado a Cartório/Tarifa"},
    {24, T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
     "24-Instrução de Protesto Rejeitada / Sustada / Pendente"},
    {25, T::toRetornoAlegacaoDoSacado, "25-Alegações do Pagador"},
    {26, T::toRetornoTarifaAvisoCobranca, "26-Tarifa de Aviso de Cobrança"},
    {27, T::toRetornoTarifaExtratoPosicao, "27-Tarifa de Extrato Posição"},
    {28, T::toRetornoTarifaDeRelacaoDasLiquidacoes, "28-Tarifa de Relação das Liquidações"},
    {29, T::toRetornoTarifaDeManutencaoDeTitulosVencidos, "29-Tarifa de Manutenção de Títulos Vencidos"},
    {30, T::toRetornoDebitoTarifas, "30-Débito Mensal de Tarifas (Para Entradas e Baixas)"},
    {32, T::toRetornoBaixaPorProtesto, "32-Baixa por ter sido Protestado"},
    {33, T::toRetornoCustasProtesto, "33-Custas de Protesto"},
    {34, T::toRetornoCustasSustacao, "34-Custas de Sustação"},
    {35, T::toRetornoCustasCartorioDistribuidor, "35-Custas de Cartório Distribuidor"},
    {36, T::toRetornoCustasEdital, "36-Custas de Edital"},
    {37, T::toRetornoTarifaEmissaoBoletoEnvioDuplicata, "37-Tarifa de Emissão de Boleto/Tarifa de Envio de Duplicata"},
    {38, T::toRetornoTarifaInstrucao, "38-Tarifa de Instrução"},
    {39, T::toRetornoTarifaOcorrencias, "39-Tarifa de Ocorrências"},
    {40, T::toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata,
     "40-Tarifa Mensal de Emissão de Boleto/Tarifa Mensal de Envio de Duplicata"},
    {41, T::toRetornoDebitoMensalTarifasExtradoPosicao, "41-Débito Mensal de Tarifas - Extrato de Posição"},
    {42, T::toRetornoDebitoMensalTarifasOutrasInstrucoes, "42-Débito Mensal de Tarifas - Outras Instruções"},
    {43, T::toRetornoDebitoMensalTarifasManutencaoTitulosVencidos,
     "43-Débito Mensal de Tarifas - Manutenção de Títulos Vencidos"},
    {44, T::toRetornoDebitoMensalTarifasOutrasOcorrencias, "44-Débito Mensal de Tarifas - Outras Ocorrências"},
    {45, T::toRetornoDebitoMensalTarifasProtestos, "45-Débito Mensal de Tarifas - Protesto"},
    {46, T::toRetornoDebitoMensalTarifasSustacaoProtestos, "46-Débito Mensal de Tarifas - Sustação de Protesto"},
    {47, T::toRetornoBaixaTransferenciaParaDesconto, "47-Baixa com Transferência para Desconto"},
    {48, T::toRetornoCustasSustacaoJudicial, "48-Custas de Sustação Judicial"},
    {51, T::toRetornoTarifaMensalRefEntradasBancosCorrespCarteira,
     "51-Tarifa Mensal Ref a Entradas Bancos Correspondentes na Carteira"},
    {52, T::toRetornoTarifaMensalBaixasCarteira, "52-Tarifa Mensal Baixas na Carteira"},
    {53, T::toRetornoTarifaMensalBaixasBancosCorrespCarteira,
     "53-Tarifa Mensal Baixas em Bancos Correspondentes na Carteira"},
    {54, T::toRetornoTarifaMensalLiquidacoesCarteira, "54-Tarifa Mensal de Liquidações na Carteira"},
    {55, T::toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira,
     "55-Tarifa Mensal de Liquidações em Bancos Correspondentes na Carteira"},
    {56, T::toRetornoCustasIrregularidade, "56-Custas de Irregularidade"},
    {57, T::toRetornoInstrucaoCancelada, "57-Instrução Cancelada"},
    {60, T::toRetornoEntradaRejeitadaCarne, "60-Entrada Rejeitada Carnê"},
    {61, T::toRetornoTarifaEmissaoAvisoMovimentacaoTitulos, "61-Tarifa Emissão Aviso de Movimentação de Títulos"},
    {62, T::toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos,
     "62-Débito Mensal de Tarifa - Aviso de Movimentação de Títulos"},
    {63, T::toRetornoTituloSustadoJudicialmente, "63-Título Sustado Judicialmente"},
    {74, T::toRetornoInstrucaoNegativacaoExpressaRejeitada, "74-Instrução de Negativação Expressa Rejeitada"},
    {75, T::toRetornoConfRecebimentoInstEntradaNegativacaoExpressa,
     "75-Confirmação de Recebimento de Instrução de Entrada em Negativação Expressa"},
    {77, T::toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa,
     "77-Confirmação de Recebimento de Instrução de Exclusão de Entrada em Negativação Expressa"},
    {78, T::toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa,
     "78-Confirmação de Recebimento de Instrução de Cancelamento da Negativação Expressa"},
    {79, T::toRetornoNegativacaoExpressaInformacional, "79-Negativação Expressa Informacional"},
    {80, T::toRetornoConfEntradaNegativacaoExpressaTarifa, "80-Confirmação de Entrada em Negativação Expressa – Tarifa"},
    {82, T::toRetornoConfCancelamentoNegativacaoExpressaTarifa,
     "82-Confirmação do Cancelamento da Negativação Expressa – Tarifa"},
    {83, T::toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa,
     "83-Confirmação da Exclusão/Cancelamento da Negativação Expressa por Liquidação – Tarifa"},
    {85, T::toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica,
     "85-Tarifa Por Boleto (Até 03 Envios) Cobrança Ativa Eletrônica"},
    {86, T::toRetornoTarifaEmailCobrancaAtivaEletronica, "86-Tarifa Email Cobrança Ativa Eletrônica"},
    {87, T::toRetornoTarifaSMSCobrancaAtivaEletronica, "87-Tarifa SMS Cobrança Ativa Eletrônica"},
    {88, T::toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica,
     "88-Tarifa Mensal Por Boleto (Até 03 Envios) Cobrança Ativa Eletrônica"},
    {89, T::toRetornoTarifaMensalEmailCobrancaAtivaEletronica, "89-Tarifa Mensal Email Cobrança Ativa Eletrônica"},
    {90, T::toRetornoTarifaMensalSMSCobrancaAtivaEletronica, "90-Tarifa Mensal SMS Cobrança Ativa Eletrônica"},
    {91, T::toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa,
     "91-Tarifa Mensal de Exclusão de Entrada de Negativação Expressa"},
    {92, T::toRetornoTarifaMensalCancelamentoNegativacaoExpressa,
     "92-Tarifa Mensal de Cancelamento de Negativação Expressa"},
    {93, T::toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao,
     "93-Tarifa Mensal de Exclusão/Cancelamento de Negativação Expressa por Liquidação"},
};
// One table answers code to type, type to code and code to text, so a change to a row reaches all
// three. The lookups pass the current layout, because a code may name different types in each.
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

// The remittance commands of each layout; any other member is an entry (01).
constexpr auto kComandos400 = cnab::Concat(cnab::kMovimentosComuns, {
    {T::toRemessaAlterarUsoEmpresa, "07"},
    {T::toRemessaAlterarSeuNumero, "08"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaNaoProtestar, "10"},
    {T::toRemessaProtestoFinsFalimentares, "11"},
    {T::toRemessaSustarProtesto, "18"},
    {T::toRemessaOutrasAlteracoes, "31"},
    {T::toRemessaBaixaporPagtoDiretoCedente, "34"},
    {T::toRemessaCancelarInstrucao, "35"},
    {T::toRemessaAlterarVencSustarProtesto, "37"},
    {T::toRemessaCedenteDiscordaSacado, "38"},
    {T::toRemessaCedenteSolicitaDispensaJuros, "47"},
    {T::toRemessaHibrido, "71"},
});
// The layouts give some numbers different meanings: "10" is toRemessaCancelarInstrucaoProtesto
// here but toRemessaNaoProtestar in the 400 list. A command must therefore be added to the list of
// its own layout.
constexpr auto kComandos240 = cnab::Concat(cnab::kMovimentosComuns, {
    {T::toRemessaCancelarInstrucaoProtesto, "10"},
    {T::toRemessaSustarProtesto, "18"},
});
// Reading uses this one list for both layouts and is not the inverse of the lists above. Code 18,
// for example, reads as toRemessaCancelarInstrucaoProtestoBaixa, though it is written for
// toRemessaSustarProtesto. A change to a written command has to be considered here separately.
constexpr std::pair<int, T> kComandosLidos[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarUsoEmpresa},
    {8, T::toRemessaAlterarSeuNumero},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaCancelarInstrucaoProtesto},
    {11, T::toRemessaProtestoFinsFalimentares},
    {18, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {30, T::toRemessaExcluirSacadorAvalista},
    {31, T::toRemessaOutrasAlteracoes},
    {34, T::toRemessaBaixaporPagtoDiretoCedente},
    {35, T::toRemessaCancelarInstrucao},
    {37, T::toRemessaAlterarVencimentoSustarProtesto},
    {38, T::toRemessaCedenteDiscordaSacado},
    {47, T::toRemessaCedenteSolicitaDispensaJuros},
    {49, T::toRemessaAlterarOutrosDados},
    {71, T::toRemessaHibrido},
};

// Reason groups: the keys the bank sends for an occurrence, the texts it
// words for them, and the wording of the group for the keys whose own text
// this table does not carry.
struct TFiscGrupoItau {
  // A list because one set of reasons can serve several occurrences, as EntradaRejeitada does for
  // two.
  std::vector<T> tipos;  // owned: the groups live in a vector built from a list
  // Decides membership. CodMotivoRejeicaoToDescricao checks it before textos, so a text whose key
  // is missing here would never be shown.
  std::vector<int> chaves;
  // May cover just part of chaves. It holds pointers to string literals, which live as long as the
  // program.
  std::map<int, const char*> textos;
  // Shown with the reason number in brackets, as in "CHEQUE DEVOLVIDO (22)", for a key that is in
  // chaves but not in textos.
  const char* geral;
};

// Expands pairs of first and last key, both included: {3, 5} gives 3, 4, 5 and {42, 42} gives the
// single key 42. Pairs keep the order in which they are given, and a pair whose first key is above
// its last adds nothing.
std::vector<int> Faixa(std::initializer_list<std::pair<int, int>> faixas) {
  std::vector<int> v;
  for (const auto& [de, ate] : faixas)
    for (int i = de; i <= ate; ++i) v.push_back(i);
  return v;
}

// One function a group, named after its occurrence; `Grupos` lists them in
// the order they are searched.
TFiscGrupoItau AlegacaoDoSacado() {
  // Keys 1719 to 1834 are accepted without a text of their own, so 1719 reads "ALEGAÇÃO DO PAGADOR
  // (1719)". Texts that end in "PARA" or a colon lead up to a date or amount, which this table
  // does not supply.
  return {{T::toRetornoAlegacaoDoSacado},
          {1313, 1321, 1339, 1347, 1354, 1362, 1370, 1388, 1396, 1404, 1412, 1420, 1438, 1446, 1453, 1461, 1479,
           1487, 1495, 1503, 1719, 1727, 1735, 1750, 1768, 1776, 1784, 1792, 1800, 1818, 1826, 1834, 1842},
          {{1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
           {1321, "SOLICITA A DISPENSA DOS JUROS DE MORA"},
           {1339, "NÃO RECEBEU A MERCADORIA"},
           {1347, "A MERCADORIA CHEGOU ATRASADA"},
           {1354, "A MERCADORIA CHEGOU AVARIADA"},
           {1362, "A MERCADORIA CHEGOU INCOMPLETA"},
           {1370, "A MERCADORIA NÃO CONFERE COM O PEDIDO"},
           {1388, "A MERCADORIA ESTÁ À DISPOSIÇÃO"},
           {1396, "DEVOLVEU A MERCADORIA"},
           {1404, "NÃO RECEBEU A FATURA"},
           {1412, "A FATURA ESTÁ EM DESACORDO COM A NOTA FISCAL"},
           {1420, "O PEDIDO DE COMPRA FOI CANCELADO"},
           {1438, "A DUPLICATA FOI CANCELADA"},
           {1446, "QUE NADA DEVE OU COMPROU"},
           {1453, "QUE MANTÉM ENTENDIMENTOS COM O SACADOR"},
           {1461, "QUE PAGARÁ O TÍTULO EM:"},
           {1479, "QUE PAGOU O TÍTULO DIRETAMENTE AO BENEFICIÁRIO EM:"},
           {1487, "QUE PAGARÁ O TÍTULO DIRETAMENTE AO BENEFICIÁRIO EM:"},
           {1495, "QUE O VENCIMENTO CORRETO É:"},
           {1503, "QUE TEM DESCONTO OU ABATIMENTO DE:"},
           {1842, "BOLETO DDA, DIVIDA NÃO RECONHECIDA PELO PAGADOR"}},
          "ALEGAÇÃO DO PAGADOR"};
}

// The keys from 41 up have no text, so 41 reads "ALTERAÇÃO DE DADOS REJEITADA (41)". Key 3 is not
// in the group at all and reads "03 - Outros Motivos".
TFiscGrupoItau AlteracaoDadosRejeitados() {
  return {{T::toRetornoAlteracaoDadosRejeitados},
          {2,  4,  5,  6,  8,  9,  11, 12, 13, 16, 20, 21, 23, 41, 42, 43,
           53, 54, 55, 56, 57, 60, 61, 66, 67, 72, 73, 74, 75, 76, 81, 87},
          {{2, "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
           {4, "SIGLA DO ESTADO INVÁLIDA"},
           {5, "DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO"},
           {6, "VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA"},
           {8, "NOME DO PAGADOR COM O MESMO CONTEÚDO"},
           {9, "AGÊNCIA/CONTA INCORRETA"},
           {11, "CEP INVÁLIDO"},
           {12, "NÚMERO INSCRIÇÃO INVÁLIDO DO SACADOR AVALISTA"},
           {13, "SEU NÚMERO COM O MESMO CONTEÚDO"},
           {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA"},
           {20, "ESPÉCIE INVÁLIDA"},
           {21, "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO"},
           {23, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA OU COM MESMO CONTEÚDO"}},
          "ALTERAÇÃO DE DADOS REJEITADA"};
}

// Each key has its text, so the general wording is reached only if a key is added without one. The
// gaps 2, 3 and 9 give "Outros Motivos".
TFiscGrupoItau BaixaRejeitada() {
  return {{T::toRetornoBaixaRejeitada},
          {1, 4, 5, 6, 7, 8, 10, 11},
          {{1, "CARTEIRA/Nº NÚMERO NÃO NUMÉRICO"},
           {4, "NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO"},
           {5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
           {6, "SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA"},
           {7, "COBRANÇA PRAZO CURTO - SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA"},
           {8, "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
           {10, "VALOR DO TITULO FAZ PARTE DE GARANTIA DE EMPRESTIMO"},
           {11, "PAGO ATRAVÉS DO SISPAG POR CRÉDITO EM C/C E NÃO BAIXADO"}},
          "BAIXA REJEITADA"};
}

// The occurrence comes from code 69, whose row is limited to the 400 layout. The worded keys are
// 11 to 14, 20 and 21; the rest, from 22 on, use the general wording with their number.
TFiscGrupoItau ChequeDevolvido() {
  return {{T::toRetornoChequeDevolvido},
          {11, 12, 13, 14, 20, 21, 22, 23, 24, 25, 28, 29, 30, 31, 32, 33, 34, 35, 36, 40, 41, 42, 43, 44, 45, 48, 49},
          {{11, "CHEQUE SEM FUNDOS - PRIMEIRA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
           {12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
           {13, "CONTA ENCERRADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
           {14, "PRÁTICA ESPÚRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
           {20, "FOLHA DE CHEQUE CANCELADA POR SOLICITAÇÃO DO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
           {21, "CONTRA-ORDEM OU OPOSIÇÃO AO PAGAMENTO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"}},
          "CHEQUE DEVOLVIDO"};
}

// Key 16 carries almost the same words as key 16 of AlteracaoDadosRejeitados, but the groups are
// separate: a correction to one text does not reach the other.
TFiscGrupoItau CobrancaContratual() {
  return {{T::toRetornoCobrancaContratual},
          {16, 40, 41, 42},
          {{16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS"},
           {40, "NÃO APROVADA DEVIDO AO IMPACTO NA ELEGIBILIDADE DE GARANTIAS"},
           {41, "AUTOMATICAMENTE REJEITADA"},
           {42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO – PENDENTE DE ANÁLISE"}},
          "COBRANÇA CONTRATUAL"};
}

// Shared by codes 3 and 60, so a rejected booklet entry and an ordinary rejected entry explain a
// reason alike. The ranges and the texts cover the same keys: extending a range without adding a
// text makes the new key read "ENTRADA REJEITADA" and its number. Keys in the gaps, such as 6 or
// 16, give "Outros Motivos".
TFiscGrupoItau EntradaRejeitada() {
  return {
      {T::toRetornoEntradaRejeitadaCarne, T::toRetornoRegistroRecusado},
      Faixa({{3, 5},
             {7, 15},
             {18, 19},
             {21, 22},
             {26, 27},
             {29, 31},
             {35, 37},
             {42, 42},
             {52, 57},
             {60, 70},
             {78, 78},
             {80, 87},
             {90, 99}}),
      {{3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
       {4, "ESTADO -SIGLA DO ESTADO INVÁLIDA"},
       {5, "DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
       {7, "VALOR DO TÍTULO -VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
       {8, "NOME DO PAGADOR -NÃO INFORMADO OU DESLOCADO"},
       {9, "AGENCIA/CONTA -AGÊNCIA ENCERRADA"},
       {10, "LOGRADOURO -NÃO INFORMADO OU DESLOCADO"},
       {11, "CEP -CEP NÃO NUMÉRICO OU CEP INVÁLIDO"},
       {12, "SACADOR / AVALISTA -NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
       {13, "ESTADO/CEP -CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
       {14, "NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
       {15, "NOSSO NÚMERO -NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
       {18, "DATA DE ENTRADA -DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
       {19, "OCORRÊNCIA -OCORRÊNCIA INVÁLIDA"},
       {21, "AG. COBRADORA -CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE"},
       {22, "CARTEIRA -CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
       {26, "AGÊNCIA/CONTA -AGÊNCIA/CONTA NÃO LIBERADA PARA OPERAR COM COBRANÇA"},
       {27, "CNPJ INAPTO -CNPJ DO BENEFICIÁRIO INAPTO"},
       {29, "CÓDIGO EMPRESA -CATEGORIA DA CONTA INVÁLIDA"},
       {30, "ENTRADA BLOQUEADA -ENTRADAS BLOQUEADAS, CONTA SUSPENSA EM COBRANÇA"},
       {31, "AGÊNCIA/CONTA -CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
       {35, "VALOR DO IOF -IOF MAIOR QUE 5%"},
       {36, "QTDADE DE MOEDA -QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
       {37, "CNPJ/CPF DO PAGADOR -NÃO NUMÉRICO OU IGUAL A ZEROS"},
       {42, "NOSSO NÚMERO -NOSSO NÚMERO FORA DE FAIXA"},
       {52, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
       {53, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM"},
       {54, "DATA DE VENCTO -BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
       {55, "DEP/BCO CORRESP -CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA"},
       {56, "DT VENCTO/BCO CORRESP -VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
       {57, "DATA DE VENCTO -CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
       {60, "ABATIMENTO -VALOR DO ABATIMENTO INVÁLIDO"},
       {61, "JUROS DE MORA -JUROS DE MORA MAIOR QUE O PERMITIDO"},
       {62, "DESCONTO -VALOR DO DESCONTO MAIOR QUE VALOR DO TÍTULO"},
       {63, "DESCONTO DE ANTECIPAÇÃO -VALOR DA IMPORTÂNCIA POR DIA DE DESCONTO (IDD) NÃO PERMITIDO"},
       {64, "DATA DE EMISSÃO -DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
       {65, "TAXA FINANCTO -TAXA INVÁLIDA (VENDOR)"},
       {66, "DATA DE VENCTO -INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO/MÁXIMO)"},
       {67, "VALOR/QTIDADE -VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
       {68, "CARTEIRA -CARTEIRA INVÁLIDA OU NÃO CADASTRADA NO INTERCÂMBIO DA COBRANÇA"},
       {69, "CARTEIRA -CARTEIRA INVÁLIDA PARA TÍTULOS COM RATEIO DE CRÉDITO"},
       {70, "AGÊNCIA/CONTA -BENEFICIÁRIO NÃO CADASTRADO PARA FAZER RATEIO DE CRÉDITO"},
       {78, "AGÊNCIA/CONTA -DUPLICIDADE DE AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO DE CRÉDITO"},
       {80,
        "AGÊNCIA/CONTA -QUANTIDADE DE CONTAS BENEFICIÁRIAS DO RATEIO MAIOR DO QUE O PERMITIDO (MÁXIMO DE 30 CONTAS POR "
        "TÍTULO)"},
       {81, "AGÊNCIA/CONTA -CONTA PARA RATEIO DE CRÉDITO INVÁLIDA / NÃO PERTENCE AO ITAÚ"},
       {82, "DESCONTO/ABATI-MENTO -DESCONTO/ABATIMENTO NÃO PERMITIDO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
       {83, "VALOR DO TÍTULO -VALOR DO TÍTULO MENOR QUE A SOMA DOS VALORES ESTIPULADOS PARA RATEIO"},
       {84, "AGÊNCIA/CONTA -AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO É A CENTRALIZADORA DE CRÉDITO DO BENEFICIÁRIO"},
       {85, "AGÊNCIA/CONTA -AGÊNCIA/CONTA DO BENEFICIÁRIO É CONTRATUAL / RATEIO DE CRÉDITO NÃO PERMITIDO"},
       {86, "TIPO DE VALOR -CÓDIGO DO TIPO DE VALOR INVÁLIDO / NÃO PREVISTO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
       {87, "AGÊNCIA/CONTA -REGISTRO TIPO 4 SEM INFORMAÇÃO DE AGÊNCIAS/CONTAS BENEFICIÁRIAS DO RATEIO"},
       {90, "NRO DA LINHA -COBRANÇA MENSAGEM - NÚMERO DA LINHA DA MENSAGEM INVÁLIDO OU QUANTIDADE DE LINHAS EXCEDIDAS"},
       {91, "DADOS DO EMAIL -EMAIL PAGADOR: CAMPO NÃO PREENCHIDO OU INVÁLIDO"},
       {92, "DAC -DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"},
       {93, "DADOS DO PAGADOR -NOME DO PAGADOR NÃO PREENCHIDO"},
       {94, "VALOR DO TÍTULO -VALOR DO TÍTULO ABAIXO DO LIMITE MÍNIMO"},
       {95, "ENDEREÇO DO PAGADOR -LOGRADOURO NÃO PREENCHIDO"},
       {96, "CEP DO PAGADOR -CEP NÃO PREENCHIDO OU INVÁLIDO"},
       {97, "CIDADE DO PAGADOR -CIDADE NÃO PREENCHIDA"},
       {98, "UF DO PAGADOR -UF NÃO PREENCHIDA OU INVÁLIDA"},
       {99, "REGISTRO -REGISTRO REJEITADO"}},
      "ENTRADA REJEITADA"};
}

// The keys are four-digit numbers, not the short ones of most groups. Both are worded; anything
// else, such as 5, gives "05 - Outros Motivos".
TFiscGrupoItau InstrucaoCancelada() {
  return {{T::toRetornoInstrucaoCancelada},
          {1156, 2261},
          {{1156, "NÃO PROTESTAR"}, {2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"}},
          "INSTRUÇÃO CANCELADA"};
}

// Belongs to the type that the shared row of code 74 names. The 400 layout reads 74 as another
// type, which has no group, so these texts do not apply to it. Keys 6163, 6171 and 6379 use the
// general wording.
TFiscGrupoItau InstrucaoNegativacaoExpressaRejeitada() {
  return {{T::toRetornoInstrucaoNegativacaoExpressaRejeitada},
          {6007, 6015, 6023, 6031, 6163, 6171, 6379},
          {{6007, "INCLUSÃO BLOQUEADA FACE A DETERMINAÇÃO JUDICIAL"},
           {6015, "INCONSISTÊNCIAS NAS INFORMAÇÕES DE ENDEREÇO"},
           {6023, "CANCELAMENTO DE NEGATIVAÇÃO BLOQUEADO FACE A DETERMINAÇÃO JUDICIAL"},
           {6031, "EXCLUSÃO DE NEGATIVAÇÃO BLOQUEADA FACE A DETERMINAÇÃO JUDICIAL"}},
          "NEGATIVAÇÃO EXPRESSA REJEITADA"};
}

// Three keys are worded: 1610, 3111 and 3129. The others are recognised but differ only by the
// number in brackets, as in "INSTRUÇÃO DE PROTESTO REJEITADA, SUSTADA OU PENDENTE (3103)".
TFiscGrupoItau InstrucaoProtestoRejeitadaSustadaOuPendente() {
  return {{T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente},
          [] {
            // 1610 stands apart from the run of keys that starts at 3103. The lambda joins the two
            // into one vector within the braces of the return value.
            std::vector<int> v{1610};
            const int chaves[] = {3103, 3111, 3129, 3137, 3145, 3152, 3160, 3178, 3186, 3194, 3202, 3210, 3228,
                                  3236, 3244, 3251, 3269, 3277, 3285, 3293, 3301, 3319, 3327, 3335, 3343, 3350,
                                  3368, 3376, 3384, 3392, 3400, 3418, 3426, 3434, 3442, 3459, 3467, 3475, 3483,
                                  3491, 3509, 3517, 3525, 3533, 3541, 3558, 3566, 3574, 3582, 3590, 3608, 3616,
                                  3624, 3632, 3640, 3657, 3665, 3673, 3681, 3699, 3707, 3715, 3723, 3731, 3749,
                                  3756, 3764, 3772, 3780, 3798, 3806, 3814, 3822, 3830, 3848, 3855, 3863, 3871,
                                  3889, 3897, 3905, 3913, 3921, 3939, 3947, 3954, 3962, 3970, 3988};
            // Copies the keys into the vector, so nothing refers to the local array after the
            // lambda returns.
            v.insert(v.end(), std::begin(chaves), std::end(chaves));
            return v;
          }(),
          {{1610, "DOCUMENTAÇÃO SOLICITADA AO BENEFICIÁRIO"},
           {3111, "SUSTAÇÃO SOLICITADA AG. BENEFICIÁRIO"},
           {3129, "TITULO NAO ENVIADO A CARTORIO"}},
          "INSTRUÇÃO DE PROTESTO REJEITADA, SUSTADA OU PENDENTE"};
}

// Ranges and texts cover the same keys, so the two must be changed together. The gaps, among them
// 2, 39, 44 and 46, are not part of the group and give "Outros Motivos".
TFiscGrupoItau InstrucaoRejeitada() {
  return {{T::toRetornoInstrucaoRejeitada},
          Faixa({{1, 1}, {3, 3}, {6, 6}, {9, 11}, {14, 15}, {19, 38}, {40, 43}, {45, 45}, {47, 51}}),
          {{1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
           {3, "CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
           {6, "NOSSO NÚMERO IGUAL A ZEROS"},
           {9, "CNPJ/CPF DO SACADOR/AVALISTA INVÁLIDO"},
           {10, "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
           {11, "SEGUNDA INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
           {14, "REGISTRO EM DUPLICIDADE"},
           {15, "CNPJ/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
           {19, "VALOR DO ABATIMENTO MAIOR QUE 90% DO VALOR DO TÍTULO"},
           {20, "EXISTE SUSTACAO DE PROTESTO PENDENTE PARA O TITULO"},
           {21, "TÍTULO NÃO REGISTRADO NO SISTEMA"},
           {22, "TÍTULO BAIXADO OU LIQUIDADO"},
           {23, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO PAGADOR"},
           {24, "INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
           {25, "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
           {26, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO PAGADOR"},
           {27, "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO"},
           {28, "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
           {29, "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO"},
           {30, "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
           {31, "EXISTE UMA OCORRÊNCIA DO PAGADOR QUE BLOQUEIA A INSTRUÇÃO"},
           {32, "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
           {33, "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
           {34, "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO"},
           {35, "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
           {36, "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
           {37, "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"},
           {38, "INSTRUÇÃO NÃO PERMITIDA PARA TÍTULO COM RATEIO DE CRÉDITO"},
           {40, "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE NEGATIVAÇÃO EXPRESSA PARA O TÍTULO"},
           {41, "INSTRUÇÃO NÃO PERMITIDA - TÍTULO COM ENTRADA EM NEGATIVAÇÃO EXPRESSA"},
           {42, "INSTRUÇÃO NÃO PERMITIDA - TÍTULO COM NEGATIVAÇÃO EXPRESSA CONCLUÍDA"},
           {43, "PRAZO INVÁLIDO PARA NEGATIVAÇÃO EXPRESSA - MÍNIMO: 02 DIAS CORRIDOS APÓS O VENCIMENTO"},
           {45, "INSTRUÇÃO INCOMPATÍVEL PARA O MESMO TÍTULO NESTA DATA"},
           {47, "INSTRUÇÃO NÃO PERMITIDA - ESPÉCIE INVÁLIDA"},
           {48, "DADOS DO PAGADOR INVÁLIDOS (CPF / CNPJ / NOME)"},
           {49, "DADOS DO ENDEREÇO DO PAGADOR INVÁLIDOS"},
           {50, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
           {51, "INSTRUÇÃO NÃO PERMITIDA - TÍTULO COM NEGATIVAÇÃO EXPRESSA AGENDADA"}},
          "INSTRUÇÃO REJEITADA"};
}

// Texts exist for 6478 to 6510, the delivery results. The keys before and after them are
// recognised and read as the general wording with the number, for example "NEGATIVAÇÃO EXPRESSA -
// INFORMACIONAL (6049)".
TFiscGrupoItau NegativacaoExpressaInformacional() {
  return {{T::toRetornoNegativacaoExpressaInformacional},
          {6049, 6056, 6064, 6072, 6080, 6098, 6106, 6114, 6122, 6130, 6148, 6155, 6478, 6486, 6494,
           6502, 6510, 6528, 6536, 6544, 6551, 6569, 6577, 6585, 6593, 6601, 6618, 6627, 6635, 6643},
          {{6478, "AR - ENTREGUE COM SUCESSO"},
           {6486, "AR - MUDOU-SE"},
           {6494, "AR - DESCONHECIDO"},
           {6502, "AR - RECUSADO"},
           {6510, "AR - AUSENTE"}},
          "NEGATIVAÇÃO EXPRESSA - INFORMACIONAL"};
}

// A confirmed entry can carry a reason too: here it is a remark on an accepted slip, not a
// rejection. The same numbers mean something else under a rejected entry, where 3 concerns the
// collecting agency.
TFiscGrupoItau RegistroConfirmado() {
  return {{T::toRetornoRegistroConfirmado},
          {1, 2, 3},
          {{1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
           {2,
            "ESTADO COM DETERMINAÇÃO LEGAL QUE IMPEDE A INSCRIÇÃO DE INADIMPLENTES NOS CADASTROS DE PROTEÇÃO AO "
            "CRÉDITO NO PRAZO SOLICITADO"},
           {3, "BOLETO NÃO LIQUIDADO NO DESCONTO DE DUPLICATAS E TRANSFERIDO PARA COBRANÇA SIMPLES"}},
          "ENTRADA CONFIRMADA"};
}

// The groups are built on the first call and then reused, so the vectors and maps are not rebuilt
// for each reason. No occurrence appears in two groups, so at present the order does not affect
// the result; if two groups shared one, the earlier would win.
const std::vector<TFiscGrupoItau>& Grupos() {
  static const std::vector<TFiscGrupoItau> g = {
      AlegacaoDoSacado(),
      AlteracaoDadosRejeitados(),
      BaixaRejeitada(),
      ChequeDevolvido(),
      CobrancaContratual(),
      EntradaRejeitada(),
      InstrucaoCancelada(),
      InstrucaoNegativacaoExpressaRejeitada(),
      InstrucaoProtestoRejeitadaSustadaOuPendente(),
      InstrucaoRejeitada(),
      NegativacaoExpressaInformacional(),
      RegistroConfirmado(),
  };
  return g;
}

// The keys must stay in capitals, because CodigoLiquidacao_Descricao raises its argument to
// capitals before searching. In "B0" and "Q0" the second character is the digit zero.
constexpr cnab::TFiscSiglaTexto kLiquidacoes[] = {
    {"AA", "CAIXA ELETRÔNICO BANCO ITAÚ"},
    {"AC", "PAGAMENTO EM CARTÓRIO AUTOMATIZADO"},
    {"AO", "ACERTO ONLINE"},
    {"BC", "BANCOS CORRESPONDENTES"},
    {"BF", "ITAÚ BANKFONE"},
    {"BL", "ITAÚ BANKLINE"},
    {"B0", "OUTROS BANCOS – RECEBIMENTO OFF-LINE"},
    {"B1", "OUTROS BANCOS – PELO CÓDIGO DE BARRAS"},
    {"B2", "OUTROS BANCOS – PELA LINHA DIGITÁVEL"},
    {"B3", "OUTROS BANCOS – PELO AUTO ATENDIMENTO"},
    {"B4", "OUTROS BANCOS – RECEBIMENTO EM CASA LOTÉRICA"},
    {"B5", "OUTROS BANCOS – CORRESPONDENTE"},
    {"B6", "OUTROS BANCOS – TELEFONE"},
    {"B7", "OUTROS BANCOS – ARQUIVO ELETRÔNICO"},
    {"CC", "AGÊNCIA ITAÚ – COM CHEQUE DE OUTRO BANCO ou (CHEQUE ITAÚ)"},
    {"CI", "CORRESPONDENTE ITAÚ"},
    {"CK", "SISPAG – SISTEMA DE CONTAS A PAGAR ITAÚ"},
    {"CP", "AGÊNCIA ITAÚ – POR DÉBITO EM CONTA CORRENTE, CHEQUE ITAÚ OU DINHEIRO"},
    {"DG", "AGÊNCIA ITAÚ – CAPTURADO EM OFF-LINE"},
    {"LC", "PAGAMENTO EM CARTÓRIO DE PROTESTO COM CHEQUE"},
    {"EA", "TERMINAL DE CAIXA"},
    {"Q0", "AGENDAMENTO – PAGAMENTO AGENDADO VIA BANKLINE OU OUTRO CANAL ELETRÔNICO E LIQUIDADO NA DATA INDICADA"},
    {"RA", "DIGITAÇÃO – REALIMENTAÇÃO AUTOMÁTICA"},
    {"ST", "PAGAMENTO VIA SELTEC"},
};

// One code with its abbreviation in each layout. The two may differ, as 06 is "CT" in the 400
// layout and "CTR" in the 240; a null name means that the layout does not offer the code.
struct TFiscEspecieItau {
  const char* codigo;
  const char* c400;
  const char* c240;
};
// Searched by DefineEspecieDoc through the column of the current layout. "BDP" therefore gives
// "18" in the 240 layout, but falls to "99" in the 400 one, where its name is null.
constexpr TFiscEspecieItau kEspecies[] = {
    {"01", "DM", "DM"}, {"02", "NP", "NP"}, {"03", "NS", "NS"},  {"04", "ME", "ME"},  {"05", "RC", "RC"},
    {"06", "CT", "CTR"}, {"07", "CS", "CSG"}, {"08", "DS", "DS"}, {"09", "LC", "LC"},  {"13", "ND", "ND"},
    {"15", "DD", "DD"}, {"16", "EC", "EC"}, {"17", "PS", "CPS"}, {"18", nullptr, "BDP"},
};
// The way back from a code to an abbreviation, with one set of names for both layouts: 6 gives
// "CT", even where the 240 layout writes "CTR". Code 0 gives the text "99".
constexpr cnab::TFiscCodigoTexto kEspeciesLidas[] = {
    {0, "99"}, {1, "DM"}, {2, "NP"}, {3, "NS"},  {4, "ME"},  {5, "RC"},  {6, "CT"},
    {7, "CS"}, {8, "DS"}, {9, "LC"}, {13, "ND"}, {15, "DD"}, {16, "EC"}, {17, "PS"},
};

}  // namespace

// Sets up the inherited fields that the methods below read. They are fixed from here on as far as
// this code goes, except TamanhoMaximoNossoNum, which reading a return file changes.
TFiscBancoItau::TFiscBancoItau(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "BANCO ITAU SA";
  Numero = 341;
  Digito = 7;
  // Also the padding width for the check digit and the printed number, so a different value
  // changes the digits worked out, not just a length limit.
  TamanhoMaximoNossoNum = 8;
  TamanhoAgencia = 4;
  TamanhoConta = 5;
  TamanhoCarteira = 3;
  TamanhoNumeroDocumento = 10;
  LayoutVersaoArquivo = 40;
  LayoutVersaoLote = 30;
  DensidadeGravacao = "0";
  // Modulo 10 alternates the weights 2 and 1, and the last digit of the string takes 2. These
  // limits belong with the frModulo10 formula that DefineNumeroDocumentoModulo selects.
  ModuloMultiplicadorInicial = 1;
  ModuloMultiplicadorFinal = 2;
  ModuloMultiplicadorAtual = 2;
  CodigosMoraAceitos = "123590919305";
}

// Reads the layout at each call, so changing it on the slip object takes effect at once. Whatever
// is not c240 is handled as the 400 layout throughout this class.
bool TFiscBancoItau::C240() const { return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240; }

// Returns the digits over which the check digit is worked out. For number 123, carteira 112 gives
// "11200000123", while carteira 109 with agency 1234 and account 56789 gives
// "12345678910900000123".
std::string TFiscBancoItau::DefineNumeroDocumentoModulo(const TFiscTitulo& titulo) {
  // A side effect on the shared calculator: the formula has to be in place before the digit is
  // worked out from the string returned here.
  Modulo.SetFormulaDigito(dfe::TFiscCalcDigFormula::frModulo10);
  // The width changes the digit, since each zero moves the digits on its left to the other weight.
  // For "11200000123", modulo 10 sums 6+2+2+4+1+2 = 17 and gives 3. Padded to nine, the sum is 15
  // and the digit becomes 5.
  const std::string nosso = text::PadLeft(titulo.NossoNumero, static_cast<size_t>(TamanhoMaximoNossoNum), '0');
  for (const char* c : kCarteirasCurtas)
    if (titulo.Carteira == c) return titulo.Carteira + nosso;
  // Agency and account go in exactly as stored, without padding and without the account's own
  // digit. They must already have their full 4 and 5 digits for the positions, and so the weights,
  // to fall correctly.
  const TFiscCedente& ced = Boleto().Cedente;
  return ced.Agencia + ced.Conta + titulo.Carteira + nosso;
}

// The digit the calculator worked out (modulo 10 here).
std::string TFiscBancoItau::ConverterDigitoModuloFinal() { return std::to_string(Modulo.DigitoFinal()); }

// Builds the 25 digits of the bar code's free field: carteira 3, number 8, its check digit 1,
// agency, account and account digit 10, then three zeros. The total holds only when the stored
// parts have their full length, because just the number is padded here.
std::string TFiscBancoItau::DefineCampoLivreCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // OnlyDigits drops separators that may be stored with the agency or account; a hyphen left in
  // would lengthen the field and is no digit of a bar code.
  return titulo.Carteira + text::PadLeft(titulo.NossoNumero, 8, '0') + CalcularDigitoVerificador(titulo) +
         text::OnlyDigits(c.Agencia + c.Conta + c.ContaDigito) + "000";
}

// Formats the number for print, using the same carteira and padding as the check digit. Carteira
// 112 with number 123 becomes "112/00000123-3".
std::string TFiscBancoItau::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  std::string s = titulo.Carteira + text::PadLeft(titulo.NossoNumero, static_cast<size_t>(TamanhoMaximoNossoNum), '0');
  // The size tests protect the inserts, as inserting past the end of a string throws. A carteira
  // shorter than three characters is not rejected; the slash then falls inside the number.
  if (s.size() >= 3) s.insert(3, "/");
  // Position 12 counts the slash just inserted: 3 for the carteira, 1 for the slash, 8 for the
  // number. Swapping the two inserts would put the hyphen in the wrong place.
  if (s.size() >= 12) s.insert(12, "-");
  return s + CalcularDigitoVerificador(titulo);
}

// Agency 1234, account 56789 and digit 0 print as "1234/56789-0". The parts are used as stored, so
// an empty digit leaves a trailing hyphen.
std::string TFiscBancoItau::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "/" + c.Conta + "-" + c.ContaDigito;
}

// Translates the document kind into the bank's code through the names of the current layout.
std::string TFiscBancoItau::DefineEspecieDoc(const TFiscTitulo& titulo) {
  const bool c240 = C240();
  // The layouts normalise differently: the 240 one ignores case but keeps surrounding spaces, the
  // 400 one trims but compares case. So "dm" gives "01" in the first and "99" in the second.
  const std::string especie = c240 ? text::UpperAscii(titulo.EspecieDoc) : text::Trim(titulo.EspecieDoc);
  for (const auto& e : kEspecies) {
    const char* nome = c240 ? e.c240 : e.c400;
    // The null test comes first because comparing a std::string with a null pointer is undefined.
    if (nome && especie == nome) return e.codigo;
  }
  return "99";
}

// An entity that is neither a natural nor a legal person gives "9".
std::string TFiscBancoItau::DefineTipoSacado(const TFiscTitulo& titulo) {
  return titulo.Sacado.Pessoa == TFiscPessoa::pFisica ? "1" : titulo.Sacado.Pessoa == TFiscPessoa::pJuridica ? "2" : "9";
}

// Chooses the instruction code from the dates of the slip and also stores it in the slip when its
// first instruction is still free. The caller gets the code back even when the slip already has
// another instruction, so the return value and Instrucao1 can differ.
std::string TFiscBancoItau::DefineInstrucoesProtestoBaixa(TFiscTitulo& t) {
  std::string r;
  // A date of zero means not given. The date must also fall after the due date; one on the due
  // date itself does not count. Protest comes first: a valid protest date hides a negativation
  // date, even if the kind of days matches neither test below and the result stays empty.
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    if (t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diCorridos) r = "81";
    if (t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis) r = "82";
  } else if (t.DataNegativacao > 0 && t.DataNegativacao > t.Vencimento) {
    r = "66";
  }
  // A first instruction that pads to "00" counts as free. One already chosen is never overwritten,
  // and an empty result leaves the slip as it was.
  if (regras::Pad2(t.Instrucao1) == "00" && !r.empty()) t.Instrucao1 = r;
  return r;
}

// Stores the date and number of days that DiasProtesto reads later, so it has to run for a slip
// before DiasProtesto is asked about that same slip. The protest code decides which pair of dates
// and days of the slip is taken.
void TFiscBancoItau::DefineDataProtestoNegativacao(const TFiscTitulo& t) {
  const std::string codigo = DefineCodigoProtesto(t);
  if (codigo == "7") {
    DataProtestoNegativacao = t.DataNegativacao;
    DiasProtestoNegativacao = std::to_string(t.DiasDeNegativacao);
  } else if (codigo == "0" && t.DataLimitePagto > 0) {
    DataProtestoNegativacao = t.DataLimitePagto;
    DiasProtestoNegativacao = std::to_string(std::llabs(regras::Dias(t.Vencimento, t.DataLimitePagto)));
  } else if (codigo != "3" && codigo != "8") {
    // Takes all codes but 3, 7 and 8, and also code 0 when there is no limit date. The slip's
    // protest date may itself be zero, in which case DiasProtesto answers "00".
    DataProtestoNegativacao = t.DataProtesto;
    DiasProtestoNegativacao = std::to_string(t.DiasDeProtesto);
  } else {
    // The members outlive the call. Without this reset, a slip with code 3 or 8 would inherit the
    // date and days of the slip handled before it.
    DataProtestoNegativacao = 0;
    DiasProtestoNegativacao = "0";
  }
}

// Answers "00" unless the stored date is set and falls after the slip's due date. A limit date
// before the due date is thus discarded here, although its unsigned day count looks valid.
std::string TFiscBancoItau::DiasProtesto(const TFiscTitulo& t) const {
  return DataProtestoNegativacao > 0 && DataProtestoNegativacao > t.Vencimento ? DiasProtestoNegativacao : "00";
}

// The width is the reader's to give back (see LerRetorno400 / 240).
std::string TFiscBancoItau::DefineNossoNumeroRetorno(std::string_view linha) {
  // The ninth position is the check digit that follows the number. The field changed here is the
  // one that pads the number for its digit and for print, so while it is 9 those results come out
  // differently.
  TamanhoMaximoNossoNum = Boleto().LerNossoNumeroCompleto ? 9 : 8;
  // Copies the characters out, so the result does not depend on the lifetime of the line that was
  // passed in.
  return std::string(cnab::Campo(linha, static_cast<size_t>(DefinePosicaoNossoNumeroRetorno()),
                                 static_cast<size_t>(TamanhoMaximoNossoNum)));
}
// The number follows directly after the three characters of the carteira: 38 + 3 = 41 in the 240
// layout and 83 + 3 = 86 in the 400 one. The two positions have to move together.
int TFiscBancoItau::DefinePosicaoNossoNumeroRetorno() { return C240() ? 41 : 86; }
int TFiscBancoItau::DefinePosicaoCarteiraRetorno() { return C240() ? 38 : 83; }
// Gives as many blanks as the caller's field is wide, so the fields after it keep their positions.
// The width must not be negative, since it is converted to an unsigned size.
std::string TFiscBancoItau::DefineCodigoConvenio(int tamanho) { return std::string(static_cast<size_t>(tamanho), ' '); }
// One blank, not an empty string, so that the field still takes up its position in the record; the
// account digit below works the same way.
std::string TFiscBancoItau::DefineDigitoAgencia() { return " "; }
std::string TFiscBancoItau::DefineDigitoConta() { return " "; }
// Always one character long: an account digit of "12" gives "1", and an empty one gives "0". A
// longer or empty result would shift the rest of the record.
std::string TFiscBancoItau::DefineDigitoAgenciaConta() {
  const std::string& d = Boleto().Cedente.ContaDigito;
  return d.empty() ? "0" : d.substr(0, 1);
}
// 54 blanks, three zeros and 12 blanks: 69 characters in all. The zeros have a fixed place inside
// the block, so the two runs of blanks cannot be merged or resized.
std::string TFiscBancoItau::DefineUsoReservadoHeader240() { return std::string(54, ' ') + "000" + std::string(12, ' '); }

// In the 400 layout a guarantor's document takes precedence over the beneficiary's type. It is
// told apart by length: 11 characters, a CPF, gives "3"; 14, a CNPJ, gives "4"; any other length
// gives "9". The 240 layout ignores the guarantor.
std::string TFiscBancoItau::DefineCodigoInscricao(const TFiscTitulo& t) {
  // Punctuation has to go before the length is tested: a CNPJ written with its dots, slash and
  // hyphen has 18 characters rather than 14. Letters are kept and count towards the length.
  const std::string avalista = text::UpperLettersAndDigits(t.Sacado.SacadoAvalista.CNPJCPF);
  if (!C240() && !avalista.empty()) return avalista.size() == 11 ? "3" : avalista.size() == 14 ? "4" : "9";
  // Reached in the 240 layout, or when there is no guarantor document.
  switch (Boleto().Cedente.TipoInscricao) {
    case TFiscPessoa::pFisica: return "1";
    case TFiscPessoa::pJuridica: return "2";
    default: return "9";
  }
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoItau::CodOcorrenciaToTipo(int codigo) {
  // The layout is that of the slip object, so a return file has to be read with the layout already
  // set to its own. Otherwise codes such as 74 and 75 come out as the other layout's type.
  return kOcorrencias.Tipo(codigo, Boleto().LayoutRemessa);
}

// Gives an empty string both for a type without a row in this layout and for a row without a text,
// so callers must allow for empty.
std::string TFiscBancoItau::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  const auto* o = cnab::LinhaDoTipo(kOcorrencias, tipo, Boleto().LayoutRemessa);
  return o && o->Descricao ? Dois(o->Codigo) : std::string();
}

// Goes from type to code and then from code to text, so the text comes from the row that holds the
// code in the current layout.
std::string TFiscBancoItau::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const std::string cod = TipoOcorrenciaToCod(tipo);
  // An empty code becomes 0, which no row uses, and so ends as an empty text; std::stoi would
  // throw on an empty string.
  const auto* o = cnab::LinhaDoCodigo(kOcorrencias, cod.empty() ? 0 : std::stoi(cod), Boleto().LayoutRemessa);
  return o && o->Descricao ? o->Descricao : "";
}

TFiscTipoOcorrencia TFiscBancoItau::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& [c, tipo] : kComandosLidos)
    if (c == codigo) return tipo;
  // Code 1 is not in the list and arrives here, together with any unknown code.
  return T::toRemessaRegistrar;
}

// Picks the list of the current layout. The "01" passed along is the answer for a type that the
// chosen list lacks, so a command known to just one layout goes out as an entry in the other.
std::string TFiscBancoItau::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  return C240() ? cnab::Movimento(kComandos240, tipo, "01") : cnab::Movimento(kComandos400, tipo, "01");
}

// Finds the group of the occurrence, then gives the reason's own text, or the group's wording with
// the number, or the generic text. For a protest instruction, 1610 has its own text, 3103 gets the
// general one and 5 gives "05 - Outros Motivos".
std::string TFiscBancoItau::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  // Prepared up front because two exits use it: an occurrence without a group, and a key that its
  // group does not list.
  const std::string outros = text::PadLeft(std::to_string(motivo), 2, '0').substr(0, 2) + " - Outros Motivos";
  for (const auto& g : Grupos()) {
    if (std::find(g.tipos.begin(), g.tipos.end(), tipo) == g.tipos.end()) continue;
    // Returns at once instead of trying further groups, which relies on an occurrence belonging to
    // one group alone.
    if (std::find(g.chaves.begin(), g.chaves.end(), motivo) == g.chaves.end()) return outros;
    const auto it = g.textos.find(motivo);
    // The number is appended to the general wording because otherwise all unworded keys of a group
    // would read the same.
    return it != g.textos.end() ? std::string(it->second) : std::string(g.geral) + " (" + std::to_string(motivo) + ")";
  }
  return outros;
}

// Spaces around the code and lower case are accepted, so " b1 " finds "B1". An unknown or blank
// code gives an empty string.
std::string TFiscBancoItau::CodigoLiquidacao_Descricao(const std::string& codigo) {
  const char* texto = cnab::Procurar(kLiquidacoes, text::UpperAscii(text::Trim(codigo)));
  return texto ? texto : "";
}

// A code outside the list, such as 10, gives "DV". Code 0 is in the list and gives "99", so the
// two cases can be told apart.
std::string TFiscBancoItau::CodigoEspecieToEspecieDoc(int codigo) {
  const char* especie = cnab::Procurar(kEspeciesLidas, codigo);
  return especie ? especie : "DV";
}

}  // namespace quinvo::boleto
