#pragma once
// The NF-e XML written for a sale that is cancelled before it is concluded:
// moved aside into "NaoConcluidas" of its folder instead of deleted, since it
// may have been authorised (only the protocol query tells).
#include <string>

#include "platform/base/datetime.h"

namespace quinvo::sales::entry {

// Moves <pasta_xml><cod>_XML_PDF_NFe\[<year>\<month>\]<chave>-nfe.xml, when
// it exists, to the folder "NaoConcluidas" beside it; the folders of the
// path are created when missing. Only a key of 44 digits names a file
// (anything else is left alone). Returns whether a file was moved (a move
// that fails leaves the file where it was).
bool AfastaXMLNFe(const std::string& chave, const std::string& pasta_xml, int cod_empresa, bool mensal,
                         const Date& hoje);

}  // namespace quinvo::sales::entry
