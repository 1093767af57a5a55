#pragma once
// The one way to include OpenGL: 1.x immediate mode and display lists, GLU, and the few
// later entry points (framebuffer objects) that the offscreen viewer needs.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
