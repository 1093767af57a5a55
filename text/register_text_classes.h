#pragma once

#include "platform/class_registry.h"

namespace text {

// The bitmap font, the HUD text and sprite, and the 3D text, with the properties a scene
// description sets on them.
void RegisterTextClasses(platform::TClassRegistry& registry);

}  // namespace text
