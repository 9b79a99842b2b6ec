#pragma once
// The base of the banded DANFE layout forms (TfrlDANFeRL) with printing,
// preview and PDF output.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "nfe/model/nfe_classes.h"
#include "platform/report/band_report.h"
#include "platform/report/sinks.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "prints/report_base/dfe_report_fortes.h"

namespace quinvo::prints {

// One layout form for one note: builds the report of the note.
class TfrlDANFeRL {
 public:
  TfrlDANFeRL(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF);
  virtual ~TfrlDANFeRL() = default;
  virtual const char* NomeClasse() const = 0;

  // The pages of the note, with the report title (the key).
  report::Document Gerar();
  report::BandReport& Report() { return FReport; }
  // PDF title and keywords.
  virtual void PreencherInfoPDF(report::DocInfo& info) const;

  using FormClass = std::function<std::unique_ptr<TfrlDANFeRL>(TFiscNFeDANFeRL&, nfe::TNFe&, bool)>;
  // The notes in one job (one preview or print), each with its own page numbers.
  static void Imprimir(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe, const std::vector<nfe::TNFe*>& ANotas);
  static void SalvarPDF(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, const std::string& AFile);
  static void SalvarPDFStream(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, std::string& AStream);

 protected:
  // Builds the bands of the layout on FReport (the layout's PrepararDANFE)
  // and lays them out while the layout's drawing state is alive.
  virtual report::Document Montar() = 0;
  TFiscNFeDANFeRL& fpDANFe;
  nfe::TNFe& fpNFe;
  int fpAuxDiferencaPDF;  // 10 when writing a PDF
  report::Rgb fpCorDestaqueProdutos = 0xE5E5E5;  // alternate item rows (light grey)
  report::BandReport FReport;
};

// The form class of a choice (null for a layout not built yet).
TfrlDANFeRL::FormClass ClasseForm(TFormDANFe f);

}  // namespace quinvo::prints
