// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "control.h"

void requestStop(ControlFlags& control) {
    control.stopRequested.store(true);
    control.stepEndRequested.store(true);
}

void stopProgram() {
    throw LogicStopped{};
}

int runLogic(ControlFlags& control, const std::function<void()>& logic) {
    try {
        logic();
    } catch (const LogicStopped&) {
    }
    const int status = control.exitStatus.load();
    control.logicFinished.store(true);
    return status;
}

void requestSuspend(ControlFlags& control) {
    // Suspend first: the step end that the second flag brings about must see it.
    control.suspendRequested.store(true);
    control.stepEndRequested.store(true);
}

void endSuspend(ControlFlags& control) {
    control.suspendRequested.store(false);
}

void waitWhileSuspended(ControlFlags& control, Platform& platform) {
    while (control.suspendRequested.load() || control.stopRequested.load()) {
        if (control.stopRequested.load()) {
            stopProgram();
        }
        platform.sleepMilliseconds(10);
    }
}

void requestStepEnd(ControlFlags& control) {
    control.stepEndRequested.store(true);
}

void lowerStepEnd(ControlFlags& control) {
    control.stepEndRequested.store(false);
}

void replacePage(ControlFlags& control, Platform& platform, const std::function<void()>& replace) {
    const bool handshake = control.refresherPresent.load();
    if (handshake) {
        control.refreshPaused.store(false);
        control.refreshPauseRequested.store(true);
        while (!control.refreshPaused.load()) {
            // A window that is closing may stop acknowledging; the logic ends here then,
            // before anything of the page has changed.
            if (control.stopRequested.load()) {
                control.refreshPauseRequested.store(false);
                stopProgram();
            }
            platform.sleepMilliseconds(0);
        }
    }
    replace();
    if (handshake) {
        control.refreshPauseRequested.store(false);
    }
}

void attachRefresher(ControlFlags& control) {
    control.refresherPresent.store(true);
}

bool refreshMayRun(ControlFlags& control) {
    if (control.refreshPauseRequested.load()) {
        control.refreshPaused.store(true);
        return false;
    }
    return true;
}
