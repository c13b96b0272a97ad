// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The machine's pace, as the cycles setting of an emulated machine: full speed (the default),
// or a number of steps a second, one step being one painted box. The logic never knows: the
// box primitive waits for its step's turn, and everything drawn stays exactly as at full speed.
//
//   front end                                   logic thread
//   ---------                                   ------------
//   slowPace / quickenPace ── the pace step ───► waitForPacedStep, before each box: sleeps
//   (keys, page buttons)    (control.h's flags)  until the step is due; a step end request
//   through ControlRequests                      (stop, pause, error) or a new pace cuts the
//                                                wait short, through ControlAnswers
//
// The front end alone writes the step; the logic reads it with one relaxed load per box and
// keeps its schedule to itself.

#include "control.h"
#include "machine_services.h"

#include <array>
#include <cstdint>
#include <string>

// Steps a second of each pace, from full speed (0: no wait at all) down to the slowest.
inline constexpr std::array<int, 7> paceSteps = {0, 10000, 3000, 1000, 300, 100, 30};

// When the logic's steps fall further behind their schedule than this (it waited for an
// answer, was paused, or the machine was busy), the schedule starts again from now instead of
// catching up in a burst.
inline constexpr int32_t paceLagMilliseconds = 100;
// The longest single sleep of a paced wait: a stop, a pause or a new pace is seen this soon.
inline constexpr unsigned paceSliceMilliseconds = 10;

struct PaceSchedule {
    int stepsPerSecond = 0; // the pace the schedule runs for; 0 before the first paced step
    uint32_t startTicks = 0;
    int64_t steps = 0; // steps taken since startTicks
};

// --- Front end side. One step slower or quicker, stopping at either end; returns the pace's
// steps a second afterwards (0 for full speed).
int slowPace(ControlRequests& requests);
int quickenPace(ControlRequests& requests);
// The pace's steps a second now (0 for full speed).
int paceStepsPerSecond(const ControlRequests& requests);
// The pace as the front end shows it: "full speed" or, for example, "1,000 steps/s".
std::string paceText(int stepsPerSecond);

// --- Logic side: called before every box. Returns at once at full speed (one relaxed load and
// a branch); otherwise sleeps until this step is due, in slices of paceSliceMilliseconds, and
// returns early when the logic's step end is requested.
void waitForSlowStep(PaceSchedule& schedule, const ControlAnswers& answers,
                     MachineServices& services);
inline void waitForPacedStep(PaceSchedule& schedule, const ControlAnswers& answers,
                             MachineServices& services) {
    if (answers.paceStep() != 0) [[unlikely]] {
        waitForSlowStep(schedule, answers, services);
    }
}
