// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The browser's SDL layer reports keys in its own terms: a key without a character as 1024
// plus its scan code, some keys as the page's key code, and such a key's character as that
// same number. Brought here to what the desktop's SDL reports, so that one table of key names
// serves both. Scan codes are the USB keyboard usages that the layer's key symbols are built
// from (a key symbol is its scan code with bit 30 set).

#include <cstdint>

struct BrowserKey {
    int symbol = 0;        // the key symbol as reported, or the desktop's character symbol
    bool scanCode = false; // `symbol` is a scan code, to be made the layer's key symbol
    uint32_t character = 0;
};

// Scan codes the fixes lead to.
constexpr int scanCodeScrollLock = 71;
constexpr int scanCodePause = 72;
constexpr int scanCodeStop = 120; // the layer's Break

// The key the layer reported with `character`, in the desktop's terms.
BrowserKey normalBrowserKey(int reported, uint32_t character);
