/*
 * Writes the block M tree and finds revenue records by key. WriteRegistroM001 takes version and
 * taxpayer kind from Bloco_0, writes M001, and runs one template, WriteSide, first over the PIS
 * members and then over the COFINS ones. The template tells the two apart at compile time by which
 * child lists a record has, so both sides keep the same order of lines. AppendChildEntries names
 * the same registers for the 9900 entries.
 */
#include "sped/contribuicoes/block_m.h"

namespace quinvo::sped::contribuicoes {

namespace {

// Scans in insertion order and returns the first match, or null. The record stays owned by the
// list, yet the pointer is not const, so a caller can change it even though the search methods are
// const.
template <class List, class Pred>
typename List::value_type* FirstOf(const List& list, Pred pred) {
  for (const auto& r : list)
    if (pred(*r)) return r.get();
  return nullptr;
}

}  // namespace

TRegistroM400* TRegistroM001::LocalizaRegistroM400(TFiscCstPis ACST_PIS, const std::string& ACOD_CTA,
                                                   const std::string& ADESC_COMPL) const {
  return FirstOf(RegistroM400, [&](const TRegistroM400& r) {
    return r.CST_PIS == ACST_PIS && r.COD_CTA == ACOD_CTA && r.DESC_COMPL == ADESC_COMPL;
  });
}

TRegistroM800* TRegistroM001::LocalizaRegistroM800(TFiscCstCofins ACST_COFINS, const std::string& ACOD_CTA,
                                                   const std::string& ADESC_COMPL) const {
  return FirstOf(RegistroM800, [&](const TRegistroM800& r) {
    return r.CST_COFINS == ACST_COFINS && r.COD_CTA == ACOD_CTA && r.DESC_COMPL == ADESC_COMPL;
  });
}

// Searches just the children of this M400; an equal M410 under another M400 is not found.
TRegistroM410* TRegistroM400::LocalizaRegistroM410(const std::string& ANAT_REC, const std::string& ACOD_CTA,
                                                   const std::string& ADESC_COMPL) const {
  return FirstOf(RegistroM410, [&](const TRegistroM410& r) {
    return r.NAT_REC == ANAT_REC && r.COD_CTA == ACOD_CTA && r.DESC_COMPL == ADESC_COMPL;
  });
}

TRegistroM810* TRegistroM800::LocalizaRegistroM810(const std::string& ANAT_REC, const std::string& ACOD_CTA,
                                                   const std::string& ADESC_COMPL) const {
  return FirstOf(RegistroM810, [&](const TRegistroM810& r) {
    return r.NAT_REC == ANAT_REC && r.COD_CTA == ACOD_CTA && r.DESC_COMPL == ADESC_COMPL;
  });
}

// Built anew for each write, so COD_VER must be set in block 0 before that. With no Bloco_0 the
// version falls back to vlVersao100.
LineContext TBloco_M::Ctx() const {
  return Context(DT_INI, DT_FIN, Bloco_0 ? Bloco_0->Registro0000().COD_VER : TFiscCodVer::vlVersao100);
}

// False when Bloco_0 is null, which leaves M211 and M611 out.
bool TBloco_M::Cooperativa() const {
  return Bloco_0 && Bloco_0->Registro0000().IND_NAT_PJ == TFiscIndNatPJ::indNatPJSocCooperativa;
}

namespace {

// One side of the assessment (PIS or COFINS): credits, contribution,
// deferred amounts and revenues without contribution.
template <class Credits, class Contribution, class Deferred, class Revenues>
void WriteSide(TBlocoSped& b, const Credits& credits, const Contribution& contribution, const char* contribution_code,
               const Deferred& deferred, const Revenues& revenues, bool cooperativa, const LineContext& ctx,
               const TRegistroM350* folha) {
  for (const auto& c : credits) {
    b.WriteReg(*c, ctx);
    // Picks the PIS or COFINS branch by member name: M100 has RegistroM105, M500 does not.
    // Renaming that member would send M100 into the other branch, which then fails to compile.
    if constexpr (requires { c->RegistroM105; }) {
      WriteList(b, c->RegistroM105, ctx);
      for (const auto& a : c->RegistroM110) {
        b.WriteReg(*a, ctx);
        WriteList(b, a->RegistroM115, ctx);
      }
      if (!c->RegistroM110.Empty()) b.AddCount("M110", static_cast<int>(c->RegistroM110.Count()));
    } else {
      WriteList(b, c->RegistroM505, ctx);
      for (const auto& a : c->RegistroM510) {
        b.WriteReg(*a, ctx);
        WriteList(b, a->RegistroM515, ctx);
      }
      if (!c->RegistroM510.Empty()) b.AddCount("M510", static_cast<int>(c->RegistroM510.Count()));
    }
  }
  // The code, M100 or M500, comes from the record type itself.
  if (!credits.Empty()) b.AddCount(Credits::value_type::kCodigo, static_cast<int>(credits.Count()));

  b.WriteReg(contribution, ctx);  // always present: written even when all zero
  b.AddCount(contribution_code, 1);
  auto detail = [&](const auto& list, auto children) { b.WriteTree(list, ctx, children); };
  if constexpr (requires { contribution.RegistroM205; }) {
    WriteList(b, contribution.RegistroM205, ctx);
    detail(contribution.RegistroM210, [&](const TRegistroM210& r) {
      // M211 is a plain member of M210, so a cooperative gets one per M210 even if nobody filled
      // it: three M210 give three M211.
      if (cooperativa) {
        b.WriteReg(r.RegistroM211, ctx);
        b.AddCount("M211", 1);
      }
      WriteList(b, r.RegistroM215, ctx);
      detail(r.RegistroM220, [&](const TRegistroM220& a) { WriteList(b, a.RegistroM225, ctx); });
      WriteList(b, r.RegistroM230, ctx);
    });
  } else {
    WriteList(b, contribution.RegistroM605, ctx);
    detail(contribution.RegistroM610, [&](const TRegistroM610& r) {
      if (cooperativa) {
        b.WriteReg(r.RegistroM611, ctx);
        b.AddCount("M611", 1);
      }
      WriteList(b, r.RegistroM615, ctx);
      detail(r.RegistroM620, [&](const TRegistroM620& a) { WriteList(b, a.RegistroM625, ctx); });
      WriteList(b, r.RegistroM630, ctx);
    });
  }
  WriteList(b, deferred, ctx);
  // PIS on payroll only when there is a payroll.
  if (folha && folha->VL_TOT_FOL > 0) {
    // VL_TOT_FOL alone decides: with 0 there, the other M350 fields are ignored.
    b.WriteReg(*folha, ctx);
    b.AddCount("M350", 1);
  }
  detail(revenues, [&](const auto& r) {
    if constexpr (requires { r.RegistroM410; }) WriteList(b, r.RegistroM410, ctx);
    else WriteList(b, r.RegistroM810, ctx);
  });
}

}  // namespace

void TBloco_M::WriteRegistroM001() {
  const LineContext ctx = Ctx();
  WriteReg(m001_, ctx);
  // Without data the block holds just M001 from here, whatever records were added.
  if (m001_.IND_MOV != TFiscIndMov::imComDados) return;
  const bool coop = Cooperativa();
  WriteSide(*this, m001_.RegistroM100, m001_.RegistroM200, "M200", m001_.RegistroM300, m001_.RegistroM400, coop, ctx,
            &m001_.RegistroM350);
  // M350 exists on the PIS side alone, hence the null.
  WriteSide(*this, m001_.RegistroM500, m001_.RegistroM600, "M600", m001_.RegistroM700, m001_.RegistroM800, coop, ctx,
            nullptr);
}

// Bloco_0 is kept, so the object can be refilled without linking it again.
void TBloco_M::LimpaRegistros() {
  m001_ = TRegistroM001{};
  Conteudo.clear();
  ResetCounts();
}

// A register added to WriteSide needs its code here too, or it gets no 9900 entry from this block.
void TBloco_M::AppendChildEntries(std::vector<Entry9900>& out) const {
  AppendEntries(out, {"M100", "M105", "M110", "M115", "M200", "M205", "M210", "M211", "M215", "M220", "M225", "M230",
                      "M300", "M350", "M400", "M410", "M500", "M505", "M510", "M515", "M600", "M605", "M610", "M611",
                      "M615", "M620", "M625", "M630", "M700", "M800", "M810"});
}

}  // namespace quinvo::sped::contribuicoes
