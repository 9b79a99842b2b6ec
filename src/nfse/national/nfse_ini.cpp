// The INI form of a national-standard note: the DPS form (a note being
// prepared) and the NFS-e form (an issued note). Each section is a table of
// its keys, written by the DPS writer and read back by the national reader.
// Free text keeps its line breaks as the provider's line-break mark, so a
// value stays on one line.
#include <algorithm>
#include <utility>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/nfse_params.h"
#include "nfse/national/dps_reader.h"
#include "nfse/national/dps_writer.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/xml_texto.h"

namespace quinvo::nfse {

namespace k = ini;
namespace texto = dfe::texto;
using dfe::TMemIniFile;

namespace {

// The raising readings of the adjustment documents' codes.
TtpAjusteBC TipoAjusteBC(std::string_view s) {
  // A linear search of the code table. A text with no row throws and names the refused value,
  // where the StrTo converters called in this document report through a flag instead. An empty
  // text is refused too unless the table has a row for it.
  for (size_t i = 0; i < ktpAjusteBC.size(); ++i)
    if (ktpAjusteBC.rows[i].code == s) return ktpAjusteBC.rows[i].value;
  throw EFiscException("Valor string invalido para TtpAjusteBC: " + std::string(s));
}
TtipoChaveDFe TipoChaveDFe(std::string_view s) {
  for (size_t i = 0; i < ktipoChaveDFe.size(); ++i)
    if (ktipoChaveDFe.rows[i].code == s) return ktipoChaveDFe.rows[i].value;
  throw EFiscException("Valor string inválido para TtipoChaveDFe: " + std::string(s));
}

// ---- identification ----------------------------------------------------------

using N = TNFSe;
// The keys of an issued note's identification are split over four tables that share one section,
// because the two in the middle are written under conditions. A pointer to member cannot name a
// field inside a nested struct, so such fields are reached by lambdas returning a reference, which
// serves writing and reading alike.
constexpr k::TChave kIdentificacaoNFSe[] = {
    k::Chave<[](N& n) -> auto& { return n.infNFSe.ID; }>("Id"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.xLocEmi; }>("xLocEmi"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.xLocPrestacao; }>("xLocPrestacao"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.nNFSe; }>("nNFSe"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.cLocIncid; }>("cLocIncid"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.xLocIncid; }>("xLocIncid"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.xTribNac; }>("xTribNac"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.xTribMun; }>("xTribMun"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.xNBS; }>("xNBS"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.verAplic; }>("verAplic"),
    k::ChaveCodigo<[](N& n) -> auto& { return n.infNFSe.ambGer; }, ambGerToStr, StrToambGer>("ambGer", "1"),
};
// Written when the version has a value; LerIni looks for it in any case.
constexpr k::TChave kVerCalc[] = {k::Chave<[](N& n) -> auto& { return n.infNFSe.verCalcIBSCBS; }>("verCalcIBSCBS")};
// GerarIni writes these three together, and just when indRepres is filled: a CNPJ or CPF without
// it does not reach the text.
constexpr k::TChave kRepresentante[] = {
    k::Chave<[](N& n) -> auto& { return n.infNFSe.emitRepres.indRepres; }>("indRepres"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.emitRepres.CNPJ; }>("CNPJRepres"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.emitRepres.CPF; }>("CPFRepres"),
};
// Follows the conditional tables, so the keys keep their order whether those were written or not.
constexpr k::TChave kIdentificacaoNFSeFim[] = {
    k::ChaveCodigo<[](N& n) -> auto& { return n.infNFSe.tpEmis; }, tpEmisToStr, StrTotpEmis>("tpEmis", "1"),
    k::ChaveCodigo<[](N& n) -> auto& { return n.infNFSe.procEmi; }, procEmiToStr, StrToprocEmi>("procEmi", "1"),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.cStat; }>("cStat"),
    k::ChaveDataHora<[](N& n) -> auto& { return n.infNFSe.dhProc; }>("dhProc", true),
    k::Chave<[](N& n) -> auto& { return n.infNFSe.nDFSe; }>("nDFSe"),
};
// Kept apart from the keys that follow, because GerarIni writes the issue date and the competence
// between the two tables.
constexpr k::TChave kIdentificacaoRps[] = {
    k::Chave<[](N& n) -> auto& { return n.IdentificacaoRps.Numero; }>("Numero", "0"),
    k::Chave<[](N& n) -> auto& { return n.IdentificacaoRps.Serie; }>("Serie", "0"),
};
constexpr k::TChave kIdentificacaoRpsMeio[] = {
    k::Chave<&N::verAplic>("verAplic", "FiscNFSeX-1.00"),
    k::ChaveCodigo<&N::tpEmit, tpEmitToStr, StrTotpEmit>("tpEmit", "1"),
    k::ChaveCodigo<&N::cMotivoEmisTI, cMotivoEmisTIToStr, StrTocMotivoEmisTI>("cMotivoEmisTI"),
    k::Chave<&N::cLocEmi>("cLocEmi"),
    k::Chave<&N::chNFSeRej>("chNFSeRej"),
};
// Belongs to the section IdentificacaoRps, but is written and read just when a technical note
// level is in use (FpVersaoNT is not ntPNNenhuma).
constexpr k::TChave kFinNFSe[] = {
    k::ChaveCodigo<[](N& n) -> auto& { return n.IBSCBS.finNFSe; }, finNFSeToStr, StrTofinNFSe>("finNFSe", "0")};
// The section is written even when the note replaces none, so its presence does not mean a
// substitution.
constexpr k::TChave kSubstituicao[] = {
    k::Chave<&TSubstituicao::chSubstda>("chSubstda"),
    k::ChaveCodigo<&TSubstituicao::cMotivo, cMotivoToStr, StrTocMotivo>("cMotivo", "01"),
    k::Chave<&TSubstituicao::xMotivo>("xMotivo"),
};

// ---- parties -------------------------------------------------------------------

// The seventeen keys the three parties share.
#define QUINVO_CHAVES_PARTE(P, ID)                                                                            \
  k::Chave<[](P& p) -> auto& { return p.ID.CpfCnpj; }>("CNPJCPF"),                                            \
      k::Chave<[](P& p) -> auto& { return p.ID.InscricaoMunicipal; }>("InscricaoMunicipal"),                  \
      k::Chave<[](P& p) -> auto& { return p.ID.Nif; }>("NIF"),                                                \
      k::ChaveCodigo<[](P& p) -> auto& { return p.ID.cNaoNIF; }, NaoNIFToStr, StrToNaoNIF>("cNaoNIF", "0"),   \
      k::Chave<[](P& p) -> auto& { return p.ID.CAEPF; }>("CAEPF"), k::Chave<&P::RazaoSocial>("RazaoSocial"),   \
      k::Chave<[](P& p) -> auto& { return p.Endereco.CodigoMunicipio; }>("CodigoMunicipio"),                  \
      k::Chave<[](P& p) -> auto& { return p.Endereco.CEP; }>("CEP"),                                          \
      k::Chave<[](P& p) -> auto& { return p.Endereco.CodigoPais; }>("CodigoPais"),                            \
      k::Chave<[](P& p) -> auto& { return p.Endereco.xMunicipio; }>("xMunicipio"),                            \
      k::Chave<[](P& p) -> auto& { return p.Endereco.UF; }>("UF"),                                            \
      k::Chave<[](P& p) -> auto& { return p.Endereco.Endereco; }>("Logradouro"),                              \
      k::Chave<[](P& p) -> auto& { return p.Endereco.Numero; }>("Numero"),                                    \
      k::Chave<[](P& p) -> auto& { return p.Endereco.Complemento; }>("Complemento"),                          \
      k::Chave<[](P& p) -> auto& { return p.Endereco.Bairro; }>("Bairro"),                                    \
      k::Chave<[](P& p) -> auto& { return p.Contato.Telefone; }>("Telefone"),                                 \
      k::Chave<[](P& p) -> auto& { return p.Contato.Email; }>("Email")

// The macro is expanded once per party because the parties are different types and name their
// identification member differently: IdentificacaoPrestador, IdentificacaoTomador and plain
// Identificacao. A key added to the macro reaches all three sections, in writing and in reading.
constexpr k::TChave kPrestador[] = {QUINVO_CHAVES_PARTE(TDadosPrestador, IdentificacaoPrestador)};
constexpr k::TChave kTomador[] = {QUINVO_CHAVES_PARTE(TDadosTomador, IdentificacaoTomador)};
constexpr k::TChave kIntermediario[] = {QUINVO_CHAVES_PARTE(TDadosIntermediario, Identificacao)};
#undef QUINVO_CHAVES_PARTE
// These keys stand in the section Prestador, yet the values live in the note and not in the party,
// so they need a table bound to TNFSe.
constexpr k::TChave kRegimePrestador[] = {
    k::ChaveCodigo<&N::OptanteSN, OptanteSNToStr, StrToOptanteSN>("opSimpNac", "2"),
    k::ChaveCodigo<&N::RegimeApuracaoSN, RegimeApuracaoSNToStr, StrToRegimeApuracaoSN>("RegimeApuracaoSN"),
};

// ---- service -------------------------------------------------------------------

using S = TDadosServico;
// Discriminacao is free text: GerarIni writes the key again after this table with its line breaks
// replaced, and LerIni restores them after reading. Another multi-line field added here needs the
// same two steps.
constexpr k::TChave kServico[] = {
    k::Chave<&S::CodigoMunicipio>("CodigoMunicipio"),
    k::Chave<&S::CodigoPais>("CodigoPais"),
    k::Chave<&S::ItemListaServico>("ItemListaServico"),
    k::Chave<&S::CodigoTributacaoMunicipio>("CodigoTributacaoMunicipio"),
    k::Chave<&S::Discriminacao>("Discriminacao"),
    k::Chave<&S::CodigoNBS>("CodigoNBS"),
    k::Chave<&S::CodigoInterContr>("CodigoInterContr"),
};
using C = TComExterior;
// Coded members name a pair of converters, one for each direction; the other members are bound
// straight to their key.
constexpr k::TChave kComercioExterior[] = {
    k::ChaveCodigo<&C::mdPrestacao, mdPrestacaoToStr, StrTomdPrestacao>("mdPrestacao", "0"),
    k::ChaveCodigo<&C::vincPrest, vincPrestToStr, StrTovincPrest>("vincPrest", "0"),
    k::Chave<&C::tpMoeda>("tpMoeda"),
    k::Chave<&C::vServMoeda>("vServMoeda"),
    k::ChaveCodigo<&C::mecAFComexP, mecAFComexPToStr, StrTomecAFComexP>("mecAFComexP", "00"),
    k::ChaveCodigo<&C::mecAFComexT, mecAFComexTToStr, StrTomecAFComexT>("mecAFComexT", "00"),
    k::ChaveCodigo<&C::movTempBens, MovTempBensToStr, StrToMovTempBens>("movTempBens", "00"),
    k::Chave<&C::nDI>("nDI"),
    k::Chave<&C::nRE>("nRE"),
    k::Chave<&C::mdic>("mdic"),
    k::Chave<&C::nFatura>("nFatura"),
    k::Chave<&C::vFatura>("vFatura"),
    k::Chave<&C::nDUIMP>("nDUIMP"),
    k::Chave<&C::nDUE>("nDUE"),
    k::Chave<&C::nContCambio>("nContCambio"),
};
constexpr k::TChave kLocacao[] = {
    k::ChaveCodigo<&TLocacao::categ, categToStr, StrTocateg>("categ", "1"),
    k::ChaveCodigo<&TLocacao::objeto, objetoToStr, StrToobjeto>("objeto", "1"),
    k::Chave<&TLocacao::extensao>("extensao"),
    k::Chave<&TLocacao::nPostes>("nPostes"),
};
using CC = TDadosConstrucaoCivil;
// The street is the member Endereco inside Endereco, written under the key Logradouro; the address
// tables of the parties, the event and the suppliers do the same.
constexpr k::TChave kConstrucaoCivil[] = {
    k::Chave<&CC::CodigoObra>("CodigoObra"),
    k::Chave<&CC::inscImobFisc>("inscImobFisc"),
    k::Chave<&CC::Cib>("Cib"),
    k::Chave<[](CC& c) -> auto& { return c.Endereco.CEP; }>("CEP"),
    k::Chave<[](CC& c) -> auto& { return c.Endereco.xMunicipio; }>("xMunicipio"),
    k::Chave<[](CC& c) -> auto& { return c.Endereco.CodigoMunicipio; }>("CodigoMunicipio"),
    k::Chave<[](CC& c) -> auto& { return c.Endereco.UF; }>("UF"),
    k::Chave<[](CC& c) -> auto& { return c.Endereco.Endereco; }>("Logradouro"),
    k::Chave<[](CC& c) -> auto& { return c.Endereco.Numero; }>("Numero"),
    k::Chave<[](CC& c) -> auto& { return c.Endereco.Complemento; }>("Complemento"),
    k::Chave<[](CC& c) -> auto& { return c.Endereco.Bairro; }>("Bairro"),
};
// What this table reads into dtIni and dtFim is not final: LerIni checks both keys again and may
// put the current time in their place.
constexpr k::TChave kEvento[] = {
    k::Chave<&TEvento::xNome>("xNome"),
    k::Chave<&TEvento::dtIni>("dtIni"),
    k::Chave<&TEvento::dtFim>("dtFim"),
    k::Chave<&TEvento::idAtvEvt>("idAtvEvt"),
    k::Chave<&TEvento::cMun>("cMun", "", true),
    k::Chave<[](TEvento& e) -> auto& { return e.Endereco.CEP; }>("CEP"),
    k::Chave<[](TEvento& e) -> auto& { return e.Endereco.xMunicipio; }>("xMunicipio"),
    k::Chave<[](TEvento& e) -> auto& { return e.Endereco.UF; }>("UF"),
    k::Chave<[](TEvento& e) -> auto& { return e.Endereco.Endereco; }>("Logradouro"),
    k::Chave<[](TEvento& e) -> auto& { return e.Endereco.Numero; }>("Numero"),
    k::Chave<[](TEvento& e) -> auto& { return e.Endereco.Complemento; }>("Complemento"),
    k::Chave<[](TEvento& e) -> auto& { return e.Endereco.Bairro; }>("Bairro"),
};
constexpr k::TChave kRodoviaria[] = {
    k::ChaveCodigo<&TExplRod::categVeic, categVeicToStr, StrTocategVeic>("categVeic", "00"),
    k::Chave<&TExplRod::nEixos>("nEixos"),
    k::ChaveCodigo<&TExplRod::rodagem, rodagemToStr, StrTorodagem>("rodagem", "1"),
    k::Chave<&TExplRod::sentido>("sentido"),
    k::Chave<&TExplRod::placa>("placa"),
    k::Chave<&TExplRod::codAcessoPed>("codAcessoPed"),
    k::Chave<&TExplRod::codContrato>("codContrato"),
};
// xInfComp is treated like the service's Discriminacao, with a second write in GerarIni and the
// line breaks restored in LerIni.
constexpr k::TChave kInformacoesComplementares[] = {
    k::Chave<&TinfoCompl::idDocTec>("idDocTec"),
    k::Chave<&TinfoCompl::docRef>("docRef"),
    k::Chave<&TinfoCompl::xPed>("xPed"),
    k::Chave<&TinfoCompl::xInfComp>("xInfComp"),
};
// One key to a section, since each order item has its own numbered section.
constexpr k::TChave kItemPedido[] = {k::Chave<&TgItemPedCollectionItem::xItemPed>("xItemPed")};

// ---- values, documents and taxes ----------------------------------------------

using V = TValores;
// The values as the user gives them. The results worked out for an issued note are in
// kValoresNFSe, under a section of their own.
constexpr k::TChave kValores[] = {
    k::Chave<&V::ValorRecebido>("ValorRecebido"),
    k::Chave<&V::ValorServicos>("ValorServicos"),
    k::Chave<&V::DescontoIncondicionado>("DescontoIncondicionado"),
    k::Chave<&V::DescontoCondicionado>("DescontoCondicionado"),
    k::Chave<&V::AliquotaDeducoes>("AliquotaDeducoes"),
    k::Chave<&V::ValorDeducoes>("ValorDeducoes"),
    k::Chave<&V::pAjusteBCISSQN>("pAjusteBCISSQN"),
    k::Chave<&V::vAjusteBCISSQN>("vAjusteBCISSQN"),
};
// A table of its own so that a zero adjustment leaves no key in the section Valores; reading takes
// it together with kValores.
constexpr k::TChave kAjusteComExt[] = {k::Chave<&V::vAjusteBCIBSCBSComExt>("vAjusteBCIBSCBSComExt")};
using DD = TDocDeducaoCollectionItem;
// GerarIni cuts this table after its fourth row, nDoc, to put tpDedRed between nDoc and
// xDescOutDed. A row added or removed among the first four moves that cut, so the two counts of 4
// in GerarIni must change with it.
constexpr k::TChave kDocumentoDeducao[] = {
    k::Chave<&DD::chNFSe>("chNFSe"),
    k::Chave<&DD::chNFe>("chNFe"),
    k::Chave<&DD::nDocFisc>("nDocFisc"),
    k::Chave<&DD::nDoc>("nDoc"),
    // tpDedRed goes through the provider's converters, around the table.
    k::Chave<&DD::xDescOutDed>("xDescOutDed"),
    k::Chave<&DD::dtEmiDoc>("dtEmiDoc"),
    k::Chave<&DD::vDedutivelRedutivel>("vDedutivelRedutivel"),
    k::Chave<&DD::vDeducaoReducao>("vDeducaoReducao"),
    k::Chave<[](DD& d) -> auto& { return d.NFSeMun.cMunNFSeMun; }>("cMunNFSeMun"),
    k::Chave<[](DD& d) -> auto& { return d.NFSeMun.nNFSeMun; }>("nNFSeMun"),
    k::Chave<[](DD& d) -> auto& { return d.NFSeMun.cVerifNFSeMun; }>("cVerifNFSeMun"),
    k::Chave<[](DD& d) -> auto& { return d.NFNFS.nNFS; }>("nNFS"),
    k::Chave<[](DD& d) -> auto& { return d.NFNFS.modNFS; }>("modNFS"),
    k::Chave<[](DD& d) -> auto& { return d.NFNFS.serieNFS; }>("serieNFS"),
};
using IP = TInfoPessoa;
// The supplier's keys come in three parts because two kinds of document use them: deduction
// documents take the first and the last, adjustment documents also take the municipality and
// country between them.
constexpr k::TChave kFornecedorInicio[] = {
    k::Chave<[](IP& p) -> auto& { return p.Identificacao.CpfCnpj; }>("CNPJCPF"),
    k::Chave<[](IP& p) -> auto& { return p.Identificacao.InscricaoMunicipal; }>("InscricaoMunicipal"),
    k::Chave<[](IP& p) -> auto& { return p.Identificacao.Nif; }>("NIF"),
    k::ChaveCodigo<[](IP& p) -> auto& { return p.Identificacao.cNaoNIF; }, NaoNIFToStr, StrToNaoNIF>("cNaoNIF", "0"),
    k::Chave<[](IP& p) -> auto& { return p.Identificacao.CAEPF; }>("CAEPF"),
    k::Chave<&IP::RazaoSocial>("RazaoSocial"),
};
// Used for the suppliers of adjustment documents alone. In a deduction document's supplier these
// two members are neither written nor read.
constexpr k::TChave kFornecedorMunicipioPais[] = {
    k::Chave<[](IP& p) -> auto& { return p.Endereco.CodigoMunicipio; }>("CodigoMunicipio"),
    k::Chave<[](IP& p) -> auto& { return p.Endereco.CodigoPais; }>("CodigoPais"),
};
// Closes the supplier section for both kinds of document, so a change here shows in both.
constexpr k::TChave kFornecedorFim[] = {
    k::Chave<[](IP& p) -> auto& { return p.Endereco.CEP; }>("CEP"),
    k::Chave<[](IP& p) -> auto& { return p.Endereco.xMunicipio; }>("xMunicipio"),
    k::Chave<[](IP& p) -> auto& { return p.Endereco.UF; }>("UF"),
    k::Chave<[](IP& p) -> auto& { return p.Endereco.Endereco; }>("Logradouro"),
    k::Chave<[](IP& p) -> auto& { return p.Endereco.Numero; }>("Numero"),
    k::Chave<[](IP& p) -> auto& { return p.Endereco.Complemento; }>("Complemento"),
    k::Chave<[](IP& p) -> auto& { return p.Endereco.Bairro; }>("Bairro"),
    k::Chave<[](IP& p) -> auto& { return p.Contato.Telefone; }>("Telefone"),
    k::Chave<[](IP& p) -> auto& { return p.Contato.Email; }>("Email"),
};
using AB = TdocAjusteBCCollectionItem;
// Both coded keys are read by the raising functions above, so a wrong type is refused instead of
// being replaced by some default value.
constexpr k::TChave kDocAjusteBC[] = {
    k::ChaveCodigo<&AB::tpAjusteBC, tpAjusteBCToStr, TipoAjusteBC>("tpAjusteBC"),
    k::Chave<&AB::xTpAjusteBC>("xTpAjusteBC"),
    k::Chave<&AB::vTotDoc>("vTotDoc"),
    k::Chave<&AB::vAjusteAplic>("vAjusteAplic"),
    k::Chave<&AB::dtEmiDoc>("dtEmiDoc", "", true),
    k::Chave<&AB::dtCompDoc>("dtCompDoc", "", true),
    k::ChaveCodigo<[](AB& a) -> auto& { return a.dFeNacional.tipoChaveDFe; }, tipoChaveDFeToStr,
                   TipoChaveDFe>("tipoChaveDFe", "1"),
    k::Chave<[](AB& a) -> auto& { return a.dFeNacional.xtipoChaveDFe; }>("xTipoChaveDFe"),
    k::Chave<[](AB& a) -> auto& { return a.dFeNacional.ChaveDFe; }>("chaveDFe"),
    k::Chave<[](AB& a) -> auto& { return a.docFiscalOutro.cMunDocFiscal; }>("cMunDocFiscal"),
    k::Chave<[](AB& a) -> auto& { return a.docFiscalOutro.nDocFiscal; }>("nDocFiscal"),
    k::Chave<[](AB& a) -> auto& { return a.docFiscalOutro.xDocFiscal; }>("xDocFiscal"),
    k::Chave<[](AB& a) -> auto& { return a.docOutro.nDoc; }>("nDoc"),
    k::Chave<[](AB& a) -> auto& { return a.docOutro.xDoc; }>("xDoc"),
};
// The benefit's type, tpBM, has no key here: LerIni takes it from the section ValoresNFSe.
constexpr k::TChave kTribMun[] = {
    k::ChaveCodigo<&TtribMun::tribISSQN, tribISSQNToStr, StrTotribISSQN>("tribISSQN", "1"),
    k::Chave<&TtribMun::cPaisResult>("cPaisResult"),
    k::Chave<&TtribMun::nBM>("nBM"),
    k::Chave<&TtribMun::vRedBCBM>("vRedBCBM"),
    k::Chave<&TtribMun::pRedBCBM>("pRedBCBM"),
    k::ChaveCodigo<&TtribMun::tpSusp, tpSuspToStr, StrTotpSusp>("tpSusp"),
    k::Chave<&TtribMun::nProcesso>("nProcesso"),
    k::ChaveCodigo<&TtribMun::tpImunidade, tpImunidadeToStr, StrTotpImunidade>("tpImunidade"),
    k::Chave<&TtribMun::pAliq>("pAliq"),
    k::ChaveCodigo<&TtribMun::tpRetISSQN, tpRetISSQNToStr, StrTotpRetISSQN>("tpRetISSQN"),
};
// tpRetPisCofins matters beyond its own field: DerivarValoresNFSe uses it to choose which
// contributions count as withheld.
constexpr k::TChave kTribFederal[] = {
    k::ChaveCodigo<&TtribFed::CST, CSTToStr, StrToCST>("CST"),
    k::Chave<&TtribFed::vBCPisCofins>("vBCPisCofins"),
    k::Chave<&TtribFed::pAliqPis>("pAliqPis"),
    k::Chave<&TtribFed::pAliqCofins>("pAliqCofins"),
    k::Chave<&TtribFed::vPis>("vPis"),
    k::Chave<&TtribFed::vCofins>("vCofins"),
    k::ChaveCodigo<&TtribFed::tpRetPisCofins, tpRetPisCofinsToStr, StrTotpRetPisCofins>("tpRetPisCofins"),
    k::Chave<&TtribFed::vRetCP>("vRetCP"),
    k::Chave<&TtribFed::vRetIRRF>("vRetIRRF"),
    k::Chave<&TtribFed::vRetCSLL>("vRetCSLL"),
};
constexpr k::TChave kTotTrib[] = {
    k::ChaveCodigo<&TtotTrib::indTotTrib, indTotTribToStr, StrToindTotTrib>("indTotTrib", "1"),
    k::Chave<&TtotTrib::pTotTribSN>("pTotTribSN"),
    k::Chave<&TtotTrib::vTotTribFed>("vTotTribFed"),
    k::Chave<&TtotTrib::vTotTribEst>("vTotTribEst"),
    k::Chave<&TtotTrib::vTotTribMun>("vTotTribMun"),
    k::Chave<&TtotTrib::pTotTribFed>("pTotTribFed"),
    k::Chave<&TtotTrib::pTotTribEst>("pTotTribEst"),
    k::Chave<&TtotTrib::pTotTribMun>("pTotTribMun"),
};

// ---- the NFS-e form --------------------------------------------------------------

using E = TDadosPessoa;
// The xMunicipio read from the text does not last, as LerINIEmitente replaces it with the name
// found by CodigoMunicipio.
constexpr k::TChave kEmitente[] = {
    k::Chave<[](E& e) -> auto& { return e.Identificacao.CpfCnpj; }>("CNPJCPF"),
    k::Chave<[](E& e) -> auto& { return e.Identificacao.InscricaoMunicipal; }>("InscricaoMunicipal"),
    k::Chave<&E::RazaoSocial>("RazaoSocial"),
    k::Chave<&E::NomeFantasia>("NomeFantasia"),
    k::Chave<[](E& e) -> auto& { return e.Endereco.Endereco; }>("Logradouro"),
    k::Chave<[](E& e) -> auto& { return e.Endereco.Numero; }>("Numero"),
    k::Chave<[](E& e) -> auto& { return e.Endereco.Complemento; }>("Complemento"),
    k::Chave<[](E& e) -> auto& { return e.Endereco.Bairro; }>("Bairro"),
    k::Chave<[](E& e) -> auto& { return e.Endereco.CodigoMunicipio; }>("CodigoMunicipio"),
    k::Chave<[](E& e) -> auto& { return e.Endereco.CEP; }>("CEP"),
    k::Chave<[](E& e) -> auto& { return e.Endereco.xMunicipio; }>("xMunicipio"),
    k::Chave<[](E& e) -> auto& { return e.Endereco.UF; }>("UF"),
    k::Chave<[](E& e) -> auto& { return e.Contato.Telefone; }>("Telefone"),
    k::Chave<[](E& e) -> auto& { return e.Contato.Email; }>("Email"),
};
using VN = TValoresNfse;
// Several keys carry the layout's element name and not the member's, such as vBC for BaseCalculo
// and vLiq for ValorLiquidoNfse. tpBM is plain text here; LerIni converts it for the service's
// taxes.
constexpr k::TChave kValoresNFSe[] = {
    k::Chave<&VN::vCalcDR>("vCalcDR"),     k::Chave<&VN::tpBM>("tpBM"),
    k::Chave<&VN::vCalcBM>("vCalcBM"),     k::Chave<&VN::BaseCalculo>("vBC"),
    k::Chave<&VN::Aliquota>("pAliqAplic"), k::Chave<&VN::ValorIss>("vISSQN"),
    k::Chave<&VN::vTotalRet>("vTotalRet"), k::Chave<&VN::ValorLiquidoNfse>("vLiq"),
};

// Every CR LF, CR or LF as the provider's mark, and back.
std::string ParaUmaLinha(const std::string& s, const std::string& marca) {
  // With the mark "|", "a", CR LF, "b" becomes "a|b". Without a configured mark it is "a;b".
  return TrocarQuebrasDeLinha(s, marca.empty() ? std::string(";") : marca);
}
std::string DeUmaLinha(const std::string& s, const std::string& marca) {
  // Every mark becomes CR LF, whichever break the text had at first. Without a configured mark the
  // text is left alone, so a semicolon in it stays a semicolon.
  return marca.empty() ? s : texto::Substituir(s, marca, "\r\n");
}

}  // namespace

