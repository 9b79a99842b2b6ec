// Linked into every benchmark program: the code measured runs with the
// memory handling the program sets in main(), set here at load, before any
// benchmark runs.
#include "platform/os/memory.h"

namespace {

const bool kComoNoPrograma = [] {
  quinvo::os::RetainFreedMemory();
  return true;
}();

}  // namespace
