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

std::vector<std::string> Chars(const std::string& text) {
  std::vector<std::string> out;
  for (char32_t c : QString::fromStdString(text).toUcs4()) {
    if (c == '\r' || c == '\n' || c == '\f' || c == '\t') c = ' ';
    out.push_back(QString::fromUcs4(&c, 1).toStdString());
  }
  return out;
}

int Length(const std::string& text) { return static_cast<int>(QString::fromStdString(text).toUcs4().size()); }

}  // namespace

std::string StripAccents(const std::string& texto) {
  QString d = QString::fromStdString(texto).normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(d.size());
  for (QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out.normalized(QString::NormalizationForm_C).toStdString();
}

std::string FormatMask(const std::string& mascara, double valor) {
  size_t dot = mascara.find('.');
  int decimals = dot == std::string::npos ? 0 : static_cast<int>(mascara.size() - dot - 1);
  if (mascara.find(',') != std::string::npos) return convert::FormatMoney(valor, decimals);
  return number::FixedDecimal(valor, decimals, ',');
}

TRDprint::TRDprint(TComponent* owner, std::string_view name) : TComponent(owner, name) {}

void TRDprint::Abrir() {
  pages_.assign(1, GridPage{});
  aberto_ = true;
}

GridPage& TRDprint::Current() {
  if (!aberto_) throw std::logic_error("O relatório não foi aberto.");
  return pages_.back();
}

void TRDprint::ImpF(int linha, int coluna, const std::string& texto, TFonte fonte) {
  Current().itens.push_back({linha, coluna, texto, fonte, false, Acentuacao == TAcentuacao::SemAcento});
}

void TRDprint::ImpC(int linha, int coluna, const std::string& texto, TFonte fonte) {
  ImpF(linha, coluna - Length(texto) / 2, texto, fonte);
}

void TRDprint::ImpD(int linha, int coluna, const std::string& texto, TFonte fonte) {
  ImpF(linha, coluna - Length(texto), texto, fonte);
}

void TRDprint::ImpVal(int linha, int coluna, const std::string& mascara, double valor, TFonte fonte) {
  ImpD(linha, coluna, FormatMask(mascara, valor), fonte);
}

void TRDprint::LinhaH(int linha, int de, int ate) {
  if (ate < de) std::swap(de, ate);
  Current().itens.push_back({linha, de, std::string(static_cast<size_t>(ate - de + 1), '-'), fonte::Normal, true});
}

void TRDprint::Novapagina() {
  Current();
  pages_.emplace_back();
}

void TRDprint::Fechar() {
  Current();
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
  Abortar();
  if (OnErro) OnErro(mensagem);
}

std::vector<std::vector<GridCell>> TRDprint::Grade(int pagina, bool plano) const {
  std::vector<std::vector<GridCell>> grid(static_cast<size_t>(std::max(TamanhoQteLinhas, 0)),
                                          std::vector<GridCell>(static_cast<size_t>(std::max(TamanhoQteColunas, 0))));
  if (pagina < 0 || pagina >= PaginaAtual()) return grid;
  for (const GridItem& it : pages_[static_cast<size_t>(pagina)].itens) {
    if (it.linha < 1 || it.linha > TamanhoQteLinhas) continue;
    auto& row = grid[static_cast<size_t>(it.linha - 1)];
    int col = it.coluna;
    for (const std::string& ch : Chars(plano && it.sem_acento ? StripAccents(it.texto) : it.texto)) {
      if (col >= 1 && col <= TamanhoQteColunas) row[static_cast<size_t>(col - 1)] = {ch, it.fonte, it.regua};
      ++col;
    }
  }
  return grid;
}

std::string TRDprint::TextoPlano() const {
  std::string out;
  for (int p = 0; p < PaginaAtual(); ++p) {
    if (p > 0) out += '\f';
    auto grid = Grade(p, true);
    std::vector<std::string> lines;
    for (const auto& row : grid) {
      std::string line;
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
  static constexpr double kDefault[] = {5, 10, 12, 17, 20};
  double base = kDefault[static_cast<int>(FonteTamanhoPadrao)];
  double cpi = f.comp20 ? 20 : f.comp17 ? 17 : f.comp15 ? 15 : f.comp12 ? 12 : base;
  return f.expandido ? cpi / 2 : cpi;
}

double TRDprint::LarguraColuna() const { return 25.4 / Cpi(fonte::Normal); }
double TRDprint::AlturaLinha() const { return 25.4 / (TamanhoQteLPP == TQteLPP::Oito ? 8 : 6); }

Document TRDprint::Documento() const {
  Document doc;
  doc.info.title = Titulo;
  double pw = LarguraPapel, ph = AlturaPapel;
  if (Orientacao == TOrientacao::poLandscape) std::swap(pw, ph);
  const double availW = pw - MargemEsquerda - MargemDireita;
  const double availH = ph - MargemSuperior - MargemInferior;
  double scale = 1;
  if (ReduzParaCaber && TamanhoQteColunas > 0 && TamanhoQteLinhas > 0) {
    scale = std::min({1.0, availW / (TamanhoQteColunas * LarguraColuna()), availH / (TamanhoQteLinhas * AlturaLinha())});
  }
  const double colW = LarguraColuna() * scale, lineH = AlturaLinha() * scale;
  for (int p = 0; p < PaginaAtual(); ++p) {
    Page page;
    page.width = pw;
    page.height = ph;
    auto grid = Grade(p);
    for (size_t l = 0; l < grid.size(); ++l) {
      const auto& row = grid[l];
      const double y = MargemSuperior + static_cast<double>(l) * lineH;
      size_t c = 0;
      while (c < row.size()) {
        if (row[c].ch.empty()) {
          ++c;
          continue;
        }
        // A run of cells of one kind and font set from column c.
        size_t e = c;
        std::string text;
        while (e < row.size() && !row[e].ch.empty() && row[e].regua == row[c].regua && row[e].fonte == row[c].fonte)
          text += row[e++].ch;
        const double x = MargemEsquerda + static_cast<double>(c) * colW;
        if (row[c].regua) {
          LineOp ln;
          ln.x1 = x;
          ln.x2 = MargemEsquerda + static_cast<double>(e) * colW;
          ln.y1 = ln.y2 = y + lineH / 2;
          ln.width = 0.2;
          page.ops.push_back(ln);
        } else {
          const TFonte& f = row[c].fonte;
          TextOp t;
          TFonte unexpanded = f;
          unexpanded.expandido = false;
          t.font = Font{"Courier New", 120.0 / Cpi(unexpanded) * scale, f.negrito, f.italico};
          if (f.expandido) t.font.stretch = 200;
          const double charW = 25.4 / Cpi(f) * scale;
          t.rect = {x, y, charW * static_cast<double>(e - c), lineH};
          t.lines = {text};
          t.lineHeight = lineH;
          page.ops.push_back(t);
        }
        c = e;
      }
    }
    doc.pages.push_back(std::move(page));
  }
  return doc;
}

}  // namespace quinvo::report
