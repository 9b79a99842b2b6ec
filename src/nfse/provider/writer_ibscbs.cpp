// The tax-reform (IBS/CBS) groups every layout that carries them shares:
// the declaration's group, the NFS-e's own group, the linked payments and
// their INI sections. Plain groups are field tables; what a table cannot
// say (choices, settings, limits) stays in the writers around them.
#include <algorithm>
#include <tuple>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"
#include "nfse/provider/ibscbs_tables.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/writer_base.h"
#include "nfse/model/code_tables.h"

namespace quinvo::nfse {

using namespace dfe;
namespace g = dfe::grupo;
namespace texto = dfe::texto;

namespace {

// Street fields shared by two address types that have nothing else in common here: it is
// instantiated for Tender (recipient) and TenderImovel (property), so both must keep members with
// these four names. The numbers in each row are minimum length, maximum length and occurrences, in
// the same order as the arguments of Campo. Only xCpl has occurrence 0; the other three are
// required.
template <class E>
constexpr g::TCampo Logradouro[] = {
    g::Campo<&E::xLgr>(tcStr, "#1", "xLgr", 1, 255, 1, ""),
    g::Campo<&E::nro>(tcStr, "#1", "nro", 1, 60, 1, ""),
    g::Campo<&E::xCpl>(tcStr, "#1", "xCpl", 1, 156, 0, ""),
    g::Campo<&E::xBairro>(tcStr, "#1", "xBairro", 1, 60, 1, ""),
};
// Both fields are optional. They sit in their own table because they follow the address in dest,
// while the document and the name come before it.
constexpr g::TCampo kContatoDest[] = {
    g::Campo<&TDadosdaPessoa::fone>(tcStr, "#1", "fone", 6, 20, 0, ""),
    g::Campo<&TDadosdaPessoa::email>(tcStr, "#1", "email", 1, 80, 0, ""),
};
// Used for the foreign address of the property and of the recipient. The country is deliberately
// not a row: GerarXMLEnd writes cPais itself before this table, and the property's endExt goes out
// without one. Adding cPais here would duplicate it for the recipient.
constexpr g::TCampo kEndExtImovel[] = {
    g::Campo<&TendExt::cEndPost>(tcStr, "#1", "cEndPost", 1, 11, 1, ""),
    g::Campo<&TendExt::xCidade>(tcStr, "#1", "xCidade", 1, 60, 1, ""),
    g::Campo<&TendExt::xEstProvReg>(tcStr, "#1", "xEstProvReg", 1, 60, 1, ""),
};
// A row pairs a member with its tag, and the two may differ in case: xtipoChaveDFe goes out as
// xTipoChaveDFe and ChaveDFe as chaveDFe. Rows are in output order. CampoCodigo also takes the
// pair of functions that turn the enum into its code and back.
constexpr g::TCampo kdFeNacional[] = {
    g::CampoCodigo<&TdFeNacional::tipoChaveDFe, tipoChaveDFeToStr, StrTotipoChaveDFe>(tcStr, "#1", "tipoChaveDFe",
                                                                                      1, 1, 1, ""),
    g::Campo<&TdFeNacional::xtipoChaveDFe>(tcStr, "#1", "xTipoChaveDFe", 1, 255, 0, ""),
    g::Campo<&TdFeNacional::ChaveDFe>(tcStr, "#1", "chaveDFe", 1, 50, 1, ""),
};
// Reached when a document has no ChaveDFe and its cMunDocFiscal is above zero, so the first row
// holds a real value by the time the table is used.
constexpr g::TCampo kdocFiscalOutro[] = {
    g::Campo<&TdocFiscalOutro::cMunDocFiscal>(tcInt, "#1", "cMunDocFiscal", 7, 7, 1, ""),
    g::Campo<&TdocFiscalOutro::nDocFiscal>(tcStr, "#1", "nDocFiscal", 1, 255, 1, ""),
    g::Campo<&TdocFiscalOutro::xDocFiscal>(tcStr, "#1", "xDocFiscal", 1, 255, 1, ""),
};
constexpr g::TCampo kdocOutro[] = {
    g::Campo<&TdocOutro::nDoc>(tcStr, "#1", "nDoc", 1, 255, 1, ""),
    g::Campo<&TdocOutro::xDoc>(tcStr, "#1", "xDoc", 1, 255, 1, ""),
};
using D = TdocumentosCollectionItem;
// Closing part of each documentos element, written after the identification and the supplier.
// These fields do not depend on which identification was chosen.
constexpr g::TCampo kDocumentoValores[] = {
    g::Campo<&D::dtEmiDoc>(tcDat, "#1", "dtEmiDoc", 10, 10, 1, ""),
    g::Campo<&D::dtCompDoc>(tcDat, "#1", "dtCompDoc", 10, 10, 1, ""),
    g::CampoCodigo<&D::tpReeRepRes, tpReeRepResToStr, StrTotpReeRepRes>(tcStr, "#1", "tpReeRepRes", 2, 2, 1, ""),
    g::Campo<&D::xTpReeRepRes>(tcStr, "#1", "xTpReeRepRes", 0, 150, 0, ""),
    g::Campo<&D::vlrReeRepRes>(tcDe2, "#1", "vlrReeRepRes", 1, 15, 1, ""),
};
// All three rates have occurrence 1, although GerarRegularEDiferimento creates the group as soon
// as one of them is positive. With pDifUF 10 and the others 0, the two zero rates are still handed
// over as required fields.
constexpr g::TCampo kgDif[] = {
    g::Campo<&TgDif::pDifUF>(tcDe2, "#1", "pDifUF", 1, 15, 1, ""),
    g::Campo<&TgDif::pDifMun>(tcDe2, "#1", "pDifMun", 1, 15, 1, ""),
    g::Campo<&TgDif::pDifCBS>(tcDe2, "#1", "pDifCBS", 1, 15, 1, ""),
};
// The rates of the NFS-e's group: the rate, its reduction, the effective one.
constexpr g::TCampo kUF[] = {
    g::Campo<&TUF::pIBSUF>(tcDe2, "#1", "pIBSUF", 1, 7, 1, ""),
    g::Campo<&TUF::pRedAliqUF>(tcDe2, "#1", "pRedAliqUF", 1, 7, 0, ""),
    g::Campo<&TUF::pAliqEfetUF>(tcDe2, "#1", "pAliqEfetUF", 1, 7, 1, ""),
};
// Has the same shape as kUF and kFed, with the reduction as the only optional row.
// GerarXMLIBSCBSNfse relies on that likeness to write the three spheres in one loop.
constexpr g::TCampo kMun[] = {
    g::Campo<&TMun::pIBSMun>(tcDe2, "#1", "pIBSMun", 1, 7, 1, ""),
    g::Campo<&TMun::pRedAliqMun>(tcDe2, "#1", "pRedAliqMun", 1, 7, 0, ""),
    g::Campo<&TMun::pAliqEfetMun>(tcDe2, "#1", "pAliqEfetMun", 1, 7, 1, ""),
};
constexpr g::TCampo kFed[] = {
    g::Campo<&TFed::pCBS>(tcDe2, "#1", "pCBS", 1, 7, 1, ""),
    g::Campo<&TFed::pRedAliqCBS>(tcDe2, "#1", "pRedAliqCBS", 1, 7, 0, ""),
    g::Campo<&TFed::pAliqEfetCBS>(tcDe2, "#1", "pAliqEfetCBS", 1, 7, 1, ""),
};

// ---- INI sections ----------------------------------------------------------

namespace k = ini;
using B = TIBSCBSDPS;
// finNFSe belongs to the same INI section but is left out of this table, because GerarINIIBSCBSDPS
// writes it only under one setting of FpVersaoNT.
constexpr k::TChave kIniIBSCBSDPS[] = {
    k::ChaveCodigo<&B::indFinal, indFinalToStr, StrToindFinal>("indFinal", "1"),
    k::Chave<&B::cIndOp>("cIndOp"),
    k::ChaveCodigo<&B::tpOper, tpOperGovNFSeToStr, StrTotpOperGovNFSe>("tpOper"),
    k::ChaveCodigo<&B::tpEnteGov, dfe::tpEnteGovToStr, dfe::StrTotpEnteGov>("tpEnteGov"),
    k::ChaveCodigo<&B::indDest, indDestToStr, StrToindDest>("indDest", "0"),
};
// A table of one key, so the writer can put its condition around this key alone.
constexpr k::TChave kIniFinNFSe[] = {k::ChaveCodigo<&B::finNFSe, finNFSeToStr, StrTofinNFSe>("finNFSe", "0")};
constexpr k::TChave kIniRefNFSe[] = {k::Chave<&TgRefNFSeCollectionItem::refNFSe>("refNFSe")};
using P = TDadosdaPessoa;
// Flattens the person and the nested address into one section. Each lambda returns a reference to
// the nested member, so one entry can serve for writing the value and for filling it. National
// keys (CodigoMunicipio, CEP) and foreign ones (CodigoPais, xMunicipio) stand side by side; the
// choice between them is made only in the XML, by GerarXMLEnd.
constexpr k::TChave kIniDestinatario[] = {
    k::Chave<&P::CNPJCPF>("CNPJCPF"),
    k::Chave<&P::NIF>("NIF"),
    k::ChaveCodigo<&P::cNaoNIF, NaoNIFToStr, StrToNaoNIF>("cNaoNIF", "0"),
    k::Chave<&P::xNome>("RazaoSocial"),
    k::Chave<[](P& p) -> auto& { return p.ender.endNac.cMun; }>("CodigoMunicipio"),
    k::Chave<[](P& p) -> auto& { return p.ender.endNac.CEP; }>("CEP"),
    k::Chave<[](P& p) -> auto& { return p.ender.endExt.cPais; }>("CodigoPais"),
    k::Chave<[](P& p) -> auto& { return p.ender.endExt.xCidade; }>("xMunicipio"),
    k::Chave<[](P& p) -> auto& { return p.ender.UF; }>("UF"),
    k::Chave<[](P& p) -> auto& { return p.ender.xLgr; }>("Logradouro"),
    k::Chave<[](P& p) -> auto& { return p.ender.nro; }>("Numero"),
    k::Chave<[](P& p) -> auto& { return p.ender.xCpl; }>("Complemento"),
    k::Chave<[](P& p) -> auto& { return p.ender.xBairro; }>("Bairro"),
    k::Chave<&P::fone>("Telefone"),
    k::Chave<&P::email>("Email"),
    k::Chave<&P::IM>("InscricaoMunicipal"),
    k::Chave<&P::IE>("InscricaoEstadual"),
    k::Chave<&P::xPais>("xPais"),
    k::Chave<&P::TipoServico>("TipoServico"),
};
using I = TDadosimovel;
// The order carries meaning beyond the output: LayoutImovel hands out the first ten entries as the
// table for the INI layout. A key that layout must not write has to go after xEstProvReg, and a
// new key for it needs the count of ten raised as well.
constexpr k::TChave kIniImovel[] = {
    k::Chave<&I::inscImobFisc>("inscImobFisc"),
    k::Chave<&I::cCIB>("cCIB"),
    k::Chave<[](I& i) -> auto& { return i.ender.CEP; }>("CEP"),
    k::Chave<[](I& i) -> auto& { return i.ender.xLgr; }>("Logradouro"),
    k::Chave<[](I& i) -> auto& { return i.ender.nro; }>("Numero"),
    k::Chave<[](I& i) -> auto& { return i.ender.xCpl; }>("Complemento"),
    k::Chave<[](I& i) -> auto& { return i.ender.xBairro; }>("Bairro"),
    k::Chave<[](I& i) -> auto& { return i.ender.endExt.cEndPost; }>("cEndPost"),
    k::Chave<[](I& i) -> auto& { return i.ender.endExt.xCidade; }>("xCidade"),
    k::Chave<[](I& i) -> auto& { return i.ender.endExt.xEstProvReg; }>("xEstProvReg"),
    // The keys from here on only the national export writes or only the readers know.
    k::Chave<&I::cMun>("cMun", "", true),
    k::NaoGravada(k::Chave<[](I& i) -> auto& { return i.ender.endExt.cPais; }>("cPais")),
};
// Ties the table to the literal 10 in LayoutImovel. inscImobFisc is index 0 and xEstProvReg index
// 9, so cMun must be index 10; inserting or removing a key before it stops the build instead of
// silently shifting the cut. Swapping two of the first ten keys is not detected.
static_assert(std::string_view(kIniImovel[10].chave) == "cMun", "the INI layout writes the keys before cMun");
// The INI layout's own writer: its key order and without the keys only the
// national export writes (the readers take the union above).
constexpr k::TChave kIniLayoutDestinatario[] = {
    k::Chave<&P::CNPJCPF>("CNPJCPF"),
    k::Chave<&P::NIF>("NIF"),
    k::ChaveCodigo<&P::cNaoNIF, NaoNIFToStr, StrToNaoNIF>("cNaoNIF", "0"),
    k::Chave<&P::xNome>("RazaoSocial"),
    k::Chave<[](P& p) -> auto& { return p.ender.xLgr; }>("Logradouro"),
    k::Chave<[](P& p) -> auto& { return p.ender.nro; }>("Numero"),
    k::Chave<[](P& p) -> auto& { return p.ender.xCpl; }>("Complemento"),
    k::Chave<[](P& p) -> auto& { return p.ender.xBairro; }>("Bairro"),
    k::Chave<[](P& p) -> auto& { return p.ender.UF; }>("UF"),
    k::Chave<[](P& p) -> auto& { return p.ender.endNac.CEP; }>("CEP"),
    k::Chave<[](P& p) -> auto& { return p.ender.endNac.cMun; }>("CodigoMunicipio"),
    k::Chave<[](P& p) -> auto& { return p.ender.endExt.xCidade; }>("xMunicipio"),
    k::Chave<[](P& p) -> auto& { return p.ender.endExt.cPais; }>("CodigoPais"),
    k::Chave<&P::fone>("Telefone"),
    k::Chave<&P::email>("Email"),
    k::Chave<&P::IM>("InscricaoMunicipal"),
    k::Chave<&P::IE>("InscricaoEstadual"),
    k::Chave<&P::xPais>("xPais"),
    k::Chave<&P::TipoServico>("TipoServico"),
};
// GerarINIIBSCBSDPS decides on the section by pCopropriedade and vTotOper alone, so the other
// three keys never cause it to be written.
constexpr k::TChave kIniGLocacao[] = {
    k::Chave<&TgLocacao::pCopropriedade>("pCopropriedade"),
    k::Chave<&TgLocacao::vTotOper>("vTotOper"),
    k::Chave<&TgLocacao::vDescIncondTot>("vDescIncondTot", "", true),
    k::Chave<&TgLocacao::vDescCondTot>("vDescCondTot", "", true),
    k::Chave<&TgLocacao::dVencOrig>("dVencOrig", "", true),
};
using U = TgUnidImobCollectionItem;
// Repeats the first seven keys of kIniImovel with the same names for each unit of the property.
// They do not clash, since each unit has its own numbered section.
constexpr k::TChave kIniUnidImob[] = {
    k::Chave<&U::inscImobFisc>("inscImobFisc"),
    k::Chave<&U::cCIB>("cCIB"),
    k::Chave<[](U& u) -> auto& { return u.ender.CEP; }>("CEP"),
    k::Chave<[](U& u) -> auto& { return u.ender.xLgr; }>("Logradouro"),
    k::Chave<[](U& u) -> auto& { return u.ender.nro; }>("Numero"),
    k::Chave<[](U& u) -> auto& { return u.ender.xCpl; }>("Complemento"),
    k::Chave<[](U& u) -> auto& { return u.ender.xBairro; }>("Bairro"),
};
using A = TgAjusteBCLocImoveisCollectionItem;
// The adjustments of one unit. They are linked to it only by the section name, which carries the
// unit's number before the adjustment's own; no key here points back to the unit.
constexpr k::TChave kIniAjusteLocImoveis[] = {
    k::ChaveCodigo<&A::tpAjusteBCLocImoveis, tpAjusteBCLocImoveisToStr, StrTotpAjusteBCLocImoveis>(
        "tpAjusteBCLocImoveis"),
    k::Chave<&A::xTpAjusteBCLocImoveis>("xTpAjusteBCLocImoveis"),
    k::Chave<&A::vAjusteBCLocImoveis>("vAjusteBCLocImoveis"),
};
constexpr k::TChave kIniBensMoveis[] = {
    k::Chave<&TbensMoveisCollectionItem::cNCMBemMovel>("cNCMBemMovel"),
    k::Chave<&TbensMoveisCollectionItem::xNCMBemMovel>("xNCMBemMovel"),
    k::Chave<&TbensMoveisCollectionItem::qtdNCMBemMovel>("qtdNCMBemMovel"),
};
constexpr k::TChave kIniCondominios[] = {k::Chave<&Tcondominios::dVencOrig>("dVencOrig")};
constexpr k::TChave kIniCobranca[] = {
    k::Chave<&TgCobrancaCollectionItem::tpCobranca>("tpCobranca"),
    k::Chave<&TgCobrancaCollectionItem::xTpCobranca>("xTpCobranca"),
    k::Chave<&TgCobrancaCollectionItem::vCobranca>("vCobranca"),
};
// Details of one charge. As with the unit adjustments, the parent is known only from the number in
// the section name.
constexpr k::TChave kIniDetCobranca[] = {
    k::Chave<&TgDetCobrancaCollectionItem::tpDetCobranca>("tpDetCobranca"),
    k::Chave<&TgDetCobrancaCollectionItem::xTpDetCobranca>("xTpDetCobranca"),
    k::Chave<&TgDetCobrancaCollectionItem::vDetCobranca>("vDetCobranca"),
};
constexpr k::TChave kIniDesconto[] = {
    k::Chave<&TgDescontoCollectionItem::tpDesconto>("tpDesconto"),
    k::Chave<&TgDescontoCollectionItem::vDesconto>("vDesconto"),
    k::Chave<&TgDescontoCollectionItem::xTpDesconto>("xTpDesconto"),
};
// One flat section holds the keys of all three kinds of document, plus the supplier and the
// amounts. The XML picks one kind per document; the INI hands over all of them, so a reader gets
// whatever was filled in. An entry wrapped in NaoGravada, such as xTipoChaveDFe, is for the
// readers and is not written.
constexpr k::TChave kIniDocumentos[] = {
    k::ChaveCodigo<[](D& d) -> auto& { return d.dFeNacional.tipoChaveDFe; }, tipoChaveDFeToStr, StrTotipoChaveDFe>(
        "tipoChaveDFe"),
    k::NaoGravada(k::Chave<[](D& d) -> auto& { return d.dFeNacional.xtipoChaveDFe; }>("xTipoChaveDFe")),
    k::Chave<[](D& d) -> auto& { return d.dFeNacional.ChaveDFe; }>("chaveDFe"),
    k::Chave<[](D& d) -> auto& { return d.docFiscalOutro.cMunDocFiscal; }>("cMunDocFiscal"),
    k::Chave<[](D& d) -> auto& { return d.docFiscalOutro.nDocFiscal; }>("nDocFiscal"),
    k::Chave<[](D& d) -> auto& { return d.docFiscalOutro.xDocFiscal; }>("xDocFiscal"),
    k::Chave<[](D& d) -> auto& { return d.docOutro.nDoc; }>("nDoc"),
    k::Chave<[](D& d) -> auto& { return d.docOutro.xDoc; }>("xDoc"),
    k::Chave<[](D& d) -> auto& { return d.fornec.CNPJCPF; }>("CNPJCPF"),
    k::Chave<[](D& d) -> auto& { return d.fornec.NIF; }>("NIF"),
    k::ChaveCodigo<[](D& d) -> auto& { return d.fornec.cNaoNIF; }, NaoNIFToStr, StrToNaoNIF>("cNaoNIF"),
    k::Chave<[](D& d) -> auto& { return d.fornec.xNome; }>("xNome"),
    k::ChaveDataSempre<&D::dtEmiDoc>("dtEmiDoc"),
    k::ChaveDataSempre<&D::dtCompDoc>("dtCompDoc"),
    k::ChaveCodigo<&D::tpReeRepRes, tpReeRepResToStr, StrTotpReeRepRes>("tpReeRepRes"),
    k::Chave<&D::xTpReeRepRes>("xTpReeRepRes"),
    k::Chave<&D::vlrReeRepRes>("vlrReeRepRes"),
};
// Holds only the direct fields of the tax group. Its nested regular taxation and deferral have
// their own tables and go to sections of their own.
constexpr k::TChave kIniGIBSCBS[] = {
    k::ChaveCodigo<&TgIBSCBS::CST, dfe::CSTIBSCBSToStr, dfe::StrToCSTIBSCBS>("CST"),
    k::Chave<&TgIBSCBS::cClassTrib>("cClassTrib"),
    k::ChaveCodigo<&TgIBSCBS::cCredPres, dfe::cCredPresToStr, dfe::StrTocCredPres>("cCredPres"),
};
constexpr k::TChave kIniGTribRegular[] = {
    k::ChaveCodigo<&TgTribRegular::CSTReg, dfe::CSTIBSCBSToStr, dfe::StrToCSTIBSCBS>("CSTReg"),
    k::Chave<&TgTribRegular::cClassTribReg>("cClassTribReg"),
};
constexpr k::TChave kIniGDif[] = {
    k::Chave<&TgDif::pDifUF>("pDifUF"),
    k::Chave<&TgDif::pDifMun>("pDifMun"),
    k::Chave<&TgDif::pDifCBS>("pDifCBS"),
};
// The NFS-e's own group.
constexpr k::TChave kIniIBSCBSNFSe[] = {
    k::Chave<&TIBSCBSNfse::cLocalidadeIncid>("cLocalidadeIncid"),
    k::Chave<&TIBSCBSNfse::xLocalidadeIncid>("xLocalidadeIncid"),
    k::Chave<&TIBSCBSNfse::pRedutor>("pRedutor"),
};
using V = TvaloresIBSCBS;
// The full table of the NFS-e's values, with the rates of the three spheres flattened into one
// section. The key names stay distinct because each one carries its sphere, as in pIBSUF, pIBSMun
// and pCBS.
constexpr k::TChave kIniValoresNFSe[] = {
    k::Chave<&V::vBC>("vBC"),
    k::Chave<&V::vCalcReeRepRes>("vCalcReeRepRes"),
    k::Chave<&V::vCalcAjusteBCIBSCBS>("vCalcAjusteBCIBSCBS", "", true),
    k::Chave<&V::vCalcAjusteBCLocImoveis>("vCalcAjusteBCLocImoveis", "", true),
    k::Chave<[](V& v) -> auto& { return v.uf.pIBSUF; }>("pIBSUF"),
    k::Chave<[](V& v) -> auto& { return v.uf.pRedAliqUF; }>("pRedAliqUF"),
    k::Chave<[](V& v) -> auto& { return v.uf.pAliqEfetUF; }>("pAliqEfetUF"),
    k::Chave<[](V& v) -> auto& { return v.mun.pIBSMun; }>("pIBSMun"),
    k::Chave<[](V& v) -> auto& { return v.mun.pRedAliqMun; }>("pRedAliqMun"),
    k::Chave<[](V& v) -> auto& { return v.mun.pAliqEfetMun; }>("pAliqEfetMun"),
    k::Chave<[](V& v) -> auto& { return v.fed.pCBS; }>("pCBS"),
    k::Chave<[](V& v) -> auto& { return v.fed.pRedAliqCBS; }>("pRedAliqCBS"),
    k::Chave<[](V& v) -> auto& { return v.fed.pAliqEfetCBS; }>("pAliqEfetCBS"),
};
// Same keys and order as kIniValoresNFSe without vCalcAjusteBCIBSCBS and vCalcAjusteBCLocImoveis.
// Those two sit in the middle of the full table, so a prefix, as LayoutImovel uses, would not do.
// A rate added to one table has to be added to the other by hand.
constexpr k::TChave kIniLayoutValoresNFSe[] = {
    k::Chave<&V::vBC>("vBC"),
    k::Chave<&V::vCalcReeRepRes>("vCalcReeRepRes"),
    k::Chave<[](V& v) -> auto& { return v.uf.pIBSUF; }>("pIBSUF"),
    k::Chave<[](V& v) -> auto& { return v.uf.pRedAliqUF; }>("pRedAliqUF"),
    k::Chave<[](V& v) -> auto& { return v.uf.pAliqEfetUF; }>("pAliqEfetUF"),
    k::Chave<[](V& v) -> auto& { return v.mun.pIBSMun; }>("pIBSMun"),
    k::Chave<[](V& v) -> auto& { return v.mun.pRedAliqMun; }>("pRedAliqMun"),
    k::Chave<[](V& v) -> auto& { return v.mun.pAliqEfetMun; }>("pAliqEfetMun"),
    k::Chave<[](V& v) -> auto& { return v.fed.pCBS; }>("pCBS"),
    k::Chave<[](V& v) -> auto& { return v.fed.pRedAliqCBS; }>("pRedAliqCBS"),
    k::Chave<[](V& v) -> auto& { return v.fed.pAliqEfetCBS; }>("pAliqEfetCBS"),
};
constexpr k::TChave kIniTotCIBS[] = {k::Chave<&TtotCIBS::vTotNF>("vTotNF")};
using R = TgTribRegularNFSe;
constexpr k::TChave kIniTribRegularNFSe[] = {
    k::Chave<&R::pAliqEfeRegIBSUF>("pAliqEfeRegIBSUF"), k::Chave<&R::vTribRegIBSUF>("vTribRegIBSUF"),
    k::Chave<&R::pAliqEfeRegIBSMun>("pAliqEfeRegIBSMun"), k::Chave<&R::vTribRegIBSMun>("vTribRegIBSMun"),
    k::Chave<&R::pAliqEfeRegCBS>("pAliqEfeRegCBS"), k::Chave<&R::vTribRegCBS>("vTribRegCBS"),
};
using CG = TgTribCompraGov;
// Reuses key names found in other tables: pIBSUF is also in kIniValoresNFSe and vIBSUF in
// kIniTotgIBS. They stay apart only because each table is written to a different section.
constexpr k::TChave kIniTribCompraGov[] = {
    k::Chave<&CG::pIBSUF>("pIBSUF"), k::Chave<&CG::vIBSUF>("vIBSUF"), k::Chave<&CG::pIBSMun>("pIBSMun"),
    k::Chave<&CG::vIBSMun>("vIBSMun"), k::Chave<&CG::pCBS>("pCBS"),     k::Chave<&CG::vCBS>("vCBS"),
};
// Gathers the IBS total, the presumed credit and the state and municipal totals in one section. It
// is wider than the gIBS element of GerarXMLIBSCBSNfse, which carries neither the credit nor the
// vDif amounts.
constexpr k::TChave kIniTotgIBS[] = {
    k::Chave<&TgIBS::vIBSTot>("vIBSTot"),
    k::Chave<[](TgIBS& x) -> auto& { return x.gIBSCredPres.pCredPresIBS; }>("pCredPresIBS"),
    k::Chave<[](TgIBS& x) -> auto& { return x.gIBSCredPres.vCredPresIBS; }>("vCredPresIBS"),
    k::Chave<[](TgIBS& x) -> auto& { return x.gIBSUFTot.vDifUF; }>("vDifUF"),
    k::Chave<[](TgIBS& x) -> auto& { return x.gIBSUFTot.vIBSUF; }>("vIBSUF"),
    k::Chave<[](TgIBS& x) -> auto& { return x.gIBSMunTot.vDifMun; }>("vDifMun"),
    k::Chave<[](TgIBS& x) -> auto& { return x.gIBSMunTot.vIBSMun; }>("vIBSMun"),
};
constexpr k::TChave kIniTotgCBS[] = {
    k::Chave<&TgCBS::vDifCBS>("vDifCBS"),
    k::Chave<&TgCBS::vCBS>("vCBS"),
    k::Chave<[](TgCBS& x) -> auto& { return x.gCBSCredPres.pCredPresCBS; }>("pCredPresCBS"),
    k::Chave<[](TgCBS& x) -> auto& { return x.gCBSCredPres.vCredPresCBS; }>("vCredPresCBS"),
};

}  // namespace

// The section tables, shared with the readers.
namespace secoes_ibscbs {
// The arrays are local to this source file, so these functions are how other files reach them. A
// span copies nothing; it refers to a constexpr array that lives as long as the program, so
// callers may keep it.
std::span<const ini::TChave> IBSCBSDPS() { return kIniIBSCBSDPS; }
std::span<const ini::TChave> FinNFSe() { return kIniFinNFSe; }
std::span<const ini::TChave> RefNFSe() { return kIniRefNFSe; }
std::span<const ini::TChave> Destinatario() { return kIniDestinatario; }
std::span<const ini::TChave> Imovel() { return kIniImovel; }
std::span<const ini::TChave> GLocacao() { return kIniGLocacao; }
std::span<const ini::TChave> UnidImob() { return kIniUnidImob; }
std::span<const ini::TChave> AjusteLocImoveis() { return kIniAjusteLocImoveis; }
std::span<const ini::TChave> BensMoveis() { return kIniBensMoveis; }
std::span<const ini::TChave> Condominios() { return kIniCondominios; }
std::span<const ini::TChave> Cobranca() { return kIniCobranca; }
std::span<const ini::TChave> DetCobranca() { return kIniDetCobranca; }
std::span<const ini::TChave> Desconto() { return kIniDesconto; }
std::span<const ini::TChave> Documentos() { return kIniDocumentos; }
std::span<const ini::TChave> GIBSCBS() { return kIniGIBSCBS; }
std::span<const ini::TChave> GTribRegular() { return kIniGTribRegular; }
std::span<const ini::TChave> GDif() { return kIniGDif; }
std::span<const ini::TChave> IBSCBSNFSe() { return kIniIBSCBSNFSe; }
std::span<const ini::TChave> ValoresNFSe() { return kIniValoresNFSe; }
std::span<const ini::TChave> TotCIBS() { return kIniTotCIBS; }
std::span<const ini::TChave> LayoutDestinatario() { return kIniLayoutDestinatario; }
// The first ten keys of kIniImovel, inscImobFisc to xEstProvReg, which drops cMun and cPais. The
// static_assert next to the table guards this number.
std::span<const ini::TChave> LayoutImovel() { return std::span<const ini::TChave>(kIniImovel).first(10); }
std::span<const ini::TChave> LayoutValoresNFSe() { return kIniLayoutValoresNFSe; }
std::span<const ini::TChave> TribRegularNFSe() { return kIniTribRegularNFSe; }
std::span<const ini::TChave> TribCompraGov() { return kIniTribCompraGov; }
std::span<const ini::TChave> TotgIBS() { return kIniTotgIBS; }
std::span<const ini::TChave> TotgCBS() { return kIniTotgCBS; }
// This and the two functions below it expose XML field tables, not INI keys, hence the different
// element type.
std::span<const g::TCampo> EndExtImovel() { return kEndExtImovel; }
std::span<const g::TCampo> DFeNacional() { return kdFeNacional; }
std::span<const g::TCampo> DocOutro() { return kdocOutro; }
}  // namespace secoes_ibscbs

// Shorthand for a leaf element with the fixed id "#1". Elements that need another id call AddNode
// directly, as GerarXMLgPgtoVinc does. Since it appends at the end, the order of the calls is the
// order of the tags in the XML.
void TNFSeWClass::Campo(TFiscXmlNode* pai, TFiscTipoCampo tipo, const char* tag, int min, int max, int ocorrencias,
                        const TFiscVariant& valor, const char* descricao) {
  pai->AppendChild(AddNode(tipo, "#1", tag, min, max, ocorrencias, valor, descricao));
}

// Only raises an alert; it neither cuts the list nor stops the output, so surplus entries are
// still in the XML. The limit itself is allowed: with a maximum of 1000, 1000 entries pass quietly
// and 1001 raise the alert.
void TNFSeWClass::AlertarOcorrencias(int quantidade, int maximo, const char* id, const char* tag,
                                     const char* descricao) {
  if (quantidade > maximo)
    wAlerta(id, tag, descricao,
            "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(maximo));
}

// Identification shared by recipient and supplier, as a strict choice: CNPJ or CPF first, then
// NIF, and the reason for having no NIF when both are empty. With both a CNPJ and a NIF filled in,
// only the CNPJ is written. The last branch has no test, so a party without a document still gets
// a cNaoNIF.
void TNFSeWClass::GerarDocumentoIBSCBS(TFiscXmlNode* pai, const std::string& cnpjCpf, const std::string& nif,
                                       TNaoNIF naoNif) {
  if (!cnpjCpf.empty())
    pai->AppendChild(AddNodeCNPJCPF("#1", "#1", cnpjCpf));
  else if (!nif.empty())
    Campo(pai, tcStr, "NIF", 1, 40, 1, nif);
  else
    Campo(pai, tcStr, "cNaoNIF", 1, 1, 1, NaoNIFToStr(naoNif));
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLIBSCBS(const TIBSCBSDPS& ib) {
  auto e = CreateElement(TagIBSCBS);
  TFiscXmlNode* n = e.get();
  // The NrOcorr members are settings that tell AddNode whether a field is required, so layouts
  // differ without separate writers. finNFSe depends on FpVersaoNT too, and GerarINIIBSCBSDPS
  // tests the same condition; keep the two in step.
  if (FpVersaoNT == ntPNNenhuma) Campo(n, tcStr, "finNFSe", 1, 1, NrOcorrfinNFSe, finNFSeToStr(ib.finNFSe));
  Campo(n, tcStr, "indFinal", 1, 1, NrOcorrindFinal, indFinalToStr(ib.indFinal));
  Campo(n, tcStr, "cIndOp", 6, 6, NrOcorrcIndOp, ib.cIndOp);
  Campo(n, tcStr, "tpOper", 1, 1, NrOcorrtpOper, tpOperGovNFSeToStr(ib.tpOper));
  // The references belong between tpOper and tpEnteGov; moving this call changes the element
  // order.
  if (!ib.gRefNFSe.Empty()) n->AppendChild(GerarXMLgRefNFSe(ib.gRefNFSe));
  Campo(n, tcStr, "tpEnteGov", 1, 1, 0, tpEnteGovToStr(ib.tpEnteGov));
  Campo(n, tcStr, "indDest", 1, 1, NrOcorrindDest, indDestToStr(ib.indDest));
  // The name decides whether there is a recipient: one with only a document number is not written.
  // GerarDest lets a layout drop the group altogether.
  if (!ib.dest.xNome.empty() && GerarDest) n->AppendChild(GerarXMLDestinatario(ib.dest));
  // This test looks at cCIB and the street, while GerarXMLImovel has its own, on cCIB, CEP and the
  // foreign postal code. The group needs both to pass, so a change to one should be weighed
  // against the other.
  if ((!ib.imovel.cCIB.empty() || !ib.imovel.ender.xLgr.empty()) && GerarImovel)
    n->AppendChild(GerarXMLImovel(ib.imovel));
  n->AppendChild(GerarXMLValoresIBSCBS(ib.valores));
  return e;
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLgRefNFSe(const TFiscObjectList<TgRefNFSeCollectionItem>& l) {
  if (l.Empty()) return nullptr;
  // Made by the document itself: never carries the default prefix.
  auto e = Document().CreateElement("gRefNFSe");
  // Every reference is written, each with a key of exactly 50 characters. The count is checked
  // after the loop, so entries beyond 99 are in the output along with the alert.
  for (const auto& r : l) Campo(e.get(), tcStr, "refNFSe", 50, 50, 1, r->refNFSe, "Chave da NFS-e referenciada");
  if (l.Count() > 99) AlertarOcorrencias(l.Count(), 99, "BB02", "gRefNFSe", "Chave da NFS-e referenciada");
  return e;
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLDestinatario(const TDadosdaPessoa& d) {
  auto e = CreateElement("dest");
  GerarDocumentoIBSCBS(e.get(), d.CNPJCPF, d.NIF, d.cNaoNIF);
  Campo(e.get(), tcStr, "xNome", 1, 300, 1, d.xNome);
  e->AppendChild(GerarXMLEnd(d.ender));
  g::Escrever(*this, e.get(), kContatoDest, d);
  return e;
}

// National or foreign is decided by the municipality code: a nonzero cMun wins even if cPais is
// also set. With both zero the result is null, and the caller passes it on to AppendChild as it
// is.
TFiscXmlNodePtr TNFSeWClass::GerarXMLEnd(const Tender& en) {
  if (en.endNac.cMun == 0 && en.endExt.cPais == 0) return nullptr;
  auto e = CreateElement("end");
  if (en.endNac.cMun != 0) {
    // endNac needs the CEP as well as the municipality. Without a CEP the element is left out, but
    // the address stays national and the street fields are still written below.
    if (!en.endNac.CEP.empty()) {
      auto nac = CreateElement("endNac");
      Campo(nac.get(), tcInt, "cMun", 7, 7, 1, static_cast<long long>(en.endNac.cMun));
      Campo(nac.get(), tcStr, "CEP", 8, 8, 1, en.endNac.CEP);
      e->AppendChild(std::move(nac));
    }
  } else {
    auto ext = CreateElement("endExt");
    // The ISO code of the BACEN code; a code the country table lacks goes
    // out empty and its alert tells it.
    Campo(ext.get(), tcStr, "cPais", 2, 2, 1, CodigoPaisToSiglaISO(en.endExt.cPais));
    g::Escrever(*this, ext.get(), kEndExtImovel, en.endExt);
    e->AppendChild(std::move(ext));
  }
  // Comes after both branches because the street fields are the same for national and foreign
  // addresses and follow endNac or endExt.
  g::Escrever(*this, e.get(), Logradouro<Tender>, en);
  return e;
}

// Needs a cCIB, a CEP or a foreign postal code. inscImobFisc alone is not enough, since it only
// accompanies one of those.
TFiscXmlNodePtr TNFSeWClass::GerarXMLImovel(const TDadosimovel& i) {
  if (i.cCIB.empty() && i.ender.CEP.empty() && i.ender.endExt.cEndPost.empty()) return nullptr;
  auto e = CreateElement("imovel");
  Campo(e.get(), tcStr, "inscImobFisc", 1, 30, 0, i.inscImobFisc);
  // cCIB replaces the address. A property with both a cCIB and a CEP goes out with the cCIB alone,
  // whereas the INI section lists both.
  if (!i.cCIB.empty())
    Campo(e.get(), tcStr, "cCIB", 1, 8, 1, i.cCIB);
  else
    e->AppendChild(GerarXMLEnderecoNacional(i.ender));
  return e;
}

// The CEP stands directly under end here, not inside an endNac as for the recipient. A filled CEP
// takes precedence over the foreign address, and the early return ensures that the else branch has
// a cEndPost to write.
TFiscXmlNodePtr TNFSeWClass::GerarXMLEnderecoNacional(const TenderImovel& en) {
  if (en.CEP.empty() && en.endExt.cEndPost.empty()) return nullptr;
  auto e = CreateElement("end");
  if (!en.CEP.empty())
    Campo(e.get(), tcStr, "CEP", 8, 8, 1, en.CEP);
  else
    e->AppendChild(GerarXMLEnderecoExterior(en.endExt));
  g::Escrever(*this, e.get(), Logradouro<TenderImovel>, en);
  return e;
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLEnderecoExterior(const TendExt& en) {
  return GrupoTabela("endExt", kEndExtImovel, en);
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLValoresIBSCBS(const Tvalorestrib& v) {
  auto e = CreateElement("valores");
  // The reimbursement group comes before trib and exists only with at least one document and
  // GerargReeRepRes on, so an empty gReeRepRes is never produced.
  if (!v.gReeRepRes.documentos.Empty() && GerargReeRepRes) {
    auto r = CreateElement("gReeRepRes");
    for (auto& d : GerarXMLDocumentos()) r->AppendChild(std::move(d));
    e->AppendChild(std::move(r));
  }
  e->AppendChild(GerarXMLtrib(v.trib));
  return e;
}

// Returns the elements without a parent, in list order; the caller moves them into gReeRepRes and
// so takes ownership.
std::vector<TFiscXmlNodePtr> TNFSeWClass::GerarXMLDocumentos() {
  const auto& docs = NFSe.IBSCBS.valores.gReeRepRes.documentos;
  std::vector<TFiscXmlNodePtr> r;
  for (const auto& d : docs) {
    auto e = CreateElement("documentos");
    // At most one identification per document: the national key first, then the municipal
    // document, then the free one. A document with both a ChaveDFe and an nDoc goes out as
    // dFeNacional only. With none of the three, documentos still carries its dates and amount.
    if (!d->dFeNacional.ChaveDFe.empty())
      e->AppendChild(GerarXMLdFeNacional(d->dFeNacional));
    else if (d->docFiscalOutro.cMunDocFiscal > 0)
      e->AppendChild(GerarXMLdocFiscalOutro(d->docFiscalOutro));
    else if (!d->docOutro.nDoc.empty())
      e->AppendChild(GerarXMLdocOutro(d->docOutro));
    // The supplier is optional and recognised by its name; a CNPJ without a name does not bring
    // the element in.
    if (!d->fornec.xNome.empty()) e->AppendChild(GerarXMLfornec(d->fornec));
    g::Escrever(*this, e.get(), kDocumentoValores, *d);
    r.push_back(std::move(e));
  }
  AlertarOcorrencias(docs.Count(), 1000, "#1", "documentos");
  return r;
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLdFeNacional(const TdFeNacional& d) {
  return GrupoTabela("dFeNacional", kdFeNacional, d);
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLdocFiscalOutro(const TdocFiscalOutro& d) {
  return GrupoTabela("docFiscalOutro", kdocFiscalOutro, d);
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLdocOutro(const TdocOutro& d) {
  return GrupoTabela("docOutro", kdocOutro, d);
}

// Same choice of document as the recipient, but the name is limited to 150 characters instead of
// 300, and there is neither address nor contact.
TFiscXmlNodePtr TNFSeWClass::GerarXMLfornec(const Tfornec& f) {
  auto e = CreateElement("fornec");
  GerarDocumentoIBSCBS(e.get(), f.CNPJCPF, f.NIF, f.cNaoNIF);
  Campo(e.get(), tcStr, "xNome", 1, 150, 1, f.xNome);
  return e;
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLtrib(const Ttrib& t) {
  auto e = CreateElement("trib");
  e->AppendChild(GerarXMLgIBSCBS(t.gIBSCBS));
  return e;
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLgIBSCBS(const TgIBSCBS& gi) {
  auto e = CreateElement("gIBSCBS");
  // The tag name is a setting as well as the occurrence count, because layouts may name this
  // element differently. The same holds for TagCSTReg in gTribRegular.
  Campo(e.get(), tcStr, TagCST.c_str(), 3, 3, NrOcorrCST, CSTIBSCBSToStr(gi.CST));
  Campo(e.get(), tcStr, "cClassTrib", 6, 6, 1, gi.cClassTrib);
  Campo(e.get(), tcStr, "cCredPres", 2, 2, NrOcorrcCredPres, cCredPresToStr(gi.cCredPres));
  GerarRegularEDiferimento(e.get(), gi);
  return e;
}

// Appends up to two optional groups to the gIBSCBS element it is given, regular taxation before
// deferral. The first needs both the CST and the classification, because a CST alone does not
// describe it. Each group also has a switch by which a layout can leave it out.
void TNFSeWClass::GerarRegularEDiferimento(TFiscXmlNode* e, const TgIBSCBS& gi) {
  if (gi.gTribRegular.CSTReg != cstNenhum && !gi.gTribRegular.cClassTribReg.empty() && GerarTribRegular)
    e->AppendChild(GerarXMLgTribRegular(gi.gTribRegular));
  // One positive rate is enough. With 0, 0 and 5 the group is written with all three rates; with
  // three zeros it is omitted.
  if ((gi.gDif.pDifUF > 0 || gi.gDif.pDifMun > 0 || gi.gDif.pDifCBS > 0) && GerargDif)
    e->AppendChild(GerarXMLgDif(gi.gDif));
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLgTribRegular(const TgTribRegular& t) {
  auto e = CreateElement("gTribRegular");
  Campo(e.get(), tcStr, TagCSTReg.c_str(), 3, 3, NrOcorrCSTReg, CSTIBSCBSToStr(t.CSTReg));
  Campo(e.get(), tcStr, "cClassTribReg", 6, 6, 1, t.cClassTribReg);
  return e;
}

TFiscXmlNodePtr TNFSeWClass::GerarXMLgDif(const TgDif& d) {
  return GrupoTabela("gDif", kgDif, d);
}

// Takes its data from the issued note's infNFSe, unlike GerarXMLIBSCBS, which is handed the
// declaration's group. Here nearly everything is required and written without a test, so zero
// amounts are passed on as well.
TFiscXmlNodePtr TNFSeWClass::GerarXMLIBSCBSNfse() {
  const TIBSCBSNfse& ib = NFSe.infNFSe.IBSCBS;
  auto e = CreateElement("IBSCBS");
  TFiscXmlNode* n = e.get();
  Campo(n, tcInt, "cLocalidadeIncid", 7, 7, 1, static_cast<long long>(ib.cLocalidadeIncid));
  Campo(n, tcStr, "xLocalidadeIncid", 1, 15, 1, ib.xLocalidadeIncid);
  Campo(n, tcDe2, "pRedutor", 1, 15, 0, ib.pRedutor);
  auto v = CreateElement("valores");
  Campo(v.get(), tcDe2, "vBC", 1, 15, 1, ib.valores.vBC);
  // Each sphere pairs a tag, its field table and an untyped pointer to its data. The pointer hides
  // the type from the compiler, so pairing kMun with &ib.valores.uf, for instance, would build and
  // then read the wrong object. Keep the three items of each tuple matched.
  for (auto [tag, campos, grupo] :
       {std::tuple{"uf", std::span<const g::TCampo>(kUF), static_cast<const void*>(&ib.valores.uf)},
        std::tuple{"mun", std::span<const g::TCampo>(kMun), static_cast<const void*>(&ib.valores.mun)},
        std::tuple{"fed", std::span<const g::TCampo>(kFed), static_cast<const void*>(&ib.valores.fed)}}) {
    auto x = CreateElement(tag);
    g::EscreverCampos(*this, x.get(), campos, grupo, 0);
    v->AppendChild(std::move(x));
  }
  n->AppendChild(std::move(v));
  // From here on each element is filled before it is moved into its parent; after std::move the
  // local pointer must not be used again. The order of the moves gives vTotNF, gIBS, gCBS.
  const TtotCIBS& t = ib.totCIBS;
  auto tot = CreateElement("totCIBS");
  Campo(tot.get(), tcDe2, "vTotNF", 1, 15, 1, t.vTotNF);
  auto gi = CreateElement("gIBS");
  Campo(gi.get(), tcDe2, "vIBSTot", 1, 15, 1, t.gIBS.vIBSTot);
  auto uf = CreateElement("gIBSUFTot");
  Campo(uf.get(), tcDe2, "vIBSUF", 1, 15, 1, t.gIBS.gIBSUFTot.vIBSUF);
  gi->AppendChild(std::move(uf));
  auto mun = CreateElement("gIBSMunTot");
  Campo(mun.get(), tcDe2, "vIBSMun", 1, 15, 1, t.gIBS.gIBSMunTot.vIBSMun);
  gi->AppendChild(std::move(mun));
  tot->AppendChild(std::move(gi));
  auto gc = CreateElement("gCBS");
  Campo(gc.get(), tcDe2, "vCBS", 1, 15, 1, t.gCBS.vCBS);
  tot->AppendChild(std::move(gc));
  n->AppendChild(std::move(tot));
  return e;
}

// Null when there are no payments. Each pgto carries its number and transaction id as attributes
// and the rest as child elements.
TFiscXmlNodePtr TNFSeWClass::GerarXMLgPgtoVinc(const TgPgtoVinc& gp) {
  if (gp.pgto.Empty()) return nullptr;
  auto e = CreateElement("gPgtoVinc");
  for (const auto& p : gp.pgto) {
    auto x = CreateElement("pgto");
    x->SetAttribute("nPag", std::to_string(p->nPag));
    x->SetAttribute("idTransacao", p->idTransacao);
    x->AppendChild(AddNode(tcStr, "#44", "tpMeioPgto", 2, 2, 1, p->tpMeioPgto, "Meio de pagamento utilizado"));
    // The value passes through LetrasENumerosMaiusculas first because the field takes exactly 14
    // characters, and the PSP's base number below exactly 8.
    x->AppendChild(AddNode(tcStr, "#44", "CNPJReceb", 14, 14, 1, texto::LetrasENumerosMaiusculas(p->CNPJReceb),
                           "CNPJ do recebedor do pagamento"));
    x->AppendChild(AddNode(tcStr, "#44", "CNPJBasePSP", 8, 8, 1, texto::LetrasENumerosMaiusculas(p->CNPJBasePSP),
                           "CNPJ base da instituição financeira"));
    e->AppendChild(std::move(x));
  }
  if (gp.pgto.Count() > 99) AlertarOcorrencias(gp.pgto.Count(), 99, "#42", "pgto");
  return e;
}

// ---- INI -------------------------------------------------------------------

void TNFSeWClass::GerarINIIBSCBSDPS(TMemIniFile& arq, const TIBSCBSDPS& ib) {
  // LSecao is a member, not a local: each Gravar call writes to the section it names at that
  // moment. Set it before every new call, or the keys land in the previous section. After return
  // it still holds the last section used.
  LSecao = "IBSCBSDPS";
  // finNFSe from the note's own group, before the rest of the section.
  if (FpVersaoNT == ntPNNenhuma) ini::Gravar(arq, LSecao, kIniFinNFSe, NFSe.IBSCBS);
  ini::Gravar(arq, LSecao, kIniIBSCBSDPS, ib);
  // Section numbers start at 1 while the list starts at 0, hence i + 1. The last argument is the
  // width of the number.
  for (int i = 0; i < ib.gRefNFSe.Count(); ++i) {
    LSecao = ini::SecaoNumerada("gRefNFSe", i + 1, 2);
    ini::Gravar(arq, LSecao, kIniRefNFSe, ib.gRefNFSe[i]);
  }
  // Recipient and property are handed to Gravar without the tests the XML applies, so GerarDest
  // and GerarImovel have no effect on the INI.
  LSecao = "Destinatario";
  ini::Gravar(arq, LSecao, kIniDestinatario, ib.dest);
  LSecao = "Imovel";
  ini::Gravar(arq, LSecao, kIniImovel, ib.imovel);
  const TgLocacao& loc = ib.imovel.gLocacao;
  // Either value being nonzero brings in the whole section. A rental with only dVencOrig filled in
  // gets none.
  if (loc.pCopropriedade != 0 || loc.vTotOper != 0) {
    LSecao = "gLocacao";
    ini::Gravar(arq, LSecao, kIniGLocacao, loc);
  }
  for (int u = 0; u < ib.imovel.gUnidImob.Count(); ++u) {
    const auto& un = ib.imovel.gUnidImob[u];
    LSecao = ini::SecaoNumerada("gUnidImob", u + 1, 2);
    ini::Gravar(arq, LSecao, kIniUnidImob, un);
    // The cap of 999 is the largest number that fits the width of 3; later adjustments are left
    // out of the INI.
    for (int a = 0; a < std::min(un.gAjusteBCLocImoveis.Count(), 999); ++a) {
      // Two numbers are appended, the unit's with width 2 and then the adjustment's with width 3.
      // For the third adjustment of the second unit they are 2 and 3. Fixed widths keep the two
      // numbers separable.
      LSecao = ini::SecaoNumerada(ini::SecaoNumerada("gAjusteBCLocImoveis", u + 1, 2), a + 1, 3);
      ini::Gravar(arq, LSecao, kIniAjusteLocImoveis, un.gAjusteBCLocImoveis[a]);
    }
  }
  for (int i = 0; i < std::min(ib.bensMoveis.Count(), 999); ++i) {
    LSecao = ini::SecaoNumerada("bensMoveis", i + 1, 3);
    ini::Gravar(arq, LSecao, kIniBensMoveis, ib.bensMoveis[i]);
  }
  const Tcondominios& c = ib.condominios;
  // The charges govern the whole condominium block: without any, neither the original due date nor
  // the discounts are written.
  if (!c.gCobranca.Empty()) {
    LSecao = "condominios";
    ini::Gravar(arq, LSecao, kIniCondominios, c);
    for (int i = 0; i < std::min(c.gCobranca.Count(), 99); ++i) {
      const auto& cob = c.gCobranca[i];
      LSecao = ini::SecaoNumerada("gCobranca", i + 1, 2);
      ini::Gravar(arq, LSecao, kIniCobranca, cob);
      // Details restart at 1 for each charge and carry the charge's number in front, so equal
      // detail numbers under different charges do not share a section. Both levels stop at 99, the
      // most a width of 2 can show.
      for (int d = 0; d < std::min(cob.gDetCobranca.Count(), 99); ++d) {
        LSecao = ini::SecaoNumerada(ini::SecaoNumerada("gDetCobranca", i + 1, 2), d + 1, 2);
        ini::Gravar(arq, LSecao, kIniDetCobranca, cob.gDetCobranca[d]);
      }
    }
    for (int i = 0; i < std::min(c.gDesconto.Count(), 99); ++i) {
      LSecao = ini::SecaoNumerada("gDesconto", i + 1, 2);
      ini::Gravar(arq, LSecao, kIniDesconto, c.gDesconto[i]);
    }
  }
  GerarINIValoresIBSCBS(arq, ib.valores);
}

void TNFSeWClass::GerarINIValoresIBSCBS(TMemIniFile& arq, const Tvalorestrib& v) {
  const auto& docs = v.gReeRepRes.documentos;
  // Document numbers have width 4, unlike the 2 or 3 of the other lists; the XML alert limit of
  // 1000 already needs four digits.
  for (int i = 0; i < docs.Count(); ++i) {
    LSecao = ini::SecaoNumerada("Documentos", i + 1, 4);
    ini::Gravar(arq, LSecao, kIniDocumentos, docs[i]);
  }
  // These three sections are written one after another without the conditions of
  // GerarRegularEDiferimento, so the INI does not depend on GerarTribRegular or GerargDif.
  LSecao = "gIBSCBS";
  ini::Gravar(arq, LSecao, kIniGIBSCBS, v.trib.gIBSCBS);
  LSecao = "gTribRegular";
  ini::Gravar(arq, LSecao, kIniGTribRegular, v.trib.gIBSCBS.gTribRegular);
  LSecao = "gDif";
  ini::Gravar(arq, LSecao, kIniGDif, v.trib.gIBSCBS.gDif);
}

// Spreads the nested NFS-e group over flat sections, one table each. The values use the full table
// rather than the shorter one of the INI layout. Regular taxation and government purchases appear
// here although GerarXMLIBSCBSNfse writes no element for them.
void TNFSeWClass::GerarINIIBSCBSNFSe(TMemIniFile& arq, const TIBSCBSNfse& ib) {
  LSecao = "IBSCBSNFSE";
  ini::Gravar(arq, LSecao, kIniIBSCBSNFSe, ib);
  LSecao = "IBSCBSValoresNFSE";
  ini::Gravar(arq, LSecao, kIniValoresNFSe, ib.valores);
  LSecao = "TotCIBS";
  ini::Gravar(arq, LSecao, kIniTotCIBS, ib.totCIBS);
  LSecao = "gTribRegularNFSe";
  ini::Gravar(arq, LSecao, kIniTribRegularNFSe, ib.totCIBS.gTribRegular);
  LSecao = "gTribCompraGov";
  ini::Gravar(arq, LSecao, kIniTribCompraGov, ib.totCIBS.gTribCompraGov);
  LSecao = "TotgIBS";
  ini::Gravar(arq, LSecao, kIniTotgIBS, ib.totCIBS.gIBS);
  LSecao = "TotgCBS";
  ini::Gravar(arq, LSecao, kIniTotgCBS, ib.totCIBS.gCBS);
}

}  // namespace quinvo::nfse
