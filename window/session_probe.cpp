// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "session_probe.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

// Drives a session without a display and reads back what it shows. SDL starts on its dummy
// drivers; key names, clicks and pointer moves become events pushed into SDL's queue, where they
// wait until the program takes them. The picture and the title are then read from SDL's own state.
// startMemoryVideo has to succeed before the other calls.
struct NamedKey {
    const char* name;
    SDLKey sym;
    Uint16 unicode;
};

// The last column is the character the key types without modifiers, 0 where it types none.
constexpr NamedKey namedKeys[] = {
    {"Return", SDLK_RETURN, '\r'},
    {"BackSpace", SDLK_BACKSPACE, '\b'},
    {"Tab", SDLK_TAB, '\t'},
    {"Escape", SDLK_ESCAPE, 27},
    {"space", SDLK_SPACE, ' '},
    {"Pause", SDLK_PAUSE, 0},
    {"Break", SDLK_BREAK, 0},
    {"Scroll_Lock", SDLK_SCROLLOCK, 0},
    {"Num_Lock", SDLK_NUMLOCK, 0},
    {"Delete", SDLK_DELETE, 127},
    {"Home", SDLK_HOME, 0},
    {"End", SDLK_END, 0},
    {"Up", SDLK_UP, 0},
    {"Down", SDLK_DOWN, 0},
    {"Left", SDLK_LEFT, 0},
    {"Right", SDLK_RIGHT, 0},
};

// The US layout's shifted characters, each over the key that types it.
constexpr const char shiftedCharacters[] = "~!@#$%^&*()_+{}|:\"<>?";
// Both strings must keep the same length and order, as findKey uses the index from one in the
// other: '%' is at 5, and so is '5'.
constexpr const char shiftedKeys[] = "`1234567890-=[]\\;',./";

struct Press {
    SDLKey sym = SDLK_UNKNOWN;
    Uint16 unicode = 0;
    bool shift = false;
};

// Tries a single character first, then the named keys, then F1 to F12. On false, press is left as
// it was.
bool findKey(const std::string& name, Press& press) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') {
            // 'A' becomes the symbol 'a' with the character 'A' and Shift, since SDL's letter
            // symbols are the lower-case ones.
            press = {static_cast<SDLKey>(c - 'A' + 'a'), static_cast<Uint16>(c), true};
            return true;
        }
        // strchr also finds the string's closing zero, so a zero character has to be ruled out
        // separately.
        if (const char* at = std::strchr(shiftedCharacters, c); at != nullptr && c != 0) {
            press = {static_cast<SDLKey>(shiftedKeys[at - shiftedCharacters]),
                     static_cast<Uint16>(c), true};
            return true;
        }
        if (c > ' ' && c < 127) {
            press = {static_cast<SDLKey>(c), static_cast<Uint16>(c), false};
            return true;
        }
    }
    for (const NamedKey& key : namedKeys) {
        if (name == key.name) {
            press = {key.sym, key.unicode, false};
            return true;
        }
    }
    for (int number = 1; number <= 12; ++number) {
        // Spells the name to compare: 7 gives "F7" with an early zero, 12 gives '1' and then '0' +
        // 2, so "F12".
        const char function[] = {'F', static_cast<char>(number < 10 ? '0' + number : '1'),
                                 static_cast<char>(number < 10 ? 0 : '0' + number - 10), 0};
        if (name == function) {
            press = {static_cast<SDLKey>(SDLK_F1 + number - 1), 0, false};
            return true;
        }
    }
    return false;
}

void pushKeyEvent(Uint8 type, SDLKey sym, SDLMod mod, Uint16 unicode) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    // A release carries no character, whatever the caller passes.
    event.key.keysym.unicode = type == SDL_KEYDOWN ? unicode : 0;
    SDL_PushEvent(&event);
}

} // namespace

bool startMemoryVideo(std::string& why) {
    // The test's own choice: a window system the machine may have is not wanted here.
    setenv("SDL_VIDEODRIVER", "dummy", 1); // NOLINT(concurrency-mt-unsafe): before SDL starts
    // SDL reads the driver names when it starts, so both must be set before SDL_Init.
    setenv("SDL_AUDIODRIVER", "dummy", 1); // NOLINT(concurrency-mt-unsafe): before SDL starts
    chooseRendering();
    // Only video and timers start here; why is written only on failure.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        why = SDL_GetError();
        return false;
    }
    return true;
}

