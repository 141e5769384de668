# Install rules, the exported CMake package (find_package(Grafel)) and the pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS grafel tessam vorlat EXPORT GrafelTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/grafel FILES_MATCHING PATTERN "*.h")
install(DIRECTORY siblings/tessam/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tessam FILES_MATCHING PATTERN "*.h")
install(DIRECTORY siblings/vorlat/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlat FILES_MATCHING PATTERN "*.h")

install(EXPORT GrafelTargets NAMESPACE Grafel:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Grafel)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/GrafelConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/GrafelConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Grafel)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/GrafelConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/GrafelConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/GrafelConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Grafel)

configure_file(${CMAKE_CURRENT_LIST_DIR}/grafel.pc.in ${CMAKE_CURRENT_BINARY_DIR}/grafel.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/grafel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
