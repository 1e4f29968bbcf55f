/*
 * Compares the body's speed with the threshold each frame and acts only on a crossing, which
 * isObjectStopped remembers.
 */
#include "game/sceneutil/ObjectSound.h"

#include "engine/core/GameObject.h"

#include "engine/math/Math.h"

namespace Ridcore {

void ObjectSound::Update() {
  engine::AudioSource* source = objectAudioSource.get();
  engine::Rigidbody* body = objectRigidbody.get();
  if (!source || !body) return;
  const float speed = engine::math::Magnitude(body->velocity());
  // With the flag at its default of false, a body already at rest plays the sound on the first
  // update.
  if (speed <= velocityThreshold && !isObjectStopped) {
    isObjectStopped = true;
    source->setVolume(objectStopSoundVolume);
    source->Play();
  } else if (speed > velocityThreshold && isObjectStopped) {
    isObjectStopped = false;
    source->Stop();
  }
}

}  // namespace Ridcore
