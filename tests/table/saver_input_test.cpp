// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The screen saver's input through the window's session on SDL's dummy video driver: what ends
// a saver that activity ends, and that its own window moving under a resting pointer, reported
// however late, does not.

#include "window/session_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* what;
    WindowInput input;
    // What happens while nobody takes an event pass (a stalled start), with `pointer` where
    // the screen has the pointer; then one event pass.
    std::function<void(ScreenPoint& pointer)> meanwhile;
    bool closes;
};

// Its window opening at one place, then full screen over the monitor: the resting pointer's
// place in the window changes by the window's own moves.
void windowMovesUnderThePointer(ScreenPoint&) {
    pointerInWindowAt(280, 220);
    pointerInWindowAt(600, 500);
    pointerInWindowAt(20, 20);
}

bool closesAfter(const Case& c) {
    std::string why;
    if (!startMemoryVideo(why)) {
        ADD_FAILURE() << "SDL did not start: " << why;
        return false;
    }
    Session session;
    ScreenPoint pointer{600, 500};
    session.window.input = c.input;
    session.window.pointerOnScreen = [&pointer] { return std::optional<ScreenPoint>(pointer); };
    if (!openSession(session, MachineServices{}, {})) {
        ADD_FAILURE() << "the session did not open";
        closeSession(session);
        return false;
    }
    const auto eventPass = [&session] {
        bool events = false;
        while (!events) {
            events = !session.refreshTurn;
            takeTurn(session);
        }
    };
    eventPass(); // the pointer's first place is where it rests
    c.meanwhile(pointer);
    eventPass();
    const bool closed = session.window.closed;
    closeSession(session);
    return closed;
}

TEST(SaverInput, AKeyAClickOrAMovedMouseEndsItAndItsOwnWindowMovingDoesNot) {
    const auto endsOnActivity = WindowInput::endsOnActivity;
    const Case cases[] = {
        {"its window moving under the resting pointer", endsOnActivity, windowMovesUnderThePointer,
         false},
        {"a jolt of the desk", endsOnActivity,
         [](ScreenPoint& pointer) {
             windowMovesUnderThePointer(pointer);
             pointer = {604, 496};
             pointerInWindowAt(604, 496);
         },
         false},
        {"a moved mouse", endsOnActivity,
         [](ScreenPoint& pointer) {
             pointer = {605, 500};
             pointerInWindowAt(605, 500);
         },
         true},
        {"a moved mouse after its window moved", endsOnActivity,
         [](ScreenPoint& pointer) {
             windowMovesUnderThePointer(pointer);
             pointer = {600, 540};
         },
         true},
        {"a key", endsOnActivity, [](ScreenPoint&) { pressKey("space"); }, true},
        {"a click", endsOnActivity, [](ScreenPoint&) { clickAt(20, 20); }, true},
        // The daemon's hack: keys and the mouse are the daemon's.
        {"the daemon's: a moved mouse", WindowInput::none,
         [](ScreenPoint& pointer) {
             pointer = {700, 600};
             pointerInWindowAt(100, 100);
         },
         false},
        {"the daemon's: a key and a click", WindowInput::none,
         [](ScreenPoint&) {
             pressKey("space");
             clickAt(20, 20);
         },
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(closesAfter(c), c.closes) << c.what;
    }
}

} // namespace
