    <path d="M -62 -36 L -48 -46 L -48 48"/>
    <g transform="translate(6 0)"><circle cy="-26" r="20"/><circle cy="23" r="25"/></g>
    <path d="M 62 -16 L 62 14 M 47 -1 L 77 -1"/>
