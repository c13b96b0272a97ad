// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "number_prompt.h"

#include "number_entry.h"
#include "numbers.h"
#include "text_console.h"

#include <memory>
#include <optional>

namespace {

// The page under an entry: what it showed where the entry can reach when the entry began, and a
// page on which each redraw is composed before it is shown.
struct EntryScreen {
    Console& console;
    int16_t row;
    int16_t column;
    bool held;
    std::unique_ptr<ScreenPage> before = std::make_unique<ScreenPage>();
    std::unique_ptr<ScreenPage> composed = std::make_unique<ScreenPage>();
};

EntryScreen keepPageUnderEntry(Console& console) {
    const ScreenPage& page = console.page;
    EntryScreen screen{console, page.cursorRow, page.cursorColumn, page.cursorHeld};
    for (ScreenPage* copy : {screen.before.get(), screen.composed.get()}) {
        copy->foregroundColour = page.foregroundColour;
        copy->backgroundColour = page.backgroundColour;
        copy->scrollTop = page.scrollTop;
        copy->scrollBottom = page.scrollBottom;
    }
    const CellSpan reach = cellsReachedByPrint(page, maxEntryLength);
    copyPageCells(page, *screen.before, reach.first, reach.last);
    return screen;
}

// Puts back the page as it was before the entry and prints the entry again from its start,
// composed off screen so that the window never sees it half done. The page now shows the first
// `shown` characters of the entry's text and perhaps one more, which were printed from the
// entry's start: outside the cells those reach, the page is as it was and stays so.
void redrawEntry(EntryScreen& screen, const NumberEntry& entry, size_t shown) {
    ScreenPage& composed = *screen.composed;
    composed.cursorRow = screen.row;
    composed.cursorColumn = screen.column;
    composed.cursorHeld = screen.held;
    const CellSpan span = cellsReachedByPrint(composed, shown);
    copyPageCells(*screen.before, composed, span.first, span.last);
    printText(composed, entry.text, false);
    ScreenPage& page = screen.console.page;
    copyPageCells(composed, page, span.first, span.last);
    page.cursorRow = composed.cursorRow;
    page.cursorColumn = composed.cursorColumn;
    page.cursorHeld = composed.cursorHeld;
}

void typeCharacter(EntryScreen& screen, NumberEntry& entry, char character) {
    const Typed typed = typeEntryCharacter(entry, character);
    if (typed == Typed::ignored) {
        return;
    }
    printText(screen.console.page, std::string_view(&character, 1), false);
    if (typed == Typed::refused) {
        redrawEntry(screen, entry, entry.text.size() + 1);
    }
}

// Waits for a one-character key with the input cursor shown; nothing on a stop request.
std::optional<uint8_t> waitForCharacter(Console& console) {
    ScreenPage& page = console.page;
    const int row = page.cursorRow;
    const int column = page.cursorColumn;
    invertCell(page, row, column);
    for (;;) {
        const Text key = readKey(console);
        if (console.answers.stopRequested()) {
            return std::nullopt;
        }
        if (key.size() == 1) {
            noteQuestionKey(console.land, static_cast<uint8_t>(key[0]));
            invertCell(page, row, column);
            return static_cast<uint8_t>(key[0]);
        }
        console.services.waitForKey();
    }
}

} // namespace

float readNumber(Console& console) {
    if (pendingError(console) != 0) {
        return 0.0f;
    }
    struct Reading {
        bool& flag;
        explicit Reading(bool& on) : flag(on) { flag = true; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        ~Reading() { flag = false; }
    } reading{console.numbers.readingNumber};
    EntryScreen screen = keepPageUnderEntry(console);
    NumberEntry entry;
    for (;;) {
        const std::optional<uint8_t> key = waitForCharacter(console);
        if (!key) {
            return entry.value;
        }
        switch (entryKeyOf(*key)) {
        case EntryKey::enter:
            endLine(console);
            if (console.services.numberAccepted) {
                console.services.numberAccepted();
            }
            return entry.value;
        case EntryKey::erase:
            if (eraseEntryCharacter(entry)) {
                redrawEntry(screen, entry, entry.text.size() + 1);
            }
            break;
        case EntryKey::tab:
            for (size_t blanks = tabBlanks(entry); blanks > 0; --blanks) {
                typeCharacter(screen, entry, ' ');
            }
            break;
        case EntryKey::bell:
            console.services.playTone(783.99, 0.2);
            console.services.sleepMilliseconds(250);
            break;
        case EntryKey::ignored:
            break;
        case EntryKey::character:
            typeCharacter(screen, entry, static_cast<char>(*key));
            break;
        }
    }
}
