#pragma once
// Reads the text of a scene description into its document form. Only the shape is checked
// here (objects closed by end, values well formed); classes and properties are the
// loader's business.

#include <string_view>

#include "scene/scene_document.h"

namespace scene {

// Throws SceneLoadError naming `fileName`, the line and the setting at fault.
TSceneDocument ParseScene(std::string_view text, std::string_view fileName);

}  // namespace scene
