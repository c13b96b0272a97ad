#pragma once
// The rules for a typed number: which entries (finished or not) are acceptable, and the
// single-precision value of an acceptable one.

#include <string_view>

struct EntryCheck {
    bool valid = false;
    float value = 0.0f; // meaningful only when valid
};

EntryCheck checkEntry(std::string_view entry);
