/*
 * Draws grid cells and builds a summary band whose text flows over several pages. The band's split
 * callback wraps the text once per pass, prints the lines that fit, removes them from a shared
 * list and asks for another page while lines remain. That list and its two flags live in shared
 * pointers, so copies of the callback work on the same state.
 */
#include "prints/danfe/danfe_desenho.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace quinvo::prints::desenho {

void CelulaGrade(BandPainter& b, double x, double y, double w, double h, const Font& f,
                 const std::vector<std::string>& v) {
  // Other sizes draw nothing. With w 100 the right-aligned columns end at 65 and 98 for three
  // values, and at 98 for two, so the amounts line up.
  if (v.size() == 3) {
    b.Text(R(x + 3, y, w * 0.36, h), f, v[0]);
    b.Text(R(x + w * 0.36, y, w * 0.29, h), f, v[1], Align::Right);
    b.Text(R(x + w * 0.65, y, w * 0.33, h), f, v[2], Align::Right);
  } else if (v.size() == 2) {
    b.Text(R(x + 3, y, w * 0.6, h), f, v[0]);
    b.Text(R(x + w * 0.6, y, w * 0.38, h), f, v[1], Align::Right);
  }
}

report::Band BandaTextoContinuo(std::string nome, std::string titulo, const Font& fTitulo, std::string texto,
                                const Font& fonte, std::function<Faixa(const BandCtx&)> faixa,
                                std::function<bool(const BandCtx&)> novaPagina, double alturaMinima,
                                bool barraTitulo, double recuoTexto) {
  report::Band b;
  b.kind = BandKind::Summary;
  b.name = std::move(nome);
  b.beforePrint = [novaPagina](BandCtx& c) {
    c.newPage = novaPagina && novaPagina(c);
    return true;
  };
  // The lines still to print, wrapped once per pass.
  auto resto = std::make_shared<std::vector<std::string>>();
  // The pass the lines were wrapped for. A new pass number wraps the full text again, since the
  // previous pass has emptied the list.
  auto iniciado = std::make_shared<int>(0);
  auto primeira = std::make_shared<bool>(true);
  const bool comTitulo = !titulo.empty();
  // With a title bar: the grey bar 14 high at top 2, the box under it at 15,
  // the text `recuoTexto` inside it on each side and the band 1 below the box.
  const double recuo = barraTitulo ? recuoTexto : 8, margemTexto = barraTitulo ? 2 * recuoTexto : 20,
               depois = barraTitulo ? 1 : 2;
  b.split = [=](BandPainter& p, BandCtx& c, double avail, bool& more) {
    // The box may move from page to page, but the lines keep the wrap width of the pass's first
    // page, so the width should stay the same.
    const Faixa f = faixa(c);
    if (*iniciado != c.pass) {
      *iniciado = c.pass;
      *resto = TextEngine::Wrap(texto, fonte, U(f.largura - margemTexto));
      *primeira = true;
    }
    const double lh = TextEngine::LineHeight(fonte);
    const double topo = U(barraTitulo ? 15 : comTitulo ? 12 : 2), fundo = U(6);
    // The 6 units of fundo cover the 4 added to h below plus the gap after the box, at most 2. The
    // comparison comes first because a negative difference must not be converted to size_t.
    size_t cabem = avail > topo + fundo ? static_cast<size_t>((avail - topo - fundo) / lh) : 0;
    size_t n = std::min(cabem, resto->size());
    if (barraTitulo) {
      p.Fill(R(f.x0, 2, f.largura, 14), 0xDDDDDD);
      p.Box(R(f.x0, 2, f.largura, 14), 0.25);
      p.Text(R(f.x0, 2, f.largura, 14), fTitulo, titulo, Align::Left, VAlign::Middle);
    } else if (comTitulo) {
      p.Text(R(f.x0, 1, f.largura, 11), fTitulo, titulo);
    }
    std::string parte;
    for (size_t i = 0; i < n; ++i) parte += (i ? "\n" : "") + (*resto)[i];
    p.Memo({U(f.x0 + recuo), topo + U(2), U(f.largura - 2 * recuo), lh * n}, fonte, parte);
    double h = topo + U(4) + lh * n;
    // A band that fits on its first page keeps at least its designed height.
    if (*primeira && n == resto->size()) h = std::max(h, U(alturaMinima) - U(2));
    *primeira = false;
    p.Box({U(f.x0), topo, U(f.largura), h - topo}, 0.25, barraTitulo ? 0 : 0.8);
    // Erased only after the minimum-height test above, which needs the full count of lines that
    // were left.
    resto->erase(resto->begin(), resto->begin() + n);
    more = !resto->empty();
    return h + U(depois);
  };
  return b;
}

}  // namespace quinvo::prints::desenho
