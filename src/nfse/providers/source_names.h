#pragma once
// The names the sources of this folder write without their namespace: the
// text functions, the XML nodes, the variant and the field rows of the
// document library. Only for the .cpp files of this folder, never from a
// header.
#include "dfe/codes/fisc_variant.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_document.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscVariant;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::grupo::TCampo;

}  // namespace quinvo::nfse
