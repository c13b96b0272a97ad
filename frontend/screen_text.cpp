// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen_text.h"

#include <string_view>

namespace {

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

void say(std::vector<std::string>& lines, std::string_view text) {
    const std::string_view line = trimmed(text);
    if (!line.empty()) {
        lines.emplace_back(line);
    }
}

std::array<std::string, textRows> shownRows(const ScreenPage& page) {
    std::array<std::string, textRows> rows;
    for (int row = 1; row <= textRows; ++row) {
        rows[row - 1] = shownRowText(page, row);
    }
    return rows;
}

// The answers accepted since the last look: the rows from the entry's up to the cursor's,
// each a question with its answer.
void sayAcceptedRows(ScreenSpeech& speech, const std::array<std::string, textRows>& rows,
                     int cursorRow, std::vector<std::string>& lines) {
    if (speech.entryRow == 0) {
        return;
    }
    for (int row = speech.entryRow; row < cursorRow && row <= textRows; ++row) {
        say(lines, rows[row - 1]);
    }
    speech.entryRow = 0;
}

// A question, or its answer as it is typed: only what was added when the line grew, the whole
// line otherwise (a new question, a character taken back).
void sayEntryRow(ScreenSpeech& speech, const std::string& shown, std::vector<std::string>& lines) {
    const std::string& said = speech.said[speech.entryRow - 1];
    if (shown == said) {
        return;
    }
    if (!said.empty() && shown.size() > said.size() && shown.starts_with(said)) {
        say(lines, std::string_view(shown).substr(said.size()));
    } else {
        say(lines, shown);
    }
}

} // namespace

std::string shownRowText(const ScreenPage& page, int row) {
    std::string text(textColumns, ' ');
    for (int column = 1; column <= textColumns; ++column) {
        const CellContent content = page.cells[(row - 1) * textColumns + (column - 1)];
        const uint8_t character = content & 0xFF;
        // A character in the colour of its background shows nothing.
        const bool visible = ((content >> 8) & 15) != ((content >> 16) & 15);
        if (content != unknownCell && visible && character >= 32 && character <= 126) {
            text[column - 1] = static_cast<char>(character);
        }
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> nextSpeech(ScreenSpeech& speech, const ScreenPage& page,
                                    const SpeechMoment& moment) {
    std::vector<std::string> lines;
    const int cursorRow = page.cursorRow;
    if (moment.answering) {
        const std::array<std::string, textRows> rows = shownRows(page);
        if (speech.entryRow != cursorRow) {
            sayAcceptedRows(speech, rows, cursorRow, lines);
            speech.entryRow = cursorRow;
        }
        sayEntryRow(speech, rows[cursorRow - 1], lines);
        speech.said = rows;
        speech.pauseTold = false;
        return lines;
    }
    if (speech.entryRow != 0) {
        // The last answer, where no look came after its Enter (numberAccepted tells it at
        // once): its row, if it still shows more than was said.
        const int row = speech.entryRow;
        const std::string shown = shownRowText(page, row);
        if (shown != speech.said[row - 1]) {
            say(lines, shown);
            speech.said[row - 1] = shown;
        }
        speech.entryRow = 0;
    }
    const bool pauseDue = moment.paused && !speech.pauseTold;
    speech.pauseTold = moment.paused;
    if (!pauseDue && (moment.paused || moment.nowMs < speech.nextReportMs)) {
        return lines;
    }
    const std::array<std::string, textRows> rows = shownRows(page);
    // A pause tells the screen as it stands; otherwise only a screen that changed is told.
    if (!pauseDue && rows == speech.said) {
        return lines;
    }
    for (const std::string& row : rows) {
        say(lines, row);
    }
    speech.said = rows;
    speech.nextReportMs = moment.nowMs + screenReportMilliseconds;
    return lines;
}
