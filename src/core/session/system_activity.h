#pragma once
// The machine's side of the idle manager on a Linux desktop: the time since
// the last keyboard or mouse input anywhere on the X11 display (the
// screen-saver extension) and the suspend and resume notices of logind over
// the system bus.
#include <cstdint>
#include <functional>

namespace quinvo::core {

// Milliseconds since the last user input on the display; 0 when it cannot
// tell (no display, no extension).
uint32_t TempoOciosoSistemaMS();

// Calls `aviso` with true before the machine sleeps and false after it
// resumes. False when the system bus or logind is not there.
bool AssinaAvisosEnergia(std::function<void(bool dormindo)> aviso);

}  // namespace quinvo::core
