<!-- Jelly cuts of stage 3. -->
<path d="M -237.6 -520 V 520 M 0.0 -520 V 520 M 237.6 -520 V 520 M -520 0.0 H 520"/>
