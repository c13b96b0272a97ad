// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The bell's tone: the sound device opens with the first tone and is paused between tones.

#include "frontend/request_mailboxes.h"
#include "frontend/tone_generator.h"

#include <SDL.h>

struct Audio {
    ToneMailbox requests;
    // The callback runs on SDL's audio thread; the generator is only touched under
    // SDL_LockAudio or inside the callback.
    ToneGenerator generator;
    bool tried = false;
    bool open = false;
    bool playing = false;
    Uint32 toneEndSeen = 0; // when the generator was first seen finished; 0: not yet
};

// Starts a tone the logic asked for (skipped where there is no sound) and lets the logic go
// on; pauses the device once a tone has played out.
void serveToneRequests(Audio& audio);
void closeAudio(Audio& audio);
