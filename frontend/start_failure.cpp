// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "start_failure.h"

#include <utility>

namespace {

// Both texts are owned copies, so the result outlives the views passed in. `reason` stays bare,
// while `line` has the prefix and newline.
StartFailure startFailure(std::string_view what, std::string_view reason, int status) {
    std::string line;
    // The 3 extra bytes are the colon, the space and the newline.
    line.reserve(what.size() + reason.size() + 3);
    line.append(what).append(": ").append(reason).append("\n");
    return {std::string(reason), std::move(line), status};
}

} // namespace

StartFailure windowStartFailure(std::string_view reason) {
    return startFailure("Unable to init SDL", reason, startFailureStatus);
}

StartFailure threadStartFailure(std::string_view reason) {
    return startFailure("Unable to create thread", reason, threadFailureStatus);
}
