      <!-- A small hydraulic press about to squash a donut. -->
      <defs>
        <linearGradient id="st" x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stop-color="#BDC4D1"/>
          <stop offset="0.5" stop-color="#9AA5B8"/>
          <stop offset="1" stop-color="#5B6478"/>
        </linearGradient>
        <linearGradient id="st_h" x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stop-color="#9AA5B8"/>
          <stop offset="0.3" stop-color="#BDC4D1"/>
          <stop offset="1" stop-color="#5B6478"/>
        </linearGradient>
      </defs>
      <g stroke="#646B78" stroke-width="3.5">
        <rect x="-230" y="-200" width="50" height="420" rx="18" fill="url(#st_h)"/>
        <rect x="180" y="-200" width="50" height="420" rx="18" fill="url(#st_h)"/>
        <rect x="-24" y="-200" width="48" height="110" fill="url(#st_h)"/>
        <rect x="-260" y="-270" width="520" height="90" rx="36" fill="url(#st)"/>
        <rect x="-150" y="-100" width="300" height="70" rx="22" fill="url(#st)"/>
        <rect x="-250" y="196" width="500" height="44" rx="18" fill="url(#st)"/>
      </g>
      <rect x="-150" y="-82" width="300" height="24" fill="#FF9F1C"/>
      <rect x="-90" y="-245" width="180" height="40" rx="20" fill="#3A86FF" stroke="#2657A6" stroke-width="3.5"/>
      <g transform="translate(0 70)">
        <path fill-rule="evenodd" d="M -126 0 A 126 126 0 1 0 126 0 A 126 126 0 1 0 -126 0 Z M -40 0 A 40 40 0 1 1 40 0 A 40 40 0 1 1 -40 0 Z" fill="#FFC2A1" stroke="#A67E69" stroke-width="3.5"/>
        <path fill-rule="evenodd" d="M -100 -6 C -100 -70 -50 -104 0 -104 C 60 -104 104 -66 102 -6 C 100 40 80 40 74 22 C 70 60 40 66 36 34 A 40 40 0 1 0 -36 30 C -40 70 -70 66 -74 30 C -84 50 -100 40 -100 -6 Z" fill="#FF9EC4" stroke="#A6677F" stroke-width="3.5"/>
        <g><rect x="-70" y="-70" width="20" height="8" rx="4" fill="#FFD60A" transform="rotate(-30 -60 -66)"/><rect x="30" y="-80" width="20" height="8" rx="4" fill="#3A86FF" transform="rotate(20 40 -76)"/><rect x="60" y="-20" width="20" height="8" rx="4" fill="#3DDC84" transform="rotate(70 70 -16)"/><rect x="-84" y="-10" width="20" height="8" rx="4" fill="#FFFFFF" transform="rotate(60 -74 -6)"/></g>
        <ellipse cx="-50" cy="-70" rx="30" ry="12" transform="rotate(-30 -50 -70)" fill="#FFFFFF" opacity="0.6"/>
      </g>
      <g stroke="#8338EC" stroke-width="8" stroke-linecap="round" opacity="0.5"><path d="M -110 -10 V 20"/><path d="M 110 -10 V 20"/></g>
