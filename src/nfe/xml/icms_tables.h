#pragma once
// The field tables of the item's ICMS situations: the monophasic groups
// (ICMS02, ICMS15, ICMS53, ICMS61) and the runs the situation groups share
// (the substitution run, its poverty fund, the Simples Nacional credit and
// the effective values). Which runs a situation writes, the forced tags and
// the version switches stay in the tax writer.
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
// ICMS53 around pDif, whose decimals follow its value.
extern const std::span<const dfe::grupo::TCampo> kICMSMonoOp;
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

}  // namespace quinvo::nfe::tables
