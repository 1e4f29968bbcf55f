/*
 * Two separate jobs share one AudioSource, which Start finds or adds: Update sets its volume from
 * the nearest tagged object, and the trigger callbacks pick and start clips. isPlaying records an
 * entry with no targeted exit since, not whether sound is still heard.
 */
#include "game/sceneutil/MotoAudioTrigger.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <limits>
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace Ridcore {

void MotoAudioTrigger::Start() {
  engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>();
  if (!source) source = &gameObject().AddComponent<engine::AudioSource>();
  source->setVolume(0);
  audioSource = source;
}

// Blends from maxVolume at distance 0 to minVolume at detectionRadius and beyond: with volumes 1
// and 0 and radius 10, distance 4 gives 0.6. A radius of zero or less counts as fully away. The
// inner max keeps the upper bound from dropping below 0, as std::clamp requires.
float MotoAudioTrigger::volumeAt(float distance) const {
  const float share = detectionRadius > 0 ? std::clamp(distance / detectionRadius, 0.0f, 1.0f) : 1.0f;
  return std::clamp(maxVolume + (minVolume - maxVolume) * share, 0.0f, std::max(0.0f, maxVolume));
}

void MotoAudioTrigger::Update() {
  targetObjects.clear();
  for (const std::string& tag : targetTags) {
    for (engine::GameObject* object : world().FindGameObjectsWithTag(tag)) targetObjects.emplace_back(&object->transform());
  }
  engine::AudioSource* source = audioSource.get();
  // With no targets the volume keeps its last value.
  if (targetObjects.empty() || !source) return;
  float nearest = std::numeric_limits<float>::infinity();
  for (const auto& target : targetObjects) {
    nearest = std::min(nearest, engine::math::Distance(transform().position(), target->position()));
  }
  source->setVolume(volumeAt(nearest));
}

bool MotoAudioTrigger::targeted(const engine::Collider& other) const {
  return std::find(targetTags.begin(), targetTags.end(), other.gameObject().tag()) != targetTags.end();
}

void MotoAudioTrigger::OnTriggerEnter(engine::Collider& other) {
  engine::AudioSource* source = audioSource.get();
  if (!targeted(other) || isPlaying || audioClips.empty() || !source) return;
  const int count = static_cast<int>(audioClips.size());
  // Brings an index outside the list back to 0, for example 3 with 3 clips.
  if (currentClipIndex < 0 || currentClipIndex >= count) currentClipIndex = 0;
  source->clip = audioClips[static_cast<size_t>(currentClipIndex)];
  source->Play();
  isPlaying = true;
  // Wraps around: 3 clips play as 0, 1, 2, 0.
  currentClipIndex = (currentClipIndex + 1) % count;
}

void MotoAudioTrigger::OnTriggerExit(engine::Collider& other) {
  // The clip is not stopped; this only lets the next entry start one.
  if (targeted(other)) isPlaying = false;
}

}  // namespace Ridcore