// ---- writing ---------------------------------------------------------------------

bool TNFSeW_PadraoNacional::PossuiIBSCBSIni() const {
  // A level in use is enough by itself, even with no IBS/CBS data in the note. Without one, any of
  // the listed data will do. This is wider than the test GerarInfNFSe makes for the XML group,
  // which looks at neither the level nor movable goods, charges or the property's municipality.
  const TIBSCBSDPS& ib = NFSe.IBSCBS;
  return FpVersaoNT != ntPNNenhuma || !ib.dest.xNome.empty() || !ib.imovel.cCIB.empty() ||
         !ib.imovel.ender.CEP.empty() || !ib.imovel.ender.endExt.cEndPost.empty() || ib.imovel.cMun > 0 ||
         !ib.bensMoveis.Empty() || !ib.condominios.gCobranca.Empty() || ib.valores.trib.gIBSCBS.CST != dfe::cstNenhum;
}

// Builds the text in memory, section by section, and returns it. LSecao holds the section being
// written, so it has to be set before the keys that belong to it. Most sections are written even
// when empty; the conditional ones are those of the issued note, the numbered lists and the
// IBS/CBS.
std::string TNFSeW_PadraoNacional::GerarIni() {
  // The level of the environment in use; one the layout does not know
  // counts as none here.
  {
    // Looked up again on each call, before any section, because it decides whether finNFSe and the
    // IBS/CBS sections are written.
    const auto& ws = FpAOwner.ConfigWebServices();
    bool ok = false;
    FpVersaoNT = StrToVersaoNTPadraoNacional(ok, Ambiente == dfe::taProducao ? ws.Producao.VersaoNT
                                                                              : ws.Homologacao.VersaoNT);
  }
  TMemIniFile arq;
  TNFSe& n = NFSe;
  const std::string& marca = FpAOwner.ConfigGeral().QuebradeLinha;
  // Every type other than txmlRPS is written in the NFS-e form.
  const bool nfse = n.tpXML != txmlRPS;
  LSecao = "IdentificacaoNFSe";
  arq.WriteString(LSecao, "TipoXML", nfse ? "NFSE" : "RPS");
  if (nfse) {
    k::Gravar(arq, LSecao, kIdentificacaoNFSe, n);
    if (!n.infNFSe.verCalcIBSCBS.empty()) k::Gravar(arq, LSecao, kVerCalc, n);
    if (!n.infNFSe.emitRepres.indRepres.empty()) k::Gravar(arq, LSecao, kRepresentante, n);
    k::Gravar(arq, LSecao, kIdentificacaoNFSeFim, n);
    LSecao = "Emitente";
    k::Gravar(arq, LSecao, kEmitente, n.infNFSe.emit);
    LSecao = "ValoresNFSe";
    k::Gravar(arq, LSecao, kValoresNFSe, n.infNFSe.valores);
    // The section exists in the NFS-e form alone, so the DPS form does not carry this text.
    arq.WriteString(LSecao, "xOutInf", ParaUmaLinha(n.OutrasInformacoes, marca));
  }
  LSecao = "IdentificacaoRps";
  k::Gravar(arq, LSecao, kIdentificacaoRps, n);
  arq.WriteString(LSecao, "DataEmissaoRPS", k::DataHoraParaTexto(n.DataEmissaoRps));
  arq.WriteString(LSecao, "Competencia", k::DataHoraParaTexto(n.Competencia));
  k::Gravar(arq, LSecao, kIdentificacaoRpsMeio, n);
  if (FpVersaoNT != ntPNNenhuma) k::Gravar(arq, LSecao, kFinNFSe, n);
  LSecao = "NFSeSubstituicao";
  k::Gravar(arq, LSecao, kSubstituicao, n.subst);
  LSecao = "Prestador";
  k::Gravar(arq, LSecao, kPrestador, n.Prestador);
  k::Gravar(arq, LSecao, kRegimePrestador, n);
  // The provider converts this code, so the text follows the provider's own values; LerIni reads
  // it back through the same provider.
  arq.WriteString(LSecao, "RegimeEspTrib", FpAOwner.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
  LSecao = "Tomador";
  k::Gravar(arq, LSecao, kTomador, n.Tomador);
  LSecao = "Intermediario";
  k::Gravar(arq, LSecao, kIntermediario, n.Intermediario);
  LSecao = "Servico";
  k::Gravar(arq, LSecao, kServico, n.Servico);
  arq.WriteString(LSecao, "Discriminacao", ParaUmaLinha(n.Servico.Discriminacao, marca));
  LSecao = "ComercioExterior";
  k::Gravar(arq, LSecao, kComercioExterior, n.Servico.comExt);
  LSecao = "LocacaoSubLocacao";
  k::Gravar(arq, LSecao, kLocacao, n.Servico.Locacao);
  LSecao = "ConstrucaoCivil";
  k::Gravar(arq, LSecao, kConstrucaoCivil, n.ConstrucaoCivil);
  LSecao = "Evento";
  k::Gravar(arq, LSecao, kEvento, n.Servico.Evento);
  LSecao = "Rodoviaria";
  k::Gravar(arq, LSecao, kRodoviaria, n.Servico.ExplRod);
  LSecao = "InformacoesComplementares";
  k::Gravar(arq, LSecao, kInformacoesComplementares, n.Servico.infoCompl);
  arq.WriteString(LSecao, "xInfComp", ParaUmaLinha(n.Servico.infoCompl.xInfComp, marca));
  const auto& itens = n.Servico.infoCompl.gItemPed;
  // The section number has two digits, which sets the limit of 99; items after that are left out.
  // The list counts from 0 and the sections from 1, so item 0 goes to section number 1.
  for (int i = 0; i < std::min(itens.Count(), 99); ++i) {
    LSecao = k::SecaoNumerada("gItemPed", i + 1, 2);
    k::Gravar(arq, LSecao, kItemPedido, itens[i]);
  }
  auto& v = n.Servico.Valores;
  LSecao = "Valores";
  k::Gravar(arq, LSecao, kValores, v);
  // Still in the section Valores, after its other keys.
  if (v.vAjusteBCIBSCBSComExt != 0) k::Gravar(arq, LSecao, kAjusteComExt, v);
  // Three digits in the section number allow 999 documents. A document and its supplier get the
  // same number, which is how LerIni pairs them again.
  for (int i = 0; i < std::min(v.DocDeducao.Count(), 999); ++i) {
    const auto& d = v.DocDeducao[i];
    LSecao = k::SecaoNumerada("DocumentosDeducoes", i + 1, 3);
    // Written in two pieces around tpDedRed, whose code comes from the provider and so cannot be a
    // row of a constant table.
    k::Gravar(arq, LSecao, std::span(kDocumentoDeducao).first(4), d);
    arq.WriteString(LSecao, "tpDedRed", FpAOwner.tpDedRedToStr(d.tpDedRed));
    k::Gravar(arq, LSecao, std::span(kDocumentoDeducao).subspan(4), d);
    LSecao = k::SecaoNumerada("DocumentosDeducoesFornecedor", i + 1, 3);
    k::Gravar(arq, LSecao, kFornecedorInicio, d.fornec);
    k::Gravar(arq, LSecao, kFornecedorFim, d.fornec);
  }
  for (int i = 0; i < std::min(v.docAjusteBC.Count(), 999); ++i) {
    const auto& a = v.docAjusteBC[i];
    LSecao = k::SecaoNumerada("docAjusteBC", i + 1, 3);
    k::Gravar(arq, LSecao, kDocAjusteBC, a);
    const auto& f = a.fornec;
    // The document's own section is already written at this point, so continue skips just the
    // supplier. A document number, a NIF or a name is enough to write it.
    if (f.Identificacao.CpfCnpj.empty() && f.Identificacao.Nif.empty() && f.RazaoSocial.empty()) continue;
    LSecao = k::SecaoNumerada("docAjusteBCFornec", i + 1, 3);
    k::Gravar(arq, LSecao, kFornecedorInicio, f);
    k::Gravar(arq, LSecao, kFornecedorMunicipioPais, f);
    k::Gravar(arq, LSecao, kFornecedorFim, f);
  }
  LSecao = "tribMun";
  k::Gravar(arq, LSecao, kTribMun, v.tribMun);
  LSecao = "tribFederal";
  k::Gravar(arq, LSecao, kTribFederal, v.tribFed);
  LSecao = "totTrib";
  k::Gravar(arq, LSecao, kTotTrib, v.totTrib);
  // The IBS/CBS result of an issued note depends on the same test as the data of the DPS, so it is
  // never written without it.
  if (PossuiIBSCBSIni()) {
    GerarINIIBSCBSDPS(arq, n.IBSCBS);
    if (nfse) GerarINIIBSCBSNFSe(arq, n.infNFSe.IBSCBS);
  }
  // No blank line between the sections.
  std::string t = arq.Text();
  // Searches again from the start after each replacement, because one may leave another pair
  // behind: three CR LF in a row become two, and then one.
  for (size_t p; (p = t.find("\r\n\r\n")) != std::string::npos;) t.replace(p, 4, "\r\n");
  return t;
}

// ---- reading -----------------------------------------------------------------

bool TNFSeR_PadraoNacional::LerIni() {
  {
    // Must come before the sections: finNFSe is read just when a level is in use. It replaces any
    // level set earlier.
    const auto& ws = FpAOwner.ConfigWebServices();
    bool ok = false;
    FpVersaoNT = StrToVersaoNTPadraoNacional(ok, Ambiente == dfe::taProducao ? ws.Producao.VersaoNT
                                                                              : ws.Homologacao.VersaoNT);
  }
  const TMemIniFile arq = CarregarIni(Arquivo);
  TNFSe& n = NFSe;
  const std::string marca = FpAOwner.ConfigGeral().QuebradeLinha;
  auto secao = [&](const char* s) { return arq.SectionExists(s); };
  // The text must be exactly "NFSE" for the issued form. A missing key, another value or other
  // letter case makes the note an RPS, and the identification, the emitter and the IBS/CBS result
  // of an issued note are then not read.
  FpTipoXML = arq.ReadString("IdentificacaoNFSe", "TipoXML", "");
  const bool nfse = FpTipoXML == "NFSE";
  n.tpXML = nfse ? txmlNFSe : txmlRPS;
  tpXML = n.tpXML;
  if (nfse && secao("IdentificacaoNFSe")) {
    // The tables differ in length and so in type; spans give them one type to loop over. The
    // tables that were written under conditions are read without any.
    for (auto t : {std::span<const k::TChave>(kIdentificacaoNFSe), std::span<const k::TChave>(kVerCalc),
                   std::span<const k::TChave>(kRepresentante), std::span<const k::TChave>(kIdentificacaoNFSeFim)})
      k::Ler(arq, "IdentificacaoNFSe", t, n);
    // The same facts are also held in general members of the note, so they are copied to keep both
    // in step. The identifier doubles as the verification code.
    n.Servico.MunicipioIncidencia = n.infNFSe.cLocIncid;
    n.Servico.xMunicipioIncidencia = n.infNFSe.xLocIncid;
    n.Numero = n.infNFSe.nNFSe;
    n.CodigoVerificacao = n.infNFSe.ID;
  }
  // Comes before the section Prestador because it ends by copying the emitter to the provider. Run
  // later, the copy would come on top of what that section gave.
  if (nfse) LerINIEmitente(arq);
  if (secao("ValoresNFSe")) {
    auto& vn = n.infNFSe.valores;
    // Kept aside because the table may blank it: a missing or blank tpBM leaves both the earlier
    // text and the type in the service's taxes as they were.
    const std::string tpBM = vn.tpBM;
    k::Ler(arq, "ValoresNFSe", kValoresNFSe, vn);
    if (texto::TrimFisc(vn.tpBM).empty()) {
      vn.tpBM = tpBM;
    } else {
      bool ok = false;
      n.Servico.Valores.tribMun.tpBM = StrTotpBM(ok, texto::TrimFisc(vn.tpBM));
    }
    n.OutrasInformacoes = DeUmaLinha(arq.ReadString("ValoresNFSe", "xOutInf", ""), marca);
    auto& v = n.Servico.Valores;
    // Fills a value just when it is still 0, so one already present wins: a rate of 5 stays 5
    // though the section says 3. A true zero cannot be told from a value never set.
    auto zero = [](double& alvo, double valor) {
      if (alvo == 0) alvo = valor;
    };
    zero(v.BaseCalculo, vn.BaseCalculo);
    zero(v.Aliquota, vn.Aliquota);
    zero(v.ValorIss, vn.ValorIss);
    zero(v.ValorIssRetido, vn.ValorIss);
    zero(v.RetencoesFederais, vn.vTotalRet);
    zero(v.ValorLiquidoNfse, vn.ValorLiquidoNfse);
  }
  if (secao("IdentificacaoRps")) {
    k::Ler(arq, "IdentificacaoRps", kIdentificacaoRps, n);
    // Two key names are accepted, with DataEmissao first; GerarIni writes DataEmissaoRPS. One text
    // fills both the note's issue date and the RPS's, and without any text the two keep what they
    // had.
    std::string dt = arq.ReadString("IdentificacaoRps", "DataEmissao", "");
    if (dt.empty()) dt = arq.ReadString("IdentificacaoRps", "DataEmissaoRPS", "");
    if (!dt.empty()) n.DataEmissao = n.DataEmissaoRps = k::TextoLivreParaData(dt);
    const std::string comp = arq.ReadString("IdentificacaoRps", "Competencia", "");
    if (!comp.empty()) n.Competencia = k::TextoLivreParaData(comp);
    k::Ler(arq, "IdentificacaoRps", kIdentificacaoRpsMeio, n);
    if (FpVersaoNT != ntPNNenhuma) k::Ler(arq, "IdentificacaoRps", kFinNFSe, n);
  }
  if (secao("NFSeSubstituicao")) k::Ler(arq, "NFSeSubstituicao", kSubstituicao, n.subst);
  if (secao("Prestador")) {
    // The key CNPJ is accepted in place of CNPJCPF. It serves as the default when the document is
    // read again after the table, so CNPJCPF wins when both are present.
    const std::string cnpj = arq.ReadString("Prestador", "CNPJ", "");
    k::Ler(arq, "Prestador", kPrestador, n.Prestador);
    n.Prestador.IdentificacaoPrestador.CpfCnpj = arq.ReadString("Prestador", "CNPJCPF", cnpj);
    const std::string regime = arq.ReadString("Prestador", "RegimeApuracaoSN", "");
    // The table reads this key even when it is missing or empty, so the earlier value is saved and
    // put back in that case.
    const TRegimeApuracaoSN regimeAnterior = n.RegimeApuracaoSN;
    k::Ler(arq, "Prestador", kRegimePrestador, n);
    if (regime.empty()) n.RegimeApuracaoSN = regimeAnterior;
    bool ok = false;
    // Read under RegimeEspTrib, then under Regime, and with neither key present as "0".
    n.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(
        ok, arq.ReadString("Prestador", "RegimeEspTrib", arq.ReadString("Prestador", "Regime", "0")));
  }
  if (secao("Tomador")) k::Ler(arq, "Tomador", kTomador, n.Tomador);
  if (secao("Intermediario")) k::Ler(arq, "Intermediario", kIntermediario, n.Intermediario);
  if (secao("Servico")) {
    k::Ler(arq, "Servico", kServico, n.Servico);
    // Must follow the table, which has just put the text with its marks in the member.
    n.Servico.Discriminacao = DeUmaLinha(n.Servico.Discriminacao, marca);
  }
  if (secao("ComercioExterior")) k::Ler(arq, "ComercioExterior", kComercioExterior, n.Servico.comExt);
  if (secao("LocacaoSubLocacao")) k::Ler(arq, "LocacaoSubLocacao", kLocacao, n.Servico.Locacao);
  if (secao("ConstrucaoCivil")) k::Ler(arq, "ConstrucaoCivil", kConstrucaoCivil, n.ConstrucaoCivil);
  if (secao("Evento")) {
    auto& ev = n.Servico.Evento;
    k::Ler(arq, "Evento", kEvento, ev);
    // A missing or unreadable date is the current one (an empty one, the
    // zero date; "30/12/1899", the day zero written for it, reads as zero).
    const dfe::TDateTime agora = dfe::NowLocal();
    // Runs after the table so that its result stands. The time was taken once, so two missing
    // dates get the same moment.
    for (auto [chave, data] : {std::pair{"dtIni", &ev.dtIni}, std::pair{"dtFim", &ev.dtFim}}) {
      const std::string t = texto::TrimFisc(arq.ReadString("Evento", chave, ""));
      if (!arq.ValueExists("Evento", chave) || (!t.empty() && !k::LerDataRegional(t, false))) *data = agora;
    }
  }
  if (secao("Rodoviaria")) k::Ler(arq, "Rodoviaria", kRodoviaria, n.Servico.ExplRod);
  if (secao("InformacoesComplementares")) {
    auto& ic = n.Servico.infoCompl;
    k::Ler(arq, "InformacoesComplementares", kInformacoesComplementares, ic);
    ic.xInfComp = DeUmaLinha(ic.xInfComp, marca);
  }
  // Stops at the first missing number: with sections 1 and 3 but no 2, one item is read. The test
  // comes before New(), so the end of the list adds no empty item.
  for (int i = 1;; ++i) {
    const std::string s = k::SecaoNumerada("gItemPed", i, 2);
    if (!arq.SectionExists(s)) break;
    k::Ler(arq, s, kItemPedido, n.Servico.infoCompl.gItemPed.New());
  }
  auto& v = n.Servico.Valores;
  if (secao("Valores")) {
    k::Ler(arq, "Valores", kValores, v);
    k::Ler(arq, "Valores", kAjusteComExt, v);
  }
  for (int i = 1;; ++i) {
    const std::string s = k::SecaoNumerada("DocumentosDeducoes", i, 3);
    if (!arq.SectionExists(s)) break;
    auto& d = v.DocDeducao.New();
    // The whole table at once, since the order of the keys matters just for writing. The emission
    // date and tpDedRed are then settled below.
    k::Ler(arq, s, kDocumentoDeducao, d);
    // A missing date, or one that is no date, is today's (an empty one, the
    // zero date).
    const std::string emissao = texto::TrimFisc(arq.ReadString(s, "dtEmiDoc", ""));
    if (!arq.ValueExists(s, "dtEmiDoc") || (!emissao.empty() && !k::LerDataRegional(emissao, false)))
      d.dtEmiDoc = dfe::NowLocal();
    bool ok = false;
    // A missing type is read as "1", through the provider's own converter.
    d.tpDedRed = FpAOwner.StrTotpDedRed(ok, arq.ReadString(s, "tpDedRed", "1"));
    // Looked up by the document's number, so a document without a supplier section does not
    // disturb the pairing of those after it.
    const std::string f = k::SecaoNumerada("DocumentosDeducoesFornecedor", i, 3);
    if (arq.SectionExists(f)) {
      k::Ler(arq, f, kFornecedorInicio, d.fornec);
      k::Ler(arq, f, kFornecedorFim, d.fornec);
    }
  }
  // The condition is a switch and not a bound: when LerIniDocAjusteBC() is false no adjustment
  // document is read, even if the text has some. The end of the list is found by the section test
  // inside.
  for (int i = 1; LerIniDocAjusteBC(); ++i) {
    const std::string s = k::SecaoNumerada("docAjusteBC", i, 3);
    if (!arq.SectionExists(s)) break;
    auto& a = v.docAjusteBC.New();
    k::Ler(arq, s, kDocAjusteBC, a);
    const std::string f = k::SecaoNumerada("docAjusteBCFornec", i, 3);
    if (arq.SectionExists(f)) {
      k::Ler(arq, f, kFornecedorInicio, a.fornec);
      k::Ler(arq, f, kFornecedorMunicipioPais, a.fornec);
      k::Ler(arq, f, kFornecedorFim, a.fornec);
    }
  }
  if (secao("tribMun")) k::Ler(arq, "tribMun", kTribMun, v.tribMun);
  if (secao("tribFederal")) k::Ler(arq, "tribFederal", kTribFederal, v.tribFed);
  if (secao("totTrib")) k::Ler(arq, "totTrib", kTotTrib, v.totTrib);
  // Called without looking for a section first, and in both forms; the result of an issued note
  // follows just for the NFS-e.
  LerINIIBSCBSDPS(arq, n.IBSCBS);
  if (nfse) {
    LerINIIBSCBSNFSe(arq, n.infNFSe.IBSCBS);
    // Comes last because it works from amounts, discounts and the withholding code that the
    // sections above fill in.
    DerivarValoresNFSe();
  }
  return true;
}

// Without the section nothing changes, and the provider is not overwritten by an empty emitter
// either.
void TNFSeR_PadraoNacional::LerINIEmitente(const dfe::TMemIniFile& arq) {
  if (!arq.SectionExists("Emitente")) return;
  auto& e = NFSe.infNFSe.emit;
  const std::string cnpj = arq.ReadString("Emitente", "CNPJ", "");
  k::Ler(arq, "Emitente", kEmitente, e);
  // As with the provider, CNPJ is the fallback for CNPJCPF, so this has to follow the table.
  e.Identificacao.CpfCnpj = arq.ReadString("Emitente", "CNPJCPF", cnpj);
  // The municipality's name comes from the services table, not the text.
  std::string uf;
  // The state handed back with the name is dropped, and the UF read from the section stays.
  e.Endereco.xMunicipio = ObterNomeMunicipio(k::TextoParaInteiro(e.Endereco.CodigoMunicipio), uf);
  // Last, so that the provider receives the settled document and municipality name.
  CopiarEmitenteParaPrestador();
}

// Fills in the totals an issued note's text did not give. It reads and changes the service's
// values in place, so each step sees the results of the one before.
void TNFSeR_PadraoNacional::DerivarValoresNFSe() {
  auto& v = NFSe.Servico.Valores;
  // The values are derived just when the base, the net value and the total are all zero; one of
  // them present means the text brought its own figures, which are kept.
  if (v.BaseCalculo == 0 && v.ValorLiquidoNfse == 0 && v.ValorTotalNotaFiscal == 0) {
    // Services of 1000.00 with 100.00 of deductions and 50.00 of unconditional discount give a
    // base of 850.00. The conditional discount does not lower it.
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    // The contributions withheld, by the withholding code.
    double retidas = 0;
    // With PIS 6.50, COFINS 30.00 and CSLL 10.00, the code for COFINS and CSLL withheld gives
    // 40.00. A code without a case of its own counts all three, 46.50, so a new code must be given
    // its case here if it withholds less.
    switch (v.tribFed.tpRetPisCofins) {
      case trpiscofinscsllNaoRetido: break;
      case trpiscofinsRetidocsllNaoRetido: retidas = v.ValorPis + v.ValorCofins; break;
      case trPisRetidoCofinsCsllNaoRetido: retidas = v.ValorPis; break;
      case trCofinsRetidoPisCsllNaoRetido: retidas = v.ValorCofins; break;
      case trCofinsCsllRetidoPisNaoRetido: retidas = v.ValorCofins + v.ValorCsll; break;
      case trCsllRetidoPisCofinsNaoRetido: retidas = v.ValorCsll; break;
      case trPisCsllRetidoCofinsNaoRetido: retidas = v.ValorPis + v.ValorCsll; break;
      default: retidas = v.ValorPis + v.ValorCofins + v.ValorCsll; break;
    }
    // Continuing with 46.50 withheld, INSS 110.00 and IR 15.00 make federal withholdings of
    // 171.50.
    v.RetencoesFederais = v.ValorInss + v.ValorIr + retidas;
    // On services of 1000.00 with 171.50 of federal withholdings and 50.00 of ISS withheld, and
    // nothing else, the net value is 778.50. Deductions lower the base above but not the net
    // value, while both discounts lower it.
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
  }
  v.RetencoesFederais -= v.ValorIssRetido;
  // Outside the block above, so a missing total is filled even when the base or net value was
  // read. Withholdings do not count in it: 1000.00 of services with discounts of 20.00 and 50.00
  // give 930.00.
  if (v.ValorTotalNotaFiscal == 0)
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

}  // namespace quinvo::nfse
