#pragma once
// The field tables of the tax-reform totals groups: one description drives
// their writer, their reader and their checks.
#include <span>

#include "dfe/xml/fisc_group_table.h"

namespace quinvo::nfe::tables {

extern const std::span<const dfe::grupo::TCampo> kgIBSUFTot;
extern const std::span<const dfe::grupo::TCampo> kgIBSMunTot;
extern const std::span<const dfe::grupo::TCampo> kgMonoTot;
extern const std::span<const dfe::grupo::TCampo> kgTribSNTot;
extern const std::span<const dfe::grupo::TCampo> kISTot;

}  // namespace quinvo::nfe::tables
