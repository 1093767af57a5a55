/*
 * Registers the platform, text and effects classes before a test body runs, then turns scene text
 * into components on the fixture's form or into the message of the load error.
 */
#include "load_fixture.h"

#include "effects/register_effect_classes.h"
#include "scene/scene_loader.h"
#include "text/register_text_classes.h"

namespace scenetest {

void RegisterAllClasses() {
  platform::TClassRegistry& registry = platform::TClassRegistry::Instance();
  platform::RegisterPlatformClasses(registry);
  text::RegisterTextClasses(registry);
  effects::RegisterEffectClasses(registry);
}

LoadFixture::LoadFixture() {
  RegisterAllClasses();
}

void LoadFixture::Load(std::string_view text) {
  scene::LoadForm(form, text, "test.scene", handlers, ctx);
}

std::string LoadFixture::LoadError(std::string_view text) {
  try {
    // Other exception types pass through and fail the test.
    Load(text);
  } catch (const scene::SceneLoadError& e) {
    return e.what();
  }
  return "";
}

}  // namespace scenetest
