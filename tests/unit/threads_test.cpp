// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The logic on a thread of its own against a refreshing reader and a key writer, as in the
// real program: the sharing a sanitizer build must find free of races. The logic runs paced,
// and the pace changes under it.

#include "console/numbers.h"
#include "frontend/key_decision.h"
#include "frontend/key_dispatch.h"
#include "frontend/page_refresh.h"
#include "generator/climate_program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(Threads, LogicRunsBesideARefreshAndAKeyWriterAndStops) {
    auto console = std::make_unique<Console>();
    console->services = stillServices(43200000);
    console->services.sleepMilliseconds = [](unsigned ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    console->services.waitForKey = [] { std::this_thread::sleep_for(1ms); };
    console->services.tickMilliseconds = [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    };
    Console& c = *console;
    ControlRequests requests{c.flags};
    requests.attachRefresher();

    // The window's side, through the functions the window itself calls: the refresh pass's
    // decisions (stay away while the page is replaced, its height, whether to paint) carried
    // out on a plain buffer, and the event pass's acknowledgement at its start.
    std::atomic<bool> windowOpen{true};
    std::atomic<long> refreshes{0};
    std::thread refresher([&] {
        PageRefresh refresh;
        useSurfaceLayout(refresh, ChannelLayout{16, 8, 0, 0xFF000000});
        std::vector<uint32_t> surface(screenWidth * screenHeight);
        while (windowOpen.load()) {
            if (const std::optional<int> height = startRefresh(requests, c.page.shared)) {
                if (takeRepaint(refresh, c.page.shared)) {
                    convertPage(c.page.shared, *height, *refresh.table, surface.data(),
                                screenWidth * 4);
                    ++refreshes;
                }
            }
            std::this_thread::sleep_for(1ms);
            requests.refreshMayRun();
            std::this_thread::sleep_for(1ms);
        }
    });

    int status = -1;
    std::thread logic([&] { status = c.answers.runLogic([&] { runClimateProgram(c); }); });

    // The keyboard, as the window's key handling dispatches a press: the five answers, then
    // map switches, a pause and a flood. None of these is the window's own to carry out.
    const auto press = [&](const KeyEvent& event) {
        const KeyEffect effect = decideKey(event, false, requests.suspended());
        if (const auto* program = std::get_if<ProgramKey>(&effect)) {
            giveToProgram(requests, c.keys, *program);
        } else if (const auto* pace = std::get_if<PaceKey>(&effect)) {
            changePace(requests, *pace);
        }
        EXPECT_FALSE(std::holds_alternative<WindowKey>(effect))
            << "unexpected effect for the window " << static_cast<int>(std::get<WindowKey>(effect));
    };
    const auto character = [](char key) {
        KeyEvent event;
        event.name = key == '\r' ? KeyName::enter : KeyName::printable;
        event.base = key == '\r' ? 0 : key;
        event.character = static_cast<uint8_t>(key);
        return event;
    };
    // The ten keys of the answers fit the queue's fifteen slots however slow the logic is.
    const auto type = [&](const std::string& keys) {
        for (char key : keys) {
            press(character(key));
        }
    };
    // The pace keys at the questions: the map starts at 1,000 steps a second.
    KeyEvent ctrlF11;
    ctrlF11.name = KeyName::f11;
    ctrlF11.ctrl = true;
    KeyEvent ctrlF12 = ctrlF11;
    ctrlF12.name = KeyName::f12;
    for (int i = 0; i < 3; ++i) {
        press(ctrlF11);
    }
    type("7\r0\r1\r1\r1\r");
    std::this_thread::sleep_for(50ms);
    type("a");
    std::this_thread::sleep_for(30ms);
    KeyEvent pause;
    pause.name = KeyName::pause;
    press(pause);
    std::this_thread::sleep_for(20ms);
    press(character('x')); // ends the pause and is swallowed
    for (int i = 0; i < 40; ++i) {
        press(character(i % 2 ? 't' : 'a'));
        press(i % 3 ? ctrlF11 : ctrlF12);
    }
    // Under a sanitizer on a loaded machine the land takes its time: wait for the map's first
    // box (pixels are atomics, so reading them here is no race) rather than a fixed while.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (pagePixel(c.page, 11, 11) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }

    ControlRequests(c.flags).requestStop();
    logic.join();
    windowOpen.store(false);
    refresher.join();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ControlRequests(c.flags).logicFinished());
    EXPECT_EQ(c.page.shared.height.load(), screenHeight);
    EXPECT_GT(refreshes.load(), 1);
    // The map got going: the box of the first cell is painted (no band is black).
    EXPECT_NE(pagePixel(c.page, 11, 11), 0);
}

} // namespace
