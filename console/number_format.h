// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The number format: how the console prints a number, as a sign character (blank or "-") and
// the digits, the way the machine's printing does.

#include "number_text.h"

#include <string>

// The text of a number: a whole number's sign and decimal digits, any other value with seven
// significant digits.
std::string numberText(float value);
// The same text in a fixed buffer.
NumberChars numberChars(float value);
