#!/usr/bin/env bash
# The Debian package end to end, without building anything: CPack packs what
# the build made into a scratch folder, dpkg-deb unpacks the package into a
# scratch root, and the unpacked program runs from an unrelated folder with a
# scratch home. It must find its data beside itself, run, exit 0 and write its
# log in the home's data folder only. Skipped (77) without dpkg-deb and
# dpkg-shlibdeps, or without a display and xvfb-run.
set -u
CPACK="$1"
BUILD="$2"
fail=0
for tool in dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
display=()
if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null 2>&1 || { echo "skipped: no display and no xvfb-run"; exit 77; }
    display=(xvfb-run -a -s "-screen 0 1280x720x24")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # check NAME CONDITION...
    local name="$1"; shift
    if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fail=1; fi
}

# 1. The package.
(cd "$BUILD" && "$CPACK" -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; rc=$?
check "cpack exits 0 (got $rc)" test "$rc" -eq 0
deb=$(ls "$work"/out/telemurk_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    cat "$work/cpack.log"
    echo "FAIL no package was made"
    exit 1
fi
check "the package has a Depends line from the linked libraries" \
    bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libsdl2' && dpkg-deb -f '$deb' Depends | grep -q 'libc6'"
check "the package is in section games" bash -c "dpkg-deb -f '$deb' Section | grep -qx games"
check "the package has a maintainer and a description" \
    bash -c "[ -n \"\$(dpkg-deb -f '$deb' Maintainer)\" ] && [ -n \"\$(dpkg-deb -f '$deb' Description)\" ]"

# 2. What it installs.
root="$work/root"
dpkg-deb -x "$deb" "$root"
data="$root/usr/share/games/telemurk"
for f in usr/games/telemurk usr/share/games/telemurk/stacker.sll usr/share/games/telemurk/sfx/8.wav \
    usr/share/games/telemurk/shaders/lighting.vs usr/share/games/telemurk/shaders/lighting.fs \
    usr/share/applications/telemurk.desktop usr/share/icons/hicolor/256x256/apps/telemurk.png \
    usr/share/icons/hicolor/48x48/apps/telemurk.png; do
    check "installs $f" test -s "$root/$f"
done
check "installs the sound-effect forms" bash -c "ls '$data/sfx/'*.sfs >/dev/null 2>&1"
check "installs no log or settings" bash -c "! find '$root' -name __LOG.txt -o -name zorb.cfg | grep -q ."
check "the program is stripped" bash -c "! readelf -S '$root/usr/games/telemurk' | grep -q '\.debug_info'"
desktop="$root/usr/share/applications/telemurk.desktop"
check "the menu entry starts the show" grep -qx "Exec=telemurk" "$desktop"
check "the menu entry offers ZORBLAX" grep -qx "Exec=telemurk zorb" "$desktop"
check "the menu entry is a game" grep -q "^Categories=Game;" "$desktop"
if command -v desktop-file-validate >/dev/null 2>&1; then
    check "the menu entry validates" desktop-file-validate "$desktop"
fi
check "the 256 icon is a 256x256 PNG" python3 - "$root/usr/share/icons/hicolor/256x256/apps/telemurk.png" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read(24)
sys.exit(0 if b[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", b[16:24]) == (256, 256) else 1)
PY

# 3. The unpacked program, run from an unrelated folder with a scratch home.
mkdir -p "$work/elsewhere" "$work/home"
(cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$work/home" LIBGL_ALWAYS_SOFTWARE=1 \
    timeout 120 "${display[@]}" "$root/usr/games/telemurk" --stage 2 --frames 30 >"$work/run.out" 2>&1); rc=$?
check "the unpacked program exits 0 (got $rc)" test "$rc" -eq 0
log="$work/home/.local/share/telemurk/__LOG.txt"
check "its log is in the home's data folder" test -f "$log"
check "the log says where the data came from" grep -qF "[PROJECT] Reading data from $data; the log and settings are in $work/home/.local/share/telemurk" "$log"
check "the show reached stage 2" grep -q "^\[PROJECT\] Stage 2 begins at frame" "$log"
check "the run ended normally" grep -qx "Executing normal shutdown" "$log"
check "the log has no errors" bash -c "! grep -q '^\[ ERROR \]' '$log'"
check "nothing was written in the working folder" bash -c "[ -z \"\$(ls -A '$work/elsewhere')\" ]"
if [ "$fail" -ne 0 ]; then
    echo "--- program output"; cat "$work/run.out"
    [ -f "$log" ] && { echo "--- log"; cat "$log"; }
fi
exit $fail
