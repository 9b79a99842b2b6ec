#pragma once
// The field tables of the item's product groups whose fields follow each
// other without a rule of their own: the import declaration and its
// additions, the export detail, the batch tracking, the vehicle, the
// medicine, the weapon and the fuel's sub-groups. The rules around them
// (version switches, conditional occurrences, code checks) stay in the
// product writer and reader.
#include <span>

#include "dfe/xml/fisc_group_table.h"

namespace quinvo::nfe::tables {

// det: infAdProd before obsItem, vItem after it; one key of the prepaid
// notes (gRefNFe); one NVE of prod (each checked after it).
extern const std::span<const dfe::grupo::TCampo> kDetInfAdProd;
extern const std::span<const dfe::grupo::TCampo> kDetVItem;
extern const std::span<const dfe::grupo::TCampo> kGRefNFe;
extern const std::span<const dfe::grupo::TCampo> kNVE;
// The DI fields of layout 3.00: tpViaTransp (before vAFRMM, required by
// sea), tpIntermedio (before the CNPJ or CPF) and UFTerceiro (checked).
extern const std::span<const dfe::grupo::TCampo> kDIVia;
extern const std::span<const dfe::grupo::TCampo> kDIIntermedio;
extern const std::span<const dfe::grupo::TCampo> kDITerceiro;
// detExport's nDraw, and exportInd's nRE (the key follows by hand).
extern const std::span<const dfe::grupo::TCampo> kDetExportDraw;
extern const std::span<const dfe::grupo::TCampo> kExportIndRE;
// The fuel's UFCons (and that of its ICMSCons), each checked after it, and
// its pBio.
extern const std::span<const dfe::grupo::TCampo> kCombUFCons;
extern const std::span<const dfe::grupo::TCampo> kICMSConsUF;
extern const std::span<const dfe::grupo::TCampo> kCombBio;
// identProd: the kind, one code of the list, the vehicle flag.
extern const std::span<const dfe::grupo::TCampo> kIdentProdTipo;
extern const std::span<const dfe::grupo::TCampo> kCIdentProd;
extern const std::span<const dfe::grupo::TCampo> kIdentProdAutomotor;
// imposto's approximate total of taxes.
extern const std::span<const dfe::grupo::TCampo> kImpostoTotTrib;

// DI up to dDesemb, and its closing cExportador (the 3.00 fields between
// them carry rules of their own).
extern const std::span<const dfe::grupo::TCampo> kDIDesembaraco;
extern const std::span<const dfe::grupo::TCampo> kDIExportador;
// One addition of a DI; nDraw is checked after it.
extern const std::span<const dfe::grupo::TCampo> kAdi;
// exportInd inside detExport, after its own nRE and chNFe checks.
extern const std::span<const dfe::grupo::TCampo> kExportIndQtde;
extern const std::span<const dfe::grupo::TCampo> kRastro;
// veicProd in its runs between the two fields renamed in layout 2.00
// (cilin, once CM3, and CMT, once CMKG); the last run is of 2.00 on.
extern const std::span<const dfe::grupo::TCampo> kVeicProdInicio;
extern const std::span<const dfe::grupo::TCampo> kVeicProdPesos;
extern const std::span<const dfe::grupo::TCampo> kVeicProdFim;
// med: the fields of layout 4.00, those before it, and the closing vPMC.
extern const std::span<const dfe::grupo::TCampo> kMedAnvisa;
extern const std::span<const dfe::grupo::TCampo> kMedLote;
extern const std::span<const dfe::grupo::TCampo> kMedPreco;
extern const std::span<const dfe::grupo::TCampo> kArma;
// The fuel's sub-groups.
extern const std::span<const dfe::grupo::TCampo> kCIDE;
extern const std::span<const dfe::grupo::TCampo> kEncerrante;
extern const std::span<const dfe::grupo::TCampo> kOrigComb;
extern const std::span<const dfe::grupo::TCampo> kICMSComb;
extern const std::span<const dfe::grupo::TCampo> kICMSInter;
// ICMSCons up to vICMSSTCons; its UFCons is checked after it.
extern const std::span<const dfe::grupo::TCampo> kICMSConsValores;

// prod in runs between its rules (the GTIN checks after cEAN and cEANTrib,
// the NVE list, CEST and the CFOP by their digits, the credit groups, the
// indicator of a used good, the sub-groups): cProd and cEAN; cBarra to NCM
// (NCM required from layout 2.00 on); indEscala and CNPJFab after CEST;
// cBenef; tpCredPresIBSZFM to nDPI; uCom to cEANTrib and cBarraTrib to
// indTot, whose unit values take the writer's kind as rates do; then
// indBemMovelUsado, cAtivSN, xPed, nFCI and nRECOPI each where it stands.
extern const std::span<const dfe::grupo::TCampo> kProdIdent;
extern const std::span<const dfe::grupo::TCampo> kProdDescricao;
extern const std::span<const dfe::grupo::TCampo> kProdDescricaoAntiga;
extern const std::span<const dfe::grupo::TCampo> kProdEscala;
extern const std::span<const dfe::grupo::TCampo> kProdBenef;
extern const std::span<const dfe::grupo::TCampo> kProdCodigos;
extern const std::span<const dfe::grupo::TCampo> kProdComercial;
extern const std::span<const dfe::grupo::TCampo> kProdTributavel;
extern const std::span<const dfe::grupo::TCampo> kProdBemMovel;
extern const std::span<const dfe::grupo::TCampo> kProdAtivSN;
extern const std::span<const dfe::grupo::TCampo> kProdPedido;
extern const std::span<const dfe::grupo::TCampo> kProdFCI;
extern const std::span<const dfe::grupo::TCampo> kProdRECOPI;
// The plain fields of prod as the reader takes them in one pass, and those
// of layout 4.00 it takes only from such documents.
extern const std::span<const dfe::grupo::TCampo> kProdLeitura;
extern const std::span<const dfe::grupo::TCampo> kProdLeituraV4;

// The head of comb: cProdANP; pMixGN (before layout 4.00); descANP; the
// GLP starting value vPart; CODIF and qTemp, each written when given; and
// every field of the head for the reader.
extern const std::span<const dfe::grupo::TCampo> kCombANP;
extern const std::span<const dfe::grupo::TCampo> kCombMistura;
extern const std::span<const dfe::grupo::TCampo> kCombDescricao;
extern const std::span<const dfe::grupo::TCampo> kCombPartida;
extern const std::span<const dfe::grupo::TCampo> kCombCODIF;
extern const std::span<const dfe::grupo::TCampo> kCombTemperatura;
extern const std::span<const dfe::grupo::TCampo> kCombLeitura;

}  // namespace quinvo::nfe::tables
