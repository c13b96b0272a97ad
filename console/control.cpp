#include "control.h"

#include "console.h"
#include "numbers.h"

#include <string>

void requestStop(ControlFlags& control) {
    control.stopRequested.store(true);
    control.stepEndRequested.store(true);
}

void requestSuspend(ControlFlags& control) {
    // Suspend first: the step end that the second flag brings about must see it.
    control.suspendRequested.store(true);
    control.stepEndRequested.store(true);
}

void endSuspend(ControlFlags& control) {
    control.suspendRequested.store(false);
}

void requestStepEnd(ControlFlags& control) {
    control.stepEndRequested.store(true);
}

void endOfStep(Console& console, int position) {
    ControlFlags& control = console.control;
    control.stepEndRequested.store(false);
    while (control.suspendRequested.load() || control.stopRequested.load()) {
        if (control.stopRequested.load()) {
            stopProgram(console);
        }
        console.platform.sleepMilliseconds(10);
    }
    const int32_t code = pendingError(console);
    if (code == 0) {
        return;
    }
    const std::string title = "Unhandled Error #" + std::to_string(code);
    const std::string text =
        "Line:" + std::to_string(position) + "\n" + errorMessage(code) + "\nContinue?";
    if (console.platform.askYesNo(title, text)) {
        console.numbers.pendingError = 0;
        return;
    }
    control.exitStatus.store(exitAfterErrorReport);
    stopProgram(console);
}

void stopProgram(Console&) {
    throw LogicStopped{};
}

int runLogic(Console& console, const std::function<void()>& logic) {
    try {
        logic();
    } catch (const LogicStopped&) {
    }
    const int status = console.control.exitStatus.load();
    console.control.logicFinished.store(true);
    return status;
}

void replacePage(Console& console, const std::function<void()>& replace) {
    ControlFlags& control = console.control;
    const bool handshake = control.refresherPresent.load();
    if (handshake) {
        control.refreshPaused.store(false);
        control.refreshPauseRequested.store(true);
        while (!control.refreshPaused.load()) {
            // A window that is closing may stop acknowledging; the logic ends here then,
            // before anything of the page has changed.
            if (control.stopRequested.load()) {
                control.refreshPauseRequested.store(false);
                stopProgram(console);
            }
            console.platform.sleepMilliseconds(0);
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
