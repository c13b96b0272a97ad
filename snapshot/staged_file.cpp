// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifndef O_BINARY
#define O_BINARY 0 // only Windows has a text mode, which would turn every 10 into 13 10
#endif

namespace {

bool isRegularOrMissing(const std::string& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) != 0 ? errno == ENOENT : S_ISREG(status.st_mode);
}

// File names are UTF-8 (on Windows the programs' manifest makes every narrow interface take
// them so); a path of char would be read in the C library's own locale there.
std::filesystem::path utf8Path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// Puts the written temporary file in the place of the final one, replacing what is there
// (std::rename refuses to replace a file on Windows), and says so when it cannot.
bool replaceFile(const std::string& temporary, const std::string& file) {
    std::error_code error;
    std::filesystem::rename(utf8Path(temporary), utf8Path(file), error);
    if (error) {
        std::fprintf(stderr, "climate-snapshot: cannot replace '%s': %s\n", file.c_str(),
                     error.message().c_str());
    }
    return !error;
}

} // namespace

bool openStaged(StagedFile& file, const std::string& place) {
    file = StagedFile{place, "", -1};
    if (!isRegularOrMissing(place)) {
        file.descriptor = ::open(place.c_str(), O_WRONLY | O_TRUNC | O_BINARY);
        return file.descriptor >= 0;
    }
    std::string temporary = place + ".XXXXXX";
    file.descriptor = ::mkstemp(temporary.data());
    if (file.descriptor < 0) {
        return false;
    }
    file.temporary = std::move(temporary);
    return true;
}

bool writeStaged(const StagedFile& file, const uint8_t* bytes, size_t length) {
    if (length == 0) {
        errno = EINVAL;
        return false;
    }
    size_t done = 0;
    while (done < length) {
        const ssize_t written = ::write(file.descriptor, bytes + done, length - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

bool closeStaged(StagedFile& file) {
    if (file.descriptor < 0) {
        return true;
    }
    const int descriptor = file.descriptor;
    file.descriptor = -1;
    return ::close(descriptor) == 0;
}

bool finishStaged(std::vector<StagedFile>& files, bool keep) {
    // mkstemp creates the file for its owner alone; the outputs get the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (StagedFile& file : files) {
        closeStaged(file);
        if (file.temporary.empty()) {
            continue;
        }
        if (keep) {
            ::chmod(file.temporary.c_str(), 0666 & ~mask);
            keep = replaceFile(file.temporary, file.place);
        }
        std::remove(file.temporary.c_str());
    }
    return keep;
}
