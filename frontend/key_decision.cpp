// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_decision.h"

#include "error_box.h"

// The order is the rule: what is the window's (stop, full screen, the picture) and the pace
// always act; an open box takes every other key as a possible answer; a modifier alone does
// nothing; then a pause swallows the key that ends it, before the key could mean anything else.
KeyEffect decideKey(const KeyEvent& event, bool boxShown, bool suspended) {
    const KeyEffect meaning = translateKey(event);
    if (std::holds_alternative<WindowKey>(meaning) || std::holds_alternative<PaceKey>(meaning)) {
        return meaning;
    }
    if (boxShown) {
        switch (answerForKey(event)) {
        case BoxAnswer::yes:
            return WindowKey::answerYes;
        case BoxAnswer::no:
            return WindowKey::answerNo;
        case BoxAnswer::none:
            return NoKeyEffect{};
        }
    }
    if (event.name == KeyName::modifier) {
        return NoKeyEffect{};
    }
    if (suspended) {
        return ProgramKey{ProgramKey::resume};
    }
    return meaning;
}
