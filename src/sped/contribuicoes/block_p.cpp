/*
 * Fills and writes a tree of records rooted in p001_. The New methods append under the last parent
 * added, so a parent has to exist before its children. WriteRegistroP001 then walks the tree depth
 * first, which puts child lines right after their parent line, and LimpaRegistros empties tree,
 * text and counters together.
 */
#include "sped/contribuicoes/block_p.h"

namespace quinvo::sped::contribuicoes {

TRegistroP100* TBloco_P::RegistroP100New() {
  return LastByIndex(p001_.RegistroP010).RegistroP100.New();
}

TRegistroP100& TBloco_P::LastP100() {
  return LastByIndex(LastByIndex(p001_.RegistroP010).RegistroP100);
}

TRegistroP210* TBloco_P::RegistroP210New() {
  return LastByIndex(p001_.RegistroP200).RegistroP210.New();
}

void TBloco_P::WriteRegistroP001() {
  if (!NoLeiaute()) return;
  const LineContext ctx{DT_INI, DT_FIN, 0};
  WriteReg(p001_, ctx);
  // Marked as without data, the block is its P001 line alone, even if records were appended.
  if (p001_.IND_MOV != TFiscIndMov::imComDados) return;
  for (const auto& p010 : p001_.RegistroP010) {
    Check(SpedValidarCNPJ(p010->CNPJ),
          FormatMsg("(P-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {p010->CNPJ}));
    WriteReg(*p010, ctx);
    for (const auto& p100 : p010->RegistroP100) {
      WriteReg(*p100, ctx);
      WriteList(*this, p100->RegistroP110, ctx);
      WriteList(*this, p100->RegistroP199, ctx);
    }
    // Added once per establishment: two P010 with 3 and 2 P100 bring the P100 counter up by 5.
    if (!p010->RegistroP100.Empty()) AddCount("P100", static_cast<int>(p010->RegistroP100.Count()));
  }
  if (!p001_.RegistroP010.Empty()) AddCount("P010", static_cast<int>(p001_.RegistroP010.Count()));
  for (const auto& p200 : p001_.RegistroP200) {
    WriteReg(*p200, ctx);
    WriteList(*this, p200->RegistroP210, ctx);
  }
  if (!p001_.RegistroP200.Empty()) AddCount("P200", static_cast<int>(p001_.RegistroP200.Count()));
}

void TBloco_P::LimpaRegistros() {
  p001_ = TRegistroP001{};
  Conteudo.clear();
  ResetCounts();
}

}  // namespace quinvo::sped::contribuicoes
