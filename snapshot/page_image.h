// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The screen page as an image file: the headless reader of the page, a peer of the window's
// page conversion. The snapshot tool writes its pictures with it, and the desktop window the
// pictures it saves.

#include "console/screen_page.h"

#include <cstdint>
#include <string>
#include <vector>

// The page's colour indices, one byte a pixel, row by row.
std::vector<uint8_t> pageIndices(const SharedPage& page);
// The page through its palette, three bytes a pixel, row by row.
std::vector<uint8_t> pageRgb(const SharedPage& page);
// The part of the page from (x, y), width x height pixels, through its palette.
std::vector<uint8_t> regionRgb(const SharedPage& page, int x, int y, int width, int height);
// The map area at scale 1, 400x400 pixels from (9, 9), averaged down to size x size RGB.
std::vector<uint8_t> iconRgb(const SharedPage& page, int size);
// The same area scaled by nearest pixel (each pixel takes the colour at its centre), so that a
// large icon keeps the map's sharp cells and only the palette's colours.
std::vector<uint8_t> pixelIconRgb(const SharedPage& page, int size);
// A PNG text chunk: a keyword (1 to 79 Latin-1 characters) and its text.
struct PngText {
    std::string keyword;
    std::string text;
};
// An RGB image as PNG file contents, with the texts in tEXt chunks before the pixels; empty if
// the encoder fails.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgb,
                               const std::vector<PngText>& texts = {});
