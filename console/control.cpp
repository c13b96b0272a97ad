// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "control.h"

void requestStop(ControlFlags& control) {
    control.stop.store(true);
    control.stepEnd.store(true);
}

void stopProgram() {
    throw LogicStopped{};
}

void endProgram(ControlFlags& control, int exitStatus) {
    control.status.store(exitStatus);
    stopProgram();
}

int runLogic(ControlFlags& control, const std::function<void()>& logic) {
    try {
        logic();
    } catch (const LogicStopped&) {
    }
    const int status = control.status.load();
    control.finished.store(true);
    return status;
}

int logicExitStatus(const ControlFlags& control) {
    return control.status.load();
}

void requestSuspend(ControlFlags& control) {
    // Suspend first: the step end that the second flag brings about must see it.
    control.suspend.store(true);
    control.stepEnd.store(true);
}

void endSuspend(ControlFlags& control) {
    control.suspend.store(false);
}

void waitWhileSuspended(ControlFlags& control, Platform& platform) {
    while (control.suspend.load() || control.stop.load()) {
        if (control.stop.load()) {
            stopProgram();
        }
        platform.sleepMilliseconds(10);
    }
}

void requestStepEnd(ControlFlags& control) {
    control.stepEnd.store(true);
}

void lowerStepEnd(ControlFlags& control) {
    control.stepEnd.store(false);
}

void replacePage(ControlFlags& control, Platform& platform, const std::function<void()>& replace) {
    const bool handshake = control.refresher.load();
    if (handshake) {
        control.pauseAcknowledged.store(false);
        control.pauseRequest.store(true);
        while (!control.pauseAcknowledged.load()) {
            // A window that is closing may stop acknowledging; the logic ends here then,
            // before anything of the page has changed.
            if (control.stop.load()) {
                control.pauseRequest.store(false);
                stopProgram();
            }
            platform.sleepMilliseconds(0);
        }
    }
    replace();
    if (handshake) {
        control.pauseRequest.store(false);
    }
}

void attachRefresher(ControlFlags& control) {
    control.refresher.store(true);
}

bool refreshMayRun(ControlFlags& control) {
    if (control.pauseRequest.load()) {
        control.pauseAcknowledged.store(true);
        return false;
    }
    return true;
}

bool pageReplacementPending(const ControlFlags& control) {
    return control.pauseRequest.load();
}

void resetControlForReuse(ControlFlags& control) {
    control.stop.store(false);
    control.suspend.store(false);
    control.stepEnd.store(false);
    control.pauseRequest.store(false);
    control.pauseAcknowledged.store(false);
    control.refresher.store(false);
    control.finished.store(false);
    control.status.store(0);
}
