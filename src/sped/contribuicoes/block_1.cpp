#include "sped/contribuicoes/block_1.h"

#include <type_traits>

namespace quinvo::sped::contribuicoes {

namespace {

// The apportionment of an extemporaneous credit (1102/1502) is written only
// for the CSTs of credits shared between markets: 53 to 56 and 63 to 66.
bool ComRateio(int cst) { return (cst >= 53 && cst <= 56) || (cst >= 63 && cst <= 66); }

}  // namespace

void TBloco_1::WriteRegistro1001() {
  const LineContext ctx{DT_INI, DT_FIN, 0};
  WriteReg(r1001_, ctx);
  if (r1001_.IND_MOV != TFiscIndMov::imComDados) return;
  WriteTree(r1001_.Registro1010, ctx, [&](const TRegistro1010& r) { WriteTree(r.Registro1011, ctx); });
  WriteTree(r1001_.Registro1020, ctx);
  WriteTree(r1001_.Registro1050, ctx);
  // The PIS and COFINS twins: a credit control with its documents, each
  // with its apportionment when its CST calls for one; a late contribution
  // with its details and the credits used against it.
  auto creditos = [&](const auto& controles, auto documentos, auto cst, auto rateio) {
    WriteTree(controles, ctx, [&](const auto& r) {
      WriteTree(r.*documentos, ctx, [&](const auto& d) {
        if (!ComRateio(d.*cst)) return;
        WriteReg(d.*rateio, ctx);
        AddCount(std::remove_cvref_t<decltype(d.*rateio)>::kCodigo, 1);
      });
    });
  };
  auto contribuicoes = [&](const auto& lista, auto detalhes, auto creditos_usados) {
    WriteTree(lista, ctx, [&](const auto& r) {
      WriteTree(r.*detalhes, ctx);
      WriteTree(r.*creditos_usados, ctx);
    });
  };
  creditos(r1001_.Registro1100, &TRegistro1100::Registro1101, &TRegistro1101::CST_PIS, &TRegistro1101::Registro1102);
  contribuicoes(r1001_.Registro1200, &TRegistro1200::Registro1210, &TRegistro1200::Registro1220);
  WriteTree(r1001_.Registro1300, ctx);
  creditos(r1001_.Registro1500, &TRegistro1500::Registro1501, &TRegistro1501::CST_COFINS, &TRegistro1501::Registro1502);
  contribuicoes(r1001_.Registro1600, &TRegistro1600::Registro1610, &TRegistro1600::Registro1620);
  WriteTree(r1001_.Registro1700, ctx);
  WriteTree(r1001_.Registro1800, ctx, [&](const TRegistro1800& r) { WriteTree(r.Registro1809, ctx); });
  WriteTree(r1001_.Registro1900, ctx);
}

void TBloco_1::LimpaRegistros() {
  r1001_ = TRegistro1001{};
  Conteudo.clear();
  ResetCounts();
}

}  // namespace quinvo::sped::contribuicoes
