// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The snapshot tool's run, apart from its command line and its files: the logic headless, the
// clock standing still at one reading, the answers typed when asked, the keys of the display
// loop put in its queue before the passes that read them. The tool runs it, and so do the
// tests that compare a window with it in memory.

#include "console/console.h"
#include "console/scripted_keys.h"
#include "generator/climate_state.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct SnapshotScript {
    uint32_t clockMs = 0; // the clock's reading, milliseconds since local midnight
    std::string typed = "\r\r\r\r\r";
    bool questionsOnly = false;
    long passes = 10000;
    std::map<long, std::string> keysBeforePass; // by pass, from 1
};

struct SnapshotRun {
    std::unique_ptr<Console> console = std::make_unique<Console>();
    std::unique_ptr<ClimateState> state = std::make_unique<ClimateState>();
    ScriptedKeys typed;
    std::string loopKeys; // what was typed beyond the fifth answer, for the display loop
    // Called after every cell box a map paints, once a hook has set it: the animation's
    // frames, the tests' count of boxes.
    std::function<void()> cellBoxPainted;
};

// Where a caller joins the run, on the logic's side: after the answers (the display loop's
// keys are queued by then) and once the display loop has cleared the screen. Either may end
// the run with stopProgram. An error report's Yes/No question is answered by `askYesNo`, or
// Yes without a word.
struct SnapshotHooks {
    std::function<bool(const std::string& title, const std::string& text)> askYesNo;
    std::function<void(SnapshotRun&)> afterDialogue;
    std::function<void(SnapshotRun&)> displayLoopStarted;
};

// Runs the script on `run`, whose console it sets up; a run that ran out of typed keys has
// `run.typed.ranOut` set.
void runSnapshot(SnapshotRun& run, const SnapshotScript& script, const SnapshotHooks& hooks = {});
