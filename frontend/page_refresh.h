// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a refresh pass decides before it touches a surface: whether it may read the page now,
// the height the page asks for, and whether the picture must be painted again (the page
// changed, the palette or the surface's pixel layout did, or a redraw is due). The window
// carries it out with SDL; the tests run it against a plain buffer.

#include "page_conversion.h"

#include "console/control.h"
#include "console/screen_page.h"

#include <array>
#include <memory>
#include <optional>

struct PageRefresh {
    // The surface's pixels, and the table for them and the palette it was made for; no table
    // until the first repaint.
    ChannelLayout layout{};
    std::unique_ptr<PixelPairTable> table;
    std::array<Rgb, 16> tablePalette{};
    bool redrawNeeded = true; // paint at the next refresh whatever the page says
};

// The start of a refresh pass: the height the page is to be shown at, or nothing while the
// logic replaces the page (acknowledging its request); the pass must then leave the page alone.
std::optional<int> startRefresh(ControlRequests& requests, const SharedPage& page);
// The surface's pixel layout, after every change of the video mode: the picture is painted
// again, and a new layout needs a new table.
void useSurfaceLayout(PageRefresh& refresh, const ChannelLayout& layout);
// Whether to paint the picture again, taking the page's change; `refresh.table` is then ready
// for the page's palette.
bool takeRepaint(PageRefresh& refresh, SharedPage& page);
