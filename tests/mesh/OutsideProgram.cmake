# Installs the mesh library into a scratch prefix, then builds the host program in outside/
# against it twice, with find_package(RozoMesh) and with pkg-config, and runs both.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -DSOURCE=<outside/> -DCXX=<compiler>
#         -DGENERATOR=<generator> -P OutsideProgram.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptChecks.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/run-cmake" "${WORK}/run-pkgconfig")
set(prefix "${WORK}/prefix")
run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}" --component dev)

# With the CMake package.
run(${CMAKE_COMMAND} -S "${SOURCE}" -B "${WORK}/cmake" -G "${GENERATOR}"
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build "${WORK}/cmake")
run("${WORK}/cmake/mesh_host" "${WORK}/run-cmake")
message("find_package(RozoMesh):\n${out}")

# With pkg-config, from wherever the install put its .pc files.
file(GLOB_RECURSE pcFile "${prefix}/*/rozo-mesh-gl-offscreen.pc")
get_filename_component(pcDir "${pcFile}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${pcDir}")
run(pkg-config --cflags --libs rozo-mesh-gl-offscreen)
string(STRIP "${out}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX} "${SOURCE}/main.cpp" ${flags} -o "${WORK}/mesh_host")
run("${WORK}/mesh_host" "${WORK}/run-pkgconfig")
message("pkg-config rozo-mesh-gl-offscreen:\n${out}")
