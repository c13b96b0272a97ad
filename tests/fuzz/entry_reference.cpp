// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "entry_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Judges a typed number by its form and converts it to a float, as two separate routes that keep
// no state between calls. formAllowed removes an optional leading quote, then hands the rest to
// the based rules if it starts with "&" and to the decimal rules otherwise. Unfinished entries
// such as "-", "1E" or "&H" pass, since each may still be continued. referenceValue removes the
// same quote and leaves the conversion to the C library. It does not check the form itself, so
// callers must pass it acceptable text.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool allOf(std::string_view text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}

// After the "&".
bool basedFormAllowed(std::string_view rest) {
    // A lone "&" passes as the start of a based entry; referenceValue makes 0 of it.
    if (rest.empty()) {
        return true;
    }
    const std::string_view digits = rest.substr(1);
    switch (rest.front()) {
    case 'H':
    case 'h':
        // Sixteen hexadecimal digits fill 64 bits, so strtoull in referenceValue cannot overflow
        // on an accepted entry. No digits at all is fine too, because allOf holds for empty text.
        return digits.size() <= 16 && allOf(digits, isHexDigit);
    case 'O':
    case 'o':
        // 22 octal digits are 66 bits; the first may hold only one of them.
        return digits.size() <= 22 && allOf(digits, [](char c) { return c >= '0' && c <= '7'; }) &&
               (digits.size() < 22 || digits.front() <= '1');
    default:
        return false;
    }
}

// -1, 0 or 1 as the digits compare with the bound's at their first difference; digits beyond
// the bound's length are not compared.
int compareAtFirstDifference(std::string_view digits, std::string_view bound) {
    // The shorter text ends the comparison: "34" against "3402823" gives 0, while "35" gives 1 at
    // the second digit.
    for (size_t i = 0; i < digits.size() && i < bound.size(); ++i) {
        if (digits[i] != bound[i]) {
            return digits[i] < bound[i] ? -1 : 1;
        }
    }
    return 0;
}

bool decimalFormAllowed(std::string_view text) {
    // Without a marker or a point the search gives npos, and substr then takes the whole text, so
    // "12" is all mantissa and all whole part.
    const size_t marker = text.find_first_of("Ee");
    std::string_view mantissa = text.substr(0, marker);
    if (!mantissa.empty() && mantissa.front() == '-') {
        mantissa.remove_prefix(1);
    }
    const size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    if (!allOf(whole, isDigit) || !allOf(fraction, isDigit)) {
        return false; // signs, blanks, a second point and everything else the rules do not name
    }
    // "0" and "0.5" pass, "05" does not; ".5" has an empty whole part and passes.
    if (whole.size() > 1 && whole.front() == '0') {
        return false;
    }
    const auto nonzeroDigit = [](char c) { return c >= '1' && c <= '9'; };
    const bool nonzero = std::any_of(whole.begin(), whole.end(), nonzeroDigit) ||
                         std::any_of(fraction.begin(), fraction.end(), nonzeroDigit);

    long exponent = 0;
    if (marker != std::string_view::npos) {
        // An exponent needs a nonzero mantissa that does not end in a point: "0E" and "1.E" are
        // refused. Testing nonzero first also ensures that back() has a character to read.
        if (!nonzero || mantissa.back() == '.') {
            return false;
        }
        std::string_view digits = text.substr(marker + 1);
        bool negative = false;
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
            negative = digits.front() == '-';
            digits.remove_prefix(1);
        }
        // "1E" and "1E-" pass with no digits yet; "1E05" is refused for its leading zero.
        if (!allOf(digits, isDigit) || (digits.size() > 1 && digits.front() == '0')) {
            return false;
        }
        for (char c : digits) {
            // The cap keeps a long run of digits from overflowing the exponent, and the range
            // check on position still refuses the result.
            exponent = std::min(exponent * 10 + (c - '0'), 1000000L); // far out of range already
        }
        exponent = negative ? -exponent : exponent;
    }

    // For a fraction of zeros only the search gives npos, so min turns it into the full length.
    // The limit comes before the return for zero values, so it holds for "0.000" and longer as
    // well.
    const size_t fractionZeros = std::min(fraction.find_first_not_of('0'), fraction.size());
    if (fractionZeros >= 44) {
        return false;
    }
    if (!nonzero) {
        return true;
    }
    // A whole part of "0" counts as no digits, so "0.5" and ".5" are measured alike.
    const long wholeDigits = whole == "0" ? 0 : static_cast<long>(whole.size());
    const long fractionDigits = fraction == "0" ? 0 : static_cast<long>(fraction.size());
    if (fractionDigits > 0) {
        // The limit of eight digits applies only when there is a fraction. "12.345678" counts 2 +
        // 6 = 8 and passes; "0.00012345678" also counts 8, since zeros ahead of the first nonzero
        // digit are left out when the whole part is zero.
        const long counted = wholeDigits > 0 ? wholeDigits + fractionDigits
                                             : fractionDigits - static_cast<long>(fractionZeros);
        if (counted > 8) {
            return false;
        }
    }
    // The power of ten that goes with the digits written as 0.ddd: "123" gives 3, "0.00123" gives
    // -2 and "3.4E38" gives 1 + 38 = 39.
    const long position =
        (wholeDigits > 0 ? wholeDigits : -static_cast<long>(fractionZeros)) + exponent;
    // The first seven significant digits.
    char kept[7];
    size_t keptCount = 0;
    for (std::string_view part : {whole, fraction}) {
        for (char c : part) {
            if ((keptCount > 0 || c != '0') && keptCount < sizeof kept) {
                kept[keptCount++] = c;
            }
        }
    }
    const std::string_view digits(kept, keptCount);
    if (position > 39 || position < -44) {
        return false;
    }
    // At the top position the digits decide: "3.4E38" passes and "3.5E38" is refused. Digits past
    // the seventh are not looked at, so "3.4028239E38" passes too, and referenceValue has to clamp
    // it.
    if (position == 39 && compareAtFirstDifference(digits, "3402823") > 0) {
        return false;
    }
    // The same at the bottom: "1.4E-45" has position -44 and passes, "1.3E-45" is refused. "1E-45"
    // passes, as its single digit equals the bound's first.
    if (position == -44 && compareAtFirstDifference(digits, "1401298") < 0) {
        return false;
    }
    return true;
}

} // namespace

