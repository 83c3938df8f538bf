# The installed package: the exchange library, its public headers, the
# files that let another project write
#   find_package(linecolor CONFIG REQUIRED)
#   target_link_libraries(<target> PRIVATE linecolor::exchange)
# and the mingw-w64 toolchain file for a Windows build of that project
# (lib/cmake/linecolor/mingw-w64.cmake). The program, the tests and the
# benchmarks are not part of it.
include(CMakePackageConfigHelpers)

set(LINECOLOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/linecolor)

install(TARGETS linecolor_exchange EXPORT linecolorTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Only the public headers, as they lie in the tree: <linecolor/...>.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/linecolor
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT linecolorTargets NAMESPACE linecolor::
  DESTINATION ${LINECOLOR_CMAKE_DIR})
# The library is built for one system (its platform layer is POSIX or
# Win32): the package says which, and refuses a project built for another.
set(LINECOLOR_PACKAGE_SYSTEM ${CMAKE_SYSTEM_NAME})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/linecolorConfig.cmake.in
  ${PROJECT_BINARY_DIR}/linecolorConfig.cmake
  INSTALL_DESTINATION ${LINECOLOR_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/linecolorConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/linecolorConfig.cmake
  ${PROJECT_BINARY_DIR}/linecolorConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
  DESTINATION ${LINECOLOR_CMAKE_DIR})
