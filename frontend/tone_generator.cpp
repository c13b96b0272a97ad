// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "tone_generator.h"

#include <cmath>
#include <numbers>

// Turns a pitch and a length into a phase step and a sample count, which successive fills use up,
// so the wave continues unbroken across buffers.
void startTone(ToneGenerator& generator, double hertz, double seconds, int sampleRate) {
    generator.phase = 0;
    generator.step = hertz / sampleRate;
    generator.remaining = static_cast<int64_t>(std::llround(seconds * sampleRate));
}

void fillTone(ToneGenerator& generator, int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) {
        if (generator.remaining <= 0) {
            samples[i] = 0;
            continue;
        }
        --generator.remaining;
        samples[i] = static_cast<int16_t>(
            std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * generator.phase)));
        generator.phase += generator.step;
        // Dropping whole cycles leaves the sine unchanged and keeps the phase small, so precision
        // holds through a long tone.
        generator.phase -= std::floor(generator.phase);
    }
}
