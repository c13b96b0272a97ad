// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "pace.h"

#include <algorithm>

namespace {

constexpr int slowestStep = static_cast<int>(paceSteps.size()) - 1;

int stepsPerSecondOf(int step) {
    return paceSteps[static_cast<size_t>(std::clamp(step, 0, slowestStep))];
}

// Only the front end writes the step, so a load and a store make the move.
int moveStep(ControlRequests& requests, int by) {
    const int step = std::clamp(requests.paceStep() + by, 0, slowestStep);
    requests.setPaceStep(step);
    return stepsPerSecondOf(step);
}

void restartSchedule(PaceSchedule& schedule, int stepsPerSecond, uint32_t now) {
    schedule = {stepsPerSecond, now, 0};
}

// Milliseconds from the schedule's start to its next step.
int32_t nextStepDue(const PaceSchedule& schedule) {
    return static_cast<int32_t>(schedule.steps * 1000 / schedule.stepsPerSecond);
}

// A second's worth of steps moves the start on by exactly a second, so the numbers stay small
// however long the program runs (the tick counter wraps after 49 days). The start may then lie
// a little ahead of the clock, so times since it are signed.
void takeStep(PaceSchedule& schedule) {
    if (++schedule.steps == schedule.stepsPerSecond) {
        schedule.steps = 0;
        schedule.startTicks += 1000;
    }
}

} // namespace

int slowPace(ControlRequests& requests) {
    return moveStep(requests, 1);
}

int quickenPace(ControlRequests& requests) {
    return moveStep(requests, -1);
}

int paceStepsPerSecond(const ControlRequests& requests) {
    return stepsPerSecondOf(requests.paceStep());
}

std::string paceText(int stepsPerSecond) {
    if (stepsPerSecond <= 0) {
        return "full speed";
    }
    const std::string digits = std::to_string(stepsPerSecond);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped + " steps/s";
}

void waitForSlowStep(PaceSchedule& schedule, const ControlAnswers& answers,
                     MachineServices& services) {
    for (;;) {
        // Read again after every slice: a new pace takes effect within one.
        const int stepsPerSecond = stepsPerSecondOf(answers.paceStep());
        if (stepsPerSecond == 0) {
            return;
        }
        const uint32_t now = services.tickMilliseconds();
        if (stepsPerSecond != schedule.stepsPerSecond) {
            restartSchedule(schedule, stepsPerSecond, now);
        }
        const auto elapsed = static_cast<int32_t>(now - schedule.startTicks);
        const int32_t due = nextStepDue(schedule);
        if (elapsed >= due) {
            if (elapsed - due > paceLagMilliseconds) {
                restartSchedule(schedule, stepsPerSecond, now);
            }
            takeStep(schedule);
            return;
        }
        // A stop, a pause or an error report must not wait for the step's turn.
        if (answers.stepEndDue()) {
            return;
        }
        services.sleepMilliseconds(
            std::min(static_cast<unsigned>(due - elapsed), paceSliceMilliseconds));
    }
}
