    <g fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round">
      <circle r="46"/>
      <ellipse rx="20" ry="46"/>
      <path d="M -46 0 L 46 0 M -38 -24 Q 0 -16 38 -24 M -38 24 Q 0 16 38 24"/>
    </g>
