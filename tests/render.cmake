# Renderer tests: hand-built draw lists rendered offscreen and probed by pixel.
# Included by tests/CMakeLists.txt; needs soothe_offscreen (EGL) and GoogleTest.
if(TARGET soothe_offscreen)
  include(GoogleTest)
  add_executable(render_tests
    ${CMAKE_CURRENT_LIST_DIR}/render/RenderFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/SpriteDrawTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/MaskFillTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/ScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/TextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/OffscreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/TextureMemoryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/PreparedPicturesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/BigPictureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/MipmapPagesTest.cpp
  )
  target_include_directories(render_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/render)
  find_package(ZLIB REQUIRED)  # writes test PNGs row filter by row filter
  target_link_libraries(render_tests PRIVATE soothe_offscreen ZLIB::ZLIB GTest::gtest_main)
  target_compile_definitions(render_tests PRIVATE SOOTHE_PNGPACK="$<TARGET_FILE:pngpack>")
  add_dependencies(render_tests pngpack)
  if(TARGET SDL2::SDL2)
    target_compile_definitions(render_tests PRIVATE SOOTHE_TEST_OFFSCREEN_SDL=1)
  endif()
  gtest_discover_tests(render_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS render)
endif()

# The desktop loop, run under SDL's offscreen video driver and dummy sound.
if(TARGET soothe_sdl AND TARGET soothe_offscreen AND TARGET soothe_core)
  add_executable(desktop_tests ${CMAKE_CURRENT_LIST_DIR}/render/DesktopLoopTest.cpp)
  target_link_libraries(desktop_tests PRIVATE soothe_sdl soothe_offscreen soothe_core GTest::gtest_main)
  gtest_discover_tests(desktop_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS render)
endif()
