/*
 * Turns rows already loaded by the caller into pipe-separated text, one header line and then one
 * CRLF-ended line per row. The functions share no state and write no file. They return the text as
 * built, and `EmANSI` is a separate step for a caller that needs Windows-1252 bytes.
 */
#include "invoicing/register/text_exports.h"

#include <algorithm>
#include <cstdio>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/report/text_grid.h"

namespace quinvo::invoicing::registro {

namespace {

// An absent amount becomes an empty field, so it stays distinct from a stored 0.
std::string Plano(const std::optional<double>& v) { return v ? convert::FormatFloat(*v) : std::string(); }

}  // namespace

std::string ArquivoNCM(const std::vector<ItemTexto>& itens) {
  std::string s = "NCM|Total ICMS|Total IPI|Total PIS|Total COFINS|Total Prod\r\n";
  for (const ItemTexto& i : itens)
    s += i.ClasFiscal + "|" + Plano(i.ValorICMS) + "|" + Plano(i.ValorIPI) + "|" + Plano(i.ValorPIS) + "|" +
         Plano(i.ValorCOFINS) + "|" + Plano(i.ValorTotalItem) + "\r\n";
  return s;
}

std::string MascaraNCM(std::string_view ncm) {
  std::string d;
  for (char c : ncm)
    if (c >= '0' && c <= '9') d += c;
  // Pads or cuts to exactly eight characters, so the `substr` calls below cannot start past the
  // end. "1234" ends as "12.34." once trimmed, and digits after the eighth are dropped.
  d.resize(8, ' ');
  std::string r = d.substr(0, 2) + "." + d.substr(2, 2) + "." + d.substr(4, 4);
  return text::Trim(r);
}

std::string ListaBalancoContimatic(const std::vector<ItemTexto>& itens, const Date& hoje) {
  std::string s =
      "ANO|MES|COD_ITEM|DESCR_ITEM|COD_NCM|QTDE|UNID_INV|VL_UNIT|CST_ICMS|CSOSN_ICMS|BC_ICMS|ALIQ_ICMS|VL_ICMS|"
      "ALIQ_PIS|VL_PIS|ALIQ_COFINS|VL_COFINS|VL_ITEM_IR|IVA_ST|BC_ICMS_ST|ICMS_ST|ALIQ_FCP|FCP_ST|IND_PROP|CNPJ|UF|"
      "GRUPO\r\n";
  for (const ItemTexto& i : itens) {
    // The month has no leading zero: March is "3". Unlike in `ArquivoNCM`, an absent quantity or
    // unit value is written as zero. The item's own unit and group serve only when the product's
    // are absent; a present but empty text still wins.
    s += std::to_string(hoje.year) + "|" + std::to_string(hoje.month) + "|" + RemoveAcentos(i.CodProduto) + "|" +
         RemoveAcentos(i.Descricao) + "|" + MascaraNCM(i.ClasFiscal) + "|" +
         report::FormatMask("###,##0.0000", i.Quantidade.value_or(0)) + "|" +
         RemoveAcentos(i.UnidadeProduto.value_or(i.Unidade)) + "|" +
         report::FormatMask("###,##0.0000", i.ValorUnitItem.value_or(0)) + "|" + i.SitTributaria;
    // Nine fields before, 17 empty and GRUPO make the 27 of the header; a change to the columns
    // must keep this count in step.
    s += std::string(18, '|');  // the 17 empty fields and the separator before GRUPO
    s += RemoveAcentos(i.GrupoProduto.value_or(i.CodGrupo)) + "\r\n";
  }
  return s;
}

std::string ArquivoCFOPAcumulada(std::vector<AcumuladoCFOP> acumulado) {
  // Stable, so rows of one NumeroNF keep the caller's order. Equal rows are not merged here; the
  // sums must arrive ready.
  std::stable_sort(acumulado.begin(), acumulado.end(),
                   [](const AcumuladoCFOP& a, const AcumuladoCFOP& b) { return a.NumeroNF < b.NumeroNF; });
  std::string s = "NumeroNF|CFOP|Unidade|Quantidade\r\n";
  for (const AcumuladoCFOP& a : acumulado) {
    char q[64];
    std::snprintf(q, sizeof q, "%.4f", a.Quantidade);
    std::string qt = q;
    // 1234.5 becomes "1234,5000", with no thousands separator.
    std::replace(qt.begin(), qt.end(), '.', ',');
    s += std::to_string(a.NumeroNF) + "|" + a.CFOP + "|" + a.Unidade + "|" + qt + "\r\n";
  }
  return s;
}

std::string EmANSI(const std::string& utf8) {
  std::string out;
  // All or nothing: if the encoding fails, the whole text goes back in UTF-8, not just the
  // character at fault.
  if (codec::TryEncode(utf8, codec::CodePage::Win1252, out)) return out;
  return utf8;
}

}  // namespace quinvo::invoicing::registro
