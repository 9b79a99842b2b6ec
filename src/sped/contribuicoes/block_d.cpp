/*
 * Turns the block's record tree into lines, in one pass from D001 down through the establishments,
 * and clears the block for the next generation. A document's line comes before the lines of its
 * details, and families follow one another in a fixed order, D100 to D600, within each D010. On
 * the way the CNPJ and the document models are checked and the counts by record type are added up.
 * The pass runs once until LimpaRegistros resets the block.
 */
#include "sped/contribuicoes/block_d.h"

#include "sped/txt/sped_base.h"

namespace quinvo::sped::contribuicoes {

namespace {

// The amounts of D100 that a cancelled, denied or voided document leaves
// empty when they are zero.
constexpr const char* kD100Amounts[] = {"VL_DOC", "VL_DESC", "VL_SERV", "VL_BC_ICMS", "VL_ICMS", "VL_NT"};

// A status other than these four returns false, and WriteD100 then keeps its zero amounts as
// zeros.
bool SemValores(TFiscCodSit s) {
  return s == TFiscCodSit::sdfCancelado || s == TFiscCodSit::sdfExtCancelado || s == TFiscCodSit::sdfDenegado ||
         s == TFiscCodSit::sdfInutilizado;
}

}  // namespace

// The empty test is needed because std::string::find returns 0 for an empty key, which would count
// as found. For the transport list "8B" is found at position 6 and passes, while "21" is absent
// and fails.
void TBloco_D::CheckModelo(const char* mensagem, const std::string& cod_mod, const char* modelos) {
  // A search of the code in the list text, as the validator does it.
  const bool ok = !cod_mod.empty() && std::string(modelos).find(cod_mod) != std::string::npos;
  Check(ok, FormatMsg(mensagem, {cod_mod}));
}

// Blanks zeros in a copy of the row, so the record itself stays as filled. A cancelled document
// with VL_DOC 0 and VL_SERV 150 gets an empty VL_DOC and keeps 150. Every name in kD100Amounts
// must be a double field of D100, or std::get throws.
void TBloco_D::WriteD100(const TRegistroD100& r, const LineContext& ctx) {
  const RowTable& rows = TRegistroD100::Rows();
  auto values = r.Values();
  if (SemValores(r.COD_SIT))
    for (const char* n : kD100Amounts)
      if (FieldValue& v = values[rows.Index(n)]; std::get<double>(v) == 0) v = std::monostate{};
  WriteLine(rows, values, ctx);
}

void TBloco_D::WriteRegistroD001() {
  if (written_) return;
  // Set before the first line goes out, so a repeated call returns even when D001 reports no data.
  written_ = true;
  const LineContext ctx{DT_INI, DT_FIN, 0};
  WriteReg(d001_, ctx);
  // Without data only the D001 line is written, whatever the tree holds.
  if (d001_.IND_MOV != TFiscIndMov::imComDados) return;
  constexpr const char* kTransporte = "07 08 8B 09 10 11 26 27 57";
  constexpr const char* kComunicacao = "21 22";
  for (const auto& d010 : d001_.RegistroD010) {
    Check(SpedValidarCNPJ(d010->CNPJ),
          FormatMsg("(D-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {d010->CNPJ}));
    WriteReg(*d010, ctx);
    for (const auto& d100 : d010->RegistroD100) {
      CheckModelo("(D-100) O Modelo do Documento \"%s\" é inválido!", d100->COD_MOD, kTransporte);
      WriteD100(*d100, ctx);
      WriteList(*this, d100->RegistroD101, ctx);
      WriteList(*this, d100->RegistroD105, ctx);
      WriteList(*this, d100->RegistroD111, ctx);
    }
    for (const auto& d200 : d010->RegistroD200) {
      CheckModelo("(D-200) O Modelo do Documento \"%s\" é inválido!", d200->COD_MOD, kTransporte);
      WriteReg(*d200, ctx);
      WriteList(*this, d200->RegistroD201, ctx);
      WriteList(*this, d200->RegistroD205, ctx);
      WriteList(*this, d200->RegistroD209, ctx);
    }
    for (const auto& d300 : d010->RegistroD300) {
      CheckModelo("(D-300) O Modelo do Documento \"%s\" é inválido!", d300->COD_MOD, "13 14 15 16 18");
      WriteReg(*d300, ctx);
      WriteList(*this, d300->RegistroD309, ctx);
    }
    for (const auto& d350 : d010->RegistroD350) {
      CheckModelo("(D-350) O Modelo do Documento \"%s\" é inválido!", d350->COD_MOD, "2E 13 14 15 16");
      WriteReg(*d350, ctx);
      WriteList(*this, d350->RegistroD359, ctx);
    }
    for (const auto& d500 : d010->RegistroD500) {
      CheckModelo("(D-500) O Modelo do Documento \"%s\" é inválido!", d500->COD_MOD, kComunicacao);
      WriteReg(*d500, ctx);
      WriteList(*this, d500->RegistroD501, ctx);
      WriteList(*this, d500->RegistroD505, ctx);
      WriteList(*this, d500->RegistroD509, ctx);
    }
    for (const auto& d600 : d010->RegistroD600) {
      CheckModelo("(D-600) O Modelo do Documento \"%s\" é inválido!", d600->COD_MOD, kComunicacao);
      WriteReg(*d600, ctx);
      WriteList(*this, d600->RegistroD601, ctx);
      WriteList(*this, d600->RegistroD605, ctx);
      WriteList(*this, d600->RegistroD609, ctx);
    }
    // Runs once per D010, so the totals of several establishments build up.
    if (!d010->RegistroD100.Empty()) AddCount("D100", static_cast<int>(d010->RegistroD100.Count()));
    if (!d010->RegistroD200.Empty()) AddCount("D200", static_cast<int>(d010->RegistroD200.Count()));
    if (!d010->RegistroD300.Empty()) AddCount("D300", static_cast<int>(d010->RegistroD300.Count()));
    if (!d010->RegistroD350.Empty()) AddCount("D350", static_cast<int>(d010->RegistroD350.Count()));
    if (!d010->RegistroD500.Empty()) AddCount("D500", static_cast<int>(d010->RegistroD500.Count()));
    if (!d010->RegistroD600.Empty()) AddCount("D600", static_cast<int>(d010->RegistroD600.Count()));
  }
  if (!d001_.RegistroD010.Empty()) AddCount("D010", static_cast<int>(d001_.RegistroD010.Count()));
}

void TBloco_D::LimpaRegistros() {
  d001_ = TRegistroD001{};
  // Without this the next WriteRegistroD001 would return at once and write nothing.
  written_ = false;
  Conteudo.clear();
  ResetCounts();
}

}  // namespace quinvo::sped::contribuicoes
