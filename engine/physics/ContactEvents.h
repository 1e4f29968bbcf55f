#pragma once
// Turns the touching collider pairs after a physics step into Enter, Stay
// and Exit callbacks (internal to the physics module). Contacts the
// physics system does not allow (layers, ignored pairs) are passed over,
// also in manifolds the solver did not take and so did not filter. Pairs are handled in
// the order of their colliders' instance ids: enters and stays first, then
// exits; each side's object hears about the other collider.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class btCollisionObject;
class btDispatcher;

namespace engine {

class Collider;
class GameObject;
struct BodySlot;
struct CollisionOwner;
struct ListenerCache;
class PhysicsWorld;
class World;

class ContactEvents {
 public:
  ContactEvents(World& world, const PhysicsWorld& physics) : world_(world), physics_(physics) {}

  // Reads the contacts nearer than `contactOffset` and calls the listeners.
  // `slots` are the physics system's body slots (a body's listener check
  // is kept there for step `step`).
  void dispatch(btDispatcher& dispatcher, float contactOffset, std::vector<BodySlot>& slots, uint64_t step);

 private:
  using Key = std::pair<int64_t, int64_t>;
  enum class Phase { Enter, Stay, Exit };
  struct RawContact {
    Vec3 point;
    Vec3 normal;  // toward the pair's first collider
    float separation;
    float impulse;
  };
  struct Touch {
    Collider* a = nullptr;  // lower instance id
    Collider* b = nullptr;
    std::vector<RawContact> contacts;
  };
  struct Pair {
    Handle<Collider> a;
    Handle<Collider> b;
  };

  // Whether a listener may hear about the collider's contacts (one on its
  // object or its body's), and whether any collider of a Bullet object's.
  bool mayListen(const Collider& collider);
  bool mayListen(const btCollisionObject& object, const CollisionOwner& owner);
  // The slot of a Bullet body whose one collider sits on its own object
  // (all its contacts are that collider's), else null.
  BodySlot* singleSlot(const btCollisionObject& object) const;
  bool hasListener(const GameObject& object, ListenerCache& cache);

  std::map<Key, Touch> gather(btDispatcher& dispatcher, float contactOffset);
  void notify(Phase phase, Collider& a, Collider& b, const std::vector<RawContact>& contacts);
  void notifyCollision(Phase phase, Collider& self, Collider& other, const std::vector<RawContact>& contacts,
                       bool selfIsFirst);
  void notifyTrigger(Phase phase, Collider& self, Collider& other);

  World& world_;
  const PhysicsWorld& physics_;  // which contacts count
  std::map<Key, Pair> touching_;
  std::vector<BodySlot>* slots_ = nullptr;  // during dispatch
  uint64_t step_ = 0;
};

}  // namespace engine
