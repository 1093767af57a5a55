/*
 * Runs the GL handle wrappers against real offscreen contexts and asks GL itself, through the glIs
 * calls, whether an object still exists. A typed fixture puts texture, list, framebuffer and
 * renderbuffer handles through the same ownership checks, with a small kind struct supplying how
 * each is allocated, bound and looked up. Separate tests cover a handle whose making and deleting
 * are callbacks, and a material texture that follows its picture into a new context. Each test
 * keeps a context alive while it calls GL, and ends one early where its loss is the point.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/gl_handles.h"
#include "platform/offscreen_context.h"
#include "platform/texture.h"

namespace {

using platform::TGLOffscreenContext;

// The handles are declared outside the block so that they outlive the first context. They must
// notice its end by themselves, since nothing here tells them of it.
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
  // Without this bind glIsTexture would be false from the start, and the last check would pass
  // even if nothing were deleted.
  glBindTexture(GL_TEXTURE_2D, name);
  glBindTexture(GL_TEXTURE_2D, 0);
  platform::TGLTextureHandle b(std::move(a));
  EXPECT_EQ(a.Handle(), 0u);
  EXPECT_EQ(b.Handle(), name);
  b.DestroyHandle();
  EXPECT_FALSE(glIsTexture(name));
}

// Each kind of handle, with what makes a fresh name an object (most kinds only become one
// when first bound; deleting a bound object unbinds it) and how GL tells that a name is one.
// Lists come in a block of three, so that deleting fewer than were made shows.
struct TTextureKind {
  using Handle = platform::TGLTextureHandle;
  static void Allocate(Handle& h) { h.AllocateHandle(); }
  static void Bind(GLuint name) { glBindTexture(GL_TEXTURE_2D, name); }
  static bool Exists(GLuint name) { return glIsTexture(name); }
};
struct TListKind {
  using Handle = platform::TGLListHandle;
  static void Allocate(Handle& h) { h.AllocateHandle(3); }
  // Nothing to bind: glGenLists makes empty lists that exist at once.
  static void Bind(GLuint) {}
  // Looks at both ends of the block. With base 5 the lists are 5, 6 and 7; deleting only the first
  // leaves 7, and the block still counts as existing.
  static bool Exists(GLuint base) { return glIsList(base) || glIsList(base + 2); }
};
struct TFramebufferKind {
  using Handle = platform::TGLFramebufferHandle;
  static void Allocate(Handle& h) { h.AllocateHandle(); }
  static void Bind(GLuint name) { glBindFramebuffer(GL_FRAMEBUFFER, name); }
  static bool Exists(GLuint name) { return glIsFramebuffer(name); }
};
struct TRenderbufferKind {
  using Handle = platform::TGLRenderbufferHandle;
  static void Allocate(Handle& h) { h.AllocateHandle(); }
  static void Bind(GLuint name) { glBindRenderbuffer(GL_RENDERBUFFER, name); }
  static bool Exists(GLuint name) { return glIsRenderbuffer(name); }
};

template <class Kind>
class GLHandleKinds : public ::testing::Test {
 protected:
  using Handle = typename Kind::Handle;
  // A handle holding a fresh name, made an object.
  static GLuint Make(Handle& handle) {
    // The name is returned as a plain number, so a test can still ask GL about the object after
    // the handle has dropped or passed on its own copy.
    Kind::Allocate(handle);
    const GLuint name = handle.Handle();
    Kind::Bind(name);
    return name;
  }
};
using TKinds = ::testing::Types<TTextureKind, TListKind, TFramebufferKind, TRenderbufferKind>;
TYPED_TEST_SUITE(GLHandleKinds, TKinds);

TYPED_TEST(GLHandleKinds, DestroyAndTheEndOfTheHandleDeleteTheObject) {
  TGLOffscreenContext context(16, 16);
  typename TestFixture::Handle handle;
  const GLuint destroyed = TestFixture::Make(handle);
  ASSERT_NE(destroyed, 0u);
  EXPECT_TRUE(TypeParam::Exists(destroyed));
  handle.DestroyHandle();
  EXPECT_EQ(handle.Handle(), 0u);
  EXPECT_FALSE(TypeParam::Exists(destroyed));

  // Kept outside the block, because the name is needed after the handle's destructor has run.
  GLuint ended = 0;
  {
    typename TestFixture::Handle scoped;
    ended = TestFixture::Make(scoped);
    EXPECT_TRUE(TypeParam::Exists(ended));
  }
  EXPECT_FALSE(TypeParam::Exists(ended));
}

// Allocating into a handle that already holds an object must delete that object, or it would leak.
// The last two checks can both hold only when the two names differ.
TYPED_TEST(GLHandleKinds, AllocatingAgainReplacesTheHeldObject) {
  TGLOffscreenContext context(16, 16);
  typename TestFixture::Handle handle;
  const GLuint first = TestFixture::Make(handle);
  const GLuint second = TestFixture::Make(handle);
  EXPECT_EQ(handle.Handle(), second);
  EXPECT_FALSE(TypeParam::Exists(first));
  EXPECT_TRUE(TypeParam::Exists(second));
}

TYPED_TEST(GLHandleKinds, MovingHandsOverTheObjectAndAssigningOverOneDeletesIt) {
  TGLOffscreenContext context(16, 16);
  typename TestFixture::Handle a;
  typename TestFixture::Handle b;
  const GLuint kept = TestFixture::Make(a);
  const GLuint overwritten = TestFixture::Make(b);
  // Two things happen here: b's own object is deleted, and a's name moves over, leaving a at zero.
  // If a kept the name, both handles would later delete the same object.
  b = std::move(a);
  EXPECT_EQ(a.Handle(), 0u);
  EXPECT_EQ(b.Handle(), kept);
  EXPECT_FALSE(TypeParam::Exists(overwritten));
  EXPECT_TRUE(TypeParam::Exists(kept));

  typename TestFixture::Handle c(std::move(b));
  EXPECT_EQ(b.Handle(), 0u);
  EXPECT_EQ(c.Handle(), kept);
  a.DestroyHandle();  // an emptied handle owns nothing any more
  b.DestroyHandle();
  EXPECT_TRUE(TypeParam::Exists(kept));
  c.DestroyHandle();
  EXPECT_FALSE(TypeParam::Exists(kept));
}

// The handle is declared before both contexts, so its destructor also runs when the second one is
// already gone.
TYPED_TEST(GLHandleKinds, ReadZeroOnceTheirContextIsGoneAndAreMadeAgainInTheNext) {
  typename TestFixture::Handle handle;
  {
    TGLOffscreenContext context(16, 16);
    ASSERT_NE(TestFixture::Make(handle), 0u);
  }
  EXPECT_EQ(handle.Handle(), 0u);
  TGLOffscreenContext again(16, 16);
  EXPECT_EQ(handle.Handle(), 0u);  // a new context does not revive the old name
  const GLuint remade = TestFixture::Make(handle);
  EXPECT_NE(remade, 0u);
  EXPECT_TRUE(TypeParam::Exists(remade));
}

TEST(GLHandles, VirtualHandleDelegatesMakingAndDeleting) {
  TGLOffscreenContext context(64, 64);
  GLuint destroyed = 0;
  {
    platform::TGLVirtualHandle handle;
    // 42 is an arbitrary number that no GL call made, which shows that the handle passes on
    // whatever its callback returns.
    handle.OnAllocate = [] { return GLuint{42}; };
    // Captures by reference, so the variable has to outlive the handle: the callback first runs in
    // the handle's destructor, at the end of the block.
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
  // 2 * 2 pixels of 4 bytes make the 16 bytes, all at full value.
  picture->Pixels.assign(16, 255);
  platform::TGLTexture texture;
  // No context exists yet, so the picture is only set here; the GL texture is made when Handle is
  // asked for inside one.
  texture.SetImage(picture);
  texture.SetDisabled(false);
  {
    TGLOffscreenContext context(16, 16);
    EXPECT_NE(texture.Handle(), 0u);
  }
  TGLOffscreenContext context(16, 16);
  // Not compared with the earlier name, since a new context may hand out the same number again.
  // That glIsTexture accepts it, with no bind in this test, shows that Handle made a real texture
  // and not just a name.
  const GLuint rebuilt = texture.Handle();
  EXPECT_NE(rebuilt, 0u);
  EXPECT_TRUE(glIsTexture(rebuilt));
}

}  // namespace
