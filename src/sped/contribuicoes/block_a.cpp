#include "sped/contribuicoes/block_a.h"

namespace quinvo::sped::contribuicoes {

namespace {

constexpr const char* kA100Amounts[] = {"VL_DOC",       "VL_DESC",    "VL_BC_PIS",     "VL_PIS", "VL_BC_COFINS",
                                        "VL_COFINS",    "VL_PIS_RET", "VL_COFINS_RET", "VL_ISS"};

}  // namespace

// A child goes under the last parent there is; with none, the list's own
// index error, nothing appended.
TRegistroA010& TBloco_A::LastA010(const char*) { return LastByIndex(a001_.RegistroA010); }

TRegistroA100& TBloco_A::LastA100(const char*) { return LastByIndex(LastA010("A100").RegistroA100); }

TRegistroA100* TBloco_A::RegistroA100New() { return LastA010("A100").RegistroA100.New(); }

void TBloco_A::WriteRegistroA001() {
  const LineContext ctx{DT_INI, DT_FIN, 0};
  if (!opened_) {
    WriteReg(a001_, ctx);
    opened_ = true;
  }
  if (a001_.IND_MOV != TFiscIndMov::imComDados) return;
  WriteInPasses(
      *this, a001_.RegistroA010,
      [&](TRegistroA010& a010) {
        Check(SpedValidarCNPJ(a010.CNPJ),
              FormatMsg("(A-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {a010.CNPJ}));
        WriteReg(a010, ctx);
      },
      [this](TRegistroA010& a010) { WriteDocuments(a010); });
}

void TBloco_A::WriteDocuments(TRegistroA010& a010) {
  const LineContext ctx{DT_INI, DT_FIN, 0};
  for (const auto& r : a010.RegistroA100) {
    auto values = r->Values();
    if (r->COD_SIT == TFiscCodSit::sdfCancelado) {
      const auto& rows = TRegistroA100::Rows();
      values[rows.Index("CHV_NFSE")] = std::string();
      values[rows.Index("DT_DOC")] = std::monostate{};
      values[rows.Index("DT_EXE_SERV")] = std::monostate{};
      values[rows.Index("IND_PGTO")] = std::string();
      for (const char* f : kA100Amounts)  // a zero amount of a cancelled document is an empty field
        if (std::get<double>(values[rows.Index(f)]) == 0) values[rows.Index(f)] = std::monostate{};
    }
    WriteLine(TRegistroA100::Rows(), values, ctx);
    WriteList(*this, r->RegistroA110, ctx);
    WriteList(*this, r->RegistroA111, ctx);
    WriteList(*this, r->RegistroA120, ctx);
    WriteList(*this, r->RegistroA170, ctx);
  }
  if (!a010.RegistroA100.Empty()) AddCount("A100", static_cast<int>(a010.RegistroA100.Count()));
  a010.RegistroA100.Clear();  // a document is written once
}

void TBloco_A::LimpaRegistros() {
  a001_ = TRegistroA001{};
  opened_ = false;
  Conteudo.clear();
  ResetCounts();
}

}  // namespace quinvo::sped::contribuicoes
