// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/pointer_rest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds short runs of pointer positions to a fresh PointerRest and checks the answer for the last
// position. The first position becomes the rest and stays so, whatever follows. Each axis is
// measured from it separately, with 4 pixels still allowed: 604 against 600 is a jolt, 605 is a
// move, and 4 pixels on both axes at once still count as resting.
TEST(PointerRest, OnlyAMoveBeyondAJoltFromTheFirstPlaceSeenCounts) {
    const struct {
        const char* what;
        std::vector<ScreenPoint> seen; // after the first, the rest
        bool movedOff;                 // by the last of them
    } cases[] = {
        {"the first place seen is the rest", {{600, 500}}, false},
        {"the same place again", {{600, 500}, {600, 500}}, false},
        {"a jolt to the right", {{600, 500}, {604, 500}}, false},
        {"a jolt up and left", {{600, 500}, {596, 496}}, false},
        {"one pixel beyond a jolt, right", {{600, 500}, {605, 500}}, true},
        {"one pixel beyond a jolt, up", {{600, 500}, {600, 495}}, true},
        {"a hand's move", {{600, 500}, {640, 540}}, true},
        {"jolts to and fro stay within", {{600, 500}, {604, 504}, {596, 496}, {600, 500}}, false},
        // Measured from where it rests, not from the last place: small steps add up.
        {"small steps that add up", {{600, 500}, {603, 500}, {606, 500}}, true},
        {"at the screen's corner", {{0, 0}, {0, 4}}, false},
        {"off a left monitor", {{-1280, 10}, {-1274, 10}}, true},
    };
    for (const auto& c : cases) {
        PointerRest rest;
        bool movedOff = false;
        for (const ScreenPoint& point : c.seen) {
            // Each call overwrites the answer, so a case states only what its last point gives.
            movedOff = pointerMovedOff(rest, point);
        }
        EXPECT_EQ(movedOff, c.movedOff) << c.what;
        // Fatal, because the next lines dereference the optional.
        ASSERT_TRUE(rest.at.has_value()) << c.what;
        EXPECT_EQ(rest.at->x, c.seen.front().x) << c.what;
        EXPECT_EQ(rest.at->y, c.seen.front().y) << c.what;
    }
}

} // namespace
