    <path d="M 46 0 H -36 M -6 -34 L -42 0 L -6 34" fill="none" stroke="#FFFFFF" stroke-linecap="round" stroke-linejoin="round" stroke-width="24"/>
