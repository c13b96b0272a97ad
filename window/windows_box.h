// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Windows' own message boxes: the run-time error report's Yes/No question, which the system
// expects in the system's box rather than in the window, and a start failure's line when there
// is no standard error to read it on (a program started from the desktop has none).

#include <atomic>
#include <string>

struct SystemBox {
    // The thread waiting in the Yes/No box, 0 while none waits.
    std::atomic<unsigned long> waitingThread{0};
};

// Shows the system-modal Yes/No box on the calling thread and waits for the answer; true is Yes.
bool askSystemBox(SystemBox& box, const std::string& title, const std::string& text);
// From another thread: answers a waiting box Yes, as the window does its own box after a close.
// A box that is about to open is not reached; call again until the asking thread has gone on.
void answerSystemBoxYes(const SystemBox& box);

// Whether standard error leads anywhere: a console, a file or a pipe.
bool standardErrorAttached();
// Shows a start failure's line in a message box of its own, and waits until it is closed.
void showStartFailureBox(const std::string& line);
