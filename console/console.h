#pragma once
// The machine the logic runs on: one record holding the screen page, the key queue, the
// requests the window makes of the logic, the number services' state and the platform.
// Tests build as many independent consoles as they like.

#include "keys.h"
#include "platform.h"
#include "screen_page.h"

#include <atomic>
#include <cstdint>

// Flags shared between the window thread and the logic thread.
struct ControlFlags {
    // Set once when the window is closed or Ctrl+Break is pressed; never cleared.
    std::atomic<bool> stopRequested{false};
    // Pause: the logic waits at its next step end until the window clears this.
    std::atomic<bool> suspendRequested{false};
    // Makes the logic call endOfStep when its current step ends. Raised by the window's stop
    // and pause requests and by raiseError; tested with one relaxed load after every step.
    std::atomic<bool> stepEndRequested{false};
    // The handshake around replacing the page: the logic raises refreshPauseRequested and
    // waits for refreshPaused, which the window sets at the start or end of a refresh pass
    // once it sees the request, and it does not refresh while the request stands.
    std::atomic<bool> refreshPauseRequested{false};
    std::atomic<bool> refreshPaused{false};
    // Whether a window refreshes this page at all; without one nobody acknowledges a pause.
    std::atomic<bool> refresherPresent{false};
    // Set by the logic's thread as it ends, with the exit status the process should end with.
    std::atomic<bool> logicFinished{false};
    std::atomic<int> exitStatus{0};
};

struct NumberState {
    uint32_t randomState = 0x50000;
    uint32_t clockBaseTicks = 0;
    uint32_t clockBaseMs = 0;
    int32_t pendingError = 0;
};

struct Console {
    ScreenPage page;
    KeyQueue keys;
    ControlFlags control;
    NumberState numbers;
    Platform platform;
};
