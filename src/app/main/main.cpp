/*
 * Registers the shell's start-up before ExecutaPrograma takes over and supplies the exit code.
 */
#include "app/program_start.h"
#include "app/shell_wiring.h"
#include "platform/os/memory.h"

int main(int argc, char** argv) {
  quinvo::os::RetainFreedMemory();
  quinvo::shell::RegistraInicioShell();
  return quinvo::core::ExecutaPrograma(argc, argv);
}
