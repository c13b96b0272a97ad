// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "land_code.h"

#include <array>
#include <cmath>

namespace {

// Converts a run's clock tick and typed keys to text and back. Encoding writes the tick as a time
// of day and each accepted key as one letter; decoding undoes both through the same tables,
// checking version, clock and keys in that order and returning a message at the first fault. A run
// read from a log goes through the same tick rounding, so its code decodes to the same tick. The
// functions share only constants and keep no state between calls.
constexpr std::string_view prefix = "v1-";
constexpr int questionCount = 5;
constexpr char enterKey = 13;
// Keys that stand for themselves in a code, and the letters that stand for the others. The
// code stays within what a URL carries unchanged: letters, digits, '-', '.' and '_'.
constexpr std::string_view plainKeys = "0123456789.-abcdefABCDEFhHoO";
struct KeyLetter {
    char key;
    char letter;
};
// No letter here may also occur in plainKeys or twice in this table: keyOfLetter searches
// plainKeys first and then takes the first match, so a clash would decode to another key.
constexpr std::array<KeyLetter, 7> keyLetters{{
    {enterKey, '_'},
    {8, 'r'}, // Backspace: rub out
    {9, 't'}, // Tab
    {7, 'g'}, // Ctrl+G, the bell
    {'&', 'x'},
    {'+', 'p'},
    {'"', 'q'},
}};

// Returns 0 for a key that has no letter, which isQuestionKey and encodeLand both take to mean
// that no question accepts it.
char letterOfKey(uint8_t key) {
    if (plainKeys.find(static_cast<char>(key)) != std::string_view::npos && key != 0) {
        return static_cast<char>(key);
    }
    for (const KeyLetter& entry : keyLetters) {
        if (static_cast<uint8_t>(entry.key) == key) {
            return entry.letter;
        }
    }
    return 0;
}

// 0 for a letter that stands for no key.
char keyOfLetter(char letter) {
    if (plainKeys.find(letter) != std::string_view::npos) {
        return letter;
    }
    for (const KeyLetter& entry : keyLetters) {
        if (entry.letter == letter) {
            return entry.key;
        }
    }
    return 0;
}

// The reading as the clock shows it, in whole milliseconds since midnight.
uint32_t millisecondsOfTick(uint32_t tick) {
    return static_cast<uint32_t>(std::nearbyint(tick * 1000.0 / 18.2));
}

// The value must be below 100; the largest passed here is 24, the hours of the last tick.
std::string twoDigits(uint32_t value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// A part of a code, quoted for a message.
std::string shown(std::string_view code) {
    // Cuts long input at 40 characters and shows bytes outside printable ASCII as '?', so a
    // message stays short whatever was passed in.
    constexpr size_t most = 40;
    std::string text = "'";
    for (const char c : code.substr(0, most)) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 32 && byte < 127 ? c : '?';
    }
    return text + (code.size() > most ? "...'" : "'");
}

LandDecoding refused(std::string error) {
    LandDecoding decoding;
    decoding.error = std::move(error);
    return decoding;
}

} // namespace

uint32_t clockTickAt(uint32_t millisecondsSinceMidnight) {
    // As clockSeconds reads its milliseconds.
    const double seconds = millisecondsSinceMidnight / 1000.0;
    return static_cast<uint32_t>(std::nearbyint(seconds * 18.2));
}

// Ticks change halfway between their nominal times. For tick 1 the start is 27.47 - 2, cut to 25;
// the walk passes 26 and 27 (27 ms is 0.49 ticks) and stops at 28 (0.51 ticks).
uint32_t firstMillisecondOfTick(uint32_t tick) {
    if (tick == 0) {
        return 0;
    }
    // A tick lasts about 55 ms; start a little before where it should begin and walk on.
    auto ms = static_cast<uint32_t>(std::max(0.0, (tick - 0.5) * 1000.0 / 18.2 - 2.0));
    while (ms < 86399999u && clockTickAt(ms) < tick) {
        ++ms;
    }
    return ms;
}

// Near midnight neighbouring floats lie 1/128 s apart, about 0.14 ticks, so rounding to the
// nearest tick still recovers the one the reading came from.
uint32_t clockTickOf(float reading) {
    return static_cast<uint32_t>(std::nearbyint(static_cast<double>(reading) * 18.2));
}

bool isQuestionKey(uint8_t key) {
    return letterOfKey(key) != 0;
}

int answersIn(std::string_view keys) {
    int answers = 0;
    for (const char key : keys) {
        if (key == enterKey && answers < questionCount) {
            ++answers;
        }
    }
    return answers;
}

