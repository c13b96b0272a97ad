# The browser build, chosen by the Emscripten toolchain (emcmake cmake ...): climate-map as a
# page, index.html beside climate-map.js and climate-map.wasm at the top of the build folder,
# which any static file host can serve as it is. The logic, the console and the window are the
# same files as on the desktop; window/browser.cpp is the front end. What only the desktop has
# is left out: libpng (climate-snapshot and the icons), GoogleTest and Google Benchmark. The
# browser tests run from the native build (tests/web/), which makes this build itself.
#
# Facts of Debian's emcc 3.1 this relies on:
# - The logic stops by unwinding (LogicStopped); without -fexceptions Emscripten aborts on a
#   throw. -fwasm-exceptions together with ASYNCIFY crashes wasm-opt, so not those.
# - Threads need cross-origin isolation headers, which plain static hosts do not send: the
#   program runs on one thread, its sleeps suspended through ASYNCIFY.
# - The SDL 1.2 interface is built in (no port to fetch).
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

add_executable(climate-map ${PROJECT_SOURCE_DIR}/main.cpp)
target_link_libraries(climate-map PRIVATE climate_window climate_generator)
# The logic as the main routine, suspended in every sleep; for pages only; the page gives the
# canvas and loads climate-map.js itself.
target_link_options(climate-map PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384
                    -sENVIRONMENT=web -sEXPORT_NAME=Module)

# The page itself.
configure_file(${PROJECT_SOURCE_DIR}/window/browser.html ${PROJECT_BINARY_DIR}/index.html
               COPYONLY)
