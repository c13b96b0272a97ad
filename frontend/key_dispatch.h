// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A key press as every front end carries out what is not its own: the program's keys and the
// pace, through the window's requests. What is the window's (WindowKey) the front end does.

#include "key_translation.h"

#include "console/control.h"
#include "console/keys.h"

// Stores the key (a full queue drops it), requests the pause or ends it.
void giveToProgram(ControlRequests& requests, KeyQueue& keys, const ProgramKey& key);
// One pace step slower or quicker; returns the pace's steps a second afterwards, for the front
// end to show where it shows one.
int changePace(ControlRequests& requests, PaceKey key);
