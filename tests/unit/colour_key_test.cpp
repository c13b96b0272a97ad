// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "generator/colour_bands.h"
#include "generator/colour_key.h"

#include "generator/altitude_map.h"
#include "generator/temperature_map.h"

#include "support/climate_fixture.h"
#include "support/page_reading.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// The whole numbers a range text names: "90 to 99", "100 and above", "-21 and below".
struct Range {
    long long lowest;
    long long highest;
};

Range parseRange(const std::string& text) {
    constexpr long long open = 1LL << 40;
    const size_t space = text.find(' ');
    const long long first = std::stoll(text.substr(0, space));
    const std::string rest = text.substr(space + 1);
    if (rest == "and above") {
        return {first, open};
    }
    if (rest == "and below") {
        return {-open, first};
    }
    EXPECT_EQ(rest.substr(0, 3), "to ") << text;
    return {first, std::stoll(rest.substr(3))};
}

TEST(ColourBands, RangeTextsNameTheWholeNumbersOfEachTest) {
    const struct {
        ColourBand band;
        const char* text;
    } cases[] = {{{99, {}, 12}, "100 and above"},
                 {{89, 100, 4}, "90 to 99"},
                 {{-1, 10, 5}, "0 to 9"},
                 {{-11, 0, 12}, "-10 to -1"},
                 {{{}, -20, 15}, "-21 and below"},
                 {{249, 1000, 10}, "250 to 999"},
                 {{8999, {}, 15}, "9000 and above"},
                 {{{}, 250, 2}, "249 and below"}};
    for (const auto& c : cases) {
        EXPECT_EQ(bandRange(c.band), c.text);
    }
}

// What the key says of each band is what the maps do: every whole number in a wide range gets,
// from the map's own colour function, the colour of the one band whose text names it.
TEST(ColourBands, KeyTextsAgreeWithTheMapsColours) {
    const struct {
        std::span<const ColourBand> bands;
        int (*colour)(float);
    } maps[] = {{temperatureBands(), temperatureColour}, {altitudeBands(), altitudeColour}};
    for (const auto& map : maps) {
        for (long value = -30000; value <= 30000; ++value) {
            int naming = 0;
            int colour = -1;
            for (const ColourBand& band : map.bands) {
                const Range range = parseRange(bandRange(band));
                if (value >= range.lowest && value <= range.highest) {
                    ++naming;
                    colour = band.colour;
                }
            }
            ASSERT_EQ(naming, 1) << value;
            ASSERT_EQ(map.colour(static_cast<float>(value)), colour) << value;
        }
    }
}

// The maps' quick colour functions give what the bands' own tests give, for every whole number
// near the bounds and for fractions, the extremes of single precision, the infinities and NaN.
TEST(ColourBands, QuickColoursAreTheBandsOwn) {
    const struct {
        std::span<const ColourBand> bands;
        int (*colour)(float);
    } maps[] = {{temperatureBands(), temperatureBandColour}, {altitudeBands(), altitudeBandColour}};
    const float others[] = {-0.0f,
                            0.5f,
                            -0.5f,
                            99.5f,
                            99.99999f,
                            -20.5f,
                            249.5f,
                            8999.5f,
                            1e9f,
                            -1e9f,
                            2147483520.0f,
                            2147483648.0f,
                            -2147483648.0f,
                            3.4e38f,
                            -3.4e38f,
                            1e-40f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (const auto& map : maps) {
        for (long value = -30000; value <= 30000; ++value) {
            const auto v = static_cast<float>(value);
            ASSERT_EQ(map.colour(v), bandColour(map.bands, v)) << value;
            const float fraction = v + 0.25f;
            ASSERT_EQ(map.colour(fraction), bandColour(map.bands, fraction)) << fraction;
        }
        for (const float v : others) {
            EXPECT_EQ(map.colour(v), bandColour(map.bands, v)) << v;
        }
    }
    EXPECT_EQ(temperatureBandColour(std::numeric_limits<float>::quiet_NaN()), -1);
    EXPECT_EQ(altitudeBandColour(std::numeric_limits<float>::infinity()), 15);
}

// Each band is a box of its colour in the first three cells of its row, its range beside it in
// the program's font; temperatures from column 2, altitudes from column 22.
TEST(ColourKey, ShowsEveryBandAsABoxOfItsColourAndItsRange) {
    ClimateFixture f = climateFixture();
    drawColourKey(*f.console);
    const ScreenPage& page = f.console->page;
    EXPECT_EQ(textAt(page, 1, 2, 11), "Temperature");
    EXPECT_EQ(textAt(page, 1, 22, 8), "Altitude");
    const struct {
        std::span<const ColourBand> bands;
        int column;
    } columns[] = {{temperatureBands(), 2}, {altitudeBands(), 22}};
    for (const auto& column : columns) {
        int row = 3;
        for (const ColourBand& band : column.bands) {
            const int left = (column.column - 1) * 8;
            const int top = (row - 1) * 16;
            EXPECT_EQ(pagePixel(page, left, top + 2), band.colour) << row;
            EXPECT_EQ(pagePixel(page, left + 22, top + 13), band.colour) << row;
            EXPECT_EQ(pagePixel(page, left + 23, top + 8), 0) << row;
            EXPECT_EQ(pagePixel(page, left + 11, top + 1), 0) << row;
            const std::string range = bandRange(band);
            EXPECT_EQ(textAt(page, row, column.column + 4, static_cast<int>(range.size()) + 1),
                      range + " ");
            ++row;
        }
        EXPECT_LE(row - 1, colourKeyHeight / 16);
    }
    // Nothing is drawn beyond the area the key claims.
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (x >= colourKeyWidth || y >= colourKeyHeight) {
                ASSERT_EQ(pagePixel(page, x, y), 0) << x << "," << y;
            }
        }
    }
}

} // namespace
