// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "colour_bands.h"

#include <array>
#include <cmath>

namespace {

constexpr std::optional<float> none;

constexpr std::array<ColourBand, 14> temperatureTable{{
    {99, none, 12},
    {89, 100, 4},
    {79, 90, 6},
    {69, 80, 14},
    {59, 70, 2},
    {49, 60, 8},
    {39, 50, 1},
    {29, 40, 3},
    {19, 30, 11},
    {9, 20, 13},
    {-1, 10, 5},
    {-11, 0, 12},
    {-21, -10, 7},
    {none, -20, 15},
}};

constexpr std::array<ColourBand, 7> altitudeTable{{
    {8999, none, 15},
    {6999, 9000, 7},
    {4999, 7000, 8},
    {2999, 5000, 6},
    {999, 3000, 14},
    {249, 1000, 10},
    {none, 250, 2},
}};

bool holds(const ColourBand& band, float value) {
    return (!band.above || value > *band.above) && (!band.below || value < *band.below);
}

std::string wholeNumber(double value) {
    return std::to_string(static_cast<long long>(value));
}

} // namespace

std::span<const ColourBand> temperatureBands() {
    return temperatureTable;
}

std::span<const ColourBand> altitudeBands() {
    return altitudeTable;
}

int bandColour(std::span<const ColourBand> bands, float value) {
    int colour = -1;
    for (const ColourBand& band : bands) {
        if (holds(band, value)) {
            colour = band.colour;
        }
    }
    return colour;
}

std::string bandRange(const ColourBand& band) {
    // Strict bounds: the lowest whole number above `above` and the highest below `below`.
    const double lowest = band.above ? std::floor(*band.above) + 1 : 0;
    const double highest = band.below ? std::ceil(*band.below) - 1 : 0;
    if (!band.below) {
        return wholeNumber(lowest) + " and above";
    }
    if (!band.above) {
        return wholeNumber(highest) + " and below";
    }
    return wholeNumber(lowest) + " to " + wholeNumber(highest);
}
