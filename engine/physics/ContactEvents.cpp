/*
 * Compares the collider pairs touching after this step with those kept from the step before and
 * tells listeners what changed. dispatch runs the whole path: gather reads Bullet's manifolds into
 * a map keyed by instance ids, the map is checked against touching_ to choose Enter, Stay or Exit,
 * and notify hands each event to both sides. Pairs without a listener are dropped early, helped by
 * answers cached in collider records and body slots. The callbacks run last, from a separate list
 * of handles, because they may change the world.
 */
#include "engine/physics/ContactEvents.h"

#include "engine/core/World.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BodySlot.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

namespace {

const CollisionOwner* OwnerOf(const btCollisionObject* object) {
  return static_cast<const CollisionOwner*>(object->getUserPointer());
}

// The live listeners of type L on a collider's object and on its body's.
template <class Listener>
std::vector<std::pair<Component*, Listener*>> Listeners(Collider& collider) {
  std::vector<std::pair<Component*, Listener*>> out;
  GameObject* objects[2] = {&collider.gameObject(), nullptr};
  // A body on the collider's own object is not added again, otherwise its listeners would hear
  // each event twice.
  if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != objects[0]) {
    objects[1] = &body->gameObject();
  }
  for (GameObject* go : objects) {
    if (!go) continue;
    for (const auto& c : go->components()) {
      if (auto* listener = dynamic_cast<Listener*>(c.get())) out.emplace_back(c.get(), listener);
    }
  }
  return out;
}

// Whether a component is active is asked just before its own call, so a listener that an earlier
// callback disabled is passed over.
template <class Listener, class Call>
void Deliver(World& world, const std::vector<std::pair<Component*, Listener*>>& listeners, const char* callback,
             Call&& call) {
  for (const auto& [component, listener] : listeners) {
    if (!component->isActiveAndEnabled()) continue;
    world.invokeGuarded(*component, callback, [&call, listener = listener] { call(*listener); });
  }
}

}  // namespace

// Answers from the cache while count and newest id match. Components with ids 5 and 9 give (2, 9);
// removing 5 and adding 12 gives (2, 12), so the list is scanned again. An object without
// components has newest 0 and goes through the empty loop every time.
bool ContactEvents::hasListener(const GameObject& object, ListenerCache& entry) {
  const auto& components = object.components();
  const int64_t newest = components.empty() ? 0 : components.back()->instanceId();
  if (entry.components == components.size() && entry.newest == newest && newest != 0) return entry.any;
  entry.components = components.size();
  entry.newest = newest;
  entry.any = false;
  for (const auto& c : components) {
    if (dynamic_cast<const CollisionListener*>(c.get()) || dynamic_cast<const TriggerListener*>(c.get())) {
      entry.any = true;
      break;
    }
  }
  return entry.any;
}

bool ContactEvents::mayListen(const Collider& collider) {
  // Each record keeps the answer for its own object.
  ListenerCache unrecorded;
  ColliderRecord* record = collider.physicsRecord();
  if (hasListener(collider.gameObject(), record ? record->listeners : unrecorded)) return true;
  const Rigidbody* body = collider.attachedRigidbody();
  if (!body || &body->gameObject() == &collider.gameObject()) return false;
  BodyRecord* bodyRecord = body->physicsRecord();
  return hasListener(body->gameObject(), bodyRecord ? (*slots_)[bodyRecord->index].listeners : unrecorded);
}

BodySlot* ContactEvents::singleSlot(const btCollisionObject& object) const {
  const int index = object.getUserIndex();
  if (index < 0) return nullptr;
  BodySlot& slot = (*slots_)[static_cast<size_t>(index)];
  return slot.only && slot.collidersOnBody ? &slot : nullptr;
}

