// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "browser_page.h"

#include <emscripten.h>

// climatePage is defined by the page, before the program is loaded.
EM_ASYNC_JS(void, waitForPageTurnJs, (unsigned milliseconds),
            { await climatePage.turn(milliseconds); });
EM_JS(void, togglePageFullScreenJs, (), { climatePage.toggleFullScreen(); });
// The page's answer crosses as 1 or 0, and the C++ wrapper turns it back into a bool.
EM_JS(int, pageIsFullScreenJs, (), { return climatePage.isFullScreen() ? 1 : 0; });
EM_JS(void, showPagePaceJs, (const char* text), { climatePage.showPace(UTF8ToString(text)); });
EM_JS(void, savePagePictureJs, (), { climatePage.savePicture(); });
// `rgb` arrives as an offset into the program's memory. The subarray is only a view of those 48
// bytes, so Array.from copies them: the page may keep the colours after the caller's local array
// is gone.
EM_JS(void, showPagePaletteJs, (const uint8_t* rgb),
      { climatePage.showPalette(Array.from(HEAPU8.subarray(rgb, rgb + 48))); });
// Counts UTF-8 bytes, not characters, and leaves out the terminating zero.
EM_JS(int, pageLandCodeLengthJs, (), { return lengthBytesUTF8(climatePage.landCode()); });
// stringToUTF8 writes at most `size` bytes, the terminating zero included.
EM_JS(void, pageLandCodeJs, (char* buffer, int size),
      { stringToUTF8(climatePage.landCode(), buffer, size); });
EM_JS(void, showBadLandCodeJs, (const char* why),
      { climatePage.showBadLandCode(UTF8ToString(why)); });
EM_JS(void, showReplayJs, (int done), { climatePage.showReplay(done > 0); });
EM_JS(void, showLandCodeJs, (const char* code, int complete),
      { climatePage.showLandCode(UTF8ToString(code), complete > 0); });
EM_JS(void, sayOnPageJs, (const char* lines), { climatePage.tell(UTF8ToString(lines)); });
EM_JS(int, pagePrefersReducedMotionJs, (), { return climatePage.prefersReducedMotion() ? 1 : 0; });
EM_JS(void, showProgramEndedJs, (), { climatePage.showEnded(); });
// The sentence is completed here, so `reason` comes without a full stop of its own.
EM_JS(void, showStartFailureJs, (const char* reason),
      { climatePage.showFailure('The program could not start: ' + UTF8ToString(reason) + '.'); });

void waitForPageTurn(unsigned milliseconds) {
    // Returns only once the page's promise has settled; the browser runs its own work, frame
    // callbacks included, in between.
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

std::string pageLandCode() {
    const int length = pageLandCodeLengthJs();
    // One byte more than the text, for the terminating zero: a 10-byte code needs 11, an empty one
    // still 1.
    std::string code(static_cast<size_t>(length) + 1, '\0');
    pageLandCodeJs(code.data(), length + 1);
    // Drops the terminating zero, which would otherwise count as part of the string.
    code.resize(static_cast<size_t>(length));
    return code;
}

void showBadLandCode(const std::string& why) {
    showBadLandCodeJs(why.c_str());
}

void showReplay(bool done) {
    showReplayJs(done ? 1 : 0);
}

void showLandCode(const std::string& code, bool complete) {
    showLandCodeJs(code.c_str(), complete ? 1 : 0);
}

void showPagePalette(const std::array<Rgb, 16>& palette) {
    std::array<uint8_t, 48> rgb{};
    for (size_t i = 0; i < palette.size(); ++i) {
        // Three bytes a colour, in palette order: entry 5 fills bytes 15 to 17, and entry 15 the
        // last three, 45 to 47.
        rgb[i * 3] = palette[i].red;
        rgb[i * 3 + 1] = palette[i].green;
        rgb[i * 3 + 2] = palette[i].blue;
    }
    showPagePaletteJs(rgb.data());
}

void savePagePicture() {
    savePagePictureJs();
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
