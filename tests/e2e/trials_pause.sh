#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Pause, then a key, again and again during temperature reveals and altitude sweeps: the logic
# stops (the picture stands), goes on after the key (the picture moves), the key only ends the
# pause (an "a" during the reveal or a "t" during the sweep does not switch the map), and the map
# carries on where it stopped: with the clock pinned the seed is that of climate-snapshot
# --clock-ms, so every box shown has the full map's colour at its centre, the panel shows what
# climate-snapshot's shows, and the status line is one that the run prints (a count within the
# first reveal that matches the boxes shown and only grows; during a sweep a cell number with
# that cell's temperature and altitude).
#
# A reveal of all 10000 cells takes about 10 ms and a sweep about 11 ms, while the window
# takes keys every 32 ms: on an idle machine every pause after the first resume finds a
# complete map. So the reveal runs a second time on a processor it shares with a busy loop,
# where its first round lasts long enough to be paused in again and again.
source "$(dirname "$0")/e2e_lib.sh"
start_x
seed_random

W=$E2E_WORK
cycles=15
keys_reveal=(x a A 5 a t A a Return a T A space a A)
keys_sweep=(x t T 5 t a T t Return t A T space t T)

# Full maps, the grids, and the page after the five answers.
typed_reveal='7\r0\r0\r0\r1\r'
typed_sweep='7\r1\r0\r0\r1\r'
# By 10500 passes the panel holds its final extremes.
map_snapshots() {
    snapshot "$W/reveal.png" --clock-ms "$1" --type "$typed_reveal" --passes 10500
    snapshot "$W/sweep.png" --clock-ms "$1" --type "$typed_sweep" --passes 2 --grids "$W/grids"
}
prepare_seeds "$TRIAL_START" map_snapshots
snapshot "$W/questions_reveal.png" --questions-only --type "$typed_reveal"
snapshot "$W/questions_sweep.png" --questions-only --type "$typed_sweep"

