// The window: SDL through its 1.2 interface. Everything here runs on the process's main thread,
// the only thread that calls SDL; the logic's thread reaches the window only through the page,
// the key queue, the control flags and the two request mailboxes.

#include "window.h"

#include "error_box.h"
#include "key_repeat.h"
#include "key_translation.h"
#include "numbers.h"
#include "page_conversion.h"
#include "request_mailboxes.h"
#include "system_platform.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <strings.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The loop sleeps this long a pass and alternates refresh and event passes, so the window is
// refreshed about every 32 ms.
constexpr Uint32 passMilliseconds = 16;
constexpr int startFailureStatus = 100;
constexpr int threadFailureStatus = 1;
constexpr int audioSampleRate = 22050;
constexpr Uint32 toneDrainMilliseconds = 500;

struct Window {
    explicit Window(Console& console) : console(console) {}

    Console& console;
    SDL_Surface* screen = nullptr;
    int shownHeight = 0;
    bool fullScreen = false;

    std::unique_ptr<PixelPairTable> table;
    std::array<Rgb, 16> tablePalette{};
    ChannelLayout tableLayout{};
    bool redrawNeeded = true; // convert and flip at the next refresh whatever the page says
    bool flipNeeded = false;  // show the surface again as it stands

    bool closed = false;
    bool videoFailed = false;

    // The held key that repeats, as the window itself follows presses and releases.
    KeyRepeatTimer repeat;
    SDL_keysym repeatKey{};

    YesNoMailbox yesNo;
    ToneMailbox tone;
    std::optional<ErrorBoxLayout> box;
    std::unique_ptr<ScreenPage> boxPicture = std::make_unique<ScreenPage>();

    // Sound opens with the first tone; the callback runs on SDL's audio thread, and the
    // generator is only touched under SDL_LockAudio or inside the callback.
    bool audioTried = false;
    bool audioOpen = false;
    bool audioPlaying = false;
    Uint32 toneEndSeen = 0; // when the generator was first seen finished; 0: not yet
    ToneGenerator toneGenerator;
};

// Closing the window while the clock aligns ends the start at once.
struct StartAbandoned {};

// Sets an environment variable unless the user has set it already.
void setDefault(const char* name, const char* value) {
#ifdef _WIN32
    if (std::getenv(name) == nullptr) {
        _putenv_s(name, value);
    }
#else
    setenv(name, value, 0);
#endif
}

void chooseRendering() {
    // Full screen scales the picture; ask for whole pixels unless the user chose otherwise.
    if (std::getenv("SDL12COMPAT_SCALE_METHOD") == nullptr) {
        setDefault("SDL_RENDER_SCALE_QUALITY", "nearest");
    }
    // A 640x480 picture needs no GPU: drawing it in software keeps the GL driver (without a
    // graphics card, a software GL with a thread per core and some 90 MB) out of the process,
    // and with it the 20 ms its shutdown added to every stop. A user's own choice still wins.
    setDefault("SDL_RENDER_DRIVER", "software");
    setDefault("SDL_FRAMEBUFFER_ACCELERATION", "0");
}

bool setVideoMode(Window& window, int height) {
    const Uint32 flags = SDL_SWSURFACE | (window.fullScreen ? SDL_FULLSCREEN : 0);
    SDL_Surface* screen = SDL_SetVideoMode(screenWidth, height, 32, flags);
    if (screen == nullptr || screen->format->BytesPerPixel != 4) {
        return false;
    }
    window.screen = screen;
    window.shownHeight = height;
    window.redrawNeeded = true;
    const SDL_PixelFormat& format = *screen->format;
    const ChannelLayout layout{format.Rshift, format.Gshift, format.Bshift, format.Amask};
    if (std::memcmp(&layout, &window.tableLayout, sizeof layout) != 0) {
        window.tableLayout = layout;
        window.table.reset();
    }
    return true;
}

// The window's side of the page replacement: while the logic asks for a pause, acknowledge
// it and stay away from the page.
bool refreshPaused(Window& window) {
    ControlFlags& control = window.console.control;
    if (control.refreshPauseRequested.load()) {
        control.refreshPaused.store(true);
        return true;
    }
    return false;
}

