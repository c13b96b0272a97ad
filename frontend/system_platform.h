// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The platform pieces the real program takes from the operating system: a steady millisecond
// counter, sleeps, the wall clock and local time. The Yes/No box and the tone are the window's.

#include "console/platform.h"

#include <ctime>
#include <optional>

Platform systemPlatform();

// Seconds since local midnight of a point in time, or nothing when the local time is unknown.
std::optional<int> localSecondOfDay(std::time_t when);
