#pragma once
// An offscreen viewer: renders part of a scene into an image of its own size (a framebuffer
// object in the current context) and copies that image into a material texture.

#include "platform/component.h"
#include "platform/gl_handles.h"
#include "platform/scene_buffer.h"

namespace platform {

class TGLCamera;
class TGLBaseSceneObject;
class TGLTexture;

class TGLMemoryViewer : public TComponent {
 public:
  INTRO_COMPONENT_CLASS(TGLMemoryViewer)
  explicit TGLMemoryViewer(std::string name = {});

  TGLCamera* Camera = nullptr;
  TGLViewerBuffer& Buffer() { return buffer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The image is made again at the next render when its size changed.
  void SetSize(int width, int height);

  // Renders `root`'s subtree, as Camera sees it in its scene, into the image. Throws
  // std::runtime_error("Failed to create RenderingContext.") when no image can be made.
  void Render(TGLBaseSceneObject& root);
  // Copies the whole image into the texture (which takes the image's size).
  void CopyToTexture(TGLTexture& texture, TGLStateCache& states);

 private:
  void EnsureTarget();

  TGLViewerBuffer buffer_;
  int width_ = 256;
  int height_ = 256;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  TGLFramebufferHandle framebuffer_;
  TGLRenderbufferHandle colour_;
  TGLRenderbufferHandle depth_;
};

}  // namespace platform
