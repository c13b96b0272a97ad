// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/key_decision.h"
#include "frontend/key_dispatch.h"

#include "console/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Checks first what decideKey makes of a key press for each given state of box and pause, then
// what carrying out that decision does to a Console. The small builders make the events and can be
// nested, as in alt(ctrl(key(...))). In the dispatch tests an event goes through decideKey, and
// the effect's variant type selects giveToProgram, changePace or no action on the console.
// machineOf then reads back what is left, taking a key out of the queue as it does so, so it comes
// last.
KeyEvent key(KeyName name, char base = 0, uint32_t character = 0) {
    KeyEvent event;
    event.name = name;
    event.base = base;
    event.character = character;
    return event;
}
// Key and character are the same, as for an unshifted letter. The cast to uint8_t keeps a negative
// char from turning into a huge 32-bit character.
KeyEvent letter(char c) {
    return key(KeyName::printable, c, static_cast<uint8_t>(c));
}
// Works on a copy, so a shared event such as `pause` can be used both plain and with Ctrl in one
// table.
KeyEvent ctrl(KeyEvent event) {
    event.ctrl = true;
    return event;
}
// Sets the left Alt only; the right one is a separate field.
KeyEvent alt(KeyEvent event) {
    event.leftAlt = true;
    return event;
}

const KeyEffect none = NoKeyEffect{};
// Carries no particular key, so it marks the kind of effect expected and is not equal to the
// effect of a real letter. sameEffect allows for that.
const KeyEffect store = ProgramKey{ProgramKey::store};
const KeyEffect suspend = ProgramKey{ProgramKey::suspend};
const KeyEffect resume = ProgramKey{ProgramKey::resume};
const KeyEffect stop = WindowKey::stop;
const KeyEffect fullScreen = WindowKey::toggleFullScreen;
const KeyEffect answerYes = WindowKey::answerYes;
const KeyEffect answerNo = WindowKey::answerNo;
const KeyEffect savePicture = WindowKey::savePicture;
const KeyEffect slower = PaceKey::slower;
const KeyEffect quicker = PaceKey::quicker;

// The same effect, a stored key whatever its codes (StoresTheTranslatedKey reads those).
bool sameEffect(const KeyEffect& effect, const KeyEffect& expected) {
    // For a stored key it is enough that the effect stores one too; its codes are ignored.
    if (storedKey(expected)) {
        return storedKey(effect).has_value();
    }
    // Otherwise the variants must hold the same type and the same value, so a pace key can't pass
    // for a window key.
    return effect == expected;
}

