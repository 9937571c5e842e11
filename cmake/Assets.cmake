# The game's pictures and sounds, made from art/ and sounds/ into one folder per
# checkout (build/assets/) that every build shares; SOOTHE_ASSET_DIR moves it.
set(SOOTHE_ASSET_DIR "${PROJECT_SOURCE_DIR}/build/assets" CACHE PATH "Built art and sounds, shared by every build")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
include(${CMAKE_CURRENT_LIST_DIR}/Sounds.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Sprites.cmake)
add_custom_target(assets ALL DEPENDS sounds sprites)
