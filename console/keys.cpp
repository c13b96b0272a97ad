// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "keys.h"

namespace {
uint8_t nextSlot(uint8_t slot) {
    return static_cast<uint8_t>((slot + 1) % keyQueueSlots);
}
} // namespace

bool storeKey(KeyQueue& queue, KeyPress key) {
    const uint8_t tail = queue.tail.load(std::memory_order_relaxed);
    const uint8_t next = nextSlot(tail);
    // One slot stays empty, since equal head and tail mean an empty queue: with head 0 and tail
    // 15, next is 0 and the key is refused.
    if (next == queue.head.load(std::memory_order_acquire)) {
        return false;
    }
    // Character in the low byte, scan code in the high one, as takeKey splits them.
    queue.slots[tail].store(static_cast<uint16_t>(key.character | key.scanCode << 8),
                            std::memory_order_relaxed);
    queue.tail.store(next, std::memory_order_release);
    return true;
}
