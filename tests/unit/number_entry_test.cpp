// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/number_entry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr float largest = std::numeric_limits<float>::max();
constexpr float smallest = std::numeric_limits<float>::denorm_min();

// A prefix, a character repeated, a suffix. Built by appending: GCC 12 reports a false
// -Wrestrict overlap for literal + std::string temporaries.
std::string spelled(std::string_view prefix, char c, int count, std::string_view suffix = "") {
    std::string text(prefix);
    text.append(static_cast<size_t>(count), c);
    text.append(suffix);
    return text;
}

struct EntryCase {
    std::string entry;
    bool valid;
    float value; // compared bit for bit when valid
};

// Every refused entry here is refused at its last character: the entry without it is valid,
// which is what a keystroke sees.
const std::vector<EntryCase>& entryCases() {
    static const std::vector<EntryCase> cases = {
        // Empty and the plain decimal form.
        {"", true, 0.0f},
        {"0", true, 0.0f},
        {"-0", true, -0.0f},
        {"0.", true, 0.0f},
        {"0.5", true, 0.5f},
        {"-0.25", true, -0.25f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"-", true, 0.0f},
        {".", true, 0.0f},
        {"-.", true, 0.0f},
        {"-123.5", true, -123.5f},
        {"05", false, 0},
        {"00", false, 0},
        {"-05", false, 0},
        {"+", false, 0},
        {"1+", false, 0},
        {" ", false, 0},
        {"1 ", false, 0},
        {"1.2.", false, 0},
        {"1-", false, 0},
        {"--", false, 0},
        {"-.-", false, 0},
        {"1x", false, 0},
        {"\x1b", false, 0},
        {std::string(1, '\0'), false, 0},
        {"\xe9", false, 0},
        // A comma would begin a second value.
        {",", false, 0},
        {"12,", false, 0},
        // Digit count once there is a fraction.
        {"1.2345678", true, 1.2345678f},
        {"1.23456789", false, 0},
        {"1.00000000", false, 0},
        {"0.12345678", true, 0.12345678f},
        {"0.123456789", false, 0},
        {".0012345678", true, 0.0012345678f},
        {".00123456789", false, 0},
        {"12345678.0", true, 12345678.0f},
        {"12345678.00", false, 0},
        {"123456789.0", true, 123456789.0f},
        {"123456789.", true, 123456789.0f},
        {"123456789.01", false, 0},
        {"1234567890123", true, 1234567890123.0f},
        // Zeros directly after the point.
        {spelled("0.", '0', 43), true, 0.0f},
        {spelled("-.", '0', 43), true, -0.0f},
        {spelled("0.", '0', 44), false, 0},
        {spelled(".", '0', 43, "1"), true, 1e-44f},
        // The exponent form.
        {"1E0", true, 1.0f},
        {"1e5", true, 1e5f},
        {"1E+5", true, 1e5f},
        {"1E-5", true, 1e-5f},
        {"-2.5e-3", true, -2.5e-3f},
        {"1.5E3", true, 1500.0f},
        {"1.0E5", true, 1e5f},
        {"1E", true, 1.0f},
        {"1E-", true, 1.0f},
        {"-1.5e+", true, -1.5f},
        {"E", false, 0},
        {"-E", false, 0},
        {".E", false, 0},
        {"0E", false, 0},
        {"0.0E", false, 0},
        {"1.E", false, 0},
        {"1E05", false, 0},
        {"1E-05", false, 0},
        {"1E5E", false, 0},
        {"1E5.", false, 0},
        {"1E--", false, 0},
        {"1E+-", false, 0},
        {"1E5-", false, 0},
        {"1D", false, 0},
        {"1d", false, 0},
        // Magnitude at the top.
        {"3E38", true, 3e38f},
        {"4E38", false, 0},
        {"1E39", false, 0},
        {"1E100", false, 0},
        {"3.402823E38", true, 3.402823e38f},
        {"3.402824E38", false, 0},
        {"34028235E31", true, largest},
        {spelled("3402823", '0', 32), true, 3.402823e38f},
        {spelled("3402824", '0', 32), false, 0},
        {spelled("1", '0', 39), false, 0},
        {spelled(".", '0', 43, "1E82"), true, 1e38f},
        // Beyond the largest finite value the seven-digit comparison still passes; the value
        // stays at the largest one.
        {"34028236E31", true, largest},
        {spelled("3402823", '9', 32), true, largest},
        {spelled("-3402823", '9', 32), true, -largest},
        {"\"-3.4028239E38\"", true, -largest},
        // Magnitude at the bottom: the entry's own digits, at most seven, are compared.
        {"1E-45", true, smallest},
        {"1.4E-45", true, smallest},
        {"1.401298E-45", true, smallest},
        {"1.401297E-45", false, 0},
        {"1.400000E-45", false, 0},
        {"1E-46", false, 0},
        {"0.05E-43", true, 5e-45f},
        {"0.05E-44", false, 0},
        {"0.5E-45", false, 0},
        {spelled(".", '0', 43, "14E-1"), true, smallest},
        {spelled(".", '0', 43, "13E-1"), false, 0},
        // Rounded once, from the decimal text: a double on the way would land on the tie
        // (2^24 + 1) * 2^40 and round it to even.
        {"18446745173221179393", true, 18446746272732807168.0f},
        {"18446745173221179392", true, 18446744073709551616.0f},
        // Hexadecimal.
        {"&", true, 0.0f},
        {"&H", true, 0.0f},
        {"&h", true, 0.0f},
        {"&HFF", true, 255.0f},
        {"&hfF", true, 255.0f},
        {"&H1000001", true, 16777216.0f},
        {"&H1000003", true, 16777220.0f},
        {"&HFFFFFFFFFFFFFFFF", true, 18446744073709551616.0f},
        {spelled("&H", '0', 16), true, 0.0f},
        {spelled("&H", '0', 17), false, 0},
        {"&HG", false, 0},
        {"&H1.", false, 0},
        {"&H-", false, 0},
        {"&G", false, 0},
        {"&1", false, 0},
        {"&&", false, 0},
        {"-&", false, 0},
        {"1&", false, 0},
        // Octal.
        {"&O", true, 0.0f},
        {"&o17", true, 15.0f},
        {spelled("&O1", '7', 21), true, 18446744073709551616.0f},
        {spelled("&O0", '7', 21), true, 9223372036854775808.0f},
        {spelled("&O2", '0', 21), false, 0},
        {spelled("&O1", '0', 22), false, 0},
        {"&O8", false, 0},
        {"&OF", false, 0},
        // Quoted.
        {"\"", true, 0.0f},
        {"\"\"", true, 0.0f},
        {"\"12\"", true, 12.0f},
        {"\"0\"", true, 0.0f},
        {"\"-1.5E3", true, -1500.0f},
        {"\"1E-\"", true, 1.0f},
        {"\"&HFF\"", true, 255.0f},
        {"\"12\"3", false, 0},
        {"\"\"\"", false, 0},
        {"1\"", false, 0},
        {"-\"", false, 0},
        {"\"1,", false, 0},
        {"\"1 ", false, 0},
        {"\"05", false, 0},
        {"\"1.23456789", false, 0},
        // The longest entry there is: no entry reaches the 255-character cap.
        {spelled("\"-0.", '0', 43, "12345678E+82\""), true, -1.2345678e38f},
    };
    return cases;
}

