/*
 * Fills the shared class registry with the platform, text and effects classes; the function-local
 * static keeps repeated calls, one per fuzz input, from registering them again.
 */
#include "all_classes.h"

#include "effects/register_effect_classes.h"
#include "platform/class_registry.h"
#include "text/register_text_classes.h"

namespace fuzz {

void RegisterAllClassesOnce() {
  static const bool registered = [] {
    platform::TClassRegistry& registry = platform::TClassRegistry::Instance();
    platform::RegisterPlatformClasses(registry);
    text::RegisterTextClasses(registry);
    effects::RegisterEffectClasses(registry);
    return true;
  }();
  (void)registered;
}

}  // namespace fuzz
