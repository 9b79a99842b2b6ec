#pragma once
// The start of every writing of an own layout's document.
#include "dfe/xml/fisc_xml_writer.h"

namespace quinvo::nfse {

// A document written anew by w: no alerts of an earlier writing, an empty
// document, and its amounts with the decimal mark `decimal`.
void IniciarEscrita(dfe::TFiscXmlWriter& w, char decimal);

}  // namespace quinvo::nfse
