#!/usr/bin/env bash
# The program as a player gets it: the Debian packages, built by dpkg-buildpackage from a
# copy of the source tree as a fresh checkout has it, their control data and files, Debian's
# own checks on them (lintian), and the installed program started from the unpacked
# packages as its menu entry starts it, and from a `cmake --install` tree of this build,
# where it must find its dictionary by itself.
#
# usage: test_package.sh <cmake> <build folder> <source folder> <project version>
set -euo pipefail

cmake=$1
build=$2
source=$3
project_version=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/kodrevina-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# No display: the window is drawn offscreen. A runtime folder of our own keeps Qt from
# warning about a missing one on stderr, which must stay empty. Empty data folders keep a
# dictionary installed on this machine, for the user or the system, out of the test: the
# programs must find the one beside them.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_DATA_HOME=$work/data-home XDG_DATA_DIRS=$work/data-dirs
mkdir "$XDG_DATA_HOME" "$XDG_DATA_DIRS"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# --- The packages -------------------------------------------------------------------------
# dpkg-buildpackage writes the packages into the folder above the tree it builds: a copy in
# $work/kodrevina of what a checkout holds (the files git tracks and new ones it does not
# ignore; outside a git checkout, the tree without its build folders). The tests are neither
# built nor run there (nocheck): ./test.sh runs them.
tree=$work/kodrevina
mkdir "$tree"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null -T - -cf -) | tar -C "$tree" -xf -
else
    tar -C "$source" --exclude=./build --exclude='./build-*' --exclude='./obj-*' -cf - . | tar -C "$tree" -xf -
fi
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=4" DEB_BUILD_PROFILES=nocheck dpkg-buildpackage -us -uc -b) \
    >"$work/dpkg-buildpackage.log" 2>&1 || {
    tail -n 60 "$work/dpkg-buildpackage.log" >&2
    echo "FAIL: dpkg-buildpackage -us -uc -b" >&2
    exit 1
}

version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
changes=$work/kodrevina_${version}_${arch}.changes
deb=$work/kodrevina_${version}_${arch}.deb
data=$work/kodrevina-data_${version}_all.deb
for file in "$changes" "$deb" "$data"; do
    [ -f "$file" ] || { echo "FAIL: dpkg-buildpackage made no $(basename "$file"); made: $(ls "$work")" >&2; exit 1; }
done
for file in "$deb" "$data"; do
    grep -q " $(basename "$file")\$" "$changes" || fail "$(basename "$changes") does not list $(basename "$file")"
done

# The version is the project's with a Debian revision.
upstream=${version%-*}
[ "$upstream" != "$version" ] || fail "the version $version has no Debian revision"
[ "$upstream" = "$project_version" ] || fail "debian/changelog has $upstream, the project $project_version"

field() { dpkg-deb -f "$deb" "$1"; }
data_field() { dpkg-deb -f "$data" "$1"; }
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(data_field Architecture)" = all ] || fail "data Architecture: $(data_field Architecture)"
maintainer_form='^[^<]+ <[^@>]+@[^>]+>$'
for package in "$deb" "$data"; do
    [ "$(dpkg-deb -f "$package" Section)" = games ] || fail "$(basename "$package"): Section $(dpkg-deb -f "$package" Section)"
    [[ "$(dpkg-deb -f "$package" Maintainer)" =~ $maintainer_form ]] ||
        fail "$(basename "$package"): Maintainer is not 'Name <address>': $(dpkg-deb -f "$package" Maintainer)"
done
[ "$(field Description | head -n 1)" != "$(data_field Description | head -n 1)" ] ||
    fail "both packages are described as '$(field Description | head -n 1)'"

