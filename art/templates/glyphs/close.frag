    <path d="M -32 -32 L 32 32 M 32 -32 L -32 32" fill="none" stroke="#FFFFFF" stroke-linecap="round" stroke-linejoin="round" stroke-width="24"/>
