#!/usr/bin/env bash
# Runs the real program end to end in a scratch folder and checks its log.
set -u
BIN="$1"
DATA="$2"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh_dir() {
    local d="$work/$1"
    mkdir -p "$d"
    # The runtime files, without any log or settings left by earlier runs.
    for f in "$DATA"/*; do
        case "$(basename "$f")" in __LOG.txt|zorb.cfg) continue ;; esac
        ln -s "$f" "$d/"
    done
    echo "$d"
}

check() {  # check NAME CONDITION...
    local name="$1"; shift
    if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fail=1; fi
}

# Every listed line appears in the log, in this order.
in_order() {
    local log="$1"; shift
    python3 - "$log" "$@" <<'PY'
import sys
lines = open(sys.argv[1]).read().split("\n")
pos = 0
for want in sys.argv[2:]:
    try:
        pos = lines.index(want, pos) + 1
    except ValueError:
        print("  missing or out of order: %r" % want)
        sys.exit(1)
PY
}

# 1. A short windowed run starts up, runs and shuts down normally.
d=$(fresh_dir plain)
(cd "$d" && timeout 120 "$BIN" --windowed --frames 120 >/dev/null 2>&1); rc=$?
check "windowed run exits 0 (got $rc)" test "$rc" -eq 0
check "start-up and shutdown lines in order" in_order "$d/__LOG.txt" \
    "[FR INIT] Initializing video" "[FR INIT] Initializing audio" \
    "[PROJECT] Initializing load queue" "[PROJECT] Load queue initialized" \
    "[PROJECT] Loading project graphics" "[PROJECT] project graphics loaded" \
    "[PROJECT] Loading project audio" "[PROJECT] project audio loaded" \
    "[PROJECT] Seeding variables" "[PROJECT] Variables seeded" \
    "[PROJECT] Initializing soft timers" "[PROJECT] softs timers active" \
    "[PROJECT] Initializing camera" "[PROJECT] Camera Initialized" \
    "[PROJECT] Loading Shaders" "[PROJECT] Shaders Loaded" \
    "[PROJECT] Loading 3D Assets" "[PROJECT] 3D Assets Loaded" \
    "[PROJECT] Entering main loop" \
    "[PROJECT] Procedural Generation" "[PROJECT] Procedural Generation Complete" \
    "[PROJECT] Initializing shader values" "[PROJECT] Shaders Initialized" \
    "Exiting main loop" "Executing normal shutdown" "" "" ""
check "argv line names the first argument" grep -qx "argv = --windowed" "$d/__LOG.txt"

# 2. The game alone.
d=$(fresh_dir zorb)
(cd "$d" && timeout 120 "$BIN" zorb --windowed --frames 60 >/dev/null 2>&1); rc=$?
check "zorb run exits 0 (got $rc)" test "$rc" -eq 0
check "zorb run logs its argument and launch" in_order "$d/__LOG.txt" "argv = zorb" "LAUNCHING ZORBLAX" "Executing normal shutdown"
check "zorb run skips procedural generation" bash -c "! grep -q 'Procedural Generation' '$d/__LOG.txt'"

# 3. Help and bad options.
out=$("$BIN" --help 2>&1); rc=$?
check "--help exits 0 (got $rc)" test "$rc" -eq 0
check "--help lists the options" bash -c "grep -q -- '--windowed' <<<\"\$0\" && grep -q -- '--capture' <<<\"\$0\"" "$out"
d=$(fresh_dir badseed)
err=$(cd "$d" && "$BIN" --seed x 2>&1 >/dev/null); rc=$?
check "--seed x exits 2 (got $rc)" test "$rc" -eq 2
check "--seed x names the option" grep -q -- "--seed" <<<"$err"
check "--seed x writes no log" test ! -e "$d/__LOG.txt"
err=$("$BIN" --frames 2>&1 >/dev/null); rc=$?
check "--frames without a value exits 2 (got $rc)" test "$rc" -eq 2

# 4. Capture saves every Nth frame.
d=$(fresh_dir capture)
(cd "$d" && timeout 120 "$BIN" --windowed --capture shots --every 10 --frames 25 >/dev/null 2>&1); rc=$?
check "capture run exits 0 (got $rc)" test "$rc" -eq 0
check "capture saved frames 0, 10 and 20 only" bash -c "cd '$d/shots' && ls | tr '\n' ' ' | grep -qx 'frame_000000.png frame_000010.png frame_000020.png '"

# 5. Without the archive the program says so and stops with an error status.
d=$(fresh_dir noarchive)
rm -f "$d/stacker.sll"
err=$(cd "$d" && timeout 120 "$BIN" --windowed --frames 30 2>&1 >/dev/null); rc=$?
check "missing archive exits non-zero (got $rc)" test "$rc" -ne 0 -a "$rc" -ne 124 -a "$rc" -lt 128
check "missing archive is named on stderr" grep -q "stacker.sll" <<<"$err"
check "missing archive is logged" grep -q "^\[ ERROR \] : Cannot open the asset archive stacker.sll" "$d/__LOG.txt"

# 6. A capture is repeatable: the same seed gives the same frames, loading included.
for run in a b; do
    d=$(fresh_dir "repeat_$run")
    (cd "$d" && timeout 120 "$BIN" --windowed --seed 3 --capture shots --every 40 --frames 520 >/dev/null 2>&1)
done
check "two captures with the same seed are byte-identical" \
    bash -c "ls '$work/repeat_a/shots' | wc -l | grep -qx 13 && diff -r '$work/repeat_a/shots' '$work/repeat_b/shots' >/dev/null"

# 7. So is a capture of a channel entered with --stage: the summoning's
# tentacles, bubbles and grit all draw from the seeded generator.
for run in a b; do
    d=$(fresh_dir "stage_$run")
    (cd "$d" && timeout 120 "$BIN" --windowed --seed 5 --stage 13 --capture shots --every 60 --frames 300 >/dev/null 2>&1)
done
check "two captures of stage 13 with the same seed are byte-identical" \
    bash -c "ls '$work/stage_a/shots' | wc -l | grep -qx 5 && diff -r '$work/stage_a/shots' '$work/stage_b/shots' >/dev/null"
check "the --stage run logs its stage's entry" grep -q "^\[PROJECT\] Stage 13 begins at frame" "$work/stage_a/__LOG.txt"

exit $fail
