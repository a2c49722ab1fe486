#!/usr/bin/env bash
# The program as a player gets it: the Debian package built by CPack from the build folder,
# its control data and files, Debian's own checks on it (lintian), and the installed program
# started from the unpacked package and from a `cmake --install` tree, where it must find its
# dictionary by itself.
#
# usage: test_package.sh <cpack> <cmake> <build folder>
set -euo pipefail

cpack=$1
cmake=$2
build=$3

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

# --- The package --------------------------------------------------------------------------
(cd "$build" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack -G DEB" >&2
    exit 1
}
shopt -s nullglob
debs=("$work"/out/kodrevina_*.deb)
shopt -u nullglob
if [ "${#debs[@]}" -ne 1 ]; then
    echo "FAIL: expected one kodrevina_*.deb, found: ${debs[*]:-none}" >&2
    exit 1
fi
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
arch=$(field Architecture)
[ "$(basename "$deb")" = "kodrevina_${version}_${arch}.deb" ] || fail "package file name $(basename "$deb")"
[ "$(field Package)" = kodrevina ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
maintainer_form='^[^<]+ <[^@>]+@[^>]+>$'
[[ "$(field Maintainer)" =~ $maintainer_form ]] || fail "Maintainer is not 'Name <address>': $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"

# The package names in a Depends line, without versions or alternatives.
names() { tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' | sed '/^$/d' | sort -u; }
depends=$(field Depends | names)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite fonts-comic-neue; do
    grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed"
done

# Exactly these files: nothing of the build's tests, nothing missing. Debian puts games and
# their tools in /usr/games, with the manual pages in section 6.
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/files"
desktop=$(grep -E '^usr/share/applications/[^/]+\.desktop$' "$work/files" || true)
id=$(basename "$desktop" .desktop)
cat >"$work/expected" <<EOF
usr/games/kodrevina
usr/games/kodrevina-builder
usr/share/applications/$id.desktop
usr/share/doc/kodrevina/changelog.gz
usr/share/doc/kodrevina/copyright
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/kodrevina/kodrevina.mdb
usr/share/man/man6/kodrevina-builder.6.gz
usr/share/man/man6/kodrevina.6.gz
usr/share/metainfo/$id.metainfo.xml
EOF
sort -o "$work/expected" "$work/expected"
diff -u "$work/expected" "$work/files" >&2 || fail "the package's files differ from those expected (- expected, + packaged)"

# Debian's checks: no error and no warning. Their notes (level I) are shown, not failed on.
if command -v lintian >/dev/null; then
    lintian_rc=0
    lintian --fail-on error,warning --display-level '>=info' "$deb" >"$work/lintian.log" 2>&1 || lintian_rc=$?
    grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" || true
    [ "$lintian_rc" -eq 0 ] || fail "lintian (exit status $lintian_rc)"
else
    fail "lintian not found (./test.sh installs it)"
fi

root=$work/root
dpkg -x "$deb" "$root"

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
# brought by a declared package (as installed here). A sanitizer's runtime belongs to a
# test build only. Checked when dpkg-dev is here to tell which packages those are.
if command -v dpkg-shlibdeps >/dev/null; then
    mkdir -p "$work/shlibs/debian"
    printf 'Source: kodrevina\n\nPackage: kodrevina\nArchitecture: any\n' >"$work/shlibs/debian/control"
    linked=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$root/usr/games/kodrevina" "$root/usr/games/kodrevina-builder" 2>/dev/null |
        sed 's/^shlibs:Depends=//' | names)
    brought=$(for package in $depends; do dpkg-query -W -f='${Depends}\n' "$package" 2>/dev/null || true; done | names)
    for package in $linked; do
        [[ "$package" =~ ^lib(a|ub|l|t|hwa)san[0-9]+$ ]] && continue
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

# `cmake --install` puts the programs in bin/, where a prefix's bin/ is on the PATH.
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/kodrevina bin/kodrevina-builder share/kodrevina/kodrevina.mdb share/man/man6/kodrevina.6.gz; do
    [ -f "$work/prefix/$file" ] || fail "cmake --install put no $file"
done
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
for place in "$work/alone/bin/kodrevina.mdb" "$work/alone/share/kodrevina/kodrevina.mdb"; do
    grep -qF "$place" "$work/alone.err" || fail "the message for a missing dictionary does not name $place"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package $(basename "$deb") checked"
