# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# What makes the Windows programs Windows programs: their resources (icon, version, manifest),
# SDL.dll beside them, and the zip for users: the programs, SDL.dll, a read-me and the licences
# of what they contain. `cpack` in the build directory makes
# climate-map-VERSION-windows-x64.zip, its files in a folder of that name.

# The copyright line of the version resources, as the tree's licence gives it.
set(CLIMATE_COPYRIGHT "Copyright (C) 2026 The climate-map developers")

# The icon as Windows wants it, from the icons the build renders: 16, 32 and 48 pixels as
# bitmaps, 256 as PNG, as Explorer reads them.
find_program(ICOTOOL icotool REQUIRED)
set(CLIMATE_ICO ${PROJECT_BINARY_DIR}/icons/climate-map.ico)
add_custom_command(
  OUTPUT ${CLIMATE_ICO}
  COMMAND ${ICOTOOL} --create --output=${CLIMATE_ICO} ${PROJECT_BINARY_DIR}/icons/16/climate-map.png
          ${PROJECT_BINARY_DIR}/icons/32/climate-map.png
          ${PROJECT_BINARY_DIR}/icons/48/climate-map.png
          --raw=${PROJECT_BINARY_DIR}/icons/256/climate-map.png
  DEPENDS ${ICON_FILES} climate-icons
  COMMENT "Making the Windows icon"
  VERBATIM)
# A target of its own, for the programs of other folders (climate-snapshot) to wait for.
add_custom_target(climate-ico DEPENDS ${CLIMATE_ICO})

# windows_resources(TARGET DESCRIPTION [ICON]): the version resource and the manifest, and the
# icon when asked for, compiled into the program.
function(windows_resources target description)
  set(RC_PROGRAM ${target})
  # The file's own name: climate-map.scr for the screen saver.
  get_target_property(RC_FILE_NAME ${target} OUTPUT_NAME)
  get_target_property(suffix ${target} SUFFIX)
  if(NOT RC_FILE_NAME)
    set(RC_FILE_NAME ${target})
  endif()
  if(NOT suffix)
    set(suffix .exe)
  endif()
  string(APPEND RC_FILE_NAME ${suffix})
  set(RC_DESCRIPTION ${description})
  set(RC_COPYRIGHT ${CLIMATE_COPYRIGHT})
  set(version ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} 0 0)
  list(SUBLIST version 0 4 version) # four numbers, missing ones 0
  list(JOIN version "," RC_VERSION_COMMAS)
  list(JOIN version "." RC_VERSION_DOTS)
  set(RC_MANIFEST ${PROJECT_BINARY_DIR}/resources/${target}.manifest)
  set(RC_ICON "")
  set(depends ${RC_MANIFEST})
  if(ARGN STREQUAL "ICON")
    # The first icon resource is the one Explorer shows; the window loads it by this number.
    set(RC_ICON "1 ICON \"${CLIMATE_ICO}\"")
    list(APPEND depends ${CLIMATE_ICO})
    add_dependencies(${target} climate-ico)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/data/windows.manifest.in ${RC_MANIFEST} @ONLY)
  set(rc ${PROJECT_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows-resources.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
enable_language(RC)
windows_resources(climate-snapshot "climate-map without a window: its pictures and grids as files"
                  ICON)
if(CLIMATE_WINDOW)
  windows_resources(climate-map "climate-map: a land's altitude and temperature map" ICON)
  sdl_beside(climate-map)
  # Built beside climate-map.exe, it shares the SDL.dll copied there.
  windows_resources(climate-map-saver "climate-map as a screen saver" ICON)
endif()

install(TARGETS climate-map climate-snapshot RUNTIME DESTINATION .)
if(CLIMATE_WINDOW)
  install(TARGETS climate-map-saver RUNTIME DESTINATION .)
endif()
install(FILES $<TARGET_FILE:SDL12::SDL12> DESTINATION .)

# Every text file of the zip has Windows' line ends, whatever its source has.
# crlf_copy(SOURCE DESTINATION)
function(crlf_copy source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# The licence texts: the programs' own, SDL's, zlib's, libpng's and giflib's from their sources
# (the dependency build puts them into the prefix), the run-time libraries' from Debian's MinGW
# packages.
find_path(CLIMATE_LICENCES SDL-1.2.txt PATH_SUFFIXES licences REQUIRED NO_CMAKE_FIND_ROOT_PATH
          PATHS ${CMAKE_PREFIX_PATH})
set(debian_doc /usr/share/doc)
set(licences
    climate-map.txt=${PROJECT_SOURCE_DIR}/LICENSE
    SDL-1.2.txt=${CLIMATE_LICENCES}/SDL-1.2.txt
    SDL-1.2-copyright.txt=${CLIMATE_LICENCES}/SDL-1.2-copyright.txt
    libpng.txt=${CLIMATE_LICENCES}/libpng.txt
    giflib.txt=${CLIMATE_LICENCES}/giflib.txt
    zlib.txt=${CLIMATE_LICENCES}/zlib.txt
    mingw-w64-runtime.txt=${debian_doc}/mingw-w64-common/copyright
    gcc-runtime.txt=${debian_doc}/gcc-mingw-w64-base/copyright)
foreach(entry ${licences})
  string(REPLACE "=" ";" entry ${entry})
  list(GET entry 0 name)
  list(GET entry 1 source)
  crlf_copy(${source} ${PROJECT_BINARY_DIR}/licences/${name})
  install(FILES ${PROJECT_BINARY_DIR}/licences/${name} DESTINATION licences)
endforeach()

# The read-me names the exact source packages everything was built from: the libraries' from
# the dependency build's record (the lock's versions), the compilers' run-time libraries' from
# dpkg.
file(STRINGS ${CLIMATE_LICENCES}/../.complete built_sources REGEX "^[^ ]+ [^ ]+$")
foreach(line ${built_sources})
  string(REPLACE " " ";" line ${line})
  list(GET line 0 package)
  list(GET line 1 version)
  string(MAKE_C_IDENTIFIER "${package}" package)
  set(SOURCE_${package} ${version})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CLIMATE_LICENCES}/../.complete)
foreach(package mingw-w64-common gcc-mingw-w64-base)
  execute_process(
    COMMAND dpkg-query -W "-f=\${source:Package};\${source:Version};\${Version}" ${package}
    OUTPUT_VARIABLE fields RESULT_VARIABLE failed)
  list(LENGTH fields count)
  if(failed OR NOT count EQUAL 3)
    message(FATAL_ERROR "dpkg knows no ${package}, whose run-time part the programs contain")
  endif()
  list(GET fields 0 source)
  list(GET fields 1 version)
  list(GET fields 2 binary_version)
  string(MAKE_C_IDENTIFIER "${package}" package)
  set(SOURCE_${package} "${source} ${version}")
  if(NOT binary_version STREQUAL version)
    # GCC's MinGW build numbers its packages after the GCC release it builds.
    string(APPEND SOURCE_${package} " (packages ${binary_version})")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/data/windows-readme.txt ${PROJECT_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME climate-map-${CLIMATE_VERSION}-windows-x64)
# One folder at the zip's top, named as the zip, as the browser's zip has.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Symbols are for the developer; the zip carries stripped programs.
set(CPACK_STRIP_FILES ON)
include(CPack)
