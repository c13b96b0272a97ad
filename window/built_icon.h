// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's icon, rendered from its own temperature map and embedded at build time.

struct BuiltIcon {
    int width;
    int height;
    const unsigned char* rgb; // three bytes a pixel, row by row
};

BuiltIcon builtIcon();
