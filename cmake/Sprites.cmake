# Sprites: SVG sources under art/ rasterised to PNG (tools/artgen.py build).
#
#   art/<name>.svg                      a plain sprite
#   art/variants.txt + art/templates/   colour variants expanded by tools/artgen.py
#
# Output: ${SOOTHE_ASSET_DIR}/sprites/<name>.png at the size 1080p shows it (108 px
# per world unit, half the 216 px art grid the SVGs are drawn on), 2x/<name>.png at
# twice that for screens over 1350 px tall, pivots.txt listing the sprites whose
# pivot is not their centre, and sizes.txt with every 1x picture's size. Every PNG
# is rewritten without row filters (tools/pngpack), which decodes about twice as fast.
#
# The folder is the checkout's, shared by every build: one step rasterises with one
# process per core and redoes only sprites whose expanded source changed, so a
# second build (asan, play, fuzz, web) finds the art made.
# SOOTHE_ART_TIERS picks the tiers: the game falls back to 1x where 2x is missing.
# Target: sprites (part of ALL).

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(SOOTHE_ART_TIERS "1;2" CACHE STRING "Art tiers to rasterise: 1, 2 or 1;2")
set(SOOTHE_SPRITE_DIR "${SOOTHE_ASSET_DIR}/sprites")

set(SOOTHE_ARTGEN "${PROJECT_SOURCE_DIR}/tools/artgen.py")
file(GLOB_RECURSE _soothe_art_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/art/*.svg" "${PROJECT_SOURCE_DIR}/art/*.in"
     "${PROJECT_SOURCE_DIR}/art/variants.txt")
list(JOIN SOOTHE_ART_TIERS "," _soothe_tiers)
string(REPLACE "," "-" _soothe_tier_tag "${_soothe_tiers}")
set(_soothe_sprite_stamp "${SOOTHE_SPRITE_DIR}/.made-${_soothe_tier_tag}")

add_custom_command(
  OUTPUT "${_soothe_sprite_stamp}"
  COMMAND "${Python3_EXECUTABLE}" "${SOOTHE_ARTGEN}" build --art "${PROJECT_SOURCE_DIR}/art" --out "${SOOTHE_SPRITE_DIR}"
          --tiers "${_soothe_tiers}" --rsvg "${RSVG_CONVERT}" --pngpack $<TARGET_FILE:pngpack>
          --key "${PROJECT_SOURCE_DIR}/tools/pngpack" --stamp "${_soothe_sprite_stamp}"
  DEPENDS "${SOOTHE_ARTGEN}" ${_soothe_art_files} pngpack
  COMMENT "Sprites (${_soothe_tiers}x) in ${SOOTHE_SPRITE_DIR}"
  VERBATIM)
add_custom_target(sprites ALL DEPENDS "${_soothe_sprite_stamp}")
