#pragma once
// Builds a form from a scene description: every component created through the class
// registry, scene objects placed in their world or under their parent in file order,
// settings applied in file order, behaviour and effect lists read from their records, and
// finally Loaded() on every component and item so links kept by name can bind.

#include <any>
#include <map>
#include <string>
#include <string_view>

#include "platform/class_registry.h"
#include "platform/form.h"
#include "scene/scene_load_error.h"

namespace scene {

// `handlers` maps the form's handler names to the events they stand for (a TNotifyEvent,
// TGLProgressEvent, TKeyPressEvent ... in a std::any). Throws SceneLoadError
// ("file:line: Component.Property: what is wrong"); the form is left untouched then.
void LoadForm(platform::TForm& form, std::string_view text, std::string_view fileName,
              const std::map<std::string, std::any>& handlers, platform::TCreateContext& ctx);

// The description embedded under `resourceName`; errors name it "<resourceName>.scene".
void LoadFormResource(platform::TForm& form, std::string_view resourceName,
                      const std::map<std::string, std::any>& handlers,
                      platform::TCreateContext& ctx);

}  // namespace scene
