// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Whole-page comparison and copy for the page-level fuzz target. Built without coverage
// tracing and address checks: plain loops over fixed bounds, run after every key, that would
// otherwise cost most of the fuzzer's time and guide it nowhere.

#include "console/screen_page.h"

// Same pixels and cursor; with `cursor`, the cell at the cursor of `wanted` must show on `page`
// inverted, as the input cursor draws it.
bool samePage(const ScreenPage& page, const ScreenPage& wanted, bool cursor);

// Pixels, what is known of the cells, colours, cursor and scrolling region.
void copyWholePage(const ScreenPage& from, ScreenPage& to);
