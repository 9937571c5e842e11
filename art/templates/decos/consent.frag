  <!-- A shield badge on the top edge; the panel needs t above 120 x badge. -->
  <g transform="translate(0 @=-H/2+T@) scale(@BADGE=1.5@)">
@file:templates/parts/badge.frag@
    <g transform="scale(1.4)" filter="url(#icon_shade)">
@file:templates/glyphs/shield.frag@
    </g>
  </g>
