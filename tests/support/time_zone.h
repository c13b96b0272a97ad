// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The tests' time zone: one file per system sets it (time_zone_posix.cpp,
// time_zone_windows.cpp).

// Sets TZ (or removes it, for nothing) and lets the C library read it again.
void setTimeZone(const char* zone);
