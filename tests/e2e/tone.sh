#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Ctrl+G in a number entry sounds 783.99 Hz for 0.2 s through SDL's audio, opened by the window.
# SDL's disk driver stands in for a sound card and writes the samples to a file; whatever its
# rate and channels, the tone is about 157 cycles long.
source "$(dirname "$0")/e2e_lib.sh"
start_x
start_dialogue SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_WORK/sound.raw"
type_text "1"
press ctrl+g
sleep 1.5
type_text "2"
press Return
snapshot "$E2E_WORK/expected.png" --questions-only --type '1\a2\r0\r0\r0\r1\r'
row_matches() { shot "$E2E_WORK/window.png" && picture same "$E2E_WORK/window.png" "$E2E_WORK/expected.png" 0 16; }
within 10 row_matches || fail "the bell changed the entry"
close_program
python3 - "$E2E_WORK/sound.raw" <<'PY' || fail "no tone of 783.99 Hz for 0.2 s"
import struct, sys
data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
loud = [i for i, v in enumerate(samples) if abs(v) > 100]
if not loud:
    sys.exit("silence only")
tone = samples[loud[0] : loud[-1] + 1]
cycles = sum(1 for a, b in zip(tone, tone[1:]) if a < 0 <= b)
print(f"tone: {cycles} cycles, peak {max(tone)}")
sys.exit(0 if 150 <= cycles <= 165 else f"{cycles} cycles, 157 expected")
PY
echo "PASS"
