// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Output files, each written under a short hidden name in its own folder and put in place only
// once everything is written and on the disk, so that a failure leaves no half-written file and
// a reader never sees one. A place that is not a regular file (a terminal, a pipe, /dev/stdout)
// is written to directly. One implementation per system: staged_file_posix.cpp and
// staged_file_windows.cpp.

#include <cstdint>
#include <string>
#include <vector>

struct StagedFile {
    std::string place;
    std::string staged;    // the name written, in the place's folder; empty when written directly
    int folder = -1;       // where the system can, the place's folder, open until finished
    int descriptor = -1;   // open until the file is finished
    bool keepMode = false; // the place existed: its permission bits are the staged file's
};

// Opens the file to write the place through; false, with errno set, when it cannot (its folder
// missing or not writable, the place a folder). Nothing is left open then.
bool openStaged(StagedFile& file, const std::string& place);
// Writes all of `bytes` (none is a failure: an output is never empty); false, with errno set,
// when the system takes fewer.
bool writeStaged(const StagedFile& file, const uint8_t* bytes, size_t length);
// With `keep`, flushes every staged file to the disk and puts it in its place, then flushes the
// folders; without, or once one cannot be put in place, removes the rest. Says on standard error
// which place could not be replaced; true when all were. No stop signal ends the program in the
// middle of it: one that comes meanwhile ends it after.
bool finishStaged(std::vector<StagedFile>& files, bool keep);

// From now until finishStaged, a stop signal (SIGINT, SIGTERM, SIGHUP) removes every staged
// file of `files` and ends the program with status 128 + the signal's number. The names are
// copied into a table the signal handler reads, the one record outside the program's own.
void removeOnStopSignal(const std::vector<StagedFile>& files);
