// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The checks both fuzz targets make: a failed one names itself and the entry it failed on,
// then aborts so that libFuzzer keeps the input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

[[noreturn]] inline void failCheck(const char* target, const char* what, std::string_view entry) {
    std::fprintf(stderr, "%s: %s (entry \"", target, what);
    for (unsigned char c : entry) {
        std::fprintf(stderr, c >= 32 && c < 127 ? "%c" : "\\x%02x", c);
    }
    std::fprintf(stderr, "\")\n");
    std::abort();
}

// FUZZ_TARGET names the target in the message; each target defines it before use.
#define CHECK(condition, entry)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            failCheck(FUZZ_TARGET, #condition, entry);                                             \
        }                                                                                          \
    } while (false)

// Values compare by their bits: the console's value must be the reference's exactly.
inline uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
