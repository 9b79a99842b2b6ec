#pragma once
// The table of the forms the main menu opens, by class name. Each feature
// registers the factory of its own forms, from the form's own source file:
//
//   const core::ModuleRegistration kRegistro{"TSobreForm1", [](TComponent* o) { return new TSobreForm1(o); }};
//
// so that adding a screen touches no central wiring file. The program links
// the libraries of the features whole, so that every registration runs.
// The shell opens the forms (shell/main/module_registry.h).
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/vcl.h"

namespace quinvo::core {

using FabricaModulo = std::function<ui::TForm*(TComponent* owner)>;

// Registers (or replaces) the factory of a module form class.
void RegistraModulo(std::string classe, FabricaModulo fabrica);
// Forgets a registration (tests).
void RemoveRegistroModulo(std::string_view classe);
bool ModuloRegistrado(std::string_view classe);
// The factory of `classe`, or an empty one.
FabricaModulo FabricaDoModulo(std::string_view classe);

// Registers a factory when the program starts (a namespace-scope constant of
// the form's source file).
struct ModuleRegistration {
  ModuleRegistration(std::string classe, FabricaModulo fabrica) { RegistraModulo(std::move(classe), std::move(fabrica)); }
};

}  // namespace quinvo::core
