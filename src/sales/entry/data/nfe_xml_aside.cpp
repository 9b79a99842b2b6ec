/*
 * Builds the path of a sale's NF-e XML from the company, the optional month folder and the key,
 * then renames the file into a sibling folder, reporting failures through the return value.
 */
#include "sales/entry/data/nfe_xml_aside.h"

#include <filesystem>
#include <system_error>

#include "platform/base/text.h"
#include "platform/os/paths.h"

namespace quinvo::sales::entry {

bool AfastaXMLNFe(const std::string& chave_digitada, const std::string& pasta_xml, int cod_empresa,
                         bool mensal, const Date& hoje) {
  const std::string chave = text::Trim(chave_digitada);
  if (chave.size() != 44 || !text::AllDigits(chave)) return false;
  std::string pasta = pasta_xml + std::to_string(cod_empresa) + "_XML_PDF_NFe\\";
  // The month has no leading zero: company 3 in March 2025 gives 3_XML_PDF_NFe\2025\3\.
  if (mensal) pasta += std::to_string(hoje.year) + "\\" + std::to_string(hoje.month) + "\\";
  const std::filesystem::path origem = paths::Resolve(pasta + chave + "-nfe.xml");
  std::error_code erro;
  std::filesystem::create_directories(origem.parent_path(), erro);
  // A failure to create folders is dropped here; the existence test below decides.
  erro.clear();
  if (!std::filesystem::exists(origem, erro)) return false;
  const std::filesystem::path destino = origem.parent_path() / "NaoConcluidas" / origem.filename();
  std::filesystem::create_directories(destino.parent_path(), erro);
  erro.clear();
  std::filesystem::rename(origem, destino, erro);
  return !erro;
}

}  // namespace quinvo::sales::entry
