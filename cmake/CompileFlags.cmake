# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The flags every target of the project builds with, as one interface target that each links
# privately: warnings, the sanitizers of a sanitizer build, and what makes a release's binaries
# the same from any folder. Nothing is set for the whole directory tree, so libraries found on
# the system and the fuzz targets' own instrumentation stay as they are.
add_library(climate_flags INTERFACE)
target_compile_options(climate_flags INTERFACE -Wall -Wextra)

# Warnings as errors where the compilers are the ones the project is tested with: CI's builds
# (.ci/run sets CLIMATE_WERROR=ON in the environment, which every configure under it reads,
# scripts and packaging included) or -DCLIMATE_WERROR=ON. Off by default, so that a newer
# compiler's new warning does not stop a user's build.
if(DEFINED ENV{CLIMATE_WERROR})
  set(CLIMATE_WERROR_DEFAULT $ENV{CLIMATE_WERROR})
else()
  set(CLIMATE_WERROR_DEFAULT OFF)
endif()
option(CLIMATE_WERROR "Treat the compilers' warnings as errors" ${CLIMATE_WERROR_DEFAULT})
if(CLIMATE_WERROR)
  target_compile_options(climate_flags INTERFACE -Werror)
endif()

# Sanitizer builds (the asan, tsan, window-asan and window-tsan presets):
# -DCLIMATE_SANITIZE=address,undefined or -DCLIMATE_SANITIZE=thread.
set(CLIMATE_SANITIZE "" CACHE STRING "Sanitizers to build with (comma separated)")
if(CLIMATE_SANITIZE)
  target_compile_options(climate_flags INTERFACE -fsanitize=${CLIMATE_SANITIZE}
                         -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(climate_flags INTERFACE -fsanitize=${CLIMATE_SANITIZE})
endif()

# Reproducible binaries (the dist-web and dist-windows presets, tools/release.sh): the same
# bytes from any folder and at any time. No source or build folder in them (the names debug
# information, assertions and __FILE__ carry) and, for Windows, no link time in the program's
# header.
option(CLIMATE_REPRODUCIBLE "Leave build folders and link times out of the binaries" OFF)
if(CLIMATE_REPRODUCIBLE)
  target_compile_options(climate_flags INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                         -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
  if(MINGW)
    target_link_options(climate_flags INTERFACE -Wl,--no-insert-timestamp)
  endif()
endif()
