#!/usr/bin/env bash
# Builds the program through the set-up, then makes its Debian package with
# CPack (the DEB generator) in the build folder and prints the package's path.
#   sudo apt install ./build/telemurk_*.deb
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
setup_all

say "making the Debian package"
if ! (cd "$BUILD" && cpack -G DEB -B "$BUILD") >"$BUILD/package.log" 2>&1; then
    cat "$BUILD/package.log" >&2
    say "CPack failed (above; also in $BUILD/package.log)"
    exit 1
fi
# CPack names what it made: "CPack: - package: <path> generated."
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$BUILD/package.log" | tail -n 1)
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
    cat "$BUILD/package.log" >&2
    say "CPack made no .deb"
    exit 1
fi
echo "$deb"
