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
set(CLIMATE_BROWSER_LINK_OPTIONS -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384 -sENVIRONMENT=web)
target_link_options(climate-map PRIVATE ${CLIMATE_BROWSER_LINK_OPTIONS})

# The page itself.
configure_file(${PROJECT_SOURCE_DIR}/window/browser.html ${PROJECT_BINARY_DIR}/index.html
               COPYONLY)
# Every file of the page, as a static host serves it: what `cmake --install` puts into the
# browser folder (tools/release.sh zips it). A file added to the page goes into this list.
set(CLIMATE_PAGE_FILES ${PROJECT_BINARY_DIR}/index.html ${PROJECT_BINARY_DIR}/climate-map.js
                       ${PROJECT_BINARY_DIR}/climate-map.wasm)

# Pages of their own for the browser tests and the benchmark, each in a folder of its own and
# only with -DCLIMATE_BROWSER_TEST_PAGES=ON (tests/web/build.sh), so that by default the build
# holds only the page: the window tests' error demo (a logic that raises a run-time error on a
# key) and the pass counter of bench/.
option(CLIMATE_BROWSER_TEST_PAGES "Build the browser tests' and the benchmark's pages" OFF)
if(CLIMATE_BROWSER_TEST_PAGES)
  function(add_browser_page target folder source)
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE climate_window climate_generator)
    target_link_options(${target} PRIVATE ${CLIMATE_BROWSER_LINK_OPTIONS})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME climate-map
                          RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
    configure_file(${PROJECT_SOURCE_DIR}/window/browser.html
                   ${PROJECT_BINARY_DIR}/${folder}/index.html COPYONLY)
  endfunction()
  add_browser_page(climate-error-demo error-demo ${PROJECT_SOURCE_DIR}/tests/e2e/error_demo.cpp)
  add_browser_page(climate-pass-rate pass-rate ${PROJECT_SOURCE_DIR}/bench/pass_rate/pass_rate.cpp)
endif()

# The browser folder for users: the page, a read-me saying where the source is, and the licences
# of what is compiled in: climate-map's own and Emscripten's run-time (its C and C++ libraries
# and the JavaScript around them, SDL's interface among it).
install(FILES ${CLIMATE_PAGE_FILES} DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/data/browser-readme.txt ${PROJECT_BINARY_DIR}/README.txt
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licences RENAME climate-map.txt)
install(FILES /usr/share/doc/emscripten/copyright DESTINATION licences RENAME emscripten.txt)
