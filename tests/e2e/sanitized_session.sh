#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# One session of the real program, for a build under ThreadSanitizer or AddressSanitizer and
# UBSan (tools/check.sh window-tsan, window-asan): the questions with Backspace, the bell, Tab
# and refused keys, the reveal, a and t, Pause and a key, Ctrl+F10's picture, Alt+Enter twice,
# a flood of keys and a close; then a second run ended by Ctrl+Break while a sweep runs. A sanitizer's report lands on
# standard error, which must stay empty, as it must for any build; each step also checks that it
# did what it should, so the whole session is driven and not cut short.
source "$(dirname "$0")/e2e_lib.sh"
start_x
W=$E2E_WORK

# Sanitized, the program runs many times slower; every wait here is generous. SDL's disk
# driver stands in for a sound card, so that the bell's tone runs on SDL's audio thread.
mkdir -p "$W/pictures" "$W/config"
printf 'XDG_PICTURES_DIR="%s"\n' "$W/pictures" >"$W/config/user-dirs.dirs"
start_dialogue SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$W/sound.raw" XDG_CONFIG_HOME="$W/config"
# Month: 1, a refused x, Backspace, 7, the bell, Tab (eight refused blanks), a refused +, an F1
# and an Up (keys without a character, skipped); then the other answers, the last one not yet
# entered.
type_text "1x"
press BackSpace
type_text "7"
press ctrl+g
press Tab
type_text "+"
press F1 Up Return
answer_questions 0 1 1
type_text "4"
snapshot "$W/questions.png" --questions-only --type '1x\b7\a\t+\r0\r1\r1\r4\r'
within 20 shows_typed "$W/questions.png" || fail "the answers are not shown as climate-snapshot shows them"
echo "questions: typed with Backspace, the bell, Tab and refused keys, shown as climate-snapshot shows them"
[ -s "$W/sound.raw" ] || fail "the bell played nothing"

press Return
within 30 picture_moving || fail "the temperature reveal does not run"
echo "reveal: runs"
press a
sleep 1
within 30 picture_moving || fail "the altitude sweep does not run after a"
press t
sleep 1
within 30 picture_moving || fail "the reveal does not run after t"
echo "a and t: the maps switch and run"

press Pause
within 30 still_shot "$W/paused.png" || fail "the picture does not stand still after Pause"
press x
within 30 picture_moving || fail "the reveal does not go on after the key that ends the pause"
echo "Pause and a key: suspended, then running again"

# The picture, read from the page on the window's thread while the reveal runs.
press ctrl+F10
saved() { [ -s "$W/stdout" ] && [ -s "$(head -n1 "$W/stdout")" ]; }
within 30 saved || fail "Ctrl+F10 saved no picture: $(cat "$W/stdout")"
[[ "$(head -n1 "$W/stdout")" = "$W/pictures/climate-map-v1-"*"-1r7gtp_0_1_1_4_.png" ]] ||
    fail "Ctrl+F10 saved $(cat "$W/stdout")"
# The path is the only thing the program may print.
mv "$W/stdout" "$W/saved-path"
: >"$W/stdout"
echo "Ctrl+F10: $(basename "$(cat "$W/saved-path")")"

press alt+Return
within 30 window_has_size 1280x1024 || fail "full screen: the window is $(window_size)"
press alt+Return
within 30 window_has_size 640x480 || fail "back from full screen: the window is $(window_size)"
focus_window
echo "Alt+Enter twice: full screen and back"

# Forty keys as fast as xdotool sends them, more than the queue holds: the last is a t, so
# whether or not it is dropped the map goes on.
xdotool key --delay 0 b c d e f g h i j k l m n o p q r s u v w x y z 1 2 3 4 5 6 7 8 9 0 a b c d a t
within 30 picture_moving || fail "the map does not run after a flood of keys"
echo "flood: 40 keys at once, the map goes on"
close_program "closing after the session"
echo "close: status 0, nothing on standard error"

# The second run: the altitude map at full size, Ctrl+Break while its sweep runs.
start_dialogue
answer_questions 7 1 0 0 1
within 30 picture_moving || fail "the altitude sweep does not run"
press ctrl+Pause # the Break key is Pause with Ctrl held
status=0
wait_exit 30 || status=$?
check_clean_end "Ctrl+Break during a sweep" "$status"
echo "Ctrl+Break during a sweep: status 0, nothing on standard error"
echo "PASS"
