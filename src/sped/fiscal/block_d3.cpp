// Block D of the ICMS/IPI file: passenger tickets (D300, D350), daily
// movement summaries (D400), communication documents and their
// consolidations (D500, D600, D695) and the electronic communication invoice
// (D700, D750).
#include <algorithm>
#include <cctype>

#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

// Amounts of D500 written empty when zero on a cancelled, denied or voided
// document.
constexpr const char* kD500Amounts[] = {"VL_DOC", "VL_DESC", "VL_SERV",    "VL_SERV_NT",
                                        "VL_TERC", "VL_DA",  "VL_BC_ICMS", "VL_ICMS"};

// LineContext::CodVer is an integer, so the enumerators are converted once for comparison. The
// first is the layout where D700 and D750 begin, the second the one where some of their fields
// change form.
constexpr int kVersao116 = static_cast<int>(TFiscVersaoLeiauteSPEDFiscal::vlVersao116);
constexpr int kVersao118 = static_cast<int>(TFiscVersaoLeiauteSPEDFiscal::vlVersao118);

}  // namespace

// The nested callbacks mirror the register hierarchy, so a parent's children are out before its
// next sibling. A D355 with two D365, each with one D370, gives D355, its D360 lines, D365, D370,
// D365, D370, then the D390 lines.
void TBloco_D::WritePassengers(const LineContext& ctx) {
  TRegistroD001& d = *d001_;
  WriteTree(d.RegistroD300, ctx, [&](const TRegistroD300& r) {
    WriteTree(r.RegistroD301, ctx);
    WriteTree(r.RegistroD310, ctx);
  });
  WriteTree(d.RegistroD350, ctx, [&](const TRegistroD350& r) {
    WriteTree(r.RegistroD355, ctx, [&](const TRegistroD355& z) {
      WriteTree(z.RegistroD360, ctx);
      WriteTree(z.RegistroD365, ctx, [&](const TRegistroD365& t) { WriteTree(t.RegistroD370, ctx); });
      WriteTree(z.RegistroD390, ctx);
    });
  });
  WriteTree(d.RegistroD400, ctx, [&](const TRegistroD400& r) {
    WriteTree(r.RegistroD410, ctx, [&](const TRegistroD410& t) { WriteTree(t.RegistroD411, ctx); });
    WriteTree(r.RegistroD420, ctx);
  });
}

// D500 is looped by hand because its row may need changes before it becomes a line; the loop
// therefore does its own counting afterwards. The consolidations come last and depend on the
// profile in block 0.
void TBloco_D::WriteCommunication(const LineContext& ctx) {
  TRegistroD001& d = *d001_;
  const RowTable& rows = TRegistroD500::Rows();
  for (const auto& doc : d.RegistroD500) {
    const TRegistroD500& r = *doc;
    auto values = r.Values();
    if (Cancelado(r.COD_SIT))
      for (const char* n : kD500Amounts) EmptyWhenZero(values, rows, n);
    WriteLine(rows, values, ctx);
    // The empty callback is there because D510 has no child registers, while its three events
    // still have to be passed on.
    WriteTreeHooked(r.RegistroD510, ctx,
        TWriteEventsRef{OnBeforeWriteRegistroD510, OnWriteRegistroD510, OnAfterWriteRegistroD510}, [](const auto&) {});
    WriteTree(r.RegistroD530, ctx);
    WriteTree(r.RegistroD590, ctx);
  }
  // Counted before the profile test, so the D500 total is already recorded if a consolidation is
  // refused below.
  AddCount("D500", static_cast<int>(d.RegistroD500.Count()));

  // Consolidations are not part of profile A: the file stops.
  const bool perfil_a = Bloco_0 && Bloco_0->Registro0000().IND_PERFIL == TFiscIndPerfil::pfPerfilA;
  // Throws when the list has items and the profile is A; an empty list passes under any profile.
  // Without a Bloco_0 the profile is unknown, perfil_a is false and nothing is refused. The D600
  // test runs before the first D600 line but after all D500 lines.
  auto refuse = [&](bool has, const char* codigo) {
    if (has && perfil_a)
      throw EFiscSPEDFiscalException(std::string("O Registro") + codigo +
                                     ", não deve ser gerado em movimentações de entrada nem saída, no PerfilA");
  };
  refuse(!d.RegistroD600.Empty(), "D600");
  WriteTree(d.RegistroD600, ctx, [&](const TRegistroD600& r) {
    refuse(!r.RegistroD610.Empty(), "D610");
    WriteTree(r.RegistroD610, ctx);
    refuse(!r.RegistroD690.Empty(), "D690");
    WriteTree(r.RegistroD690, ctx);
  });
  WriteTree(d.RegistroD695, ctx, [&](const TRegistroD695& r) {
    WriteTree(r.RegistroD696, ctx, [&](const TRegistroD696& t) { WriteTree(t.RegistroD697, ctx); });
  });
}

