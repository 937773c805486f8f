# Installing the mesh library for developers (component "dev"): public headers under
# include/rozo, static libraries, the CMake package RozoMesh and pkg-config files.
include(CMakePackageConfigHelpers)

# Debian keeps architecture-dependent libraries, and the pkg-config files that name them, in the
# multiarch folder (lib/x86_64-linux-gnu), where cross builds find them too.
set(ROZO_MESH_LIBDIR ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND ROZO_MESH_LIBDIR STREQUAL "lib")
  set(ROZO_MESH_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()

set(targets mesh common)
set_target_properties(mesh PROPERTIES OUTPUT_NAME rozo_mesh)
# The library's RunError, number helpers and atomic file writer come from here.
set_target_properties(common PROPERTIES OUTPUT_NAME rozo_common)
if(ROZO_MESH_GL)
  list(APPEND targets mesh_gl mesh_gl_offscreen)
  set_target_properties(mesh_gl PROPERTIES OUTPUT_NAME rozo_mesh_gl)
  set_target_properties(mesh_gl_offscreen PROPERTIES OUTPUT_NAME rozo_mesh_gl_offscreen)
endif()

install(TARGETS ${targets} EXPORT RozoMeshTargets
        ARCHIVE DESTINATION ${ROZO_MESH_LIBDIR} COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/mesh/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/common/RunError.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rozo/mesh COMPONENT dev)
if(ROZO_MESH_GL)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/mesh/gl/include/
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
endif()

set(cmakeDir ${ROZO_MESH_LIBDIR}/cmake/RozoMesh)
install(EXPORT RozoMeshTargets NAMESPACE RozoMesh:: DESTINATION ${cmakeDir} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/RozoMeshConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/RozoMeshConfig.cmake
                              INSTALL_DESTINATION ${cmakeDir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/RozoMeshConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/RozoMeshConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/RozoMeshConfigVersion.cmake
        DESTINATION ${cmakeDir} COMPONENT dev)

# pkg-config files find their prefix from where they lie, so any install prefix works.
file(RELATIVE_PATH ROZO_PC_PREFIX /root/${ROZO_MESH_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" ROZO_PC_PREFIX "${ROZO_PC_PREFIX}")
set(ROZO_PC_DL "")
if(CMAKE_DL_LIBS)
  set(ROZO_PC_DL "-l${CMAKE_DL_LIBS}")
endif()
set(pcFiles rozo-mesh)
if(ROZO_MESH_GL)
  list(APPEND pcFiles rozo-mesh-gl rozo-mesh-gl-offscreen)
endif()
foreach(pc ${pcFiles})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc
          DESTINATION ${ROZO_MESH_LIBDIR}/pkgconfig COMPONENT dev)
endforeach()

# The API reference (Doxygen), and a test that it builds without a warning.
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/Doxyfile.in ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile @ONLY)
  add_custom_target(docs COMMAND Doxygen::doxygen ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile
                    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                    COMMENT "API reference of the mesh library in ${CMAKE_CURRENT_BINARY_DIR}/docs")
  if(ROZO_TESTS)
    add_test(NAME mesh_docs COMMAND Doxygen::doxygen ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
elseif(ROZO_TESTS)
  message(FATAL_ERROR "The tests need doxygen (scripts/install-deps.sh installs it)")
endif()
