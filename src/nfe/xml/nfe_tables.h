#pragma once
// The field tables of the NF-e groups whose fields follow each other without
// a rule of their own (the totals ICMSTot, ISSQNtot and retTrib, the item's
// import tax II and the later part of its ISSQN, the purchase, the sugar
// cane and the intermediary): one description drives
// their writer, their reader and their checks.
#include <span>

#include "dfe/xml/fisc_group_table.h"

namespace quinvo::nfe::tables {

// total: vProdLiqTot first, vNFTot last.
extern const std::span<const dfe::grupo::TCampo> kTotalLiquido;
extern const std::span<const dfe::grupo::TCampo> kTotalNF;
extern const std::span<const dfe::grupo::TCampo> kICMSTot;
// ISSQNtot up to vISSRet; cRegTrib (kISSQNtotRegime) is written only when
// informed, from layout 3.10 on.
extern const std::span<const dfe::grupo::TCampo> kISSQNtot;
extern const std::span<const dfe::grupo::TCampo> kISSQNtotRegime;
extern const std::span<const dfe::grupo::TCampo> kRetTrib;
extern const std::span<const dfe::grupo::TCampo> kII;
// The item's ISSQN from vDeducao on (the fields of layout 3.10 and later).
extern const std::span<const dfe::grupo::TCampo> kISSQNItem;
extern const std::span<const dfe::grupo::TCampo> kCompra;
// The sugar-cane group in its runs between the lists forDia and deduc, and
// one deduction.
extern const std::span<const dfe::grupo::TCampo> kCanaSafra;
extern const std::span<const dfe::grupo::TCampo> kCanaQuantidades;
extern const std::span<const dfe::grupo::TCampo> kCanaValores;
extern const std::span<const dfe::grupo::TCampo> kDeduc;
// One day's supply of cane, after its day (an attribute set by hand).
extern const std::span<const dfe::grupo::TCampo> kForDia;
extern const std::span<const dfe::grupo::TCampo> kInfIntermed;

}  // namespace quinvo::nfe::tables
