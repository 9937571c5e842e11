      <!-- Round badge of radius 120 in the "lip" colour, on a cream ring. -->
      <defs>
        <radialGradient id="badge_face" cx="0.35" cy="0.3" r="0.85">
          <stop offset="0" stop-color="@LIP_LIGHT@"/>
          <stop offset="0.6" stop-color="@LIP@"/>
        </radialGradient>
      </defs>
      <circle cy="14" r="120" fill="#3D3354" opacity="0.12"/>
      <circle r="120" fill="#FFF6E8"/>
      <circle cy="6" r="96" fill="@LIP_DARK@"/>
      <circle r="96" fill="url(#badge_face)" stroke="@LIP_DARK@" stroke-width="3.5"/>
      <ellipse cx="-38" cy="-50" rx="34" ry="18" transform="rotate(-35 -38 -50)" fill="#FFFFFF" opacity="0.5"/>
