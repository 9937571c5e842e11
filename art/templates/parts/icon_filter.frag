    <!-- White icons: a soft ink drop shadow below and a faint shade on the
         bottom-right inner edge, so they read on any button colour. -->
    <filter id="icon_shade" x="-30%" y="-30%" width="160%" height="170%" color-interpolation-filters="sRGB">
      <feGaussianBlur in="SourceAlpha" stdDeviation="3" result="blur"/>
      <feOffset in="blur" dy="4" result="drop"/>
      <feFlood flood-color="#3D3354" flood-opacity="0.3"/>
      <feComposite in2="drop" operator="in" result="shadow"/>
      <feOffset in="SourceAlpha" dx="-5" dy="-5" result="shifted"/>
      <feComposite in="SourceAlpha" in2="shifted" operator="out" result="edge"/>
      <feGaussianBlur in="edge" stdDeviation="2.5" result="soft_edge"/>
      <feFlood flood-color="#3D3354" flood-opacity="0.22"/>
      <feComposite in2="soft_edge" operator="in"/>
      <feComposite in2="SourceAlpha" operator="in" result="shade"/>
      <feMerge>
        <feMergeNode in="shadow"/>
        <feMergeNode in="SourceGraphic"/>
        <feMergeNode in="shade"/>
      </feMerge>
    </filter>
