#pragma once
// Per-object lists of behaviours and effects: polymorphic items created by class name when
// a stored scene is read, progressed once per frame-clock tick.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/filer.h"
#include "platform/render_context.h"
#include "platform/types.h"

namespace platform {

class TGLBaseSceneObject;
class TXCollection;

class TXCollectionItem : public TObject {
 public:
  virtual const char* ClassName() const = 0;
  virtual std::unique_ptr<TXCollectionItem> NewInstance() const = 0;
  virtual std::string FriendlyName() const { return ClassName(); }
  virtual std::string FriendlyDescription() const { return FriendlyName(); }
  // At most one item of a unique class may be in a list.
  virtual bool UniqueItem() const { return false; }

  // Copies the item's settings; the base copies the name.
  virtual void Assign(const TXCollectionItem& source) { Name = source.Name; }
  virtual void WriteToFiler(TWriter& writer) const = 0;
  virtual void ReadFromFiler(TReader& reader) = 0;
  // Once the whole scene is loaded: resolve links that were stored by name.
  virtual void Loaded() {}

  TXCollection* Owner() const { return owner_; }
  TGLBaseSceneObject* OwnerBaseSceneObject() const;

  std::string Name;

 private:
  friend class TXCollection;
  TXCollection* owner_ = nullptr;
};

#define INTRO_XITEM_CLASS(Name)                                               \
  const char* ClassName() const override { return #Name; }                    \
  std::unique_ptr<::platform::TXCollectionItem> NewInstance() const override { \
    return std::make_unique<Name>();                                           \
  }

class TGLBaseBehaviour : public TXCollectionItem {
 public:
  virtual void DoProgress(const TProgressTimes& /*times*/) {}
};

class TGLBehaviour : public TGLBaseBehaviour {};

// An effect draws around its owner: pre-effects before it, post-effects right after it
// (with the owner's transform current).
class TGLObjectEffect : public TGLBaseBehaviour {
 public:
  virtual void Render(TRenderContextInfo& /*rci*/) {}
};
class TGLObjectPreEffect : public TGLObjectEffect {};
class TGLObjectPostEffect : public TGLObjectEffect {};

class TXCollection {
 public:
  explicit TXCollection(TGLBaseSceneObject* owner) : owner_(owner) {}
  virtual ~TXCollection() = default;
  TXCollection(const TXCollection&) = delete;
  TXCollection& operator=(const TXCollection&) = delete;

  virtual const char* ClassName() const = 0;
  TGLBaseSceneObject* Owner() const { return owner_; }

  int Count() const { return static_cast<int>(items_.size()); }
  TXCollectionItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  TXCollectionItem* operator[](int index) const { return Items(index); }

  // Appends; a second item of a unique class is refused with an error.
  TXCollectionItem& Add(std::unique_ptr<TXCollectionItem> item);
  void Delete(int index);
  void Clear() { items_.clear(); }
  // Replaces the items by copies of the source's.
  void Assign(const TXCollection& source);

  template <class T>
  T* GetByClass() const {
    for (const auto& item : items_) {
      if (auto* t = dynamic_cast<T*>(item.get())) return t;
    }
    return nullptr;
  }

  void Loaded();

 private:
  TGLBaseSceneObject* owner_;
  std::vector<std::unique_ptr<TXCollectionItem>> items_;
};

class TGLBehaviours final : public TXCollection {
 public:
  using TXCollection::TXCollection;
  const char* ClassName() const override { return "TGLBehaviours"; }
  TGLBehaviour* Behaviour(int index) const;
  // Walks the items the list held when the pass began: an item added during the pass
  // first moves in the next tick.
  void DoProgress(const TProgressTimes& times);
};

class TGLObjectEffects final : public TXCollection {
 public:
  using TXCollection::TXCollection;
  const char* ClassName() const override { return "TGLObjectEffects"; }
  TGLObjectEffect* Effect(int index) const;
  void DoProgress(const TProgressTimes& times);
  void RenderPreEffects(TRenderContextInfo& rci);
  void RenderPostEffects(TRenderContextInfo& rci);
};

// Item classes by name, so stored lists can recreate their items.
void RegisterXCollectionItemClass(const std::string& className,
                                  std::function<std::unique_ptr<TXCollectionItem>()> factory);
template <class T>
void RegisterXCollectionItemClass() {
  RegisterXCollectionItemClass(T().ClassName(), [] { return std::make_unique<T>(); });
}
// Null when no class is registered under that name.
std::unique_ptr<TXCollectionItem> CreateXCollectionItem(const std::string& className);

}  // namespace platform