// Tick 1 with the keys 1, 2, Enter gives 55 ms and so "v1-000000055-12_". Rounding to a
// millisecond is harmless, as a tick lasts about 55 of them: 0.055 * 18.2 is 1.001, tick 1 again.
// The last tick gives 240000000.
std::string encodeLand(const LandRun& run) {
    const uint32_t ms = millisecondsOfTick(std::min(run.clockTick, lastClockTick));
    const uint32_t seconds = ms / 1000;
    std::string code(prefix);
    code += twoDigits(seconds / 3600) + twoDigits(seconds / 60 % 60) + twoDigits(seconds % 60);
    // Adding 1000 and dropping the first digit keeps leading zeros: 55 becomes 1055, then "055".
    code += std::to_string(1000 + ms % 1000).substr(1);
    code += '-';
    int answers = 0;
    for (const char key : run.keys) {
        const char letter = letterOfKey(static_cast<uint8_t>(key));
        if (letter == 0) {
            continue;
        }
        if (answers == questionCount) {
            break;
        }
        code += letter;
        answers += key == enterKey ? 1 : 0;
    }
    return code;
}

// Fewer than five answers, or no keys at all, still decode, as long as the dash after the clock is
// there.
LandDecoding decodeLand(std::string_view code) {
    if (code.empty()) {
        return refused("the land code is empty");
    }
    if (code.size() < 2 || code[0] != 'v' || code[1] < '0' || code[1] > '9') {
        return refused(shown(code) + " is not a land code: a land code begins with " +
                       std::string(prefix));
    }
    const size_t dash = code.find('-');
    // The version runs up to the first dash, so "v12-" is reported as unknown version 12 and not
    // misread as version 1.
    const std::string_view version =
        code.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1);
    if (version != "1") {
        return refused("land code version " + shown(version) +
                       " is not known: this program reads version 1");
    }
    if (dash == std::string_view::npos) {
        return refused("the land code " + shown(code) + " is cut short: no clock reading");
    }
    // From here the code is known to start with the whole prefix: the version is "1" and a dash
    // follows it.
    const std::string_view rest = code.substr(prefix.size());
    // '-' is also a key, but the clock holds digits only, so the first dash ends it and later ones
    // belong to the keys.
    const size_t keysDash = rest.find('-');
    const std::string_view clock = rest.substr(0, keysDash);
    bool digits = clock.size() == 9;
    for (const char c : clock) {
        digits = digits && c >= '0' && c <= '9';
    }
    if (!digits) {
        return refused("the clock reading " + shown(clock) +
                       " is not nine digits HHMMSSmmm (hours, minutes, seconds, milliseconds)");
    }
    // Relies on the check above that the clock is nine digits; it does no checking of its own.
    const auto number = [&](size_t at, size_t length) {
        uint32_t value = 0;
        for (size_t i = at; i < at + length; ++i) {
            value = value * 10 + static_cast<uint32_t>(clock[i] - '0');
        }
        return value;
    };
    const uint32_t hours = number(0, 2);
    const uint32_t minutes = number(2, 2);
    const uint32_t seconds = number(4, 2);
    const uint32_t ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + number(6, 3);
    // Hours have no test of their own: the total limits them, letting 240000000 through and
    // refusing 240000001. Even 99 hours fit in 32 bits.
    if (minutes > 59 || seconds > 59 || ms > 86400000u) {
        return refused("the clock reading " + shown(clock) +
                       " is not a time of day from 000000000 to 240000000");
    }
    if (keysDash == std::string_view::npos) {
        return refused("the land code " + shown(code) +
                       " is cut short: no '-' before the keys after the clock reading");
    }
    const std::string_view letters = rest.substr(keysDash + 1);
    if (letters.size() > landCodeKeys) {
        return refused("the land code holds " + std::to_string(letters.size()) +
                       " keys, more than the " + std::to_string(landCodeKeys) + " a code may hold");
    }
    LandDecoding decoding;
    decoding.run.clockTick = clockTickAt(ms);
    int answers = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        // Tested before each letter, so a code may end with the fifth Enter, but a single letter
        // after it is refused.
        if (answers == questionCount) {
            return refused("the land code goes on after the fifth answer (" +
                           shown(letters.substr(i)) + "): the land is fixed by then");
        }
        const char key = keyOfLetter(letters[i]);
        if (key == 0) {
            return refused(shown(letters.substr(i, 1)) + " at key " + std::to_string(i + 1) +
                           " of the land code stands for no key the questions take");
        }
        decoding.run.keys += key;
        answers += key == enterKey ? 1 : 0;
    }
    decoding.ok = true;
    return decoding;
}

LandSoFar landSoFar(const LandLog& log) {
    const LandNotes notes = readLandLog(log);
    LandSoFar so;
    if (!notes.seedReading) {
        so.why = "the land is not made yet";
        return so;
    }
    // Lost keys matter only while the kept ones hold fewer than five Enters, since nothing after
    // the fifth enters the code.
    if (notes.keysLost && answersIn(notes.keys) < questionCount) {
        so.why = "more keys were typed at the questions than a land code holds";
        return so;
    }
    so.known = true;
    so.run.clockTick = clockTickOf(*notes.seedReading);
    so.run.keys = notes.keys;
    return so;
}
