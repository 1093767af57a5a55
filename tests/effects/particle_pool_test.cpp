// The particle pool handing out and retiring copies of its template: the events and their
// order, reuse of parked particles last in first out, shrinking the pool, refusals, and
// particles that kill themselves while the pool progresses.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/particles.h"
#include "platform/assert.h"
#include "platform/sprite.h"

namespace {

using effects::TGLParticles;
using platform::TGLBaseSceneObject;

// A pool with a sprite template whose events are noted as "<event> <n>", n numbering the
// particle objects in the order they were made.
class PoolEvents : public ::testing::Test {
 protected:
  PoolEvents() {
    // A value that marks the template, so a copy or a reset particle can be told from one that was
    // changed.
    templ.TagFloat = 0.25f;
    pool.OnCreateParticle = [this](platform::TObject* sender, TGLBaseSceneObject* p) {
      EXPECT_EQ(sender, &pool);
      // The number is given before the event is noted, since Note looks it up. A new particle at
      // the address of a destroyed one gets a fresh number here, because creation overwrites the
      // old entry.
      numbers[p] = ++made;
      Note("create", p);
    };
    pool.OnActivateParticle = Noter("activate");
    pool.OnKillParticle = Noter("kill");
    pool.OnDestroyParticle = Noter("destroy");
  }

  effects::TGLParticleEvent Noter(std::string event) {
    // The event name is captured by value, as the handler is called long after this function has
    // returned.
    return [this, event](platform::TObject* sender, TGLBaseSceneObject* p) {
      EXPECT_EQ(sender, &pool);
      Note(event, p);
    };
  }
  void Note(const std::string& event, TGLBaseSceneObject* p) {
    // A particle that never had a create event would be noted with number 0, the value the map
    // inserts for an unknown key.
    std::string entry = event + " " + std::to_string(numbers[p]);
    // Tells the two ways of destruction apart: a live particle is still in the tree when its event
    // fires, while a parked one has no parent.
    if (event == "destroy" && p->Parent() == &pool) entry += " (still a child)";
    log.push_back(entry);
  }
  TGLBaseSceneObject* Create() {
    TGLBaseSceneObject* p = pool.CreateParticle();
    EXPECT_NE(p, nullptr);
    return p;
  }

  // The log, the numbers and the counter stand before the pool so that they outlive it: the pool
  // raises destroy events for parked particles from its own destructor, and the handlers write
  // here.
  std::vector<std::string> log;
  std::map<TGLBaseSceneObject*, int> numbers;
  int made = 0;
  TGLParticles pool;
  // Needs the pool to exist already, so it must be declared after it. As the first child it takes
  // index 0, and particles follow from index 1.
  platform::TGLSprite& templ = pool.AddNewChild<platform::TGLSprite>("template");
};

TEST(Particles, HandOutNothingWithoutATemplate) {
  TGLParticles pool;
  int events = 0;
  const auto count = [&events](platform::TObject*, TGLBaseSceneObject*) { ++events; };
  pool.OnCreateParticle = count;
  pool.OnActivateParticle = count;
  EXPECT_EQ(pool.CreateParticle(), nullptr);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(pool.Count(), 0);
}

TEST_F(PoolEvents, MakesAndDestroysEachParticleWithoutAPool) {
  TGLBaseSceneObject* first = Create();
  TGLBaseSceneObject* second = Create();
  EXPECT_EQ(log, (std::vector<std::string>{"create 1", "activate 1", "create 2", "activate 2"}));
  // The template counts as a child too: one template and two particles make three.
  ASSERT_EQ(pool.Count(), 3);
  EXPECT_EQ(pool.Children(1), first);
  EXPECT_EQ(pool.Children(2), second);
  EXPECT_EQ(first->TagFloat, 0.25f) << "a copy of the template";
  EXPECT_NE(dynamic_cast<platform::TGLSprite*>(first), nullptr) << "of the template's class";

  log.clear();
  // The pool size was never set, so nothing is parked and the particle is destroyed at once. The
  // pointer must not be used after this.
  pool.KillParticle(first);
  EXPECT_EQ(log, (std::vector<std::string>{"kill 1", "destroy 1 (still a child)"}));
  ASSERT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.Children(1), second);
  EXPECT_EQ(pool.PooledCount(), 0);
}

