#pragma once
// Plays a sound when a body comes to rest (speed at or below
// `velocityThreshold`) and stops it when the body moves again.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"

namespace Ridcore {

class ObjectSound : public engine::Behaviour {
 public:
  explicit ObjectSound(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::AudioSource> objectAudioSource;
  engine::Handle<engine::Rigidbody> objectRigidbody;
  float velocityThreshold = 0.1f;
  float objectStopSoundVolume = 0.5f;
  bool isObjectStopped = false;

 protected:
  void Update() override;
};

}  // namespace Ridcore
