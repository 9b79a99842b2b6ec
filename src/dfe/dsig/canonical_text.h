#pragma once
// Canonical XML (1.0 inclusive or exclusive, without comments) of an element
// and its descendants, less one excluded subtree, written in one walk over
// the tree: the same bytes libxml2's canonicaliser gives through a
// visibility callback, for the trees the signer works on (elements, texts,
// CDATA sections and comments; unqualified attributes; namespace
// declarations with a URI). Any other tree gives false (out unspecified),
// and the caller asks libxml2.
#include <string>

struct _xmlDoc;
struct _xmlNode;

namespace quinvo::dfe {

// apex null: the whole document (its root element). exclude may be null.
bool CanonicalizarDireto(_xmlDoc* doc, _xmlNode* apex, _xmlNode* exclude, bool exclusivo, std::string& out);

// The same through libxml2's canonicaliser, for any tree.
// "Erro ao aplicar transformação C14N" when it fails.
std::string CanonicalizarPelaLibXml2(_xmlDoc* doc, _xmlNode* apex, _xmlNode* exclude, bool exclusivo);

// The direct walk when the tree allows it, else libxml2's.
std::string Canonicalizar(_xmlDoc* doc, _xmlNode* apex, _xmlNode* exclude, bool exclusivo);

}  // namespace quinvo::dfe
