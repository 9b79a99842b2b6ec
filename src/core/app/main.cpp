/*
 * Registers the shell first, then runs the program and returns its result.
 */
#include "core/startup/program_start.h"
#include "shell/main/shell_wiring.h"

int main(int argc, char** argv) {
  quinvo::shell::RegistraInicioShell();
  return quinvo::core::ExecutaPrograma(argc, argv);
}
