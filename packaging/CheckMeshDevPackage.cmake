# Checks the developers' package of the mesh library: its files, its control fields, lintian.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -DCPACK=<cpack> -DLINTIAN=<lintian>
#         -P CheckMeshDevPackage.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ScriptChecks.cmake)

file(REMOVE_RECURSE "${WORK}")
run(${CPACK} -G DEB -B "${WORK}" --config "${BUILD}/CPackConfig.cmake")
file(GLOB deb "${WORK}/librozo-mesh-dev_*.deb")
list(LENGTH deb count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one librozo-mesh-dev package in ${WORK}, found: ${deb}")
endif()

run(dpkg-deb -f "${deb}" Package Section Description)
foreach(field "Package: librozo-mesh-dev" "Section: libdevel"
              "Description: Mesh library of RozodiVova \\(development files\\)")
  if(NOT out MATCHES "${field}")
    message(FATAL_ERROR "the control fields lack '${field}':\n${out}")
  endif()
endforeach()

run(dpkg-deb -c "${deb}")
message("${out}")
foreach(f include/rozo/mesh.h include/rozo/mesh_gl.h include/rozo/mesh/Qor3D_Mesh.h
          include/rozo/mesh/RunError.h lib/[^/]+/librozo_mesh.a lib/[^/]+/librozo_common.a
          lib/[^/]+/cmake/RozoMesh/RozoMeshConfig.cmake
          lib/[^/]+/cmake/RozoMesh/RozoMeshConfigVersion.cmake
          lib/[^/]+/pkgconfig/rozo-mesh.pc share/doc/librozo-mesh-dev/copyright
          share/doc/librozo-mesh-dev/changelog.gz)
  if(NOT out MATCHES "\\./usr/${f}\n")
    message(FATAL_ERROR "the package has no /usr/${f}")
  endif()
endforeach()
# Internal headers stay out.
foreach(f PrimitiveParts.h TOVtxtFormat.h GLErrors.h GLProgram.h CurrentContext.h GLHostState.h)
  if(out MATCHES "/${f}\n")
    message(FATAL_ERROR "the package installs the internal header ${f}")
  endif()
endforeach()

# No error and no warning; lintian's note about running as root is not about the package.
execute_process(COMMAND ${LINTIAN} "${deb}" OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian (${status}):\n${out}${err}")
endif()
