    <path d="M 18 -40 L -26 0 L 18 40 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="22" stroke-linejoin="round" transform="translate(-4 0)"/>
