#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# bash tools/windows_deps.sh PREFIX: the libraries the Windows build links, cross-built from
# Debian's own source packages into PREFIX (headers, pkg-config files, libraries):
#   SDL 1.2 (libsdl1.2) as bin/SDL.dll with its import library, which the program loads from
#   its own folder and a user may replace; and, static, libpng (libpng1.6, over MinGW's zlib),
#   giflib and GoogleTest (libgtest-dev). A second SDL.dll, built apart from the same source
#   with other compiler options, goes to replacement/ for the test that swaps it in.
# Installs the cross compilers and Wine first (as root directly, otherwise through sudo), and
# lets apt fetch source packages from the archive it already uses. A PREFIX that holds a
# finished build of the newest source versions the archive lists is reused as it is; remove it
# to build again.
set -euo pipefail
prefix=${1:?usage: bash tools/windows_deps.sh PREFIX}
cd "$(dirname "$0")/.."
root=$PWD
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$(dirname "$prefix")/deps
jobs=${CLIMATE_JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# apt-get update and install wait for another apt or dpkg run that holds the lock.
apt_get() {
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 -o Acquire::Retries=3 "$@"
}

# icoutils makes the programs' .ico and reads their icon resources back in the tests.
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          libz-mingw-w64-dev wine wine64 libgtest-dev dpkg-dev cmake ninja-build pkg-config
          make icoutils)
# With CLIMATE_WINDOWS_TESTS set, also what the tests under Wine use: the Linux build of
# climate-snapshot to compare with, the virtual X server and its tools, libfaketime and unzip.
if [ -n "${CLIMATE_WINDOWS_TESTS:-}" ]; then
    packages+=(build-essential libpng-dev xvfb openbox xdotool wmctrl imagemagick faketime
               x11-utils x11-xserver-utils python3 unzip)
fi
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
updated=false
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt_get update
    updated=true
    apt_get install -y --no-install-recommends "${missing[@]}"
fi

stamp=$prefix/.complete
sources=(libsdl1.2 libpng1.6 giflib)
# newest_source PACKAGE: the newest version of a source package that the archive lists.
newest_source() { apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -rVu | head -n1; }
# A prefix is kept while it holds SDL.dll and the archive lists no newer source than it did for
# the build; one from before a library was added, or from before a security update, is built
# again. (The stamp names both what was built and what was listed: the newest listed version's
# files are not always served yet, and then the newest served one is built.)
reusable() {
    local package
    [ -f "$stamp" ] && [ -f "$prefix/bin/SDL.dll" ] && [ -f "$prefix/replacement/SDL.dll" ] ||
        return 1
    for package in "${sources[@]}"; do
        grep -qxF "listed $package $(newest_source "$package")" "$stamp" || return 1
    done
}
if reusable; then
    echo "Windows libraries: reusing $prefix ($(grep -v '^listed ' "$stamp" | tr '\n' ' '))"
    exit 0
fi
[ ! -f "$stamp" ] ||
    echo "Windows libraries: rebuilding $prefix: the archive lists newer sources than it was built from"
rm -f "$stamp"

# Source packages: a deb-src twin of every Debian binary source list, the same archive and
# suites with only the type changed, unless source entries are there already.
has_sources() { apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; }
if ! has_sources; then
    added=false
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] && grep -q '^Types:.*\bdeb\b' "$list" && grep -qi debian "$list" || continue
        twin=/etc/apt/sources.list.d/climate-map-src-$(basename "$list")
        sed -E 's/^Types:.*/Types: deb-src/' "$list" | "${sudo[@]}" tee "$twin" >/dev/null
        added=true
    done
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] && grep -qE '^deb .*debian' "$list" || continue
        twin=/etc/apt/sources.list.d/climate-map-src-$(basename "$list")
        sed -nE 's/^deb (.*debian.*)/deb-src \1/p' "$list" | "${sudo[@]}" tee "$twin" >/dev/null
        added=true
    done
    $added || { echo "no Debian source list to add source entries to" >&2; exit 1; }
    updated=false
fi
$updated || apt_get update

