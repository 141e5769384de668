# Install rules, the exported CMake package (find_package(Grafel)) and the pkg-config file.
#
# The installed tree is relocatable: the libraries find each other through RUNPATH $ORIGIN, the
# CMake package through its own location, and grafel.pc names its folders relative to itself.
include(CMakePackageConfigHelpers)

set(GRAFEL_INSTALLED_LIBRARIES grafel tessam vorlat)
set_target_properties(${GRAFEL_INSTALLED_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS ${GRAFEL_INSTALLED_LIBRARIES} EXPORT GrafelTargets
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

# pkg-config finds the file in <libdir>/pkgconfig; the prefix is that folder's way back up. Folders
# given as absolute paths cannot move with the tree and are written as they are.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(GRAFEL_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(GRAFEL_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(GRAFEL_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH _pc_up "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" _pc_up "${_pc_up}")
  set(GRAFEL_PC_PREFIX "\${pcfiledir}/${_pc_up}")
  set(GRAFEL_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(GRAFEL_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/grafel.pc.in ${CMAKE_CURRENT_BINARY_DIR}/grafel.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/grafel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