TEST_F(PoolEvents, ParksUpToThePoolSizeAndReusesTheLastParkedFirst) {
  pool.SetParticlePoolSize(2);
  TGLBaseSceneObject* p1 = Create();
  TGLBaseSceneObject* p2 = Create();
  TGLBaseSceneObject* p3 = Create();
  // Both values are changed before the particle is parked, so finding the template's values later
  // proves that reuse resets them.
  p2->TagFloat = 7.0f;
  p2->SetVisible(false);
  log.clear();
  pool.KillParticle(p1);
  pool.KillParticle(p2);
  // Two are parked already, so the third finds the pool full and is destroyed.
  pool.KillParticle(p3);
  EXPECT_EQ(log,
            (std::vector<std::string>{"kill 1", "kill 2", "kill 3", "destroy 3 (still a child)"}));
  EXPECT_EQ(pool.PooledCount(), 2);
  // Only the template is left, as parked particles are no longer children.
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(p1->Parent(), nullptr);

  log.clear();
  // Last in, first out: 2 was parked after 1, so it comes back first.
  EXPECT_EQ(Create(), p2);
  EXPECT_EQ(p2->TagFloat, 0.25f) << "reset by the template";
  EXPECT_TRUE(p2->Visible()) << "reset by the template";
  EXPECT_EQ(Create(), p1);
  // The pool is empty by now, so this one is built anew. It alone raises a create event; the
  // reused two raise just the activate event.
  Create();
  EXPECT_EQ(log, (std::vector<std::string>{"activate 2", "activate 1", "create 4", "activate 4"}));
  ASSERT_EQ(pool.Count(), 4);
  // Reused particles are appended in the order they are handed out, not put back at their old
  // index.
  EXPECT_EQ(pool.Children(1), p2);
  EXPECT_EQ(pool.Children(2), p1);
}

// A template with a child: a reused particle must carry that child once, as a new one does,
// whatever children it gathered in its last life.
TEST_F(PoolEvents, ReusesAParticleWithTheTemplatesChildrenOnly) {
  templ.AddNewChild<platform::TGLSprite>("flame").TagFloat = 3.0f;
  pool.SetParticlePoolSize(1);
  TGLBaseSceneObject* p = Create();
  ASSERT_EQ(p->Count(), 1);
  // One child is changed and another added, so reuse must both restore the first and drop the
  // second.
  p->Children(0)->TagFloat = 9.0f;
  p->AddNewChild<platform::TGLSprite>("spark");
  pool.KillParticle(p);
  // Killing leaves the particle's contents alone; the reset happens when it is handed out again.
  EXPECT_EQ(p->Count(), 2) << "parked with its children";

  ASSERT_EQ(Create(), p);
  ASSERT_EQ(p->Count(), 1);
  EXPECT_EQ(p->Children(0)->TagFloat, 3.0f);
  EXPECT_EQ(p->Children(0)->Parent(), p);
}

TEST_F(PoolEvents, ShrinkingThePoolDestroysTheMostRecentlyParkedFirst) {
  pool.SetParticlePoolSize(3);
  // A braced list is evaluated from left to right, so the particles are numbered 1, 2 and 3 in
  // array order.
  TGLBaseSceneObject* particles[] = {Create(), Create(), Create()};
  for (TGLBaseSceneObject* p : particles) pool.KillParticle(p);
  log.clear();
  // A negative size is stored as 0, which empties the pool from its end.
  pool.SetParticlePoolSize(-5);
  EXPECT_EQ(pool.ParticlePoolSize(), 0);
  EXPECT_EQ(pool.PooledCount(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"destroy 3", "destroy 2", "destroy 1"}));
}

