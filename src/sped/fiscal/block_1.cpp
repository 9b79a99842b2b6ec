/*
 * Writes block 1 from the register tree held in r_, one line per register, each parent followed at
 * once by its own children. The opening line goes out first, and the rest follows if IND_MOV marks
 * the block as holding data. Nested WriteTree calls carry most of the tree, while 1400 and 1700
 * have loops of their own because they need a substituted value or number checks. Entries then
 * lists the register codes whose totals are reported.
 */
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

// A document number: not empty after trimming and digits only.
bool Numero(const std::string& s) {
  // Outer blanks are trimmed first, so " 123 " passes, while "12-3", "1 2" and a blank text fail.
  std::string t = TrimText(s);
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

void TBloco_1::LimpaRegistros() { Renew(r_); }

void TBloco_1::WriteRegistroX001() {
  const LineContext ctx = Ctx();
  WriteReg(*r_, ctx);
  if (r_->IND_MOV != TFiscIndMov::imComDados) return;
  const TRegistro1001& r = *r_;
  WriteTree(r.Registro1010, ctx);
  WriteTree(r.Registro1100, ctx, [&](const TRegistro1100& a) {
    WriteTree(a.Registro1105, ctx, [&](const TRegistro1105& b) { WriteTree(b.Registro1110, ctx); });
  });
  WriteTree(r.Registro1200, ctx, [&](const TRegistro1200& a) { WriteTree(a.Registro1210, ctx); });
  WriteTree(r.Registro1250, ctx, [&](const TRegistro1250& a) { WriteTree(a.Registro1255, ctx); });
  WriteTree(r.Registro1300, ctx, [&](const TRegistro1300& a) {
    WriteTree(a.Registro1310, ctx, [&](const TRegistro1310& b) { WriteTree(b.Registro1320, ctx); });
  });
  WriteTree(r.Registro1350, ctx, [&](const TRegistro1350& a) {
    WriteTree(a.Registro1360, ctx);
    WriteTree(a.Registro1370, ctx);
  });
  WriteTree(r.Registro1390, ctx, [&](const TRegistro1390& a) { WriteTree(a.Registro1391, ctx); });
  // 1400: the item of the municipal share, or the item itself.
  const RowTable& rows1400 = TRegistro1400::Rows();
  for (const auto& a : r.Registro1400) {
    // The substitutions below go into this row of values and leave the register's own fields as
    // they were.
    auto values = a->Values();
    // With COD_ITEM_IPM blank and COD_ITEM "A10" the row carries "A10"; with COD_ITEM_IPM "77" it
    // carries "77".
    std::string item = TrimText(a->COD_ITEM_IPM);
    values[rows1400.Index("COD_ITEM_IPM")] = item.empty() ? TrimText(a->COD_ITEM) : item;
    values[rows1400.Index("MUN")] = TrimText(a->MUN);
    WriteLine(rows1400, values, ctx);
  }
  // The loop writes single lines instead of going through WriteTree, so the total is added by
  // hand.
  AddCount("1400", static_cast<int>(r.Registro1400.Count()));
  WriteTree(r.Registro1500, ctx, [&](const TRegistro1500& a) { WriteTree(a.Registro1510, ctx); });
  WriteTree(r.Registro1600, ctx);
  WriteTree(r.Registro1601, ctx);
  for (const auto& a : r.Registro1700) {
    // An empty number fails like a non-numeric one. The result of Check is not used here, so a
    // message by itself does not hold back the line.
    Check(Numero(a->NUM_DOC_INI),
          FormatMsg("(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Documento Inicial", {a->NUM_DOC_INI}));
    Check(Numero(a->NUM_DOC_FIN),
          FormatMsg("(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Documento Final", {a->NUM_DOC_FIN}));
    Check(Numero(a->NUM_AUT),
          FormatMsg("(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Número Autorização", {a->NUM_AUT}));
    WriteReg(*a, ctx);
    for (const auto& b : a->Registro1710) {
      Check(Numero(b->NUM_DOC_INI),
            FormatMsg("(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%s\" para Documento Inicial",
                      {b->NUM_DOC_INI}));
      Check(Numero(b->NUM_DOC_FIN),
            FormatMsg("(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%s\" para Documento Final",
                      {b->NUM_DOC_FIN}));
      WriteReg(*b, ctx);
    }
    // Called once per 1700 with that parent's children, so the total of 1710 builds up over the
    // loop.
    AddCount("1710", static_cast<int>(a->Registro1710.Count()));
  }
  AddCount("1700", static_cast<int>(r.Registro1700.Count()));
  WriteTree(r.Registro1800, ctx);
  WriteTree(r.Registro1900, ctx, [&](const TRegistro1900& a) {
    WriteTree(a.Registro1910, ctx, [&](const TRegistro1910& b) {
      WriteTree(b.Registro1920, ctx, [&](const TRegistro1920& c) {
        WriteTree(c.Registro1921, ctx, [&](const TRegistro1921& e) {
          // 1922 and 1923 belong to 1921, whereas 1925 and 1926 below hang from 1920 and follow
          // after the last 1921.
          WriteTree(e.Registro1922, ctx);
          WriteTree(e.Registro1923, ctx);
        });
        WriteTree(c.Registro1925, ctx);
        WriteTree(c.Registro1926, ctx);
      });
    });
  });
  // The three Pernambuco forms, from layout 013.
  if (ctx.CodVer >= 12 && Bloco_0 && Bloco_0->Registro0000().UF == "PE") {
    // CodVer runs one below the layout number, so 12 stands for layout 013. Without block 0, or
    // with another UF, these lists stay out even when filled.
    WriteTree(r.Registro1960, ctx);
    WriteTree(r.Registro1970, ctx, [&](const TRegistro1970& a) { WriteTree(a.Registro1975, ctx); });
    WriteTree(r.Registro1980, ctx);
  }
}

void TBloco_1::Entries(std::vector<Entry9900>& out) const {
  // A register added to the writer needs its code here too, or this method gives no entry for it.
  AppendEntries(out, {"1010", "1100", "1105", "1110", "1200", "1210", "1250", "1255", "1300", "1310", "1320", "1350",
                      "1360", "1370", "1390", "1391", "1400", "1500", "1510", "1600", "1601", "1700", "1710", "1800",
                      "1900", "1910", "1920", "1921", "1922", "1923", "1925", "1926", "1960", "1970", "1975", "1980"});
}

}  // namespace quinvo::sped::fiscal
