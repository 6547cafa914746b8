#!/usr/bin/env bash
# The long run: the whole show under the sanitizer build (telemurk_asan), then
# ordinary full shows back to back, then computer-against-computer matches of
# the game alone, every run with a fixed step (as fast as the machine draws).
# Memory (RSS) is sampled every few seconds; the peak of each run and its
# growth after loading are printed. A run fails on a crash, a non-zero exit
# status, a sanitizer report, a leak of the program's own or an error line in
# its log; a match also fails when it has not ended within its frames.
#
#   scripts/soak.sh [shows, default 10] [matches, default 20]
#
# SOAK_SKIP_ASAN=1 leaves out the sanitized show; SOAK_MATCH_FRAMES (default
# 6000; a one-life match between computers took 2400) bounds each match;
# SOAK_MATCH_LIVES (default 1) sets its lives. SOAK_FIRST_SEED (default 1) is
# the seed of the first show and match, and SOAK_DIR (default build/soak) where
# the runs are kept, so that several soaks can share a machine.
# Needs what ./test needs; runs under a virtual display and, without an audio
# device, a PulseAudio null sink.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ "${1:-}" != "--inner" ]; then
    # shellcheck source=setup.sh
    source "$ROOT/scripts/setup.sh"
    setup_all
    started_pulse=0
    stop_pulse() { [ "$started_pulse" -eq 1 ] && pulseaudio --kill >/dev/null 2>&1 || true; }
    trap stop_pulse EXIT
    if ! pactl info >/dev/null 2>&1 && ! ls /dev/snd/pcmC* >/dev/null 2>&1; then
        say "starting a PulseAudio null sink for the soak"
        pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit --log-target=stderr >/dev/null 2>&1 || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do pactl info >/dev/null 2>&1 && break; sleep 0.3; done
        pactl load-module module-null-sink sink_name=telemurk_null >/dev/null 2>&1 || true
        pactl set-default-sink telemurk_null >/dev/null 2>&1 || true
        started_pulse=1
    fi
    export LIBGL_ALWAYS_SOFTWARE=1
    export TELEMURK_SOAK_BUILD="$BUILD"
    xvfb-run -a -s "-screen 0 1280x720x24" "$0" --inner "$@"
    exit $?
fi
shift

SHOWS="${1:-10}"
MATCHES="${2:-20}"
BUILD="${TELEMURK_SOAK_BUILD:-$ROOT/build}"
DATA="$BUILD/data"
WORK="${SOAK_DIR:-$BUILD/soak}"
FIRST="${SOAK_FIRST_SEED:-1}"
SAMPLE_SECONDS=3
# shellcheck source=run_checks.sh
source "$ROOT/scripts/run_checks.sh"
mkdir -p "$WORK"
failures=0

# watch DIR LIMIT_SECONDS PROGRAM ARGS...: runs the program in DIR, sampling
# its RSS (KB) into DIR/rss.txt as "seconds rss"; sets RC.
watch() {
    local dir="$1" limit="$2"; shift 2
    (cd "$dir" && exec "$@" >/dev/null 2>"$dir/stderr.txt") &
    local pid=$! start=$SECONDS rss
    : >"$dir/rss.txt"
    while kill -0 "$pid" 2>/dev/null; do
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
        [ -n "$rss" ] && echo "$((SECONDS - start)) $rss" >>"$dir/rss.txt"
        if [ $((SECONDS - start)) -gt "$limit" ]; then
            echo "  still running after ${limit}s: stopped"
            kill -KILL "$pid" 2>/dev/null || true
        fi
        sleep "$SAMPLE_SECONDS"
    done
    RC=0
    wait "$pid" || RC=$?
}

# Peak RSS, RSS once loading was over (the first sample after the second
# quarter of the run's samples begins) and at the end, in MB.
memory_line() {
    awk '{ t[NR] = $2; if ($2 > peak) peak = $2 }
         END { if (NR == 0) { print "no samples"; exit }
               q = int(NR / 4) + 1; growth = t[NR] - t[q]
               printf "peak %.0f MB, after loading %.0f MB, at the end %.0f MB, growth %+.1f MB",
                      peak / 1024, t[q] / 1024, t[NR] / 1024, growth / 1024 }' "$1"
}

judge() {  # judge NAME DIR SANITIZED
    local name="$1" dir="$2" sanitized="$3" problems=""
    [ "$RC" -eq 0 ] || problems+="  exit status $RC"$'\n'
    # (a finding fails these checks' own status; the text is what counts)
    if [ "$sanitized" -eq 1 ]; then problems+=$(judge_leaks "$dir/stderr.txt" || true); fi
    problems+=$(log_errors "$dir/__LOG.txt" | sed 's/^/  log: /' || true)
    if [ -n "$problems" ]; then
        echo "FAIL $name: $(memory_line "$dir/rss.txt")"
        echo "$problems"
        failures=$((failures + 1))
    else
        echo "ok   $name: $(memory_line "$dir/rss.txt")"
    fi
}

if [ "${SOAK_SKIP_ASAN:-0}" != 1 ]; then
    echo "== the whole show under AddressSanitizer and UBSan"
    sanitizer_env "$ROOT"
    d=$(fresh_runtime "$WORK" asan_show "$DATA")
    watch "$d" 14400 "$BUILD/telemurk_asan" --windowed --fixed-step --seed 1
    judge "sanitized show" "$d" 1
    unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
fi

echo "== $SHOWS full shows back to back"
peaks=()
for i in $(seq "$FIRST" $((FIRST + SHOWS - 1))); do
    d=$(fresh_runtime "$WORK" "show_$i" "$DATA")
    watch "$d" 7200 "$BUILD/telemurk" --windowed --fixed-step --seed "$i"
    judge "show $i" "$d" 0
    grep -q "The show is over" "$d/__LOG.txt" || { echo "  the show did not reach its end"; failures=$((failures + 1)); }
    peaks+=("$(sort -k2 -n "$d/rss.txt" | tail -1 | cut -d' ' -f2)")
done
if [ "${#peaks[@]}" -ge 2 ]; then
    echo "   peak RSS per show (MB): $(for p in "${peaks[@]}"; do printf '%.0f ' "$((p / 1024))"; done)"
fi

echo "== $MATCHES computer-against-computer matches of the game alone"
for i in $(seq "$FIRST" $((FIRST + MATCHES - 1))); do
    d=$(fresh_runtime "$WORK" "match_$i" "$DATA")
    bot_settings "$d" "${SOAK_MATCH_LIVES:-1}"
    watch "$d" 7200 "$BUILD/telemurk" zorb --windowed --fixed-step --seed "$i" --stage 14 \
        --frames "${SOAK_MATCH_FRAMES:-6000}"
    judge "match $i" "$d" 0
    # The title comes back (stage 16 again) once the match is over.
    ended=$(grep -c "Stage 16 begins at frame" "$d/__LOG.txt" || true)
    if [ "$ended" -lt 2 ]; then
        echo "  the match had not ended within its frames"
        failures=$((failures + 1))
    else
        echo "   ended at: $(grep "Stage 16 begins at frame" "$d/__LOG.txt" | tail -1 | sed 's/.*at frame/frame/')"
    fi
done

echo "== $failures failed"
[ "$failures" -eq 0 ]
