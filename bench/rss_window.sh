#!/usr/bin/env bash
# Peak memory of the game's window against a bare GL window of the same size, side by side
# under one Xvfb: the bare window (bench/window/clear_window.c) only clears, so what the game
# costs above it is ours, and what both pay is the window system and the GL driver.
#
#   bench/rss_window.sh [--build DIR] [--seconds S] [--runs N] [--size WxH] [--cpus LIST] [--controls]
#                       [-- GAME ARGS...]
#
# Prints, per run, the peak RSS of both (getrusage through /usr/bin/time) and the difference,
# and for the last run where the game's memory sat a second before the end, by kind of
# mapping (/proc/PID/smaps): heap and anonymous maps, the GL driver's files, the game's files,
# other libraries. Measure on quiet cores (--cpus, default 13,14): the software GL driver
# starts one thread per core it may use, so both programs must get the same cores.
# --controls also measures the bare window with 4x multisampling, and with it plus one small
# lit shader, against the plain one: what the driver takes from any program of the game's shape.
set -euo pipefail

build=build/release seconds=8 runs=3 size=540x1170 cpus=13,14 controls=0
game_args=()
while (($#)); do
    case $1 in
        --build) build=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        --cpus) cpus=$2; shift 2 ;;
        --controls) controls=1; shift ;;
        --) shift; game_args=("$@"); break ;;
        -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "rss_window.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
[[ $size =~ ^([0-9]{2,5})x([0-9]{2,5})$ ]] || { echo "rss_window.sh: --size WxH, e.g. 540x1170" >&2; exit 2; }
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
[[ $seconds =~ ^[0-9]+$ && $seconds -ge 3 && $runs =~ ^[0-9]+$ && $runs -ge 1 ]] ||
    { echo "rss_window.sh: --seconds is a whole number >= 3, --runs >= 1" >&2; exit 2; }
game=$build/rumblox bare=$build/rumblox_clear_window
for bin in "$game" "$bare"; do
    [[ -x $bin ]] || { echo "rss_window.sh: $bin is missing: cmake --build --preset release --target rumblox rumblox_clear_window" >&2; exit 1; }
done
for tool in xvfb-run /usr/bin/time taskset; do
    command -v "$tool" >/dev/null || { echo "rss_window.sh: needs $tool (xvfb, time, util-linux)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/rss_window.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Sums smaps' Rss lines by kind of mapping, in KB: "heap anon llvm driver game libs total".
smaps_kinds() {
    awk -v game="$(basename "$game")" '
        /^[0-9a-f]+-[0-9a-f]+ / { n = split($0, f, " "); path = (n >= 6) ? f[6] : "";
            if (path == "" || path ~ /^\[(stack|anon)/) kind = "anon";
            else if (path == "[heap]") kind = "heap";
            else if (path ~ /libLLVM/) kind = "llvm";
            else if (path ~ /(dri\/|libgallium|libGLX|libEGL|libGLES|libglapi|libGLdispatch|SYSV|mesa_shader_cache)/) kind = "driver";
            else if (path ~ ("/" game "$")) kind = "game";
            else kind = "libs";
            next }
        /^Rss:/ { kb[kind] += $2; total += $2 }
        END { printf "%d %d %d %d %d %d %d\n", kb["heap"], kb["anon"], kb["llvm"], kb["driver"], kb["game"], kb["libs"], total }' "$1"
}

printf '%-4s %12s %12s %12s\n' run 'game KiB' 'bare KiB' 'diff MiB'
for ((run = 1; run <= runs; ++run)); do
    rm -rf "$work/data"
    taskset -c "$cpus" xvfb-run -a -s "-screen 0 $((width * 2))x$((height * 2))x24" bash -c '
        work=$1 seconds=$2 game=$3 bare=$4 width=$5 height=$6; shift 6
        /usr/bin/time -f %M -o "$work/game.peak" timeout -s INT "$seconds" \
            "$game" --mute --size "${width}x${height}" --data-dir "$work/data" "$@" >"$work/game.log" 2>&1 &
        gametime=$!
        /usr/bin/time -f %M -o "$work/bare.peak" timeout -s INT "$seconds" \
            "$bare" 100000000 "$width" "$height" >"$work/bare.log" 2>&1 &
        baretime=$!
        sleep $((seconds - 1))
        # time -> timeout -> the program
        for who in game bare; do
            t=${who}time; pid=$(pgrep -P "$(pgrep -P "${!t}" | head -1)" | head -1 || true)
            [[ -n $pid ]] && cat "/proc/$pid/smaps" >"$work/$who.smaps" 2>/dev/null || true
        done
        wait' _ "$work" "$seconds" "$game" "$bare" "$width" "$height" "${game_args[@]}"
    g=$(tail -1 "$work/game.peak") b=$(tail -1 "$work/bare.peak")
    [[ $g =~ ^[0-9]+$ && $b =~ ^[0-9]+$ ]] || { echo "rss_window.sh: a run failed; logs:" >&2; tail -5 "$work"/*.log >&2; exit 1; }
    printf '%-4s %12d %12d %12.1f\n' "$run" "$g" "$b" "$(bc -l <<<"($g - $b) / 1024")"
done

if [[ -s $work/game.smaps && -s $work/bare.smaps ]]; then
    read -r gh ga gm gd gg gl gt < <(smaps_kinds "$work/game.smaps")
    read -r bh ba bm bd bgm bl bt < <(smaps_kinds "$work/bare.smaps")
    echo
    echo "last run, a second before the end, MiB:"
    printf '  %-16s %7s %7s %7s\n' "" game bare diff
    row() { printf '  %-16s %7.1f %7.1f %7.1f\n' "$1" "$(bc -l <<<"$2 / 1024")" "$(bc -l <<<"$3 / 1024")" \
        "$(bc -l <<<"($2 - $3) / 1024")"; }
    row "heap+anonymous" $((gh + ga)) $((bh + ba))
    row "LLVM (GL's JIT)" "$gm" "$bm"
    row "GL driver files" "$gd" "$bd"
    row "game binary" "$gg" "$bgm"
    row "other libraries" "$gl" "$bl"
    row "total" "$gt" "$bt"
fi

if ((controls)); then
    echo
    printf '%-22s %12s %12s %12s\n' control 'KiB' 'bare KiB' 'diff MiB'
    for words in msaa "msaa shader"; do
        taskset -c "$cpus" xvfb-run -a -s "-screen 0 $((width * 2))x$((height * 2))x24" bash -c '
            work=$1 seconds=$2 bare=$3 width=$4 height=$5 words=$6
            /usr/bin/time -f %M -o "$work/ctl.peak" timeout -s INT "$seconds" \
                "$bare" 100000000 "$width" "$height" $words >"$work/ctl.log" 2>&1 &
            /usr/bin/time -f %M -o "$work/bare.peak" timeout -s INT "$seconds" \
                "$bare" 100000000 "$width" "$height" >"$work/bare.log" 2>&1 &
            wait' _ "$work" "$seconds" "$bare" "$width" "$height" "$words"
        c=$(tail -1 "$work/ctl.peak") b=$(tail -1 "$work/bare.peak")
        [[ $c =~ ^[0-9]+$ && $b =~ ^[0-9]+$ ]] || { echo "rss_window.sh: a control run failed" >&2; exit 1; }
        printf '%-22s %12d %12d %12.1f\n' "bare + $words" "$c" "$b" "$(bc -l <<<"($c - $b) / 1024")"
    done
fi
