    <!-- Title ribbon, 6 x 1.2 units around the origin: a curved band over two
         notched tails. Colours from the key "ribbon". -->
    <g>
      <defs>
        <linearGradient id="ribbon_band" x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stop-color="@RIBBON_LIGHT@"/>
          <stop offset="0.5" stop-color="@RIBBON@"/>
        </linearGradient>
        <mask id="ribbon_inside" maskUnits="userSpaceOnUse" x="-648" y="-130" width="1296" height="260">
          <path d="M -500 -78 Q 0 -132 500 -78 L 500 74 Q 0 20 -500 74 Z" fill="#FFFFFF"/>
        </mask>
        <filter id="ribbon_blur" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="14"/></filter>
      </defs>
      <g stroke="@RIBBON_DARK@" stroke-width="3.5" stroke-linejoin="round">
        <path d="M -440 -26 L -630 -26 Q -640 -26 -634 -18 L -580 48 L -634 114 Q -640 122 -630 122 L -440 122 Z" fill="@RIBBON@"/>
        <path d="M 440 -26 L 630 -26 Q 640 -26 634 -18 L 580 48 L 634 114 Q 640 122 630 122 L 440 122 Z" fill="@RIBBON@"/>
        <path d="M -500 74 L -440 122 L -440 60 Z" fill="@RIBBON_DARK@"/>
        <path d="M 500 74 L 440 122 L 440 60 Z" fill="@RIBBON_DARK@"/>
        <path d="M -500 -78 Q 0 -132 500 -78 L 500 74 Q 0 20 -500 74 Z" fill="url(#ribbon_band)"/>
      </g>
      <g mask="url(#ribbon_inside)">
        <path d="M 100 60 Q 400 10 520 40 L 520 90 L 100 90 Z" fill="@RIBBON_DARK@" opacity="0.35" filter="url(#ribbon_blur)"/>
        <ellipse cx="-300" cy="-78" rx="170" ry="20" transform="rotate(-4 -300 -78)" fill="#FFFFFF" opacity="0.55" filter="url(#ribbon_blur)"/>
      </g>
      <path d="M -470 -58 Q 0 -108 470 -58 M -470 52 Q 0 0 470 52" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-dasharray="0.1 18" opacity="0.6"/>
    </g>
