#include "nfe/xml/rtc_tables.h"

#include "dfe/codes/conversions.h"
#include "nfe/model/rtc_classes.h"

namespace quinvo::nfe::tables {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcStr;
using dfe::grupo::CampoCodigo;
using dfe::grupo::Campo;
using dfe::grupo::TCampo;

namespace {

// IS: the situation, then (with any amount) the basis and rates, the unit
// (with a unit or quantity) and the value; the rate per unit is pISEspec.
constexpr TCampo kISCabecaCampos[] = {
    Campo<&TgIS::CSTIS>(tcStr, "UB03", "CSTIS", 3, 3, 1, "Código da situação tributária "),
    Campo<&TgIS::cClassTribIS>(tcStr, "UB04", "cClassTribIS", 6, 6, 1,
                               "Código de Classificação Tributária do IBS e CBS"),
};
constexpr TCampo kISAliquotasCampos[] = {
    Campo<&TgIS::vBCIS>(tcDe2, "UB06", "vBCIS", 1, 15, 1, "Valor da Base de Cálculo do Imposto Seletivo"),
    Campo<&TgIS::pIS>(tcDe2, "UB07", "pIS", 1, 5, 1, "Alíquota do Imposto Seletivo (percentual)"),
    Campo<&TgIS::adRemIS>(tcDe4, "UB08", "pISEspec", 1, 5, 0, "Alíquota do Imposto Seletivo (por valor)"),
};
constexpr TCampo kISUnidadeCampos[] = {
    Campo<&TgIS::uTrib>(tcStr, "UB09", "uTrib", 1, 6, 1, "Unidade Tributável"),
    Campo<&TgIS::qTrib>(tcDe4, "UB10", "qTrib", 1, 15, 0, "Quantidade Tributável"),
};
constexpr TCampo kISValorCampos[] = {
    Campo<&TgIS::vIS>(tcDe2, "UB11", "vIS", 1, 15, 1, "Valor do Imposto Seletivo"),
};

constexpr TCampo kgDifCampos[] = {
    Campo<&TgDif::pDif>(tcDe4, "#10", "pDif", 1, 7, 1, "Percentual de diferimento"),
    Campo<&TgDif::vDif>(tcDe2, "#11", "vDif", 1, 15, 1, "Valor do Diferimento"),
};

constexpr TCampo kgDevTribCampos[] = {
    Campo<&TgDevTrib::pDevTrib>(tcDe4, "#12", "pDevTrib", 1, 7, 0, "Percentual de devolução do IBS"),
    Campo<&TgDevTrib::vDevTrib>(tcDe2, "#13", "vDevTrib", 1, 15, 1, "Valor do tributo devolvido"),
};

constexpr TCampo kgRedCampos[] = {
    Campo<&TgRed::pRedAliq>(tcDe4, "#15", "pRedAliq", 1, 7, 1, "Percentual da redução de alíquota"),
    Campo<&TgRed::pAliqEfet>(tcDe4, "#16", "pAliqEfet", 1, 7, 1,
                             "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo"),
};

constexpr TCampo kgIBSUFTotCampos[] = {
    Campo<&TgIBSUFTot::vDif>(tcDe2, "#4", "vDif", 1, 15, 1, "Valor do Diferimento"),
    Campo<&TgIBSUFTot::vDevTrib>(tcDe2, "#5", "vDevTrib", 1, 15, 1, "Valor do tributo devolvido"),
    Campo<&TgIBSUFTot::vIBSUF>(tcDe2, "#7", "vIBSUF", 1, 15, 1, "Valor do IBS de competência da UF"),
};

constexpr TCampo kgIBSMunTotCampos[] = {
    Campo<&TgIBSMunTot::vDif>(tcDe2, "#9", "vDif", 1, 15, 1, "Valor do Diferimento"),
    Campo<&TgIBSMunTot::vDevTrib>(tcDe2, "#10", "vDevTrib", 1, 15, 1, "Valor do tributo devolvido"),
    Campo<&TgIBSMunTot::vIBSMun>(tcDe2, "#12", "vIBSMun", 1, 15, 1, "Valor do IBS de competência do Município"),
};

using M = TgMono;
constexpr TCampo kgMonoTotCampos[] = {
    Campo<&M::vIBSMono>(tcDe2, "W58", "vIBSMono", 1, 15, 1, "Valor do IBS monofásico"),
    Campo<&M::vCBSMono>(tcDe2, "W59", "vCBSMono", 1, 15, 1, "Valor da CBS monofásica"),
    Campo<&M::vIBSMonoReten>(tcDe2, "W58", "vIBSMonoReten", 1, 15, 1, "Valor do IBS monofásico sujeito a retenção"),
    Campo<&M::vCBSMonoReten>(tcDe2, "W59", "vCBSMonoReten", 1, 15, 1,
                             "Valor total da CBS monofásica sujeita a retenção"),
    Campo<&M::vIBSMonoRet>(tcDe2, "W58", "vIBSMonoRet", 1, 15, 1, "Valor do IBS monofásico retido anteriormente"),
    Campo<&M::vCBSMonoRet>(tcDe2, "W59", "vCBSMonoRet", 1, 15, 1, "Valor da CBS monofásica retida anteriormente"),
};

constexpr TCampo kgTribSNTotCampos[] = {
    Campo<&TgTribSN::vIBSSN>(tcDe2, "#1", "vIBSSN", 1, 15, 1, "Valor total de IBS SN"),
    Campo<&TgTribSN::vCBSSN>(tcDe2, "#1", "vCBSSN", 1, 15, 1, "Valor total da CBS SN"),
};

constexpr TCampo kISTotCampos[] = {
    Campo<&TISTot::vIS>(tcDe2, "W35", "vIS", 1, 15, 1, "Valor Total do Imposto Seletivo"),
};

using G = TgCompraGov;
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
constexpr TCampo kgCompraGovReduzidoCampos[] = {
    CampoCodigo<&GR::tpEnteGov, &dfe::tpEnteGovToStr, &dfe::StrTotpEnteGov>(tcStr, "B32", "tpEnteGov", 1, 1, 1,
                                                                            "Tipo de Ente governamental"),
    Campo<&GR::pRedutor>(tcDe4, "B33", "pRedutor", 1, 7, 1, "Percentual de redução de aliquota em compra governamental"),
    CampoCodigo<&GR::tpOperGov, &dfe::tpOperGovToStr, &dfe::StrTotpOperGov>(
        tcStr, "B34", "tpOperGov", 1, 1, 0, "Tipo de Operação com o ente governamental"),
};

using P = TpgtoCollectionItem;
constexpr TCampo kPgtoCampos[] = {
    Campo<&P::tpMeioPgto>(tcStr, "#44", "tpMeioPgto", 2, 2, 1, "Meio de pagamento utilizado"),
    Campo<&P::CNPJReceb>(tcStr, "#44", "CNPJReceb", 14, 14, 1, "CNPJ do recebedor do pagamento"),
    Campo<&P::CNPJBasePSP>(tcStr, "#44", "CNPJBasePSP", 8, 8, 1, "CNPJ base da instituição financeira"),
};

}  // namespace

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

const std::span<const TCampo> kISCabeca = kISCabecaCampos;
const std::span<const TCampo> kISAliquotas = kISAliquotasCampos;
const std::span<const TCampo> kISUnidade = kISUnidadeCampos;
const std::span<const TCampo> kISValor = kISValorCampos;

}  // namespace quinvo::nfe::tables
