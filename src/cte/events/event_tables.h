#pragma once
// The detail groups of the CT-e events described once, as data: each table
// lists a group's plain fields (kind, field id, tag, size, occurrence, the
// model member, the description of its alerts). The request writer writes
// them, the answer reader and the INI loading read them back; lists,
// parties, choices and the events' date-times with their state's offset
// stay in the code around them.
#include <span>
#include <string_view>

#include "cte/events/event_cte.h"
#include "dfe/xml/fisc_group_table.h"

namespace quinvo::cte::tabelas_evento {

using dfe::tcStr;
using dfe::grupo::Campo;
using dfe::grupo::TCampo;
namespace g = dfe::grupo;


inline constexpr TCampo kCanc[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
    Campo<&TDetEvento::xJust>(tcStr, "EP04", "xJust", 15, 255, 1, ""),
};
// The taker, modal and route of the contingency declaration are written by
// hand after these.
inline constexpr TCampo kEPEC[] = {
    Campo<&TDetEvento::xJust>(tcStr, "EP04", "xJust", 15, 255, 1, ""),
    Campo<&TDetEvento::vICMS>(dfe::tcDe2, "EP05", "vICMS", 1, 15, 1, "Valor do ICMS"),
    Campo<&TDetEvento::vICMSST>(dfe::tcDe2, "EP05", "vICMSST", 1, 15, 1, "Valor do ICMS"),
    Campo<&TDetEvento::vTPrest>(dfe::tcDe2, "EP06", "vTPrest", 1, 15, 1, "Valor total da prestação do serviço"),
    Campo<&TDetEvento::vCarga>(dfe::tcDe2, "EP07", "vCarga", 1, 15, 1, "Valor total da mercadoria"),
};
inline constexpr TCampo kRegMultimodal[] = {
    Campo<&TDetEvento::xRegistro>(tcStr, "EP03", "xRegistro", 15, 1000, 1, ""),
    Campo<&TDetEvento::nDoc>(tcStr, "EP04", "nDoc", 1, 43, 0, ""),
};
// indDesacordoOper, fixed "1", is written before xObs by hand.
inline constexpr TCampo kPrestDesacordo[] = {
    Campo<&TDetEvento::xOBS>(tcStr, "EP04", "xObs", 15, 255, 1, ""),
};
inline constexpr TCampo kCancPrestDesacordo[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP03", "nProtEvPrestDes", 1, 15, 1, ""),
};
inline constexpr TCampo kCancCE[] = {
    Campo<&TDetEvento::nProt>(tcStr, "IP03", "nProt", 15, 15, 1, ""),
    Campo<&TDetEvento::nProtCE>(tcStr, "IP04", "nProtCE", 15, 15, 1, ""),
};
inline constexpr TCampo kCancIE[] = {
    Campo<&TDetEvento::nProt>(tcStr, "IP03", "nProt", 15, 15, 1, ""),
    Campo<&TDetEvento::nProtIE>(tcStr, "IP04", "nProtIE", 15, 15, 1, ""),
};
inline constexpr TCampo kProtocolo[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
};
inline constexpr TCampo kCancVincPgto[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
    Campo<&TDetEvento::nProtVincPgto>(tcStr, "EP04", "nProtVincPgto", 15, 15, 1, ""),
};
inline constexpr TCampo kEstornoCredPres[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP02", "nProt", 1, 15, 1, ""),
    Campo<&TDetEvento::nProtApropCredPres>(tcStr, "EP03", "nProtApropCredPres", 1, 15, 1, ""),
    Campo<&TDetEvento::idEvento>(tcStr, "EP04", "idEvento", 1, 53, 1, ""),
    Campo<&TDetEvento::vCredPresIBS>(dfe::tcDe2, "EP05", "vCredPresIBS", 1, 15, 1, ""),
    Campo<&TDetEvento::vCredPresCBS>(dfe::tcDe2, "EP06", "vCredPresCBS", 1, 15, 1, ""),
};
inline constexpr TCampo kCorrecao[] = {
    Campo<&TInfCorrecaoCollectionItem::grupoAlterado>(tcStr, "EP04", "grupoAlterado", 1, 20, 1, ""),
    Campo<&TInfCorrecaoCollectionItem::campoAlterado>(tcStr, "EP05", "campoAlterado", 1, 20, 1, ""),
    Campo<&TInfCorrecaoCollectionItem::valorAlterado>(tcStr, "EP06", "valorAlterado", 1, 500, 1, ""),
    Campo<&TInfCorrecaoCollectionItem::nroItemAlterado>(dfe::tcInt, "EP07", "nroItemAlterado", 2, 2, 0, ""),
};
inline constexpr TCampo kPgto[] = {
    Campo<&Tpgto::tpMeioPgto>(tcStr, "#44", "tpMeioPgto", 2, 2, 1, "Meio de pagamento utilizado"),
    Campo<&Tpgto::CNPJReceb>(tcStr, "#44", "CNPJReceb", 14, 14, 1, "CNPJ do recebedor do pagamento"),
    Campo<&Tpgto::CNPJBasePSP>(tcStr, "#44", "CNPJBasePSP", 8, 8, 1, "CNPJ base da instituição financeira"),
};

// Date-time fields (tcDatHor) of the event tables are written as text with
// the UTC offset of the detail's state (see EscreverDetalhe).
using dfe::tcDatHor;

// GTV information: each waybill, its species, its parties and its vehicle.
inline constexpr TCampo kGTV[] = {
    Campo<&TInfGTVCollectionItem::nDoc>(tcStr, "EP04", "nDoc", 20, 20, 1, ""),
    Campo<&TInfGTVCollectionItem::id>(tcStr, "EP05", "id", 20, 20, 1, ""),
    Campo<&TInfGTVCollectionItem::serie>(tcStr, "EP06", "serie", 3, 3, 0, ""),
    Campo<&TInfGTVCollectionItem::subserie>(tcStr, "EP07", "subserie", 3, 3, 0, ""),
    Campo<&TInfGTVCollectionItem::dEmi>(dfe::tcDat, "EP08", "dEmi", 10, 10, 1, ""),
    Campo<&TInfGTVCollectionItem::nDV>(dfe::tcInt, "EP09", "nDV", 1, 1, 1, ""),
    Campo<&TInfGTVCollectionItem::qCarga>(dfe::tcDe4, "EP10", "qCarga", 1, 15, 1, ""),
};
inline constexpr TCampo kEspecieGTV[] = {
    g::CampoCodigo<&TInfEspecieCollectionItem::tpEspecie, EspecieToStr,
                   static_cast<TEspecie (*)(bool&, std::string_view)>(StrToEspecie)>(tcStr, "EP12", "tpEspecie", 1,
                                                                                       1, 1, ""),
    Campo<&TInfEspecieCollectionItem::vEspecie>(dfe::tcDe2, "EP13", "vEspecie", 1, 15, 0, ""),
};
inline constexpr TCampo kGTVVeiculo[] = {
    Campo<&TInfGTVCollectionItem::placa>(tcStr, "EP26", "placa", 7, 7, 0, ""),
    Campo<&TInfGTVCollectionItem::UF>(tcStr, "EP27", "UF", 2, 2, 0, ""),
    Campo<&TInfGTVCollectionItem::RNTRC>(tcStr, "EP28", "RNTRC", 6, 8, 0, ""),
};
// A party of an event after its document and registration: the IDs of the
// waybill's sender and recipient, and the issuer read from the authority's
// MDF-e events.
struct TParte {
  const char* idCNPJ;
  const char* idCPF;
  const char* idIE;
  std::span<const TCampo> campos;
};
inline constexpr TCampo kRem[] = {
    Campo<&TInfRemDest::UF>(tcStr, "EP18", "UF", 2, 2, 1, ""),
    Campo<&TInfRemDest::xNome>(tcStr, "EP19", "xNome", 2, 60, 1, ""),
};
inline constexpr TCampo kDest[] = {
    Campo<&TInfRemDest::UF>(tcStr, "EP24", "UF", 2, 2, 1, ""),
    Campo<&TInfRemDest::xNome>(tcStr, "EP25", "xNome", 2, 60, 1, ""),
};
inline constexpr TParte kParteRem{"EP15", "EP16", "EP17", kRem};
inline constexpr TParte kParteDest{"EP21", "EP22", "EP23", kDest};

// Delivery proof; its NF-e list follows by hand.
inline constexpr TCampo kCE[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
    Campo<&TDetEvento::dhEntrega>(tcDatHor, "EP05", "dhEntrega", 25, 25, 1, "Data de emissão"),
    Campo<&TDetEvento::nDoc>(tcStr, "EP04", "nDoc", 2, 20, 1, ""),
    Campo<&TDetEvento::xNome>(tcStr, "EP06", "xNome", 2, 60, 1, ""),
    Campo<&TDetEvento::latitude>(dfe::tcDe6, "EP07", "latitude", 1, 10, 0, ""),
    Campo<&TDetEvento::longitude>(dfe::tcDe6, "EP08", "longitude", 1, 11, 0, ""),
    Campo<&TDetEvento::hashEntrega>(tcStr, "EP09", "hashEntrega", 28, 28, 1, ""),
    Campo<&TDetEvento::dhHashEntrega>(tcDatHor, "EP10", "dhHashEntrega", 25, 25, 1, "Data de emissão"),
};
// Failed delivery: the justification of the reason is written only for the
// reason "other"; the NF-e list follows by hand.
inline constexpr TCampo kIE[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
    Campo<&TDetEvento::dhTentativaEntrega>(tcDatHor, "EP05", "dhTentativaEntrega", 25, 25, 1, "Data de emissão"),
    Campo<&TDetEvento::nTentativa>(dfe::tcInt, "EP04", "nTentativa", 3, 3, 0, ""),
    g::CampoCodigo<&TDetEvento::tpMotivo, tpMotivoToStr, static_cast<TtpMotivo (*)(bool&, std::string_view)>(
                                                              StrTotpMotivo)>(tcStr, "EP06", "tpMotivo", 1, 1, 1, ""),
};
inline constexpr TCampo kIEJustificativa[] = {
    Campo<&TDetEvento::xJustMotivo>(tcStr, "EP07", "xJustMotivo", 25, 250, 0, ""),
};
inline constexpr TCampo kIEFim[] = {
    Campo<&TDetEvento::latitude>(dfe::tcDe6, "EP08", "latitude", 1, 10, 0, ""),
    Campo<&TDetEvento::longitude>(dfe::tcDe6, "EP09", "longitude", 1, 11, 0, ""),
    Campo<&TDetEvento::hashTentativaEntrega>(tcStr, "EP10", "hashTentativaEntrega", 28, 28, 0, ""),
    Campo<&TDetEvento::dhHashTentativaEntrega>(tcDatHor, "EP11", "dhHashTentativaEntrega", 25, 25, 0, ""),
};
inline constexpr TCampo kEntrega[] = {
    Campo<&TInfEntregaCollectionItem::chNFe>(tcStr, "EP12", "chNFe", 44, 44, 1, ""),
};

inline dfe::TcCredPres LerCCredPres(std::string_view s) { return dfe::StrTocCredPres(s); }
// Presumed-credit claim; each tax's group only with both rate and value,
// the payment declaration only when declared.
inline constexpr TCampo kApropriaCredPres[] = {
    Campo<&TDetEvento::vBCCredPres>(dfe::tcDe2, "EP02", "vBCCredPres", 1, 15, 1, ""),
    g::CampoCodigo<&TDetEvento::cCredPres, dfe::cCredPresToStr, LerCCredPres>(tcStr, "EP03", "cCredPres", 2, 2, 1,
                                                                              ""),
};
inline constexpr TCampo kCredPres[] = {
    Campo<&TgIBSgCBS_CredPres::pCredPres>(dfe::tcDe4, "#1", "pCredPres", 1, 7, 1, ""),
    Campo<&TgIBSgCBS_CredPres::vCredPres>(dfe::tcDe2, "#2", "vCredPres", 1, 15, 1, ""),
};

// Groups the authority files (read only): the passage through a fiscal
// post and the MDF-e that carries the CT-e.
inline dfe::TModal LerModal(std::string_view s) { return dfe::StrToModal(s); }
inline constexpr TCampo kMDFe[] = {
    Campo<&TMDFe::chMDFe>(tcStr, "", "chMDFe", 0, 44, 0, ""),
    g::CampoCodigo<&TMDFe::modal, dfe::ModalToStr, LerModal>(tcStr, "", "modal", 0, 2, 0, ""),
    Campo<&TMDFe::dhEmi>(tcDatHor, "", "dhEmi", 0, 25, 0, ""),
    Campo<&TMDFe::nProt>(tcStr, "", "nProt", 0, 15, 0, ""),
    Campo<&TMDFe::dhRecbto>(tcDatHor, "", "dhRecbto", 0, 25, 0, ""),
};
inline constexpr TCampo kEmit[] = {
    Campo<&TInfRemDest::UF>(tcStr, "", "UF", 0, 2, 0, ""),
    Campo<&TInfRemDest::xNome>(tcStr, "", "xNome", 0, 60, 0, ""),
};
inline constexpr TCampo kPassagem[] = {
    Campo<&TDetEvento::cUFTransito>(dfe::tcInt, "", "cUFTransito", 0, 2, 0, ""),
    Campo<&TDetEvento::cUnidFiscal>(dfe::tcInt, "", "cUnidFiscal", 0, 9, 0, ""),
    Campo<&TDetEvento::xUnidFiscal>(tcStr, "", "xUnidFiscal", 0, 60, 0, ""),
    Campo<&TDetEvento::dhPass>(tcDatHor, "", "dhPass", 0, 25, 0, ""),
    Campo<&TDetEvento::CPFFunc>(tcStr, "", "CPFFunc", 0, 11, 0, ""),
    Campo<&TDetEvento::xFunc>(tcStr, "", "xFunc", 0, 60, 0, ""),
    Campo<&TDetEvento::tpTransm>(tcStr, "", "tpTransm", 0, 1, 0, ""),
    Campo<&TDetEvento::tpSentido>(tcStr, "", "tpSentido", 0, 1, 0, ""),
    Campo<&TDetEvento::placa>(tcStr, "", "placa", 0, 7, 0, ""),
    Campo<&TDetEvento::SegCodBarras>(tcStr, "", "SegCodBarras", 0, 36, 0, ""),
    Campo<&TDetEvento::chMDFe>(tcStr, "", "chMDFe", 0, 44, 0, ""),
};


}  // namespace quinvo::cte::tabelas_evento
