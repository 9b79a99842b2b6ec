/*
 * Writes block G from G001 down to the G140 items, depth first. The documents callback holds the
 * part below G125 and serves both routes: under written G110 and G125 lines, or alone in the
 * oldest layouts. Item codes are checked against block 0 just before their line.
 */
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

void TBloco_G::LimpaRegistros() { Renew(g001_); }

void TBloco_G::WriteRegistroX001() {
  const LineContext ctx = Ctx();
  WriteReg(*g001_, ctx);
  if (g001_->IND_MOV != TFiscIndMov::imComDados) return;
  // Layouts 001 and 002 have no G110 and G125 lines; the documents below
  // them are written all the same. G126 comes with layout 004.
  const bool frame = ctx.CodVer >= 2;
  // CodVer is the ordinal, one less than the layout number: 3 stands for layout 004.
  const bool g126 = ctx.CodVer >= 3;
  auto documents = [&](const TRegistroG125& g125) {
    if (g126) WriteTree(g125.RegistroG126, ctx);
    WriteTree(g125.RegistroG130, ctx, [&](const TRegistroG130& g130) {
      for (const auto& g140 : g130.RegistroG140) {
        // Without a Bloco_0 there is nothing to look the item up in, and the condition holds.
        Check(!Bloco_0 || Bloco_0->ItemExiste(g140->COD_ITEM),
              FormatMsg("(G-G140) ITENS: O código do item \"%s\" não existe no registro 0200!", {g140->COD_ITEM}));
        WriteReg(*g140, ctx);
      }
      AddCount("G140", static_cast<int>(g130.RegistroG140.Count()));
    });
  };
  if (frame) {
    WriteTree(g001_->RegistroG110, ctx,
              [&](const TRegistroG110& g110) { WriteTree(g110.RegistroG125, ctx, documents); });
  } else {
    // On this route G110 and G125 are neither written nor counted.
    for (const auto& g110 : g001_->RegistroG110)
      for (const auto& g125 : g110->RegistroG125) documents(*g125);
  }
}

}  // namespace quinvo::sped::fiscal
