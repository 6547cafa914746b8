# Shared by tests/asan_program.sh and scripts/soak.sh (sourced): running the
# program in a scratch copy of its runtime folder and judging the run by its
# exit status, its log and the sanitizers' reports.

# A fresh runtime folder under $1 named $2: links to the data folder $3's
# files, without any log or settings left by earlier runs.
fresh_runtime() {
    local d="$1/$2" f
    rm -rf "$d"
    mkdir -p "$d"
    for f in "$3"/*; do
        case "$(basename "$f")" in __LOG.txt|zorb.cfg) continue ;; esac
        ln -s "$f" "$d/"
    done
    echo "$d"
}

# A settings file in folder $1 that gives both fighters to the computer:
# $2 lives (default 3), damage 4, full sound and music, last level 0, both
# players (and the third input) the computer, as the game saves them (32
# native bytes).
bot_settings() {
    python3 - "$1/zorb.cfg" "${2:-3}" <<'PY'
import struct, sys
open(sys.argv[1], "wb").write(struct.pack("=iiffiiii", int(sys.argv[2]), 4, 1.0, 1.0, 0, 4, 4, 4))
PY
}

# The sanitizer settings for telemurk_asan: stop at the first fault, report
# leaks. Leaks are judged by judge_leaks below, so LSan's own exit status is
# turned off. The suppressions name the system libraries (audio, display,
# OpenGL drivers) that keep allocations for the life of the process.
sanitizer_env() {
    local root="$1"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/tests/loader_asan.supp:exitcode=0:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}

# Reads a sanitized run's stderr ($1) and prints what is wrong: any ASan or
# UBSan report, any direct leak, and any indirect leak allocated by the
# program's own code. Indirect leaks whose allocation stack holds no frame
# of the program are blocks owned by a suppressed system library's leak
# (its stacks cannot be unwound without frame pointers).
judge_leaks() {
    python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1], errors="replace").read()
bad = []
for m in re.finditer(r"ERROR: AddressSanitizer: [^\n]*|runtime error: [^\n]*", text):
    bad.append(m.group(0))
for block in re.split(r"\n(?=(?:Direct|Indirect) leak of )", text):
    head = block.split("\n", 1)[0]
    if head.startswith("Direct leak of "):
        bad.append(head)
    elif head.startswith("Indirect leak of ") and re.search(r"/(framework|project)/|telemurk_asan", block):
        bad.append(head + " (from the program's own code)")
for b in bad:
    print("  " + b)
sys.exit(1 if bad else 0)
PY
}

# Prints the log's error lines ($1), if any; fails when there are.
log_errors() {
    ! grep -E '\[ ?ERROR ?\]' "$1"
}
