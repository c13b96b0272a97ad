// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Requests the logic thread hands to the window thread, which alone shows anything and opens
// the sound device: the Yes/No question of an error report and the bell's tone. Each is a
// one-slot mailbox; the logic posts and then waits, the window takes it up in its event pass.

#include <atomic>
#include <functional>
#include <optional>
#include <string>

struct YesNoMailbox {
    enum State : int { idle, asked, answeredYes, answeredNo };
    std::atomic<int> state{idle};
    // Written by the logic before it publishes `asked`; read by the window after it sees it.
    std::string title;
    std::string text;
};

struct YesNoQuestion {
    std::string title;
    std::string text;
};

// How the logic waits for the window. Empty: it blocks until the window's thread wakes it.
// Otherwise it looks again after each call, which must let the window run meanwhile (a front
// end where both run on one thread sleeps there, handing the thread to the window).
using WindowWait = std::function<void()>;

// Logic side: posts the question and waits until the window answers. True means Yes.
bool askThroughWindow(YesNoMailbox& mailbox, const std::string& title, const std::string& text,
                      const WindowWait& wait = {});
// Window side: the question waiting for an answer, if one was posted since the last answer.
std::optional<YesNoQuestion> takeQuestion(const YesNoMailbox& mailbox);
// Window side: answers the waiting question (nothing happens when none waits).
void answerQuestion(YesNoMailbox& mailbox, bool yes);

struct ToneMailbox {
    enum State : int { idle, requested, started };
    std::atomic<int> state{idle};
    std::atomic<double> hertz{0};
    std::atomic<double> seconds{0};
};

struct ToneRequest {
    double hertz;
    double seconds;
};

// Logic side: asks for the tone and waits until the window has started it (or found that
// there is no sound); the caller then waits out the tone's length on its own thread.
void requestTone(ToneMailbox& mailbox, double hertz, double seconds, const WindowWait& wait = {});
std::optional<ToneRequest> takeToneRequest(const ToneMailbox& mailbox);
void confirmToneStarted(ToneMailbox& mailbox);
