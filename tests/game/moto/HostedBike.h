#pragma once
// What the two-World bike tests share: each peer's network object and flat
// ground, and the connection step (a host World starts a session on a free
// loopback port, spawns a street bike as its player object, and a client
// World joins it until the bike's copy exists there).

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/moto/MotoTemplates.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore::testing {

// The peer's network object: its transport and a manager that can spawn
// `bikeTemplate`.
inline engine::NetworkManager& AddBikeNetwork(engine::World& world,
                                              const std::string& bikeTemplate = MotoTemplates::kStreetBike) {
  engine::GameObject& network = world.CreateGameObject("Network");
  network.AddComponent<engine::NetworkTransport>();
  auto& manager = network.AddComponent<engine::NetworkManager>();
  manager.AddNetworkTemplate(bikeTemplate);
  return manager;
}

// Flat ground `size` metres square with its top at y = 0.
inline void AddFlatGround(engine::World& world, float size) {
  engine::GameObject& ground = world.CreateGameObject("Chao");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().setSize({size, 1, size});
}

// `step(n)` advances both Worlds by n frames. Fails (with the step that
// failed) when the host does not start, the bike cannot be made, or the
// client does not receive it within 600 frames.
inline ::testing::AssertionResult HostBikeAndJoin(engine::World& host, engine::NetworkManager& hostManager,
                                                  engine::World& client, engine::NetworkManager& clientManager,
                                                  const std::function<void(int)>& step) {
  namespace Moto = Ridcore::MotoTemplates;
  hostManager.gameObject().GetComponent<engine::NetworkTransport>()->SetConnectionData("127.0.0.1", 0);
  if (!hostManager.StartHost()) return ::testing::AssertionFailure() << "the host did not start";
  step(2);
  engine::GameObject* bike = host.Instantiate(Moto::kStreetBike, {0, Moto::kWheelRadius, 0}, engine::math::kIdentity);
  if (!bike) return ::testing::AssertionFailure() << "no street bike template";
  bike->GetComponent<engine::NetworkObject>()->SpawnAsPlayerObject(0);
  step(3);  // the host's bike starts and publishes its values

  clientManager.gameObject().GetComponent<engine::NetworkTransport>()->SetConnectionData(
      "127.0.0.1", hostManager.driver()->localPort());
  if (!clientManager.StartClient()) return ::testing::AssertionFailure() << "the client did not start";
  auto joined = [&] { return clientManager.IsConnectedClient() && client.FindObjectOfType<ControladorDaMoto>(); };
  for (int i = 0; i < 600 && !joined(); ++i) step(1);
  if (!joined()) return ::testing::AssertionFailure() << "the bike's copy never reached the client";
  step(3);  // the copy starts
  return ::testing::AssertionSuccess();
}

}  // namespace Ridcore::testing
