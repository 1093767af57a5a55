#include "effects/fire_fx.h"

#include <algorithm>

#include "effects/record_fields.h"

namespace effects {

TGLFireFXManager::TGLFireFXManager() = default;

TGLFireFXManager::~TGLFireFXManager() {
  while (!clients_.empty()) clients_.back()->SetManager(nullptr);
  SetReference(nullptr);
}

void TGLFireFXManager::SetMaxParticles(int count) {
  maxParticles_ = std::max(count, 0);
}

void TGLFireFXManager::SetReference(platform::TGLBaseSceneObject* reference) {
  if (reference == reference_) return;
  if (reference_) RemoveFreeNotification(reference_);
  reference_ = reference;
  if (reference_) FreeNotification(reference_);
}

void TGLFireFXManager::Notification(platform::TComponent* component,
                                    platform::TOperation operation) {
  if (operation == platform::opRemove && component == reference_) reference_ = nullptr;
  TGLCadencedComponent::Notification(component, operation);
}

TGLBFireFX::~TGLBFireFX() {
  SetManager(nullptr);
}

void TGLBFireFX::SetManager(TGLFireFXManager* manager) {
  if (manager == manager_) return;
  if (manager_) {
    auto& clients = manager_->clients_;
    clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
  }
  manager_ = manager;
  if (manager_) manager_->clients_.push_back(this);
}

void TGLBFireFX::Assign(const platform::TXCollectionItem& source) {
  if (const auto* fire = dynamic_cast<const TGLBFireFX*>(&source)) SetManager(fire->manager_);
  TGLObjectPostEffect::Assign(source);
}

void TGLBFireFX::WriteToFiler(platform::TWriter& writer) const {
  writer.WriteInteger("Version", kVersion);
  writer.WriteString("Manager", manager_ ? manager_->Name() : std::string());
}

void TGLBFireFX::ReadFromFiler(platform::TReader& reader) {
  CheckVersion(reader, "version", reader.ReadInteger("Version"), kVersion);
  SetManager(nullptr);
  managerName_ = reader.ReadString("Manager");
}

void TGLBFireFX::Loaded() {
  if (!managerName_.empty()) {
    if (auto* manager = ManagerRegistry::Find<TGLFireFXManager>(managerName_)) {
      SetManager(manager);
    }
  }
  managerName_.clear();
}

}  // namespace effects
