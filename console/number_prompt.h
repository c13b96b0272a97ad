// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The number prompt: a number typed at the cursor, with the input cursor shown, every
// keystroke checked and refused characters taken back.

#include "console.h"

// Reads one number typed at the cursor. Returns early (the value is then meaningless) when a
// stop is requested while it waits.
float readNumber(Console& console);
