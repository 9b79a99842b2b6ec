#pragma once
// The field tables of the item's ICMS situations: the monophasic groups
// (ICMS02, ICMS15, ICMS53, ICMS61) and the runs the situation groups share
// (the substitution run, its poverty fund, the Simples Nacional credit and
// the effective values), the bodies of the other situations and their
// variants. Which runs a situation writes and the forced tags stay in the
// tax writer; fields of a later layout carry their first version.
#include <span>

#include "dfe/xml/fisc_group_table.h"

namespace quinvo::nfe::tables {

// ICMS02 and the first run of ICMS15 and ICMS53 (qBCMono, adRemICMS and
// the group's own value).
extern const std::span<const dfe::grupo::TCampo> kICMSMono02;
// ICMS15 after the ICMS02 run: the retained run, then (with a quantity)
// the ad rem reduction.
extern const std::span<const dfe::grupo::TCampo> kICMSMonoReten;
extern const std::span<const dfe::grupo::TCampo> kICMSMonoRedAdRem;
// ICMS53: the operation's run, pDif (a rate whose decimals follow its
// value: two for 100, else four), then the deferred run.
extern const std::span<const dfe::grupo::TCampo> kICMSMonoOp;
extern const std::span<const dfe::grupo::TCampo> kICMSMonoPDif;
extern const std::span<const dfe::grupo::TCampo> kICMSMonoDif;
extern const std::span<const dfe::grupo::TCampo> kICMSMonoRet;

// modBCST to vICMSST, pMVAST a rate of the writing.
extern const std::span<const dfe::grupo::TCampo> kICMSST;
// vBCFCPST, pFCPST and vFCPST, all required once the run is written.
extern const std::span<const dfe::grupo::TCampo> kICMSFCPST;
// pCredSN and vCredICMSSN.
extern const std::span<const dfe::grupo::TCampo> kICMSCredSN;
// pRedBCEfet to vICMSEfet.
extern const std::span<const dfe::grupo::TCampo> kICMSEfetivo;
// vBCFCP, pFCP and vFCP, required once written: ICMS70 numbers them
// N23a/b/d, the other groups N17a/b/c.
extern const std::span<const dfe::grupo::TCampo> kICMSFCP;
extern const std::span<const dfe::grupo::TCampo> kICMSFCP70;
// vBCFCPSTRet, pFCPSTRet and vFCPSTRet of ICMS60 and of ICMSSN500 (whose
// basis is N27a).
extern const std::span<const dfe::grupo::TCampo> kICMSFCPSTRet60;
extern const std::span<const dfe::grupo::TCampo> kICMSFCPSTRetSN;
// vICMSSTDeson and motDesICMSST.
extern const std::span<const dfe::grupo::TCampo> kICMSDesonST;
// pBCOp and UFST of ICMSPart.
extern const std::span<const dfe::grupo::TCampo> kICMSPartilha;
// ICMSPrevistoPagtoAntecip: vICMSPrevisto.
extern const std::span<const dfe::grupo::TCampo> kICMSPrevisto;

// orig and CST; orig and CSOSN (orig optional for 102, 103, 300, 400, 900).
extern const std::span<const dfe::grupo::TCampo> kICMSOrigCST;
extern const std::span<const dfe::grupo::TCampo> kICMSOrigCSOSN;
extern const std::span<const dfe::grupo::TCampo> kICMSOrigOpcCSOSN;
// modBC, vBC, pICMS, vICMS (ICMS00, ICMS10); with an optional two-decimal
// pRedBC (ICMS10 sharing the operation); with pRedBC first (ICMS20, ICMS70).
extern const std::span<const dfe::grupo::TCampo> kICMS00;
extern const std::span<const dfe::grupo::TCampo> kICMS10Part;
extern const std::span<const dfe::grupo::TCampo> kICMS20;
// ICMS51 modBC to vICMS, optional, or required in the states that ask for
// them (kICMS51UF); the writer leaves modBC out when it has none.
extern const std::span<const dfe::grupo::TCampo> kICMS51;
extern const std::span<const dfe::grupo::TCampo> kICMS51UF;
// pFCPDif, vFCPDif, vFCPEfet of ICMS51 and ICMS90.
extern const std::span<const dfe::grupo::TCampo> kICMSFCPDif;
// ICMS90 modBC to pICMS, its deferral run and then vICMS.
extern const std::span<const dfe::grupo::TCampo> kICMS90;
extern const std::span<const dfe::grupo::TCampo> kICMS90Dif;
extern const std::span<const dfe::grupo::TCampo> kICMSValor;
// ICMSSN900 modBC to vICMS.
extern const std::span<const dfe::grupo::TCampo> kICMSSN900;
// ICMS90's substitution run (pMVAST with two decimals up to 5 digits) and
// its optional poverty fund runs.
extern const std::span<const dfe::grupo::TCampo> kICMSST90;
extern const std::span<const dfe::grupo::TCampo> kICMSFCPOpc;
extern const std::span<const dfe::grupo::TCampo> kICMSFCPSTOpc;
// vICMSDeson, motDesICMS, indDeduzDeson: N27a/N28/N28b, and N13a/b/c of
// ICMS40, ICMS41 and ICMS50; ICMS40 before layout 3.10.
extern const std::span<const dfe::grupo::TCampo> kICMSDeson;
extern const std::span<const dfe::grupo::TCampo> kICMSDeson40;
extern const std::span<const dfe::grupo::TCampo> kICMS40Antigo;
// vBCSTRet, pST, vICMSSubstituto, vICMSSTRet of ICMS60/ICMSSN500 and of
// ICMSST, plain and with the tags rejection 938 asks for.
extern const std::span<const dfe::grupo::TCampo> kICMSRetido60;
extern const std::span<const dfe::grupo::TCampo> kICMSRetido60R938;
extern const std::span<const dfe::grupo::TCampo> kICMSRetidoST;
extern const std::span<const dfe::grupo::TCampo> kICMSRetidoSTR938;
// vBCST and vICMSST of ICMS60 before layout 2.00.
extern const std::span<const dfe::grupo::TCampo> kICMS60Antigo;
// ICMSST: the fund retained before, and vBCSTDest, vICMSSTDest.
extern const std::span<const dfe::grupo::TCampo> kICMSFCPSTRetST;
extern const std::span<const dfe::grupo::TCampo> kICMSSTDestino;
// Every field of the situations once, for the reader; motRedAdRem, read
// only with a reduction, is left out.
extern const std::span<const dfe::grupo::TCampo> kICMSLeitura;

}  // namespace quinvo::nfe::tables
