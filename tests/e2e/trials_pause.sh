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
pinned_clock_env

seed=${TRIALS_SEED:-$((10#${EPOCHREALTIME#*[.,]} % 32768))}
RANDOM=$seed
echo "moments from TRIALS_SEED=$seed"

W=$E2E_WORK
cycles=15
keys_reveal=(x a A 5 a t A a Return a T A space a A)
keys_sweep=(x t T 5 t a T t Return t A T space t T)

# Full maps, the grids, and the page after the five answers.
typed_reveal='7\r0\r0\r0\r1\r'
typed_sweep='7\r1\r0\r0\r1\r'
pinned_snapshot "$W/reveal.png" "$typed_reveal" 10500 # the panel's final extremes
pinned_snapshot "$W/sweep.png" "$typed_sweep" 2 --grids "$W/grids"
snapshot "$W/questions_reveal.png" "$typed_reveal"
snapshot "$W/questions_sweep.png" "$typed_sweep"

# Leading item of a status field: sign (blank or "-") and digits.
field() { # TEXT FROM LENGTH
    local item=${1:$2:$3}
    [[ "$item" =~ ^([ -][0-9]+)( |$) ]] || return 1
    echo $((${BASH_REMATCH[1]// /}))
}

# grid_cell N: "altitude temperature" of cell N.
grid_cell() { awk -v n="$1" '$1 == n {print $2, $3; exit}' "$W/grids"; }

# check_map MODE FILE: the checks of one suspension; sets COUNT (the status line's number) and
# PAINTED (boxes shown). Returns 2 when the map does not fit the pinned seed at all.
check_map() {
    local mode=$1 file=$2 line boxes read
    read=$(picture text "$file" 28 1 40 + boxes "$file" "$W/$mode.png") || return 2
    line=$(head -n1 <<<"$read")
    boxes=$(tail -n1 <<<"$read")
    if [ "$mode" = reveal ]; then
        COUNT=$(field "$line" 1 7) || fail "status line '$line' holds no count"
    else
        COUNT=$(field "$line" 1 13) || fail "status line '$line' holds no cell number"
        local temperature altitude
        temperature=$(field "$line" 14 14) && altitude=$(field "$line" 28 12) ||
            fail "status line '$line' is not cell, temperature, altitude"
        [ "$(grid_cell "$COUNT")" = "$altitude $temperature" ] ||
            fail "status line '$line': cell $COUNT has altitude and temperature $(grid_cell "$COUNT")"
    fi
    read -r _ PAINTED _ PREFIX <<<"$boxes"
    if [ "$PAINTED" -eq 10000 ]; then
        # Box edges are shared and the later box wins them, so only the centres are fixed.
        picture region "$file" "$W/$mode.png" 456 0 640 432 + same "$file" "$W/$mode.png" 448 480 ||
            fail "the panel or the rows below the status line differ"
    elif [ "$mode" = reveal ]; then
        # Within the first reveal: the count is of the boxes before this pass's one.
        [ "$PAINTED" -eq "$COUNT" ] || [ "$PAINTED" -eq $((COUNT + 1)) ] ||
            fail "$PAINTED boxes shown with the count at $COUNT"
    else
        [ "$PREFIX" -eq "$PAINTED" ] || fail "the first sweep shows a gap: $boxes"
        [ "$PAINTED" -eq "$COUNT" ] || [ "$PAINTED" -eq $((COUNT - 1)) ] ||
            fail "$PAINTED boxes shown at cell $COUNT"
    fi
    return 0
}

# share_processor: the program and a busy loop on one processor. The reveal gives up the
# processor at every pass, so its first round takes many seconds instead of 10 ms and the
# pauses land inside it, where the boxes shown must match the count and the count only grows.
COMPANION=""
share_processor() {
    local cpu
    cpu=$(python3 -c 'import os, random; print(random.choice(sorted(os.sched_getaffinity(0))))')
    taskset -c "$cpu" sh -c 'while :; do :; done' &
    COMPANION=$!
    E2E_SERVICES+=("$COMPANION")
    # The logic's thread, started once the clock has aligned, inherits the main thread's.
    taskset -a -pc "$cpu" "$APP_PID" >/dev/null
    echo "processor $cpu shared with a busy loop"
}
end_companion() {
    [ -n "$COMPANION" ] || return 0
    kill "$COMPANION"
    wait "$COMPANION" 2>/dev/null || true
    local kept=() pid
    for pid in "${E2E_SERVICES[@]}"; do
        [ "$pid" = "$COMPANION" ] || kept+=("$pid")
    done
    E2E_SERVICES=("${kept[@]}")
    COMPANION=""
}

# run_mode MODE [shared]: one program, a pause as the dialogue ends and $cycles pauses in the
# map. Returns 2 when the first map does not fit the pinned seed (the clock was read late).
run_mode() {
    local mode=$1 shared=${2:-} map=0 i key suspend report="" previous=-1
    local -n resume_keys=keys_$mode
    [ "$mode" = sweep ] && map=1
    start_trial_program "${PINNED_CLOCK[@]}"
    [ -z "$shared" ] || share_processor
    retry 10 window_has_size 640x480 || fail "window is $(window_size)"
    focus_window
    xdotool key --delay 15 7 Return "$map" Return 0 Return 0 Return 1
    xdotool key --delay 0 Return Pause
    still_shot "$W/paused.png" || fail "the picture did not stand still after Pause"
    if pictures_equal "$W/paused.png" "$W/questions_$mode.png"; then
        report+=" dialogue"
    else
        check_map "$mode" "$W/paused.png" || return 2
        report+=" $COUNT/$PAINTED"
    fi
    for ((i = 0; i < cycles; i++)); do
        key=${resume_keys[i]}
        suspend=Pause
        [ $((i % 5)) -eq 4 ] && suspend=ctrl+Num_Lock
        xdotool key "$key"
        retry 5 picture_moving || fail "the logic did not go on after the key $key"
        random_between 0 150
        nap_ms "$PICK"
        xdotool key "$suspend"
        still_shot "$W/paused.png" || fail "the picture did not stand still after $suspend"
        if ! check_map "$mode" "$W/paused.png"; then
            # The very first map may come from another seed; after that it is a fault.
            [ "$report" = " dialogue" ] && [ "$i" -eq 0 ] && return 2
            cp "$W/paused.png" "$W/wrong.png"
            fail "after resuming with $key: $(picture boxes "$W/paused.png" "$W/$mode.png" 2>&1)"
        fi
        if [ "$PAINTED" -lt 10000 ] && [ "$previous" -ge 0 ]; then
            [ "$COUNT" -ge "$previous" ] || fail "the status went back from $previous to $COUNT"
        fi
        previous=-1
        [ "$PAINTED" -lt 10000 ] && previous=$COUNT
        report+=" $key:$COUNT"
    done
    echo "$mode${shared:+ on a shared processor}, $cycles pauses (resuming key:status):$report"
    [ "$(xdotool getwindowfocus)" = "$WID" ] || fail "the window lost the focus"

    # The same key typed while the map runs does switch it: the check above can see a switch.
    xdotool key x
    retry 5 picture_moving || fail "the logic did not go on"
    if [ "$mode" = reveal ]; then
        xdotool key a
        map_is_sweep() {
            shot "$W/switched.png" &&
                [ "$(picture boxes "$W/switched.png" "$W/sweep.png" 2>/dev/null)" = "painted 10000 prefix 10000" ]
        }
        retry 5 map_is_sweep || fail "a typed a did not switch to the altitude map"
    else
        xdotool key t
        retry 5 reveal_painting "$W/reveal.png" "$W/sweep.png" ||
            fail "a typed t did not switch to the temperature map"
    fi
    echo "$mode: a key typed while it runs switches the map"

    wmctrl -i -c "$(printf '0x%x' "$WID")"
    wait_end 10
    check_clean_end "closing after the pauses"
    end_companion
    return 0
}

for run in reveal "reveal shared" sweep; do
    for attempt in 1 2 3; do
        status=0
        # shellcheck disable=SC2086
        run_mode $run || status=$?
        [ "$status" -eq 0 ] && break
        echo "$run: the first map is not that of the pinned clock (attempt $attempt); again"
        wmctrl -i -c "$(printf '0x%x' "$WID")"
        wait_end 10
        check_clean_end "closing after a late clock"
        end_companion
    done
    [ "$status" -eq 0 ] || fail "$run: three runs missed the pinned clock's seed"
done
echo "PASS"