// The table fixes the order of precedence. Stop, full screen, pace and picture keys act even with
// the box up or the logic paused. After them the box takes the key, and only without a box does a
// key end a pause. A key is stored when none of these applies and it has a code.
TEST(DecideKey, FollowsTheWindowsRulesInOrder) {
    const KeyEvent enter = key(KeyName::enter, 0, 13);
    const KeyEvent escape = key(KeyName::escape, 0, 27);
    const KeyEvent pause = key(KeyName::pause);
    const KeyEvent shift = key(KeyName::modifier);
    const KeyEvent f11 = key(KeyName::f11);
    // Although it has nothing to store, this key still ends a pause, so the pause rule must be
    // tried before the key is dropped for lack of a code.
    const KeyEvent altF13 = alt(key(KeyName::other)); // no code: nothing to store
    const KeyEvent ctrlF11 = ctrl(key(KeyName::f11));
    const KeyEvent ctrlF12 = ctrl(key(KeyName::f12));
    const KeyEvent ctrlF10 = ctrl(key(KeyName::f10));
    const struct {
        const char* what;
        KeyEvent event;
        // The two states are independent inputs, and both can be true at once: Enter then answers
        // the box and the pause goes on.
        bool boxShown;
        bool suspended;
        KeyEffect effect;
    } cases[] = {
        {"a letter is stored", letter('t'), false, false, store},
        {"a key with only a scan code is stored", f11, false, false, store},
        {"Ctrl+Break stops", ctrl(pause), false, false, stop},
        {"Ctrl+Scroll Lock stops", ctrl(key(KeyName::scrollLock)), false, false, stop},
        {"Ctrl+Break stops a paused logic", ctrl(pause), false, true, stop},
        {"Ctrl+Break stops with the box up", ctrl(pause), true, false, stop},
        {"Alt+Enter switches full screen", alt(enter), false, false, fullScreen},
        {"Alt+Enter switches full screen with the box up", alt(enter), true, false, fullScreen},
        {"Alt+Enter does not end a pause", alt(enter), false, true, fullScreen},
        {"Pause suspends", pause, false, false, suspend},
        {"Ctrl+Num Lock suspends", ctrl(key(KeyName::numLock)), false, false, suspend},
        {"a letter ends a pause, not stored", letter('t'), false, true, resume},
        {"Pause ends a pause", pause, false, true, resume},
        {"a key without a code ends a pause", altF13, false, true, resume},
        {"a modifier alone does not end a pause", shift, false, true, none},
        {"a modifier alone does nothing", shift, false, false, none},
        {"a key without a code does nothing", altF13, false, false, none},
        {"Enter answers the box Yes", enter, true, false, answerYes},
        {"y answers the box Yes", letter('y'), true, false, answerYes},
        {"Escape answers the box No", escape, true, false, answerNo},
        {"n answers the box No", letter('n'), true, false, answerNo},
        {"other keys leave the box waiting", letter('t'), true, false, none},
        {"Pause leaves the box waiting", pause, true, false, none},
        {"the box answers before a pause ends", enter, true, true, answerYes},
        {"Ctrl+F11 slows the pace", ctrlF11, false, false, slower},
        {"Ctrl+F12 quickens the pace", ctrlF12, false, false, quicker},
        {"Ctrl+F11 slows the pace with the box up", ctrlF11, true, false, slower},
        {"Ctrl+F12 quickens the pace with the box up", ctrlF12, true, false, quicker},
        {"Ctrl+F11 does not end a pause", ctrlF11, false, true, slower},
        {"Ctrl+F12 does not end a pause", ctrlF12, false, true, quicker},
        {"Ctrl+F12 with the box up while paused", ctrlF12, true, true, quicker},
        {"Ctrl+Alt+F11 is a key like any other", alt(ctrlF11), false, false, store},
        {"Ctrl+F10 saves the picture", ctrlF10, false, false, savePicture},
        {"Ctrl+F10 saves it with the box up", ctrlF10, true, false, savePicture},
        {"Ctrl+F10 does not end a pause", ctrlF10, false, true, savePicture},
        {"Ctrl+Alt+F10 is a key like any other", alt(ctrlF10), false, false, store},
    };
    for (const auto& c : cases) {
        // Names the failing row in the test output, since all rows share one assertion.
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(sameEffect(decideKey(c.event, c.boxShown, c.suspended), c.effect));
    }
}

TEST(DecideKey, StoresTheTranslatedKey) {
    const std::optional<KeyPress> t = storedKey(decideKey(letter('t'), false, false));
    // Stops the test here if nothing was stored, as reading an empty optional is undefined.
    ASSERT_TRUE(t);
    EXPECT_EQ(t->character, 't');
    EXPECT_EQ(t->scanCode, 20);
    const std::optional<KeyPress> f11 = storedKey(decideKey(key(KeyName::f11), false, false));
    ASSERT_TRUE(f11);
    // A function key has no character, so 0 is stored and the scan code alone tells which key it
    // was.
    EXPECT_EQ(f11->character, 0);
    EXPECT_EQ(f11->scanCode, 133);
}

// What a press left in the console.
struct Machine {
    bool suspended;
    // Raised by a request to suspend and still raised after the pause has ended, so it does not
    // follow `suspended`.
    bool stepEndDue;
    // Stays false in all the cases below: even for Ctrl+Break the dispatch only reports the effect
    // and leaves the stop to the window.
    bool stopRequested;
    // 0 means full speed, with no limit on the steps.
    int paceStepsPerSecond;
    std::optional<uint8_t> stored; // the character of the one key in the queue
};

// As the window carries out a press: what is the program's and the pace's through the
// window's half of the console's contract; what is the window's is left.
KeyEffect dispatchTo(Console& console, const KeyEvent& event, bool boxShown) {
    // A view on the console's flags: the state lives in the flags, so a pause requested through
    // another ControlRequests is seen here.
    ControlRequests requests{console.flags};
    // The pause state is read before anything is carried out; the box is known only to the caller,
    // which passes it in.
    const KeyEffect effect = decideKey(event, boxShown, requests.suspended());
    // get_if gives null unless the variant holds that type, so at most one of the two branches
    // runs.
    if (const auto* program = std::get_if<ProgramKey>(&effect)) {
        giveToProgram(requests, console.keys, *program);
    } else if (const auto* pace = std::get_if<PaceKey>(&effect)) {
        changePace(requests, *pace);
    }
    // A window key or an empty effect has passed both branches with the console untouched; the
    // caller learns of it from this value.
    return effect;
}

