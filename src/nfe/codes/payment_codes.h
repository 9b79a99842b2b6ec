#pragma once
// Payment forms (tPag) and card brands (tBand) with their printed names, and
// the routines generated from them.
#include "dfe/codes/code_table.h"
#include "nfe/codes/nfe_types.h"

namespace quinvo::nfe {

QUINVO_CODE_PAIRS(kTipoPagamentoCodes, TTipoPagamento,
                  {
                      {fpDinheiro, "01", "Dinheiro"},
                      {fpCheque, "02", "Cheque"},
                      {fpCartaoCredito, "03", "Cartão de Crédito"},
                      {fpCartaoDebito, "04", "Cartão de Débito"},
                      {fpCreditoLoja, "05", "Cartão da Loja (Private Label)"},
                      {fpValeAlimentacao, "10", "Vale Alimentação"},
                      {fpValeRefeicao, "11", "Vale Refeição"},
                      {fpValePresente, "12", "Vale Presente"},
                      {fpValeCombustivel, "13", "Vale Combustível"},
                      {fpDuplicataMercantil, "14", "Duplicata Mercantil"},
                      {fpBoletoBancario, "15", "Boleto Bancário"},
                      {fpDepositoBancario, "16", "Deposito Bancário"},
                      {fpPagamentoInstantaneo, "17", "PIX - Dinâmico"},
                      {fpTransfBancario, "18", "Transferência Bancária"},
                      {fpProgramaFidelidade, "19", "Programa Fidelidade"},
                      {fpSemPagamento, "90", "Sem Pagamento"},
                      {fpRegimeEspecial, "98", "Regime Especial NFF"},
                      {fpOutro, "99", "Outro"},
                      {fpPagamentoInstantaneoEstatico, "20", "PIX - Estático"},
                      {fpCreditoEmLojaPorDevolucao, "21", "Crédito em Loja"},
                      {fpFalhaHardware, "22", "Falha de hardware do sistema emissor"},
                      {fpPagamentoPosterior, "91", "Pagamento Posterior"},
                      {fpPagInstantaneoPIXAutomatico, "23", "PIX - Automatico"},
                      {fpTEFBookTransfer, "24", "TEF - Book Transfer"},
                  });
QUINVO_CODES_OK(TipoPagamento, kTipoPagamentoCodes)

// "Not informed" has no code and no name.
QUINVO_CODE_PAIRS(kBandeiraCartaoCodes, TBandeiraCartao,
                  {
                      {bcVisa, "01", "Visa"},
                      {bcMasterCard, "02", "MasterCard"},
                      {bcAmericanExpress, "03", "AmericanExpress"},
                      {bcSorocred, "04", "Sorocred"},
                      {bcDinersClub, "05", "Diners Club"},
                      {bcElo, "06", "Elo"},
                      {bcHipercard, "07", "Hipercard"},
                      {bcAura, "08", "Aura"},
                      {bcCabal, "09", "Cabal"},
                      {bcAlelo, "10", "Alelo"},
                      {bcBanesCard, "11", "BanesCard"},
                      {bcCalCard, "12", "CalCard"},
                      {bcCredz, "13", "Credz"},
                      {bcDiscover, "14", "Discover"},
                      {bcGoodCard, "15", "GoodCard"},
                      {bcGreenCard, "16", "GreenCard"},
                      {bcHiper, "17", "Hiper"},
                      {bcJcB, "18", "JcB"},
                      {bcMais, "19", "Mais"},
                      {bcMaxVan, "20", "MaxVan"},
                      {bcPolicard, "21", "Policard"},
                      {bcRedeCompras, "22", "RedeCompras"},
                      {bcSodexo, "23", "Sodexo"},
                      {bcValeCard, "24", "ValeCard"},
                      {bcVerocheque, "25", "Verocheque"},
                      {bcVR, "26", "VR"},
                      {bcTicket, "27", "Ticket"},
                      {bcOutros, "99", "Outros"},
                      {bcNaoInformada, ""},
                  });
QUINVO_CODES_OK(BandeiraCartao, kBandeiraCartaoCodes)
QUINVO_CODE_TEXT(BandeiraCartaoToDescricao, kBandeiraCartaoCodes)

}  // namespace quinvo::nfe
