#pragma once
// Page layouts as data. A band is a kind, a name, a height and its fields; a
// field is a kind, a place and a size on the band, a font, an alignment and
// the source of what it prints. `MontarBandas` adds the bands to a report and
// each band draws its fields in order. A place or a size is millimetres plus
// shares of the band's width and height, so one table serves every margin.
// The framed caption-and-value field and the framed list are drawn by the
// document's own style (each print frames them its own way).
//
// A source may also be a template filled from the report's named tables when
// the band prints (`Molde`):
//   {Tabela.Campo}         the field's text (the band's row when Tabela is the
//                          band's row table, else the first row)
//   {Tabela.Campo|mascara} the field as a number, formatted with the mask
//   {#pagina} {#paginas}   the page number and the page count
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/band_report.h"
#include "platform/report/named_tables.h"

class QImage;

namespace quinvo::prints::bandas {

// mm + largura * band width + altura * band height; or, with a denominator,
// mm + num/den of the band width, worked out as (width * num + mm * den) / den
// (a third of the width is then exactly width / 3).
struct Medida {
  double mm = 0, largura = 0, altura = 0;
  int num = 0, den = 0;
  double Em(double w, double h) const { return den != 0 ? (w * num + mm * den) / den : mm + w * largura + h * altura; }
};
inline Medida Mm(double v) { return {v, 0, 0}; }
inline Medida L(double parte, double mm = 0) { return {mm, parte, 0}; }  // share of the width
inline Medida A(double parte, double mm = 0) { return {mm, 0, parte}; }  // share of the height
// num/den of the band's width plus `mm` (Parte(1, 1, -12): the width less 12 mm).
inline Medida Parte(int num, int den, double mm = 0) { return {mm, 0, 0, num, den}; }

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
  Girado,     // one line turned by `graus` about the rectangle's centre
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
  double raio = 0;   // corner radius of a frame, mm
  double graus = 0;  // turn of a Girado text (90: reads bottom to top)
  // Prints only when true for the page and row being printed (none: always).
  std::function<bool(const report::BandCtx&)> quando = nullptr;
  bool tamanhoNatural = false;  // neither scaled nor stretched: the picture's own size
  bool centralizar = true;  // an image centred in its place (or at its top left)
  Origem legendaDe = {};  // the source of the caption of a Legendado or a Lista (none: `legenda`)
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
  // Whether the band prints here (besides soPrimeiraPagina; none: always).
  std::function<bool(report::BandCtx&)> quando = nullptr;
  // A height that depends on the page or the row (none: altura).
  std::function<double(report::BandCtx&)> alturaDe = nullptr;
  // Whether the band is part of the report at all.
  bool presente = true;
  // Whether the fields draw on this page (the band keeps its space either way).
  std::function<bool(const report::BandCtx&)> desenhaSe = {};
  // A summary drawn at the foot of its page.
  bool noPe = false;
};

// The framed caption-over-value cell of the template prints: the caption in
// `rotulo`, the value in `valor`, the frame drawn with `traco`.
struct EstiloRotulado {
  report::Font rotulo, valor;
  double traco = 0.15;
};
// Draws that cell at (x, y), `w` wide and 7 mm high, with texts already filled.
void DesenharRotulado(report::BandPainter& b, const EstiloRotulado& estilo, double x, double y, double w,
                      const std::string& rotulo, const std::string& valor);
// The style whose Legendado fields are those cells (the field's font and
// alignment are the cell's own; the style has no Lista).
Estilo EstiloDeRotulado(const EstiloRotulado& estilo);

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

// A text turned by `graus` (90: reads bottom to top).
inline Campo Girado(Medida x, Medida y, Medida w, Medida h, const report::Font& f, std::string fixo, double graus,
                    report::Align a = report::Align::Center) {
  Campo c = Texto(x, y, w, h, f, std::move(fixo), a);
  c.tipo = Tipo::Girado;
  c.graus = graus;
  return c;
}
// A field that prints only on the pages or rows `quando` accepts.
inline Campo Quando(Campo c, std::function<bool(const report::BandCtx&)> quando) {
  c.quando = std::move(quando);
  return c;
}
// Fills the placeholders of `modelo`; throws std::invalid_argument for a
// placeholder it does not know.
std::string ResolverFonte(const std::string& modelo, const report::NamedTables& tabelas, const report::BandCtx& c,
                          const std::string& tabelaLinhas = {});
// A source written as a template, filled when the band prints; a detail band
// passes the table whose rows it prints. `tabelas` must outlive the report's Build.
Origem Molde(std::string modelo, const report::NamedTables& tabelas, std::string tabelaLinhas = {});

// Draws the fields of a band inside it.
void DesenharCampos(report::BandPainter& b, report::BandCtx& ctx, const std::vector<Campo>& campos, const Estilo& e);
// Adds the present bands, in order, to the report.
void MontarBandas(report::BandReport& r, std::vector<Banda> bandas, const Estilo& e);

inline Campo Pontilhada(Medida x, Medida y, Medida w, Medida h) { return Novo(Tipo::Pontilhada, x, y, w, h); }

}  // namespace quinvo::prints::bandas
