#pragma once
// A scene description as read from its text, before anything is created: objects with
// their settings and children, and behaviour/effect lists as records of labelled values.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/class_registry.h"

namespace scene {

// One labelled value of a stored behaviour or effect record.
struct TRecordField {
  std::string label;
  platform::TPropertyValue value;  // an integer, float, string or boolean
  int line = 0;
};

// One behaviour or effect: its class and its record, fields in the record's own order.
struct TItemNode {
  std::string className;
  int line = 0;
  int endLine = 0;  // the closing brace, where a missing field is reported
  std::vector<TRecordField> fields;
};

struct TPropertyNode {
  std::string path;  // dotted for sub-objects: "Material.Texture.ImageGamma"
  int line = 0;
  bool isList = false;
  platform::TPropertyValue value;  // when not a list
  std::vector<TItemNode> items;    // when a list
  // Where the whole setting stands in the text (from its name to the end of its value),
  // so a check can compare it with what the program would write.
  std::size_t sourceBegin = 0;
  std::size_t sourceEnd = 0;
};

struct TObjectNode {
  std::string name;
  std::string className;
  int line = 0;
  std::vector<TPropertyNode> properties;  // in file order
  std::vector<TObjectNode> children;      // in file order
};

struct TSceneDocument {
  std::vector<TObjectNode> objects;
};

}  // namespace scene
