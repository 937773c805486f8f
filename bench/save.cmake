# Benchmarks of the savegame module. Run them from a Release build:
#   build/bench/bench_save   loading a 3 GiB savegame-named file (reads its head only), and a
#                            Save of a 64 MiB one against a bare copy of the same bytes into a
#                            synced, renamed file (target <= 1.10)
add_executable(bench_save ${CMAKE_CURRENT_LIST_DIR}/save/SaveBench.cpp)
target_include_directories(bench_save PRIVATE ${CMAKE_CURRENT_LIST_DIR}/level)
target_link_libraries(bench_save PRIVATE save benchmark::benchmark)
