#!/usr/bin/env bash
# Runs every fuzzer for a while, one after another, keeping their corpora
# between runs in fuzz-corpora/ (git-ignored; a fuzzer seeds its folder from
# the real files when the folder is empty).
#
#   scripts/fuzz.sh [seconds per fuzzer, default 600] [fuzzer names...]
#
# The fuzzers are built by the normal build where clang and libFuzzer are
# installed (./test or scripts/setup.sh's setup_all builds them). A fuzzer
# that finds a fault stops and leaves the input as crash-*, leak-*, oom-* or
# timeout-* in fuzz-corpora/findings/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TELEMURK_BUILD_DIR:-$ROOT/build}"
BIN="$BUILD/tests/fuzz"
CORPORA="$ROOT/fuzz-corpora"
SECONDS_EACH="${1:-600}"
shift || true
case "$SECONDS_EACH" in ''|*[!0-9]*) echo "fuzz.sh: the seconds per fuzzer must be a whole number" >&2; exit 2 ;; esac
FUZZERS=("$@")
[ ${#FUZZERS[@]} -eq 0 ] && FUZZERS=(sfs_form zorb_config replay options archive)

declare -A MAX_LEN=([sfs_form]=256 [zorb_config]=64 [replay]=4096 [options]=256 [archive]=65536)

mkdir -p "$CORPORA/findings"
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$ROOT/tests/loader_asan.supp"
export UBSAN_OPTIONS=print_stacktrace=1
status=0
for name in "${FUZZERS[@]}"; do
    exe="$BIN/fuzz_$name"
    len="${MAX_LEN[$name]:-}"
    if [ ! -x "$exe" ] || [ -z "$len" ]; then
        echo "fuzz.sh: no fuzzer $exe (build first; needs clang with libFuzzer)" >&2
        status=1
        continue
    fi
    mkdir -p "$CORPORA/$name"
    echo "== fuzz_$name for ${SECONDS_EACH}s (corpus $CORPORA/$name)"
    if ! (cd "$CORPORA/findings" && "$exe" -max_total_time="$SECONDS_EACH" -max_len="$len" -timeout=20 \
            -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$CORPORA/findings/${name}-" \
            "$CORPORA/$name" 2>"$CORPORA/findings/$name.log"); then
        echo "fuzz_$name FOUND A FAULT: see $CORPORA/findings/$name.log" >&2
        status=1
    fi
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|DONE' "$CORPORA/findings/$name.log" || true
done
exit "$status"
