/*
 * Describes groups of fiscal fields as constant arrays, one row per XML element, and publishes
 * each array as a read-only span. A row binds a member of the model class, through a template
 * argument, to its data type, field id, element name, length range, occurrence and description, so
 * the table holds no values itself. Whoever walks a span supplies the object whose members are
 * read or filled. The arrays stay private to the anonymous namespace and the spans at the end are
 * the only way in. Row order is element order, so moving a row moves the element in the document.
 */
#include "nfe/xml/nfe_tables.h"

#include "dfe/codes/conversions.h"
#include "nfe/codes/conversions.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe::tables {

using dfe::tcDat;
using dfe::tcDe10;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::grupo::CampoCodigo;
using dfe::grupo::Campo;
using dfe::grupo::TCampo;

namespace {

// Layout versions used as the last argument of a row. A row without one names no version, so a
// field that came with a later layout needs the constant here to be told apart from the older
// ones.
constexpr double v310 = 3.10, v400 = 4.00;
using T = TICMSTot;

// Rows run in the order of their ids, W03 to W16a. The two numbers after the element name are the
// shortest and longest text, and the next is 1 for a field that must be present or 0 for one that
// may be left out. The row for vFrete thus reads: id W08, 1 to 15 characters, required, no layout
// version. The rows for the destination state's share, the Mono rows and vTotTrib are the ones
// marked 0.
constexpr TCampo kICMSTotCampos[] = {
    Campo<&T::vBC>(tcDe2, "W03", "vBC", 1, 15, 1, "Valor da BC do ICMS"),
    Campo<&T::vICMS>(tcDe2, "W04", "vICMS", 1, 15, 1, "Valor do ICMS"),
    Campo<&T::vICMSDeson>(tcDe2, "W04a", "vICMSDeson", 1, 15, 1, "Valor do ICMS Desoneração", v310),
    Campo<&T::vFCPUFDest>(tcDe2, "W04c", "vFCPUFDest", 1, 15, 0, "Valor do ICMS", v310),
    Campo<&T::vICMSUFDest>(tcDe2, "W04e", "vICMSUFDest", 1, 15, 0, "Valor do ICMS", v310),
    Campo<&T::vICMSUFRemet>(tcDe2, "W04g", "vICMSUFRemet", 1, 15, 0, "Valor do ICMS", v310),
    Campo<&T::vFCP>(tcDe2, "W04h", "vFCP", 1, 15, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)",
                    v400),
    Campo<&T::vBCST>(tcDe2, "W05", "vBCST", 1, 15, 1, "Valor da BC do ICMS ST"),
    Campo<&T::vST>(tcDe2, "W06", "vST", 1, 15, 1, "Valor TOTAL Icms substituição Tributária"),
    Campo<&T::vFCPST>(tcDe2, "W06a", "vFCPST", 1, 15, 1, "Valor do FCP retido por Substituição Tributária", v400),
    Campo<&T::vFCPSTRet>(tcDe2, "W06b", "vFCPSTRet", 1, 15, 1, "Valor do FCP retido por Substituição Tributária",
                         v400),
    Campo<&T::qBCMono>(tcDe2, "W06b1", "qBCMono", 1, 15, 0, "Quantidade tributada", v400),
    Campo<&T::vICMSMono>(tcDe2, "W06c", "vICMSMono", 1, 15, 0, "Valor do ICMS próprio", v400),
    Campo<&T::qBCMonoReten>(tcDe2, "W06c1", "qBCMonoReten", 1, 15, 0, "Quantidade tributada sujeita a retenção", v400),
    Campo<&T::vICMSMonoReten>(tcDe2, "W06d", "vICMSMonoReten", 1, 15, 0, "Valor do ICMS com retenção", v400),
    Campo<&T::qBCMonoRet>(tcDe2, "W06d1", "qBCMonoRet", 1, 15, 0, "Quantidade tributada retida anteriormente", v400),
    Campo<&T::vICMSMonoRet>(tcDe2, "W06e", "vICMSMonoRet", 1, 15, 0, "Valor do ICMS retido anteriormente", v400),
    Campo<&T::vProd>(tcDe2, "W07", "vProd", 1, 15, 1, "Valor Total Bruto dos Produtos ou Serviços"),
    Campo<&T::vFrete>(tcDe2, "W08", "vFrete", 1, 15, 1, "Valor Total do Frete"),
    Campo<&T::vSeg>(tcDe2, "W09", "vSeg", 1, 15, 1, "Valor Total do Seguro"),
    Campo<&T::vDesc>(tcDe2, "W10", "vDesc", 1, 15, 1, "Valor do desconto"),
    Campo<&T::vII>(tcDe2, "W11", "vII", 1, 15, 1, "Valor do Imposto de Importação"),
    Campo<&T::vIPI>(tcDe2, "W12", "vIPI", 1, 15, 1, "Valor do Imposto sobre Produtos Industrializados"),
    Campo<&T::vIPIDevol>(tcDe2, "W12a", "vIPIDevol", 1, 15, 1, "Valor do IPI Devolvido", v400),
    Campo<&T::vPIS>(tcDe2, "W13", "vPIS", 1, 15, 1, "Valor do PIS"),
    Campo<&T::vCOFINS>(tcDe2, "W14", "vCOFINS", 1, 15, 1, "Valor do COFINS"),
    Campo<&T::vOutro>(tcDe2, "W15", "vOutro", 1, 15, 1, "Outras Despesas Acessórias"),
    Campo<&T::vNF>(tcDe2, "W16", "vNF", 1, 15, 1, "Valor Total do DF-e"),
    Campo<&T::vTotTrib>(tcDe2, "W16a", "vTotTrib", 1, 15, 0, "Valor Aproximado Total de Tributos"),
};

