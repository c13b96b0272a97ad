// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The refresh's conversion of a changed 640x480 page into 32-bit window pixels.

#include "frontend/page_conversion.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void convertChangedPage(benchmark::State& run) {
    auto page = std::make_unique<ScreenPage>();
    for (int i = 0; i < pageWords; ++i) {
        putPageWord(*page, i, 0x0102030405060708ull * static_cast<uint64_t>(i % 3));
    }
    const auto table = makePixelPairTable(defaultPalette, ChannelLayout{16, 8, 0, 0xFF000000u});
    std::vector<uint32_t> window(screenWidth * screenHeight);
    for (auto _ : run) {
        convertPage(page->shared, screenHeight, *table, window.data(), screenWidth * 4);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    run.SetItemsProcessed(run.iterations() * screenWidth * screenHeight);
}
BENCHMARK(convertChangedPage);

} // namespace
