/*
 * Reads property values for setters and keeps the table through which a class name leads to its
 * factory and setters. The readers all pass through one wrapper, so a value of the wrong kind ends
 * in the load context's Fail. Registration fills a map of classes; creation and property lookup
 * only read it, so a class has to be registered before either can find it.
 */
#include "platform/class_registry.h"

#include <limits>

namespace platform {

namespace {

// Raises a value reader's complaint as a load error at the property being set.
template <class Read>
auto Checked(TLoadContext& ctx, Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const TValueError& e) {
    ctx.Fail(e.what());
  }
  __builtin_unreachable();  // Fail raises; the virtual call hides that from the compiler
}

}  // namespace

double TLoadContext::AsFloat(const TPropertyValue& v) {
  return Checked(*this, [&] { return FloatValue(v); });
}

int TLoadContext::AsInteger(const TPropertyValue& v) {
  return AsInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int TLoadContext::AsInteger(const TPropertyValue& v, int lowest, int highest) {
  return Checked(*this, [&] { return IntegerValue(v, lowest, highest); });
}

bool TLoadContext::AsBoolean(const TPropertyValue& v) {
  return Checked(*this, [&] { return BooleanValue(v); });
}

const std::string& TLoadContext::AsString(const TPropertyValue& v) {
  // The lambda spells out its reference return type; without it the string would be copied and the
  // caller left with a reference to a dead temporary.
  return Checked(*this, [&]() -> const std::string& { return StringValue(v); });
}

const std::string& TLoadContext::AsIdentifier(const TPropertyValue& v) {
  return Checked(*this, [&]() -> const std::string& { return IdentifierValue(v); });
}

TVector TLoadContext::AsVector(const TPropertyValue& v, int components) {
  return Checked(*this, [&] { return VectorValue(v, components); });
}

int TLoadContext::AsEnum(const TPropertyValue& v, std::initializer_list<std::string_view> names) {
  const std::string& id = AsIdentifier(v);
  int index = 0;
  std::string known;
  for (std::string_view n : names) {
    if (n == id) return index;
    // The index also decides the comma: none before the first name, so two names read "cmASAP,
    // cmIdle".
    known += (index ? ", " : "") + std::string(n);
    ++index;
  }
  Fail("unknown value " + id + " (one of: " + known + ")");
  __builtin_unreachable();  // Fail raises; the virtual call hides that from the compiler
}

TClassRegistry& TClassRegistry::Instance() {
  // Built on the first call, so registration works however early it runs.
  static TClassRegistry registry;
  return registry;
}

void TClassRegistry::RegisterClass(const std::string& name, const std::string& parent,
                                   TComponentFactory factory) {
  // Creates the entry or reuses it, so properties registered earlier under this name are kept.
  ClassInfo& info = classes_[name];
  info.parent = parent;
  info.factory = std::move(factory);
}

void TClassRegistry::RegisterProperty(const std::string& className, const std::string& path,
                                      TPropertySetter setter) {
  classes_[className].properties[path] = std::move(setter);
}

bool TClassRegistry::HasClass(const std::string& name) const {
  auto it = classes_.find(name);
  // An entry made only by RegisterProperty has no factory and does not count as a class.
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
  // Climbs from the class to its ancestors, so a class's own setter hides an inherited one for the
  // same path. An empty parent name ends the climb.
  for (std::string name = className; !name.empty();) {
    auto it = classes_.find(name);
    if (it == classes_.end()) return nullptr;
    auto prop = it->second.properties.find(path);
    if (prop != it->second.properties.end()) return &prop->second;
    name = it->second.parent;
  }
  return nullptr;
}

}  // namespace platform