bool ContactEvents::mayListen(const btCollisionObject& object, const CollisionOwner& owner) {
  if (BodySlot* slot = singleSlot(object)) {
    // Its one collider's object is the body's: one check per step.
    if (slot->listenStep != step_) {
      // A body with ten manifolds scans once and the other nine reuse the result, which holds only
      // if dispatch gets a new step value for each step.
      slot->listenStep = step_;
      slot->listens = hasListener(*slot->object, slot->listeners);
    }
    return slot->listens;
  }
  if (owner.single) return mayListen(*owner.single);
  if (!owner.children) return false;
  for (const Collider* c : *owner.children) {
    if (mayListen(*c)) return true;
  }
  return false;
}

// Builds one Touch per collider pair: points from several manifolds or child shapes of the same
// pair land under the same key. A pair nobody listens to is not entered, so a listener added
// during a touch first hears Enter, not Stay.
std::map<ContactEvents::Key, ContactEvents::Touch> ContactEvents::gather(btDispatcher& dispatcher,
                                                                         float contactOffset) {
  std::map<Key, Touch> now;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    if (manifold->getNumContacts() == 0) continue;
    const btCollisionObject& object0 = *manifold->getBody0();
    const btCollisionObject& object1 = *manifold->getBody1();
    const CollisionOwner* owner0 = OwnerOf(&object0);
    const CollisionOwner* owner1 = OwnerOf(&object1);
    if (!owner0 || !owner1) continue;
    // Only pairs that someone hears about are tracked.
    if (!mayListen(object0, *owner0) && !mayListen(object1, *owner1)) continue;
    const BodySlot* single0 = singleSlot(object0);
    const BodySlot* single1 = singleSlot(object1);
    const auto compoundSide = [](const BodySlot* single, const CollisionOwner& owner) {
      return !single && owner.children && owner.children->size() > 1;
    };
    // The object test above only shows that some child listens. With several children the pair at
    // each point has to be asked again.
    const bool compound = compoundSide(single0, *owner0) || compoundSide(single1, *owner1);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // Distance is negative in penetration: with an offset of 0.01, points at -0.002 and 0.008
      // count and one at 0.02 does not.
      if (point.getDistance() > contactOffset) continue;
      Collider* c0 = single0 ? single0->only : owner0->collider(point.m_index0);
      Collider* c1 = single1 ? single1->only : owner1->collider(point.m_index1);
      if (!c0 || !c1 || c0 == c1 || !physics_.contactAllowed(*c0, *c1)) continue;
      if (compound && !mayListen(*c0) && !mayListen(*c1)) continue;
      // Sorting by id keeps the key independent of Bullet's body order, so a lasting touch is not
      // seen as an Exit and a new Enter. With c0 = 7 and c1 = 3 the key is {3, 7}, a is collider
      // 3, and the normal toward 7 is negated to point at 3.
      const bool firstIs0 = c0->instanceId() < c1->instanceId();
      Touch& touch = now[firstIs0 ? Key{c0->instanceId(), c1->instanceId()} : Key{c1->instanceId(), c0->instanceId()}];
      touch.a = firstIs0 ? c0 : c1;
      touch.b = firstIs0 ? c1 : c0;
      // Bullet's normal points from body 1 toward body 0.
      const Vec3 normal = bullet::FromBt(point.m_normalWorldOnB);
      touch.contacts.push_back({bullet::FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                                firstIs0 ? normal : -normal, point.getDistance(), point.getAppliedImpulse()});
    }
  }
  return now;
}

void ContactEvents::dispatch(btDispatcher& dispatcher, float contactOffset, std::vector<BodySlot>& slots,
                             uint64_t step) {
  slots_ = &slots;
  step_ = step;
  std::map<Key, Touch> now = gather(dispatcher, contactOffset);

  struct Pending {
    Phase phase;
    Handle<Collider> a, b;
    std::vector<RawContact> contacts;
  };
  std::vector<Pending> pending;
  for (auto& [key, touch] : now) {
    const Phase phase = touching_.count(key) ? Phase::Stay : Phase::Enter;
    pending.push_back({phase, touch.a, touch.b, std::move(touch.contacts)});
  }
  for (const auto& [key, pair] : touching_) {
    if (now.count(key)) continue;
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    // A pair ended by a collider leaving the simulation ends silently.
    if (!a || !b || !a->physicsRecord() || !b->physicsRecord()) continue;
    pending.push_back({Phase::Exit, pair.a, pair.b, {}});
  }

  // Replaced before the first callback, so the pairs are complete for the next step whatever the
  // callbacks do.
  touching_.clear();
  for (const auto& [key, touch] : now) touching_[key] = Pair{touch.a, touch.b};

  // An earlier callback may have destroyed a collider, so the handles are resolved again for each
  // event and the event is dropped if either is gone.
  for (Pending& event : pending) {
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    if (a && b) notify(event.phase, *a, *b, event.contacts);
  }
}

