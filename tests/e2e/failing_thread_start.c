// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into climate-map by the start-failure test: the program's own thread start fails as
// on a system without room for another thread. SDL's internal threads are left alone.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>

typedef struct SDL_Thread SDL_Thread;

SDL_Thread* SDL_CreateThread(int (*function)(void*), void* data) {
    (void)function;
    (void)data;
    int (*setError)(const char*, ...) = (int (*)(const char*, ...))dlsym(RTLD_NEXT, "SDL_SetError");
    if (setError != NULL) {
        setError("Not enough resources to create thread");
    }
    return NULL;
}
