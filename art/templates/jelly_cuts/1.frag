<!-- Jelly cuts of stage 1. -->
<path d="M 0.0 -520 V 520"/>
