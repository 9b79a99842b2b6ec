/*
 * Walks the column list in order, putting "|" before every column but the first, and hands over
 * the finished text last.
 */
#include "core/company/menu_customization.h"

#include "core/system/globals.h"

namespace quinvo {

void CarregaCustomizacaoMenu(const db::Dataset& linha) {
  std::string texto;
  bool primeira = true;
  for (const char* coluna : kColunasCustomizacaoMenu) {
    if (!primeira) texto += "|";
    primeira = false;
    texto += linha.FieldByName(coluna)->AsString();
  }
  TextoCustomizacaoMenu = std::move(texto);
}

}  // namespace quinvo
