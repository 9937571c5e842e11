    <path d="M -40 10 L -40 -6 Q -40 -46 0 -46 Q 40 -46 40 -6 L 40 10" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>
    <rect x="-52" y="0" width="24" height="38" rx="10" fill="#FFFFFF"/>
    <rect x="28" y="0" width="24" height="38" rx="10" fill="#FFFFFF"/>
    <path d="M 40 36 Q 40 50 14 50" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>
    <circle cx="10" cy="50" r="7" fill="#FFFFFF"/>
