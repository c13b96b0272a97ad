# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers (the posix thread model, for
# std::thread and std::mutex) and runs what it builds under Wine; the windows and dist-windows
# presets (CMakePresets.json) build with it:
#   cmake --preset windows
# The libraries it links (SDL 1.2, zlib, libpng, giflib, GoogleTest) come from that prefix; see
# tools/windows_deps.sh. Programs link statically, bar SDL: they import Windows' own DLLs and,
# where the window is, SDL.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

# Headers and libraries of the target only: the prefix of our own builds and MinGW's root.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries, zlib the prefix's own (built from the locked source, not MinGW's), and
# pkg-config looks in the prefix alone (else it finds the host's SDL).
set(ZLIB_USE_STATIC_LIBS ON)
set(ZLIB_ROOT ${CMAKE_PREFIX_PATH})
foreach(prefix ${CMAKE_PREFIX_PATH})
  list(APPEND windows_pkg_config_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" windows_pkg_config_dirs "${windows_pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${windows_pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# Plain -static: the C++ runtime and winpthreads go into the program, not beside it. SDL is the
# one DLL of its own (see FindSDL12.cmake), as its licence wants it replaceable.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Tests run the programs under Wine, in a Wine prefix of the build's own (see wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
