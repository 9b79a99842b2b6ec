#include "dfe/xml/fisc_xml_reader.h"

#include <fstream>
#include <iterator>

#include "dfe/text/texto_fiscal.h"

namespace quinvo::dfe {

TFiscXmlReader::TFiscXmlReader() : FDocument(std::make_unique<TFiscXmlDocument>()) {}

TFiscXmlReader::~TFiscXmlReader() = default;

TFiscVariant TFiscXmlReader::ObterConteudo(const TFiscXmlNode* node, TFiscTipoCampo tipo) {
  return ObterConteudoTag(node, tipo);
}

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
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 32);
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      out.append(bytes, inicio, i - inicio);
      out += "\r\n";
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      inicio = i + 1;
    }
  }
  if (inicio < bytes.size()) {
    out.append(bytes, inicio, std::string::npos);
    out += "\r\n";
  }
  FArquivo = std::move(out);
  return true;
}

bool TFiscXmlReader::CarregarArquivo(std::istream& stream) {
  FArquivo.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace quinvo::dfe
