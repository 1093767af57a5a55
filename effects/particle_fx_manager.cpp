/*
 * Creates, stores, moves and ages particles, and works out their colour, size and turn for
 * drawing. Each tick DoProgress destroys the expired particles, moves the rest and tells the
 * renderer through NotifyChange that its picture is stale. In a rendering pass PrepareRendering
 * first takes pointers to the life colours; the lookups by age then all go through Locate, until
 * FinishRendering drops the pointers. Manager and renderer hold plain pointers to each other,
 * which SetRenderer keeps in step.
 */
#include "effects/particle_fx_manager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "effects/particle_fx_renderer.h"
#include "effects/record_fields.h"
#include "platform/assert.h"
#include "platform/camera.h"
#include "platform/world.h"

namespace effects {
namespace {

bool Blends(platform::TBlendingMode mode) {
  return mode == platform::bmTransparency || mode == platform::bmAdditive;
}

// Both modes weight the particle by its alpha. Additive then keeps the background whole, while
// transparency scales it by one minus alpha.
void SetBlendFactors(platform::TBlendingMode mode) {
  glBlendFunc(GL_SRC_ALPHA, mode == platform::bmAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void WriteVector(platform::TWriter& writer, const std::string& name,
                 const platform::TAffineVector& v) {
  writer.WriteFloat(name + ".X", v.x);
  writer.WriteFloat(name + ".Y", v.y);
  writer.WriteFloat(name + ".Z", v.z);
}

// The most particles a stored list may hold: far above what a manager keeps alive, and
// what the count in a record is checked against before any is read.
constexpr int kMostStoredParticles = 1 << 20;

platform::TAffineVector ReadVector(platform::TReader& reader, const std::string& name) {
  platform::TAffineVector v;
  v.x = static_cast<float>(reader.ReadFloat(name + ".X"));
  v.y = static_cast<float>(reader.ReadFloat(name + ".Y"));
  v.z = static_cast<float>(reader.ReadFloat(name + ".Z"));
  return v;
}

}  // namespace

// ReadFromFiler asks for the same fields in the same order, so the two must change together.
void TGLParticle::WriteToFiler(platform::TWriter& writer) const {
  writer.WriteInteger("Version", 0);
  writer.WriteInteger("ID", ID);
  WriteVector(writer, "Position", Position);
  WriteVector(writer, "Velocity", Velocity);
  writer.WriteFloat("CreationTime", CreationTime);
}

void TGLParticle::ReadFromFiler(platform::TReader& reader) {
  CheckVersion(reader, "particle version", reader.ReadInteger("Version"), 0);
  ID = reader.ReadInteger("ID");
  Position = ReadVector(reader, "Position");
  Velocity = ReadVector(reader, "Velocity");
  CreationTime = reader.ReadFloat("CreationTime");
}

void TGLParticleList::WriteToFiler(platform::TWriter& writer) const {
  writer.WriteInteger("Version", 0);
  // The count precedes the particles in the record, so blanked entries have to be left out here as
  // well as in the loop below.
  int count = 0;
  for (const auto& particle : items_) count += particle ? 1 : 0;
  writer.WriteInteger("Count", count);
  for (const auto& particle : items_) {
    if (particle) particle->WriteToFiler(writer);
  }
}

void TGLParticleList::ReadFromFiler(platform::TReader& reader) {
  CheckVersion(reader, "particle list version", reader.ReadInteger("Version"), 0);
  const int count = reader.ReadInteger("Count");
  if (count < 0 || count > kMostStoredParticles) {
    reader.Fail("particle count " + std::to_string(count) + " is not valid (0 to " +
                std::to_string(kMostStoredParticles) + ")");
  }
  // Grown as the particles are read: the count alone is only a claim.
  std::vector<std::unique_ptr<TGLParticle>> read;
  for (int i = 0; i < count; ++i) {
    // These particles bypass AddItem, so their manager is set here. NewParticle supplies the
    // manager's own particle class, whose override of ReadFromFiler then runs.
    read.push_back(owner_->NewParticle());
    read.back()->ReadFromFiler(reader);
    read.back()->Manager = owner_;
  }
  // Replaced only after the last particle is read: an exception on the way leaves the old list as
  // it was.
  items_ = std::move(read);
}

TGLParticle& TGLParticleList::AddItem(std::unique_ptr<TGLParticle> particle) {
  INTRO_ASSERT(particle != nullptr, "TGLParticleList::AddItem: no particle");
  // Asks for room in fixed steps: a list full at 64 entries reserves 128, then 192.
  if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + kGrowthStep);
  particle->Manager = owner_;
  items_.push_back(std::move(particle));
  return *items_.back();
}

void TGLParticleList::DestroyItem(int index) {
  INTRO_ASSERT(index >= 0 && index < ItemCount(),
               "TGLParticleList::DestroyItem: no entry " + std::to_string(index));
  items_[static_cast<std::size_t>(index)].reset();
}

void TGLParticleList::Pack() {
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

// Changes only what differs. From additive to transparency just the factors are set, since
// blending is already on; between two modes that don't blend nothing is called.
void SwitchBlending(platform::TBlendingMode current, platform::TBlendingMode wanted) {
  if (wanted == current) return;
  if (Blends(current)) {
    if (Blends(wanted)) {
      SetBlendFactors(wanted);
    } else {
      glDisable(GL_BLEND);
    }
  } else if (Blends(wanted)) {
    SetBlendFactors(wanted);
    glEnable(GL_BLEND);
  }
}

TGLParticleFXManager::TGLParticleFXManager() = default;

TGLParticleFXManager::~TGLParticleFXManager() {
  // The renderer holds a plain pointer to this manager and must drop it before the members go.
  SetRenderer(nullptr);
}

void TGLParticleFXManager::SetRenderer(TGLParticleFXRenderer* renderer) {
  // Without this test, setting the same renderer again would detach and reattach the manager,
  // moving it to the end of the renderer's list.
  if (renderer == renderer_) return;
  if (renderer_) renderer_->DetachManager(this);
  renderer_ = renderer;
  if (renderer_) renderer_->AttachManager(this);
}

void TGLParticleFXManager::SetBlendingMode(platform::TBlendingMode mode) {
  if (mode == blendingMode_) return;
  blendingMode_ = mode;
  NotifyChange();
}

void TGLParticleFXManager::NotifyChange() {
  if (renderer_) renderer_->StructureChanged();
}

std::unique_ptr<TGLParticle> TGLParticleFXManager::NewParticle() const {
  return std::make_unique<TGLParticle>();
}

TGLParticle& TGLParticleFXManager::CreateParticle() {
  std::unique_ptr<TGLParticle> particle = NewParticle();
  particle->ID = nextParticleID_;
  if (Cadencer()) particle->CreationTime = Cadencer()->CurrentTime();
  ++nextParticleID_;
  // The reference stays good while the list grows, because growth moves the owning pointers and
  // not the particles. ID and CreationTime are already set when the event below sees the particle.
  TGLParticle& added = particles_.AddItem(std::move(particle));
  if (OnCreateParticle) OnCreateParticle(this, &added);
  return added;
}

void TGLParticleFXManager::ApplyBlending() const {
  INTRO_ASSERT(renderer_, "ApplyBlending: " + Name() + " is drawn without a renderer");
  SwitchBlending(renderer_->BlendingMode(), blendingMode_);
}

void TGLParticleFXManager::RestoreBlending() const {
  INTRO_ASSERT(renderer_, "RestoreBlending: " + Name() + " is drawn without a renderer");
  // The arguments of ApplyBlending swapped, so it is right only after a matching ApplyBlending
  // with neither mode changed in between.
  SwitchBlending(blendingMode_, renderer_->BlendingMode());
}

// Without an axis the swirl step is skipped, and spinning particles move on like the others.
std::optional<platform::TAffineVector> TGLDynamicPFXManager::SwirlAxis() const {
  const platform::TGLWorld* scene = Renderer() ? Renderer()->Scene() : nullptr;
  if (!scene || !scene->CurrentCamera) return std::nullopt;
  const platform::TAffineVector camera(scene->CurrentCamera->AbsolutePosition());
  return glm::normalize(camera - SpinCenter);
}

void TGLDynamicPFXManager::DoProgress(const platform::TProgressTimes& times) {
  const double maxAge = MaximumAge();
  const platform::TAffineVector a = acceleration_.AsAffineVector();
  const float dt = static_cast<float>(times.deltaTime);
  const bool friction = Friction != 1.0f;
  // Two ticks of half a second with Friction 0.5 each multiply by about 0.707, which makes 0.5
  // over the second. The clamp matters because a negative base with a fractional exponent gives
  // NaN.
  const float f = friction ? std::pow(std::max(Friction, 0.0f), dt) : 1.0f;
  CurrentTime = times.newTime;
  const std::optional<platform::TAffineVector> swirlAxis = SwirlAxis();

  TGLParticleList& list = Particles();
  // Taken once for the whole loop. That holds because DestroyItem only blanks an entry; Pack,
  // which shifts them, has to wait until the loop is over.
  const auto items = list.List();
  bool removed = false;
  for (int i = 0; i < list.ItemCount(); ++i) {
    TGLParticle& p = *items[static_cast<std::size_t>(i)];
    // Reaching the limit is enough: with a maximum age of 3, a particle created at 10 goes in the
    // tick whose newTime is 13.
    if (times.newTime - p.CreationTime >= maxAge) {
      list.DestroyItem(i);
      removed = true;
      continue;
    }
    p.Position += p.Velocity * dt;
    if (p.Spin != 0.0f && swirlAxis) {
      // The point a second ahead turns about the spin centre; the particle heads for it.
      // A positive spin turns clockwise as the camera sees it: negative about an axis that
      // points at the camera.
      const glm::quat turn = glm::angleAxis(-p.Spin * dt, *swirlAxis);
      const platform::TAffineVector ahead = p.Position + p.Velocity;
      // The new velocity is the way from the particle to the turned point. With the centre at the
      // origin, a resting particle at (1, 0, 0), the axis along +Z and Spin * dt a quarter turn,
      // the point lands on (0, -1, 0) and the velocity becomes (-1, -1, 0).
      p.Velocity = SpinCenter + turn * (ahead - SpinCenter) - p.Position;
      p.Position += p.Velocity * dt;
    }
    p.Velocity += a * dt;
    // Comes after the acceleration, so this tick's gain is damped too.
    if (friction) p.Velocity *= f;
  }
  if (removed) list.Pack();
  // The removal flag covers the tick in which the last particle dies: the list is then empty, yet
  // the picture still shows that particle.
  if (list.ItemCount() > 0 || removed) NotifyChange();
}

TGLLifeColoredPFXManager::TGLLifeColoredPFXManager() {
  lifeColors_.Add().SetLifeTime(3.0f);
}

// Entries at 1 and 3 seconds give the first a ratio of 0.5. The last entry's ratio isn't
// refreshed, and Locate doesn't use it. The pointers kept here refer to the live entries, so none
// may be deleted before FinishRendering.
void TGLLifeColoredPFXManager::PrepareRendering(platform::TRenderContextInfo& /*rci*/) {
  const int n = lifeColors_.Count();
  passColors_.clear();
  for (int i = 0; i < n; ++i) {
    TPFXLifeColor& color = lifeColors_.Items(i);
    if (i + 1 < n)
      color.IntervalRatio = 1.0f / (lifeColors_.Items(i + 1).LifeTime() - color.LifeTime());
    passColors_.push_back(&color);
  }
  passRotates_ = lifeColors_.AnyRotation();
  prepared_ = true;
}

void TGLLifeColoredPFXManager::FinishRendering(platform::TRenderContextInfo& /*rci*/) {
  passColors_.clear();
  prepared_ = false;
}

// With entries at 1, 3 and 4 seconds, age 2 gives k = 1 and u = (2 - 1) * 0.5 = 0.5. Age 0.5 falls
// before the first entry, giving k = 0 and u = 0.5. An age equal to an entry's LifeTime ends the
// interval there, with u at 1. No entries at all give k = -1.
TGLLifeColoredPFXManager::TLifeInterval TGLLifeColoredPFXManager::Locate(float age) const {
  INTRO_ASSERT(prepared_, "Life colours of " + Name() + " looked up outside a rendering pass");
  const int n = static_cast<int>(passColors_.size());
  if (n == 0) return {-1, 0.0f};
  int k = 0;
  if (n >= 2) {
    // Searches back for the last entry younger than the age, ending at -1 if there is none. The
    // step up below then picks the interval's end, except past the last entry, where k stays on
    // it.
    k = n - 1;
    while (k >= 0 && !(passColors_[static_cast<std::size_t>(k)]->LifeTime() < age)) --k;
    if (k < n - 1) ++k;
  }
  if (k == 0) return {0, age * passColors_[0]->InvLifeTime()};
  const TPFXLifeColor& previous = *passColors_[static_cast<std::size_t>(k - 1)];
  return {k, (age - previous.LifeTime()) * previous.IntervalRatio};
}

// With the constructor's single entry at 3 seconds, age 1.5 gives u = 0.5, so the inner colour is
// halfway from (1, 1, 0, 1) to zero: (0.5, 0.5, 0, 0.5).
void TGLLifeColoredPFXManager::ColorsAt(float age, platform::TVector& inner,
                                        platform::TVector& outer) const {
  const TLifeInterval at = Locate(age);
  if (at.k < 0) {
    inner = colorInner_.Color();
    outer = colorOuter_.Color();
    return;
  }
  const TPFXLifeColor& end = *passColors_[static_cast<std::size_t>(at.k)];
  // The first interval has no entry at its start; the manager's own colours stand in for it.
  const TPFXLifeColor* start = at.k > 0 ? passColors_[static_cast<std::size_t>(at.k - 1)] : nullptr;
  const platform::TVector& startInner = start ? start->ColorInner().Color() : colorInner_.Color();
  const platform::TVector& startOuter = start ? start->ColorOuter().Color() : colorOuter_.Color();
  inner = startInner + (end.ColorInner().Color() - startInner) * at.u;
  outer = startOuter + (end.ColorOuter().Color() - startOuter) * at.u;
}

platform::TVector TGLLifeColoredPFXManager::InnerColorAt(float age) const {
  platform::TVector inner, outer;
  ColorsAt(age, inner, outer);
  return inner;
}

platform::TVector TGLLifeColoredPFXManager::OuterColorAt(float age) const {
  platform::TVector inner, outer;
  ColorsAt(age, inner, outer);
  return outer;
}

std::optional<float> TGLLifeColoredPFXManager::SizeScaleAt(float age) const {
  const TLifeInterval at = Locate(age);
  if (at.k < 0) return std::nullopt;
  const TPFXLifeColor& end = *passColors_[static_cast<std::size_t>(at.k)];
  if (at.k == 0) {
    if (!end.ScaleActive()) return std::nullopt;
    // Size starts from a factor of 1 at age 0: an entry at 2 seconds with SizeScale 3 gives 1 + 2
    // * 0.5 = 2 at age 1.
    return 1.0f + (end.SizeScale() - 1.0f) * at.u;
  }
  const TPFXLifeColor& start = *passColors_[static_cast<std::size_t>(at.k - 1)];
  // One active end is enough, since going from 2 back to 1 still changes the size.
  if (!end.ScaleActive() && !start.ScaleActive()) return std::nullopt;
  return start.SizeScale() + (end.SizeScale() - start.SizeScale()) * at.u;
}

std::optional<float> TGLLifeColoredPFXManager::RotateAngleAt(float age) const {
  const TLifeInterval at = Locate(age);
  if (at.k < 0) return std::nullopt;
  const TPFXLifeColor& end = *passColors_[static_cast<std::size_t>(at.k)];
  if (at.k == 0) {
    if (!end.RotateActive()) return std::nullopt;
    return end.RotateAngle() * at.u;
  }
  const TPFXLifeColor& start = *passColors_[static_cast<std::size_t>(at.k - 1)];
  if (!end.RotateActive() && !start.RotateActive()) return std::nullopt;
  return start.RotateAngle() + (end.RotateAngle() - start.RotateAngle()) * at.u;
}

void TGLLifeColoredPFXManager::RotateQuad(TQuadCorners& corners, float age,
                                          const platform::TAffineVector& centre,
                                          const platform::TAffineVector& viewAxis) const {
  // Settled once per pass, so that passes without rotation skip the lookup for each particle.
  if (!passRotates_) return;
  const std::optional<float> angle = RotateAngleAt(age);
  if (!angle) return;
  // angleAxis needs a unit axis, so viewAxis may come in any length except zero.
  const glm::quat turn = glm::angleAxis(*angle, glm::normalize(viewAxis));
  for (platform::TAffineVector& corner : corners) corner = centre + turn * (corner - centre);
}

}  // namespace effects
