    <path d="M -52 -38 L -36 -38 L -24 22 L 36 22 L 48 -22 L -30 -22" fill="none" stroke="#FFFFFF" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>
    <path d="M -27 -6 L 42 -6 L 36 22 L -21 22 Z" fill="#FFFFFF"/>
    <circle cx="-16" cy="42" r="9" fill="#FFFFFF"/>
    <circle cx="30" cy="42" r="9" fill="#FFFFFF"/>
