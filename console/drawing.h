// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The drawing primitives: filled box, line, pixel and circle outline, into the screen page.
// Colours are taken AND 15; everything off the 640x480 screen is clipped. While a run-time
// error is pending they draw nothing.

#include "console.h"

#include <cstdint>

// A filled box is one step of the machine's pace (pace.h): when slowed, it waits its turn.
void fillBox(Console& console, float x1, float y1, float x2, float y2, int32_t colour);
void drawLine(Console& console, float x1, float y1, float x2, float y2, int32_t colour);
void setPixel(Console& console, float x, float y, int32_t colour);
void drawCircle(Console& console, double x, double y, double radius, int32_t colour);
