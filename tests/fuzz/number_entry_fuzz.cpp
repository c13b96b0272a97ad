// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary key sequences through the real readNumber and checks, after every key, that
// the page shows exactly what printing the current entry from scratch would show, that the
// entry is acceptable, and that Enter returns its value, a finite float.
//
// Input: byte 0 and 1 give the row and column of the "? " prompt; every further byte is a key
// with that character, except a 0 byte, which makes the next byte the scan code of a key
// without a character (or, when that is 0 too, a key with character 0).

#include "console/number_entry.h"
#include "console/number_prompt.h"
#include "console/numbers.h"
#include "console/text_console.h"
#include "entry_reference.h"
#include "fuzz_check.h"
#include "page_compare.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#define FUZZ_TARGET "number-entry-fuzz"

namespace {

void checkValue(std::string_view entry, float value) {
    const std::string shown(entry);
    CHECK(std::isfinite(value), shown);
    CHECK(bitsOf(value) == bitsOf(referenceValue(entry)), shown);
}

// Pages are large; one set serves every input, each reset before use.
struct Pages {
    Console console;
    ScreenPage before;   // the page with the prompt, before the entry
    ScreenPage composed; // `before` with `composedEntry` printed on it
    std::string composedEntry;
    bool composedLineEnd = false;
};

Pages& pages() {
    static Pages* shared = new Pages;
    return *shared;
}

struct Run {
    Console& console = pages().console;
    std::vector<KeyPress> keys;
    size_t next = 0;    // keys handed to readNumber
    size_t applied = 0; // keys whose effect the model has taken in
    std::string entry;  // what the entry must be after the keys taken in
    int bells = 0;
    int tones = 0;
    bool entered = false;
};

// The page readNumber must show: the page before the entry with the entry printed on it,
// composed from scratch whenever the entry has changed.
const ScreenPage& compose(const Run& run, bool lineEnd) {
    Pages& p = pages();
    if (p.composedEntry != run.entry || p.composedLineEnd != lineEnd) {
        copyWholePage(p.before, p.composed);
        printText(p.composed, run.entry, lineEnd);
        p.composedEntry = run.entry;
        p.composedLineEnd = lineEnd;
    }
    return p.composed;
}

// What a key must have done to the entry.
void applyKey(Run& run, KeyPress key) {
    if (key.character == 0 && key.scanCode != 0) {
        return; // skipped
    }
    switch (key.character) {
    case 13:
        run.entered = true;
        return;
    case 8:
        if (!run.entry.empty()) {
            run.entry.pop_back();
            // Every prefix of an accepted entry is accepted, so Backspace leaves a value.
            CHECK(checkEntry(run.entry).valid, run.entry);
        }
        return;
    case 7:
        ++run.bells;
        return;
    case 9:
        return; // Tab feeds blanks, and every one of them is refused
    case 10:
    case 11:
    case 12:
    case 28:
    case 29:
    case 30:
    case 31:
        return; // ignored
    default:
        if (run.entry.size() < maxEntryLength) {
            // The entry is acceptable, so the longer one is when its whole form is.
            const std::string longer = run.entry + static_cast<char>(key.character);
            if (formAllowed(longer)) {
                run.entry = longer;
            }
        }
        return;
    }
}

// A key handed over is fully handled once readNumber waits again or returns.
void catchUp(Run& run) {
    while (run.applied < run.next) {
        applyKey(run, run.keys[run.applied++]);
    }
}

void waitForKey(Run& run) {
    catchUp(run);
    CHECK(!run.entered, run.entry); // Enter must have ended the entry
    CHECK(run.entry.size() <= maxEntryLength, run.entry);
    const EntryCheck check = checkEntry(run.entry);
    CHECK(check.valid, run.entry);
    checkValue(run.entry, check.value);
    CHECK(run.tones == run.bells, run.entry);
    CHECK(samePage(run.console.page, compose(run, false), true), run.entry);
    if (run.next < run.keys.size()) {
        storeKey(run.console.keys, run.keys[run.next++]);
    } else {
        ControlRequests(run.console.flags).requestStop();
    }
}

// Any string as an entry: accepted ones have an accepted prefix and a sound value.
void checkRawEntry(std::string_view text) {
    const EntryCheck check = checkEntry(text);
    if (check.valid) {
        if (!text.empty()) {
            CHECK(checkEntry(text.substr(0, text.size() - 1)).valid, std::string(text));
        }
        checkValue(text, check.value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRawEntry(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size < 2) {
        return 0;
    }
    Run run;
    const int row = 1 + data[0] % textRows;
    const int column = 1 + data[1] % textColumns;
    for (size_t i = 2; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            run.keys.push_back(KeyPress{0, data[++i]});
        } else {
            run.keys.push_back(KeyPress{data[i], 0});
        }
    }

    // A console as new: empty key queue, no requests, no pending error.
    Console& console = run.console;
    while (takeKey(console.keys)) {
    }
    console.flags.resetForReuse();
    console.numbers = NumberState{};
    console.services = stillServices(0);
    console.services.waitForKey = [&run] { waitForKey(run); };
    console.services.playTone = [&run](double hertz, double seconds) {
        CHECK(hertz == 783.99 && seconds == 0.2, run.entry);
        ++run.tones;
    };
    setGraphicsScreen(console);
    setTextCursor(console, row, column);
    printText(console, "? ", false);
    Pages& p = pages();
    copyWholePage(console.page, p.before);
    p.composedEntry.assign(1, '?'); // never an entry: compose afresh

    const float value = readNumber(console);

    catchUp(run);
    CHECK(run.tones == run.bells, run.entry);
    if (run.entered) {
        CHECK(!console.answers.stopRequested(), run.entry);
        CHECK(bitsOf(value) == bitsOf(checkEntry(run.entry).value), run.entry);
        checkValue(run.entry, value);
        CHECK(samePage(console.page, compose(run, true), false), run.entry);
        CHECK(console.page.cursorColumn == 1 && !console.page.cursorHeld, run.entry);
    } else {
        // Only a stop request ends the entry without Enter; nothing is printed after it.
        CHECK(console.answers.stopRequested(), run.entry);
        CHECK(run.next == run.keys.size(), run.entry);
        CHECK(samePage(console.page, compose(run, false), true), run.entry);
    }
    return 0;
}
