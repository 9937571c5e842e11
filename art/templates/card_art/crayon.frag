      <!-- Three crayons and a warm cutting knife. -->
      <defs>
        <linearGradient id="blade" x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stop-color="#FFFFFF"/>
          <stop offset="0.5" stop-color="#BDC4D1"/>
          <stop offset="1" stop-color="#9AA5B8"/>
        </linearGradient>
        <linearGradient id="heat" x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stop-color="#FF9F1C" stop-opacity="0"/>
          <stop offset="1" stop-color="#FF5A5F"/>
        </linearGradient>
      </defs>
      <g transform="translate(-150 10) rotate(-16)">
        <path d="M -40 200 L -40 -90 L 0 -190 L 40 -90 L 40 200 Q 40 220 20 220 L -20 220 Q -40 220 -40 200 Z" fill="#FF5A5F" stroke="#A63A3E" stroke-width="3.5" stroke-linejoin="round"/>
        <path d="M -40 -40 H 40 M -40 150 H 40" stroke="#A63A3E" stroke-width="10"/>
        <rect x="-40" y="-10" width="80" height="130" fill="#FFFFFF" opacity="0.5"/>
        <path d="M -26 -80 L -26 190" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" opacity="0.45"/>
      </g>
      <g transform="translate(-40 -10)">
        <path d="M -40 200 L -40 -90 L 0 -190 L 40 -90 L 40 200 Q 40 220 20 220 L -20 220 Q -40 220 -40 200 Z" fill="#FFD60A" stroke="#A68B06" stroke-width="3.5" stroke-linejoin="round"/>
        <path d="M -40 -40 H 40 M -40 150 H 40" stroke="#A68B06" stroke-width="10"/>
        <rect x="-40" y="-10" width="80" height="130" fill="#FFFFFF" opacity="0.5"/>
        <path d="M -26 -80 L -26 190" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" opacity="0.45"/>
      </g>
      <g transform="translate(70 20) rotate(14)">
        <path d="M -40 200 L -40 -90 L 0 -190 L 40 -90 L 40 200 Q 40 220 20 220 L -20 220 Q -40 220 -40 200 Z" fill="#3A86FF" stroke="#2657A6" stroke-width="3.5" stroke-linejoin="round"/>
        <path d="M -40 -40 H 40 M -40 150 H 40" stroke="#2657A6" stroke-width="10"/>
        <rect x="-40" y="-10" width="80" height="130" fill="#FFFFFF" opacity="0.5"/>
        <path d="M -26 -80 L -26 190" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" opacity="0.45"/>
      </g>
      <g transform="translate(170 0) rotate(-50) scale(0.85)">
        <rect x="-30" y="30" width="60" height="170" rx="24" fill="#FF4D9D" stroke="#A63266" stroke-width="3.5"/>
        <rect x="-18" y="44" width="14" height="140" rx="7" fill="#FFFFFF" opacity="0.4"/>
        <path d="M -26 30 L -26 -200 Q -26 -230 0 -236 L 26 -150 L 26 30 Z" fill="url(#blade)" stroke="#646B78" stroke-width="3.5" stroke-linejoin="round"/>
        <path d="M 14 -180 L 26 -150 L 26 0 L 14 0 Z" fill="url(#heat)"/>
        <rect x="-38" y="20" width="76" height="24" rx="10" fill="#9AA5B8" stroke="#646B78" stroke-width="3.5"/>
      </g>
      <g fill="none" stroke="#FF9F1C" stroke-width="9" stroke-linecap="round" opacity="0.7">
        <path d="M 240 -60 q 14 -20 0 -40 q -14 -20 0 -40"/>
        <path d="M 280 -10 q 12 -16 0 -32 q -12 -16 0 -32"/>
      </g>
