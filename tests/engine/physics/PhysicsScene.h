#pragma once
// A small scene builder for the physics tests: one World stepped in whole
// fixed steps of 0.02 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

class PhysicsScene : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override { world.log().addSink(log); }

  PhysicsWorld& physics() { return world.system<PhysicsWorld>(); }
  void steps(int count) {
    for (int i = 0; i < count; ++i) world.step(kStep);
  }

  // A static box (no body).
  GameObject& staticBox(const std::string& name, const Vec3& position, const Vec3& size) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().setPosition(position);
    go.AddComponent<BoxCollider>().setSize(size);
    return go;
  }
  // A large static floor whose top face is at y = 0.
  GameObject& floor() { return staticBox("Floor", {0, -0.5f, 0}, {100, 1, 100}); }
  // A dynamic box of this size and mass.
  Rigidbody& dynamicBox(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1), float mass = 1) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().setPosition(position);
    go.AddComponent<BoxCollider>().setSize(size);
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.setMass(mass);
    return body;
  }

  World world;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
};

}  // namespace engine::testing