// One trigger is enough to make it a trigger pair. The flag is read at delivery, so an Exit
// follows the present setting, not the one at Enter.
void ContactEvents::notify(Phase phase, Collider& a, Collider& b, const std::vector<RawContact>& contacts) {
  if (a.isTrigger() || b.isTrigger()) {
    notifyTrigger(phase, a, b);
    notifyTrigger(phase, b, a);
  } else {
    notifyCollision(phase, a, b, contacts, true);
    notifyCollision(phase, b, a, contacts, false);
  }
}

void ContactEvents::notifyCollision(Phase phase, Collider& self, Collider& other,
                                    const std::vector<RawContact>& contacts, bool selfIsFirst) {
  const auto listeners = Listeners<CollisionListener>(self);
  if (listeners.empty()) return;
  Collision collision;
  collision.collider = &other;
  collision.rigidbody = other.attachedRigidbody();
  collision.gameObject = &other.gameObject();
  collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other.transform();
  for (const RawContact& raw : contacts) {
    ContactPoint point;
    point.point = raw.point;
    // The stored normal points toward the pair's first collider; flipping it for the second lets
    // each side see normals pointing toward itself. A raw impulse of 3 along (0, 1, 0) thus
    // becomes (0, 3, 0) for the first and (0, -3, 0) for the second.
    point.normal = selfIsFirst ? raw.normal : -raw.normal;
    point.separation = raw.separation;
    point.impulse = point.normal * raw.impulse;
    point.thisCollider = &self;
    point.otherCollider = &other;
    collision.impulse += point.impulse;
    collision.contacts.push_back(point);
  }
  auto startVelocity = [this](const Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    return body && body->physicsRecord() ? (*slots_)[body->physicsRecord()->index].stepStartVelocity : Vec3(0.0f);
  };
  // Velocity of the other as seen from self, a collider without a recorded body counting as at
  // rest: self at (2, 0, 0) against static ground gives (-2, 0, 0).
  collision.relativeVelocity = startVelocity(other) - startVelocity(self);

  using Method = void (CollisionListener::*)(const Collision&);
  // Indexed by the Phase value, so the rows must stay in the order Enter, Stay, Exit.
  static constexpr std::pair<Method, const char*> kCallbacks[] = {
      {&CollisionListener::OnCollisionEnter, "OnCollisionEnter"},
      {&CollisionListener::OnCollisionStay, "OnCollisionStay"},
      {&CollisionListener::OnCollisionExit, "OnCollisionExit"},
  };
  const auto& [method, name] = kCallbacks[static_cast<int>(phase)];
  Deliver(world_, listeners, name, [&, method = method](CollisionListener& l) { (l.*method)(collision); });
}

void ContactEvents::notifyTrigger(Phase phase, Collider& self, Collider& other) {
  using Method = void (TriggerListener::*)(Collider&);
  // Same row order as the collision table, for the same reason.
  static constexpr std::pair<Method, const char*> kCallbacks[] = {
      {&TriggerListener::OnTriggerEnter, "OnTriggerEnter"},
      {&TriggerListener::OnTriggerStay, "OnTriggerStay"},
      {&TriggerListener::OnTriggerExit, "OnTriggerExit"},
  };
  const auto& [method, name] = kCallbacks[static_cast<int>(phase)];
  Deliver(world_, Listeners<TriggerListener>(self), name,
          [&, method = method](TriggerListener& l) { (l.*method)(other); });
}

}  // namespace engine
