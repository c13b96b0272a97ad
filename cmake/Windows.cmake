# The Windows build's zip for users: both programs, a read-me and the licences of what is
# linked into them. `cpack` in the build directory makes climate-map-windows-x64.zip.
install(TARGETS climate-map climate-snapshot RUNTIME DESTINATION .)

# The libraries' own licence texts: SDL's, libpng's and giflib's from their sources (the
# dependency build puts them into the prefix), zlib's and the run-time libraries' from Debian's
# MinGW packages.
find_path(CLIMATE_LICENCES SDL-1.2.txt PATH_SUFFIXES licences REQUIRED NO_CMAKE_FIND_ROOT_PATH
          PATHS ${CMAKE_PREFIX_PATH})
file(STRINGS ${CLIMATE_LICENCES}/../.complete SDL_VERSION REGEX "^libsdl1.2 ")
string(REPLACE "libsdl1.2 " "" SDL_VERSION "${SDL_VERSION}")
configure_file(${PROJECT_SOURCE_DIR}/data/windows-readme.txt ${PROJECT_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
install(FILES ${CLIMATE_LICENCES}/SDL-1.2.txt ${CLIMATE_LICENCES}/libpng.txt
              ${CLIMATE_LICENCES}/giflib.txt DESTINATION licences)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licences RENAME climate-map.txt)
set(debian_doc /usr/share/doc)
install(FILES ${debian_doc}/libz-mingw-w64-dev/copyright DESTINATION licences RENAME zlib.txt)
install(FILES ${debian_doc}/mingw-w64-common/copyright DESTINATION licences
        RENAME mingw-w64-runtime.txt)
install(FILES ${debian_doc}/gcc-mingw-w64-base/copyright DESTINATION licences
        RENAME gcc-runtime.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME climate-map-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Symbols are for the developer; the zip carries stripped programs.
set(CPACK_STRIP_FILES ON)
include(CPack)
