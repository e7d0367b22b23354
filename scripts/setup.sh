#!/bin/sh
# Installs what the build and the tests need, when it is missing.
set -eu

packages=""
need() {  # need <command-or-file> <package>
    case "$1" in
        /*) [ -e "$1" ] || packages="$packages $2" ;;
        *) command -v "$1" >/dev/null 2>&1 || packages="$packages $2" ;;
    esac
}
need cmake cmake
need ninja ninja-build
need g++ g++
need /usr/include/gtest/gtest.h libgtest-dev
need /usr/lib/gcc/x86_64-linux-gnu/12/32 g++-multilib
need dosbox dosbox
need Xvfb xvfb
need xdotool xdotool
# The DOS floppy, the manual pages and the Debian package.
need mformat mtools
need man man-db
need dpkg-shlibdeps dpkg-dev
need lintian lintian
# The README's recipes for inputs (Debian's own convert: a `convert` earlier
# on the PATH may be another program).
need sox sox
need /usr/bin/convert imagemagick
need /usr/lib/python3/dist-packages/PIL python3-pil

if [ -n "$packages" ]; then
    echo "installing:$packages"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $packages >/dev/null
fi
