/*
 * Chooses the output path of a printer's PDF and reduces document identifiers to characters a file
 * name can hold.
 */
#include "prints/report_base/pdf_names.h"

#include <cctype>

#include "prints/report_base/path_text.h"

namespace quinvo::prints {

std::string NomeArquivoPDF(TFiscDFeReport& AImpressora, const std::string& NomePadrao) {
  std::string f = AImpressora.PathPDF();
  // Folder and name are simply concatenated at the end, so the separator must be there already:
  // "out" and "nota" give "out/nota.pdf".
  if (!f.empty()) f = IncluirSeparador(f);
  const std::string doc = Aparar(AImpressora.NomeDocumento());
  std::string nome = !doc.empty() ? doc : Aparar(NomePadrao);
  std::string pasta = ExtrairPasta(nome), ext = ExtrairExtensao(nome);
  std::string base = ExtrairNomeArquivo(nome);
  // The extension is the name's end: only that end gives way to it.
  if (!ext.empty() && base.size() >= ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0)
    base.erase(base.size() - ext.size());
  return (pasta.empty() ? f : pasta) + base + (ext.empty() ? std::string(".pdf") : ext);
}

std::string ParteNomeArquivo(const std::string& AId) {
  std::string r;
  // std::isalnum is undefined for negative values, which a plain char can hold for accented bytes,
  // hence the cast.
  for (char c : AId)
    if (std::isalnum(static_cast<unsigned char>(c))) r += c;
  return r;
}

}  // namespace quinvo::prints
