# Tests of the sound tool's recipe reader and synth; included by tests/CMakeLists.txt.
find_package(GTest REQUIRED)
include(GoogleTest)

add_executable(sfxgen_tests ${CMAKE_CURRENT_LIST_DIR}/sfxgen_test.cpp ${CMAKE_CURRENT_LIST_DIR}/loudness_test.cpp)
cmake_path(SET _sfx_recipes NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../sounds")
target_compile_definitions(sfxgen_tests PRIVATE SOOTHE_RECIPE_DIR="${_sfx_recipes}" SOOTHE_SOUND_DIR="${SOOTHE_SOUND_DIR}")
add_dependencies(sfxgen_tests sounds)
target_link_libraries(sfxgen_tests PRIVATE sfxgen_lib GTest::gtest_main)
gtest_discover_tests(sfxgen_tests)
