#pragma once
// The OpenGL declarations the renderer draws with: libepoxy's loader on desktops, the OpenGL ES
// 3.0 headers in the browser (WebGL 2, whose functions the page's runtime provides).

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
