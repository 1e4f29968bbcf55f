#pragma once
// Sets its own audio source's volume from the nearest active object bearing
// one of its tags: 1 at the source point, falling linearly to 0 at
// `maxDistance`. It never starts or stops the source. A `maxDistance` that
// is not above 0 gives full volume at the point and none elsewhere.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <string>
#include <vector>
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"

namespace Ridcore {

class SoundScript : public engine::Behaviour {
 public:
  explicit SoundScript(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<std::string> targetTags;
  engine::Handle<engine::Transform> soundSource;
  float maxDistance = 10;
  engine::Handle<engine::AudioSource> audioSource;

  // Volume for an object at `distance` from the point.
  static float VolumeAt(float distance, float maxDistance);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Ridcore
