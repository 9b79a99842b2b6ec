#pragma once
// TFiscNFeDANFeFPDF: the NF-e printer that writes the DANFE and the event
// prints straight to PDF (no report form). It cannot print on paper: every
// entry point but the PDF ones of the DANFE and the events keeps the "não
// implementado em:" stop of the base.
#include <string>

#include "prints/danfe/fisc_nfe_danfe_class.h"

namespace quinvo::prints {

class TFiscNFeDANFeFPDF : public TFiscNFeDANFEClass {
 public:
  using TFiscNFeDANFEClass::TFiscNFeDANFEClass;
  std::string ClassName() const override { return "TFiscNFeDANFeFPDF"; }

  bool ExibeEAN = false;

  // The given note only, else every note loaded in the NF-e component, one
  // file each (PathPDF, NomeDocumento of the linked printer, default name
  // key + "-nfe.pdf"); ArquivoPDF holds the last file.
  void ImprimirDANFEPDF(nfe::TNFe* ANFe) override;
  // Appends the PDF(s) to the stream.
  void ImprimirDANFEPDF(std::string& AStream, nfe::TNFe* ANFe) override;
  // A null stream raises "Stream not initialized".
  void ImprimirDANFEPDF(std::string* AStream, nfe::TNFe* ANFe);
  // Loaded notes and the component's events paired by position (a note
  // without its event stops with an index error); files named by event
  // code + key + "-nfe.pdf".
  void ImprimirEVENTOPDF(nfe::TNFe* ANFe) override;
  void ImprimirEVENTOPDF(std::string& AStream, nfe::TNFe* ANFe) override;
  void ImprimirEVENTOPDF(std::string* AStream, nfe::TNFe* ANFe);

  // The tax-reform document draws the note (else the classic one).
  bool UsaLeiauteRTC(const nfe::TNFe& ANFe) const;

 private:
  void GerarDANFE(nfe::TNFe* ANFe);
  void GerarEventos();
  TFiscNFeDANFEClass& ImpressoraVinculada();
  std::string* FStream = nullptr;  // the stream of the current stream call
};

}  // namespace quinvo::prints
