#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each, on a working corpus seeded from
# tests/fuzz/corpus/<target>, after replaying tests/fuzz/regressions/<target> (inputs that once
# failed). Writes one JSON object per target to RESULTS:
#   {"target":"fuzz_savedboard","ok":true,"execs":123456,"seconds":5}
# A finding is kept under build/fuzz-findings/<target>/; copy it into regressions/ once fixed.
#   tests/fuzz/run.sh SECONDS RESULTS [JOBS]
set -uo pipefail
cd "$(dirname "$0")/../.."
seconds=$1
results=$2
jobs=${3:-1}
: >"$results"
status=0
for bin in build/fuzz/fuzz_*; do
    [[ -x "$bin" ]] || continue
    name=$(basename "$bin")
    work=build/fuzz-corpus/$name
    findings=build/fuzz-findings/$name
    log=build/test-logs/$name.log
    mkdir -p "$work" "$findings" build/test-logs
    ok=true
    regressions=(tests/fuzz/regressions/"$name"/*)
    if [[ -e "${regressions[0]}" ]] && ! "$bin" "${regressions[@]}" >"$log.regressions" 2>&1; then
        echo "== $name: a regression input fails again (see $log.regressions)"
        ok=false
    fi
    # -jobs/-workers split the time over processes; each writes its own fuzz-N.log.
    if ((jobs > 1)); then
        (cd "$findings" && "$OLDPWD/$bin" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
            -rss_limit_mb=2048 -max_len=65536 -jobs="$jobs" -workers="$jobs" \
            "$OLDPWD/$work" "$OLDPWD/tests/fuzz/corpus/$name") >"$log" 2>&1 || ok=false
        cat "$findings"/fuzz-*.log >>"$log" 2>/dev/null
        rm -f "$findings"/fuzz-*.log
    else
        "$bin" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
            -artifact_prefix="$findings/" "$work" "tests/fuzz/corpus/$name" >"$log" 2>&1 || ok=false
    fi
    execs=$(grep -E "^stat::number_of_executed_units:" "$log" | awk '{s += $2} END {print s + 0}')
    echo "{\"target\":\"$name\",\"ok\":$ok,\"execs\":$execs,\"seconds\":$seconds}" >>"$results"
    if [[ $ok == true ]]; then
        echo "== $name: $execs runs in ${seconds} s, nothing found"
    else
        echo "== $name: FAILED after $execs runs (log $log, inputs in $findings)"
        grep -E "ERROR|runtime error|SUMMARY" "$log" | head -5
        status=1
    fi
done
exit $status
