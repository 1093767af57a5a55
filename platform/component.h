#pragma once
// Named components with removal notices: the glue that lets a scene description refer to
// components by name and lets links clear themselves when their target goes away.

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

enum TOperation { opInsert, opRemove };

class TComponent : public TObject {
 public:
  explicit TComponent(std::string name = {}) : name_(std::move(name)) {}
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  virtual const char* ClassName() const = 0;

  // Called once the whole description this component came from has been applied, so that
  // links stored by name can be resolved.
  virtual void Loaded() {}

  // Ask to be told (Notification with opRemove) when `other` is destroyed.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  int Tag = 0;

 protected:
  virtual void Notification(TComponent* /*component*/, TOperation /*operation*/) {}

 private:
  std::string name_;
  std::vector<TComponent*> notifyOnFree_;  // told when this component goes
  std::vector<TComponent*> watching_;      // components whose removal we asked to hear of
};

// Declares the class name a component reports, as the scene description spells it.
#define INTRO_COMPONENT_CLASS(Name) \
  const char* ClassName() const override { return #Name; }

}  // namespace platform
