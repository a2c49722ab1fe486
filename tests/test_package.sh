#!/usr/bin/env bash
# The program as a player gets it: the Debian packages, built as `cmake --build --target deb`
# builds them (a build of their own with Debian's flags, packaged by CPack), their control
# data and files, Debian's own checks on them (lintian), and the installed program started
# from the unpacked packages and from a `cmake --install` tree, where it must find its
# dictionary by itself.
#
# usage: test_package.sh <cmake> <build folder> <source folder>
set -euo pipefail

cmake=$1
build=$2
source=$3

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
# Their build folder is kept in the build folder, so that a second run compiles nothing.
"$cmake" -DSOURCE="$source" -DBUILD="$build/deb-build" -DOUT="$work/out" -P "$source/packaging/build_deb.cmake" \
    >"$work/deb.log" 2>&1 || {
    cat "$work/deb.log" >&2
    echo "FAIL: building the Debian packages" >&2
    exit 1
}
shopt -s nullglob
debs=("$work"/out/*.deb)
shopt -u nullglob
deb=$(printf '%s\n' "${debs[@]}" | grep '/kodrevina_[^/]*\.deb$' || true)
data=$(printf '%s\n' "${debs[@]}" | grep '/kodrevina-data_[^/]*\.deb$' || true)
if [ "${#debs[@]}" -ne 2 ] || [ -z "$deb" ] || [ -z "$data" ]; then
    echo "FAIL: expected kodrevina_*.deb and kodrevina-data_*.deb, found: ${debs[*]:-none}" >&2
    exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
data_field() { dpkg-deb -f "$data" "$1"; }
version=$(field Version)
arch=$(field Architecture)
[ "$(basename "$deb")" = "kodrevina_${version}_${arch}.deb" ] || fail "package file name $(basename "$deb")"
[ "$(basename "$data")" = "kodrevina-data_${version}_all.deb" ] || fail "data package file name $(basename "$data")"
[ "$(field Package)" = kodrevina ] || fail "Package: $(field Package)"
[ "$(data_field Package)" = kodrevina-data ] || fail "data Package: $(data_field Package)"
[ "$arch" != all ] || fail "the programs' package is Architecture: all"
[ "$(data_field Architecture)" = all ] || fail "data Architecture: $(data_field Architecture)"
[ "$(data_field Version)" = "$version" ] || fail "data Version $(data_field Version), the programs' $version"
maintainer_form='^[^<]+ <[^@>]+@[^>]+>$'
for package in "$deb" "$data"; do
    [ "$(dpkg-deb -f "$package" Section)" = games ] || fail "$(basename "$package"): Section $(dpkg-deb -f "$package" Section)"
    [[ "$(dpkg-deb -f "$package" Maintainer)" =~ $maintainer_form ]] ||
        fail "$(basename "$package"): Maintainer is not 'Name <address>': $(dpkg-deb -f "$package" Maintainer)"
    [ -n "$(dpkg-deb -f "$package" Description)" ] || fail "$(basename "$package"): no Description"
done

# The package names in a Depends line, without versions or alternatives.
names() { tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' | sed '/^$/d' | sort -u; }
depends=$(field Depends | names)
# The libraries' packages as dpkg-shlibdeps names them (each with a version), and what it
# cannot see: the dictionary of exactly this version, and the font.
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 fonts-comic-neue; do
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
cat >"$work/expected" <<EOF
usr/games/kodrevina
usr/games/kodrevina-builder
usr/share/applications/$id.desktop
usr/share/doc/kodrevina/changelog.gz
usr/share/doc/kodrevina/copyright
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/lintian/overrides/kodrevina
usr/share/man/man6/kodrevina-builder.6.gz
usr/share/man/man6/kodrevina.6.gz
usr/share/metainfo/$id.metainfo.xml
EOF
sort -o "$work/expected" "$work/expected"
diff -u "$work/expected" "$work/files" >&2 || fail "the package's files differ from those expected (- expected, + packaged)"
cat >"$work/data-expected" <<EOF
usr/share/doc/kodrevina-data/changelog.gz
usr/share/doc/kodrevina-data/copyright
usr/share/kodrevina/dictionary/kodrevina.mdb
EOF
diff -u "$work/data-expected" "$work/data-files" >&2 ||
    fail "the data package's files differ from those expected (- expected, + packaged)"

# Debian's checks: no error and no warning; of their notes (level I, shown), none on the
# hardening or on a big /usr/share in a package built for one architecture.
if command -v lintian >/dev/null; then
    lintian_rc=0
    lintian --fail-on error,warning --display-level '>=info' "$deb" "$data" >"$work/lintian.log" 2>&1 || lintian_rc=$?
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

# The changelog's newest entry is this version.
changelog=$root/usr/share/doc/kodrevina/changelog.gz
if [ -f "$changelog" ]; then
    entry=$(gzip -dc "$changelog" | sed -n '1s/^kodrevina (\([^)]*\)).*/\1/p')
    [ "$entry" = "$version" ] || fail "newest changelog entry is '$entry', the package is $version"
fi

# The entry, the icon and the metadata name one another; the newest release in the
# metadata is the package's version.
if [ -n "$id" ]; then
    entry=$root/usr/share/applications/$id.desktop
    metainfo=$root/usr/share/metainfo/$id.metainfo.xml
    grep -qx "Icon=$id" "$entry" || fail "the desktop entry's Icon is not $id"
    grep -qx "Exec=kodrevina" "$entry" || fail "the desktop entry does not start kodrevina"
    grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metadata does not launch $id.desktop"
    newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
    [ "$newest" = "$version" ] || fail "newest release in the metadata is '$newest', the package is $version"
else
    fail "no desktop entry in usr/share/applications"
fi

# Every library package the programs link against comes with the package: declared, or
# brought by a declared package (as installed here). Checked when dpkg-dev is here to tell
# which packages those are.
if command -v dpkg-shlibdeps >/dev/null; then
    mkdir -p "$work/shlibs/debian"
    printf 'Source: kodrevina\n\nPackage: kodrevina\nArchitecture: any\n' >"$work/shlibs/debian/control"
    linked=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$root/usr/games/kodrevina" "$root/usr/games/kodrevina-builder" 2>/dev/null |
        sed 's/^shlibs:Depends=//' | names)
    brought=$(for package in $depends; do dpkg-query -W -f='${Depends}\n' "$package" 2>/dev/null || true; done | names)
    for package in $linked; do
        grep -qx "$package" <<<"$depends"$'\n'"$brought" ||
            fail "the program links a library of $package, which Depends lacks"
    done
else
    echo "dpkg-shlibdeps not found: the linked libraries are not checked against Depends"
fi

# --- The installed program ----------------------------------------------------------------
# Started with everything in place, the program opens its dictionary and shows its window:
# it is still running two seconds later and has said nothing on stderr. A dictionary it
# cannot find or open is reported on stderr before any window.
stays_up() {
    local program=$1 errors=$work/stderr rc=0
    timeout 2 "$program" >/dev/null 2>"$errors" </dev/null || rc=$?
    [ "$rc" -eq 124 ] || fail "$program ended by itself (exit status $rc)"
    if [ -s "$errors" ]; then
        fail "$program wrote to stderr:"
        cat "$errors" >&2
    fi
}

stays_up "$root/usr/games/kodrevina"

# The packaged builder makes a dictionary (it loads the SQLite driver the package depends on).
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
for file in bin/kodrevina bin/kodrevina-builder share/kodrevina/dictionary/kodrevina.mdb share/man/man6/kodrevina.6.gz; do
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
