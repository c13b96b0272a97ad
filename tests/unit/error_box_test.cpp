// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/error_box.h"
#include "support/page_reading.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lays out an error box for a title, a message and a screen height, then checks its drawing, its
// fit on the screen and the answers to clicks and keys. The same ErrorBoxLayout drives the
// painting and the click test, so both must read its rows and columns alike, counted from 1. A
// text cell is 8 by 16 pixels, so column c begins at pixel (c - 1) * 8 and row r at (r - 1) * 16.
// The key test needs no layout.
const char* const title = "Unhandled Error #9";
const char* const text = "Line:1234\nSubscript out of range\nContinue?";

TEST(ErrorBox, ShowsTitleLinesAndButtonsOverTheGivenPage) {
    auto page = std::make_unique<ScreenPage>();
    resetPage(*page);
    const ErrorBoxLayout box = layoutErrorBox(title, text, screenHeight);
    drawErrorBox(*page, box);
    // The title is searched for in the whole bar, so the test does not pin the column where it
    // starts.
    const std::string bar = textAt(*page, box.top, box.left + 1, box.width - 2, 15, 1);
    EXPECT_NE(bar.find(title), std::string::npos) << bar;
    EXPECT_EQ(textAt(*page, box.top + 2, box.left + 3, 9, 0, 7), "Line:1234");
    EXPECT_EQ(textAt(*page, box.top + 3, box.left + 3, 22, 0, 7), "Subscript out of range");
    EXPECT_EQ(textAt(*page, box.top + 4, box.left + 3, 9, 0, 7), "Continue?");
    EXPECT_EQ(textAt(*page, box.buttonRow, box.yesColumn, 7, 0, 15), "[ Yes ]");
    EXPECT_EQ(textAt(*page, box.buttonRow, box.noColumn, 6, 0, 15), "[ No ]");
    // Centred on the 80 columns, and nothing outside the box and its shadow is painted.
    EXPECT_EQ(box.left - 1, textColumns - (box.left + box.width - 1));
    // The pixel just left of the box, level with its second row: with left 20 it is x = 151, the
    // last pixel of column 19.
    EXPECT_EQ(pagePixel(*page, (box.left - 1) * 8 - 1, (box.top) * 16), 0);
    // One column beyond the shadow's column and one pixel line above the box.
    EXPECT_EQ(pagePixel(*page, (box.left + box.width) * 8, (box.top - 1) * 16 - 1), 0);
    // The shadow: the column right of the box from its second row, the row below it.
    const int shadowX = (box.left + box.width - 1) * 8;
    EXPECT_EQ(pagePixel(*page, shadowX, box.top * 16), 8);
    // Beside the first row the page is still untouched, because the shadow begins one row lower.
    EXPECT_EQ(pagePixel(*page, shadowX, (box.top - 1) * 16), 0);
    EXPECT_EQ(pagePixel(*page, box.left * 8, (box.top + box.height - 1) * 16), 8);
    // The lower shadow is shifted by one column too, so the last pixel under the box's first
    // column stays 0.
    EXPECT_EQ(pagePixel(*page, box.left * 8 - 1, (box.top + box.height - 1) * 16), 0);
}

TEST(ErrorBox, FitsTheTextScreenToo) {
    for (const int height : {textScreenHeight, screenHeight}) {
        const ErrorBoxLayout box = layoutErrorBox(title, text, height);
        EXPECT_GE(box.top, 1);
        // top + height is the row under the box, and it must still be one of the height / 16 rows.
        EXPECT_LE(box.top + box.height, height / 16) << "room for the shadow row";
        EXPECT_GE(box.left, 1);
        EXPECT_LE(box.left + box.width - 1, textColumns);
    }
}

TEST(ErrorBox, LongLinesAreCutToTheScreen) {
    // Wider than the 80 columns both as title and as message line, so the width must be limited
    // whichever of them sets it.
    const std::string longLine(200, 'x');
    const ErrorBoxLayout box = layoutErrorBox(longLine, longLine + "\nb", screenHeight);
    EXPECT_GE(box.left, 1);
    EXPECT_LE(box.left + box.width - 1, textColumns);
    auto page = std::make_unique<ScreenPage>();
    drawErrorBox(*page, box); // must stay on the page
}

TEST(ErrorBox, ClicksOnTheButtonsAnswer) {
    const ErrorBoxLayout box = layoutErrorBox(title, text, screenHeight);
    // Half a cell down the button row: row 12 would give 11 * 16 + 8 = 184.
    const int y = (box.buttonRow - 1) * 16 + 8;
    const int yesLeft = (box.yesColumn - 1) * 8;
    const int noLeft = (box.noColumn - 1) * 8;
    EXPECT_EQ(answerAtPixel(box, yesLeft, y), BoxAnswer::yes);
    // The label is 7 characters or 56 pixels wide, so offset 55 is the last hit and 56 the first
    // miss.
    EXPECT_EQ(answerAtPixel(box, yesLeft + 7 * 8 - 1, y), BoxAnswer::yes);
    EXPECT_EQ(answerAtPixel(box, yesLeft + 7 * 8, y), BoxAnswer::none);
    EXPECT_EQ(answerAtPixel(box, yesLeft - 1, y), BoxAnswer::none);
    EXPECT_EQ(answerAtPixel(box, noLeft + 3, y), BoxAnswer::no);
    // The No label has 6 characters, so offset 48 is already past it.
    EXPECT_EQ(answerAtPixel(box, noLeft + 6 * 8, y), BoxAnswer::none);
    // Sixteen pixels up or down lands in the neighbouring text row, at a column that would
    // otherwise hit Yes.
    EXPECT_EQ(answerAtPixel(box, yesLeft + 8, y - 16), BoxAnswer::none);
    EXPECT_EQ(answerAtPixel(box, yesLeft + 8, y + 16), BoxAnswer::none);
    EXPECT_EQ(answerAtPixel(box, -1, -1), BoxAnswer::none);
}

TEST(ErrorBox, KeysThatAnswer) {
    const auto key = [](KeyName name, uint32_t character, bool ctrl = false) {
        KeyEvent event;
        event.name = name;
        event.character = character;
        event.ctrl = ctrl;
        return answerForKey(event);
    };
    EXPECT_EQ(key(KeyName::printable, 'y'), BoxAnswer::yes);
    EXPECT_EQ(key(KeyName::printable, 'Y'), BoxAnswer::yes);
    EXPECT_EQ(key(KeyName::enter, 13), BoxAnswer::yes);
    EXPECT_EQ(key(KeyName::keypadEnter, 13), BoxAnswer::yes);
    EXPECT_EQ(key(KeyName::printable, 'n'), BoxAnswer::no);
    EXPECT_EQ(key(KeyName::printable, 'N'), BoxAnswer::no);
    EXPECT_EQ(key(KeyName::escape, 27), BoxAnswer::no);
    EXPECT_EQ(key(KeyName::printable, 'x'), BoxAnswer::none);
    // With Ctrl held, the letter that would answer No must not answer.
    EXPECT_EQ(key(KeyName::printable, 'n', true), BoxAnswer::none);
    EXPECT_EQ(key(KeyName::modifier, 0), BoxAnswer::none);
}

} // namespace
