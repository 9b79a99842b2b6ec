#pragma once
// Slips through a report template fed by three datasets, Banco, Cedente and
// Titulo. The templates are of this system's own format (slip_template.h),
// as the installation's "Boleto.fr3" is, given as a file or as the text
// itself; a template of another engine is refused with a clear error.
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "prints/boleto/fisc_boleto_fc_class.h"
#include "prints/boleto/slip_template.h"

namespace quinvo::prints::boleto {

class EFiscBoletoFCFR : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

// One named dataset: records of named text fields, in order.
struct TFiscDataSetFR {
  std::string Nome;
  std::vector<std::map<std::string, std::string>> Registros;
  void Clear() { Registros.clear(); }
};

// What a template report keeps of its printing: the print options and the
// file its template was loaded from (empty for a template given as text).
struct TFiscRelatorioFR {
  report::PrintOptions PrintOptions;
  std::string FileName;
};

// An export's settings, kept between prints. A file name given to the HTML
// or JPEG export (by a caller or an earlier export) stays.
struct TFiscExportacaoFR {
  std::string FileName;
  bool ShowDialog = false;
  bool ShowProgress = false;
  // The PDF export only: the stream it writes into for one call.
  std::ostream* Stream = nullptr;
};

// A preview control of the caller's, which shows the prepared slips in
// place of the program's own preview window.
class TFiscPreviewFR {
 public:
  virtual ~TFiscPreviewFR() = default;
  virtual void Mostrar(const report::Document& doc, const report::PreviewOptions& opcoes) = 0;
};

// Clears the report's print options and names the system's default
// printer in them; any failure on the way is swallowed.
void DefinirImpressoraPadrao(TFiscRelatorioFR& relatorio);

class TFiscBoletoFCFR : public TFiscBoletoFCClass {
 public:
  std::string FastReportFile;
  std::string Impressora;
  bool ModoThread = false;
  bool IncorporarFontesPdf = false;
  bool IncorporarBackgroundPdf = false;
  // Where the preview is shown; none (the default) is the program's own
  // preview window. Not owned.
  TFiscPreviewFR* CustomPreview = nullptr;

  // The instruction lines of the title being loaded.
  std::vector<std::string> MensagemPadrao;
  // The three datasets, under the names a template uses.
  TFiscDataSetFR cdsBanco{"Banco", {}};
  TFiscDataSetFR cdsCedente{"Cedente", {}};
  TFiscDataSetFR cdsTitulo{"Titulo", {}};
  TFiscRelatorioFR Report;
  TFiscExportacaoFR HTMLExport, JPEGExport, PDFExport;

  // The title at fIndice (the first one).
  TFiscTitulo& Titulo() const;

  // True when the template came from a file.
  bool CarregaFastReportFile();
  // The checks, the datasets filled and the template run over them; nothing
  // when preparing yields no page.
  std::optional<report::Document> PreparedReport();
  void Imprimir() override;
  // The PDF into the stream, for this call only.
  void Imprimir(std::ostream* AStream) override;

 private:
  // The template (read again but for a kept file under ModoThread) over the
  // datasets; nothing when it yields no page.
  std::optional<report::Document> PrepararRelatorio();
  // The datasets emptied and the report prepared.
  std::optional<report::Document> Preparar();
  void CarregarDados();
  // The selected bank's logo for the template's "Logo_n" pictures.
  std::shared_ptr<const QImage> CarregarLogoBanco() { return CarregaLogo(); }
  void CarregarTitulo(size_t indice);
  SlipTemplate fModelo;  // the template last loaded
  int fIndice = 0;
};

}  // namespace quinvo::prints::boleto
