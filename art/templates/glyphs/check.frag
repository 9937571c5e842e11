    <path d="M -38 2 L -12 28 L 40 -28" fill="none" stroke="#FFFFFF" stroke-linecap="round" stroke-linejoin="round" stroke-width="24"/>
