// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Output files written under a fresh temporary name beside their place and put in place only
// once everything is written, so that a failure leaves no half-written file and a reader never
// sees one. A place that is not a regular file (a terminal, a pipe, /dev/stdout) is written to
// directly.

#include <cstdint>
#include <string>
#include <vector>

struct StagedFile {
    std::string place;
    std::string temporary; // empty when the place is written directly
    int descriptor = -1;   // open between openStaged and closeStaged
};

// Opens the file to write the place through; false, with errno set, when it cannot.
bool openStaged(StagedFile& file, const std::string& place);
// Writes all of `bytes` (none is a failure: an output is never empty); false, with errno set,
// when the system takes fewer.
bool writeStaged(const StagedFile& file, const uint8_t* bytes, size_t length);
// Closes the descriptor; false, with errno set, when what was written may be lost.
bool closeStaged(StagedFile& file);
// With `keep`, puts every temporary file in its place, with the permissions a new file gets;
// otherwise, or once one cannot be put in place, removes the rest. Says on standard error
// which place could not be replaced; true when all were.
bool finishStaged(std::vector<StagedFile>& files, bool keep);
