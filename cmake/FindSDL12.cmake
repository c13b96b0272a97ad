# Finds SDL through its 1.2 interface (on Debian and Ubuntu libsdl1.2-compat-dev, the 1.2 layer
# over SDL2) and defines the imported target SDL12::SDL12. Tries pkg-config's "sdl" module first,
# then the sdl-config script, so it works wherever either is installed.
if(TARGET SDL12::SDL12)
  return()
endif()

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(SDL12_PC QUIET IMPORTED_TARGET sdl)
endif()

add_library(SDL12::SDL12 INTERFACE IMPORTED)
if(SDL12_PC_FOUND)
  target_link_libraries(SDL12::SDL12 INTERFACE PkgConfig::SDL12_PC)
  message(STATUS "SDL 1.2 interface ${SDL12_PC_VERSION} (pkg-config)")
else()
  find_program(SDL_CONFIG sdl-config)
  if(NOT SDL_CONFIG)
    message(FATAL_ERROR "SDL 1.2 not found: install libsdl1.2-compat-dev (or your system's SDL 1.2 "
                        "compatibility package), or set CLIMATE_WINDOW=OFF")
  endif()
  execute_process(COMMAND ${SDL_CONFIG} --cflags OUTPUT_VARIABLE SDL_CFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${SDL_CONFIG} --libs OUTPUT_VARIABLE SDL_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(SDL_CFLAGS UNIX_COMMAND "${SDL_CFLAGS}")
  separate_arguments(SDL_LIBS UNIX_COMMAND "${SDL_LIBS}")
  target_compile_options(SDL12::SDL12 INTERFACE ${SDL_CFLAGS})
  target_link_libraries(SDL12::SDL12 INTERFACE ${SDL_LIBS})
  message(STATUS "SDL 1.2 interface (sdl-config)")
endif()
