// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "error_box.h"

#include "console/text_console.h"

#include <algorithm>

namespace {

// Builds a Yes/No message box on the text grid, paints it and works out what a click or key
// answers. layoutErrorBox clips the text, sizes and centres the box and fixes the button cells.
// drawErrorBox and answerAtPixel both read that layout, so the buttons are hit exactly where they
// were painted. answerForKey gives the same answers without a layout.
constexpr uint8_t titleColour = 15;
constexpr uint8_t titleBackground = 1;
constexpr uint8_t bodyColour = 0;
constexpr uint8_t bodyBackground = 7;
constexpr uint8_t buttonColour = 0;
constexpr uint8_t buttonBackground = 15;
constexpr uint8_t shadowColour = 8;

// Code page 437 frame characters.
constexpr char frameHorizontal = static_cast<char>(196);
constexpr char frameVertical = static_cast<char>(179);
constexpr char frameBottomLeft = static_cast<char>(192);
constexpr char frameBottomRight = static_cast<char>(217);

constexpr int buttonGap = 4;
// Leaves the widest box, frame included, two columns short of the page: one free on its left, one
// on its right for the shadow.
constexpr int maxInnerWidth = textColumns - 4;

int textLength(const char* text) {
    return static_cast<int>(std::char_traits<char>::length(text));
}

// Leaves the page's current colours changed. The cast keeps bytes above 127, such as the frame
// characters, positive where char is signed.
void paintText(ScreenPage& page, int row, int column, const std::string& text, uint8_t colour,
               uint8_t background) {
    page.foregroundColour = colour;
    page.backgroundColour = background;
    for (size_t i = 0; i < text.size(); ++i) {
        paintCharacter(page, row, column + static_cast<int>(i), static_cast<uint8_t>(text[i]));
    }
}

// A cell is 8 by 16 pixels and the span's last pixel counts: column 3 with width 2 fills pixels 16
// to 31.
void fillCells(ScreenPage& page, int row, int column, int width, uint8_t colour) {
    for (int line = 0; line < 16; ++line) {
        fillPageSpan(page, (column - 1) * 8, (column - 1 + width) * 8 - 1, (row - 1) * 16 + line,
                     colour);
    }
}

} // namespace

ErrorBoxLayout layoutErrorBox(const std::string& title, const std::string& text, int pageHeight) {
    ErrorBoxLayout box;
    box.title = title.substr(0, maxInnerWidth - 2);
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        // On the last line `end` is npos, so the count is huge and substr stops at the end of the
        // text. Empty text or a final '\n' still adds an empty line.
        box.lines.push_back(text.substr(start, end - start).substr(0, maxInnerWidth - 4));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // The title keeps one blank cell on either side, a message line two. The buttons take 7 + 4 +
    // 6 = 17 cells, so they fit in the minimum of 24.
    int inner = std::max<int>(static_cast<int>(box.title.size()) + 2, 24);
    for (const std::string& line : box.lines) {
        inner = std::max<int>(inner, static_cast<int>(line.size()) + 4);
    }
    const int buttons = textLength(yesButtonText) + buttonGap + textLength(noButtonText);
    inner = std::max(inner, buttons + 4);
    box.width = inner + 2;
    // Six rows besides the message: title, blank, blank, buttons, blank, frame. One line gives
    // height 7; on a 400-pixel page of 25 rows, top is (25 - 7) / 2 + 1 = 10 and the button row
    // 14.
    box.height = static_cast<int>(box.lines.size()) + 6;
    const int rows = pageHeight / 16;
    box.left = (textColumns - box.width) / 2 + 1;
    box.top = std::max(1, (rows - box.height) / 2 + 1);
    box.buttonRow = box.top + box.height - 3;
    box.yesColumn = box.left + 1 + (inner - buttons) / 2;
    box.noColumn = box.yesColumn + textLength(yesButtonText) + buttonGap;
    return box;
}

void drawErrorBox(ScreenPage& page, const ErrorBoxLayout& box) {
    const int bottom = box.top + box.height - 1;
    const int right = box.left + box.width - 1;
    // The shadow: one cell to the right and below, where the page has room for it.
    if (right < textColumns) {
        for (int row = box.top + 1; row <= std::min(bottom + 1, textRows); ++row) {
            fillCells(page, row, right + 1, 1, shadowColour);
        }
    }
    if (bottom < textRows) {
        fillCells(page, bottom + 1, box.left + 1, std::min(box.width, textColumns - box.left),
                  shadowColour);
    }
    // Title bar, then the framed body.
    fillCells(page, box.top, box.left, box.width, titleBackground);
    paintText(page, box.top,
              box.left + 1 + (box.width - 2 - static_cast<int>(box.title.size())) / 2, box.title,
              titleColour, titleBackground);
    const std::string blank(box.width - 2, ' ');
    for (int row = box.top + 1; row < bottom; ++row) {
        // Also clears the inside, so the message and the buttons must be painted after it.
        paintText(page, row, box.left, std::string(1, frameVertical) + blank + frameVertical,
                  bodyColour, bodyBackground);
    }
    paintText(page, bottom, box.left,
              frameBottomLeft + std::string(box.width - 2, frameHorizontal) + frameBottomRight,
              bodyColour, bodyBackground);
    for (size_t i = 0; i < box.lines.size(); ++i) {
        paintText(page, box.top + 2 + static_cast<int>(i), box.left + 3, box.lines[i], bodyColour,
                  bodyBackground);
    }
    paintText(page, box.buttonRow, box.yesColumn, yesButtonText, buttonColour, buttonBackground);
    paintText(page, box.buttonRow, box.noColumn, noButtonText, buttonColour, buttonBackground);
}

BoxAnswer answerAtPixel(const ErrorBoxLayout& box, int x, int y) {
    // Division rounds toward zero, so without this a pixel at -5 would count as in the first cell.
    if (x < 0 || y < 0) {
        return BoxAnswer::none;
    }
    const int column = x / 8 + 1;
    const int row = y / 16 + 1;
    if (row != box.buttonRow) {
        return BoxAnswer::none;
    }
    if (column >= box.yesColumn && column < box.yesColumn + textLength(yesButtonText)) {
        return BoxAnswer::yes;
    }
    if (column >= box.noColumn && column < box.noColumn + textLength(noButtonText)) {
        return BoxAnswer::no;
    }
    return BoxAnswer::none;
}

BoxAnswer answerForKey(const KeyEvent& event) {
    // Shift is let through, as a capital Y or N needs it.
    if (event.ctrl || event.leftAlt || event.rightAlt) {
        return BoxAnswer::none;
    }
    switch (event.name) {
    case KeyName::enter:
    case KeyName::keypadEnter:
        return BoxAnswer::yes;
    case KeyName::escape:
        return BoxAnswer::no;
    default:
        break;
    }
    if (event.character == 'y' || event.character == 'Y') {
        return BoxAnswer::yes;
    }
    if (event.character == 'n' || event.character == 'N') {
        return BoxAnswer::no;
    }
    return BoxAnswer::none;
}
