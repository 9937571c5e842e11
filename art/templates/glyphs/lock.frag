    <path d="M -24 -8 L -24 -26 Q -24 -50 0 -50 Q 24 -50 24 -26 L 24 -8" fill="none" stroke="#FFFFFF" stroke-width="14" stroke-linecap="round"/>
    <mask id="lock_cut" maskUnits="userSpaceOnUse" x="-60" y="-60" width="120" height="120">
      <rect x="-42" y="-12" width="84" height="62" rx="16" fill="#FFFFFF"/>
      <circle cx="0" cy="12" r="9" fill="#000000"/>
      <rect x="-4.5" y="12" width="9" height="20" rx="4.5" fill="#000000"/>
    </mask>
    <rect x="-60" y="-60" width="120" height="120" fill="#FFFFFF" mask="url(#lock_cut)"/>
