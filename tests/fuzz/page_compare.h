#pragma once
// Whole-page comparison for the fuzz targets. Built without coverage tracing and address
// checks: a plain loop over fixed bounds, run after every key.

#include "console/screen_page.h"

// Same pixels and cursor; with `cursor`, the cell at the cursor of `wanted` must show on `page`
// inverted, as the input cursor draws it.
bool samePage(const ScreenPage& page, const ScreenPage& wanted, bool cursor);
