/*
 * Holds the tables that tie XML tags to model fields for the plain values of a manifest. A row
 * names the tag, the value type and the member; rows for coded values also name the two functions
 * that convert between enum and text. The reader walks a table to fill one object, so rows follow
 * the reading order and a group is cut into several tables wherever a nested group or a hand-read
 * value comes between. The arrays are private to this file, and the views at the end are what
 * other code uses. Two tables, kIde and kInfNF, are also cut by position.
 */
#include "mdfe/xml/mdfe_tables.h"

#include "dfe/codes/conversions.h"
#include "mdfe/codes/conversions.h"
#include "mdfe/model/mdfe_classes.h"

namespace quinvo::mdfe::tabelas {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::grupo::Campo;
using dfe::grupo::CampoCodigo;
using dfe::grupo::TCampo;

namespace {

// Layout 3.00 on the same scale as infMDFe.versao, where "3.00" is stored as 3. It is passed to
// the xBalsa row and to the three indReentrega rows; the other rows name no version.
constexpr double v300 = 3.00;

using I = TIde;
// Row order is part of the contract. The reader cuts this table after tpEmit and after modal,
// giving runs of 3, 5 and 5 rows, and reads tpTransp, mod and the dates by hand between or after
// them. Adding, removing or moving a row means checking kIdeAteTpEmit and kIdeAteModal too;
// otherwise a field is read at the wrong moment.
constexpr TCampo kIdeCampos[] = {
    Campo<&I::cUF>(tcInt, "#5", "cUF", 2, 2, 1, "Código IBGE da UF"),
    CampoCodigo<&I::tpAmb, &dfe::TipoAmbienteToStr, &dfe::StrToTipoAmbiente>(tcStr, "#6", "tpAmb", 1, 1, 1,
                                                                             "Identificação do Ambiente"),
    CampoCodigo<&I::tpEmit, &TpEmitenteMDFeToStr, &StrToTpEmitenteMDFe>(tcStr, "#7", "tpEmit", 1, 1, 1,
                                                                        "Tipo do Emitente"),
    Campo<&I::serie>(tcInt, "#8", "serie", 1, 3, 1, "Série do Documento Fiscal"),
    Campo<&I::nMDF>(tcInt, "#9", "nMDF", 1, 9, 1, "Numero do Documento Fiscal"),
    Campo<&I::cMDF>(tcInt, "#10", "cMDF", 8, 8, 1, "Código do Documento Fiscal"),
    Campo<&I::cDV>(tcInt, "#11", "cDV", 1, 1, 1, "Digito Verificador"),
    CampoCodigo<&I::modal, &ModalMDFeToStr, &StrToModalMDFe>(tcStr, "#12", "modal", 1, 1, 1, "Tipo de Modal"),
    CampoCodigo<&I::tpEmis, &dfe::TipoEmissaoToStr, &dfe::StrToTipoEmissao>(tcStr, "#14", "tpEmis", 1, 1, 1,
                                                                            "Tipo de Emissão"),
    CampoCodigo<&I::procEmi, &dfe::ProcessoEmissaoToStr, &dfe::StrToProcessoEmissao>(
        tcStr, "#16", "procEmi", 1, 1, 1, "Processo de emissão do DF-e"),
    Campo<&I::verProc>(tcStr, "#17", "verProc", 1, 20, 1, "Versão do processo de emissão"),
    Campo<&I::UFIni>(tcStr, "#18", "UFIni", 2, 2, 1, "Sigla da UF"),
    Campo<&I::UFFim>(tcStr, "#19", "UFFim", 2, 2, 1, "Sigla da UF"),
};
// Describes one loading municipality. The reader applies the table to each infMunCarrega element
// and gets one list item per element.
constexpr TCampo kInfMunCarregaCampos[] = {
    Campo<&TinfMunCarregaCollectionItem::cMunCarrega>(tcInt, "#21", "cMunCarrega", 7, 7, 1,
                                                      "Código do Município de Carregamento"),
    Campo<&TinfMunCarregaCollectionItem::xMunCarrega>(tcStr, "#22", "xMunCarrega", 2, 60, 1,
                                                      "Nome do Município de Carregamento"),
};
// A single row, but the group repeats: each state on the route is an element of its own, and the
// list keeps them in document order.
constexpr TCampo kInfPercursoCampos[] = {
    Campo<&TinfPercursoCollectionItem::UFPer>(tcStr, "#24", "UFPer", 2, 2, 1, "Sigla da UF do percurso do veículo"),
};

// The issuer's CNPJ or CPF has no row here. The reader fills it before this table, as it may come
// from either of two tags.
constexpr TCampo kEmitCampos[] = {
    Campo<&Temit::IE>(tcStr, "#26", "IE", 2, 14, 1, "Inscrição Estadual"),
    Campo<&Temit::xNome>(tcStr, "#22", "xNome", 2, 60, 1, "Razão social ou Nome"),
    Campo<&Temit::xFant>(tcStr, "#23", "xFant", 1, 60, 0, "Nome fantasia"),
};
using E = TenderEmit;
// cMun and CEP are integers. For the city code this suits the rule that takes its first two digits
// (3550308 gives 35). For the postal code it means that a leading zero is not kept in the model:
// 01001000 is held as 1001000, the value the samples use.
constexpr TCampo kEnderEmitCampos[] = {
    Campo<&E::xLgr>(tcStr, "#34", "xLgr", 2, 60, 1, "Logradouro"),
    Campo<&E::nro>(tcStr, "#35", "nro", 1, 60, 1, "Número do Logradouro"),
    Campo<&E::xCpl>(tcStr, "#36", "xCpl", 1, 60, 0, "Complemento"),
    Campo<&E::xBairro>(tcStr, "#37", "xBairro", 2, 60, 1, "Bairro"),
    Campo<&E::cMun>(tcInt, "#38", "cMun", 7, 7, 1, "Código IBGE do município"),
    Campo<&E::xMun>(tcStr, "#39", "xMun", 2, 60, 1, "Nome do município"),
    Campo<&E::CEP>(tcInt, "#40", "CEP", 8, 8, 1, "CEP"),
    Campo<&E::UF>(tcStr, "#41", "UF", 2, 2, 1, "Sigla da UF"),
    Campo<&E::fone>(tcStr, "#42", "fone", 7, 12, 0, "Telefone"),
    Campo<&E::email>(tcStr, "#43", "email", 1, 60, 0, "Endereço de E-mail"),
};

using T = Ttot;
// The counts are plain stored numbers; neither this table nor the reader compares them with the
// documents listed. Value and weight use different decimal types, tcDe2 and tcDe4, so a weight
// such as 1200.125 is not bound to the two decimals of money.
constexpr TCampo kTotCampos[] = {
    Campo<&T::qCTe>(tcInt, "#069", "qCTe", 1, 4, 0, "Quantidade total de CTe relacionados no Manifesto"),
    Campo<&T::qCT>(tcInt, "#070", "qCT", 1, 4, 0, "Quantidade total de CT relacionados no Manifesto"),
    Campo<&T::qNFe>(tcInt, "#071", "qNFe", 1, 4, 0, "Quantidade total de NFe relacionados no Manifesto"),
    Campo<&T::qNF>(tcInt, "#072", "qNF", 1, 4, 0, "Quantidade total de NF relacionados no Manifesto"),
    Campo<&T::qMDFe>(tcInt, "#073", "qMDFe", 1, 4, 0, ""),
    Campo<&T::vCarga>(tcDe2, "#074", "vCarga", 1, 15, 1, "Valor do documento"),
    CampoCodigo<&T::cUnid, &dfe::UnidMedToStr, &dfe::StrToUnidMed>(tcStr, "#075", "cUnid", 2, 2, 1,
                                                                   "Código da unidade de medida"),
    Campo<&T::qCarga>(tcDe4, "#076", "qCarga", 1, 15, 1, "Peso Bruto Total da Carga / Mercadoria Transportada"),
};
// Three tables describe a seal with the same tag and the same member and differ only in the label
// that begins with #. This one serves the manifest's own seals and those of cargo units.
constexpr TCampo kLacreCampos[] = {
    Campo<&TlacresCollectionItem::nLacre>(tcStr, "#060", "nLacre", 1, 20, 1, "Número dos Lacres"),
};
// For the seals in the road group's lacRodo list.
constexpr TCampo kLacRodoCampos[] = {
    Campo<&TlacresCollectionItem::nLacre>(tcStr, "#58", "nLacre", 1, 20, 1, "Número dos Lacres"),
};
// For the seals of a transport unit; the cargo units inside it use kLacre.
constexpr TCampo kLacUnidTranspCampos[] = {
    Campo<&TlacresCollectionItem::nLacre>(tcStr, "#055", "nLacre", 1, 20, 1, "Número dos Lacres"),
};
constexpr TCampo kInfAdicCampos[] = {
    Campo<&TinfAdic::infAdFisco>(tcStr, "#308", "infAdFisco", 1, 2000, 0,
                                 "Informações adicionais de interesse do Fisco"),
    Campo<&TinfAdic::infCpl>(tcStr, "#309", "infCpl", 1, 5000, 0,
                             "Informações complementares de interesse do Contribuinte"),
};
// The contact part of infRespTec. The reader takes the CNPJ by hand before it and applies the CSRT
// table after it, all on one object.
constexpr TCampo kRespTecContatoCampos[] = {
    Campo<&TinfRespTec::xContato>(tcStr, "#312", "xContato", 2, 60, 1, "Nome da pessoa a ser contatada"),
    Campo<&TinfRespTec::email>(tcStr, "#313", "email", 6, 60, 1, "Endereço de E-mail"),
    Campo<&TinfRespTec::fone>(tcStr, "#314", "fone", 7, 12, 1, "Telefone"),
};
// Kept apart from the contact rows so that the identifier and its hash can be handled as a pair.
// The identifier is an integer, so "001" is held as 1.
constexpr TCampo kRespTecCSRTCampos[] = {
    Campo<&TinfRespTec::idCSRT>(tcInt, "#315", "idCSRT", 3, 3, 1,
                                "Identificador do código de segurança do responsável técnico"),
    Campo<&TinfRespTec::hashCSRT>(tcStr, "#316", "hashCSRT", 28, 28, 1,
                                  "Hash do token do código de segurança do responsável técnico"),
};

// Only the code itself. The CNPJ or CPF that goes with it is read by hand after this table.
constexpr TCampo kInfCIOTCampos[] = {
    Campo<&TinfCIOTCollectionItem::CIOT>(tcStr, "#05", "CIOT", 12, 12, 0,
                                         "Código Identificador da Operação de Transporte"),
};
// The contracting party is spread over this table, a hand-read CNPJ or CPF, the foreigner's table
// and the contract table, in that order. Merging the first two tables would move idEstrangeiro
// ahead of the CNPJ or CPF.
constexpr TCampo kInfContratanteNomeCampos[] = {
    Campo<&TinfContratanteCollectionItem::xNome>(tcStr, "#25", "xNome", 2, 60, 0, "Razão social ou Nome"),
};
constexpr TCampo kEstrangeiroCampos[] = {
    Campo<&TinfContratanteCollectionItem::idEstrangeiro>(tcStr, "#26", "idEstrangeiro", 2, 20, 0,
                                                         "Identificação do Estrangeiro"),
};
// Applied only when infContrato is present, so a contracting party without a contract keeps the
// initial values of both fields.
constexpr TCampo kInfContratoCampos[] = {
    Campo<&TinfContrato::NroContrato>(tcStr, "#23", "NroContrato", 1, 20, 1, "Numero do Contrato do Transportador"),
    Campo<&TinfContrato::vContratoGlobal>(tcDe2, "#24", "vContratoGlobal", 1, 15, 1, "Valor Global do Contrato"),
};
using D = TdispCollectionItem;
// Serves the toll vouchers inside infANTT. The payer has no row because it is read from CNPJPg or,
// failing that, CPFPg. The vouchers directly under rodo do not go through this table.
constexpr TCampo kDispCampos[] = {
    Campo<&D::CNPJForn>(tcStr, "#25", "CNPJForn", 14, 14, 1, "CNPJ da empresa fornecedora do Vale-Pedágio"),
    Campo<&D::nCompra>(tcStr, "#27", "nCompra", 1, 20, 0, "Número do comprovante de compra"),
    Campo<&D::vValePed>(tcDe2, "#28", "vValePed", 1, 15, 1, "Valor do Vale-Pedagio"),
    CampoCodigo<&D::tpValePed, &tpValePedToStr, &StrTotpValePed>(tcStr, "#27", "tpValePed", 1, 2, 0,
                                                                 "Tipo de Vale Pedágio"),
};
using PG = TinfPagCollectionItem;
// First of four tables for one infPag group. Many of the payment rows carry the same label "#25",
// so a label cannot serve as a key to find a row; the tag and the member tell the rows apart.
constexpr TCampo kInfPagNomeCampos[] = {
    Campo<&PG::xNome>(tcStr, "#25", "xNome", 2, 60, 0, "Razão social ou Nome"),
};
// Applied after the payer's CNPJ or CPF has been read, hence not joined to the name.
constexpr TCampo kInfPagEstrangeiroCampos[] = {
    Campo<&PG::idEstrangeiro>(tcStr, "#26", "idEstrangeiro", 2, 20, 0, "Identificação do Estrangeiro"),
};
// Applied after the list of components. The advance indicator that follows vAdiant in the reading
// has no row, as the reader converts it only when the tag has text.
constexpr TCampo kInfPagContratoCampos[] = {
    Campo<&PG::vContrato>(tcDe2, "#25", "vContrato", 1, 15, 1, "Valor do Contrato"),
    CampoCodigo<&PG::indAltoDesemp, &IndAltoDesempToStr, &StrToIndAltoDesemp>(tcStr, "#25", "indAltoDesemp", 1, 1,
                                                                              0, ""),
    CampoCodigo<&PG::indPag, &IndPagToStr, &StrToIndPag>(tcStr, "#25", "indPag", 1, 1, 1,
                                                         "Indicador da forma de pagamento"),
    Campo<&PG::vAdiant>(tcDe2, "#25", "vAdiant", 1, 15, 0, "Valor do Adiantamento"),
};
// Applied after the instalments, which is the only reason it is not the last row of the contract
// table.
constexpr TCampo kInfPagAntecipCampos[] = {
    CampoCodigo<&PG::tpAntecip, &tpAntecipToStr, &StrTotpAntecip>(tcStr, "#25", "tpAntecip", 1, 1, 0,
                                                                  "Tipo de Permissão de Antecipação das parcelas"),
};
// One component of the freight payment. xComp is a free description beside the coded tpComp.
constexpr TCampo kCompCampos[] = {
    CampoCodigo<&TCompCollectionItem::tpComp, &CompToStr, &StrToComp>(tcStr, "#25", "tpComp", 2, 2, 1,
                                                                      "Tipo de Componente de Pagamento do Frete"),
    Campo<&TCompCollectionItem::vComp>(tcDe2, "#25", "vComp", 1, 15, 1, "Valor do Componente de Pagamento do Frete"),
    Campo<&TCompCollectionItem::xComp>(tcStr, "#25", "xComp", 2, 60, 0,
                                       "Descrição do Componente de Pagamento do Frete (Outros)"),
};
// dVenc has the date type and not the date-time type, so no offset is read or stored for it.
// nParcela is an integer, so "001" is held as 1.
constexpr TCampo kInfPrazoCampos[] = {
    Campo<&TInfPrazoCollectionItem::nParcela>(tcInt, "#25", "nParcela", 3, 3, 1, "Numero da Parcela"),
    Campo<&TInfPrazoCollectionItem::dVenc>(tcDat, "#25", "dVenc", 10, 10, 1, "Data de vencimento"),
    Campo<&TInfPrazoCollectionItem::vParcela>(tcDe2, "#25", "vParcela", 1, 15, 1, "Valor da Parcela"),
};
// These rows carry a bare "#" as label. The reader applies the whole table whenever infBanc is
// present, whichever of the payment means the group holds.
constexpr TCampo kInfBancCampos[] = {
    Campo<&TinfBanc::PIX>(tcStr, "#", "PIX", 2, 60, 1, "Chave PIX"),
    Campo<&TinfBanc::CNPJIPEF>(tcStr, "#", "CNPJIPEF", 14, 14, 1,
                               "CNPJ da Instituição de pagamento Eletrônico do Frete"),
    Campo<&TinfBanc::codBanco>(tcStr, "#", "codBanco", 3, 5, 1, "Código do Banco"),
    Campo<&TinfBanc::codAgencia>(tcStr, "#", "codAgencia", 1, 10, 1, "Código da Agência"),
};
using V = TveicTracao;
// The tractor's plain fields up to its capacities. Owner and drivers come next in the reading
// order, and the remaining fields are in kVeicTracaoTipo.
constexpr TCampo kVeicTracaoCampos[] = {
    Campo<&V::cInt>(tcStr, "#05", "cInt", 1, 10, 0, "Código interno do veículo"),
    Campo<&V::placa>(tcStr, "#06", "placa", 1, 7, 1, "Placa do Veículo"),
    Campo<&V::RENAVAM>(tcStr, "#06a", "RENAVAM", 9, 11, 0, "RENAVAM"),
    Campo<&V::tara>(tcInt, "#07", "tara", 1, 6, 1, "Tara em KG"),
    Campo<&V::capKG>(tcInt, "#08", "capKG", 1, 6, 0, "Capacidade em KG"),
    Campo<&V::capM3>(tcInt, "#09", "capM3", 1, 6, 0, "Capacidade em m3"),
};
// Applied after the owner and the drivers. tpRod and tpCar use converters from the shared dfe
// code, the same pair for tpCar as the trailers, so a change to those functions reaches both kinds
// of vehicle.
constexpr TCampo kVeicTracaoTipoCampos[] = {
    CampoCodigo<&V::tpRod, &dfe::TipoRodadoToStr, &dfe::StrToTipoRodado>(tcStr, "#21", "tpRod", 2, 2, 1,
                                                                          "Tipo de Rodado"),
    CampoCodigo<&V::tpCar, &dfe::TipoCarroceriaToStr, &dfe::StrToTipoCarroceria>(tcStr, "#22", "tpCar", 2, 2, 1,
                                                                                  "Tipo de Carroceria"),
    Campo<&V::UF>(tcStr, "#23", "UF", 2, 2, 0, "Código IBGE da UF"),
};
using R = TveicReboqueCollectionItem;
// Lists the same tags as the tractor's table but cannot be replaced by it: a row is bound to a
// member of one struct, and a trailer is a different type. The rows also differ in one setting, as
// capKG ends in 1 here and in 0 for the tractor.
constexpr TCampo kReboqueCampos[] = {
    Campo<&R::cInt>(tcStr, "#05", "cInt", 1, 10, 0, "Código interno do veículo"),
    Campo<&R::placa>(tcStr, "#06", "placa", 1, 7, 1, "Placa do Veículo"),
    Campo<&R::RENAVAM>(tcStr, "#06a", "RENAVAM", 9, 11, 0, "RENAVAM"),
    Campo<&R::tara>(tcInt, "#07", "tara", 1, 6, 1, "Tara em KG"),
    Campo<&R::capKG>(tcInt, "#08", "capKG", 1, 6, 1, "Capacidade em KG"),
    Campo<&R::capM3>(tcInt, "#09", "capM3", 1, 6, 0, "Capacidade em m3"),
};
// The trailer's counterpart of kVeicTracaoTipo, without tpRod.
constexpr TCampo kReboqueTipoCampos[] = {
    CampoCodigo<&R::tpCar, &dfe::TipoCarroceriaToStr, &dfe::StrToTipoCarroceria>(tcStr, "#22", "tpCar", 2, 2, 1,
                                                                                  "Tipo de Carroceria"),
    Campo<&R::UF>(tcStr, "#23", "UF", 2, 2, 0, "Código IBGE da UF"),
};
// One table for both owners, since tractor and trailer each hold a Tprop. The owner's CNPJ or CPF
// is read by hand just before it.
constexpr TCampo kPropCampos[] = {
    Campo<&Tprop::RNTRC>(tcStr, "#13", "RNTRC", 8, 8, 1, "Registro Nacional de Transportadores Rodoviários de Carga"),
    Campo<&Tprop::xNome>(tcStr, "#14", "xNome", 2, 60, 1, "Razão social ou Nome"),
    Campo<&Tprop::IE>(tcStr, "#15", "IE", 2, 14, 1, "Inscrição Estadual"),
    Campo<&Tprop::UF>(tcStr, "#16", "UF", 2, 2, 1, "Código IBGE da UF"),
    CampoCodigo<&Tprop::tpProp, &dfe::tpPropToStr, &dfe::StrTotpProp>(tcStr, "#17", "tpProp", 1, 1, 1,
                                                                      "Tipo de Proprietário"),
};
// The driver is identified by CPF alone, so this number can have an ordinary row, unlike the
// places where a CNPJ may stand instead.
constexpr TCampo kCondutorCampos[] = {
    Campo<&TcondutorCollectionItem::xNome>(tcStr, "#19", "xNome", 2, 60, 1, "Razão social ou Nome"),
    Campo<&TcondutorCollectionItem::CPF>(tcStr, "#20", "CPF", 11, 11, 1, "CPF"),
};

using A = Taereo;
// The whole air modal is flat, so the reader applies this table directly and has no method for the
// group. dVoo is a date without time.
constexpr TCampo kAereoCampos[] = {
    Campo<&A::nac>(tcStr, "#02", "nac", 1, 4, 1, "Marca da Nacionalidade da Aeronave"),
    Campo<&A::matr>(tcStr, "#03", "matr", 1, 6, 1, "Marca da Matricula da Aeronave"),
    Campo<&A::nVoo>(tcStr, "#04", "nVoo", 5, 9, 1, "Número do Vôo"),
    Campo<&A::cAerEmb>(tcStr, "#05", "cAerEmb", 3, 4, 1, "Aeródromo de Embarque"),
    Campo<&A::cAerDes>(tcStr, "#06", "cAerDes", 3, 4, 1, "Aeródromo de Destino"),
    Campo<&A::dVoo>(tcDat, "#07", "dVoo", 10, 10, 0, "Data do Vôo"),
};
using Q = Taquav;
// The tag nViag fills the member nViagem: tag and member are named separately in a row, so the tag
// text must stay as the layout spells it even when the member is renamed. The reader takes
// CNPJAgeNav and irin by hand before this table.
constexpr TCampo kAquavEmbarcacaoCampos[] = {
    Campo<&Q::tpEmb>(tcStr, "#04", "tpEmb", 2, 2, 1, "Tipo de Embarcação"),
    Campo<&Q::cEmbar>(tcStr, "#05", "cEmbar", 1, 10, 1, "Código da Embarcação"),
    Campo<&Q::xEmbar>(tcStr, "#06", "xEmbar", 1, 60, 1, "Nome da Embarcação"),
    Campo<&Q::nViagem>(tcStr, "#07", "nViag", 1, 10, 1, "Número da Viagem"),
    Campo<&Q::cPrtEmb>(tcStr, "#08", "cPrtEmb", 1, 5, 1, "Código do Porto de Embarque"),
    Campo<&Q::cPrtDest>(tcStr, "#09", "cPrtDest", 1, 5, 1, "Código do Porto de Destino"),
};
// tpNav is the only coded value of the three waterway tables; the others are text and go into the
// model without a code conversion.
constexpr TCampo kAquavNavegacaoCampos[] = {
    Campo<&Q::prtTrans>(tcStr, "#10", "prtTrans", 1, 60, 0, "Porto de Transbordo"),
    CampoCodigo<&Q::tpNav, &dfe::TipoNavegacaoToStr, &dfe::StrToTipoNavegacao>(tcStr, "#11", "tpNav", 1, 1, 0,
                                                                               "Tipo de Navegação"),
};
// A table of its own for one field, applied after the navigation rows and before the lists of
// terminals.
constexpr TCampo kAquavMMSICampos[] = {
    Campo<&Q::MMSI>(tcStr, "#11", "MMSI", 1, 9, 0, "Maritime Mobile Service Identify"),
};
// Loading and unloading terminals have the same shape but different tags and item types, so each
// needs its own table.
constexpr TCampo kTermCarregCampos[] = {
    Campo<&TinfTermCarregCollectionItem::cTermCarreg>(tcStr, "#13", "cTermCarreg", 1, 8, 1,
                                                      "Código do Terminal de Carregamento"),
    Campo<&TinfTermCarregCollectionItem::xTermCarreg>(tcStr, "#14", "xTermCarreg", 1, 60, 1,
                                                      "Nome do Terminal de Carregamento"),
};
constexpr TCampo kTermDescarregCampos[] = {
    Campo<&TinfTermDescarregCollectionItem::cTermDescarreg>(tcStr, "#16", "cTermDescarreg", 1, 8, 1,
                                                            "Código do Terminal de Descarregamento"),
    Campo<&TinfTermDescarregCollectionItem::xTermDescarreg>(tcStr, "#17", "xTermDescarreg", 1, 60, 1,
                                                            "Nome do Terminal de Descarregamento"),
};
// One vessel of the convoy per item. xBalsa names layout 3.00 as its version; cEmbComb names none.
constexpr TCampo kEmbCombCampos[] = {
    Campo<&TinfEmbCombCollectionItem::cEmbComb>(tcStr, "#18", "cEmbComb", 1, 10, 1, "Código da Embarcação do comboio"),
    Campo<&TinfEmbCombCollectionItem::xBalsa>(tcStr, "#19", "xBalsa", 1, 60, 1, "Identificador da Balsa", v300),
};
// Empty cargo units are listed with only an identifier and a type. The type uses the same
// converters as a loaded unit's tpUnidCarga, so both accept the same codes.
constexpr TCampo kUnidCargaVaziaCampos[] = {
    Campo<&TinfUnidCargaVaziaCollectionItem::idUnidCargaVazia>(tcStr, "#21", "idUnidCargaVazia", 1, 20, 1,
                                                               "Identificação da Unidade de Carga"),
    CampoCodigo<&TinfUnidCargaVaziaCollectionItem::tpUnidCargaVazia, &dfe::UnidCargaToStr, &dfe::StrToUnidCarga>(
        tcStr, "#22", "tpUnidCargaVazia", 1, 1, 1, "Tipo de Unidade de Carga"),
};
// The same for empty transport units, with the converters shared with tpUnidTransp.
constexpr TCampo kUnidTranspVaziaCampos[] = {
    Campo<&TinfUnidTranspVaziaCollectionItem::idUnidTranspVazia>(tcStr, "#24", "idUnidTranspVazia", 1, 20, 1,
                                                                 "Identificação da Unidade de Transporte"),
    CampoCodigo<&TinfUnidTranspVaziaCollectionItem::tpUnidTranspVazia, &dfe::UnidTranspToStr,
                &dfe::StrToUnidTransp>(tcStr, "#25", "tpUnidTranspVazia", 1, 1, 1, "Tipo de Unidade de Transporte"),
};
// The part of the train's data that comes before its departure. dhTrem has no row because the
// reader also stores its offset, which takes a second field.
constexpr TCampo kTremPrefixoCampos[] = {
    Campo<&Tferrov::xPref>(tcStr, "#03", "xPref", 14, 14, 1, "Prefixo do Trem"),
};
// The part after the departure. qVag is taken from the text and not counted from the wagon list,
// so the two can differ in the model.
constexpr TCampo kTremOrigemCampos[] = {
    Campo<&Tferrov::xOri>(tcStr, "#05", "xOri", 1, 3, 1, "Origem do Trem"),
    Campo<&Tferrov::xDest>(tcStr, "#06", "xDest", 1, 3, 1, "Destino do Trem"),
    Campo<&Tferrov::qVag>(tcInt, "#07", "qVag", 1, 3, 1, "Quantidade de vagões carregados"),
};
using G = TvagCollectionItem;
// One wagon. The weights and TU use the three-decimal type, so values such as 48.25 keep their
// fraction, while nVag and nSeq are integers.
constexpr TCampo kVagCampos[] = {
    Campo<&G::pesoBC>(tcDe3, "#09", "pesoBC", 1, 7, 1, "****"),
    Campo<&G::pesoR>(tcDe3, "#10", "pesoR", 1, 7, 1, "****"),
    Campo<&G::tpVag>(tcStr, "#11", "tpVag", 1, 3, 0, "****"),
    Campo<&G::serie>(tcStr, "#12", "serie", 3, 3, 1, "Número de série"),
    Campo<&G::nVag>(tcInt, "#13", "nVag", 1, 8, 1, "Número de Identificação do vagão"),
    Campo<&G::nSeq>(tcInt, "#14", "nSeq", 1, 3, 0, "Sequência do vagão na composição"),
    Campo<&G::TU>(tcDe3, "#15", "TU", 1, 7, 1, "Tonelada Útil"),
};

// The key chCTe has no row; the reader stores it first and then applies this table. The nested
// units, dangerous goods and partial delivery follow from methods and tables of their own.
constexpr TCampo kInfCTeCampos[] = {
    Campo<&TinfCTeCollectionItem::SegCodBarra>(tcStr, "#050", "SegCodBarra", 36, 36, 0, "Segundo código de barras"),
    Campo<&TinfCTeCollectionItem::indReentrega>(tcStr, "#050", "indReentrega", 1, 1, 0, "Indicador de reentrega",
                                                v300),
};
// The same two tags as for a CT-e, bound to the NF-e item type. A change to one of the two tables
// does not reach the other.
constexpr TCampo kInfNFeCampos[] = {
    Campo<&TinfNFeCollectionItem::SegCodBarra>(tcStr, "#050", "SegCodBarra", 36, 36, 0, "Segundo código de barras"),
    Campo<&TinfNFeCollectionItem::indReentrega>(tcStr, "#050", "indReentrega", 1, 1, 0, "Indicador de reentrega",
                                                v300),
};
// A listed manifest has only the redelivery indicator beside its key, so there is no SegCodBarra
// row.
constexpr TCampo kInfMDFeTranspCampos[] = {
    Campo<&TinfMDFeTranspCollectionItem::indReentrega>(tcStr, "#050", "indReentrega", 1, 1, 0,
                                                       "Indicador de reentrega", v300),
};
using CT = TinfCTCollectionItem;
// These documents are described by number, series and date instead of an access key. nCT is text,
// so leading zeros stay; serie and subser are integers and lose them.
constexpr TCampo kInfCTCampos[] = {
    Campo<&CT::nCT>(tcStr, "#052", "nCT", 1, 20, 1, "Número do CT"),
    Campo<&CT::serie>(tcInt, "#053", "serie", 1, 3, 1, "Série do Documento Fiscal"),
    Campo<&CT::subser>(tcInt, "#054", "subser", 1, 2, 1, "Subsérie do CT"),
    Campo<&CT::dEmi>(tcDat, "#055", "dEmi", 10, 10, 1, "Data de emissão"),
    Campo<&CT::vCarga>(tcDe2, "#056", "vCarga", 1, 15, 1, "Valor do documento"),
};
using NF = TinfNFCollectionItem;
// The position of nNF, third, is relied on. The reader applies the two rows before it, parses nNF
// itself with a range check, and goes on with the four rows after it. A row added before nNF
// requires a matching change to kInfNFAteNNF.
constexpr TCampo kInfNFCampos[] = {
    Campo<&NF::CNPJ>(tcStr, "#061", "CNPJ", 14, 14, 1, "CNPJ(MF)"),
    Campo<&NF::UF>(tcStr, "#062", "UF", 2, 2, 1, "Sigla da UF"),
    Campo<&NF::nNF>(tcInt, "#063", "nNF", 1, 20, 1, "Numero do Documento Fiscal"),
    Campo<&NF::serie>(tcInt, "#064", "serie", 1, 3, 1, "Série do Documento Fiscal"),
    Campo<&NF::dEmi>(tcDat, "#065", "dEmi", 10, 10, 1, "Data de emissão"),
    Campo<&NF::vNF>(tcDe2, "#066", "vNF", 1, 15, 1, "Valor do documento"),
    Campo<&NF::PIN>(tcInt, "#067", "PIN", 2, 9, 0, "PIN SUFRAMA"),
};
using UT = TinfUnidTranspCollectionItem;
// Type and identifier of a transport unit. The seals and the cargo units are read between this
// table and kUnidTranspRateio.
constexpr TCampo kUnidTranspCampos[] = {
    CampoCodigo<&UT::tpUnidTransp, &dfe::UnidTranspToStr, &dfe::StrToUnidTransp>(tcStr, "#052", "tpUnidTransp", 1, 1,
                                                                                  1, "Tipo de Unidade de Transporte"),
    Campo<&UT::idUnidTransp>(tcStr, "#053", "idUnidTransp", 1, 20, 1, "Identificação da Unidade de Transporte"),
};
// Separate because the apportioned quantity is read after the nested cargo units.
constexpr TCampo kUnidTranspRateioCampos[] = {
    Campo<&UT::qtdRat>(tcDe3, "#062", "qtdRat", 1, 5, 0, "Quantidade Rateada"),
};
using UC = TinfUnidCargaCollectionItem;
// Type and identifier of a cargo unit; its seals are read next and its apportioned quantity last,
// from kUnidCargaRateio.
constexpr TCampo kUnidCargaCampos[] = {
    CampoCodigo<&UC::tpUnidCarga, &dfe::UnidCargaToStr, &dfe::StrToUnidCarga>(tcStr, "#057", "tpUnidCarga", 1, 1, 1,
                                                                              "Tipo de Unidade de Carga"),
    Campo<&UC::idUnidCarga>(tcStr, "#058", "idUnidCarga", 1, 20, 1, "Identificação da Unidade de Carga"),
};
// Ends in 1 where the transport unit's qtdRat row ends in 0, another reason not to treat the two
// quantity tables as one.
constexpr TCampo kUnidCargaRateioCampos[] = {
    Campo<&UC::qtdRat>(tcDe3, "#061", "qtdRat", 1, 5, 1, "Quantidade Rateada"),
};
using P = TPeriCollectionItem;
// Every field is text, qTotProd included, so a quantity is not converted to a number on reading.
// The table serves the peri lists of CT-e, NF-e and listed manifests.
constexpr TCampo kPeriCampos[] = {
    Campo<&P::nONU>(tcStr, "#90", "nONU", 1, 15, 1, "Número ONU/UN"),
    Campo<&P::xNomeAE>(tcStr, "#91", "xNomeAE", 1, 150, 0, "Nome apropriado para embarque do produto"),
    Campo<&P::xClaRisco>(tcStr, "#92", "xClaRisco", 1, 40, 0, "Classe e Risco secundário"),
    Campo<&P::grEmb>(tcStr, "#93", "grEmb", 1, 6, 0, "Grupo de Embalagem"),
    Campo<&P::qTotProd>(tcStr, "#94", "qTotProd", 1, 20, 1, "Quantidade total por produto"),
    Campo<&P::qVolTipo>(tcStr, "#95", "qVolTipo", 1, 60, 0, "Quantidade e tipo de volumes"),
};
// Applied only when infEntregaParcial is present. Both quantities have the same decimal type, so
// total and part can be compared without a difference in scale.
constexpr TCampo kEntregaParcialCampos[] = {
    Campo<&TinfEntregaParcial::qtdTotal>(tcDe4, "#97", "qtdTotal", 1, 15, 1, "Quantidade Total"),
    Campo<&TinfEntregaParcial::qtdParcial>(tcDe4, "#98", "qtdParcial", 1, 15, 1, "Quantidade Parcial"),
};
// Here the key is an ordinary row, unlike chCTe, chNFe and chMDFe in the document lists, which the
// reader takes by hand.
constexpr TCampo kNFePrestParcialCampos[] = {
    Campo<&TinfNFePrestParcialCollectionItem::chNFe>(tcStr, "#060", "chNFe", 44, 44, 1, "Chave do DFe"),
};
// The three insurance tables fill the same item from different parents: this one from infResp, the
// next from infSeg and the last from seg itself. They cannot be merged, because a table is applied
// to the children of one element.
constexpr TCampo kSegRespCampos[] = {
    CampoCodigo<&TSegCollectionItem::respSeg, &RspSegMDFeToStr, &StrToRspSegMDFe>(tcStr, "#120", "respSeg", 1, 1, 1,
                                                                                  "Responsável pelo Seguro"),
};
// The insurer's CNPJ is read by hand after this row, into a field separate from the responsible
// party's number.
constexpr TCampo kSegInfSegCampos[] = {
    Campo<&TSegCollectionItem::xSeg>(tcStr, "#130", "xSeg", 1, 30, 1, "Nome da Seguradora"),
};
// nApol is a direct child of seg, as are the nAver elements that the reader appends to aver after
// it.
constexpr TCampo kSegApoliceCampos[] = {
    Campo<&TSegCollectionItem::nApol>(tcStr, "#126", "nApol", 1, 20, 0, "Número da Apólice"),
};
using PP = TprodPred;
// The product itself. The places of loading and unloading are nested deeper, under infLotacao, and
// use kInfLocal.
constexpr TCampo kProdPredCampos[] = {
    CampoCodigo<&PP::tpCarga, &CargaToStr, &StrToCarga>(tcStr, "#136", "tpCarga", 2, 2, 1, "Tipo de Carga"),
    Campo<&PP::xProd>(tcStr, "#137", "xProd", 1, 120, 1, "Descrição do Produto ou Serviço"),
    Campo<&PP::cEAN>(tcStr, "#138", "cEAN", 0, 14, 0, "Código de Barra do Item"),
    Campo<&PP::NCM>(tcStr, "#139", "NCM", 2, 8, 0, "Código NCM"),
};
// Used twice, for loading and for unloading, on two objects of the same type. A place may be given
// by postal code or by coordinates, as the road sample does with one of each; latitude and
// longitude have six decimals, enough for -22.906847.
constexpr TCampo kInfLocalCampos[] = {
    Campo<&TinfLocal::CEP>(tcInt, "#141", "CEP", 8, 8, 1, "CEP"),
    Campo<&TinfLocal::latitude>(dfe::tcDe6, "#142", "latitude", 1, 10, 1, "Latitude"),
    Campo<&TinfLocal::longitude>(dfe::tcDe6, "#143", "longitude", 1, 11, 1, "Longitude"),
};

}  // namespace

// The views refer to the arrays above and copy no rows; the arrays live as long as the program, so
// a view stays valid. Each view takes its length from its array, so a new row needs no change
// here. The reader applies most of them whole, but slices this one.
const Tabela kIde = kIdeCampos;
const Tabela kInfMunCarrega = kInfMunCarregaCampos;
const Tabela kInfPercurso = kInfPercursoCampos;
const Tabela kEmit = kEmitCampos;
const Tabela kEnderEmit = kEnderEmitCampos;
const Tabela kTot = kTotCampos;
// One of three seal views, with kLacRodo and kLacUnidTransp. They would fill the same member, so a
// mix-up would not show in the model, only in the label of the row.
const Tabela kLacre = kLacreCampos;
const Tabela kLacRodo = kLacRodoCampos;
const Tabela kLacUnidTransp = kLacUnidTranspCampos;
const Tabela kInfAdic = kInfAdicCampos;
const Tabela kRespTecContato = kRespTecContatoCampos;
const Tabela kRespTecCSRT = kRespTecCSRTCampos;
const Tabela kInfCIOT = kInfCIOTCampos;
const Tabela kInfContratanteNome = kInfContratanteNomeCampos;
const Tabela kEstrangeiro = kEstrangeiroCampos;
const Tabela kInfContrato = kInfContratoCampos;
const Tabela kDisp = kDispCampos;
const Tabela kInfPagNome = kInfPagNomeCampos;
const Tabela kInfPagEstrangeiro = kInfPagEstrangeiroCampos;
const Tabela kInfPagContrato = kInfPagContratoCampos;
const Tabela kInfPagAntecip = kInfPagAntecipCampos;
const Tabela kComp = kCompCampos;
const Tabela kInfPrazo = kInfPrazoCampos;
const Tabela kInfBanc = kInfBancCampos;
const Tabela kVeicTracao = kVeicTracaoCampos;
const Tabela kVeicTracaoTipo = kVeicTracaoTipoCampos;
const Tabela kReboque = kReboqueCampos;
const Tabela kReboqueTipo = kReboqueTipoCampos;
const Tabela kProp = kPropCampos;
const Tabela kCondutor = kCondutorCampos;
const Tabela kAereo = kAereoCampos;
const Tabela kAquavEmbarcacao = kAquavEmbarcacaoCampos;
const Tabela kAquavNavegacao = kAquavNavegacaoCampos;
const Tabela kAquavMMSI = kAquavMMSICampos;
const Tabela kTermCarreg = kTermCarregCampos;
const Tabela kTermDescarreg = kTermDescarregCampos;
const Tabela kEmbComb = kEmbCombCampos;
const Tabela kUnidCargaVazia = kUnidCargaVaziaCampos;
const Tabela kUnidTranspVazia = kUnidTranspVaziaCampos;
const Tabela kTremPrefixo = kTremPrefixoCampos;
const Tabela kTremOrigem = kTremOrigemCampos;
const Tabela kVag = kVagCampos;
const Tabela kInfCTe = kInfCTeCampos;
const Tabela kInfNFe = kInfNFeCampos;
const Tabela kInfMDFeTransp = kInfMDFeTranspCampos;
const Tabela kInfCT = kInfCTCampos;
// The other view the reader slices; its length may change at the end without harm to the cut at
// nNF.
const Tabela kInfNF = kInfNFCampos;
const Tabela kUnidTransp = kUnidTranspCampos;
const Tabela kUnidTranspRateio = kUnidTranspRateioCampos;
const Tabela kUnidCarga = kUnidCargaCampos;
const Tabela kUnidCargaRateio = kUnidCargaRateioCampos;
const Tabela kPeri = kPeriCampos;
const Tabela kEntregaParcial = kEntregaParcialCampos;
const Tabela kNFePrestParcial = kNFePrestParcialCampos;
const Tabela kSegResp = kSegRespCampos;
const Tabela kSegInfSeg = kSegInfSegCampos;
const Tabela kSegApolice = kSegApoliceCampos;
const Tabela kProdPred = kProdPredCampos;
const Tabela kInfLocal = kInfLocalCampos;

}  // namespace quinvo::mdfe::tabelas
