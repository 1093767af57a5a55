#pragma once
// The scene graph's node: a named component with a local transform, children it owns,
// behaviours and effects, a progress step (children last-first, then behaviours, effects,
// OnProgress) and a render step (transform, pre-effects, self, children, post-effects).

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/coordinates.h"
#include "platform/gl_handles.h"
#include "platform/material.h"
#include "platform/render_context.h"
#include "platform/xcollection.h"

namespace platform {

class TGLWorld;

enum TGLObjectStyle : unsigned {
  osDirectDraw = 1,           // drawn afresh every frame, never from a cached list
  osNoVisibilityCulling = 2,  // never culled
};

enum TGLObjectsSorting {
  osInherited,
  osNone,
  osRenderFarthestFirst,
  osRenderBlendedLast,
  osRenderNearestFirst
};

class TGLBaseSceneObject : public TComponent {
 public:
  explicit TGLBaseSceneObject(std::string name = {});
  ~TGLBaseSceneObject() override;

  // A new object of the same class, with default settings (the "virtual constructor").
  virtual std::unique_ptr<TGLBaseSceneObject> NewInstance() const = 0;
  // Copies what a template hands on to its copies: visibility, transform, sorting, copies of
  // the children, OnProgress, behaviours, effects and tags.
  virtual void Assign(const TGLBaseSceneObject& source);

  // Tree.
  TGLBaseSceneObject* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TGLBaseSceneObject* Children(int index) const {
    return children_.at(static_cast<std::size_t>(index)).get();
  }
  TGLBaseSceneObject& AddChild(std::unique_ptr<TGLBaseSceneObject> child);
  template <class T, class... Args>
  T& AddNewChild(Args&&... args) {
    return static_cast<T&>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Takes a child out of the tree (it keeps its own children) and hands it to the caller.
  std::unique_ptr<TGLBaseSceneObject> Remove(TGLBaseSceneObject* child);
  int Index() const;
  // One place later (MoveDown) or earlier (MoveUp) among the siblings; no-op at the end.
  void MoveDown();
  void MoveUp();
  TGLWorld* Scene() const;
  TGLBaseSceneObject* FindChild(const std::string& name, bool recursive) const;

  // Transform.
  TGLCoordinates& Position() { return position_; }
  TGLCoordinates& Direction() { return direction_; }
  TGLCoordinates& Up() { return up_; }
  TGLCoordinates& Scale() { return scale_; }
  const TGLCoordinates& Position() const { return position_; }
  const TGLCoordinates& Direction() const { return direction_; }
  const TGLCoordinates& Up() const { return up_; }
  const TGLCoordinates& Scale() const { return scale_; }
  // Setting an angle turns Direction and Up by the difference; angles are kept in
  // (-180, 180] degrees.
  float TurnAngle() const { return turnAngle_; }
  float RollAngle() const { return rollAngle_; }
  float PitchAngle() const { return pitchAngle_; }
  void SetTurnAngle(float degrees);
  void SetRollAngle(float degrees);
  void SetPitchAngle(float degrees);
  const TMatrix& Matrix() const;
  TMatrix AbsoluteMatrix() const;
  TVector AbsolutePosition() const;
  TVector AbsoluteDirection() const;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  float TagFloat = 0.0f;
  TGLObjectsSorting ObjectsSorting() const { return sorting_; }
  void SetObjectsSorting(TGLObjectsSorting sorting);
  unsigned ObjectStyle = 0;

  TGLBehaviours& Behaviours() { return behaviours_; }
  TGLObjectEffects& Effects() { return effects_; }
  const TGLBehaviours& Behaviours() const { return behaviours_; }
  const TGLObjectEffects& Effects() const { return effects_; }

  TGLProgressEvent OnProgress;

  virtual void DoProgress(const TProgressTimes& times);
  // Draws this object and its subtree with its transform pushed. Visibility is the
  // caller's test (RenderChildren skips hidden children).
  void Render(TRenderContextInfo& rci);
  virtual void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
  // The object's own geometry, at its local origin.
  virtual void BuildList(TRenderContextInfo& /*rci*/) {}
  void RenderChildren(int first, int last, TRenderContextInfo& rci);
  // Whether the object blends with the frame (drawn after opaque siblings).
  virtual bool Blended() const { return false; }

  // The geometry changed: drop the cached list and repaint.
  void StructureChanged();
  // Something visible changed: repaint.
  void NotifyChange();
  // The GL context went away: forget cached GL objects (they are rebuilt on the next draw).
  virtual void DestroyHandles();

 protected:
  void DrawSelf(TRenderContextInfo& rci);
  void TransformationChanged();

 private:
  TGLObjectsSorting EffectiveSorting() const;

  TGLBaseSceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<TGLBaseSceneObject>> children_;
  TGLCoordinates position_{TVector(0, 0, 0, 1)};
  TGLCoordinates direction_{TVector(0, 0, 1, 0)};
  TGLCoordinates up_{TVector(0, 1, 0, 0)};
  TGLCoordinates scale_{TVector(1, 1, 1, 0)};
  float turnAngle_ = 0.0f;
  float rollAngle_ = 0.0f;
  float pitchAngle_ = 0.0f;
  mutable TMatrix matrix_{1.0f};
  mutable bool matrixDirty_ = true;
  bool visible_ = true;
  TGLObjectsSorting sorting_ = osInherited;
  TGLBehaviours behaviours_{this};
  TGLObjectEffects effects_{this};
  TGLListHandle list_;
  bool listDirty_ = true;

  friend class TGLRootObject;
  TGLWorld* world_ = nullptr;  // set on the root only
};

#define INTRO_SCENE_CLASS(Name)                                                      \
  INTRO_COMPONENT_CLASS(Name)                                                        \
  std::unique_ptr<::platform::TGLBaseSceneObject> NewInstance() const override {     \
    return std::make_unique<Name>();                                                 \
  }

// A scene object that draws nothing of its own and has no material.
class TGLImmaterialSceneObject : public TGLBaseSceneObject {
 public:
  using TGLBaseSceneObject::TGLBaseSceneObject;
};

// A scene object with a material, applied around its own drawing.
class TGLCustomSceneObject : public TGLBaseSceneObject {
 public:
  explicit TGLCustomSceneObject(std::string name = {});
  void Assign(const TGLBaseSceneObject& source) override;

  TGLMaterial& Material() { return material_; }
  const TGLMaterial& Material() const { return material_; }
  bool Blended() const override { return material_.Blended(); }
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;

 protected:
  // The alpha the object's own drawing is coloured with: the material's diffuse alpha.
  virtual float DrawnAlpha() const { return material_.FrontProperties().Diffuse().Alpha(); }

 private:
  TGLMaterial material_;
};

// The name a scene's material-carrying objects are known by.
using TGLMaterialObject = TGLCustomSceneObject;

}  // namespace platform
