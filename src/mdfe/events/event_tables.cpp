/*
 * Defines the field tables that drive both writing and reading of the event groups. Each row ties
 * a struct member to its value type, field id, element name, size limits and label, so the code in
 * grupo::Escrever and grupo::Ler needs no line per field. The arrays stay private to this unit;
 * the constants at the end publish them as spans. Tables are split where the writer has to insert
 * a choice, a list or a nested element between fields.
 */
#include "mdfe/events/event_tables.h"

#include "mdfe/events/event_classes.h"

namespace quinvo::mdfe::tabelas_evento {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::grupo::Campo;
using dfe::grupo::CampoCodigo;
using dfe::grupo::TCampo;

namespace {

using D = TDetEvento;
using P = TinfPagCollectionItem;

// Holds the sequence number alone; the writer adds the other fields of infEvento itself because
// they need checks or derived values.
constexpr TCampo kSequenciaCampos[] = {
    Campo<&TInfEvento::nSeqEvento>(tcInt, "HP15", "nSeqEvento", 1, 2, 1, ""),
};
// Shared by the payment, payment alteration and service confirmation events, which start with the
// same protocol number.
constexpr TCampo kProtocoloCampos[] = {
    Campo<&D::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
};
// The protocol row is repeated here and in the tables below so that one Escrever call covers the
// fields in a row.
constexpr TCampo kCancelamentoCampos[] = {
    Campo<&D::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
    Campo<&D::xJust>(tcStr, "EP04", "xJust", 15, 255, 1, ""),
};
// dtEnc is a plain date of 10 characters, as in 2025-03-10. The third-party mark is left out
// because the writer adds it only when it is set.
constexpr TCampo kEncerramentoCampos[] = {
    Campo<&D::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
    Campo<&D::dtEnc>(tcDat, "EP04", "dtEnc", 10, 10, 1, ""),
    Campo<&D::cUF>(tcInt, "EP05", "cUF", 2, 2, 1, ""),
    Campo<&D::cMun>(tcInt, "EP06", "cMun", 7, 7, 1, ""),
};
// Its members belong to TDetEvento, yet the elements live inside condutor; writer and reader both
// pass that inner node with the outer struct.
constexpr TCampo kCondutorCampos[] = {
    Campo<&D::xNome>(tcStr, "EP04", "xNome", 1, 60, 1, ""),
    Campo<&D::CPF>(tcStr, "EP05", "CPF", 11, 11, 1, ""),
};
constexpr TCampo kCarregamentoCampos[] = {
    Campo<&D::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
    Campo<&D::cMunCarrega>(tcInt, "HP04", "cMunCarrega", 7, 7, 1, ""),
    Campo<&D::xMunCarrega>(tcStr, "HP05", "xMunCarrega", 2, 60, 1, ""),
};
// Describes a single document; the writer applies it once per entry of infDoc, and the reader once
// per element found.
constexpr TCampo kInfDocCampos[] = {
    Campo<&TInfDocCollectionItem::cMunDescarga>(tcInt, "HP07", "cMunDescarga", 7, 7, 1, ""),
    Campo<&TInfDocCollectionItem::xMunDescarga>(tcStr, "HP08", "xMunDescarga", 2, 60, 1, ""),
    Campo<&TInfDocCollectionItem::chNFe>(tcStr, "HP09", "chNFe", 44, 44, 1, ""),
};
constexpr TCampo kInfViagensCampos[] = {
    Campo<&TInfViagens::qtdViagens>(tcInt, "EP04", "qtdViagens", 5, 5, 1, ""),
    Campo<&TInfViagens::nroViagem>(tcInt, "EP04", "nroViagem", 5, 5, 1, ""),
};
// One row on its own, since the choice between idEstrangeiro and CNPJ or CPF comes right after the
// name.
constexpr TCampo kPagNomeCampos[] = {
    Campo<&P::xNome>(tcStr, "HP07", "xNome", 2, 60, 0, "Razão social ou Nome"),
};
constexpr TCampo kPagEstrangeiroCampos[] = {
    Campo<&P::idEstrangeiro>(tcStr, "HP07", "idEstrangeiro", 2, 20, 0, "Identificação do Estrangeiro"),
};
// CampoCodigo rows name two functions, one turning the enum into its code for writing and one
// turning the code back for reading. Both must cover the same values or an event will not survive
// a round trip.
constexpr TCampo kPagCompCampos[] = {
    CampoCodigo<&TCompCollectionItem::tpComp, &CompToStr, &StrToComp>(tcStr, "HP07", "tpComp", 2, 2, 1,
                                                                      "Tipo de Componente de Pagamento do Frete"),
    Campo<&TCompCollectionItem::vComp>(tcDe2, "HP08", "vComp", 1, 15, 1, "Valor do Componente de Pagamento do Frete"),
    Campo<&TCompCollectionItem::xComp>(tcStr, "HP09", "xComp", 2, 60, 0,
                                       "Descrição do Componente de Pagamento do Frete (Outros)"),
};
// Carries indPag, on which writer and reader base their handling of infPrazo, so this table has to
// be processed before the instalments.
constexpr TCampo kPagContratoCampos[] = {
    Campo<&P::vContrato>(tcDe2, "HP08", "vContrato", 1, 15, 1, "Valor do Contrato"),
    CampoCodigo<&P::indPag, &IndPagToStr, &StrToIndPag>(tcStr, "HP09", "indPag", 1, 1, 1,
                                                        "Indicador da forma de pagamento"),
    Campo<&P::vAdiant>(tcDe2, "HP08", "vAdiant", 1, 15, 0, "Valor do Adiantamento"),
};
constexpr TCampo kPagPrazoCampos[] = {
    Campo<&TInfPrazoCollectionItem::nParcela>(tcInt, "HP07", "nParcela", 3, 3, 1, "Numero da Parcela"),
    Campo<&TInfPrazoCollectionItem::dVenc>(tcDat, "HP08", "dVenc", 10, 10, 1, "Data de vencimento"),
    Campo<&TInfPrazoCollectionItem::vParcela>(tcDe2, "HP09", "vParcela", 1, 15, 1, "Valor da Parcela"),
};
// Kept apart from the contract fields because the instalments come between them and tpAntecip.
constexpr TCampo kPagAntecipCampos[] = {
    CampoCodigo<&P::tpAntecip, &tpAntecipToStr, &StrTotpAntecip>(tcStr, "HP08", "tpAntecip", 1, 1, 0,
                                                                 "Tipo de Permissão de Antecipação das parcelas"),
};
// Row order is a contract with Gerar_infPag, which slices by position: PIX at 0, CNPJIPEF at 1,
// codBanco and codAgencia from 2. A new row belongs after the slice it is meant for, with the
// slices adjusted.
constexpr TCampo kPagBancoCampos[] = {
    Campo<&TinfBanc::PIX>(tcStr, "HP19", "PIX", 2, 60, 1, ""),
    Campo<&TinfBanc::CNPJIPEF>(tcStr, "HP19", "CNPJIPEF", 14, 14, 1,
                               "CNPJ da Instituição de pagamento Eletrônico do Frete"),
    Campo<&TinfBanc::codBanco>(tcStr, "HP19", "codBanco", 3, 5, 1, "Código do Banco"),
    Campo<&TinfBanc::codAgencia>(tcStr, "HP19", "codAgencia", 1, 10, 1, "Código da Agência"),
};
// Merges the direct fields of the detail groups so that LerPedido needs no switch on the type. A
// simple field added to a writing table must be added here too, or it will be written but not
// read. Driver, trips, documents and payments are absent because they sit in nested elements with
// tables of their own.
constexpr TCampo kDetalheLeituraCampos[] = {
    Campo<&D::descEvento>(tcStr, "EP02", "descEvento", 4, 60, 1, ""),
    Campo<&D::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
    Campo<&D::dtEnc>(tcDat, "EP04", "dtEnc", 10, 10, 1, ""),
    Campo<&D::cUF>(tcInt, "EP05", "cUF", 2, 2, 1, ""),
    Campo<&D::cMun>(tcInt, "EP06", "cMun", 7, 7, 1, ""),
    Campo<&D::xJust>(tcStr, "EP04", "xJust", 15, 255, 1, ""),
    Campo<&D::cMunCarrega>(tcInt, "HP04", "cMunCarrega", 7, 7, 1, ""),
    Campo<&D::xMunCarrega>(tcStr, "HP05", "xMunCarrega", 2, 60, 1, ""),
};
using R = TRetInfEvento;
// Used by LerXml for each answer, and the rows carry no field ids. Id and XML of the answer are
// not listed because they come from an attribute and from the element's own text.
constexpr TCampo kRespostaCampos[] = {
    CampoCodigo<&R::tpAmb, &dfe::TipoAmbienteToStr, &dfe::StrToTipoAmbiente>(tcStr, "", "tpAmb", 1, 1, 1, ""),
    Campo<&R::verAplic>(tcStr, "", "verAplic", 1, 20, 1, ""),
    Campo<&R::cOrgao>(tcInt, "", "cOrgao", 1, 2, 1, ""),
    Campo<&R::cStat>(tcInt, "", "cStat", 1, 3, 1, ""),
    Campo<&R::xMotivo>(tcStr, "", "xMotivo", 1, 255, 1, ""),
    Campo<&R::chMDFe>(tcStr, "", "chMDFe", 44, 44, 0, ""),
    CampoCodigo<&R::tpEvento, &dfe::TipoEventoToStr, &StrToTipoEvento>(tcStr, "", "tpEvento", 6, 6, 0, ""),
    Campo<&R::xEvento>(tcStr, "", "xEvento", 1, 60, 0, ""),
    Campo<&R::nSeqEvento>(tcInt, "", "nSeqEvento", 1, 2, 0, ""),
    Campo<&R::dhRegEvento>(tcDatHor, "", "dhRegEvento", 1, 25, 0, ""),
    Campo<&R::nProt>(tcStr, "", "nProt", 15, 15, 0, ""),
};

}  // namespace

// The spans only point at the arrays above, which live for the whole run, so nothing is copied.
// External linkage comes from the extern declarations in the included header; a namespace-level
// const would otherwise be local to this unit.
const Tabela kSequencia = kSequenciaCampos;
const Tabela kProtocolo = kProtocoloCampos;
const Tabela kCancelamento = kCancelamentoCampos;
const Tabela kEncerramento = kEncerramentoCampos;
const Tabela kCondutor = kCondutorCampos;
const Tabela kCarregamento = kCarregamentoCampos;
const Tabela kInfDoc = kInfDocCampos;
const Tabela kInfViagens = kInfViagensCampos;
const Tabela kPagNome = kPagNomeCampos;
const Tabela kPagEstrangeiro = kPagEstrangeiroCampos;
const Tabela kPagComp = kPagCompCampos;
const Tabela kPagContrato = kPagContratoCampos;
const Tabela kPagPrazo = kPagPrazoCampos;
const Tabela kPagAntecip = kPagAntecipCampos;
const Tabela kPagBanco = kPagBancoCampos;
const Tabela kDetalheLeitura = kDetalheLeituraCampos;
const Tabela kResposta = kRespostaCampos;

}  // namespace quinvo::mdfe::tabelas_evento
