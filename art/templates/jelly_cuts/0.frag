<!-- Jelly cuts of stage 0. -->

