// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "control.h"

void ControlFlags::resetForReuse() {
    stop.store(false);
    suspend.store(false);
    stepEnd.store(false);
    pauseRequest.store(false);
    pauseAcknowledged.store(false);
    refresher.store(false);
    finished.store(false);
    status.store(0);
    paceStep.store(0);
}

// --- The window's half.

void ControlRequests::requestStop() {
    flags->stop.store(true);
    // The logic tests only the step end after each step, so raising it is what makes a running
    // logic come and look at the stop flag.
    flags->stepEnd.store(true);
}

int ControlRequests::logicExitStatus() const {
    return flags->status.load();
}

void ControlRequests::requestSuspend() {
    // Suspend first: the step end that the second flag brings about must see it.
    flags->suspend.store(true);
    flags->stepEnd.store(true);
}

void ControlRequests::endSuspend() {
    flags->suspend.store(false);
}

void ControlRequests::attachRefresher() {
    flags->refresher.store(true);
}

bool ControlRequests::refreshMayRun() {
    if (flags->pauseRequest.load()) {
        // From this store on the logic may already be replacing the page, so the caller has to
        // have finished reading it before it asks.
        flags->pauseAcknowledged.store(true);
        return false;
    }
    return true;
}

bool ControlRequests::pageReplacementPending() const {
    return flags->pauseRequest.load();
}

int ControlRequests::paceStep() const {
    return flags->paceStep.load(std::memory_order_relaxed);
}

void ControlRequests::setPaceStep(int step) {
    flags->paceStep.store(step, std::memory_order_relaxed);
}

// --- The logic's half.

void stopProgram() {
    throw LogicStopped{};
}

void ControlAnswers::endProgram(int exitStatus) {
    // Stored before the throw, because runLogic reads the status once the unwinding has reached
    // it.
    flags->status.store(exitStatus);
    stopProgram();
}

int ControlAnswers::runLogic(const std::function<void()>& logic) {
    try {
        logic();
    } catch (const LogicStopped&) {
    }
    const int exitStatus = flags->status.load();
    // Raised after the status is settled, so a window that sees the logic finished reads the final
    // exit status.
    flags->finished.store(true);
    return exitStatus;
}

void ControlAnswers::waitWhileSuspended(MachineServices& services) {
    // Stop is part of the condition, so a stop without a suspension also enters the loop and ends
    // the logic. With neither flag up it returns without sleeping.
    while (flags->suspend.load() || flags->stop.load()) {
        if (flags->stop.load()) {
            stopProgram();
        }
        services.sleepMilliseconds(10);
    }
}

void ControlAnswers::requestStepEnd() {
    flags->stepEnd.store(true);
}

void ControlAnswers::lowerStepEnd() {
    flags->stepEnd.store(false);
}

void ControlAnswers::replacePage(MachineServices& services, const std::function<void()>& replace) {
    // Read once, so that the request is withdrawn at the end exactly when it was raised here, even
    // if a refresher attaches meanwhile.
    const bool handshake = flags->refresher.load();
    if (handshake) {
        // An acknowledgement left from an earlier replacement would end the wait at once, so it is
        // cleared before the new request goes up.
        flags->pauseAcknowledged.store(false);
        flags->pauseRequest.store(true);
        while (!flags->pauseAcknowledged.load()) {
            // A window that is closing may stop acknowledging; the logic ends here then,
            // before anything of the page has changed.
            if (flags->stop.load()) {
                flags->pauseRequest.store(false);
                stopProgram();
            }
            services.sleepMilliseconds(0);
        }
    }
    replace();
    if (handshake) {
        flags->pauseRequest.store(false);
    }
}