std::string shown(const std::string& entry) {
    std::string text;
    for (unsigned char c : entry) {
        if (c >= 32 && c < 127) {
            text += static_cast<char>(c);
        } else {
            text += "\\x" + std::to_string(c);
        }
    }
    return text;
}

TEST(NumberEntry, AcceptsAndValuesEveryForm) {
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(shown(c.entry));
        const EntryCheck check = checkEntry(c.entry);
        EXPECT_EQ(check.valid, c.valid);
        if (c.valid && check.valid) {
            EXPECT_EQ(std::bit_cast<uint32_t>(check.value), std::bit_cast<uint32_t>(c.value))
                << "got " << check.value << ", want " << c.value;
        }
    }
}

TEST(NumberEntry, RefusesOnlyTheLastCharacterOfEachCase) {
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(shown(c.entry));
        for (size_t length = 0; length < c.entry.size(); ++length) {
            EXPECT_TRUE(checkEntry(std::string_view(c.entry).substr(0, length)).valid)
                << "prefix of length " << length;
        }
    }
}

TEST(NumberEntry, AcceptedEntriesTypedOutOfOrderAreRefused) {
    // Read as a whole, 41 integer digits with an exponent of -5 would be small enough, but
    // nobody can type it: its first 40 digits are already refused.
    EXPECT_FALSE(checkEntry(spelled("", '1', 41, "E-5")).valid);
    EXPECT_TRUE(checkEntry(spelled("", '1', 39, "E-5")).valid);
}

