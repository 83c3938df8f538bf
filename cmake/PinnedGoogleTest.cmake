# The one GoogleTest the tests are built with: Debian's 1.12.1 (the packages
# libgtest-dev and googletest at 1.12.1-0.2, which scripts/setup installs).
# A native build takes the installed package only at that version. The
# Windows build compiles Debian's sources of it, and only when they are byte
# for byte the ones recorded here. With any other GoogleTest the tests are
# left out, with a message that says why (the test presets then fail, as a
# run that finds no test is an error there).
set(LINECOLOR_GTEST_VERSION 1.12.1)
# The sources in /usr/src/googletest/googletest, as
#   find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' '\0' \
#     | xargs -0 sha256sum | sha256sum
set(LINECOLOR_GTEST_SOURCES_SHA256
  9321f1f76a1dcaf64f09a2266158fb4fc63157c37385eaa5101e50a190158e52)

# The SHA-256 of every file below dir, in the form above.
function(linecolor_tree_sha256 dir out)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
  list(SORT files)
  set(listing "")
  foreach(f IN LISTS files)
    file(SHA256 ${dir}/${f} sum)
    string(APPEND listing "${sum}  ${f}\n")
  endforeach()
  string(SHA256 tree "${listing}")
  set(${out} ${tree} PARENT_SCOPE)
endfunction()

# Makes GTest::gtest and GTest::gtest_main of the pinned GoogleTest in this
# directory and sets found to TRUE, or says why not and sets it to FALSE.
function(linecolor_find_googletest found)
  set(${found} FALSE PARENT_SCOPE)
  if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
      message(STATUS "GoogleTest not found: tests not built")
    elseif(NOT GTest_VERSION VERSION_EQUAL LINECOLOR_GTEST_VERSION)
      message(WARNING "GoogleTest ${GTest_VERSION} found, the tests are built with "
        "${LINECOLOR_GTEST_VERSION} only (scripts/setup installs it): tests not built")
    else()
      set(${found} TRUE PARENT_SCOPE)
    endif()
    return()
  endif()
  set(GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH
    "GoogleTest sources compiled for the Windows build")
  if(NOT EXISTS ${GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(STATUS "No GoogleTest sources in ${GTEST_SOURCE_DIR}: tests not built")
    return()
  endif()
  linecolor_tree_sha256(${GTEST_SOURCE_DIR} sources)
  if(NOT sources STREQUAL LINECOLOR_GTEST_SOURCES_SHA256)
    message(WARNING "The GoogleTest sources in ${GTEST_SOURCE_DIR} are not those of "
      "${LINECOLOR_GTEST_VERSION} the tests are built with (SHA-256 ${sources}, recorded "
      "${LINECOLOR_GTEST_SOURCES_SHA256}; scripts/setup installs them): tests not built")
    return()
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  set(${found} TRUE PARENT_SCOPE)
endfunction()
