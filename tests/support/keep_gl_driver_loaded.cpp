// Mesa's software driver keeps a few buffers for feedback mode past the end of a context. When
// the last context goes, SDL unloads the driver, and the leak checker can then no longer name
// the library those buffers came from, so its suppressions miss them. Holding the GL library
// for the whole run keeps the driver loaded and its allocations attributable.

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
