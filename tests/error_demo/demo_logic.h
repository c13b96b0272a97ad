// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The error demo's logic: run-time error 9 whenever "e" is typed, and after each Yes the count
// of times it went on, on text row 3. The demo program runs it in the real window; the
// in-process scenario tests run it in theirs.

#include "console/console.h"

// The step the error is reported at.
constexpr int errorDemoStep = 4242;

// Runs until a stop unwinds it.
[[noreturn]] void runErrorDemo(Console& console);
