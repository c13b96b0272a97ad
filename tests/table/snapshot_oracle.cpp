// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "snapshot_oracle.h"

#include "snapshot/page_image.h"

namespace {

// Called after runSnapshot has returned, so rgb holds the page as the run left it. page.run must
// already be set, since the pixels come from that run's console.
void finish(OraclePage& page) {
    page.rgb = pageRgb(page.run->console->page.shared);
}

} // namespace

OraclePage questionsPage(const std::string& typed) {
    OraclePage page;
    page.run = std::make_unique<SnapshotRun>();
    SnapshotScript script;
    script.typed = typed;
    script.questionsOnly = true;
    // The run takes the script as it stands here, so both fields have to be filled in before this
    // call.
    runSnapshot(*page.run, script);
    finish(page);
    return page;
}

// The hooks do the work while runSnapshot is running: once the display loop starts, a callback is
// set that counts boxes, feeds keys and ends the run.
OraclePage mapPage(uint32_t clockMs, const std::string& typed,
                   const std::multimap<long, char>& loopKeys, const BoxStop& stop, long most) {
    OraclePage page;
    page.run = std::make_unique<SnapshotRun>();
    SnapshotScript script;
    script.clockMs = clockMs;
    std::string typedThen = typed;
    for (auto [key, end] = loopKeys.equal_range(0); key != end; ++key) {
        typedThen += key->second; // queued with the rest of what was typed, after the dialogue
    }
    script.typed = typedThen;
    script.passes = most; // a pass paints at least one box
    SnapshotHooks hooks;
    hooks.displayLoopStarted = [&](SnapshotRun& run) {
        run.cellBoxPainted = [&] {
            // Counting comes first, so the first box is 1 and a key stored under 1 is queued right
            // after it, before stop is asked.
            ++page.boxes;
            for (auto [key, end] = loopKeys.equal_range(page.boxes); key != end; ++key) {
                queueKeys(*run.console, std::string(1, key->second));
            }
            if (stop(*run.state, page.boxes)) {
                // Set before the program is stopped, so a caller can tell this ending from
                // reaching most, which leaves it false.
                page.stopped = true;
                stopProgram();
            }
            if (page.boxes >= most) {
                stopProgram();
            }
        };
    };
    runSnapshot(*page.run, script, hooks);
    finish(page);
    return page;
}

OraclePage passesPage(uint32_t clockMs, const std::string& typed, long passes) {
    OraclePage page;
    page.run = std::make_unique<SnapshotRun>();
    SnapshotScript script;
    script.clockMs = clockMs;
    script.typed = typed;
    script.passes = passes;
    runSnapshot(*page.run, script);
    finish(page);
    return page;
}
