// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program in its window: the one entry point of every front end.

#include "console/console.h"

#include <functional>

// Starts SDL, opens the "Untitled" window showing the empty text screen, aligns the clock,
// runs `logic` and the window until the logic has stopped. Returns the exit status for the
// process: 0 after a close or Ctrl+Break, the logic's own status after an error report
// answered No, and a start failure's status (frontend/start_failure.h) when SDL or the logic's
// thread cannot start.
int runWindowProgram(const std::function<void(Console&)>& logic);
