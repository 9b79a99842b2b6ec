#include "prints/report_base/dfe_report_fortes.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/text_engine.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

namespace fs = std::filesystem;

void TDFeReportFortes::GravarPDF(const report::Document& doc, const std::string& arquivo) {
  if (!os::WriteFileAtomic(arquivo, report::PdfBytes(doc)))
    throw std::runtime_error("Erro ao gerar PDF. Arquivo: " + arquivo + " não pode ser gravado");
}

void TDFeReportFortes::Exibir(const report::Document& doc, const TFiscDFeReport& AConfig, const std::string& caption,
                              const std::string& pdfPadrao, const report::DocInfo& infoPDF,
                              const std::function<void(report::PreviewOptions&)>& ajuste,
                              std::string* exportado) {
  report::PreviewOptions o;
  o.print = AjustarReport(AConfig);
  o.print.jobName = doc.info.title;
  if (ajuste) ajuste(o);
  if (!AConfig.MostraPreview) {
    report::PrintDocument(doc, o.print);
    return;
  }
  o.caption = caption;
  o.print.showDialog = false;
  o.pdfFile = pdfPadrao;
  o.exportPdf = [&doc, &infoPDF, exportado](const std::string& file) {
    report::Document copia = doc;
    copia.info = infoPDF;
    const std::string arquivo = AjustarFiltroPDF(file);
    GravarPDF(copia, arquivo);
    if (exportado) *exportado = arquivo;
  };
  report::ShowPreview(doc, o);
}

report::PrintOptions TDFeReportFortes::AjustarReport(const TFiscDFeReport& c) {
  report::PrintOptions o;
  o.showDialog = c.MostraSetup && !c.MostraPreview;
  o.copies = 0;
  if (c.NumCopias() > 0) {
    o.printer = c.Impressora;  // a name no printer has is ignored by the sink
    o.duplex = c.FrenteVerso;
    o.copies = c.NumCopias();
  }
  o.outputFile = ArquivoImpressao;
  return o;
}

void TDFeReportFortes::AjustarMargem(report::BandReport& r, const TFiscDFeReport& c) {
  r.margins = {c.MargemSuperior(), c.MargemInferior(), c.MargemEsquerda(), c.MargemDireita()};
}

void TDFeReportFortes::AjustarEscala(report::BandReport& r, bool AlterarEscalaPadrao, int NovaEscala) {
  // A form the screen had enlarged, rescaled from the screen's pixels per
  // inch to NovaEscala, ends at NovaEscala over the design's 96: these layouts
  // are drawn at the design's 96 pixels per inch, never enlarged by the
  // screen, so the rescale is that ratio (96, "96 Pixels Padrão", prints the
  // design; the screen's own, "Escala por Monitor", prints as the screen shows).
  if (!AlterarEscalaPadrao || NovaEscala <= 0) return;
  r.scale = static_cast<double>(NovaEscala) / 96.0;
}

void TDFeReportFortes::AjustarEscala(report::BandReport& r, const TFiscDFeReport& c) {
  AjustarEscala(r, c.AlterarEscalaPadrao, c.NovaEscala);
}

