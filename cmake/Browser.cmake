# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The browser build, chosen by the Emscripten toolchain (the web presets): climate-map as a
# page, the page's files (web/) beside climate-map.js and climate-map.wasm at the top of the
# build folder, which any static file host can serve. The logic, the console and the window
# are the same files as on the desktop; window/browser.cpp is the front end. What only the
# desktop has is left out: libpng (climate-snapshot and the icons, so the page's icon is a
# copy of the window's, which a test keeps equal), GoogleTest and Google Benchmark. The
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
target_link_libraries(climate-map PRIVATE climate_window climate_generator climate_flags)
target_compile_definitions(climate-map PRIVATE CLIMATE_VERSION="${CLIMATE_VERSION}")
# The logic as the main routine, suspended in every sleep; for pages only; the page gives the
# canvas and loads climate-map.js itself.
set(CLIMATE_BROWSER_LINK_OPTIONS -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384 -sENVIRONMENT=web)
target_link_options(climate-map PRIVATE ${CLIMATE_BROWSER_LINK_OPTIONS})

# The browser folder: the page's own files (web/) beside the program's two. This list is the
# one place that names them: the build writes it to browser-files.txt, one name a line, and
# `cmake --install` copies exactly these files to the folder a host serves.
# The icons beside icon.png are the window's icon rendered larger by the native build
# (snapshot/CMakeLists.txt), kept equal by the web.icon tests; service-worker.js is written
# after the program, since its cache is named after the files it keeps.
set(CLIMATE_PAGE_FILES index.html index.js fit.js keypad.js land.js messages.js index.css
    manifest.webmanifest icon.png icon-180.png icon-192.png icon-512.png)
set(CLIMATE_CACHED_FILES ${CLIMATE_PAGE_FILES} climate-map.js climate-map.wasm)
set(CLIMATE_BROWSER_FILES ${CLIMATE_CACHED_FILES} service-worker.js)
# copy_page_files(TARGET FOLDER): the page's files into FOLDER, beside TARGET's program, and
# the service worker for them.
function(copy_page_files target folder)
  set(copies)
  foreach(file ${CLIMATE_PAGE_FILES})
    configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${folder}/${file} COPYONLY)
    list(APPEND copies ${folder}/${file})
  endforeach()
  add_custom_command(
    OUTPUT ${folder}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/service-worker.js
            -DFOLDER=${folder} -DVERSION=${PROJECT_VERSION} "-DFILES=${CLIMATE_CACHED_FILES}"
            -P ${PROJECT_SOURCE_DIR}/cmake/ServiceWorker.cmake
    DEPENDS ${target} ${copies} ${PROJECT_SOURCE_DIR}/web/service-worker.js
            ${PROJECT_SOURCE_DIR}/cmake/ServiceWorker.cmake
    COMMENT "Writing the service worker of ${folder}"
    VERBATIM)
  add_custom_target(${target}-service-worker ALL DEPENDS ${folder}/service-worker.js)
endfunction()
copy_page_files(climate-map ${PROJECT_BINARY_DIR})
list(JOIN CLIMATE_BROWSER_FILES "\n" CLIMATE_BROWSER_FILE_LINES)
file(WRITE ${PROJECT_BINARY_DIR}/browser-files.txt "${CLIMATE_BROWSER_FILE_LINES}\n")
list(TRANSFORM CLIMATE_BROWSER_FILES PREPEND ${PROJECT_BINARY_DIR}/
     OUTPUT_VARIABLE CLIMATE_BROWSER_PATHS)
install(FILES ${CLIMATE_BROWSER_PATHS} DESTINATION .)

# Pages of their own for the browser tests and the benchmark, each in a folder of its own and
# only with -DCLIMATE_BROWSER_TEST_PAGES=ON (the web-tests preset, tests/web/build.sh), so that
# by default the build holds only the page: the window tests' error demo (a logic that raises a
# run-time error on a key, tests/error_demo) and the pass counter of bench/pass_rate. Each of
# those folders defines its program for every build; browser_page makes it a page here.
function(browser_page target folder)
  target_link_options(${target} PRIVATE ${CLIMATE_BROWSER_LINK_OPTIONS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME climate-map
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
  copy_page_files(${target} ${PROJECT_BINARY_DIR}/${folder})
endfunction()
option(CLIMATE_BROWSER_TEST_PAGES "Build the browser tests' and the benchmark's pages" OFF)
if(CLIMATE_BROWSER_TEST_PAGES)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/error_demo ${PROJECT_BINARY_DIR}/error_demo)
  add_subdirectory(${PROJECT_SOURCE_DIR}/bench/pass_rate ${PROJECT_BINARY_DIR}/pass_rate)
endif()

# The browser folder's zip for users (tools/release.sh) holds, beside the installed page, a
# read-me saying where the source is and the licences of what is compiled in: climate-map's own
# and Emscripten's run-time (its C and C++ libraries and the JavaScript around them, SDL's
# interface among it). They are not installed: the installed folder is what a host serves.
set(CLIMATE_RELEASE_EXTRAS ${PROJECT_BINARY_DIR}/release-extras)
configure_file(${PROJECT_SOURCE_DIR}/data/browser-readme.txt ${CLIMATE_RELEASE_EXTRAS}/README.txt
               @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CLIMATE_RELEASE_EXTRAS}/licences/climate-map.txt
               COPYONLY)
# Debian's emscripten states them all in its copyright file.
if(EXISTS /usr/share/doc/emscripten/copyright)
  configure_file(/usr/share/doc/emscripten/copyright
                 ${CLIMATE_RELEASE_EXTRAS}/licences/emscripten.txt COPYONLY)
endif()
