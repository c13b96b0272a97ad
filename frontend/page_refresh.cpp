// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "page_refresh.h"

#include <cstring>

std::optional<int> startRefresh(ControlRequests& requests, const SharedPage& page) {
    if (!requests.refreshMayRun()) {
        return std::nullopt;
    }
    return page.height.load();
}

void useSurfaceLayout(PageRefresh& refresh, const ChannelLayout& layout) {
    refresh.redrawNeeded = true;
    if (std::memcmp(&layout, &refresh.layout, sizeof layout) != 0) {
        refresh.layout = layout;
        refresh.table.reset();
    }
}

bool takeRepaint(PageRefresh& refresh, SharedPage& page) {
    if (!refresh.table ||
        std::memcmp(&page.palette, &refresh.tablePalette, sizeof page.palette) != 0) {
        refresh.tablePalette = page.palette;
        refresh.table = makePixelPairTable(refresh.tablePalette, refresh.layout);
        refresh.redrawNeeded = true;
    }
    // The page's change is taken whatever else holds: every write before it is painted now.
    if (takePageChange(page) || refresh.redrawNeeded) {
        refresh.redrawNeeded = false;
        return true;
    }
    return false;
}
