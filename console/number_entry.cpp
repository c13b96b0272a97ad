// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "number_entry.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Entry limits that keep a typed value within single precision.
constexpr int maxPointZeros = 43;    // zeros directly after the "."
constexpr int maxDigits = 8;         // digits that count once there is a fraction
constexpr int largestMagnitude = 39; // decimal position of the first significant digit
constexpr int smallestMagnitude = -44;
constexpr std::string_view largestDigits = "3402823";
constexpr std::string_view smallestDigits = "1401298";
constexpr int comparedDigits = 7;
constexpr int maxHexDigits = 16;
constexpr int maxOctalDigits = 22;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal or exponent entry, as far as it has been read.
struct DecimalScan {
    int length = 0; // characters read
    bool negative = false;
    bool point = false;
    bool loneZero = false;  // the integer part is a single leading 0, which does not count
    int integerDigits = 0;  // integer digits that count (the first one is nonzero)
    int pointZeros = 0;     // zeros directly after the "."
    int fractionDigits = 0; // every digit after the "."
    bool nonzero = false;   // a nonzero digit has been read before any exponent
    std::array<char, comparedDigits> significant{};
    int significantCount = 0; // significant digits kept, at most comparedDigits
    bool marker = false;      // "E" or "e" has been read
    bool exponentSign = false;
    bool exponentNegative = false;
    int exponentDigits = 0;
    int exponent = 0; // its magnitude; never more than three digits are read
    char last = 0;
};

void keepSignificant(DecimalScan& scan, char digit) {
    if (digit != '0') {
        scan.nonzero = true;
    }
    if (scan.nonzero && scan.significantCount < comparedDigits) {
        scan.significant[scan.significantCount++] = digit;
    }
}

// Reads one more character of a decimal entry; false when the character cannot follow.
bool readDecimalCharacter(DecimalScan& scan, char c) {
    if (scan.marker) {
        if (c == '-' || c == '+') {
            if (scan.exponentSign || scan.exponentDigits > 0) {
                return false;
            }
            scan.exponentSign = true;
            scan.exponentNegative = c == '-';
        } else if (isDigit(c)) {
            // A leading 0 is allowed only as the whole exponent.
            if (scan.exponentDigits == 1 && scan.exponent == 0) {
                return false;
            }
            ++scan.exponentDigits;
            scan.exponent = scan.exponent * 10 + (c - '0');
        } else {
            return false;
        }
    } else if (c == '-') {
        if (scan.length > 0) {
            return false;
        }
        scan.negative = true;
    } else if (c == '.') {
        if (scan.point) {
            return false;
        }
        scan.point = true;
    } else if (isDigit(c)) {
        if (scan.point) {
            if (scan.pointZeros == scan.fractionDigits && c == '0') {
                ++scan.pointZeros;
            }
            ++scan.fractionDigits;
        } else if (scan.loneZero) {
            return false; // a leading 0 may be followed only by "."
        } else if (scan.integerDigits == 0 && c == '0') {
            scan.loneZero = true;
        } else {
            ++scan.integerDigits;
        }
        keepSignificant(scan, c);
    } else if (c == 'E' || c == 'e') {
        if (!scan.nonzero || scan.last == '.') {
            return false;
        }
        scan.marker = true;
    } else {
        return false;
    }
    ++scan.length;
    scan.last = c;
    return true;
}

// Compares the entry's own significant digits with a bound's, up to the first difference.
int compareSignificant(const DecimalScan& scan, std::string_view bound) {
    for (int i = 0; i < scan.significantCount; ++i) {
        if (scan.significant[i] != bound[i]) {
            return scan.significant[i] < bound[i] ? -1 : 1;
        }
    }
    return 0;
}

int magnitude(const DecimalScan& scan) {
    const int position = scan.integerDigits > 0 ? scan.integerDigits : -scan.pointZeros;
    return position + (scan.exponentNegative ? -scan.exponent : scan.exponent);
}

bool withinLimits(const DecimalScan& scan) {
    if (scan.pointZeros > maxPointZeros) {
        return false;
    }
    if (!scan.nonzero) {
        return true;
    }
    // A fraction that is a single 0 (as in 5.0) counts as none.
    const bool loneFractionZero = scan.fractionDigits == 1 && scan.pointZeros == 1;
    const int fraction = loneFractionZero ? 0 : scan.fractionDigits;
    if (fraction > 0) {
        const int counted =
            scan.integerDigits > 0 ? scan.integerDigits + fraction : fraction - scan.pointZeros;
        if (counted > maxDigits) {
            return false;
        }
    }
    const int p = magnitude(scan);
    if (p > largestMagnitude || p < smallestMagnitude) {
        return false;
    }
    if (p == largestMagnitude && compareSignificant(scan, largestDigits) > 0) {
        return false;
    }
    if (p == smallestMagnitude && compareSignificant(scan, smallestDigits) < 0) {
        return false;
    }
    return true;
}

