// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The steps of the scenario table taken in one process: the window's session on a lockstep
// host (lockstep_host.h), keys pushed as the window system's events, the picture read from
// the window's surface and compared with climate-snapshot's page made in memory.

#include "scenario_table.h"

#include <string>
#include <vector>

// Every run of the scenario as the desktop front end takes it. Returns what went wrong, with
// the table's line and step, or an empty string; `said` gets what each step found. A failed
// run keeps the window's last picture and the expected one in `failureFolder` (emptied first;
// none when empty).
std::string runScenarioInProcess(const Scenario& scenario, const std::string& failureFolder,
                                 std::vector<std::string>& said);
