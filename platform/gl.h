#pragma once
// The one way to include OpenGL: 1.1 immediate mode and display lists, GLU, and the few
// later entry points (framebuffer objects, occlusion queries, multitexture, fences) some
// parts use.
//
// Only 1.1 is exported by every system's GL library: Windows' opengl32 has nothing later, so
// there the later ones are fetched from the driver when a context is made (LoadGLEntryPoints)
// and called through pointers under their usual names. Elsewhere the GL library exports them
// and they are called directly.

#ifdef _WIN32
// Windows' GL headers want windows.h only for these three words; without it its macros
// (GetCurrentTime, PostMessage, RegisterClass) stay out of every file that draws.
#ifndef APIENTRY
#define APIENTRY __stdcall
#endif
#ifndef WINGDIAPI
#define WINGDIAPI __declspec(dllimport)
#endif
#ifndef CALLBACK
#define CALLBACK __stdcall
#endif
#ifndef GLAPIENTRY
#define GLAPIENTRY APIENTRY
#endif
#endif

#ifndef _WIN32
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

namespace platform {

// What gluTessCallback takes: Windows' GLU names no type for it.
#ifdef _WIN32
using TGLUCallback = void(CALLBACK*)();
#else
using TGLUCallback = _GLUfuncptr;
#endif

// Called by OnContextCreated(). On Windows, fetches the entry points below from the current
// context's driver, and throws std::runtime_error naming the first one the driver lacks.
#ifdef _WIN32
void LoadGLEntryPoints();
#else
inline void LoadGLEntryPoints() {}
#endif

}  // namespace platform

#ifdef _WIN32
namespace platform {

// X(pointer type, name) for each entry point beyond 1.1.
#define PLATFORM_GL_ENTRY_POINTS(X)                              \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                 \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)           \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                 \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)       \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)   \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)               \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)         \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)               \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)         \
  X(PFNGLGENQUERIESPROC, glGenQueries)                           \
  X(PFNGLDELETEQUERIESPROC, glDeleteQueries)                     \
  X(PFNGLBEGINQUERYPROC, glBeginQuery)                           \
  X(PFNGLENDQUERYPROC, glEndQuery)                               \
  X(PFNGLGETQUERYOBJECTUIVPROC, glGetQueryObjectuiv)

// Those a driver may lack without the program failing: null there (see GLHasFences).
#define PLATFORM_GL_OPTIONAL_ENTRY_POINTS(X)   \
  X(PFNGLFENCESYNCPROC, glFenceSync)           \
  X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync) \
  X(PFNGLDELETESYNCPROC, glDeleteSync)

namespace gl_entry {
#define PLATFORM_GL_DECLARE(type, name) extern type name;
PLATFORM_GL_ENTRY_POINTS(PLATFORM_GL_DECLARE)
PLATFORM_GL_OPTIONAL_ENTRY_POINTS(PLATFORM_GL_DECLARE)
#undef PLATFORM_GL_DECLARE
}  // namespace gl_entry

// Fences came with GL 3.2, later than the rest: a driver before it shows each frame once drawn.
inline bool GLHasFences() {
  return gl_entry::glFenceSync && gl_entry::glClientWaitSync && gl_entry::glDeleteSync;
}

}  // namespace platform

#define glActiveTexture ::platform::gl_entry::glActiveTexture
#define glGenFramebuffers ::platform::gl_entry::glGenFramebuffers
#define glDeleteFramebuffers ::platform::gl_entry::glDeleteFramebuffers
#define glBindFramebuffer ::platform::gl_entry::glBindFramebuffer
#define glFramebufferRenderbuffer ::platform::gl_entry::glFramebufferRenderbuffer
#define glFramebufferTexture2D ::platform::gl_entry::glFramebufferTexture2D
#define glCheckFramebufferStatus ::platform::gl_entry::glCheckFramebufferStatus
#define glGenRenderbuffers ::platform::gl_entry::glGenRenderbuffers
#define glDeleteRenderbuffers ::platform::gl_entry::glDeleteRenderbuffers
#define glBindRenderbuffer ::platform::gl_entry::glBindRenderbuffer
#define glRenderbufferStorage ::platform::gl_entry::glRenderbufferStorage
#define glGenQueries ::platform::gl_entry::glGenQueries
#define glDeleteQueries ::platform::gl_entry::glDeleteQueries
#define glBeginQuery ::platform::gl_entry::glBeginQuery
#define glEndQuery ::platform::gl_entry::glEndQuery
#define glGetQueryObjectuiv ::platform::gl_entry::glGetQueryObjectuiv
#define glFenceSync ::platform::gl_entry::glFenceSync
#define glClientWaitSync ::platform::gl_entry::glClientWaitSync
#define glDeleteSync ::platform::gl_entry::glDeleteSync
#else
namespace platform {
// The GL library exports fences; a driver without them answers a fence of 0.
inline constexpr bool GLHasFences() {
  return true;
}
}  // namespace platform
#endif
