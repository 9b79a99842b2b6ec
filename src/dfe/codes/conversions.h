#pragma once
// Enumerations shared by every electronic fiscal document and their codes in
// the XML: one table per enumeration, by ordinal (the i-th code is the code of
// the i-th value), with the printed texts where they are used. The named
// routines are generated from the table: <stem>ToStr gives the code,
// TryStrTo<stem> reports failure, StrTo<stem> raises EFiscException
// "Valor string inválido para <type>: <text>". Reading is exact
// (case-sensitive, no trimming). No state, any thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/codes/code_table.h"
#include "dfe/codes/field_kinds.h"

namespace quinvo::dfe {

enum TFiscTipoImpressao : uint8_t {
  tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica, tiSimplificadoTipo2
};
inline constexpr auto kTipoImpressaoCodes =
    MakeEnumCodes<TFiscTipoImpressao>("TFiscTipoImpressao", {"0", "1", "2", "3", "4", "5", "6"});
QUINVO_CODES(TipoImpressao, kTipoImpressaoCodes)

enum TFiscTipoEmissao : uint8_t {
  teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
inline constexpr auto kTipoEmissaoCodes =
    MakeEnumCodes<TFiscTipoEmissao>("TFiscTipoEmissao", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
QUINVO_CODES(TipoEmissao, kTipoEmissaoCodes)

enum TFiscTipoAmbiente : uint8_t { taProducao, taHomologacao };
inline constexpr auto kTipoAmbienteCodes = MakeEnumCodes<TFiscTipoAmbiente>("TFiscTipoAmbiente", {"1", "2"});
QUINVO_CODES(TipoAmbiente, kTipoAmbienteCodes)

enum TFiscProcessoEmissao : uint8_t {
  peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco,
  peProvedorAssinaturaAutorizacao
};
inline constexpr auto kProcessoEmissaoCodes =
    MakeEnumCodes<TFiscProcessoEmissao>("TFiscProcessoEmissao", {"0", "1", "2", "3", "4"});
QUINVO_CODES(ProcessoEmissao, kProcessoEmissaoCodes)

enum TModal : uint8_t { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
inline constexpr auto kModalCodes = MakeEnumCodeTexts<TModal>("TModal", {{"01", "RODOVIÁRIO"},
                                                                         {"02", "AÉREO"},
                                                                         {"03", "AQUAVIÁRIO"},
                                                                         {"04", "FERROVIÁRIO"},
                                                                         {"05", "DUTOVIÁRIO"},
                                                                         {"06", "MULTIMODAL"}});
QUINVO_CODES(Modal, kModalCodes)
QUINVO_CODE_TEXT(ModalToDescricao, kModalCodes)

enum TIndicador : uint8_t { tiSim, tiNao };
inline constexpr auto kIndicadorCodes = MakeEnumCodes<TIndicador>("TIndicador", {"1", "0"});
QUINVO_CODES(Indicador, kIndicadorCodes)

enum TIndicadorEx : uint8_t { tieNenhum, tieSim, tieNao };
inline constexpr auto kIndicadorExCodes = MakeEnumCodes<TIndicadorEx>("TIndicadorEx", {"", "1", "0"});
QUINVO_CODES(IndicadorEx, kIndicadorExCodes)

enum TSituacaoDFe : uint8_t { snAutorizado, snDenegado, snCancelado, snEncerrado };
inline constexpr auto kSituacaoDFeCodes = MakeEnumCodes<TSituacaoDFe>("TSituacaoDFe", {"1", "2", "3", "4"});
QUINVO_CODES_TRY(SituacaoDFe, kSituacaoDFeCodes)
QUINVO_CODES_STR_TO(SituacaoDFe, kSituacaoDFeCodes)

    enum TTipoNFe : uint8_t {
      tnEntrada,
      tnSaida
    };
inline constexpr auto kTipoNFeCodes = MakeEnumCodes<TTipoNFe>("TTipoNFe", {"0", "1"});
QUINVO_CODES(TipoNFe, kTipoNFeCodes)

enum TOrigemMercadoria : uint8_t {
  oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil, oeNacionalConteudoImportacaoSuperior40,
  oeNacionalProcessosBasicos, oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70, oeReservadoParaUsoFuturo, oeVazio
};
inline constexpr auto kOrigemMercadoriaCodes =
    MakeEnumCodes<TOrigemMercadoria>("TOrigemMercadoria", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""});
QUINVO_CODES(OrigemMercadoria, kOrigemMercadoriaCodes)

enum TTipoRodado : uint8_t { trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros };
inline constexpr auto kTipoRodadoCodes =
    MakeEnumCodes<TTipoRodado>("TTipoRodado", {"00", "01", "02", "03", "04", "05", "06"});
QUINVO_CODES(TipoRodado, kTipoRodadoCodes)

enum TTipoCarroceria : uint8_t { tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider };
inline constexpr auto kTipoCarroceriaCodes =
    MakeEnumCodes<TTipoCarroceria>("TTipoCarroceria", {"00", "01", "02", "03", "04", "05"});
QUINVO_CODES(TipoCarroceria, kTipoCarroceriaCodes)

enum TtpIntegra : uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
inline constexpr auto kTpIntegraCodes = MakeEnumCodes<TtpIntegra>("TtpIntegra", {"", "1", "2"});
QUINVO_CODES(tpIntegra, kTpIntegraCodes)

enum TUnidTransp : uint8_t { utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros };
inline constexpr auto kUnidTranspCodes = MakeEnumCodes<TUnidTransp>("TUnidTransp", {"1", "2", "3", "4", "5", "6", "7"});
QUINVO_CODES(UnidTransp, kUnidTranspCodes)

enum TUnidCarga : uint8_t { ucContainer, ucULD, ucPallet, ucOutros };
inline constexpr auto kUnidCargaCodes = MakeEnumCodes<TUnidCarga>("TUnidCarga", {"1", "2", "3", "4"});
QUINVO_CODES(UnidCarga, kUnidCargaCodes)

enum TtpProp : uint8_t { tpTACAgregado, tpTACIndependente, tpOutros };
inline constexpr auto kTpPropCodes = MakeEnumCodes<TtpProp>("TtpProp", {"0", "1", "2"});
QUINVO_CODES(tpProp, kTpPropCodes)

enum TUnidMed : uint8_t { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
inline constexpr auto kUnidMedCodes = MakeEnumCodeTexts<TUnidMed>(
    "TUnidMed", {{"00", "M3"}, {"01", "KG"}, {"02", "TON"}, {"03", "UND"}, {"04", "LT"}, {"05", "MMBTU"}});
QUINVO_CODES(UnidMed, kUnidMedCodes)
QUINVO_CODE_TEXT(UnidMedToDescricao, kUnidMedCodes)

enum TTipoNavegacao : uint8_t { tnInterior, tnCabotagem, tnNenhum };
inline constexpr auto kTipoNavegacaoCodes = MakeEnumCodes<TTipoNavegacao>("TTipoNavegacao", {"0", "1", ""});
QUINVO_CODES(TipoNavegacao, kTipoNavegacaoCodes)

enum TindIEDest : uint8_t { inContribuinte, inIsento, inNaoContribuinte };
inline constexpr auto kIndIEDestCodes = MakeEnumCodes<TindIEDest>("TindIEDest", {"1", "2", "9"});
QUINVO_CODES(indIEDest, kIndIEDestCodes)

enum TRegTribISSQN : uint8_t {
  RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI, RTISSMEEPP,
  RTISSNenhum
};
inline constexpr auto kRegTribISSQNCodes =
    MakeEnumCodes<TRegTribISSQN>("TRegTribISSQN", {"1", "2", "3", "4", "5", "6", "0"});
QUINVO_CODES(RegTribISSQN, kRegTribISSQNCodes)

enum TindIncentivo : uint8_t { iiSim, iiNao };
inline constexpr auto kIndIncentivoCodes = MakeEnumCodes<TindIncentivo>("TindIncentivo", {"1", "2"});
QUINVO_CODES(indIncentivo, kIndIncentivoCodes)

enum TtpNFDebito : uint8_t {
  tdNenhum, tdTransferenciaCreditoCooperativa, tdAnulacao, tdDebitosNaoProcessadas, tdMultaJuros,
  tdTransferenciaCreditoSucessao, tdPagamentoAntecipado, tdPerdaEmEstoque, tdDesenquadramentodoSN,
  tdRetornoRecusaParcial
};
inline constexpr auto kTpNFDebitoCodes =
    MakeEnumCodes<TtpNFDebito>("TtpNFDebito", {"", "01", "02", "03", "04", "05", "06", "07", "08", "09"});
QUINVO_CODES_TO_STR(tpNFDebito, kTpNFDebitoCodes)
QUINVO_CODES_STR_TO(tpNFDebito, kTpNFDebitoCodes)

    enum TtpNFCredito : uint8_t {
      tcNenhum,
      tcMultaJuros,
      tcApropriacaoCreditoPresumido,
      tcRetorno,
      tcReducaoValores,
      tcTransferenciaCreditoSucessao,
      tcRetornoRecusaParcial
    };
inline constexpr auto kTpNFCreditoCodes =
    MakeEnumCodes<TtpNFCredito>("TtpNFCredito", {"", "01", "02", "03", "04", "05", "06"});
QUINVO_CODES_TO_STR(tpNFCredito, kTpNFCreditoCodes)
QUINVO_CODES_STR_TO(tpNFCredito, kTpNFCreditoCodes)

    enum TtpEnteGov : uint8_t {
      tcgNenhum,
      tcgUniao,
      tcgEstados,
      tcgDistritoFederal,
      tcgMunicipios,
      tcgConsorcioPublico,
      tcgComiteGestorIBS
    };
inline constexpr auto kTpEnteGovCodes = MakeEnumCodes<TtpEnteGov>("TtpEnteGov", {"", "1", "2", "3", "4", "5", "6"});
QUINVO_CODES(tpEnteGov, kTpEnteGovCodes)

enum TtpOperGov : uint8_t {
  togNenhum, togFornecimento, togRecebimentoPag, togFornecimentoPagRealizado, togRecebimentoPagFornecPosterior
};
inline constexpr auto kTpOperGovCodes = MakeEnumCodes<TtpOperGov>("TtpOperGov", {"", "1", "2", "3", "4"});
QUINVO_CODES(tpOperGov, kTpOperGovCodes)

enum TIndAceitacao : uint8_t { iaNaoAceite, iaAceite };
inline constexpr auto kIndAceitacaoCodes = MakeEnumCodes<TIndAceitacao>("TIndAceitacao", {"0", "1"});
QUINVO_CODES(IndAceitacao, kIndAceitacaoCodes)

enum TTpCredPresIBSZFM : uint8_t {
  tcpNenhum, tcpSemCredito, tcpBensConsumoFinal, tcpBensCapital, tcpBensIntermediarios, tcpBensInformaticaOutros
};
inline constexpr auto kTpCredPresIBSZFMCodes =
    MakeEnumCodes<TTpCredPresIBSZFM>("TTpCredPresIBSZFM", {"", "0", "1", "2", "3", "4"});
QUINVO_CODES_TO_STR(TpCredPresIBSZFM, kTpCredPresIBSZFMCodes)
QUINVO_CODES_STR_TO(TpCredPresIBSZFM, kTpCredPresIBSZFMCodes)

    enum TtpPagAnt : uint8_t {
      tpaNenhum,
      tpaPagServicoNaoContinuado,
      tpaPagServicoContinuado,
      tpaFornecimentoComPagRealizadoAnteriormente
    };
inline constexpr auto kTpPagAntCodes = MakeEnumCodes<TtpPagAnt>("TtpPagAnt", {"", "1", "2", "3"});
QUINVO_CODES_TO_STR(tpPagAnt, kTpPagAntCodes)
QUINVO_CODES_STR_TO(tpPagAnt, kTpPagAntCodes)

    enum TtpALCZFMCBS : uint8_t {
      tpALCZFMCBSnOpInd,
      tpALCZFMCBSOpInd
    };
inline constexpr auto kTpALCZFMCBSCodes = MakeEnumCodes<TtpALCZFMCBS>("TtpALCZFMCBS", {"1", "2"});
QUINVO_CODES(tpALCZFMCBS, kTpALCZFMCBSCodes)

enum TtpRegimeIBSCBS : uint8_t {
  trNenhum, trSNRegimeRegular, trNormalPendenteCRT1SemRegimeRegular, trNormalPendenteCRT2SemRegimeRegular,
  trNormalPendenteCRT12RegimeRegular
};
inline constexpr auto kTpRegimeIBSCBSCodes =
    MakeEnumCodes<TtpRegimeIBSCBS>("TtpRegimeIBSCBS", {"", "1", "2", "3", "4"});
QUINVO_CODES_TO_STR(tpRegimeIBSCBS, kTpRegimeIBSCBSCodes)
QUINVO_CODES_STR_TO(tpRegimeIBSCBS, kTpRegimeIBSCBSCodes)

    enum TindRefPerda : uint8_t {
      irpNenhum,
      irpIBSCBS,
      irpICMS,
      irpIBSCBSICMS
    };
inline constexpr auto kIndRefPerdaCodes = MakeEnumCodes<TindRefPerda>("TindRefPerda", {"", "1", "2", "3"});
QUINVO_CODES_TO_STR(indRefPerda, kIndRefPerdaCodes)
QUINVO_CODES_STR_TO(indRefPerda, kIndRefPerdaCodes)

    enum TCSOSNIcms : uint8_t {
      csosnVazio,
      csosn101,
      csosn102,
      csosn103,
      csosn201,
      csosn202,
      csosn203,
      csosn300,
      csosn400,
      csosn500,
      csosn900
    };
inline constexpr auto kCSOSNIcmsCodes = MakeEnumCodeTexts<TCSOSNIcms>("TCSOSNIcms", {{"", ""},
                                                                                     {"101", "101"},
                                                                                     {"102", "102"},
                                                                                     {"103", "102"},
                                                                                     {"201", "201"},
                                                                                     {"202", "202"},
                                                                                     {"203", "202"},
                                                                                     {"300", "102"},
                                                                                     {"400", "102"},
                                                                                     {"500", "500"},
                                                                                     {"900", "900"}});
QUINVO_CODES(CSOSNIcms, kCSOSNIcmsCodes)
// ICMSSN group suffix that carries the CSOSN: 101, 102, 201, 202, 500, 900.
QUINVO_CODE_TEXT(CSOSNIcmsToGrupo, kCSOSNIcmsCodes)

// PIS and COFINS share their CSTs: the values are the prefix and the code.
#define QUINVO_CST_PIS_COFINS(P)                                                                                      \
  P##01, P##02, P##03, P##04, P##05, P##06, P##07, P##08, P##09, P##49, P##50, P##51, P##52, P##53, P##54, P##55,     \
      P##56, P##60, P##61, P##62, P##63, P##64, P##65, P##66, P##67, P##70, P##71, P##72, P##73, P##74, P##75, P##98, \
      P##99
inline constexpr std::string_view kCSTPisCofinsCodes[] = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
    "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99", ""};

enum TCSTPis : uint8_t { QUINVO_CST_PIS_COFINS(pis), pisVazio };
inline constexpr auto kCSTPISCodes = MakeEnumCodes<TCSTPis>("TCSTPIS", kCSTPisCofinsCodes);
QUINVO_CODES(CSTPIS, kCSTPISCodes)

enum TCSTCofins : uint8_t { QUINVO_CST_PIS_COFINS(cof), cofVazio };
inline constexpr auto kCSTCOFINSCodes = MakeEnumCodes<TCSTCofins>("TCSTCofins", kCSTPisCofinsCodes);
QUINVO_CODES(CSTCOFINS, kCSTCOFINSCodes)
#undef QUINVO_CST_PIS_COFINS

enum TCSTIBSCBS : uint8_t {
  cstNenhum, cst000, cst010, cst011, cst200, cst220, cst221, cst222, cst400, cst410, cst510, cst515, cst550, cst620,
  cst800, cst810, cst811, cst820, cst830
};
inline constexpr auto kCSTIBSCBSCodes =
    MakeEnumCodes<TCSTIBSCBS>("TCSTIBSCBS", {"", "000", "010", "011", "200", "220", "221", "222", "400", "410", "510",
                                             "515", "550", "620", "800", "810", "811", "820", "830"});
QUINVO_CODES(CSTIBSCBS, kCSTIBSCBSCodes)

enum TcCredPres : uint8_t { cpNenhum, cp01, cp02, cp03, cp04, cp05, cp06, cp07, cp08, cp09, cp10, cp11, cp12, cp13 };
inline constexpr auto kCCredPresCodes = MakeEnumCodes<TcCredPres>(
    "TcCredPres", {"", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13"});
QUINVO_CODES(cCredPres, kCCredPresCodes)

// ICMS CST and the ICMS group kinds. The partilha and repasse kinds write their
// plain CST; the reading table holds the group names ("10part", "91" ...).
enum TCSTIcms : uint8_t {
  cstVazio, cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
  cstICMSOutraUF, cstICMSSN, cstPart10, cstPart90, cstRep41, cstRep60, cst02, cst15, cst53, cst61, cst01, cst12,
  cst13, cst14, cst21, cst72, cst73, cst74, cstPart20, cstICMSPrevisto
};
inline constexpr auto kCSTICMSCodes = MakeEnumCodeTexts<TCSTIcms>(
    "TCSTIcms", {{"", "VAZIO"},
                 {"00", "00 - TRIBUTAÇÃO NORMAL DO ICMS"},
                 {"10", "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
                 {"20", "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS"},
                 {"30", "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
                 {"40", "40 - ICMS ISENÇÃO"},
                 {"41", "41 - ICMS NÃO TRIBUTADO"},
                 {"45", "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"},
                 {"50", "50 - ICMS SUSPENSÃO"},
                 {"51", "51 - ICMS DIFERIDO"},
                 {"60", "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA"},
                 {"70", "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
                 {"80", "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST"},
                 {"81", "81 - ICMS DEVIDO À OUTRA UF"},
                 {"90", "90 - ICMS OUTROS"},
                 {"90", "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
                 {"SN", "90 - SIMPLES NACIONAL"},
                 {"10", "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA"},
                 {"90", "90 - OUTROS - PARTILHA"},
                 {"41", "41 - NÃO TRIBUTADO - REPASSE"},
                 {"60", "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE"},
                 {"02", "02 - Tributação monofásica própria sobre combustíveis"},
                 {"15", "15 - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis"},
                 {"53", "53 - Tributação monofásica sobre combustíveis com recolhimento diferido"},
                 {"61", "61 - Tributação monofásica sobre combustíveis cobrada anteriormente"},
                 {"01", "01"},
                 {"12", "12"},
                 {"13", "13"},
                 {"14", "14"},
                 {"21", "21"},
                 {"72", "72"},
                 {"73", "73"},
                 {"74", "74"},
                 {"20", "20"},
                 {"IP", "IP - Valor do ICMS a incidir no momento do fornecimento futuro."}});
QUINVO_CODES_TO_STR(CSTICMS, kCSTICMSCodes)
QUINVO_CODE_TEXT(CSTICMSToDescricao, kCSTICMSCodes)
inline constexpr auto kCSTICMSLeitura = MakeEnumCodes<TCSTIcms>(
    "TCSTIcms", {"",   "00", "10", "20", "30", "40",     "41",     "45",    "50",    "51",     "60", "70",
                 "80", "81", "90", "91", "SN", "10part", "90part", "41rep", "60rep", "02",     "15", "53",
                 "61", "01", "12", "13", "14", "21",     "72",     "73",    "74",    "20part", "IP"});
QUINVO_CODES_TRY(CSTICMS, kCSTICMSLeitura)
QUINVO_CODES_STR_TO(CSTICMS, kCSTICMSLeitura)

    // Event types of every document family with their six-digit codes. Some codes
    // belong to two values of different families: a code is turned back into a
    // value only through the converter of its family (StrToTpEventoDFe).
    enum TFiscTipoEvento : uint8_t {
      teNaoMapeado,
      teCCe,
      teCancelamento,
      teManifDestConfirmacao,
      teManifDestCiencia,
      teManifDestDesconhecimento,
      teManifDestOperNaoRealizada,
      teEncerramento,
      teEPEC,
      teInclusaoCondutor,
      teMultiModal,
      teRegistroPassagem,
      teRegistroPassagemBRId,
      teEPECNFe,
      teRegistroCTe,
      teRegistroPassagemNFeCancelado,
      teRegistroPassagemNFeRFID,
      teCTeCancelado,
      teMDFeCancelado,
      teVistoriaSuframa,
      tePedProrrog1,
      tePedProrrog2,
      teCanPedProrrog1,
      teCanPedProrrog2,
      teEventoFiscoPP1,
      teEventoFiscoPP2,
      teEventoFiscoCPP1,
      teEventoFiscoCPP2,
      teRegistroPassagemNFe,
      teConfInternalizacao,
      teCTeAutorizado,
      teMDFeAutorizado,
      tePrestDesacordo,
      teGTV,
      teMDFeAutorizado2,
      teNaoEmbarque,
      teMDFeCancelado2,
      teMDFeAutorizadoComCTe,
      teRegPasNfeProMDFe,
      teRegPasNfeProMDFeCte,
      teRegPasAutMDFeComCte,
      teCancelamentoMDFeAutComCTe,
      teAverbacaoExportacao,
      teAutCteComplementar,
      teCancCteComplementar,
      teCTeSubstituicao,
      teCTeAnulacao,
      teLiberacaoEPEC,
      teLiberacaoPrazoCanc,
      teAutorizadoRedespacho,
      teautorizadoRedespIntermed,
      teAutorizadoSubcontratacao,
      teautorizadoServMultimodal,
      teCancSubst,
      teAlteracaoPoltrona,
      teComprEntrega,
      teCancComprEntrega,
      teInclusaoDFe,
      teAutorizadoSubstituicao,
      teAutorizadoAjuste,
      teLiberacaoPrazoCancelado,
      tePagamentoOperacao,
      teExcessoBagagem,
      teEncerramentoFisco,
      teComprEntregaNFe,
      teCancComprEntregaNFe,
      teAtorInteressadoNFe,
      teComprEntregaCTe,
      teCancComprEntregaCTe,
      teConfirmaServMDFe,
      teAlteracaoPagtoServMDFe,
      teCancPrestDesacordo,
      teInsucessoEntregaCTe,
      teCancInsucessoEntregaCTe,
      teInsucessoEntregaNFe,
      teCancInsucessoEntregaNFe,
      teConcFinanceira,
      teCancConcFinanceira,
      teRegistroPassagemMDFe,
      teCancGenerico,
      tePagIntegLibCredPresAdq,
      teImporALCZFM,
      tePerecPerdaRouboFurtoTranspContratFornec,
      teFornecNaoRealizPagAntec,
      teSolicApropCredPres,
      teDestItemConsPessoal,
      tePerecPerdaRouboFurtoTranspContratAqu,
      teAceiteDebitoApuracaoNotaCredito,
      teImobilizacaoItem,
      teSolicApropCredCombustivel,
      teSolicApropCredBensServicos,
      teManifPedTransfCredIBSSucessao,
      teManifPedTransfCredCBSSucessao,
      teAtualizacaoDataPrevisaoEntrega,
      teVinculoPgto,
      teCancVinculoPgto,
      teApropCredIndNFeABI,
      teDesfazAlienacNFeABI,
      teSolicEstornoApropCredPres
    };
inline constexpr auto kTipoEventoCodes =
    MakeEnumCodeTexts<TFiscTipoEvento>("TFiscTipoEvento", {{"-99999", "NaoMapeado"},
                                                           {"110110", "CCe"},
                                                           {"110111", "Cancelamento"},
                                                           {"210200", "ManifDestConfirmacao"},
                                                           {"210210", "ManifDestCiencia"},
                                                           {"210220", "ManifDestDesconhecimento"},
                                                           {"210240", "ManifDestOperNaoRealizada"},
                                                           {"110112", "Encerramento"},
                                                           {"110113", "EPEC"},
                                                           {"110114", "InclusaoCondutor"},
                                                           {"110160", "MultiModal"},
                                                           {"310620", "RegistroPassagem"},
                                                           {"510620", "RegistroPassagemBRId"},
                                                           {"110140", "EPECNFe"},
                                                           {"610600", "RegistroCTe"},
                                                           {"610501", "RegistroPassagemNFeCancelado"},
                                                           {"610550", "RegistroPassagemNFeRFID"},
                                                           {"610601", "CTeCancelado"},
                                                           {"610611", "MDFeCancelado"},
                                                           {"990900", "VistoriaSuframa"},
                                                           {"111500", "PedProrrog1"},
                                                           {"111501", "PedProrrog2"},
                                                           {"111502", "CanPedProrrog1"},
                                                           {"111503", "CanPedProrrog2"},
                                                           {"411500", "EventoFiscoPP1"},
                                                           {"411501", "EventoFiscoPP2"},
                                                           {"411502", "EventoFiscoCPP1"},
                                                           {"411503", "EventoFiscoCPP2"},
                                                           {"610500", "RegistroPassagemNFe"},
                                                           {"990910", "ConfInternalizacao"},
                                                           {"000000", "CTeAutorizado"},
                                                           {"610610", "MDFeAutorizado"},
                                                           {"610110", "PrestDesacordo"},
                                                           {"110170", "GTV"},
                                                           {"310610", "MDFeAutorizado2"},
                                                           {"110115", "NaoEmbarque"},
                                                           {"310611", "MDFeCancelado2"},
                                                           {"610614", "MDFeAutorizadoComCTe"},
                                                           {"610510", "RegPasNfeProMDFe"},
                                                           {"610514", "RegPasNfeProMDFeCte"},
                                                           {"610554", "RegPasAutMDFeComCte"},
                                                           {"610615", "CancelamentoMDFeAutComCTe"},
                                                           {"790700", "AverbacaoExportacao"},
                                                           {"240130", "AutCteComplementar"},
                                                           {"240131", "CancCteComplementar"},
                                                           {"240140", "CTeSubstituicao"},
                                                           {"240150", "CTeAnulacao"},
                                                           {"240160", "LiberacaoEPEC"},
                                                           {"240170", "LiberacaoPrazoCanc"},
                                                           {"440130", "AutorizadoRedespacho"},
                                                           {"440140", "AutorizadoRedespIntermed"},
                                                           {"440150", "AutorizadoSubcontratacao"},
                                                           {"440160", "AutorizadoServMultimodal"},
                                                           {"110112", "CancelamentoPorSubstituicao"},
                                                           {"110116", "AlteracaoPoltrona"},
                                                           {"110180", "ComprEntrega"},
                                                           {"110181", "CancComprEntrega"},
                                                           {"110115", "InclusaoDFe"},
                                                           {"240140", "AutorizadoSubstituicao"},
                                                           {"240150", "AutorizadoAjuste"},
                                                           {"240170", "LiberacaoPrazoCancelado"},
                                                           {"110116", "PagamentoOperacao"},
                                                           {"110117", "ExcessoBagagem"},
                                                           {"310112", "EncerramentoFisco"},
                                                           {"110130", "ComprEntregaNFe"},
                                                           {"110131", "CancComprEntregaNFe"},
                                                           {"110150", "AtorInteressadoNFe"},
                                                           {"610130", "ComprEntregaCTe"},
                                                           {"610131", "CancComprEntregaCTe"},
                                                           {"110117", "ConfirmaServMDFe"},
                                                           {"110118", "AlteracaoPagtoServMDFe"},
                                                           {"610111", "CancPrestDesacordo"},
                                                           {"110190", "InsucessoEntregaCTe"},
                                                           {"110191", "CancInsucessoEntregaCTe"},
                                                           {"110192", "InsucessoEntregaNFe"},
                                                           {"110193", "CancInsucessoEntregaNFe"},
                                                           {"110750", "ConcFinanceira"},
                                                           {"110751", "CancConcFinanceira"},
                                                           {"510630", "RegistroPassagemMDFe"},
                                                           {"110001", "CancGenerico"},
                                                           {"112110", "PagIntegLibCredPresAdq"},
                                                           {"112120", "ImporALCZFM"},
                                                           {"112130", "PerecPerdaRouboFurtoTranspContratFornec"},
                                                           {"112140", "FornecNaoRealizPagAntec"},
                                                           {"211110", "SolicApropCredPres"},
                                                           {"211120", "DestItemConsPessoal"},
                                                           {"211124", "PerecPerdaRouboFurtoTranspContratAqu"},
                                                           {"211128", "AceiteDebitoApuracaoNotaCredito"},
                                                           {"211130", "ImobilizacaoItem"},
                                                           {"211140", "SolicApropCredCombustivel"},
                                                           {"211150", "SolicApropCredBensServicos"},
                                                           {"212110", "ManifPedTransfCredIBSSucessao"},
                                                           {"212120", "ManifPedTransfCredCBSSucessao"},
                                                           {"112150", "AtualizacaoDataPrevisaoEntrega"},
                                                           {"110300", "VinculoPagamento"},
                                                           {"110301", "CancVinculoPgto"},
                                                           {"211310", "ApropCredIndNFeABI"},
                                                           {"112320", "DesfazAlienacNFeABI"},
                                                           {"211111", "SolicEstornoApropCredPres"}});
QUINVO_CODES_TO_STR(TipoEvento, kTipoEventoCodes)
// Short name: the value name without its "te" (four differ).
QUINVO_CODE_TEXT(TipoEventoToNome, kTipoEventoCodes)

enum TSchemaDFe : uint8_t {
  schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS, schprocEventoCTe,
  schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe, schprocEventoBPe, schprocGTVe, schprocCTeSimp
};

enum TModelosDFe : uint8_t {
  mdfBPe, mdfBPeTM, mdfBPeTA, mdfCTe, mdfCTeOS, mdfCTeSimp, mdfGTVe, mdfNF3e, mdfNFAg, mdfNFCom, mdfNFe, mdfNFeABI,
  mdfNFCe, mdfNFGas
};

enum TFiscTagAssinatura : uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };

enum TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };

enum TPosReciboLayout : uint8_t { prlPadrao, prlBarra };

enum TGerargIBSCBSEgTribSN : uint8_t { fggNunca, fggSempre, fggPelasRegrasNT, fggSomentegIBSCBS };

enum TFiscObterTipo : uint8_t { aotNenhum, aotListaChaves, aotDownloadXml };

// Schema kind of a schema or file name ("resNFe_v1.01.xsd" -> schresNFe); raises
// EFiscException '"schX" não é um valor TSchemaDFe válido.' when unknown.
TSchemaDFe StrToSchemaDFe(std::string_view text);

// The registry of event-code converters per document family lives in
// dfe/events/event_registry.h.

}  // namespace quinvo::dfe
