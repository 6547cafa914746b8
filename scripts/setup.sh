#!/usr/bin/env bash
# Shared set-up for ./run and ./test: Debian packages, raylib, and the build.
# Idempotent: a second run only rebuilds what changed.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="$ROOT/.cache"
BUILD="${TELEMURK_BUILD_DIR:-$ROOT/build}"
RAYLIB_MIN="6.0"

say() { printf '[setup] %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"
    elif command -v sudo >/dev/null 2>&1; then sudo "$@"
    else say "need root for: $*"; return 1
    fi
}

# --- Debian packages -------------------------------------------------------
PACKAGES=(
    build-essential cmake pkg-config git dpkg-dev ca-certificates
    libgl-dev libsdl2-dev
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    xvfb xauth libgl1-mesa-dri xdotool
    pulseaudio pulseaudio-utils
    flite1-dev libmp3lame-dev
    fonts-dejavu-core
    fonts-league-spartan fonts-bebas-neue
)

# Only the tests need these (./test installs them; ./run does not): ffmpeg
# encodes what --video writes, and the video test reads it back.
TEST_PACKAGES=(ffmpeg)

missing_packages() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || printf '%s\n' "$p"
    done
}

install_packages() {
    local missing
    missing=$(missing_packages "${PACKAGES[@]}" "$@")
    [ -z "$missing" ] && return 0
    say "installing Debian packages: $(echo $missing)"
    as_root apt-get update -qq
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# --- raylib ----------------------------------------------------------------
# The first Debian mirror named in the machine's own apt sources.
debian_mirror() {
    local f uri
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        uri=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' "$f")
        [ -n "$uri" ] && { echo "$uri"; return; }
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        uri=$(awk '$1 ~ /^deb(-src)?$/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { if ($i !~ /security/) { print $i; exit } else break } }' "$f")
        [ -n "$uri" ] && { echo "$uri"; return; }
    done
}

system_raylib_ok() {
    pkg-config --atleast-version="$RAYLIB_MIN" raylib 2>/dev/null
}

RAYLIB_PREFIX="$CACHE/raylib/install"

build_raylib() {
    local dir="$CACHE/raylib" mirror
    if [ -f "$RAYLIB_PREFIX/lib/libraylib.a" ] && [ -f "$RAYLIB_PREFIX/source.txt" ]; then
        return 0
    fi
    mirror=$(debian_mirror)
    if [ -z "$mirror" ]; then
        say "no Debian mirror found in the apt sources; cannot fetch raylib"
        return 1
    fi
    say "fetching Debian's raylib source package (unstable) from the machine's mirror"
    rm -rf "$dir/apt" "$dir/src" "$dir/build"
    mkdir -p "$dir/apt/sources.list.d" "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/src"
    cat > "$dir/apt/sources.list.d/unstable.sources" <<SRC
Types: deb-src
URIs: $mirror
Suites: unstable
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    cat > "$dir/apt/apt.conf" <<CONF
Dir::Etc::sourcelist "/dev/null";
Dir::Etc::sourceparts "$dir/apt/sources.list.d";
Dir::State "$dir/apt";
Dir::State::Lists "$dir/apt/lists";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$dir/apt/cache";
APT::Sandbox::User "root";
CONF
    APT_CONFIG="$dir/apt/apt.conf" apt-get update -qq
    (cd "$dir/src" && APT_CONFIG="$dir/apt/apt.conf" apt-get source --download-only -qq raylib >/dev/null)
    local dsc
    dsc=$(ls "$dir"/src/raylib_*.dsc | head -n 1)
    (cd "$dir/src" && dpkg-source --no-check -x "$(basename "$dsc")" tree >/dev/null)
    say "building $(basename "$dsc" .dsc) with the SDL2 platform"
    cmake -S "$dir/src/tree" -B "$dir/build" -DPLATFORM=SDL -DBUILD_EXAMPLES=OFF \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release -DOpenGL_GL_PREFERENCE=GLVND \
        -DCMAKE_INSTALL_PREFIX="$RAYLIB_PREFIX" >"$dir/configure.log" 2>&1
    cmake --build "$dir/build" -j"$(nproc)" >"$dir/build.log" 2>&1
    cmake --install "$dir/build" >"$dir/install.log" 2>&1
    basename "$dsc" .dsc > "$RAYLIB_PREFIX/source.txt"
    rm -rf "$dir/build" "$dir/src/tree"
}

# Sets RAYLIB_CMAKE_ARGS for the project's configure step.
prepare_raylib() {
    RAYLIB_CMAKE_ARGS=()
    if system_raylib_ok; then
        say "using the system's raylib $(pkg-config --modversion raylib)"
        return 0
    fi
    build_raylib
    RAYLIB_CMAKE_ARGS=(-DCMAKE_PREFIX_PATH="$RAYLIB_PREFIX" -DTELEMURK_RAYLIB_SOURCE="$(cat "$RAYLIB_PREFIX/source.txt")")
}

# --- the project -----------------------------------------------------------
build_project() {
    local type="${TELEMURK_BUILD_TYPE:-RelWithDebInfo}"
    # Configure when the build files are missing or the last configure failed
    # (a failed first configure leaves CMakeCache.txt behind, but no Makefile).
    if [ ! -f "$BUILD/Makefile" ] || [ ! -f "$BUILD/configure.ok" ]; then
        mkdir -p "$BUILD"
        rm -f "$BUILD/configure.ok"
        if ! cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="$type" "${RAYLIB_CMAKE_ARGS[@]}" >"$BUILD/configure.log" 2>&1; then
            cat "$BUILD/configure.log" >&2
            say "the configure step failed (above; also in $BUILD/configure.log)"
            return 1
        fi
        touch "$BUILD/configure.ok"
        grep -E '^-- (raylib|TELEMURK)' "$BUILD/configure.log" || true
    fi
    # The progress lines are dropped; warnings and errors pass through. The
    # pipeline's status is the build's (pipefail), so a failed build stops here.
    if ! cmake --build "$BUILD" -j"$(nproc)" 2>&1 \
        | { grep -vE '^\[ *[0-9]+%\] (Building|Linking|Built)|^Consolidate|^Scanning' || true; }; then
        say "the build failed (the compiler's errors are above)"
        return 1
    fi
}

setup_all() {
    mkdir -p "$CACHE"
    install_packages
    prepare_raylib
    build_project
}
