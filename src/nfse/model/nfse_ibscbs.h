/*
 * Two separate trees of plain values, joined by composition: TIBSCBSNfse is the root of what comes
 * back with an issued note, TIBSCBSDPS the root of what is declared. No type here has methods, so
 * nothing computes a total, checks a code or keeps two related fields in step; whoever fills the
 * tree does that. Single groups are direct members and exist even when unused, so their absence
 * shows only in the field values. Repeating groups are TFiscObjectList aliases, where absence is
 * an empty list.
 */
#pragma once
// The IBS/CBS (tax reform) groups of the NFS-e model: the group of the
// declaration (DPS) and the group the national system returns with an
// issued NFS-e. Plain data, zeroed defaults unless stated; every sub-object
// and list is owned by its holder.
#include <string>

#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"
#include "nfse/model/nfse_types.h"
#include "nfse/model/object_list.h"

namespace quinvo::nfse {

using dfe::TDateTime;

// ---- the NFS-e's own group --------------------------------------------------

class TemitRepres {
 public:
  // The two documents have a field each, while the declaration's parties keep either one in a
  // single CNPJCPF.
  std::string indRepres, CNPJ, CPF;
};

class TUF {
 public:
  // Three independent numbers: changing the rate or its reduction does not update the effective
  // rate. TMun and TFed follow the same pattern.
  double pIBSUF = 0, pRedAliqUF = 0, pAliqEfetUF = 0;
};

class TMun {
 public:
  double pIBSMun = 0, pRedAliqMun = 0, pAliqEfetMun = 0;
};

class TFed {
 public:
  double pCBS = 0, pRedAliqCBS = 0, pAliqEfetCBS = 0;
};

class TvaloresIBSCBS {
 public:
  double vBC = 0, vCalcReeRepRes = 0, vCalcAjusteBCIBSCBS = 0, vCalcAjusteBCLocImoveis = 0;
  TUF uf;
  TMun mun;
  TFed fed;
};

// Holds numbers only; its near namesake TgTribRegular, in the declaration, holds the codes
// instead.
class TgTribRegularNFSe {
 public:
  double pAliqEfeRegIBSUF = 0, vTribRegIBSUF = 0, pAliqEfeRegIBSMun = 0, vTribRegIBSMun = 0, pAliqEfeRegCBS = 0,
         vTribRegCBS = 0;
};

class TgTribCompraGov {
 public:
  double pIBSUF = 0, vIBSUF = 0, pIBSMun = 0, vIBSMun = 0, pCBS = 0, vCBS = 0;
};

class TgIBSCredPres {
 public:
  double pCredPresIBS = 0, vCredPresIBS = 0;
};

class TgIBSUFTot {
 public:
  double vDifUF = 0, vIBSUF = 0;
};

class TgIBSMunTot {
 public:
  double vDifMun = 0, vIBSMun = 0;
};

class TgIBS {
 public:
  // Stored, not summed: code that changes gIBSUFTot.vIBSUF or gIBSMunTot.vIBSMun has to set this
  // total as well.
  double vIBSTot = 0;
  TgIBSCredPres gIBSCredPres;
  TgIBSUFTot gIBSUFTot;
  TgIBSMunTot gIBSMunTot;
};

class TgCBSCredPres {
 public:
  double pCredPresCBS = 0, vCredPresCBS = 0;
};

class TgCBS {
 public:
  TgCBSCredPres gCBSCredPres;
  double vDifCBS = 0, vCBS = 0;
};

class TtotCIBS {
 public:
  double vTotNF = 0;
  TgTribRegularNFSe gTribRegular;
  TgTribCompraGov gTribCompraGov;
  TgIBS gIBS;
  TgCBS gCBS;
};

class TIBSCBSNfse {
 public:
  int cLocalidadeIncid = 0;
  std::string xLocalidadeIncid;
  double pRedutor = 0;
  TvaloresIBSCBS valores;
  TtotCIBS totCIBS;
  std::string UFLocalidadeIncid;
};

// ---- the declaration's group ------------------------------------------------

class TgRefNFSeCollectionItem {
 public:
  std::string refNFSe;
};
using TgRefNFSeCollection = TFiscObjectList<TgRefNFSeCollectionItem>;

class TendNac {
 public:
  int cMun = 0;
  // CEP is text because a number would drop a leading zero: "01001000" would become 1001000.
  std::string CEP, UF, xMunicipio;
};

class TendExt {
 public:
  int cPais = 0;  // BACEN code
  std::string cEndPost, xCidade, xEstProvReg;
};

// The national and the foreign part exist side by side and no field says which one applies, so a
// reader has to judge by their contents. UF here and endNac.UF are separate fields.
class Tender {
 public:
  TendNac endNac;
  TendExt endExt;
  std::string xLgr, nro, xCpl, xBairro, UF, DescricaoMunicipio;
};

// The addressee of the operation.
class TDadosdaPessoa {
 public:
  std::string CNPJCPF, NIF;
  TNaoNIF cNaoNIF = tnnNaoInformado;
  std::string xNome;
  Tender ender;
  std::string fone, email, IE, IM, xPais, TipoServico;
};

class TenderImovel {
 public:
  std::string CEP;
  TendExt endExt;
  std::string xLgr, nro, xCpl, xBairro, UF, DescricaoMunicipio;
  // Not tied to TDadosimovel::cMun; setting one leaves the other at 0.
  int CodigoMunicipio = 0;
};

class TgLocacao {
 public:
  double pCopropriedade = 0, vTotOper = 0, vDescIncondTot = 0, vDescCondTot = 0;
  // Starts as the zero date, the same value that TextoParaDataHora gives for empty text.
  TDateTime dVencOrig{};
};

class TgAjusteBCLocImoveisCollectionItem {
 public:
  // The kind starts at tabl01, so an item whose kind was not set looks the same as one set to
  // tabl01.
  TtpAjusteBCLocImoveis tpAjusteBCLocImoveis = tabl01;
  std::string xTpAjusteBCLocImoveis;
  double vAjusteBCLocImoveis = 0;
};
using TgAjusteBCLocImoveisCollection = TFiscObjectList<TgAjusteBCLocImoveisCollectionItem>;

// One unit of the property, with its own address and its own list of adjustments. The like-named
// fields of TDadosimovel are separate and are not inherited by the units.
class TgUnidImobCollectionItem {
 public:
  std::string inscImobFisc, cCIB;
  TenderImovel ender;
  TgAjusteBCLocImoveisCollection gAjusteBCLocImoveis;
};
using TgUnidImobCollection = TFiscObjectList<TgUnidImobCollectionItem>;

class TDadosimovel {
 public:
  std::string inscImobFisc, cCIB;
  TenderImovel ender;
  int cMun = 0;
  TgLocacao gLocacao;
  TgUnidImobCollection gUnidImob;
};

class TbensMoveisCollectionItem {
 public:
  std::string cNCMBemMovel, xNCMBemMovel;
  // Whole units only: assigning 2.5 would store 2.
  int qtdNCMBemMovel = 0;
};
using TbensMoveisCollection = TFiscObjectList<TbensMoveisCollectionItem>;

class TgDetCobrancaCollectionItem {
 public:
  std::string tpDetCobranca, xTpDetCobranca;
  double vDetCobranca = 0;
};
using TgDetCobrancaCollection = TFiscObjectList<TgDetCobrancaCollectionItem>;

class TgCobrancaCollectionItem {
 public:
  std::string tpCobranca, xTpCobranca;
  // Not derived from gDetCobranca: details of 60 and 40 leave this at 0 until someone sets it to
  // 100.
  double vCobranca = 0;
  TgDetCobrancaCollection gDetCobranca;
};
using TgCobrancaCollection = TFiscObjectList<TgCobrancaCollectionItem>;

class TgDescontoCollectionItem {
 public:
  std::string tpDesconto;
  double vDesconto = 0;
  std::string xTpDesconto;
};
using TgDescontoCollection = TFiscObjectList<TgDescontoCollectionItem>;

class Tcondominios {
 public:
  TDateTime dVencOrig{};
  TgCobrancaCollection gCobranca;
  TgDescontoCollection gDesconto;
};

class TpgtoCollectionItem {
 public:
  int nPag = 0;
  std::string idTransacao, tpMeioPgto, CNPJReceb, CNPJBasePSP;
};
using TpgtoCollection = TFiscObjectList<TpgtoCollectionItem>;

class TgPgtoVinc {
 public:
  TpgtoCollection pgto;
};

// A fiscal document of the national environments, by key.
class TdFeNacional {
 public:
  TtipoChaveDFe tipoChaveDFe = tcNFSe;
  std::string xtipoChaveDFe, ChaveDFe;
};

class TdocFiscalOutro {
 public:
  int cMunDocFiscal = 0;
  std::string nDocFiscal, xDocFiscal;
};

class TdocOutro {
 public:
  std::string nDoc, xDoc;
};

class Tfornec {
 public:
  std::string CNPJCPF, NIF;
  TNaoNIF cNaoNIF = tnnNaoInformado;
  std::string xNome;
};

// Has room for three forms of document at once, with no field that selects one. tipoChaveDFe
// cannot serve as the sign, since it starts at tcNFSe even when unused; an empty ChaveDFe can.
class TdocumentosCollectionItem {
 public:
  TdFeNacional dFeNacional;
  TdocFiscalOutro docFiscalOutro;
  TdocOutro docOutro;
  Tfornec fornec;
  TDateTime dtEmiDoc{}, dtCompDoc{};
  TtpReeRepRes tpReeRepRes = trrr01;
  std::string xTpReeRepRes;
  double vlrReeRepRes = 0;
};
using TdocumentosCollection = TFiscObjectList<TdocumentosCollectionItem>;

class TgReeRepRes {
 public:
  TdocumentosCollection documentos;
};

class TgTribRegular {
 public:
  dfe::TCSTIBSCBS CSTReg = dfe::cstNenhum;
  std::string cClassTribReg;
};

class TgDif {
 public:
  double pDifUF = 0, pDifMun = 0, pDifCBS = 0;
};

class TgIBSCBS {
 public:
  // The "Nenhum" defaults of CST and cCredPres keep "not set" apart from a real code, which enums
  // that start at a concrete value cannot do.
  dfe::TCSTIBSCBS CST = dfe::cstNenhum;
  std::string DescricaoCST, cClassTrib;
  dfe::TcCredPres cCredPres = dfe::cpNenhum;
  TgTribRegular gTribRegular;
  TgDif gDif;
};

class TgIBSCBSAjuste {
 public:
  double vIBS = 0, vCBS = 0;
};

class Ttrib {
 public:
  TgIBSCBS gIBSCBS;
  TgIBSCBSAjuste gIBSCBSAjuste;
};

class Tvalorestrib {
 public:
  TgReeRepRes gReeRepRes;
  Ttrib trib;
  // Cbs, IbsEstadual and IbsMunicipal are fields apart from the ones with the Valor prefix, and
  // the pairs are not declared side by side, so match them by name and not by position.
  double ValorIbsMunicipal = 0, Cbs = 0, IbsEstadual = 0, ValorCbs = 0, ValorIbsEstadual = 0, IbsMunicipal = 0;
  TnfseSimNao ibsIsento = snNao;
};

// A fresh object is not neutral: indFinal, OperExterior, ConsumoPessoal and IndOpeOne start at a
// "Sim" value and IdLocalIncidencia at liMunicipio. Code that fills only part of it passes these
// on as if they had been chosen.
class TIBSCBSDPS {
 public:
  TfinNFSe finNFSe = fnfsRegular;
  TindFinal indFinal = ifSim;
  std::string cIndOp;
  TtpOperGovNFSe tpOper = togNenhum;
  TgRefNFSeCollection gRefNFSe;
  dfe::TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  TindDest indDest = idTomadorAdquirenteDestinatarioIguais;
  TDadosdaPessoa dest;
  TDadosimovel imovel;
  TbensMoveisCollection bensMoveis;
  Tcondominios condominios;
  TgPgtoVinc gPgtoVinc;
  Tvalorestrib valores;
  dfe::TIndicador OperExterior = dfe::tiSim;
  std::string OperUF, OperxCidade;
  dfe::TIndicador ConsumoPessoal = dfe::tiSim;
  dfe::TIndicador IndOpeOne = dfe::tiSim;
  // Separate from the vlrReeRepRes of each document under valores.gReeRepRes; neither is computed
  // from the other.
  double vlrReeRepRes = 0;
  TIdLocalIncidencia IdLocalIncidencia = liMunicipio;
};

}  // namespace quinvo::nfse
