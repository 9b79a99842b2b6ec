/*
 * Turns notes into report documents through a layout form and sends the result to the preview, a
 * PDF file or a PDF byte string. Gerar prepares FReport, lets the layout's Montar build the pages
 * and copies the report information onto them. The static functions receive a factory, such as the
 * one ClasseForm returns, and create a form per note with it. PreencherInfoPDF has to run after
 * Gerar, because Gerar puts the note's key in the title.
 */
#include "prints/danfe/danfe_forms.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "dfe/base/access_key.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/text_engine.h"
#include "prints/danfe/danfe_paisagem.h"
#include "prints/danfe/danfe_retrato.h"
#include "prints/danfe/danfe_retrato_rtc.h"
#include "prints/danfe/danfe_simplificado.h"
#include "prints/report_base/path_text.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints {

namespace fs = std::filesystem;

TfrlDANFeRL::TfrlDANFeRL(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF)
    : fpDANFe(ADANFe), fpNFe(ANFe), fpAuxDiferencaPDF(APDF ? 10 : 0) {}

report::Document TfrlDANFeRL::Gerar() {
  // Starting from a new BandReport keeps bands of an earlier call out of this one. It also drops
  // margins and scale, so both are set again before Montar lays anything out.
  FReport = report::BandReport();
  TDFeReportFortes::AjustarMargem(FReport, fpDANFe);
  TDFeReportFortes::AjustarEscala(FReport, fpDANFe);
  FReport.info.title = dfe::RemoverPrefixoChave(fpNFe.infNFe.ID);
  report::Document doc = Montar();
  // Copied after Montar, so changes the layout makes to FReport.info also reach the document.
  doc.info = FReport.info;
  return doc;
}

void TfrlDANFeRL::PreencherInfoPDF(report::DocInfo& info) const {
  const auto& ide = fpNFe.Ide;
  std::string n = fpDANFe.FormatarNumeroDocumento ? NumeroDocumentoMaquina(ide.nNF) : std::to_string(ide.nNF);
  info.title = "DANFE - Nota fiscal nº " + n;
  info.keywords = "Número:" + n + "; Data de emissão: " + TextoData(ide.dEmi) + "; Destinatário: " + fpNFe.Dest.xNome +
                  "; CNPJ: " + fpNFe.Dest.CNPJCPF + "; Valor total: " + TextoMoeda(fpNFe.Total.ICMSTot.vNF);
  info.author = "Quinvo";
  info.creator = "Quinvo";
}

void TfrlDANFeRL::Imprimir(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe, const std::vector<nfe::TNFe*>& ANotas) {
  // The code after the loop uses forms.back() and ANotas.back(), which need at least one note.
  if (ANotas.empty()) return;
  std::vector<std::unique_ptr<TfrlDANFeRL>> forms;
  report::Document doc;
  for (nfe::TNFe* n : ANotas) {
    forms.push_back(AForm(ADANFe, *n, false));
    report::Document parte = forms.back()->Gerar();
    // The job takes its information from the first note; notes appended after pages exist leave it
    // alone.
    if (doc.pages.empty()) doc.info = parte.info;
    doc.Append(std::move(parte));  // each note keeps its own page numbers
  }
  // The preview's export writes what it shows, with the PDF information of
  // the last note (the preview's PDF target is the last form's).
  report::DocInfo info = doc.info;
  forms.back()->PreencherInfoPDF(info);
  TDFeReportFortes::Exibir(doc, ADANFe, "DANFe",
                           ADANFe.NomeArquivo(dfe::RemoverPrefixoChave(ANotas.back()->infNFe.ID) + "-nfe.pdf"), info);
}

void TfrlDANFeRL::SalvarPDF(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe,
                            const std::string& AFile) {
  std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(AFile);
  auto form = AForm(ADANFe, ANFe, true);
  report::Document doc = form->Gerar();
  // Replaces the key that Gerar left as title, so the order of these two calls matters.
  form->PreencherInfoPDF(doc.info);
  TDFeReportFortes::GravarPDF(doc, arquivo);
}

void TfrlDANFeRL::SalvarPDFStream(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe,
                                  std::string& AStream) {
  auto form = AForm(ADANFe, ANFe, true);
  report::Document doc = form->Gerar();
  form->PreencherInfoPDF(doc.info);
  AStream = report::PdfBytes(doc);
}

namespace {
template <class Form>
TfrlDANFeRL::FormClass Classe() {
  return [](TFiscNFeDANFeRL& d, nfe::TNFe& n, bool pdf) -> std::unique_ptr<TfrlDANFeRL> {
    return std::make_unique<Form>(d, n, pdf);
  };
}
}  // namespace

TfrlDANFeRL::FormClass ClasseForm(TFormDANFe f) {
  switch (f) {
    case TFormDANFe::Retrato:
      return Classe<TfrlDANFeRLRetrato>();
    case TFormDANFe::Paisagem:
      return Classe<TfrlDANFeRLPaisagem>();
    case TFormDANFe::Simplificado:
      return Classe<TfrlDANFeRLSimplificado>();
    case TFormDANFe::Etiqueta:
      return Classe<TfrlDANFeRLEtiqueta>();
    case TFormDANFe::RetratoRTC:
      return Classe<TfrlDANFeRLRetratoRTC>();
    case TFormDANFe::PaisagemRTC:
      return Classe<TfrlDANFeRLPaisagemRTC>();
    // The result is an empty std::function, and calling it throws std::bad_function_call, so test
    // it before passing it on.
    default:
      return nullptr;
  }
}

}  // namespace quinvo::prints
