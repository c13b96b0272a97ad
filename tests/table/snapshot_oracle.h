// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// climate-snapshot's pictures, made in memory by its own run (snapshot/snapshot_run.h): the
// pages a window must show for a pinned clock and the keys that reached the program.

#include "snapshot/snapshot_run.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The run's page and state, and how many cell boxes it painted.
struct OraclePage {
    std::unique_ptr<SnapshotRun> run;
    long boxes = 0;
    bool stopped = false; // the stop condition held (rather than the run ending without it)
    std::vector<uint8_t> rgb;
};

// Stops the display loop right after a box is painted: given the state and the boxes painted
// so far, from 1.
using BoxStop = std::function<bool(const ClimateState& state, long boxes)>;

// The questions alone, with `typed` (raw keys: '\r' is Enter) at them.
OraclePage questionsPage(const std::string& typed);
// The map of the clock `clockMs` and the answers `typed`, the keys of `loopKeys` put into the
// display loop's queue right after the box they are keyed by (0: before the first pass), until
// `stop` holds or `most` boxes have been painted.
OraclePage mapPage(uint32_t clockMs, const std::string& typed,
                   const std::multimap<long, char>& loopKeys, const BoxStop& stop,
                   long most = 200000);
// A climate-snapshot picture for the command line's --clock-ms, --type and --passes.
OraclePage passesPage(uint32_t clockMs, const std::string& typed, long passes);
