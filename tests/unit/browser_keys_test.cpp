// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/browser_keys.h"

#include <gtest/gtest.h>

namespace {

// One key as reported and the result wanted for it. The braces of expected are read in the order
// symbol, scanCode, character, and what is printed to identify a failing case.
struct Case {
    const char* what;
    int reported;
    uint32_t character;
    BrowserKey expected;
};

// Reported numbers from 1024 to 2047 stand for scan codes 0 to 1023: 1024 + 58 = 1082 must come
// back as symbol 58 with scanCode true. The cases at 1023 and 2048 hold both edges, where the
// number is kept as the symbol and scanCode is false.
constexpr int scanCodeKeys = 1024;

// What the browser's layer reports (its key symbol and character), and what the window's key
// names must be given.
const Case cases[] = {
    {"a letter", 'a', 'a', {'a', false, 'a'}},
    {"Shift+a", 'a', 'A', {'a', false, 'A'}},
    {"F1, its character the reported number", scanCodeKeys + 58, scanCodeKeys + 58, {58, true, 0}},
    {"a scan-code key with a character of its own", scanCodeKeys + 98, '0', {98, true, '0'}},
    {"the first scan-code key", scanCodeKeys, 0, {0, true, 0}},
    {"the last scan-code key", 2 * scanCodeKeys - 1, 0, {scanCodeKeys - 1, true, 0}},
    {"past the scan-code keys, its character dropped",
     2 * scanCodeKeys,
     2 * scanCodeKeys,
     {2 * scanCodeKeys, false, 0}},
    {"just below them, kept as it is",
     scanCodeKeys - 1,
     scanCodeKeys - 1,
     {scanCodeKeys - 1, false, scanCodeKeys - 1}},
    {"Ctrl+Pause as Cancel", 3, 3, {scanCodeStop, true, 0}},
    {"Pause", 19, 0, {scanCodePause, true, 0}},
    {"Pause with its key code as character", 19, 19, {scanCodePause, true, 0}},
    {"Scroll Lock", 145, 145, {scanCodeScrollLock, true, 0}},
    {"semicolon with its character", 186, ';', {';', false, ';'}},
    {"semicolon, key code for character", 186, 186, {';', false, 0}},
    {"Shift+semicolon keeps the colon", 186, ':', {';', false, ':'}},
    {"equals", 187, 187, {'=', false, 0}},
    {"plus on the equals key", 187, '+', {'=', false, '+'}},
    {"minus", 189, '-', {'-', false, '-'}},
    {"minus, key code for character", 189, 189, {'-', false, 0}},
    {"a page key code without a fix", 188, 188, {188, false, 188}},
};

// The three fields are checked separately and without stopping, so one run shows each wrong field
// of every failing case. Symbol and character need their own checks because they can differ: 186
// with ':' keeps the character ':' but has the symbol ';'.
TEST(BrowserKeys, BringsTheLayersKeysToTheDesktopsTerms) {
    for (const Case& c : cases) {
        const BrowserKey key = normalBrowserKey(c.reported, c.character);
        EXPECT_EQ(key.symbol, c.expected.symbol) << c.what;
        EXPECT_EQ(key.scanCode, c.expected.scanCode) << c.what;
        EXPECT_EQ(key.character, c.expected.character) << c.what;
    }
}

} // namespace
