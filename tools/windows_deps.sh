#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# bash tools/windows_deps.sh PREFIX: the libraries the Windows build links, cross-built from
# Debian's own source packages into PREFIX (headers, pkg-config files, libraries):
#   SDL 1.2 (libsdl1.2) as bin/SDL.dll with its import library, which the program loads from
#   its own folder and a user may replace; and, static, zlib, libpng (libpng1.6, over that
#   zlib), giflib and GoogleTest (libgtest-dev). A second SDL.dll, built apart from the same
#   source with other compiler options, goes to replacement/ for the test that swaps it in.
# The source packages are exactly the versions tools/windows-libraries.lock names, checked
# against its SHA256 sums (CLIMATE_WINDOWS_LOCK names another lock); a version the archive no
# longer offers stops the build, naming the step that takes newer ones:
#   bash tools/windows_deps.sh --update-lock [FOLDER]
# which rewrites the lock with the newest version of each that the archive serves whole (its
# apt files go into FOLDER, by default build-windows/apt).
# Installs the cross compilers and Wine first (as root directly, otherwise through sudo). The
# source packages come through an apt configuration of its own beside PREFIX (its source list,
# the archive's indexes and downloads): nothing outside the checkout and the build folders is
# written. A PREFIX that holds a finished build of the locked versions is reused as it is;
# remove it to build again. Every path may hold spaces.
set -euo pipefail
usage="usage: bash tools/windows_deps.sh PREFIX | --update-lock [FOLDER]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
cd "$(dirname "$0")/.."
root=$PWD
lock=${CLIMATE_WINDOWS_LOCK:-$root/tools/windows-libraries.lock}
lock=$(realpath -m -- "$lock")
sources=(libsdl1.2 zlib libpng1.6 giflib)
update_lock=false
if [ "$1" = --update-lock ]; then
    update_lock=true
    apt_dir=$(realpath -m -- "${2:-$root/build-windows/apt}")
else
    mkdir -p -- "$1"
    prefix=$(cd -- "$1" && pwd)
    work=$(dirname "$prefix")/deps
    apt_dir=$(dirname "$prefix")/apt
fi
jobs=${CLIMATE_JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32

# The packages the build needs: installed as the system installs packages.
# icoutils makes the programs' .ico and reads their icon resources back in the tests.
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          wine wine64 libgtest-dev dpkg-dev cmake ninja-build pkg-config make icoutils)
# With CLIMATE_WINDOWS_TESTS set, also what the tests under Wine use: the Linux build of
# climate-snapshot to compare with, the virtual X server and its tools, libfaketime and unzip.
if [ -n "${CLIMATE_WINDOWS_TESTS:-}" ]; then
    packages+=(build-essential libpng-dev xvfb openbox xdotool wmctrl imagemagick faketime
               x11-utils x11-xserver-utils python3 unzip)
fi
$update_lock || bash tools/install_missing.sh "${packages[@]}"

# The lock: "PACKAGE VERSION SHA256" a line, the sum that of the source package's .dsc (which
# holds the sums of its other files, checked as it is unpacked).
locked() { # PACKAGE: its locked "VERSION SHA256"
    local line
    line=$(awk -v p="$1" '$1 == p && NF == 3 { print $2, $3 }' "$lock")
    [ -n "$line" ] || { echo "windows_deps.sh: $lock names no version of $1" >&2; exit 1; }
    echo "$line"
}
if ! $update_lock; then
    [ -f "$lock" ] || { echo "windows_deps.sh: no lock file $lock" >&2; exit 1; }
    for package in "${sources[@]}"; do locked "$package" >/dev/null; done
    stamp=$prefix/.complete
    # A prefix is kept while it holds SDL.dll and was built from the lock as it is now.
    if [ -f "$stamp" ] && [ -f "$prefix/bin/SDL.dll" ] && [ -f "$prefix/replacement/SDL.dll" ] &&
        grep -qxF "lock $(sha256sum <"$lock" | cut -d' ' -f1)" "$stamp"; then
        echo "Windows libraries: reusing $prefix ($(grep -v '^lock ' "$stamp" | tr '\n' ' '))"
        exit 0
    fi
    [ ! -f "$stamp" ] || echo "Windows libraries: rebuilding $prefix: the lock has changed"
    rm -f "$stamp"
fi

# apt of our own: a deb-src twin of every Debian binary source list of the system, the same
# archive and suites with only the type changed, and the indexes, downloads and lock under
# apt_dir. The system's keys verify the archive as they do for the system.
rm -rf -- "$apt_dir"
mkdir -p -- "$apt_dir/parts" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] && grep -qE '^Types:(.* )?deb( |$)' "$list" && grep -qi debian "$list" || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/parts/$(basename "$list")"
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] && grep -qE '^deb .*debian' "$list" || continue
    sed -nE 's/^deb (.*debian.*)/deb-src \1/p' "$list" >>"$apt_dir/sources.list"
done
[ -n "$(ls -A "$apt_dir/parts")" ] || [ -s "$apt_dir/sources.list" ] ||
    { echo "windows_deps.sh: no Debian source list to take the archive from" >&2; exit 1; }
apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list"
             -o "Dir::Etc::sourceparts=$apt_dir/parts"
             -o "Dir::State=$apt_dir/state" -o "Dir::State::status=/var/lib/dpkg/status"
             -o "Dir::Cache=$apt_dir/cache" -o Acquire::Retries=3
             # apt's download sandbox user could not write into a root's build folder.
             -o APT::Sandbox::User="$(id -un)")
private_apt_get() { apt-get "${apt_options[@]}" "$@"; }
private_apt_get -q update >"$apt_dir/update.log" 2>&1 ||
    { cat "$apt_dir/update.log" >&2; echo "windows_deps.sh: apt-get update of the source lists failed" >&2; exit 1; }
offered() { # PACKAGE: every version the archive lists, newest first
    apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -rVu
}
# download PACKAGE VERSION FOLDER: the source package's files into FOLDER; prints its .dsc.
download() {
    mkdir -p -- "$3"
    (cd -- "$3" && private_apt_get -q source --download-only "$1=$2") >>"$3/fetch.log" 2>&1 ||
        return 1
    find "$3" -maxdepth 1 -name "${1}_${2#*:}.dsc" | head -n1
}

if $update_lock; then
    new=$apt_dir/lock.new
    {
        echo "# SPDX-FileCopyrightText: 2026 The climate-map developers"
        echo "# SPDX-License-Identifier: GPL-2.0-or-later"
        echo "# The Debian source packages the Windows libraries are built from, exactly: package,"
        echo "# version and the SHA256 of its .dsc. Written by bash tools/windows_deps.sh --update-lock."
    } >"$new"
    for package in "${sources[@]}"; do
        chosen=""
        for version in $(offered "$package"); do
            if dsc=$(download "$package" "$version" "$apt_dir/sources/$package") && [ -n "$dsc" ]; then
                chosen="$version $(sha256sum <"$dsc" | cut -d' ' -f1)"
                break
            fi
            echo "$package $version: listed, but its files are not served whole; trying an older version" >&2
        done
        [ -n "$chosen" ] || { echo "windows_deps.sh: the archive serves no version of $package" >&2; exit 1; }
        echo "$package $chosen" >>"$new"
    done
    mv -- "$new" "$lock"
    echo "Windows libraries: $lock now names $(grep -v '^#' "$lock" | cut -d' ' -f1,2 | tr '\n' ' ')"
    exit 0
fi

