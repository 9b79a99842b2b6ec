#pragma once
// The DAMDFE print base linked to the MDF-e component both ways. The base
// prints nothing: each operation raises naming itself until a print pack
// derived from it implements it.
#include <string>

#include "platform/base/component.h"

namespace quinvo::mdfe {

class TFiscMDFe;
class TManifesto;

class TFiscMDFeDAMDFeClass : public TComponent {
 public:
  explicit TFiscMDFeDAMDFeClass(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  ~TFiscMDFeDAMDFeClass() override;

  TFiscMDFe* FiscMDFe() const { return FFiscMDFe; }
  // Only a TFiscMDFe (or nothing): "DAMDFe deve ser do tipo TFiscMDFe".
  void SetFiscMDFe(TComponent* Value);

  // With no manifest given, every manifest of the linked component.
  virtual void ImprimirDAMDFe(TManifesto* MDFe = nullptr);
  virtual void ImprimirDAMDFePDF(TManifesto* MDFe = nullptr);
  virtual void ImprimirDAMDFePDF(std::string& AStream, TManifesto* MDFe = nullptr);
  virtual void ImprimirEVENTO(TManifesto* MDFe = nullptr);
  virtual void ImprimirEVENTOPDF(TManifesto* MDFe = nullptr);
  // Appends the events' PDF to the stream.
  virtual void ImprimirEVENTOPDF(std::string& AStream, TManifesto* MDFe = nullptr);

  std::string ArquivoPDF;
  std::string PathPDF;

 private:
  TFiscMDFe* FFiscMDFe = nullptr;
};

}  // namespace quinvo::mdfe
