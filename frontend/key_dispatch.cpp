// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_dispatch.h"

KeyDecision dispatchKey(Console& console, const KeyEvent& event, bool boxShown) {
    const KeyDecision decision = decideKey(event, boxShown, suspended(console.control));
    switch (decision.effect) {
    case KeyEffect::slowPace:
        slowPace(console.pace);
        break;
    case KeyEffect::quickenPace:
        quickenPace(console.pace);
        break;
    case KeyEffect::endPause:
        endSuspend(console.control);
        break;
    case KeyEffect::suspend:
        requestSuspend(console.control);
        break;
    case KeyEffect::store:
        storeKey(console.keys, decision.key);
        break;
    case KeyEffect::none:
    case KeyEffect::stop:
    case KeyEffect::toggleFullScreen:
    case KeyEffect::savePicture:
    case KeyEffect::answerYes:
    case KeyEffect::answerNo:
        break;
    }
    return decision;
}
