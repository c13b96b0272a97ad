// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "browser_page.h"

#include <emscripten.h>

// climatePage is defined by the page, before the program is loaded.
EM_ASYNC_JS(void, waitForPageTurnJs, (unsigned milliseconds),
            { await climatePage.turn(milliseconds); });
EM_JS(void, togglePageFullScreenJs, (), { climatePage.toggleFullScreen(); });
EM_JS(int, pageIsFullScreenJs, (), { return climatePage.isFullScreen() ? 1 : 0; });
EM_JS(void, showPagePaceJs, (const char* text), { climatePage.showPace(UTF8ToString(text)); });
EM_JS(void, sayOnPageJs, (const char* lines), { climatePage.tell(UTF8ToString(lines)); });
EM_JS(int, pagePrefersReducedMotionJs, (), { return climatePage.prefersReducedMotion() ? 1 : 0; });
EM_JS(void, showProgramEndedJs, (), { climatePage.showEnded(); });
EM_JS(void, showStartFailureJs, (const char* reason),
      { climatePage.showFailure('The program could not start: ' + UTF8ToString(reason) + '.'); });

void waitForPageTurn(unsigned milliseconds) {
    waitForPageTurnJs(milliseconds);
}

void togglePageFullScreen() {
    togglePageFullScreenJs();
}

bool pageIsFullScreen() {
    return pageIsFullScreenJs() != 0;
}

void showPagePace(const std::string& text) {
    showPagePaceJs(text.c_str());
}

void sayOnPage(const std::string& lines) {
    sayOnPageJs(lines.c_str());
}

bool pagePrefersReducedMotion() {
    return pagePrefersReducedMotionJs() != 0;
}

void showProgramEnded() {
    showProgramEndedJs();
}

void showStartFailure(const char* reason) {
    showStartFailureJs(reason);
}
