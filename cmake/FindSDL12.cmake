# Finds SDL through its 1.2 interface (on Debian and Ubuntu libsdl1.2-compat-dev, the 1.2 layer
# over SDL2; elsewhere sdl12-compat or SDL 1.2 itself) and defines the imported target
# SDL12::SDL12. Tries pkg-config's "sdl" module first, then the sdl-config script.
#
# With SDL12_STATIC set (the Windows cross build links everything statically) the libraries a
# static SDL needs come along.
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
  if(SDL12_STATIC)
    set(SDL12_LIBS ${SDL12_PC_STATIC_LDFLAGS})
  else()
    set(SDL12_LIBS ${SDL12_PC_LDFLAGS})
  endif()
  message(STATUS "SDL 1.2 interface ${SDL12_PC_VERSION} (pkg-config)")
else()
  find_program(SDL_CONFIG sdl-config)
  if(NOT SDL_CONFIG)
    message(FATAL_ERROR "SDL 1.2 not found: install libsdl1.2-compat-dev (or your system's SDL 1.2 "
                        "compatibility package), or set CLIMATE_WINDOW=OFF")
  endif()
  execute_process(COMMAND ${SDL_CONFIG} --cflags OUTPUT_VARIABLE SDL12_CFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(SDL12_STATIC)
    set(SDL12_LIBS_OPTION --static-libs)
  else()
    set(SDL12_LIBS_OPTION --libs)
  endif()
  execute_process(COMMAND ${SDL_CONFIG} ${SDL12_LIBS_OPTION} OUTPUT_VARIABLE SDL12_LIBS
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(SDL12_CFLAGS UNIX_COMMAND "${SDL12_CFLAGS}")
  separate_arguments(SDL12_LIBS UNIX_COMMAND "${SDL12_LIBS}")
  message(STATUS "SDL 1.2 interface (sdl-config)")
endif()
list(FILTER SDL12_LIBS EXCLUDE REGEX "^-lSDLmain$|^-mwindows$|^-Dmain=SDL_main$")
list(FILTER SDL12_CFLAGS EXCLUDE REGEX "^-Dmain=SDL_main$")

add_library(SDL12::SDL12 INTERFACE IMPORTED GLOBAL)
target_compile_options(SDL12::SDL12 INTERFACE ${SDL12_CFLAGS})
target_link_libraries(SDL12::SDL12 INTERFACE ${SDL12_LIBS})
