#pragma once
// The program's window: SDL through its 1.2 interface, on the process's main thread.

#include "console.h"

#include <functional>

// Starts SDL, opens the "Untitled" window showing the empty text screen, aligns the clock,
// runs `logic` on a thread of its own and the window loop on this one until the logic has
// stopped. Returns the exit status for the process: 0 after a close or Ctrl+Break, the logic's
// own status after an error report answered No, 100 when SDL cannot start and 1 when the
// logic's thread cannot. Only this thread calls SDL.
int runWindowProgram(const std::function<void(Console&)>& logic);
