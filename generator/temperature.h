// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The temperature field: the month's base, one degree colder per 250 of altitude, colder still
// towards cell 1.

#include "climate_state.h"

void deriveTemperatures(Console& console, ClimateState& state);
