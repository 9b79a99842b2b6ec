/*
 * Holds the field tables of several NF-e item taxes: ICMSUFDest, returned goods, presumed credit,
 * IPI, ISSQN, PIS and COFINS. A row binds a model member to its id, tag, limits and description,
 * and a run of rows forms one stretch of XML fields. The arrays stay private to this unit, and the
 * constants at the end expose them as spans. PIS, COFINS and their ST forms are built from one
 * template, fed with member pointers and a set of ids.
 */
#include "nfe/xml/tax_tables.h"

#include "nfe/codes/conversions.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe::tables {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::grupo::Campo;
using dfe::grupo::CampoCodigo;
using dfe::grupo::CampoTaxa;
using dfe::grupo::TCampo;

namespace {

// Layout version given as the last argument of vBCFCPUFDest; the other rows leave that argument
// out.
constexpr double v400 = 4.00;
using U = TICMSUFDest;
// The rows follow the element sequence of the NF-e schema, so a new field goes in at its place and
// not at the end. pICMSInter is the one percentage here with a fixed tcDe2 type; the others are
// CampoTaxa rows, which state neither a type nor a maximum.
constexpr TCampo kICMSUFDestCampos[] = {
    Campo<&U::vBCUFDest>(tcDe2, "NA03", "vBCUFDest", 1, 15, 1, "Valor da BC do ICMS na UF do destinatário"),
    Campo<&U::vBCFCPUFDest>(tcDe2, "NA04", "vBCFCPUFDest", 1, 15, 1, "Valor da BC do ICMS na UF do destinatário",
                            v400),
    CampoTaxa<&U::pFCPUFDest>("NA05", "pFCPUFDest", 1, 1, "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza"),
    CampoTaxa<&U::pICMSUFDest>("NA07", "pICMSUFDest", 1, 1, "Alíquota interna da UF do destinatário"),
    Campo<&U::pICMSInter>(tcDe2, "NA09", "pICMSInter", 1, 5, 1, "Alíquota interestadual das UF envolvidas"),
    CampoTaxa<&U::pICMSInterPart>("NA11", "pICMSInterPart", 1, 1,
                                  "Percentual provisório de partilha entre os Estados"),
    Campo<&U::vFCPUFDest>(tcDe2, "NA13", "vFCPUFDest", 1, 15, 1,
                          "Valor do ICMS realtivo ao Fundo de Combate à Pobreza"),
    Campo<&U::vICMSUFDest>(tcDe2, "NA15", "vICMSUFDest", 1, 15, 1,
                           "Valor do ICMS de partilha para a UF do destinatário"),
    Campo<&U::vICMSUFRemet>(tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1,
                            "Valor do ICMS de partilha para a UF do remetente"),
};

using D = TDetCollectionItem;
// In the schema pDevol stands directly in impostoDevol and vIPIDevol inside a nested IPI element,
// so each level has its own table. Both values are members of the item itself.
constexpr TCampo kImpostoDevolCampos[] = {
    Campo<&D::pDevol>(tcDe2, "U51", "pDevol", 1, 5, 1, "Percentual da Mercadoria Devolvida"),
};
constexpr TCampo kImpostoDevolIPICampos[] = {
    Campo<&D::vIPIDevol>(tcDe2, "U61", "vIPIDevol", 1, 15, 1, "Valor do IPI Devolvido"),
};

using C = TCredPresumidoCollectionItem;
constexpr TCampo kGCredCampos[] = {
    Campo<&C::cCredPresumido>(tcStr, "I05h", "cCredPresumido", 8, 10, 1,
                              "Código de Benefício Fiscal de Crédito Presumido na UF aplicado ao item"),
    CampoTaxa<&C::pCredPresumido>("I05i", "pCredPresumido", 1, 1, "Percentual do Crédito Presumido"),
    Campo<&C::vCredPresumido>(tcDe2, "I05j", "vCredPresumido", 1, 15, 1, "Valor do Crédito Presumido"),
};

// Kept apart from cEnq because the seal fields come between them: the ids run O02 here, O03 to O05
// in kIPISeloCampos and O06 in kIPICEnqCampos. This field has occurrence 0, so it may be absent,
// while cEnq has 1.
constexpr TCampo kIPIClEnqCampos[] = {
    Campo<&TIPI::clEnq>(tcStr, "O02", "clEnq", 1, 5, 0, "Classe de enquadramento do IPI para Cigarros e Bebidas"),
};
constexpr TCampo kIPICEnqCampos[] = {
    Campo<&TIPI::cEnq>(tcStr, "O06", "cEnq", 3, 3, 1, "Código de Enquadramento Legal do IPI"),
};

// The item's ISSQN up to cMunFG (checked after it; vAliq a rate of the
// writing), the service code in its two forms, and cSitTrib of layout 2.00.
constexpr TCampo kISSQNValoresCampos[] = {
    Campo<&TISSQN::vBC>(tcDe2, "U02", "vBC", 1, 15, 1, "Valor da Base de Cálculo do ISSQN"),
    CampoTaxa<&TISSQN::vAliq>("U03", "vAliq", 1, 1, "Alíquota"),
    Campo<&TISSQN::vISSQN>(tcDe2, "U04", "vISSQN", 1, 15, 1, "Valor do Imposto sobre Serviço de Qualquer Natureza"),
    Campo<&TISSQN::cMunFG>(tcInt, "U05", "cMunFG", 7, 7, 1, "Código do Município FG"),
};
// Takes the service code with its dot: "14.01" has exactly five characters. The next table takes
// the same member as three or four characters, such as "1401" or "101". Both use id U06 and the
// same tag, so an item needs one or the other.
constexpr TCampo kISSQNListaServCampos[] = {
    Campo<&TISSQN::cListServ>(tcStr, "U06", "cListServ", 5, 5, 1, "Lista Prestação de Serviços"),
};
constexpr TCampo kISSQNListaServAnteriorCampos[] = {
    Campo<&TISSQN::cListServ>(tcStr, "U06", "cListServ", 3, 4, 1, "Lista Prestação de Serviços"),
};
// A code row names both conversions, enum to text and text to enum. The two must stay inverse to
// each other, or a code would change between writing and reading.
constexpr TCampo kISSQNSitTribCampos[] = {
    CampoCodigo<&TISSQN::cSitTrib, &ISSQNcSitTribToStr, &StrToISSQNcSitTrib>(tcStr, "U07", "cSitTrib", 1, 1, 1,
                                                                             "Código de Tributação do ISSQN"),
};

constexpr TCampo kIPISeloCampos[] = {
    Campo<&TIPI::CNPJProd>(tcStr, "O03", "CNPJProd", 14, 14, 0,
                           "CNPJ do produtor da mercadoria, quando diferente do emitente"),
    Campo<&TIPI::cSelo>(tcStr, "O04", "cSelo", 1, 60, 0, "Código do selo"),
    Campo<&TIPI::qSelo>(tcInt, "O05", "qSelo", 1, 12, 0, "Quantidade de selo de controle"),
};
constexpr TCampo kIPICSTCampos[] = {
    CampoCodigo<&TIPI::CST, &CstIpiToStr, &StrToCstIpi>(tcStr, "O09", "CST", 2, 2, 1,
                                                       "Código da situação tributária "),
};
// The schema gives IPI either quantity and value per unit or the basis and rate of the next table,
// followed by vIPI in both cases. That is why vIPI has a run to itself. For example, 200 units at
// 0.25 give 50.00, as does a basis of 1000.00 at 5%.
constexpr TCampo kIPIUnidadeCampos[] = {
    Campo<&TIPI::qUnid>(tcDe4, "O11", "qUnid", 1, 16, 1,
                        "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por "
                        "unidade)"),
    Campo<&TIPI::vUnid>(tcDe4, "O12", "vUnid", 1, 15, 1, "Valor por Unidade Tributável"),
};
constexpr TCampo kIPIAliquotaCampos[] = {
    Campo<&TIPI::vBC>(tcDe2, "O10", "vBC", 1, 15, 1, "Valor da BC do ICMS"),
    CampoTaxa<&TIPI::pIPI>("O13", "pIPI", 1, 1, "Alíquota do IPI"),
};
constexpr TCampo kIPIValorCampos[] = {
    Campo<&TIPI::vIPI>(tcDe2, "O14", "vIPI", 1, 15, 1, "Valor do Imposto sobre Produtos Industrializados"),
};

constexpr TCampo kPISCSTCampos[] = {
    CampoCodigo<&TPIS::CST, &dfe::CSTPISToStr, &dfe::StrToCSTPIS>(tcStr, "Q06", "CST", 2, 2, 1,
                                                                 "Código da situação tributária "),
};
constexpr TCampo kCOFINSCSTCampos[] = {
    CampoCodigo<&TCOFINS::CST, &dfe::CSTCOFINSToStr, &dfe::StrToCSTCOFINS>(tcStr, "S06", "CST", 2, 2, 1,
                                                                          "Código da situação tributária "),
};

// The runs of PIS, COFINS, PISST and COFINSST share their shapes: the
// amount basis and rate, the quantity basis and rate per unit, and the
// value; what differs is in the ids below.
struct TIdsContribuicao {
  // Nine strings filled by position, so a swap compiles and shows only as a wrong id, tag or
  // description.
  const char *vBC, *aliq, *tagAliq, *descAliq, *qBCProd, *vAliqProd, *valor, *tagValor, *descValor;
};
template <auto VBC, auto Aliq, auto QBCProd, auto VAliqProd, auto Valor, const TIdsContribuicao& I>
struct TRunsContribuicao {
  static constexpr TCampo aliquota[] = {
      Campo<VBC>(tcDe2, I.vBC, "vBC", 1, 15, 1, "Valor da BC do ICMS"),
      CampoTaxa<Aliq>(I.aliq, I.tagAliq, 1, 1, I.descAliq),
  };
  static constexpr TCampo quantidade[] = {
      Campo<QBCProd>(tcDe4, I.qBCProd, "qBCProd", 1, 16, 1, "BC da CIDE"),
      Campo<VAliqProd>(tcDe4, I.vAliqProd, "vAliqProd", 1, 15, 1, "Valor da alíquota (em reais)"),
  };
  static constexpr TCampo valor[] = {
      Campo<Valor>(tcDe2, I.valor, I.tagValor, 1, 15, 1, I.descValor),
  };
  // Only the CST run comes from outside. The spans point into the static arrays above, so the
  // result stays valid after the call.
  static constexpr TTabelasContribuicao Tabelas(std::span<const TCampo> cst) { return {cst, aliquota, quantidade, valor}; }
};

constexpr const char kAliqPIS[] = "Alíquota do PIS (em percentual)";
constexpr const char kAliqCOFINS[] = "Alíquota da COFINS (em percentual)";
// The ids do not follow the order of the members: vPIS is Q09, below Q10 and Q11 of the quantity
// run, whereas vCOFINS is S11, after S09 and S10. Set each id by itself instead of counting on
// from the last.
constexpr TIdsContribuicao kIdsPIS{"Q07", "Q08", "pPIS", kAliqPIS, "Q10", "Q11", "Q09", "vPIS", "Valor do PIS"};
constexpr TIdsContribuicao kIdsCOFINS{"S07", "S08", "pCOFINS", kAliqCOFINS, "S09", "S10", "S11", "vCOFINS",
                                      "Valor do COFINS"};
// The ST form repeats the tags and descriptions of PIS, so just the ids, R02 to R06, tell the two
// apart.
constexpr TIdsContribuicao kIdsPISST{"R02", "R03", "pPIS", kAliqPIS, "R04", "R05", "R06", "vPIS", "Valor do PIS"};
constexpr TIdsContribuicao kIdsCOFINSST{"T02", "T03", "pCOFINS", kAliqCOFINS, "T04", "T05", "T06", "vCOFINS",
                                        "Valor do COFINS"};

using RunsPIS = TRunsContribuicao<&TPIS::vBC, &TPIS::pPIS, &TPIS::qBCProd, &TPIS::vAliqProd, &TPIS::vPIS, kIdsPIS>;
using RunsCOFINS = TRunsContribuicao<&TCOFINS::vBC, &TCOFINS::pCOFINS, &TCOFINS::qBCProd, &TCOFINS::vAliqProd,
                                     &TCOFINS::vCOFINS, kIdsCOFINS>;
using RunsPISST = TRunsContribuicao<&TPISST::vBc, &TPISST::pPis, &TPISST::qBCProd, &TPISST::vAliqProd, &TPISST::vPIS,
                                    kIdsPISST>;
using RunsCOFINSST = TRunsContribuicao<&TCOFINSST::vBC, &TCOFINSST::pCOFINS, &TCOFINSST::qBCProd,
                                       &TCOFINSST::vAliqProd, &TCOFINSST::vCOFINS, kIdsCOFINSST>;

}  // namespace

