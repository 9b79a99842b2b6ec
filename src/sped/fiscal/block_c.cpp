#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

bool Cancelado(TFiscCodSit s) {
  return s == TFiscCodSit::sdCancelado || s == TFiscCodSit::sdCanceladoExtemp ||
         s == TFiscCodSit::sdDoctoDenegado || s == TFiscCodSit::sdDoctoNumInutilizada;
}

// Amounts of C100 written empty when zero on a cancelled document.
constexpr const char* kC100Amounts[] = {"VL_DOC",     "VL_DESC", "VL_ABAT_NT",    "VL_MERC",    "VL_FRT",
                                        "VL_SEG",     "VL_OUT_DA", "VL_BC_ICMS",  "VL_ICMS",    "VL_BC_ICMS_ST",
                                        "VL_ICMS_ST", "VL_IPI"};
// Of those, the ones an NFC-e (model 65) writes empty when zero.
constexpr const char* kC100Amounts65[] = {"VL_BC_ICMS_ST", "VL_ICMS_ST", "VL_IPI"};

void EmptyWhenZero(std::vector<FieldValue>& values, const RowTable& rows, const char* name) {
  FieldValue& v = values[rows.Index(name)];
  if (auto* d = std::get_if<double>(&v); d && *d == 0) v = std::monostate{};
}

}  // namespace

void TBloco_C::LimpaRegistros() { Renew(c001_); }

TRegistroC100* TBloco_C::LastC100(const char* child) {
  TRegistroC100* p = c001_->RegistroC100.Last();
  if (!p) throw Exception(ParentMsg(child, "C100"));
  return p;
}

void TBloco_C::WriteRegistroX001() {
  const LineContext ctx = Ctx();
  if (QtdLin() == 0) WriteReg(*c001_, ctx);  // one C001 however many slices
  if (c001_->IND_MOV != TFiscIndMov::imComDados) return;
  WriteRegistroC100(ctx);
}

void TBloco_C::WriteRegistroC100(const LineContext& ctx) {
  const RowTable& rows = TRegistroC100::Rows();
  const RowTable& item_rows = TRegistroC170::Rows();
  // Percentages of PIS and COFINS: four decimals from 2012 on.
  const bool short_perc = DT_INI < Date{2012, 1, 1};
  for (const auto& doc : c001_->RegistroC100) {
    TRegistroC100& r = *doc;
    if (r.COD_MOD == "55" && r.COD_SIT != TFiscCodSit::sdDoctoNumInutilizada && TrimText(r.CHV_NFE).empty())
      Check(false, FormatMsg("(C-C100) Nota: %s\r\n         Série: %s\r\n         Emitida no dia: %s\r\n"
                             "         Modelo: %s\r\n         ChaveNF: %s\r\n",
                             {r.NUM_DOC, r.SER,
                              r.DT_DOC.Valid() ? (std::to_string(100 + r.DT_DOC.day).substr(1) + "/" +
                                                  std::to_string(100 + r.DT_DOC.month).substr(1) + "/" +
                                                  std::to_string(r.DT_DOC.year))
                                               : "",
                              r.COD_MOD, r.CHV_NFE}));
    const bool cancelado = Cancelado(r.COD_SIT);
    if (cancelado) {
      r.DT_DOC = Date{};
      r.DT_E_S = Date{};
      r.IND_FRT = TFiscIndFrt::tfNenhum;
      r.IND_PGTO = TFiscIndPgto::tpNenhum;
    }
    auto values = r.Values();
    if (cancelado)
      for (const char* n : kC100Amounts) EmptyWhenZero(values, rows, n);
    else if (r.COD_MOD == "65")
      for (const char* n : kC100Amounts65) EmptyWhenZero(values, rows, n);
    Add(BuildLine(*this, rows, values, ctx), true);
    for (const auto& item : r.RegistroC170) {
      auto iv = item->Values();
      if (short_perc) {
        for (const char* n : {"ALIQ_PIS_PERC", "ALIQ_COFINS_PERC"}) {
          FieldValue& v = iv[item_rows.Index(n)];
          double d = std::get<double>(v);
          if (d == 0) v = std::monostate{};
          else v = FormatByMask(d, "#0.00");
        }
      }
      Add(BuildLine(*this, item_rows, iv, ctx), true);
      SetQtdLin(QtdLin() + 1);
    }
    AddCount("C170", static_cast<int>(r.RegistroC170.Count()));
    for (const auto& t : r.RegistroC190) WriteReg(*t, ctx);
    AddCount("C190", static_cast<int>(r.RegistroC190.Count()));
    SetQtdLin(QtdLin() + 1);
  }
  AddCount("C100", static_cast<int>(c001_->RegistroC100.Count()));
  c001_->RegistroC100.Clear();
}

void TBloco_C::WriteRegistroX990() { WriteClose(TRegistroC990::Rows()); }

void TBloco_C::Entries(std::vector<Entry9900>& out) const { AppendEntries(out, {"C100", "C170", "C190"}); }

}  // namespace quinvo::sped::fiscal
