#pragma once
// The print preview: a modal window over the document's pages with paging,
// zoom, print and export to PDF. It replays the same Document the PDF and
// printer sinks write.
#include <functional>
#include <cstdint>
#include <string>

#include "platform/report/document.h"
#include "platform/report/sinks.h"
#include "platform/ui/vcl.h"

class QPrintPreviewWidget;
class QPrinter;

namespace quinvo::report {

// How the pages open in the preview.
// ActualSize: one page at 100 %.
enum class PreviewZoom : uint8_t { PageWidth, WholePage, ManyPages, ActualSize };

struct PreviewOptions {
  std::string caption = "Visualização";
  PreviewZoom zoom = PreviewZoom::PageWidth;
  // The title-bar buttons of the window besides "close".
  bool minimizeButton = true, maximizeButton = true, helpButton = false;
  PrintOptions print;         // what "Imprimir" uses (the dialog picks printer and copies)
  std::string pdfFile;        // proposed name of the PDF export
  // Writes the PDF export; the default writes the document with WritePdfFile.
  std::function<void(const std::string& file)> exportPdf;
};

class TPreviewForm : public ui::TForm {
 public:
  TPreviewForm(TComponent* owner, const Document& doc, PreviewOptions options);
  ~TPreviewForm() override;

  ui::TPanel* PanelBotoes;
  ui::TButton* BtnPrimeira;
  ui::TButton* BtnAnterior;
  ui::TButton* BtnProxima;
  ui::TButton* BtnUltima;
  ui::TButton* BtnZoomMenos;
  ui::TButton* BtnZoomMais;
  ui::TButton* BtnLargura;
  ui::TButton* BtnImprimir;
  ui::TButton* BtnPDF;
  ui::TButton* BtnFechar;
  ui::TLabel* LblPagina;
  ui::TPanel* PanelPaginas;

  int PageCount() const;
  int CurrentPage() const;
  void GoToPage(int page);
  const Document& Doc() const { return doc_; }
  // The page's zoom factor now (1 is 100 %).
  double ZoomFactor() const;

  // "Imprimir": the print dialog (printer, copies), then the job.
  void Imprimir();
  // "Salvar PDF": asks for the file, proposing pdfFile with its folder (a
  // bare name goes into the PDF folder of the program's tree), writes it and
  // says where it went (or why it could not).
  void SalvarPDF();

 private:
  void Paint(QPrinter* printer);
  void UpdatePageLabel();
  Document doc_;
  PreviewOptions options_;
  QPrinter* printer_ = nullptr;
  QPrintPreviewWidget* preview_ = nullptr;
};

// Shows the document in a modal preview (the form is freed afterwards).
void ShowPreview(const Document& doc, const PreviewOptions& options);

}  // namespace quinvo::report
