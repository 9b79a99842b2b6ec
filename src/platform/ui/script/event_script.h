#pragma once
// A script of key and mouse events the program plays on its own windows
// through the toolkit's input path, for the process tests of the main road
// and for support staff reproducing what a user did. Nothing else of the
// program is touched: a click is a mouse press and release at the middle of
// the widget named, a key is a key press and release sent to the widget that
// has the focus, exactly as a user's would be.
//
// One command a line (blank lines and lines starting with '#' are skipped):
//   click <name>            the visible widget of that object name (a path
//                           "Form/Control" picks the one inside that form,
//                           window or page)
//   double-click <name>     the same, twice in a row
//   click-cell <grid>|<r>|<c>  the cell of row r, column c (from 1) of a grid
//   click-text <text>       the visible button, tab, check or radio box whose
//                           caption is that text ('&' ignored)
//   choose <name>|<item>    opens the combo box's list (a click on its
//                           arrow) and clicks the item with that text (or
//                           the first that starts with it)
//   menu <A>|<B>|<C>        the menu bar item A of the active window, then
//                           the items of the menus it opens
//   key <keys>              a key sequence as the toolkit writes it
//                           ("Return", "Tab", "Shift+Tab", "F4", "Ctrl+A")
//   type <text>             the text, one character at a time, to the focus
//   focus <name>            a click on that widget (the same as click)
//   wait <name>             until that widget is shown
//   wait-window <text>      until a window whose object name or title holds
//                           the text is shown
//   wait-text <text>        until a visible label, box or window shows the text
//   wait-gone <text>        until no visible window's object name or title
//                           holds the text and no widget of that name shows
//                           (a form embedded in another window)
//   sleep <ms>              lets the program run that long
//   shot <name>             the screen as <folder>/<name>.png
//   names <name>            the named widgets of the windows shown, with
//                           their class, place, size and caption, as
//                           <folder>/<name>.txt (for writing a script)
//   quit                    ends the program
// A command whose widget is not there (or not enabled) yet waits for it, up
// to the step time-out; past it the script stops, the log names the step,
// a shot "falha" shows the screen and the program ends with exit code 3.
#include <filesystem>
#include <string>

namespace quinvo::ui::script {

struct Options {
  std::filesystem::path script;
  std::filesystem::path shots;  // the folder of "shot" (default: beside the script)
  std::filesystem::path log;    // one line a step (default: <script>.log)
  int step_timeout_ms = 60000;
};

// QUINVO_ROTEIRO names the script; QUINVO_ROTEIRO_TELAS the shots' folder,
// QUINVO_ROTEIRO_ESPERA the step time-out in seconds. False when unset.
bool OptionsFromEnvironment(Options& out);

// Starts playing once the event loop runs; the script goes on inside modal
// dialogs. Raises when the script cannot be read.
void Start(const Options& options);

}  // namespace quinvo::ui::script
