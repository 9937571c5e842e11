# Sound clips: every sounds/<name>.sfx recipe is rendered by sfxgen into
# ${CMAKE_BINARY_DIR}/assets/sounds/<name>.wav; the clip's name is the stem.
# Needs the sfxgen target (tools/).

set(SOOTHE_SOUND_DIR ${CMAKE_BINARY_DIR}/assets/sounds)
cmake_path(SET _soothe_recipe_dir NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../sounds")
file(GLOB SOOTHE_SOUND_RECIPES CONFIGURE_DEPENDS ${_soothe_recipe_dir}/*.sfx)

set(SOOTHE_SOUND_FILES "")
foreach(recipe IN LISTS SOOTHE_SOUND_RECIPES)
  get_filename_component(stem ${recipe} NAME_WLE)
  set(wav ${SOOTHE_SOUND_DIR}/${stem}.wav)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SOOTHE_SOUND_DIR}
    COMMAND sfxgen ${recipe} ${wav}
    DEPENDS sfxgen ${recipe}
    COMMENT "Synthesising sound ${stem}"
    VERBATIM)
  list(APPEND SOOTHE_SOUND_FILES ${wav})
endforeach()

add_custom_target(sounds ALL DEPENDS ${SOOTHE_SOUND_FILES})
