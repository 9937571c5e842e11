      <!-- A three-armed fidget spinner with motion swooshes. -->
      <defs>
        <radialGradient id="lobe" cx="0.35" cy="0.3" r="0.8">
          <stop offset="0" stop-color="#AE7EF3"/>
          <stop offset="0.65" stop-color="#8338EC"/>
        </radialGradient>
        <radialGradient id="bearing" cx="0.35" cy="0.3" r="0.8">
          <stop offset="0" stop-color="#FFFFFF"/>
          <stop offset="0.6" stop-color="#BDC4D1"/>
          <stop offset="1" stop-color="#9AA5B8"/>
        </radialGradient>
      </defs>
      <g fill="none" stroke="#FFFFFF" stroke-width="14" stroke-linecap="round" opacity="0.8">
        <path d="M -250 -60 A 260 260 0 0 1 -120 -230"/>
        <path d="M 250 60 A 260 260 0 0 1 120 230"/>
      </g>
      <g transform="rotate(15)">
        <path d="M 0 -190 C 70 -190 90 -110 60 -60 C 120 -40 200 40 160 110 C 120 170 50 130 0 70 C -50 130 -120 170 -160 110 C -200 40 -120 -40 -60 -60 C -90 -110 -70 -190 0 -190 Z" fill="url(#lobe)" stroke="#552499" stroke-width="3.5" stroke-linejoin="round"/>
        <circle cx="0" cy="-130" r="44" fill="url(#bearing)" stroke="#646B78" stroke-width="3.5"/>
        <circle cx="112" cy="65" r="44" fill="url(#bearing)" stroke="#646B78" stroke-width="3.5"/>
        <circle cx="-112" cy="65" r="44" fill="url(#bearing)" stroke="#646B78" stroke-width="3.5"/>
        <circle r="56" fill="#FF4D9D" stroke="#A63266" stroke-width="3.5"/>
        <circle r="26" fill="#FF8BBF"/>
        <ellipse cx="-40" cy="-150" rx="26" ry="12" transform="rotate(-30 -40 -150)" fill="#FFFFFF" opacity="0.5"/>
      </g>
