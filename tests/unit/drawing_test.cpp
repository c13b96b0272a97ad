// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/drawing.h"
#include "console/text_console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Gives each case a console of its own, so pixels lit by one case cannot count in the next. The
// checks below rely on the page being colour 0 everywhere once the graphics screen is set.
std::unique_ptr<Console> blackScreen() {
    auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    setGraphicsScreen(*console);
    return console;
}

// The pixels that are not black, and the one colour they all have (-1 if they differ).
Pixels litPixels(const ScreenPage& page, int* colour = nullptr) {
    Pixels lit;
    int seen = 0;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            const int c = pagePixel(page, x, y);
            if (c != 0) {
                lit.insert({x, y});
                // The first lit pixel sets the colour, equal ones keep it, and a different one
                // turns it to -1. It then stays -1, as no stored colour equals that: 12, 7, 7
                // gives 12, -1, -1. A black page leaves 0.
                seen = seen == 0 || seen == c ? c : -1;
            }
        }
    }
    if (colour != nullptr) {
        *colour = seen;
    }
    return lit;
}

// Both corners are included, so box(5, 5, 9, 9) holds 25 pixels. The corners must come in
// ascending order: swapped ones would give an empty set, which is why the swapped cases below
// still list theirs sorted.
Pixels box(int x1, int y1, int x2, int y2) {
    Pixels pixels;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            pixels.insert({x, y});
        }
    }
    return pixels;
}

Pixels shifted(const Pixels& offsets, int cx, int cy) {
    Pixels pixels;
    for (const auto& [dx, dy] : offsets) {
        const int x = cx + dx, y = cy + dy;
        // Offsets that land off the screen are dropped, which gives the expected result of a
        // clipped circle. The radius 2 offsets around (0, 0) leave just (2, 0), (2, 1), (1, 2) and
        // (0, 2).
        if (x >= 0 && x < screenWidth && y >= 0 && y < screenHeight) {
            pixels.insert({x, y});
        }
    }
    return pixels;
}

TEST(FillBox, CornersRoundHalfToEvenAndAreInclusive) {
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        Pixels expected;
    };
    // A half goes to the even neighbour: 9.5 and 10.5 both become 10, hence one pixel. At the
    // edges, -0.5 becomes 0 and is still on the screen, while -0.6 becomes -1 and 639.5 becomes
    // 640, one past the last column.
    const Case cases[] = {
        {"9.5..10.5 is one pixel", 9.5f, 9.5f, 10.5f, 10.5f, {{10, 10}}},
        {"5..9 square", 5, 5, 9, 9, box(5, 5, 9, 9)},
        {"swapped corners", 9, 9, 5, 5, box(5, 5, 9, 9)},
        {"swapped in x only", 9, 5, 5, 9, box(5, 5, 9, 9)},
        {"a single pixel", 5, 5, 5, 5, {{5, 5}}},
        {"half-way corners", 2.5f, 3.5f, 4.5f, 4.5f, box(2, 4, 4, 4)},
        {"clipped at the bottom right", 600, 470, 700, 500, box(600, 470, 639, 479)},
        {"clipped at the top left", -5, -5, 2, 2, box(0, 0, 2, 2)},
        {"the whole screen and more", -1000, -1000, 1000, 1000, box(0, 0, 639, 479)},
        {"fully off to the right", 645, 5, 649, 9, {}},
        {"fully off below", 10, 480, 20, 490, {}},
        {"fully off above", 10, -10, 20, -1, {}},
        {"fully off to the left", -20, 5, -0.6f, 9, {}},
        {"-0.5 rounds to 0", -20, 5, -0.5f, 5, {{0, 5}}},
        {"639.5 rounds to 640", 639.5f, 5, 700, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto console = blackScreen();
        fillBox(*console, c.x1, c.y1, c.x2, c.y2, 12);
        int colour = 0;
        EXPECT_EQ(litPixels(console->page, &colour), c.expected);
        // With nothing lit the reported colour is 0, so it can be compared only where pixels are
        // expected.
        if (!c.expected.empty()) {
            EXPECT_EQ(colour, 12);
        }
    }
}

