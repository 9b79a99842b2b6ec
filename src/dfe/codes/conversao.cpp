/*
 * Turns the enumerations of the electronic fiscal documents into their XML codes and back, and
 * into readable texts, mostly by forwarding each routine to a compile-time table. The code tables
 * come from the header, while the tables of descriptions, names and groups sit here in unnamed
 * namespaces and are reached only through the routines below them. Writing picks the row at the
 * value's ordinal; reading walks the rows until a code equals the text. StrToSchemaDFe works
 * differently: it first cuts a schema file name down to its stem and then compares it with a plain
 * list. Nothing is changed at run time, so the routines need no order of calls.
 */
#include "dfe/codes/conversao.h"


namespace quinvo::dfe {

// The ordinal is the row index, so nothing is searched: tiNFCe is 4 and takes the code of row 4,
// "4". A value cast from a number past the last row, such as 7, gives an empty string and no
// error, so a caller that must not write an empty tag has to test for it.
std::string TipoImpressaoToStr(TFiscTipoImpressao value) { return kTipoImpressaoCodes.ToStr(value); }
// Test the result before using value: after a failure it still holds whatever the caller put
// there. Both "7" and " 1" fail, the first because the codes end at "6", the second because the
// blank counts as part of the text.
bool TryStrToTipoImpressao(std::string_view text, TFiscTipoImpressao& value) { return kTipoImpressaoCodes.TryStrTo(text, value); }
// Searches the same rows as the Try form, so both accept exactly the same texts and differ only in
// how an unknown one is reported.
TFiscTipoImpressao StrToTipoImpressao(std::string_view text) { return kTipoImpressaoCodes.StrTo(text); }

std::string TipoEmissaoToStr(TFiscTipoEmissao value) { return kTipoEmissaoCodes.ToStr(value); }
bool TryStrToTipoEmissao(std::string_view text, TFiscTipoEmissao& value) { return kTipoEmissaoCodes.TryStrTo(text, value); }
// Codes start at "1" and ordinals at 0, so the row found is one below the number read: "9" stands
// in row 8 and gives teOffLine. Casting the parsed number to the enumeration would land one value
// too far.
TFiscTipoEmissao StrToTipoEmissao(std::string_view text) { return kTipoEmissaoCodes.StrTo(text); }

std::string TipoAmbienteToStr(TFiscTipoAmbiente value) { return kTipoAmbienteCodes.ToStr(value); }
bool TryStrToTipoAmbiente(std::string_view text, TFiscTipoAmbiente& value) { return kTipoAmbienteCodes.TryStrTo(text, value); }
// An empty text raises here. It does not fall back to the first value, which would be taProducao.
TFiscTipoAmbiente StrToTipoAmbiente(std::string_view text) { return kTipoAmbienteCodes.StrTo(text); }

std::string ProcessoEmissaoToStr(TFiscProcessoEmissao value) { return kProcessoEmissaoCodes.ToStr(value); }
bool TryStrToProcessoEmissao(std::string_view text, TFiscProcessoEmissao& value) { return kProcessoEmissaoCodes.TryStrTo(text, value); }
TFiscProcessoEmissao StrToProcessoEmissao(std::string_view text) { return kProcessoEmissaoCodes.StrTo(text); }

std::string ModalToStr(TModal value) { return kModalCodes.ToStr(value); }
bool TryStrToModal(std::string_view text, TModal& value) { return kModalCodes.TryStrTo(text, value); }
// The codes have two digits, so "1" differs in length from "01" and raises. A modal held as a
// number must be padded with a zero before it is passed.
TModal StrToModal(std::string_view text) { return kModalCodes.StrTo(text); }

std::string IndicadorToStr(TIndicador value) { return kIndicadorCodes.ToStr(value); }
bool TryStrToIndicador(std::string_view text, TIndicador& value) { return kIndicadorCodes.TryStrTo(text, value); }
// Compare the result with tiSim and do not use it as a condition: "1" gives tiSim, whose ordinal
// is 0 and which therefore converts to false.
TIndicador StrToIndicador(std::string_view text) { return kIndicadorCodes.StrTo(text); }

std::string IndicadorExToStr(TIndicadorEx value) { return kIndicadorExCodes.ToStr(value); }
// An empty text is a known code here: it matches row 0 and gives tieNenhum with a true result,
// whereas TryStrToIndicador returns false for it.
bool TryStrToIndicadorEx(std::string_view text, TIndicadorEx& value) { return kIndicadorExCodes.TryStrTo(text, value); }
TIndicadorEx StrToIndicadorEx(std::string_view text) { return kIndicadorExCodes.StrTo(text); }

bool TryStrToSituacaoDFe(std::string_view text, TSituacaoDFe& value) { return kSituacaoDFeCodes.TryStrTo(text, value); }
TSituacaoDFe StrToSituacaoDFe(std::string_view text) { return kSituacaoDFeCodes.StrTo(text); }

std::string TipoNFeToStr(TTipoNFe value) { return kTipoNFeCodes.ToStr(value); }
bool TryStrToTipoNFe(std::string_view text, TTipoNFe& value) { return kTipoNFeCodes.TryStrTo(text, value); }
TTipoNFe StrToTipoNFe(std::string_view text) { return kTipoNFeCodes.StrTo(text); }

std::string OrigemMercadoriaToStr(TOrigemMercadoria value) { return kOrigemMercadoriaCodes.ToStr(value); }
bool TryStrToOrigemMercadoria(std::string_view text, TOrigemMercadoria& value) { return kOrigemMercadoriaCodes.TryStrTo(text, value); }
// An empty text gives oeVazio from the last row, so a caller that passes the content of an empty
// tag gets a value and no exception.
TOrigemMercadoria StrToOrigemMercadoria(std::string_view text) { return kOrigemMercadoriaCodes.StrTo(text); }

std::string TipoRodadoToStr(TTipoRodado value) { return kTipoRodadoCodes.ToStr(value); }
bool TryStrToTipoRodado(std::string_view text, TTipoRodado& value) { return kTipoRodadoCodes.TryStrTo(text, value); }
TTipoRodado StrToTipoRodado(std::string_view text) { return kTipoRodadoCodes.StrTo(text); }

std::string TipoCarroceriaToStr(TTipoCarroceria value) { return kTipoCarroceriaCodes.ToStr(value); }
bool TryStrToTipoCarroceria(std::string_view text, TTipoCarroceria& value) { return kTipoCarroceriaCodes.TryStrTo(text, value); }
TTipoCarroceria StrToTipoCarroceria(std::string_view text) { return kTipoCarroceriaCodes.StrTo(text); }

std::string tpIntegraToStr(TtpIntegra value) { return kTpIntegraCodes.ToStr(value); }
bool TryStrTotpIntegra(std::string_view text, TtpIntegra& value) { return kTpIntegraCodes.TryStrTo(text, value); }
TtpIntegra StrTotpIntegra(std::string_view text) { return kTpIntegraCodes.StrTo(text); }

std::string UnidTranspToStr(TUnidTransp value) { return kUnidTranspCodes.ToStr(value); }
bool TryStrToUnidTransp(std::string_view text, TUnidTransp& value) { return kUnidTranspCodes.TryStrTo(text, value); }
TUnidTransp StrToUnidTransp(std::string_view text) { return kUnidTranspCodes.StrTo(text); }

std::string UnidCargaToStr(TUnidCarga value) { return kUnidCargaCodes.ToStr(value); }
bool TryStrToUnidCarga(std::string_view text, TUnidCarga& value) { return kUnidCargaCodes.TryStrTo(text, value); }
TUnidCarga StrToUnidCarga(std::string_view text) { return kUnidCargaCodes.StrTo(text); }

std::string tpPropToStr(TtpProp value) { return kTpPropCodes.ToStr(value); }
bool TryStrTotpProp(std::string_view text, TtpProp& value) { return kTpPropCodes.TryStrTo(text, value); }
TtpProp StrTotpProp(std::string_view text) { return kTpPropCodes.StrTo(text); }

std::string UnidMedToStr(TUnidMed value) { return kUnidMedCodes.ToStr(value); }
bool TryStrToUnidMed(std::string_view text, TUnidMed& value) { return kUnidMedCodes.TryStrTo(text, value); }
TUnidMed StrToUnidMed(std::string_view text) { return kUnidMedCodes.StrTo(text); }

std::string TipoNavegacaoToStr(TTipoNavegacao value) { return kTipoNavegacaoCodes.ToStr(value); }
bool TryStrToTipoNavegacao(std::string_view text, TTipoNavegacao& value) { return kTipoNavegacaoCodes.TryStrTo(text, value); }
TTipoNavegacao StrToTipoNavegacao(std::string_view text) { return kTipoNavegacaoCodes.StrTo(text); }

std::string indIEDestToStr(TindIEDest value) { return kIndIEDestCodes.ToStr(value); }
bool TryStrToindIEDest(std::string_view text, TindIEDest& value) { return kIndIEDestCodes.TryStrTo(text, value); }
TindIEDest StrToindIEDest(std::string_view text) { return kIndIEDestCodes.StrTo(text); }

std::string RegTribISSQNToStr(TRegTribISSQN value) { return kRegTribISSQNCodes.ToStr(value); }
bool TryStrToRegTribISSQN(std::string_view text, TRegTribISSQN& value) { return kRegTribISSQNCodes.TryStrTo(text, value); }
// "0" is found in the last row, 6, and gives RTISSNenhum, while "1" is found in row 0. The number
// read is therefore never the ordinal of the result.
TRegTribISSQN StrToRegTribISSQN(std::string_view text) { return kRegTribISSQNCodes.StrTo(text); }

std::string indIncentivoToStr(TindIncentivo value) { return kIndIncentivoCodes.ToStr(value); }
bool TryStrToindIncentivo(std::string_view text, TindIncentivo& value) { return kIndIncentivoCodes.TryStrTo(text, value); }
TindIncentivo StrToindIncentivo(std::string_view text) { return kIndIncentivoCodes.StrTo(text); }

std::string tpNFDebitoToStr(TtpNFDebito value) { return kTpNFDebitoCodes.ToStr(value); }
// There is no Try form for this enumeration, so a caller with doubtful input has to catch
// EFiscException. Empty text is not such a case: row 0 holds the empty code and gives tdNenhum.
TtpNFDebito StrTotpNFDebito(std::string_view text) { return kTpNFDebitoCodes.StrTo(text); }

std::string tpNFCreditoToStr(TtpNFCredito value) { return kTpNFCreditoCodes.ToStr(value); }
TtpNFCredito StrTotpNFCredito(std::string_view text) { return kTpNFCreditoCodes.StrTo(text); }

std::string tpEnteGovToStr(TtpEnteGov value) { return kTpEnteGovCodes.ToStr(value); }
bool TryStrTotpEnteGov(std::string_view text, TtpEnteGov& value) { return kTpEnteGovCodes.TryStrTo(text, value); }
TtpEnteGov StrTotpEnteGov(std::string_view text) { return kTpEnteGovCodes.StrTo(text); }

std::string tpOperGovToStr(TtpOperGov value) { return kTpOperGovCodes.ToStr(value); }
bool TryStrTotpOperGov(std::string_view text, TtpOperGov& value) { return kTpOperGovCodes.TryStrTo(text, value); }
TtpOperGov StrTotpOperGov(std::string_view text) { return kTpOperGovCodes.StrTo(text); }

std::string IndAceitacaoToStr(TIndAceitacao value) { return kIndAceitacaoCodes.ToStr(value); }
bool TryStrToIndAceitacao(std::string_view text, TIndAceitacao& value) { return kIndAceitacaoCodes.TryStrTo(text, value); }
TIndAceitacao StrToIndAceitacao(std::string_view text) { return kIndAceitacaoCodes.StrTo(text); }

std::string TpCredPresIBSZFMToStr(TTpCredPresIBSZFM value) { return kTpCredPresIBSZFMCodes.ToStr(value); }
// Empty text and "0" are separate answers: the first matches row 0 and gives tcpNenhum, the second
// matches row 1 and gives tcpSemCredito. Do not replace an absent code by "0" before calling.
TTpCredPresIBSZFM StrToTpCredPresIBSZFM(std::string_view text) { return kTpCredPresIBSZFMCodes.StrTo(text); }

std::string tpPagAntToStr(TtpPagAnt value) { return kTpPagAntCodes.ToStr(value); }
TtpPagAnt StrTotpPagAnt(std::string_view text) { return kTpPagAntCodes.StrTo(text); }

std::string tpALCZFMCBSToStr(TtpALCZFMCBS value) { return kTpALCZFMCBSCodes.ToStr(value); }
bool TryStrTotpALCZFMCBS(std::string_view text, TtpALCZFMCBS& value) { return kTpALCZFMCBSCodes.TryStrTo(text, value); }
TtpALCZFMCBS StrTotpALCZFMCBS(std::string_view text) { return kTpALCZFMCBSCodes.StrTo(text); }

std::string tpRegimeIBSCBSToStr(TtpRegimeIBSCBS value) { return kTpRegimeIBSCBSCodes.ToStr(value); }
TtpRegimeIBSCBS StrTotpRegimeIBSCBS(std::string_view text) { return kTpRegimeIBSCBSCodes.StrTo(text); }

std::string indRefPerdaToStr(TindRefPerda value) { return kIndRefPerdaCodes.ToStr(value); }
TindRefPerda StrToindRefPerda(std::string_view text) { return kIndRefPerdaCodes.StrTo(text); }

std::string CSOSNIcmsToStr(TCSOSNIcms value) { return kCSOSNIcmsCodes.ToStr(value); }
bool TryStrToCSOSNIcms(std::string_view text, TCSOSNIcms& value) { return kCSOSNIcmsCodes.TryStrTo(text, value); }
// The result is a position and not the code's number: "500" is found in row 9, so csosn500 has
// ordinal 9.
TCSOSNIcms StrToCSOSNIcms(std::string_view text) { return kCSOSNIcmsCodes.StrTo(text); }

std::string CSTPISToStr(TCSTPis value) { return kCSTPISCodes.ToStr(value); }
bool TryStrToCSTPIS(std::string_view text, TCSTPis& value) { return kCSTPISCodes.TryStrTo(text, value); }
// Empty text is compared with the other codes first and then matches the last row, 33, giving
// pisVazio.
TCSTPis StrToCSTPIS(std::string_view text) { return kCSTPISCodes.StrTo(text); }

std::string CSTCOFINSToStr(TCSTCofins value) { return kCSTCOFINSCodes.ToStr(value); }
bool TryStrToCSTCOFINS(std::string_view text, TCSTCofins& value) { return kCSTCOFINSCodes.TryStrTo(text, value); }
TCSTCofins StrToCSTCOFINS(std::string_view text) { return kCSTCOFINSCodes.StrTo(text); }

std::string CSTIBSCBSToStr(TCSTIBSCBS value) { return kCSTIBSCBSCodes.ToStr(value); }
bool TryStrToCSTIBSCBS(std::string_view text, TCSTIBSCBS& value) { return kCSTIBSCBSCodes.TryStrTo(text, value); }
// All three digits count: "000" gives cst000, "0" raises, and an empty text gives cstNenhum.
TCSTIBSCBS StrToCSTIBSCBS(std::string_view text) { return kCSTIBSCBSCodes.StrTo(text); }

std::string cCredPresToStr(TcCredPres value) { return kCCredPresCodes.ToStr(value); }
bool TryStrTocCredPres(std::string_view text, TcCredPres& value) { return kCCredPresCodes.TryStrTo(text, value); }
TcCredPres StrTocCredPres(std::string_view text) { return kCCredPresCodes.StrTo(text); }

namespace {
// MakeEnumTexts fills only the text of each row and leaves the code empty, so these tables serve
// ToText alone; ToStr on them would give an empty string for every value. Texts are tied to values
// by position only. An enumerator inserted in the middle of TModal needs its text at the same
// place here, or each later value takes its neighbour's description.
constexpr auto kModalDescricao = MakeEnumTexts<TModal>({"RODOVIÁRIO", "AÉREO", "AQUAVIÁRIO", "FERROVIÁRIO", "DUTOVIÁRIO", "MULTIMODAL"});
// The texts are not taken from the enumerator names: uUNIDADE gives "UND" and uLITROS gives "LT".
constexpr auto kUnidMedDescricao = MakeEnumTexts<TUnidMed>({"M3", "KG", "TON", "UND", "LT", "MMBTU"});
// Several CSOSN values share one group. Rows 2, 3, 7 and 8 (102, 103, 300 and 400) give "102", and
// rows 5 and 6 (202 and 203) give "202"; the remaining codes name their own group. Row 0,
// csosnVazio, has no group and gives an empty string.
constexpr auto kCSOSNGrupo = MakeEnumTexts<TCSOSNIcms>({"", "101", "102", "102", "201", "202", "202", "102", "102", "500", "900"});
}  // namespace

std::string ModalToDescricao(TModal value) { return kModalDescricao.ToText(value); }
std::string UnidMedToDescricao(TUnidMed value) { return kUnidMedDescricao.ToText(value); }
// The group cannot be turned back into the CSOSN: csosn300 gives "102" here, while CSOSNIcmsToStr
// gives "300". A writer that needs both the group name and the code has to call both routines.
std::string CSOSNIcmsToGrupo(TCSOSNIcms value) { return kCSOSNGrupo.ToText(value); }

namespace {
// Holds one text per value of TCSTIcms, 35 in enumeration order. The number at the start is part
// of the text and not a key: rows 14, 15, 16 and 18 all begin with "90", and row 16 does so
// although cstICMSSN is written as "SN". Rows 25 to 33 hold the bare code without a description.
constexpr auto kCSTICMSDescricao = MakeEnumTexts<TCSTIcms>({
    "VAZIO",
    "00 - TRIBUTAÇÃO NORMAL DO ICMS",
    "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
    "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS",
    "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
    "40 - ICMS ISENÇÃO",
    "41 - ICMS NÃO TRIBUTADO",
    "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO",
    "50 - ICMS SUSPENSÃO",
    "51 - ICMS DIFERIDO",
    "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA",
    "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
    "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST",
    "81 - ICMS DEVIDO À OUTRA UF",
    "90 - ICMS OUTROS",
    "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE",
    "90 - SIMPLES NACIONAL",
    "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA",
    "90 - OUTROS - PARTILHA",
    "41 - NÃO TRIBUTADO - REPASSE",
    "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE",
    "02 - Tributação monofásica própria sobre combustíveis",
    "15 - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis",
    "53 - Tributação monofásica sobre combustíveis com recolhimento diferido",
    "61 - Tributação monofásica sobre combustíveis cobrada anteriormente",
    "01",
    "12",
    "13",
    "14",
    "21",
    "72",
    "73",
    "74",
    "20",
    "IP - Valor do ICMS a incidir no momento do fornecimento futuro."});
}  // namespace

// Several values write the same code, since the XML carries the plain CST. cst90, cstICMSOutraUF
// and cstPart90, for example, all give "90".
std::string CSTICMSToStr(TCSTIcms value) { return kCSTICMSCodes.ToStr(value); }
// Reading goes through a second table in which each code occurs once. In the writing table "10"
// stands in rows 2 and 17, so cstPart10 could never be found there; in the reading table row 17
// holds "10part". As a result, writing and reading back does not restore each value: cstPart10
// writes "10", which reads as cst10.
bool TryStrToCSTICMS(std::string_view text, TCSTIcms& value) { return kCSTICMSLeitura.TryStrTo(text, value); }
// Group names are compared with their letter case, so "10part" gives cstPart10 and "10PART"
// raises.
TCSTIcms StrToCSTICMS(std::string_view text) { return kCSTICMSLeitura.StrTo(text); }
std::string CSTICMSToDescricao(TCSTIcms value) { return kCSTICMSDescricao.ToText(value); }

namespace {
// Holds 99 names in the order of TFiscTipoEvento. The four that leave the naming pattern are
// teCancSubst, named "CancelamentoPorSubstituicao", teVinculoPgto, named "VinculoPagamento", and
// the two values spelled with a small "teautorizado", whose names start with a capital.
constexpr auto kTipoEventoNome = MakeEnumTexts<TFiscTipoEvento>({
    "NaoMapeado",
    "CCe",
    "Cancelamento",
    "ManifDestConfirmacao",
    "ManifDestCiencia",
    "ManifDestDesconhecimento",
    "ManifDestOperNaoRealizada",
    "Encerramento",
    "EPEC",
    "InclusaoCondutor",
    "MultiModal",
    "RegistroPassagem",
    "RegistroPassagemBRId",
    "EPECNFe",
    "RegistroCTe",
    "RegistroPassagemNFeCancelado",
    "RegistroPassagemNFeRFID",
    "CTeCancelado",
    "MDFeCancelado",
    "VistoriaSuframa",
    "PedProrrog1",
    "PedProrrog2",
    "CanPedProrrog1",
    "CanPedProrrog2",
    "EventoFiscoPP1",
    "EventoFiscoPP2",
    "EventoFiscoCPP1",
    "EventoFiscoCPP2",
    "RegistroPassagemNFe",
    "ConfInternalizacao",
    "CTeAutorizado",
    "MDFeAutorizado",
    "PrestDesacordo",
    "GTV",
    "MDFeAutorizado2",
    "NaoEmbarque",
    "MDFeCancelado2",
    "MDFeAutorizadoComCTe",
    "RegPasNfeProMDFe",
    "RegPasNfeProMDFeCte",
    "RegPasAutMDFeComCte",
    "CancelamentoMDFeAutComCTe",
    "AverbacaoExportacao",
    "AutCteComplementar",
    "CancCteComplementar",
    "CTeSubstituicao",
    "CTeAnulacao",
    "LiberacaoEPEC",
    "LiberacaoPrazoCanc",
    "AutorizadoRedespacho",
    "AutorizadoRedespIntermed",
    "AutorizadoSubcontratacao",
    "AutorizadoServMultimodal",
    "CancelamentoPorSubstituicao",
    "AlteracaoPoltrona",
    "ComprEntrega",
    "CancComprEntrega",
    "InclusaoDFe",
    "AutorizadoSubstituicao",
    "AutorizadoAjuste",
    "LiberacaoPrazoCancelado",
    "PagamentoOperacao",
    "ExcessoBagagem",
    "EncerramentoFisco",
    "ComprEntregaNFe",
    "CancComprEntregaNFe",
    "AtorInteressadoNFe",
    "ComprEntregaCTe",
    "CancComprEntregaCTe",
    "ConfirmaServMDFe",
    "AlteracaoPagtoServMDFe",
    "CancPrestDesacordo",
    "InsucessoEntregaCTe",
    "CancInsucessoEntregaCTe",
    "InsucessoEntregaNFe",
    "CancInsucessoEntregaNFe",
    "ConcFinanceira",
    "CancConcFinanceira",
    "RegistroPassagemMDFe",
    "CancGenerico",
    "PagIntegLibCredPresAdq",
    "ImporALCZFM",
    "PerecPerdaRouboFurtoTranspContratFornec",
    "FornecNaoRealizPagAntec",
    "SolicApropCredPres",
    "DestItemConsPessoal",
    "PerecPerdaRouboFurtoTranspContratAqu",
    "AceiteDebitoApuracaoNotaCredito",
    "ImobilizacaoItem",
    "SolicApropCredCombustivel",
    "SolicApropCredBensServicos",
    "ManifPedTransfCredIBSSucessao",
    "ManifPedTransfCredCBSSucessao",
    "AtualizacaoDataPrevisaoEntrega",
    "VinculoPagamento",
    "CancVinculoPgto",
    "ApropCredIndNFeABI",
    "DesfazAlienacNFeABI",
    "SolicEstornoApropCredPres"});
}  // namespace

// The code alone may not tell which event it was: teEncerramento (row 7) and teCancSubst (row 53)
// both give "110112". Keep the value, or the document family, next to the code if it has to be
// read back.
std::string TipoEventoToStr(TFiscTipoEvento value) { return kTipoEventoCodes.ToStr(value); }
// Unlike the codes, the names differ for all values, so this is the form that keeps events with a
// shared code apart in a log or a list.
std::string TipoEventoToNome(TFiscTipoEvento value) { return kTipoEventoNome.ToText(value); }

namespace {
// The position of a name is the ordinal that StrToSchemaDFe returns, so this list must keep the
// order and the length of TSchemaDFe.
constexpr std::string_view kSchemaNomes[] = {"schresNFe", "schresEvento", "schprocNFe", "schprocEventoNFe", "schresCTe", "schprocCTe", "schprocCTeOS", "schprocEventoCTe", "schresMDFe", "schprocMDFe", "schprocEventoMDFe", "schresBPe", "schprocBPe", "schprocEventoBPe", "schprocGTVe", "schprocCTeSimp"};
}  // namespace

// Cuts the name at its first underscore, adds the "sch" prefix if it is absent and looks for the
// whole result. "procCTeOS_v4.00.xsd" becomes "procCTeOS", then "schprocCTeOS", which is position
// 6. Whole names are compared, so it is not taken for schprocCTe at position 5.
TSchemaDFe StrToSchemaDFe(std::string_view text) {
  // Without an underscore find gives npos and substr keeps the whole text. An extension then stays
  // in the name, so "resNFe.xsd" matches nothing and raises; a directory in front of the name has
  // the same effect.
  std::string nome(text.substr(0, text.find('_')));
  // The comparison is valid on short and empty texts too, since position 0 always exists; an empty
  // text becomes "sch" and ends in the exception. The prefix is tested with letter case, although
  // the names are compared without it: "RESNFE_v1" becomes "schRESNFE" and is found.
  if (nome.compare(0, 3, "sch") != 0) nome = "sch" + nome;
  for (std::size_t i = 0; i < std::size(kSchemaNomes); ++i)
    if (SameTextFisc(kSchemaNomes[i], nome)) return static_cast<TSchemaDFe>(i);
  // The message shows the name after cutting and prefixing, not the text passed in: "foo_v1.xsd"
  // is reported as "schfoo".
  throw EFiscException("\"" + nome + "\" não é um valor TSchemaDFe válido.");
}

}  // namespace quinvo::dfe
