// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The screen saver as a front end: the window session with the saver's logic, pace and role.

#include "saver_options.h"

#include "window/program.h"

// Runs the saver until it is stopped; returns the process's exit status.
int runSaver(const SaverOptions& options, const WindowRole& role);
// The month of the local date today, 1 to 12 (1 when the system cannot tell).
int monthToday();
