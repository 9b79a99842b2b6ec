#pragma once
// Acting as the user in tests. Each helper runs its events through the
// dispatch point, so an exception becomes a logged error box, and fails the
// test when the control could not be used (disabled, hidden, no such item).
#include <string>
#include <vector>

#include "platform/ui/vcl.h"

namespace quinvo::ui::testing {

// The control and every parent are visible and enabled.
bool CanInteract(const TControl* c);

// The control shows whole on a screen of the given size: no widget on the
// way up to its window is hidden, each holds it whole, and the window fits
// the screen and, when shown, lies inside it. (A control scrolled out of
// sight, in a scrolled area or a form larger than the screen, shows only a
// scroll away: this says false for it.)
bool WholeOnScreen(const TControl* c, int screen_width = 1366, int screen_height = 768);

// The pairs of visible children of `parent` lying over one another ("A/B"),
// and the visible children reaching past its edges ("A"): captions cut or
// run together.
std::vector<std::string> CrowdedChildren(const TWinControl* parent);

// Focus as the user moves it: OnExit of the active control, then OnEnter.
bool FocusTo(TControl* c);
// Types the characters into the control (focusing it first), key by key:
// OnKeyDown, OnKeyPress, then the box's own handling (mask, case) and
// OnChange. "\b" is backspace, "\r" Enter.
void Type(TControl* c, const std::string& text);
// A user click on a button, check box, radio button, panel, label or image.
bool Click(TControl* c);
bool Click(TMenuItem* item);
// Ticks or clears a check box as the user (clicks when it must change).
bool Tick(TCheckBox* box, bool checked = true);
// Chooses an item of a combo box as the user: OnSelect, OnClick, OnChange.
bool Pick(TComboBox* combo, const std::string& item);
bool Pick(TComboBox* combo, int index);
// A key pressed on the form: to its active control, key preview first.
void Key(TForm* form, WORD vk, TShiftState shift = {});
// Closes the form as its close button does.
void CloseForm(TForm* form);
// Turns the mouse wheel over the control, one event a notch: negative
// towards the user (down), positive away (up).
void Wheel(TControl* c, int notches);
// One tick of a timer.
bool Fire(TTimer* timer);
// Runs the queued calls and deferred deletions.
void Drain();
// Saves a picture of the form (for screenshots).
bool Grab(TForm* form, const std::string& png_path);

}  // namespace quinvo::ui::testing
