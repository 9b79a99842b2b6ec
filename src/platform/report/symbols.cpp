/*
 * Turns text into filled rectangles in millimetres. Linear codes share one helper that takes
 * Zint's vector form and stretches it over the caller's box, Interleaved 2 of 5 at a ratio other
 * than 3 is laid out by hand, and QR modules come from libqrencode. Data that fail the checks
 * raise std::invalid_argument before a SymbolOp is built, and the finished SymbolOp keeps the text
 * beside its rectangles.
 */
#include "platform/report/symbols.h"

#include <qrencode.h>
#include <zint.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace quinvo::report {

namespace {

struct ZintDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
struct QrDeleter {
  void operator()(QRcode* q) const { QRcode_free(q); }
};

SymbolOp LinearSymbol(int symbology, const char* kind, const RectMm& rect, const std::string& data) {
  std::unique_ptr<zint_symbol, ZintDeleter> sym(ZBarcode_Create());
  if (!sym) throw std::runtime_error("Sem memória para o código de barras");
  sym->symbology = symbology;
  sym->show_hrt = 0;
  sym->whitespace_width = 0;
  sym->border_width = 0;
  int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  // Zint's warnings rank below ZINT_ERROR and are let through; from that value on the call has
  // failed and errtxt holds the reason.
  if (rc >= ZINT_ERROR) throw std::invalid_argument(std::string("Código de barras inválido: ") + sym->errtxt);
  rc = ZBarcode_Buffer_Vector(sym.get(), 0);
  if (rc >= ZINT_ERROR || !sym->vector || sym->vector->width <= 0)
    throw std::invalid_argument(std::string("Código de barras inválido: ") + sym->errtxt);
  SymbolOp op;
  op.rect = rect;
  op.kind = kind;
  op.data = data;
  // One factor maps Zint's units to millimetres: a symbol 500 units wide on a 100 mm box gives 0.2
  // mm a unit. Zint's own y and height are not used, so EAN guard bars end level with the others.
  const double sx = rect.w / sym->vector->width;
  for (const zint_vector_rect* r = sym->vector->rectangles; r; r = r->next) {
    if (r->colour != -1 && r->colour != 7) continue;  // foreground only
    // The bars take the full height of the rectangle.
    op.modules.push_back({rect.x + r->x * sx, rect.y, r->width * sx, rect.h});
  }
  return op;
}

}  // namespace

SymbolOp Code128(const RectMm& rect, const std::string& data) {
  return LinearSymbol(BARCODE_CODE128, "CODE128", rect, data);
}

SymbolOp Interleaved2of5(const RectMm& rect, const std::string& data, double ratio) {
  // The table lookups below rely on these checks: each character gives an index from 0 to 9, and
  // data[i + 1] exists for every even i.
  if (data.empty() || data.size() % 2 != 0 ||
      !std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw std::invalid_argument("Código de barras inválido: Interleaved 2 of 5 exige uma quantidade par de dígitos");
  if (ratio == 3) return LinearSymbol(BARCODE_C25INTER, "ITF", rect, data);
  if (ratio < 2 || ratio > 3) throw std::invalid_argument("Código de barras inválido: razão entre barras fora de 2 a 3");
  // The digits' patterns of five elements, two of them wide; a pair of digits
  // interleaves the first one's bars with the second one's spaces.
  static constexpr const char* kPadroes[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                             "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
  std::string elementos = "nnnn";  // start: bar, space, bar, space
  // For "12" the patterns wnnnw and nwnnw interleave to wnnwnnnnww, the first digit in the bars
  // and the second in the spaces.
  for (size_t i = 0; i < data.size(); i += 2)
    for (int k = 0; k < 5; ++k) {
      elementos += kPadroes[data[i] - '0'][k];
      elementos += kPadroes[data[i + 1] - '0'][k];
    }
  elementos += "wnn";  // stop: bar, space, bar
  // The total in narrow widths: 44 digits at ratio 2.5 make 4 + 22 × 16 + 4.5 = 360.5, so on 100
  // mm a narrow bar is about 0.277 mm.
  double largura = 0;
  for (const char e : elementos) largura += e == 'w' ? ratio : 1;
  const double modulo = rect.w / largura;
  SymbolOp op;
  op.rect = rect;
  op.kind = "ITF";
  op.data = data;
  double x = rect.x;
  for (size_t i = 0; i < elementos.size(); ++i) {
    const double w = (elementos[i] == 'w' ? ratio : 1) * modulo;
    if (i % 2 == 0) op.modules.push_back({x, rect.y, w, rect.h});  // bars at even places
    x += w;
  }
  return op;
}

bool IsValidGtin(const std::string& code) {
  if (code.size() != 8 && code.size() != 13) return false;
  if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  // Weights 3, 1, 3, … from the digit left of the check digit.
  int sum = 0;
  for (size_t i = 0; i + 1 < code.size(); ++i) {
    const size_t fromRight = code.size() - 1 - i;
    sum += (code[i] - '0') * (fromRight % 2 == 1 ? 3 : 1);
  }
  // 96385074 sums to 27+6+9+8+15+0+21 = 86, so the check digit is 10 - 6 = 4. The outer remainder
  // turns 10 into 0 when the sum ends in 0.
  return (10 - sum % 10) % 10 == code.back() - '0';
}

namespace {

SymbolOp EanSymbol(const RectMm& rect, const std::string& data, size_t size, const char* kind) {
  // IsValidGtin accepts both lengths, so the size test is what keeps an EAN-8 code out of Ean13
  // and the reverse.
  if (data.size() != size || !IsValidGtin(data))
    throw std::invalid_argument(std::string("Código de barras inválido: ") + kind + " exige " + std::to_string(size) +
                                " dígitos com o dígito verificador correto");
  return LinearSymbol(BARCODE_EANX_CHK, kind, rect, data);
}

}  // namespace

SymbolOp Ean13(const RectMm& rect, const std::string& data) { return EanSymbol(rect, data, 13, "EAN13"); }

SymbolOp Ean8(const RectMm& rect, const std::string& data) { return EanSymbol(rect, data, 8, "EAN8"); }

SymbolOp QrCode(const RectMm& rect, const std::string& data) {
  // Version 0 lets libqrencode take the smallest symbol that holds the data; a null result means
  // it could not encode them.
  std::unique_ptr<QRcode, QrDeleter> qr(QRcode_encodeString8bit(data.c_str(), 0, QR_ECLEVEL_L));
  if (!qr) throw std::invalid_argument("QR Code inválido");
  const int n = qr->width + 2;  // one module of quiet zone on each side
  const double side = std::min(rect.w, rect.h);
  const double m = side / n;
  const double x0 = rect.x + (rect.w - side) / 2 + m, y0 = rect.y + (rect.h - side) / 2 + m;
  SymbolOp op;
  op.rect = rect;
  op.kind = "QR";
  op.data = data;
  for (int row = 0; row < qr->width; ++row) {
    // Runs of dark modules in a row become one rectangle.
    int col = 0;
    while (col < qr->width) {
      // Only the lowest bit of a module byte says dark or light; libqrencode keeps other flags in
      // the rest.
      if (!(qr->data[row * qr->width + col] & 1)) {
        ++col;
        continue;
      }
      int end = col;
      while (end < qr->width && (qr->data[row * qr->width + end] & 1)) ++end;
      op.modules.push_back({x0 + col * m, y0 + row * m, (end - col) * m, m});
      col = end;
    }
  }
  return op;
}

}  // namespace quinvo::report
