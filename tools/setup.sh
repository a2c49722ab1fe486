# Shared by run.sh and test.sh: installs the Debian packages the build needs, when missing.
# shellcheck shell=bash

KODREVINA_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libqt6sql6-sqlite libgl-dev
    libsqlite3-dev
    libbenchmark-dev
    fonts-comic-neue
    desktop-file-utils appstream dpkg-dev
)

kodrevina_missing_packages() {
    local pkg
    for pkg in "${KODREVINA_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
    done
}

kodrevina_ensure_packages() {
    local missing
    mapfile -t missing < <(kodrevina_missing_packages)
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
