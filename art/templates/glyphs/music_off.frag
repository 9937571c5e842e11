    <mask id="music_cut" maskUnits="userSpaceOnUse" x="-70" y="-70" width="140" height="140">
      <g fill="#FFFFFF">
        <path d="M -22 -30 L 38 -44 L 38 -24 L -22 -10 Z" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"/>
        <rect x="-26" y="-30" width="12" height="66" rx="6"/>
        <rect x="30" y="-44" width="12" height="66" rx="6"/>
        <ellipse cx="-34" cy="36" rx="18" ry="14" transform="rotate(-20 -34 36)"/>
        <ellipse cx="22" cy="22" rx="18" ry="14" transform="rotate(-20 22 22)"/>
      </g>
      <path d="M -46 -46 L 46 46" stroke="#000000" stroke-width="30" stroke-linecap="round"/>
    </mask>
    <rect x="-70" y="-70" width="140" height="140" fill="#FFFFFF" mask="url(#music_cut)"/>
    <path d="M -46 -46 L 46 46" stroke="#FFFFFF" stroke-width="13" stroke-linecap="round"/>
