// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A start that failed, as every front end reports it: one line on standard error and the
// process's exit status. How a system shows it beyond that line is window/host.h's.

#include <string>
#include <string_view>

// The window system, SDL or its window could not start.
constexpr int startFailureStatus = 100;
// The logic's thread could not start.
constexpr int threadFailureStatus = 1;

struct StartFailure {
    std::string reason; // what SDL or the system said
    std::string line;   // the line for standard error, with its newline
    int status;         // the exit status the process ends with
};

// "Unable to init SDL: " and the reason.
StartFailure windowStartFailure(std::string_view reason);
// "Unable to create thread: " and the reason.
StartFailure threadStartFailure(std::string_view reason);