mkdir -p -- "$work"
rm -rf -- "${work:?}"/*
cd -- "$work"
# fetch_source PACKAGE: the locked version, its .dsc checked against the lock, unpacked.
: >versions
fetch_source() {
    local version sum dsc
    read -r version sum < <(locked "$1")
    if ! offered "$1" | grep -qxF "$version"; then
        {
            echo "windows_deps.sh: the archive no longer offers $1 $version, which $lock names"
            echo "(it offers: $(offered "$1" | tr '\n' ' ' | sed 's/ $//')). Take the newest it serves with"
            echo "  bash tools/windows_deps.sh --update-lock"
            echo "and commit the rewritten lock."
        } >&2
        exit 1
    fi
    dsc=$(download "$1" "$version" "$work/download/$1") && [ -n "$dsc" ] ||
        { cat "$work/download/$1/fetch.log" >&2; echo "windows_deps.sh: cannot fetch $1 $version" >&2; exit 1; }
    [ "$(sha256sum <"$dsc" | cut -d' ' -f1)" = "$sum" ] ||
        { echo "windows_deps.sh: $(basename "$dsc") does not have the SHA256 $lock names" >&2; exit 1; }
    dpkg-source -x "$dsc" "$work/$1-source" >>"$work/download/$1/fetch.log" 2>&1 ||
        { cat "$work/download/$1/fetch.log" >&2; exit 1; }
    echo "$1 $version" >>versions
}
for package in "${sources[@]}"; do
    fetch_source "$package"
done
sdl_source=libsdl1.2-source
zlib_source=zlib-source
png_source=libpng1.6-source
gif_source=giflib-source

# SDL's version resource says 1.2.14 in its 1.2.15 source: it is made to say the version its
# configure script gives.
sdl_version=$(sed -nE 's/^SDL_(MAJOR|MINOR|MICRO)_VERSION=([0-9]+)$/\2/p' "$sdl_source/configure.in" |
    paste -sd.)
IFS=. read -r sdl_major sdl_minor sdl_micro <<<"$sdl_version"
sed -i -E "s/[0-9]+,[0-9]+,[0-9]+,0/$sdl_major,$sdl_minor,$sdl_micro,0/; s/[0-9]+, [0-9]+, [0-9]+, 0/$sdl_major, $sdl_minor, $sdl_micro, 0/" \
    "$sdl_source/src/main/win32/version.rc"
grep -q "FILEVERSION $sdl_major,$sdl_minor,$sdl_micro,0" "$sdl_source/src/main/win32/version.rc" ||
    { echo "windows_deps.sh: SDL's version resource does not take its version" >&2; exit 1; }

# SDL 1.2: the classic library (its stdio redirection into files off, as the program's start
# failures go to standard error), configured and built static, then linked whole into SDL.dll:
# libtool would name the DLL libSDL-1-2-0.dll, and programs built on SDL 1.2 ship SDL.dll.
# It is configured through the relative path of its source, which holds no space (autoconf
# refuses a source folder whose path does: "cannot find install-sh"), and its messages name
# its source files (__FILE__) by their path in the source alone, so that SDL.dll is the same
# from any folder (tools/release.sh). No `make install`, whose commands take no space in the
# prefix: the headers and pkg-config file are copied, the DLL and import library linked there.
# build_sdl DIRECTORY DLL IMPORT-LIBRARY [CFLAGS]: installs into the prefix only when
# IMPORT-LIBRARY is given.
build_sdl() {
    local directory=$1 dll=$2 import=$3 cflags=${4:--O2}
    mkdir -p "$directory"
    (
        cd "$directory"
        "../$sdl_source/configure" --host=$triplet --prefix=/climate-map-prefix \
            CC=$triplet-gcc-posix CFLAGS="$cflags -ffile-prefix-map=../$sdl_source/=" \
            --disable-stdio-redirect --disable-shared >configure.log 2>&1 ||
            { cat configure.log >&2; exit 1; }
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
            # Only the DLL is there to link: a static SDL would leave the user nothing to
            # replace. pkg-config takes a space in the prefix written with a backslash.
            mkdir -p "$prefix/include/SDL" "$prefix/lib/pkgconfig"
            cp "../$sdl_source"/include/*.h "$prefix/include/SDL/"
            cp include/SDL_config.h "$prefix/include/SDL/"
            escaped=$(printf '%s' "$prefix" | sed 's/ /\\ /g')
            PC_PREFIX=$escaped awk '/^prefix=/ { print "prefix=" ENVIRON["PC_PREFIX"]; next } { print }' \
                sdl.pc >"$prefix/lib/pkgconfig/sdl.pc"
        fi
    )
}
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
# zlib: its library sources alone, into a static library (Debian's source has no Windows
# makefile, and its configure script builds for the host).
build_zlib() (
    cd "$zlib_source"
    objects=()
    for source in adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
        infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c; do
        $triplet-gcc-posix -O2 -c "$source" -o "${source%.c}.o" >>"$work/zlib-build.log" 2>&1 ||
            { cat "$work/zlib-build.log" >&2; exit 1; }
        objects+=("${source%.c}.o")
    done
    mkdir -p "$prefix/lib" "$prefix/include"
    rm -f "$prefix/lib/libz.a"
    $triplet-ar rcs "$prefix/lib/libz.a" "${objects[@]}"
    cp zlib.h zconf.h "$prefix/include/"
)
# libpng over that zlib; no shared library, tests or tools.
build_png() {
    cmake_build png "$png_source" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$prefix"
}
# giflib: its library sources alone, into a static library (its Makefile builds the tools and
# a shared library for the host as well).
build_gif() (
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

# The libraries side by side, each into files of its own in the prefix: most of SDL's time is
# its configure script, which keeps one core busy, so on two cores the builds nearly halve.
# libpng waits for the zlib it is built over. Every build is waited for, and any that failed
# (its log shown above) fails the whole.
builds=()
build_sdl sdl-build "$prefix/bin/SDL.dll" "$prefix/lib/libSDL.dll.a" &
builds+=($!)
# What a user who builds SDL themselves might drop in: the same source, another build.
build_sdl sdl-replacement-build "$prefix/replacement/SDL.dll" "" "-O1 -fno-inline" &
builds+=($!)
{ build_zlib; build_png; } &
builds+=($!)
build_gif &
builds+=($!)
cmake_build gtest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON &
builds+=($!)
failed=0
for build in "${builds[@]}"; do
    wait "$build" || failed=1
done
[ "$failed" -eq 0 ] || { echo "windows_deps.sh: a library's build failed" >&2; exit 1; }

# The licence texts the programs' users receive with them.
mkdir -p "$prefix/licences"
cp "$sdl_source/COPYING" "$prefix/licences/SDL-1.2.txt"
# Which of SDL's files carry which terms, as Debian's packaging records them.
cp "$sdl_source/debian/copyright" "$prefix/licences/SDL-1.2-copyright.txt"
cp "$png_source/LICENSE" "$prefix/licences/libpng.txt"
cp "$gif_source/COPYING" "$prefix/licences/giflib.txt"
cp "$zlib_source/debian/copyright" "$prefix/licences/zlib.txt"
{
    cat versions
    echo "googletest $(dpkg-query -W -f='${Version}' libgtest-dev)"
    echo "lock $(sha256sum <"$lock" | cut -d' ' -f1)"
} >"$stamp.tmp"
mv "$stamp.tmp" "$stamp"
echo "Windows libraries built into $prefix: $(grep -v '^lock ' "$stamp" | tr '\n' ' ')"
