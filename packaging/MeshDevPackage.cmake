# The Debian package for developers of hosts of the mesh library: librozo-mesh-dev, made from the
# install rules of component "dev" in the same CPack run as the program's package.
list(APPEND CPACK_COMPONENTS_ALL dev)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME librozo-mesh-dev)
set(CPACK_DEBIAN_DEV_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# Static libraries and headers only: nothing for dpkg-shlibdeps to read. Linking the GL device
# (built with the tests, examples or benchmarks) needs libepoxy and EGL; the CMake package finds
# them through pkg-config.
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
set(glText "")
if(ROZO_MESH_GL)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libepoxy-dev, libegl-dev, pkgconf | pkg-config")
  set(glText "\nAn OpenGL device draws them, also in a GL context without a display.")
endif()
string(CONCAT CPACK_DEBIAN_DEV_DESCRIPTION
       "Mesh library of RozodiVova (development files)\n"
       "Meshes of lines, triangles and rectangles drawn through a device shaped like\n"
       "Direct3D 7, and a text export of meshes with its reader.${glText}\n"
       "This package holds the headers, the static libraries, the CMake package\n"
       "RozoMesh and the pkg-config files.")

# CPackDeb puts CPACK_PACKAGE_DESCRIPTION_SUMMARY before every component's description unless it
# is CPack's own default; set to that, each package's description starts with its own synopsis.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
if(NOT CPACK_DEBIAN_ROZODIVOVA_DESCRIPTION)
  set(CPACK_DEBIAN_ROZODIVOVA_DESCRIPTION "${PROJECT_DESCRIPTION}\n${CPACK_PACKAGE_DESCRIPTION}")
endif()

# Debian's copyright and changelog, the program's own, as every package carries them.
set(devDoc ${CMAKE_INSTALL_DATADIR}/doc/librozo-mesh-dev)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${devDoc} COMPONENT dev)

if(ROZO_TESTS)
  find_program(LINTIAN lintian REQUIRED)
  add_test(NAME package_mesh_dev
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/check-mesh-dev -DCPACK=${CMAKE_CPACK_COMMAND}
                   -DLINTIAN=${LINTIAN} -P ${CMAKE_CURRENT_LIST_DIR}/CheckMeshDevPackage.cmake)
  set_tests_properties(package_mesh_dev PROPERTIES TIMEOUT 300)
endif()