using S = TISSQNtot;
// The five rows W18 to W22 name no layout version, while the six from W22a on carry 3.10. dCompet
// differs from its neighbours: it is a date of exactly 10 characters and the one row marked as
// required, among amounts that may all be left out.
constexpr TCampo kISSQNtotCampos[] = {
    Campo<&S::vServ>(tcDe2, "W18", "vServ", 1, 15, 0,
                     "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"),
    Campo<&S::vBC>(tcDe2, "W19", "vBC", 1, 15, 0, "Valor da BC do ICMS"),
    Campo<&S::vISS>(tcDe2, "W20", "vISS", 1, 15, 0, "Valor do Imposto sobre Serviço"),
    Campo<&S::vPIS>(tcDe2, "W21", "vPIS", 1, 15, 0, "Valor do PIS"),
    Campo<&S::vCOFINS>(tcDe2, "W22", "vCOFINS", 1, 15, 0, "Valor do COFINS"),
    Campo<&S::dCompet>(tcDat, "W22a", "dCompet", 10, 10, 1, "Data da Prestação do Serviço", v310),
    Campo<&S::vDeducao>(tcDe2, "W22b", "vDeducao", 1, 15, 0, "Valor da Dedução", v310),
    Campo<&S::vOutro>(tcDe2, "W22c", "vOutro", 1, 15, 0, "Valor Outras Deduções", v310),
    Campo<&S::vDescIncond>(tcDe2, "W22d", "vDescIncond", 1, 15, 0, "Valor Desconto Incondicionado", v310),
    Campo<&S::vDescCond>(tcDe2, "W22e", "vDescCond", 1, 15, 0, "Valor Desconto Condicionado", v310),
    Campo<&S::vISSRet>(tcDe2, "W22f", "vISSRet", 1, 15, 0, "Valor Retenção ISS", v310),
};

