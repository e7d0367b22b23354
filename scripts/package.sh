#!/bin/sh
# Makes the suite's packages from build/ (./scripts/build.sh first) and
# checks them:
# - the Debian package: lintian finds no error in it, apt-get installs it,
#   its programs, manual pages and DOS floppy are where they belong and run,
#   and apt-get remove takes every file away again. Installing needs root (or
#   sudo); a machine that has the package installed already keeps it as it
#   is, and the install is not tried there;
# - the Windows zip: it holds the Windows programs, the DOS programs and
#   their floppy, the ATARI programs, README.txt and LICENSE.txt with CR LF
#   line ends, and every .exe in it runs under wine;
# - both are the same, byte for byte, when a second build of the same commit
#   in a folder of its own makes them again.
set -eu
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
package=atari-pc-suite
version=$(sed -n 's/^project(atari_pc_suite VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip_name=$package-$version-win64

# make_packages <build folder>: its .deb and .zip, afresh.
make_packages() {
    rm -f "$1"/${package}_*.deb "$1"/$package-*-win64.zip
    for generator in DEB ZIP; do
        if ! (cd "$1" && cpack -G $generator >cpack.log 2>&1); then
            cat "$1/cpack.log" >&2
            exit 1
        fi
    done
}

make_packages build
deb=$(ls "$PWD"/build/${package}_*.deb)
zip="$PWD/build/$zip_name.zip"
echo "package: $deb"
echo "package: $zip"

# Its changelog is dated with the time of the commit built.
epoch=$(cat build/package/source-date-epoch)
dated=$(LC_ALL=C date -u -R -d "@$epoch")
if ! dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/$package/changelog.gz | zcat |
        grep -q "  $dated\$"; then
    echo "package: the changelog is not dated $dated, the time of the commit" >&2
    exit 1
fi

# Errors fail the check; warnings are shown. (Its stderr holds only its
# notice about running as root.)
if ! lintian --fail-on error "$deb" 2>/dev/null; then
    echo "package: lintian reports errors" >&2
    exit 1
fi

# The zip, unpacked: its files, and every .exe under wine (with the tests'
# prefix and a server of its own for the while).
unpacked=build/zip-check
rm -rf $unpacked
mkdir -p $unpacked
(cd $unpacked && cmake -E tar xf "$zip")
top=$unpacked/$zip_name
for file in README.txt LICENSE.txt sndpack.exe dos/SNDPACK.EXE dos/dos-floppy.img \
            atari/GFXSHOW.XEX; do
    if [ ! -f "$top/$file" ]; then
        echo "package: $zip_name.zip has no $file" >&2
        exit 1
    fi
done
for text in README.txt LICENSE.txt; do
    if [ "$(grep -c "$(printf '\r')\$" "$top/$text")" -ne "$(wc -l <"$top/$text")" ]; then
        echo "package: $text in the zip has a line that does not end with CR LF" >&2
        exit 1
    fi
done
if [ -e "$top/lptrecv.exe" ]; then
    echo "package: lptrecv.exe is in the zip, but Windows gives it no port" >&2
    exit 1
fi
prefix="$PWD/build/wine-prefix"
sh tests/win/wine_server.sh start "$prefix"
trap 'sh tests/win/wine_server.sh stop "$prefix"' EXIT
programs=0
for exe in "$top"/*.exe; do
    name=$(basename "$exe" .exe)
    shown=$(WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        DISPLAY= wine "$exe" --version </dev/null | tr -d '\r')
    if [ "$shown" != "$name (ATARI PC suite) $version, MIT licence" ]; then
        echo "package: $name.exe from the zip does not run under wine: '$shown'" >&2
        exit 1
    fi
    programs=$((programs + 1))
done
sh tests/win/wine_server.sh stop "$prefix"
trap - EXIT
echo "package: $programs Windows programs of the zip run under wine"

# The same commit built again elsewhere makes the same bytes.
again=build-again
cmake -S . -B $again -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF >/dev/null
cmake --build $again >$again/build.log 2>&1 || { cat $again/build.log >&2; exit 1; }
make_packages $again
for made in "$deb" "$zip"; do
    if ! cmp "$made" "$again/$(basename "$made")"; then
        echo "package: a second build of the same commit makes another $(basename "$made")" >&2
        exit 1
    fi
done
echo "package: a second build makes the same .deb and .zip, byte for byte"

if dpkg-query -W -f='${Status}' $package 2>/dev/null | grep -q "install ok installed"; then
    echo "package: $package is installed on this machine already; not installing it again"
    exit 0
fi

apt() {
    if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@" >build/apt.log 2>&1; then
        cat build/apt.log >&2
        exit 1
    fi
}
apt install -y "$deb"
files=$(dpkg -L $package)
for file in /usr/bin/sndpack /usr/share/man/man1/sndpack.1.gz \
            /usr/share/atari-pc-suite/dos/SNDPACK.EXE /usr/share/atari-pc-suite/dos-floppy.img \
            /usr/share/doc/atari-pc-suite/README.md; do
    if ! echo "$files" | grep -qx "$file" || [ ! -e "$file" ]; then
        echo "package: $file is not installed" >&2
        exit 1
    fi
done
/usr/bin/picquad | grep -qx "PICQUAD v1.0"
[ "$(/usr/bin/sndpack --version)" = "sndpack (ATARI PC suite) $version, MIT licence" ]
[ "$(man -w sndpack)" = /usr/share/man/man1/sndpack.1.gz ]

apt remove -y $package
if dpkg-query -W -f='${Status}' $package 2>/dev/null | grep -q "ok installed"; then
    echo "package: $package is still installed after apt-get remove" >&2
    exit 1
fi
for file in $files; do
    if [ -f "$file" ]; then
        echo "package: $file is left after apt-get remove" >&2
        exit 1
    fi
done
echo "package: lintian, apt-get install and apt-get remove: OK"
