// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Staged files on POSIX systems: the place's folder stays open, so that the staged name is
// created, renamed and removed relative to it. Its name is short and the path is never
// repeated, so it fits wherever the place's own name fits.
#include "staged_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace {

// What the signal handler removes: a folder and a staged name in it, in memory written before
// the table is published and left alone until it is withdrawn.
struct Removal {
    int folder;
    char name[16];
};
std::atomic<size_t> removalCount{0};
std::atomic<const Removal*> removals{nullptr};

extern "C" void removeStagedAndEnd(int signal) {
    // Only async-signal-safe calls: unlinkat and _exit.
    const size_t count = removalCount.load();
    const Removal* table = removals.load();
    for (size_t i = 0; table != nullptr && i < count; ++i) {
        ::unlinkat(table[i].folder, table[i].name, 0);
    }
    ::_exit(128 + signal);
}

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : stopSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

void withdrawRemovals() {
    removalCount.store(0);
    delete[] removals.exchange(nullptr);
}

// "dir/name" -> "dir", "name"; "name" -> ".", "name".
std::pair<std::string, std::string> splitPlace(const std::string& place) {
    const size_t slash = place.rfind('/');
    if (slash == std::string::npos) {
        return {".", place};
    }
    return {slash == 0 ? "/" : place.substr(0, slash), place.substr(slash + 1)};
}

std::string stagedName(std::minstd_rand& random) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".~";
    for (int i = 0; i < 6; ++i) {
        name += letters[random() % (sizeof letters - 1)];
    }
    return name;
}

bool removeStaged(StagedFile& file) {
    if (file.descriptor >= 0) {
        ::close(file.descriptor);
        file.descriptor = -1;
    }
    if (!file.staged.empty()) {
        ::unlinkat(file.folder, file.staged.c_str(), 0);
    }
    if (file.folder >= 0) {
        ::close(file.folder);
        file.folder = -1;
    }
    return false;
}

// Flushes the staged file, closes it and renames it over its place; says so when it cannot.
bool putInPlace(StagedFile& file) {
    const std::string base = splitPlace(file.place).second;
    const int descriptor = file.descriptor;
    file.descriptor = -1;
    const bool flushed = ::fsync(descriptor) == 0;
    const int flushError = errno;
    const bool closed = ::close(descriptor) == 0 && flushed;
    if (!closed || ::renameat(file.folder, file.staged.c_str(), file.folder, base.c_str()) != 0) {
        std::fprintf(stderr, "climate-snapshot: cannot replace '%s': %s\n", file.place.c_str(),
                     // NOLINTNEXTLINE(concurrency-mt-unsafe): climate-snapshot has one thread
                     std::strerror(flushed ? errno : flushError));
        return false;
    }
    file.staged.clear();
    return true;
}

} // namespace

bool openStaged(StagedFile& file, const std::string& place) {
    file = StagedFile{place, "", -1, -1, false};
    const auto [folderName, base] = splitPlace(place);
    if (base.empty()) {
        errno = EISDIR;
        return false;
    }
    file.folder = ::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file.folder < 0) {
        return false;
    }
    struct stat status {};
    if (::fstatat(file.folder, base.c_str(), &status, 0) == 0) {
        if (!S_ISREG(status.st_mode)) {
            ::close(file.folder);
            file.folder = -1;
            file.descriptor = ::open(place.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            return file.descriptor >= 0;
        }
        file.keepMode = true;
    } else if (errno != ENOENT) {
        const int error = errno;
        removeStaged(file);
        errno = error;
        return false;
    }
    // A new file gets the permissions any new file gets (the umask's); a replaced one its own.
    std::minstd_rand random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    for (int attempt = 0; attempt < 100 && file.descriptor < 0; ++attempt) {
        std::string name = stagedName(random);
        file.descriptor =
            ::openat(file.folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.descriptor >= 0) {
            file.staged = std::move(name);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (file.descriptor >= 0 && file.keepMode &&
        ::fchmod(file.descriptor, status.st_mode & 07777) != 0) {
        const int error = errno;
        removeStaged(file);
        errno = error;
        return false;
    }
    if (file.descriptor < 0) {
        const int error = errno;
        removeStaged(file);
        errno = error;
        return false;
    }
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

bool finishStaged(std::vector<StagedFile>& files, bool keep) {
    // A stop signal that comes now waits until every file is in place or removed.
    const sigset_t stop = stopSignalSet();
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &stop, &before);
    for (StagedFile& file : files) {
        if (file.staged.empty()) {
            if (file.descriptor >= 0 && ::close(file.descriptor) != 0 && keep) {
                std::fprintf(stderr, "climate-snapshot: cannot write '%s': %s\n",
                             // NOLINTNEXTLINE(concurrency-mt-unsafe): one thread
                             file.place.c_str(), std::strerror(errno));
                keep = false;
            }
            file.descriptor = -1;
            continue;
        }
        if (keep) {
            keep = putInPlace(file);
        }
        if (!file.staged.empty()) {
            removeStaged(file);
        }
    }
    // The renames themselves on the disk: each folder flushed.
    for (StagedFile& file : files) {
        if (file.folder >= 0) {
            ::fsync(file.folder);
            ::close(file.folder);
            file.folder = -1;
        }
    }
    withdrawRemovals();
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return keep;
}

void removeOnStopSignal(const std::vector<StagedFile>& files) {
    auto table = std::make_unique<Removal[]>(files.size());
    size_t count = 0;
    for (const StagedFile& file : files) {
        if (!file.staged.empty() && file.staged.size() < sizeof table[0].name) {
            table[count].folder = file.folder;
            std::memcpy(table[count].name, file.staged.c_str(), file.staged.size() + 1);
            ++count;
        }
    }
    withdrawRemovals();
    removals.store(table.release());
    removalCount.store(count);
    struct sigaction action {};
    action.sa_handler = removeStagedAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : stopSignals) {
        sigaddset(&action.sa_mask, signal); // one handler at a time
    }
    for (const int signal : stopSignals) {
        struct sigaction old {};
        ::sigaction(signal, nullptr, &old);
        if (old.sa_handler != SIG_IGN) { // ignored by whoever started us: stays ignored
            ::sigaction(signal, &action, nullptr);
        }
    }
}
