// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "snapshot_run.h"

#include "console/numbers.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"

namespace {

// The snapshot's services: a clock that stands still at the script's reading, sleeps that
// return at once, the script's keys typed when asked, the hooks' Yes/No answer (or Yes), no
// tone, and every painted box handed to whatever the run records.
MachineServices snapshotServices(SnapshotRun& run, const SnapshotScript& script,
                                 const SnapshotHooks& hooks) {
    const MachineServices still = stillServices(script.clockMs);
    return MachineServices{
        .tickMilliseconds = still.tickMilliseconds,
        .sleepMilliseconds = still.sleepMilliseconds,
        .wallClockSeconds = still.wallClockSeconds,
        .localSecondOfDay = still.localSecondOfDay,
        .waitForKey = typeWhenAsked(*run.console, run.typed),
        .askYesNo = hooks.askYesNo ? hooks.askYesNo : still.askYesNo,
        .playTone = still.playTone,
        .numberAccepted = {},
        .cellBoxPainted =
            [&run] {
                if (run.cellBoxPainted) {
                    run.cellBoxPainted();
                }
            },
    };
}

} // namespace

void runSnapshot(SnapshotRun& run, const SnapshotScript& script, const SnapshotHooks& hooks) {
    Console& console = *run.console;
    run.typed = ScriptedKeys{script.typed};
    console.services = snapshotServices(run, script, hooks);
    setClockBase(console, 0, script.clockMs);
    console.answers.runLogic([&] {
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
