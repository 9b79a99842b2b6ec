#pragma once
// Document-level code tables: identification, issuer, references, freight,
// model and versions, with the routines generated from them.
#include "dfe/codes/code_table.h"
#include "nfe/codes/nfe_types.h"

namespace quinvo::nfe {

inline constexpr auto kIndicadorPagamentoCodes =
    dfe::MakeEnumCodes<TIndicadorPagamento>("TIndicadorPagamento", {"0", "1", "2", ""});
QUINVO_CODES_TO_STR(IndicadorPagamento, kIndicadorPagamentoCodes)
QUINVO_CODES_STR_TO(IndicadorPagamento, kIndicadorPagamentoCodes)

QUINVO_CODE_PAIRS(
    kFinalidadeNFeCodes, TFinalidadeNFe,
    {{fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"}, {fnCredito, "5"}, {fnDebito, "6"}});
QUINVO_CODES_OK(FinalidadeNFe, kFinalidadeNFeCodes)

QUINVO_CODE_PAIRS(kDestinoOperacaoCodes, TDestinoOperacao,
                  {{doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"}});
QUINVO_CODES_OK(DestinoOperacao, kDestinoOperacaoCodes)

QUINVO_CODE_PAIRS(kConsumidorFinalCodes, TConsumidorFinal, {{cfNao, "0"}, {cfConsumidorFinal, "1"}});
QUINVO_CODES_OK(ConsumidorFinal, kConsumidorFinalCodes)

QUINVO_CODE_PAIRS(kPresencaCompradorCodes, TPresencaComprador,
                  {{pcNao, "0"},
                   {pcPresencial, "1"},
                   {pcInternet, "2"},
                   {pcTeleatendimento, "3"},
                   {pcEntregaDomicilio, "4"},
                   {pcPresencialForaEstabelecimento, "5"},
                   {pcOutros, "9"}});
QUINVO_CODES_OK(PresencaComprador, kPresencaCompradorCodes)

QUINVO_CODE_PAIRS(kIndIntermedCodes, TindIntermed,
                  {{iiSemOperacao, ""}, {iiOperacaoSemIntermediador, "0"}, {iiOperacaoComIntermediador, "1"}});
QUINVO_CODES_OK(indIntermed, kIndIntermedCodes)

// The empty text reads as the normal regime (the first row, also the value of
// a text that is no code); writing it gives "3" (the later row).
QUINVO_CODE_PAIRS(kCRTCodes, TCRT,
                  {{crtRegimeNormal, ""},
                   {crtSimplesNacional, "1"},
                   {crtSimplesExcessoReceita, "2"},
                   {crtRegimeNormal, "3"},
                   {crtMEI, "4"}});
QUINVO_CODES_OK(CRT, kCRTCodes)

inline constexpr auto kIndOpCNCodes = dfe::MakeEnumCodes<TcIndOpCN>("TcIndOpCN", {"", "1", "2", "3", "4", "5"});
QUINVO_CODES_TO_STR(cIndOpCN, kIndOpCNCodes)
QUINVO_CODES_STR_TO(cIndOpCN, kIndOpCNCodes)

QUINVO_CODE_PAIRS(kECFModRefCodes, TECFModRef,
                  {{ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"}});
QUINVO_CODES_OK(ECFModRef, kECFModRefCodes)

QUINVO_CODE_PAIRS(kIndicadorProcessoCodes, TIndicadorProcesso,
                  {{ipSEFAZ, "0", "SEFAZ"},
                   {ipJusticaFederal, "1", "JUSTIÇA FEDERAL"},
                   {ipJusticaEstadual, "2", "JUSTIÇA ESTADUAL"},
                   {ipSecexRFB, "3", "SECEX / RFB"},
                   {ipCONFAZ, "4", "CONFAZ"},
                   {ipOutros, "9", "OUTROS"}});
QUINVO_CODES_OK(IndicadorProcesso, kIndicadorProcessoCodes)
QUINVO_CODE_TEXT(IndicadorProcessoToDescricao, kIndicadorProcessoCodes)

QUINVO_CODE_PAIRS(kTpAtoCodes, TtpAto,
                  {{taNenhum, ""},
                   {taTermoAcordo, "08"},
                   {taRegimeEspecial, "10"},
                   {taAutorizacaoEspecifica, "12"},
                   {taAjusteSNIEF, "14"},
                   {taConvenioICMS, "15"}});
QUINVO_CODES_OK(tpAto, kTpAtoCodes)

// The texts are those from version 4.00 on; ModalidadeFreteToDescricao gives
// the older ones to the documents before it.
QUINVO_CODE_PAIRS(kModalidadeFreteCodes, TModalidadeFrete,
                  {{mfContaEmitente, "0", "0 - REMETENTE"},
                   {mfContaDestinatario, "1", "1 - DESTINATARIO"},
                   {mfContaTerceiros, "2", "2 - TERCEIROS"},
                   {mfProprioRemetente, "3", "3 - PROP/REMT"},
                   {mfProprioDestinatario, "4", "4 - PROP/DEST"},
                   {mfSemFrete, "9", "9 - SEM FRETE"}});
QUINVO_CODES_OK(ModalidadeFrete, kModalidadeFreteCodes)

QUINVO_CODE_PAIRS(kModeloDFCodes, TModeloDF, {{moNFe, "55"}, {moNFCe, "65"}});
QUINVO_CODES_OK(ModeloDF, kModeloDFCodes)

QUINVO_CODE_PAIRS(kVersaoDFCodes, TVersaoDF, {{ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}, {ve400, "4.00"}});
QUINVO_CODES_TO_STR(VersaoDF, kVersaoDFCodes)

QUINVO_CODE_PAIRS(kVersaoQrCodeCodes, TVersaoQrCode, {{veqr000, "0"}, {veqr100, "1"}, {veqr200, "2"}, {veqr300, "3"}});
QUINVO_CODES_TO_STR(VersaoQrCode, kVersaoQrCodeCodes)

}  // namespace quinvo::nfe
