// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_dispatch.h"

#include "console/pace.h"

KeyDecision dispatchKey(ControlRequests& requests, KeyQueue& keys, const KeyEvent& event,
                        bool boxShown) {
    const KeyDecision decision = decideKey(event, boxShown, requests.suspended());
    switch (decision.effect) {
    case KeyEffect::slowPace:
        slowPace(requests);
        break;
    case KeyEffect::quickenPace:
        quickenPace(requests);
        break;
    case KeyEffect::endPause:
        requests.endSuspend();
        break;
    case KeyEffect::suspend:
        requests.requestSuspend();
        break;
    case KeyEffect::store:
        storeKey(keys, decision.key);
        break;
    case KeyEffect::none:
    case KeyEffect::stop:
    case KeyEffect::toggleFullScreen:
    case KeyEffect::answerYes:
    case KeyEffect::answerNo:
        break;
    }
    return decision;
}
