/*
 * Holds the shared ground of the readers: a load replaces the text in FArquivo and leaves
 * FDocument untouched, so the derived LerXml has to run afterwards to parse it.
 */
#include "dfe/xml/fisc_xml_reader.h"

#include <fstream>
#include <iterator>

#include "dfe/text/fiscal_text.h"

namespace quinvo::dfe {

TFiscXmlReader::TFiscXmlReader() : FDocument(std::make_unique<TFiscXmlDocument>()) {}

TFiscXmlReader::~TFiscXmlReader() = default;

TFiscVariant TFiscXmlReader::ObterConteudo(const TFiscXmlNode* node, TFiscTipoCampo tipo) {
  return ObterConteudoTag(node, tipo);
}

// Both lookups go through the virtual ObterConteudo, so an override changes them too; a null node
// gives an empty string.
std::string TFiscXmlReader::ObterCNPJCPF(const TFiscXmlNode* node) {
  if (!node) return {};
  std::string r = ObterConteudo(node->Childrens().Find("CNPJ"), tcStr).AsString();
  if (texto::EhBranco(r)) r = ObterConteudo(node->Childrens().Find("CPF"), tcStr).AsString();
  return r;
}

bool TFiscXmlReader::CarregarArquivo(const std::string& caminhoArquivo) {
  std::ifstream f(caminhoArquivo, std::ios::binary);
  if (!f) throw EFiscXmlException("Não foi possível abrir o arquivo: " + caminhoArquivo);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A file under three bytes just compares unequal here, as position 0 is valid even when empty.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  FArquivo = texto::LinhasCRLF(bytes);
  return true;
}

// Returns true even for a stream already failed or at its end, which leaves FArquivo empty.
bool TFiscXmlReader::CarregarArquivo(std::istream& stream) {
  FArquivo.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace quinvo::dfe
