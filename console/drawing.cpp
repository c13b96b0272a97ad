// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "drawing.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double lastX = screenWidth - 1;
constexpr double lastY = screenHeight - 1;

// Nearest integer, ties to even: the processor's default rounding.
double roundEven(double v) {
    // 2.5 gives 2 and 3.5 gives 4, as long as the floating-point environment keeps its default
    // rounding mode.
    return std::nearbyint(v);
}

// Nearest integer, ties away from zero.
double roundAway(double v) {
    // 2.5 gives 3 and -2.5 gives -3.
    return v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
}

bool onScreen(double x, double y) {
    // NaN fails these comparisons too, so plot never converts it to int.
    return x >= 0 && x <= lastX && y >= 0 && y <= lastY;
}

void plot(Console& console, double x, double y, uint8_t colour) {
    if (onScreen(x, y)) {
        putPagePixel(console.page, static_cast<int>(x), static_cast<int>(y), colour);
    }
}

uint8_t colourIndex(int32_t colour) {
    return static_cast<uint8_t>(colour & 15);
}

} // namespace

void fillBox(Console& console, float x1f, float y1f, float x2f, float y2f, int32_t colour) {
    if (pendingError(console) != 0) {
        return;
    }
    // Before the box, so that its marks and outlines follow it at once.
    waitForPacedStep(console.pace, console.answers, console.services);
    // Corners that round to 32-bit integers (every box the maps draw) are clipped in integers;
    // INT32_MIN stands for any other, which takes the general way below.
    int32_t ix1 = roundToIndex(x1f), iy1 = roundToIndex(y1f);
    int32_t ix2 = roundToIndex(x2f), iy2 = roundToIndex(y2f);
    if (ix1 != INT32_MIN && iy1 != INT32_MIN && ix2 != INT32_MIN && iy2 != INT32_MIN) [[likely]] {
        if (ix1 > ix2) {
            std::swap(ix1, ix2);
        }
        if (iy1 > iy2) {
            std::swap(iy1, iy2);
        }
        constexpr int32_t lastColumn = screenWidth - 1;
        constexpr int32_t lastRow = screenHeight - 1;
        if (ix2 < 0 || ix1 > lastColumn || iy2 < 0 || iy1 > lastRow) {
            return;
        }
        fillPageRectangle(console.page, std::max(ix1, 0), std::max(iy1, 0),
                          std::min(ix2, lastColumn), std::min(iy2, lastRow), colourIndex(colour));
        return;
    }
    double x1 = roundEven(x1f), y1 = roundEven(y1f), x2 = roundEven(x2f), y2 = roundEven(y2f);
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    // NaN corners fail every comparison; treat them as off screen.
    if (!(x2 >= 0 && x1 <= lastX && y2 >= 0 && y1 <= lastY)) {
        return;
    }
    const int left = static_cast<int>(std::clamp(x1, 0.0, lastX));
    const int right = static_cast<int>(std::clamp(x2, 0.0, lastX));
    const int top = static_cast<int>(std::clamp(y1, 0.0, lastY));
    const int bottom = static_cast<int>(std::clamp(y2, 0.0, lastY));
    fillPageRectangle(console.page, left, top, right, bottom, colourIndex(colour));
}

