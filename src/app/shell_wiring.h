#pragma once
// Plugs the main menu into the program start: the main form, then the local
// work database and the central customer database, the upgrade steps and the
// NF-e reader they use to reload received products, and the certificate
// chooser of the fiscal components.
namespace quinvo::shell {

void RegistraInicioShell();

}  // namespace quinvo::shell