void paintSurface(Window& window) {
    const ScreenPage& page = window.console.page;
    const ScreenPage* picture = &page;
    if (window.box) {
        // The box goes over a copy; the page stays as the logic left it.
        ScreenPage& copy = *window.boxPicture;
        for (int i = 0; i < pageWords; ++i) {
            putPageWord(copy, i, pageWord(page, i));
        }
        drawErrorBox(copy, *window.box);
        picture = &copy;
    }
    SDL_Surface* screen = window.screen;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) {
        return;
    }
    convertPage(*picture, window.shownHeight, *window.table, screen->pixels, screen->pitch);
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
}

void refresh(Window& window) {
    if (refreshPaused(window)) {
        return;
    }
    ScreenPage& page = window.console.page;
    const int height = page.height.load();
    if (height != window.shownHeight && !setVideoMode(window, height)) {
        std::fprintf(stderr, "Unable to set the video mode: %s\n", SDL_GetError());
        window.videoFailed = true;
        return;
    }
    if (!window.table || std::memcmp(&page.palette, &window.tablePalette, sizeof page.palette)) {
        window.tablePalette = page.palette;
        window.table = makePixelPairTable(window.tablePalette, window.tableLayout);
        window.redrawNeeded = true;
    }
    // Every page write before this exchange is in the picture; any later one marks it again.
    const bool changed = page.changed.exchange(false, std::memory_order_acquire);
    if (changed || window.redrawNeeded) {
        // The layer uploads the whole screen on every flip, so only a new picture is flipped.
        paintSurface(window);
        window.redrawNeeded = false;
        window.flipNeeded = true;
    }
    if (window.flipNeeded) {
        SDL_Flip(window.screen);
        window.flipNeeded = false;
    }
}

void toggleFullScreen(Window& window) {
    if (SDL_WM_ToggleFullScreen(window.screen) != 0) {
        window.fullScreen = !window.fullScreen;
        window.redrawNeeded = true;
    }
}

// Lets a logic that waits for the window go on, as after a close nobody will answer.
void releaseWaitingLogic(Window& window) {
    if (window.box) {
        window.box.reset();
        window.redrawNeeded = true;
    }
    answerQuestion(window.yesNo, true);
    confirmToneStarted(window.tone);
}

void closeWindow(Window& window) {
    if (window.closed) {
        return;
    }
    window.closed = true;
    requestStop(window.console.control);
    // An open error box continues into the stop, which comes at the logic's next step end.
    releaseWaitingLogic(window);
}

void answerBox(Window& window, BoxAnswer answer) {
    if (answer == BoxAnswer::none || !window.box) {
        return;
    }
    const bool yes = answer == BoxAnswer::yes;
    window.box.reset();
    window.redrawNeeded = true;
    if (yes && window.fullScreen) {
        toggleFullScreen(window);
    }
    answerQuestion(window.yesNo, yes);
}

KeyName keyName(SDLKey sym) {
    switch (sym) {
    case SDLK_RETURN:
        return KeyName::enter;
    case SDLK_KP_ENTER:
        return KeyName::keypadEnter;
    case SDLK_BACKSPACE:
        return KeyName::backspace;
    case SDLK_TAB:
        return KeyName::tab;
    case SDLK_ESCAPE:
        return KeyName::escape;
    case SDLK_INSERT:
        return KeyName::insert;
    case SDLK_DELETE:
        return KeyName::deleteKey;
    case SDLK_HOME:
        return KeyName::home;
    case SDLK_END:
        return KeyName::end;
    case SDLK_PAGEUP:
        return KeyName::pageUp;
    case SDLK_PAGEDOWN:
        return KeyName::pageDown;
    case SDLK_UP:
        return KeyName::up;
    case SDLK_DOWN:
        return KeyName::down;
    case SDLK_LEFT:
        return KeyName::left;
    case SDLK_RIGHT:
        return KeyName::right;
    case SDLK_KP_PERIOD:
        return KeyName::keypadPeriod;
    case SDLK_KP_DIVIDE:
        return KeyName::keypadDivide;
    case SDLK_KP_MULTIPLY:
        return KeyName::keypadMultiply;
    case SDLK_KP_MINUS:
        return KeyName::keypadMinus;
    case SDLK_KP_PLUS:
        return KeyName::keypadPlus;
    case SDLK_PAUSE:
    case SDLK_BREAK:
        return KeyName::pause;
    case SDLK_SCROLLOCK:
        return KeyName::scrollLock;
    case SDLK_NUMLOCK:
        return KeyName::numLock;
    case SDLK_CAPSLOCK:
    case SDLK_RSHIFT:
    case SDLK_LSHIFT:
    case SDLK_RCTRL:
    case SDLK_LCTRL:
    case SDLK_RALT:
    case SDLK_LALT:
    case SDLK_RMETA:
    case SDLK_LMETA:
    case SDLK_LSUPER:
    case SDLK_RSUPER:
    case SDLK_MODE:
    case SDLK_COMPOSE:
        return KeyName::modifier;
    default:
        break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return static_cast<KeyName>(static_cast<int>(KeyName::f1) + (sym - SDLK_F1));
    }
    if (sym >= SDLK_KP0 && sym <= SDLK_KP9) {
        return static_cast<KeyName>(static_cast<int>(KeyName::keypad0) + (sym - SDLK_KP0));
    }
    if ((sym >= SDLK_SPACE && sym < SDLK_DELETE) || (sym >= SDLK_WORLD_0 && sym <= SDLK_WORLD_95)) {
        return KeyName::printable;
    }
    return KeyName::other;
}