// Every entry of up to four characters from an alphabet of the characters that matter: the
// accepted ones have accepted prefixes and finite values that agree with the C library's
// conversion of the same decimal text.
TEST(NumberEntry, ShortEntriesHaveAcceptedPrefixesAndAgreeWithTheLibrary) {
    const std::string alphabet = "019.-+Ee&HhOoF\", 7";
    const size_t n = alphabet.size();
    size_t accepted = 0;
    std::string entry;
    for (size_t length = 1; length <= 4; ++length) {
        size_t combinations = 1;
        for (size_t i = 0; i < length; ++i) {
            combinations *= n;
        }
        for (size_t k = 0; k < combinations; ++k) {
            entry.clear();
            for (size_t i = 0, rest = k; i < length; ++i, rest /= n) {
                entry += alphabet[rest % n];
            }
            const EntryCheck check = checkEntry(entry);
            if (!check.valid) {
                continue;
            }
            ++accepted;
            ASSERT_TRUE(checkEntry(std::string_view(entry).substr(0, length - 1)).valid) << entry;
            ASSERT_TRUE(std::isfinite(check.value)) << entry;
            std::string text = entry;
            if (text[0] == '"') {
                text.erase(0, 1);
                if (!text.empty() && text.back() == '"') {
                    text.pop_back();
                }
            }
            if (text.find('&') != std::string::npos) {
                continue;
            }
            char* end = nullptr;
            const float library = std::strtof(text.c_str(), &end);
            ASSERT_EQ(check.value, library) << entry;
        }
    }
    EXPECT_GT(accepted, 1000u); // the alphabet really does reach every form
}

TEST(NumberEntryKeys, EachCodeHasItsAction) {
    const std::pair<uint8_t, EntryKey> named[] = {
        {13, EntryKey::enter},   {8, EntryKey::erase},    {9, EntryKey::tab},
        {7, EntryKey::bell},     {10, EntryKey::ignored}, {11, EntryKey::ignored},
        {12, EntryKey::ignored}, {28, EntryKey::ignored}, {29, EntryKey::ignored},
        {30, EntryKey::ignored}, {31, EntryKey::ignored},
    };
    for (int code = 0; code < 256; ++code) {
        EntryKey wanted = EntryKey::character;
        for (const auto& [c, key] : named) {
            if (c == code) {
                wanted = key;
            }
        }
        EXPECT_EQ(entryKeyOf(static_cast<uint8_t>(code)), wanted) << code;
    }
}

TEST(NumberEntryKeys, TypingKeepsAcceptableCharactersAndTheirValue) {
    NumberEntry entry;
    EXPECT_EQ(typeEntryCharacter(entry, '1'), Typed::kept);
    EXPECT_EQ(typeEntryCharacter(entry, '.'), Typed::kept);
    EXPECT_EQ(typeEntryCharacter(entry, '5'), Typed::kept);
    EXPECT_EQ(entry.text, "1.5");
    EXPECT_EQ(entry.value, 1.5f);
    // A refused character leaves text and value alone.
    for (char c : {'.', '+', ' ', ',', 'D', '"', '\0'}) {
        EXPECT_EQ(typeEntryCharacter(entry, c), Typed::refused) << int(c);
        EXPECT_EQ(entry.text, "1.5");
        EXPECT_EQ(entry.value, 1.5f);
    }
    EXPECT_EQ(typeEntryCharacter(entry, 'E'), Typed::kept);
    EXPECT_EQ(entry.value, 1.5f) << "nothing after the marker yet";
    EXPECT_EQ(typeEntryCharacter(entry, '2'), Typed::kept);
    EXPECT_EQ(entry.value, 150.0f);
}

