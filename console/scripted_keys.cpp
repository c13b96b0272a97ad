// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scripted_keys.h"

// The returned function keeps references, so the console must outlive it as well.
std::function<void()> typeWhenAsked(Console& console, ScriptedKeys& script) {
    return [&console, &script] {
        if (script.next == script.keys.size()) {
            script.ranOut = true;
            ControlRequests(console.flags).requestStop();
            return;
        }
        const char key = script.keys[script.next++];
        script.enters += key == '\r';
        queueKeys(console, std::string(1, key));
    };
}

void queueRemainingKeys(Console& console, ScriptedKeys& script) {
    // With no key left, `next` equals the size and substr gives an empty string rather than
    // throwing.
    queueKeys(console, script.keys.substr(script.next));
    script.next = script.keys.size();
}

void queueKeys(Console& console, const std::string& keys) {
    for (const char key : keys) {
        // Through uint8_t a character above 127 becomes 128 to 255, even where char is signed.
        storeKey(console.keys, KeyPress{static_cast<uint8_t>(key), 0});
    }
}
