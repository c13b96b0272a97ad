// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/page_refresh.h"

#include "console/machine_services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Checks when a window refresh has to paint and when it may start at all. The first test drives
// one PageRefresh through a chain of changes, each step relying on the state the last one left, so
// its steps cannot be reordered. The second runs a page replacement on another thread and follows
// the handshake between the two sides through shared control flags.
constexpr ChannelLayout xrgb{16, 8, 0, 0};
constexpr ChannelLayout xbgr{0, 8, 16, 0xFF000000};

// The window pixel the table gives a page word of one colour.
uint32_t tablePixel(const PageRefresh& refresh, uint8_t colour) {
    // The cast keeps the low 32 bits of the table entry, which hold one window pixel.
    return static_cast<uint32_t>(refresh.table->pairs[colour]);
}

TEST(PageRefresh, PaintsWhenThePageThePaletteOrTheSurfaceChangedAndOnlyThen) {
    auto page = std::make_unique<ScreenPage>();
    PageRefresh refresh;
    useSurfaceLayout(refresh, xrgb);
    ASSERT_TRUE(takeRepaint(refresh, page->shared)) << "the first refresh paints";
    ASSERT_TRUE(refresh.table);
    EXPECT_EQ(tablePixel(refresh, 15), 0xFFFFFFu);
    EXPECT_FALSE(takeRepaint(refresh, page->shared)) << "nothing changed";

    putPagePixel(*page, 3, 4, 9);
    EXPECT_TRUE(takeRepaint(refresh, page->shared)) << "a pixel changed";
    EXPECT_FALSE(takeRepaint(refresh, page->shared)) << "the change was taken";

    // Three different channel values expose a swapped order: this entry reads 0x010203 in the
    // first layout and 0xFF030201 in the second.
    page->shared.palette[9] = {1, 2, 3};
    EXPECT_TRUE(takeRepaint(refresh, page->shared)) << "the palette changed";
    EXPECT_EQ(tablePixel(refresh, 9), 0x010203u) << "the table follows the palette";
    EXPECT_FALSE(takeRepaint(refresh, page->shared));

    // Kept only to compare addresses; a rebuilt table with equal contents would not count as the
    // same one.
    const PixelPairTable* table = refresh.table.get();
    useSurfaceLayout(refresh, xrgb);
    EXPECT_TRUE(takeRepaint(refresh, page->shared)) << "a new mode repaints";
    EXPECT_EQ(refresh.table.get(), table) << "the same layout keeps its table";

    useSurfaceLayout(refresh, xbgr);
    EXPECT_TRUE(takeRepaint(refresh, page->shared)) << "a new layout repaints";
    EXPECT_EQ(tablePixel(refresh, 9), 0xFF030201u) << "with a table for the layout";

    refresh.redrawNeeded = true;
    EXPECT_TRUE(takeRepaint(refresh, page->shared)) << "a redraw was asked for";
    EXPECT_FALSE(takeRepaint(refresh, page->shared));
}

TEST(PageRefresh, StartsOnlyWhileThePageStaysAndThenShowsItsHeight) {
    auto console = std::make_unique<ScreenPage>();
    ControlFlags flags;
    ControlRequests control{flags};
    ControlAnswers answers{flags};
    MachineServices services = stillServices(0);
    services.sleepMilliseconds = [](unsigned) { std::this_thread::yield(); };
    EXPECT_EQ(startRefresh(control, console->shared), textScreenHeight);

    control.attachRefresher();
    std::atomic<bool> replaced{false};
    std::thread logic([&] {
        answers.replacePage(services, [&] {
            // The height is stored before the flag, so whoever sees the flag set also sees the new
            // height.
            console->shared.height.store(screenHeight);
            replaced.store(true);
        });
    });
    // Without this wait the loop below could start a refresh before the other thread had asked for
    // anything, ending with no refusal and the old height.
    while (!control.pageReplacementPending()) {
        std::this_thread::yield();
    }
    // The refresh does not start while the logic waits to replace the page, and saying so is
    // the acknowledgement the logic waits for: the first refresh that starts again comes after
    // the replacement, and shows the new page's height.
    int refused = 0;
    std::optional<int> height;
    // An empty optional means the refresh was refused; a height ends the loop.
    while (!(height = startRefresh(control, console->shared))) {
        ++refused;
        std::this_thread::yield();
    }
    // The exact count depends on thread scheduling, so only one refusal is required. A fatal
    // assertion here would return before the join, and destroying a joinable thread ends the
    // program.
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(replaced.load());
    EXPECT_EQ(height, screenHeight);
    logic.join();
}

} // namespace
