    <path d="M 22.9 -32.8 A 40 40 0 1 1 -22.9 -32.8 M 0 -50 V -8" fill="none" stroke="#FFFFFF" stroke-linecap="round" stroke-linejoin="round" stroke-width="20" transform="translate(0 6)"/>
