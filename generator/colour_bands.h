// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The colour bands of both maps as tables, so that the maps and their colour key read the same
// numbers. Each band is one strict test, made in order on its own; the last band that holds
// decides.

#include <optional>
#include <span>
#include <string>

struct ColourBand {
    std::optional<float> above; // the value must be greater than this, when given
    std::optional<float> below; // the value must be less than this, when given
    int colour;                 // palette index
};

std::span<const ColourBand> temperatureBands();
std::span<const ColourBand> altitudeBands();

// The colour of the last band that holds for the value; -1 when none does (only NaN).
int bandColour(std::span<const ColourBand> bands, float value);
// bandColour of the temperature and the altitude bands, quicker for whole numbers.
int temperatureBandColour(float value);
int altitudeBandColour(float value);
// The whole numbers the band's test admits, for the key: "90 to 99", "100 and above",
// "-21 and below".
std::string bandRange(const ColourBand& band);