# Leading item of a status field: sign (blank or "-") and digits.
field() { # TEXT FROM LENGTH
    local item=${1:$2:$3}
    [[ "$item" =~ ^([ -][0-9]+)( |$) ]] || return 1
    echo $((${BASH_REMATCH[1]// /}))
}

# map_fits MODE FILE: the boxes shown are the colours of the map of the reading in use.
map_fits() { picture boxes "$2" "$W/$1.png" >/dev/null 2>&1; }

# check_map MODE FILE: the checks of one suspension; prints the status line's number and the
# boxes shown. Status 1 when the map does not fit the reading in use at all.
check_map() {
    local mode=$1 file=$2 line boxes read count painted prefix
    read=$(picture text "$file" 28 1 40 + boxes "$file" "$W/$mode.png") || return 1
    line=$(head -n1 <<<"$read")
    boxes=$(tail -n1 <<<"$read")
    if [ "$mode" = reveal ]; then
        count=$(field "$line" 1 7) || fail "status line '$line' holds no count"
    else
        count=$(field "$line" 1 13) || fail "status line '$line' holds no cell number"
        local temperature altitude
        temperature=$(field "$line" 14 14) && altitude=$(field "$line" 28 12) ||
            fail "status line '$line' is not cell, temperature, altitude"
        [ "$(cell_values "$W/grids" "$count")" = "$temperature $altitude" ] ||
            fail "status line '$line': cell $count has temperature and altitude" \
                "$(cell_values "$W/grids" "$count")"
    fi
    read -r _ painted _ prefix <<<"$boxes"
    if [ "$painted" -eq 10000 ]; then
        # Box edges are shared and the later box wins them, so only the centres are fixed.
        picture region "$file" "$W/$mode.png" 456 0 640 432 + same "$file" "$W/$mode.png" 448 480 ||
            fail "the panel or the rows below the status line differ"
    elif [ "$mode" = reveal ]; then
        # Within the first reveal: the count is of the boxes before this pass's one.
        [ "$painted" -eq "$count" ] || [ "$painted" -eq $((count + 1)) ] ||
            fail "$painted boxes shown with the count at $count"
    else
        [ "$prefix" -eq "$painted" ] || fail "the first sweep shows a gap: $boxes"
        [ "$painted" -eq "$count" ] || [ "$painted" -eq $((count - 1)) ] ||
            fail "$painted boxes shown at cell $count"
    fi
    echo "$count $painted"
}

# share_processor: the program and a busy loop on one processor. The reveal gives up the
# processor at every pass, so its first round takes many seconds instead of 10 ms and the
# pauses land inside it, where the boxes shown must match the count and the count only grows.
share_processor() {
    local cpu
    cpu=$(python3 -c 'import os, random; print(random.choice(sorted(os.sched_getaffinity(0))))')
    own_start companion -- taskset -c "$cpu" sh -c 'while :; do :; done'
    # The logic's thread, started once the clock has aligned, inherits the main thread's.
    taskset -a -pc "$cpu" "$APP_PID" >/dev/null
    echo "processor $cpu shared with a busy loop"
}
end_companion() { own_end companion; }

# run_mode MODE [shared]: one program, a pause as the dialogue ends and $cycles pauses in the
# map. The first map shown finds the reading of the land, which a slow start makes a later one.
run_mode() {
    local mode=$1 shared=${2:-} map=0 i key suspend report="" previous=-1 seen count painted
    local resume_keys=("${keys_reveal[@]}")
    if [ "$mode" = sweep ]; then
        map=1
        resume_keys=("${keys_sweep[@]}")
    fi
    start_program --clock "$TRIAL_START"
    use_seed "${SEED_READINGS%%$'\n'*}"
    [ -z "$shared" ] || share_processor
    within 10 window_has_size 640x480 || fail "window is $(window_size)"
    focus_window
    xdotool key --delay 15 7 Return "$map" Return 0 Return 0 Return 1
    xdotool key --delay 0 Return Pause
    still_shot "$W/paused.png" || fail "the picture did not stand still after Pause"
    if picture same "$W/paused.png" "$W/questions_$mode.png" 2>/dev/null; then
        report+=" dialogue"
    else
        map_fits "$mode" "$W/paused.png" || adopt_seed map_fits "$mode" "$W/paused.png"
        seen=$(check_map "$mode" "$W/paused.png") || fail "the first pause: $seen"
        read -r count painted <<<"$seen"
        report+=" $count/$painted"
    fi
    for ((i = 0; i < cycles; i++)); do
        key=${resume_keys[i]}
        suspend=Pause
        [ $((i % 5)) -eq 4 ] && suspend=ctrl+Num_Lock
        xdotool key "$key"
        within 5 picture_moving || fail "the logic did not go on after the key $key"
        nap_ms $((RANDOM % 151))
        xdotool key "$suspend"
        still_shot "$W/paused.png" || fail "the picture did not stand still after $suspend"
        # The very first map finds the reading of the land; after that a map of another is a
        # fault.
        if [ "$report" = " dialogue" ] && [ "$i" -eq 0 ] && ! map_fits "$mode" "$W/paused.png"; then
            adopt_seed map_fits "$mode" "$W/paused.png"
        fi
        if ! seen=$(check_map "$mode" "$W/paused.png"); then
            cp "$W/paused.png" "$W/wrong.png"
            fail "after resuming with $key: $(picture boxes "$W/paused.png" "$W/$mode.png" 2>&1)"
        fi
        read -r count painted <<<"$seen"
        if [ "$painted" -lt 10000 ] && [ "$previous" -ge 0 ]; then
            [ "$count" -ge "$previous" ] || fail "the status went back from $previous to $count"
        fi
        previous=-1
        [ "$painted" -lt 10000 ] && previous=$count
        report+=" $key:$count"
    done
    echo "$mode${shared:+ on a shared processor}, $cycles pauses (resuming key:status):$report"
    [ "$(xdotool getwindowfocus)" = "$WID" ] || fail "the window lost the focus"

    # The same key typed while the map runs does switch it: the check above can see a switch.
    xdotool key x
    within 5 picture_moving || fail "the logic did not go on"
    if [ "$mode" = reveal ]; then
        xdotool key a
        within 5 shows_full_map "$W/sweep.png" || fail "a typed a did not switch to the altitude map"
    else
        xdotool key t
        within 5 reveal_painting "$W/reveal.png" "$W/sweep.png" ||
            fail "a typed t did not switch to the temperature map"
    fi
    echo "$mode: a key typed while it runs switches the map"

    close_program "closing after the pauses"
    end_companion
    return 0
}

run_mode reveal
run_mode reveal shared
run_mode sweep
echo "PASS"