KeyEvent describeKey(const SDL_keysym& keysym) {
    KeyEvent key;
    key.name = keyName(keysym.sym);
    if (key.name == KeyName::printable && keysym.sym < SDLK_DELETE) {
        key.base = static_cast<char>(keysym.sym); // the 1.2 key symbols of this block are ASCII
    }
    key.character = keysym.unicode;
    key.shift = (keysym.mod & KMOD_SHIFT) != 0;
    key.ctrl = (keysym.mod & KMOD_CTRL) != 0 || keysym.sym == SDLK_BREAK;
    key.leftAlt = (keysym.mod & KMOD_LALT) != 0;
    key.rightAlt = (keysym.mod & (KMOD_RALT | KMOD_MODE)) != 0;
    return key;
}

void handleKey(Window& window, const SDL_keysym& keysym) {
    const KeyEvent key = describeKey(keysym);
    const KeyOutcome outcome = translateKey(key);
    ControlFlags& control = window.console.control;
    if (outcome.action == KeyAction::stop) {
        closeWindow(window);
        return;
    }
    if (outcome.action == KeyAction::toggleFullScreen) {
        toggleFullScreen(window);
        return;
    }
    if (window.box) {
        answerBox(window, answerForKey(key));
        return;
    }
    if (key.name == KeyName::modifier) {
        return;
    }
    if (control.suspendRequested.load()) {
        // The press that ends a pause is not a key for the program.
        control.suspendRequested.store(false);
        return;
    }
    if (outcome.action == KeyAction::suspend) {
        // Suspend first: the step end that the second flag brings about must see it.
        control.suspendRequested.store(true);
        control.stepEndRequested.store(true);
        return;
    }
    if (outcome.action == KeyAction::store) {
        storeKey(window.console.keys, outcome.key); // a full queue drops the key
    }
}

// Key repeat is the window's own: the 1.2 layer's repeat goes on for ever after a key whose
// press and release arrive in one event pump (a quick tap of a key without a character).
// Like a PC keyboard, the last key pressed repeats while it is held and the window has the
// focus; keys that act on the window and modifiers do not repeat.
void startRepeat(Window& window, const SDL_keysym& keysym) {
    const KeyEvent key = describeKey(keysym);
    if (key.name == KeyName::modifier) {
        return;
    }
    window.repeatKey = keysym;
    startRepeatTimer(window.repeat, SDL_GetTicks());
    window.repeat.active = translateKey(key).action == KeyAction::store;
}

void stopRepeat(Window& window, SDLKey released) {
    if (window.repeatKey.sym == released) {
        window.repeat.active = false;
    }
}

void repeatHeldKey(Window& window) {
    for (int due = takeDueRepeats(window.repeat, SDL_GetTicks()); due > 0; --due) {
        handleKey(window, window.repeatKey);
    }
}

