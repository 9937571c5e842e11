    <g transform="translate(-4 2)">
      <path d="M -6.6 37.4 A 38 38 0 1 1 32.9 -19" fill="none" stroke="#FFFFFF" stroke-linecap="round" stroke-linejoin="round" stroke-width="20"/>
      <path d="M 50 -30 L 40 6 L 12 -12 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="10" stroke-linejoin="round"/>
    </g>