bool formAllowed(std::string_view text) {
    std::string_view number = text;
    if (!number.empty() && number.front() == '"') {
        number.remove_prefix(1);
        const size_t close = number.find('"');
        if (close != std::string_view::npos) {
            // The closing quote may be absent but must come last: "\"12" and "\"12\"" pass,
            // "\"12\"3" does not.
            if (close + 1 != number.size()) {
                return false;
            }
            number.remove_suffix(1);
        }
    } else if (number.find('"') != std::string_view::npos) {
        return false;
    }
    if (!number.empty() && number.front() == '&') {
        return basedFormAllowed(number.substr(1));
    }
    return decimalFormAllowed(number);
}

float referenceValue(std::string_view entry) {
    std::string_view number = entry;
    if (!number.empty() && number.front() == '"') {
        number.remove_prefix(1);
        if (!number.empty() && number.back() == '"') {
            number.remove_suffix(1);
        }
    }
    // The C library reads terminated text; no acceptable entry comes near this length.
    char text[320];
    // One place must stay free for the terminator, so 319 characters is the longest text that
    // fits.
    if (number.size() >= sizeof text) {
        std::abort();
    }
    if (!number.empty() && number.front() == '&') {
        const int base = number.size() > 1 && (number[1] == 'H' || number[1] == 'h') ? 16 : 8;
        // min keeps substr in range for a lone "&", which has no second character to skip.
        const std::string_view digits = number.substr(std::min<size_t>(number.size(), 2));
        digits.copy(text, digits.size());
        text[digits.size()] = '\0';
        const unsigned long long whole = std::strtoull(text, nullptr, base);
        return static_cast<float>(static_cast<long double>(whole));
    }
    // Without exponent digits the marker and its sign add nothing.
    while (!number.empty() && (number.back() == 'E' || number.back() == 'e' ||
                               number.back() == '-' || number.back() == '+')) {
        if (number.back() == '-' && number.size() == 1) {
            break;
        }
        number.remove_suffix(1);
    }
    // Entries such as "", "-" and "." give positive zero here, whereas "-0" goes on to strtof and
    // keeps its sign. The difference matters to callers that compare bits.
    if (number.find_first_of("0123456789") == std::string_view::npos) {
        return 0.0f;
    }
    number.copy(text, number.size());
    text[number.size()] = '\0';
    const float value = std::strtof(text, nullptr);
    // strtof gives infinity for accepted text that rounds past the largest float; the sign is
    // carried over to the clamped value.
    if (std::isinf(value)) {
        return std::copysign(std::numeric_limits<float>::max(), value);
    }
    return value;
}
