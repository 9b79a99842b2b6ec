/*
 * Keeps one map from class name to form factory, filled by registrations at program start and
 * searched by name later.
 */
#include "core/forms/module_registry.h"
#include "core/forms/module_catalog.h"

#include <map>
#include <utility>

namespace quinvo::core {

namespace {

// Created on first use, because registrations run during static initialisation, when a
// namespace-scope map in this file might not be constructed yet. The transparent comparison allows
// lookups by string_view.
std::map<std::string, FabricaModulo, std::less<>>& Registro() {
  static std::map<std::string, FabricaModulo, std::less<>> r;
  return r;
}

}  // namespace

void RegistraModulo(std::string classe, FabricaModulo fabrica) { Registro()[std::move(classe)] = std::move(fabrica); }

void RemoveRegistroModulo(std::string_view classe) {
  auto it = Registro().find(classe);
  if (it != Registro().end()) Registro().erase(it);
}

bool ModuloRegistrado(std::string_view classe) { return Registro().find(classe) != Registro().end(); }

FabricaModulo FabricaDoModulo(std::string_view classe) {
  auto it = Registro().find(classe);
  // Returns a copy, so it stays usable after the registration is removed.
  return it != Registro().end() ? it->second : FabricaModulo{};
}

std::vector<std::string> ModulosRegistrados() {
  std::vector<std::string> out;
  for (const auto& [classe, fabrica] : Registro()) out.push_back(classe);
  return out;
}

}  // namespace quinvo::core
