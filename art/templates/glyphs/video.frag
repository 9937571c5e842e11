    <mask id="video_cut" maskUnits="userSpaceOnUse" x="-60" y="-60" width="120" height="120">
      <rect x="-50" y="-36" width="100" height="72" rx="18" fill="#FFFFFF"/>
      <path d="M -12 -18 L 20 0 L -12 18 Z" fill="#000000" stroke="#000000" stroke-width="6" stroke-linejoin="round"/>
    </mask>
    <rect x="-60" y="-60" width="120" height="120" fill="#FFFFFF" mask="url(#video_cut)"/>
    <path d="M -20 46 L 20 46" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>
