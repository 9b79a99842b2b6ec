#include "dfe/codes/conversions.h"

namespace quinvo::dfe {

namespace {
constexpr auto kSchemaNomes = MakeEnumCodes<TSchemaDFe>(
    "TSchemaDFe", {"schresNFe", "schresEvento", "schprocNFe", "schprocEventoNFe", "schresCTe", "schprocCTe",
                   "schprocCTeOS", "schprocEventoCTe", "schresMDFe", "schprocMDFe", "schprocEventoMDFe", "schresBPe",
                   "schprocBPe", "schprocEventoBPe", "schprocGTVe", "schprocCTeSimp"});
}  // namespace

TSchemaDFe StrToSchemaDFe(std::string_view text) {
  std::string nome(text.substr(0, text.find('_')));
  if (nome.compare(0, 3, "sch") != 0) nome = "sch" + nome;
  for (const auto& row : kSchemaNomes.rows)
    if (SameTextFisc(row.code, nome)) return row.value;
  throw EFiscException("\"" + nome + "\" não é um valor TSchemaDFe válido.");
}

}  // namespace quinvo::dfe