using R = TretTrib;
// All seven rows are optional, so a single withheld tax can be informed without the others.
constexpr TCampo kRetTribCampos[] = {
    Campo<&R::vRetPIS>(tcDe2, "W24", "vRetPIS", 1, 15, 0, "Valor Retido do PIS"),
    Campo<&R::vRetCOFINS>(tcDe2, "W25", "vRetCOFINS", 1, 15, 0, "Valor Retido do COFINS"),
    Campo<&R::vRetCSLL>(tcDe2, "W26", "vRetCSLL", 1, 15, 0, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"),
    Campo<&R::vBCIRRF>(tcDe2, "W27", "vBCIRRF", 1, 15, 0, "Base de Cálculo do IRRF"),
    Campo<&R::vIRRF>(tcDe2, "W28", "vIRRF", 1, 15, 0, "Valor do Imposto de Renda Retido na Fonte"),
    Campo<&R::vBCRetPrev>(tcDe2, "W29", "vBCRetPrev", 1, 15, 0, "Base de Cálculo da Retenção da Previdência Social"),
    Campo<&R::vRetPrev>(tcDe2, "W30", "vRetPrev", 1, 15, 0, "Valor da Retenção da Previdência Social"),
};

// The model member is spelled vBc but the element is vBC. The element name comes from the string
// and not from the member, so renaming one does not change the other. All four amounts are
// required once the group is written.
constexpr TCampo kIICampos[] = {
    Campo<&TII::vBc>(tcDe2, "P02", "vBC", 1, 15, 1, "Valor da BC do ICMS"),
    Campo<&TII::vDespAdu>(tcDe2, "P03", "vDespAdu", 1, 15, 1, "Valor das despesas aduaneiras"),
    Campo<&TII::vII>(tcDe2, "P04", "vII", 1, 15, 1, "Valor do Imposto de Importação"),
    Campo<&TII::vIOF>(tcDe2, "P04", "vIOF", 1, 15, 1, "Valor do Imposto sobre operações Financeiras"),
};

using Q = TISSQN;
// Two rows hold enumerations and so use CampoCodigo, which takes a pair of converters: one turns
// the member into its one-character code, the other turns the code back. The two must stay inverse
// to each other, or a value written could not be read back as the same one. cMun and cPais are
// integers, while cServico and nProcesso are text and can hold leading zeros.
constexpr TCampo kISSQNItemCampos[] = {
    Campo<&Q::vDeducao>(tcDe2, "U07", "vDeducao", 1, 15, 0, "Valor da Dedução"),
    Campo<&Q::vOutro>(tcDe2, "U08", "vOutro", 1, 15, 0, "Valor Outras Deduções"),
    Campo<&Q::vDescIncond>(tcDe2, "U09", "vDescIncond", 1, 15, 0, "Valor Desconto Incondicionado"),
    Campo<&Q::vDescCond>(tcDe2, "U10", "vDescCond", 1, 15, 0, "Valor Desconto Condicionado"),
    Campo<&Q::vISSRet>(tcDe2, "U12", "vISSRet", 1, 15, 0, "Valor Retenção ISS"),
    CampoCodigo<&Q::indISS, &indISSToStr, &StrToindISS>(tcStr, "U13", "indISS", 1, 1, 1,
                                                        "Indicador da Exigibilidade do ISS"),
    Campo<&Q::cServico>(tcStr, "U14", "cServico", 1, 20, 0, "Código do Serviço"),
    Campo<&Q::cMun>(tcInt, "U15", "cMun", 1, 7, 0, "Código IBGE do município"),
    Campo<&Q::cPais>(tcInt, "U16", "cPais", 1, 4, 0, "Código do País"),
    Campo<&Q::nProcesso>(tcStr, "U17", "nProcesso", 1, 30, 0, "Número do Processo"),
    CampoCodigo<&Q::indIncentivo, &dfe::indIncentivoToStr, &dfe::StrToindIncentivo>(
        tcStr, "U18", "indIncentivo", 1, 1, 1, "Indicador de Incentivo Fiscal"),
};

// Each of the three texts is optional on its own, so an order number may stand without a contract.
constexpr TCampo kCompraCampos[] = {
    Campo<&TCompra::xNEmp>(tcStr, "ZB02", "xNEmp", 1, 22, 0, "Nota de Empenho"),
    Campo<&TCompra::xPed>(tcStr, "ZB03", "xPed", 1, 60, 0, "Pedido"),
    Campo<&TCompra::xCont>(tcStr, "ZB04", "xCont", 1, 60, 0, "Contrato"),
};

// The range 4 to 9 for safra fits a single year of four digits as well as two years joined by a
// slash: 4 + 1 + 4 = 9.
constexpr TCampo kCanaSafraCampos[] = {
    Campo<&Tcana::safra>(tcStr, "ZC02", "safra", 4, 9, 0, "Identificação da safra"),
    Campo<&Tcana::ref>(tcStr, "ZC03", "ref", 4, 9, 0, "Mês e ano de referência"),
};
// These totals follow the daily list (ZC06) and precede the deductions (ZC11). They are quantities
// and not money, hence tcDe10 with up to 21 characters instead of tcDe2 with 15.
constexpr TCampo kCanaQuantidadesCampos[] = {
    Campo<&Tcana::qTotMes>(tcDe10, "ZC07", "qTotMes", 1, 21, 1, "Quantidade Total do Mês"),
    Campo<&Tcana::qTotAnt>(tcDe10, "ZC08", "qTotAnt", 1, 21, 1, "Quantidade Total Anterior"),
    Campo<&Tcana::qTotGer>(tcDe10, "ZC09", "qTotGer", 1, 21, 1, "Quantidade Total Geral"),
};
// Closes the group after the deductions. Keeping these rows apart from the quantities lets the
// deduction list go between them, as the ids ZC09, ZC11 and ZC13 show.
constexpr TCampo kCanaValoresCampos[] = {
    Campo<&Tcana::vFor>(tcDe2, "ZC13", "vFor", 1, 15, 1, "Valor dos Fornecimentos"),
    Campo<&Tcana::vTotDed>(tcDe2, "ZC14", "vTotDed", 1, 15, 1, "Valor Total da Dedução"),
    Campo<&Tcana::vLiqFor>(tcDe2, "ZC15", "vLiqFor", 1, 15, 1, "Valor Líquido dos Fornecimentos"),
};
// Bound to the collection item and not to Tcana, so the table is applied once per deduction.
constexpr TCampo kDeducCampos[] = {
    Campo<&TDeducCollectionItem::xDed>(tcStr, "ZC11", "xDed", 1, 60, 1, "Descrição da Dedução"),
    Campo<&TDeducCollectionItem::vDed>(tcDe2, "ZC12", "vDed", 1, 15, 1, "Valor da Dedução"),
};

// The CNPJ has equal minimum and maximum length, so 14 characters is the sole valid size. It is
// handled as text, which keeps leading zeros.
constexpr TCampo kInfIntermedCampos[] = {
    Campo<&TinfIntermed::CNPJ>(tcStr, "YB02", "CNPJ", 14, 14, 1, "CNPJ do Intermediador da Transação"),
    Campo<&TinfIntermed::idCadIntTran>(tcStr, "YB03", "idCadIntTran", 2, 60, 1,
                                       "Nome do usuário ou identificação do perfil do vendedor no site do intermediador"),
};

// The totals' liquid value of the products before ICMSTot, and the total
// with the taxes charged apart closing total.
constexpr TCampo kTotalLiquidoCampos[] = {
    Campo<&TTotal::vProdLiqTot>(tcDe2, "W60", "vProdLiqTot", 1, 15, 0,
                                "Valor Total Líquido dos Produtos ou Serviços (sem tributos)"),
};
constexpr TCampo kTotalNFCampos[] = {
    Campo<&TTotal::vNFTot>(tcDe2, "W60", "vNFTot", 1, 15, 0,
                           "Valor Total da NF considerando os impostos por fora IBS, CBS e IS"),
};
// The id W22g comes right after vISSRet (W22f), yet this row names no layout version as that one
// does. The layout condition therefore has to be held by the code that uses the table.
constexpr TCampo kISSQNtotRegimeCampos[] = {
    CampoCodigo<&TISSQNtot::cRegTrib, &dfe::RegTribISSQNToStr, &dfe::StrToRegTribISSQN>(
        tcStr, "W22g", "cRegTrib", 1, 1, 0, "Código do Regime Especial de Tributação"),
};
// One quantity per day, bound to the collection item; it uses the same tcDe10 type as the monthly
// totals.
constexpr TCampo kForDiaCampos[] = {
    Campo<&TForDiaCollectionItem::qtde>(tcDe10, "ZC06", "qtde", 11, 21, 1, "Quantidade"),
};

}  // namespace

