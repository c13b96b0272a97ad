// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "snapshot_run.h"

#include "console/numbers.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"

void runSnapshot(SnapshotRun& run, const SnapshotScript& script, const SnapshotHooks& hooks) {
    Console& console = *run.console;
    run.typed = ScriptedKeys{script.typed};
    console.platform = stillPlatform(script.clockMs);
    typeWhenAsked(console, run.typed);
    if (hooks.askYesNo) {
        console.platform.askYesNo = hooks.askYesNo;
    }
    setClockBase(console, 0, script.clockMs);
    runLogic(console.control, [&] {
        prepareRun(console, *run.state, [&] {
            if (script.questionsOnly) {
                stopProgram();
            }
            // Keys typed beyond the fifth answer wait in the queue for the display loop.
            run.loopKeys = run.typed.keys.substr(run.typed.next);
            queueRemainingKeys(console, run.typed);
        });
        if (hooks.afterDialogue) {
            hooks.afterDialogue(run);
        }
        startDisplayLoop(console, *run.state);
        if (hooks.displayLoopStarted) {
            hooks.displayLoopStarted(run);
        }
        for (long pass = 1; pass <= script.passes; ++pass) {
            const auto keys = script.keysBeforePass.find(pass);
            if (keys != script.keysBeforePass.end()) {
                queueKeys(console, keys->second);
            }
            runDisplayPass(console, *run.state);
        }
    });
}
