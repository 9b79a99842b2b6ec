#pragma once
// Base of every fiscal XML reader: the raw text to read, the parsed document
// and the typed reading of contents.
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "dfe/codes/fisc_variant.h"
#include "dfe/codes/field_kinds.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"

namespace quinvo::dfe {

class TFiscXmlReader {
 public:
  TFiscXmlReader();
  virtual ~TFiscXmlReader();
  TFiscXmlReader(const TFiscXmlReader&) = delete;
  TFiscXmlReader& operator=(const TFiscXmlReader&) = delete;

  // Parses Arquivo into Document and fills the reader's object.
  virtual bool LerXml() = 0;
  // ObterConteudoTag of the node by the value kind.
  virtual TFiscVariant ObterConteudo(const TFiscXmlNode* node, TFiscTipoCampo tipo);
  // Text of the child "CNPJ"; when blank or missing, of "CPF".
  std::string ObterCNPJCPF(const TFiscXmlNode* node);

  // The text file (a UTF-8 byte-order mark dropped), lines ended by CR LF.
  // EFiscXmlException when the file cannot be read.
  bool CarregarArquivo(const std::string& caminhoArquivo);
  // The rest of the stream, as is.
  bool CarregarArquivo(std::istream& stream);

  const std::string& Arquivo() const { return FArquivo; }
  void SetArquivo(std::string_view xml) { FArquivo = xml; }
  TFiscXmlDocument& Document() { return *FDocument; }
  const TFiscXmlDocument& Document() const { return *FDocument; }

 protected:
  std::string FArquivo;
  std::unique_ptr<TFiscXmlDocument> FDocument;
};

}  // namespace quinvo::dfe
