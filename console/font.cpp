// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "font.h"

#include <algorithm>

std::optional<uint8_t> codePageByte(uint32_t codePoint) {
    if (codePoint < 128) {
        return static_cast<uint8_t>(codePoint);
    }
    // Binary search for the first entry not below the code point; it relies on the table's
    // sorting.
    const auto found = std::lower_bound(
        upperGlyphs.begin(), upperGlyphs.end(), codePoint,
        [](const UnicodeGlyph& glyph, uint32_t point) { return glyph.codePoint < point; });
    // The search may stop at the next larger code point, which means no glyph either.
    if (found == upperGlyphs.end() || found->codePoint != codePoint) {
        return std::nullopt;
    }
    return found->code;
}
