// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/key_repeat.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyRepeat, FirstAfter500MsThenEvery30) {
    KeyRepeatTimer timer;
    startRepeatTimer(timer, 1000);
    EXPECT_EQ(takeDueRepeats(timer, 1499), 0);
    EXPECT_EQ(takeDueRepeats(timer, 1500), 1);
    EXPECT_EQ(takeDueRepeats(timer, 1529), 0);
    EXPECT_EQ(takeDueRepeats(timer, 1530), 1);
    // Asked every 32 ms, as the window does: over a second of holding, 1 + 16 repeats.
    KeyRepeatTimer polled;
    startRepeatTimer(polled, 0);
    int repeats = 0;
    for (uint32_t now = 0; now <= 1000; now += 32) {
        repeats += takeDueRepeats(polled, now);
    }
    // The last poll is at 992: one repeat due at 500, then 492 / 30 = 16 more.
    EXPECT_EQ(repeats, 1 + (992 - 500) / 30);
}

TEST(KeyRepeat, AStallGivesAFewRepeatsNotABurst) {
    KeyRepeatTimer timer;
    startRepeatTimer(timer, 0);
    EXPECT_EQ(takeDueRepeats(timer, 5000), maxRepeatsAtOnce);
    // The backlog is dropped: the next repeat is due 30 ms after the late call.
    EXPECT_EQ(takeDueRepeats(timer, 5029), 0);
    EXPECT_EQ(takeDueRepeats(timer, 5030), 1);
}

TEST(KeyRepeat, InactiveOrStoppedGivesNone) {
    KeyRepeatTimer timer;
    EXPECT_EQ(takeDueRepeats(timer, 100000), 0);
    startRepeatTimer(timer, 0);
    timer.active = false; // the key was released or the focus went
    EXPECT_EQ(takeDueRepeats(timer, 100000), 0);
}

TEST(KeyRepeat, AcrossTheTickCounterWrap) {
    KeyRepeatTimer timer;
    // 256 ticks before the wrap, so due times must be compared by difference, not size.
    startRepeatTimer(timer, 0xFFFFFF00u);
    EXPECT_EQ(takeDueRepeats(timer, 0xFFFFFFFFu), 0);
    EXPECT_EQ(takeDueRepeats(timer, 0xFFFFFF00u + 500), 1); // 244 after the wrap
    EXPECT_EQ(takeDueRepeats(timer, 0xFFFFFF00u + 530), 1);
}

} // namespace
