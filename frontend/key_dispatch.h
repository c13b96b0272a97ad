// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A key press as every front end carries it out: decided by decideKey, and done where it
// concerns the machine alone.

#include "key_decision.h"

#include "console/control.h"
#include "console/keys.h"

// Decides the press and does what concerns the console: requests or ends the pause, moves the
// pace, stores the key (a full queue drops it). Returns the decision; the stop, full screen
// and the error box's answers are the front end's to carry out (and showing a new pace, where
// it shows one).
KeyDecision dispatchKey(ControlRequests& requests, KeyQueue& keys, const KeyEvent& event,
                        bool boxShown);
