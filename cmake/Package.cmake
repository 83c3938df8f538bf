# The installed package: the exchange library, the headers it and its users
# need, and the files that let another project write
#   find_package(linecolor CONFIG REQUIRED)
#   target_link_libraries(<target> PRIVATE linecolor::exchange)
# The program, the tests and the benchmarks are not part of it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LINECOLOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/linecolor)

install(TARGETS linecolor_exchange EXPORT linecolorTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Headers keep the layout of the tree under include/linecolor. The folders
# are copied whole (every header, whenever it was added); of the platform
# layer only its interface, not the internals of its two implementations.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/exchange ${PROJECT_SOURCE_DIR}/fields
  DESTINATION include/linecolor
  FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/platform/Platform.h
  DESTINATION include/linecolor/platform)

install(EXPORT linecolorTargets NAMESPACE linecolor::
  DESTINATION ${LINECOLOR_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/linecolorConfig.cmake.in
  ${PROJECT_BINARY_DIR}/linecolorConfig.cmake
  INSTALL_DESTINATION ${LINECOLOR_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/linecolorConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/linecolorConfig.cmake
  ${PROJECT_BINARY_DIR}/linecolorConfigVersion.cmake
  DESTINATION ${LINECOLOR_CMAKE_DIR})
