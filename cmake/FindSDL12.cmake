# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Finds SDL through its 1.2 interface (on Debian and Ubuntu libsdl1.2-compat-dev, the 1.2 layer
# over SDL2; elsewhere sdl12-compat or SDL 1.2 itself) and defines the imported target
# SDL12::SDL12. Tries pkg-config's "sdl" module first, then the sdl-config script.
#
# On Windows SDL is SDL.dll (the dependency build makes no static SDL, as its licence wants it
# replaceable): SDL12::SDL12 is then that DLL with its import library, and sdl_beside(TARGET)
# copies the DLL beside a program that needs it, where Windows looks for it.
#
# SDLmain is left out: our main() is a plain one (the window code is the only code that
# includes SDL, so nothing renames main to SDL_main), and SDL runs without it.
if(TARGET SDL12::SDL12)
  return()
endif()

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(SDL12_PC QUIET sdl)
endif()

if(SDL12_PC_FOUND)
  set(SDL12_CFLAGS ${SDL12_PC_CFLAGS})
  set(SDL12_LIBS ${SDL12_PC_LDFLAGS})
  message(STATUS "SDL 1.2 interface ${SDL12_PC_VERSION} (pkg-config)")
else()
  find_program(SDL_CONFIG sdl-config)
  if(NOT SDL_CONFIG)
    message(FATAL_ERROR "SDL 1.2 not found: install libsdl1.2-compat-dev (or your system's SDL 1.2 "
                        "compatibility package), or set CLIMATE_WINDOW=OFF")
  endif()
  execute_process(COMMAND ${SDL_CONFIG} --cflags OUTPUT_VARIABLE SDL12_CFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${SDL_CONFIG} --libs OUTPUT_VARIABLE SDL12_LIBS
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(SDL12_CFLAGS UNIX_COMMAND "${SDL12_CFLAGS}")
  separate_arguments(SDL12_LIBS UNIX_COMMAND "${SDL12_LIBS}")
  message(STATUS "SDL 1.2 interface (sdl-config)")
endif()
list(FILTER SDL12_LIBS EXCLUDE REGEX "^-lSDLmain$|^-mwindows$|^-Dmain=SDL_main$")
list(FILTER SDL12_CFLAGS EXCLUDE REGEX "^-Dmain=SDL_main$")

if(WIN32)
  # The import library by its full path: the programs' -static would refuse it as -lSDL.
  find_library(SDL12_IMPORT_LIBRARY libSDL.dll.a HINTS ${SDL12_PC_LIBDIR} REQUIRED)
  get_filename_component(SDL12_ROOT ${SDL12_IMPORT_LIBRARY} DIRECTORY)
  get_filename_component(SDL12_ROOT ${SDL12_ROOT} DIRECTORY)
  set(SDL12_DLL ${SDL12_ROOT}/bin/SDL.dll)
  if(NOT EXISTS ${SDL12_DLL})
    message(FATAL_ERROR "SDL 1.2 for Windows: ${SDL12_IMPORT_LIBRARY} without ${SDL12_DLL}")
  endif()
  # The rest of what pkg-config names is the prefix's folders (-I, -L), which a path with a
  # space would split: the headers are found beside the import library, nothing more is linked.
  set(SDL12_LIBS "")
  list(FILTER SDL12_CFLAGS EXCLUDE REGEX "^-I")
  list(FILTER SDL12_CFLAGS EXCLUDE REGEX "^[^-]")
  add_library(SDL12::SDL12 SHARED IMPORTED GLOBAL)
  set_target_properties(SDL12::SDL12 PROPERTIES IMPORTED_LOCATION ${SDL12_DLL}
                                                IMPORTED_IMPLIB ${SDL12_IMPORT_LIBRARY}
                                                INTERFACE_INCLUDE_DIRECTORIES ${SDL12_ROOT}/include/SDL)
  function(sdl_beside target)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:SDL12::SDL12>
              $<TARGET_FILE_DIR:${target}>
      VERBATIM)
  endfunction()
else()
  add_library(SDL12::SDL12 INTERFACE IMPORTED GLOBAL)
  function(sdl_beside target)
  endfunction()
endif()
target_compile_options(SDL12::SDL12 INTERFACE ${SDL12_CFLAGS})
target_link_libraries(SDL12::SDL12 INTERFACE ${SDL12_LIBS})
