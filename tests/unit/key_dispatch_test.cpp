// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/key_dispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Sends single key presses through dispatchKey and compares both the effect it returns and the
// state it leaves in a Console. Pause, step end and stop are read from console.control, the pace
// from console.pace and the typed character from console.keys. Keys that belong to the window must
// only be reported, with the console left unchanged. Each case sets up its pause first, dispatches
// once and reads the state last, because reading takes the key out of the queue.
KeyEvent key(KeyName name, char base = 0, uint32_t character = 0) {
    KeyEvent event;
    event.name = name;
    event.base = base;
    event.character = character;
    return event;
}
// Goes through uint8_t so that a negative char is not widened into a huge character value.
KeyEvent letter(char c) {
    return key(KeyName::printable, c, static_cast<uint8_t>(c));
}
// Changes its own copy, so the caller's event stays without Ctrl.
KeyEvent ctrl(KeyEvent event) {
    event.ctrl = true;
    return event;
}
KeyEvent alt(KeyEvent event) {
    event.leftAlt = true;
    return event;
}

// What a press left in the console.
struct Machine {
    bool suspended;
    // Remains set after a key has ended the pause, so a resumed console does not look like a fresh
    // one.
    bool stepEndDue;
    bool stopRequested;
    // 0 is full speed; the first Ctrl+F11 from there gives paceSteps[1].
    int paceStepsPerSecond;
    std::optional<uint8_t> stored; // the character of the one key in the queue
};

// Takes the stored key out of the queue while reading, so it can report a given press only once.
Machine machineOf(Console& console) {
    Machine machine{suspended(console.control),
                    stepEndDue(console.control),
                    stopRequested(console.control),
                    paceStepsPerSecond(console.pace),
                    {}};
    if (const std::optional<KeyPress> key = takeKey(console.keys)) {
        machine.stored = key->character;
        // Fails if one press has put two keys into the queue.
        EXPECT_FALSE(takeKey(console.keys)) << "one key at most";
    }
    return machine;
}

TEST(DispatchKey, DoesWhatConcernsTheConsoleAndLeavesTheWindowItsOwn) {
    const KeyEvent pause = key(KeyName::pause);
    const KeyEvent enter = key(KeyName::enter, 0, 13);
    const struct {
        const char* what;
        KeyEvent event;
        bool boxShown;
        // Requests a pause before the press. This raises the step end as well, so both are
        // expected true where the pause goes on.
        bool suspendedBefore;
        KeyEffect effect;
        Machine after;
    } cases[] = {
        {"a letter goes into the queue",
         letter('t'),
         false,
         false,
         KeyEffect::store,
         {false, false, false, 0, 't'}},
        {"Pause suspends at the next step end",
         pause,
         false,
         false,
         KeyEffect::suspend,
         {true, true, false, 0, {}}},
        // The step end the pause asked for stays due: the logic lowers it.
        {"the next key ends the pause and is not stored",
         letter('x'),
         false,
         true,
         KeyEffect::endPause,
         {false, true, false, 0, {}}},
        {"Ctrl+F11 slows the pace",
         ctrl(key(KeyName::f11)),
         false,
         false,
         KeyEffect::slowPace,
         {false, false, false, paceSteps[1], {}}},
        {"Ctrl+F12 at full speed stays there",
         ctrl(key(KeyName::f12)),
         false,
         false,
         KeyEffect::quickenPace,
         {false, false, false, 0, {}}},
        // The window's own: the console is left as it was.
        {"Ctrl+Break is the window's close",
         ctrl(pause),
         false,
         false,
         KeyEffect::stop,
         {false, false, false, 0, {}}},
        {"Alt+Enter is the window's full screen",
         alt(enter),
         false,
         false,
         KeyEffect::toggleFullScreen,
         {false, false, false, 0, {}}},
        {"Enter answers the box, not the logic",
         enter,
         true,
         false,
         KeyEffect::answerYes,
         {false, false, false, 0, {}}},
        {"with a paused logic the box still takes the answer",
         enter,
         true,
         true,
         KeyEffect::answerYes,
         {true, true, false, 0, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own console, so the pace or pause set by one can't affect the next.
        auto console = std::make_unique<Console>();
        if (c.suspendedBefore) {
            requestSuspend(console->control);
        }
        // The pause is not passed in, as the console already holds it; only the box has to be
        // told. The effect is checked alone, and the character shows up in the queue afterwards.
        EXPECT_EQ(dispatchKey(*console, c.event, c.boxShown).effect, c.effect);
        const Machine after = machineOf(*console);
        EXPECT_EQ(after.suspended, c.after.suspended);
        EXPECT_EQ(after.stepEndDue, c.after.stepEndDue);
        EXPECT_EQ(after.stopRequested, c.after.stopRequested);
        EXPECT_EQ(after.paceStepsPerSecond, c.after.paceStepsPerSecond);
        EXPECT_EQ(after.stored, c.after.stored);
    }
}

TEST(DispatchKey, AFullQueueDropsTheKey) {
    auto console = std::make_unique<Console>();
    // Overfills the queue by three more than its slots; the returned effect is `store` even for
    // the keys that find no room.
    for (int i = 0; i < keyQueueSlots + 3; ++i) {
        EXPECT_EQ(dispatchKey(*console, letter(static_cast<char>('a' + i)), false).effect,
                  KeyEffect::store);
    }
    // One key less than the number of slots survives, in typing order: 'a' first, then 'b'.
    for (int i = 0; i < keyQueueSlots - 1; ++i) {
        const std::optional<KeyPress> key = takeKey(console->keys);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->character, 'a' + i);
    }
    // Had a late key replaced an early one, the loop above would have met a wrong letter; had it
    // been added, this take would find it.
    EXPECT_FALSE(takeKey(console->keys)) << "the keys after the fifteenth were dropped";
}

} // namespace
