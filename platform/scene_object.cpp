/*
 * Implements the scene tree: each object owns its children, keeps a local transform and draws
 * itself and then its subtree. Changes to placement mark the cached matrix dirty, changes to shape
 * mark the display list dirty, and both are rebuilt at the next use. Change reports climb to the
 * root, which alone knows the world. Progress runs from the children up, while rendering runs from
 * the parent down with the GL matrix stack following the tree.
 */
#include "platform/scene_object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/assert.h"
#include "platform/render_probe.h"
#include "platform/world.h"

namespace platform {
namespace {

// Rodrigues' rotation of v about the unit axis, right-handed.
TAffineVector RotateAround(const TAffineVector& v, const TAffineVector& axis, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // Turning (0, 0, 1) by 90 degrees about (0, 1, 0) leaves only the cross product, (1, 0, 0). The
  // axis must have unit length, or the result is scaled as well.
  return v * c + glm::cross(axis, v) * s + axis * glm::dot(axis, v) * (1.0f - c);
}

// Brings an angle into the range above -180 up to and including 180. fmod keeps the sign, so both
// ends need a correction: 270 becomes -90, -190 becomes 170 and -180 becomes 180.
float NormalizeDegrees(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

// A zero vector comes back unchanged, since dividing by its length would put NaNs into the
// matrices.
TAffineVector SafeNormalize(const TAffineVector& v) {
  const float len = glm::length(v);
  return len > 0.0f ? v / len : v;
}

}  // namespace

TGLBaseSceneObject::TGLBaseSceneObject(std::string name) : TComponent(std::move(name)) {
  // The callback holds this object's address, so the object must stay where it was built.
  const auto changed = [this] { TransformationChanged(); };
  position_.SetOnChange(changed);
  direction_.SetOnChange(changed);
  up_.SetOnChange(changed);
  scale_.SetOnChange(changed);
}

TGLBaseSceneObject::~TGLBaseSceneObject() {
  // Children go first, while their parent is still whole.
  while (!children_.empty()) children_.pop_back();
}

void TGLBaseSceneObject::Assign(const TGLBaseSceneObject& source) {
  visible_ = source.visible_;
  position_ = source.position_;
  direction_ = source.direction_;
  up_ = source.up_;
  scale_ = source.scale_;
  turnAngle_ = source.turnAngle_;
  rollAngle_ = source.rollAngle_;
  pitchAngle_ = source.pitchAngle_;
  sorting_ = source.sorting_;
  // Children are copied deeply and added to those already here: assigning a source with three
  // children to an object with two leaves five. NewInstance supplies an object for each child,
  // which Assign then fills.
  for (const auto& child : source.children_) {
    auto copy = child->NewInstance();
    copy->Assign(*child);
    AddChild(std::move(copy));
  }
  OnProgress = source.OnProgress;
  behaviours_.Assign(source.behaviours_);
  effects_.Assign(source.effects_);
  Tag = source.Tag;
  TagFloat = source.TagFloat;
  StructureChanged();
}

TGLBaseSceneObject& TGLBaseSceneObject::AddChild(std::unique_ptr<TGLBaseSceneObject> child) {
  INTRO_ASSERT(child && child->parent_ == nullptr, "AddChild: the object already has a parent");
  child->parent_ = this;
  children_.push_back(std::move(child));
  StructureChanged();
  return *children_.back();
}

// Ownership passes to the caller, so ignoring the result destroys the child. The change is
// reported from this object, because the detached child no longer reaches the world through it.
std::unique_ptr<TGLBaseSceneObject> TGLBaseSceneObject::Remove(TGLBaseSceneObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  INTRO_ASSERT(it != children_.end(), "Remove: not a child of this object");
  std::unique_ptr<TGLBaseSceneObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  NotifyChange();
  return owned;
}

int TGLBaseSceneObject::Index() const {
  if (!parent_) return -1;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void TGLBaseSceneObject::MoveDown() {
  const int i = Index();
  // The index test comes first: an object without a parent has index -1, and the parent is then
  // not dereferenced.
  if (i < 0 || i + 1 >= parent_->Count()) return;
  std::swap(parent_->children_[static_cast<std::size_t>(i)],
            parent_->children_[static_cast<std::size_t>(i) + 1]);
  NotifyChange();
}

void TGLBaseSceneObject::MoveUp() {
  const int i = Index();
  if (i <= 0) return;
  std::swap(parent_->children_[static_cast<std::size_t>(i)],
            parent_->children_[static_cast<std::size_t>(i) - 1]);
  NotifyChange();
}

TGLWorld* TGLBaseSceneObject::Scene() const {
  const TGLBaseSceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->world_;
}

// Checks all direct children before descending, so a near match wins over a deeper one. Deeper
// levels are searched one child's subtree at a time.
TGLBaseSceneObject* TGLBaseSceneObject::FindChild(const std::string& name, bool recursive) const {
  for (const auto& child : children_) {
    if (child->Name() == name) return child.get();
  }
  if (recursive) {
    for (const auto& child : children_) {
      if (auto* found = child->FindChild(name, true)) return found;
    }
  }
  return nullptr;
}

void TGLBaseSceneObject::SetTurnAngle(float degrees) {
  degrees = NormalizeDegrees(degrees);
  if (degrees == turnAngle_) return;
  const TAffineVector up = SafeNormalize(up_.AsAffineVector());
  // Only the difference is applied, as the vectors already carry the old angle: going from 30 to
  // 50 turns by 20. From 170 to -170 it is -340, the same rotation as 20.
  const float radians = glm::radians(degrees - turnAngle_);
  direction_.SetAffine(RotateAround(direction_.AsAffineVector(), up, radians));
  turnAngle_ = degrees;
}

void TGLBaseSceneObject::SetRollAngle(float degrees) {
  degrees = NormalizeDegrees(degrees);
  if (degrees == rollAngle_) return;
  const TAffineVector dir = SafeNormalize(direction_.AsAffineVector());
  const float radians = glm::radians(degrees - rollAngle_);
  up_.SetAffine(RotateAround(up_.AsAffineVector(), dir, radians));
  rollAngle_ = degrees;
}

void TGLBaseSceneObject::SetPitchAngle(float degrees) {
  degrees = NormalizeDegrees(degrees);
  if (degrees == pitchAngle_) return;
  // The axis is computed once, before either vector moves, so both turn about the same line and
  // keep the angle between them.
  const TAffineVector right =
      SafeNormalize(glm::cross(up_.AsAffineVector(), direction_.AsAffineVector()));
  const float radians = glm::radians(degrees - pitchAngle_);
  direction_.SetAffine(RotateAround(direction_.AsAffineVector(), right, radians));
  up_.SetAffine(RotateAround(up_.AsAffineVector(), right, radians));
  pitchAngle_ = degrees;
}

const TMatrix& TGLBaseSceneObject::Matrix() const {
  if (matrixDirty_) {
    const TAffineVector dir = SafeNormalize(direction_.AsAffineVector());
    const TAffineVector up = SafeNormalize(up_.AsAffineVector());
    const TAffineVector right = SafeNormalize(glm::cross(up, dir));
    // Up is made orthogonal to the direction so a tilted Up cannot shear the object.
    const TAffineVector trueUp = glm::cross(dir, right);
    // The columns are right, up, direction and position, each axis stretched by its own scale
    // factor. With Up (0, 1, 0) and Direction (0, 0, 1), right is (1, 0, 0) and the rebuilt up is
    // (0, 1, 0).
    matrix_ = TMatrix(TVector(right * scale_.X(), 0.0f), TVector(trueUp * scale_.Y(), 0.0f),
                      TVector(dir * scale_.Z(), 0.0f),
                      TVector(position_.AsAffineVector(), 1.0f));
    matrixDirty_ = false;
  }
  return matrix_;
}

// Multiplied up the chain on every call and not stored, so moving a parent needs no invalidation
// in its descendants.
TMatrix TGLBaseSceneObject::AbsoluteMatrix() const {
  return parent_ ? parent_->AbsoluteMatrix() * Matrix() : Matrix();
}

TVector TGLBaseSceneObject::AbsolutePosition() const {
  return parent_ ? parent_->AbsoluteMatrix() * TVector(position_.AsAffineVector(), 1.0f)
                 : TVector(position_.AsAffineVector(), 1.0f);
}

TVector TGLBaseSceneObject::AbsoluteDirection() const {
  // The local matrix already turns its z axis onto Direction: only the parents turn it further.
  const TVector local(SafeNormalize(direction_.AsAffineVector()), 0.0f);
  const TVector d = parent_ ? parent_->AbsoluteMatrix() * local : local;
  // Normalised again because a scaled parent changes the length.
  return TVector(SafeNormalize(TAffineVector(d)), 0.0f);
}

void TGLBaseSceneObject::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  NotifyChange();
}

void TGLBaseSceneObject::SetObjectsSorting(TGLObjectsSorting sorting) {
  if (sorting == sorting_) return;
  sorting_ = sorting;
  NotifyChange();
}

void TGLBaseSceneObject::DoProgress(const TProgressTimes& times) {
  // Last child first, re-checking the bound: a child may remove itself (or be removed by a
  // handler) during its own progress.
  for (int i = Count() - 1; i >= 0; --i) {
    if (i < Count()) Children(i)->DoProgress(times);
  }
  // The handler comes after behaviours and effects because it may destroy this object; nothing
  // here touches a member once it has been called.
  behaviours_.DoProgress(times);
  effects_.DoProgress(times);
  if (OnProgress) {
    // A copy: the handler may destroy this object, and with it OnProgress.
    const TGLProgressEvent handler = OnProgress;
    handler(this, times.deltaTime, times.newTime);
  }
}

void TGLBaseSceneObject::Render(TRenderContextInfo& rci) {
  glPushMatrix();
  glMultMatrixf(glm::value_ptr(Matrix()));
  effects_.RenderPreEffects(rci);
  DoRender(rci, true, Count() > 0);
  effects_.RenderPostEffects(rci);
  glPopMatrix();
}

void TGLBaseSceneObject::DoRender(TRenderContextInfo& rci, bool renderSelf,
                                  bool renderChildren) {
  if (renderSelf) DrawSelf(rci);
  if (renderChildren) RenderChildren(0, Count() - 1, rci);
}

// The list holds only what BuildList draws, not the children or the matrix. A shape that changes
// must either call StructureChanged or set osDirectDraw, which rebuilds it on every draw.
void TGLBaseSceneObject::DrawSelf(TRenderContextInfo& rci) {
  if (ObjectStyle & osDirectDraw) {
    BuildList(rci);
    return;
  }
  if (listDirty_ || list_.IsEmpty()) {
    list_.AllocateHandle();
    // GL_COMPILE records without drawing, so the call below is needed on the first draw too.
    glNewList(list_.Handle(), GL_COMPILE);
    BuildList(rci);
    glEndList();
    listDirty_ = false;
  }
  glCallList(list_.Handle());
}

TGLObjectsSorting TGLBaseSceneObject::EffectiveSorting() const {
  if (sorting_ != osInherited) return sorting_;
  // The scene's own default reaches its top-level objects; deeper levels keep list order.
  if (!parent_ && world_) return world_->ObjectsSorting;
  return osNone;
}

void TGLBaseSceneObject::RenderChildren(int first, int last, TRenderContextInfo& rci) {
  if (first > last) return;
  std::vector<TGLBaseSceneObject*> visible;
  for (int i = first; i <= last && i < Count(); ++i) {
    // A hidden child is left out together with its whole subtree.
    if (Children(i)->Visible()) visible.push_back(Children(i));
  }
  const TGLObjectsSorting sorting = EffectiveSorting();
  const auto distance = [&rci](TGLBaseSceneObject* o) {
    return glm::distance(TAffineVector(o->AbsolutePosition()), TAffineVector(rci.cameraPosition));
  };
  const auto farthestFirst = [&](TGLBaseSceneObject* a, TGLBaseSceneObject* b) {
    return distance(a) > distance(b);
  };
  switch (sorting) {
    case osInherited:
    case osNone:
      break;
    case osRenderFarthestFirst:
      // The sort is stable: children at equal distance keep their list order and do not swap
      // between frames.
      std::stable_sort(visible.begin(), visible.end(), farthestFirst);
      break;
    case osRenderNearestFirst:
      std::stable_sort(visible.begin(), visible.end(),
                       [&](auto* a, auto* b) { return distance(a) < distance(b); });
      break;
    case osRenderBlendedLast: {
      // Unblended children come first in list order, then blended ones from far to near, so each
      // blends over what lies behind it. With A blended at 5, B unblended, C blended at 9 and D
      // unblended, the order is B, D, C, A.
      auto blended = std::stable_partition(visible.begin(), visible.end(),
                                           [](auto* o) { return !o->Blended(); });
      std::stable_sort(blended, visible.end(), farthestFirst);
      break;
    }
  }
  TRenderProbe* probe = rci.probe;
  if (!probe) {
    for (TGLBaseSceneObject* child : visible) child->Render(rci);
    return;
  }
  // Only this level is watched: a child's cost includes its subtree.
  rci.probe = nullptr;
  for (TGLBaseSceneObject* child : visible) {
    probe->BeginObject(*child);
    child->Render(rci);
    probe->EndObject(*child);
  }
  // The context is shared by reference, so the probe is put back for whoever draws next with it.
  rci.probe = probe;
}

void TGLBaseSceneObject::StructureChanged() {
  listDirty_ = true;
  NotifyChange();
}

void TGLBaseSceneObject::NotifyChange() {
  if (TGLWorld* world = Scene()) world->NotifyChange();
}

// The dirty flag makes the next draw compile a new list.
void TGLBaseSceneObject::DestroyHandles() {
  list_.DestroyHandle();
  listDirty_ = true;
  for (const auto& child : children_) child->DestroyHandles();
}

void TGLBaseSceneObject::TransformationChanged() {
  matrixDirty_ = true;
  NotifyChange();
}

TGLCustomSceneObject::TGLCustomSceneObject(std::string name)
    : TGLBaseSceneObject(std::move(name)) {
  material_.SetOnChange([this] { NotifyChange(); });
}

void TGLCustomSceneObject::Assign(const TGLBaseSceneObject& source) {
  // A source without a material still passes on its base settings; this object then keeps its own
  // material.
  if (const auto* custom = dynamic_cast<const TGLCustomSceneObject*>(&source)) {
    material_.Assign(custom->material_);
  }
  TGLBaseSceneObject::Assign(source);
}

void TGLCustomSceneObject::DoRender(TRenderContextInfo& rci, bool renderSelf,
                                    bool renderChildren) {
  // A faded-out object would be rasterised in full only for the alpha test to drop every
  // fragment (a fountain's sprites spend their last second so); its children still draw.
  if (renderSelf && !material_.PassesNothingAt(DrawnAlpha())) {
    // UnApply returning true asks for another pass, so the material is applied and the shape drawn
    // again; there is at least one pass.
    do {
      material_.Apply(rci);
      DrawSelf(rci);
    } while (material_.UnApply(rci));
  }
  if (renderChildren) RenderChildren(0, Count() - 1, rci);
}

}  // namespace platform
