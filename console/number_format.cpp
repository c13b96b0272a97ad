// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// "00" to "99": number text two digits at a time.
constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Values the logic never prints: seven significant digits, trailing zeros dropped.
[[gnu::noinline]] NumberChars otherNumberChars(float value) {
    NumberChars text;
    const auto append = [&text](std::string_view part) {
        for (const char c : part) {
            text.chars[text.length++] = c;
        }
    };
    if (std::isnan(value)) {
        append(" NaN");
        return text;
    }
    append(value < 0 ? "-" : " ");
    if (std::isinf(value)) {
        append("Inf");
        return text;
    }
    char printed[24];
    const int length =
        std::snprintf(printed, sizeof printed, "%.7G", static_cast<double>(std::fabs(value)));
    const std::string_view all(printed, static_cast<size_t>(std::max(length, 0)));
    const size_t exponent = all.find('E');
    std::string_view mantissa = all.substr(0, exponent);
    if (mantissa.find('.') != std::string_view::npos) {
        while (mantissa.back() == '0') {
            mantissa.remove_suffix(1);
        }
        if (mantissa.back() == '.') {
            mantissa.remove_suffix(1);
        }
    }
    if (mantissa.size() > 1 && mantissa[0] == '0') {
        mantissa.remove_prefix(1); // .5 rather than 0.5
    }
    append(mantissa);
    if (exponent != std::string_view::npos) {
        append(all.substr(exponent));
    }
    return text;
}

} // namespace

NumberChars numberChars(float value) {
    // Every number the logic prints is a sign and at most seven digits. Whole numbers below
    // 10^7 are exact in single precision.
    const float magnitude = std::fabs(value);
    if (!(magnitude < 1e7f && static_cast<float>(static_cast<uint32_t>(magnitude)) == magnitude)) {
        return otherNumberChars(value);
    }
    // Written from the last digit back, two at a time.
    NumberChars text;
    auto whole = static_cast<uint32_t>(magnitude);
    int at = NumberChars::wholeEnd;
    for (; whole >= 100; whole /= 100) {
        at -= 2;
        std::memcpy(&text.chars[at], &digitPairs[std::size_t{2} * (whole % 100)], 2);
    }
    if (whole >= 10) {
        at -= 2;
        std::memcpy(&text.chars[at], &digitPairs[std::size_t{2} * whole], 2);
    } else {
        text.chars[--at] = static_cast<char>('0' + whole);
    }
    text.chars[--at] = value < 0 ? '-' : ' '; // -0 prints as 0
    text.start = static_cast<uint8_t>(at);
    text.length = static_cast<uint8_t>(NumberChars::wholeEnd - at);
    return text;
}

std::string numberText(float value) {
    return std::string(numberChars(value).view());
}
