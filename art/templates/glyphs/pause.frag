    <g fill="#FFFFFF"><rect x="-34" y="-42" width="24" height="84" rx="12"/><rect x="10" y="-42" width="24" height="84" rx="12"/></g>
