/*
 * Start prepares the AudioSource of the same object, and the trigger callbacks start and stop
 * sound and particles. They share isTouchingGround, so only a change of state has an effect.
 */
#include "game/sceneutil/ColliderSound.h"

#include "engine/core/GameObject.h"

#include "engine/physics/Collider.h"

namespace Ridcore {

void ColliderSound::Start() {
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  // The source may be missing; the flag and the particles work without it.
  if (engine::AudioSource* source = audioSource.get()) {
    source->clip = groundSound;
    source->playOnAwake = false;
  }
}

void ColliderSound::OnTriggerEnter(engine::Collider& other) {
  // Entering a second ground collider while the flag is set does not restart the sound.
  if (!other.gameObject().CompareTag(kGroundTag) || isTouchingGround) return;
  if (engine::AudioSource* source = audioSource.get()) source->Play();
  isTouchingGround = true;
  if (engine::ParticleSystem* particles = particleSystem.get()) particles->Play();
}

void ColliderSound::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().CompareTag(kGroundTag) || !isTouchingGround) return;
  if (engine::AudioSource* source = audioSource.get()) source->Stop();
  isTouchingGround = false;
  if (engine::ParticleSystem* particles = particleSystem.get()) particles->Stop();
}

}  // namespace Ridcore
