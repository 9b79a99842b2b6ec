#pragma once
// An NF-e event (correction letter, cancellation or any other) drawn
// straight into a PDF: one A4 portrait page of bands whose handlers are the
// document's own, margins of 4. A correction or justification longer than
// its box is cut at the box bottom.
#include <string>

#include "nfe/events/event_model.h"
#include "nfe/model/nfe_classes.h"
#include "prints/danfe/fpdf_kit.h"

namespace quinvo::prints {

class TNFeDANFeEventoFPDF : public fpdf::TFPDFReport {
 public:
  TNFeDANFeEventoFPDF(const nfe::TNFe* ANFe, const nfe::TInfEventoCollectionItem* AProcEvento);

  // "FNFe not initialized" / "FInfEvento not initialized" without note or event.
  void StartReport() override;

  std::string MensagemRodape;
  std::string CaractereQuebraDeLinha = "|";

  // The data bands this event prints (5, 6 or 7).
  int BandasDeDados() const;

 private:
  std::string Codigo() const;
  void Cabecalho(fpdf::TFPDFBand& b, fpdf::TFPDFBandDrawArgs& a);
  void Identificacao(fpdf::TFPDFBand& b, fpdf::TFPDFBandDrawArgs& a);
  void DadosEvento(fpdf::TFPDFBand& b, fpdf::TFPDFBandDrawArgs& a);
  void Emitente(fpdf::TFPDFBand& b, fpdf::TFPDFBandDrawArgs& a);
  void Destinatario(fpdf::TFPDFBand& b, fpdf::TFPDFBandDrawArgs& a);
  void CondicoesDeUso(fpdf::TFPDFBand& b, fpdf::TFPDFBandDrawArgs& a);
  void Correcoes(fpdf::TFPDFBand& b, fpdf::TFPDFBandDrawArgs& a);
  void Aviso(fpdf::TFPDFBand& b, fpdf::TFPDFBandDrawArgs& a);
  void Rodape(fpdf::TFPDFBand& b, fpdf::TFPDFBandDrawArgs& a);
  // Title, frame and the text (the line-break mark as a new line), cut at the box bottom.
  void BlocoTexto(fpdf::IFPDF& p, double W, double H, const std::string& titulo, const std::string& texto);

  const nfe::TNFe* FNFe;
  const nfe::TInfEventoCollectionItem* FProcEvento;
  bool FInitialized = false;
};

}  // namespace quinvo::prints
