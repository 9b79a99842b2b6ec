/*
 * Describes, as compile-time rows, the XML fields of an item's product data and of the groups
 * beneath it, such as import declarations, batches, vehicles, medicines, weapons and fuel. Most
 * product fields are single named rows that a writing table and a reading table both copy, so
 * kind, size and tag are stated once. The writing tables are short runs, which leaves room between
 * them for tags that need rules of their own. The reading tables join such runs for one pass.
 * Constants at the end publish the private arrays as spans.
 */
#include "nfe/xml/item_tables.h"

#include "nfe/codes/conversions.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe::tables {

using dfe::tcDat;
using dfe::tcDe10;
using dfe::tcEsp;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::grupo::Campo;
using dfe::grupo::CampoCodigo;
using dfe::grupo::TCampo;

namespace {

using P = TProd;
// Each product field is a constant of its own, so that the run that writes it and the table that
// reads it cannot drift apart. The numbers after the tag are minimum size, maximum size and
// occurrences: cProd takes 1 to 60 characters and is required.
constexpr TCampo kCProd =
    Campo<&P::cProd>(tcStr, "I02", "cProd", 1, 60, 1, "Código do produto ou serviço");
// Required, yet with a minimum of 0, so the row sets no lower limit on the length. cEANTrib
// follows the same pattern.
constexpr TCampo kCEAN = Campo<&P::cEAN>(tcStr, "I03", "cEAN", 0, 14, 1, "Código de Barra do Item");
// Optional, but at least 3 characters long when it is given.
constexpr TCampo kCBarra =
    Campo<&P::cBarra>(tcStr, "I03a", "cBarra", 3, 30, 0, "Código de Barras próprio ou de terceiros");
constexpr TCampo kXProd = Campo<&P::xProd>(tcStr, "I04", "xProd", 1, 120, 1, "Descrição do Produto ou Serviço");
// The function has the same name as the member it binds: &P::NCM is the member, NCM(1) a call. The
// occurrences are a parameter because one description run requires the code and the other makes it
// optional.
constexpr TCampo NCM(int ocorrencias) {
  return Campo<&P::NCM>(tcStr, "I05", "NCM", 2, 8, ocorrencias, "Código NCM");
}
// indEscala, CNPJFab and cBenef carry no version argument. Only their separate reading table marks
// them as fields of layout 4.00, so moving one into the main table would lose that distinction.
constexpr TCampo kIndEscala = CampoCodigo<&P::indEscala, &IndEscalaToStr, &StrToIndEscala>(
    tcStr, "I05d", "indEscala", 1, 1, 0, "Indicador de Escala de Produção");
constexpr TCampo kCNPJFab =
    Campo<&P::CNPJFab>(tcStr, "I05e", "CNPJFab", 14, 14, 0, "CNPJ do Fabricante da Mercadoria");
constexpr TCampo kCBenef =
    Campo<&P::cBenef>(tcStr, "I05f", "cBenef", 8, 10, 0, "Código de Benefício Fiscal na UF aplicado ao item");
// The id I06 is also that of EXTIPI below. Tag and member differ, so the id is not a key to look
// rows up by.
constexpr TCampo kTpCredPresIBSZFM =
    CampoCodigo<&P::tpCredPresIBSZFM, &dfe::TpCredPresIBSZFMToStr, &dfe::StrToTpCredPresIBSZFM>(
        tcStr, "I06", "tpCredPresIBSZFM", 1, 1, 0,
        "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito presumido na ZFM");
constexpr TCampo kEXTIPI = Campo<&P::EXTIPI>(tcStr, "I06", "EXTIPI", 2, 3, 0, "EX_TIPI");
// Equal minimum and maximum fix the length, here at 15. Other codes of fixed length use the same
// pattern, such as nFCI with 36 and nRECOPI with 20.
constexpr TCampo kNDPI =
    Campo<&P::nDPI>(tcStr, "I07", "nDPI", 15, 15, 0, "Número do DPI - Demonstrativo de Produto Internado");
constexpr TCampo kUCom = Campo<&P::uCom>(tcStr, "I09", "uCom", 1, 6, 1, "Unidade Comercial");
constexpr TCampo kQCom = Campo<&P::qCom>(tcDe4, "I10", "qCom", 0, 15, 1, "Quantidade Comercial");
// The unit values: their kind (ten or four decimals) follows the layout,
// given by the writer as it gives the kind of the rates.
constexpr TCampo Unitario(TCampo c) {
  // The flag marks the row's kind as supplied at writing time, so the tcDe10 given by the caller
  // is not final. c is a copy, and the changed row exists only in the returned value.
  c.taxa = true;
  // Both callers already pass 21; setting it here means that a row given with another maximum
  // would still end at 21.
  c.max = 21;
  return c;
}
constexpr TCampo kVUnCom =
    Unitario(Campo<&P::vUnCom>(tcDe10, "I10a", "vUnCom", 0, 21, 1, "Valor Unitário de Comercialização"));
// vProd, vUnComLiq and vProdLiq share the id I11, and of the three only vProd is required.
constexpr TCampo kVProd =
    Campo<&P::vProd>(tcDe2, "I11", "vProd", 0, 15, 1, "Valor Total Bruto dos Produtos ou Serviços");
// This unit value does not go through Unitario, so it stays at ten decimals with a maximum of 15,
// whatever kind the writer gives for vUnCom.
constexpr TCampo kVUnComLiq = Campo<&P::vUnComLiq>(tcDe10, "I11", "vUnComLiq", 0, 15, 0,
                                                    "Valor Líquido Unitário do Produto ou Serviço (sem tributos)");
constexpr TCampo kVProdLiq = Campo<&P::vProdLiq>(tcDe2, "I11", "vProdLiq", 0, 15, 0,
                                                  "Valor Líquido do Produto ou Serviço (sem tributos)");
constexpr TCampo kCEANTrib =
    Campo<&P::cEANTrib>(tcStr, "I12", "cEANTrib", 0, 14, 1, "Código de Barra do Item Tributação");
constexpr TCampo kCBarraTrib = Campo<&P::cBarraTrib>(tcStr, "I12a", "cBarraTrib", 3, 30, 0,
                                                      "Código de Barras próprio ou de terceiros (Tributação)");
constexpr TCampo kUTrib = Campo<&P::uTrib>(tcStr, "I13", "uTrib", 1, 6, 1, "Unidade Tributável");
constexpr TCampo kQTrib = Campo<&P::qTrib>(tcDe4, "I14", "qTrib", 0, 15, 1, "Quantidade Tributável");
constexpr TCampo kVUnTrib =
    Unitario(Campo<&P::vUnTrib>(tcDe10, "I14a", "vUnTrib", 0, 21, 1, "Valor unitário de Tributação"));
// Freight, insurance, discount and other expenses are optional, so an item without them needs no
// tag for them.
constexpr TCampo kVFrete = Campo<&P::vFrete>(tcDe2, "I15", "vFrete", 0, 15, 0, "Valor Total do Frete");
constexpr TCampo kVSeg = Campo<&P::vSeg>(tcDe2, "I16", "vSeg", 0, 15, 0, "Valor Total do Seguro");
constexpr TCampo kVDesc = Campo<&P::vDesc>(tcDe2, "I17", "vDesc", 0, 15, 0, "Valor do desconto");
constexpr TCampo kVOutro = Campo<&P::vOutro>(tcDe2, "I17a", "vOutro", 0, 15, 0, "Outras Despesas Acessórias");
// The member is IndTot but the tag is indTot. XML names are case sensitive, so the string decides
// what appears in the document, not the member's spelling.
constexpr TCampo kIndTot = CampoCodigo<&P::IndTot, &IndicadorTotalToStr, &StrToIndicadorTotal>(
    tcStr, "I17b", "indTot", 1, 1, 1, "Indicador de soma no total da NFe", 2.00);
// The row says required, yet it sits alone in its table, so the tag is asked for only where the
// caller applies that table.
constexpr TCampo kIndBemMovelUsado =
    CampoCodigo<&P::indBemMovelUsado, &indBemMovelUsadoToStr, &StrToindBemMovelUsado>(
        tcStr, "I17c", "indBemMovelUsado", 1, 1, 1, "Indicador de fornecimento de bem móvel usado");
constexpr TCampo kCAtivSN = CampoCodigo<&P::cAtivSN, &cAtivSNToStr, &StrTocAtivSN>(
    tcStr, "I17d", "cAtivSN", 2, 2, 0, "Código de atividade do Simples Nacional");
constexpr TCampo kXPed = Campo<&P::xPed>(tcStr, "I30", "xPed", 1, 15, 0, "Pedido");
constexpr TCampo kNFCI = Campo<&P::nFCI>(tcStr, "I70", "nFCI", 36, 36, 0, "Número de Controle da FCI");
// The id is from the L series although the field belongs to the product, and its row is handled
// with the product rows.
constexpr TCampo kNRECOPI = Campo<&P::nRECOPI>(tcStr, "L109", "nRECOPI", 20, 20, 0, "Número do RECOPI");

// Taken by id, the runs leave gaps that other rows fill: NVE (I05a) and CEST (I05c) fall between
// NCM and indEscala, and CFOP (I08) between nDPI and uCom. Joining runs across such a gap would
// leave no place for those tags.
constexpr TCampo kProdIdentCampos[] = {kCProd, kCEAN};
constexpr TCampo kProdDescricaoCampos[] = {kCBarra, kXProd, NCM(1)};
// Only the NCM row differs from the table above, so a caller swaps whole tables and never has to
// alter a row.
constexpr TCampo kProdDescricaoAntigaCampos[] = {kCBarra, kXProd, NCM(0)};
constexpr TCampo kProdEscalaCampos[] = {kIndEscala, kCNPJFab};
// A table of one row lets the caller decide on cBenef apart from indEscala and CNPJFab.
constexpr TCampo kProdBenefCampos[] = {kCBenef};
constexpr TCampo kProdCodigosCampos[] = {kTpCredPresIBSZFM, kEXTIPI, kNDPI};
// The run ends with cEANTrib, and cBarraTrib opens the next one. Each of the two runs holds one
// row built by Unitario, so the writer has to supply the kind for both.
constexpr TCampo kProdComercialCampos[] = {kUCom, kQCom, kVUnCom, kVProd, kVUnComLiq, kVProdLiq, kCEANTrib};
// Apart from indTot at the end, no row here has a version limit.
constexpr TCampo kProdTributavelCampos[] = {kCBarraTrib, kUTrib, kQTrib, kVUnTrib, kVFrete,
                                            kVSeg,       kVDesc, kVOutro, kIndTot};
constexpr TCampo kProdBemMovelCampos[] = {kIndBemMovelUsado};
constexpr TCampo kProdAtivSNCampos[] = {kCAtivSN};
// nItemPed, the companion of xPed, has its row only in the reading table, so this run does not
// cover it when writing.
constexpr TCampo kProdPedidoCampos[] = {kXPed};
constexpr TCampo kProdFCICampos[] = {kNFCI};
constexpr TCampo kProdRECOPICampos[] = {kNRECOPI};
// What the reader takes in one pass (CEST, CFOP and nItemPed as written;
// the fields of layout 4.00 apart).
constexpr TCampo kProdLeituraCampos[] = {
    kCProd,
    kCEAN,
    kCBarra,
    kXProd,
    NCM(1),
    Campo<&P::CEST>(tcStr, "I05c", "CEST", 7, 7, 0, "Código Identificador da Substitução Tributária"),
    kTpCredPresIBSZFM,
    kEXTIPI,
    kNDPI,
    Campo<&P::CFOP>(tcEsp, "I08", "CFOP", 4, 4, 1, "CFOP"),
    kUCom,
    kQCom,
    kVUnCom,
    kVProd,
    kVUnComLiq,
    kVProdLiq,
    kCEANTrib,
    kCBarraTrib,
    kUTrib,
    kQTrib,
    kVUnTrib,
    kVFrete,
    kVSeg,
    kVDesc,
    kVOutro,
    kIndTot,
    kXPed,
    Campo<&P::nItemPed>(tcStr, "I31", "nItemPed", 1, 6, 0, "Item do Pedido de Compra da DI – adição"),
    kNRECOPI,
    kNFCI,
    kIndBemMovelUsado,
    kCAtivSN,
};
// These rows are left out of the table above and form a second pass; listing them in both would
// read them twice. CEST, CFOP and nItemPed, in contrast, have rows only in that main table.
constexpr TCampo kProdLeituraV4Campos[] = {kIndEscala, kCNPJFab, kCBenef};

// The head of comb: the product code, the gas mix of the layouts before
// 4.00, the ANP description, the GLP shares (their kind and occurrence
// follow each value, written by hand) with the starting value, CODIF and
// the temperature quantity; the reader takes them in one pass.
using CB = TComb;
constexpr TCampo kCombANPCampos[] = {
    Campo<&CB::cProdANP>(tcInt, "L102", "cProdANP", 9, 9, 1, "Código do produto ANP"),
};
// Optional, and in a table of its own so that it can be left out for layout 4.00 without touching
// its neighbours.
constexpr TCampo kCombMisturaCampos[] = {
    Campo<&CB::pMixGN>(tcDe4, "L102a", "pMixGN", 0, 6, 0, "Percentual de Gás Natural"),
};
// The shares pGLP, pGNn and pGNi have ids LA03a to LA03c, between this description and vPart, so
// the two cannot be joined in one run.
constexpr TCampo kCombDescricaoCampos[] = {
    Campo<&CB::descANP>(tcStr, "LA03", "descANP", 2, 95, 1, "Descrição do produto conforme ANP"),
};
constexpr TCampo kCombPartidaCampos[] = {
    Campo<&CB::vPart>(tcDe2, "LA03d", "vPart", 1, 15, 0, "Valor de partida"),
};
// Required once the table is used, although the minimum of 0 puts no lower limit on the length.
// Whether an item has a CODIF at all is for the caller to settle before applying it.
constexpr TCampo kCombCODIFCampos[] = {
    Campo<&CB::CODIF>(tcEsp, "L103", "CODIF", 0, 21, 1, "Código de autorização / registro do CODIF"),
};
// As with CODIF, the row is required, so a fuel without this quantity is handled by not using the
// table.
constexpr TCampo kCombTemperaturaCampos[] = {
    Campo<&CB::qTemp>(tcDe4, "L104", "qTemp", 1, 16, 1, "Quantidade de combustível faturada à temperatura ambiente."),
};
// The three GLP shares have rows only here. pMixGN of the older layouts and descANP stand side by
// side, so one pass serves documents of either kind. pBio and UFCons are not in this table and
// have to be read through their own.
constexpr TCampo kCombLeituraCampos[] = {
    kCombANPCampos[0],
    kCombMisturaCampos[0],
    kCombDescricaoCampos[0],
    Campo<&CB::pGLP>(tcDe4, "LA03a", "pGLP", 1, 7, 1, "Percentual do GLP derivado do petróleo no produto GLP"),
    Campo<&CB::pGNn>(tcDe4, "LA03b", "pGNn", 1, 7, 1, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP"),
    Campo<&CB::pGNi>(tcDe4, "LA03c", "pGNi", 1, 7, 1, "Percentual de Gás Natural Importado – GLGNi para o produto GLP"),
    kCombPartidaCampos[0],
    kCombCODIFCampos[0],
    kCombTemperaturaCampos[0],
};

using DI = TDICollectionItem;
// Members and tags differ in case, as nDi and nDI or dDi and dDI do, and the tag string is the one
// that counts. The date rows are fixed at 10 characters, the length of YYYY-MM-DD.
constexpr TCampo kDIDesembaracoCampos[] = {
    Campo<&DI::nDi>(tcStr, "I19", "nDI", 1, 15, 1, "Numero do Documento de Importação DI/DSI/DA"),
    Campo<&DI::dDi>(tcDat, "I20", "dDI", 10, 10, 1, "Data de registro da DI/DSI/DA"),
    Campo<&DI::xLocDesemb>(tcStr, "I21", "xLocDesemb", 1, 60, 1, "Local de Desembaraço"),
    Campo<&DI::UFDesemb>(tcStr, "I22", "UFDesemb", 2, 2, 1, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro"),
    Campo<&DI::dDesemb>(tcDat, "I23", "dDesemb", 10, 10, 1, "Data do Desembaraço Aduaneiro"),
};
// The ids I23a to I23e of the route and import fields fall between dDesemb (I23) and this row
// (I24), which is why it is not part of the run above.
constexpr TCampo kDIExportadorCampos[] = {
    Campo<&DI::cExportador>(tcStr, "I24", "cExportador", 1, 60, 1, "Código do exportador"),
};

using A = TAdiCollectionItem;
// nAdicao may be absent while nSeqAdic may not. The member behind nSeqAdic is spelled nSeqAdi.
constexpr TCampo kAdiCampos[] = {
    Campo<&A::nAdicao>(tcInt, "I26", "nAdicao", 1, 3, 0, "Numero da Adição"),
    Campo<&A::nSeqAdi>(tcInt, "I27", "nSeqAdic", 1, 3, 1, "Numero seqüencial do item dentro da adição"),
    Campo<&A::cFabricante>(tcStr, "I28", "cFabricante", 1, 60, 1, "Fabricante"),
    Campo<&A::vDescDI>(tcDe2, "I29", "vDescDI", 0, 15, 0, "Valor do desconto do item da DI – adição"),
    Campo<&A::nDraw>(tcStr, "I29a", "nDraw", 9, 20, 0, "Número do Drawback"),
};

// nRE (I53) belongs to the same class but has another table, which leaves room for a tag between
// it and qExport (I55).
constexpr TCampo kExportIndQtdeCampos[] = {
    Campo<&TdetExportCollectionItem::qExport>(tcDe4, "I55", "qExport", 0, 15, 1, "Qtde Exportada"),
};

using R = TRastroCollectionItem;
// The first four rows mirror the medicine batch, with ids I81 to I84 in place of K02 to K05. A
// pointer to member belongs to one class, so the rows cannot be shared, and a new size has to be
// entered in both places. cAgreg exists only here.
constexpr TCampo kRastroCampos[] = {
    Campo<&R::nLote>(tcStr, "I81", "nLote", 1, 20, 1, "Número do Lote do medicamento"),
    Campo<&R::qLote>(tcDe3, "I82", "qLote", 0, 11, 1, "Quantidade de produto no Lote do medicamento"),
    Campo<&R::dFab>(tcDat, "I83", "dFab", 10, 10, 1, "Data de fabricação"),
    Campo<&R::dVal>(tcDat, "I84", "dVal", 10, 10, 1, "Data de validade"),
    Campo<&R::cAgreg>(tcStr, "I85", "cAgreg", 1, 20, 0, "Código de Agregação"),
};

// 2.00 has an exact binary form, so comparing a layout number of 2.00 with it suffers no rounding
// at the boundary.
constexpr double v200 = 2.00;
using V = TveicProd;
// The vehicle runs break where an id has no row here: J07 lies between this run and the next, J13
// between the second and the third. The member tpOP is written as tpOp.
constexpr TCampo kVeicProdInicioCampos[] = {
    CampoCodigo<&V::tpOP, &TipoOperacaoToStr, &StrToTipoOperacao>(tcStr, "J02", "tpOp", 1, 1, 1, "Tipo da operação"),
    Campo<&V::chassi>(tcStr, "J03", "chassi", 17, 17, 1, "Número do chassi"),
    Campo<&V::cCor>(tcStr, "J04", "cCor", 1, 4, 1, "Cor do Veículo"),
    Campo<&V::xCor>(tcStr, "J05", "xCor", 1, 40, 1, "Descrição da Cor"),
    Campo<&V::pot>(tcStr, "J06", "pot", 1, 4, 1, "Potência Motor"),
};
// The weights are text rows, so no number of decimals is imposed here and the member has to hold
// the weight already formatted.
constexpr TCampo kVeicProdPesosCampos[] = {
    Campo<&V::pesoL>(tcStr, "J08", "pesoL", 0, 9, 1, "Peso Líquido (em toneladas)"),
    Campo<&V::pesoB>(tcStr, "J09", "pesoB", 0, 9, 1, "Peso Bruto (em toneladas)"),
    Campo<&V::nSerie>(tcStr, "J10", "nSerie", 0, 9, 1, "Número de série"),
    Campo<&V::tpComb>(tcStr, "J11", "tpComb", 1, 2, 1, "Tipo de combustível"),
    Campo<&V::nMotor>(tcStr, "J12", "nMotor", 0, 21, 1, "Número de Motor"),
};
// Only the last three rows carry a version, so for layouts before 2.00 the run ends at cMod. Those
// before them have a minimum of 0, while lota and tpRest need at least one digit.
constexpr TCampo kVeicProdFimCampos[] = {
    Campo<&V::dist>(tcStr, "J14", "dist", 0, 4, 1, "Distância entre os eixos"),
    Campo<&V::anoMod>(tcInt, "J16", "anoMod", 0, 4, 1, "Ano do Modelo de Fabricação"),
    Campo<&V::anoFab>(tcInt, "J17", "anoFab", 0, 4, 1, "Ano de Fabricação"),
    Campo<&V::tpPint>(tcStr, "J18", "tpPint", 0, 1, 1, "Tipo de Pintura"),
    Campo<&V::tpVeic>(tcInt, "J19", "tpVeic", 0, 2, 1, "Tipo de Veículo"),
    Campo<&V::espVeic>(tcInt, "J20", "espVeic", 0, 1, 1, "Espécie de veículo"),
    Campo<&V::VIN>(tcStr, "J21", "VIN", 0, 1, 1, "Condição do VIN"),
    CampoCodigo<&V::condVeic, &CondicaoVeiculoToStr, &StrToCondicaoVeiculo>(tcStr, "J22", "condVeic", 0, 1, 1,
                                                                           "Condições do Veículo"),
    Campo<&V::cMod>(tcStr, "J23", "cMod", 0, 6, 1, "Modelo do Veículo"),
    Campo<&V::cCorDENATRAN>(tcStr, "J24", "cCorDENATRAN", 0, 2, 1, "Código da Cor DENATRAN", v200),
    Campo<&V::lota>(tcInt, "J25", "lota", 1, 3, 1, "Indicador de lotação", v200),
    Campo<&V::tpRest>(tcInt, "J26", "tpRest", 1, 1, 1, "Restrição", v200),
};

using M = TMedCollectionItem;
// The product code is required even when a reason for exemption is given; the reason is an
// addition to it and not a substitute.
constexpr TCampo kMedAnvisaCampos[] = {
    Campo<&M::cProdANVISA>(tcStr, "K01a", "cProdANVISA", 6, 13, 1, "Código de Produto da ANVISA"),
    Campo<&M::xMotivoIsencao>(tcStr, "K01b", "xMotivoIsencao", 1, 255, 0, "Motivo da isenção da ANVISA"),
};
// The batch fields (K02 to K05) stand apart from the ANVISA codes before them and the price after
// them, so a caller can write the other two without a batch.
constexpr TCampo kMedLoteCampos[] = {
    Campo<&M::nLote>(tcStr, "K02", "nLote", 1, 20, 1, "Número do Lote do medicamento"),
    Campo<&M::qLote>(tcDe3, "K03", "qLote", 0, 11, 1, "Quantidade de produto no Lote do medicamento"),
    Campo<&M::dFab>(tcDat, "K04", "dFab", 10, 10, 1, "Data de fabricação"),
    Campo<&M::dVal>(tcDat, "K05", "dVal", 10, 10, 1, "Data de validade"),
};
// The maximum price is required in its row and closes the group with id K06.
constexpr TCampo kMedPrecoCampos[] = {
    Campo<&M::vPMC>(tcDe2, "K06", "vPMC", 0, 15, 1, "Preço Máximo ao Consumidor"),
};

using W = TArmaCollectionItem;
// Every row is required, so an incomplete weapon cannot be described by leaving tags out. tpArma
// alone goes through converters; the rest is plain text.
constexpr TCampo kArmaCampos[] = {
    CampoCodigo<&W::tpArma, &TipoArmaToStr, &StrToTipoArma>(tcStr, "L02", "tpArma", 1, 1, 1,
                                                           "Indicador do tipo de arma de fogo"),
    Campo<&W::nSerie>(tcStr, "L03", "nSerie", 1, 15, 1, "Número de série"),
    Campo<&W::nCano>(tcStr, "L04", "nCano", 1, 15, 1, "Numero de série do cano"),
    Campo<&W::descr>(tcStr, "L05", "descr", 1, 256, 1, "Descrição completa"),
};

// Quantity and rate keep four decimals and the amount two: 100.0000 at 0.1000 goes with a vCIDE of
// 10.00. The table computes nothing, so the three members must already agree.
constexpr TCampo kCIDECampos[] = {
    Campo<&TCIDE::qBCProd>(tcDe4, "L106", "qBCProd", 1, 16, 1, "BC da CIDE"),
    Campo<&TCIDE::vAliqProd>(tcDe4, "L107", "vAliqProd", 1, 15, 1, "Valor da alíquota (em reais)"),
    Campo<&TCIDE::vCIDE>(tcDe2, "L108", "vCIDE", 1, 15, 1, "Valor da CIDE"),
};

using E = Tencerrante;
// Only the pump number is optional. The two meter readings keep three decimals, as in 1500.250, so
// their difference is exact to the thousandth.
constexpr TCampo kEncerranteCampos[] = {
    Campo<&E::nBico>(tcInt, "LA12", "nBico", 1, 3, 1, "Número de identificação do bico"),
    Campo<&E::nBomba>(tcInt, "LA13", "nBomba", 1, 3, 0, "Número de identificação da bomba"),
    Campo<&E::nTanque>(tcInt, "LA14", "nTanque", 1, 3, 1, "Número de identificação do tanque"),
    Campo<&E::vEncIni>(tcDe3, "LA15", "vEncIni", 1, 15, 1, "Valor do Encerrante no início do abastecimento"),
    Campo<&E::vEncFin>(tcDe3, "LA16", "vEncFin", 1, 15, 1, "Valor do Encerrante no final do abastecimento"),
};

using O = TorigCombCollectionItem;
// cUFOrig is an integer row fixed at two digits, whereas the states in UFCons and UFTerceiro are
// two-character text; the two forms cannot be exchanged.
constexpr TCampo kOrigCombCampos[] = {
    CampoCodigo<&O::indImport, &indImportToStr, &StrToindImport>(tcStr, "LA19", "indImport", 1, 1, 1, ""),
    Campo<&O::cUFOrig>(tcInt, "LA20", "cUFOrig", 2, 2, 1, ""),
    Campo<&O::pOrig>(tcDe4, "LA21", "pOrig", 1, 7, 1, ""),
};

// The three fuel ICMS groups have similar amounts in different classes, so each has its own table
// and its own stretch of ids, starting with L110 to L113 here.
constexpr TCampo kICMSCombCampos[] = {
    Campo<&TICMSComb::vBCICMS>(tcDe2, "L110", "vBCICMS", 1, 15, 1, "BC do ICMS"),
    Campo<&TICMSComb::vICMS>(tcDe2, "L111", "vICMS", 1, 15, 1, "Valor do ICMS"),
    Campo<&TICMSComb::vBCICMSST>(tcDe2, "L112", "vBCICMSST", 1, 15, 1, "BC do ICMS ST retido"),
    Campo<&TICMSComb::vICMSST>(tcDe2, "L113", "vICMSST", 1, 15, 1, "Valor do ICMS Substituição Tributaria"),
};
// Both rows are required, so this group is present with its two amounts or not used at all.
constexpr TCampo kICMSInterCampos[] = {
    Campo<&TICMSInter::vBCICMSSTDest>(tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, "BC do ICMS ST da UF de destino"),
    Campo<&TICMSInter::vICMSSTDest>(tcDe2, "L116", "vICMSSTDest", 1, 15, 1,
                                    "Valor do ICMS Substituição Tributaria da UF de Destino"),
};
// The state of consumption (L120) is not in this run. A complete group needs the table kICMSConsUF
// as well, after these two amounts.
constexpr TCampo kICMSConsValoresCampos[] = {
    Campo<&TICMSCons::vBCICMSSTCons>(tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, "Valor do ICMS ST da UF de consumo"),
    Campo<&TICMSCons::vICMSSTCons>(tcDe2, "L119", "vICMSSTCons", 1, 15, 1,
                                   "Valor do ICMS Substituição Tributaria da UF de Consumo"),
};

// det's texts and value around obsItem, and a prepaid note's key.
constexpr TCampo kDetInfAdProdCampos[] = {
    Campo<&TDetCollectionItem::infAdProd>(tcStr, "V01", "infAdProd", 1, 500, 0, "Informações adicionais do Produto"),
};
// infAdProd has the same id, V01, but sits in another table, because a single run would leave no
// place for what stands between the two.
constexpr TCampo kDetVItemCampos[] = {
    Campo<&TDetCollectionItem::vItem>(tcDe2, "V01", "vItem", 1, 15, 0, "Valor total do Item"),
};
// The length is fixed at 44, that of an NF-e access key. The row covers one list entry, so the
// caller applies it once per referenced note.
constexpr TCampo kGRefNFeCampos[] = {
    Campo<&TgRefNFeCollectionItem::refNFe>(tcStr, "VD03", "refNFe", 44, 44, 1, ""),
};
// One row describes one entry, and the caller walks the list. The id I05a places the codes after
// NCM (I05) and before CEST (I05c).
constexpr TCampo kNVECampos[] = {
    Campo<&TNVECollectionItem::NVE>(tcStr, "I05a", "NVE", 6, 6, 0, "Nomenclatura de Valor Aduaneiro e Estatística"),
};

// The DI fields of layout 3.00 around their rules: the route, then (after
// vAFRMM, required by sea) the form of import, then (after the CNPJ or
// CPF) the third party's UF.
using DI = TDICollectionItem;
// The alias DI is declared a second time just above, which C++ allows in one namespace as long as
// both name the same type. The row itself is required with exactly two characters.
constexpr TCampo kDIViaCampos[] = {
    CampoCodigo<&DI::tpViaTransp, &TipoViaTranspToStr, &StrToTipoViaTransp>(tcStr, "I23a", "tpViaTransp", 2, 2, 1,
                                                                            "Via de Transporte Internacional"),
};
// Required like the route; the two are separate tables because vAFRMM has to be placed between
// them.
constexpr TCampo kDIIntermedioCampos[] = {
    CampoCodigo<&DI::tpIntermedio, &TipoIntermedioToStr, &StrToTipoIntermedio>(tcStr, "I23c", "tpIntermedio", 1, 1, 1,
                                                                                "Forma de Importação"),
};
// Optional, in contrast with the two rows before it, since not every import involves a third
// party.
constexpr TCampo kDITerceiroCampos[] = {
    Campo<&DI::UFTerceiro>(tcStr, "I23e", "UFTerceiro", 2, 2, 0, "Sigla da UF"),
};
using DE = TdetExportCollectionItem;
// This row and those of nRE and qExport bind to the same class, so one export entry can be passed
// to all three tables.
constexpr TCampo kDetExportDrawCampos[] = {
    Campo<&DE::nDraw>(tcStr, "I51", "nDraw", 9, 20, 0, "Número do Drawback"),
};
// Required once used, so an export entry without a registration is handled by skipping the table.
// The minimum of 0 sets no lower limit on the length.
constexpr TCampo kExportIndRECampos[] = {
    Campo<&DE::nRE>(tcStr, "I53", "nRE", 0, 12, 1, "Número do Registro de Exportação"),
};

// The UF of consumption of the fuel (and of its ICMSCons), and pBio.
constexpr TCampo kCombUFConsCampos[] = {
    Campo<&TComb::UFcons>(tcStr, "L120", "UFCons", 2, 2, 1, "Sigla da UF de consumo"),
};
// Tag and id equal those of the fuel's own UFCons, but the member is that of TICMSCons. Applying
// the wrong one of the two would need an object of the other class.
constexpr TCampo kICMSConsUFCampos[] = {
    Campo<&TICMSCons::UFcons>(tcStr, "L120", "UFCons", 2, 2, 1, "Sigla da UF de consumo"),
};
// Optional, with a version limit left to the caller, since the row names none.
constexpr TCampo kCombBioCampos[] = {
    Campo<&TComb::pBio>(tcDe4, "LA17", "pBio", 1, 7, 0, "Percentual do índice de mistura do Biodiesel"),
};

// identProd: its kind, each code of the list, and the vehicle flag.
using IP = TidentProd;
// The kind, the codes and the vehicle flag are three tables because the codes repeat: the middle
// table is applied once per list entry, between the other two.
constexpr TCampo kIdentProdTipoCampos[] = {
    CampoCodigo<&IP::tpIdentProd, &tpIdentProdToStr, &StrTotpIdentProd>(tcStr, "LC02", "tpIdentProd", 2, 2, 0,
                                                                         "Tipo da Identificação do Produto"),
};
// Bound to the list's item class and not to TidentProd, so it needs an entry as its object. A code
// has 2 to 50 characters.
constexpr TCampo kCIdentProdCampos[] = {
    Campo<&TcIdentProdCollectionItem::cIdentProd>(tcStr, "LC03", "cIdentProd", 2, 50, 0,
                                                  "Código de Identificação do Produto"),
};
// This flag is read by StrToIndicadorEx directly and the row names no default value.
constexpr TCampo kIdentProdAutomotorCampos[] = {
    CampoCodigo<&IP::indAutomotor, &dfe::IndicadorExToStr, &dfe::StrToIndicadorEx>(
        tcStr, "LC04", "indAutomotor", 1, 1, 0, "Identificador de Veículo Automotor"),
};

// The row binds to TImposto itself, not to one of the taxes inside it, and is optional.
constexpr TCampo kImpostoTotTribCampos[] = {
    Campo<&TImposto::vTotTrib>(tcDe2, "M02", "vTotTrib", 1, 15, 0, "Valor Aproximado Total de Tributos"),
};

}  // namespace

// The spans only refer to the arrays above, which have static storage, so they stay valid for the
// whole program. Array and span are both set up at compile time, so other static initialisers may
// use them in any order.
const std::span<const TCampo> kDetInfAdProd{kDetInfAdProdCampos};
const std::span<const TCampo> kDetVItem{kDetVItemCampos};
const std::span<const TCampo> kGRefNFe{kGRefNFeCampos};
const std::span<const TCampo> kNVE{kNVECampos};
const std::span<const TCampo> kDIVia{kDIViaCampos};
const std::span<const TCampo> kDIIntermedio{kDIIntermedioCampos};
const std::span<const TCampo> kDITerceiro{kDITerceiroCampos};
const std::span<const TCampo> kDetExportDraw{kDetExportDrawCampos};
const std::span<const TCampo> kExportIndRE{kExportIndRECampos};
const std::span<const TCampo> kCombUFCons{kCombUFConsCampos};
const std::span<const TCampo> kICMSConsUF{kICMSConsUFCampos};
const std::span<const TCampo> kCombBio{kCombBioCampos};
const std::span<const TCampo> kIdentProdTipo{kIdentProdTipoCampos};
const std::span<const TCampo> kCIdentProd{kCIdentProdCampos};
const std::span<const TCampo> kIdentProdAutomotor{kIdentProdAutomotorCampos};
const std::span<const TCampo> kImpostoTotTrib{kImpostoTotTribCampos};
const std::span<const TCampo> kDIDesembaraco{kDIDesembaracoCampos};
const std::span<const TCampo> kDIExportador{kDIExportadorCampos};
const std::span<const TCampo> kAdi{kAdiCampos};
const std::span<const TCampo> kExportIndQtde{kExportIndQtdeCampos};
const std::span<const TCampo> kRastro{kRastroCampos};
// A complete vehicle needs all three spans in the order start, weights, end, with the fields for
// J07 and J13 placed at the two seams.
const std::span<const TCampo> kVeicProdInicio{kVeicProdInicioCampos};
const std::span<const TCampo> kVeicProdPesos{kVeicProdPesosCampos};
const std::span<const TCampo> kVeicProdFim{kVeicProdFimCampos};
const std::span<const TCampo> kMedAnvisa{kMedAnvisaCampos};
const std::span<const TCampo> kMedLote{kMedLoteCampos};
const std::span<const TCampo> kMedPreco{kMedPrecoCampos};
const std::span<const TCampo> kArma{kArmaCampos};
const std::span<const TCampo> kCIDE{kCIDECampos};
const std::span<const TCampo> kEncerrante{kEncerranteCampos};
const std::span<const TCampo> kOrigComb{kOrigCombCampos};
const std::span<const TCampo> kICMSComb{kICMSCombCampos};
const std::span<const TCampo> kICMSInter{kICMSInterCampos};
const std::span<const TCampo> kICMSConsValores{kICMSConsValoresCampos};

// Initialising with an equals sign gives the same result as the braces above: a span over the
// whole array.
const std::span<const TCampo> kProdIdent = kProdIdentCampos;
const std::span<const TCampo> kProdDescricao = kProdDescricaoCampos;
const std::span<const TCampo> kProdDescricaoAntiga = kProdDescricaoAntigaCampos;
const std::span<const TCampo> kProdEscala = kProdEscalaCampos;
const std::span<const TCampo> kProdBenef = kProdBenefCampos;
const std::span<const TCampo> kProdCodigos = kProdCodigosCampos;
const std::span<const TCampo> kProdComercial = kProdComercialCampos;
const std::span<const TCampo> kProdTributavel = kProdTributavelCampos;
const std::span<const TCampo> kProdBemMovel = kProdBemMovelCampos;
const std::span<const TCampo> kProdAtivSN = kProdAtivSNCampos;
const std::span<const TCampo> kProdPedido = kProdPedidoCampos;
const std::span<const TCampo> kProdFCI = kProdFCICampos;
const std::span<const TCampo> kProdRECOPI = kProdRECOPICampos;
// A document of layout 4.00 needs this span and the next one, while an earlier document is covered
// by this one alone.
const std::span<const TCampo> kProdLeitura = kProdLeituraCampos;
const std::span<const TCampo> kProdLeituraV4 = kProdLeituraV4Campos;

const std::span<const TCampo> kCombANP = kCombANPCampos;
const std::span<const TCampo> kCombMistura = kCombMisturaCampos;
const std::span<const TCampo> kCombDescricao = kCombDescricaoCampos;
const std::span<const TCampo> kCombPartida = kCombPartidaCampos;
const std::span<const TCampo> kCombCODIF = kCombCODIFCampos;
const std::span<const TCampo> kCombTemperatura = kCombTemperaturaCampos;
// For reading only. A caller that writes comb from the short spans has to produce pGLP, pGNn and
// pGNi itself, between kCombDescricao and kCombPartida.
const std::span<const TCampo> kCombLeitura = kCombLeituraCampos;

}  // namespace quinvo::nfe::tables
