// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A picture shown on a surface smaller than itself, as a screen saver's small preview window:
// shrunk to the largest size of its own shape that fits, centred, each surface pixel the
// average of the picture pixels it covers, so thin lines fade rather than vanish.

#include <cstddef>
#include <cstdint>

struct SurfaceSize {
    int width = 0;
    int height = 0;
};

// Where the shrunk picture lies on the surface, and its size.
struct ShrunkFit {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

// The fit of a width x height picture on a surface smaller than it in either direction: the
// shape kept, at least one pixel each way.
ShrunkFit shrinkFit(SurfaceSize surface, int width, int height);

// Writes the shrunk picture of 32-bit pixels (`width` a row) into the surface at `pixels`,
// rows `pitch` bytes apart, as the fit places it; the rest of the surface is left alone. Each
// byte of a pixel is averaged on its own, so any layout of 8-bit channels keeps its colours.
void shrinkPicture(const uint32_t* picture, int width, int height, const ShrunkFit& fit,
                   void* pixels, std::ptrdiff_t pitch);
