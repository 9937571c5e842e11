    <g fill="#FFFFFF">
      <rect x="-46" y="-46" width="40" height="40" rx="12"/>
      <rect x="6" y="-46" width="40" height="40" rx="12"/>
      <rect x="-46" y="6" width="40" height="40" rx="12"/>
      <rect x="6" y="6" width="40" height="40" rx="12"/>
    </g>
