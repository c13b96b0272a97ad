#pragma once
// The rules for a typed number: which entries (finished or not) are acceptable, and the
// single-precision value of an acceptable one.
//
// The check reads the entry the way the keyboard builds it, one character at a time, and
// applies every limit after each character. An accepted entry therefore has only accepted
// prefixes, so removing characters from its end always leaves an entry with a value.

#include <cstdint>
#include <string_view>

struct EntryCheck {
    bool valid = false;
    float value = 0.0f; // meaningful only when valid; always finite
};

EntryCheck checkEntry(std::string_view entry);

// The single-precision value nearest to a whole number, ties to even.
float nearestFloat(uint64_t value);