std::string TDFeReportFortes::AjustarFiltroPDF(const std::string& AFile) {
  std::string f = Aparar(AFile);
  if (f.empty()) throw std::runtime_error("Erro ao gerar PDF. Arquivo não informado");
  std::string pasta = ExtrairPasta(f);
  fs::path alvo;
  if (pasta.empty()) {
    alvo = paths::ExeDir() / f;
    pasta = alvo.parent_path().string();
  } else {
    alvo = paths::Resolve(f);
  }
  std::error_code ec;
  fs::create_directories(alvo.parent_path(), ec);
  if (!fs::is_directory(alvo.parent_path()))
    throw std::runtime_error("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
  return alvo.string();
}

bool TDFeReportFortes::AjustarFiltroStream(const TFiscDFeReport& AConfig) { return AConfig.MostraStatus; }

void TDFeReportFortes::DiminuirFonteSeNecessario(report::Font& fonte, const std::vector<std::string>& linhas,
                                                 double larguraMm, int TamanhoMinimo) {
  std::string texto;
  for (const auto& l : linhas) texto += l;
  const double minimo = std::max(1, TamanhoMinimo);
  report::Font rascunho = fonte;
  while (rascunho.points > minimo && report::TextEngine::Width(texto, rascunho) > larguraMm) rascunho.points -= 1;
  fonte.points = rascunho.points;
}

namespace {

// The characters of a UTF-8 text (a broken sequence counts byte by byte).
std::vector<std::string> Caracteres(const std::string& s) {
  std::vector<std::string> r;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    r.push_back(s.substr(i, n));
    i += n;
  }
  return r;
}

// The text of n characters: the "|" of the first n characters turned into
// blanks filling it up, or blanks on the right.
std::string Espacejado(const std::vector<std::string>& cs, size_t n) {
  const std::vector<std::string> corte(cs.begin(), cs.begin() + std::min(n, cs.size()));
  size_t separadores = 0;
  for (const auto& c : corte) separadores += c == "|";
  const size_t letras = corte.size() - separadores;
  std::string r;
  if (separadores == 0) {
    for (const auto& c : corte) r += c;
    return r + std::string(n > letras ? n - letras : 0, ' ');
  }
  const size_t brancos = n > letras ? n - letras : 0;
  const size_t cada = brancos / separadores, sobra = brancos % separadores;
  size_t k = 0;
  for (const auto& c : corte) {
    if (c != "|") {
      r += c;
      continue;
    }
    // The last `sobra` separators take one more.
    r += std::string(cada + (k >= separadores - sobra ? 1 : 0), ' ');
    ++k;
  }
  return r;
}

}  // namespace

std::string TDFeReportFortes::EspacejarTextoGrafico(const std::string& AText, double AWidth,
                                                    const report::Font& fonte) {
  const std::vector<std::string> cs = Caracteres(AText);
  size_t n = cs.size();
  if (AWidth <= 0) return Espacejado(cs, n);
  constexpr size_t kLimite = 4096;  // a line never holds more
  while (n < kLimite && report::TextEngine::Width(Espacejado(cs, n), fonte) < AWidth) ++n;
  return Espacejado(cs, n == 0 ? 0 : n - 1);
}

void TDFeReportFortes::ModoLogo(const TExpandeLogoMarcaConfig& c, bool& manterProporcao, bool& tamanhoNatural) {
  manterProporcao = c.Dimensionar;
  tamanhoNatural = !c.Dimensionar && !c.Esticar;
}

report::RectMm TDFeReportFortes::AjustarLogo(const TExpandeLogoMarcaConfig& c, const report::RectMm& area,
                                             bool& manterProporcao, bool& tamanhoNatural) {
  ModoLogo(c, manterProporcao, tamanhoNatural);
  if (c.Altura > 0 || c.Esquerda > 0 || c.Topo > 0 || c.Largura > 0)
    return report::Px96Rect(c.Esquerda, c.Topo, c.Largura, c.Altura);
  return area;
}

bool TDFeReportFortes::CarregarLogo(QImage& image, const std::string& ALogo) {
  image = QImage();
  if (Aparar(ALogo).empty()) return false;
  std::error_code ec;
  fs::path arquivo = paths::Resolve(ALogo);
  if (ALogo.size() < 4096 && fs::is_regular_file(arquivo, ec)) {
    QImageReader r(QString::fromStdString(arquivo.string()));
    r.setAllocationLimit(256);
    // A file is the logo even when it holds no readable picture: the image
    // stays empty and the layout keeps the logo's place.
    image = r.read();
    return true;
  }
  // Not a file: the text is the picture itself, read only by the image
  // readers and only up to a size (a stray text is no picture).
  if (ALogo.size() > kLimiteLogo) return false;
  QByteArray bytes = QByteArray::fromStdString(ALogo);
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader r(&buf);
  r.setAllocationLimit(256);
  QSize s = r.size();
  if (!s.isValid() || s.width() > 4000 || s.height() > 4000) return false;
  image = r.read();
  return !image.isNull();
}

}  // namespace quinvo::prints
