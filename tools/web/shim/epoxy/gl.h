#pragma once
// In the browser the GL entry points are WebGL 2 bindings the runtime links
// directly; there is no loader to resolve them, so the renderer's loader
// header becomes the plain GLES 3.0 one.
#include <GLES3/gl3.h>
