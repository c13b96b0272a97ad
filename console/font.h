// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The built-in 8x16 font: the glyphs of the standard VGA text-mode font for code page 437.

#include <array>
#include <cstdint>
#include <optional>

using Glyph = std::array<uint8_t, 16>; // one byte a row, most significant bit leftmost
extern const std::array<Glyph, 256> vgaFont;

// A Unicode character drawn by one of the glyphs 128..255.
struct UnicodeGlyph {
    uint16_t codePoint;
    uint8_t code;
};
// Sorted by code point.
extern const std::array<UnicodeGlyph, 137> upperGlyphs;

// The code page 437 byte of a character: itself below 128, the byte whose glyph it is above,
// nothing when the font has no glyph for it.
std::optional<uint8_t> codePageByte(uint32_t codePoint);
