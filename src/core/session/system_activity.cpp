/*
 * Reports how long the user has been idle, as the X server tells it, and passes the system bus's
 * sleep notices on to a callback.
 */
#include "core/session/system_activity.h"

#include <QDBusConnection>
#include <QObject>
#include <cstdlib>

#include "core/session/system_activity_p.h"

// Last: the X11 headers define macros (None, Bool, Status) other headers use.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace quinvo::core {

// A failure along the way, such as no display, no screen saver extension or a failed query, gives
// 0, the same value as a user active right now.
uint32_t TempoOciosoSistemaMS() {
  // One connection for the process, opened on first use.
  static Display* display = [] {
    const char* nome = std::getenv("DISPLAY");
    return nome && *nome ? XOpenDisplay(nullptr) : nullptr;
  }();
  if (!display) return 0;
  int evento = 0, erro = 0;
  if (!XScreenSaverQueryExtension(display, &evento, &erro)) return 0;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (!info) return 0;
  uint32_t ms = 0;
  if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) ms = static_cast<uint32_t>(info->idle);
  XFree(info);
  return ms;
}

// login1 sends true before the system sleeps and false after it wakes.
void OuvinteEnergia::PrepareForSleep(bool dormindo) {
  if (aviso_) aviso_(dormindo);
}

bool AssinaAvisosEnergia(std::function<void(bool dormindo)> aviso) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return false;
  static OuvinteEnergia* ouvinte = new OuvinteEnergia();
  // Set before the signal is connected, so that the first notice finds it; a second call replaces
  // the earlier callback.
  ouvinte->aviso_ = std::move(aviso);
  return bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                     "PrepareForSleep", ouvinte, SLOT(PrepareForSleep(bool)));
}

}  // namespace quinvo::core
