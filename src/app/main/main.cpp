#include "app/program_start.h"
#include "app/shell_wiring.h"

int main(int argc, char** argv) {
  quinvo::shell::RegistraInicioShell();
  return quinvo::core::ExecutaPrograma(argc, argv);
}
