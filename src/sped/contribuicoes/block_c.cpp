#include "sped/contribuicoes/block_c.h"

#include "sped/txt/sped_base.h"

namespace quinvo::sped::contribuicoes {

namespace {

bool Cancelled(TFiscCodSit s) {
  return s == TFiscCodSit::sdfCancelado || s == TFiscCodSit::sdfExtCancelado || s == TFiscCodSit::sdfDenegado ||
         s == TFiscCodSit::sdfInutilizado;
}

constexpr const char* kC100Amounts[] = {"VL_DOC",    "VL_DESC",      "VL_ABAT_NT", "VL_MERC",   "VL_FRT",
                                        "VL_SEG",    "VL_OUT_DA",    "VL_BC_ICMS", "VL_ICMS",   "VL_BC_ICMS_ST",
                                        "VL_ICMS_ST", "VL_IPI",      "VL_PIS",     "VL_COFINS", "VL_PIS_ST",
                                        "VL_COFINS_ST"};

}  // namespace

LineContext TBloco_C::Ctx() const {
  return Context(DT_INI, DT_FIN, CodVer ? *CodVer : TFiscCodVer::vlVersao100);
}

TRegistroC010& TBloco_C::LastC010(const char* codigo) {
  if (c001_.RegistroC010.Empty()) NoParent(codigo, "C010");
  return *c001_.RegistroC010.Last();
}

TRegistroC100& TBloco_C::LastC100(const char* codigo) {
  auto& c010 = LastC010("C100");
  if (c010.RegistroC100.Empty()) NoParent(codigo, "C100");
  return *c010.RegistroC100.Last();
}

TRegistroC100* TBloco_C::RegistroC100New() { return LastC010("C100").RegistroC100.New(); }

void TBloco_C::WriteRegistroC001() {
  if (!opened_) {
    WriteReg(c001_, Ctx());
    opened_ = true;
  }
  if (c001_.IND_MOV != TFiscIndMov::imComDados) return;
  WriteInPasses(
      *this, c001_.RegistroC010,
      [this](TRegistroC010& c010) {
        Check(SpedValidarCNPJ(c010.CNPJ),
              FormatMsg("(C-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {c010.CNPJ}));
        WriteReg(c010, Ctx());
      },
      [this](TRegistroC010& c010) { WriteChildren(c010); });
}

void TBloco_C::WriteChildren(TRegistroC010& c010) {
  const LineContext ctx = Ctx();
  for (const auto& r : c010.RegistroC100) WriteC100(*r, ctx);
  if (!c010.RegistroC100.Empty()) AddCount("C100", static_cast<int>(c010.RegistroC100.Count()));
  c010.RegistroC100.Clear();  // written documents are freed: the next pass writes only new ones
}

void TBloco_C::WriteC100(const TRegistroC100& r, const LineContext& ctx) {
  auto values = r.Values();
  if (Cancelled(r.COD_SIT)) {
    const auto& rows = TRegistroC100::Rows();
    for (const char* f : {"COD_PART", "DT_DOC", "DT_E_S"}) values[rows.Index(f)] = std::monostate{};
    values[rows.Index("IND_PGTO")] = std::string();
    values[rows.Index("IND_FRT")] = std::string();
    for (const char* f : kC100Amounts) values[rows.Index(f)] = std::monostate{};
    if (r.COD_SIT == TFiscCodSit::sdfInutilizado) values[rows.Index("CHV_NFE")] = std::string();
  }
  WriteLine(TRegistroC100::Rows(), values, ctx);
  WriteList(*this, r.RegistroC110, ctx);
  WriteList(*this, r.RegistroC111, ctx);
  WriteList(*this, r.RegistroC120, ctx);
  WriteList(*this, r.RegistroC170, ctx);
  WriteList(*this, r.RegistroC175, ctx);
}

void TBloco_C::LimpaRegistros() {
  c001_ = TRegistroC001{};
  opened_ = false;
  Conteudo.clear();
  ResetCounts();
}

void TBloco_C::AppendChildEntries(std::vector<Entry9900>& out) const {
  AppendEntries(out, {"C010", "C100", "C110", "C111", "C120", "C170", "C175"});
}

}  // namespace quinvo::sped::contribuicoes
