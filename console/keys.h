// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The key queue: a ring of 16 slots between the window (the only writer of slots and tail) and
// the logic (the only reader, the only one to move the head). No lock: a slot is filled before
// the tail is published with release order, and read before the head is published.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

constexpr int keyQueueSlots = 16;

struct KeyPress {
    uint8_t character; // 0 for keys that have only an extended code
    uint8_t scanCode;
    bool operator==(const KeyPress&) const = default;
};

struct KeyQueue {
    std::array<std::atomic<uint16_t>, keyQueueSlots> slots{};
    std::atomic<uint8_t> head{0};
    std::atomic<uint8_t> tail{0};
};

// Writer side. Returns false, storing nothing, when 15 keys already wait.
bool storeKey(KeyQueue& queue, KeyPress key);

// Reader side. The oldest waiting key, if any; inline, as the display loop asks on every pass.
inline std::optional<KeyPress> takeKey(KeyQueue& queue) {
    const uint8_t head = queue.head.load(std::memory_order_relaxed);
    if (head == queue.tail.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    const uint16_t slot = queue.slots[head].load(std::memory_order_relaxed);
    queue.head.store(static_cast<uint8_t>((head + 1) % keyQueueSlots), std::memory_order_release);
    return KeyPress{static_cast<uint8_t>(slot & 0xFF), static_cast<uint8_t>(slot >> 8)};
}
