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

TRegistroC010& TBloco_C::LastC010(const char*) { return LastByIndex(c001_.RegistroC010); }

TRegistroC100& TBloco_C::LastC100(const char* codigo) { return LastByIndex(LastC010(codigo).RegistroC100); }

TRegistroC100* TBloco_C::RegistroC100New() { return LastC010("C100").RegistroC100.New(); }

void TBloco_C::WriteRegistroC001() {
  if (!opened_) {
    WriteReg(c001_, Ctx());
    opened_ = true;
  }
  if (c001_.IND_MOV != TFiscIndMov::imComDados) return;
  // A block marked with data reaches its establishments by position: with
  // none, the list's index error (the opening line is already written).
  if (c001_.RegistroC010.Empty()) LastByIndex(c001_.RegistroC010);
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
  WriteConsolidations(c010, ctx);
  WriteRetail(c010, ctx);
  WriteUtilities(c010, ctx);
}

namespace {

// A list directly under C010: written with its children, counted, then freed.
template <class R, class Children>
void WriteAndFree(TBlocoSped& b, RegisterList<R>& list, const LineContext& ctx, Children children) {
  for (const auto& r : list) {
    b.WriteReg(*r, ctx);
    children(*r);
  }
  if (!list.Empty()) b.AddCount(R::kCodigo, static_cast<int>(list.Count()));
  list.Clear();
}

}  // namespace

void TBloco_C::WriteConsolidations(TRegistroC010& c010, const LineContext& ctx) {
  WriteAndFree(*this, c010.RegistroC180, ctx, [&](const TRegistroC180& r) {
    WriteList(*this, r.RegistroC181, ctx);
    WriteList(*this, r.RegistroC185, ctx);
    WriteList(*this, r.RegistroC188, ctx);
  });
  WriteAndFree(*this, c010.RegistroC190, ctx, [&](const TRegistroC190& r) {
    WriteList(*this, r.RegistroC191, ctx);
    WriteList(*this, r.RegistroC195, ctx);
    WriteList(*this, r.RegistroC198, ctx);
    WriteList(*this, r.RegistroC199, ctx);
  });
}

namespace {

// The five optional values of a fiscal-printer detail, in line order.
std::array<const TSpedVariant*, 5> Opcionais(const TRegistroC481& r) {
  return {&r.VL_BC_PIS, &r.ALIQ_PIS, &r.QUANT_BC_PIS, &r.ALIQ_PIS_QUANT, &r.VL_PIS};
}
std::array<const TSpedVariant*, 5> Opcionais(const TRegistroC485& r) {
  return {&r.VL_BC_COFINS, &r.ALIQ_COFINS, &r.QUANT_BC_COFINS, &r.ALIQ_COFINS_QUANT, &r.VL_COFINS};
}
std::array<const TSpedVariant*, 5> Opcionais(const TRegistroC491& r) {
  return {&r.VL_BC_PIS, &r.ALIQ_PIS, &r.QUANT_BC_PIS, &r.ALIQ_PIS_QUANT, &r.VL_PIS};
}
std::array<const TSpedVariant*, 5> Opcionais(const TRegistroC495& r) {
  return {&r.VL_BC_COFINS, &r.ALIQ_COFINS, &r.QUANT_BC_COFINS, &r.ALIQ_COFINS_QUANT, &r.VL_COFINS};
}

}  // namespace

