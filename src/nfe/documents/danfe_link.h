#pragma once
// What the NF-e component asks of its linked DANFE printer. The printers
// (prints/report_base and the layouts built on it) implement it; the
// component only holds a pointer, so it does not depend on them.
//
// Streams are byte buffers: an operation that writes into one replaces its
// whole content. A null document means every document of the component.
#include <string>

#include "dfe/codes/conversions.h"
#include "platform/base/component.h"

namespace quinvo::nfe {

class TNFe;

class IFiscNFeDANFe {
 public:
  virtual ~IFiscNFeDANFe() = default;

  // Class name of the printer ("TFiscNFeDANFEFR" and "TFiscNFeDANFCEFR"
  // count documents from 1).
  virtual std::string ClassName() const = 0;

  // The NF-e component printed (a TFiscNFe or nothing).
  virtual TComponent* FiscNFe() const = 0;
  virtual void SetFiscNFe(TComponent* Value) = 0;

  virtual dfe::TFiscTipoImpressao TipoDANFE() const = 0;
  // Full path of the PDF written by the last PDF operation.
  virtual std::string ArquivoPDF() const = 0;
  virtual int IndexImpressaoIndividual() const = 0;
  virtual void SetIndexImpressaoIndividual(int Value) = 0;

  virtual void ImprimirDANFE(TNFe* ANFe) = 0;
  virtual void ImprimirDANFECancelado(TNFe* ANFe) = 0;
  virtual void ImprimirDANFEResumido(TNFe* ANFe) = 0;
  virtual void ImprimirDANFEPDF(TNFe* ANFe) = 0;
  virtual void ImprimirDANFEPDF(std::string& AStream, TNFe* ANFe) = 0;
  virtual void ImprimirDANFEResumidoPDF(TNFe* ANFe) = 0;
  virtual void ImprimirDANFEResumidoPDF(std::string& AStream, TNFe* ANFe) = 0;
  // Events and number voiding: null takes them from the component.
  virtual void ImprimirEVENTO(TNFe* ANFe) = 0;
  virtual void ImprimirEVENTOPDF(TNFe* ANFe) = 0;
  virtual void ImprimirEVENTOPDF(std::string& AStream, TNFe* ANFe) = 0;
  virtual void ImprimirINUTILIZACAO(TNFe* ANFe) = 0;
  virtual void ImprimirINUTILIZACAOPDF(TNFe* ANFe) = 0;
  virtual void ImprimirINUTILIZACAOPDF(std::string& AStream, TNFe* ANFe) = 0;
};

// Whether a printer of that class counts documents from 1.
inline bool DANFeContaDeUm(const IFiscNFeDANFe& d) {
  std::string c = d.ClassName();
  return c == "TFiscNFeDANFEFR" || c == "TFiscNFeDANFCEFR";
}

}  // namespace quinvo::nfe
