#include "sped/contribuicoes/block_f.h"

namespace quinvo::sped::contribuicoes {

TRegistroF010& TBloco_F::LastF010(const char* codigo) {
  if (f001_.RegistroF010.Empty()) NoParent(codigo, "F010");
  return *f001_.RegistroF010.Last();
}

TRegistroF111* TBloco_F::RegistroF111New() {
  auto& p = LastF010("F100");
  if (p.RegistroF100.Empty()) NoParent("F111", "F100");
  return p.RegistroF100.Last()->RegistroF111.New();
}

void TBloco_F::WriteRegistroF001() {
  if (written_) return;
  written_ = true;
  const LineContext ctx{DT_INI, DT_FIN, 0};
  WriteReg(f001_, ctx);
  if (f001_.IND_MOV != TFiscIndMov::imComDados) return;
  const bool from_2012 = !(DT_INI < Date{2012, 1, 1});
  for (const auto& f010 : f001_.RegistroF010) {
    Check(f010->CNPJ.empty() || SpedValidarCNPJ(f010->CNPJ),
          FormatMsg("(F-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {f010->CNPJ}));
    WriteReg(*f010, ctx);
    for (const auto& f100 : f010->RegistroF100) {
      WriteReg(*f100, ctx);
      WriteList(*this, f100->RegistroF111, ctx);
    }
    if (!f010->RegistroF100.Empty()) AddCount("F100", static_cast<int>(f010->RegistroF100.Count()));
    if (from_2012) {
      WriteList(*this, f010->RegistroF500, ctx);
      WriteList(*this, f010->RegistroF510, ctx);
    }
    WriteList(*this, f010->RegistroF560, ctx);
  }
  if (!f001_.RegistroF010.Empty()) AddCount("F010", static_cast<int>(f001_.RegistroF010.Count()));
}

void TBloco_F::LimpaRegistros() {
  f001_ = TRegistroF001{};
  written_ = false;
  Conteudo.clear();
  ResetCounts();
}

}  // namespace quinvo::sped::contribuicoes
