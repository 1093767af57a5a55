// Windows only: elsewhere the GL library exports every entry point (platform/gl.h).
#ifdef _WIN32
#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/gl.h"

// Each name below is the macro of platform/gl.h, so it reads as the qualified pointer.
#define PLATFORM_GL_DEFINE(type, name) type name = nullptr;
PLATFORM_GL_ENTRY_POINTS(PLATFORM_GL_DEFINE)
PLATFORM_GL_OPTIONAL_ENTRY_POINTS(PLATFORM_GL_DEFINE)
#undef PLATFORM_GL_DEFINE

namespace platform {

void LoadGLEntryPoints() {
#define PLATFORM_GL_LOAD(type, name)                           \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
  if (!name) throw std::runtime_error("the OpenGL driver has no " #name);
  PLATFORM_GL_ENTRY_POINTS(PLATFORM_GL_LOAD)
#undef PLATFORM_GL_LOAD
#define PLATFORM_GL_LOAD_OPTIONAL(type, name) \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));
  PLATFORM_GL_OPTIONAL_ENTRY_POINTS(PLATFORM_GL_LOAD_OPTIONAL)
#undef PLATFORM_GL_LOAD_OPTIONAL
}

}  // namespace platform

#endif  // _WIN32
