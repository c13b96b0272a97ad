// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The snapshot tool's animation and colour key.

#include "console/console.h"
#include "snapshot/page_gif.h"

#include <cstdint>
#include <functional>
#include <vector>

// From the cleared screen on: the page as it is now is the first frame, and every
// `frameCells`-th cell box painted from here on adds one (the returned function is called for
// each painted box); the file goes to `sink`.
std::function<void()> recordAnimation(Console& console, GifRecording& gif, long frameCells,
                                      int frameDelay, int lastDelay, GifSink sink);
// The colour key of both maps as PNG file contents.
std::vector<uint8_t> colourKeyPng();