# The package names in a Depends line, without versions or alternatives.
names() { tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' | sed '/^$/d' | sort -u; }
depends=$(field Depends | names)
# The libraries' packages as dh_shlibdeps names them (each with a version), and what it
# cannot see: the dictionary of exactly this version, the font, and Qt's SVG plugins, which
# draw the icon.
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 fonts-comic-neue libqt6svg6; do
    grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
field Depends | tr ',' '\n' | grep -qx " *kodrevina-data (= $version)" ||
    fail "Depends lacks kodrevina-data (= $version): $(field Depends)"
field Depends | tr ',' '\n' | grep -q '^ *libqt6core6 (>= ' || fail "Depends has no version of libqt6core6: $(field Depends)"

# Exactly these files: nothing of the build's tests, nothing missing. Debian puts games and
# their tools in /usr/games, with the manual pages in section 6; the dictionary, the same on
# every architecture, is a package of its own.
contents() { dpkg-deb -c "$1" | awk '$1 ~ /^-/ { sub(/^\.\//, "", $6); print $6 }' | sort; }
contents "$deb" >"$work/files"
contents "$data" >"$work/data-files"
desktop=$(grep -E '^usr/share/applications/[^/]+\.desktop$' "$work/files" || true)
id=$(basename "$desktop" .desktop)
cat >"$work/expected" <<END
usr/games/kodrevina
usr/games/kodrevina-builder
usr/share/applications/$id.desktop
usr/share/doc/kodrevina/changelog.Debian.gz
usr/share/doc/kodrevina/copyright
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/lintian/overrides/kodrevina
usr/share/man/man6/kodrevina-builder.6.gz
usr/share/man/man6/kodrevina.6.gz
usr/share/metainfo/$id.metainfo.xml
END
sort -o "$work/expected" "$work/expected"
diff -u "$work/expected" "$work/files" >&2 || fail "the package's files differ from those expected (- expected, + packaged)"
cat >"$work/data-expected" <<END
usr/share/doc/kodrevina-data/changelog.Debian.gz
usr/share/doc/kodrevina-data/copyright
usr/share/kodrevina/dictionary/kodrevina.mdb
usr/share/lintian/overrides/kodrevina-data
END
diff -u "$work/data-expected" "$work/data-files" >&2 ||
    fail "the data package's files differ from those expected (- expected, + packaged)"

# Debian's checks on the upload (the .changes, its .buildinfo and every package it lists):
# no error and no warning; of the notes (level I, shown), none on the hardening or on a big
# /usr/share in a package built for one architecture.
if command -v lintian >/dev/null; then
    lintian_rc=0
    lintian --fail-on error,warning --display-level '>=info' "$changes" >"$work/lintian.log" 2>&1 || lintian_rc=$?
    grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" || true
    [ "$lintian_rc" -eq 0 ] || fail "lintian (exit status $lintian_rc)"
    if grep -E ': (hardening-|arch-dep-package-has-big-usr-share)' "$work/lintian.log" >&2; then
        fail "lintian notes the hardening or the package's size"
    fi
else
    fail "lintian not found (./test.sh installs it)"
fi

root=$work/root
dpkg -x "$deb" "$root"
dpkg -x "$data" "$root"

# Linked without a run-time search path: the libraries are the system's.
no_search_path() {
    if readelf -d "$1" | grep -E '\((RPATH|RUNPATH)\)' >&2; then
        fail "$1 carries a run-time search path"
    fi
}
for program in kodrevina kodrevina-builder; do
    no_search_path "$root/usr/games/$program"
done

# The entry, the icon and the metadata name one another; the newest release in the
# metadata is the project's version.
entry=$root/usr/share/applications/$id.desktop
if [ -n "$id" ]; then
    metainfo=$root/usr/share/metainfo/$id.metainfo.xml
    grep -qx "Icon=$id" "$entry" || fail "the desktop entry's Icon is not $id"
    grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metadata does not launch $id.desktop"
    newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
    [ "$newest" = "$project_version" ] || fail "newest release in the metadata is '$newest', the project's $project_version"
else
    fail "no desktop entry in usr/share/applications"
fi

# --- The installed program ----------------------------------------------------------------
# Started with everything in place, the program opens its dictionary and shows its window:
# it is still running two seconds later and has said nothing on stderr. A dictionary it
# cannot find or open is reported on stderr before any window.
stays_up() {
    local errors=$work/stderr rc=0
    timeout 2 "$@" >/dev/null 2>"$errors" </dev/null || rc=$?
    [ "$rc" -eq 124 ] || fail "$* ended by itself (exit status $rc)"
    if [ -s "$errors" ]; then
        fail "$* wrote to stderr:"
        cat "$errors" >&2
    fi
}

# As the menu starts it: each command of the desktop entry (the game, the round of the day)
# with the package's /usr/games on the PATH.
commands=$(sed -n 's/^Exec=//p' "$entry" 2>/dev/null || true)
[ -n "$commands" ] || fail "the desktop entry names no command"
while read -r -a command; do
    PATH=$root/usr/games:$PATH stays_up "${command[@]}"
done <<<"$commands"

# The packaged builder makes a dictionary.
printf '%s\n' nezaboravnik zaboravnik zaboravni zaborav zabavica zaboravnika >"$work/words.txt"
"$root/usr/games/kodrevina-builder" "$work/words.txt" "$work/words.mdb" >"$work/builder.log" 2>&1 ||
    { cat "$work/builder.log" >&2; fail "the packaged kodrevina-builder did not make a dictionary"; }

# `cmake --install` puts the programs in bin/, where a prefix's bin/ is on the PATH. Into
# the player's own data folder (--prefix ~/.local), it leaves the player's dictionary there,
# $XDG_DATA_HOME/kodrevina/kodrevina.mdb, as it was, the first time and again.
own=$work/prefix/share/kodrevina/kodrevina.mdb
mkdir -p "$(dirname "$own")"
cp "$work/words.txt" "$own"
for _ in 1 2; do
    "$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
    cmp -s "$work/words.txt" "$own" || fail "cmake --install replaced the player's $own"
done
for file in bin/kodrevina bin/kodrevina-builder share/kodrevina/dictionary/kodrevina.mdb share/man/man6/kodrevina.6; do
    [ -f "$work/prefix/$file" ] || fail "cmake --install put no $file"
done
for program in kodrevina kodrevina-builder; do
    no_search_path "$work/prefix/bin/$program"
done
rm "$own"
stays_up "$work/prefix/bin/kodrevina"

# The program alone, without its share folder, names both places it looked in. It then
# waits on its message box, so it is stopped once the message is out.
mkdir -p "$work/alone/bin"
cp "$root/usr/games/kodrevina" "$work/alone/bin/"
"$work/alone/bin/kodrevina" >/dev/null 2>"$work/alone.err" </dev/null &
alone=$!
for _ in $(seq 100); do
    grep -q 'nije pronadjen' "$work/alone.err" && break
    kill -0 "$alone" 2>/dev/null || break
    sleep 0.1
done
kill "$alone" 2>/dev/null || true
wait "$alone" 2>/dev/null || true
for place in "$work/alone/bin/kodrevina.mdb" "$work/alone/share/kodrevina/dictionary/kodrevina.mdb"; do
    grep -qF "$place" "$work/alone.err" || fail "the message for a missing dictionary does not name $place"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "packages $(basename "$deb") and $(basename "$data") checked"
