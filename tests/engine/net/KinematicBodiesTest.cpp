// With the physics module: only the owner's copy of an object simulates.
#include <gtest/gtest.h>

#include "LoopbackSession.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;
using namespace nettest;

namespace {

// Runs as the prepare step of startAll, so the host and both clients know the template before they
// start. The second Rigidbody sits on a child, which gives every copy two bodies to check.
void registerPhysicsBike(Peer& peer) {
  peer.world->templates().add("PhysicsBike", [](World& w) -> GameObject& {
    GameObject& root = w.CreateGameObject("PhysicsBike");
    root.AddComponent<NetworkObject>();
    root.AddComponent<NetworkTransform>();
    root.AddComponent<Rigidbody>();
    w.CreateGameObject("Wheel", &root.transform()).AddComponent<Rigidbody>();
    return root;
  });
  peer.manager->AddNetworkTemplate("PhysicsBike");
}

TEST(KinematicBodiesTest, CopiesThatThePeerDoesNotOwnHaveKinematicBodies) {
  LoopbackSession session;
  session.startAll(2, registerPhysicsBike);
  GameObject* bike = session.peer(0).world->Instantiate("PhysicsBike", Vec3(0), math::kIdentity);
  // Client 1 becomes the owner although the host creates the object, so the host's copy is a
  // non-owner's copy too.
  bike->GetComponent<NetworkObject>()->SpawnAsPlayerObject(1);
  const uint64_t id = bike->GetComponent<NetworkObject>()->NetworkObjectId();
  ASSERT_TRUE(session.stepUntil([&] {
    return session.peer(1).manager->spawnedObject(id) && session.peer(2).manager->spawnedObject(id);
  }));
  for (size_t i = 0; i < 3; ++i) {
    const auto bodies = session.peer(i).manager->spawnedObject(id)->GetComponentsInChildren<Rigidbody>(true);
    // Without the count, an empty list would let the loop below pass unchecked. Both bodies must
    // be dynamic at i = 1 and kinematic at 0 and 2.
    ASSERT_EQ(bodies.size(), 2u);
    for (Rigidbody* body : bodies) EXPECT_EQ(body->isKinematic(), i != 1) << "peer " << i;
  }
}

}  // namespace
