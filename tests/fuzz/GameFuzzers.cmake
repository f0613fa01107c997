# libFuzzer targets for the settings reader, the pictures decoded ahead of loading, the options
# and saved-game files, the hand-over file, the headless script, touches on the game and
# TrueType fonts; the libraries they reach are instrumented too.
foreach(library text game host_platform host brivanta_fake_game)
  target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link ${BRIVANTA_FUZZ_SANITIZERS})
endforeach()

target_sources(brivanta_fuzz_seeds PRIVATE GameSeeds.cpp)
target_link_libraries(brivanta_fuzz_seeds PRIVATE game)

# A fuzzer linked with libraries beyond the engine's.
function(brivanta_add_game_fuzzer name corpus)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  brivanta_add_fuzzer(${name} ${corpus} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()

brivanta_add_fuzzer(fuzz_settings settings FuzzSettings.cpp)
brivanta_add_game_fuzzer(fuzz_prefetch prefetch SOURCES FuzzPrefetch.cpp LIBS game)
brivanta_add_game_fuzzer(fuzz_saved_game saved_game
  SOURCES FuzzSavedGame.cpp FuzzFolder.cpp LIBS game)
brivanta_add_game_fuzzer(fuzz_hand_over hand_over
  SOURCES FuzzHandOver.cpp FuzzFolder.cpp LIBS host)
brivanta_add_game_fuzzer(fuzz_script script SOURCES FuzzScript.cpp LIBS host_platform)
brivanta_add_game_fuzzer(fuzz_touch touch SOURCES FuzzTouch.cpp LIBS brivanta_fake_game)
brivanta_add_game_fuzzer(fuzz_font font SOURCES FuzzFont.cpp LIBS text GTest::gtest)
