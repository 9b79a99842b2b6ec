#pragma once
// State-registration (IE) rule of the validator: one generic engine over a
// table of per-state rules.
#include <string>
#include <vector>

namespace quinvo::dfe {

class TFiscValidador;

// One format of one state.
struct RegraIE {
  int Tamanho = 0;
  // Pattern of each position: "DVX", "DVY", a range "0-9", a list "1,7" or a
  // literal "0" / "P".
  std::vector<std::string> Digitos;
  std::string RotinaDVX = "E";
  int ModuloDVX = 11;
  std::vector<int> PesosDVX;
  std::string RotinaDVY;
  int ModuloDVY = 11;
  std::vector<int> PesosDVY;
  int ValorSe10 = 0;
  int ValorSe11 = 0;
};

struct IERuleEngine {
  // Validates v.DoctoValidado() as the IE of the state in v.Complemento(),
  // setting MsgErro, DigitoCalculado and DoctoValidado.
  static void Run(TFiscValidador& v);
};

}  // namespace quinvo::dfe
