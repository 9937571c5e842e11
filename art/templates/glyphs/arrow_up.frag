    <path d="M -40 16 L 0 -24 L 40 16" fill="none" stroke="#FFFFFF" stroke-linecap="round" stroke-linejoin="round" stroke-width="26"/>