// Without a handler the five values are empty only when unassigned; with
// one, a value is empty when its flag is set and it is zero. The flags start
// false once a list and are not reset between its registers.
template <class View, class R, class Handler>
void TBloco_C::WriteDetails(const RegisterList<R>& list, const Handler& handler,
                            const std::array<const char*, 5>& campos, const LineContext& ctx) {
  if (!handler) {
    WriteList(*this, list, ctx);
    return;
  }
  const RowTable& rows = View::Rows();
  bool nulo[5] = {false, false, false, false, false};
  for (const auto& r : list) {
    handler(*r, nulo[0], nulo[1], nulo[2], nulo[3], nulo[4]);
    auto values = View::Values(*r);
    const auto opcionais = Opcionais(*r);
    for (size_t i = 0; i < campos.size(); ++i) {
      const double d = SpedVariantAsNumber(*opcionais[i]);  // a Null cannot be read as a number
      values[rows.Index(campos[i])] = nulo[i] && d == 0 ? FieldValue{} : FieldValue{d};
    }
    WriteLine(rows, values, ctx);
  }
  if (!list.Empty()) AddCount(R::kCodigo, static_cast<int>(list.Count()));
}

void TBloco_C::WriteRetail(TRegistroC010& c010, const LineContext& ctx) {
  WriteAndFree(*this, c010.RegistroC380, ctx, [&](const TRegistroC380& r) {
    WriteList(*this, r.RegistroC381, ctx);
    WriteList(*this, r.RegistroC385, ctx);
  });
  WriteAndFree(*this, c010.RegistroC395, ctx, [&](const TRegistroC395& r) { WriteList(*this, r.RegistroC396, ctx); });
  constexpr std::array<const char*, 5> kPis = {"VL_BC_PIS", "ALIQ_PIS", "QUANT_BC_PIS", "ALIQ_PIS_QUANT", "VL_PIS"};
  constexpr std::array<const char*, 5> kCofins = {"VL_BC_COFINS", "ALIQ_COFINS", "QUANT_BC_COFINS",
                                                  "ALIQ_COFINS_QUANT", "VL_COFINS"};
  WriteAndFree(*this, c010.RegistroC400, ctx, [&](const TRegistroC400& r) {
    for (const auto& z : r.RegistroC405) {
      WriteReg(*z, ctx);
      WriteDetails<TRegistroC481Tratado>(z->RegistroC481, OnBeforeWriteRegistroC481, kPis, ctx);
      WriteDetails<TRegistroC485Tratado>(z->RegistroC485, OnBeforeWriteRegistroC485, kCofins, ctx);
    }
    if (!r.RegistroC405.Empty()) AddCount("C405", static_cast<int>(r.RegistroC405.Count()));
    WriteList(*this, r.RegistroC489, ctx);
  });
  WriteAndFree(*this, c010.RegistroC490, ctx, [&](const TRegistroC490& r) {
    WriteDetails<TRegistroC491Tratado>(r.RegistroC491, OnBeforeWriteRegistroC491, kPis, ctx);
    WriteDetails<TRegistroC495Tratado>(r.RegistroC495, OnBeforeWriteRegistroC495, kCofins, ctx);
    WriteList(*this, r.RegistroC499, ctx);
  });
}

