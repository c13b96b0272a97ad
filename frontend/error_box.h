// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Yes/No box of a run-time error report, drawn by the window over the picture it shows.
// It is laid out on the text grid and painted into a copy of the page, never the page itself.

#include "console/screen_page.h"
#include "key_translation.h"

#include <string>
#include <vector>

struct ErrorBoxLayout {
    // In text cells, 1-based like the text grid; the frame included, the shadow not.
    int top;
    int left;
    int width;
    int height;
    std::string title;
    std::vector<std::string> lines;
    int buttonRow;
    int yesColumn;
    int noColumn;
};

constexpr const char* yesButtonText = "[ Yes ]";
constexpr const char* noButtonText = "[ No ]";

// Centres the box on a page of the given pixel height (400 or 480). `text` holds the lines of
// the message separated by '\n'.
ErrorBoxLayout layoutErrorBox(const std::string& title, const std::string& text, int pageHeight);

void drawErrorBox(ScreenPage& page, const ErrorBoxLayout& box);

enum class BoxAnswer { none, yes, no };

// The answer of a click at a pixel of the page.
BoxAnswer answerAtPixel(const ErrorBoxLayout& box, int x, int y);
// Y or Enter is Yes, N or Esc is No; other keys do not answer.
BoxAnswer answerForKey(const KeyEvent& event);
