# The browser build, chosen by the Emscripten toolchain (emcmake cmake ...): the console and the
# logic are the same files as on the desktop, compiled to WebAssembly; the page around them is
# window/web/index.html. What only the desktop has is left out: libpng (climate-snapshot and
# the icons it renders), SDL's threads and window, GoogleTest and Google Benchmark. The browser
# tests run from the native build (tests/web/), which makes this build itself.
#
# Facts of Debian's emcc 3.1 this relies on:
# - The logic stops by unwinding (LogicStopped); without -fexceptions Emscripten aborts on a
#   throw. -fwasm-exceptions together with ASYNCIFY crashes wasm-opt, so not those.
# - No threads without cross-origin isolation headers, which plain static hosts do not send:
#   the program runs on one thread, its sleeps suspended through ASYNCIFY.
# - emcc's own Node.js scripts need Debian's Node modules when it links.

target_compile_options(climate_console PUBLIC -fexceptions)
target_link_options(climate_console PUBLIC -fexceptions)

if(EXISTS /usr/share/nodejs/acorn)
  set(CLIMATE_NODE_PATH /usr/share/nodejs)
  if(DEFINED ENV{NODE_PATH})
    string(APPEND CLIMATE_NODE_PATH ":$ENV{NODE_PATH}")
  endif()
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${CLIMATE_NODE_PATH})
endif()

# How the program links for the page: the logic as the main routine, suspended in every sleep
# (ASYNCIFY), for the web only, with room to grow.
set(CLIMATE_BROWSER_LINK_OPTIONS -sASYNCIFY -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1)

# The page: index.html beside climate-map.js and climate-map.wasm at the top of the build.
configure_file(${PROJECT_SOURCE_DIR}/window/web/index.html ${PROJECT_BINARY_DIR}/index.html
               COPYONLY)
