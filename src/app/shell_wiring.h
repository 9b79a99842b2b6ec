#pragma once
// Plugs the main menu into the program start: the main form, then the local
// work database and the central customer database, and the modules the shell
// opens itself.
namespace quinvo::shell {

void RegistraInicioShell();

}  // namespace quinvo::shell
