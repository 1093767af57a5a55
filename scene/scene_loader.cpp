/*
 * Turns a parsed scene document into live components and hands them to the form only once
 * everything has succeeded. A loader object serves one call: it creates the whole tree, applies
 * the settings, runs the finishing calls and then moves the top-level components into the form,
 * and each pass relies on the one before. Property setters are given the same object, through
 * which they look up components, pictures and handlers or fail. The current line and place are
 * shared state, set before each step so that an error raised inside it points at the right text.
 */
#include "scene/scene_loader.h"

#include <memory>
#include <vector>

#include "platform/resources.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "scene/record_reader.h"
#include "scene/scene_parser.h"

namespace scene {
namespace {

using platform::TComponent;
using platform::TGLBaseSceneObject;
using platform::TPropertyValue;

class TLoader final : public platform::TLoadContext {
 public:
  TLoader(platform::TForm& form, std::string_view fileName,
          const std::map<std::string, std::any>& handlers, platform::TCreateContext& ctx)
      : form_(form), fileName_(fileName), handlers_(handlers), createContext_(ctx) {}

  // A failed load takes down what it made, newest first, as the form would.
  ~TLoader() override {
    while (!staged_.empty()) staged_.pop_back();
  }

  // Three full passes come before the form is touched. Creating everything first lets a setting
  // name a component declared further down, and Loaded() waits until every setting is in place.
  // created_ keeps pointers to the document's nodes, so the document must outlive this call.
  void Load(const TSceneDocument& document) {
    for (const TObjectNode& node : document.objects) Create(node, nullptr);
    for (const TCreated& created : created_) ApplySettings(created);
    for (const TCreated& created : created_) FinishLoading(created);
    for (auto& component : staged_) form_.InsertComponent(std::move(component));
    staged_.clear();
  }

  // Names from this description are searched before the form's, because new components reach the
  // form only at the end of Load and it cannot find them until then.
  TComponent* FindComponent(const std::string& name) override {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second.component;
    return form_.FindComponent(name);
  }

  // Settings that name the same resource share one picture object. A failed load is not
  // remembered, because Fail throws before the map is written.
  std::shared_ptr<const platform::TPicture> Picture(const std::string& resourceName) override {
    auto it = pictures_.find(resourceName);
    if (it != pictures_.end()) return it->second;
    std::shared_ptr<const platform::TPicture> picture;
    try {
      picture = std::make_shared<const platform::TPicture>(platform::LoadPicture(resourceName));
    } catch (const platform::ResourceError& e) {
      Fail(e.what());
    }
    pictures_.emplace(resourceName, picture);
    return picture;
  }

  // The result points into the caller's map, and is null when the name is not in it.
  const std::any* FindHandler(const std::string& name) override {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
  }

  [[noreturn]] void Fail(const std::string& message) override {
    throw SceneLoadError(std::string(fileName_), line_, where_, message);
  }

 private:
  struct TCreated {
    const TObjectNode* node;
    TComponent* component;
  };
  struct TNamed {
    TComponent* component;
    int line;
  };

  [[noreturn]] void FailAt(int line, std::string where, const std::string& message) {
    line_ = line;
    where_ = std::move(where);
    Fail(message);
  }

  void Create(const TObjectNode& node, TComponent* parent) {
    const platform::TClassRegistry& registry = platform::TClassRegistry::Instance();
    std::unique_ptr<TComponent> component = registry.Create(node.className, createContext_);
    if (!component) FailAt(node.line, node.name, "unknown class " + node.className);
    component->SetName(node.name);
    if (auto it = byName_.find(node.name); it != byName_.end()) {
      FailAt(
          node.line, node.name,
          "a component of this name is already defined on line " + std::to_string(it->second.line));
    }
    if (form_.FindComponent(node.name)) {
      FailAt(node.line, node.name, "the form already has a component of this name");
    }
    // A plain pointer is kept because ownership passes on below, while the component stays at the
    // same address.
    TComponent* made = component.get();
    auto* sceneObject = dynamic_cast<TGLBaseSceneObject*>(made);
    if (!parent) {
      if (sceneObject) {
        FailAt(node.line, node.name,
               "a scene object belongs inside a world (TGLWorld) or another scene object");
      }
      staged_.push_back(std::move(component));
    } else {
      if (!sceneObject) {
        FailAt(node.line, node.name,
               std::string("only scene objects can be placed inside ") + parent->Name() + ", and " +
                   node.className + " is not one");
      }
      // Ownership changes type here, as the parent takes a TGLBaseSceneObject. The old owner lets
      // go at once, before anything can throw, so the object is not deleted twice. If neither kind
      // of parent fits, child destroys it as Fail unwinds.
      std::unique_ptr<TGLBaseSceneObject> child(sceneObject);
      component.release();
      if (auto* world = dynamic_cast<platform::TGLWorld*>(parent)) {
        world->Objects().AddChild(std::move(child));
      } else if (auto* parentObject = dynamic_cast<TGLBaseSceneObject*>(parent)) {
        parentObject->AddChild(std::move(child));
      } else {
        FailAt(node.line, node.name,
               parent->Name() + " (" + parent->ClassName() + ") cannot hold objects");
      }
    }
    byName_.emplace(node.name, TNamed{made, node.line});
    created_.push_back({&node, made});
    for (const TObjectNode& child : node.children) Create(child, made);
  }

