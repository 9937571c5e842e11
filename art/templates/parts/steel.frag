    <!-- Steel gradients shared by the press parts: "steel_v" lights a part
         from the top, "steel_h" from the left (for upright parts). -->
    <linearGradient id="steel_v" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#BDC4D1"/>
      <stop offset="0.45" stop-color="#9AA5B8"/>
      <stop offset="1" stop-color="#5B6478"/>
    </linearGradient>
    <linearGradient id="steel_h" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#9AA5B8"/>
      <stop offset="0.25" stop-color="#BDC4D1"/>
      <stop offset="0.6" stop-color="#9AA5B8"/>
      <stop offset="1" stop-color="#5B6478"/>
    </linearGradient>
    <linearGradient id="chrome_h" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#9AA5B8"/>
      <stop offset="0.3" stop-color="#FFFFFF"/>
      <stop offset="0.55" stop-color="#BDC4D1"/>
      <stop offset="1" stop-color="#5B6478"/>
    </linearGradient>
    <filter id="steel_blur" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="10"/></filter>
