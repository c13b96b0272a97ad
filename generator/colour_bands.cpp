// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "colour_bands.h"

#include <array>
#include <cmath>

namespace {

constexpr std::optional<float> none;

// Neighbouring rows overlap between whole numbers, so row order matters: 99.5 passes the first row
// and the second, and the later one gives colour 4.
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

constexpr bool holds(const ColourBand& band, float value) {
    return (!band.above || value > *band.above) && (!band.below || value < *band.below);
}

constexpr int lastBandHolding(std::span<const ColourBand> bands, float value) {
    int colour = -1;
    for (const ColourBand& band : bands) {
        if (holds(band, value)) {
            colour = band.colour;
        }
    }
    return colour;
}

// Over the whole numbers, bands with whole-number bounds are a step function: `v > a` turns
// true at a + 1 and `v < b` false at b. Between two such steps the same bands hold, so one
// colour stands for each stretch; a whole number finds its stretch by comparing with the
// steps from the top, where the maps' usual values lie.
template <size_t bandCount> struct WholeNumberBands {
    std::array<int32_t, 2 * bandCount> steps{};      // rising
    std::array<int8_t, 2 * bandCount + 1> colours{}; // colours[i]: from steps[i - 1] to steps[i]
    int count = 0;

    constexpr explicit WholeNumberBands(const std::array<ColourBand, bandCount>& bands) {
        for (const ColourBand& band : bands) {
            if (band.above) {
                add(static_cast<int32_t>(*band.above) + 1);
            }
            if (band.below) {
                add(static_cast<int32_t>(*band.below));
            }
        }
        for (int i = 0; i <= count; ++i) {
            const int32_t sample = i == 0 ? steps[0] - 1 : steps[i - 1];
            colours[i] = static_cast<int8_t>(lastBandHolding(bands, static_cast<float>(sample)));
        }
    }

    constexpr void add(int32_t step) {
        int i = count;
        for (int j = 0; j < count; ++j) {
            if (steps[j] == step) {
                return;
            }
        }
        for (; i > 0 && steps[i - 1] > step; --i) {
            steps[i] = steps[i - 1];
        }
        steps[i] = step;
        ++count;
    }

    int colourOf(int32_t value) const {
        int i = count;
        while (i > 0 && value < steps[i - 1]) {
            --i;
        }
        return colours[i];
    }
};

// Every bound a whole number, well inside the range of floats that are exact integers.
template <size_t bandCount>
constexpr bool wholeBounds(const std::array<ColourBand, bandCount>& bands) {
    const auto whole = [](const std::optional<float>& bound) {
        return !bound || (*bound == static_cast<float>(static_cast<int32_t>(*bound)) &&
                          *bound > -1e6f && *bound < 1e6f);
    };
    for (const ColourBand& band : bands) {
        if (!whole(band.above) || !whole(band.below)) {
            return false;
        }
    }
    return true;
}

template <size_t bandCount>
int quickBandColour(const WholeNumberBands<bandCount>& steps,
                    const std::array<ColourBand, bandCount>& bands, float value) {
    // A whole number within 32 bits takes the steps; anything else (fractions, NaN, the
    // infinities, the largest magnitudes) the bands themselves.
    if (value > -2147483648.0f && value < 2147483648.0f) {
        const auto whole = static_cast<int32_t>(value);
        if (static_cast<float>(whole) == value) {
            return steps.colourOf(whole);
        }
    }
    return lastBandHolding(bands, value);
}

static_assert(wholeBounds(temperatureTable) && wholeBounds(altitudeTable));
constexpr WholeNumberBands temperatureSteps(temperatureTable);
constexpr WholeNumberBands altitudeSteps(altitudeTable);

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
    return lastBandHolding(bands, value);
}

int temperatureBandColour(float value) {
    return quickBandColour(temperatureSteps, temperatureTable, value);
}

int altitudeBandColour(float value) {
    return quickBandColour(altitudeSteps, altitudeTable, value);
}

// For example, the bounds -21 and -10 give -20 and -11, printed as "-20 to -11".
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
