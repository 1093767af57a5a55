// Mesa's software driver keeps a few buffers for feedback mode past the end of a context. When
// the last context goes, SDL unloads the driver: the buffers are then unreachable, and the leak
// checker's fast unwinder, stopping at the first frame of the driver (built without frame
// pointers), can name no library for them, so its suppressions miss them on some processors.
// Holding the GL library for the whole run keeps the buffers reachable, so they are no leak at
// all. Every test program links this (tests/CMakeLists.txt); the slow unwinder, which would let
// the suppressions name the driver instead, makes the GL tests many times slower.

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// An environment rather than a static: listing the tests must not start the video system.
class TKeepGLDriverLoaded final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};

[[maybe_unused]] ::testing::Environment* const keepGLDriverLoaded =
    ::testing::AddGlobalTestEnvironment(new TKeepGLDriverLoaded);

}  // namespace
