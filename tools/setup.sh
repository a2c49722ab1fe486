# Shared by run.sh and test.sh: installs the Debian packages that are missing.
#   kodrevina_ensure_packages        what building and playing need (run.sh)
#   kodrevina_ensure_packages test   that, and what the tests need as well (test.sh)
# shellcheck shell=bash

# Building the game and its builder (the play preset: no tests, no benchmarks) and playing;
# lrelease (qt6-l10n-tools) compiles the Serbian catalogue of Qt's texts; Qt's CMake files
# look for libxkbcommon's; Qt's SVG plugins draw the window's icon. debian/control's
# Build-Depends follow this list.
KODREVINA_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-l10n-tools libgl-dev libxkbcommon-dev
    libsqlite3-dev
    fonts-comic-neue libqt6svg6
)

# Building and running the tests and benchmarks as well: Google Benchmark; Qt's private
# headers (one test queues input in Qt's platform event queue); a font wider than the game's,
# for the tests of a system without it; the desktop entry's and the metadata's validators;
# for the package test, what dpkg-buildpackage needs to build the Debian packages (dpkg-dev,
# build-essential, debhelper) and Debian's package checker; clang (Debian 12's is clang 14),
# the second compiler the tests are built with; for the start-up benchmark, the X test
# extension's library (it presses Start as from the keyboard) and the private X server; for
# the round played by ear, the Orca screen reader and what orca-hears runs it on (a D-Bus
# session and AT-SPI, a window manager, PulseAudio, speech-dispatcher with espeak-ng, xdotool
# for the keys, a Serbian locale).
KODREVINA_TEST_PACKAGES=(
    libbenchmark-dev qt6-base-private-dev fonts-dejavu-core clang
    libxtst-dev xvfb
    orca speech-dispatcher speech-dispatcher-espeak-ng at-spi2-core dbus-daemon dbus-bin
    openbox pulseaudio xdotool x11-utils procps python3 locales
    desktop-file-utils appstream
    dpkg-dev build-essential debhelper
    lintian
)

kodrevina_missing_packages() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
    done
}

kodrevina_ensure_packages() {
    local wanted=("${KODREVINA_PACKAGES[@]}")
    case "${1:-}" in
        "") ;;
        test) wanted+=("${KODREVINA_TEST_PACKAGES[@]}") ;;
        *) echo "kodrevina_ensure_packages: unknown set '$1'" >&2; return 2 ;;
    esac
    local missing
    mapfile -t missing < <(kodrevina_missing_packages "${wanted[@]}")
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
