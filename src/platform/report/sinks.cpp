/*
 * Turns a document into PDF bytes, PDF files, print jobs or images. Replay is the common path for
 * PDF and printing: it opens the device with the first page's layout and draws each page through
 * Canvas. PdfBytes runs WritePdf into memory, and both file writers take its result, one of them
 * encrypting it, before replacing the target in one step. RenderPage draws a single page straight
 * onto an image.
 */
#include "platform/report/sinks.h"

#include <algorithm>

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>
#include <type_traits>


#include "platform/os/atomic_file.h"
#include "platform/report/canvas.h"
#include "platform/report/pdf_encrypt.h"

namespace quinvo::report {

namespace {

// WritePdf gives this value to the writer and to Replay alike; if the two differed, the drawing
// would come out at the wrong size.
constexpr int kPdfDpi = 1200;

// Characters such as & and < in a title would otherwise break the XML.
QString XmlEscaped(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }

// QPdfWriter does not merge this packet with setTitle or setCreator, so the title is given in both
// places. Author, subject and keywords reach the PDF through here alone, and are left out when
// empty.
QByteArray Xmp(const DocInfo& info) {
  QString x =
      "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
      "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n";
  x += "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + XmlEscaped(info.title) + "</rdf:li></rdf:Alt></dc:title>\n";
  if (!info.author.empty())
    x += "<dc:creator><rdf:Seq><rdf:li>" + XmlEscaped(info.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
  if (!info.subject.empty())
    x += "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" + XmlEscaped(info.subject) +
         "</rdf:li></rdf:Alt></dc:description>\n";
  if (!info.keywords.empty()) x += "<pdf:Keywords>" + XmlEscaped(info.keywords) + "</pdf:Keywords>\n";
  if (!info.creator.empty()) x += "<xmp:CreatorTool>" + XmlEscaped(info.creator) + "</xmp:CreatorTool>\n";
  x += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
  return x.toUtf8();
}

QPageLayout Layout(const Page& p) {
  // The page size is given as portrait with an orientation, so that viewers
  // and printers see a landscape page as such.
  bool land = p.Landscape();
  QSizeF size = land ? QSizeF(p.height, p.width) : QSizeF(p.width, p.height);
  return QPageLayout(QPageSize(size, QPageSize::Millimeter), land ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// The sheet a page goes on: the page itself, or a sheet of the given size
// turned as the page is; and the scale that fits the page on it.
Page Folha(const Page& page, double largura, double altura, double& escala) {
  escala = 1;
  if (largura <= 0 || altura <= 0) return page;
  Page folha;
  // The sheet is swapped when its orientation differs from the page's: a 297 x 210 page on a 148 x
  // 210 sheet gets 210 x 148.
  folha.width = page.Landscape() == (largura > altura) ? largura : altura;
  folha.height = page.Landscape() == (largura > altura) ? altura : largura;
  // The smaller ratio lets the whole page fit undistorted: 210/297 = 0.707 and 148/210 = 0.705
  // give 0.705. A larger sheet enlarges the page.
  escala = std::min(folha.width / page.width, folha.height / page.height);
  return folha;
}

template <class Device>
void Replay(const Document& doc, Device& dev, double dpi, double sheet_w = 0, double sheet_h = 0) {
  QPainter painter;
  for (size_t i = 0; i < doc.pages.size(); ++i) {
    const Page& page = doc.pages[i];
    double escala = 1;
    const Page folha = Folha(page, sheet_w, sheet_h, escala);
    if (i == 0) {
      dev.setPageLayout(Layout(folha));
      if (!painter.begin(&dev)) throw std::runtime_error("Não foi possível iniciar a impressão");
    } else {
      // A writer takes a new size between pages; a printer keeps its paper.
      if (!dev.pageLayout().isEquivalentTo(Layout(folha)) && !std::is_same_v<Device, QPrinter>)
        dev.setPageLayout(Layout(folha));
      // Comes after the layout change, which QPdfWriter applies to the page started next.
      dev.newPage();
    }
    // Scaling the resolution scales the whole drawing: 1200 dpi at 0.5 draws as if at 600, half
    // the size.
    Canvas(painter, dpi * escala, dpi * escala).Draw(page);
  }
  if (painter.isActive()) painter.end();
}

}  // namespace

void WritePdf(const Document& doc, QIODevice& out) {
  QPdfWriter w(&out);
  w.setResolution(kPdfDpi);
  w.setTitle(QString::fromStdString(doc.info.title));
  w.setCreator(QString::fromStdString(doc.info.creator.empty() ? std::string("Quinvo") : doc.info.creator));
  w.setDocumentXmpMetadata(Xmp(doc.info));
  if (doc.pages.empty()) {
    // A PDF needs one page: an empty document gives one blank A4 page.
    Document blank = doc;
    blank.pages.emplace_back();
    Replay(blank, w, kPdfDpi);
    return;
  }
  Replay(doc, w, kPdfDpi);
}

void WritePdfFile(const Document& doc, const std::string& path) {
  // Built in memory and put in place at once: a failure leaves the old file whole.
  if (!os::WriteFileAtomic(path, PdfBytes(doc))) throw std::runtime_error("Não foi possível gravar o arquivo " + path);
}

std::string PdfBytes(const Document& doc) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  WritePdf(doc, buf);
  buf.close();
  return bytes.toStdString();
}

void WriteProtectedPdfFile(const Document& doc, const std::string& path, const std::string& password) {
  // An empty user password would let the PDF open without asking for one.
  if (password.empty()) throw std::runtime_error("Senha do PDF não informada");
  const std::string plain = PdfBytes(doc);
  // If encryption throws, nothing has been written and an existing file at path stays as it was.
  const std::string protegido = EncryptPdfPrintOnly(plain, password);
  if (!os::WriteFileAtomic(path, protegido)) throw std::runtime_error("Não foi possível gravar o arquivo " + path);
}

QImage RenderPage(const Page& page, double dpi) {
  // Millimetres to pixels, rounded to nearest: 210 mm at 96 dpi is 793.7, so 794.
  QImage img(static_cast<int>(page.width / 25.4 * dpi + 0.5), static_cast<int>(page.height / 25.4 * dpi + 0.5),
             QImage::Format_RGB32);
  img.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  img.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
  // A new QImage holds undefined pixels, so the background must be filled before drawing.
  img.fill(Qt::white);
  QPainter p(&img);
  Canvas(p, dpi, dpi).Draw(page);
  p.end();
  return img;
}

std::vector<std::string> PrinterNames() {
  std::vector<std::string> out;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(n.toStdString());
  return out;
}

// False means the user cancelled the dialog. An empty document counts as done without opening a
// printer, and a job that cannot start throws from Replay.
bool PrintDocument(const Document& doc, const PrintOptions& o) {
  if (doc.pages.empty()) return true;
  QPrinter printer(QPrinter::HighResolution);
  if (!o.outputFile.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(o.outputFile));
  } else if (!o.printer.empty()) {
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(o.printer));
    if (!info.isNull()) printer.setPrinterName(info.printerName());
  }
  if (!o.jobName.empty()) printer.setDocName(QString::fromStdString(o.jobName));
  // With copies at 0 or less, both the copy count and the duplex mode stay as the printer has
  // them.
  if (o.copies > 0) {
    if (o.outputFile.empty()) {
      QPrinterInfo info(printer);
      if (info.supportedDuplexModes().contains(QPrinter::DuplexLongSide))
        printer.setDuplex(o.duplex ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
    }
    printer.setCopyCount(o.copies);
  }
  printer.setFullPage(true);
  // The dialog comes after the settings so that it opens with them, and its changes land in this
  // same printer.
  if (o.showDialog) {
    QPrintDialog dlg(&printer);
    if (dlg.exec() != QDialog::Accepted) return false;
  }
  // The resolution is read only now because the dialog may have switched to another printer.
  Replay(doc, printer, printer.resolution(), o.sheetWidth, o.sheetHeight);
  return true;
}

}  // namespace quinvo::report
