/*
 * Resets what a writer keeps between documents; IniciarEscrita adds the decimal mark, which
 * IniciarGerador leaves alone.
 */
#include "nfse/providers/own_layout_writing.h"

namespace quinvo::nfse {

void IniciarGerador(TNFSeWClass& w) {
  w.ListaDeAlertas().Clear();
  w.Document().Clear();
  w.ConteudoTxt.clear();
}

void IniciarEscrita(TNFSeWClass& w, char decimal) {
  IniciarGerador(w);
  w.Opcoes().SetDecimalChar(decimal);
}

}  // namespace quinvo::nfse
