    <radialGradient id="body" cx="0.36" cy="0.28" r="0.85">
      <stop offset="0" stop-color="@LIGHT@"/>
      <stop offset="0.55" stop-color="@FILL@"/>
      <stop offset="1" stop-color="@DARK@"/>
    </radialGradient>
    <filter id="blur" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="14"/></filter>
    <filter id="soft" x="-30%" y="-200%" width="160%" height="500%"><feGaussianBlur stdDeviation="18"/></filter>
