/*
 * Shows a document in a modal window from which it can be printed or saved as PDF. ShowPreview
 * builds a TPreviewForm, whose constructor fills the toolbar, sets up a QPrinter and hands it to a
 * QPrintPreviewWidget. The widget asks for its pages through paintRequested, which runs Paint, and
 * reports changes through previewChanged, which refreshes the page label. Imprimir and SalvarPDF
 * do not reuse that painting: they go back to the form's own copy of the document, or to the
 * caller's exportPdf.
 */
#include "platform/report/preview.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/report/canvas.h"
#include "platform/report/sinks.h"
#include "platform/ui/dialogs.h"

namespace quinvo::report {

namespace {

// Sizes are in millimetres. A landscape page is given as its portrait size plus an orientation:
// 297 x 210 becomes 210 x 297 turned to Landscape.
QPageLayout LayoutOf(const Page& p) {
  bool land = p.Landscape();
  QSizeF size = land ? QSizeF(p.height, p.width) : QSizeF(p.width, p.height);
  return QPageLayout(QPageSize(size, QPageSize::Millimeter), land ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// Places a button at x and moves x past it and a gap of 4, so successive calls fill the bar from
// left to right: x = 4 with w = 36 leaves x at 44.
ui::TButton* Botao(ui::TForm* form, ui::TPanel* panel, const char* name, const char* caption, int& x, int w) {
  auto* b = new ui::TButton(form, name, panel);
  b->SetCaption(caption);
  b->SetBounds(x, 4, w, 28);
  x += w + 4;
  return b;
}

}  // namespace

// The document is copied into doc_, so the form does not depend on the caller's. The base class
// reads the caption before options is moved into options_.
TPreviewForm::TPreviewForm(TComponent* owner, const Document& doc, PreviewOptions options)
    : ui::TForm(owner, "frmPreview", options.caption), doc_(doc), options_(std::move(options)) {
  SetClientSize(1000, 760);
  SetWindowState(ui::wsMaximized);
  SetFormStyle(ui::fsStayOnTop);
  PanelBotoes = new ui::TPanel(this, "PanelBotoes", this);
  PanelBotoes->SetAlign(ui::alTop);
  PanelBotoes->SetHeight(36);
  int x = 4;
  BtnPrimeira = Botao(this, PanelBotoes, "BtnPrimeira", "|<", x, 36);
  BtnAnterior = Botao(this, PanelBotoes, "BtnAnterior", "<", x, 36);
  BtnProxima = Botao(this, PanelBotoes, "BtnProxima", ">", x, 36);
  BtnUltima = Botao(this, PanelBotoes, "BtnUltima", ">|", x, 36);
  LblPagina = new ui::TLabel(this, "LblPagina", PanelBotoes);
  LblPagina->SetBounds(x + 4, 10, 110, 20);
  // The label's width of 110 with a gap of 4 on either side.
  x += 118;
  BtnZoomMenos = Botao(this, PanelBotoes, "BtnZoomMenos", "-", x, 36);
  BtnZoomMais = Botao(this, PanelBotoes, "BtnZoomMais", "+", x, 36);
  BtnLargura = Botao(this, PanelBotoes, "BtnLargura", "Largura da página", x, 130);
  BtnImprimir = Botao(this, PanelBotoes, "BtnImprimir", "Imprimir", x, 90);
  BtnPDF = Botao(this, PanelBotoes, "BtnPDF", "Salvar PDF", x, 100);
  BtnFechar = Botao(this, PanelBotoes, "BtnFechar", "Fechar", x, 80);
  BtnFechar->SetModalResult(ui::mrCancel);
  BtnFechar->SetCancel(true);
  PanelPaginas = new ui::TPanel(this, "PanelPaginas", this);
  PanelPaginas->SetAlign(ui::alClient);

  printer_ = new QPrinter(QPrinter::HighResolution);
  // This printer serves the preview's layout and resolution; Imprimir has PrintDocument open
  // another for the job. The PDF format spares it the need for an installed printer.
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setFullPage(true);
  if (!doc_.pages.empty()) printer_->setPageLayout(LayoutOf(doc_.pages.front()));
  preview_ = new QPrintPreviewWidget(printer_, PanelPaginas->Handle());
  auto* box = new QVBoxLayout(PanelPaginas->Handle());
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(preview_);
  // Connected before updatePreview below, which makes the widget request its pages; with no
  // receiver there would be nothing to show.
  QObject::connect(preview_, &QPrintPreviewWidget::paintRequested, [this](QPrinter* p) { Paint(p); });
  QObject::connect(preview_, &QPrintPreviewWidget::previewChanged, [this] { UpdatePageLabel(); });
  switch (options_.zoom) {
    case PreviewZoom::PageWidth:
      preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
      preview_->fitToWidth();
      break;
    case PreviewZoom::WholePage:
      preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
      preview_->fitInView();
      break;
    case PreviewZoom::ManyPages:
      preview_->setViewMode(QPrintPreviewWidget::AllPagesView);
      break;
    case PreviewZoom::ActualSize:
      preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
      preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
      preview_->setZoomFactor(1.0);
      break;
  }
  preview_->updatePreview();
  if (QWidget* w = Handle()) {
    w->setWindowFlag(Qt::WindowMinimizeButtonHint, options_.minimizeButton);
    w->setWindowFlag(Qt::WindowMaximizeButtonHint, options_.maximizeButton);
    w->setWindowFlag(Qt::WindowContextHelpButtonHint, options_.helpButton);
  }

  BtnPrimeira->OnClick = [this](TObject*) { GoToPage(1); };
  // No range check is needed here: on page 1 this asks for page 0, which GoToPage ignores, as it
  // does a page past the last.
  BtnAnterior->OnClick = [this](TObject*) { GoToPage(CurrentPage() - 1); };
  BtnProxima->OnClick = [this](TObject*) { GoToPage(CurrentPage() + 1); };
  BtnUltima->OnClick = [this](TObject*) { GoToPage(PageCount()); };
  BtnZoomMenos->OnClick = [this](TObject*) { preview_->zoomOut(); };
  BtnZoomMais->OnClick = [this](TObject*) { preview_->zoomIn(); };
  BtnLargura->OnClick = [this](TObject*) { preview_->fitToWidth(); };
  BtnImprimir->OnClick = [this](TObject*) { Imprimir(); };
  BtnPDF->OnClick = [this](TObject*) { SalvarPDF(); };
  UpdatePageLabel();
  Created();
}

TPreviewForm::~TPreviewForm() {
  // The widget holds a pointer to printer_ without owning it, so it goes first. With preview_
  // null, the page and zoom getters answer 0 during the rest of the teardown.
  delete preview_;
  preview_ = nullptr;
  delete printer_;
}

void TPreviewForm::Paint(QPrinter* printer) {
  QPainter painter;
  for (size_t i = 0; i < doc_.pages.size(); ++i) {
    if (i == 0) {
      // The layout has to be in place before the painter begins, since beginning opens the first
      // page; later pages are opened with newPage.
      printer->setPageLayout(LayoutOf(doc_.pages[i]));
      if (!painter.begin(printer)) return;
    } else {
      printer->newPage();
    }
    Canvas(painter, printer->resolution(), printer->resolution()).Draw(doc_.pages[i]);
  }
  // For a document without pages the painter was never begun, so there is nothing to end.
  if (painter.isActive()) painter.end();
}

double TPreviewForm::ZoomFactor() const { return preview_ ? preview_->zoomFactor() : 0; }

// Counts the pages the widget has generated, not those in doc_.
int TPreviewForm::PageCount() const { return preview_ ? preview_->pageCount() : 0; }
int TPreviewForm::CurrentPage() const { return preview_ ? preview_->currentPage() : 0; }

void TPreviewForm::GoToPage(int page) {
  if (page < 1 || page > PageCount()) return;
  preview_->setCurrentPage(page);
  UpdatePageLabel();
}

void TPreviewForm::UpdatePageLabel() {
  LblPagina->SetCaption("Página " + std::to_string(CurrentPage()) + " de " + std::to_string(PageCount()));
}

void TPreviewForm::Imprimir() {
  ui::TPrintDialog dlg(this);
  dlg.Copies = options_.print.copies > 0 ? options_.print.copies : 1;
  dlg.PrinterName = options_.print.printer;
  if (!dlg.Execute()) return;
  // Works on a copy, so the printer and copies picked here are not remembered for the next time.
  // The remaining options, such as duplex and sheet size, pass through unchanged.
  PrintOptions o = options_.print;
  o.printer = dlg.PrinterName;
  o.copies = dlg.Copies;
  // The user has just answered a dialog; PrintDocument would otherwise open a second one.
  o.showDialog = false;
  PrintDocument(doc_, o);
}

namespace {

// A file named with its drive or from the root ("C:\Quinvo\PDF\x.pdf",
// "/home/..."): the program's tree resolves it. Any other name goes below
// `folder`, never into the folder the program was started from.
std::filesystem::path PdfPath(const std::string& typed, const std::filesystem::path& folder) {
  const std::string t = text::Trim(typed);
  const bool absolute = (t.size() > 1 && t[1] == ':') || (!t.empty() && (t[0] == '/' || t[0] == '\\'));
  std::filesystem::path p = absolute ? paths::Resolve(t) : folder / std::filesystem::path(t);
  // A name that already has an extension keeps it; "nota" becomes "nota.pdf".
  if (p.extension().empty()) p += ".pdf";
  return p;
}

}  // namespace

void TPreviewForm::SalvarPDF() {
  // The proposed file: the document's own name in its folder (Windows names
  // of the program's tree resolved), else the PDF folder of the tree.
  const std::filesystem::path proposed =
      PdfPath(options_.pdfFile.empty() ? std::string("Relatorio.pdf") : options_.pdfFile, paths::Sub("PDF"));
  std::string file = proposed.string();
  if (!ui::InputQuery("Salvar PDF", "Arquivo (com a pasta):", file)) return;
  // Checked before PdfPath, which would turn a blank answer into a file called ".pdf" in the
  // folder.
  if (text::Trim(file).empty()) return;
  // A bare name goes beside the proposed file, which is the PDF folder only when pdfFile names no
  // other.
  const std::filesystem::path target = PdfPath(file, proposed.parent_path());
  try {
    std::error_code ec;
    // With ec a failure here does not throw; the write that follows then fails and its message
    // reaches the user.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (options_.exportPdf) options_.exportPdf(target.string());
    else WritePdfFile(doc_, target.string());
  } catch (const std::exception& e) {
    ui::ShowMessage("Não foi possível salvar o PDF em " + target.string() + "\r\r" + e.what());
    return;
  }
  ui::ShowMessage("PDF salvo em " + target.string());
}

// The form has no owner, so the unique_ptr frees it once ShowModal returns or throws.
void ShowPreview(const Document& doc, const PreviewOptions& options) {
  std::unique_ptr<TPreviewForm> form(new TPreviewForm(nullptr, doc, options));
  form->ShowModal();
}

}  // namespace quinvo::report
