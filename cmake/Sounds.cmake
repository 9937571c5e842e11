# Sound clips: every sounds/<name>.sfx recipe is rendered by sfxgen into
# ${SOOTHE_ASSET_DIR}/sounds/<name>.wav; the clip's name is the stem. Like the
# sprites, one step for every build of the checkout, one process per core, only
# changed recipes redone (a change of sfxgen's sources redoes them all).
# Needs the sfxgen target (tools/).

set(SOOTHE_SOUND_DIR "${SOOTHE_ASSET_DIR}/sounds")
file(GLOB SOOTHE_SOUND_RECIPES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/sounds/*.sfx")
set(_soothe_sound_stamp "${SOOTHE_SOUND_DIR}/.made")

add_custom_command(
  OUTPUT "${_soothe_sound_stamp}"
  COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/artgen.py" sounds --recipes "${PROJECT_SOURCE_DIR}/sounds"
          --out "${SOOTHE_SOUND_DIR}" --sfxgen $<TARGET_FILE:sfxgen> --key "${PROJECT_SOURCE_DIR}/tools/sfxgen"
          --stamp "${_soothe_sound_stamp}"
  DEPENDS "${PROJECT_SOURCE_DIR}/tools/artgen.py" ${SOOTHE_SOUND_RECIPES} sfxgen
  COMMENT "Sounds in ${SOOTHE_SOUND_DIR}"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS "${_soothe_sound_stamp}")
