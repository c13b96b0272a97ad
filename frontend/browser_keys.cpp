// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "browser_keys.h"

namespace {

constexpr int scanCodeKeys = 1024;

// Page key codes the layer passes on as they are, and what they stand for.
struct PageKeyFix {
    int pageCode;
    int symbol;
    bool scanCode;
};

constexpr PageKeyFix pageKeyFixes[] = {
    {3, scanCodeStop, true}, // Ctrl+Pause arrives as its own key, Cancel
    {19, scanCodePause, true}, {145, scanCodeScrollLock, true},
    {186, ';', false},         {187, '=', false},
    {189, '-', false},
};

} // namespace

BrowserKey normalBrowserKey(int reported, uint32_t character) {
    BrowserKey key{reported, false, character};
    if (character == static_cast<uint32_t>(reported) && reported >= scanCodeKeys) {
        key.character = 0; // no character
    }
    if (reported >= scanCodeKeys && reported < 2 * scanCodeKeys) {
        key.symbol = reported - scanCodeKeys;
        key.scanCode = true;
        return key;
    }
    for (const PageKeyFix& fix : pageKeyFixes) {
        if (fix.pageCode == reported) {
            key.symbol = fix.symbol;
            key.scanCode = fix.scanCode;
            if (character == static_cast<uint32_t>(reported)) {
                key.character = 0; // the key code stood in for a character
            }
            return key;
        }
    }
    return key;
}