// D700 and D750 exist from layout 017 on; before it their lists are kept
// unwritten. Once written they are emptied.
void TBloco_D::WriteInvoices(const LineContext& ctx) {
  if (ctx.CodVer < kVersao116) return;
  TRegistroD001& d = *d001_;
  // From this layout on FIN_DOCe gets a default and zero PIS and COFINS amounts of D750 are
  // emptied. In layout 017 and 018 these fields keep what Values gives.
  const bool desde_019 = ctx.CodVer >= kVersao118;
  const RowTable& rows = TRegistroD700::Rows();
  for (const auto& doc : d.RegistroD700) {
    const TRegistroD700& r = *doc;
    std::string modelo = r.COD_MOD;
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char can hold for accented bytes. The message below still quotes the model as it was
    // entered.
    std::transform(modelo.begin(), modelo.end(), modelo.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    Check(modelo == "62", FormatMsg("Registro D700: O código do modelo \"%s\" não está na lista de valores válidos "
                                    "\"%s\"!",
                                    {r.COD_MOD, "[62]"}));
    // Two situations satisfy this check, regular and special regime, so there is no emptying of
    // amounts for cancelled documents as in D500.
    Check(r.COD_SIT == TFiscCodSit::sdRegular || r.COD_SIT == TFiscCodSit::sdRegimeEspecNEsp,
          FormatMsg("Registro D700: O código da situação do documento fiscal \"%s\" não está na lista de valores "
                    "válidos \"%s\"!",
                    {CodSitToStr(r.COD_SIT), "[00, 08]"}));
    auto values = r.Values();
    if (desde_019) {
      // One-character fields: an undefined purpose is written "0".
      std::string fin = FinEmissaoFaturaEletronicaToStr(r.FIN_DOCe);
      // The conversion gives an empty text for ordinal 0 and "0", "3" and "4" for 1 to 3. Ordinals
      // 0 and 1 are thus both written "0", and ordinal 2 is written "3". An ordinal outside that
      // range throws before the line is written.
      values[rows.Index("FIN_DOCe")] = fin.empty() ? std::string("0") : fin.substr(0, 1);
    }
    WriteLine(rows, values, ctx);
    WriteTree(r.RegistroD730, ctx, [&](const TRegistroD730& t) { WriteTree(t.RegistroD731, ctx); });
    WriteTree(r.RegistroD735, ctx, [&](const TRegistroD735& t) { WriteTree(t.RegistroD737, ctx); });
  }
  // The count must be taken before the list is cleared, or it would be zero. If a document throws
  // in the loop, neither step runs and the list stays filled.
  AddCount("D700", static_cast<int>(d.RegistroD700.Count()));
  d.RegistroD700.Clear();

  const RowTable& rows750 = TRegistroD750::Rows();
  for (const auto& doc : d.RegistroD750) {
    auto values = doc->Values();
    // Just these two amounts are emptied; other zero amounts of D750 keep their normal form.
    if (desde_019)
      for (const char* n : {"VL_PIS", "VL_COFINS"}) EmptyWhenZero(values, rows750, n);
    WriteLine(rows750, values, ctx);
    WriteTree(doc->RegistroD760, ctx, [&](const TRegistroD760& t) { WriteTree(t.RegistroD761, ctx); });
  }
  // Same order as for D700: count first, then clear. A second call on the same block would find
  // both lists empty.
  AddCount("D750", static_cast<int>(d.RegistroD750.Count()));
  d.RegistroD750.Clear();
}

}  // namespace quinvo::sped::fiscal
