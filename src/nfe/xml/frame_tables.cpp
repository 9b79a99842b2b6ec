/*
 * Holds, as constant rows, the field layout of the document's frame: each row ties a model member
 * to its format kind, field id, XML tag, size range, occurrence and description, and a coded field
 * also names its two conversion functions. The rows sit in arrays private to this unit, and the
 * spans at the end, declared in the header, give the writers access to them. Row order is element
 * order, so the writers take the runs in turn and make their own checks between them. Some runs
 * are cut further by the field counts in the header, so adding, moving or removing a row there
 * means adjusting the count too.
 */
#include "nfe/xml/frame_tables.h"

#include "dfe/codes/conversions.h"
#include "nfe/codes/conversions.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe::tables {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcInt;
using dfe::tcStr;
using dfe::grupo::CampoCodigo;
using dfe::grupo::Campo;
using dfe::grupo::TCampo;

namespace {

// Layout numbers that a row takes as its last argument to tie the field to a layout, as idDest
// does with v300 and cIndOp with v400. A row without one names no layout, and any choice by layout
// is then the writer's, who picks the table.
constexpr double v300 = 3.00, v400 = 4.00;
using dfe::tcNumStr;

using I = TIde;
// A run of one field, because the check of cUF has to fall between it and cNF and a row cannot
// hold such a step. Both limits are 2, so 35 is in range and a three-digit code is not.
constexpr TCampo kIdeUFCampos[] = {
    Campo<&I::cUF>(tcInt, "B02", "cUF", 2, 2, 1, "Código IBGE da UF"),
};
// Equal limits make eight characters the only size in range for cNF, whereas natOp may have from 1
// to 60.
constexpr TCampo kIdeCodigoCampos[] = {
    Campo<&I::cNF>(tcInt, "B03", "cNF", 8, 8, 1, "Código do Documento Fiscal"),
    Campo<&I::natOp>(tcStr, "B04", "natOp", 1, 60, 1, "Descrição da Natureza da Operação"),
};
// Kept apart from kIdeNumero so that the writer can leave it out as a whole from layout 4.00 on.
// It is required here, while the same tag in kDetPagCampos is optional.
constexpr TCampo kIdeIndPagCampos[] = {
    CampoCodigo<&I::indPag, &IndicadorPagamentoToStr, &StrToIndicadorPagamento>(tcStr, "B05", "indPag", 1, 1, 1,
                                                                                 "Indicador da forma de pagamento"),
};
// The upper sizes bound the numbers: serie goes up to 999 and nNF up to 999999999. The member
// modelo is written under the tag mod, so search by tag when starting from the XML.
constexpr TCampo kIdeNumeroCampos[] = {
    Campo<&I::modelo>(tcInt, "B06", "mod", 2, 2, 1, "Modelo do Documento Fiscal"),
    Campo<&I::serie>(tcInt, "B07", "serie", 1, 3, 1, "Série do Documento Fiscal"),
    Campo<&I::nNF>(tcInt, "B08", "nNF", 1, 9, 1, "Numero do Documento Fiscal"),
};
// Sizes count the formatted text: a date as yyyy-mm-dd has 10 characters and a time as hh:nn:ss
// has 8, hence the equal limits. hSaiEnt must stay last, because it depends on the date of leaving
// and is the row cut off the end without one.
constexpr TCampo kIdeDatasAnterioresCampos[] = {
    Campo<&I::dEmi>(tcDat, "B09", "dEmi", 10, 10, 1, "Data de emissão"),
    Campo<&I::dSaiEnt>(tcDat, "B10", "dSaiEnt", 10, 10, 0, "Data de saída ou entrada da mercadoria/produto"),
    Campo<&I::hSaiEnt>(dfe::tcHor, "B10a", "hSaiEnt", 8, 8, 0, "Hora de saída ou entrada da mercadoria/produto"),
};
// cMunFG must close the run, since the writer checks it right after; a row added behind it would
// part the check from its field.
constexpr TCampo kIdeTipoCampos[] = {
    Campo<&I::dPrevEntrega>(tcDat, "B09", "dPrevEntrega", 10, 10, 0, "Data de previsão de entrega"),
    CampoCodigo<&I::tpNF, &dfe::TipoNFeToStr, &dfe::StrToTipoNFe>(tcStr, "B11", "tpNF", 1, 1, 1,
                                                                  "Tipo do Documento Fiscal"),
    CampoCodigo<&I::idDest, &DestinoOperacaoToStr, &StrToDestinoOperacao>(tcStr, "B11a", "idDest", 1, 1, 1,
                                                                          "Destino da Operação", v300),
    Campo<&I::cMunFG>(tcInt, "B12", "cMunFG", 7, 7, 1, "Código do Município FG"),
};
// Optional but of fixed size: leaving the code out is in order, while one that is present must
// have seven digits.
constexpr TCampo kIdeMunicipioIBSCampos[] = {
    Campo<&I::cMunFGIBS>(tcInt, "B12a", "cMunFGIBS", 7, 7, 0, "Código do Município de consumo, fato gerador do IBS / CBS"),
};
// All five fields are required. finNFe ends the run because its value decides which note type
// table, if any, comes next. cDV is a plain integer of one digit, where the others go through
// their code conversions.
constexpr TCampo kIdeEmissaoCampos[] = {
    CampoCodigo<&I::tpImp, &dfe::TipoImpressaoToStr, &dfe::StrToTipoImpressao>(
        tcStr, "B21", "tpImp", 1, 1, 1, "Formato de Impressão do Documento Auxiliar"),
    CampoCodigo<&I::tpEmis, &dfe::TipoEmissaoToStr, &dfe::StrToTipoEmissao>(tcStr, "B22", "tpEmis", 1, 1, 1,
                                                                            "Tipo de Emissão"),
    Campo<&I::cDV>(tcInt, "B23", "cDV", 1, 1, 1, "Digito Verificador"),
    CampoCodigo<&I::tpAmb, &dfe::TipoAmbienteToStr, &dfe::StrToTipoAmbiente>(tcStr, "B24", "tpAmb", 1, 1, 1,
                                                                             "Identificação do Ambiente"),
    CampoCodigo<&I::finNFe, &FinalidadeNFeToStr, &StrToFinalidadeNFe>(tcStr, "B25", "finNFe", 1, 1, 1,
                                                                      "Finalidade de emissão da NFe"),
};
// The debit and credit types are alternatives, so each has a table of its own. Nothing in the row
// tests finNFe; the writer must do so before it takes the table.
constexpr TCampo kIdeNotaDebitoCampos[] = {
    CampoCodigo<&I::tpNFDebito, &dfe::tpNFDebitoToStr, &dfe::StrTotpNFDebito>(tcStr, "B25a", "tpNFDebito", 2, 2, 0,
                                                                              "Tipo de Nota de Débito"),
};
// Used in place of kIdeNotaDebito, never together with it. Being optional, a missing type gives no
// alert, but a written code must have two characters.
constexpr TCampo kIdeNotaCreditoCampos[] = {
    CampoCodigo<&I::tpNFCredito, &dfe::tpNFCreditoToStr, &dfe::StrTotpNFCredito>(tcStr, "B25b", "tpNFCredito", 2, 2,
                                                                                 0, "Tipo de Nota de Crédito"),
};
// The first two fields are required and tied to layout 3.00, the last two optional and tied to
// 4.00. cIndOp is of kind tcNumStr, not tcInt, and must have exactly six characters.
constexpr TCampo kIdeConsumidorCampos[] = {
    CampoCodigo<&I::indFinal, &ConsumidorFinalToStr, &StrToConsumidorFinal>(
        tcStr, "B25a", "indFinal", 1, 1, 1, "Indicador de Operação com Consumidor Final", v300),
    CampoCodigo<&I::indPres, &PresencaCompradorToStr, &StrToPresencaComprador>(
        tcStr, "B25b", "indPres", 1, 1, 1, "Indicador de Presença do Consumidor Final", v300),
    CampoCodigo<&I::indIntermed, &indIntermedToStr, &StrToindIntermed>(
        tcStr, "B25b", "indIntermed", 1, 1, 0, "Indicador de Intermediador/marketplace", v400),
    Campo<&I::cIndOp>(tcNumStr, "B25c", "cIndOp", 6, 6, 0, "Código indicador do local da operação de fornecimento",
                      v400),
};
// Follows kIdeConsumidor with no check between them. A verProc of more than 20 characters breaks
// the size rule, which the field writer reports as an alert and not as an exception.
constexpr TCampo kIdeProcessoCampos[] = {
    CampoCodigo<&I::procEmi, &dfe::ProcessoEmissaoToStr, &dfe::StrToProcessoEmissao>(
        tcStr, "B26", "procEmi", 1, 1, 1, "Processo de emissão do DF-e"),
    Campo<&I::verProc>(tcStr, "B27", "verProc", 1, 20, 1, "Versão do processo de emissão"),
};

// Required only once the table is taken: the condition, contingency, lies with the writer. Taken
// for a normal emission, the row would report a missing xJust.
constexpr TCampo kIdeJustificativaCampos[] = {
    Campo<&I::xJust>(tcStr, "B29", "xJust", 1, 256, 1, "Justificativa da entrada em contingência"),
};

using EM = TEmit;
// xNome needs at least two characters, so a name of one letter draws an alert; xFant is optional
// and may be that short.
constexpr TCampo kEmitNomeCampos[] = {
    Campo<&EM::xNome>(tcStr, "C03", "xNome", 2, 60, 1, "Razão social ou Nome"),
    Campo<&EM::xFant>(tcStr, "C04", "xFant", 1, 60, 0, "Nome fantasia"),
};
// The IE has no row here because the writer handles it by hand just before this run. IM matters
// beyond its own element: the CNAE is written only beside it.
constexpr TCampo kEmitInscricoesCampos[] = {
    Campo<&EM::IEST>(tcStr, "C18", "IEST", 2, 14, 0, "Inscrição Estadual do Substituto tributário"),
    Campo<&EM::IM>(tcStr, "C19", "IM", 1, 15, 0, "Inscrição Municipal"),
};
// Split from kEmitInscricoesCampos because it depends on IM, and a row cannot make itself depend
// on another row. When present it has exactly seven characters.
constexpr TCampo kEmitCNAECampos[] = {
    Campo<&EM::CNAE>(tcStr, "C20", "CNAE", 7, 7, 0, "Classificação Nacional de Atividades Econômicas"),
};
// Reads TgContranotaPR and not TEmit, hence a table of its own: the rows of each table here keep
// to one record class.
constexpr TCampo kContranotaPRCampos[] = {
    CampoCodigo<&TgContranotaPR::cIndOpCN, &cIndOpCNToStr, &StrTocIndOpCN>(
        tcStr, "C27", "cIndOpCN", 1, 1, 1, "Código do tipo de operação da contranota de produtor rural"),
};
// CRT is required and tied to layout 2.00; the two fields after it are optional. An ISUFEmit that
// is present must have 8 or 9 characters.
constexpr TCampo kEmitRegimeCampos[] = {
    CampoCodigo<&EM::CRT, &CRTToStr, &StrToCRT>(tcStr, "C21", "CRT", 1, 1, 1, "Código de Regime Tributário", 2.00),
    CampoCodigo<&EM::tpRegimeIBSCBS, &dfe::tpRegimeIBSCBSToStr, &dfe::StrTotpRegimeIBSCBS>(
        tcStr, "#104", "tpRegimeIBSCBS", 1, 1, 0, "Tipo de Regime de Apuração do IBS e da CBS"),
    Campo<&EM::ISUFEmit>(tcStr, "C22", "ISUFEmit", 8, 9, 0, "Inscrição do emitente da Suframa"),
};
// Stands alone because the IE, which the writer handles itself, comes between it and
// kDestContatoCampos, and because it is written only from layout 3.10 on.
constexpr TCampo kDestIndIEDestCampos[] = {
    CampoCodigo<&TDest::indIEDest, &dfe::indIEDestToStr, &dfe::StrToindIEDest>(tcStr, "E16a", "indIEDest", 1, 1, 1,
                                                                               "Indicador da IE do Destinatário"),
};
// ISUF must stay first, as the writer checks it after one row. The member Email is written as
// email; XML names are case sensitive, so the tag text has to keep its lower case.
constexpr TCampo kDestContatoCampos[] = {
    Campo<&TDest::ISUF>(tcStr, "E18", "ISUF", 8, 9, 0, "Inscrição na SUFRAMA"),
    Campo<&TDest::IM>(tcStr, "E18a", "IM", 1, 15, 0, "Inscrição Municipal", v300),
    Campo<&TDest::Email>(tcStr, "E19", "email", 1, 60, 0, "Endereço de E-mail"),
    Campo<&TDest::cCIBObra>(tcStr, "E20", "cCIBObra", 12, 12, 0, "Código do CIB-Obras"),
};

// The ids of a place, its letter first.
template <char L>
struct IdsLocal {
  // Each id is built character by character because a template parameter cannot be pasted into a
  // string literal: with L = 'F', i07 becomes "F07", and with 'G' it becomes "G07". The closing 0
  // ends the text as in a literal. Static members give the arrays a lasting address that the
  // constant rows can refer to.
  static constexpr char i02b[] = {L, '0', '2', 'b', 0}, i03[] = {L, '0', '3', 0}, i04[] = {L, '0', '4', 0},
                        i05[] = {L, '0', '5', 0}, i06[] = {L, '0', '6', 0}, i07[] = {L, '0', '7', 0},
                        i08[] = {L, '0', '8', 0}, i09[] = {L, '0', '9', 0}, i10[] = {L, '1', '0', 0},
                        i11[] = {L, '1', '1', 0}, i12[] = {L, '1', '2', 0}, i13[] = {L, '1', '3', 0},
                        i14[] = {L, '1', '4', 0}, i15[] = {L, '1', '5', 0};
};
using L = TLocal;
template <char C, class I = IdsLocal<C>>
constexpr TCampo kLocalCampos[] = {
    Campo<&L::xNome>(tcStr, I::i02b, "xNome", 2, 60, 0, "Razão social ou Nome"),
    Campo<&L::xLgr>(tcStr, I::i03, "xLgr", 2, 60, 1, "Logradouro"),
    Campo<&L::nro>(tcStr, I::i04, "nro", 1, 60, 1, "Número do Logradouro"),
    Campo<&L::xCpl>(tcStr, I::i05, "xCpl", 1, 60, 0, "Complemento"),
    Campo<&L::xBairro>(tcStr, I::i06, "xBairro", 2, 60, 1, "Bairro"),
    Campo<&L::cMun>(tcInt, I::i07, "cMun", 1, 7, 1, "Código IBGE do município"),
    Campo<&L::xMun>(tcStr, I::i08, "xMun", 2, 60, 1, "Nome do município"),
    Campo<&L::UF>(tcStr, I::i09, "UF", 2, 2, 1, "Sigla da UF"),
    Campo<&L::CEP>(tcInt, I::i10, "CEP", 8, 8, 0, "CEP"),
    Campo<&L::cPais>(tcInt, I::i11, "cPais", 1, 4, 0, "Código do País"),
    Campo<&L::xPais>(tcStr, I::i12, "xPais", 2, 60, 0, "Nome do País"),
    Campo<&L::fone>(tcStr, I::i13, "fone", 6, 14, 0, "Telefone"),
    Campo<&L::Email>(tcStr, I::i14, "email", 1, 60, 0, "Endereço de E-mail"),
    Campo<&L::IE>(tcStr, I::i15, "IE", 2, 14, 0, "Inscrição Estadual"),
};

// Written in pieces: cUF is row 1 and AAMM row 2, each followed by its check. The CNPJ, written by
// hand, goes between AAMM and mod, where the ids step from B16 to B18.
constexpr TCampo kRefNFCampos[] = {
    Campo<&TRefNF::cUF>(tcInt, "B15", "cUF", 2, 2, 1, "Código IBGE da UF"),
    Campo<&TRefNF::AAMM>(dfe::tcEsp, "B16", "AAMM", 4, 4, 1, "Ano e Mês"),
    Campo<&TRefNF::modelo>(tcInt, "B18", "mod", 2, 2, 1, "Modelo do Documento Fiscal"),
    Campo<&TRefNF::serie>(tcInt, "B19", "serie", 1, 3, 1, "Série do Documento Fiscal"),
    Campo<&TRefNF::nNF>(tcInt, "B20", "nNF", 1, 9, 1, "Numero do Documento Fiscal"),
};
// The first two rows are cut off one at a time for their checks, then the writer puts in the CNPJ
// or CPF and goes on from IE. Moving a row across that point would change the element order.
constexpr TCampo kRefNFPCampos[] = {
    Campo<&TRefNFP::cUF>(tcInt, "B20b", "cUF", 2, 2, 1, "Código IBGE da UF"),
    Campo<&TRefNFP::AAMM>(dfe::tcEsp, "B20c", "AAMM", 4, 4, 1, "Ano e Mês"),
    Campo<&TRefNFP::IE>(tcStr, "B20f", "IE", 1, 14, 1, "Inscrição Estadual"),
    Campo<&TRefNFP::modelo>(tcInt, "B20f", "mod", 2, 2, 1, "Modelo do Documento Fiscal"),
    Campo<&TRefNFP::serie>(tcInt, "B20g", "serie", 1, 3, 1, "Série do Documento Fiscal"),
    Campo<&TRefNFP::nNF>(tcInt, "B20h", "nNF", 1, 9, 1, "Numero do Documento Fiscal"),
};
// mod is a converted code here, while the two paper references above take it as an integer. The
// sizes of nECF and nCOO are fixed, so the number 7 meets the size of nECF only as 007.
constexpr TCampo kRefECFCampos[] = {
    CampoCodigo<&TRefECF::modelo, &ECFModRefToStr, &StrToECFModRef>(tcStr, "B20k", "mod", 2, 2, 1,
                                                                    "Modelo do Documento Fiscal"),
    Campo<&TRefECF::nECF>(tcInt, "B20l", "nECF", 3, 3, 1, "Número de ordem seqüencial do ECF"),
    Campo<&TRefECF::nCOO>(tcInt, "B20m", "nCOO", 6, 6, 1, "Número do Contador de Ordem de Operação - COO"),
};

using A = TAvulsa;
// UF must stay the sixth row, to match kAvulsaAteUF: CNPJ, xOrgao, matr, xAgente, fone, UF. An
// optional row such as fone counts too, whether or not its element is written.
constexpr TCampo kAvulsaCampos[] = {
    Campo<&A::CNPJ>(tcStr, "D02", "CNPJ", 14, 14, 1, "CNPJ(MF)"),
    Campo<&A::xOrgao>(tcStr, "D03", "xOrgao", 1, 60, 1, "Orgão emitente"),
    Campo<&A::matr>(tcStr, "D04", "matr", 1, 60, 1, "Matrícula do agente"),
    Campo<&A::xAgente>(tcStr, "D05", "xAgente", 1, 60, 1, "Nome do agente"),
    Campo<&A::fone>(tcStr, "D06", "fone", 6, 14, 0, "Telefone"),
    Campo<&A::UF>(tcStr, "D07", "UF", 2, 2, 1, "Sigla da UF"),
    Campo<&A::nDAR>(tcStr, "D08", "nDAR", 1, 60, 0, "Número do Documento Arrecadação de Receita"),
    Campo<&A::dEmi>(tcDat, "D09", "dEmi", 10, 10, 0, "Data de emissão"),
    Campo<&A::vDAR>(tcDe2, "D10", "vDAR", 1, 15, 0, "Valor total constante no Documento de arrecadação de Receita"),
    Campo<&A::repEmi>(tcStr, "D11", "repEmi", 1, 60, 1, "Repartição Fiscal emitente"),
    Campo<&A::dPag>(tcDat, "D12", "dPag", 10, 10, 0, "Data de pagamento do Documento de Arrecadação"),
};

using E = TEndereco;
// cMun is row 5 and UF row 7, as kEnderAteCMun and kEnderAteUF say. The same two counts cut the
// recipient's table, so a row added to one before UF has to be added to the other.
constexpr TCampo kEnderEmitCampos[] = {
    Campo<&E::xLgr>(tcStr, "C06", "xLgr", 2, 60, 1, "Logradouro"),
    Campo<&E::nro>(tcStr, "C07", "nro", 1, 60, 1, "Número do Logradouro"),
    Campo<&E::xCpl>(tcStr, "C08", "xCpl", 1, 60, 0, "Complemento"),
    Campo<&E::xBairro>(tcStr, "C09", "xBairro", 2, 60, 1, "Bairro"),
    Campo<&E::cMun>(tcInt, "C10", "cMun", 1, 7, 1, "Código IBGE do município"),
    Campo<&E::xMun>(tcStr, "C11", "xMun", 2, 60, 1, "Nome do município"),
    Campo<&E::UF>(tcStr, "C12", "UF", 2, 2, 1, "Sigla da UF"),
    Campo<&E::CEP>(tcInt, "C13", "CEP", 8, 8, 1, "CEP"),
    Campo<&E::cPais>(tcInt, "C14", "cPais", 4, 4, 0, "Código do País"),
    Campo<&E::xPais>(tcStr, "C15", "xPais", 1, 60, 0, "Nome do País"),
    Campo<&E::fone>(tcStr, "C16", "fone", 6, 14, 0, "Telefone"),
};
// Has the members and order of kEnderEmitCampos but not its limits, so the two cannot share rows
// by id letter alone: CEP is optional here, cPais takes 2 to 4 digits instead of exactly 4,
// xBairro starts at 1 character and xPais at 2.
constexpr TCampo kEnderDestCampos[] = {
    Campo<&E::xLgr>(tcStr, "E06", "xLgr", 2, 60, 1, "Logradouro"),
    Campo<&E::nro>(tcStr, "E07", "nro", 1, 60, 1, "Número do Logradouro"),
    Campo<&E::xCpl>(tcStr, "E08", "xCpl", 1, 60, 0, "Complemento"),
    Campo<&E::xBairro>(tcStr, "E09", "xBairro", 1, 60, 1, "Bairro"),
    Campo<&E::cMun>(tcInt, "E10", "cMun", 1, 7, 1, "Código IBGE do município"),
    Campo<&E::xMun>(tcStr, "E11", "xMun", 2, 60, 1, "Nome do município"),
    Campo<&E::UF>(tcStr, "E12", "UF", 2, 2, 1, "Sigla da UF"),
    Campo<&E::CEP>(tcInt, "E13", "CEP", 8, 8, 0, "CEP"),
    Campo<&E::cPais>(tcInt, "E14", "cPais", 2, 4, 0, "Código do País"),
    Campo<&E::xPais>(tcStr, "E15", "xPais", 2, 60, 0, "Nome do País"),
    Campo<&E::fone>(tcStr, "E16", "fone", 6, 14, 0, "Telefone"),
};

// Shared by the vehicle and trailer rows. A namespace constant has static storage, so the rows can
// refer to it for the whole run of the program.
constexpr const char kRNTC[] = "Registro Nacional de Transportador de Carga (ANTT)";
// UF is row 2, where kVeiculoAteUF cuts the table for its check; RNTC then follows. A placa has 6
// or 7 characters.
constexpr TCampo kVeicTranspCampos[] = {
    Campo<&TveicTransp::placa>(tcStr, "X19", "placa", 6, 7, 1, "Placa do Veículo"),
    Campo<&TveicTransp::UF>(tcStr, "X20", "UF", 2, 2, 0, "Sigla da UF"),
    Campo<&TveicTransp::RNTC>(tcStr, "X21", "RNTC", 1, 20, 0, kRNTC),
};
using RB = TReboqueCollectionItem;
// Same limits as the vehicle's rows, but another record class and other ids. One count cuts both
// tables, so their order has to stay alike.
constexpr TCampo kReboqueCampos[] = {
    Campo<&RB::placa>(tcStr, "X23", "placa", 6, 7, 1, "Placa do Veículo"),
    Campo<&RB::UF>(tcStr, "X24", "UF", 2, 2, 0, "Sigla da UF"),
    Campo<&RB::RNTC>(tcStr, "X25", "RNTC", 1, 20, 0, kRNTC),
};

// Belongs to TTransp itself, like vagao and balsa, but is split from them because the carrier, the
// retention and the vehicles come between.
constexpr TCampo kTranspModFreteCampos[] = {
    CampoCodigo<&TTransp::modFrete, &ModalidadeFreteToStr, &StrToModalidadeFrete>(tcStr, "X02", "modFrete", 1, 1, 1,
                                                                                  "Modalidade do Frete"),
};
using TT = TTransporta;
// Cut in three: xNome and IE, then xEnder and xMun, then UF. The writer needs the first cut to
// prepare and check the IE, and the second to leave out a blank UF.
constexpr TCampo kTransportaCampos[] = {
    Campo<&TT::xNome>(tcStr, "X06", "xNome", 1, 60, 0, "Razão social ou Nome"),
    Campo<&TT::IE>(tcStr, "X07", "IE", 2, 14, 0, "Inscrição Estadual"),
    Campo<&TT::xEnder>(tcStr, "X08", "xEnder", 1, 60, 0, "Endereço Completo"),
    Campo<&TT::xMun>(tcStr, "X09", "xMun", 1, 60, 0, "Nome do município"),
    Campo<&TT::UF>(tcStr, "X10", "UF", 1, 2, 0, "Sigla da UF"),
};
// Both are optional in the rows, so a transport with neither wagon nor barge gives no alert.
constexpr TCampo kTranspVagaoBalsaCampos[] = {
    Campo<&TTransp::vagao>(tcStr, "X25a", "vagao", 1, 20, 0, "Identificação do vagão"),
    Campo<&TTransp::balsa>(tcStr, "X25b", "balsa", 1, 20, 0, "Identificação da balsa"),
};

using RT = TretTransp;
// CFOP closes the table because it is written with its digits only: a value such as 5.353 becomes
// 5353, which fits the fixed size of 4. All five rows before the writer's cMunFG are required, so
// the decision to write the group at all is made outside.
constexpr TCampo kRetTranspCampos[] = {
    Campo<&RT::vServ>(tcDe2, "X12", "vServ", 1, 15, 1,
                      "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"),
    Campo<&RT::vBCRet>(tcDe2, "X13", "vBCRet", 1, 15, 1, "BC da Retenção do ICMS"),
    Campo<&RT::pICMSRet>(tcDe2, "X14", "pICMSRet", 1, 5, 1, "Alíquota da Retenção"),
    Campo<&RT::vICMSRet>(tcDe2, "X15", "vICMSRet", 1, 15, 1, "Valor do ICMS Retido"),
    Campo<&RT::CFOP>(dfe::tcEsp, "X16", "CFOP", 4, 4, 1, "CFOP"),
};

using V = TVolCollectionItem;
// Only qVol is required. The weights use kind tcDe3, where the money amounts in these tables use
// tcDe2.
constexpr TCampo kVolCampos[] = {
    Campo<&V::qVol>(tcInt, "X27", "qVol", 1, 15, 1, "Quantidade de volumes transportados"),
    Campo<&V::esp>(tcStr, "X28", "esp", 1, 60, 0, "Espécie dos volumes transportados"),
    Campo<&V::marca>(tcStr, "X29", "marca", 1, 60, 0, "Marca dos volumes transportados"),
    Campo<&V::nVol>(tcStr, "X30", "nVol", 1, 60, 0, "Numeração dos volumes transportados"),
    Campo<&V::pesoL>(tcDe3, "X31", "pesoL", 1, 15, 0, "Peso Líquido (em kg)"),
    Campo<&V::pesoB>(tcDe3, "X32", "pesoB", 1, 15, 0, "Peso Bruto (em kg)"),
};
// One row for one seal: the table is applied to each item of the collection in turn, and nLacre is
// required in each.
constexpr TCampo kLacresCampos[] = {
    Campo<&TLacresCollectionItem::nLacre>(tcStr, "X34", "nLacre", 1, 60, 1, "Número dos Lacres"),
};

// Required form of the invoice values: a missing one is reported.
constexpr TCampo kFatValoresCampos[] = {
    Campo<&TFat::vOrig>(tcDe2, "Y04", "vOrig", 1, 15, 1, "Valor Original da Fatura"),
    Campo<&TFat::vDesc>(tcDe2, "Y05", "vDesc", 1, 15, 1, "Valor do desconto"),
    Campo<&TFat::vLiq>(tcDe2, "Y06", "vLiq", 1, 15, 1, "Valor Líquido da Fatura"),
};
// The same three fields with occurrence 0 in place of 1, the only difference from the table above.
// A change of size or tag has to be made in both.
constexpr TCampo kFatValoresOpcionaisCampos[] = {
    Campo<&TFat::vOrig>(tcDe2, "Y04", "vOrig", 1, 15, 0, "Valor Original da Fatura"),
    Campo<&TFat::vDesc>(tcDe2, "Y05", "vDesc", 1, 15, 0, "Valor do desconto"),
    Campo<&TFat::vLiq>(tcDe2, "Y06", "vLiq", 1, 15, 0, "Valor Líquido da Fatura"),
};

using D = TDupCollectionItem;
// Required form of the instalment: nDup and dVenc must both be there.
constexpr TCampo kDupCampos[] = {
    Campo<&D::nDup>(tcStr, "Y08", "nDup", 1, 60, 1, "Número da duplicata"),
    Campo<&D::dVenc>(tcDat, "Y09", "dVenc", 10, 10, 1, "Data de vencimento"),
    Campo<&D::vDup>(tcDe2, "Y10", "vDup", 1, 15, 1, "Valor da duplicata"),
};
// Differs from kDupCampos only in leaving nDup and dVenc optional; vDup is required in both.
constexpr TCampo kDupAnteriorCampos[] = {
    Campo<&D::nDup>(tcStr, "Y08", "nDup", 1, 60, 0, "Número da duplicata"),
    Campo<&D::dVenc>(tcDat, "Y09", "dVenc", 10, 10, 0, "Data de vencimento"),
    Campo<&D::vDup>(tcDe2, "Y10", "vDup", 1, 15, 1, "Valor da duplicata"),
};

using P = TpagCollectionItem;
// indPag is tied to layout 4.00, which is when it leaves ide and becomes a field of each payment.
// tPag and vPag are the only required rows.
constexpr TCampo kDetPagCampos[] = {
    CampoCodigo<&P::indPag, &IndicadorPagamentoToStr, &StrToIndicadorPagamento>(
        tcStr, "YA01b", "indPag", 1, 1, 0, "Indicador da forma de pagamento", v400),
    CampoCodigo<&P::tPag, &TipoPagamentoToStr, &StrToTipoPagamento>(tcStr, "YA02", "tPag", 2, 2, 1,
                                                                    "Forma de Pagamento"),
    Campo<&P::xPag>(tcStr, "YA02a", "xPag", 2, 60, 0, "Descrição da forma de Pagamento"),
    Campo<&P::vPag>(tcDe2, "YA03", "vPag", 1, 15, 1, "Valor do Pagamento"),
    Campo<&P::dPag>(tcDat, "YA03a", "dPag", 10, 10, 0, "Data de pagamento do Documento de Arrecadação"),
};
// Both fields are required, so they go together: once the writer takes this table, a CNPJPag
// without its UFPag draws an alert.
constexpr TCampo kPagCNPJCampos[] = {
    Campo<&P::CNPJPag>(tcStr, "YA03c", "CNPJPag", 14, 14, 1, "CNPJ Transacional do Pagamento"),
    Campo<&P::UFPag>(tcStr, "YA03d", "UFPag", 2, 2, 1,
                     "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido"),
};
// Reads the payment record itself, as kDetPagCampos does, although the fields go into an element
// of their own. Only tpIntegra is required; a cAut may have up to 128 characters.
constexpr TCampo kCardCampos[] = {
    CampoCodigo<&P::tpIntegra, &dfe::tpIntegraToStr, &dfe::StrTotpIntegra>(tcStr, "YA04a", "tpIntegra", 1, 1, 1,
                                                                           "Tipo de Integração para pagamento"),
    Campo<&P::CNPJ>(tcStr, "YA05", "CNPJ", 14, 14, 0, "CNPJ(MF)"),
    CampoCodigo<&P::tBand, &BandeiraCartaoToStr, &StrToBandeiraCartao>(tcStr, "YA06", "tBand", 2, 2, 0,
                                                                       "Bandeira da Operadora de Cartão"),
    Campo<&P::cAut>(tcStr, "YA07", "cAut", 1, 128, 0, "Número da Autorização"),
    Campo<&P::CNPJReceb>(tcStr, "YA07a", "CNPJReceb", 14, 14, 0, "CNPJ do beneficiário do pagamento"),
    Campo<&P::idTermPag>(tcStr, "YA07b", "idTermPag", 0, 40, 0, "Identificador do terminal de pagamento"),
};

// vTroco is a member of the collection and not of one payment, so it is written once, after the
// items, and needs a separate table.
constexpr TCampo kPagTrocoCampos[] = {
    Campo<&TpagCollection::vTroco>(tcDe2, "YA09", "vTroco", 1, 15, 0, "Valor do Pagamento"),
};

// Both texts are optional; infAdFisco may have up to 2000 characters and infCpl up to 5000.
constexpr TCampo kInfAdicCampos[] = {
    Campo<&TInfAdic::infAdFisco>(tcStr, "Z02", "infAdFisco", 1, 2000, 0, "Informações adicionais de interesse do Fisco"),
    Campo<&TInfAdic::infCpl>(tcStr, "Z03", "infCpl", 1, 5000, 0,
                             "Informações complementares de interesse do Contribuinte"),
};

using R = TprocRefCollectionItem;
// Applied once for each referenced process. nProc and indProc are required; tpAto is optional, but
// must have two characters when given.
constexpr TCampo kProcRefCampos[] = {
    Campo<&R::nProc>(tcStr, "Z11", "nProc", 1, 60, 1, "Identificador do processo ou ato concessório"),
    CampoCodigo<&R::indProc, &IndicadorProcessoToStr, &StrToIndicadorProcesso>(tcStr, "Z12", "indProc", 1, 1, 1,
                                                                               "Indicador da origem do processo"),
    CampoCodigo<&R::tpAto, &tpAtoToStr, &StrTotpAto>(tcStr, "Z13", "tpAto", 2, 2, 0, "Tipo do Ato Concessório"),
};

// This description and the next serve both exporta tables, where the same information goes under
// different tags by layout.
constexpr const char kUFEmbarque[] = "Sigla da UF onde ocorrerá o embarque dos produtos";
constexpr const char kLocEmbarque[] = "Local onde ocorrerá o embarque dos produtos";
using X = TExporta;
// UFSaidaPais must stay first, since the writer cuts the table after one row to check it.
constexpr TCampo kExportaCampos[] = {
    Campo<&X::UFSaidaPais>(tcStr, "ZA02", "UFSaidaPais", 2, 2, 1, kUFEmbarque),
    Campo<&X::xLocExporta>(tcStr, "ZA03", "xLocExporta", 1, 60, 1, kLocEmbarque),
    Campo<&X::xLocDespacho>(tcStr, "ZA04", "xLocDespacho", 1, 60, 0, "Local de Despacho"),
};
// Reads other members than kExportaCampos, so a model filled only for the newer layout has nothing
// for these rows. The tag is written UFEmbarq, in other case than its member UFembarq.
constexpr TCampo kExportaAnteriorCampos[] = {
    Campo<&X::UFembarq>(tcStr, "ZA02", "UFEmbarq", 2, 2, 1, kUFEmbarque),
    Campo<&X::xLocEmbarq>(tcStr, "ZA03", "xLocEmbarq", 1, 60, 1, kLocEmbarque),
};

// All three are required. The limits are this group's own: fone takes 7 to 12 characters here,
// against 6 to 14 in the addresses.
constexpr TCampo kRespTecContatoCampos[] = {
    Campo<&TinfRespTec::xContato>(tcStr, "#083", "xContato", 2, 60, 1, "Nome da pessoa a ser contatada"),
    Campo<&TinfRespTec::email>(tcStr, "#084", "email", 6, 60, 1, "Endereço de E-mail"),
    Campo<&TinfRespTec::fone>(tcStr, "#085", "fone", 7, 12, 1, "Telefone"),
};

using DF = TdefensivoCollectionItem;
// Applied to each prescription of the collection, with both fields required in each.
constexpr TCampo kDefensivoCampos[] = {
    Campo<&DF::nReceituario>(tcStr, "ZF03", "nReceituario", 1, 30, 1, ""),
    Campo<&DF::CPFRespTec>(tcStr, "ZF03a", "CPFRespTec", 1, 11, 1, ""),
};
using GT = TguiaTransito;
// The alternative to the prescriptions above. serieGuia is the only optional field.
constexpr TCampo kGuiaTransitoCampos[] = {
    CampoCodigo<&GT::tpGuia, &tpGuiaToStr, &StrTotpGuia>(tcStr, "ZF06", "tpGuia", 0, 1, 1, ""),
    Campo<&GT::UFGuia>(tcStr, "ZF05", "UFGuia", 0, 2, 1, ""),
    Campo<&GT::serieGuia>(tcStr, "ZF07", "serieGuia", 1, 9, 0, ""),
    Campo<&GT::nGuia>(tcStr, "ZF08", "nGuia", 1, 9, 1, ""),
};

}  // namespace