TEST(Drawing, ColoursAreTakenAnd15) {
    struct Case {
        int32_t colour;
        int stored;
    };
    // Only the low four bits are kept: 18 is 16 + 2 and stores 2, 16 stores 0, and -1 has all its
    // bits set and stores 15.
    const Case cases[] = {{18, 2}, {15, 15}, {16, 0}, {-1, 15}, {0x7FFFFFF4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        auto console = blackScreen();
        // Starts the first word of the page at colour 9 instead of black. Otherwise the case that
        // stores 0 would pass at (0, 0) even if nothing had been drawn there.
        console->page.shared.pixels[0].store(spreadColour(9));
        fillBox(*console, 0, 0, 0, 0, c.colour);
        setPixel(*console, 1, 0, c.colour);
        drawLine(*console, 2, 0, 2, 0, c.colour);
        drawCircle(*console, 5, 1, 1, c.colour); // lights (4, 1), (6, 1), (5, 0) and (5, 2)
        EXPECT_EQ(pagePixel(console->page, 0, 0), c.stored);
        EXPECT_EQ(pagePixel(console->page, 1, 0), c.stored);
        EXPECT_EQ(pagePixel(console->page, 2, 0), c.stored);
        EXPECT_EQ(pagePixel(console->page, 5, 0), c.stored);
    }
}

TEST(SetPixel, RoundsHalfToEvenAndSkipsOffScreen) {
    struct Case {
        float x, y;
        Pixels expected;
    };
    // The ties sit on both sides of the last column and row: 638.5 goes down to the even 638 and
    // is lit, 639.5 goes up to 640 and is not. 1e30 does not fit in an int, so it must be turned
    // away, not wrapped onto the screen.
    const Case cases[] = {
        {639.5f, 0, {}},        {638.5f, 0, {{638, 0}}}, {0.5f, 0.5f, {{0, 0}}},
        {1.5f, 2.5f, {{2, 2}}}, {-0.5f, 0, {{0, 0}}},    {-0.6f, 0, {}},
        {0, 479.5f, {}},        {0, 478.5f, {{0, 478}}}, {639, 479, {{639, 479}}},
        {1e30f, 5, {}},         {5, -1e30f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto console = blackScreen();
        setPixel(*console, c.x, c.y, 15);
        EXPECT_EQ(litPixels(console->page), c.expected);
    }
}

TEST(DrawLine, LightsBothEndsAndTheMinorAxisRoundsHalfAway) {
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        Pixels expected;
    };
    // The ends round half to even (4.5 to 4, 7.5 to 8), but the points between round half away
    // from zero. From (0, 0) to (4, 2), y is 0.5 at x = 1 and gives 1. From (0, 10) to (4, 8) it
    // is 9.5 at x = 1 and gives 10: the position is rounded, not the step from the start. Reversed
    // lines must light the same pixels.
    const Case cases[] = {
        {"horizontal", 5, 5, 9, 5, box(5, 5, 9, 5)},
        {"horizontal reversed", 9, 5, 5, 5, box(5, 5, 9, 5)},
        {"vertical", 8, 5, 8, 8, box(8, 5, 8, 8)},
        {"vertical reversed", 8, 8, 8, 5, box(8, 5, 8, 8)},
        {"a point", 3, 4, 3, 4, {{3, 4}}},
        {"ends round half to even", 4.5f, 7.5f, 6.5f, 7.5f, box(4, 8, 6, 8)},
        {"diagonal", 2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"anti-diagonal", 5, 2, 2, 5, {{5, 2}, {4, 3}, {3, 4}, {2, 5}}},
        {"shallow, halves round up", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"shallow reversed", 4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
        {"shallow falling, halves round away from zero",
         0,
         10,
         4,
         8,
         {{0, 10}, {1, 10}, {2, 9}, {3, 9}, {4, 8}}},
        {"steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {"steep reversed", 2, 5, 0, 0, {{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        {"clipped on the left", -3, 5, 3, 5, box(0, 5, 3, 5)},
        {"clipped on the right", 636, 479, 645, 479, box(636, 479, 639, 479)},
        {"clipped at the top", 7, -10, 7, 2, box(7, 0, 7, 2)},
        {"fully off", -10, -10, -1, -1, {}},
        {"long and mostly off", -100000, 3, 100000, 3, box(0, 3, 639, 3)},
        {"long vertical", 20, -1e9f, 20, 1e9f, box(20, 0, 20, 479)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto console = blackScreen();
        drawLine(*console, c.x1, c.y1, c.x2, c.y2, 14);
        EXPECT_EQ(litPixels(console->page), c.expected);
    }
}

// Offsets from the centre, shared by the circle tests through shifted() or by direct lookup.
const Pixels radius1 = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
const Pixels radius2 = {{2, 0}, {-2, 0}, {2, 1},  {2, -1},  {-2, 1}, {-2, -1},
                        {1, 2}, {-1, 2}, {1, -2}, {-1, -2}, {0, 2},  {0, -2}};

TEST(DrawCircle, LightsExactlyTheListedPixels) {
    struct Case {
        const char* name;
        double x, y, radius;
        Pixels expected;
    };
    // The centre rounds differently from the corners of a box: 10.5, 20.5 becomes 11, 21, where
    // half to even would give 10, 20. With its centre at x = -2, a circle of radius 2 reaches
    // column 0 only by its three rightmost pixels; at x = -3 it reaches none.
    const Case cases[] = {
        {"radius 1", 100, 100, 1, shifted(radius1, 100, 100)},
        {"radius 2", 100, 100, 2, shifted(radius2, 100, 100)},
        {"negative radius is its size", 100, 100, -2, shifted(radius2, 100, 100)},
        {"centre rounds half away from zero", 10.5, 20.5, 1, shifted(radius1, 11, 21)},
        {"centre rounds to nearest", 10.4, 20.6, 2, shifted(radius2, 10, 21)},
        {"clipped at the top left corner", 0, 0, 2, shifted(radius2, 0, 0)},
        {"clipped at the bottom right corner", 639, 479, 2, shifted(radius2, 639, 479)},
        {"just touching the left edge", -2, 50, 2, {{0, 49}, {0, 50}, {0, 51}}},
        {"wholly off to the left", -3, 50, 2, {}},
        {"wholly off below", 50, 482, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto console = blackScreen();
        drawCircle(*console, c.x, c.y, c.radius, 13);
        EXPECT_EQ(litPixels(console->page), c.expected);
    }
    // A set silently merges duplicates, so a mistyped offset repeating another would shrink the
    // expected shape. The sizes catch that.
    EXPECT_EQ(radius1.size(), 4u);
    EXPECT_EQ(radius2.size(), 12u);
}

// Draws in black over a filled box, so a circle that also painted its inside, or strayed outside
// its outline, would show. Of the box's 121 pixels, 12 turn black and 109 keep colour 7.
TEST(DrawCircle, LeavesTheCentreAndTheRestAlone) {
    auto console = blackScreen();
    fillBox(*console, 95, 95, 105, 105, 7);
    drawCircle(*console, 100, 100, 2, 0);
    for (int y = 95; y <= 105; ++y) {
        for (int x = 95; x <= 105; ++x) {
            const bool onCircle = radius2.count({x - 100, y - 100}) != 0;
            EXPECT_EQ(pagePixel(console->page, x, y), onCircle ? 0 : 7) << x << "," << y;
        }
    }
}

TEST(DrawCircle, LargerCirclesAreClosedAndSymmetric) {
    // Even radius 100 fits on the screen around (320, 240), so clipping cannot upset the symmetry.
    for (double radius : {3.0, 5.0, 17.0, 100.0}) {
        SCOPED_TRACE(radius);
        auto console = blackScreen();
        drawCircle(*console, 320, 240, radius, 15);
        const Pixels lit = litPixels(console->page);
        // Without this, an empty circle would pass the loop below, which would have nothing to
        // check.
        ASSERT_FALSE(lit.empty());
        for (const auto& [x, y] : lit) {
            const int dx = x - 320, dy = y - 240;
            // Each pixel needs its mirror image across both the vertical and the horizontal axis
            // through the centre.
            EXPECT_TRUE(lit.count({320 - dx, 240 + dy}) && lit.count({320 + dx, 240 - dy}));
            const double distance = std::hypot(dx, dy);
            EXPECT_NEAR(distance, radius, 1.5);
        }
        // Checks the rightmost and topmost points; the mirror checks above then cover the leftmost
        // and bottom ones.
        EXPECT_TRUE(lit.count({320 + int(radius), 240}));
        EXPECT_TRUE(lit.count({320, 240 - int(radius)}));
    }
}

} // namespace
