    <g transform="translate(-20 0)"><circle cy="-26" r="21"/><circle cy="23" r="26"/></g>
    <path d="M 38 -16 L 38 16 M 22 0 L 54 0"/>
