#pragma once
// XSD schemas parsed once per file and shared by every validation
// (thread-safe; a file changed on disk is parsed again).
#include <memory>
#include <string>

#include "dfe/base/exception.h"

typedef struct _xmlSchema xmlSchema;
typedef struct _xmlDoc xmlDoc;

namespace quinvo::dfe {

class SchemaCache {
 public:
  static SchemaCache& Instance();
  // The parsed schema, or null with the libxml2 error text in erro.
  std::shared_ptr<xmlSchema> Get(const std::string& path, std::string& erro);
  void Clear();
  size_t Size() const;
  size_t ParseCount() const;  // schemas parsed since start (tests)

 private:
  SchemaCache() = default;
  struct Impl;
  std::shared_ptr<Impl> impl();
};

// Parses outside XML with the options (entity substitution and DTD loading
// always off); a DOCTYPE stops the parse at once and gives nullptr with
// doctype set. nullptr also when it is not well formed. Freed by xmlFreeDoc.
xmlDoc* ReadXmlWithoutDoctype(const std::string& xml, int options, bool& doctype);

// Validates XML text against an XSD file. Empty result when valid, else
// " --> <code> - <message>" of the last libxml2 error (or the parse text).
// A DOCTYPE is refused; parsing never loads DTDs, external entities or network resources.
bool ValidarXmlComSchema(const std::string& xml, const std::string& schema_path, std::string& msg_erro);
// The same over a tree already built (the one a signer holds), with the
// messages its text would give: no parse, so only the schema's.
bool ValidarArvoreComSchema(xmlDoc* doc, const std::string& schema_path, std::string& msg_erro);

}  // namespace quinvo::dfe
