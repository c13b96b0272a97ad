// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_decision.h"

#include "error_box.h"

// The order is the rule: stop, full screen, the pace and the picture always act; an open box takes
// every other key as a possible answer; a modifier alone does nothing; then a pause swallows the
// key that ends it, before the key could mean anything else.
KeyDecision decideKey(const KeyEvent& event, bool boxShown, bool suspended) {
    const KeyOutcome outcome = translateKey(event);
    switch (outcome.action) {
    case KeyAction::stop:
        return {KeyEffect::stop};
    case KeyAction::toggleFullScreen:
        return {KeyEffect::toggleFullScreen};
    case KeyAction::slowPace:
        return {KeyEffect::slowPace};
    case KeyAction::quickenPace:
        return {KeyEffect::quickenPace};
    case KeyAction::savePicture:
        return {KeyEffect::savePicture};
    default:
        break;
    }
    if (boxShown) {
        switch (answerForKey(event)) {
        case BoxAnswer::yes:
            return {KeyEffect::answerYes};
        case BoxAnswer::no:
            return {KeyEffect::answerNo};
        case BoxAnswer::none:
            return {KeyEffect::none};
        }
    }
    if (event.name == KeyName::modifier) {
        return {KeyEffect::none};
    }
    if (suspended) {
        return {KeyEffect::endPause};
    }
    if (outcome.action == KeyAction::suspend) {
        return {KeyEffect::suspend};
    }
    if (outcome.action == KeyAction::store) {
        return {KeyEffect::store, outcome.key};
    }
    return {KeyEffect::none};
}
