#include "sped/contribuicoes/block_i.h"

#include "sped/txt/sped_base.h"

namespace quinvo::sped::contribuicoes {

TRegistroI010& TBloco_I::LastI010(const char* codigo) {
  if (i001_.RegistroI010.Empty()) NoParent(codigo, "I010");
  return *i001_.RegistroI010.Last();
}
// The I010 lookup is made on behalf of I100, so adding an I199 with no establishment raises for
// I100, not for I199.
TRegistroI100& TBloco_I::LastI100(const char* codigo) {
  auto& p = LastI010("I100");
  if (p.RegistroI100.Empty()) NoParent(codigo, "I100");
  return *p.RegistroI100.Last();
}
TRegistroI200& TBloco_I::LastI200(const char* codigo) {
  auto& p = LastI100("I200");
  if (p.RegistroI200.Empty()) NoParent(codigo, "I200");
  return *p.RegistroI200.Last();
}

TRegistroI100* TBloco_I::RegistroI100New() { return LastI010("I100").RegistroI100.New(); }
TRegistroI199* TBloco_I::RegistroI199New() { return LastI100("I199").RegistroI199.New(); }
TRegistroI200* TBloco_I::RegistroI200New() { return LastI100("I200").RegistroI200.New(); }
TRegistroI299* TBloco_I::RegistroI299New() { return LastI200("I299").RegistroI299.New(); }
TRegistroI300* TBloco_I::RegistroI300New() { return LastI200("I300").RegistroI300.New(); }
// Looks up the I200 as if for an I300; only an empty I300 list is reported against I399.
TRegistroI399* TBloco_I::RegistroI399New() {
  auto& p = LastI200("I300");
  if (p.RegistroI300.Empty()) NoParent("I399", "I300");
  return p.RegistroI300.Last()->RegistroI399.New();
}

void TBloco_I::WriteRegistroI001() {
  const LineContext ctx{DT_INI, DT_FIN, 0};
  if (!opened_) {
    WriteReg(i001_, ctx);
    opened_ = true;
  }
  if (i001_.IND_MOV != TFiscIndMov::imComDados) return;
  WriteInPasses(
      *this, i001_.RegistroI010,
      [&](TRegistroI010& r) {
        Check(SpedValidarCNPJ(r.CNPJ),
              FormatMsg("(I-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {r.CNPJ}));
        WriteReg(r, ctx);
      },
      [this](TRegistroI010& r) { WriteRevenues(r); });
}

void TBloco_I::WriteRevenues(TRegistroI010& r) {
  const LineContext ctx{DT_INI, DT_FIN, 0};
  for (const auto& i100 : r.RegistroI100) {
    WriteReg(*i100, ctx);
    WriteList(*this, i100->RegistroI199, ctx);
    for (const auto& i200 : i100->RegistroI200) {
      WriteReg(*i200, ctx);
      WriteList(*this, i200->RegistroI299, ctx);
      for (const auto& i300 : i200->RegistroI300) {
        WriteReg(*i300, ctx);
        WriteList(*this, i300->RegistroI399, ctx);
      }
      // Counts add up across parents: two I200 holding 2 and 3 I300 give 5.
      if (!i200->RegistroI300.Empty()) AddCount("I300", static_cast<int>(i200->RegistroI300.Count()));
    }
    if (!i100->RegistroI200.Empty()) AddCount("I200", static_cast<int>(i100->RegistroI200.Count()));
  }
  if (!r.RegistroI100.Empty()) AddCount("I100", static_cast<int>(r.RegistroI100.Count()));
  // Clearing also removes the parent that I199 and I200 attach to, so a new I100 must come first.
  r.RegistroI100.Clear();  // a revenue is written once
}

void TBloco_I::LimpaRegistros() {
  i001_ = TRegistroI001{};
  // Lets the next write emit I001 again.
  opened_ = false;
  Conteudo.clear();
  ResetCounts();
}

}  // namespace quinvo::sped::contribuicoes
