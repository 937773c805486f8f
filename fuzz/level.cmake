# The level reader and sector map under libFuzzer, with a view that checks what it is told,
# seeded with generated levels.
add_executable(fuzz_level_seeds ${CMAKE_CURRENT_LIST_DIR}/level/LevelSeeds.cpp)
target_link_libraries(fuzz_level_seeds PRIVATE level_fixture)
add_test(NAME fuzz_level_seeds COMMAND fuzz_level_seeds ${CMAKE_CURRENT_BINARY_DIR}/level)
set_tests_properties(fuzz_level_seeds PROPERTIES FIXTURES_SETUP level_fuzz_seeds)

rozo_add_fuzzer(level SEEDS level_fuzz_seeds MAX_LEN 65536
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/level/LevelFuzz.cpp LIBS level)
