# Benchmarks of the level viewer. Run them from a Release build; each prints its figure last:
#   build/bench/bench_level_open   ReadLevelFile of a 16 MiB level, whose chunks it inflates in
#                                  slices, against a bare read plus one uncompress call per chunk
#                                  (target <= 1.05), in this process and in a fresh process per
#                                  open; and the bare read with sliced inflating alone
#   build/bench/bench_level_pause  the longest wait of the window's events while a 1 MB level
#                                  inflates to 1 GiB (target <= 100 ms), and while a level of
#                                  64-byte blocks inflates
#   build/bench/bench_level_map    the 256 x 256 sector map drawn on the real viewer (offscreen,
#                                  shown whole, yields and their repaints included) against a bare
#                                  QPainter loop (target <= 2.0)
#   build/bench/bench_level_zoom   one zoom step of a 256 x 256 map with the repaint that
#                                  answers it (target <= 50 ms)
add_executable(bench_level_open ${CMAKE_CURRENT_LIST_DIR}/level/OpenBench.cpp)
target_link_libraries(bench_level_open PRIVATE level level_fixture ZLIB::ZLIB benchmark::benchmark)
add_executable(bench_level_pause ${CMAKE_CURRENT_LIST_DIR}/level/PauseBench.cpp)
target_link_libraries(bench_level_pause PRIVATE level level_fixture ZLIB::ZLIB benchmark::benchmark)
if(ROZO_GUI)
  add_executable(bench_level_map ${CMAKE_CURRENT_LIST_DIR}/level/MapBench.cpp)
  target_link_libraries(bench_level_map PRIVATE level_widgets level_fixture benchmark::benchmark)
  add_executable(bench_level_zoom ${CMAKE_CURRENT_LIST_DIR}/level/ZoomBench.cpp)
  target_link_libraries(bench_level_zoom PRIVATE level_widgets level_fixture benchmark::benchmark)
endif()
