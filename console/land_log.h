// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What fixes a run's land, noted by the logic as it goes so that the window can read it at any
// moment: the clock reading the random generator was seeded from, and every key the questions
// read. One writer (the logic), any number of readers: a key is stored before the count that
// shows it is published with release order.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

// More keys than anyone types at five questions; what comes beyond them is not noted, and the
// log says so.
constexpr uint32_t landLogKeys = 4096;

struct LandLog {
    std::atomic<bool> seeded{false};
    std::atomic<float> seedReading{0.0f};
    std::array<std::atomic<uint8_t>, landLogKeys> keys{};
    std::atomic<uint32_t> keyCount{0}; // may pass landLogKeys: keys were lost
};

// Writer side.
inline void noteSeedReading(LandLog& log, float reading) {
    log.seedReading.store(reading, std::memory_order_relaxed);
    log.seeded.store(true, std::memory_order_release);
}
inline void noteQuestionKey(LandLog& log, uint8_t key) {
    const uint32_t count = log.keyCount.load(std::memory_order_relaxed);
    if (count < landLogKeys) {
        log.keys[count].store(key, std::memory_order_relaxed);
    }
    log.keyCount.store(count + 1, std::memory_order_release);
}

// Reader side: what the log holds now.
struct LandNotes {
    std::optional<float> seedReading; // none before the seeding
    std::string keys;
    bool keysLost = false; // more keys were read than the log holds
};
inline LandNotes readLandLog(const LandLog& log) {
    LandNotes notes;
    if (log.seeded.load(std::memory_order_acquire)) {
        notes.seedReading = log.seedReading.load(std::memory_order_relaxed);
    }
    const uint32_t count = log.keyCount.load(std::memory_order_acquire);
    notes.keysLost = count > landLogKeys;
    for (uint32_t i = 0; i < count && i < landLogKeys; ++i) {
        notes.keys += static_cast<char>(log.keys[i].load(std::memory_order_relaxed));
    }
    return notes;
}
