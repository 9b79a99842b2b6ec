#pragma once
// Page layouts written as data. A layout is a table of bands (kind, name,
// height, the fields it draws); a field is a table row (kind, position,
// size, font, alignment, source). One routine, `MontarBandas`, reads the
// table into a band report.
//
// Positions and widths are `Medida`s: millimetres, or a part of the band's
// width plus millimetres, so one table serves every sheet size.
//
// A source is a text with placeholders filled from the report's named
// tables when the band prints:
//   {Tabela.Campo}         the field's text (the band's row when Tabela is the
//                          band's row table, else the first row)
//   {Tabela.Campo|mascara} the field as a number, formatted with the mask
//   {#pagina} {#paginas}   the page number and the page count
// What a table cannot say (loops, conditions, images) is a `Livre` field:
// a drawing routine called in its place.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/band_report.h"
#include "platform/report/named_tables.h"

namespace quinvo::prints::leiaute {

// mm + band width * num / den, worked out as (width * num + mm * den) / den.
struct Medida {
  double mm = 0;
  int num = 0;
  int den = 1;
  Medida(double v = 0) : mm(v) {}  // NOLINT: a plain number is millimetres
  Medida(double v, int n, int d) : mm(v), num(n), den(d) {}
  double Em(double largura) const { return (largura * num + mm * den) / den; }
};
// The band's width plus `mm` (W(-12): the width less 12 mm).
inline Medida W(double mm = 0) { return {mm, 1, 1}; }
// num/den of the band's width plus `mm`.
inline Medida Parte(int num, int den, double mm = 0) { return {mm, num, den}; }

enum class TipoCampo : uint8_t {
  Texto,       // one line (BandPainter::Text)
  Memo,        // broken into lines (BandPainter::Memo)
  Caixa,       // a frame; `traco` is its pen
  Fundo,       // a filled rectangle of colour `cor`
  Rotulado,    // a framed 7 mm cell: caption `texto` above value `valor`
  Barras,      // Code 128 of the source
  Livre,       // `desenho` draws it
};

struct CampoTabela {
  TipoCampo tipo = TipoCampo::Texto;
  Medida x, y, w;
  double h = 0;
  report::Font fonte;
  report::Align alinhamento = report::Align::Left;
  std::string texto;  // the source (the caption of a Rotulado)
  std::string valor;  // the value of a Rotulado
  double traco = 0.2;
  report::Rgb cor = report::kBlack;
  std::function<void(report::BandPainter&, report::BandCtx&)> desenho;
};

// The fonts and frame of a Rotulado cell.
struct EstiloRotulado {
  report::Font rotulo, valor;
  double traco = 0.15;
};

struct BandaTabela {
  report::BandKind tipo = report::BandKind::Header;
  std::string nome;
  double altura = 0;
  // A height that depends on the page or row (replaces `altura`).
  std::function<double(report::BandCtx&)> alturaVariavel;
  // The table whose row the band prints (detail bands).
  std::string tabelaLinhas;
  std::vector<CampoTabela> campos;
  // Whether the band is part of the report at all (hidden template objects).
  bool presente = true;
  // Whether the fields draw on this page (the band keeps its space either way).
  std::function<bool(const report::BandCtx&)> desenhaSe;
};

// Fills the placeholders of `modelo`; throws std::invalid_argument for a
// placeholder it does not know.
std::string ResolverFonte(const std::string& modelo, const report::NamedTables& tabelas, const report::BandCtx& c,
                          const std::string& tabelaLinhas = {});

// Draws a Rotulado cell at (x, y), `w` wide, with texts already filled.
void DesenharRotulado(report::BandPainter& b, const EstiloRotulado& estilo, double x, double y, double w,
                      const std::string& rotulo, const std::string& valor);

// Adds the present bands of the table to `r`, in order. `tabelas` must
// outlive the report's Build.
void MontarBandas(report::BandReport& r, const std::vector<BandaTabela>& bandas, const report::NamedTables& tabelas,
                  const EstiloRotulado& estilo);

// The rows of a field table.
inline CampoTabela Texto(Medida x, Medida y, Medida w, double h, const report::Font& f, std::string fonte,
                         report::Align a = report::Align::Left) {
  CampoTabela c;
  c.tipo = TipoCampo::Texto, c.x = x, c.y = y, c.w = w, c.h = h, c.fonte = f, c.texto = std::move(fonte);
  c.alinhamento = a;
  return c;
}
inline CampoTabela Memo(Medida x, Medida y, Medida w, double h, const report::Font& f, std::string fonte,
                        report::Align a = report::Align::Left) {
  CampoTabela c = Texto(x, y, w, h, f, std::move(fonte), a);
  c.tipo = TipoCampo::Memo;
  return c;
}
inline CampoTabela Caixa(Medida x, Medida y, Medida w, double h, double traco = 0.2) {
  CampoTabela c;
  c.tipo = TipoCampo::Caixa, c.x = x, c.y = y, c.w = w, c.h = h, c.traco = traco;
  return c;
}
inline CampoTabela Fundo(Medida x, Medida y, Medida w, double h, report::Rgb cor) {
  CampoTabela c;
  c.tipo = TipoCampo::Fundo, c.x = x, c.y = y, c.w = w, c.h = h, c.cor = cor;
  return c;
}
inline CampoTabela Rotulado(Medida x, Medida y, Medida w, std::string rotulo, std::string valor) {
  CampoTabela c;
  c.tipo = TipoCampo::Rotulado, c.x = x, c.y = y, c.w = w, c.h = 7, c.texto = std::move(rotulo);
  c.valor = std::move(valor);
  return c;
}
inline CampoTabela Barras(Medida x, Medida y, Medida w, double h, std::string fonte) {
  CampoTabela c;
  c.tipo = TipoCampo::Barras, c.x = x, c.y = y, c.w = w, c.h = h, c.texto = std::move(fonte);
  return c;
}
inline CampoTabela Livre(std::function<void(report::BandPainter&, report::BandCtx&)> desenho) {
  CampoTabela c;
  c.tipo = TipoCampo::Livre, c.desenho = std::move(desenho);
  return c;
}

}  // namespace quinvo::prints::leiaute
