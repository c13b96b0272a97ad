// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/request_mailboxes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The window's side, polling as its event passes do, answering the first question it sees.
std::thread windowAnswering(YesNoMailbox& mailbox, bool yes, YesNoQuestion& seen) {
    return std::thread([&mailbox, yes, &seen] {
        for (;;) {
            if (const auto question = takeQuestion(mailbox)) {
                seen = *question;
                answerQuestion(mailbox, yes);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

TEST(YesNoMailbox, TheLogicWaitsForTheWindowsAnswer) {
    for (const bool yes : {true, false}) {
        YesNoMailbox mailbox;
        YesNoQuestion seen;
        std::thread window = windowAnswering(mailbox, yes, seen);
        const bool answer =
            askThroughWindow(mailbox, "Unhandled Error #9", "Line:1234\nSubscript out of range");
        window.join();
        EXPECT_EQ(answer, yes);
        EXPECT_EQ(seen.title, "Unhandled Error #9");
        EXPECT_EQ(seen.text, "Line:1234\nSubscript out of range");
        EXPECT_FALSE(takeQuestion(mailbox)) << "an answered question is not shown again";
    }
}

TEST(YesNoMailbox, AnAnswerWithoutAQuestionIsNotKeptForTheNextOne) {
    YesNoMailbox mailbox;
    answerQuestion(mailbox, false); // e.g. the window releasing a logic that asked nothing
    EXPECT_FALSE(takeQuestion(mailbox));
    YesNoQuestion seen;
    std::thread window = windowAnswering(mailbox, true, seen);
    EXPECT_TRUE(askThroughWindow(mailbox, "t", "x"));
    window.join();
}

TEST(YesNoMailbox, SecondQuestionAfterTheFirst) {
    YesNoMailbox mailbox;
    for (const char* title : {"first", "second", "third"}) {
        const bool yes = title[0] != 's';
        YesNoQuestion seen;
        std::thread window = windowAnswering(mailbox, yes, seen);
        EXPECT_EQ(askThroughWindow(mailbox, title, ""), yes);
        window.join();
        EXPECT_EQ(seen.title, title);
    }
}

TEST(ToneMailbox, TheLogicWaitsUntilTheWindowHasStartedTheTone) {
    ToneMailbox mailbox;
    ToneRequest seen{0, 0};
    std::thread window([&] {
        for (;;) {
            if (const auto request = takeToneRequest(mailbox)) {
                seen = *request;
                confirmToneStarted(mailbox);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    requestTone(mailbox, 783.99, 0.2);
    window.join();
    EXPECT_DOUBLE_EQ(seen.hertz, 783.99);
    EXPECT_DOUBLE_EQ(seen.seconds, 0.2);
    EXPECT_FALSE(takeToneRequest(mailbox));
}

// One thread for both sides, as in the browser: the logic's wait is where the window runs.
TEST(WindowWait, OnOneThreadTheWindowAnswersInsideTheLogicsWait) {
    for (const bool yes : {true, false}) {
        YesNoMailbox mailbox;
        int waits = 0;
        YesNoQuestion seen;
        const bool answer = askThroughWindow(mailbox, "Unhandled Error #5", "x", [&] {
            // The first look finds the question unanswered; the window answers on the third.
            if (++waits == 3) {
                seen = takeQuestion(mailbox).value();
                answerQuestion(mailbox, yes);
            }
        });
        EXPECT_EQ(answer, yes);
        EXPECT_EQ(waits, 3);
        EXPECT_EQ(seen.title, "Unhandled Error #5");
        EXPECT_FALSE(takeQuestion(mailbox));
    }

    ToneMailbox tone;
    int waits = 0;
    requestTone(tone, 783.99, 0.2, [&] {
        ++waits;
        if (const auto request = takeToneRequest(tone)) {
            EXPECT_DOUBLE_EQ(request->hertz, 783.99);
            confirmToneStarted(tone);
        }
    });
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(takeToneRequest(tone));
}

TEST(ToneGenerator, PlaysThePitchForItsLengthThenSilence) {
    constexpr int rate = 22050;
    ToneGenerator generator;
    startTone(generator, 783.99, 0.2, rate);
    std::vector<int16_t> samples(rate / 2, 1);
    // In device-sized pieces, as the callback asks for them.
    for (size_t at = 0; at < samples.size(); at += 512) {
        fillTone(generator, samples.data() + at,
                 static_cast<int>(std::min<size_t>(512, samples.size() - at)));
    }
    const int length = static_cast<int>(std::lround(0.2 * rate));
    int rising = 0;
    int16_t loudest = 0;
    for (int i = 1; i < length; ++i) {
        rising += samples[i - 1] < 0 && samples[i] >= 0;
        loudest = std::max<int16_t>(loudest, samples[i]);
    }
    EXPECT_NEAR(rising, 783.99 * 0.2, 1.0); // about 157 cycles in 0.2 s
    EXPECT_GT(loudest, 4000);
    for (size_t i = length; i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], 0) << "sample " << i << " after the tone";
    }
}

} // namespace
