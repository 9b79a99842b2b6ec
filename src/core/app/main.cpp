#include "core/startup/program_start.h"

int main(int argc, char** argv) { return quinvo::core::ExecutaPrograma(argc, argv); }
