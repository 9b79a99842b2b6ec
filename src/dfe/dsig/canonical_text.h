#pragma once
// Canonical XML (1.0 inclusive or exclusive, without comments) of an element
// and its descendants, less one excluded subtree, written in one walk over
// the tree: the same bytes libxml2's canonicaliser gives through a
// visibility callback, for the trees the signer works on (elements, texts,
// CDATA sections and comments; unqualified attributes; namespace
// declarations with a URI). Any other tree gives false (out unspecified),
// and the caller asks libxml2.
#include <cstddef>
#include <string>

struct _xmlDoc;
struct _xmlNode;

namespace quinvo::dfe {

// apex null: the whole document (its root element). exclude may be null.
// With conteudo: the offset in out where the apex's content starts (after
// its start tag), when that content, its end tag included, is byte for byte
// what the direct serialiser (SerializarDireto, empty elements written
// open) writes for it; npos when anything in it is written otherwise (a
// namespace declaration, attributes out of the tree's order, a value or a
// text with a character the two write differently, a CDATA section, a
// comment, the excluded node, leaves held back).
bool CanonicalizarDireto(_xmlDoc* doc, _xmlNode* apex, _xmlNode* exclude, bool exclusivo, std::string& out,
                         std::size_t* conteudo = nullptr);

// The same through libxml2's canonicaliser, for any tree.
// "Erro ao aplicar transformação C14N" when it fails.
std::string CanonicalizarPelaLibXml2(_xmlDoc* doc, _xmlNode* apex, _xmlNode* exclude, bool exclusivo);

// The direct walk when the tree allows it, else libxml2's (conteudo npos).
std::string Canonicalizar(_xmlDoc* doc, _xmlNode* apex, _xmlNode* exclude, bool exclusivo,
                          std::size_t* conteudo = nullptr);

}  // namespace quinvo::dfe
