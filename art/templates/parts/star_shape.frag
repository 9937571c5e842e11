    <!-- The star of star.svg, 1 unit (216 px) across, as a shape to <use>. -->
    <linearGradient id="star_face" x1="0" y1="0" x2="0.6" y2="1">
      <stop offset="0" stop-color="#FFE460"/>
      <stop offset="0.6" stop-color="#FFD60A"/>
    </linearGradient>
    <mask id="star_inside" maskUnits="userSpaceOnUse" x="-108" y="-108" width="216" height="216">
      <path d="@file:templates/parts/star_d.frag@" transform="translate(0 6) scale(0.84)" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="24" stroke-linejoin="round"/>
    </mask>
    <filter id="star_blur" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="9"/></filter>
    <g id="star_shape">
      <path d="@file:templates/parts/star_d.frag@" transform="translate(0 6) scale(0.84)" fill="#A68B06" stroke="#A68B06" stroke-width="32" stroke-linejoin="round"/>
      <path d="@file:templates/parts/star_d.frag@" transform="translate(0 6) scale(0.84)" fill="url(#star_face)" stroke="url(#star_face)" stroke-width="24" stroke-linejoin="round"/>
      <g mask="url(#star_inside)">
        <ellipse cx="60" cy="70" rx="70" ry="50" fill="#A68B06" opacity="0.4" filter="url(#star_blur)"/>
        <ellipse cx="-24" cy="-26" rx="24" ry="12" transform="rotate(-40 -24 -26)" fill="#FFFFFF" opacity="0.8" filter="url(#star_blur)"/>
      </g>
    </g>
