/*
 * Writes block B from b001_, opening line first and then each parent followed by its children, and
 * stops after the opening line unless register 0000 gives the UF as DF and IND_MOV marks data.
 */
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

void TBloco_B::LimpaRegistros() { Renew(b001_); }

void TBloco_B::WriteRegistroB001() {
  const LineContext ctx = Ctx();
  if (QtdLin() == 0) WriteReg(*b001_, ctx);
  // Only taxpayers of the Federal District keep this block.
  if (!Bloco_0 || Bloco_0->Registro0000().UF != "DF") {
    b001_->IND_MOV = TFiscIndMov::imSemDados;
    return;
  }
  if (b001_->IND_MOV != TFiscIndMov::imComDados) return;
  TRegistroB001& r = *b001_;
  WriteTree(r.RegistroB020, ctx, [&](const TRegistroB020& b020) { WriteTree(b020.RegistroB025, ctx); });
  // Emptied after its lines are out, so that a later call does not write them again.
  r.RegistroB020.Clear();
  WriteTree(r.RegistroB030, ctx, [&](const TRegistroB030& b030) { WriteTree(b030.RegistroB035, ctx); });
  r.RegistroB030.Clear();
  WriteTree(r.RegistroB350, ctx);
  WriteTree(r.RegistroB420, ctx);
  WriteTree(r.RegistroB440, ctx);
  WriteTree(r.RegistroB460, ctx);
  WriteTree(r.RegistroB470, ctx);
  WriteTree(r.RegistroB500, ctx, [&](const TRegistroB500& b500) { WriteTree(b500.RegistroB510, ctx); });
}

}  // namespace quinvo::sped::fiscal