void drawLine(Console& console, float x1f, float y1f, float x2f, float y2f, int32_t colour) {
    if (pendingError(console) != 0) {
        return;
    }
    const double x1 = roundEven(x1f), y1 = roundEven(y1f), x2 = roundEven(x2f), y2 = roundEven(y2f);
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        return;
    }
    // The walk follows the longer axis, one pixel a step, which leaves no gaps. An exact diagonal
    // counts as along y.
    const bool alongX = std::fabs(y2 - y1) < std::fabs(x2 - x1);
    const double majorFrom = alongX ? x1 : y1;
    const double majorTo = alongX ? x2 : y2;
    const double minorFrom = alongX ? y1 : x1;
    const double minorTo = alongX ? y2 : x2;
    const double span = std::fabs(majorTo - majorFrom);
    const double direction = majorTo >= majorFrom ? 1 : -1;
    // Minor-axis change per pixel: from (0,0) to (4,2) it is 0.5, so y runs 0, 0.5, 1, 1.5, 2 and
    // is drawn at 0, 1, 1, 2, 2. A segment of one point has span 0 and still draws its pixel.
    const float step = span == 0 ? 0.0f : static_cast<float>((minorTo - minorFrom) / span);
    const double majorLimit = alongX ? lastX : lastY;
    const uint8_t index = colourIndex(colour);

    // Off-screen stretches of a long segment are skipped, not walked; the logic's own
    // segments are short and on screen, so they take the exact accumulating walk.
    if (span > 4096) {
        for (double major = 0; major <= majorLimit; ++major) {
            // Distance from the segment's start, measured in its own direction; values outside 0
            // to span lie beyond its ends.
            const double k = (major - majorFrom) * direction;
            if (k >= 0 && k <= span) {
                const double minor = roundAway(static_cast<float>(minorFrom + k * step));
                plot(console, alongX ? major : minor, alongX ? minor : major, index);
            }
        }
        return;
    }
    // Kept in single precision, so the rounding error of the repeated additions helps decide which
    // pixel is hit; a wider type could move pixels.
    float minor = static_cast<float>(minorFrom);
    double major = majorFrom;
    for (double k = 0; k <= span; ++k) {
        const double rounded = roundAway(minor);
        plot(console, alongX ? major : rounded, alongX ? rounded : major, index);
        major += direction;
        minor += step;
    }
}

void setPixel(Console& console, float xf, float yf, int32_t colour) {
    if (pendingError(console) != 0) {
        return;
    }
    plot(console, roundEven(xf), roundEven(yf), colourIndex(colour));
}

void drawCircle(Console& console, double x, double y, double radius, int32_t colour) {
    if (pendingError(console) != 0) {
        return;
    }
    const double cx = roundAway(x);
    const double cy = roundAway(y);
    // Both radii; the aspect factor of the 640x480 screen is exactly 1.
    const double r = std::fabs((x + radius) - x);
    // Written as a negated test so that a NaN centre or radius also returns here.
    if (!(x + r + 0.5 >= 0 && y + r + 0.5 >= 0 && x - r - 0.5 <= lastX && y - r - 0.5 <= lastY)) {
        return;
    }
    const uint8_t index = colourIndex(colour);
    const auto plotMirrored = [&](double i, double j) {
        plot(console, cx + i, cy + j, index);
        plot(console, cx - i, cy + j, index);
        plot(console, cx - i, cy - j, index);
        plot(console, cx + i, cy - j, index);
    };

    // Steps for a quarter turn, about one per pixel of arc: radius 10 gives 15.7, rounded to 16.
    // Radius 0 gives no steps, and the single pass at k = 0 draws the centre before the unusable
    // angle matters.
    const double n = std::trunc(2 * std::numbers::pi * r / 4 + 0.5);
    if (!(n <= 1 << 20)) {
        return; // a circle larger than any screen: nothing of it could be seen
    }
    const double d = (std::numbers::pi / 2) / n;
    const double sinD = std::sin(d);
    const double cosD = std::cos(d);
    double px = 1;
    double py = 0;
    double lastI = 0, lastJ = 0, pendingI = 0, pendingJ = 0;
    for (double k = 0; k <= n; ++k) {
        const double i = std::trunc(px * r + 0.5);
        // py runs from 0 down to -1, so subtracting a half rounds it to nearest, as adding one
        // does for px.
        const double j = std::trunc(py * r - 0.5);
        if (k == 0) {
            plotMirrored(i, j);
            lastI = i;
            lastJ = j;
        } else if (std::fabs(i - lastI) > 1 || std::fabs(j - lastJ) > 1) {
            plotMirrored(pendingI, pendingJ);
            lastI = pendingI;
            lastJ = pendingJ;
        }
        pendingI = i;
        pendingJ = j;
        // Turns the unit vector by d without calling sin or cos again; px must keep its old value
        // until py has been computed.
        const double turnedX = px * cosD + py * sinD;
        py = py * cosD - px * sinD;
        px = turnedX;
    }
    // The loop leaves its final point pending, so the end of the arc is drawn here.
    plotMirrored(pendingI, pendingJ);
}
