#include "nfe/xml/icms_tables.h"

#include <array>

#include "nfe/codes/conversions.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe::tables {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcStr;
using dfe::grupo::Campo;
using dfe::grupo::CampoCodigo;
using dfe::grupo::CampoTaxa;
using dfe::grupo::TCampo;

namespace {

using I = TICMS;

constexpr TCampo kMono02Campos[] = {
    Campo<&I::qBCMono>(tcDe4, "N15", "qBCMono", 1, 15, 1, "Quantidade tributada"),
    Campo<&I::adRemICMS>(tcDe4, "N15", "adRemICMS", 1, 7, 1, "Alíquota ad rem do imposto"),
    Campo<&I::vICMSMono>(tcDe2, "N17", "vICMSMono", 1, 15, 1, "Valor do ICMS próprio"),
};
constexpr TCampo kMonoRetenCampos[] = {
    Campo<&I::qBCMonoReten>(tcDe4, "N15", "qBCMonoReten", 1, 15, 1, "Quantidade tributada sujeita a retenção"),
    Campo<&I::adRemICMSReten>(tcDe4, "N15", "adRemICMSReten", 1, 7, 1, "Alíquota ad rem do imposto com retenção "),
    Campo<&I::vICMSMonoReten>(tcDe2, "N17", "vICMSMonoReten", 1, 15, 1, "Valor do ICMS com retenção"),
};
constexpr TCampo kMonoRedAdRemCampos[] = {
    Campo<&I::pRedAdRem>(tcDe2, "N15", "pRedAdRem", 1, 5, 1,
                         "Percentual de redução do valor da alíquota adrem do ICMS"),
    CampoCodigo<&I::motRedAdRem, &motRedAdRemToStr, &StrTomotRedAdRem>(tcStr, "N33b", "motRedAdRem", 1, 1, 1,
                                                                       "Motivo da redução do adrem"),
};
constexpr TCampo kMonoOpCampos[] = {
    Campo<&I::qBCMono>(tcDe4, "N15", "qBCMono", 1, 15, 1, "Quantidade tributada"),
    Campo<&I::adRemICMS>(tcDe4, "N15", "adRemICMS", 1, 7, 0, "Alíquota ad rem do imposto"),
    Campo<&I::vICMSMonoOp>(tcDe2, "N15", "vICMSMonoOp", 1, 15, 0, "Valor do ICMS da operação"),
};
constexpr TCampo kMonoDifCampos[] = {
    Campo<&I::vICMSMonoDif>(tcDe2, "N43", "vICMSMonoDif", 1, 15, 0, "Valor do ICMS diferido"),
    Campo<&I::vICMSMono>(tcDe2, "N39", "vICMSMono", 1, 15, 0, "Valor do ICMS próprio"),
    Campo<&I::qBCMonoDif>(tcDe4, "N15", "qBCMonoDif", 1, 15, 0, "Quantidade tributada diferida"),
    Campo<&I::adRemICMSDif>(tcDe4, "N15", "adRemICMSDif", 1, 7, 0, "Alíquota ad rem do imposto diferido"),
};
constexpr TCampo kMonoRetCampos[] = {
    Campo<&I::qBCMonoRet>(tcDe4, "N15", "qBCMonoRet", 1, 15, 1, "Quantidade tributada retida anteriormente"),
    Campo<&I::adRemICMSRet>(tcDe4, "N15", "adRemICMSRet", 1, 7, 1, "Alíquota ad rem do imposto retido anteriormente"),
    Campo<&I::vICMSMonoRet>(tcDe2, "N17", "vICMSMonoRet", 1, 15, 1, "Valor do ICMS retido anteriormente"),
};

constexpr TCampo kSTCampos[] = {
    CampoCodigo<&I::modBCST, &DeterminacaoBaseIcmsSTToStr, &StrToDeterminacaoBaseIcmsST>(
        tcStr, "N18", "modBCST", 1, 1, 1, "Modalidade de determinação da BC do ICMS ST"),
    CampoTaxa<&I::pMVAST>("N19", "pMVAST", 1, 0, "Percentual da margem de valor Adicionado do ICMS ST"),
    CampoTaxa<&I::pRedBCST>("N20", "pRedBCST", 1, 0, "Percentual da Redução de BC do ICMS ST"),
    Campo<&I::vBCST>(tcDe2, "N21", "vBCST", 1, 15, 1, "Valor da BC do ICMS ST"),
    CampoTaxa<&I::pICMSST>("N22", "pICMSST", 1, 1, "Alíquota do imposto do ICMS ST"),
    Campo<&I::vICMSST>(tcDe2, "N23", "vICMSST", 1, 15, 1, "Valor do ICMS Substituição Tributaria"),
};
constexpr TCampo kFCPSTCampos[] = {
    Campo<&I::vBCFCPST>(tcDe2, "N23a", "vBCFCPST", 1, 15, 1,
                        "Valor da Base de Cálculo do FCP por Substituição Tributária"),
    CampoTaxa<&I::pFCPST>("N23b", "pFCPST", 1, 1, "Percentual do FCP retido por Substituição Tributária"),
    Campo<&I::vFCPST>(tcDe2, "N23d", "vFCPST", 1, 15, 1, "Valor do FCP retido por Substituição Tributária"),
};
constexpr TCampo kCredSNCampos[] = {
    CampoTaxa<&I::pCredSN>("N29", "pCredSN", 1, 1, "Alíquota aplicável de cálculo do crédito (Simples Nacional)."),
    Campo<&I::vCredICMSSN>(
        tcDe2, "N30", "vCredICMSSN", 1, 15, 1,
        "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"),
};
constexpr TCampo kEfetivoCampos[] = {
    CampoTaxa<&I::pRedBCEfet>("N34", "pRedBCEfet", 1, 1, "Percentual de redução da base de cálculo efetiva"),
    Campo<&I::vBCEfet>(tcDe2, "N35", "vBCEfet", 1, 15, 1, "Valor da base de cálculo efetiva"),
    CampoTaxa<&I::pICMSEfet>("N36", "pICMSEfet", 1, 1, "Alíquota do ICMS efetiva"),
    Campo<&I::vICMSEfet>(tcDe2, "N37", "vICMSEfet", 1, 15, 1, "Valor do ICMS efetivo"),
};

// The poverty fund run, whose ids follow the group it stands in.
constexpr std::array<TCampo, 3> FCP(const char* base, const char* taxa, const char* valor) {
  return {Campo<&I::vBCFCP>(tcDe2, base, "vBCFCP", 1, 15, 1, "Valor da Base de Cálculo do FCP"),
          CampoTaxa<&I::pFCP>(taxa, "pFCP", 1, 1, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"),
          Campo<&I::vFCP>(tcDe2, valor, "vFCP", 1, 15, 1,
                          "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)")};
}
constexpr auto kFCPCampos = FCP("N17a", "N17b", "N17c");
constexpr auto kFCP70Campos = FCP("N23a", "N23b", "N23d");
// The fund retained before, its basis id following the group.
constexpr std::array<TCampo, 3> FCPSTRet(const char* base) {
  return {Campo<&I::vBCFCPSTRet>(tcDe2, base, "vBCFCPSTRet", 1, 15, 1,
                                 "Valor da Base de Cálculo do FCP por Substituição Tributária"),
          CampoTaxa<&I::pFCPSTRet>("N27b", "pFCPSTRet", 1, 1,
                                   "Percentual do FCP retido anteriormente por Substituição Tributária"),
          Campo<&I::vFCPSTRet>(tcDe2, "N27d", "vFCPSTRet", 1, 15, 1,
                               "Valor do FCP retido por Substituição Tributária")};
}
constexpr auto kFCPSTRet60Campos = FCPSTRet("N23a");
constexpr auto kFCPSTRetSNCampos = FCPSTRet("N27a");
constexpr TCampo kDesonSTCampos[] = {
    Campo<&I::vICMSSTDeson>(tcDe2, "N33a", "vICMSSTDeson", 1, 15, 1, "Valor do ICMS- ST desonerado"),
    CampoCodigo<&I::motDesICMSST, &MotivoDesoneracaoICMSToStr, &StrToMotivoDesoneracaoICMS>(
        tcStr, "N33b", "motDesICMSST", 1, 2, 1, "Motivo da desoneração do ICMS- ST"),
};
constexpr TCampo kPartilhaCampos[] = {
    CampoTaxa<&I::pBCOp>("N25", "pBCOp", 1, 1, "Percentual da BC operação própria"),
    Campo<&I::UFST>(tcStr, "N24", "UFST", 2, 2, 1, "UF para qual é devido o ICMS ST"),
};
constexpr TCampo kPrevistoCampos[] = {
    Campo<&I::vICMSPrevisto>(tcDe2, "N31", "vICMSPrevisto", 1, 15, 1, "Valor do ICMS Previsto"),
};

}  // namespace

const std::span<const TCampo> kICMSMono02 = kMono02Campos;
const std::span<const TCampo> kICMSMonoReten = kMonoRetenCampos;
const std::span<const TCampo> kICMSMonoRedAdRem = kMonoRedAdRemCampos;
const std::span<const TCampo> kICMSMonoOp = kMonoOpCampos;
const std::span<const TCampo> kICMSMonoDif = kMonoDifCampos;
const std::span<const TCampo> kICMSMonoRet = kMonoRetCampos;
const std::span<const TCampo> kICMSST = kSTCampos;
const std::span<const TCampo> kICMSFCPST = kFCPSTCampos;
const std::span<const TCampo> kICMSCredSN = kCredSNCampos;
const std::span<const TCampo> kICMSEfetivo = kEfetivoCampos;
const std::span<const TCampo> kICMSFCP = kFCPCampos;
const std::span<const TCampo> kICMSFCP70 = kFCP70Campos;
const std::span<const TCampo> kICMSFCPSTRet60 = kFCPSTRet60Campos;
const std::span<const TCampo> kICMSFCPSTRetSN = kFCPSTRetSNCampos;
const std::span<const TCampo> kICMSDesonST = kDesonSTCampos;
const std::span<const TCampo> kICMSPartilha = kPartilhaCampos;
const std::span<const TCampo> kICMSPrevisto = kPrevistoCampos;

}  // namespace quinvo::nfe::tables
