      <!-- A wobbly jelly on a plate under a wire cutting net. -->
      <defs>
        <linearGradient id="jelly" x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stop-color="#81E8AF" stop-opacity="0.95"/>
          <stop offset="1" stop-color="#3DDC84" stop-opacity="0.95"/>
        </linearGradient>
      </defs>
      <ellipse cx="0" cy="214" rx="250" ry="30" fill="#FFFFFF" stroke="#A6A097" stroke-width="3.5"/>
      <path d="M -200 200 C -220 120 -200 40 -170 -10 C -120 -90 120 -90 170 -10 C 200 40 220 120 200 200 C 100 220 -100 220 -200 200 Z" fill="url(#jelly)" stroke="#288F56" stroke-width="3.5"/>
      <path d="M -196 120 C -100 150 100 150 196 120" fill="none" stroke="#288F56" stroke-width="4" opacity="0.4"/>
      <path d="M -180 20 C -90 50 90 50 180 20" fill="none" stroke="#288F56" stroke-width="4" opacity="0.4"/>
      <ellipse cx="-90" cy="-30" rx="60" ry="24" transform="rotate(-20 -90 -30)" fill="#FFFFFF" opacity="0.6"/>
      <circle cx="-140" cy="80" r="14" fill="#FFFFFF" opacity="0.5"/>
      <circle cx="120" cy="40" r="10" fill="#FFFFFF" opacity="0.5"/>
      <g transform="translate(0 -180) rotate(-6)">
        <rect x="-250" y="-60" width="500" height="120" rx="30" fill="none" stroke="#5B6478" stroke-width="16"/>
        <g stroke="#9AA5B8" stroke-width="7" stroke-linecap="round">
          <path d="M -180 -58 V 58 M -110 -58 V 58 M -40 -58 V 58 M 30 -58 V 58 M 100 -58 V 58 M 170 -58 V 58"/>
          <path d="M -248 -20 H 248 M -248 20 H 248"/>
        </g>
        <rect x="-250" y="-60" width="500" height="120" rx="30" fill="none" stroke="#9AA5B8" stroke-width="6"/>
        <rect x="-320" y="-20" width="80" height="40" rx="20" fill="#FF9F1C" stroke="#A66712" stroke-width="3.5"/>
        <rect x="240" y="-20" width="80" height="40" rx="20" fill="#FF9F1C" stroke="#A66712" stroke-width="3.5"/>
      </g>
