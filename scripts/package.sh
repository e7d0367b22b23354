#!/bin/sh
# Makes the suite's Debian package from build/ (./scripts/build.sh first) and
# checks it: lintian finds no error in it, apt-get installs it, its programs,
# manual pages and DOS floppy are where they belong and run, and apt-get
# remove takes every file away again. Installing needs root (or sudo); a
# machine that has the package installed already keeps it as it is, and the
# install is not tried there.
set -eu
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
package=atari-pc-suite

rm -f build/${package}_*.deb
if ! (cd build && cpack -G DEB >cpack.log 2>&1); then
    cat build/cpack.log >&2
    exit 1
fi
deb=$(ls "$PWD"/build/${package}_*.deb)
echo "package: $deb"

# Errors fail the check; warnings are shown. (Its stderr holds only its
# notice about running as root.)
if ! lintian --fail-on error "$deb" 2>/dev/null; then
    echo "package: lintian reports errors" >&2
    exit 1
fi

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
