# Renderer benchmark (offscreen, no window). Included by bench/CMakeLists.txt.
if(TARGET soothe_offscreen AND TARGET benchmark::benchmark)
  add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
  target_link_libraries(render_bench PRIVATE soothe_offscreen benchmark::benchmark benchmark::benchmark_main)
endif()