// A const at namespace scope is normally local to its source file. These spans are visible
// elsewhere because the header, included above, declares them extern first. They are built from
// constexpr arrays, so they are ready before any dynamic initialization runs, and the arrays they
// point to live as long as the program.
const std::span<const TCampo> kTotalLiquido{kTotalLiquidoCampos};
const std::span<const TCampo> kTotalNF{kTotalNFCampos};
const std::span<const TCampo> kISSQNtotRegime{kISSQNtotRegimeCampos};
const std::span<const TCampo> kForDia{kForDiaCampos};
// The length is deduced from the array, so a row added above needs no change here.
const std::span<const TCampo> kICMSTot{kICMSTotCampos};
const std::span<const TCampo> kISSQNtot{kISSQNtotCampos};
const std::span<const TCampo> kRetTrib{kRetTribCampos};
const std::span<const TCampo> kII{kIICampos};
const std::span<const TCampo> kISSQNItem{kISSQNItemCampos};
const std::span<const TCampo> kCompra{kCompraCampos};
const std::span<const TCampo> kCanaSafra{kCanaSafraCampos};
const std::span<const TCampo> kCanaQuantidades{kCanaQuantidadesCampos};
const std::span<const TCampo> kCanaValores{kCanaValoresCampos};
const std::span<const TCampo> kDeduc{kDeducCampos};
const std::span<const TCampo> kInfIntermed{kInfIntermedCampos};

}  // namespace quinvo::nfe::tables
