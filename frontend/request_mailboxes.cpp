// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "request_mailboxes.h"

#include "operating_system.h"

namespace {

// Waits while the mailbox holds `waiting`; gives the state that ended the wait.
int waitWhile(const std::atomic<int>& state, int waiting, const WindowWait& wait) {
    int seen = state.load(std::memory_order_acquire);
    // The state is read again after either kind of wait, so a wait that returns early does no
    // harm.
    while (seen == waiting) {
        if (wait) {
            wait();
        } else {
            waitForChange(state, seen);
        }
        seen = state.load(std::memory_order_acquire);
    }
    return seen;
}

} // namespace

// The slot holds one question and its strings have no lock, so a second question must not be
// posted until this call has returned.
bool askThroughWindow(YesNoMailbox& mailbox, const std::string& title, const std::string& text,
                      const WindowWait& wait) {
    mailbox.title = title;
    mailbox.text = text;
    // The release store comes after both strings, so a window that sees `asked` with its acquire
    // load also sees the complete texts.
    mailbox.state.store(YesNoMailbox::asked, std::memory_order_release);
    const int state = waitWhile(mailbox.state, YesNoMailbox::asked, wait);
    // The answer is already copied into `state`, and idle publishes no data, so relaxed order is
    // enough.
    mailbox.state.store(YesNoMailbox::idle, std::memory_order_relaxed);
    return state == YesNoMailbox::answeredYes;
}

// Copies the texts and leaves the state at `asked`, so repeated calls return the same question
// until answerQuestion runs.
std::optional<YesNoQuestion> takeQuestion(const YesNoMailbox& mailbox) {
    if (mailbox.state.load(std::memory_order_acquire) != YesNoMailbox::asked) {
        return std::nullopt;
    }
    return YesNoQuestion{mailbox.title, mailbox.text};
}

void answerQuestion(YesNoMailbox& mailbox, bool yes) {
    int expected = YesNoMailbox::asked;
    // Only `asked` can turn into an answer; a second answer, or one to an idle mailbox, fails the
    // exchange and wakes nobody.
    if (mailbox.state.compare_exchange_strong(
            expected, yes ? YesNoMailbox::answeredYes : YesNoMailbox::answeredNo,
            std::memory_order_release, std::memory_order_relaxed)) {
        mailbox.state.notify_all();
    }
}

void requestTone(ToneMailbox& mailbox, double hertz, double seconds, const WindowWait& wait) {
    // Both values can be stored relaxed because the release store of `requested` below publishes
    // them together.
    mailbox.hertz.store(hertz, std::memory_order_relaxed);
    mailbox.seconds.store(seconds, std::memory_order_relaxed);
    mailbox.state.store(ToneMailbox::requested, std::memory_order_release);
    // The returned state is not needed: leaving `requested` is the whole signal.
    waitWhile(mailbox.state, ToneMailbox::requested, wait);
    mailbox.state.store(ToneMailbox::idle, std::memory_order_relaxed);
}

std::optional<ToneRequest> takeToneRequest(const ToneMailbox& mailbox) {
    if (mailbox.state.load(std::memory_order_acquire) != ToneMailbox::requested) {
        return std::nullopt;
    }
    return ToneRequest{mailbox.hertz.load(std::memory_order_relaxed),
                       mailbox.seconds.load(std::memory_order_relaxed)};
}

void confirmToneStarted(ToneMailbox& mailbox) {
    int expected = ToneMailbox::requested;
    // The exchange keeps a repeated confirmation from overwriting the idle state that requestTone
    // has restored.
    if (mailbox.state.compare_exchange_strong(
            expected, ToneMailbox::started, std::memory_order_release, std::memory_order_relaxed)) {
        mailbox.state.notify_all();
    }
}
