#pragma once
// Whether the window system blends a translucent window over what lies
// beneath it. Without a compositor a window with opacity below one shows as
// an opaque rectangle (black for a black form), so callers fall back to
// painting inside their own window.
#include <functional>

namespace quinvo::ui {

// Windows and macOS always composite; on X11 only while a compositing
// manager runs; the other platforms (offscreen, VNC, framebuffers, Wayland,
// where Qt cannot set a window's opacity) do not.
bool WindowsComposited();

// Tests replace the check; an empty function restores the platform's.
void SetCompositingCheck(std::function<bool()> check);

}  // namespace quinvo::ui
