// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_shrink.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The picture's span [first, last) that surface pixel `at` of `shown` covers, of `whole`.
struct Span {
    int first;
    int last;
};
// Scales `at` and `at + 1` by whole / shown and rounds both down, so each span ends where the next
// begins and, when shrinking, no picture pixel is missed or counted twice. Shrinking 10 to 4 gives
// [0, 2), [2, 5), [5, 7) and [7, 10).
Span coveredSpan(int at, int shown, int whole) {
    const int first = static_cast<int>(static_cast<int64_t>(at) * whole / shown);
    const int last = static_cast<int>(static_cast<int64_t>(at + 1) * whole / shown);
    // At least one pixel is covered, which keeps the divisor in shrinkPicture above zero.
    return {first, std::max(last, first + 1)};
}

} // namespace

ShrunkFit shrinkFit(SurfaceSize surface, int width, int height) {
    // The shape is kept: the narrower of the two ratios decides.
    int shownWidth = surface.width;
    // 640 x 480 on a 200 x 100 surface first gives height 150, which is too tall, so the height
    // becomes 100 and the width 133. The products are taken in 64 bits to keep them from
    // overflowing.
    int shownHeight = static_cast<int>(static_cast<int64_t>(surface.width) * height / width);
    if (shownHeight > surface.height) {
        shownHeight = surface.height;
        shownWidth = static_cast<int>(static_cast<int64_t>(surface.height) * width / height);
    }
    // The upper bound keeps a picture from being enlarged; the lower one saves a side that rounded
    // down to 0.
    shownWidth = std::clamp(shownWidth, 1, width);
    shownHeight = std::clamp(shownHeight, 1, height);
    return {shownWidth, shownHeight, std::max(0, (surface.width - shownWidth) / 2),
            std::max(0, (surface.height - shownHeight) / 2)};
}

void shrinkPicture(const uint32_t* picture, int width, int height, const ShrunkFit& fit,
                   void* pixels, std::ptrdiff_t pitch) {
    // The column spans are the same for every row, so they are worked out once.
    std::vector<Span> columns(static_cast<size_t>(fit.width));
    for (int x = 0; x < fit.width; ++x) {
        columns[static_cast<size_t>(x)] = coveredSpan(x, fit.width, width);
    }
    auto* row = static_cast<unsigned char*>(pixels) + fit.top * pitch;
    for (int y = 0; y < fit.height; ++y, row += pitch) {
        const Span rows = coveredSpan(y, fit.height, height);
        auto* out = reinterpret_cast<uint32_t*>(row) + fit.left;
        for (const Span& span : columns) {
            // One sum per byte of the pixel. A sum is at most 255 times the pixels covered, so 32
            // bits suffice for spans of up to about 16 million pixels.
            std::array<uint32_t, 4> sums{};
            for (int py = rows.first; py < rows.last; ++py) {
                const uint32_t* source = picture + static_cast<ptrdiff_t>(py) * width;
                for (int px = span.first; px < span.last; ++px) {
                    const uint32_t pixel = source[px];
                    for (int byte = 0; byte < 4; ++byte) {
                        sums[static_cast<size_t>(byte)] += (pixel >> (8 * byte)) & 0xFF;
                    }
                }
            }
            const uint32_t count =
                static_cast<uint32_t>((rows.last - rows.first) * (span.last - span.first));
            uint32_t pixel = 0;
            // Bytes 10 and 13 give (23 + 1) / 2 = 12. An average never exceeds 255, so it cannot
            // spill into the neighbouring byte.
            for (int byte = 0; byte < 4; ++byte) {
                // Rounded to the nearest: a surface pixel covering one colour keeps it exactly.
                pixel |= ((sums[static_cast<size_t>(byte)] + count / 2) / count) << (8 * byte);
            }
            *out++ = pixel;
        }
    }
}
