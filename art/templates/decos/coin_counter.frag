  <!-- The coin icon at the left end; digits go to its right. -->
  <g transform="translate(@=-W/2+86@ -6) scale(0.98)">
@file:templates/parts/coin.frag@
  </g>
