/*
 * Answers whether translucent windows are blended, from an installed check if there is one and
 * from the platform otherwise. The platform's answer follows Qt's platform name and, under xcb,
 * whether a compositing manager owns its selection on the X server. Nothing is cached, so a
 * compositor that starts or stops is noticed at the next call.
 */
#include "platform/ui/compositing.h"

#include <QGuiApplication>
#include <QString>

#include <cstdlib>
#include <string>

#if defined(QUINVO_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define QUINVO_X11_CHECK 1
#endif
#endif

namespace quinvo::ui {

namespace {

// Returned by reference so that SetCompositingCheck can assign to it; the static is built at first
// use, whatever the order of initialisation.
std::function<bool()>& Check() {
  static std::function<bool()> check;
  return check;
}

#if defined(QUINVO_X11_CHECK)
// The screen number of DISPLAY (":0.1" is screen 1).
int ScreenNumber() {
  const char* d = std::getenv("DISPLAY");
  std::string s = d ? d : "";
  // The dot is looked for after the last colon, so dots in a host name do not count: "my.host:0"
  // gives screen 0.
  size_t colon = s.rfind(':');
  size_t dot = colon == std::string::npos ? std::string::npos : s.find('.', colon);
  return dot == std::string::npos ? 0 : std::atoi(s.c_str() + dot + 1);
}

// A compositing manager owns the selection _NET_WM_CM_S<screen>.
bool X11CompositorRuns() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  const std::string name = "_NET_WM_CM_S" + std::to_string(ScreenNumber());
  // The 1 asks only for an existing atom, so the query does not create the name. Replies are
  // allocated by xcb and must be freed here.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
  if (!atom) return false;
  bool owned = false;
  if (atom->atom != XCB_ATOM_NONE) {
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
  }
  std::free(atom);
  return owned;
}
#endif

bool PlatformComposites() {
  const QString platform = QGuiApplication::platformName();
  if (platform == "windows" || platform == "cocoa") return true;
#if defined(QUINVO_X11_CHECK)
  if (platform == "xcb") return X11CompositorRuns();
#endif
  return false;
}

}  // namespace

bool WindowsComposited() { return Check() ? Check()() : PlatformComposites(); }

void SetCompositingCheck(std::function<bool()> check) { Check() = std::move(check); }

}  // namespace quinvo::ui
