#pragma once
// Classes and their settable properties by name, so that a stored scene description can
// create components and apply settings without knowing the classes. Each layer registers
// its own classes (platform, text, effects) at start-up.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/coordinates.h"
#include "platform/picture.h"
#include "platform/property_value.h"

namespace platform {

class TApplication;

// What a property setter may ask of the loader that calls it.
class TLoadContext {
 public:
  virtual ~TLoadContext() = default;
  // Any component of the description by name; null when there is none.
  virtual TComponent* FindComponent(const std::string& name) = 0;
  // A decoded embedded picture, shared between the properties that name it.
  virtual std::shared_ptr<const TPicture> Picture(const std::string& resourceName) = 0;
  // An event handler of the form by name (a TNotifyEvent, TGLProgressEvent ... in a
  // std::any); null when the form has none of that name.
  virtual const std::any* FindHandler(const std::string& name) = 0;
  // Raises a load error naming the file, line and property being set.
  [[noreturn]] virtual void Fail(const std::string& message) = 0;

  // The readers of property_value.h, failing at the property being set.
  double AsFloat(const TPropertyValue& v);
  int AsInteger(const TPropertyValue& v);
  // A whole number that sizes an allocation, a loop or a layout: refused outside
  // [lowest, highest], the setting's stated limits.
  int AsInteger(const TPropertyValue& v, int lowest, int highest);
  bool AsBoolean(const TPropertyValue& v);
  const std::string& AsString(const TPropertyValue& v);
  const std::string& AsIdentifier(const TPropertyValue& v);
  TVector AsVector(const TPropertyValue& v, int components);  // tuple of 3 or 4 numbers
  // An identifier that must be one of `names`; answers its index.
  int AsEnum(const TPropertyValue& v, std::initializer_list<std::string_view> names);
  // An event property's handler, of event type E.
  template <class E>
  E AsHandler(const TPropertyValue& v) {
    const std::any* handler = FindHandler(AsIdentifier(v));
    if (!handler) Fail("the form has no handler named " + v.text);
    const E* typed = std::any_cast<E>(handler);
    if (!typed) Fail("handler " + v.text + " does not fit this event");
    return *typed;
  }
  // A component reference of class T (or derived).
  template <class T>
  T* AsComponent(const TPropertyValue& v) {
    TComponent* c = FindComponent(AsIdentifier(v));
    if (!c) Fail("no component named " + v.text);
    T* t = dynamic_cast<T*>(c);
    if (!t) Fail(v.text + " is a " + c->ClassName() + ", not the kind of component wanted");
    return t;
  }
};

// What a factory may need to build a component.
struct TCreateContext {
  TApplication& app;
};

using TComponentFactory = std::function<std::unique_ptr<TComponent>(TCreateContext&)>;
using TPropertySetter =
    std::function<void(TComponent& target, const TPropertyValue& value, TLoadContext& ctx)>;

class TClassRegistry {
 public:
  static TClassRegistry& Instance();

  // `parent` names the registered class whose properties this one inherits ("" for none).
  void RegisterClass(const std::string& name, const std::string& parent,
                     TComponentFactory factory);
  // `path` may be dotted ("Material.Texture.ImageGamma").
  void RegisterProperty(const std::string& className, const std::string& path,
                        TPropertySetter setter);

  bool HasClass(const std::string& name) const;
  std::unique_ptr<TComponent> Create(const std::string& className, TCreateContext& ctx) const;
  // The setter for a property of the class or one of its ancestors; null when none.
  const TPropertySetter* FindProperty(const std::string& className,
                                      const std::string& path) const;

  // Typed helpers for the common case of a member setter.
  template <class T, class F>
  void Property(const std::string& className, const std::string& path, F&& apply) {
    RegisterProperty(className, path,
                     [apply = std::forward<F>(apply)](TComponent& target,
                                                      const TPropertyValue& value,
                                                      TLoadContext& ctx) {
                       apply(dynamic_cast<T&>(target), value, ctx);
                     });
  }

 private:
  struct ClassInfo {
    std::string parent;
    TComponentFactory factory;
    std::map<std::string, TPropertySetter> properties;
  };
  std::map<std::string, ClassInfo> classes_;
};

// The platform's own classes (timer, frame clock, scene objects, camera, viewer ...).
void RegisterPlatformClasses(TClassRegistry& registry);

}  // namespace platform