// The value of an accepted decimal entry, rounded once from its decimal text. Beyond the
// largest finite value (the magnitude limit compares only seven digits) it stays at that value.
float decimalValue(std::string_view number, const DecimalScan& scan) {
    if (scan.integerDigits == 0 && scan.fractionDigits == 0 && !scan.loneZero) {
        return 0.0f; // "", "-", "." and "-." alone
    }
    // Digits and a decimal exponent only, with the point moved into the exponent: strtof then
    // reads the same in every locale (from_chars for floats is not in every standard library).
    // Without exponent digits the marker and sign add nothing: 1E- is worth 1.
    std::string text;
    for (char c : number.substr(0, number.find_first_of("Ee"))) {
        if (c != '.') {
            text += c;
        }
    }
    const int exponent = scan.exponentNegative ? -scan.exponent : scan.exponent;
    text += 'e';
    text += std::to_string(exponent - scan.fractionDigits);
    const float value = std::strtof(text.c_str(), nullptr);
    if (std::isinf(value)) {
        return scan.negative ? -std::numeric_limits<float>::max()
                             : std::numeric_limits<float>::max();
    }
    return value;
}

EntryCheck checkDecimal(std::string_view number) {
    DecimalScan scan;
    for (char c : number) {
        if (!readDecimalCharacter(scan, c) || !withinLimits(scan)) {
            return {};
        }
    }
    return {true, decimalValue(number, scan)};
}

int digitValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return 99;
}

// "&", then "H" and hexadecimal digits or "O" and octal digits.
EntryCheck checkBased(std::string_view number) {
    if (number.size() == 1) {
        return {true, 0.0f};
    }
    const char kind = number[1];
    int base = 0;
    size_t maxLength = 0;
    if (kind == 'H' || kind == 'h') {
        base = 16;
        maxLength = maxHexDigits;
    } else if (kind == 'O' || kind == 'o') {
        base = 8;
        maxLength = maxOctalDigits;
    } else {
        return {};
    }
    const std::string_view digits = number.substr(2);
    if (digits.size() > maxLength) {
        return {};
    }
    // Twenty-two octal digits hold 66 bits; only a leading 0 or 1 keeps them within 64.
    if (base == 8 && digits.size() == maxOctalDigits && digits[0] > '1') {
        return {};
    }
    uint64_t value = 0;
    for (char c : digits) {
        const int digit = digitValue(c);
        if (digit >= base) {
            return {};
        }
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    return {true, nearestFloat(value)};
}

EntryCheck checkNumber(std::string_view number) {
    if (!number.empty() && number[0] == '&') {
        return checkBased(number);
    }
    return checkDecimal(number);
}

} // namespace

float nearestFloat(uint64_t value) {
    constexpr int precision = std::numeric_limits<float>::digits;
    const auto width = static_cast<int>(std::bit_width(value));
    if (width <= precision) {
        return static_cast<float>(value);
    }
    const int dropped = width - precision;
    uint64_t kept = value >> dropped;
    const uint64_t rest = value & ((uint64_t{1} << dropped) - 1);
    const uint64_t half = uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept; // may reach 2^24, which is still exact
    }
    return std::ldexp(static_cast<float>(kept), dropped);
}

EntryCheck checkEntry(std::string_view entry) {
    // A double quote opens only as the very first character; after the closing one nothing
    // may follow. Inside, the number is read by the plain rules.
    std::string_view number = entry;
    if (!entry.empty() && entry[0] == '"') {
        number = entry.substr(1);
        const size_t close = number.find('"');
        if (close != std::string_view::npos) {
            if (close + 1 != number.size()) {
                return {};
            }
            number = number.substr(0, close);
        }
    } else if (entry.find('"') != std::string_view::npos) {
        return {};
    }
    // A comma would begin a second value; it is refused with everything else the rules
    // do not name.
    return checkNumber(number);
}

EntryKey entryKeyOf(uint8_t code) {
    switch (code) {
    case 13:
        return EntryKey::enter;
    case 8:
        return EntryKey::erase;
    case 9:
        return EntryKey::tab;
    case 7:
        return EntryKey::bell;
    case 10:
    case 11:
    case 12:
    case 28:
    case 29:
    case 30:
    case 31:
        return EntryKey::ignored;
    default:
        return EntryKey::character;
    }
}

Typed typeEntryCharacter(NumberEntry& entry, char character) {
    if (entry.text.size() >= maxEntryLength) {
        return Typed::ignored;
    }
    entry.text += character;
    const EntryCheck check = checkEntry(entry.text);
    if (!check.valid) {
        entry.text.pop_back();
        return Typed::refused;
    }
    entry.value = check.value;
    return Typed::kept;
}

bool eraseEntryCharacter(NumberEntry& entry) {
    if (entry.text.empty()) {
        return false;
    }
    entry.text.pop_back();
    // Every prefix of an accepted entry is accepted: what remains on screen is what Enter gives.
    const EntryCheck check = checkEntry(entry.text);
    entry.value = check.valid ? check.value : 0.0f;
    return true;
}

size_t tabBlanks(const NumberEntry& entry) {
    return 8 - entry.text.size() % 8;
}
