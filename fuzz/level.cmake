# The level reader and sector map under libFuzzer, with a view that checks what it is told.
# The test run seeds it with generated levels and fuzzes for a minute.
add_executable(fuzz_level ${CMAKE_CURRENT_LIST_DIR}/level/LevelFuzz.cpp)
target_compile_options(fuzz_level PRIVATE -g -O1 -fsanitize=fuzzer,address,undefined
                                          -fno-sanitize-recover=undefined)
target_link_options(fuzz_level PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_level PRIVATE level)

add_executable(fuzz_level_seeds ${CMAKE_CURRENT_LIST_DIR}/level/LevelSeeds.cpp)
target_link_libraries(fuzz_level_seeds PRIVATE level_fixture)

set(_level_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/level)
add_test(NAME fuzz_level_seeds COMMAND fuzz_level_seeds ${_level_fuzz_dir})
set_tests_properties(fuzz_level_seeds PROPERTIES FIXTURES_SETUP level_fuzz_seeds)
add_test(NAME fuzz_level
         COMMAND fuzz_level -max_total_time=60 -timeout=5 -max_len=65536 -print_final_stats=1
                 ${_level_fuzz_dir}/corpus ${_level_fuzz_dir}/seeds)
set_tests_properties(fuzz_level PROPERTIES FIXTURES_REQUIRED level_fuzz_seeds TIMEOUT 180)
