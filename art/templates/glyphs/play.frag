    <path d="M -20 -38 L 40 0 L -20 38 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="22" stroke-linejoin="round" transform="translate(-6 0)"/>
