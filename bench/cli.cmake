# Benchmarks of rozo. Run them from a Release build:
#   build/bench/bench_cli   rozo info --json over 1,000 levels of about 64 KiB in one run,
#                           against a bare read and uncompress loop (target <= 1.3); rozo set
#                           --small over 1,000 savegames, against a bare read and write back
#                           through a temporary file, fsync and rename (target <= 1.5)
if(ROZO_GUI)
  add_executable(bench_cli ${CMAKE_CURRENT_LIST_DIR}/cli/CliBench.cpp)
  target_link_libraries(bench_cli PRIVATE level_fixture ZLIB::ZLIB benchmark::benchmark)
  target_compile_definitions(bench_cli PRIVATE ROZO_PROGRAM="$<TARGET_FILE:rozo>")
  add_dependencies(bench_cli rozo)
endif()
