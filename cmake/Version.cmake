# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# CLIMATE_VERSION: the version every program, package and archive shows, from the tree and its
# history (tools/version.sh): the project's version for a release, otherwise a development
# version naming its commit. A new commit, a changed changelog or tag configures again.
find_program(CLIMATE_BASH bash REQUIRED)
execute_process(
  COMMAND ${CLIMATE_BASH} ${PROJECT_SOURCE_DIR}/tools/version.sh ${PROJECT_SOURCE_DIR}
  OUTPUT_VARIABLE CLIMATE_VERSION
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE version_status)
if(NOT version_status EQUAL 0 OR CLIMATE_VERSION STREQUAL "")
  message(FATAL_ERROR "tools/version.sh could not tell the version")
endif()
message(STATUS "climate-map ${CLIMATE_VERSION}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
if(EXISTS ${PROJECT_SOURCE_DIR}/VERSION)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/VERSION)
endif()
find_package(Git QUIET)
if(Git_FOUND)
  # Where HEAD and the branch it names are kept (a worktree keeps its HEAD apart).
  execute_process(
    COMMAND ${GIT_EXECUTABLE} rev-parse --git-path HEAD --git-path packed-refs
            --symbolic-full-name HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE git_paths
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE git_status)
  if(git_status EQUAL 0)
    string(REPLACE "\n" ";" git_paths "${git_paths}")
    list(GET git_paths 2 branch)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${branch} --git-common-dir
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE branch_paths
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    string(REPLACE "\n" ";" branch_paths "${branch_paths}")
    list(GET git_paths 0 1 watched)
    list(GET branch_paths 0 branch_file)
    list(GET branch_paths 1 common)
    list(APPEND watched ${branch_file} ${common}/refs/tags)
    foreach(file ${watched})
      get_filename_component(file ${file} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
      if(EXISTS ${file})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
      endif()
    endforeach()
  endif()
endif()
