#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Garbage at the five questions: letters, punctuation, control and special keys, 300
# characters, huge and tiny exponents and unfinished forms. The window shows the answered rows
# exactly as climate-snapshot does for the same characters, no error appears, and the map that
# follows is the one of the values the entry rules give (typed plainly into climate-snapshot
# with the clock pinned): the stored answers are those values.
source "$(dirname "$0")/e2e_lib.sh"
start_x
W=$E2E_WORK
prepare_seeds "$TRIAL_START" : # each check makes its picture for the reading in use, SEED_MS

# A case: for each question the keys for xdotool (one "key NAME..." or "type TEXT" a step) and
# the characters they give, as climate-snapshot's --type reads them; then the plain answers.
KEYS=()  # xdotool steps, one per question
CHARS=() # the same, as characters
CLEAN="" # the values the rules give, typed plainly
question() { KEYS+=("$1"); CHARS+=("$2"); }

send() { # STEP: "key NAME..." or "type TEXT"
    local step=$1
    case "$step" in
    key\ *) # shellcheck disable=SC2086
        xdotool key --delay 50 ${step#key } ;;
    type\ *) xdotool type --delay 15 -- "${step#type }" ;;
    esac
}

# run_case NAME MAP_CHECK: types the case, compares the rows, then checks the map. A map of
# another seed is a slow start's, whose reading is found; a wrong value fails every time.
run_case() {
    local typed="" i
    for i in 0 1 2 3 4; do typed+="${CHARS[i]}\\r"; done
    snapshot "$W/rows.png" --questions-only --type "$typed"
    case_run "$@"
}

# case_run NAME MAP_CHECK: one run of the case.
case_run() {
    local name=$1 check=$2 i
    start_dialogue --clock "$TRIAL_START"
    for i in 0 1 2 3 4; do
        send "${KEYS[i]}"
        [ "$i" -lt 4 ] && xdotool key Return
    done
    # All five rows as climate-snapshot answers them; the window still shows the cursor.
    rows_match() {
        shot "$W/window.png" &&
            picture cursor "$W/window.png" "$W/rows.png" >/dev/null 2>"$W/rows.diff"
    }
    within 10 rows_match ||
        fail "$name: the rows differ from climate-snapshot's for the same keys: $(cat "$W/rows.diff")"
    xdotool key Return
    A_PRESSED=""
    use_seed "${SEED_READINGS%%$'\n'*}"
    "$check" || adopt_seed "$check"
    echo "$name: the rows as climate-snapshot's; the map that of $CLEAN"
    close_program "$name"
}

# The map of a reveal at map size 1: the boxes shown so far (with any freezing outline and
# high-ground marks) as climate-snapshot's, and once all are shown the panel too. A reveal
# takes about 10 ms, but many seconds when the machine is busy.
reveal_matches() {
    snapshot "$W/expected.png" --clock-ms "$SEED_MS" --type "$CLEAN" --passes 10500
    same_map() {
        local shown
        shot "$W/map.png" &&
            picture cells "$W/map.png" "$W/expected.png" 4 partial >"$W/map.cells" 2>"$W/map.diff" ||
            return 1
        if grep -q ", 0 not shown yet" "$W/map.cells"; then
            picture region "$W/map.png" "$W/expected.png" 456 0 640 432 >/dev/null 2>"$W/map.diff"
        else
            read -r shown _ <"$W/map.cells"
            [ "$shown" -ge 100 ]
        fi
    }
    within "$MAP_WAIT" same_map || { cat "$W/map.diff"; return 1; }
}

# Letters and punctuation, a quote, hexadecimal.
KEYS=() CHARS=()
question "type abc!?x7yz;:" 'abc!?x7yz;:'  # 7
question "type  +,/q0" ' +,/q0'            # 0
question 'type "1z"x' '"1z"x'              # 1
question "type &HG1" '&HG1'                # 1
question "type 1e0" '1e0'                  # 1
CLEAN='7\r0\r1\r1\r1\r'
run_case "letters and punctuation" reveal_matches

# Control and special keys: control codes that are refused or ignored, Backspace as Ctrl+H,
# the bell, keys without a character (skipped), Alt and Ctrl combinations.
KEYS=() CHARS=()
question "key ctrl+a Escape Tab F1 Up Home ctrl+j ctrl+l 1 ctrl+h 1 2 BackSpace 1 ctrl+g \
ctrl+Return ctrl+backslash ctrl+bracketright ctrl+minus ctrl+BackSpace Delete alt+x ctrl+1 \
shift+Tab ctrl+space" $'\x01\x1b\\t\n\f1\\b12\\b1\\a\n\x1c\x1d\x1f\x7f '   # 11
question "key ctrl+z ctrl+bracketleft 0" $'\x1a\x1b0'                        # 0
question "key ctrl+i ctrl+k 0" $'\\t\v0'                                     # 0
question "key Insert F12 End Next 1 ctrl+o" $'1\x0f'                         # 1
question "key ctrl+c 1 ctrl+x" $'\x031\x18'                                 # 1
CLEAN='11\r0\r0\r1\r1\r'
run_case "control keys" reveal_matches

# Huge and tiny exponents, an unfinished one, a refused D. The map answer 1E-4 is neither map:
# nothing is drawn until "a"; the size 4E3 is clamped to 10.
sweep_after_a() {
    if [ -z "$A_PRESSED" ]; then
        still_shot "$W/empty.png" || fail "the screen does not stand still after the answers"
        [ "$(picture count 0,0,0 "$W/empty.png")" -eq $((640 * 480)) ] ||
            fail "something is drawn with the map answer 1E-4"
        xdotool key a
        A_PRESSED=yes
    fi
    snapshot "$W/expected.png" --clock-ms "$SEED_MS" --type "$CLEAN" --key 1:a --passes 3
    same_sweep() {
        shot "$W/map.png" &&
            picture cells "$W/map.png" "$W/expected.png" 40 + region "$W/map.png" \
                "$W/expected.png" 456 0 640 432 >/dev/null 2>"$W/map.diff"
    }
    within "$MAP_WAIT" same_sweep || { cat "$W/map.diff"; return 1; }
}
KEYS=() CHARS=()
question "type 12E-" '12E-'   # 12
question "type 1E-46" '1E-46' # 1E-4: at 1E-46 the magnitude is below the smallest
question "type 1DE05" '1DE05' # 1: D refused, and an exponent's leading 0 stands alone
question "type 9E38" '9E38'   # 9E3: 9E38 is beyond the largest
question "type 4E38" '4E38'   # 4E3, clamped to 10
CLEAN='12\r.0001\r1\r9000\r4000\r'
run_case "exponents" sweep_after_a

# 300 characters that are always refused, with one 3 among them, and unfinished forms.
refused='bcfgijklmnpqrstuvwxyzBCFGIJKLMNPQRSTUVWXYZ!#$%()*/:;<=>?@[]^_`{|}~+, '"'"
long=""
while [ "${#long}" -lt 299 ]; do long+=$refused; done
long="${long:0:150}3${long:150:149}"
[ "${#long}" -eq 300 ] || fail "the long answer has ${#long} characters"
KEYS=() CHARS=()
question "type $long" "$long" # 3
question "type &O" '&O'       # 0
question 'type "&H1' '"&H1'   # 1
question "type -." '-.'       # 0
question "type 1." '1.'       # 1
CLEAN='3\r0\r1\r0\r1\r'
run_case "300 characters, unfinished forms" reveal_matches
echo "PASS"
