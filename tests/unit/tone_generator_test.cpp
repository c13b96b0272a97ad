// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/tone_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Renders half a second around a 0.2 s tone, then checks pitch by counting cycles, loudness by the
// peak, and exact zeros afterwards.
TEST(ToneGenerator, PlaysThePitchForItsLengthThenSilence) {
    constexpr int rate = 22050;
    ToneGenerator generator;
    startTone(generator, 783.99, 0.2, rate);
    // Prefilled with 1, so a sample that fillTone leaves unwritten fails the silence check.
    std::vector<int16_t> samples(rate / 2, 1);
    // In device-sized pieces, as the callback asks for them.
    for (size_t at = 0; at < samples.size(); at += 512) {
        // 11025 samples make 21 full pieces and a last one of 273, which min keeps inside the
        // buffer.
        fillTone(generator, samples.data() + at,
                 static_cast<int>(std::min<size_t>(512, samples.size() - at)));
    }
    const int length = static_cast<int>(std::lround(0.2 * rate));
    int rising = 0;
    int16_t loudest = 0;
    for (int i = 1; i < length; ++i) {
        // A step from negative to zero or above happens once a cycle, so 156 or 157 pass.
        rising += samples[i - 1] < 0 && samples[i] >= 0;
        loudest = std::max<int16_t>(loudest, samples[i]);
    }
    EXPECT_NEAR(rising, 783.99 * 0.2, 1.0); // about 157 cycles in 0.2 s
    EXPECT_GT(loudest, 4000);
    for (size_t i = length; i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], 0) << "sample " << i << " after the tone";
    }
}

} // namespace
