/*
 * Simulates fire particles in a fixed pool and draws them as additive hexagons through the effects
 * attached to the manager. Each clock tick ages and moves the live particles, lets the stream
 * emit, then tells every client's owner that it changed; a burst fills the same pool directly.
 * Live particles stay packed at the front of the pool, so emission appends at the live count and
 * removal moves the last one down. Rendering only reads this state, so several effects can show
 * one fire. Manager and effects point at each other, and SetManager keeps both sides in step.
 */
#include "effects/fire_fx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/type_ptr.hpp>

#include "effects/record_fields.h"
#include "platform/gl.h"
#include "platform/gl_handles.h"
#include "platform/random.h"
#include "platform/scene_buffer.h"

namespace effects {
namespace {

// The reduced pass adds its target back over the fire's bounding rectangle with a filtered
// texture. Measured on the software rasteriser with two threads, a pixel of that add-back
// costs about three times a pixel of the plain shaded hexagons, and drawing them at half the
// resolution each way saves three quarters of theirs: the pass pays only where the hexagons'
// boxes cover their bounding rectangle more than this many times over.
constexpr double kCoverThatPays = 4.0;

// Whether the pieces, clipped to the viewport, cover their bounding rectangle more than
// kCoverThatPays times over.
bool CoverPaysForAddBack(const std::vector<platform::TViewportRect>& pieces,
                         const platform::TRenderContextInfo& rci) {
  const platform::TClippedPieces clipped = platform::ClipToViewport(pieces, rci);
  const platform::TViewportRect& box = clipped.bounds;
  // With nothing on screen there is nothing to save, so the plain path is chosen.
  if (clipped.area <= 0.0) return false;
  // For bounds of 200 by 100 pixels, the pieces must total more than 80000 pixels.
  return clipped.area >
         kCoverThatPays * static_cast<double>(box.right - box.left) * (box.top - box.bottom);
}

}  // namespace

TGLFireFXManager::TGLFireFXManager() {
  ResetFire();
}

// SetManager(nullptr) removes the client from clients_, which is what makes this loop end.
TGLFireFXManager::~TGLFireFXManager() {
  while (!clients_.empty()) clients_.back()->SetManager(nullptr);
  SetReference(nullptr);
}

void TGLFireFXManager::SetMaxParticles(int count) {
  count = std::max(count, 0);
  if (count == maxParticles_) return;
  maxParticles_ = count;
  particles_.resize(static_cast<std::size_t>(maxParticles_));
  // Shrinking from 200 live particles to 50 keeps slots 0 to 49. Without this clamp the live count
  // would run past the pool.
  particleCount_ = std::min(particleCount_, maxParticles_);
}

void TGLFireFXManager::SetInnerColor(const platform::TGLColor& color) {
  innerColor_ = color;
  ResetFire();
}

void TGLFireFXManager::SetOuterColor(const platform::TGLColor& color) {
  outerColor_ = color;
  ResetFire();
}

// Old records stay in their slots but no longer count as live. Clearing the accumulator makes the
// stream wait a full interval again.
void TGLFireFXManager::ResetFire() {
  particleCount_ = 0;
  accumulator_ = 0.0f;
  particles_.resize(static_cast<std::size_t>(maxParticles_));
}

platform::TVector TGLFireFXManager::EmissionPoint() const {
  return reference_ ? reference_->AbsolutePosition() : platform::TVector(0, 0, 0, 1);
}

void TGLFireFXManager::DoProgress(const platform::TProgressTimes& times) {
  // The interval check also guards the division in AdvanceFire; at zero or below, ageing and
  // motion stop along with emission.
  if (!Paused && ParticleInterval > 0.0f) {
    // FireBurst speeds up ageing, motion and emission together, whatever its sign: 0.5 or -0.5
    // turns a tick of 0.02 s into 0.03 s.
    AdvanceFire((1.0f + std::fabs(FireBurst)) * static_cast<float>(times.deltaTime));
  }
  for (TGLBFireFX* client : clients_) {
    if (auto* owner = client->OwnerBaseSceneObject()) owner->NotifyChange();
  }
}

void TGLFireFXManager::AdvanceFire(float dt) {
  for (int i = 0; i < particleCount_;) {
    TFireParticle& p = particles_[static_cast<std::size_t>(i)];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0.0f) {
      // The last live particle takes the dead one's slot, which is then looked at again.
      --particleCount_;
      // If the dead particle is itself the last one, this copies it onto itself and the loop ends.
      p = particles_[static_cast<std::size_t>(particleCount_)];
      continue;
    }
    // Velocity changes before position, so the step uses the new speed: 1 upwards with
    // acceleration 0.5 and dt 0.1 becomes 1.05 and moves the particle 0.105.
    p.velocity += fireDir_.AsVector() * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  // Disabling stops only the stream; particles already alive have been moved above and burn out
  // normally.
  if (Disabled) return;
  // Counts in intervals, not seconds. With ParticleInterval 0.1 and steps of 0.03 it grows by 0.3,
  // so the fourth step reaches 1.2, emits and keeps 0.2.
  accumulator_ += dt / ParticleInterval;
  if (UseInterval && accumulator_ <= 1.0f) return;
  const float whole = std::floor(accumulator_);
  const float fraction = accumulator_ - whole;
  platform::TRandom& random = platform::GlobalRandom();
  const platform::TVector origin = EmissionPoint();
  while (particleCount_ < maxParticles_) {
    const float x = static_cast<float>(2.0 * random.Random() - 1.0) * FireRadius;
    const float y = static_cast<float>(2.0 * random.Random() - 1.0) * FireRadius;
    const float z = static_cast<float>(2.0 * random.Random() - 1.0) * FireRadius + FireCrown;
    const float angle = static_cast<float>(random.Random() * 2.0 * std::numbers::pi);
    const float c = std::cos(angle), s = std::sin(angle);
    TFireParticle& p = particles_[static_cast<std::size_t>(particleCount_)];
    // Turns the offset about the vertical axis, so FireCrown spreads the births into a ring. With
    // FireRadius 0, FireCrown 2 and a quarter turn, the offset is (2, 0, 0).
    p.position = origin + platform::TVector(x * c + z * s, y, z * c - x * s, 0.0f);
    p.velocity = initialDir_.AsVector();
    // A ParticleLife of 3 gives lives between 1.5 and 3 seconds, so particles born together do not
    // vanish together.
    p.timeToLive = static_cast<float>(0.5 * random.Random() + 0.5) * ParticleLife;
    p.lifeLength = p.timeToLive;
    p.alpha = FireDensity;
    ++particleCount_;
    // With UseInterval a step adds at most one particle, however long dt was; without it the loop
    // fills the pool.
    if (UseInterval) break;
  }
  // Runs even when the pool was full, so no backlog of births builds up.
  accumulator_ = fraction;
}

void TGLFireFXManager::SpawnBurst(float minInitialSpeed, float maxInitialSpeed, float lifeBoost,
                                  int count) {
  platform::TRandom& random = platform::GlobalRandom();
  const platform::TVector origin = EmissionPoint();
  // The pool's capacity ends the burst even when count asks for more; a count of 0 makes none.
  for (int made = 0; particleCount_ < maxParticles_ && (count < 0 || made < count); ++made) {
    // One statement per draw: the order of a call's arguments is unspecified, and the draws
    // must come x, y, z for a seeded run to repeat.
    const auto dx = static_cast<float>(random.Random() - 0.5);
    const auto dy = static_cast<float>(random.Random() - 0.5);
    const auto dz = static_cast<float>(random.Random() - 0.5);
    platform::TAffineVector dir(dx, dy, dz);
    const float length = glm::length(dir);
    // A zero vector cannot be normalised; that particle keeps zero velocity instead of getting
    // NaN.
    if (length > 0.0f) dir /= length;
    const float speed =
        minInitialSpeed + static_cast<float>(random.Random()) * (maxInitialSpeed - minInitialSpeed);
    TFireParticle& p = particles_[static_cast<std::size_t>(particleCount_)];
    p.velocity = platform::TVector(dir * speed, 0.0f);
    // Burst births fill a plain cube around the emission point; FireCrown has no part here.
    const float x = static_cast<float>(2.0 * random.Random() - 1.0) * FireRadius;
    const float y = static_cast<float>(2.0 * random.Random() - 1.0) * FireRadius;
    const float z = static_cast<float>(2.0 * random.Random() - 1.0) * FireRadius;
    p.position = origin + platform::TVector(x, y, z, 0.0f);
    p.timeToLive = static_cast<float>(0.5 * random.Random() + 0.5) * ParticleLife * lifeBoost;
    p.lifeLength = p.timeToLive;
    p.alpha = FireDensity;
    ++particleCount_;
  }
}

void TGLFireFXManager::SetReference(platform::TGLBaseSceneObject* reference) {
  if (reference == reference_) return;
  // The old object's notification is withdrawn before the pointer is replaced, while it is still
  // known.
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

// The only place that changes manager_ or the client list. The early return keeps an effect from
// being listed twice.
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
  // The effect stays unbound until Loaded, because the named manager may not exist yet while
  // reading.
  SetManager(nullptr);
  managerName_ = reader.ReadString("Manager");
}

void TGLBFireFX::Render(platform::TRenderContextInfo& rci) {
  if (!manager_) return;
  const TGLFireFXManager& m = *manager_;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // With a reference, particle positions are in world space, so the owner's transform must be
  // dropped. Without one they are drawn in the owner's own space and follow it.
  if (m.reference_ && rci.buffer) glLoadMatrixf(glm::value_ptr(rci.buffer->ViewMatrix()));
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);
  if (m.NoZWrite) glDepthMask(GL_FALSE);
  const int n = m.particleCount_;
  if (n >= 2) {
    // Farthest along the view first, so the glow builds up back to front.
    const platform::TAffineVector view(rci.cameraDirection);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::vector<float> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      order[static_cast<std::size_t>(i)] = i;
      keys[static_cast<std::size_t>(i)] = glm::dot(
          view, platform::TAffineVector(m.particles_[static_cast<std::size_t>(i)].position));
    }
    // Sorts indices by depth, nearest first; the drawing loop walks them in reverse.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
    platform::TMatrix mv;
    glGetFloatv(GL_MODELVIEW_MATRIX, glm::value_ptr(mv));
    // The first two rows of the modelview rotation are the screen's right and up axes in particle
    // space, which keeps the hexagons facing the camera.
    const platform::TAffineVector right =
        platform::TAffineVector(mv[0][0], mv[1][0], mv[2][0]) * m.ParticleSize;
    const platform::TAffineVector up =
        platform::TAffineVector(mv[0][1], mv[1][1], mv[2][1]) * m.ParticleSize;
    // Scales the hexagon's height only; 0.86 is close to sin 60°, giving a nearly regular hexagon.
    const float e = m.FireEvaporation;
    platform::TGLListHandle hexagon;
    hexagon.AllocateHandle();
    glNewList(hexagon.Handle(), GL_COMPILE);
    glBegin(GL_TRIANGLE_FAN);
    // The centre is issued before any colour in the list, so it takes the colour set just before
    // glCallList. The rim has alpha 0, which makes the glow fade outwards.
    glVertex3f(0, 0, 0);
    glColor4f(m.outerColor_.Red(), m.outerColor_.Green(), m.outerColor_.Blue(), 0.0f);
    for (const platform::TAffineVector& v :
         {-right, -0.5f * right + e * up, 0.5f * right + e * up, right, 0.5f * right - e * up,
          -0.5f * right - e * up, -right}) {
      glVertex3fv(&v.x);
    }
    glEnd();
    glEndList();
    const auto drawParticles = [&](platform::TRenderContextInfo&) {
      glPushMatrix();
      platform::TAffineVector previous(0.0f);
      for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const TGLFireFXManager::TFireParticle& p = m.particles_[static_cast<std::size_t>(*it)];
        const platform::TAffineVector position(p.position);
        // Moving by differences needs no matrix push per particle: positions 1 and 3 along an axis
        // give steps of 1 and 2.
        const platform::TAffineVector step = position - previous;
        glTranslatef(step.x, step.y, step.z);
        previous = position;
        // Alpha falls linearly to 0, starting at density divided by life: with density 1, a 2
        // second particle starts at 0.5 and has 0.25 halfway.
        glColor4f(m.innerColor_.Red(), m.innerColor_.Green(), m.innerColor_.Blue(),
                  p.alpha * p.timeToLive / (p.lifeLength * p.lifeLength));
        glCallList(hexagon.Handle());
      }
      glPopMatrix();
    };
    // Each hexagon lies within the parallelogram of its corners right and up; its box on
    // screen is theirs.
    platform::TMatrix projection;
    glGetFloatv(GL_PROJECTION_MATRIX, glm::value_ptr(projection));
    const platform::TAffineVector tall = e * up;
    std::vector<platform::TViewportRect> pieces;
    pieces.reserve(static_cast<std::size_t>(n));
    std::vector<platform::TVector> corners(4);
    for (int i = 0; i < n; ++i) {
      const platform::TAffineVector c(m.particles_[static_cast<std::size_t>(i)].position);
      // Corners go to eye space with the same matrix the hexagons are drawn with; the projection
      // is passed separately.
      corners[0] = mv * platform::TVector(c - right - tall, 1.0f);
      corners[1] = mv * platform::TVector(c + right - tall, 1.0f);
      corners[2] = mv * platform::TVector(c + right + tall, 1.0f);
      corners[3] = mv * platform::TVector(c - right + tall, 1.0f);
      pieces.push_back(platform::ViewportBounds(projection, corners, rci));
    }
    if (CoverPaysForAddBack(pieces, rci)) {
      reducedPass_.Render(pieces, rci, drawParticles);
    } else {
      drawParticles(rci);
    }
  }
  if (m.NoZWrite) glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  // Must come before glPopAttrib, which can restore another matrix mode and so make this pop act
  // on the wrong stack.
  glPopMatrix();
  glPopAttrib();
}

void TGLBFireFX::Loaded() {
  if (!managerName_.empty()) {
    if (auto* manager = ManagerRegistry::Find<TGLFireFXManager>(managerName_)) {
      SetManager(manager);
    }
  }
  // Cleared even when no manager matched, so a later call does not search again.
  managerName_.clear();
}

}  // namespace effects
