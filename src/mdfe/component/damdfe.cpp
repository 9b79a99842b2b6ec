/*
 * Keeps the printer and the manifest component pointing at each other, whichever side the link is
 * set or broken from. Each side changes its own pointer first and then tells the other, and the
 * printer's destructor notifies the component so it keeps no dangling pointer. The print
 * operations here only raise.
 */
#include "mdfe/component/damdfe.h"

#include "mdfe/component/fisc_mdfe.h"

namespace quinvo::mdfe {

namespace {
// An operation a printer does not override: its name is the message.
[[noreturn]] void NaoImplementado(const char* operacao) { throw EFiscMDFeException(operacao); }
}  // namespace

TFiscMDFeDAMDFeClass::~TFiscMDFeDAMDFeClass() {
  if (FFiscMDFe && FFiscMDFe->DAMDFE() == this) FFiscMDFe->Notification(this);
}

void TFiscMDFeDAMDFeClass::SetFiscMDFe(TComponent* Value) {
  if (Value == FFiscMDFe) return;
  auto* novo = dynamic_cast<TFiscMDFe*>(Value);
  if (Value && !novo) throw EFiscMDFeException("DAMDFe deve ser do tipo TFiscMDFe");
  TFiscMDFe* antigo = FFiscMDFe;
  // Stored before the other side is called: its call back into this method then finds the value
  // unchanged and returns, where otherwise the two would call each other endlessly.
  FFiscMDFe = novo;
  if (antigo && antigo->DAMDFE() == this) antigo->SetDAMDFE(nullptr);
  if (novo && novo->DAMDFE() != this) novo->SetDAMDFE(this);
}

void TFiscMDFeDAMDFeClass::ImprimirDAMDFe(TManifesto*) { NaoImplementado("ImprimirDAMDFe"); }
void TFiscMDFeDAMDFeClass::ImprimirDAMDFePDF(TManifesto*) { NaoImplementado("ImprimirDAMDFePDF"); }
void TFiscMDFeDAMDFeClass::ImprimirDAMDFePDF(std::string&, TManifesto*) { NaoImplementado("ImprimirDAMDFePDF"); }
void TFiscMDFeDAMDFeClass::ImprimirEVENTO(TManifesto*) { NaoImplementado("ImprimirEVENTO"); }
void TFiscMDFeDAMDFeClass::ImprimirEVENTOPDF(TManifesto*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TFiscMDFeDAMDFeClass::ImprimirEVENTOPDF(std::string&, TManifesto*) { NaoImplementado("ImprimirEVENTOPDF"); }

}  // namespace quinvo::mdfe
