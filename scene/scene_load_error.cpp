/*
 * Builds the exception for a scene error, joining its parts into the text what() returns and
 * keeping each part for the accessors.
 */
#include "scene/scene_load_error.h"

namespace scene {
namespace {

std::string Compose(const std::string& fileName, int line, const std::string& where,
                    const std::string& what) {
  std::string message = fileName + ":" + std::to_string(line) + ": ";
  if (!where.empty()) message += where + ": ";
  return message + what;
}

}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved into the
// members.
SceneLoadError::SceneLoadError(std::string fileName, int line, std::string where, std::string what)
    : std::runtime_error(Compose(fileName, line, where, what)),
      fileName_(std::move(fileName)),
      line_(line),
      where_(std::move(where)),
      what_(std::move(what)) {}

}  // namespace scene
