# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The browser build's toolchain (the web presets): Emscripten's own, as emcmake passes it, found
# beside the emcc on the PATH (Debian's package or an emsdk), or under $EMSCRIPTEN.
if(DEFINED ENV{EMSCRIPTEN})
  set(CLIMATE_EMSCRIPTEN_ROOT $ENV{EMSCRIPTEN})
else()
  find_program(CLIMATE_EMCC emcc REQUIRED)
  file(REAL_PATH ${CLIMATE_EMCC} CLIMATE_EMCC_FILE)
  get_filename_component(CLIMATE_EMSCRIPTEN_ROOT ${CLIMATE_EMCC_FILE} DIRECTORY)
endif()
include(${CLIMATE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