  void ApplySettings(const TCreated& created) {
    const platform::TClassRegistry& registry = platform::TClassRegistry::Instance();
    for (const TPropertyNode& property : created.node->properties) {
      // Both must be set before the setter runs, since it reports through Fail on this object,
      // which reads them.
      line_ = property.line;
      where_ = created.node->name + "." + property.path;
      if (property.path == "Behaviours" || property.path == "Effects") {
        ApplyItemList(*created.node, created.component, property);
        continue;
      }
      // The parser accepts { } after any setting name, so a list in the wrong place is refused
      // here.
      if (property.isList) Fail("only Behaviours and Effects take a list of items");
      const platform::TPropertySetter* setter =
          registry.FindProperty(created.node->className, property.path);
      if (!setter) Fail(created.node->className + " has no setting " + property.path);
      Guarded([&] { (*setter)(*created.component, property.value, *this); });
    }
  }

  // Rebuilds one list from its records in file order. Because the list is cleared first, a setting
  // given twice ends with the second one's items, and an empty { } leaves no items.
  void ApplyItemList(const TObjectNode& node, TComponent* component,
                     const TPropertyNode& property) {
    auto* object = dynamic_cast<TGLBaseSceneObject*>(component);
    if (!object) Fail(node.className + " is not a scene object and has no " + property.path);
    if (!property.isList) Fail("expected a list of items in { }");
    const bool behaviours = property.path == "Behaviours";
    // The casts give both arms one type, the shared base, which the conditional needs to yield a
    // reference.
    platform::TXCollection& list = behaviours
                                       ? static_cast<platform::TXCollection&>(object->Behaviours())
                                       : static_cast<platform::TXCollection&>(object->Effects());
    list.Clear();
    for (std::size_t i = 0; i < property.items.size(); ++i) {
      const TItemNode& itemNode = property.items[i];
      const std::string where = node.name + "." + property.path + "[" + std::to_string(i) + "]";
      line_ = itemNode.line;
      where_ = where;
      std::unique_ptr<platform::TXCollectionItem> item =
          platform::CreateXCollectionItem(itemNode.className);
      if (!item) Fail("unknown behaviour or effect class " + itemNode.className);
      // One factory makes both kinds of item, so a known class name does not yet show that the
      // item suits this list.
      const bool fits = behaviours
                            ? dynamic_cast<platform::TGLBehaviour*>(item.get()) != nullptr
                            : dynamic_cast<platform::TGLObjectEffect*>(item.get()) != nullptr;
      if (!fits) {
        Fail(itemNode.className + " is not " + (behaviours ? "a behaviour" : "an effect"));
      }
      TRecordReader reader(itemNode, std::string(fileName_), where + " " + itemNode.className);
      Guarded([&] {
        item->ReadFromFiler(reader);
        reader.ExpectEnd();
      });
      line_ = itemNode.line;
      where_ = where;
      Guarded([&] { list.Add(std::move(item)); });
    }
  }

  // Goes back to the object's own line, since line_ still holds the last setting applied. The
  // component is finished before its behaviours, and those before its effects.
  void FinishLoading(const TCreated& created) {
    line_ = created.node->line;
    where_ = created.node->name;
    Guarded([&] {
      created.component->Loaded();
      if (auto* object = dynamic_cast<TGLBaseSceneObject*>(created.component)) {
        object->Behaviours().Loaded();
        object->Effects().Loaded();
      }
    });
  }

  // Errors raised by the components themselves (assertions, refused items) are reported at
  // the setting being applied.
  template <class F>
  void Guarded(F&& apply) {
    // SceneLoadError is itself a std::exception, so it needs the earlier handler; otherwise its
    // finished text would be wrapped again and show file, line and place twice.
    try {
      apply();
    } catch (const SceneLoadError&) {
      throw;
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }

  // Borrowed from the caller, like the characters behind fileName_, so they must outlive the
  // loader.
  platform::TForm& form_;
  std::string_view fileName_;
  const std::map<std::string, std::any>& handlers_;
  platform::TCreateContext& createContext_;
  // Owns the top-level components until Load hands them over. Nested ones belong to their parents,
  // which is why created_ and byName_ hold plain pointers.
  std::vector<std::unique_ptr<TComponent>> staged_;
  std::vector<TCreated> created_;
  std::map<std::string, TNamed> byName_;
  std::map<std::string, std::shared_ptr<const platform::TPicture>> pictures_;
  int line_ = 0;
  std::string where_;
};

}  // namespace

void LoadForm(platform::TForm& form, std::string_view text, std::string_view fileName,
              const std::map<std::string, std::any>& handlers, platform::TCreateContext& ctx) {
  // Parsing ends before any component is made, so a syntax error leaves nothing to take down. The
  // loader is declared after the document and so destroyed first, while the nodes it points to
  // still exist.
  const TSceneDocument document = ParseScene(text, fileName);
  TLoader loader(form, fileName, handlers, ctx);
  loader.Load(document);
}

void LoadFormResource(platform::TForm& form, std::string_view resourceName,
                      const std::map<std::string, std::any>& handlers,
                      platform::TCreateContext& ctx) {
  const std::span<const std::uint8_t> bytes = platform::LoadResource(resourceName);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The temporary name lives until the end of this full expression, so the view made of it stays
  // valid for the whole load.
  LoadForm(form, text, std::string(resourceName) + ".scene", handlers, ctx);
}

}  // namespace scene
