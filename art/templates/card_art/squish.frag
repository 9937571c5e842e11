      <!-- Squish ball with a sleepy smile, and a pair of scissors. -->
      <defs>
        <radialGradient id="ball" cx="0.35" cy="0.3" r="0.8">
          <stop offset="0" stop-color="#5DE4C1"/>
          <stop offset="0.6" stop-color="#06D6A0"/>
          <stop offset="1" stop-color="#048B68"/>
        </radialGradient>
        <linearGradient id="blade" x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stop-color="#FFFFFF"/>
          <stop offset="0.5" stop-color="#BDC4D1"/>
          <stop offset="1" stop-color="#9AA5B8"/>
        </linearGradient>
      </defs>
      <path d="M -50 228 C -180 228 -236 170 -236 70 C -236 -40 -150 -110 -50 -110 C 50 -110 136 -40 136 70 C 136 170 80 228 -50 228 Z" fill="url(#ball)" stroke="#048B68" stroke-width="3.5"/>
      <ellipse cx="-130" cy="-40" rx="60" ry="28" transform="rotate(-35 -130 -40)" fill="#FFFFFF" opacity="0.6"/>
      <g fill="none" stroke="#3D3354" stroke-width="9" stroke-linecap="round">
        <path d="M -130 80 Q -110 96 -90 80"/>
        <path d="M -30 80 Q -10 96 10 80"/>
        <path d="M -80 130 Q -60 150 -40 130"/>
      </g>
      <circle cx="-150" cy="120" r="18" fill="#FF9EC4" opacity="0.8"/>
      <circle cx="36" cy="120" r="18" fill="#FF9EC4" opacity="0.8"/>
      <g transform="translate(160 -70) rotate(35) scale(0.9)">
        <path d="M -14 -10 L -30 -190 Q -20 -200 -8 -190 L 12 -10 Z" fill="url(#blade)" stroke="#646B78" stroke-width="3.5" stroke-linejoin="round"/>
        <path d="M 14 -10 L 60 -180 Q 72 -184 74 -170 L 36 0 Z" fill="url(#blade)" stroke="#646B78" stroke-width="3.5" stroke-linejoin="round"/>
        <circle cx="0" cy="0" r="12" fill="#9AA5B8" stroke="#646B78" stroke-width="3.5"/>
        <path d="M -14 8 C -70 20 -90 90 -50 110 C -10 130 20 70 0 14 Z M -36 60 C -46 80 -38 96 -26 90 C -14 84 -14 60 -22 50 Z" fill-rule="evenodd" fill="#FF5A5F" stroke="#A63A3E" stroke-width="3.5"/>
        <path d="M 14 8 C 70 20 90 90 50 110 C 10 130 -20 70 0 14 Z M 36 60 C 46 80 38 96 26 90 C 14 84 14 60 22 50 Z" fill-rule="evenodd" fill="#FF5A5F" stroke="#A63A3E" stroke-width="3.5"/>
      </g>