TEST(NumberEntryKeys, EraseTakesTheLastCharacterAndTheValueOfWhatRemains) {
    NumberEntry entry;
    EXPECT_FALSE(eraseEntryCharacter(entry)) << "nothing to erase";
    for (char c : std::string_view("-25E1")) {
        ASSERT_EQ(typeEntryCharacter(entry, c), Typed::kept);
    }
    EXPECT_EQ(entry.value, -250.0f);
    const std::pair<std::string_view, float> steps[] = {
        {"-25E", -25.0f}, {"-25", -25.0f}, {"-2", -2.0f}, {"-", 0.0f}, {"", 0.0f}};
    for (const auto& [text, value] : steps) {
        EXPECT_TRUE(eraseEntryCharacter(entry));
        EXPECT_EQ(entry.text, text);
        EXPECT_EQ(std::bit_cast<uint32_t>(entry.value), std::bit_cast<uint32_t>(value)) << text;
    }
    EXPECT_FALSE(eraseEntryCharacter(entry));
}

TEST(NumberEntryKeys, TabFeedsBlanksToTheNextMultipleOfEight) {
    const std::pair<size_t, size_t> lengths[] = {{0, 8}, {1, 7}, {7, 1}, {8, 8}, {9, 7}, {15, 1}};
    for (const auto& [length, blanks] : lengths) {
        NumberEntry entry{spelled("", '1', static_cast<int>(length)), 0.0f};
        EXPECT_EQ(tabBlanks(entry), blanks) << length;
    }
}

TEST(NumberEntryKeys, AFullEntryIgnoresWhatIsTyped) {
    // No number reaches 255 characters; the limit holds whatever the entry is.
    NumberEntry entry{spelled("", '1', static_cast<int>(maxEntryLength) - 1), 5.0f};
    EXPECT_EQ(typeEntryCharacter(entry, '1'), Typed::refused);
    entry.text += '1';
    EXPECT_EQ(typeEntryCharacter(entry, '1'), Typed::ignored);
    EXPECT_EQ(typeEntryCharacter(entry, 'x'), Typed::ignored);
    EXPECT_EQ(entry.text.size(), maxEntryLength);
    EXPECT_EQ(entry.value, 5.0f);
}

TEST(NearestFloat, RoundsWholeNumbersToNearestTiesToEven) {
    EXPECT_EQ(nearestFloat(0), 0.0f);
    EXPECT_EQ(nearestFloat(16777215), 16777215.0f);
    EXPECT_EQ(nearestFloat(16777217), 16777216.0f); // tie, down to even
    EXPECT_EQ(nearestFloat(16777219), 16777220.0f); // tie, up to even
    EXPECT_EQ(nearestFloat((uint64_t{1} << 40) + (uint64_t{1} << 16) + 1),
              static_cast<float>((uint64_t{1} << 40) + (uint64_t{1} << 17))); // above the tie
    EXPECT_EQ(nearestFloat(~uint64_t{0}), 18446744073709551616.0f);
}

TEST(NearestFloat, AgreesWithAnExactWiderConversion) {
    if constexpr (std::numeric_limits<long double>::digits < 64) {
        GTEST_SKIP() << "long double cannot hold every 64-bit whole number";
    } else {
        uint64_t state = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 200000; ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            // Vary the width and land some values on ties.
            const uint64_t value = (state >> (i % 64)) | ((i & 1) ? 0 : (state >> 60) << 20);
            const float wanted = static_cast<float>(static_cast<long double>(value));
            ASSERT_EQ(nearestFloat(value), wanted) << value;
        }
    }
}

} // namespace
