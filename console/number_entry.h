// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The rules for a typed number: which entries (finished or not) are acceptable, and the
// single-precision value of an acceptable one.
//
// The check reads the entry the way the keyboard builds it, one character at a time, and
// applies every limit after each character. An accepted entry therefore has only accepted
// prefixes, so removing characters from its end always leaves an entry with a value.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct EntryCheck {
    bool valid = false;
    float value = 0.0f; // meaningful only when valid; always finite
};

EntryCheck checkEntry(std::string_view entry);

// The single-precision value nearest to a whole number, ties to even.
float nearestFloat(uint64_t value);

// An entry as the keyboard builds it, without a screen: readNumber shows it, the fuzzer of the
// number rules drives it directly.
constexpr size_t maxEntryLength = 255;

struct NumberEntry {
    std::string text;   // always acceptable
    float value = 0.0f; // what Enter gives
};

// What a key's character code does to an entry.
enum class EntryKey { enter, erase, tab, bell, ignored, character };
EntryKey entryKeyOf(uint8_t code);

// A typed character is ignored when the entry is full, kept when the longer entry is
// acceptable, and refused otherwise, leaving the entry as it was.
enum class Typed { ignored, kept, refused };
Typed typeEntryCharacter(NumberEntry& entry, char character);

// Backspace: removes the last character, if there is one.
bool eraseEntryCharacter(NumberEntry& entry);

// Tab: how many blanks it feeds, as if typed, to bring the length to the next multiple of 8.
size_t tabBlanks(const NumberEntry& entry);