void TBloco_C::WriteUtilities(TRegistroC010& c010, const LineContext& ctx) {
  WriteAndFree(*this, c010.RegistroC500, ctx, [&](const TRegistroC500& r) {
    WriteList(*this, r.RegistroC501, ctx);
    WriteList(*this, r.RegistroC505, ctx);
    WriteList(*this, r.RegistroC509, ctx);
  });
  WriteAndFree(*this, c010.RegistroC600, ctx, [&](const TRegistroC600& r) {
    WriteList(*this, r.RegistroC601, ctx);
    WriteList(*this, r.RegistroC605, ctx);
    WriteList(*this, r.RegistroC609, ctx);
  });
  // The CF-e SAT summaries exist from May 2015 on.
  if (DT_INI < Date{2015, 5, 1}) return;
  const RowTable& rows = TRegistroC870::Rows();
  const RowTable& rows880 = TRegistroC880::Rows();
  // The Variants read as numbers, in the row table's order of the names.
  auto numeros = [](const RowTable& t, std::vector<FieldValue>& values,
                    std::initializer_list<std::pair<const char*, const TSpedVariant*>> campos) {
    for (const auto& [nome, v] : campos) values[t.Index(nome)] = SpedVariantAsNumber(*v);
  };
  WriteAndFree(*this, c010.RegistroC860, ctx, [&](const TRegistroC860& r) {
    for (const auto& item : r.RegistroC870) {
      auto values = item->Values();
      numeros(rows, values,
              {{"VL_ITEM", &item->VL_ITEM}, {"VL_DESC", &item->VL_DESC}, {"VL_BC_PIS", &item->VL_BC_PIS},
               {"ALIQ_PIS", &item->ALIQ_PIS}, {"VL_PIS", &item->VL_PIS}, {"VL_BC_COFINS", &item->VL_BC_COFINS},
               {"ALIQ_COFINS", &item->ALIQ_COFINS}, {"VL_COFINS", &item->VL_COFINS}});
      // A zero rate under CST 05 (rate of the tax substitution) is empty.
      if (item->CST_PIS == TFiscCstPis::stpisValorAliquotaPorST && std::get<double>(values[rows.Index("ALIQ_PIS")]) == 0)
        values[rows.Index("ALIQ_PIS")] = std::monostate{};
      if (item->CST_COFINS == TFiscCstCofins::stcofinsValorAliquotaPorST &&
          std::get<double>(values[rows.Index("ALIQ_COFINS")]) == 0)
        values[rows.Index("ALIQ_COFINS")] = std::monostate{};
      WriteLine(rows, values, ctx);
    }
    if (!r.RegistroC870.Empty()) AddCount("C870", static_cast<int>(r.RegistroC870.Count()));
    for (const auto& item : r.RegistroC880) {
      auto values = item->Values();
      numeros(rows880, values,
              {{"VL_ITEM", &item->VL_ITEM}, {"QUANT_BC_PIS", &item->QUANT_BC_PIS},
               {"ALIQ_PIS_QUANT", &item->ALIQ_PIS_QUANT}, {"VL_PIS", &item->VL_PIS},
               {"QUANT_BC_COFINS", &item->QUANT_BC_COFINS}, {"ALIQ_COFINS_QUANT", &item->ALIQ_COFINS_QUANT},
               {"VL_COFINS", &item->VL_COFINS}});
      WriteLine(rows880, values, ctx);
    }
    if (!r.RegistroC880.Empty()) AddCount("C880", static_cast<int>(r.RegistroC880.Count()));
    WriteList(*this, r.RegistroC890, ctx);
  });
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
  // The item's PIS and COFINS are required amounts, read as numbers: an
  // unassigned one counts as 0, a number held as text is converted, and a
  // Null or other text stops the writing with the conversion error.
  const RowTable& itens = TRegistroC170::Rows();
  for (const auto& item : r.RegistroC170) {
    auto values = item->Values();
    values[itens.Index("VL_PIS")] = SpedVariantAsNumber(item->VL_PIS);
    values[itens.Index("VL_COFINS")] = SpedVariantAsNumber(item->VL_COFINS);
    WriteLine(itens, values, ctx);
  }
  if (!r.RegistroC170.Empty()) AddCount("C170", static_cast<int>(r.RegistroC170.Count()));
  WriteList(*this, r.RegistroC175, ctx);
}

void TBloco_C::LimpaRegistros() {
  c001_ = TRegistroC001{};
  opened_ = false;
  Conteudo.clear();
  ResetCounts();
}

void TBloco_C::AppendChildEntries(std::vector<Entry9900>& out) const {
  AppendEntries(out, {"C010", "C100", "C110", "C111", "C120", "C170", "C175", "C180", "C181", "C185", "C188", "C190",
                      "C191", "C195", "C198", "C199", "C380", "C381", "C385", "C395", "C396", "C400", "C405", "C481",
                      "C485", "C489", "C490", "C491", "C495", "C499", "C500", "C501", "C505", "C509", "C600", "C601",
                      "C605", "C609", "C860", "C870", "C880", "C890"});
}

}  // namespace quinvo::sped::contribuicoes
