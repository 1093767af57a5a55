/*
 * Checks values from a scene description and maps class and property names to the functions that
 * build and configure components. Property setters use the conversions, which leave through Fail
 * on a bad value, so code after a check can rely on it. The registry is one shared table:
 * registrations fill it, Create runs a class's factory, and FindProperty searches the class and
 * then its ancestors.
 */
#include "platform/class_registry.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/filer.h"

namespace platform {

namespace {

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

// Accepts whole numbers too, so 2 works where 2.0 is meant. The result stays a double, but its
// size is checked for the later narrowing to float.
double TLoadContext::AsFloat(const TPropertyValue& v) {
  if (v.kind != TPropertyValue::kInteger && v.kind != TPropertyValue::kFloat) {
    Fail("expected a number");
  }
  const double number =
      v.kind == TPropertyValue::kInteger ? static_cast<double>(v.integer) : v.number;
  if (!FitsSingle(number)) {
    Fail("the number " + Number(number) + " is too large for single precision (" +
         Number(std::numeric_limits<float>::max()) + " at most)");
  }
  return number;
}

int TLoadContext::AsInteger(const TPropertyValue& v) {
  return AsInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int TLoadContext::AsInteger(const TPropertyValue& v, int lowest, int highest) {
  if (v.kind != TPropertyValue::kInteger) Fail("expected a whole number");
  // The comparison happens in long long, before the cast, so an oversized value is refused instead
  // of wrapping.
  if (v.integer < lowest || v.integer > highest) {
    Fail("the number " + std::to_string(v.integer) + " is out of range (" +
         std::to_string(lowest) + " to " + std::to_string(highest) + ")");
  }
  return static_cast<int>(v.integer);
}

bool TLoadContext::AsBoolean(const TPropertyValue& v) {
  if (v.kind != TPropertyValue::kBoolean) Fail("expected True or False");
  return v.boolean;
}

const std::string& TLoadContext::AsString(const TPropertyValue& v) {
  if (v.kind != TPropertyValue::kString) Fail("expected a quoted string");
  return v.text;
}

const std::string& TLoadContext::AsIdentifier(const TPropertyValue& v) {
  if (v.kind != TPropertyValue::kIdentifier) Fail("expected a name");
  return v.text;
}

TVector TLoadContext::AsVector(const TPropertyValue& v, int components) {
  if (v.kind != TPropertyValue::kTuple || static_cast<int>(v.tuple.size()) != components) {
    Fail("expected " + std::to_string(components) + " numbers in parentheses");
  }
  // Starting from zero leaves the fourth component 0 when only three are asked for.
  TVector r(0.0f);
  for (int i = 0; i < components; ++i) {
    const double number = v.tuple[static_cast<std::size_t>(i)];
    if (!FitsSingle(number)) {
      Fail("the number " + Number(number) + " is too large for single precision (" +
           Number(std::numeric_limits<float>::max()) + " at most)");
    }
    r[i] = static_cast<float>(number);
  }
  return r;
}

// The answer is a position in the list, so callers must keep names in the order of their enum
// values: with cmASAP, cmIdle, cmManual, the identifier cmIdle gives 1. Matching is
// case-sensitive, and names passed over are collected for the error message.
int TLoadContext::AsEnum(const TPropertyValue& v, std::initializer_list<std::string_view> names) {
  const std::string& id = AsIdentifier(v);
  int index = 0;
  std::string known;
  for (std::string_view n : names) {
    if (n == id) return index;
    known += (index ? ", " : "") + std::string(n);
    ++index;
  }
  Fail("unknown value " + id + " (one of: " + known + ")");
  __builtin_unreachable();  // Fail raises; the virtual call hides that from the compiler
}

TClassRegistry& TClassRegistry::Instance() {
  // Built on first use, so registrations that run during static initialization find it ready.
  static TClassRegistry registry;
  return registry;
}

void TClassRegistry::RegisterClass(const std::string& name, const std::string& parent,
                                   TComponentFactory factory) {
  // Reuses an existing entry, so properties registered before the class are kept, while a second
  // registration replaces the parent and factory.
  ClassInfo& info = classes_[name];
  info.parent = parent;
  info.factory = std::move(factory);
}

void TClassRegistry::RegisterProperty(const std::string& className, const std::string& path,
                                      TPropertySetter setter) {
  // May create an entry that has no factory yet; HasClass and Create treat such a class as absent.
  classes_[className].properties[path] = std::move(setter);
}

bool TClassRegistry::HasClass(const std::string& name) const {
  auto it = classes_.find(name);
  return it != classes_.end() && it->second.factory;
}

std::unique_ptr<TComponent> TClassRegistry::Create(const std::string& className,
                                                   TCreateContext& ctx) const {
  auto it = classes_.find(className);
  if (it == classes_.end() || !it->second.factory) return nullptr;
  return it->second.factory(ctx);
}

const TPropertySetter* TClassRegistry::FindProperty(const std::string& className,
                                                    const std::string& path) const {
  // Climbs from the class through its parents, so a setter on a derived class hides an ancestor's
  // setter for the same path. The climb ends at an empty parent name or an unregistered class;
  // parents must therefore not form a loop.
  for (std::string name = className; !name.empty();) {
    auto it = classes_.find(name);
    if (it == classes_.end()) return nullptr;
    auto prop = it->second.properties.find(path);
    // Map entries stay in place as others are added, so this pointer survives later registrations.
    if (prop != it->second.properties.end()) return &prop->second;
    name = it->second.parent;
  }
  return nullptr;
}

}  // namespace platform
