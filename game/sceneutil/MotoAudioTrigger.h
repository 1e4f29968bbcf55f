#pragma once
// A sound that swells as tagged objects come near and plays its next clip
// each time a tagged collider enters its trigger. The volume runs from
// `maxVolume` at distance 0 to `minVolume` at `detectionRadius` and beyond
// (a radius that is not above 0 counts every distance as beyond); with no
// tagged object it keeps its value.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <memory>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/TriggerListener.h"

namespace Ridcore {

class MotoAudioTrigger : public engine::Behaviour, public engine::TriggerListener {
 public:
  explicit MotoAudioTrigger(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
  float maxVolume = 1;
  float minVolume = 0.1f;
  float detectionRadius = 10;
  std::vector<std::string> targetTags;
  engine::Handle<engine::AudioSource> audioSource;
  int currentClipIndex = 0;
  bool isPlaying = false;
  std::vector<engine::Handle<engine::Transform>> targetObjects;

  float volumeAt(float distance) const;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool targeted(const engine::Collider& other) const;
};

}  // namespace Ridcore
