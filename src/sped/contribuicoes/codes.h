/*
 * Declares the coded values of the file and the functions that turn them into text. The ordinal of
 * a member is what links the two: the conversions cast a member to its number and use that as an
 * index into a list of codes, or write the number itself. Inserting, removing or reordering
 * members therefore changes what is written unless the matching list changes with them. A member
 * cast from an unchecked number can fall outside its enumeration, and the result then depends on
 * the conversion: an error, the number or an empty field.
 */
#pragma once
// Vocabulary of the PIS/COFINS bookkeeping file: the enumerations of its coded
// fields, the opening register every block shares and the conversions from a
// member to the code the layout prescribes. Register tables name a
// conversion with "c:Name"; FindConversion looks it up.
#include <cstdint>
#include <string>
#include <string_view>

#include "sped/contribuicoes/cst.h"
#include "sped/txt/registers.h"

namespace quinvo::sped::contribuicoes {

// Ordinals run from 0 to 6 and are also what Context stores as the layout version, so a new
// version belongs at the end.
enum class TFiscVersaoLeiauteSPEDContribuicoes : uint8_t {
  vlVersao100, vlVersao101, vlVersao200, vlVersao201, vlVersao202, vlVersao310, vlVersao320
};
using TFiscCodVer = TFiscVersaoLeiauteSPEDContribuicoes;
// Written as the ordinal: 0 says the block has data, 1 that it has none.
enum class TFiscIndMov : uint8_t { imComDados, imSemDados };
enum class TFiscTipoEscrit : uint8_t { tpEscrOriginal, tpEscrRetificadora };
// indNenhum stands for no special situation and gives an empty field.
enum class TFiscIndSitEsp : uint8_t {
  indSitAbertura, indSitCisao, indSitFusao, indSitIncorporacao, indSitEncerramento, indNenhum
};
// The first six give 00 to 05; indNatPJNenhum gives an empty field.
enum class TFiscIndNatPJ : uint8_t {
  indNatPJSocEmpresariaGeral, indNatPJSocCooperativa, indNatPJEntExclusivaFolhaSal,
  indNatPJSocEmpresariaGeralSCP, indNatPJSocCooperativaSCP, indNatPJSocContaParticante, indNatPJNenhum
};
// The first five give their ordinal, but indAtivoOutros, ordinal 5, gives 9.
enum class TFiscIndAtiv : uint8_t {
  indAtivIndustrial, indAtivPrestadorServico, indAtivComercio, indAtivoFincanceira, indAtivoImobiliaria,
  indAtivoOutros
};
// Codes start at 1, one above the ordinal: codEscrOpIncAmbos is 2 and gives 3.
enum class TFiscCodIncTrib : uint8_t { codEscrOpIncNaoCumulativo, codEscrOpIncCumulativo, codEscrOpIncAmbos };
enum class TFiscIndAproCred : uint8_t { indMetodoApropriacaoDireta, indMetodoDeRateioProporcional };
enum class TFiscCodTipoCont : uint8_t { codIndTipoConExclAliqBasica, codIndTipoAliqEspecificas };
// The codes are 1, 2 and 9, so codRegimeCompetEscritDetalhada, ordinal 2, gives 9.
enum class TFiscIndRegCum : uint8_t {
  codRegimeCaixa, codRegimeCompetEscritConsolidada, codRegimeCompetEscritDetalhada
};
// Ordinals 0 to 10 give the same number in two digits; tiOutras, ordinal 11, jumps to 99.
enum class TFiscTipoItem : uint8_t {
  tiMercadoriaRevenda, tiMateriaPrima, tiEmbalagem, tiProdutoProcesso, tiProdutoAcabado, tiSubproduto,
  tiProdutoIntermediario, tiMaterialConsumo, tiAtivoImobilizado, tiServicos, tiOutrosInsumos, tiOutras
};
// The code of tpSemPagamento depends on the period: 9 before July 2012 and 2 from then on.
// tpNenhum gives an empty field.
enum class TFiscIndPgto : uint8_t { tpVista, tpPrazo, tpSemPagamento, tpNenhum };
enum class TFiscIndTipoOper : uint8_t { tpEntradaAquisicao, tpSaidaPrestacao };
enum class TFiscEmitente : uint8_t { edEmissaoPropria, edTerceiros };
// The order follows the numbering in force since July 2012, where ordinals 0 to 4 are their own
// codes. tfSemCobrancaFrete gives 9 and tfNenhum an empty field.
enum class TFiscIndFrt : uint8_t {
  tfPorContaEmitente, tfPorContaDestinatario, tfPorContaTerceiros, tfProprioPorContaEmitente,
  tfProprioPorContaDestinatario, tfSemCobrancaFrete, tfNenhum
};
// The codes have gaps: 1, 3 and 9 in this order, and an empty field for opNenhum.
enum class TFiscOrigemProcesso : uint8_t { opJusticaFederal, opSecexRFB, opOutros, opNenhum };
enum class TFiscDoctoImporta : uint8_t { diImportacao, diSimplificadaImport };
enum class TFiscIndMovFisica : uint8_t { mfSim, mfNao };
enum class TFiscApuracaoIPI : uint8_t { iaMensal, iaDecendial, iaVazio };
// The ordinal itself, in two digits, is the code, as no list stands between them: sdfCancelado
// gives 02 and sdfEspecial 08. A member inserted in the middle would silently renumber those after
// it.
enum class TFiscCodSit : uint8_t {
  sdfRegular, sdfExtRegular, sdfCancelado, sdfExtCancelado, sdfDenegado, sdfInutilizado, sdfComplementar,
  sdfExtComplementar, sdfEspecial
};
// A shortened set whose codes skip numbers: the first member gives 01, the second 06, and
// stpiscofinsNenhum an empty field.
enum class TFiscCstPisCofins : uint8_t {
  stpiscofinsOperTribuComAliqBasica, stpiscofinsOperTribuAliqZero, stpiscofinsOperIsentaContribuicao,
  stpiscofinsOperSemIncidenciaContribuicao, stpiscofinsOperComSuspensaoContribuicao,
  stpiscofinsOutrasOperacoesSaida, stpiscofinsOutrasDespesas, stpiscofinsNenhum
};
// Written as the ordinal, 0 to 2, without a list of codes.
enum class TFiscIndTpOperacaoReceita : uint8_t {
  indRepCustosDespesasEncargos, indRepReceitaAuferida, indRepReceitaNaoAuferida
};
// bccVazio has to stay at 0, because the conversion treats that ordinal as an empty field. The
// others are their own two-digit codes, up to 18 for bccEstoqueAberturaBens.
enum class TFiscNatBcCred : uint8_t {
  bccVazio, bccAqBensRevenda, bccAqBensUtiComoInsumo, bccAqServUtiComoInsumo, bccEnergiaEletricaTermica,
  bccAluguelPredios, bccAluguelMaqEquipamentos, bccArmazenagemMercadoria, bccConArrendamentoMercantil,
  bccMaqCredDepreciacao, bccMaqCredAquisicao, bccAmortizacaoDepreciacaoImoveis, bccDevolucaoSujeita,
  bccOutrasOpeComDirCredito, bccAtTransporteSubcontratacao, bccAtImobCustoIncorrido, bccAtImobCustoOrcado,
  bccAtPresServ, bccEstoqueAberturaBens
};
// opcVazio gives an empty field, the other two 0 and 1.
enum class TFiscIndOrigCred : uint8_t { opcMercadoInterno, opcImportacao, opcVazio };
enum class TFiscIndOper : uint8_t { itoContratado, itoPrestado };
enum class TFiscIndEmit : uint8_t { iedfProprio, iedfTerceiro };
enum class TFiscNaturezaFrtContratado : uint8_t {
  nfcVendaOnusEstVendedor, nfcVendaOnusAdquirente, nfcCompraGeraCred, nfcCompraNaoGeraCred, nfcTransfAcabadosPJ,
  nfcTransfNaoAcabadosPJ, nfcOutras
};
enum class TFiscIndRec : uint8_t {
  irPropServPrestados, irPropCobDebitos, irPropServPrePagAnterior, irPropServPrePagAtual, irPropServOutrosComunicacao,
  irCFaturamento, irServAFaturar, irNaoAcumulativa, irTerceiros, irOutras
};
enum class TFiscLocalExecServico : uint8_t { lesExecutPais, lesExecutExterior };
enum class TFiscIndEscrituracao : uint8_t { IndEscriConsolidado, IndEscriIndividualizado };
// The first five give 01 to 05; ncgOutras gives 09.
enum class TFiscNaturezaConta : uint8_t { ncgAtivo, ncgPassivo, ncgLiquido, ncgResultado, ncgCompensacao, ncgOutras };
// Written as letters: S for the synthetic account, A for the analytic one.
enum class TFiscIndCTA : uint8_t { indCTASintetica, indCTAnalitica };
// The member for no table holds ordinal 0 and gives an empty field, so that the remaining ordinals
// match their table numbers, 01 to 12.
enum class TFiscIndCodIncidencia : uint8_t {
  codIndiTabNaoTem, codIndTabI, codIndTabII, codIndTabIII, codIndTabIV, codIndTabV, codIndTabVI, codIndTabVII,
  codIndTabVIII, codIndTabIX, codIndTabX, codIndTabXI, codIndiTabXII
};
// The codes are 00, 02 and 99, and an outside value raises.
enum class TFiscCodSitF : uint8_t { csffRegular, csfCancelado, csfOutros };
// The codes come in pairs: 01 and 02, 21 and 25, 41 and 42, in member order.
enum class TFiscTabCodAjBaseCalcContrib : uint8_t {
  tcaVendasCanceladas, tcaDevolucoesVendas, tcaICMSaRecolher, tcaICMSDestacado, tcaOutrVlrsDecJudicial,
  tcaOutrVlrsSemDecJudicial
};
enum class TFiscIndicadorApropAjuste : uint8_t { iaaRefPisCofins, iaaUnicaPISPasep, iaaRefUnicaCofins };
enum class TFiscIndAJ : uint8_t { indAjReducao, indAjAcressimo };
// The first twelve give 01 to 12; codAjIcmsDestDFCompl, the thirteenth, gives 25.
enum class TFiscCodAj : uint8_t {
  codAjAcaoJudicial, codAjProAdministrativo, codAjLegTributaria, codAjEspRTI, codAjOutrasSituacaoes, codAjEstorno,
  codAjCPRBAdocaoRegCaixa, codAjCPRBDiferValRecPer, codAjCPRBAdicValDifPerAnt, codAjLCP224Isencao,
  codAjLCP224AliqZero, codAjLCP224ConcesCredTrib, codAjIcmsDestDFCompl
};
// itcOutras, ordinal 6, gives 99 instead of 07.
enum class TFiscIndTipCoop : uint8_t {
  itcProdAgropecuaria, itcConsumo, itcCredito, itcEletRural, itcTransCargas, itcMedicos, itcOutras
};
// Codes go by group: 01 to 04 non-cumulative, 31 and 32 for substitution, 51 to 54 cumulative, 70
// to 72 and finally 99. A member added to a group shifts the ordinals after it.
enum class TFiscCodCont : uint8_t {
  ccNaoAcumAliqBasica, ccNaoAcumAliqDiferenciada, ccNaoAcumAliqUnidProduto, ccNaoAcumAliqBasicaAtivImobiliaria,
  ccApuradaPorST, ccApuradaPorSTManaus, ccAcumAliqBasica, ccAcumAliqDiferenciada, ccAcumAliqUnidProduto,
  ccAcumAliqBasicaAtivImobiliaria, ccApuradaAtivImobiliaria, ccApuradaSCPNaoCumulativa, ccApuradaSCPCumulativa,
  ccPISPasepSalarios
};
// Code 02 is not used: iocInstalacoes, ordinal 1, gives 03, and iocOutros gives 99.
enum class TFiscIdentBemImob : uint8_t {
  iocEdificacoesBenfeitorias, iocInstalacoes, iocMaquinas, iocEquipamentos, iocVeiculos, iocOutros
};
enum class TFiscIndUtilBemImob : uint8_t {
  ubiProducaoBensDestinadosVenda, ubiPrestacaoServicos, ubiLocacaoTerceiros, ubiOutros
};
// The order is that of the codes, not of the number of months: inr6Meses comes after inr48Meses
// and gives 5, while inrOutra gives 9.
enum class TFiscIndNrParc : uint8_t { inrIntegral, inr12Meses, inr24Meses, inr48Meses, inr6Meses, inrOutra };
enum class TFiscInd_Rec : uint8_t {
  crCliente, crAdministradora, crTituloDeCredito, crDocumentoFiscal, crItemVendido, crOutros
};
// The first five give 01 to 05; indOutrasRetencoes gives 99.
enum class TFiscIndNatRetFonte : uint8_t {
  indRetOrgAutarquiasFundFederais, indRetEntAdmPublicaFederal, indRetPesJuridicasDireitoPri,
  indRecolhimentoSociedadeCoop, indRetFabricanteMaqVeiculos, indOutrasRetencoes
};
enum class TFiscIndOrigemDiversas : uint8_t {
  indCredPreMed, indCredAdmRegCumulativoBeb, indContribSTZFM, indSTNaoOCFatoGeradorPres, indOutrasDeducoes
};
enum class TFiscIndNatDeducao : uint8_t { indNaoAcumulativa, indAcumulativa };
// Three groups in sequence, with prefixes ccRTMI, ccRNTMI and ccRE, which give codes in the 100s,
// 200s and 300s. The groups differ in length, 9, 8 and 9 members, so the same kind of credit is
// not at a fixed distance from one group to the next.
enum class TFiscCodCred : uint8_t {
  ccRTMIAliqBasica, ccRTMIAliqDiferenciada, ccRTMIAliqUnidProduto, ccRTMIEstAbertura, ccRTMIAquiEmbalagem,
  ccRTMIPreAgroindustria, ccRTMIImportacao, ccRTMIAtivImobiliaria, ccRTMIOutros, ccRNTMIAliqBasica,
  ccRNTMIAliqDiferenciada, ccRNTMIAliqUnidProduto, ccRNTMIEstAbertura, ccRNTMIAquiEmbalagem,
  ccRNTMIPreAgroindustria, ccRNTMIImportacao, ccRNTMIOutros, ccREAliqBasica, ccREAliqDiferenciada,
  ccREAliqUnidProduto, ccREEstAbertura, ccREAquiEmbalagem, ccREPreAgroindustria, ccREPreAgroindustriaPCR,
  ccREImportacao, ccREOutros
};
enum class TFiscIndCredOri : uint8_t { icoOperProprias, icoEvenFusaoCisao };
enum class TFiscIndDescCred : uint8_t { idcTotal, idcParcial };
enum class TFiscNatCredDesc : uint8_t { ncdAliqBasica, ncdAliqDiferenciada, ncdAliqUnidProduto, ncdPresAgroindustria };

// The opening register of every block (0001, A001, ... 9001): whether the
// block carries data, written as the member's ordinal.
struct TOpenBlocos {
  // Starts as with data, so a block that has none must set imSemDados itself.
  TFiscIndMov IND_MOV = TFiscIndMov::imComDados;
};
// The field list that goes with TOpenBlocos: a register such as TRegistroP001 is built from the
// two together, so a field added to one has to be added to the other.
#define QUINVO_EPC_OPEN(F) F(TFiscIndMov, IND_MOV, "n")

// The central conversions: the code text of a member (an empty code is an
// empty field). CodigoCodVer and the ones marked raise for a value outside
// their enumeration.
std::string CodigoCodVer(TFiscVersaoLeiauteSPEDContribuicoes v);
std::string CodigoCodSit(TFiscCodSit v);
std::string CodigoOrigemProcesso(TFiscOrigemProcesso v);
std::string CodigoCstPis(TFiscCstPis v);
std::string CodigoCstCofins(TFiscCstCofins v);
std::string CodigoCstPisCofins(TFiscCstPisCofins v);
std::string CodigoCstIcms(TFiscCstIcms v);
std::string CodigoCstIpi(TFiscCstIpi v);
std::string CodigoIndTipoOper(TFiscIndTipoOper v);
// Uses the numbering since July 2012 whatever the period, as it receives no date; the conversion
// named IndFrtD is the one that looks at the period.
std::string CodigoIndFrt(TFiscIndFrt v);
std::string CodigoNatBcCred(TFiscNatBcCred v);
std::string CodigoIndOrigCred(TFiscIndOrigCred v);
// The valid ordinals are 0 to 2; a value cast from 3 raises.
std::string CodigoCodSitF(TFiscCodSitF v);  // raises outside the enumeration
std::string CodigoIndTpOperacaoReceita(TFiscIndTpOperacaoReceita v);
std::string CodigoIndAJ(TFiscIndAJ v);
std::string CodigoCodCont(TFiscCodCont v);                                  // raises
std::string CodigoIndTipCoop(TFiscIndTipCoop v);                            // raises
std::string CodigoCodAj(TFiscCodAj v);                                      // raises
std::string CodigoTabCodAjBaseCalcContrib(TFiscTabCodAjBaseCalcContrib v);  // raises
std::string CodigoIndicadorApropAjuste(TFiscIndicadorApropAjuste v);        // raises
std::string CodigoIdentBemImob(TFiscIdentBemImob v);
std::string CodigoIndUtilBemImob(TFiscIndUtilBemImob v);
std::string CodigoIndNrParc(TFiscIndNrParc v);

// The conversion a register table names ("c:CodSit"); null for an unknown name.
Conversion FindConversion(std::string_view name);

// The context a line is built in: the period and the layout version.
LineContext Context(const Date& dt_ini, const Date& dt_fin, TFiscVersaoLeiauteSPEDContribuicoes ver);

}  // namespace quinvo::sped::contribuicoes
