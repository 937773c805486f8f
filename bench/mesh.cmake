# Benchmarks of the mesh library. Run them from a Release build:
#   build/bench/bench_mesh_export     SaveTOVtxt against a bare formatting loop (ratio <= 1.5) and
#                                     against it with the same fsyncs (ratio_synced <= 1.10)
#   build/bench/bench_mesh_scaling    AddVertex+AddTriangle, AddMesh, Render at N and 2N (<= 2.2)
#   build/bench/bench_mesh_gl         Render on the GL device against a bare glDrawArrays loop
#                                     (ratio <= 1.5), and the CPU time per DrawPrimitive call
foreach(name export scaling)
  string(SUBSTRING ${name} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${name} 1 -1 rest)
  add_executable(bench_mesh_${name} ${CMAKE_CURRENT_LIST_DIR}/mesh/${first}${rest}Bench.cpp)
  target_link_libraries(bench_mesh_${name} PRIVATE mesh benchmark::benchmark)
endforeach()
add_executable(bench_mesh_gl ${CMAKE_CURRENT_LIST_DIR}/mesh/GLRenderBench.cpp)
target_link_libraries(bench_mesh_gl PRIVATE mesh_gl mesh_gl_offscreen PkgConfig::EPOXY
                                            benchmark::benchmark)
