  <!-- A gold coin of radius 82 around the origin: rim, face, a raised star,
       a white shine top-left and a shade bottom-right. -->
  <defs>
    <radialGradient id="coin_face" cx="0.35" cy="0.3" r="0.85">
      <stop offset="0" stop-color="#FFDC80"/>
      <stop offset="0.55" stop-color="#FFC93C"/>
    </radialGradient>
    <linearGradient id="coin_rim" x1="0.15" y1="0" x2="0.85" y2="1">
      <stop offset="0" stop-color="#FFC93C"/>
      <stop offset="0.55" stop-color="#E89B1A"/>
    </linearGradient>
    <mask id="coin_mask" maskUnits="userSpaceOnUse" x="-90" y="-90" width="180" height="180"><circle r="81" fill="#FFFFFF"/></mask>
    <filter id="coin_blur" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="5"/></filter>
  </defs>
  <circle r="82" fill="url(#coin_rim)" stroke="#976511" stroke-width="3.5"/>
  <circle r="63" fill="#E89B1A"/>
  <circle r="60" cx="1" cy="2" fill="url(#coin_face)"/>
  <path d="@file:templates/parts/star_d.frag@" transform="translate(2 5) scale(0.34)" fill="#E89B1A" stroke="#E89B1A" stroke-width="26" stroke-linejoin="round"/>
  <path d="@file:templates/parts/star_d.frag@" transform="translate(0 2) scale(0.34)" fill="#FFDC80" stroke="#FFDC80" stroke-width="26" stroke-linejoin="round"/>
  <g mask="url(#coin_mask)">
    <circle cx="36" cy="40" r="70" fill="none" stroke="#976511" stroke-width="16" opacity="0.35" filter="url(#coin_blur)"/>
    <path d="M -66 10 A 66 66 0 0 1 -10 -66" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" opacity="0.9"/>
    <ellipse cx="-24" cy="-30" rx="20" ry="9" transform="rotate(-40 -24 -30)" fill="#FFFFFF" opacity="0.7" filter="url(#coin_blur)"/>
  </g>
