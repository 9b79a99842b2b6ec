#pragma once
// The field tables of the item's tax groups whose fields follow each other
// without a rule of their own: the interstate sharing ICMSUFDest, the
// returned-goods tax impostoDevol, the presumed credit gCred and the runs
// of IPI, PIS and COFINS. The choices between the runs (IPITrib by amount or by unit,
// IPINT) and the computed values stay in the tax writer.
#include <span>

#include "dfe/xml/fisc_group_table.h"

namespace quinvo::nfe::tables {

extern const std::span<const dfe::grupo::TCampo> kICMSUFDest;
// impostoDevol: pDevol, and vIPIDevol inside its IPI.
extern const std::span<const dfe::grupo::TCampo> kImpostoDevol;
extern const std::span<const dfe::grupo::TCampo> kImpostoDevolIPI;
extern const std::span<const dfe::grupo::TCampo> kGCred;
// IPI: clEnq (before layout 4.00), the seal run, cEnq (given its default
// by the writer), the CST of IPITrib and IPINT, the unit and the rate runs
// of IPITrib and its closing vIPI.
extern const std::span<const dfe::grupo::TCampo> kIPIClEnq;
extern const std::span<const dfe::grupo::TCampo> kIPISelo;
extern const std::span<const dfe::grupo::TCampo> kIPICEnq;
extern const std::span<const dfe::grupo::TCampo> kIPICST;
extern const std::span<const dfe::grupo::TCampo> kIPIUnidade;
extern const std::span<const dfe::grupo::TCampo> kIPIAliquota;
extern const std::span<const dfe::grupo::TCampo> kIPIValor;

// The item's ISSQN up to cMunFG (checked after it; vAliq takes the rate
// kind of the writing), cListServ from layout 3.10 on and before it, and
// cSitTrib (layout 2.00 only). The rest is in kISSQNItem.
extern const std::span<const dfe::grupo::TCampo> kISSQNValores;
extern const std::span<const dfe::grupo::TCampo> kISSQNListaServ;
extern const std::span<const dfe::grupo::TCampo> kISSQNListaServAnterior;
extern const std::span<const dfe::grupo::TCampo> kISSQNSitTrib;

// PIS and COFINS in runs their groups put together: the CST, the amount
// basis and rate, the quantity basis and rate per unit, and the value
// (<XAliq>: CST, rate run, value; <XQtde>: CST, quantity run, value; <XNT>:
// CST; <XOutr>: CST, one of the two runs, value).
struct TTabelasContribuicao {
  std::span<const dfe::grupo::TCampo> cst, aliquota, quantidade, valor;
};
extern const TTabelasContribuicao kPIS;
extern const TTabelasContribuicao kCOFINS;
// PISST and COFINSST: the same runs without a CST.
extern const TTabelasContribuicao kPISST;
extern const TTabelasContribuicao kCOFINSST;

}  // namespace quinvo::nfe::tables