TEST_F(PoolEvents, RefusesToKillWhatIsNotOneOfItsParticles) {
  pool.SetParticlePoolSize(1);
  TGLBaseSceneObject* parked = Create();
  // A live particle that stays in the pool, so the final count of two is the template and this
  // one.
  Create();
  pool.KillParticle(parked);
  TGLParticles other;
  auto& foreign = other.AddNewChild<platform::TGLSprite>();
  platform::TGLSprite loose;
  const struct {
    const char* what;
    TGLBaseSceneObject* particle;
  } cases[] = {
      {"a parked particle", parked},
      {"another pool's child", &foreign},
      {"an object without parent", &loose},
      {"nothing", nullptr},
  };
  log.clear();
  for (const auto& c : cases) {
    // Caught by hand instead of with EXPECT_THROW, so that the message can be compared as well.
    try {
      pool.KillParticle(c.particle);
      ADD_FAILURE() << c.what << " was killed";
    } catch (const platform::AssertionFailure& e) {
      EXPECT_STREQ(e.what(), "KillParticle : particle is not mine !") << c.what;
    }
  }
  // The check comes before the kill event, so a refused call raises no event and moves nothing.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.PooledCount(), 1);
  EXPECT_EQ(other.Count(), 1);
}

TEST_F(PoolEvents, LetsParticlesKillThemselvesWhileItProgresses) {
  pool.SetParticlePoolSize(1);
  std::vector<int> progressed;
  // Each particle gets this handler as part of its copy. The template itself is not progressed: it
  // has no number, so it would show up as 0 in the list.
  templ.OnProgress = [this, &progressed](platform::TObject* sender, double, double) {
    auto* self = static_cast<TGLBaseSceneObject*>(sender);
    const int n = numbers[self];
    progressed.push_back(n);
    if (n % 2 == 0) pool.KillParticle(self);
  };
  TGLBaseSceneObject* particles[] = {Create(), Create(), Create(), Create()};
  pool.DoProgress({0.1, 1.0});
  // The children are walked from last to first, so one that removes itself does not shift those
  // still to be visited.
  EXPECT_EQ(progressed, (std::vector<int>{4, 3, 2, 1}));
  ASSERT_EQ(pool.Count(), 3);
  EXPECT_EQ(pool.Children(1), particles[0]);
  EXPECT_EQ(pool.Children(2), particles[2]);
  // Particle 4 is killed first and takes the only place, so 2 finds the pool full and is
  // destroyed.
  EXPECT_EQ(pool.PooledCount(), 1);

  progressed.clear();
  pool.DoProgress({0.1, 1.1});
  EXPECT_EQ(progressed, (std::vector<int>{3, 1})) << "parked particles are not progressed";
}

TEST_F(PoolEvents, EmptiesItsPoolFirstToLastWhenCopiedInto) {
  pool.SetParticlePoolSize(2);
  TGLBaseSceneObject* particles[] = {Create(), Create()};
  for (TGLBaseSceneObject* p : particles) pool.KillParticle(p);
  TGLParticles source;
  source.SetParticlePoolSize(5);
  log.clear();
  pool.Assign(source);
  // Assigning destroys the parked ones in the order they were parked, the opposite of shrinking
  // the pool.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy 1", "destroy 2"}));
  EXPECT_EQ(pool.PooledCount(), 0);
  EXPECT_EQ(pool.ParticlePoolSize(), 5);
}

TEST(Particles, DestroyTheirParkedParticlesWithEventsAndTheirLiveOnesWithout) {
  // Both containers are declared outside the block because the handler still uses them while the
  // pool is being destroyed.
  std::vector<int> destroyed;
  std::map<TGLBaseSceneObject*, int> numbers;
  {
    TGLParticles pool;
    pool.AddNewChild<platform::TGLSprite>();
    pool.SetParticlePoolSize(2);
    pool.OnDestroyParticle = [&](platform::TObject*, TGLBaseSceneObject* p) {
      destroyed.push_back(numbers[p]);
    };
    for (int n = 1; n <= 3; ++n) numbers[pool.CreateParticle()] = n;
    // Index 1 is the first live particle after the template. Killing it moves the next one to
    // index 1, so the same call twice parks 1 and then 2, and 3 stays live.
    pool.KillParticle(pool.Children(1));
    pool.KillParticle(pool.Children(1));
  }
  EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
}

}  // namespace
