// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_dispatch.h"

#include "console/pace.h"

// Turns decided key effects into calls on the requests and the key queue. Each ProgramKey kind
// leads to one call, and only `store` uses key.key; a pace key goes to slowPace or quickenPace.
void giveToProgram(ControlRequests& requests, KeyQueue& keys, const ProgramKey& key) {
    switch (key.kind) {
    case ProgramKey::store:
        storeKey(keys, key.key);
        break;
    case ProgramKey::suspend:
        requests.requestSuspend();
        break;
    case ProgramKey::resume:
        requests.endSuspend();
        break;
    }
}

int changePace(ControlRequests& requests, PaceKey key) {
    return key == PaceKey::slower ? slowPace(requests) : quickenPace(requests);
}
