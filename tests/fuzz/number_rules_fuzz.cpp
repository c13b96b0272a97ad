// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The number entry rules alone, without a page: fast enough to try tens of thousands of
// inputs a second, where the page-level target tries hundreds.
//
// Input: any bytes. Read as one text, every prefix must be accepted exactly when the reference
// accepts it and every prefix before it, with the reference's value. Read as keys (each byte a
// key's character code, as readNumber receives it), an entry driven by the console's own key
// handling must always be what a model of the keys built from the reference holds, with its
// value, until Enter returns that value and the next entry begins.

#include "console/number_entry.h"
#include "entry_reference.h"
#include "fuzz_check.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#define FUZZ_TARGET "number-rules-fuzz"

namespace {

void checkValue(std::string_view entry, float value) {
    CHECK(std::isfinite(value), entry);
    CHECK(bitsOf(value) == bitsOf(referenceValue(entry)), entry);
}

// Every prefix of the text as an entry. Once one is refused, every longer one is too.
void checkPrefixes(std::string_view text) {
    bool acceptable = true; // the empty entry
    for (size_t length = 0; length <= text.size(); ++length) {
        const std::string_view prefix = text.substr(0, length);
        acceptable = acceptable && formAllowed(prefix);
        const EntryCheck check = checkEntry(prefix);
        CHECK(check.valid == acceptable, prefix);
        if (acceptable) {
            checkValue(prefix, check.value);
        }
    }
}

// What the keys must make of the entry, worked out from the reference alone.
struct Model {
    std::string entry;

    void type(char c) {
        if (entry.size() >= 255) {
            return;
        }
        // The entry is acceptable, so the longer one is when its whole form is.
        entry += c;
        if (!formAllowed(entry)) {
            entry.pop_back();
        }
    }

    // False on Enter.
    bool press(uint8_t code) {
        switch (code) {
        case 13:
            return false;
        case 8:
            if (!entry.empty()) {
                entry.pop_back();
            }
            break;
        case 9:
            for (size_t blanks = 8 - entry.size() % 8; blanks > 0; --blanks) {
                type(' ');
            }
            break;
        case 7:
        case 10:
        case 11:
        case 12:
        case 28:
        case 29:
        case 30:
        case 31:
            break;
        default:
            type(static_cast<char>(code));
            break;
        }
        return true;
    }
};

// One key as readNumber handles it, without the page; false on Enter.
bool pressKey(NumberEntry& entry, uint8_t code) {
    switch (entryKeyOf(code)) {
    case EntryKey::enter:
        return false;
    case EntryKey::erase:
        eraseEntryCharacter(entry);
        break;
    case EntryKey::tab:
        for (size_t blanks = tabBlanks(entry); blanks > 0; --blanks) {
            typeEntryCharacter(entry, ' ');
        }
        break;
    case EntryKey::bell:
    case EntryKey::ignored:
        break;
    case EntryKey::character:
        typeEntryCharacter(entry, static_cast<char>(code));
        break;
    }
    return true;
}

void checkKeys(std::string_view keys) {
    NumberEntry entry;
    Model model;
    std::string valued; // the text whose reference value `wanted` is
    float wanted = 0.0f;
    for (unsigned char code : keys) {
        const bool goesOn = pressKey(entry, code);
        CHECK(model.press(code) == goesOn, entry.text);
        CHECK(entry.text == model.entry, entry.text);
        if (entry.text != valued) {
            valued = entry.text;
            wanted = referenceValue(valued);
        }
        // Enter returns this value, the one of the entry as it stands.
        CHECK(std::isfinite(entry.value), entry.text);
        CHECK(bitsOf(entry.value) == bitsOf(wanted), entry.text);
        if (!goesOn) {
            entry = NumberEntry{};
            model = Model{};
            valued.clear();
            wanted = 0.0f;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkPrefixes(bytes);
    checkKeys(bytes);
    return 0;
}
