// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The number entry rules worked out a second way, for the fuzz targets to hold the console's
// own against. The console reads an entry one character at a time and applies every limit as
// it goes; this reads a whole text at once, takes it apart and applies the limits to the parts.

#include <string_view>

// Whether the whole text, read at once, has an acceptable form. An entry is acceptable when
// this holds for it and for every one of its prefixes: limits apply as each character is typed.
bool formAllowed(std::string_view text);

// The value of an acceptable entry: the C library's conversion of its decimal text, or an exact
// wider conversion of its hexadecimal or octal digits. Beyond the largest finite value it stays
// at that value.
float referenceValue(std::string_view entry);
