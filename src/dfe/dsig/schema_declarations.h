#pragma once
// What a schema set in use says of itself, for the writers that must not
// write an element their own schemas refuse, and the validator's messages
// told in Portuguese for the user.
#include <set>
#include <string>
#include <vector>

namespace quinvo::dfe {

// The names of the elements one XSD text declares (xs:element name="..."),
// and in `inclui` the schemaLocation of its xs:include, xs:import and
// xs:redefine. A text that is not XML, or over 16 MB, declares nothing.
std::set<std::string> ElementosDeclaradosNoTexto(const std::string& xsd, std::vector<std::string>* inclui = nullptr);

// The names of the elements an XSD file declares together with the files it
// includes or imports from its own folder (plain file names only; at most
// 64 files, each up to 16 MB). A missing or unreadable file declares nothing.
std::set<std::string> ElementosDeclarados(const std::string& schema_path);

// The validator's text (" --> 1871 - Element '{ns}x': This element is not
// expected. Expected is ( {ns}y ).") told in Portuguese: which element, and
// what was expected or what is wrong with its value. Empty when the text is
// none of the validator's usual messages.
std::string ErroSchemaEmPortugues(const std::string& texto);

}  // namespace quinvo::dfe
