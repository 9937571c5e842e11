    <!-- Shapes for calm backgrounds, to <use>: a puffy cloud about 900 px
         wide and a soap bubble of radius 100, both around the origin. -->
    <linearGradient id="cloud_face" x1="0" y1="0" x2="0.3" y2="1">
      <stop offset="0.45" stop-color="#FFFFFF"/>
      <stop offset="1" stop-color="#DEF5FF"/>
    </linearGradient>
    <g id="cloud">
      <path d="M -380 140 C -500 140 -500 10 -380 0 C -390 -100 -260 -140 -180 -80 C -150 -220 60 -250 110 -110 C 190 -190 340 -140 330 -30 C 470 -40 500 140 380 140 Z" fill="url(#cloud_face)"/>
    </g>
    <g id="bubble">
      <circle r="100" fill="#FFFFFF" fill-opacity="0.1" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="6"/>
      <path d="M -70 -10 A 72 72 0 0 1 -10 -70" fill="none" stroke="#FFFFFF" stroke-opacity="0.75" stroke-width="12" stroke-linecap="round"/>
      <circle cx="-58" cy="-58" r="7" fill="#FFFFFF" fill-opacity="0.8"/>
    </g>
