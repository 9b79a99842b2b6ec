#pragma once
// Item code tables: product indicators, identification, transit guide,
// import declaration, vehicle and weapon, with the DANFE texts, and the
// routines generated from them.
#include "dfe/codes/code_table.h"
#include "nfe/codes/nfe_types.h"

namespace quinvo::nfe {

// "0" first: a text that is no code reads as "does not add to the total".
QUINVO_CODE_PAIRS(kIndicadorTotalCodes, TIndicadorTotal, {{itNaoSomaTotalNFe, "0"}, {itSomaTotalNFe, "1"}});
QUINVO_CODES_OK(IndicadorTotal, kIndicadorTotalCodes)

QUINVO_CODE_PAIRS(kIndEscalaCodes, TIndEscala, {{ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""}});
QUINVO_CODES_OK(IndEscala, kIndEscalaCodes)

inline constexpr auto kAtivSNCodes = dfe::MakeEnumCodes<TcAtivSN>("TcAtivSN", {"", "01", "02", "03", "04", "90"});
QUINVO_CODES_TO_STR(cAtivSN, kAtivSNCodes)
QUINVO_CODES_STR_TO(cAtivSN, kAtivSNCodes)

// "0" is read as "none" too; "none" is written as the empty text (last row).
QUINVO_CODE_ROWS(kBemMovelUsadoCodes, TindBemMovelUsado, dfe::ExactCodes("TindBemMovelUsado"),
                 {{ibmuNenhum, "0"}, {ibmuNenhum, ""}, {ibmuAquisicao, "1"}, {ibmuVenda, "2"}, {ibmuRevenda, "3"}});
QUINVO_CODES_TO_STR(indBemMovelUsado, kBemMovelUsadoCodes)
QUINVO_CODES_STR_TO(indBemMovelUsado, kBemMovelUsadoCodes)

inline constexpr auto kIdentProdCodes =
    dfe::MakeEnumCodes<TtpIdentProd>("TtpIdentProd", {"", "01", "02", "03", "04", "05", "90", "91", "99"});
QUINVO_CODES_TO_STR(tpIdentProd, kIdentProdCodes)
QUINVO_CODES_STR_TO(tpIdentProd, kIdentProdCodes)

inline constexpr auto kGuiaCodes = dfe::MakeEnumCodes<TtpGuia>("TtpGuia", {"", "1", "2", "3", "4", "5", "6", "7"});
QUINVO_CODES_TO_STR(tpGuia, kGuiaCodes)
QUINVO_CODES_STR_TO(tpGuia, kGuiaCodes)

QUINVO_CODE_PAIRS(kViaTranspCodes, TTipoViaTransp,
                  {{tvMaritima, "1"},
                   {tvFluvial, "2"},
                   {tvLacustre, "3"},
                   {tvAerea, "4"},
                   {tvPostal, "5"},
                   {tvFerroviaria, "6"},
                   {tvRodoviaria, "7"},
                   {tvConduto, "8"},
                   {tvMeiosProprios, "9"},
                   {tvEntradaSaidaFicta, "10"},
                   {tvCourier, "11"},
                   {tvEmMaos, "12"},
                   {tvPorReboque, "13"}});
QUINVO_CODES_OK(TipoViaTransp, kViaTranspCodes)

QUINVO_CODE_PAIRS(kIntermedioCodes, TTipoIntermedio, {{tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"}});
QUINVO_CODES_OK(TipoIntermedio, kIntermedioCodes)

QUINVO_CODE_PAIRS(kTipoOperacaoCodes, TTipoOperacao,
                  {{toVendaConcessionaria, "1", "1-VENDA CONCESSIONÁRIA"},
                   {toFaturamentoDireto, "2", "2-FAT. DIRETO CONS. FINAL"},
                   {toVendaDireta, "3", "3-VENDA DIRETA"},
                   {toOutros, "0", "0-OUTROS"}});
QUINVO_CODES_OK(TipoOperacao, kTipoOperacaoCodes)
QUINVO_CODE_TEXT(TipoOperacaoToDescricao, kTipoOperacaoCodes)

QUINVO_CODE_PAIRS(kCondicaoVeiculoCodes, TCondicaoVeiculo,
                  {{cvAcabado, "1", "1-ACABADO"},
                   {cvInacabado, "2", "2-INACABADO"},
                   {cvSemiAcabado, "3", "3-SEMI-ACABADO"}});
QUINVO_CODES_OK(CondicaoVeiculo, kCondicaoVeiculoCodes)
QUINVO_CODE_TEXT(CondicaoVeiculoToDescricao, kCondicaoVeiculoCodes)

QUINVO_CODE_PAIRS(kTipoArmaCodes, TTipoArma,
                  {{taUsoPermitido, "0", "0-USO PERMITIDO"}, {taUsoRestrito, "1", "1-USO RESTRITO"}});
QUINVO_CODES_OK(TipoArma, kTipoArmaCodes)
QUINVO_CODE_TEXT(TipoArmaToDescricao, kTipoArmaCodes)

QUINVO_CODE_PAIRS(kIndImportCodes, TindImport, {{iiNacional, "0"}, {iiImportado, "1"}});
QUINVO_CODES_OK(indImport, kIndImportCodes)

}  // namespace quinvo::nfe
