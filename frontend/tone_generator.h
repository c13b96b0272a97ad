// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The bell's tone as samples: a sine wave, counted down by the sound device's callback
// (window/audio). Apart from SDL, so the unit tests hear it everywhere.

#include <cstdint>

struct ToneGenerator {
    double phase = 0;      // in cycles, 0 to 1
    double step = 0;       // cycles per sample
    int64_t remaining = 0; // samples still to play
};

void startTone(ToneGenerator& generator, double hertz, double seconds, int sampleRate);
// Fills `count` signed 16-bit mono samples: the tone while it lasts, then silence.
void fillTone(ToneGenerator& generator, int16_t* samples, int count);
