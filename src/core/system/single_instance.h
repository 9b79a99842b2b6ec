#pragma once
// One running copy per user session: an exclusive lock on a file named after
// the program ("Quinvo.exe"), whatever name the executable was started under.
#include <filesystem>
#include <string>

namespace quinvo::core {

// $XDG_RUNTIME_DIR/Quinvo.exe.lock, or /tmp/quinvo-<uid>/Quinvo.exe.lock.
std::filesystem::path ArquivoTravaInstancia();

// Takes the lock and keeps it until the process ends. False when another
// process of this user holds it. An unusable lock folder counts as no other
// copy (the program still starts).
bool ObtemInstanciaUnica(const std::filesystem::path& arquivo = ArquivoTravaInstancia());

}  // namespace quinvo::core
