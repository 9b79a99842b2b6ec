#pragma once
// Reading a document group by group straight from its text, without the
// parser: the common fiscal documents (elements, texts with the predefined
// and numeric references, CDATA, comments, namespace declarations, plain
// attribute values, UTF-8) are scanned here, and anything else is left to
// the parser (the scan then gives up, having kept nothing).
#include <string_view>

struct _xmlDoc;
struct _xmlNode;

namespace quinvo::dfe {

struct TArenaLeitura;
class TFiscXmlDocument;
class TLeitorPorGrupos;

enum class TResultadoVarredura {
  Lida,            // the whole text read, every group handed over
  Desistiu,        // given up before the reader met anything
  DesistiuDepois,  // given up after the reader met elements or groups
};

// Hands the root of a group built in the arena to the reader.
using TEntregarGrupo = void (*)(TFiscXmlDocument* dono, _xmlNode* raiz, TLeitorPorGrupos& leitor);

// Scans xml, meeting the elements above the groups with leitor.Abrir and
// building each group in arena (its nodes linked to doc, whose dictionary
// holds the names) for entregar, the arena started again after each group.
// Gives up on whatever is not well-formed or not taken by the scan (a
// document type, processing instructions, other entities, attribute values
// holding references or blanks the parser would rewrite, prefixed
// attributes, names beyond ASCII, another encoding) and on an exception of
// the reader, so that the parser reads the text and says what is wrong.
TResultadoVarredura VarrerPorGrupos(std::string_view xml, TArenaLeitura& arena, _xmlDoc* doc,
                                    TLeitorPorGrupos& leitor, TEntregarGrupo entregar, TFiscXmlDocument* dono);

}  // namespace quinvo::dfe
