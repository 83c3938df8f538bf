# The release archive for the program's users, made with CPack from the
# Windows build:
#   cmake --build --preset windows
#   cpack --config build/windows/CPackConfig.cmake
# writes build/windows/linecolor-<version>-win64.zip, to be unpacked into the
# folder where the host keeps its external transformations. It holds
#   linecolor.exe          the program
#   readme.txt             what a Japanese user looks for first, in Notepad
#                          (scripts/guide-page --readme: UTF-8 with a mark,
#                          CR LF; made from the guide and docs/ja/readme.txt.in)
#   linecolor-README.html  the Japanese guide as one page that reads offline
#                          (scripts/guide-page: the figure inline, no other file,
#                          a table of contents, the version)
#   linecolor-VERSION.txt  "linecolor <version>"
# and nothing else: no folder around them, so that they land beside the
# host. The names are ASCII: an archiver on a Japanese Windows that reads
# entry names as CP932 shows them correctly, and CPack can write them in any
# locale. They begin with the program's name, so as not to overwrite or be
# mistaken for another program's README in a shared folder, except
# readme.txt, the name such users expect; the guide suggests a folder of the
# program's own.
#
# Everything here belongs to the install component "release", which a plain
# `cmake --install` leaves out (EXCLUDE_FROM_ALL): authors still get only the
# exchange library's package (cmake/Package.cmake), and the archive holds
# none of it. scripts/release-check builds the archive, unpacks it and runs
# the program from it under wine.

set(LINECOLOR_RELEASE_DIR ${PROJECT_BINARY_DIR}/release)
set(LINECOLOR_RELEASE_NAME linecolor-${PROJECT_VERSION}-win64)

# The guide as one page, and readme.txt, made again whenever the guide, a
# picture of it, the readme's template, the script or the version in
# CMakeLists.txt (which both name) changes. The script runs with the interpreter its first line names,
# Debian's python3 with python3-markdown (scripts/setup), not with
# whichever python3 comes first on the PATH. Without it the program still
# builds, and only the archive cannot be made.
file(GLOB LINECOLOR_GUIDE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/ja/*)
set(LINECOLOR_GUIDE_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/guide-page)
file(STRINGS ${LINECOLOR_GUIDE_SCRIPT} LINECOLOR_GUIDE_PYTHON LIMIT_COUNT 1)
string(REGEX REPLACE "^#!" "" LINECOLOR_GUIDE_PYTHON "${LINECOLOR_GUIDE_PYTHON}")
separate_arguments(LINECOLOR_GUIDE_PYTHON UNIX_COMMAND "${LINECOLOR_GUIDE_PYTHON}")
execute_process(COMMAND ${LINECOLOR_GUIDE_PYTHON} -c "import markdown"
  RESULT_VARIABLE LINECOLOR_GUIDE_TOOL_MISSING OUTPUT_QUIET ERROR_QUIET)
set(LINECOLOR_GUIDE_PAGE ${LINECOLOR_RELEASE_DIR}/linecolor-README.html)
set(LINECOLOR_README ${LINECOLOR_RELEASE_DIR}/readme.txt)
if(LINECOLOR_GUIDE_TOOL_MISSING)
  message(STATUS "No python3-markdown for scripts/guide-page (scripts/setup): "
    "the release archive cannot be made, as its guide page cannot")
else()
  add_custom_command(OUTPUT ${LINECOLOR_GUIDE_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LINECOLOR_RELEASE_DIR}
    COMMAND ${LINECOLOR_GUIDE_PYTHON} ${LINECOLOR_GUIDE_SCRIPT} ${LINECOLOR_GUIDE_PAGE}
    DEPENDS ${LINECOLOR_GUIDE_SCRIPT} ${LINECOLOR_GUIDE_FILES} ${PROJECT_SOURCE_DIR}/CMakeLists.txt
    COMMENT "The guide as one page for the release archive"
    VERBATIM)
  add_custom_command(OUTPUT ${LINECOLOR_README}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LINECOLOR_RELEASE_DIR}
    COMMAND ${LINECOLOR_GUIDE_PYTHON} ${LINECOLOR_GUIDE_SCRIPT} --readme ${LINECOLOR_README}
    DEPENDS ${LINECOLOR_GUIDE_SCRIPT} ${LINECOLOR_GUIDE_FILES} ${PROJECT_SOURCE_DIR}/CMakeLists.txt
    COMMENT "readme.txt for the release archive"
    VERBATIM)
  add_custom_target(linecolor_guide_page ALL DEPENDS ${LINECOLOR_GUIDE_PAGE} ${LINECOLOR_README})
endif()

# CR LF, for any Windows editor.
file(CONFIGURE OUTPUT ${LINECOLOR_RELEASE_DIR}/linecolor-VERSION.txt
  CONTENT "linecolor ${PROJECT_VERSION}\n" @ONLY NEWLINE_STYLE CRLF)

install(TARGETS linecolor RUNTIME DESTINATION . COMPONENT release EXCLUDE_FROM_ALL)
install(FILES ${LINECOLOR_README} ${LINECOLOR_GUIDE_PAGE} ${LINECOLOR_RELEASE_DIR}/linecolor-VERSION.txt
  DESTINATION . COMPONENT release EXCLUDE_FROM_ALL)

# One ZIP of the release component alone, its files at the top.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${LINECOLOR_RELEASE_NAME})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL release)
set(CPACK_ARCHIVE_RELEASE_FILE_NAME ${LINECOLOR_RELEASE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
