#include "nfse/providers/own_layout_writing.h"

namespace quinvo::nfse {

void IniciarEscrita(dfe::TFiscXmlWriter& w, char decimal) {
  w.ListaDeAlertas().Clear();
  w.Document().Clear();
  w.Opcoes().DecimalChar = decimal;
}

}  // namespace quinvo::nfse
