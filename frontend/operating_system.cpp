// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "operating_system.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

// Counts a file as written only when both the write and the close succeed, since buffered bytes
// may fail only at the close.
std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = openFileForWriting(path);
    if (file == nullptr) {
        return std::error_code(errno, std::generic_category()).message();
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved before fclose, which may overwrite errno; the close's own error counts only if the
    // write succeeded.
    int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) {
        return {};
    }
    error = written ? errno : error;
    removeFile(path);
    return std::error_code(error != 0 ? error : EIO, std::generic_category()).message();
}
