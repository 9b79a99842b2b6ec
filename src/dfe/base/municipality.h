#pragma once
// Municipality lookups of the document writers through one shared IBGE
// lookup object (not guarded: used from one thread at a time).
#include <string>
#include <string_view>

namespace quinvo::dfe {

class TFiscIBGE;

// The shared object; every call sets its cache file inside AFolder (the
// program's folder when empty). Lives until the program ends.
TFiscIBGE& ObterFiscIBGECompartilhado(std::string_view AFolder);

// Clears the outputs and fills them from the IBGE table. An error of the
// lookup is raised again as EFiscDFeException when ARaise, else swallowed.
void ObterMunicipioPorCodigo(int ACodigo, std::string_view AFolder, bool ARaise, std::string& AUF,
                             std::string& AMunicipio);
// The code of the first municipality whose name begins with AMunicipio in
// the state; 0 when none.
int ObterCodigoMunicipioPorNome(std::string_view AMunicipio, std::string_view AUF,
                                std::string_view AFolder);

}  // namespace quinvo::dfe
