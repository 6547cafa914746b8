#!/usr/bin/env bash
# The whole program built with AddressSanitizer and UBSan (telemurk_asan),
# run briefly: five stages of the show (the scroller, the forest, the tunnel,
# the summoning, the fight) and a computer-against-computer match of the game
# alone. A run fails on a crash, a sanitizer report, a leak of the
# program's own, an error line in its log or a non-zero exit status.
set -u
BIN="$1"
DATA="$2"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=../scripts/run_checks.sh
source "$ROOT/scripts/run_checks.sh"
sanitizer_env "$ROOT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

run() {  # run NAME ARGS...
    local name="$1"; shift
    local d problems rc
    d=$(fresh_runtime "$work" "$name" "$DATA")
    [ "$name" = match ] && bot_settings "$d"
    (cd "$d" && timeout 600 "$BIN" "$@" >/dev/null 2>"$d/stderr.txt"); rc=$?
    problems=""
    [ "$rc" -eq 0 ] || problems+="  exit status $rc"$'\n'
    problems+=$(judge_leaks "$d/stderr.txt")
    problems+=$(log_errors "$d/__LOG.txt" | sed 's/^/  log: /')
    if [ -n "$problems" ]; then
        echo "FAIL $name ($*)"
        echo "$problems"
        grep -v '^ALSA' "$d/stderr.txt" | head -60
        fail=1
    else
        echo "ok   $name ($*)"
    fi
}

run stage5 --windowed --fixed-step --seed 5 --stage 5 --frames 600
run stage8 --windowed --fixed-step --seed 8 --stage 8 --frames 600
run stage12 --windowed --fixed-step --seed 12 --stage 12 --frames 700
run stage13 --windowed --fixed-step --seed 13 --stage 13 --frames 700
run stage14 --windowed --fixed-step --seed 14 --stage 14 --frames 600
run match zorb --windowed --fixed-step --seed 3 --stage 14 --frames 400
exit "$fail"
