#!/bin/sh
# Installs what the build and the tests need, when it is missing.
set -eu

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=""
lean_packages=""
missing() {  # missing <command-or-file>
    case "$1" in
        /*) [ ! -e "$1" ] ;;
        *) ! command -v "$1" >/dev/null 2>&1 ;;
    esac
}
need() {  # need <command-or-file> <package>
    if missing "$1"; then packages="$packages $2"; fi
}
# The same for a package whose recommendations the suite does without (wine
# would bring a desktop's worth of them).
need_lean() {  # need_lean <command-or-file> <package>
    if missing "$1"; then lean_packages="$lean_packages $2"; fi
}
need cmake cmake
need ninja ninja-build
need g++ g++
need /usr/include/gtest/gtest.h libgtest-dev
# The 32-bit libraries beside the compiler's own make its freestanding
# headers usable with -m16 (for the DOS programs).
multilib=/nonexistent
if command -v g++ >/dev/null 2>&1; then
    multilib="$(dirname "$(g++ -print-libgcc-file-name)")/32"
fi
need "$multilib" g++-multilib
need clang-format clang-format
need dosbox dosbox
need Xvfb xvfb
need xdotool xdotool
need ca65 cc65
# The assemblers that the source generators' dialects are tested with.
need xa xa65
need /usr/include/zlib.h zlib1g-dev
# pic2gfx reads PNG and JPEG through Debian's libpng and libjpeg-turbo.
need /usr/include/png.h libpng-dev
need /usr/include/jpeglib.h libjpeg62-turbo-dev
# snd2smp reads recordings through libsndfile and resamples with libsoxr.
need /usr/include/sndfile.h libsndfile1-dev
need /usr/include/soxr.h libsoxr-dev
need pkg-config pkg-config
need atari800 atari800
# The Windows programs (MinGW-w64, linked statically) and wine, which runs
# them in the tests; wine's 64-bit loader is in wine64.
need_lean x86_64-w64-mingw32-g++ g++-mingw-w64-x86-64
need_lean wine wine
need_lean /usr/lib/wine/wine64 wine64
# The DOS floppy, the manual pages and the Debian package.
need mformat mtools
need man man-db
need dpkg-shlibdeps dpkg-dev
need lintian lintian
# The order of the system calls that make a new file outlive a power cut.
need strace strace
# The README's recipes for inputs (Debian's own convert: a `convert` earlier
# on the PATH may be another program).
need sox sox
need /usr/bin/convert imagemagick
need /usr/lib/python3/dist-packages/PIL python3-pil

# True when apt knows a version of package $1 that it could install.
has_candidate() {
    apt-cache policy "$1" 2>/dev/null | grep -q 'Candidate: [^(]'
}

# atari800 is in Debian's contrib component, which a machine may not list:
# a source of its own adds contrib for the machine's own Debian release.
add_contrib() {
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    if [ -z "$suite" ]; then
        echo "setup: cannot tell the Debian release from /etc/os-release" >&2
        exit 1
    fi
    echo "adding Debian's contrib component for $suite"
    $sudo tee /etc/apt/sources.list.d/suite-contrib.sources >/dev/null <<SOURCES
Types: deb
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
}

if [ -n "$packages$lean_packages" ]; then
    echo "installing:$packages$lean_packages"
    $sudo apt-get update -qq
    case " $packages " in
        *" atari800 "*)
            if ! has_candidate atari800; then
                add_contrib
                $sudo apt-get update -qq
            fi
            ;;
    esac
    if [ -n "$packages" ]; then
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $packages >/dev/null
    fi
    if [ -n "$lean_packages" ]; then
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            $lean_packages >/dev/null
    fi
fi