// Takes names such as "ctrl+shift+F3" and queues the whole stroke: modifiers down, key down and
// up, modifiers up.
bool pressKey(const std::string& name) {
    unsigned mod = KMOD_NONE;
    std::vector<SDLKey> modifiers;
    size_t at = 0;
    // Prefixes may come in any order. A match moves the position by its full length, so it never
    // passes the end of the name; "ctrl+" alone leaves an empty rest, which findKey refuses.
    for (;;) {
        if (name.compare(at, 5, "ctrl+") == 0) {
            mod |= KMOD_LCTRL;
            modifiers.push_back(SDLK_LCTRL);
            at += 5;
        } else if (name.compare(at, 4, "alt+") == 0) {
            mod |= KMOD_LALT;
            modifiers.push_back(SDLK_LALT);
            at += 4;
        } else if (name.compare(at, 6, "shift+") == 0) {
            mod |= KMOD_LSHIFT;
            modifiers.push_back(SDLK_LSHIFT);
            at += 6;
        } else {
            break;
        }
    }
    const std::string rest(name, at);
    Press press;
    // Nothing has been pushed yet, so an unknown name leaves the queue untouched.
    if (!findKey(rest, press)) {
        return false;
    }
    // "A" brings its own Shift, but "shift+A" must not press it twice.
    if (press.shift && (mod & KMOD_SHIFT) == 0) {
        mod |= KMOD_LSHIFT;
        modifiers.push_back(SDLK_LSHIFT);
    }
    // Control with a letter types its control character, as the X keyboard reports it.
    Uint16 unicode = press.unicode;
    // ctrl+c gives 'c' - 'a' + 1 = 3; with a key that is not a letter, Control gives no character.
    if ((mod & KMOD_CTRL) != 0) {
        unicode = press.sym >= SDLK_a && press.sym <= SDLK_z
                      ? static_cast<Uint16>(press.sym - SDLK_a + 1)
                      : 0;
    }
    // Alt comes last and so drops Control's character too.
    if ((mod & KMOD_ALT) != 0) {
        unicode = 0;
    }
    unsigned held = KMOD_NONE;
    // Each modifier's press reports the state before it: for "ctrl+alt+x", Ctrl goes down with
    // nothing held and Alt with Ctrl held.
    for (const SDLKey modifier : modifiers) {
        pushKeyEvent(SDL_KEYDOWN, modifier, static_cast<SDLMod>(held), 0);
        held |= modifier == SDLK_LCTRL  ? KMOD_LCTRL
                : modifier == SDLK_LALT ? KMOD_LALT
                                        : KMOD_LSHIFT;
    }
    pushKeyEvent(SDL_KEYDOWN, press.sym, static_cast<SDLMod>(mod), unicode);
    pushKeyEvent(SDL_KEYUP, press.sym, static_cast<SDLMod>(mod), 0);
    // Released in reverse, each cleared from the state before its event: Alt goes up with Ctrl
    // still held, then Ctrl with nothing.
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
        held &= ~static_cast<unsigned>(*modifier == SDLK_LCTRL  ? KMOD_LCTRL
                                       : *modifier == SDLK_LALT ? KMOD_LALT
                                                                : KMOD_LSHIFT);
        pushKeyEvent(SDL_KEYUP, *modifier, static_cast<SDLMod>(held), 0);
    }
    return true;
}

// Only queues the request; the window is still open on return.
void requestWindowClose() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void clickAt(int x, int y) {
    for (const Uint8 type : {Uint8{SDL_MOUSEBUTTONDOWN}, Uint8{SDL_MOUSEBUTTONUP}}) {
        SDL_Event event{};
        event.type = type;
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
        SDL_PushEvent(&event);
    }
}

// The relative motion and the button state stay zero, so only the position tells of the move.
void pointerInWindowAt(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    SDL_PushEvent(&event);
}

// Copies the surface into packed RGB without row padding: pixel (x, y) starts at (y * width + x) *
// 3. The picture stays empty without a surface, with pixels of other than 4 bytes, or when the
// lock fails.
SurfacePicture surfacePicture(const Session& session) {
    SurfacePicture picture;
    SDL_Surface* screen = session.window.video.screen;
    if (screen == nullptr || screen->format->BytesPerPixel != 4) {
        return picture;
    }
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) {
        return picture;
    }
    picture.width = screen->w;
    picture.height = screen->h;
    picture.rgb.resize(static_cast<size_t>(screen->w) * screen->h * 3);
    uint8_t* out = picture.rgb.data();
    for (int y = 0; y < screen->h; ++y) {
        // Rows are found by pitch, as a surface's row may be longer than its width in pixels.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(screen->pixels) + static_cast<ptrdiff_t>(y) * screen->pitch);
        for (int x = 0; x < screen->w; ++x) {
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(row[x], screen->format, &r, &g, &b);
            *out++ = r;
            *out++ = g;
            *out++ = b;
        }
    }
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
    return picture;
}

std::string windowTitle() {
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    // The returned string is a copy, as the caption belongs to SDL; a null title becomes an empty
    // one.
    return title != nullptr ? title : "";
}
