#pragma once
// A few of the tax authority's rejection rules checked before a manifest is
// sent, with the authority's own code and wording.
#include <string>

#include "mdfe/model/mdfe_classes.h"

namespace quinvo::mdfe {

class TMDFeValidarRegras {
 public:
  explicit TMDFeValidarRegras(const TMDFe& mdfe) : FMDFe(mdfe) {}

  TVersaoMDFe VersaoDF = ve300;
  dfe::TFiscTipoAmbiente Ambiente = dfe::taHomologacao;
  int CodigoUF = 0;
  std::string UF;
  int tpEmis = 1;
  std::string Erros;

  // Runs every rule in the authority's order; true when none failed.
  // Erros: "Erro(s) nas Regras de negócios do Manifesto: " + nMDF, CR LF,
  // then each failed rule's message on a line of its own.
  bool Validar(TDateTime agora = {});

 private:
  const TMDFe& FMDFe;
};

}  // namespace quinvo::mdfe
