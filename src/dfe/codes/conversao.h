/*
 * Pairs the enumerations of the fiscal documents with constexpr tables of their XML codes and
 * declares the routines that convert between the two. Position is the only link between them: the
 * i-th code belongs to the i-th enumerator, so a change in one list has to be made at the same
 * place in the other, and in the text tables of the source file where one exists. The enumerations
 * are unscoped and share the namespace, so an enumerator name may occur only once among all of
 * them, even where prefixes such as ti, tc or te are reused. The enumerations at the end have no
 * codes and serve as plain tags.
 */
#pragma once
// Enumerations shared by every electronic fiscal document and their codes in
// the XML. <stem>ToStr gives the code, TryStrTo<stem> reports failure,
// StrTo<stem> raises EFiscException "Valor string inválido para <type>: <text>".
// Reading is exact (case-sensitive, no trimming). No state, any thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/codes/code_table.h"
#include "dfe/codes/tipo_campo.h"

namespace quinvo::dfe {

enum TFiscTipoImpressao : uint8_t {
  tiSemGeracao,
  tiRetrato,
  tiPaisagem,
  tiSimplificado,
  tiNFCe,
  tiMsgEletronica,
  tiSimplificadoTipo2,
};

// The table takes its size from this list, and nothing compares that size with the number of
// enumerators. With one code too few the last value would write an empty string; with one too
// many, reading could return a value that has no enumerator. The same holds for the other tables
// built by MakeEnumCodes.
inline constexpr auto kTipoImpressaoCodes = MakeEnumCodes<TFiscTipoImpressao>("TFiscTipoImpressao", {"0", "1", "2", "3", "4", "5", "6"});
std::string TipoImpressaoToStr(TFiscTipoImpressao value);
bool TryStrToTipoImpressao(std::string_view text, TFiscTipoImpressao& value);
TFiscTipoImpressao StrToTipoImpressao(std::string_view text);

// Shares the te prefix with TFiscTipoEvento, so a te name alone does not show which of the two
// enumerations it belongs to.
enum TFiscTipoEmissao : uint8_t {
  teNormal,
  teContingencia,
  teSCAN,
  teDPEC,
  teFSDA,
  teSVCAN,
  teSVCRS,
  teSVCSP,
  teOffLine,
};

// Each code is the ordinal plus one: teDPEC is 3 and writes "4". Convert through the table and not
// by a cast.
inline constexpr auto kTipoEmissaoCodes = MakeEnumCodes<TFiscTipoEmissao>("TFiscTipoEmissao", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
std::string TipoEmissaoToStr(TFiscTipoEmissao value);
bool TryStrToTipoEmissao(std::string_view text, TFiscTipoEmissao& value);
TFiscTipoEmissao StrToTipoEmissao(std::string_view text);

// taProducao is ordinal 0, so a value-initialised variable means production. Set the environment
// explicitly where that matters.
enum TFiscTipoAmbiente : uint8_t {
  taProducao,
  taHomologacao,
};

inline constexpr auto kTipoAmbienteCodes = MakeEnumCodes<TFiscTipoAmbiente>("TFiscTipoAmbiente", {"1", "2"});
std::string TipoAmbienteToStr(TFiscTipoAmbiente value);
bool TryStrToTipoAmbiente(std::string_view text, TFiscTipoAmbiente& value);
TFiscTipoAmbiente StrToTipoAmbiente(std::string_view text);

enum TFiscProcessoEmissao : uint8_t {
  peAplicativoContribuinte,
  peAvulsaFisco,
  peAvulsaContribuinte,
  peContribuinteAplicativoFisco,
  peProvedorAssinaturaAutorizacao,
};

// Codes and ordinals coincide here, from "0" to "4", but only as long as the enumerators keep
// their order.
inline constexpr auto kProcessoEmissaoCodes = MakeEnumCodes<TFiscProcessoEmissao>("TFiscProcessoEmissao", {"0", "1", "2", "3", "4"});
std::string ProcessoEmissaoToStr(TFiscProcessoEmissao value);
bool TryStrToProcessoEmissao(std::string_view text, TFiscProcessoEmissao& value);
TFiscProcessoEmissao StrToProcessoEmissao(std::string_view text);

enum TModal : uint8_t {
  mdRodoviario,
  mdAereo,
  mdAquaviario,
  mdFerroviario,
  mdDutoviario,
  mdMultimodal,
};

// The leading zero belongs to the code: mdRodoviario is ordinal 0 and writes "01".
inline constexpr auto kModalCodes = MakeEnumCodes<TModal>("TModal", {"01", "02", "03", "04", "05", "06"});
std::string ModalToStr(TModal value);
bool TryStrToModal(std::string_view text, TModal& value);
TModal StrToModal(std::string_view text);

// Ordinals run against the codes: tiSim is 0 and writes "1", tiNao is 1 and writes "0". A bool
// cast to this type comes out reversed, and a value-initialised variable means yes.
enum TIndicador : uint8_t {
  tiSim,
  tiNao,
};

inline constexpr auto kIndicadorCodes = MakeEnumCodes<TIndicador>("TIndicador", {"1", "0"});
std::string IndicadorToStr(TIndicador value);
bool TryStrToIndicador(std::string_view text, TIndicador& value);
TIndicador StrToIndicador(std::string_view text);

// Adds a value for "not given" in front of yes and no, which shifts the ordinals: tieSim is 1
// where tiSim is 0. Do not cast between this type and TIndicador; map the values by name.
enum TIndicadorEx : uint8_t {
  tieNenhum,
  tieSim,
  tieNao,
};

inline constexpr auto kIndicadorExCodes = MakeEnumCodes<TIndicadorEx>("TIndicadorEx", {"", "1", "0"});
std::string IndicadorExToStr(TIndicadorEx value);
bool TryStrToIndicadorEx(std::string_view text, TIndicadorEx& value);
TIndicadorEx StrToIndicadorEx(std::string_view text);

enum TSituacaoDFe : uint8_t {
  snAutorizado,
  snDenegado,
  snCancelado,
  snEncerrado,
};

// The named routines for this table only read. Code that needs the text of a value can call
// kSituacaoDFeCodes.ToStr directly.
inline constexpr auto kSituacaoDFeCodes = MakeEnumCodes<TSituacaoDFe>("TSituacaoDFe", {"1", "2", "3", "4"});
bool TryStrToSituacaoDFe(std::string_view text, TSituacaoDFe& value);
TSituacaoDFe StrToSituacaoDFe(std::string_view text);

enum TTipoNFe : uint8_t {
  tnEntrada,
  tnSaida,
};

inline constexpr auto kTipoNFeCodes = MakeEnumCodes<TTipoNFe>("TTipoNFe", {"0", "1"});
std::string TipoNFeToStr(TTipoNFe value);
bool TryStrToTipoNFe(std::string_view text, TTipoNFe& value);
TTipoNFe StrToTipoNFe(std::string_view text);

enum TOrigemMercadoria : uint8_t {
  oeNacional,
  oeEstrangeiraImportacaoDireta,
  oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40,
  oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40,
  oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar,
  oeNacionalConteudoImportacaoSuperior70,
  oeReservadoParaUsoFuturo,
  oeVazio,
};

// The empty code stands last, so the codes "0" to "9" equal their ordinals and oeVazio is 10. A
// value-initialised variable is therefore oeNacional and not empty; assign oeVazio to leave the
// origin out.
inline constexpr auto kOrigemMercadoriaCodes = MakeEnumCodes<TOrigemMercadoria>("TOrigemMercadoria", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""});
std::string OrigemMercadoriaToStr(TOrigemMercadoria value);
bool TryStrToOrigemMercadoria(std::string_view text, TOrigemMercadoria& value);
TOrigemMercadoria StrToOrigemMercadoria(std::string_view text);

enum TTipoRodado : uint8_t {
  trNaoAplicavel,
  trTruck,
  trToco,
  trCavaloMecanico,
  trVAN,
  trUtilitario,
  trOutros,
};

// "00" is an ordinary code, trNaoAplicavel. The table has no empty code, so an empty text is an
// error and does not mean "not applicable".
inline constexpr auto kTipoRodadoCodes = MakeEnumCodes<TTipoRodado>("TTipoRodado", {"00", "01", "02", "03", "04", "05", "06"});
std::string TipoRodadoToStr(TTipoRodado value);
bool TryStrToTipoRodado(std::string_view text, TTipoRodado& value);
TTipoRodado StrToTipoRodado(std::string_view text);

enum TTipoCarroceria : uint8_t {
  tcNaoAplicavel,
  tcAberta,
  tcFechada,
  tcGraneleira,
  tcPortaContainer,
  tcSider,
};

inline constexpr auto kTipoCarroceriaCodes = MakeEnumCodes<TTipoCarroceria>("TTipoCarroceria", {"00", "01", "02", "03", "04", "05"});
std::string TipoCarroceriaToStr(TTipoCarroceria value);
bool TryStrToTipoCarroceria(std::string_view text, TTipoCarroceria& value);
TTipoCarroceria StrToTipoCarroceria(std::string_view text);

enum TtpIntegra : uint8_t {
  tiNaoInformado,
  tiPagIntegrado,
  tiPagNaoIntegrado,
};

// The empty code comes first, so a value-initialised variable is tiNaoInformado and writes an
// empty string, and the other codes equal their ordinals.
inline constexpr auto kTpIntegraCodes = MakeEnumCodes<TtpIntegra>("TtpIntegra", {"", "1", "2"});
std::string tpIntegraToStr(TtpIntegra value);
bool TryStrTotpIntegra(std::string_view text, TtpIntegra& value);
TtpIntegra StrTotpIntegra(std::string_view text);

enum TUnidTransp : uint8_t {
  utRodoTracao,
  utRodoReboque,
  utNavio,
  utBalsa,
  utAeronave,
  utVagao,
  utOutros,
};

// The codes count from "1": utRodoTracao is ordinal 0 and writes "1", utOutros is 6 and writes
// "7".
inline constexpr auto kUnidTranspCodes = MakeEnumCodes<TUnidTransp>("TUnidTransp", {"1", "2", "3", "4", "5", "6", "7"});
std::string UnidTranspToStr(TUnidTransp value);
bool TryStrToUnidTransp(std::string_view text, TUnidTransp& value);
TUnidTransp StrToUnidTransp(std::string_view text);

enum TUnidCarga : uint8_t {
  ucContainer,
  ucULD,
  ucPallet,
  ucOutros,
};

inline constexpr auto kUnidCargaCodes = MakeEnumCodes<TUnidCarga>("TUnidCarga", {"1", "2", "3", "4"});
std::string UnidCargaToStr(TUnidCarga value);
bool TryStrToUnidCarga(std::string_view text, TUnidCarga& value);
TUnidCarga StrToUnidCarga(std::string_view text);

enum TtpProp : uint8_t {
  tpTACAgregado,
  tpTACIndependente,
  tpOutros,
};

inline constexpr auto kTpPropCodes = MakeEnumCodes<TtpProp>("TtpProp", {"0", "1", "2"});
std::string tpPropToStr(TtpProp value);
bool TryStrTotpProp(std::string_view text, TtpProp& value);
TtpProp StrTotpProp(std::string_view text);

enum TUnidMed : uint8_t {
  uM3,
  uKG,
  uTON,
  uUNIDADE,
  uLITROS,
  uMMBTU,
};

// Codes are the ordinals padded to two digits, so uTON, ordinal 2, writes "02". The printable unit
// comes from UnidMedToDescricao.
inline constexpr auto kUnidMedCodes = MakeEnumCodes<TUnidMed>("TUnidMed", {"00", "01", "02", "03", "04", "05"});
std::string UnidMedToStr(TUnidMed value);
bool TryStrToUnidMed(std::string_view text, TUnidMed& value);
TUnidMed StrToUnidMed(std::string_view text);

enum TTipoNavegacao : uint8_t {
  tnInterior,
  tnCabotagem,
  tnNenhum,
};

// The empty code stands last, so a value-initialised variable is tnInterior and writes "0". Set
// tnNenhum explicitly when no kind of navigation applies.
inline constexpr auto kTipoNavegacaoCodes = MakeEnumCodes<TTipoNavegacao>("TTipoNavegacao", {"0", "1", ""});
std::string TipoNavegacaoToStr(TTipoNavegacao value);
bool TryStrToTipoNavegacao(std::string_view text, TTipoNavegacao& value);
TTipoNavegacao StrToTipoNavegacao(std::string_view text);

enum TindIEDest : uint8_t {
  inContribuinte,
  inIsento,
  inNaoContribuinte,
};

// The codes have a gap: inNaoContribuinte is ordinal 2 and writes "9", so neither a cast nor
// adding one works for all three values.
inline constexpr auto kIndIEDestCodes = MakeEnumCodes<TindIEDest>("TindIEDest", {"1", "2", "9"});
std::string indIEDestToStr(TindIEDest value);
bool TryStrToindIEDest(std::string_view text, TindIEDest& value);
TindIEDest StrToindIEDest(std::string_view text);

enum TRegTribISSQN : uint8_t {
  RTISSMicroempresaMunicipal,
  RTISSEstimativa,
  RTISSSociedadeProfissionais,
  RTISSCooperativa,
  RTISSMEI,
  RTISSMEEPP,
  RTISSNenhum,
};

// RTISSNenhum comes last with ordinal 6 but writes "0", while ordinal 0 is
// RTISSMicroempresaMunicipal and writes "1". A zeroed variable therefore names a regime and does
// not mean "none".
inline constexpr auto kRegTribISSQNCodes = MakeEnumCodes<TRegTribISSQN>("TRegTribISSQN", {"1", "2", "3", "4", "5", "6", "0"});
std::string RegTribISSQNToStr(TRegTribISSQN value);
bool TryStrToRegTribISSQN(std::string_view text, TRegTribISSQN& value);
TRegTribISSQN StrToRegTribISSQN(std::string_view text);

enum TindIncentivo : uint8_t {
  iiSim,
  iiNao,
};

// No is written "2" here and not "0" as in TIndicador, so the two tables cannot stand in for each
// other.
inline constexpr auto kIndIncentivoCodes = MakeEnumCodes<TindIncentivo>("TindIncentivo", {"1", "2"});
std::string indIncentivoToStr(TindIncentivo value);
bool TryStrToindIncentivo(std::string_view text, TindIncentivo& value);
TindIncentivo StrToindIncentivo(std::string_view text);

enum TtpNFDebito : uint8_t {
  tdNenhum,
  tdTransferenciaCreditoCooperativa,
  tdAnulacao,
  tdDebitosNaoProcessadas,
  tdMultaJuros,
  tdTransferenciaCreditoSucessao,
  tdPagamentoAntecipado,
  tdPerdaEmEstoque,
  tdDesenquadramentodoSN,
  tdRetornoRecusaParcial,
};

// Row 0 is the empty code, so for the rest the ordinal equals the number: tdMultaJuros is 4 and
// writes "04". The leading zero is required when reading.
inline constexpr auto kTpNFDebitoCodes = MakeEnumCodes<TtpNFDebito>("TtpNFDebito", {"", "01", "02", "03", "04", "05", "06", "07", "08", "09"});
std::string tpNFDebitoToStr(TtpNFDebito value);
TtpNFDebito StrTotpNFDebito(std::string_view text);

// Uses the tc prefix, as TTipoCarroceria does. Similar kinds also have other numbers than in
// TtpNFDebito: tcMultaJuros writes "01" and tdMultaJuros writes "04".
enum TtpNFCredito : uint8_t {
  tcNenhum,
  tcMultaJuros,
  tcApropriacaoCreditoPresumido,
  tcRetorno,
  tcReducaoValores,
  tcTransferenciaCreditoSucessao,
  tcRetornoRecusaParcial,
};

inline constexpr auto kTpNFCreditoCodes = MakeEnumCodes<TtpNFCredito>("TtpNFCredito", {"", "01", "02", "03", "04", "05", "06"});
std::string tpNFCreditoToStr(TtpNFCredito value);
TtpNFCredito StrTotpNFCredito(std::string_view text);

enum TtpEnteGov : uint8_t {
  tcgNenhum,
  tcgUniao,
  tcgEstados,
  tcgDistritoFederal,
  tcgMunicipios,
  tcgConsorcioPublico,
  tcgComiteGestorIBS,
};

inline constexpr auto kTpEnteGovCodes = MakeEnumCodes<TtpEnteGov>("TtpEnteGov", {"", "1", "2", "3", "4", "5", "6"});
std::string tpEnteGovToStr(TtpEnteGov value);
bool TryStrTotpEnteGov(std::string_view text, TtpEnteGov& value);
TtpEnteGov StrTotpEnteGov(std::string_view text);

enum TtpOperGov : uint8_t {
  togNenhum,
  togFornecimento,
  togRecebimentoPag,
  togFornecimentoPagRealizado,
  togRecebimentoPagFornecPosterior,
};

// togNenhum writes an empty string, so a writer that must leave the tag out can test either the
// value or the text.
inline constexpr auto kTpOperGovCodes = MakeEnumCodes<TtpOperGov>("TtpOperGov", {"", "1", "2", "3", "4"});
std::string tpOperGovToStr(TtpOperGov value);
bool TryStrTotpOperGov(std::string_view text, TtpOperGov& value);
TtpOperGov StrTotpOperGov(std::string_view text);

enum TIndAceitacao : uint8_t {
  iaNaoAceite,
  iaAceite,
};

inline constexpr auto kIndAceitacaoCodes = MakeEnumCodes<TIndAceitacao>("TIndAceitacao", {"0", "1"});
std::string IndAceitacaoToStr(TIndAceitacao value);
bool TryStrToIndAceitacao(std::string_view text, TIndAceitacao& value);
TIndAceitacao StrToIndAceitacao(std::string_view text);

enum TTpCredPresIBSZFM : uint8_t {
  tcpNenhum,
  tcpSemCredito,
  tcpBensConsumoFinal,
  tcpBensCapital,
  tcpBensIntermediarios,
  tcpBensInformaticaOutros,
};

// The empty code pushes the numbers one place up: tcpSemCredito is ordinal 1 and writes "0",
// tcpBensInformaticaOutros is 5 and writes "4". "No credit" is thus a value that gets written,
// different from tcpNenhum, which writes nothing.
inline constexpr auto kTpCredPresIBSZFMCodes = MakeEnumCodes<TTpCredPresIBSZFM>("TTpCredPresIBSZFM", {"", "0", "1", "2", "3", "4"});
std::string TpCredPresIBSZFMToStr(TTpCredPresIBSZFM value);
TTpCredPresIBSZFM StrToTpCredPresIBSZFM(std::string_view text);

enum TtpPagAnt : uint8_t {
  tpaNenhum,
  tpaPagServicoNaoContinuado,
  tpaPagServicoContinuado,
  tpaFornecimentoComPagRealizadoAnteriormente,
};

inline constexpr auto kTpPagAntCodes = MakeEnumCodes<TtpPagAnt>("TtpPagAnt", {"", "1", "2", "3"});
std::string tpPagAntToStr(TtpPagAnt value);
TtpPagAnt StrTotpPagAnt(std::string_view text);

enum TtpALCZFMCBS : uint8_t {
  tpALCZFMCBSnOpInd,
  tpALCZFMCBSOpInd,
};

// Has no empty code, unlike the tables around it: a value-initialised variable writes "1", and
// reading an empty text fails.
inline constexpr auto kTpALCZFMCBSCodes = MakeEnumCodes<TtpALCZFMCBS>("TtpALCZFMCBS", {"1", "2"});
std::string tpALCZFMCBSToStr(TtpALCZFMCBS value);
bool TryStrTotpALCZFMCBS(std::string_view text, TtpALCZFMCBS& value);
TtpALCZFMCBS StrTotpALCZFMCBS(std::string_view text);

enum TtpRegimeIBSCBS : uint8_t {
  trNenhum,
  trSNRegimeRegular,
  trNormalPendenteCRT1SemRegimeRegular,
  trNormalPendenteCRT2SemRegimeRegular,
  trNormalPendenteCRT12RegimeRegular,
};

// trNenhum, with the empty code, is ordinal 0, so the codes "1" to "4" equal their ordinals. The
// tr prefix is also used by TTipoRodado.
inline constexpr auto kTpRegimeIBSCBSCodes = MakeEnumCodes<TtpRegimeIBSCBS>("TtpRegimeIBSCBS", {"", "1", "2", "3", "4"});
std::string tpRegimeIBSCBSToStr(TtpRegimeIBSCBS value);
TtpRegimeIBSCBS StrTotpRegimeIBSCBS(std::string_view text);

enum TindRefPerda : uint8_t {
  irpNenhum,
  irpIBSCBS,
  irpICMS,
  irpIBSCBSICMS,
};

// irpIBSCBSICMS is a code of its own, "3". A test for ICMS has to accept both irpICMS and
// irpIBSCBSICMS.
inline constexpr auto kIndRefPerdaCodes = MakeEnumCodes<TindRefPerda>("TindRefPerda", {"", "1", "2", "3"});
std::string indRefPerdaToStr(TindRefPerda value);
TindRefPerda StrToindRefPerda(std::string_view text);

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
  csosn900,
};

