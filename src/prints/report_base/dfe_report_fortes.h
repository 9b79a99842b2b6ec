#pragma once
// What the banded layouts of every fiscal document share: the copying of the
// printer settings into a report, the PDF file checks, the logo loading and
// the preview or print of a finished document.
#include <functional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/report/preview.h"
#include "platform/report/band_report.h"
#include "platform/report/sinks.h"
#include "prints/report_base/fisc_dfe_report.h"
#include "prints/report_base/pdf_names.h"

namespace quinvo::prints {

class TDFeReportFortes {
 public:
  // Printer, copies and duplex for a job (copies 0 or less change nothing).
  static report::PrintOptions AjustarReport(const TFiscDFeReport& AConfig);
  static void AjustarMargem(report::BandReport& r, const TFiscDFeReport& AConfig);
  // With AlterarEscalaPadrao on, the report's bands (laid out at 96 pixels
  // per inch) are drawn rescaled from the screen's pixels per inch to
  // NovaEscala; off, or a NovaEscala of 0 or less, leaves the design scale.
  // Every banded print goes through it, the slips too.
  static void AjustarEscala(report::BandReport& r, bool AlterarEscalaPadrao, int NovaEscala);
  static void AjustarEscala(report::BandReport& r, const TFiscDFeReport& AConfig);
  // The full PDF path: "Erro ao gerar PDF. Arquivo não informado" for an
  // empty name; a bare name goes into the program's folder; the folder is
  // created ("Erro ao gerar PDF. Diretório: <folder> não pode ser criado").
  static std::string AjustarFiltroPDF(const std::string& AFile);
  // Whether a PDF written to a stream shows its progress (MostraStatus).
  static bool AjustarFiltroStream(const TFiscDFeReport& AConfig);
  // The memo's font made smaller, a point at a time down to TamanhoMinimo
  // (at least 1), while its whole text (the lines joined) is wider than the
  // memo's client width (mm).
  static void DiminuirFonteSeNecessario(report::Font& fonte, const std::vector<std::string>& linhas,
                                        double larguraMm, int TamanhoMinimo);
  // The text spread to just under AWidth (mm) with the font: each "|"
  // becomes blanks shared as evenly as possible (the extra ones to the
  // right-most separators); a text without "|" is padded on the right.
  // AWidth 0 or less: the text with its separators as single blanks.
  static std::string EspacejarTextoGrafico(const std::string& AText, double AWidth, const report::Font& fonte);
  // A file name, or the picture bytes themselves (read only by Qt's image
  // readers, at most kLimiteLogo bytes and 4000 x 4000 pixels). Never raises.
  static bool CarregarLogo(QImage& image, const std::string& ALogo);
  static constexpr size_t kLimiteLogo = 8 * 1024 * 1024;
  // Where an expanded logo goes: `area` (mm), or the position and size of
  // the settings (pixels at 96 per inch) when any of them is positive; and
  // how the picture fills it: scaled keeping its proportions (Dimensionar),
  // stretched (Esticar), or at its own size with neither.
  static report::RectMm AjustarLogo(const TExpandeLogoMarcaConfig& AConfig, const report::RectMm& area,
                                    bool& manterProporcao, bool& tamanhoNatural);
  static void ModoLogo(const TExpandeLogoMarcaConfig& AConfig, bool& manterProporcao, bool& tamanhoNatural);
  // The PDF written whole or not at all ("Erro ao gerar PDF. Arquivo: <file>
  // não pode ser gravado").
  static void GravarPDF(const report::Document& doc, const std::string& arquivo);
  // The preview (captioned, its "Salvar PDF" proposing `pdfPadrao` and
  // writing the pages with `infoPDF`) when MostraPreview, else the print job.
  // `ajuste` changes the preview's and the print job's options of a printer
  // that has its own (the template printers); `exportado`, when given,
  // receives the name of each file the preview's "Salvar PDF" writes.
  static void Exibir(const report::Document& doc, const TFiscDFeReport& AConfig, const std::string& caption,
                     const std::string& pdfPadrao, const report::DocInfo& infoPDF,
                     const std::function<void(report::PreviewOptions&)>& ajuste = {},
                     std::string* exportado = nullptr);
  // When set, print jobs go into this PDF instead of a printer (print to file).
  static inline std::string ArquivoImpressao;
};

}  // namespace quinvo::prints
