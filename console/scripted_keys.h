// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A keyboard driven by a script instead of a person: each key is typed when the number entry
// waits for one, as a user would type at the prompt. For the headless runner, the tests and
// the benchmarks.

#include "console.h"

#include <functional>
#include <string>

struct ScriptedKeys {
    std::string keys;
    size_t next = 0;     // the next key to type
    bool ranOut = false; // the entry waited when no key was left
    int enters = 0;      // Enters typed so far: the answers given
};

// A waitForKey for the console's services that types the next key of `script` (which must
// outlive its use). When none is left it notes that and requests a stop, so the waiting entry
// gives up.
[[nodiscard]] std::function<void()> typeWhenAsked(Console& console, ScriptedKeys& script);
// Puts every key not typed yet into the key queue at once; what does not fit is dropped, as
// from a full queue.
void queueRemainingKeys(Console& console, ScriptedKeys& script);
// Puts keys into the key queue, each as a character without a scan code.
void queueKeys(Console& console, const std::string& keys);
