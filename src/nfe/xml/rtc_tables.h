#pragma once
// The field tables of the tax-reform groups whose fields follow each other
// without a rule of their own (the shares of a rate and the totals): one
// description drives their writer, their reader and their checks.
#include <span>

#include "dfe/xml/fisc_group_table.h"

namespace quinvo::nfe::tables {

// Deferral, returned tax and rate reduction of a rate (IBS UF, IBS city, CBS).
extern const std::span<const dfe::grupo::TCampo> kgDif;
extern const std::span<const dfe::grupo::TCampo> kgDevTrib;
extern const std::span<const dfe::grupo::TCampo> kgRed;
extern const std::span<const dfe::grupo::TCampo> kgIBSUFTot;
extern const std::span<const dfe::grupo::TCampo> kgIBSMunTot;
extern const std::span<const dfe::grupo::TCampo> kgMonoTot;
extern const std::span<const dfe::grupo::TCampo> kgTribSNTot;
extern const std::span<const dfe::grupo::TCampo> kISTot;
// The government purchase of ide (before its list of previous documents)
// and a linked payment (its two CNPJ are written in capitals, letters and
// digits only).
extern const std::span<const dfe::grupo::TCampo> kgCompraGov;
extern const std::span<const dfe::grupo::TCampo> kgCompraGovReduzido;
extern const std::span<const dfe::grupo::TCampo> kPgto;

// IS: CSTIS and cClassTribIS; vBCIS, pIS and pISEspec; uTrib and qTrib;
// vIS. Which runs are written stays in the writer; the reader also takes
// the older spelling adRemIS of the rate per unit.
extern const std::span<const dfe::grupo::TCampo> kISCabeca;
extern const std::span<const dfe::grupo::TCampo> kISAliquotas;
extern const std::span<const dfe::grupo::TCampo> kISUnidade;
extern const std::span<const dfe::grupo::TCampo> kISValor;

}  // namespace quinvo::nfe::tables
