#include "particle_scene.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

#include <glm/glm.hpp>

namespace effectstest {

void KeepGLDriverLoaded() {
  static const bool pinned = [] {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
          const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
          if (name.find("_dri.so") != std::string_view::npos ||
              name.find("libgallium") != std::string_view::npos) {
            dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
          }
          return 0;
        },
        nullptr);
    return true;
  }();
  (void)pinned;
}

ParticleScene::ParticleScene() {
  KeepGLDriverLoaded();
  camera.SetFocalLength(25.4f);
  camera.SetDepthOfView(100.0f);
  target.Position().SetPoint(0.0f, 0.0f, -1.0f);
  camera.SetTargetObject(&target);
}

platform::TRenderContextInfo ParticleScene::PassContext() {
  platform::TRenderContextInfo rci;
  rci.viewPortWidth = kSize;
  rci.viewPortHeight = kSize;
  rci.renderDPI = buffer.RenderDPI;
  rci.cameraPosition = camera.AbsolutePosition();
  rci.cameraDirection =
      glm::normalize(glm::inverse(buffer.ViewMatrix()) * platform::TVector(0, 0, -1, 0));
  rci.GLStates = &buffer.States();
  rci.buffer = &buffer;
  rci.camera = &camera;
  rci.scene = &world;
  return rci;
}

}  // namespace effectstest
