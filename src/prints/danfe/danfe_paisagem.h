#pragma once
// The classic A4 landscape DANFE: the portrait's data and status rules, a
// receipt stub standing beside the page on page 1 only, boxes titled in a
// rotated strip at their left, the item grid in two halves with EAN and
// ICMS ST columns, and 5-cell rows of duplicates and payments.
#include "prints/danfe/danfe_retrato.h"

namespace quinvo::prints {

class TfrlDANFeRLPaisagem : public TfrlDANFeRLRetrato {
 public:
  TfrlDANFeRLPaisagem(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF);
  const char* NomeClasse() const override { return "TfrlDANFeRLPaisagem"; }

  // Rows and title of a 5-column grid of k cells (k at most 15).
  struct Quadro {
    int celulas = 0, linhas = 0;
    double caixa = 0, banda = 0;  // design units
    bool curto = false;           // fewer than 6 entries: the short title
  };
  static Quadro CalcularAlturaQuadro(int entradas);
  // Row height of the item grid: Courier prints lower rows.
  static double AlturaLinhaItem(TNomeFonte fonte, int espacoEntreProdutos);

 protected:
  report::Document Montar() override;
};

}  // namespace quinvo::prints
