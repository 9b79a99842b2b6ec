#pragma once
// The start of every writing of an own layout's document.
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

// A document written anew by w: no alerts of an earlier writing, an empty
// document and no text.
void IniciarGerador(TNFSeWClass& w);
// The same, its amounts written with the decimal mark `decimal`.
void IniciarEscrita(TNFSeWClass& w, char decimal);

}  // namespace quinvo::nfse