// Ordinals only number the rows: csosn900 is 10 and writes "900". A new code put in numeric order
// shifts the later ordinals, so the list must change together with the enumeration and with the
// group table behind CSOSNIcmsToGrupo.
inline constexpr auto kCSOSNIcmsCodes = MakeEnumCodes<TCSOSNIcms>("TCSOSNIcms", {"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"});
std::string CSOSNIcmsToStr(TCSOSNIcms value);
bool TryStrToCSOSNIcms(std::string_view text, TCSOSNIcms& value);
TCSOSNIcms StrToCSOSNIcms(std::string_view text);

// pisVazio is last, so a value-initialised variable is pis01, a real code. Start from pisVazio
// where "not set" is meant.
enum TCSTPis : uint8_t {
  pis01,
  pis02,
  pis03,
  pis04,
  pis05,
  pis06,
  pis07,
  pis08,
  pis09,
  pis49,
  pis50,
  pis51,
  pis52,
  pis53,
  pis54,
  pis55,
  pis56,
  pis60,
  pis61,
  pis62,
  pis63,
  pis64,
  pis65,
  pis66,
  pis67,
  pis70,
  pis71,
  pis72,
  pis73,
  pis74,
  pis75,
  pis98,
  pis99,
  pisVazio,
};

// The codes jump from "09" to "49", from "56" to "60", from "67" to "70" and from "75" to "98", so
// an ordinal cannot be computed from a code: pis49 is 9 and pis60 is 17. The error for an unknown
// code spells the type as in this string, TCSTPIS.
inline constexpr auto kCSTPISCodes = MakeEnumCodes<TCSTPis>("TCSTPIS", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99", ""});
std::string CSTPISToStr(TCSTPis value);
bool TryStrToCSTPIS(std::string_view text, TCSTPis& value);
TCSTPis StrToCSTPIS(std::string_view text);

// Has the same codes in the same order as TCSTPis but is a type of its own, so a code added to one
// does not appear in the other.
enum TCSTCofins : uint8_t {
  cof01,
  cof02,
  cof03,
  cof04,
  cof05,
  cof06,
  cof07,
  cof08,
  cof09,
  cof49,
  cof50,
  cof51,
  cof52,
  cof53,
  cof54,
  cof55,
  cof56,
  cof60,
  cof61,
  cof62,
  cof63,
  cof64,
  cof65,
  cof66,
  cof67,
  cof70,
  cof71,
  cof72,
  cof73,
  cof74,
  cof75,
  cof98,
  cof99,
  cofVazio,
};

inline constexpr auto kCSTCOFINSCodes = MakeEnumCodes<TCSTCofins>("TCSTCofins", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99", ""});
std::string CSTCOFINSToStr(TCSTCofins value);
bool TryStrToCSTCOFINS(std::string_view text, TCSTCofins& value);
TCSTCofins StrToCSTCOFINS(std::string_view text);

// Here the empty value comes first, unlike in TCSTPis and TCSTCofins: a value-initialised variable
// is cstNenhum. The cst prefix is shared with TCSTIcms, but those names have two digits (cst10)
// and these have three (cst010).
enum TCSTIBSCBS : uint8_t {
  cstNenhum,
  cst000,
  cst010,
  cst011,
  cst200,
  cst220,
  cst221,
  cst222,
  cst400,
  cst410,
  cst510,
  cst515,
  cst550,
  cst620,
  cst800,
  cst810,
  cst811,
  cst820,
  cst830,
};

// "000" is a real code in row 1 and differs from the empty code in row 0. Codes must stay text
// with three digits, since a number would lose the zeros of "010".
inline constexpr auto kCSTIBSCBSCodes = MakeEnumCodes<TCSTIBSCBS>("TCSTIBSCBS", {"", "000", "010", "011", "200", "220", "221", "222", "400", "410", "510", "515", "550", "620", "800", "810", "811", "820", "830"});
std::string CSTIBSCBSToStr(TCSTIBSCBS value);
bool TryStrToCSTIBSCBS(std::string_view text, TCSTIBSCBS& value);
TCSTIBSCBS StrToCSTIBSCBS(std::string_view text);

enum TcCredPres : uint8_t {
  cpNenhum,
  cp01,
  cp02,
  cp03,
  cp04,
  cp05,
  cp06,
  cp07,
  cp08,
  cp09,
  cp10,
  cp11,
  cp12,
  cp13,
};

// Ordinal and number agree because the empty code fills row 0: cp13 is 13 and writes "13", cp01 is
// 1 and writes "01".
inline constexpr auto kCCredPresCodes = MakeEnumCodes<TcCredPres>("TcCredPres", {"", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13"});
std::string cCredPresToStr(TcCredPres value);
bool TryStrTocCredPres(std::string_view text, TcCredPres& value);
TcCredPres StrTocCredPres(std::string_view text);

// Descriptions are for display. They are not codes, and the StrTo routines do not accept them.
std::string ModalToDescricao(TModal value);
std::string UnidMedToDescricao(TUnidMed value);
// ICMSSN group suffix that carries the CSOSN: 101, 102, 201, 202, 500, 900.
std::string CSOSNIcmsToGrupo(TCSOSNIcms value);

// ICMS CST and the ICMS group kinds. The partilha and repasse kinds write their
// plain CST; the reading table holds the group names ("10part", "91" ...).
enum TCSTIcms : uint8_t {
  cstVazio,
  cst00,
  cst10,
  cst20,
  cst30,
  cst40,
  cst41,
  cst45,
  cst50,
  cst51,
  cst60,
  cst70,
  cst80,
  cst81,
  cst90,
  // Writes "90" like cst90, and only the reading name "91" leads back to this value.
  cstICMSOutraUF,
  cstICMSSN,
  cstPart10,
  cstPart90,
  cstRep41,
  cstRep60,
  // From here on values follow neither numeric order nor kind: cst02 is ordinal 21, after cst90 at
  // 14. Compare for equality only, never by range.
  cst02,
  cst15,
  cst53,
  cst61,
  cst01,
  cst12,
  cst13,
  cst14,
  cst21,
  cst72,
  cst73,
  cst74,
  // Stands apart from the other two partilha kinds: cstPart10 and cstPart90 are 17 and 18, this
  // one is 33. A test for partilha has to name all three.
  cstPart20,
  cstICMSPrevisto,
};

// Writing table, in which codes may repeat because a value finds its row by ordinal. "10", "20",
// "41" and "60" occur twice and "90" three times, so a search here would stop at the first row and
// miss the partilha and repasse kinds.
inline constexpr auto kCSTICMSCodes = MakeEnumCodes<TCSTIcms>("TCSTIcms", {"", "00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90", "90", "SN", "10", "90", "41", "60", "02", "15", "53", "61", "01", "12", "13", "14", "21", "72", "73", "74", "20", "IP"});
// Reading table with the same 35 rows, where the repeated codes are replaced by distinct names, so
// that each row can be found. A new value needs an entry at the same position in both tables and
// in the descriptions.
inline constexpr auto kCSTICMSLeitura = MakeEnumCodes<TCSTIcms>("TCSTIcms", {"", "00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90", "91", "SN", "10part", "90part", "41rep", "60rep", "02", "15", "53", "61", "01", "12", "13", "14", "21", "72", "73", "74", "20part", "IP"});
std::string CSTICMSToStr(TCSTIcms value);
bool TryStrToCSTICMS(std::string_view text, TCSTIcms& value);
TCSTIcms StrToCSTICMS(std::string_view text);
std::string CSTICMSToDescricao(TCSTIcms value);

// Event types of every document family with their six-digit codes. Some codes
// belong to two values of different families: a code is turned back into a
// value only through the converter of its family (StrToTpEventoDFe).
enum TFiscTipoEvento : uint8_t {
  // Ordinal 0, so a value-initialised event type is this one. It writes "-99999" and not an empty
  // string, so test the value and not the length of the code.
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
  // Has the code of teEncerramento, "110112", although the two are different events. Compare
  // values, not codes, to tell them apart.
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
  teSolicEstornoApropCredPres,
};

// Seven codes occur twice: "110112", "110115", "110116", "110117", "240140", "240150" and
// "240170". Writing is not affected, since each value has its own row. StrTo or TryStrTo on this
// table would always give the first holder, so "110115" would come back as teNaoEmbarque and never
// as teInclusaoDFe.
inline constexpr auto kTipoEventoCodes = MakeEnumCodes<TFiscTipoEvento>("TFiscTipoEvento", {"-99999", "110110", "110111", "210200", "210210", "210220", "210240", "110112", "110113", "110114", "110160", "310620", "510620", "110140", "610600", "610501", "610550", "610601", "610611", "990900", "111500", "111501", "111502", "111503", "411500", "411501", "411502", "411503", "610500", "990910", "000000", "610610", "610110", "110170", "310610", "110115", "310611", "610614", "610510", "610514", "610554", "610615", "790700", "240130", "240131", "240140", "240150", "240160", "240170", "440130", "440140", "440150", "440160", "110112", "110116", "110180", "110181", "110115", "240140", "240150", "240170", "110116", "110117", "310112", "110130", "110131", "110150", "610130", "610131", "110117", "110118", "610111", "110190", "110191", "110192", "110193", "110750", "110751", "510630", "110001", "112110", "112120", "112130", "112140", "211110", "211120", "211124", "211128", "211130", "211140", "211150", "212110", "212120", "112150", "110300", "110301", "211310", "112320", "211111"});
std::string TipoEventoToStr(TFiscTipoEvento value);
// Short name: the value name without its "te" (four differ).
std::string TipoEventoToNome(TFiscTipoEvento value);

// StrToSchemaDFe casts the position in its list of names to this type, so a new value needs its
// name at the same position there.
enum TSchemaDFe : uint8_t {
  schresNFe,
  schresEvento,
  schprocNFe,
  schprocEventoNFe,
  schresCTe,
  schprocCTe,
  schprocCTeOS,
  schprocEventoCTe,
  schresMDFe,
  schprocMDFe,
  schprocEventoMDFe,
  schresBPe,
  schprocBPe,
  schprocEventoBPe,
  schprocGTVe,
  schprocCTeSimp,
};

// Schema kind of a schema or file name ("resNFe_v1.01.xsd" -> schresNFe); raises
// EFiscException '"schX" não é um valor TSchemaDFe válido.' when unknown.
TSchemaDFe StrToSchemaDFe(std::string_view text);

// Ordinals are not the model numbers of the documents: mdfNFe is 10 here, while the NF-e is model
// 55. They must not be written to a file as the model.
enum TModelosDFe : uint8_t {
  mdfBPe,
  mdfBPeTM,
  mdfBPeTA,
  mdfCTe,
  mdfCTeOS,
  mdfCTeSimp,
  mdfGTVe,
  mdfNF3e,
  mdfNFAg,
  mdfNFCom,
  mdfNFe,
  mdfNFeABI,
  mdfNFCe,
  mdfNFGas,
};

// Uses the ta prefix of TFiscTipoAmbiente, and taSempre is 0 like taProducao. Once converted to
// integers the two cannot be told apart.
enum TFiscTagAssinatura : uint8_t {
  taSempre,
  taNunca,
  taSomenteSeAssinada,
  taSomenteParaNaoAssinada,
};

enum TPosRecibo : uint8_t {
  prCabecalho,
  prRodape,
  prEsquerda,
};

enum TPosReciboLayout : uint8_t {
  prlPadrao,
  prlBarra,
};

// fggNunca is ordinal 0 and thus the value of a setting that was only value-initialised.
enum TGerargIBSCBSEgTribSN : uint8_t {
  fggNunca,
  fggSempre,
  fggPelasRegrasNT,
  fggSomentegIBSCBS,
};

// aotNenhum is ordinal 0, so keep it first: a value-initialised variable then names neither the
// key list nor the XML download.
enum TFiscObterTipo : uint8_t {
  aotNenhum,
  aotListaChaves,
  aotDownloadXml,
};

// The registry of event-code converters per document family lives in
// dfe/events/event_registry.h (it gives TFiscTipoEvento ordinals).

}  // namespace quinvo::dfe