// PISST and COFINSST have no CST element, hence the empty first run; the item forms below pass
// their one-row CST tables.
const TTabelasContribuicao kPISST = RunsPISST::Tabelas({});
const TTabelasContribuicao kCOFINSST = RunsCOFINSST::Tabelas({});
const TTabelasContribuicao kPIS = RunsPIS::Tabelas(kPISCSTCampos);
const TTabelasContribuicao kCOFINS = RunsCOFINS::Tabelas(kCOFINSCSTCampos);
// A span copies no rows, so its array must keep static storage. A const object at namespace scope
// is local to its unit unless already declared extern, so a new table needs that declaration in
// the header too.
const std::span<const TCampo> kICMSUFDest{kICMSUFDestCampos};
const std::span<const TCampo> kImpostoDevol{kImpostoDevolCampos};
const std::span<const TCampo> kImpostoDevolIPI{kImpostoDevolIPICampos};
const std::span<const TCampo> kGCred{kGCredCampos};
const std::span<const TCampo> kIPIClEnq{kIPIClEnqCampos};
const std::span<const TCampo> kIPICEnq{kIPICEnqCampos};
const std::span<const TCampo> kISSQNValores{kISSQNValoresCampos};
const std::span<const TCampo> kISSQNListaServ{kISSQNListaServCampos};
const std::span<const TCampo> kISSQNListaServAnterior{kISSQNListaServAnteriorCampos};
const std::span<const TCampo> kISSQNSitTrib{kISSQNSitTribCampos};
const std::span<const TCampo> kIPISelo{kIPISeloCampos};
const std::span<const TCampo> kIPICST{kIPICSTCampos};
const std::span<const TCampo> kIPIUnidade{kIPIUnidadeCampos};
const std::span<const TCampo> kIPIAliquota{kIPIAliquotaCampos};
const std::span<const TCampo> kIPIValor{kIPIValorCampos};

}  // namespace quinvo::nfe::tables
