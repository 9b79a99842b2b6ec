/*
 * Records texts and rules at line and column positions, page by page, and lays them out when they
 * are read. The write methods append items to the current page, and a later item wins where two
 * overlap. Two readers resolve those items: Grade puts one character in each column for plain
 * text, while Trechos keeps fractional positions for pages drawn by Documento. Abrir must come
 * before any write; Fechar ends writing but keeps the pages for reading, and Abortar discards
 * them.
 */
#include "platform/report/text_grid.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/os/atomic_file.h"
#include "platform/report/preview.h"

namespace quinvo::report {

namespace {

// Splits text into one UTF-8 string per code point, the unit that fills a column. Line ends, form
// feeds and tabs become blanks, since inside a cell they would break the rows and pages of the
// plain text.
std::vector<std::string> Chars(const std::string& text) {
  std::vector<std::string> out;
  for (char32_t c : QString::fromStdString(text).toUcs4()) {
    if (c == '\r' || c == '\n' || c == '\f' || c == '\t') c = ' ';
    out.push_back(QString::fromUcs4(&c, 1).toStdString());
  }
  return out;
}

// Counts code points as Chars does, so alignment agrees with the columns filled: "Nº" counts 2,
// though it takes 3 bytes.
int Length(const std::string& text) { return static_cast<int>(QString::fromStdString(text).toUcs4().size()); }

}  // namespace

// Canonical decomposition splits "ç" into "c" and a mark, and the marks are dropped. Signs such as
// "º" have no canonical decomposition and stay.
std::string StripAccents(const std::string& texto) {
  QString d = QString::fromStdString(texto).normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(d.size());
  for (QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out.normalized(QString::NormalizationForm_C).toStdString();
}

// Only the length after the first point and the presence of a comma matter: "###,##0.00" gives 2
// decimals with grouping, "0.000" gives 3 without. "#" and "0" are not told apart.
std::string FormatMask(const std::string& mascara, double valor) {
  size_t dot = mascara.find('.');
  int decimals = dot == std::string::npos ? 0 : static_cast<int>(mascara.size() - dot - 1);
  if (mascara.find(',') != std::string::npos) return convert::FormatMoney(valor, decimals);
  return number::FixedDecimal(valor, decimals, ',');
}

TRDprint::TRDprint(TComponent* owner, std::string_view name) : TComponent(owner, name) {}

void TRDprint::Abrir() {
  // Replaces whatever an earlier run left and provides the first page, which Current relies on.
  pages_.assign(1, GridPage{});
  aberto_ = true;
}

// The gate for all writing: an open report has at least one page, so back() is valid after the
// check.
GridPage& TRDprint::Current() {
  if (!aberto_) throw std::logic_error("O relatório não foi aberto.");
  return pages_.back();
}

void TRDprint::ImpF(int linha, int coluna, const std::string& texto, TFonte fonte) {
  // Positions are not checked here; the readers clip them. The accent setting is copied into the
  // item, so later changes leave it alone.
  Current().itens.push_back({linha, coluna, texto, fonte, false, Acentuacao == TAcentuacao::SemAcento, double(coluna)});
}

void TRDprint::ImpC(int linha, int coluna, const std::string& texto, TFonte fonte) {
  // Integer division decides odd lengths: 3 characters centred on column 10 start at 9, and 4
  // start at 8.
  ImpF(linha, coluna - Length(texto) / 2, texto, fonte);
  // Another pitch is centred by its own width on paper.
  if (fonte.expandido || LarguraCaractere(fonte) != 1)
    Current().itens.back().inicio = coluna - Length(texto) * LarguraCaractere(fonte) / 2;
}

void TRDprint::ImpD(int linha, int coluna, const std::string& texto, TFonte fonte) {
  // The column itself stays free: "123" at column 10 starts at 7 and ends at 9.
  ImpF(linha, coluna - Length(texto), texto, fonte);
  // On paper the text ends just before `coluna` at its own pitch.
  Current().itens.back().inicio = coluna - Length(texto) * LarguraCaractere(fonte);
}

void TRDprint::ImpVal(int linha, int coluna, const std::string& mascara, double valor, TFonte fonte) {
  ImpD(linha, coluna, FormatMask(mascara, valor), fonte);
}

void TRDprint::LinhaH(int linha, int de, int ate) {
  if (ate < de) std::swap(de, ate);
  // Both ends are included, so 1 to 5 makes five dashes. Plain text prints them, while Documento
  // draws a line over the same span.
  Current().itens.push_back(
      {linha, de, std::string(static_cast<size_t>(ate - de + 1), '-'), fonte::Normal, true, false, double(de)});
}

void TRDprint::Novapagina() {
  // Called just for its check that the report is open.
  Current();
  pages_.emplace_back();
}

void TRDprint::Fechar() {
  Current();
  // Closed before any output, so a handler sees a finished report whose pages can still be read,
  // and the report stays closed if the output throws.
  aberto_ = false;
  if (Saida) {
    Saida(*this);
    return;
  }
  if (OpcoesPreview.Preview) {
    PreviewOptions o;
    o.caption = Titulo;
    o.print.printer = printer_;
    o.print.copies = Copias;
    o.pdfFile = Titulo + ".pdf";
    ShowPreview(Documento(), o);
    return;
  }
  PrintOptions p;
  p.printer = printer_;
  p.copies = Copias;
  p.jobName = Titulo;
  PrintDocument(Documento(), p);
}

void TRDprint::Abortar() {
  pages_.clear();
  aberto_ = false;
}

void TRDprint::RDprintErro(const std::string& mensagem) {
  // The pages are dropped before the handler runs, so it finds an empty, closed report.
  Abortar();
  if (OnErro) OnErro(mensagem);
}

// Takes a page counted from 0, while items count lines and columns from 1. A page out of range
// gives a blank grid of full size.
std::vector<std::vector<GridCell>> TRDprint::Grade(int pagina, bool plano) const {
  // Negative sizes are raised to 0, as the cast to size_t would turn them into huge ones.
  std::vector<std::vector<GridCell>> grid(static_cast<size_t>(std::max(TamanhoQteLinhas, 0)),
                                          std::vector<GridCell>(static_cast<size_t>(std::max(TamanhoQteColunas, 0))));
  if (pagina < 0 || pagina >= PaginaAtual()) return grid;
  for (const GridItem& it : pages_[static_cast<size_t>(pagina)].itens) {
    if (it.linha < 1 || it.linha > TamanhoQteLinhas) continue;
    auto& row = grid[static_cast<size_t>(it.linha - 1)];
    int col = it.coluna;
    // Accents go before the split, so a separately encoded mark takes no column.
    for (const std::string& ch : Chars(plano && it.sem_acento ? StripAccents(it.texto) : it.texto)) {
      // Clips each character on its own: a text starting at column -1 shows from its third
      // character.
      if (col >= 1 && col <= TamanhoQteColunas) row[static_cast<size_t>(col - 1)] = {ch, it.fonte, it.regua};
      ++col;
    }
  }
  return grid;
}

// Does for paper what Grade does for columns, with characters of differing widths, then joins
// neighbours into runs that can be drawn in one go.
std::vector<GridRun> TRDprint::Trechos(int pagina) const {
  std::vector<GridRun> out;
  if (pagina < 0 || pagina >= PaginaAtual()) return out;
  // The characters each line keeps, in the order written: [x0, x1) on paper.
  struct Placed {
    double x0, x1;
    std::string ch;
    TFonte fonte;
    bool regua;
  };
  // Positions are sums of fractional widths; without this tolerance, characters that merely touch
  // could count as overlapping or as apart.
  constexpr double kEps = 1e-6;
  std::vector<std::vector<Placed>> lines(static_cast<size_t>(std::max(TamanhoQteLinhas, 0)));
  for (const GridItem& it : pages_[static_cast<size_t>(pagina)].itens) {
    if (it.linha < 1 || it.linha > TamanhoQteLinhas) continue;
    auto& line = lines[static_cast<size_t>(it.linha - 1)];
    const double w = it.regua ? 1.0 : LarguraCaractere(it.fonte);
    int i = 0;
    for (const std::string& ch : Chars(it.texto)) {
      // Computed from the index rather than by adding widths up, so rounding doesn't build up
      // along the text.
      const double x0 = it.inicio + i * w, x1 = it.inicio + (i + 1) * w;
      ++i;
      // The start decides: a character beginning in the last column is kept even if it is wide
      // enough to pass the edge.
      if (x0 < 1 - kEps || x0 >= TamanhoQteColunas + 1 - kEps) continue;
      // A new character removes whole ones it overlaps, even partly: one covering [3, 5) removes
      // those at columns 3 and 4. Blanks do this too.
      std::erase_if(line, [&](const Placed& p) { return p.x0 < x1 - kEps && p.x1 > x0 + kEps; });
      line.push_back({x0, x1, ch, it.fonte, it.regua});
    }
  }
  for (size_t l = 0; l < lines.size(); ++l) {
    auto& line = lines[l];
    // Characters were stored in writing order, but the joining below compares neighbours from left
    // to right.
    std::stable_sort(line.begin(), line.end(), [](const Placed& a, const Placed& b) { return a.x0 < b.x0; });
    // Runs of touching characters of one kind and font set.
    for (size_t c = 0; c < line.size();) {
      size_t e = c + 1;
      while (e < line.size() && std::abs(line[e].x0 - line[e - 1].x1) < kEps && line[e].regua == line[c].regua &&
             line[e].fonte == line[c].fonte)
        ++e;
      GridRun r;
      r.linha = static_cast<int>(l) + 1;
      r.inicio = line[c].x0;
      r.largura = line[e - 1].x1 - line[c].x0;
      for (size_t k = c; k < e; ++k) r.texto += line[k].ch;
      r.fonte = line[c].fonte;
      r.regua = line[c].regua;
      out.push_back(std::move(r));
      c = e;
    }
  }
  return out;
}

std::string TRDprint::TextoPlano() const {
  std::string out;
  for (int p = 0; p < PaginaAtual(); ++p) {
    // The form feed separates pages, so none follows the last one.
    if (p > 0) out += '\f';
    auto grid = Grade(p, true);
    std::vector<std::string> lines;
    for (const auto& row : grid) {
      std::string line;
      // Unwritten cells become blanks to hold later text in its column; those at the end of the
      // line are trimmed afterwards.
      for (const GridCell& c : row) line += c.ch.empty() ? " " : c.ch;
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (const auto& l : lines) out += l + "\n";
  }
  return out;
}

void TRDprint::gerarTXT(const std::string& arquivo) const {
  if (!os::WriteFileAtomic(arquivo, TextoPlano())) throw std::runtime_error("Não foi possível gravar " + arquivo);
}

void TRDprint::gerarPDF(const std::string& arquivo) const { WritePdfFile(Documento(), arquivo); }

double TRDprint::Cpi(TFonte f) const {
  // Indexed by the value of FonteTamanhoPadrao, so the order must match that enumeration.
  static constexpr double kDefault[] = {5, 10, 12, 17, 20};
  double base = kDefault[static_cast<int>(FonteTamanhoPadrao)];
  // If several pitches are set, the narrowest wins. Expanding halves the result: 17 cpi becomes
  // 8.5.
  double cpi = f.comp20 ? 20 : f.comp17 ? 17 : f.comp15 ? 15 : f.comp12 ? 12 : base;
  return f.expandido ? cpi / 2 : cpi;
}

double TRDprint::LarguraColuna() const { return 25.4 / Cpi(fonte::Normal); }
double TRDprint::AlturaLinha() const { return 25.4 / (TamanhoQteLPP == TQteLPP::Oito ? 8 : 6); }

Document TRDprint::Documento() const {
  Document doc;
  doc.info.title = Titulo;
  double pw = LarguraPapel, ph = AlturaPapel;
  // The paper turns but the margins keep their sides.
  if (Orientacao == TOrientacao::poLandscape) std::swap(pw, ph);
  const double availW = pw - MargemEsquerda - MargemDireita;
  const double availH = ph - MargemSuperior - MargemInferior;
  double scale = 1;
  if (ReduzParaCaber && TamanhoQteColunas > 0 && TamanhoQteLinhas > 0) {
    // One factor serves both directions, so characters keep their proportions, and the 1.0 stops
    // small grids from being enlarged. For example, 247.65 mm of columns on 190 mm gives about
    // 0.767.
    scale = std::min({1.0, availW / (TamanhoQteColunas * LarguraColuna()), availH / (TamanhoQteLinhas * AlturaLinha())});
  }
  const double colW = LarguraColuna() * scale, lineH = AlturaLinha() * scale;
  for (int p = 0; p < PaginaAtual(); ++p) {
    Page page;
    page.width = pw;
    page.height = ph;
    for (const GridRun& run : Trechos(p)) {
      const double y = MargemSuperior + static_cast<double>(run.linha - 1) * lineH;
      const double x = MargemEsquerda + (run.inicio - 1) * colW;
      if (run.regua) {
        LineOp ln;
        ln.x1 = x;
        ln.x2 = MargemEsquerda + (run.inicio - 1 + run.largura) * colW;
        // Halfway down the row, where a dash would sit.
        ln.y1 = ln.y2 = y + lineH / 2;
        ln.width = 0.2;
        page.ops.push_back(ln);
      } else {
        const TFonte& f = run.fonte;
        TextOp t;
        TFonte unexpanded = f;
        unexpanded.expandido = false;
        // Courier New advances 0.6 of its size, so 120 / cpi points gives the pitch: 12 points at
        // 10 cpi. The unexpanded pitch is used because the stretch already doubles the width; the
        // halved one would double the height as well.
        t.font = Font{"Courier New", 120.0 / Cpi(unexpanded) * scale, f.negrito, f.italico};
        if (f.expandido) t.font.stretch = 200;
        t.rect = {x, y, run.largura * colW, lineH};
        t.lines = {run.texto};
        t.lineHeight = lineH;
        page.ops.push_back(t);
      }
    }
    doc.pages.push_back(std::move(page));
  }
  return doc;
}

}  // namespace quinvo::report
