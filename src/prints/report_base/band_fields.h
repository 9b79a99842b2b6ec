#pragma once
// Page layouts as data. A band is a kind, a name, a height and its fields; a
// field is a kind, a place and a size on the band, a font, an alignment and
// the source of what it prints. `MontarBandas` adds the bands to a report and
// each band draws its fields in order. A place or a size is millimetres plus
// shares of the band's width and height, so one table serves every margin.
// The framed caption-and-value field and the framed list are drawn by the
// document's own style (each print frames them its own way).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/band_report.h"

class QImage;

namespace quinvo::prints::bandas {

// mm + largura * band width + altura * band height.
struct Medida {
  double mm = 0, largura = 0, altura = 0;
  double Em(double w, double h) const { return mm + w * largura + h * altura; }
};
inline Medida Mm(double v) { return {v, 0, 0}; }
inline Medida L(double parte, double mm = 0) { return {mm, parte, 0}; }  // share of the width
inline Medida A(double parte, double mm = 0) { return {mm, 0, parte}; }  // share of the height

enum class Tipo : uint8_t {
  Caixa,      // frame (pena: line width)
  Preenchido, // filled rectangle (cor)
  Texto,      // one line
  Memo,       // wrapped lines
  Linha,      // from (x, y) to (x + w, y + h)
  Tracejada,  // the same, dashed
  Code128,
  Qr,
  Imagem,
  Legendado,  // framed caption over its value (the style's)
  Lista,      // framed caption over lines (the style's)
  Desenho,    // a named rule the table cannot say
  Pontilhada, // from (x, y) to (x + w, y + h), dotted
};

using Origem = std::function<std::string(const report::BandCtx&)>;
using Linhas = std::function<std::vector<std::string>()>;
using Desenho = std::function<void(report::BandPainter&, report::BandCtx&)>;

struct Campo {
  Tipo tipo = Tipo::Texto;
  Medida x, y, w, h;
  report::Font fonte;
  report::Align alinhamento = report::Align::Left;
  std::string legenda;  // the caption, or the fixed text when there is no source
  Origem valor;         // the source of the text (none: the caption is the text)
  Linhas linhas;        // the source of a list
  report::VAlign vertical = report::VAlign::Top;
  report::Rgb cor = report::kBlack;
  double pena = 0.2;
  std::shared_ptr<const QImage> imagem;
  bool manterProporcao = true;
  std::function<bool()> se;  // prints only when true (none: always)
  Desenho desenho;
};

struct Estilo {
  std::function<void(report::BandPainter&, double x, double y, double w, double h, const std::string& legenda,
                     const std::string& valor, const report::Font& f, report::Align a)>
      legendado;
  std::function<void(report::BandPainter&, double x, double y, double w, double h, const std::string& legenda,
                     const std::vector<std::string>& linhas, const report::Font& f)>
      lista;
};

struct Banda {
  report::BandKind tipo = report::BandKind::Header;
  std::string nome;
  double altura = 0;
  std::vector<Campo> campos;
  bool soPrimeiraPagina = false;
  // The height of each print (by row or page); none: `altura`.
  std::function<double(report::BandCtx&)> alturaDe = nullptr;
};

// Field constructors, one per kind.
inline Campo Novo(Tipo t, Medida x, Medida y, Medida w, Medida h, const report::Font& f = {},
                  report::Align a = report::Align::Left) {
  Campo c;
  c.tipo = t;
  c.x = x, c.y = y, c.w = w, c.h = h;
  c.fonte = f;
  c.alinhamento = a;
  return c;
}
inline Campo Caixa(Medida x, Medida y, Medida w, Medida h) { return Novo(Tipo::Caixa, x, y, w, h); }
inline Campo Texto(Medida x, Medida y, Medida w, Medida h, const report::Font& f, std::string fixo,
                    report::Align a = report::Align::Left) {
  Campo c = Novo(Tipo::Texto, x, y, w, h, f, a);
  c.legenda = std::move(fixo);
  return c;
}
inline Campo Valor(Medida x, Medida y, Medida w, Medida h, const report::Font& f, Origem origem,
                   report::Align a = report::Align::Left) {
  Campo c = Novo(Tipo::Texto, x, y, w, h, f, a);
  c.valor = std::move(origem);
  return c;
}
inline Campo Memo(Medida x, Medida y, Medida w, Medida h, const report::Font& f, std::string fixo,
                  report::Align a = report::Align::Left) {
  Campo c = Texto(x, y, w, h, f, std::move(fixo), a);
  c.tipo = Tipo::Memo;
  return c;
}
inline Campo Linha(Medida x, Medida y, Medida w, Medida h) { return Novo(Tipo::Linha, x, y, w, h); }
inline Campo Tracejada(Medida x, Medida y, Medida w, Medida h) { return Novo(Tipo::Tracejada, x, y, w, h); }
inline Campo Codigo128(Medida x, Medida y, Medida w, Medida h, Origem origem) {
  Campo c = Novo(Tipo::Code128, x, y, w, h);
  c.valor = std::move(origem);
  return c;
}
inline Campo Legendado(Medida x, Medida y, Medida w, Medida h, std::string legenda, Origem origem,
                       const report::Font& f, report::Align a = report::Align::Left) {
  Campo c = Novo(Tipo::Legendado, x, y, w, h, f, a);
  c.legenda = std::move(legenda);
  c.valor = std::move(origem);
  return c;
}
inline Campo Lista(Medida x, Medida y, Medida w, Medida h, std::string legenda, Linhas origem, const report::Font& f) {
  Campo c = Novo(Tipo::Lista, x, y, w, h, f);
  c.legenda = std::move(legenda);
  c.linhas = std::move(origem);
  return c;
}
inline Campo Regra(Desenho d) {
  Campo c;
  c.tipo = Tipo::Desenho;
  c.desenho = std::move(d);
  return c;
}
// Sources: a text that is filled before the report is built, or a fixed one.
inline Origem De(const std::string& s) {
  return [p = &s](const report::BandCtx&) { return *p; };
}
inline Origem Fixo(std::string s) {
  return [s = std::move(s)](const report::BandCtx&) { return s; };
}
inline Linhas DeLista(const std::vector<std::string>& l) {
  return [p = &l] { return *p; };
}
inline Campo Se(Campo c, std::function<bool()> quando) {
  c.se = std::move(quando);
  return c;
}

// Draws the fields of a band inside it.
void DesenharCampos(report::BandPainter& b, report::BandCtx& ctx, const std::vector<Campo>& campos, const Estilo& e);
// Adds the bands, in order, to the report.
void MontarBandas(report::BandReport& r, std::vector<Banda> bandas, const Estilo& e);

inline Campo Pontilhada(Medida x, Medida y, Medida w, Medida h) { return Novo(Tipo::Pontilhada, x, y, w, h); }

}  // namespace quinvo::prints::bandas
