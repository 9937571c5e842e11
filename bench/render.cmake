# Renderer benchmark (offscreen, no window). Included by bench/CMakeLists.txt.
if(TARGET soothe_offscreen AND TARGET benchmark::benchmark)
  add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/shrink_bench.cpp)
  target_link_libraries(render_bench PRIVATE soothe_offscreen benchmark::benchmark benchmark::benchmark_main)
  # The sprite batch against SDL's 2D renderer (the peer; benchmarks only).
  find_package(SDL2 QUIET)
  if(TARGET SDL2::SDL2)
    target_sources(render_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sprite_bench.cpp)
    target_link_libraries(render_bench PRIVATE SDL2::SDL2)
  endif()
endif()

# A bare GL context drawing one triangle: the floor the game's start-up is measured against.
find_package(OpenGL COMPONENTS EGL)
if(OpenGL_EGL_FOUND)
  add_executable(bare_gl ${CMAKE_CURRENT_LIST_DIR}/bare_gl.cpp)
  target_include_directories(bare_gl PRIVATE ${SOOTHE_GLES2_INCLUDE_DIR})
  target_link_libraries(bare_gl PRIVATE OpenGL::EGL ${SOOTHE_GLES2_LIBRARY})
endif()
