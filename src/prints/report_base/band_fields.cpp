/*
 * Turns tables of field descriptions into drawing calls on a report's bands. `MontarBandas`
 * registers each present band with a callback that owns its fields, so conditions, texts and
 * positions are worked out when the band prints, not when it is added. That callback goes through
 * `DesenharCampos`, which filters the fields, to `Desenhar`, which picks the painter call. Texts
 * written as templates take a side path: the source from `Molde` runs `ResolverFonte` at that
 * moment, reading the current page, row and named tables.
 */
#include "prints/report_base/band_fields.h"

#include <stdexcept>

#include <QImage>

#include "prints/report_base/number_format.h"

namespace quinvo::prints::bandas {

using report::BandCtx;
using report::BandPainter;

namespace {

std::string TextoDe(const Campo& c, const BandCtx& ctx) { return c.valor ? c.valor(ctx) : c.legenda; }
std::string LegendaDe(const Campo& c, const BandCtx& ctx) { return c.legendaDe ? c.legendaDe(ctx) : c.legenda; }

void Desenhar(BandPainter& b, BandCtx& ctx, const Campo& c, const Estilo& e) {
  const double bw = b.Width(), bh = b.Height();
  const double x = c.x.Em(bw, bh), y = c.y.Em(bw, bh), w = c.w.Em(bw, bh), h = c.h.Em(bw, bh);
  switch (c.tipo) {
    case Tipo::Caixa: b.Box({x, y, w, h}, c.pena, c.raio); break;
    case Tipo::Preenchido: b.Fill({x, y, w, h}, c.cor); break;
    case Tipo::Texto: b.Text({x, y, w, h}, c.fonte, TextoDe(c, ctx), c.alinhamento, c.vertical, c.cor); break;
    case Tipo::Memo: b.Memo({x, y, w, h}, c.fonte, TextoDe(c, ctx), c.alinhamento, c.cor); break;
    case Tipo::Linha: b.Line(x, y, x + w, y + h, c.pena); break;
    case Tipo::Tracejada: b.Line(x, y, x + w, y + h, c.pena, report::Dash::Dashed); break;
    case Tipo::Code128: b.Code128({x, y, w, h}, TextoDe(c, ctx)); break;
    case Tipo::Qr: b.Qr({x, y, w, h}, TextoDe(c, ctx)); break;
    case Tipo::Imagem: b.Image({x, y, w, h}, c.imagem, c.manterProporcao, c.centralizar, c.tamanhoNatural); break;
    case Tipo::Legendado:
      // Caption and value stay separate here, so a missing source gives an empty value instead of
      // falling back to the caption as `TextoDe` does. The style must supply the function a framed
      // field uses: calling an empty std::function throws std::bad_function_call.
      e.legendado(b, x, y, w, h, LegendaDe(c, ctx), c.valor ? c.valor(ctx) : "", c.fonte, c.alinhamento);
      break;
    case Tipo::Lista:
      e.lista(b, x, y, w, h, LegendaDe(c, ctx), c.linhas ? c.linhas() : std::vector<std::string>{}, c.fonte);
      break;
    case Tipo::Desenho: c.desenho(b, ctx); break;
    case Tipo::Girado: b.Rotated({x, y, w, h}, c.fonte, TextoDe(c, ctx), c.graus, c.alinhamento); break;
    case Tipo::Pontilhada: b.Line(x, y, x + w, y + h, c.pena, report::Dash::Dotted); break;
  }
}

// One placeholder: a page counter, or a field of a named table.
std::string Espaco(const std::string& chave, const report::NamedTables& tabelas, const BandCtx& c,
                   const std::string& tabelaLinhas) {
  if (chave == "#pagina") return std::to_string(c.page);
  if (chave == "#paginas") return std::to_string(c.pages);
  const size_t ponto = chave.find('.');
  // Rejects a key without a dot, one that starts with a dot and an unknown table, all before the
  // table is indexed below.
  if (ponto == std::string::npos || ponto == 0 || !tabelas.Has(chave.substr(0, ponto)))
    throw std::invalid_argument("campo de leiaute desconhecido: {" + chave + "}");
  const std::string tabela = chave.substr(0, ponto);
  const size_t barra = chave.find('|', ponto);
  // For "Itens.Valor|0.00" the dot is at 5 and the bar at 11, so the field is the 11 - 5 - 1 = 5
  // characters from 6, "Valor", and the mask is "0.00". The bar is searched from the first dot on,
  // and dots inside the mask do no harm.
  const std::string campo = chave.substr(ponto + 1, barra == std::string::npos ? std::string::npos : barra - ponto - 1);
  const size_t linha = tabela == tabelaLinhas ? static_cast<size_t>(c.row) : 0;
  const report::NamedTable& t = tabelas[tabela];
  if (barra == std::string::npos) return t.Get(campo, linha);
  return FormatarComMascara(t.Number(campo, linha), chave.substr(barra + 1));
}

}  // namespace

std::string ResolverFonte(const std::string& modelo, const report::NamedTables& tabelas, const BandCtx& c,
                          const std::string& tabelaLinhas) {
  std::string saida;
  size_t i = 0;
  while (i < modelo.size()) {
    const size_t abre = modelo.find('{', i);
    if (abre == std::string::npos) break;
    const size_t fecha = modelo.find('}', abre);
    if (fecha == std::string::npos) throw std::invalid_argument("campo de leiaute sem fim: " + modelo);
    saida.append(modelo, i, abre - i);
    // Filled text goes straight to the output and is not scanned again, so braces inside a table's
    // value print as they are.
    saida += Espaco(modelo.substr(abre + 1, fecha - abre - 1), tabelas, c, tabelaLinhas);
    i = fecha + 1;
  }
  saida.append(modelo, i, std::string::npos);
  return saida;
}

Origem Molde(std::string modelo, const report::NamedTables& tabelas, std::string tabelaLinhas) {
  return [modelo = std::move(modelo), t = &tabelas, linhas = std::move(tabelaLinhas)](const BandCtx& c) {
    return ResolverFonte(modelo, *t, c, linhas);
  };
}

void DesenharRotulado(BandPainter& b, const EstiloRotulado& estilo, double x, double y, double w,
                      const std::string& rotulo, const std::string& valor) {
  // The height is fixed: the caption takes 0.3 to 2.7 mm from the top and the value 2.8 to 6.6 mm.
  // With w = 50 both texts are 48.8 mm wide, 0.6 mm in from each side.
  b.Box({x, y, w, 7}, estilo.traco);
  b.Text({x + 0.6, y + 0.3, w - 1.2, 2.4}, estilo.rotulo, rotulo);
  b.Text({x + 0.6, y + 2.8, w - 1.2, 3.8}, estilo.valor, valor);
}

Estilo EstiloDeRotulado(const EstiloRotulado& estilo) {
  Estilo e;
  // The style is captured by copy, so the result does not depend on the argument's lifetime. The
  // field's own height is ignored.
  e.legendado = [estilo](BandPainter& b, double x, double y, double w, double, const std::string& rotulo,
                         const std::string& valor, const report::Font&, report::Align) {
    DesenharRotulado(b, estilo, x, y, w, rotulo, valor);
  };
  return e;
}

void DesenharCampos(BandPainter& b, BandCtx& ctx, const std::vector<Campo>& campos, const Estilo& e) {
  // Table order is paint order, so a filled rectangle belongs before the text it sits behind.
  // `quando` is not called when `se` has already refused the field.
  for (const Campo& c : campos)
    if ((!c.se || c.se()) && (!c.quando || c.quando(ctx))) Desenhar(b, ctx, c, e);
}

void MontarBandas(report::BandReport& r, std::vector<Banda> bandas, const Estilo& e) {
  for (Banda& banda : bandas) {
    if (!banda.presente) continue;
    report::Band& b = r.Add(banda.tipo, banda.nome, banda.altura,
                            [campos = std::move(banda.campos), e, desenhaSe = std::move(banda.desenhaSe)](
                                BandPainter& p, BandCtx& ctx) {
                              if (desenhaSe && !desenhaSe(ctx)) return;
                              DesenharCampos(p, ctx, campos, e);
                            });
    if (banda.soPrimeiraPagina) b.beforePrint = [](BandCtx& ctx) { return ctx.FirstPage(); };
    if (banda.quando) {
      // `beforePrint` holds a single function, so assigning `quando` alone would drop the
      // first-page test set above; the two are joined here, and `q` runs only on the first page.
      if (banda.soPrimeiraPagina)
        b.beforePrint = [q = std::move(banda.quando)](BandCtx& ctx) { return ctx.FirstPage() && q(ctx); };
      else
        b.beforePrint = std::move(banda.quando);
    }
    if (banda.alturaDe) b.height = std::move(banda.alturaDe);
    b.atBottom = banda.noPe;
  }
}

}  // namespace quinvo::prints::bandas
