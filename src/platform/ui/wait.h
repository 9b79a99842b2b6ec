#pragma once
// A pause that keeps the windows alive: the program's messages are processed
// while it lasts, so the screen repaints and answers while a form waits
// between two requests to a server.

namespace quinvo::ui {

// Waits `ms` milliseconds of real time, processing the window messages.
void WaitProcessingMessages(int ms);

}  // namespace quinvo::ui