void audioCallback(void* data, Uint8* stream, int length) {
    fillTone(*static_cast<ToneGenerator*>(data), reinterpret_cast<int16_t*>(stream), length / 2);
}

// Sound libraries complain on stderr when there is no device (ALSA lists every card it
// misses); a machine without sound just skips the tone, so they are not heard from meanwhile.
struct QuietStderr {
#ifdef _WIN32
    // Windows' sound layers are silent without a device.
    QuietStderr() = default;
#else
    QuietStderr() {
        std::fflush(stderr);
        const int nothing = open("/dev/null", O_WRONLY);
        if (nothing >= 0) {
            saved = dup(STDERR_FILENO);
            dup2(nothing, STDERR_FILENO);
            close(nothing);
        }
    }
    ~QuietStderr() {
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
#endif
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    int saved = -1;
};

void openAudio(Window& window) {
    window.audioTried = true;
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = audioSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = audioCallback;
    wanted.userdata = &window.toneGenerator;
    // No obtained format: SDL converts to the device's format for us.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    window.audioOpen = true;
}

void startToneOnDevice(Window& window, const ToneRequest& request) {
    if (!window.audioTried) {
        openAudio(window);
    }
    if (!window.audioOpen) {
        return; // no sound here: the tone is skipped
    }
    SDL_LockAudio();
    startTone(window.toneGenerator, request.hertz, request.seconds, audioSampleRate);
    SDL_UnlockAudio();
    SDL_PauseAudio(0);
    window.audioPlaying = true;
}

// Pauses the device once a tone has ended and its last samples have left SDL's buffers.
void pauseFinishedTone(Window& window) {
    if (!window.audioPlaying) {
        return;
    }
    SDL_LockAudio();
    const bool finished = window.toneGenerator.remaining <= 0;
    SDL_UnlockAudio();
    const Uint32 now = SDL_GetTicks();
    if (!finished) {
        window.toneEndSeen = 0;
    } else if (window.toneEndSeen == 0) {
        window.toneEndSeen = now == 0 ? 1 : now;
    } else if (now - window.toneEndSeen >= toneDrainMilliseconds) {
        SDL_PauseAudio(1);
        window.audioPlaying = false;
        window.toneEndSeen = 0;
    }
}

void serveRequests(Window& window) {
    if (!window.box) {
        if (const std::optional<YesNoQuestion> question = takeQuestion(window.yesNo)) {
            window.box = layoutErrorBox(question->title, question->text, window.shownHeight);
            window.redrawNeeded = true;
        }
    }
    if (const std::optional<ToneRequest> request = takeToneRequest(window.tone)) {
        startToneOnDevice(window, *request);
        confirmToneStarted(window.tone);
    }
    pauseFinishedTone(window);
}

void handleEvents(Window& window) {
    refreshPaused(window);
    serveRequests(window);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            closeWindow(window);
            break;
        case SDL_KEYDOWN:
            handleKey(window, event.key.keysym);
            startRepeat(window, event.key.keysym);
            break;
        case SDL_KEYUP:
            stopRepeat(window, event.key.keysym.sym);
            break;
        case SDL_ACTIVEEVENT:
            if ((event.active.state & SDL_APPINPUTFOCUS) != 0 && event.active.gain == 0) {
                window.repeat.active = false;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (window.box && event.button.button == SDL_BUTTON_LEFT) {
                answerBox(window, answerAtPixel(*window.box, event.button.x, event.button.y));
            }
            break;
        case SDL_VIDEOEXPOSE:
            window.flipNeeded = true;
            break;
        default:
            break;
        }
    }
    repeatHeldKey(window);
}

// One pass of the window loop, refresh and event passes taking turns.
struct PassClock {
    bool refreshTurn = true;
};

void runPass(Window& window, PassClock& clock) {
    if (clock.refreshTurn) {
        refresh(window);
    } else {
        handleEvents(window);
    }
    clock.refreshTurn = !clock.refreshTurn;
}