// Reading has a side effect: it takes the stored key out of the queue, so a second call would no
// longer find it.
Machine machineOf(Console& console) {
    // The values follow the order of Machine's fields. Pause and pace are read from the requests'
    // side, the step end and the stop from the answers' side.
    Machine machine{ControlRequests(console.flags).suspended(),
                    console.answers.stepEndDue(),
                    console.answers.stopRequested(),
                    paceStepsPerSecond(ControlRequests(console.flags)),
                    {}};
    if (const std::optional<KeyPress> key = takeKey(console.keys)) {
        machine.stored = key->character;
        // A second take must find the queue empty, which shows that one press did not store two
        // keys.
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
        // Such a case starts with a suspend request, which also makes a step end due. That is why
        // a case that stays paused expects true for both.
        bool suspendedBefore;
        KeyEffect effect;
        // Holds the whole expected state, so a press that changes something besides its own effect
        // fails as well.
        Machine after;
    } cases[] = {
        {"a letter goes into the queue",
         letter('t'),
         false,
         false,
         store,
         {false, false, false, 0, 't'}},
        {"Pause suspends at the next step end",
         pause,
         false,
         false,
         suspend,
         {true, true, false, 0, {}}},
        // The step end the pause asked for stays due: the logic lowers it.
        {"the next key ends the pause and is not stored",
         letter('x'),
         false,
         true,
         resume,
         {false, true, false, 0, {}}},
        {"Ctrl+F11 slows the pace",
         ctrl(key(KeyName::f11)),
         false,
         false,
         slower,
         {false, false, false, paceSteps[1], {}}},
        {"Ctrl+F12 at full speed stays there",
         ctrl(key(KeyName::f12)),
         false,
         false,
         quicker,
         {false, false, false, 0, {}}},
        // The window's own: the console is left as it was.
        {"Ctrl+Break is the window's close",
         ctrl(pause),
         false,
         false,
         stop,
         {false, false, false, 0, {}}},
        {"Ctrl+F10 is the window's picture, never a key for the logic",
         ctrl(key(KeyName::f10)),
         false,
         false,
         savePicture,
         {false, false, false, 0, {}}},
        {"Ctrl+F10 while paused leaves the pause",
         ctrl(key(KeyName::f10)),
         false,
         true,
         savePicture,
         {true, true, false, 0, {}}},
        {"Alt+Enter is the window's full screen",
         alt(enter),
         false,
         false,
         fullScreen,
         {false, false, false, 0, {}}},
        {"Enter answers the box, not the logic",
         enter,
         true,
         false,
         answerYes,
         {false, false, false, 0, {}}},
        {"with a paused logic the box still takes the answer",
         enter,
         true,
         true,
         answerYes,
         {true, true, false, 0, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new console for each case, so that no pause, pace or key carries over to the next.
        auto console = std::make_unique<Console>();
        if (c.suspendedBefore) {
            // Must come before the dispatch, which reads the pause state to decide what the key
            // means.
            ControlRequests(console->flags).requestSuspend();
        }
        EXPECT_TRUE(sameEffect(dispatchTo(*console, c.event, c.boxShown), c.effect));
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
    // Three presses more than there are slots. Each still reports `store`, so the effect does not
    // tell whether the key found room.
    for (int i = 0; i < keyQueueSlots + 3; ++i) {
        EXPECT_TRUE(
            sameEffect(dispatchTo(*console, letter(static_cast<char>('a' + i)), false), store));
    }
    // The queue holds one key less than it has slots: with 16 slots, 'a' to 'o' come out in the
    // order typed and the remaining four presses are lost.
    for (int i = 0; i < keyQueueSlots - 1; ++i) {
        const std::optional<KeyPress> key = takeKey(console->keys);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->character, 'a' + i);
    }
    // The newest keys are dropped; the oldest are not overwritten.
    EXPECT_FALSE(takeKey(console->keys)) << "the keys after the fifteenth were dropped";
}

} // namespace
