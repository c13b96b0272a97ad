// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/request_mailboxes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The window's side, polling as its event passes do, answering the first question it sees.
std::thread windowAnswering(YesNoMailbox& mailbox, bool yes, YesNoQuestion& seen) {
    // The thread holds mailbox and seen by reference, so both must outlive it, and each caller
    // joins before they leave scope. The loop ends only once a question has come, so a join with
    // no question asked would hang.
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
        // The window has to be running before the question is asked: askThroughWindow blocks this
        // thread until the answer comes, so nothing after it could start the thread that answers.
        std::thread window = windowAnswering(mailbox, yes, seen);
        const bool answer =
            askThroughWindow(mailbox, "Unhandled Error #9", "Line:1234\nSubscript out of range");
        // The join comes before seen is read, since it orders the window thread's write before the
        // checks below. A std::thread destroyed while still joinable would end the whole test
        // program.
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
    // The early answer was false and this one is true, so a leftover answer would show here as a
    // false result.
    EXPECT_TRUE(askThroughWindow(mailbox, "t", "x"));
    window.join();
}

TEST(YesNoMailbox, SecondQuestionAfterTheFirst) {
    YesNoMailbox mailbox;
    for (const char* title : {"first", "second", "third"}) {
        // Only "second" starts with 's', so the answers run true, false, true. Each differs from
        // the one before, and an answer left over from the previous round would fail the check.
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
                // The first two waits leave the question in the mailbox, so it must still be there
                // on the third; value() throws if it is not.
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
    // The request is already posted when the wait first runs, and confirming it there ends the
    // waiting without a second call.
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(takeToneRequest(tone));
}

} // namespace