// The spans from here on copy no rows; each refers to an array above and takes its length from it,
// so a new row is picked up by itself. A const at namespace scope is local to its file unless
// declared extern, so the include of the header is what makes these names visible to the writers.
// Both the arrays and the spans are constants set up before any code runs, so other static objects
// may use them during start-up.
const Tabela kIdeUF{kIdeUFCampos};
const Tabela kIdeIndPag{kIdeIndPagCampos};
const Tabela kIdeDatasAnteriores{kIdeDatasAnterioresCampos};
const Tabela kIdeMunicipioIBS{kIdeMunicipioIBSCampos};
const Tabela kIdeNotaDebito{kIdeNotaDebitoCampos};
const Tabela kIdeNotaCredito{kIdeNotaCreditoCampos};
const Tabela kIdeJustificativa{kIdeJustificativaCampos};
const Tabela kEmitCNAE{kEmitCNAECampos};
const Tabela kContranotaPR{kContranotaPRCampos};
const Tabela kDestIndIEDest{kDestIndIEDestCampos};
const Tabela kDefensivo{kDefensivoCampos};
const Tabela kGuiaTransito{kGuiaTransitoCampos};
const Tabela kIdeCodigo{kIdeCodigoCampos};
const Tabela kIdeNumero{kIdeNumeroCampos};
const Tabela kIdeTipo{kIdeTipoCampos};
const Tabela kIdeEmissao{kIdeEmissaoCampos};
const Tabela kIdeConsumidor{kIdeConsumidorCampos};
const Tabela kIdeProcesso{kIdeProcessoCampos};
const Tabela kEmitNome{kEmitNomeCampos};
const Tabela kEmitInscricoes{kEmitInscricoesCampos};
const Tabela kEmitRegime{kEmitRegimeCampos};
const Tabela kDestContato{kDestContatoCampos};
// Instantiates the shared place rows with ids from F02b to F15.
const Tabela kRetirada{kLocalCampos<'F'>};
// The same rows again with ids from G02b to G15; a change to kLocalCampos reaches both groups.
const Tabela kEntrega{kLocalCampos<'G'>};
const Tabela kRefNF{kRefNFCampos};
const Tabela kRefNFP{kRefNFPCampos};
const Tabela kRefECF{kRefECFCampos};
const Tabela kAvulsa{kAvulsaCampos};
const Tabela kEnderEmit{kEnderEmitCampos};
const Tabela kEnderDest{kEnderDestCampos};
const Tabela kTranspModFrete{kTranspModFreteCampos};
const Tabela kTransporta{kTransportaCampos};
const Tabela kTranspVagaoBalsa{kTranspVagaoBalsaCampos};
const Tabela kPagTroco{kPagTrocoCampos};
const Tabela kVeicTransp{kVeicTranspCampos};
const Tabela kReboque{kReboqueCampos};
const Tabela kRetTransp{kRetTranspCampos};
const Tabela kVol{kVolCampos};
const Tabela kLacres{kLacresCampos};
const Tabela kFatValores{kFatValoresCampos};
const Tabela kFatValoresOpcionais{kFatValoresOpcionaisCampos};
const Tabela kDup{kDupCampos};
const Tabela kDupAnterior{kDupAnteriorCampos};
const Tabela kDetPag{kDetPagCampos};
const Tabela kPagCNPJ{kPagCNPJCampos};
const Tabela kCard{kCardCampos};
const Tabela kInfAdic{kInfAdicCampos};
const Tabela kProcRef{kProcRefCampos};
const Tabela kExporta{kExportaCampos};
const Tabela kExportaAnterior{kExportaAnteriorCampos};
const Tabela kRespTecContato{kRespTecContatoCampos};

}  // namespace quinvo::nfe::tables
