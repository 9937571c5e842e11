      <!-- Purple slime in a bowl, squeezed by two hands. -->
      <defs>
        <linearGradient id="bowl" x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stop-color="#7FB0FF"/>
          <stop offset="0.6" stop-color="#3A86FF"/>
        </linearGradient>
        <radialGradient id="slime" cx="0.4" cy="0.3" r="0.8">
          <stop offset="0" stop-color="#AE7EF3"/>
          <stop offset="0.7" stop-color="#8338EC"/>
        </radialGradient>
      </defs>
      <path d="M -180 40 C -200 -60 -120 -130 -20 -130 C 90 -130 190 -70 180 40 Z" fill="url(#slime)" stroke="#552499" stroke-width="3.5"/>
      <ellipse cx="-70" cy="-80" rx="50" ry="20" transform="rotate(-20 -70 -80)" fill="#FFFFFF" opacity="0.6"/>
      <circle cx="60" cy="-60" r="14" fill="#FFFFFF" opacity="0.5"/>
      <circle cx="20" cy="-100" r="8" fill="#FFFFFF" opacity="0.5"/>
      <path d="M -250 30 H 250 C 240 160 160 230 0 230 C -160 230 -240 160 -250 30 Z" fill="url(#bowl)" stroke="#2657A6" stroke-width="3.5"/>
      <rect x="-250" y="16" width="500" height="36" rx="18" fill="#7FB0FF" stroke="#2657A6" stroke-width="3.5"/>
      <path d="M -190 90 C -170 160 -110 190 -60 196" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round" opacity="0.5"/>
      <g fill="#FFD60A"><circle cx="-80" cy="120" r="14"/><circle cx="60" cy="140" r="14"/><circle cx="150" cy="100" r="14"/></g>
      <g fill="#FFD7C2" stroke="#A67E69" stroke-width="3.5" stroke-linejoin="round">
        <path d="M -300 -60 C -260 -90 -200 -90 -170 -60 C -150 -40 -130 -40 -120 -56 C -106 -40 -120 -10 -150 0 C -200 20 -260 10 -300 -10 Z"/>
        <path d="M 300 -60 C 260 -90 200 -90 170 -60 C 150 -40 130 -40 120 -56 C 106 -40 120 -10 150 0 C 200 20 260 10 300 -10 Z"/>
      </g>
      <g fill="none" stroke="#A67E69" stroke-width="4" stroke-linecap="round">
        <path d="M -250 -40 H -200 M -250 -20 H -196 M -250 0 H -206"/>
        <path d="M 250 -40 H 200 M 250 -20 H 196 M 250 0 H 206"/>
      </g>
