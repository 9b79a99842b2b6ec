#include "prints/report_base/band_fields.h"

#include <QImage>

namespace quinvo::prints::bandas {

using report::BandCtx;
using report::BandPainter;

namespace {

std::string TextoDe(const Campo& c, const BandCtx& ctx) { return c.valor ? c.valor(ctx) : c.legenda; }

void Desenhar(BandPainter& b, BandCtx& ctx, const Campo& c, const Estilo& e) {
  const double bw = b.Width(), bh = b.Height();
  const double x = c.x.Em(bw, bh), y = c.y.Em(bw, bh), w = c.w.Em(bw, bh), h = c.h.Em(bw, bh);
  switch (c.tipo) {
    case Tipo::Caixa: b.Box({x, y, w, h}, c.pena); break;
    case Tipo::Preenchido: b.Fill({x, y, w, h}, c.cor); break;
    case Tipo::Texto: b.Text({x, y, w, h}, c.fonte, TextoDe(c, ctx), c.alinhamento, c.vertical, c.cor); break;
    case Tipo::Memo: b.Memo({x, y, w, h}, c.fonte, TextoDe(c, ctx), c.alinhamento, c.cor); break;
    case Tipo::Linha: b.Line(x, y, x + w, y + h, c.pena); break;
    case Tipo::Tracejada: b.Line(x, y, x + w, y + h, c.pena, report::Dash::Dashed); break;
    case Tipo::Code128: b.Code128({x, y, w, h}, TextoDe(c, ctx)); break;
    case Tipo::Qr: b.Qr({x, y, w, h}, TextoDe(c, ctx)); break;
    case Tipo::Imagem: b.Image({x, y, w, h}, c.imagem, c.manterProporcao, true); break;
    case Tipo::Legendado: e.legendado(b, x, y, w, h, c.legenda, c.valor ? c.valor(ctx) : "", c.fonte, c.alinhamento); break;
    case Tipo::Lista: e.lista(b, x, y, w, h, c.legenda, c.linhas ? c.linhas() : std::vector<std::string>{}, c.fonte); break;
    case Tipo::Desenho: c.desenho(b, ctx); break;
    case Tipo::Pontilhada: b.Line(x, y, x + w, y + h, c.pena, report::Dash::Dotted); break;
  }
}

}  // namespace

void DesenharCampos(BandPainter& b, BandCtx& ctx, const std::vector<Campo>& campos, const Estilo& e) {
  for (const Campo& c : campos)
    if (!c.se || c.se()) Desenhar(b, ctx, c, e);
}

void MontarBandas(report::BandReport& r, std::vector<Banda> bandas, const Estilo& e) {
  for (Banda& banda : bandas) {
    report::Band& b = r.Add(banda.tipo, banda.nome, banda.altura,
                            [campos = std::move(banda.campos), e](BandPainter& p, BandCtx& ctx) {
                              DesenharCampos(p, ctx, campos, e);
                            });
    if (banda.soPrimeiraPagina) b.beforePrint = [](BandCtx& ctx) { return ctx.FirstPage(); };
    if (banda.alturaDe) b.height = std::move(banda.alturaDe);
  }
}

}  // namespace quinvo::prints::bandas
