include(${CMAKE_CURRENT_LIST_DIR}/Sounds.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Sprites.cmake)
add_custom_target(assets ALL DEPENDS sounds sprites)
