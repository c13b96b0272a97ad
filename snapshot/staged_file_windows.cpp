// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Staged files on Windows: the staged name is a short hidden name in the place's folder, so that
// the path is no longer than the place's own whenever that name is 8 characters or more. File
// names are UTF-8 (the programs' manifest makes every narrow interface take them so).
#include "staged_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// What the console's Ctrl+C (run in a thread of its own) removes: the staged files, closed
// first since Windows removes no open file.
struct Removal {
    int descriptor;
    // Borrowed from a string in removalNames, so the table must go before the names do.
    const char* name;
};
std::atomic<size_t> removalCount{0};
std::atomic<const Removal*> removals{nullptr};
std::vector<std::string>* removalNames = nullptr; // the names the table points into

extern "C" void removeStagedAndEnd(int signal) {
    // The count is read before the table, the reverse of the order in which removeOnStopSignal
    // stores them, so a nonzero count is not paired with a table still to be published.
    const size_t count = removalCount.load();
    const Removal* table = removals.load();
    for (size_t i = 0; table != nullptr && i < count; ++i) {
        _close(table[i].descriptor);
        _unlink(table[i].name);
    }
    _exit(128 + signal);
}

// Zeroes the count first, so that a handler starting afterwards finds nothing to remove, then
// frees the table and last the names it points into. Calling it with nothing published is
// harmless.
void withdrawRemovals() {
    removalCount.store(0);
    delete[] removals.exchange(nullptr);
    delete removalNames;
    removalNames = nullptr;
}

std::filesystem::path utf8Path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// A failed stat counts as missing only for ENOENT; after any other error openStaged tries the
// place directly.
bool isRegularOrMissing(const std::string& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) != 0 ? errno == ENOENT : S_ISREG(status.st_mode);
}

bool removeStaged(StagedFile& file) {
    if (file.descriptor >= 0) {
        _close(file.descriptor);
        file.descriptor = -1;
    }
    if (!file.staged.empty()) {
        _unlink(file.staged.c_str());
    }
    return false;
}

// Flushes before renaming, so the place never gets a name whose bytes are still unwritten. On
// failure `staged` stays set, which tells finishStaged to remove the file.
bool putInPlace(StagedFile& file) {
    const int descriptor = file.descriptor;
    // Forgotten before the close, so that removeStaged does not close the same number twice.
    file.descriptor = -1;
    const bool flushed = _commit(descriptor) == 0;
    // The close stands left of the &&, so it happens even when the flush failed.
    const bool closed = _close(descriptor) == 0 && flushed;
    std::error_code error;
    if (closed) {
        // Replaces what is there, as std::rename would not.
        std::filesystem::rename(utf8Path(file.staged), utf8Path(file.place), error);
    } else {
        error = std::error_code(errno, std::generic_category());
    }
    if (error) {
        std::fprintf(stderr, "climate-snapshot: cannot replace '%s': %s\n", file.place.c_str(),
                     error.message().c_str());
        return false;
    }
    file.staged.clear();
    return true;
}

} // namespace

bool openStaged(StagedFile& file, const std::string& place) {
    file = StagedFile{place, "", -1, -1, false};
    const size_t slash = place.find_last_of("/\\:");
    // With no separator, npos + 1 wraps to 0, so an empty place is refused here too, while "a.png"
    // passes.
    if (slash + 1 == place.size()) {
        errno = EISDIR;
        return false;
    }
    if (!isRegularOrMissing(place)) {
        file.descriptor = _open(place.c_str(), O_WRONLY | O_TRUNC | O_BINARY);
        return file.descriptor >= 0;
    }
    // Keeps the separator: "out/a.png" gives "out/", and "C:a.png" gives "C:".
    const std::string folder = slash == std::string::npos ? "" : place.substr(0, slash + 1);
    std::minstd_rand random(std::random_device{}());
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // O_EXCL makes a taken name fail with EEXIST, which only costs an attempt; another error would
    // meet every name, so it ends the loop.
    for (int attempt = 0; attempt < 100 && file.descriptor < 0; ++attempt) {
        std::string name = folder + ".~";
        for (int i = 0; i < 6; ++i) {
            // sizeof counts the closing zero byte, hence the - 1: 36 characters to pick from.
            name += letters[random() % (sizeof letters - 1)];
        }
        file.descriptor =
            _open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, _S_IREAD | _S_IWRITE);
        if (file.descriptor >= 0) {
            file.staged = std::move(name);
        } else if (errno != EEXIST) {
            break;
        }
    }
    return file.descriptor >= 0;
}

bool writeStaged(const StagedFile& file, const uint8_t* bytes, size_t length) {
    if (length == 0) {
        errno = EINVAL;
        return false;
    }
    size_t done = 0;
    while (done < length) {
        // _write returns an int, so a piece must stay within its range: 2.5 GiB goes out as 1, 1
        // and 0.5 GiB.
        const size_t chunk = std::min<size_t>(length - done, 1u << 30);
        const int written = _write(file.descriptor, bytes + done, static_cast<unsigned>(chunk));
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

bool finishStaged(std::vector<StagedFile>& files, bool keep) {
    // Ctrl+C from here on ends the program without touching the files.
    withdrawRemovals();
    for (StagedFile& file : files) {
        if (file.staged.empty()) {
            if (file.descriptor >= 0 && _close(file.descriptor) != 0 && keep) {
                std::fprintf(stderr, "climate-snapshot: cannot write '%s': %s\n",
                             file.place.c_str(), std::strerror(errno));
                keep = false;
            }
            file.descriptor = -1;
            continue;
        }
        // Once one file fails, keep stays false for the rest: if the second of three fails, the
        // first remains in place and the other two are removed.
        if (keep) {
            keep = putInPlace(file);
        }
        if (!file.staged.empty()) {
            removeStaged(file);
        }
    }
    return keep;
}

// Takes names and descriptors as they are now, so it belongs after the files are opened and before
// finishStaged.
void removeOnStopSignal(const std::vector<StagedFile>& files) {
    withdrawRemovals();
    auto names = std::make_unique<std::vector<std::string>>();
    auto table = std::make_unique<Removal[]>(files.size());
    // Without room for all names up front, push_back could move the strings and leave earlier
    // c_str() pointers dangling.
    names->reserve(files.size());
    size_t count = 0;
    for (const StagedFile& file : files) {
        if (!file.staged.empty()) {
            names->push_back(file.staged);
            table[count++] = Removal{file.descriptor, names->back().c_str()};
        }
    }
    removalNames = names.release();
    removals.store(table.release());
    removalCount.store(count);
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, removeStagedAndEnd);
    }
}
