// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio.h"

#include "frontend/operating_system.h"

namespace {

constexpr int audioSampleRate = 22050;
constexpr Uint32 toneDrainMilliseconds = 500;

void audioCallback(void* data, Uint8* stream, int length) {
    fillTone(*static_cast<ToneGenerator*>(data), reinterpret_cast<int16_t*>(stream), length / 2);
}

void openAudio(Audio& audio) {
    audio.tried = true;
    // A machine without sound just skips the tone; its libraries are not heard from meanwhile.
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
    wanted.userdata = &audio.generator;
    // No obtained format: SDL converts to the device's format for us.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audio.open = true;
}

void startToneOnDevice(Audio& audio, const ToneRequest& request) {
    if (!audio.tried) {
        openAudio(audio);
    }
    if (!audio.open) {
        return; // no sound here: the tone is skipped
    }
    SDL_LockAudio();
    startTone(audio.generator, request.hertz, request.seconds, audioSampleRate);
    SDL_UnlockAudio();
    SDL_PauseAudio(0);
    audio.playing = true;
}

// Pauses the device once a tone has ended and its last samples have left SDL's buffers.
void pauseFinishedTone(Audio& audio) {
    if (!audio.playing) {
        return;
    }
    SDL_LockAudio();
    const bool finished = audio.generator.remaining <= 0;
    SDL_UnlockAudio();
    const Uint32 now = SDL_GetTicks();
    if (!finished) {
        audio.toneEndSeen = 0;
    } else if (audio.toneEndSeen == 0) {
        audio.toneEndSeen = now == 0 ? 1 : now;
    } else if (now - audio.toneEndSeen >= toneDrainMilliseconds) {
        SDL_PauseAudio(1);
        audio.playing = false;
        audio.toneEndSeen = 0;
    }
}

} // namespace

void serveToneRequests(Audio& audio) {
    if (const std::optional<ToneRequest> request = takeToneRequest(audio.requests)) {
        startToneOnDevice(audio, *request);
        confirmToneStarted(audio.requests);
    }
    pauseFinishedTone(audio);
}

void closeAudio(Audio& audio) {
    if (audio.open) {
        SDL_CloseAudio();
        audio.open = false;
    }
}
