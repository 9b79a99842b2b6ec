/*
 * Checks the report code from text measuring up to the preview window, mostly by its results:
 * documents are built in memory, written as PDF and read back with the poppler and zbar
 * command-line tools, or rendered and examined pixel by pixel. Two fixtures carry much of the
 * work: a fixed two-page document for the sinks and the preview, and a band report whose heights
 * make page breaks computable by hand. Their texts and sizes are repeated in the expectations, so
 * both must change together. Files go to a temporary folder named after the process, and the
 * preview is driven by scripts registered before it opens.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <filesystem>
#include <fstream>

#include "platform/os/paths.h"
#include "platform/report/band_report.h"
#include "platform/report/fonts.h"
#include "platform/report/one_line_pdf.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/report/symbols.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/report/text_engine.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::report {
namespace {

namespace fs = std::filesystem;
using testing::DecodeSymbols;
using testing::InfoField;

// The process id keeps test programs running at the same time out of each other's files. Tests of
// one process that pass the same name share the folder, so their file names must differ.
fs::path WorkDir(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("quinvo-report-" + std::to_string(::getpid())) / name;
  fs::create_directories(p);
  return p;
}

// The texts drawn on one page, in order.
std::vector<std::string> Texts(const Page& page) {
  std::vector<std::string> out;
  for (const DrawOp& op : page.ops)
    if (auto* t = std::get_if<TextOp>(&op))
      for (const auto& l : t->lines) out.push_back(l);
  return out;
}
// Matches a whole line, not a part of it, and returns the first operation that holds it, or null.
// The pointer leads into page.ops, so it lasts only as long as the page is left unchanged. For a
// text of several lines the rect is that of the whole block, not of the line found.
const TextOp* FindText(const Page& page, const std::string& text) {
  for (const DrawOp& op : page.ops)
    if (auto* t = std::get_if<TextOp>(&op))
      for (const auto& l : t->lines)
        if (l == text) return t;
  return nullptr;
}
bool Has(const Page& page, const std::string& text) { return FindText(page, text) != nullptr; }

TEST(Fonts, DocumentNamesResolveToTheirLiberationTwins) {
  EXPECT_TRUE(InstallFontAliases());
  struct Case {
    const char* name;
    // The Liberation families have the same character widths as these three, so line breaks and
    // columns keep their places after the substitution.
    const char* twin;
  } cases[] = {{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
  for (const auto& c : cases) EXPECT_EQ(ResolvedFamily(c.name), c.twin) << c.name;
}

TEST(TextEngine, MonospacedWidthIsExact) {
  // Liberation Mono is 0.6 em: 10 characters at 9 pt are 19.05 mm.
  EXPECT_NEAR(TextEngine::Width("0123456789", Font{"Courier New", 9}), 19.05, 0.02);
}

// The same ten letters are measured in several fonts and finally in the first one again. A width
// remembered by text alone, without family, weight and size, would come back wrong in one of these
// steps.
TEST(TextEngine, ARunMeasuredAgainMeasuresInItsOwnFamilyWeightAndSize) {
  const std::string run(10, 'i');
  const Font arial{"Arial", 9};
  const Font negrito{"Arial", 9, true};
  const double normal = TextEngine::Width(run, arial);
  EXPECT_NEAR(TextEngine::Width(run, Font{"Courier New", 9}), 19.05, 0.02);
  EXPECT_GT(TextEngine::Width(run, negrito), normal);
  // Doubling the size must double the width almost exactly, which holds only while widths are not
  // rounded to whole pixels or hinted per size.
  EXPECT_NEAR(TextEngine::Width(run, Font{"Arial", 18}), 2 * normal, 1e-9);
  EXPECT_EQ(TextEngine::Width(run, arial), normal);
  // Cut in its own weight: the bold letters are wider, fewer fit.
  EXPECT_EQ(TextEngine::Truncate(std::string(40, 'i'), arial, normal + 1e-9), run);
  EXPECT_LT(TextEngine::Truncate(std::string(40, 'i'), negrito, normal + 1e-9).size(), run.size());
  // The cut may depend only on the letters that fit: a run of 10 and a run of 40 must end at the
  // same place.
  EXPECT_EQ(TextEngine::Truncate(run, negrito, normal + 1e-9), TextEngine::Truncate(std::string(40, 'i'), negrito, normal + 1e-9));
}

TEST(TextEngine, WrapsAtLineEndsAndBlanksAndCutsLongWords) {
  Font f{"Arial", 9};
  // The carriage return and line feed together count as one break; taken as two they would add an
  // empty line between the first two texts.
  auto lines = TextEngine::Wrap("primeira linha\r\nsegunda\nterceira", f, 100);
  EXPECT_EQ(lines, (std::vector<std::string>{"primeira linha", "segunda", "terceira"}));

  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "palavra" + std::to_string(i) + " ";
  lines = TextEngine::Wrap(longText, f, 50);
  ASSERT_GT(lines.size(), 3u);
  std::string joined;
  // Each line gets one blank back, so the comparison after the loop holds only if wrapping drops
  // exactly the blank at each break, and the one at the very end, without losing or doubling a
  // word.
  for (const auto& l : lines) {
    EXPECT_LE(TextEngine::Width(l, f), 50.0 + 1e-6) << l;
    EXPECT_NE(l.front(), ' ');
    joined += l + " ";
  }
  EXPECT_EQ(joined, longText);

  lines = TextEngine::Wrap(std::string(200, 'X'), f, 30);
  ASSERT_GT(lines.size(), 1u);
  for (const auto& l : lines) EXPECT_LE(TextEngine::Width(l, f), 30.0 + 1e-6);
  // Truncate and Wrap must agree on how many letters fit, so the cut text equals the first piece
  // of the wrapped word.
  EXPECT_EQ(TextEngine::Truncate(std::string(200, 'X'), f, 30), lines.front());
}

// A full round trip: draw the symbol, write the PDF, rasterise it and let zbarimg read it. The
// codes starting with zeros or mixing letters and digits show that the data come back character
// for character.
TEST(Symbols, DecodeToExactlyTheirData) {
  struct Case {
    const char* kind;
    std::string data;
    const char* zbarType;
  } cases[] = {
      {"CODE128", "35260311222333000181550010000001231123456780", "CODE-128"},
      {"CODE128", "ABC-123/xyz", "CODE-128"},
      {"ITF", "75691100100001234561306901123456700000020001", "I2/5"},
      {"EAN13", "7891000315507", "EAN-13"},
      {"EAN13", "0012345678905", "EAN-13"},
      {"EAN8", "96385074", "EAN-8"},
      {"QR", "https://www.fazenda.sp.gov.br/nfce/qrcode?p=35260311222333000181650010000001231123456780|2|1|1|ABCDEF",
       "QR-Code"},
  };
  fs::path dir = WorkDir("symbols");
  int n = 0;
  for (const auto& c : cases) {
    Document doc;
    doc.pages.emplace_back();
    const std::string kind = c.kind;
    // The box decides whether the scan can work. The 44-digit ITF is 4 + 22 × 18 + 5 = 405 narrow
    // widths, so on 100 mm at 300 dpi a narrow bar gets about 2.9 pixels; a much smaller box would
    // make the reading unreliable.
    RectMm r = kind == "QR" ? RectMm{20, 20, 40, 40} : kind == "EAN8" ? RectMm{20, 20, 30, 12} : RectMm{20, 20, 100, 12};
    doc.pages[0].ops.emplace_back(kind == "QR"      ? QrCode(r, c.data)
                                  : kind == "ITF"   ? Interleaved2of5(r, c.data)
                                  : kind == "EAN13" ? Ean13(r, c.data)
                                  : kind == "EAN8"  ? Ean8(r, c.data)
                                                    : Code128(r, c.data));
    // Each case has its own PDF, but DecodeSymbols names the raster after the page number, so
    // raster1.png is overwritten from case to case.
    std::string pdf = (dir / ("s" + std::to_string(++n) + ".pdf")).string();
    WritePdfFile(doc, pdf);
    auto found = DecodeSymbols(pdf, 1, 300, dir);
    ASSERT_EQ(found.size(), 1u) << c.data;
    EXPECT_EQ(found[0], std::string(c.zbarType) + ":" + c.data);
  }
}

// The refusals come from different places. The 5000 bytes exceed the 2953 that the largest QR
// symbol holds at level L, so libqrencode gives up; the ITF and EAN texts are stopped by the
// checks made before Zint sees them. "7891000315507+12" is a valid code followed by an add-on, and
// falls on its length of 16.
TEST(Symbols, RefuseDataTheyCannotHold) {
  EXPECT_THROW(Code128({0, 0, 50, 10}, ""), std::invalid_argument);
  EXPECT_THROW(QrCode({0, 0, 50, 50}, std::string(5000, 'x')), std::invalid_argument);
  for (const char* itf : {"", "123", "12a4"}) EXPECT_THROW(Interleaved2of5({0, 0, 50, 10}, itf), std::invalid_argument);
  // A wrong check digit, a length of the other symbology, a letter.
  for (const char* ean : {"7891000315508", "96385074", "789100031550", "789100031550X", "7891000315507+12"})
    EXPECT_THROW(Ean13({0, 0, 50, 10}, ean), std::invalid_argument) << ean;
  for (const char* ean : {"96385075", "7891000315507", "9638507", "9638507A"})
    EXPECT_THROW(Ean8({0, 0, 30, 10}, ean), std::invalid_argument) << ean;
}

// 7891000315507 gives a weighted sum of 73, hence the check digit 7. The zeros sum to 0 and need
// the check digit 0, not 10. The other refused texts have a wrong length or, like the one with a
// blank, the right length but a character that is no digit.
TEST(Symbols, GtinCheckDigit) {
  struct Case {
    const char* code;
    bool valid;
  } cases[] = {{"7891000315507", true}, {"4006381333931", true}, {"96385074", true}, {"00000000", true},
               {"7891000315500", false}, {"96385070", false}, {"789100031550", false}, {"12345670123", false},
               {"", false},       {"7891000 15507", false}, {"78910003155071", false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidGtin(c.code), c.valid) << c.code;
}

// Covers in one document what the sinks must carry over: a page of the default size and a
// landscape one, three font families, a shaded box, a dotted line, and accented letters in both
// the text and the document information.
Document TwoPages() {
  Document doc;
  doc.info.title = "Relatório de teste nº 1";
  doc.info.keywords = "Número:1; Valor total: 1.234,50";
  doc.info.author = "Quinvo";
  Page a;
  a.ops.emplace_back(TextOp{{10, 10, 150, 10}, Font{"Arial", 12, true}, Align::Left, VAlign::Top,
                            {"NOTA FISCAL ELETRÔNICA", "SÉRIE 001"}, TextEngine::LineHeight(Font{"Arial", 12, true})});
  a.ops.emplace_back(RectOp{{10, 40, 100, 20}, 0.3, kBlack, true, 0xDDDDDD, 0.8});
  a.ops.emplace_back(LineOp{10, 70, 200, 70, 0.2, kBlack, Dash::Dotted});
  Page b;
  b.width = 297;
  b.height = 210;
  b.ops.emplace_back(TextOp{{10, 10, 150, 10}, Font{"Times New Roman", 10}, Align::Left, VAlign::Top,
                            {"Página deitada"}, TextEngine::LineHeight(Font{"Times New Roman", 10})});
  b.ops.emplace_back(TextOp{{10, 30, 150, 10}, Font{"Courier New", 10}, Align::Left, VAlign::Top,
                            {"Courier 0123"}, TextEngine::LineHeight(Font{"Courier New", 10})});
  doc.pages = {a, b};
  return doc;
}

TEST(PdfSink, WritesPagesInformationAndEmbeddedFonts) {
  std::string pdf = (WorkDir("pdf") / "two.pdf").string();
  WritePdfFile(TwoPages(), pdf);
  std::string info = testing::PdfInfo(pdf);
  EXPECT_EQ(InfoField(info, "Pages"), "2");
  EXPECT_EQ(InfoField(info, "Title"), "Relatório de teste nº 1");
  // Without a page range pdfinfo reports the first page alone: 210 × 297 mm is 595.3 × 841.9
  // points, shown rounded. The second page needs -f and -l, and its label then carries the page
  // number padded with blanks, which the key below must repeat.
  EXPECT_EQ(InfoField(info, "Page size"), "595 x 842 pts (A4)");
  std::string meta = testing::PdfMeta(pdf);
  // The keywords are looked for in the XMP metadata, the title above in the ordinary pdfinfo
  // listing, so both places are covered.
  EXPECT_NE(meta.find("Número:1; Valor total: 1.234,50"), std::string::npos) << meta;
  std::string p2 = testing::Run({"pdfinfo", "-f", "2", "-l", "2", pdf});
  EXPECT_EQ(InfoField(p2, "Page    2 size"), "842 x 595 pts (A4)") << p2;

  std::string text = testing::PdfText(pdf);
  for (const char* t : {"NOTA FISCAL ELETRÔNICA", "SÉRIE 001", "Página deitada", "Courier 0123"})
    EXPECT_NE(text.find(t), std::string::npos) << t;
  auto fonts = testing::PdfFonts(pdf);
  // One face from each of the three families is used, so fewer than three rows would mean that a
  // font was merged or replaced. Stopping here also keeps the loop from passing over an empty
  // list.
  ASSERT_GE(fonts.size(), 3u);
  for (const auto& f : fonts) EXPECT_TRUE(f.embedded) << f.line;
}

TEST(PdfSink, WritesToBytesAndRefusesAnUnwritableFile) {
  std::string bytes = PdfBytes(TwoPages());
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  // The parent folder is missing, so the file cannot be created whatever rights the tests run
  // with; a read-only file would not stop a superuser.
  EXPECT_THROW(WritePdfFile(TwoPages(), "/nonexistent-folder/x/y.pdf"), std::runtime_error);
}

// The placeholder page: a text with the string delimiters and the escape
// of the PDF syntax still opens and shows as typed.
TEST(OneLinePdf, OpensAndShowsItsTextAsTyped) {
  const std::string pdf = (WorkDir("pdf") / "uma-linha.pdf").string();
  // The temporary stream closes at the end of the statement, so the file is complete before
  // pdfinfo opens it. The text has one closing parenthesis more than opening ones, which would end
  // a PDF string early if it were not escaped.
  std::ofstream(pdf, std::ios::binary) << PdfDeUmaLinha("DAMDFE (1) \\ 2)", 14);
  EXPECT_EQ(InfoField(testing::PdfInfo(pdf), "Pages"), "1");
  EXPECT_NE(testing::PdfText(pdf).find("DAMDFE (1) \\ 2)"), std::string::npos) << testing::PdfText(pdf);
}

TEST(PdfSink, ProtectedPdfOpensOnlyWithItsPasswordAndAllowsPrintingAlone) {
  const std::string pdf = (WorkDir("pdf") / "protegido.pdf").string();
  WriteProtectedPdfFile(TwoPages(), pdf, "segredo");
  const std::string info = testing::Run({"pdfinfo", "-upw", "segredo", pdf});
  EXPECT_EQ(InfoField(info, "Pages"), "2") << info;
  const std::string enc = InfoField(info, "Encrypted");
  EXPECT_NE(enc.find("print:yes"), std::string::npos) << enc;
  for (const char* no : {"copy:no", "change:no", "addNotes:no", "AES-256"})
    EXPECT_NE(enc.find(no), std::string::npos) << no << " in " << enc;
  // Run returns only standard output, so a refused file shows up as a missing "Pages:" line. That
  // proves something only because the same command with the right password found its two pages
  // above.
  EXPECT_EQ(testing::Run({"pdfinfo", pdf}).find("Pages:"), std::string::npos);  // no password, no content
  EXPECT_EQ(testing::Run({"pdfinfo", "-upw", "outra", pdf}).find("Pages:"), std::string::npos);
  EXPECT_THROW(WriteProtectedPdfFile(TwoPages(), pdf, ""), std::runtime_error);
  EXPECT_THROW(WriteProtectedPdfFile(TwoPages(), "/nonexistent-folder/x/y.pdf", "s"), std::runtime_error);
}

TEST(ImageSink, DrawsAtTheAskedResolution) {
  Page p;
  p.ops.emplace_back(RectOp{{10, 10, 20, 20}, 0, kBlack, true, kBlack, 0});
  QImage img = RenderPage(p, 100);
  EXPECT_EQ(img.width(), 827);  // 210 mm at 100 dpi
  // Pixel 59 at 100 dpi lies 14.99 mm from the edge, inside the box from 10 to 30 mm; pixel 150
  // lies at 38.1 mm, beyond it.
  EXPECT_EQ(img.pixelColor(59, 59), QColor(Qt::black));   // inside (15 mm)
  EXPECT_EQ(img.pixelColor(150, 150), QColor(Qt::white));  // outside
}

// A picture neither scaled nor stretched keeps its own size (its pixels at
// 96 per inch), placed at the box's top left or centre and cut at the box.
TEST(ImageSink, NaturalSizePictureKeepsItsPixelsAndIsCutAtTheBox) {
  // At 96 pixels per inch this is 25.4 × 12.7 mm. Centred in an 80 mm box it starts at 10 + (80 -
  // 25.4) / 2 = 37.3 mm, which is column 147 at 100 dpi.
  auto picture = std::make_shared<QImage>(96, 48, QImage::Format_RGB32);  // 1 x 0.5 inch
  picture->fill(Qt::black);
  struct Case {
    RectMm box;
    bool center;
    int blackFrom, blackTo;  // the black columns at 100 dpi, on the row 5 mm down
  } cases[] = {
      {{10, 10, 80, 40}, false, 40, 139},  // 25.4 mm from x = 10 mm
      {{10, 10, 80, 40}, true, 147, 246},  // centred in 80 mm: from 37.3 mm
      {{10, 10, 10, 40}, false, 40, 78},   // cut at the box's 10 mm
  };
  for (const auto& c : cases) {
    Page p;
    ImageOp op{c.box, picture, true, c.center, true};
    p.ops.emplace_back(op);
    QImage img = RenderPage(p, 100);
    // The row must cross the picture in either placement: from the top it covers 10 to 22.7 mm and
    // is probed at 15 mm, centred it covers 23.65 to 36.35 mm and is probed at 30 mm.
    const int y = static_cast<int>((c.center ? 10 + 20 : 10 + 5) / 25.4 * 100);
    // Both stay at -1 when no dark column is found, so a picture that was not drawn fails the
    // comparisons. Their tolerance of 2 columns absorbs rounding at the edges.
    int from = -1, to = -1;
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y).lightness() < 128) {
        if (from < 0) from = x;
        to = x;
      }
    EXPECT_NEAR(from, c.blackFrom, 2) << c.box.w << c.center;
    EXPECT_NEAR(to, c.blackTo, 2) << c.box.w << c.center;
  }
}

// Runs without an installed printer because outputFile turns the job into a PDF. The zero copies
// and the unknown printer name must neither stop the job nor alter its two pages.
TEST(PrinterSink, PrintsEveryPageIntoTheJob) {
  std::string out = (WorkDir("print") / "job.pdf").string();
  PrintOptions o;
  o.outputFile = out;
  o.copies = 0;  // changes nothing
  o.printer = "no such printer";
  ASSERT_TRUE(PrintDocument(TwoPages(), o));
  EXPECT_EQ(InfoField(testing::PdfInfo(out), "Pages"), "2");
}

// A report of 3 header lines, a title, a column header, N rows of 10 mm, a
// footer on page 1 only and a summary.
struct Sample {
  BandReport r;
  explicit Sample(int rows) {
    r.rows = rows;
    r.margins = {10, 10, 10, 10};
    // The text holds the total number of pages, which is known only once the whole report has been
    // laid out; a single pass could not fill it in on page 1.
    r.Add(BandKind::Header, "cab", 20, [](BandPainter& b, BandCtx& c) {
      b.Text({0, 0, 100, 5}, Font{}, "fl. " + std::to_string(c.page) + "/" + std::to_string(c.pages));
    });
    r.Add(BandKind::Title, "titulo", 30, [](BandPainter& b, BandCtx&) { b.Text({0, 0, 100, 5}, Font{}, "TITULO"); });
    r.Add(BandKind::ColumnHeader, "colunas", 10,
          [](BandPainter& b, BandCtx& c) { b.Text({0, 0, 100, 5}, Font{}, c.page == 1 ? "COLUNAS" : "CONTINUAÇÃO"); });
    // The tests that replace this band reach it by its position, bands[3], so a band added before
    // it shifts that index.
    r.Add(BandKind::Detail, "linha", 10,
          [](BandPainter& b, BandCtx& c) { b.Text({0, 0, 100, 5}, Font{}, "linha " + std::to_string(c.row + 1)); });
    Band& rodape = r.Add(BandKind::Footer, "rodape", 40, [](BandPainter& b, BandCtx&) {
      b.Text({0, 0, 100, 5}, Font{}, "RODAPE");
    });
    // Both footers are limited to the first page, so their 40 + 15 = 55 mm go back to the rows on
    // later pages. The page counts expected below depend on it.
    rodape.beforePrint = [](BandCtx& c) { return c.FirstPage(); };
    r.Add(BandKind::Footer, "issqn", 15, [](BandPainter& b, BandCtx&) { b.Text({0, 0, 100, 5}, Font{}, "ISSQN"); })
        .beforePrint = [](BandCtx& c) { return c.FirstPage(); };
  }
};

TEST(BandReport, PrintsBandsByTheirRulesAndCountsPagesInTwoPasses) {
  // Page 1: 277 mm of content, less 55 of footers, less header 20, title 30
  // and column header 10: 162 mm, 16 rows. Later pages: 277 - 20 - 10 = 247,
  // 24 rows.
  Sample s(30);
  Document doc = s.r.Build();
  // 16 rows on page 1 leave 14 for page 2, which has room for 24.
  ASSERT_EQ(doc.pages.size(), 2u);
  const Page& p1 = doc.pages[0];
  const Page& p2 = doc.pages[1];
  EXPECT_TRUE(Has(p1, "fl. 1/2"));
  EXPECT_TRUE(Has(p2, "fl. 2/2"));
  EXPECT_TRUE(Has(p1, "TITULO"));
  EXPECT_FALSE(Has(p2, "TITULO"));
  EXPECT_TRUE(Has(p1, "COLUNAS"));
  EXPECT_TRUE(Has(p2, "CONTINUAÇÃO"));
  EXPECT_TRUE(Has(p1, "linha 16"));
  EXPECT_FALSE(Has(p1, "linha 17"));
  EXPECT_TRUE(Has(p2, "linha 17"));
  EXPECT_TRUE(Has(p2, "linha 30"));
  // Footers: page 1 only, stacked to end on the bottom margin.
  ASSERT_TRUE(FindText(p1, "RODAPE"));
  // The two footers keep the order in which they were added: RODAPE starts at 232 mm and, being 40
  // mm tall, puts ISSQN at 272, which ends at 287 on the bottom margin.
  EXPECT_NEAR(FindText(p1, "RODAPE")->rect.y, 297 - 10 - 55, 1e-9);
  EXPECT_NEAR(FindText(p1, "ISSQN")->rect.y, 297 - 10 - 15, 1e-9);
  EXPECT_FALSE(Has(p2, "RODAPE"));
  // Band positions: header at the top margin, title right below, rows 10 apart.
  EXPECT_NEAR(FindText(p1, "fl. 1/2")->rect.y, 10, 1e-9);
  EXPECT_NEAR(FindText(p1, "TITULO")->rect.y, 30, 1e-9);
  // The first row follows margin 10, header 20, title 30 and column header 10. Page 2 has no
  // title, so its first row starts at 40.
  EXPECT_NEAR(FindText(p1, "linha 1")->rect.y, 70, 1e-9);
  EXPECT_NEAR(FindText(p2, "linha 17")->rect.y, 40, 1e-9);
}

// Even with nothing to list the report yields one page with its heading, numbered 1/1, not an
// empty document.
TEST(BandReport, ReportWithoutRowsHasNoColumnHeaders) {
  Sample s(0);
  Document doc = s.r.Build();
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_TRUE(Has(doc.pages[0], "fl. 1/1"));
  EXPECT_FALSE(Has(doc.pages[0], "COLUNAS"));
}

TEST(BandReport, SummaryCanAskForANewPageAndGrowOverPages) {
  Sample s(2);
  int parts = 0;
  Band b;
  b.kind = BandKind::Summary;
  b.name = "continuacao";
  b.beforePrint = [](BandCtx& c) {
    // The request depends on the page, so it is made once: on page 2 the condition is false and
    // the summary is drawn there. An unconditional true would keep asking for another page.
    c.newPage = c.page == 1;
    return true;
  };
  // 600 mm of memo, drawn in pieces of what is left on each page.
  auto left = std::make_shared<double>(0);
  // The layout runs more than once, and each pass uses up the memo. Without this reset the next
  // pass would find nothing left, and its parts would be numbered on from the last one. The amount
  // is shared through a pointer because two stored callbacks work on it.
  s.r.onPass = [left, &parts](int) {
    *left = 600;
    parts = 0;
  };
  b.split = [left, &parts](BandPainter& p, BandCtx& c, double avail, bool& more) {
    // The returned height is what the piece takes on this page, and `more` asks for another page.
    // The calls use 257, 257 and 86 mm, and the third leaves `more` false.
    double used = std::min(avail, *left);
    *left -= used;
    p.Text({0, 0, 100, 5}, Font{}, "parte " + std::to_string(++parts));
    more = *left > 0;
    return used;
  };
  // The band is copied into the report, so it has to be complete here; later changes to b would
  // not reach the report.
  s.r.bands.push_back(b);
  Document doc = s.r.Build();
  // Page 1 keeps the rows; the summary starts on page 2 (257 mm each after
  // the header: 600 = 257 + 257 + 86).
  ASSERT_EQ(doc.pages.size(), 4u);
  EXPECT_FALSE(Has(doc.pages[0], "parte 1"));
  EXPECT_TRUE(Has(doc.pages[1], "parte 1"));
  EXPECT_TRUE(Has(doc.pages[3], "parte 3"));
  EXPECT_TRUE(Has(doc.pages[3], "fl. 4/4"));
}

TEST(BandReport, RollPageGrowsWithItsContentAndKeepsItsLeastHeight) {
  // 30 rows of 10 mm on a 90 mm wide roll: one page, the footers right after
  // the rows, the bottom margin below them.
  for (int rows : {30, 0}) {
    Sample s(rows);
    s.r.pageWidth = 90;
    s.r.pageHeight = 100;
    s.r.unlimitedHeight = true;
    Document doc = s.r.Build();
    ASSERT_EQ(doc.pages.size(), 1u) << rows;
    const Page& p = doc.pages[0];
    EXPECT_TRUE(Has(p, "fl. 1/1"));
    EXPECT_TRUE(Has(p, rows ? "linha 30" : "TITULO"));
    // Top margin, header and title make 60 mm; 30 rows with their column header add 310. The
    // footers' 55 and the bottom margin's 10 then give pages of 435 mm with rows and 125 mm
    // without.
    const double content = 10 + 20 + 30 + (rows ? 10 + 10.0 * rows : 0);
    EXPECT_NEAR(FindText(p, "RODAPE")->rect.y, content, 1e-9);
    EXPECT_NEAR(p.height, std::max(100.0, content + 55 + 10), 1e-9) << rows;
  }
}

TEST(BandReport, RowTallerThanAnEmptyPageIsCutAtTheFrameBottom) {
  // Two rows of 400 lines of 5 mm: neither fits after the title, so each
  // takes a page of its own, cut at the frame bottom; nothing is drawn below
  // the frame (or the footer's space on page 1).
  Sample s(2);
  Band& linha = s.r.bands[3];
  ASSERT_EQ(linha.name, "linha");
  linha.height = [](BandCtx&) { return 2000.0; };
  linha.draw = [](BandPainter& b, BandCtx& c) {
    std::string texto;
    for (int i = 1; i <= 400; ++i) texto += "linha " + std::to_string(c.row + 1) + "." + std::to_string(i) + "\n";
    b.Memo({0, 0, 100, 5}, Font{}, texto);
    b.VLine(0, 0, 2000);
    // Starts at 1990 mm of the band, far below the cut, so it must be left out altogether; the
    // line above it, which starts inside the frame, is shortened instead.
    b.Code128({10, 1990, 80, 8}, "ABC");
  };
  Document doc = s.r.Build();
  ASSERT_EQ(doc.pages.size(), 3u);
  for (const Page& p : doc.pages) {
    // The first page is recognised by its address, which works because the loop goes over
    // references into doc.pages. Its limit is 232 mm, because of the footers, and that of the
    // others 287 mm.
    const double limite = 297 - 10 - (&p == &doc.pages[0] ? 55 : 0);
    for (const auto& op : p.ops) {
      if (auto* t = std::get_if<TextOp>(&op); t && t->lines.size() > 1)  // the rows' memos
        EXPECT_LE(t->rect.y + t->lineHeight * t->lines.size(), limite + 1e-6);
      if (auto* l = std::get_if<LineOp>(&op)) EXPECT_LE(std::max(l->y1, l->y2), limite + 1e-6);
      EXPECT_FALSE(std::holds_alternative<SymbolOp>(op));
    }
  }
  EXPECT_TRUE(Has(doc.pages[1], "linha 1.1"));
  EXPECT_TRUE(Has(doc.pages[2], "linha 2.1"));
  // What lies below the cut is dropped and not carried over to a further page; the report ends
  // with page 3.
  EXPECT_FALSE(Has(doc.pages[2], "linha 2.400"));
  EXPECT_TRUE(Has(doc.pages[2], "fl. 3/3"));
}

TEST(BandReport, ScaledReportDrawsItsBandsAtThatFactorOnTheSamePage) {
  // At half size: header 10, title 15, column header 5 and rows of 5 mm, the
  // footers' 55 mm become 27.5, so all 30 rows fit on page 1; the page and
  // its margins stay.
  Sample s(30);
  s.r.scale = 0.5;
  EXPECT_NEAR(s.r.ContentWidth(), 190, 1e-9);  // the design's width, drawn 95 mm wide
  Document doc = s.r.Build();
  ASSERT_EQ(doc.pages.size(), 1u);
  const Page& p = doc.pages[0];
  EXPECT_NEAR(p.width, 210, 1e-9);
  EXPECT_TRUE(Has(p, "fl. 1/1"));
  EXPECT_TRUE(Has(p, "linha 30"));
  EXPECT_NEAR(FindText(p, "TITULO")->rect.y, 20, 1e-9);
  EXPECT_NEAR(FindText(p, "linha 1")->rect.y, 40, 1e-9);
  EXPECT_NEAR(FindText(p, "linha 2")->rect.y, 45, 1e-9);
  EXPECT_NEAR(FindText(p, "RODAPE")->rect.y, 297 - 10 - 27.5, 1e-9);
  const TextOp& t = *FindText(p, "linha 1");
  // The margin stays at 10 mm while the width of 100 becomes 50 and the font of 8 points becomes
  // 4: only what lies inside the margins is scaled.
  EXPECT_NEAR(t.rect.x, 10, 1e-9);
  EXPECT_NEAR(t.rect.w, 50, 1e-9);
  EXPECT_NEAR(t.font.points, 4, 1e-9);
  EXPECT_NEAR(t.lineHeight, TextEngine::LineHeight(Font{}) / 2, 1e-9);

  // Twice the size: rows of 20 mm; page 1 holds two after 130 mm of heading
  // and before the footers' 110 mm.
  Sample g(30);
  // Page 1 offers 287 - 110 = 177 mm. The second row ends at 170, and a third would end at 190.
  g.r.scale = 2;
  Document big = g.r.Build();
  EXPECT_TRUE(Has(big.pages[0], "linha 2"));
  EXPECT_FALSE(Has(big.pages[0], "linha 3"));
  EXPECT_NEAR(FindText(big.pages[0], "linha 2")->rect.y, 150, 1e-9);
}

TEST(BandReport, ScaledMemoBreaksItsLinesAsAtTheDesignSize) {
  const std::string texto = "uma frase comprida que quebra em varias linhas dentro da largura do memo do relatorio";
  std::vector<std::string> linhas[2];
  double alturas[2] = {0, 0};
  const double escalas[2] = {1, 1.25};
  // Builds the same memo at both scales. The callback runs inside Build, so the height it stores
  // is there once Build returns.
  for (int i = 0; i < 2; ++i) {
    BandReport r;
    r.scale = escalas[i];
    r.Add(BandKind::Title, "memo", 30,
          [&, i](BandPainter& b, BandCtx&) { alturas[i] = b.Memo({5, 2, 40, 5}, Font{}, texto); });
    Document d = r.Build();
    ASSERT_EQ(d.pages[0].ops.size(), 1u);
    const TextOp* t = std::get_if<TextOp>(&d.pages[0].ops[0]);
    ASSERT_TRUE(t);
    linhas[i] = t->lines;
    // 7 mm is the margin of a report that sets none, and it is not scaled: at 1.25 the memo starts
    // at 7 + 6.25 = 13.25 mm across and 7 + 2.5 = 9.5 mm down.
    EXPECT_NEAR(t->rect.x, 7 + 5 * escalas[i], 1e-9);
    EXPECT_NEAR(t->rect.y, 7 + 2 * escalas[i], 1e-9);
  }
  EXPECT_GT(linhas[0].size(), 1u);
  EXPECT_EQ(linhas[1], linhas[0]);
  EXPECT_NEAR(alturas[1], alturas[0], 1e-9);  // the band sees design mm
}

TEST(BandReport, ChainedReportsRestartTheirPageNumbers) {
  Sample a(30), b(2), c(30);
  a.r.info.title = "primeiro";
  // The pages add up to 2 + 1 + 2, and the document information is that of the first report.
  Document doc = Chain({&a.r, &b.r, &c.r});
  ASSERT_EQ(doc.pages.size(), 5u);
  std::vector<std::string> fl;
  // The header band is drawn first on every page, so the first text is the page number.
  for (const Page& p : doc.pages) fl.push_back(Texts(p).front());
  EXPECT_EQ(fl, (std::vector<std::string>{"fl. 1/2", "fl. 2/2", "fl. 1/1", "fl. 1/2", "fl. 2/2"}));
  EXPECT_EQ(doc.info.title, "primeiro");
}

TEST(Preview, ShowsEveryPageAndExportsPdf) {
  ui::testing::ScriptedDialogs dialogs;
  Document doc = TwoPages();
  std::string target = (WorkDir("preview") / "export.pdf").string();
  // The script must be registered before ShowPreview, because the form is operated from inside
  // that call. The answer for the file name is likewise queued before the click that asks for it,
  // and setting the modal result lets ShowPreview return.
  dialogs.Modal<TPreviewForm>([&](TPreviewForm& f) {
    EXPECT_EQ(f.PageCount(), 2);
    EXPECT_EQ(f.CurrentPage(), 1);
    EXPECT_TRUE(ui::testing::Grab(&f, (testing::TestOutput("screens") / "PreviewForm.png").string()));
    ui::testing::Click(f.BtnProxima);
    EXPECT_EQ(f.CurrentPage(), 2);
    dialogs.Input("Salvar PDF").Return(target);
    ui::testing::Click(f.BtnPDF);
    f.SetModalResult(ui::mrCancel);
  });
  PreviewOptions o;
  o.caption = "DANFe";
  ShowPreview(doc, o);
  dialogs.ExpectAllUsed();
  EXPECT_EQ(InfoField(testing::PdfInfo(target), "Pages"), "2");
}

// "Salvar PDF" with a bare name: the file goes into the folder of the name
// proposed (the document's own, of the program's tree), never into the
// folder the program was started from, and the user is told where it went
// or why it could not be written.
TEST(Preview, SavingAPdfByABareNameWritesItInTheDocumentsFolderAndSaysWhere) {
  ui::testing::ScriptedDialogs dialogs;
  const fs::path raiz = WorkDir("preview-tree");
  // Paths that start with C:\Quinvo are resolved below this root, so the test writes only in its
  // temporary folder. The root is reset on the last line for the tests that follow.
  paths::SetRoot(raiz);
  Document doc = TwoPages();
  // The first case takes its folder from the proposed name and gains the missing extension. In the
  // second the proposal has no folder either, so the file lands in PDF below the root. In the
  // third the typed path has a folder of its own and no proposal is needed.
  struct Caso {
    std::string proposto, digitado;
    fs::path esperado;
  } casos[] = {
      {"C:\\Quinvo\\PDF\\ORC_VD\\Orcamento_LOJA_7.pdf", "Meu Orcamento", raiz / "PDF" / "ORC_VD" / "Meu Orcamento.pdf"},
      {"Listagem.pdf", "lista.pdf", raiz / "PDF" / "lista.pdf"},
      {"", "C:\\Quinvo\\PDF\\Outra\\x.pdf", raiz / "PDF" / "Outra" / "x.pdf"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    // The log is emptied for each case, so the comparison with a list of exactly one message also
    // shows that nothing else was reported.
    dialogs.ClearLog();
    dialogs.Modal<TPreviewForm>([&](TPreviewForm& f) {
      dialogs.Input("Salvar PDF").Return(c.digitado);
      ui::testing::Click(f.BtnPDF);
      f.SetModalResult(ui::mrCancel);
    });
    PreviewOptions o;
    o.pdfFile = c.proposto;
    ShowPreview(doc, o);
    EXPECT_TRUE(fs::is_regular_file(c.esperado));
    EXPECT_EQ(dialogs.Texts("message"), std::vector<std::string>{"PDF salvo em " + c.esperado.string()});
  }
  // A folder that cannot be made: the reason, and no success told.
  std::ofstream(raiz / "PDF" / "ocupado") << "x";
  dialogs.ClearLog();
  dialogs.Modal<TPreviewForm>([&](TPreviewForm& f) {
    // "ocupado" exists as a plain file, so no folder of that name can be made, whatever the user's
    // rights. The PDF folder it was written into was created by the cases above, so this part has
    // to come after them.
    dialogs.Input("Salvar PDF").Return("C:\\Quinvo\\PDF\\ocupado\\x.pdf");
    ui::testing::Click(f.BtnPDF);
    f.SetModalResult(ui::mrCancel);
  });
  ShowPreview(doc, PreviewOptions{});
  const std::vector<std::string> m = dialogs.Texts("message");
  // Exactly one message rules out a success notice beside the error, and it guards the access to
  // m[0].
  ASSERT_EQ(m.size(), 1u);
  // Only the beginning is compared, since the reason that follows the path depends on the system.
  EXPECT_EQ(m[0].rfind("Não foi possível salvar o PDF em " + (raiz / "PDF" / "ocupado" / "x.pdf").string(), 0), 0u)
      << m[0];
  dialogs.ExpectAllUsed();
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::report
