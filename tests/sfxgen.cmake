# Tests of the sound tool's recipe reader and synth; included by tests/CMakeLists.txt.
find_package(GTest REQUIRED)
include(GoogleTest)

add_executable(sfxgen_tests ${CMAKE_CURRENT_LIST_DIR}/sfxgen_test.cpp)
target_link_libraries(sfxgen_tests PRIVATE sfxgen_lib GTest::gtest_main)
gtest_discover_tests(sfxgen_tests)
