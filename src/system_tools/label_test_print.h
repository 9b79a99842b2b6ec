#pragma once
// The sample product label of the label settings ("Testar"): the stored
// layout printed with fixed sample texts, in text mode on the shared text
// engine or in the label printer's language on the shared label driver.
#include <map>
#include <string>

#include "platform/report/label_printer.h"
#include "platform/report/text_grid.h"

namespace quinvo::system_tools {

// The company's ConfigEtiquetas row, column -> stored text.
using LinhaConfigEtiqueta = std::map<std::string, std::string>;

// What the test takes from the screen instead of the stored row.
struct TelaEtiqueta {
  std::string largura, altura;  // only checked for being filled
  std::string modelo{}, porta{};
  std::map<std::string, bool> centralizar{};  // by item prefix ("Logomarca", ...)
  std::string campo_livre{};
};

// The font set of a text-mode item by its stored index; false above 9 (the
// item is left out).
bool FonteEtiqueta(int indice, report::TFonte& fonte);

// Characters across / lines down a label of `cm` centimetres: cm / 2.54 × 12
// (× 6 down), rounded half up on the first two decimals.
int ContagemEtiqueta(double cm, double por_polegada);

// Prints the sample; nothing when a size box is empty or there is no row.
void TestaEtiqueta(const LinhaConfigEtiqueta* linha, const TelaEtiqueta& tela, report::TRDprint& rdprint,
                   report::TFiscETQ& etq);

inline constexpr const char* kEANTeste = "7896003701685";

}  // namespace quinvo::system_tools