mkdir -p "$work"
rm -rf "${work:?}"/*
cd "$work"
# fetch_source PACKAGE: the newest version of the source package that the archive serves
# whole (a security update's files can be missing while its index already lists it).
fetch_source() {
    local version
    echo "listed $1 $(newest_source "$1")" >>versions
    for version in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -rVu); do
        # apt's download sandbox user cannot write here when run as root; root fetches then.
        if apt-get -o APT::Sandbox::User=root source "$1=$version" >>fetch.log 2>&1; then
            echo "$1 $version" >>versions
            return 0
        fi
        echo "$1 $version: listed, but its files are not served whole; trying an older version" >&2
    done
    cat fetch.log >&2
    echo "cannot fetch the source package $1" >&2
    exit 1
}
for package in "${sources[@]}"; do
    fetch_source "$package"
done
sdl_source=$(find . -maxdepth 1 -type d -name 'libsdl1.2-*' | head -n1)
png_source=$(find . -maxdepth 1 -type d -name 'libpng1.6-*' | head -n1)
gif_source=$(find . -maxdepth 1 -type d -name 'giflib-*' | head -n1)
[ -n "$sdl_source" ] && [ -n "$png_source" ] && [ -n "$gif_source" ] ||
    { cat fetch.log >&2; exit 1; }

# SDL 1.2: the classic library (its stdio redirection into files off, as the program's start
# failures go to standard error), configured and built static, then linked whole into SDL.dll:
# libtool would name the DLL libSDL-1-2-0.dll, and programs built on SDL 1.2 ship SDL.dll.
# build_sdl DIRECTORY DLL IMPORT-LIBRARY [CFLAGS]: installs into the prefix only when
# IMPORT-LIBRARY is given.
build_sdl() {
    local directory=$1 dll=$2 import=$3 cflags=${4:--O2}
    mkdir -p "$directory"
    (
        cd "$directory"
        # SDL's messages name its source files (__FILE__): by their path in the source alone,
        # so that SDL.dll is the same from any folder (tools/release.sh).
        "$work/$sdl_source/configure" --host=$triplet --prefix="$prefix" CC=$triplet-gcc-posix \
            CFLAGS="$cflags -ffile-prefix-map=$work/$sdl_source/=" --disable-stdio-redirect --disable-shared \
            >configure.log 2>&1 || { cat configure.log >&2; exit 1; }
        make -j"$jobs" >make.log 2>&1 || { tail -n 50 make.log >&2; exit 1; }
        # The system libraries as sdl-config names them for a static link, without SDL's main.
        local libraries
        libraries=$(sed -n 's/^Libs.private: *//p' sdl.pc | tr ' ' '\n' |
            grep -Ev '^(-lmingw32|-lSDLmain|-lSDL|-mwindows)$' | tr '\n' ' ')
        # Every SDL function is marked for export (begin_code.h); the archive holds SDL's
        # version resource too. No run-time DLL of the compiler: static libgcc. (The linker
        # stamps the DLL with the time of the link, or SOURCE_DATE_EPOCH when that is set.) The
        # linker's default base address is a hash of the DLL's path: the fixed one instead.
        mkdir -p "$(dirname "$dll")" "$(dirname "${import:-$dll}")"
        # shellcheck disable=SC2086 # one word a library
        $triplet-gcc-posix -shared -s -static-libgcc -Wl,--disable-auto-image-base -o "$dll" \
            -Wl,--whole-archive build/.libs/libSDL.a -Wl,--no-whole-archive \
            ${import:+-Wl,--out-implib,"$import"} $libraries >link.log 2>&1 ||
            { cat link.log >&2; exit 1; }
        if [ -n "$import" ]; then
            make install >install.log 2>&1 || { tail -n 50 install.log >&2; exit 1; }
            # Only the DLL is there to link: a static SDL would leave the user nothing to replace.
            rm -f "$prefix/lib/libSDL.a" "$prefix/lib/libSDL.la"
        fi
    )
}
build_sdl sdl-build "$prefix/bin/SDL.dll" "$prefix/lib/libSDL.dll.a"
# What a user who builds SDL themselves might drop in: the same source, another build.
build_sdl sdl-replacement-build "$prefix/replacement/SDL.dll" "" "-O1 -fno-inline"

toolchain=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
           -DCMAKE_PREFIX_PATH="$prefix")
cmake_build() { # name source [options...]
    local name=$1 source=$2
    shift 2
    cmake -S "$source" -B "$name-build" "${toolchain[@]}" "$@" >"$name-configure.log" 2>&1 ||
        { cat "$name-configure.log" >&2; exit 1; }
    cmake --build "$name-build" -j"$jobs" >"$name-build.log" 2>&1 ||
        { tail -n 50 "$name-build.log" >&2; exit 1; }
    cmake --install "$name-build" >"$name-install.log" 2>&1 ||
        { tail -n 50 "$name-install.log" >&2; exit 1; }
}
# libpng over MinGW's zlib; no shared library, tests or tools.
cmake_build png "$png_source" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF
# giflib: its library sources alone, into a static library (its Makefile builds the tools and
# a shared library for the host as well).
(
    cd "$gif_source"
    objects=()
    for source in dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c \
        openbsd-reallocarray.c; do
        $triplet-gcc-posix -O2 -c "$source" -o "${source%.c}.o" >>"$work/gif-build.log" 2>&1 ||
            { cat "$work/gif-build.log" >&2; exit 1; }
        objects+=("${source%.c}.o")
    done
    mkdir -p "$prefix/lib" "$prefix/include"
    $triplet-ar rcs "$prefix/lib/libgif.a" "${objects[@]}"
    cp gif_lib.h "$prefix/include/"
)
cmake_build gtest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

# The licence texts the programs' users receive with them.
mkdir -p "$prefix/licences"
cp "$sdl_source/COPYING" "$prefix/licences/SDL-1.2.txt"
# Which of SDL's files carry which terms, as Debian's packaging records them.
cp "$sdl_source/debian/copyright" "$prefix/licences/SDL-1.2-copyright.txt"
cp "$png_source/LICENSE" "$prefix/licences/libpng.txt"
cp "$gif_source/COPYING" "$prefix/licences/giflib.txt"
{
    cat versions
    echo "googletest $(dpkg-query -W -f='${Version}' libgtest-dev)"
} >"$stamp.tmp"
mv "$stamp.tmp" "$stamp"
echo "Windows libraries built into $prefix: $(grep -v '^listed ' "$stamp" | tr '\n' ' ')"
