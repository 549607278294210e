#!/usr/bin/env bash
# The game's start in a window against the floor under it: N runs, alternately, of a bare GLFW
# program that opens the same window and clears it once, and of the game with an empty save
# (sound on, as a player starts it), both under one Xvfb and pinned to one core. Prints each
# pair and the medians: the bare window's first frame on screen, the game's first "GamePlay"
# frame drawn (its own log line) and on screen, the differences, and the same on the process's
# CPU time (steadier than wall time on a loaded machine).
#   bench/window_start.sh [--runs 15] [--core 13] [--build build/release] [--bare FILE]
set -euo pipefail
runs=15 core=13 build=build/release bare=""
while (($#)); do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --core) core="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        --bare) bare="$2"; shift 2 ;;
        --help | -h)
            sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
            exit 0 ;;
        *) echo "window_start: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
[[ "$runs" =~ ^[0-9]+$ ]] && ((runs >= 1 && runs <= 200)) || { echo "window_start: --runs 1..200" >&2; exit 2; }
[[ "$core" =~ ^[0-9]+$ ]] || { echo "window_start: --core N" >&2; exit 2; }
game="$build/rumblox"
[[ -n "$bare" ]] || bare="$build/rumblox_bare_window"
for f in "$game" "$bare"; do
    [[ -x "$f" ]] || { echo "window_start: $f is missing: build the release preset first" >&2; exit 1; }
done
if [[ -z "${WINDOW_START_INNER:-}" ]]; then
    # One X server for every run, so both programs pay the same for it.
    exec env WINDOW_START_INNER=1 xvfb-run -a -s "-screen 0 1080x2400x24" "$0" --runs "$runs" --core "$core" \
        --build "$build" --bare "$bare"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
median() { sort -n | awk '{v[NR]=$1} END {if (NR) print (NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
# Runs the game until it logs its phases (at most 30 s), then ends it. Prints the game's own
# line (the first "GamePlay" frame drawn, ms since the process started) and that frame on
# screen (after its swap: the software rasteriser does the frame's pixels there).
game_ms() {
    rm -rf "$work/data" && mkdir "$work/data"
    taskset -c "$core" "$game" --data-dir "$work/data" --timings >"$work/log" 2>&1 &
    local pid=$! drawn="" phases=""
    for _ in $(seq 600); do
        phases="$(grep '^Timings:' "$work/log" || true)"
        [[ -n "$phases" ]] && break
        sleep 0.05
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    drawn="$(grep -o 'first "GamePlay" frame drawn [0-9.]* ms after' "$work/log" | grep -o '[0-9.]*' | head -1)"
    [[ -n "$phases" && -n "$drawn" ]] || {
        echo "window_start: the game logged no first \"GamePlay\" frame:" >&2
        tail -5 "$work/log" >&2
        exit 1
    }
    # In the phases (ms since main): the frame drawn, then the next "frame on screen".
    tr ',' '\n' <<<"$phases" | awk -v drawn="$drawn" '
        /first "GamePlay" frame drawn/ { split($0, a, " ms"); n = split(a[1], b, " "); at = b[n] }
        at != "" && /frame on screen/ && shown == "" { split($0, a, " ms"); n = split(a[1], b, " "); shown = b[n] }
        at != "" && /frame on screen/ && cpu == "" { split($0, c, "cpu "); cpu = c[2] + 0 }
        END { if (shown == "") shown = at; print drawn, drawn + shown - at, cpu }'
}
# Prints the bare window's first frame on screen (ms since the process started) and its CPU ms.
bare_ms() {
    taskset -c "$core" "$bare" | sed -n 's/.* \([0-9.]*\) ms after the start (cpu \([0-9.]*\)).*/\1 \2/p'
}
: >"$work/runs"
for i in $(seq "$runs"); do
    read -r b bcpu <<<"$(bare_ms)"
    read -r drawn shown cpu <<<"$(game_ms)"
    printf 'run %2d: bare window %6.1f ms (cpu %5.1f); game: "GamePlay" frame drawn %6.1f ms, on screen %6.1f ms (cpu %5.1f)\n' \
        "$i" "$b" "$bcpu" "$drawn" "$shown" "$cpu"
    echo "$b $drawn $shown $bcpu $cpu" >>"$work/runs"
done
col() { awk "{print $1}" "$work/runs" | median; }
echo "medians of $runs runs on core $core:"
echo "  wall: bare window $(col '$1') ms; game's first \"GamePlay\" frame drawn $(col '$2') ms, on screen $(col '$3') ms;" \
    "game - bare: drawn $(col '$2 - $1') ms, on screen $(col '$3 - $1') ms"
echo "  CPU (the process's, by the frame on screen): bare window $(col '$4') ms, game $(col '$5') ms, game - bare $(col '$5 - $4') ms"