// Aligns the clock as numbers.cpp does, with the window's passes run while it polls, so that
// the window stays responsive for the up to one second it may take.
bool alignClockWithWindow(Window& window) {
    Platform& platform = window.console.platform;
    const std::function<void(unsigned)> sleep = platform.sleepMilliseconds;
    PassClock clock;
    Uint32 lastPass = SDL_GetTicks();
    platform.sleepMilliseconds = [&](unsigned milliseconds) {
        const Uint32 now = SDL_GetTicks();
        if (now - lastPass >= passMilliseconds) {
            lastPass = now;
            runPass(window, clock);
            if (window.closed) {
                throw StartAbandoned{};
            }
        }
        sleep(milliseconds);
    };
    bool aligned = true;
    try {
        alignClock(window.console);
    } catch (const StartAbandoned&) {
        aligned = false;
    }
    platform.sleepMilliseconds = sleep;
    return aligned;
}

struct LogicStart {
    Console* console;
    const std::function<void(Console&)>* logic;
};

int runLogicThread(void* data) {
    const LogicStart& start = *static_cast<LogicStart*>(data);
    // stopProgram unwinds to here; the thread ends by returning.
    return runLogic(*start.console, [&] { (*start.logic)(*start.console); });
}

void runWindowLoop(Window& window) {
    const ControlFlags& control = window.console.control;
    PassClock clock;
    while (!control.logicFinished.load() && !window.closed && !window.videoFailed) {
        runPass(window, clock);
        if (!window.closed) {
            SDL_Delay(passMilliseconds);
        }
    }
    if (window.videoFailed) {
        closeWindow(window);
    }
    // After a close the logic stops at its next step end or key poll; wait for it closely.
    while (!control.logicFinished.load()) {
        releaseWaitingLogic(window);
        SDL_Delay(1);
    }
}

// Probing its video drivers, SDL reaches libraries that complain on stderr (the Wayland client
// when XDG_RUNTIME_DIR is unset); a failed start says what failed in its own one line.
bool initVideo() {
    const QuietStderr quiet;
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
}

// Without a display SDL falls back to drivers that show nothing; a window nobody can see or
// close is no start. Such a driver is used only when asked for by name.
bool showsNoWindow() {
    char driver[32] = {};
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr) {
        return false;
    }
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) {
        return false;
    }
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    return requested == nullptr || strcasecmp(requested, driver) != 0;
}

void reportStartFailure(const char* format) {
    std::fprintf(stderr, format, SDL_GetError());
    std::fflush(stderr);
}

} // namespace

int runWindowProgram(const std::function<void(Console&)>& logic) {
    chooseRendering();
    if (!initVideo()) {
        reportStartFailure("Unable to init SDL: %s\n");
        return startFailureStatus;
    }
    if (showsNoWindow()) {
        std::fprintf(stderr, "Unable to init SDL: %s\n", "no display to show the window on");
        SDL_Quit();
        return startFailureStatus;
    }
    const auto console = std::make_unique<Console>();
    const auto window = std::make_unique<Window>(*console);
    console->platform = systemPlatform();
    console->platform.askYesNo = [&window = *window](const std::string& title,
                                                     const std::string& text) {
        return askThroughWindow(window.yesNo, title, text);
    };
    console->platform.playTone = [&window = *window, sleep = console->platform.sleepMilliseconds](
                                     double hertz, double seconds) {
        requestTone(window.tone, hertz, seconds);
        sleep(static_cast<unsigned>(seconds * 1000.0 + 0.5)); // the tone plays meanwhile
    };

    SDL_WM_SetCaption("Untitled", "Untitled");
    if (!setVideoMode(*window, textScreenHeight)) {
        reportStartFailure("Unable to init SDL: %s\n");
        SDL_Quit();
        return startFailureStatus;
    }
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(0, 0); // the window repeats keys itself
    refresh(*window);
    console->control.refresherPresent.store(true);

    if (!alignClockWithWindow(*window)) {
        SDL_Quit();
        return 0;
    }

    LogicStart start{console.get(), &logic};
    SDL_Thread* thread = SDL_CreateThread(runLogicThread, &start);
    if (thread == nullptr) {
        reportStartFailure("Unable to create thread: %s\n");
        SDL_Quit();
        return threadFailureStatus;
    }
    runWindowLoop(*window);
    SDL_WaitThread(thread, nullptr);
    const int status =
        window->videoFailed ? startFailureStatus : console->control.exitStatus.load();
    if (window->audioOpen) {
        SDL_CloseAudio();
    }
    SDL_Quit();
    return status;
}
