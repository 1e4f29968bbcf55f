/*
 * Start takes the audio source from its own object, replacing one set earlier; Update then sets
 * its volume from the tagged objects' distances to soundSource.
 */
#include "game/sceneutil/SoundScript.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace Ridcore {

float SoundScript::VolumeAt(float distance, float maxDistance) {
  if (!(maxDistance > 0)) return distance <= 0 ? 1.0f : 0.0f;
  // With a maxDistance of 10, distance 2.5 gives 0.75, and at 12 the clamp raises -0.2 to 0.
  return std::clamp(1 - distance / maxDistance, 0.0f, 1.0f);
}

void SoundScript::Start() {
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  if (!audioSource) world().log().error("SoundScript não encontrou um AudioSource!");
}

void SoundScript::Update() {
  engine::AudioSource* source = audioSource.get();
  engine::Transform* point = soundSource.get();
  if (!source || !point || targetTags.empty()) return;
  // Starting from 0 silences the source when no tagged object is found.
  float volume = 0;
  for (const std::string& tag : targetTags) {
    for (engine::GameObject* object : world().FindGameObjectsWithTag(tag)) {
      const float d = engine::math::Distance(object->transform().position(), point->position());
      volume = std::max(volume, VolumeAt(d, maxDistance));
    }
  }
  source->setVolume(volume);
}

}  // namespace Ridcore
