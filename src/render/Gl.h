#pragma once
// The one place that picks the GL header: the batcher sticks to the GL ES 2 /
// WebGL 1 feature set, so the same code serves desktop, web and phones.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
