/*
 * Keeps one set of interface hooks for the process, empty until set; references handed out earlier
 * see a later replacement.
 */
#include "core/maintenance/maintenance_ui.h"

#include <iostream>

namespace quinvo {

namespace {
InterfaceManutencao& Current() {
  static InterfaceManutencao ui;
  return ui;
}
}  // namespace

void DefineInterfaceManutencao(InterfaceManutencao ui) { Current() = std::move(ui); }

const InterfaceManutencao& InterfaceManutencaoAtual() { return Current(); }

}  // namespace quinvo
