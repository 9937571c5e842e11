# Sprites: SVG sources under art/ rasterised to PNG at build time.
#
#   art/<name>.svg                      a plain sprite
#   art/variants.txt + art/templates/   colour variants expanded by tools/artgen.py
#
# Output: ${SOOTHE_SPRITE_DIR}/<name>.png at the size 1080p shows it (108 px per
# world unit, half the 216 px art grid the SVGs are drawn on), 2x/<name>.png at
# twice that for screens over 1350 px tall, pivots.txt listing the sprites
# whose pivot is not their centre, and sizes.txt with every 1x picture's size.
# Every PNG is rewritten without row filters (tools/pngpack), which decodes
# about twice as fast.
# Target: sprites (part of ALL). Sets SOOTHE_SPRITE_NAMES and SOOTHE_SPRITE_PNGS.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

get_filename_component(_soothe_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(SOOTHE_ART_DIR "${_soothe_root}/art")
set(SOOTHE_ARTGEN "${_soothe_root}/tools/artgen.py")
set(SOOTHE_SPRITE_DIR "${CMAKE_BINARY_DIR}/assets/sprites")
set(_soothe_gen_dir "${CMAKE_BINARY_DIR}/art-gen")
file(MAKE_DIRECTORY "${SOOTHE_SPRITE_DIR}" "${SOOTHE_SPRITE_DIR}/2x" "${_soothe_gen_dir}")

# New sprite files and edits of any sprite source re-run this step: an edit may
# add an include, which changes the sprite's DEPENDS.
file(GLOB _soothe_plain_svgs CONFIGURE_DEPENDS "${SOOTHE_ART_DIR}/*.svg")
file(GLOB_RECURSE _soothe_template_files CONFIGURE_DEPENDS "${SOOTHE_ART_DIR}/templates/*")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${SOOTHE_ART_DIR}/variants.txt" "${SOOTHE_ARTGEN}"
  ${_soothe_plain_svgs} ${_soothe_template_files})

execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${SOOTHE_ARTGEN}" list --art "${SOOTHE_ART_DIR}"
  OUTPUT_VARIABLE _soothe_sprite_list
  ERROR_VARIABLE _soothe_sprite_error
  RESULT_VARIABLE _soothe_sprite_rc)
if(NOT _soothe_sprite_rc EQUAL 0)
  message(FATAL_ERROR "Sprites in art/ do not check out:\n${_soothe_sprite_error}")
endif()

set(SOOTHE_SPRITE_NAMES "")
set(SOOTHE_SPRITE_PNGS "")
set(_soothe_svgs "")
set(_soothe_pngs_2x "")

# Each line: name|file|file... (the files the sprite is made from). Every sprite
# is expanded (includes, variant keys) and checked, then rasterised.
string(REPLACE "\n" ";" _soothe_sprite_lines "${_soothe_sprite_list}")
foreach(line IN LISTS _soothe_sprite_lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 0 name)
  list(SUBLIST fields 1 -1 sources)
  set(svg "${_soothe_gen_dir}/${name}.svg")
  set(png "${SOOTHE_SPRITE_DIR}/${name}.png")
  set(png2x "${SOOTHE_SPRITE_DIR}/2x/${name}.png")
  add_custom_command(
    OUTPUT "${svg}"
    COMMAND "${Python3_EXECUTABLE}" "${SOOTHE_ARTGEN}" expand
            --art "${SOOTHE_ART_DIR}" --name "${name}" --out "${svg}"
    DEPENDS "${SOOTHE_ARTGEN}" "${SOOTHE_ART_DIR}/variants.txt" ${sources}
    COMMENT "Sprite source ${name}"
    VERBATIM)
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${RSVG_CONVERT}" --format=png --output "${png}" "${svg}"
    COMMAND pngpack "${png}"
    DEPENDS "${svg}" pngpack
    COMMENT "Sprite ${name}"
    VERBATIM)
  add_custom_command(
    OUTPUT "${png2x}"
    COMMAND "${RSVG_CONVERT}" --format=png --zoom=2 --output "${png2x}" "${svg}"
    COMMAND pngpack "${png2x}"
    DEPENDS "${svg}" pngpack
    COMMENT "Sprite ${name} (2x)"
    VERBATIM)
  list(APPEND SOOTHE_SPRITE_NAMES "${name}")
  list(APPEND SOOTHE_SPRITE_PNGS "${png}")
  list(APPEND _soothe_pngs_2x "${png2x}")
  list(APPEND _soothe_svgs "${svg}")
endforeach()

set(_soothe_pivots "${SOOTHE_SPRITE_DIR}/pivots.txt")
add_custom_command(
  OUTPUT "${_soothe_pivots}"
  COMMAND "${Python3_EXECUTABLE}" "${SOOTHE_ARTGEN}" pivots --out "${_soothe_pivots}" ${_soothe_svgs}
  DEPENDS "${SOOTHE_ARTGEN}" ${_soothe_svgs}
  COMMENT "Sprite pivots"
  VERBATIM)

# Every picture's size, so the game need not open each file at start-up.
set(_soothe_sizes "${SOOTHE_SPRITE_DIR}/sizes.txt")
add_custom_command(
  OUTPUT "${_soothe_sizes}"
  COMMAND "${Python3_EXECUTABLE}" "${SOOTHE_ARTGEN}" sizes --out "${_soothe_sizes}" ${SOOTHE_SPRITE_PNGS}
  DEPENDS "${SOOTHE_ARTGEN}" ${SOOTHE_SPRITE_PNGS}
  COMMENT "Sprite sizes"
  VERBATIM)

add_custom_target(sprites ALL DEPENDS ${SOOTHE_SPRITE_PNGS} ${_soothe_pngs_2x} "${_soothe_pivots}" "${_soothe_sizes}")
