#pragma once
// The issued documents of one XML file as the import reads them: every NF-e
// (bare or in its authorised wrapper) or every CT-e, each with the text it
// was cut from, so the stored copy is the file's own bytes. The file is
// outside input: its size is capped before anything is parsed, a DOCTYPE is
// refused by the XML layer, and a text that does not read raises.
#include <cstddef>
#include <string>
#include <vector>

#include "cte/model/cte_classes.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::invoicing::registro {

// The largest XML file the import reads.
inline constexpr std::size_t kLimiteArquivoImportado = 8u * 1024 * 1024;

struct NFeLida {
  nfe::TNFe nfe;
  std::string xml;  // the document's own text, wrapper included
};
struct CTeLido {
  cte::TCTe cte;
  std::string xml;
};

// Every NF-e of the text, in order; none for a text that holds no NF-e (an
// event file). Raises quinvo::Exception for a text over the cap or a
// document that does not read.
std::vector<NFeLida> LerNFesDoTexto(const std::string& texto);
// Every CT-e of the text, in order, the same way.
std::vector<CTeLido> LerCTesDoTexto(const std::string& texto);
// The file's bytes (capped) read as above; "Arquivo não encontrado: <path>"
// when it cannot be opened.
std::string LerArquivoImportado(const std::string& caminho);

}  // namespace quinvo::invoicing::registro
