#pragma once
// Plays a sound and a particle system while its trigger touches a collider
// tagged "Ground". Leaving any ground collider ends both, even while
// another is still touched.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <memory>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/TriggerListener.h"
#include "engine/render/ParticleSystem.h"

namespace Ridcore {

class ColliderSound : public engine::Behaviour, public engine::TriggerListener {
 public:
  explicit ColliderSound(engine::GameObject& owner) : engine::Behaviour(owner) {}

  static constexpr const char* kGroundTag = "Ground";

  std::shared_ptr<const engine::AudioClip> groundSound;
  engine::Handle<engine::ParticleSystem> particleSystem;
  engine::Handle<engine::AudioSource> audioSource;
  bool isTouchingGround = false;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void Start() override;
};

}  // namespace Ridcore
