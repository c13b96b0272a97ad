// The logic on a thread of its own against a refreshing reader and a key writer, as in the
// real program: the sharing a sanitizer build must find free of races.

#include "console/numbers.h"
#include "generator/climate_program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(Threads, LogicRunsBesideARefreshAndAKeyWriterAndStops) {
    auto console = std::make_unique<Console>();
    console->platform = stillPlatform(43200000);
    console->platform.sleepMilliseconds = [](unsigned ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    console->platform.waitForKey = [] { std::this_thread::sleep_for(1ms); };
    Console& c = *console;
    c.control.refresherPresent.store(true);

    // The window's side: refreshes that read every pixel when the page changed, and honour
    // the pause around the page switch.
    std::atomic<bool> windowOpen{true};
    std::atomic<long> refreshes{0};
    std::atomic<uint64_t> seen{0};
    std::thread refresher([&] {
        while (windowOpen.load()) {
            if (c.control.refreshPauseRequested.load()) {
                c.control.refreshPaused.store(true);
            } else if (c.page.changed.exchange(false, std::memory_order_acquire)) {
                uint64_t sum = 0;
                const int words = c.page.height.load() * wordsPerRow;
                for (int i = 0; i < words; ++i) {
                    sum += pageWord(c.page, i);
                }
                for (const Rgb& colour : c.page.palette) {
                    sum += colour.red;
                }
                seen.store(sum);
                ++refreshes;
            }
            std::this_thread::sleep_for(1ms);
        }
    });

    int status = -1;
    std::thread logic([&] { status = runLogic(c, [&] { runClimateProgram(c); }); });

    // The keyboard: the five answers, then map switches, a pause and a flood.
    const auto type = [&](const std::string& keys) {
        for (char key : keys) {
            while (!storeKey(c.keys, KeyPress{static_cast<uint8_t>(key), 0})) {
                std::this_thread::sleep_for(1ms);
            }
        }
    };
    type("7\r0\r1\r1\r1\r");
    std::this_thread::sleep_for(50ms);
    type("a");
    std::this_thread::sleep_for(30ms);
    c.control.suspendRequested.store(true);
    c.control.stepEndRequested.store(true);
    std::this_thread::sleep_for(20ms);
    c.control.suspendRequested.store(false);
    for (int i = 0; i < 40; ++i) {
        storeKey(c.keys, KeyPress{static_cast<uint8_t>(i % 2 ? 't' : 'a'), 0});
    }
    std::this_thread::sleep_for(50ms);

    requestStop(c.control);
    logic.join();
    windowOpen.store(false);
    refresher.join();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(c.control.logicFinished.load());
    EXPECT_EQ(c.page.height.load(), screenHeight);
    EXPECT_GT(refreshes.load(), 1);
    // The map got going: the box of the first cell is painted (no band is black).
    EXPECT_NE(pagePixel(c.page, 11, 11), 0);
}

} // namespace
