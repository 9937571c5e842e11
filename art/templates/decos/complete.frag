  <!-- The ribbon across the top edge with three stars above it, and a few
       bits of confetti. -->
  <defs>
@file:templates/parts/star_shape.frag@
  </defs>
  <g transform="translate(0 @=-H/2+T+20@)">
@file:templates/parts/ribbon.frag@
  </g>
  <use xlink:href="#star_shape" transform="translate(-330 @=-H/2+T-90@) rotate(-14) scale(0.9)"/>
  <use xlink:href="#star_shape" transform="translate(330 @=-H/2+T-90@) rotate(14) scale(0.9)"/>
  <use xlink:href="#star_shape" transform="translate(0 @=-H/2+T-150@) scale(1.15)"/>
  <g opacity="0.9">
    <rect x="-700" y="-150" width="26" height="44" rx="7" fill="#FF4D9D" transform="rotate(-25 -687 -128)"/>
    <rect x="660" y="-120" width="26" height="44" rx="7" fill="#3A86FF" transform="rotate(30 673 -98)"/>
    <circle cx="-610" cy="-40" r="14" fill="#FFD60A"/>
    <circle cx="620" cy="-10" r="14" fill="#3DDC84"/>
    <rect x="-650" y="300" width="26" height="44" rx="7" fill="#8338EC" transform="rotate(20 -637 322)"/>
    <rect x="630" y="280" width="26" height="44" rx="7" fill="#FF9F1C" transform="rotate(-35 643 302)"/>
    <circle cx="-560" cy="420" r="12" fill="#06D6A0"/>
    <circle cx="580" cy="410" r="12" fill="#FF5A5F"/>
  </g>
