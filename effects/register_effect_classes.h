#pragma once

#include "platform/class_registry.h"

namespace effects {

// The particle, fire, blur and behaviour classes with the settings a scene description
// gives them, and the behaviour and effect items its lists may hold.
void RegisterEffectClasses(platform::TClassRegistry& registry);

}  // namespace effects
