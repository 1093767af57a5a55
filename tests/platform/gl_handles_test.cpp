/*
 * Follows GL object names through the loss of their context, a move, and destruction. The handles
 * are declared outside the context's block wherever loss is tested, so they outlive it and can be
 * asked again afterwards. Plain handles need an AllocateHandle call in each new context, while the
 * material texture builds its name when asked for it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/gl_handles.h"
#include "platform/offscreen_context.h"
#include "platform/texture.h"

namespace {

using platform::TGLOffscreenContext;

TEST(GLHandles, ReadZeroOnceTheirContextIsGoneAndRebuildInTheNext) {
  platform::TGLTextureHandle texture;
  platform::TGLListHandle lists;
  {
    TGLOffscreenContext context(64, 64);
    texture.AllocateHandle();
    lists.AllocateHandle(4);
    EXPECT_NE(texture.Handle(), 0u);
    EXPECT_NE(lists.Handle(), 0u);
    glBindTexture(GL_TEXTURE_2D, texture.Handle());  // a name becomes a texture when bound
    EXPECT_TRUE(glIsTexture(texture.Handle()));
  }
  EXPECT_EQ(texture.Handle(), 0u);
  EXPECT_EQ(lists.Handle(), 0u);
  TGLOffscreenContext again(64, 64);
  EXPECT_EQ(texture.Handle(), 0u);  // a new context does not revive the old name
  texture.AllocateHandle();
  EXPECT_NE(texture.Handle(), 0u);
}

TEST(GLHandles, MovingHandsOverTheNameAndDestroyDeletesIt) {
  TGLOffscreenContext context(64, 64);
  platform::TGLTextureHandle a;
  a.AllocateHandle();
  const GLuint name = a.Handle();
  // Without this bind the generated name would not yet be a texture, and the glIsTexture check at
  // the end would be false even if nothing had been deleted.
  glBindTexture(GL_TEXTURE_2D, name);
  glBindTexture(GL_TEXTURE_2D, 0);
  platform::TGLTextureHandle b(std::move(a));
  EXPECT_EQ(a.Handle(), 0u);
  EXPECT_EQ(b.Handle(), name);
  b.DestroyHandle();
  EXPECT_FALSE(glIsTexture(name));
}

TEST(GLHandles, VirtualHandleDelegatesMakingAndDeleting) {
  TGLOffscreenContext context(64, 64);
  // Declared outside the handle's block because OnDestroy writes to it when the handle goes out of
  // scope.
  GLuint destroyed = 0;
  {
    platform::TGLVirtualHandle handle;
    handle.OnAllocate = [] { return GLuint{42}; };
    handle.OnDestroy = [&](GLuint n) { destroyed = n; };
    handle.AllocateHandle();
    EXPECT_EQ(handle.Handle(), 42u);
  }
  EXPECT_EQ(destroyed, 42u);
}

TEST(GLHandles, AMaterialTextureIsRebuiltAfterContextLoss) {
  auto picture = std::make_shared<platform::TPicture>();
  picture->Width = 2;
  picture->Height = 2;
  // 2 x 2 pixels of 4 bytes each make 16 bytes.
  picture->Pixels.assign(16, 255);
  platform::TGLTexture texture;
  texture.SetImage(picture);
  texture.SetDisabled(false);
  {
    TGLOffscreenContext context(16, 16);
    EXPECT_NE(texture.Handle(), 0u);
  }
  TGLOffscreenContext context(16, 16);
  // The new context may hand out the same number as the lost one, so the test asks whether the
  // name is a live texture and does not compare it with the earlier name.
  const GLuint rebuilt = texture.Handle();
  EXPECT_NE(rebuilt, 0u);
  EXPECT_TRUE(glIsTexture(rebuilt));
}

}  // namespace
