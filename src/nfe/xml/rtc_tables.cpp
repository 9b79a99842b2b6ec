/*
 * Holds the field tables that describe the tax-reform groups. An entry ties a struct member to its
 * XML tag, its kind of value, layout numbers and a description, and coded fields add a pair of
 * conversions. The arrays are private to this translation unit and are published at the end as
 * spans, which the reader walks to fill a struct. The order of entries is part of the contract,
 * because the reader takes slices by position and the writer decides on some groups by their first
 * amount. Conditions that depend on the document stay with the reader and writer.
 */
#include "nfe/xml/rtc_tables.h"

#include "dfe/codes/conversions.h"
#include "nfe/model/rtc_classes.h"

namespace quinvo::nfe::tables {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcDat;
using dfe::tcInt;
using dfe::tcStr;
using dfe::grupo::CampoCodigo;
using dfe::grupo::Campo;
using dfe::grupo::CampoGrupo;
using dfe::grupo::TCampo;

namespace {

// IS: the situation, then (with any amount) the basis and rates, the unit
// (with a unit or quantity) and the value; the rate per unit is pISEspec.
constexpr TCampo kISCabecaCampos[] = {
    Campo<&TgIS::CSTIS>(tcStr, "UB03", "CSTIS", 3, 3, 1, "Código da situação tributária "),
    Campo<&TgIS::cClassTribIS>(tcStr, "UB04", "cClassTribIS", 6, 6, 1,
                               "Código de Classificação Tributária do IBS e CBS"),
};
// The member adRemIS is bound to the tag pISEspec. Ler_ISel tests for that same tag before it
// falls back to the older one, so the tag here and the test there must change together.
constexpr TCampo kISAliquotasCampos[] = {
    Campo<&TgIS::vBCIS>(tcDe2, "UB06", "vBCIS", 1, 15, 1, "Valor da Base de Cálculo do Imposto Seletivo"),
    Campo<&TgIS::pIS>(tcDe2, "UB07", "pIS", 1, 5, 1, "Alíquota do Imposto Seletivo (percentual)"),
    Campo<&TgIS::adRemIS>(tcDe4, "UB08", "pISEspec", 1, 5, 0, "Alíquota do Imposto Seletivo (por valor)"),
};
// Kept apart from the rates and the value so that it can be left out as a whole when there is
// neither unit nor quantity. The reader applies it in every case.
constexpr TCampo kISUnidadeCampos[] = {
    Campo<&TgIS::uTrib>(tcStr, "UB09", "uTrib", 1, 6, 1, "Unidade Tributável"),
    Campo<&TgIS::qTrib>(tcDe4, "UB10", "qTrib", 1, 15, 0, "Quantidade Tributável"),
};
// A table of its own because the value follows the unit fields, which may be absent, while the
// value itself stays.
constexpr TCampo kISValorCampos[] = {
    Campo<&TgIS::vIS>(tcDe2, "UB11", "vIS", 1, 15, 1, "Valor do Imposto Seletivo"),
};

// One table for the deferral of the state, the municipality and CBS: Ler_Shares reaches it from
// all three, so a change here touches each of them.
constexpr TCampo kgDifCampos[] = {
    Campo<&TgDif::pDif>(tcDe4, "#10", "pDif", 1, 7, 1, "Percentual de diferimento"),
    Campo<&TgDif::vDif>(tcDe2, "#11", "vDif", 1, 15, 1, "Valor do Diferimento"),
};

// Shared in the same way by the three taxes. The percentage carries 0 before its description where
// the amount carries 1.
constexpr TCampo kgDevTribCampos[] = {
    Campo<&TgDevTrib::pDevTrib>(tcDe4, "#12", "pDevTrib", 1, 7, 0, "Percentual de devolução do IBS"),
    Campo<&TgDevTrib::vDevTrib>(tcDe2, "#13", "vDevTrib", 1, 15, 1, "Valor do tributo devolvido"),
};

// The reduction and the rate that results from it. Both are stored as given; nothing here derives
// one from the other.
constexpr TCampo kgRedCampos[] = {
    Campo<&TgRed::pRedAliq>(tcDe4, "#15", "pRedAliq", 1, 7, 1, "Percentual da redução de alíquota"),
    Campo<&TgRed::pAliqEfet>(tcDe4, "#16", "pAliqEfet", 1, 7, 1,
                             "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo"),
};

// The totals carry amounts only, while the item's kgIBSUFCampos also has a rate. The reader finds
// this group under the tag gIBSUF, the same as in an item, so the table is chosen by the place in
// the document and not by the tag.
constexpr TCampo kgIBSUFTotCampos[] = {
    Campo<&TgIBSUFTot::vDif>(tcDe2, "#4", "vDif", 1, 15, 1, "Valor do Diferimento"),
    Campo<&TgIBSUFTot::vDevTrib>(tcDe2, "#5", "vDevTrib", 1, 15, 1, "Valor do tributo devolvido"),
    Campo<&TgIBSUFTot::vIBSUF>(tcDe2, "#7", "vIBSUF", 1, 15, 1, "Valor do IBS de competência da UF"),
};

// The municipal counterpart, with the deferral and refund amounts directly in the group instead of
// in gDif and gDevTrib as in an item.
constexpr TCampo kgIBSMunTotCampos[] = {
    Campo<&TgIBSMunTot::vDif>(tcDe2, "#9", "vDif", 1, 15, 1, "Valor do Diferimento"),
    Campo<&TgIBSMunTot::vDevTrib>(tcDe2, "#10", "vDevTrib", 1, 15, 1, "Valor do tributo devolvido"),
    Campo<&TgIBSMunTot::vIBSMun>(tcDe2, "#12", "vIBSMun", 1, 15, 1, "Valor do IBS de competência do Município"),
};

using M = TgMono;
// IBS and CBS alternate through three pairs: standard, subject to retention and retained before.
// The identifiers repeat from pair to pair, W58 and W59 each three times, so only the tag tells
// one entry from another.
constexpr TCampo kgMonoTotCampos[] = {
    Campo<&M::vIBSMono>(tcDe2, "W58", "vIBSMono", 1, 15, 1, "Valor do IBS monofásico"),
    Campo<&M::vCBSMono>(tcDe2, "W59", "vCBSMono", 1, 15, 1, "Valor da CBS monofásica"),
    Campo<&M::vIBSMonoReten>(tcDe2, "W58", "vIBSMonoReten", 1, 15, 1, "Valor do IBS monofásico sujeito a retenção"),
    Campo<&M::vCBSMonoReten>(tcDe2, "W59", "vCBSMonoReten", 1, 15, 1,
                             "Valor total da CBS monofásica sujeita a retenção"),
    Campo<&M::vIBSMonoRet>(tcDe2, "W58", "vIBSMonoRet", 1, 15, 1, "Valor do IBS monofásico retido anteriormente"),
    Campo<&M::vCBSMonoRet>(tcDe2, "W59", "vCBSMonoRet", 1, 15, 1, "Valor da CBS monofásica retida anteriormente"),
};

// Amounts only, into TgTribSN; an item keeps rate and amount in the separate groups gIBSSN and
// gCBSSN.
constexpr TCampo kgTribSNTotCampos[] = {
    Campo<&TgTribSN::vIBSSN>(tcDe2, "#1", "vIBSSN", 1, 15, 1, "Valor total de IBS SN"),
    Campo<&TgTribSN::vCBSSN>(tcDe2, "#1", "vCBSSN", 1, 15, 1, "Valor total da CBS SN"),
};

// The tag vIS also appears in an item's kISValorCampos, but the struct here is the total's.
constexpr TCampo kISTotCampos[] = {
    Campo<&TISTot::vIS>(tcDe2, "W35", "vIS", 1, 15, 1, "Valor Total do Imposto Seletivo"),
};

using G = TgCompraGov;
// For a coded field the conversion to text comes first and the one from text second. The member
// then holds the enumeration value while the XML holds its code.
constexpr TCampo kgCompraGovCampos[] = {
    CampoCodigo<&G::tpEnteGov, &dfe::tpEnteGovToStr, &dfe::StrTotpEnteGov>(tcStr, "B32", "tpEnteGov", 1, 1, 1,
                                                                           "Tipo de Ente governamental"),
    Campo<&G::pRedutor>(tcDe4, "B33", "pRedutor", 1, 7, 1, "Percentual de redução de aliquota em compra governamental"),
    CampoCodigo<&G::tpOperGov, &dfe::tpOperGovToStr, &dfe::StrTotpOperGov>(
        tcStr, "B34", "tpOperGov", 1, 1, 1, "Tipo de Operação com o ente governamental"),
};

// The reduced form of the CT-e: its published layout has no kind of
// operation, so the code is written only when one is set.
using GR = TgCompraGovReduzido;
// Differs from kgCompraGovCampos in its struct and in the number before the description of
// tpOperGov, 0 here and 1 there, which marks the code as one that may be left out.
constexpr TCampo kgCompraGovReduzidoCampos[] = {
    CampoCodigo<&GR::tpEnteGov, &dfe::tpEnteGovToStr, &dfe::StrTotpEnteGov>(tcStr, "B32", "tpEnteGov", 1, 1, 1,
                                                                            "Tipo de Ente governamental"),
    Campo<&GR::pRedutor>(tcDe4, "B33", "pRedutor", 1, 7, 1, "Percentual de redução de aliquota em compra governamental"),
    CampoCodigo<&GR::tpOperGov, &dfe::tpOperGovToStr, &dfe::StrTotpOperGov>(
        tcStr, "B34", "tpOperGov", 1, 1, 0, "Tipo de Operação com o ente governamental"),
};

using P = TpgtoCollectionItem;
// Only the child elements of a payment are listed. Its number and transaction identifier are
// attributes, which Ler_pgto reads by hand. The two company fields differ in length because a CNPJ
// has 14 characters and its base is the first 8.
constexpr TCampo kPgtoCampos[] = {
    Campo<&P::tpMeioPgto>(tcStr, "#44", "tpMeioPgto", 2, 2, 1, "Meio de pagamento utilizado"),
    Campo<&P::CNPJReceb>(tcStr, "#44", "CNPJReceb", 14, 14, 1, "CNPJ do recebedor do pagamento"),
    Campo<&P::CNPJBasePSP>(tcStr, "#44", "CNPJBasePSP", 8, 8, 1, "CNPJ base da instituição financeira"),
};


// IBSCBS of an item: the situation and class, the donation flag (written
// only for a donation), then the groups.
constexpr TCampo kIBSCBSCabecaCampos[] = {
    CampoCodigo<&TIBSCBS::CST, &dfe::CSTIBSCBSToStr, &dfe::StrToCSTIBSCBS>(tcStr, "#1", "CST", 3, 3, 1,
                                                                         "Código da situação tributária "),
    Campo<&TIBSCBS::cClassTrib>(tcStr, "#2", "cClassTrib", 6, 6, 1, "Código de Classificação Tributária do IBS e CBS"),
    CampoCodigo<&TIBSCBS::indDoacao, &dfe::IndicadorExToStr, &dfe::StrToIndicadorEx>(tcStr, "#3", "indDoacao", 1, 1, 0,
                                                                                   "Informar quando doação"),
};

// The amounts of gIBSCBS: the individual amounts of the real-estate form,
// the basis, and the IBS total (each form writes those it has).
constexpr const char* kBaseIBSCBS = "Valor da Base de Calculo IBS/CBS";
// The entries are the direct amounts of the group, whatever form the document uses; Ler_gIBSCBS
// reads them all from one node and looks the nested groups up separately. vIBS is last although it
// sums up groups that are not in this table. The first five share one description.
constexpr TCampo kgIBSCBSValoresCampos[] = {
    Campo<&TgIBSCBS::vOperacIndiv>(tcDe2, "#4", "vOperacIndiv", 1, 15, 1, kBaseIBSCBS),
    Campo<&TgIBSCBS::vTornaIndiv>(tcDe2, "#4", "vTornaIndiv", 1, 15, 0, kBaseIBSCBS),
    Campo<&TgIBSCBS::vRedAjusteIndiv>(tcDe2, "#4", "vRedAjusteIndiv", 1, 15, 0, kBaseIBSCBS),
    Campo<&TgIBSCBS::vRedSocialIndiv>(tcDe2, "#4", "vRedSocialIndiv", 1, 15, 0, kBaseIBSCBS),
    Campo<&TgIBSCBS::vBC>(tcDe2, "#4", "vBC", 1, 15, 1, kBaseIBSCBS),
    Campo<&TgIBSCBS::vIBS>(tcDe2, "#26a", "vIBS", 1, 15, 1, "Valor da IBS"),
};

// One reduction of the basis per tax. Both entries carry 0 before the description, so either may
// appear without the other.
constexpr TCampo kgRedBCCampos[] = {
    Campo<&TgRedBC::vRedBCIBS>(tcDe2, "#4", "vRedBCIBS", 1, 15, 0, "Valor da Redução da base de cálculo do IBS"),
    Campo<&TgRedBC::vRedBCCBS>(tcDe2, "#4", "vRedBCCBS", 1, 15, 0, "Valor da Redução da base de cálculo do CBS"),
};

// The rate and the amount around the shares of gIBSUF, gIBSMun and gCBS
// (gCBS has the transition flag after its rate).
constexpr TCampo kgIBSUFCampos[] = {
    Campo<&TgIBSUFValores::pIBSUF>(tcDe4, "#6", "pIBSUF", 1, 7, 1, "Alíquota do IBS de competência das UF"),
    Campo<&TgIBSUFValores::vIBSUF>(tcDe2, "#23", "vIBSUF", 1, 15, 1, "Valor do IBS de competência da UF"),
};
// Same shape as the state table, with municipal tags and another struct. The nested shares are not
// listed, since Ler_gIBSMun fetches them with Ler_Shares.
constexpr TCampo kgIBSMunCampos[] = {
    Campo<&TgIBSMunValores::pIBSMun>(tcDe4, "#6", "pIBSMun", 1, 7, 1, "Alíquota do IBS de competência do Município"),
    Campo<&TgIBSMunValores::vIBSMun>(tcDe2, "#23", "vIBSMun", 1, 15, 1, "Valor do IBS de competência do Município"),
};
// The flag uses the same pair of conversions as indDoacao and, like it, carries 0, as it applies
// only to some supplies. gALCZFMCBS is not listed either; Ler_gCBS looks for it after the shares.
constexpr TCampo kgCBSCampos[] = {
    Campo<&TgCBSValores::pCBS>(tcDe4, "#44", "pCBS", 1, 7, 1, "Alíquota da CBS"),
    CampoCodigo<&TgCBSValores::indTransicao408, &dfe::IndicadorExToStr, &dfe::StrToIndicadorEx>(
        tcStr, "#56a", "indTransicao408", 1, 1, 0,
        "Indicador de que o fornecimento se enquadra na situação do Artigo 408 da LC 214/25"),
    Campo<&TgCBSValores::vCBS>(tcDe2, "#61", "vCBS", 1, 15, 1, "Valor da CBS"),
};

// gALCZFMCBS: the kind and process only in the NF-e models; an empty kind
// keeps what the group holds.
void LerTpALCZFMCBS(TtpALCZFMCBS& v, std::string_view texto) {
  // The empty text never reaches StrTotpALCZFMCBS, so a document without the element does not
  // overwrite v with the result of converting nothing.
  if (!texto.empty()) v = dfe::StrTotpALCZFMCBS(texto);
}
// The kind is built with detalhe::Codigo directly, because its reading function is the local
// LerTpALCZFMCBS, which writes through a reference and can leave the value as it was. The other
// coded fields name a dfe conversion and use CampoCodigo.
constexpr TCampo kgALCZFMCBSCampos[] = {
    dfe::grupo::detalhe::Codigo<&TgALCZFMCBS::tpALCZFMCBS, &dfe::tpALCZFMCBSToStr, &LerTpALCZFMCBS>(
        tcStr, "UB66b", "tpALCZFMCBS", 1, 1, 1, "Tipo de aplicação da alíquota zero da CBS", 0),
    Campo<&TgALCZFMCBS::nProcSuframa>(tcStr, "UB66c", "nProcSuframa", 8, 12, 0,
                                      "Número do processo na Suframa para o item comercializado"),
    Campo<&TgALCZFMCBS::pAliqEfetRegCBS>(tcDe4, "UB66d", "pAliqEfetRegCBS", 1, 7, 1, "Percentual efetivo sem a redução"),
    Campo<&TgALCZFMCBS::vTribRegCBS>(tcDe2, "UB66e", "vTribRegCBS", 1, 15, 1, "Valor efetivo sem a redução"),
};

using TR = TgTribRegular;
// A situation and class, then a rate and amount pair for the state, the municipality and CBS in
// that order. CSTReg uses the same conversions as the item's CST, so a code added there is known
// here too.
constexpr TCampo kgTribRegularCampos[] = {
    CampoCodigo<&TR::CSTReg, &dfe::CSTIBSCBSToStr, &dfe::StrToCSTIBSCBS>(tcStr, "#56", "CSTReg", 3, 3, 1,
                                                                       "Código da situação tributária "),
    Campo<&TR::cClassTribReg>(tcStr, "#57", "cClassTribReg", 6, 6, 1, "Código de Classificação Tributária do IBS e CBS"),
    Campo<&TR::pAliqEfetRegIBSUF>(tcDe4, "#58", "pAliqEfetRegIBSUF", 1, 7, 1, "Valor da alíquota"),
    Campo<&TR::vTribRegIBSUF>(tcDe2, "#59", "vTribRegIBSUF", 1, 15, 1, "Valor do Tributo"),
    Campo<&TR::pAliqEfetRegIBSMun>(tcDe4, "#60", "pAliqEfetRegIBSMun", 1, 7, 1, "Valor da alíquota"),
    Campo<&TR::vTribRegIBSMun>(tcDe2, "#61", "vTribRegIBSMun", 1, 15, 1, "Valor do Tributo"),
    Campo<&TR::pAliqEfetRegCBS>(tcDe4, "#62", "pAliqEfetRegCBS", 1, 7, 1, "Valor da alíquota"),
    Campo<&TR::vTribRegCBS>(tcDe2, "#63", "vTribRegCBS", 1, 15, 1, "Valor do Tributo"),
};

using TG = TgTribCompraGov;
// The same three pairs as kgTribRegularCampos without the situation fields, and with tags of their
// own. All six entries bear the same identifier, so it cannot serve to find one of them.
constexpr TCampo kgTribCompraGovCampos[] = {
    Campo<&TG::pAliqIBSUF>(tcDe4, "#1", "pAliqIBSUF", 1, 7, 1, "Aliquota do IBS UF"),
    Campo<&TG::vTribIBSUF>(tcDe2, "#1", "vTribIBSUF", 1, 15, 1, "Valor da Tributação do IBS UF"),
    Campo<&TG::pAliqIBSMun>(tcDe4, "#1", "pAliqIBSMun", 1, 7, 1, "Aliquota do IBS Municipal"),
    Campo<&TG::vTribIBSMun>(tcDe2, "#1", "vTribIBSMun", 1, 15, 1, "Valor da Tributação do IBS Municipal"),
    Campo<&TG::pAliqCBS>(tcDe4, "#1", "pAliqCBS", 1, 7, 1, "Aliquota do CBS"),
    Campo<&TG::vTribCBS>(tcDe2, "#1", "vTribCBS", 1, 15, 1, "Valor da Tributação do CBS"),
};

// Rate before amount, like the tables of the regular taxes, but in one group per tax with no
// nested shares.
constexpr TCampo kgIBSSNCampos[] = {
    Campo<&TgIBSSN::pIBSSN>(tcDe4, "#4", "pIBSSN", 1, 15, 1, "Aliquota do IBS SN"),
    Campo<&TgIBSSN::vIBSSN>(tcDe2, "#4", "vIBSSN", 1, 15, 1, "Valor total de IBS SN"),
};
// The CBS half of gTribSN. Ler_gTribSN reads it independently of the IBS half, so an item may
// bring only one of them.
constexpr TCampo kgCBSSNCampos[] = {
    Campo<&TgCBSSN::pCBSSN>(tcDe4, "#4", "pCBSSN", 1, 15, 1, "Aliquota do CBS SN"),
    Campo<&TgCBSSN::vCBSSN>(tcDe2, "#4", "vCBSSN", 1, 15, 1, "Valor total da CBS SN"),
};

// gEstornoCred; an item's group of the NF-e adds the date of the loss.
constexpr TCampo kgEstornoCredCampos[] = {
    Campo<&TgEstornoCred::vIBSEstCred>(tcDe2, "#1", "vIBSEstCred", 1, 7, 1, "Valor do IBS a ser estornado"),
    Campo<&TgEstornoCred::vCBSEstCred>(tcDe2, "#1", "vCBSEstCred", 1, 15, 1, "Valor do CBS a ser estornado"),
    Campo<&TgEstornoCred::dPerda>(tcDat, "#1", "dPerda", 10, 10, 0,
                                  "Data da ocorrência do perecimento, perda, roubo ou furto"),
};

// gIBSCBSMono: the four middle groups (per quantity and per value of each
// tax), each with its standard, retention, retained-before and biofuel
// groups (each written when its first amount is above zero), then the
// item's monophase totals. The choice of the middle groups is the writer's.
constexpr const char* kDescQBCMono = "Quantidade tributada";
// This text and the three after it are each used by an IBS table and by its CBS counterpart, so a
// change of wording reaches both taxes.
constexpr const char* kDescQBCMonoReten = "Quantidade tributada sujeita a retenção";
constexpr const char* kDescVBCMono = "Valor tributado na monofasia";
constexpr const char* kDescVBCMonoReten = "Valor tributado sujeito à retenção na monofasia";
constexpr const char* kDescQBCBioComb = "Quantidade de Biocombustível (EAC) a recolher ou a ressarcir";

// The quantity has to stay first: the group is written when its first amount is above zero, so
// another entry put in front would change when it appears.
constexpr TCampo kgMonoPadraoIBSQtdeCampos[] = {
    Campo<&TgMonoPadraoIBSQtde::qBCMono>(tcDe4, "UB85", "qBCMono", 1, 15, 0, kDescQBCMono),
    Campo<&TgMonoPadraoIBSQtde::adRemIBS>(tcDe4, "UB86", "adRemIBS", 1, 7, 1, "Alíquota ad rem do IBS"),
    Campo<&TgMonoPadraoIBSQtde::vIBSMono>(tcDe2, "UB88", "vIBSMono", 1, 15, 1, "Valor do IBS monofásico"),
};
// Same three roles as the standard group, with the suffix Reten on the tags. The quantity subject
// to retention leads, for the same reason.
constexpr TCampo kgMonoRetenIBSQtdeCampos[] = {
    Campo<&TgMonoRetenIBSQtde::qBCMonoReten>(tcDe4, "UB91", "qBCMonoReten", 1, 15, 0, kDescQBCMonoReten),
    Campo<&TgMonoRetenIBSQtde::adRemIBSReten>(tcDe4, "UB92", "adRemIBSReten", 1, 7, 1,
                                              "Alíquota ad rem do imposto sujeito a retenção"),
    Campo<&TgMonoRetenIBSQtde::vIBSMonoReten>(tcDe2, "UB93", "vIBSMonoReten", 1, 15, 1,
                                              "Valor do IBS monofásico sujeito a retenção"),
};
// Per value, IBS is split: a rate and an amount for the state, the same for the municipality, and
// then the total of both. That gives six entries, where the CBS table has three. The taxed value
// leads, as it decides whether the group is written.
constexpr TCampo kgMonoPadraoIBSAliqCampos[] = {
    Campo<&TgMonoPadraoIBSAliq::vBCMono>(tcDe2, "UB85", "vBCMono", 1, 15, 0, kDescVBCMono),
    Campo<&TgMonoPadraoIBSAliq::pAliqMonoUF>(tcDe4, "UB86", "pAliqMonoUF", 1, 7, 1, "Alíquota ad valorem do IBS Estadual"),
    Campo<&TgMonoPadraoIBSAliq::vIBSMonoUF>(tcDe2, "UB88", "vIBSMonoUF", 1, 15, 1, "Valor do IBS monofásico Estadual"),
    Campo<&TgMonoPadraoIBSAliq::pAliqMonoMun>(tcDe4, "UB88", "pAliqMonoMun", 1, 15, 1,
                                              "Alíquota ad valorem do IBS Municipal"),
    Campo<&TgMonoPadraoIBSAliq::vIBSMonoMun>(tcDe2, "UB88", "vIBSMonoMun", 1, 15, 1,
                                             "Valor do IBS monofásico do Municipal"),
    Campo<&TgMonoPadraoIBSAliq::vIBSMono>(tcDe2, "UB88", "vIBSMono", 1, 15, 1, "Valor do IBS monofásico"),
};
// Under retention there is one rate for the whole IBS, without the split of the standard group.
constexpr TCampo kgMonoRetenIBSAliqCampos[] = {
    Campo<&TgMonoRetenIBSAliq::vBCMonoReten>(tcDe2, "UB91", "vBCMonoReten", 1, 15, 0, kDescVBCMonoReten),
    Campo<&TgMonoRetenIBSAliq::pAliqMonoReten>(tcDe4, "UB92", "pAliqMonoReten", 1, 7, 1,
                                               "Alíquota ad valorem do IBS sujeito à retenção"),
    Campo<&TgMonoRetenIBSAliq::vIBSMonoReten>(tcDe2, "UB93", "vIBSMonoReten", 1, 15, 1,
                                              "Valor do IBS monofásico sujeito a retenção"),
};
// A single amount, which is also the one that decides on writing the group. Per quantity and per
// value use this same table.
constexpr TCampo kgMonoRetIBSCampos[] = {
    Campo<&TgMonoRetIBS::vIBSMonoRet>(tcDe2, "UB93", "vIBSMonoRet", 1, 15, 1,
                                      "Valor do IBS monofásico retido anteriormente"),
};
// Also common to both ways of charging IBS. The biofuel quantity comes first, so a difference in
// tax with a quantity of zero does not bring the group about.
constexpr TCampo kgpBioDiferencaIBSCampos[] = {
    Campo<&TgpBioDiferencaIBS::qBCBioComb>(tcDe4, "UB93", "qBCBioComb", 1, 15, 1, kDescQBCBioComb),
    Campo<&TgpBioDiferencaIBS::vIBSDiferenca>(tcDe2, "UB93", "vIBSDiferenca", 1, 15, 1,
                                              "Valor do IBS correspondente a diferença em relação ao pBioObrigatorio"),
};
// The tag qBCMono is the same as in the IBS group, but it fills another struct, so the two
// quantities are held independently.
constexpr TCampo kgMonoPadraoCBSQtdeCampos[] = {
    Campo<&TgMonoPadraoCBSQtde::qBCMono>(tcDe4, "UB85", "qBCMono", 1, 15, 0, kDescQBCMono),
    Campo<&TgMonoPadraoCBSQtde::adRemCBS>(tcDe4, "UB86", "adRemCBS", 1, 7, 1, "Alíqutoa ad rem da CBS"),
    Campo<&TgMonoPadraoCBSQtde::vCBSMono>(tcDe2, "UB88", "vCBSMono", 1, 15, 1, "Valor da CBS monofásica"),
};
// Mirrors the IBS retention per quantity, with CBS in the tags of the rate and the amount.
constexpr TCampo kgMonoRetenCBSQtdeCampos[] = {
    Campo<&TgMonoRetenCBSQtde::qBCMonoReten>(tcDe4, "UB91", "qBCMonoReten", 1, 15, 0, kDescQBCMonoReten),
    Campo<&TgMonoRetenCBSQtde::adRemCBSReten>(tcDe4, "UB92", "adRemCBSReten", 1, 7, 1,
                                              "Alíquota ad rem da CBS sujeita à retenção"),
    Campo<&TgMonoRetenCBSQtde::vCBSMonoReten>(tcDe2, "UB93", "vCBSMonoReten", 1, 15, 1,
                                              "Valor total da CBS monofásica sujeita a retenção"),
};
// CBS has no state and municipal parts, so one rate and one amount follow the taxed value.
constexpr TCampo kgMonoPadraoCBSAliqCampos[] = {
    Campo<&TgMonoPadraoCBSAliq::vBCMono>(tcDe2, "UB85", "vBCMono", 1, 15, 0, kDescVBCMono),
    Campo<&TgMonoPadraoCBSAliq::pAliqMonoCBS>(tcDe4, "UB86", "pAliqMonoCBS", 1, 7, 1, "Alíquota ad valorem da CBS"),
    Campo<&TgMonoPadraoCBSAliq::vCBSMono>(tcDe2, "UB88", "vCBSMono", 1, 15, 1, "Valor da CBS monofásica"),
};
// The tags vBCMonoReten and pAliqMonoReten are those of the IBS table too; only the amount's tag
// names the tax.
constexpr TCampo kgMonoRetenCBSAliqCampos[] = {
    Campo<&TgMonoRetenCBSAliq::vBCMonoReten>(tcDe2, "UB91", "vBCMonoReten", 1, 15, 0, kDescVBCMonoReten),
    Campo<&TgMonoRetenCBSAliq::pAliqMonoReten>(tcDe4, "UB92", "pAliqMonoReten", 1, 7, 1,
                                               "Alíquota ad valorem da CBS sujeita à retenção"),
    Campo<&TgMonoRetenCBSAliq::vCBSMonoReten>(tcDe2, "UB93", "vCBSMonoReten", 1, 15, 1,
                                              "Valor total da CBS monofásica sujeita a retenção"),
};
// Serves both CBS forms, as its IBS counterpart serves both IBS forms.
constexpr TCampo kgMonoRetCBSCampos[] = {
    Campo<&TgMonoRetCBS::vCBSMonoRet>(tcDe2, "UB93", "vCBSMonoRet", 1, 15, 1,
                                      "Valor da CBS monofásica retida anteriormente"),
};
// The quantity has the same tag and description as for IBS; only the amount is specific to CBS.
constexpr TCampo kgpBioDiferencaCBSCampos[] = {
    Campo<&TgpBioDiferencaCBS::qBCBioComb>(tcDe4, "UB93", "qBCBioComb", 1, 15, 1, kDescQBCBioComb),
    Campo<&TgpBioDiferencaCBS::vCBSDiferenca>(tcDe2, "UB93", "vCBSDiferenca", 1, 15, 1,
                                              "Valor da CBS correspondente a diferença em relação ao pBioObrigatorio"),
};

// A middle group's four child groups, in their order.
template <class G, const auto& Padrao, const auto& Reten, const auto& Ret, const auto& Bio>
constexpr TCampo kMonoFormaCampos[] = {
    CampoGrupo<&G::gMonoPadrao, Padrao>("gMonoPadrao"),
    CampoGrupo<&G::gMonoReten, Reten>("gMonoReten"),
    CampoGrupo<&G::gMonoRet, Ret>("gMonoRet"),
    CampoGrupo<&G::gpBioDiferenca, Bio>("gpBioDiferenca"),
};
// Binds a name to one instance of the template above. The child arrays can be template arguments
// by reference because they are constants of static storage, and G must have members with the four
// names the template uses.
constexpr const auto& kgIBSMonoAdRemCampos = kMonoFormaCampos<TgIBSMonoAdRem, kgMonoPadraoIBSQtdeCampos,
                                                              kgMonoRetenIBSQtdeCampos, kgMonoRetIBSCampos,
                                                              kgpBioDiferencaIBSCampos>;
// Only the first two tables change from the form per quantity; the retained-before and biofuel
// tables are the same arrays.
constexpr const auto& kgIBSMonoAdValoremCampos = kMonoFormaCampos<TgIBSMonoAdValorem, kgMonoPadraoIBSAliqCampos,
                                                                  kgMonoRetenIBSAliqCampos, kgMonoRetIBSCampos,
                                                                  kgpBioDiferencaIBSCampos>;
// The CBS set has to match the structs inside TgCBSMonoAdRem, just as Ler_gCBSMonoAdRem picks the
// matching CBS readers.
constexpr const auto& kgCBSMonoAdRemCampos = kMonoFormaCampos<TgCBSMonoAdRem, kgMonoPadraoCBSQtdeCampos,
                                                              kgMonoRetenCBSQtdeCampos, kgMonoRetCBSCampos,
                                                              kgpBioDiferencaCBSCampos>;
// Combines the tables per value with the two CBS tables that do not depend on the way of charging.
constexpr const auto& kgCBSMonoAdValoremCampos = kMonoFormaCampos<TgCBSMonoAdValorem, kgMonoPadraoCBSAliqCampos,
                                                                  kgMonoRetenCBSAliqCampos, kgMonoRetCBSCampos,
                                                                  kgpBioDiferencaCBSCampos>;

using MO = TgIBSCBSMono;
// The position of the entries matters: Ler_gIBSCBSMono skips the first four, the groups, with
// subspan(4) and reads the last two, the totals, from the table. A fifth group placed before the
// totals would be taken for one of them unless the offset became 5.
constexpr TCampo kgIBSCBSMonoCampos[] = {
    CampoGrupo<&MO::gIBSMonoAdRem, kgIBSMonoAdRemCampos>("gIBSMonoAdRem"),
    CampoGrupo<&MO::gIBSMonoAdValorem, kgIBSMonoAdValoremCampos>("gIBSMonoAdValorem"),
    CampoGrupo<&MO::gCBSMonoAdRem, kgCBSMonoAdRemCampos>("gCBSMonoAdRem"),
    CampoGrupo<&MO::gCBSMonoAdValorem, kgCBSMonoAdValoremCampos>("gCBSMonoAdValorem"),
    Campo<&MO::vTotIBSMonoItem>(tcDe2, "UB104", "vTotIBSMonoItem", 1, 15, 1, "Total de IBS Monofásico."),
    Campo<&MO::vTotCBSMonoItem>(tcDe2, "UB105", "vTotCBSMonoItem", 1, 15, 1, "Total da CBS Monofásica"),
};

// The amounts of gTransfCred and gAjusteCompet (their period stays by hand).
constexpr TCampo kgTransfCredCampos[] = {
    Campo<&TgTransfCred::vIBS>(tcDe2, "UB85", "vIBS", 1, 15, 1, "Valor da IBS"),
    Campo<&TgTransfCred::vCBS>(tcDe2, "UB86", "vCBS", 1, 15, 1, "Valor da CBS"),
};
// Equal in tags to kgTransfCredCampos but bound to another struct, hence a second table. The
// reader sets competApur through LerCompet before it applies either one.
constexpr TCampo kgAjusteCompetCampos[] = {
    Campo<&TgAjusteCompet::vIBS>(tcDe2, "UB113", "vIBS", 1, 15, 1, "Valor da IBS"),
    Campo<&TgAjusteCompet::vCBS>(tcDe2, "UB114", "vCBS", 1, 15, 1, "Valor da CBS"),
};

// gCredPresOper's basis and code (the declaration stays by hand), and the
// rate and one amount of gIBSCredPres / gCBSCredPres: the suspended one when
// there is one, else the plain one.
constexpr TCampo kgCredPresOperCampos[] = {
    Campo<&TgCredPresOper::vBCCredPres>(tcDe2, "#1", "vBCCredPres", 1, 15, 1,
                                        "Valor da Base de Cálculo do Crédito Presumido da Operação "),
    CampoCodigo<&TgCredPresOper::cCredPres, &dfe::cCredPresToStr, &dfe::StrTocCredPres>(tcStr, "#1", "cCredPres", 2, 2,
                                                                                       1, "Código do Crédito Presumido"),
};
using CP = TgIBSCBSCredPres;
// Both amounts are listed, the suspended one first, so the reader picks up whichever the document
// has. The choice between them concerns writing only. IBS and CBS use this table with the same
// struct type.
constexpr TCampo kgIBSCBSCredPresCampos[] = {
    Campo<&CP::pCredPres>(tcDe4, "UB57", "pCredPres", 1, 7, 1, "Percentual do Crédito Presumido"),
    Campo<&CP::vCredPresCondSus>(tcDe2, "UB59", "vCredPresCondSus", 1, 15, 1,
                                 "Valor do Crédito Presumido em condição suspensiva."),
    Campo<&CP::vCredPres>(tcDe2, "UB58", "vCredPres", 1, 15, 1, "Valor do Crédito Presumido"),
};

// gCredPresIBSZFM after its period.
constexpr TCampo kgCredPresIBSZFMCampos[] = {
    CampoCodigo<&TCredPresIBSZFM::tpCredPresIBSZFM, &dfe::TpCredPresIBSZFMToStr, &dfe::StrToTpCredPresIBSZFM>(
        tcStr, "UB133", "tpCredPresIBSZFM", 1, 15, 1,
        "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito presumido na ZFM"),
    Campo<&TCredPresIBSZFM::vCredPresIBSZFM>(tcDe2, "UB134", "vCredPresIBSZFM", 1, 15, 1,
                                             "Valor do crédito presumido calculado sobre o saldo devedor apurado"),
};

// The totals: the basis, gIBS's total, gCBS's amounts, and the presumed
// credit of both (NF-e and NFC-e only).
constexpr TCampo kIBSCBSTotBaseCampos[] = {
    Campo<&TIBSCBSTot::vBCIBSCBS>(tcDe2, "#1", "vBCIBSCBS", 1, 15, 1, "Total da Base de cálculo do IBS/CBS"),
};
// Kept apart from the state and municipal totals, which are nested groups, and from the presumed
// credits, which are not written for every document. The reader applies this table and the credit
// table to the same node.
constexpr TCampo kgIBSTotValorCampos[] = {
    Campo<&TgIBS::vIBS>(tcDe2, "#15", "vIBS", 1, 15, 1, "Total do IBS (IBS UF + IBS Mun)"),
};
// CBS has a single level, so its deferral and refund totals sit directly beside the tax amount,
// while IBS keeps them in gIBSUF and gIBSMun.
constexpr TCampo kgCBSTotCampos[] = {
    Campo<&TgCBS::vDif>(tcDe2, "#17", "vDif", 1, 15, 1, "Valor do Diferimento"),
    Campo<&TgCBS::vDevTrib>(tcDe2, "#18", "vDevTrib", 1, 15, 1, "Valor do tributo devolvido"),
    Campo<&TgCBS::vCBS>(tcDe2, "#21", "vCBS", 1, 15, 1, "Valor da CBS"),
};
// A template because TgIBS and TgCBS are unrelated types with members of the same two names. Here
// the plain credit comes before the suspended one, the reverse of the item's table.
template <class G>
constexpr TCampo kCredPresTotCampos[] = {
    Campo<&G::vCredPres>(tcDe2, "#15", "vCredPres", 1, 15, 1, "Valor do Crédito Presumido"),
    Campo<&G::vCredPresCondSus>(tcDe2, "#15", "vCredPresCondSus", 1, 15, 1,
                                "Valor do Crédito Presumido em condição suspensiva."),
};

// A referenced document of an item: the key (its check stays in the
// writer), then the item and the indicator.
using DR = TDFeReferenciadoCollectionItem;
// The key stands alone so that the writer can run its check on it apart from the rest. An access
// key has 44 characters, which is why both numbers are 44. The reader applies this table and the
// next one in turn to the same new item.
constexpr TCampo kDFeReferenciadoChaveCampos[] = {
    Campo<&DR::chaveAcesso>(tcStr, "VC02", "chaveAcesso", 44, 44, 1, "Chave de acesso do DF-e referenciado"),
};
// Both fields may be left out, which the 0 before each description marks. nItem is a whole number,
// and the indicator goes through its conversions to the enumeration.
constexpr TCampo kDFeReferenciadoItemCampos[] = {
    Campo<&DR::nItem>(tcInt, "VC03", "nItem", 1, 3, 0, "Numero do item"),
    CampoCodigo<&DR::indRefPerda, &dfe::indRefPerdaToStr, &dfe::StrToindRefPerda>(
        tcStr, "VC04", "indRefPerda", 1, 1, 0, "Indicador do tributo a ser estornado do DF-e referenciado"),
};

}  // namespace

// The spans below are views: they own nothing and point at the arrays above, which live as long as
// the program. Their length comes from the array, so a new entry reaches every full walk without a
// change here. A const at namespace scope stays local unless declared extern first, so the include
// of rtc_tables.h is what makes them usable from rtc_reader.cpp.
const std::span<const TCampo> kgCompraGov{kgCompraGovCampos};
const std::span<const TCampo> kgCompraGovReduzido{kgCompraGovReduzidoCampos};
const std::span<const TCampo> kPgto{kPgtoCampos};
const std::span<const TCampo> kgDif{kgDifCampos};
const std::span<const TCampo> kgDevTrib{kgDevTribCampos};
const std::span<const TCampo> kgRed{kgRedCampos};
const std::span<const TCampo> kgIBSUFTot{kgIBSUFTotCampos};
const std::span<const TCampo> kgIBSMunTot{kgIBSMunTotCampos};
const std::span<const TCampo> kgMonoTot{kgMonoTotCampos};
const std::span<const TCampo> kgTribSNTot{kgTribSNTotCampos};
const std::span<const TCampo> kISTot{kISTotCampos};

// The reader applies this one through the XNode wrapper, while the tables of gIBSCBS and its
// nested groups are applied to bare tree nodes; the entries are the same kind for both.
const std::span<const TCampo> kIBSCBSCabeca{kIBSCBSCabecaCampos};
const std::span<const TCampo> kgIBSCBSValores{kgIBSCBSValoresCampos};
const std::span<const TCampo> kgRedBC{kgRedBCCampos};
const std::span<const TCampo> kgIBSUF{kgIBSUFCampos};
const std::span<const TCampo> kgIBSMun{kgIBSMunCampos};
const std::span<const TCampo> kgCBS{kgCBSCampos};
const std::span<const TCampo> kgALCZFMCBS{kgALCZFMCBSCampos};
const std::span<const TCampo> kgTribRegular{kgTribRegularCampos};
const std::span<const TCampo> kgTribCompraGov{kgTribCompraGovCampos};
const std::span<const TCampo> kgIBSSN{kgIBSSNCampos};
const std::span<const TCampo> kgCBSSN{kgCBSSNCampos};
// An item's group is read with the whole span and the totals' group with first(2), so the two
// amounts must stay ahead of the date.
const std::span<const TCampo> kgEstornoCred{kgEstornoCredCampos};
// Published whole, with groups and totals together; the reader takes only the part after the four
// groups.
const std::span<const TCampo> kgIBSCBSMono{kgIBSCBSMonoCampos};
const std::span<const TCampo> kgMonoPadraoIBSQtde{kgMonoPadraoIBSQtdeCampos};
const std::span<const TCampo> kgMonoRetenIBSQtde{kgMonoRetenIBSQtdeCampos};
// Published once for IBS, since the forms per quantity and per value read it through the same
// method.
const std::span<const TCampo> kgMonoRetIBS{kgMonoRetIBSCampos};
const std::span<const TCampo> kgpBioDiferencaIBS{kgpBioDiferencaIBSCampos};
const std::span<const TCampo> kgMonoPadraoIBSAliq{kgMonoPadraoIBSAliqCampos};
const std::span<const TCampo> kgMonoRetenIBSAliq{kgMonoRetenIBSAliqCampos};
const std::span<const TCampo> kgMonoPadraoCBSQtde{kgMonoPadraoCBSQtdeCampos};
const std::span<const TCampo> kgMonoRetenCBSQtde{kgMonoRetenCBSQtdeCampos};
const std::span<const TCampo> kgMonoRetCBS{kgMonoRetCBSCampos};
const std::span<const TCampo> kgpBioDiferencaCBS{kgpBioDiferencaCBSCampos};
const std::span<const TCampo> kgMonoPadraoCBSAliq{kgMonoPadraoCBSAliqCampos};
const std::span<const TCampo> kgMonoRetenCBSAliq{kgMonoRetenCBSAliqCampos};
const std::span<const TCampo> kgTransfCred{kgTransfCredCampos};
const std::span<const TCampo> kgAjusteCompet{kgAjusteCompetCampos};
const std::span<const TCampo> kgCredPresOper{kgCredPresOperCampos};
// Serves gIBSCredPres and gCBSCredPres alike, so there is no second span for CBS.
const std::span<const TCampo> kgIBSCBSCredPres{kgIBSCBSCredPresCampos};
const std::span<const TCampo> kgCredPresIBSZFM{kgCredPresIBSZFMCampos};
const std::span<const TCampo> kIBSCBSTotBase{kIBSCBSTotBaseCampos};
const std::span<const TCampo> kgIBSTotValor{kgIBSTotValorCampos};
const std::span<const TCampo> kgCBSTot{kgCBSTotCampos};
// Naming the template with a type creates the array for that struct; this line and the next are
// the only places where the two instances come into being.
const std::span<const TCampo> kgIBSCredPresTot{kCredPresTotCampos<TgIBS>};
const std::span<const TCampo> kgCBSCredPresTot{kCredPresTotCampos<TgCBS>};
// Two spans for one element: applying only one of them to a new item leaves the other's fields at
// their initial values.
const std::span<const TCampo> kDFeReferenciadoChave{kDFeReferenciadoChaveCampos};
const std::span<const TCampo> kDFeReferenciadoItem{kDFeReferenciadoItemCampos};

// These four belong together and follow the order of the elements in the group. Ler_ISel goes
// through all of them, so a fifth part would have to be added to its list as well.
const std::span<const TCampo> kISCabeca = kISCabecaCampos;
const std::span<const TCampo> kISAliquotas = kISAliquotasCampos;
const std::span<const TCampo> kISUnidade = kISUnidadeCampos;
const std::span<const TCampo> kISValor = kISValorCampos;

}  // namespace quinvo::nfe::tables
