    <mask id="shield_cut" maskUnits="userSpaceOnUse" x="-70" y="-70" width="140" height="140">
      <path d="M 0 -48 Q 22 -36 44 -36 Q 46 20 0 50 Q -46 20 -44 -36 Q -22 -36 0 -48 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="10" stroke-linejoin="round"/>
      <path d="M -18 0 L -4 14 L 20 -12" fill="none" stroke="#000000" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>
    </mask>
    <rect x="-70" y="-70" width="140" height="140" fill="#FFFFFF" mask="url(#shield_cut)"/>
