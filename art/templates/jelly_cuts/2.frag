<!-- Jelly cuts of stage 2. -->
<path d="M -237.6 -520 V 520 M 0.0 -520 V 520 M 237.6 -520 V 520"/>
