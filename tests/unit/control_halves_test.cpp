// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The two halves of the threads' contract, checked as the program is compiled: the window's
// requests cannot answer, the logic's answers cannot ask, and neither reaches the flags. Each
// rule is stated for both halves, so a check that no half passes fails too.

#include "console/control.h"
#include "console/pace.h"

#include <type_traits>

namespace {

// What only the window may do.
template <typename Half>
concept AsksToStop = requires(Half half) {
    half.requestStop();
};
template <typename Half>
concept SeesTheLogicFinish = requires(const Half half) {
    half.logicFinished();
    half.logicExitStatus();
};
template <typename Half>
concept AsksToPause = requires(Half half) {
    half.requestSuspend();
    half.endSuspend();
};
template <typename Half>
concept SeesThePause = requires(const Half half) {
    half.suspended();
};
template <typename Half>
concept RefreshesThePage = requires(Half half) {
    half.attachRefresher();
    half.refreshMayRun();
};
template <typename Half>
concept SeesAReplacementWaiting = requires(const Half half) {
    half.pageReplacementPending();
};
template <typename Half>
concept SetsThePace = requires(Half half) {
    half.setPaceStep(1);
};
template <typename Half>
concept MovesThePace = requires(Half half) {
    slowPace(half);
    quickenPace(half);
    paceStepsPerSecond(half);
};

// What only the logic may do.
template <typename Half>
concept SeesTheStop = requires(const Half half) {
    half.stopRequested();
};
template <typename Half>
concept EndsTheLogic = requires(Half half) {
    half.endProgram(1);
    half.runLogic([] {});
};
template <typename Half>
concept WaitsWhilePaused = requires(Half half, MachineServices& services) {
    half.waitWhileSuspended(services);
};
template <typename Half>
concept EndsItsSteps = requires(Half half) {
    half.stepEndDue();
    half.requestStepEnd();
    half.lowerStepEnd();
};
template <typename Half>
concept ReplacesThePage = requires(Half half, MachineServices& services) {
    half.replacePage(services, [] {});
};
template <typename Half>
concept KeepsThePace = requires(Half half, PaceSchedule& schedule, MachineServices& services) {
    waitForPacedStep(schedule, half, services);
};

template <typename Half>
concept Requests = AsksToStop<Half> || SeesTheLogicFinish<Half> || AsksToPause<Half> ||
    SeesThePause<Half> || RefreshesThePage<Half> || SeesAReplacementWaiting<Half> ||
    SetsThePace<Half> || MovesThePace<Half>;
template <typename Half>
concept RequestsAll = AsksToStop<Half> && SeesTheLogicFinish<Half> && AsksToPause<Half> &&
    SeesThePause<Half> && RefreshesThePage<Half> && SeesAReplacementWaiting<Half> &&
    SetsThePace<Half> && MovesThePace<Half>;
template <typename Half>
concept Answers = SeesTheStop<Half> || EndsTheLogic<Half> || WaitsWhilePaused<Half> ||
    EndsItsSteps<Half> || ReplacesThePage<Half> || KeepsThePace<Half>;
template <typename Half>
concept AnswersAll = SeesTheStop<Half> && EndsTheLogic<Half> && WaitsWhilePaused<Half> &&
    EndsItsSteps<Half> && ReplacesThePage<Half> && KeepsThePace<Half>;

static_assert(RequestsAll<ControlRequests>, "the window's half asks for everything");
static_assert(!Answers<ControlRequests>, "the window's half cannot answer");
static_assert(AnswersAll<ControlAnswers>, "the logic's half answers everything");
static_assert(!Requests<ControlAnswers>, "the logic's half cannot ask");

// The flags themselves offer neither half, and their members are nobody's but the halves'.
static_assert(!Requests<ControlFlags> && !Answers<ControlFlags>);
template <typename Flags>
concept FlagsReachable = requires(Flags flags) {
    flags.stop;
    flags.suspend;
    flags.stepEnd;
    flags.paceStep;
};
static_assert(!FlagsReachable<ControlFlags>);
// A half is made from the flags, never from the other half.
static_assert(std::is_constructible_v<ControlRequests, ControlFlags&> &&
              !std::is_constructible_v<ControlRequests, ControlAnswers&>);
static_assert(std::is_constructible_v<ControlAnswers, ControlFlags&> &&
              !std::is_constructible_v<ControlAnswers, ControlRequests&>);

} // namespace
