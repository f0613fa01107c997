# Long headless runs of the program on real Mesa, each replayed on the back-end without graphics;
# every run is a test of its own, so that CTest runs them side by side.
find_package(PNG REQUIRED)
add_executable(host_soak_tests
  ${CMAKE_CURRENT_LIST_DIR}/HeadlessSoakTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramRun.cpp)
target_link_libraries(host_soak_tests PRIVATE brivanta_fake_game host_platform PNG::PNG
  GTest::gtest_main)
target_include_directories(host_soak_tests PRIVATE ${BRIVANTA_ROOT})
target_compile_definitions(host_soak_tests PRIVATE
  BRIVANTA_PROGRAM_PATH="$<TARGET_FILE:brivanta>"
  BRIVANTA_PACKAGE_PATH="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Brivanta.res.pak")
add_dependencies(host_soak_tests brivanta respackage)
gtest_discover_tests(host_soak_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS soak)
