#pragma once
// The DAMDFE of this version: until the banded DAMDFE is linked to the
// MDF-e component, a one-page PDF naming the manifest and its mark
// ("MDF-E NÃO ENVIADO PARA SEFAZ", "MDF-e CANCELADO", "MDF-e ENCERRADO") is
// written under the name the real print uses, key + "-mdfe.pdf" in PathPDF.
#include <optional>
#include <string>

#include "mdfe/component/damdfe.h"

namespace quinvo::invoicing::operations {

class TDAMDFeProvisorio : public mdfe::TFiscMDFeDAMDFeClass {
 public:
  using TFiscMDFeDAMDFeClass::TFiscMDFeDAMDFeClass;
  bool Cancelada = false;
  bool Encerrado = false;
  std::string Sistema;
  // The preview shows nothing here: it counts and keeps the last text.
  void ImprimirDAMDFe(mdfe::TManifesto* MDFe = nullptr) override;
  void ImprimirDAMDFePDF(mdfe::TManifesto* MDFe = nullptr) override;
  int Impressoes = 0;
  std::string UltimaImpressao;
};

// This print, linked to the component when it has none; nullptr when
// another print is linked (it then keeps its own marks).
TDAMDFeProvisorio* DAMDFeDoComponente(mdfe::TFiscMDFe& comp);

// What the manifest forms tell the print linked to the component (the
// banded DAMDFE, or this version's own when none is linked): the marks, the
// system name printed in the footer and the PDF folder; unset members stay.
struct DAMDFeOpcoes {
  std::optional<bool> cancelada, encerrado;
  std::optional<std::string> sistema, pasta;
};
void DefineDAMDFe(mdfe::TFiscMDFe& comp, const DAMDFeOpcoes& o);

// The text printed for a manifest with its mark.
std::string TextoDAMDFe(const mdfe::TManifesto& m, bool cancelada, bool encerrado);

}  // namespace quinvo::invoicing::operations
